// The menu mode and the page operations the frame, pause and play rely on.
#pragma once

namespace nf {

struct Game;
struct MenuPage;

// The menu game mode: advances the slide animations, places the sliding panels, draws the menu.
void updateMenu(Game& game, double frameTime, double gameTime);
// Lays a page out for the current screen; an absent page does nothing.
void prepareMenuPage(Game& game, MenuPage* page);
// The leave hook of a page.
void onExitPage(Game& game, MenuPage* page);
void drawMenuPage(Game& game, MenuPage* page);
// The current page, then the popup.
void drawMenu(Game& game);
// One-shot mode (also called directly): slides the pause panel in over the level.
void showPauseMenu(Game& game, double frameTime = 0, double gameTime = 0);

} // namespace nf
