// The dispatch of menu pages: the short steps through which every page's own hooks run, the
// swipe record, and the press, release and keys that the page being dispatched takes. The menu
// game mode (frame/menu_mode.h) drives them every menu frame.
#pragma once

#include "menu/kit/page.h"

#include <optional>

namespace nf {

struct Game;

// Runs a page's behaviour and, while the page is "READY", hands it this frame's press or
// release and the back and menu keys. An absent page does nothing.
void updateMenuPage(Game& game, MenuPage* page, double frameTime);
// The page's behaviour without input: the dim fading in, then its update hook.
void updateGameMenuPage(Game& game, MenuPage& page, double frameTime);
// Lays a page out for the current screen and fills it from progress (its prepare hook), then
// wraps its texts; an absent page does nothing.
void prepareMenuPage(Game& game, MenuPage* page);
// After a change of the screen size: the page's relayOut hook, else prepared again; a passive
// popup goes on with its animation where it was.
void relayOutMenuPage(Game& game, MenuPage* page);
// The leave hook of a page, run when the current page is replaced.
void onExitPage(Game& game, MenuPage* page);
// The current page (by its draw hook), the popup, and the loading overlay while a load runs.
// One-shot modes draw without a frame time.
void drawMenu(Game& game, std::optional<double> frameTime = std::nullopt);
// A swipe is recorded from a press to its release on the same page.
void recordSwipe(Game& game);

// Tokens an item names as its game mode to open its page as the popup or to close the popup.
// They are never run as modes and do nothing.
void addPopupMenu(Game& game, double frameTime, double gameTime);
void removePopupMenu(Game& game, double frameTime, double gameTime);

} // namespace nf
