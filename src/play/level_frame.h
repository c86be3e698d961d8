// The play game mode: one frame of a running level, in a fixed order of steps, and the level
// picture drawn for the current view. The camera's set-up lives in level_camera.h.
#pragma once

#include "play/level_camera.h"

namespace nf {

struct Game;

// The play game mode; the game time is not used.
void updateGame(Game& game, double frameTime, double gameTime);
// The level picture: the theme's layers, the slingshot around the bodies, the trails and what
// is drawn over them, and an open popup on top.
void drawGame(Game& game);
// The pause panel slides in over the level from the next frame; the physics world stops.
void goToMenu(Game& game);

} // namespace nf
