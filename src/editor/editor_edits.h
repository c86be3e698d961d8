// The editor's edits of the live level: placing and pasting, dragging, nudging, turning,
// mirroring, joining, copying and deleting the selection, the palette and the theme, the birds'
// launch order, the two view presets and the quick end. Each says in its comment whether it marks
// the level unsaved.
#pragma once

namespace nf {

struct Game;

// Moves every selected object by (dx, dy) world units and wakes it; unsaved.
void setPositions(Game& game, double dx, double dy);
// "LBUTTON" pressed without "SPACE": an object of the palette at the pointer, selected alone, and
// the clipboard's objects around the pointer, the selection left as it is; unsaved when either
// made something.
void placeAndPaste(Game& game);
// "LBUTTON" held: the selection follows the pointer, or turns one degree per pixel with "CONTROL";
// unsaved.
void dragSelection(Game& game);
// "DELETE" released: the selected objects and the joints that end at them go; unsaved.
void deleteSelection(Game& game);
// The arrow keys: one step at once, then one step every frame once held for 0.3 seconds; 1 world
// unit, 10 with "SHIFT", 100 with "SHIFT" and "CONTROL", none with "CONTROL" alone. Unsaved.
void nudgeSelection(Game& game, double frameTime);
// "SHIFT" + "R": a quarter of pi onward for the clipboard (about its centre), else for the object
// to place, else for the selection (unsaved only then).
void turnQuarter(Game& game);
// "SHIFT" + "J" with two objects selected: a rod between their centres; unsaved.
void joinSelection(Game& game);
// "CONTROL" + an arrow: the selection mirrored about its centre, angles kept; unsaved.
void mirrorSelection(Game& game, bool horizontally);
// "CONTROL" + "C": the clipboard becomes the selection, which is cleared; the level is unchanged.
void copySelection(Game& game);
// A palette group's keys: the group and the position in it, then the definition to place.
void paletteStep(Game& game);
// The definition of the current group and position that fits the current theme (the last such
// in the catalogue) becomes the one to place and the selection is cleared; none: nothing changes.
void updateCursorObjectAccordingToTheme(Game& game);
// "SHIFT" + the catalogue's theme key: the next theme, and every object of a themed definition
// takes the new theme's variant; unsaved when an object changed.
void nextTheme(Game& game);
// A digit key with a bird first in the selection: its launch order 1 to 10; still saved.
void setLaunchOrder(Game& game);
// "SHIFT" + "C" or "B": the view becomes the structure or the slingshot preset of this device
// model; unsaved.
void storeViewPreset(Game& game, bool castle);
// "END": the level's quick end on, or off when it was on; still saved.
void toggleQuickEnd(Game& game);

} // namespace nf
