// Small helpers several pages share: the menu's random draws and the frozen level behind a panel.
#pragma once

namespace nf {

struct Game;
struct MenuPage;

// Uniform in [0, 1), from the game's one generator.
double randomUnit(Game& game);

// The frozen level behind a panel: the background function of the pause and level-end panels.
void drawLevelBehind(Game& game, MenuPage& page);

} // namespace nf
