// Starting a level named on the command line, without the menus: for tests, scripted runs and
// trying a level out.
#pragma once

#include "play/level_loader.h"

#include <string_view>

namespace nf {

struct Game;

// Loads the level of `levelPath` ("levels/pack12/LevelP5_515": the level folder and the name,
// without extension) and has the frame loop start play on the next frame. The level's identity
// (name, world number, position in its world) is taken from the path and the level catalogue,
// as a level button would set it. Call it once start-up is over (the sprite sheets must be
// loaded, since body sizes come from sprite sizes). When the file is missing or unreadable
// nothing is started and the report says why.
LevelLoadReport startLevelFromCommandLine(Game& game, std::string_view levelPath);

} // namespace nf
