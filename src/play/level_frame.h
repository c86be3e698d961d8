// The play game mode and the level picture, as far as the frame loop starts and pauses them.
#pragma once

namespace nf {

struct Game;

// The play game mode.
void updateGame(Game& game, double frameTime, double gameTime);
// Draws the level picture for the current view.
void drawGame(Game& game);
// Level cameras: set up at a level start, refitted after a screen-size change.
void initCameras(Game& game);
void resetCameras(Game& game);

} // namespace nf
