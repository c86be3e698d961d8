// The menu mode, the touch dispatch and the per-page hooks (behaviour, preparation, leave), and
// the menu's drawing step. Pages and their layouts are in the page files of this folder.
#pragma once

#include "menu/kit/draw.h"
#include "menu/menu_state.h"
#include "menu/pause_panel.h"

#include <optional>
#include <utility>

namespace nf {

struct Game;

// The menu game mode.
void updateMenu(Game& game, double frameTime, double gameTime);
// Runs a page's behaviour and, while the page is "READY", hands it this frame's press or
// release and the back and menu keys. An absent page does nothing.
void updateMenuPage(Game& game, MenuPage* page, double frameTime);
void updateGameMenuPage(Game& game, MenuPage& page, double frameTime);
// Lays a page out for the current screen and fills it from progress; an absent page does nothing.
void prepareMenuPage(Game& game, MenuPage* page);
// The leave hook of a page, run when the current page is replaced.
void onExitPage(Game& game, MenuPage* page);
// The current page (with the title scene or the highscore label where they belong), the popup,
// and the loading overlay while a load runs. One-shot modes draw without a frame time.
void drawMenu(Game& game, std::optional<double> frameTime = std::nullopt);

// Tokens an item names as its game mode to open its page as the popup or to close the popup.
// They are never run as modes and do nothing.
void addPopupMenu(Game& game, double frameTime, double gameTime);
void removePopupMenu(Game& game, double frameTime, double gameTime);

// Creates every menu page once, after the splashes; later calls do nothing.
void createMenuPages(Game& game);
// The same, for the entry points that may run before the menus were set up.
void ensureMenuPages(Game& game);

} // namespace nf
