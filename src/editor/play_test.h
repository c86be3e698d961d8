// The level editor's side of a play-test, as far as level play uses it: going back to the
// editor, the folders of the play-test copy, and the editor mode itself. Until the editor is
// built the mode only shows the level for the current view.
#pragma once

#include <string>

namespace nf {

struct Game;

// The editor mode: the view as it stands, the level drawn.
void updateEditor(Game& game, double frameTime, double gameTime);
// Back from a play-test: the play-test copy is loaded again and edited with physics off.
void returnToEditor(Game& game);
// Makes sure the level folder and its "temp/" folder exist.
void checkDirectories(Game& game);
// The play-test copy of the current level: "temp/<name>.temp.playtest" in its folder.
std::string playTestPath(const Game& game);

} // namespace nf
