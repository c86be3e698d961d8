// The editor's selection: objects picked by a right click or a right-dragged rectangle, and the
// bounding box the mirror, the copy and the clipboard's turn go by.
#pragma once

#include "base/geometry.h"

#include <map>
#include <string>
#include <vector>

namespace nf {

struct Game;
struct ClipboardEntry;

// An object already selected is removed when `toggle` is set and kept otherwise; one not
// selected is appended. No object is ever selected twice.
void addObjectToSelection(Game& game, const std::string& name, bool toggle);
// Every object of the level under a physics point, the ground too, in the order of the live
// table: polygons by their outline, boxes by their turned rectangle, circles by their radius.
std::vector<std::string> objectsUnderPoint(const Game& game, Vec2 point);

// "RBUTTON" pressed: the clipboard goes; placing ends, else every object under the pointer is
// toggled, into a fresh selection unless "SHIFT" or "ALT" is held.
void clickSelection(Game& game);
// "RBUTTON" released: an empty selection becomes the rectangle's objects; a selection takes them
// in with "SHIFT" and then loses them with "ALT".
void rectangleSelection(Game& game);

// The axis-aligned box around records with a centre and a size (half the width and height on
// each side) or a radius (whole on each side); angles are not looked at. The running bounds
// start at plus and minus a million, so nothing gives the centre (0, 0) and a negative size.
struct ListBounds {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
};
ListBounds getObjectListBounds(const Game& game, const std::vector<std::string>& objects);
ListBounds getObjectListBounds(const std::map<std::string, ClipboardEntry>& entries);

} // namespace nf
