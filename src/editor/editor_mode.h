// The editor game mode: every frame the zoom, the anchoring, the pointer, the key and mouse
// bindings in table order (each sees what the ones before it changed), the view's edges, and the
// level picture with the editor's overlay.
#pragma once

namespace nf {

struct Game;

// The editor mode; the game time is not used.
void updateEditor(Game& game, double frameTime, double gameTime);

} // namespace nf
