// The editor's view: the wheel's zoom, the anchoring that keeps the point under the pointer in
// place when the scale changes, the middle button's reset, panning and the jumps to the level's
// two view presets. The scale stays within kEditorMinScale to kEditorMaxScale.
#pragma once

namespace nf {

struct Game;

inline constexpr double kEditorMinScale = 0.05;
inline constexpr double kEditorMaxScale = 10;

// The zoom gathered from the wheel; a change since the last seen value is added to the scale.
void applyZoom(Game& game);
// When the scale differs from the one of the last anchoring, the view moves so that the world
// point under the pointer stays under it.
void updateScale(Game& game);
// "MBUTTON": scale 1, about the pointer with "SHIFT" held, else centred on the world's origin.
void resetView(Game& game, bool aboutPointer);
// "LBUTTON" held with "SPACE": the point where the drag began glides back under the pointer.
void panView(Game& game);
// Rows 23 and 24: the view becomes the preset's, when this device model has one.
void jumpToPreset(Game& game, bool castle);

} // namespace nf
