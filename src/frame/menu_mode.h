// The menu game modes: the menu's frame, and the loading overlay shown for one frame before a
// heavy page switch. The pages they dispatch are in src/menu.
#pragma once

namespace nf {

struct Game;

// The menu game mode: makes the pages once, lays them out again after a change of the screen
// size, runs the title scene, dispatches the current page or the popup, moves the slides and
// draws.
void updateMenu(Game& game, double frameTime, double gameTime);
// Draws the loading overlay once, then switches to the page the overlay names and back to the
// menu mode.
void updateLoadingEx(Game& game, double frameTime, double gameTime);

} // namespace nf
