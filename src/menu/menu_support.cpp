// Helpers the menu pages share.
#include "menu/menu_support.h"

#include "frame/game.h"
#include "play/level_frame.h"

#include <random>
#include <utility>

namespace nf {

double randomUnit(Game& game) {
    return std::uniform_real_distribution<double>(0.0, 1.0)(game.random.engine);
}

// The menu draws the popup over the page; drawn with the level as well, it would show twice.
void drawLevelBehind(Game& game, MenuPage&) {
    MenuPage* popup = std::exchange(game.frame.popupPage, nullptr);
    drawGame(game);
    game.frame.popupPage = popup;
}

} // namespace nf
