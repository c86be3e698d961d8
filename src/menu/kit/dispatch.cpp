// The page dispatch: hooks, swipe, the chosen item's action and the back and menu keys.
#include "menu/kit/dispatch.h"

#include "base/geometry.h"
#include "frame/frame_loop.h"
#include "frame/game.h"
#include "frame/menu_mode.h"
#include "menu/kit/draw.h"
#include "menu/kit/hit_test.h"
#include "menu/kit/text.h"

#include <algorithm>

namespace nf {

namespace {

// Carries input through a menu page and runs the page's hooks around it. updateMenuPage runs the
// page's behaviour first, then, on a READY page, passes a press or release to chooseItem and on to
// activateItem, and looks at the keys last. Choosing an item or key can change the game mode, the
// current page or the popup, which live in the game's shared frame state. drawMenu stacks the
// popup over the current page and the loading page over both. recordSwipe keeps the start of a
// press between calls and leaves a finished swipe in the menu state.
void activateItem(Game& game, MenuPage& page, std::size_t index) {
    MenuState& menu = game.menu;
    FrameState& f = game.frame;
    // Names the chosen item only while its actions run; it goes back to -1 at the end.
    menu.selectedMenuItem = static_cast<int>(index);
    // The item's own actions may change the page's items; act on a copy of what it asks for.
    const MenuItem item = page.items[index];
    // The disable flag holds back the mode change, page switch, modeChosen hook and sound
    // together; callFunction below still runs.
    if (item.updateFunction && !item.disableUpdateFunctionChange) {
        setGameMode(game, item.updateFunction);
        if (item.updateFunction == updateMenu) {
            if (!item.page) {
                game.log("menu: item " + item.name + " of " + page.name + " names the menu but no page");
            } else if (item.page->popup) {
                setActivePopupPage(game, item.page);
            } else if (item.needLoadingScreen) {
                // Replaces the menu mode set just above; the target is left in
                // loadingPage.nextPage and not opened here.
                setGameMode(game, updateLoadingEx);
                menu.loadingPage.nextPage = item.page;
            } else {
                setActiveMenuPage(game, item.page);
                // drawMenu draws popupPage over whichever page is current, so a full page change
                // drops it.
                f.popupPage = nullptr;
            }
        } else if (item.updateFunction == addPopupMenu) {
            // The token has just been set as the game mode and does nothing when run, so the menu
            // mode must replace it at once.
            setGameMode(game, updateMenu);
            if (item.page) {
                setActivePopupPage(game, item.page);
            }
        } else if (item.updateFunction == removePopupMenu) {
            setGameMode(game, updateMenu);
            f.popupPage = nullptr;
        }
        if (page.hooks.modeChosen) {
            // Runs after any page switch, but gets the page the item came from, which need not be
            // the current one any more.
            page.hooks.modeChosen(game, page, index);
        }
        const std::string& sound = item.sound.empty() ? page.sound : item.sound;
        if (!sound.empty()) {
            game.services.audio->play(sound, 1, false);
        }
    }
    if (item.callFunction) {
        item.callFunction(game, item.callParam1);
    }
    menu.selectedMenuItem = -1;
}

// A target's action, else a switch to its page; a popup that took the key closes.
void goToTarget(Game& game, const MenuPage& page, const PageTarget& target, bool popupTarget) {
    // An action replaces the page switch entirely, so target.page may be null beside it, as on the
    // bonus page.
    if (target.action) {
        target.action(game, {});
    } else if (popupTarget && target.page->popup) {
        setActivePopupPage(game, target.page);
    } else {
        setActiveMenuPage(game, target.page);
    }
    if (page.popup) {
        game.frame.popupPage = nullptr;
    }
}

void handleKeys(Game& game, MenuPage& page) {
    const InputState& input = *game.services.input;
    if ((input.pressed("ESCAPE") || input.pressed("KEY_BACK")) && page.back.present()) {
        goToTarget(game, page, page.back, true);
    }
    if (input.pressed("KEY_MENU") && page.menuButton.present()) {
        // The menu key opens its page as a page, whatever kind it is.
        goToTarget(game, page, page.menuButton, false);
    }
}

} // namespace

void addPopupMenu(Game&, double, double) {}

void removePopupMenu(Game&, double, double) {}

void recordSwipe(Game& game) {
    MenuState& menu = game.menu;
    const InputState& input = *game.services.input;
    const double now = game.frame.time.value_or(0);
    // A finished swipe lasts only until the next call, so readers have to look at it in between.
    menu.menuDrag.reset();
    // A press and a release in one frame count as a press.
    if (input.pressed("LBUTTON")) {
        menu.menuDragStart = MenuDragStart{input.cursorX(), input.cursorY(), now, game.frame.currentMenuPage};
        return;
    }
    if (!menu.menuDragStart || !input.released("LBUTTON")) {
        return;
    }
    const MenuDragStart start = *menu.menuDragStart;
    menu.menuDragStart.reset();
    // The page changed during the press, so the movement belongs to neither page. The start is
    // already cleared, and the next swipe needs a new press.
    if (start.page != game.frame.currentMenuPage) {
        return;
    }
    SwipeRecord swipe{start.x, start.y, input.cursorX(), input.cursorY(), 0};
    const double duration = now - start.time;
    // Without time between press and release the swipe has no speed of its own: it counts as slow.
    swipe.speed = duration > 0 ? distance(swipe.startX, swipe.startY, swipe.endX, swipe.endY) / duration : 0;
    menu.menuDrag = swipe;
}

void updateMenuPage(Game& game, MenuPage* page, double frameTime) {
    if (!page) {
        return;
    }
    // Behaviour runs in every state, so a page that is not READY can still animate. The state is
    // read afterwards: a hook that sets READY lets input through in the same frame.
    updateGameMenuPage(game, *page, frameTime);
    if (page->state != "READY") {
        return;
    }
    const InputState& input = *game.services.input;
    if (input.pressed("LBUTTON") || input.released("LBUTTON")) {
        if (std::optional<std::size_t> chosen = chooseItem(game, *page)) {
            activateItem(game, *page, *chosen);
        }
    }
    handleKeys(game, *page);
}

void updateGameMenuPage(Game& game, MenuPage& page, double frameTime) {
    BackgroundOverlay& overlay = page.backgroundOverlay;
    if (overlay.visible && overlay.sprite == "DIM_BLOCK") {
        // The shade is capped at 0.65: with a frameTime of 0.1 it goes 0.27, 0.54, then 0.65
        // instead of 0.81.
        overlay.shade = std::min(0.65, overlay.shade + 2.7 * frameTime);
    }
    if (page.hooks.update) {
        page.hooks.update(game, page, frameTime);
    }
}

void prepareMenuPage(Game& game, MenuPage* page) {
    if (!page) {
        return;
    }
    // A page shown again fades in from zero, unless it holds its shade.
    if (!page->backgroundOverlay.sprite.empty() && !page->backgroundOverlay.heldShade) {
        page->backgroundOverlay.shade = 0;
    }
    if (page->hooks.prepare) {
        page->hooks.prepare(game, *page);
    }
    // Texts come after the prepare hook, which may have changed them. The item's direct children
    // are covered as well.
    for (MenuItem& item : page->items) {
        prepareTextItem(game, *page, item);
        for (MenuItem& child : item.children) {
            prepareTextItem(game, *page, child);
        }
    }
}

void relayOutMenuPage(Game& game, MenuPage* page) {
    if (!page) {
        return;
    }
    if (page->hooks.relayOut) {
        page->hooks.relayOut(game, *page);
        return;
    }
    // A page that is not passive is simply prepared again, so whatever its prepare hook resets
    // starts over.
    if (!page->passive) {
        prepareMenuPage(game, page);
        return;
    }
    // The prepare hook may restart the animation, so state and timer are kept aside and put back
    // after it.
    const std::optional<std::string> state = page->animationState;
    const double timer = page->animationTimer;
    prepareMenuPage(game, page);
    page->animationState = state;
    page->animationTimer = timer;
}

void onExitPage(Game& game, MenuPage* page) {
    if (page && page->hooks.leave) {
        page->hooks.leave(game, *page);
    }
}

void drawMenu(Game& game, std::optional<double> frameTime) {
    MenuState& menu = game.menu;
    FrameState& f = game.frame;
    MenuPage* current = f.currentMenuPage;
    // A draw hook stands in for the whole of drawMenuPage, and only for the current page: a popup
    // is drawn the standard way even if it has such a hook.
    if (current && current->hooks.draw) {
        current->hooks.draw(game, *current, frameTime);
    } else {
        drawMenuPage(game, current);
    }
    if (f.popupPage) {
        drawMenuPage(game, f.popupPage);
    }
    if (menu.loading) {
        // Prepared on each draw while loading, so its layout follows the current screen size.
        prepareMenuPage(game, &menu.loadingPage);
        drawMenuPage(game, &menu.loadingPage);
    }
}

} // namespace nf
