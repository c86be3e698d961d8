// What the level picture shows over the level while it is edited: the level's name, the
// selection rectangle, the joints, the selected bird's launch order, the marks of the selection
// (and of sleeping bodies while the physics runs), the origin, the object to place and the
// clipboard at the pointer, the four status tags, the quick end and the last file message.
#pragma once

#include <string_view>

namespace nf {

struct Game;
struct JointEntry;

void drawEditorOverlay(Game& game);
// A joint as a row of sprites from its first anchor toward its second, every 0.13 of the way;
// nothing when the anchors coincide.
void drawJoint(Game& game, const JointEntry& joint, std::string_view sprite);

} // namespace nf
