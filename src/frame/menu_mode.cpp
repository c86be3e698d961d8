// The menu game modes.
#include "frame/menu_mode.h"

#include "frame/frame_loop.h"
#include "frame/game.h"
#include "frame/slide_animation.h"
#include "menu/about_panel.h"
#include "menu/kit/dispatch.h"
#include "menu/menu_pages.h"
#include "menu/pause_panel.h"
#include "menu/title_screen.h"

#include <numbers>

namespace nf {

namespace {

// Runs the menu's frame and the single loading step before a page switch. updateMenu settles
// layout, background colour and the back key first, then dispatches the pages, moves the slides,
// places the sliding panels and draws last, so the picture shows this frame's changes.
// updateLoadingEx works through the same MenuState and FrameState and hands the mode back to
// updateMenu.
bool isTitleOrCredits(const Game& game, const MenuPage* page) {
    return page == &game.menu.mainMenu || page == &game.menu.about;
}

void updatePageOrPopup(Game& game, double frameTime) {
    FrameState& f = game.frame;
    MenuPage* popup = f.popupPage;
    if (!popup) {
        updateMenuPage(game, f.currentMenuPage, frameTime);
    } else if (popup->passive) {
        updateMenuPage(game, f.currentMenuPage, frameTime);
        // The page's own update may have closed or replaced the popup, so it is dispatched only if
        // it is still the current one.
        if (f.popupPage == popup) {
            updateGameMenuPage(game, *popup, frameTime);
        }
    } else {
        // A popup that is not passive takes the update alone; the page beneath gets none.
        updateMenuPage(game, popup, frameTime);
    }
}

} // namespace

void updateMenu(Game& game, double frameTime, double) {
    ensureMenuPages(game);
    MenuState& menu = game.menu;
    FrameState& f = game.frame;
    menu.selectedMenuItem = -1;
    if (screenSizeChanged(game)) {
        relayOutMenuPage(game, f.currentMenuPage);
        relayOutMenuPage(game, f.popupPage);
    }
    // The sound switch's fade steps in the frame loop, whatever the mode.
    if (isTitleOrCredits(game, f.currentMenuPage)) {
        animateBirds(game, frameTime);
    }
    menu.goldenEggsStarEffectAngle += 0.6 * frameTime;
    // Keeps the angle from growing without end: 3.2 becomes about -3.08, which is the same
    // direction.
    if (menu.goldenEggsStarEffectAngle > std::numbers::pi) {
        menu.goldenEggsStarEffectAngle -= 2 * std::numbers::pi;
    }
    if (f.currentMenuPage && f.currentMenuPage->bgColor) {
        const Color& c = *f.currentMenuPage->bgColor;
        game.services.sprites->setClearColor(static_cast<int>(c.red), static_cast<int>(c.green),
                                             static_cast<int>(c.blue));
    }
    recordSwipe(game);
    const InputState& input = *game.services.input;
    if (f.currentMenuPage == &menu.mainMenu && !f.popupPage &&
        (input.pressed("ESCAPE") || input.pressed("KEY_BACK"))) {
        game.services.host->requestQuit();
        return;
    }
    if (f.currentMenuPage == &menu.mainMenu) {
        stepTitleSliders(game, frameTime);
    }
    updatePageOrPopup(game, frameTime);
    updateAnimations(game, frameTime);
    placeAboutPanel(game);
    placePausePanel(game);
    drawMenu(game, frameTime);
}

void updateLoadingEx(Game& game, double, double) {
    MenuState& menu = game.menu;
    // The flag is set only while the next page is being made active, so a call arriving during
    // that switch returns here.
    if (menu.loadingPageDrawn) {
        return;
    }
    menu.loadingPage.backgroundOverlay.shade = 0.65;
    menu.loading = true;
    drawMenu(game);
    menu.loadingPageDrawn = true;
    MenuPage* next = menu.loadingPage.nextPage;
    if (next) {
        setActiveMenuPage(game, next);
    }
    // With a popup left over, updateMenu would dispatch it instead of, or on top of, the new page.
    game.frame.popupPage = nullptr;
    menu.loadingPageDrawn = false;
    menu.loading = false;
    setGameMode(game, updateMenu);
}

} // namespace nf
