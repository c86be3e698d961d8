// The menu mode: its frame, the touch dispatch with the back and menu keys, and the per-page
// hooks that the page files fill.
#include "menu/menu_mode.h"

#include "base/geometry.h"
#include "frame/audio.h"
#include "frame/frame_loop.h"
#include "frame/game.h"
#include "frame/hit_tests.h"
#include "frame/slide_animation.h"
#include "menu/about_panel.h"
#include "menu/cut_scenes.h"
#include "menu/kit/box.h"
#include "menu/kit/draw.h"
#include "menu/kit/layout.h"
#include "menu/kit/text.h"
#include "menu/level_end_panels.h"
#include "menu/level_launch.h"
#include "menu/level_selection.h"
#include "menu/pause_panel.h"
#include "menu/reward_popups.h"
#include "menu/sound_switch.h"
#include "menu/title_screen.h"

#include <cmath>
#include <numbers>

namespace nf {

namespace {

// Runs one frame of the menus. updateMenu makes sure the pages exist, lays them out again after a
// change of screen size, records a swipe, steps the page that has the input and draws last. For
// that page, updateMenuPage runs the behaviour first, then turns a press or release into at most
// one activated item, then reads the back and menu keys. What they do passes through the shared
// game mode, current page and popup page, which drawMenu reads afresh, so a popup closed by a tap
// is already gone from the same frame's drawing.
constexpr double kNoItemDistance = 10000;

// Compares page addresses, so an absent page gives false. The settings page is not counted,
// although drawMenu shows it through the same title scene.
bool isTitleOrCredits(const Game& game, const MenuPage* page) {
    return page == &game.menu.mainMenu || page == &game.menu.about;
}

bool screenSizeChanged(const Game& game) {
    return game.services.host->screenWidth() != game.frame.oldScreenWidth ||
           game.services.host->screenHeight() != game.frame.oldScreenHeight;
}

// Preparing the notice may put its slide back to the start, so its state and timer are saved and
// restored around the call. A notice halfway through its slide carries on from there after a
// change of screen size.
void prepareKeepingNoticeTimer(Game& game, MenuPage* popup) {
    if (popup == &game.menu.achievementPopUpPage) {
        auto state = popup->animationState;
        const double timer = popup->animationTimer;
        prepareMenuPage(game, popup);
        popup->animationState = state;
        popup->animationTimer = timer;
    } else {
        prepareMenuPage(game, popup);
    }
}

void relayOutAfterScreenChange(Game& game) {
    FrameState& f = game.frame;
    // The title and the credits are laid out as a pair, whichever of them is current, since
    // drawMenu draws both through one title scene.
    if (isTitleOrCredits(game, f.currentMenuPage)) {
        prepareMenuPage(game, &game.menu.mainMenu);
        hideLeftMenu(game);
        prepareMenuPage(game, &game.menu.about);
    } else {
        prepareMenuPage(game, f.currentMenuPage);
    }
    if (f.popupPage) {
        prepareKeepingNoticeTimer(game, f.popupPage);
    }
}

// A swipe is recorded from a press to its release on the same page; a press and a release in
// one frame count as a press.
void recordSwipe(Game& game) {
    MenuState& menu = game.menu;
    const InputState& input = *game.services.input;
    const double now = game.frame.time.value_or(0);
    // A finished swipe lasts one frame: it is dropped here at the start of the next, so code that
    // wants it must read it in the frame of the release.
    menu.menuDrag.reset();
    if (input.pressed("LBUTTON")) {
        menu.menuDragStart = MenuDragStart{input.cursorX(), input.cursorY(), now, game.frame.currentMenuPage};
        return;
    }
    if (!menu.menuDragStart || !input.released("LBUTTON")) {
        return;
    }
    const MenuDragStart start = *menu.menuDragStart;
    menu.menuDragStart.reset();
    // The start is already consumed at this point, so a press whose page was replaced before the
    // release leaves nothing behind for a later release to pair with.
    if (start.page != game.frame.currentMenuPage) {
        return;
    }
    SwipeRecord swipe{start.x, start.y, input.cursorX(), input.cursorY(), 0};
    const double duration = now - start.time;
    // Without time between press and release the swipe has no speed of its own: it counts as slow.
    swipe.speed = duration > 0 ? distance(swipe.startX, swipe.startY, swipe.endX, swipe.endY) / duration : 0;
    // For example, a press at (100, 50) at time 2.0 and a release at (400, 50) at time 2.5 give a
    // length of 300 over 0.5, a speed of 600.
    menu.menuDrag = swipe;
}

struct ItemPoint {
    double x = 0;
    double y = 0;
};

// The item's anchor point with the page offsets added, in the coordinates of the cursor. Text
// items without a point of their own fall back to the default place for their index, which depends
// on the item count; other items fall back to the page's origin.
ItemPoint hitPoint(Game& game, const MenuPage& page, const MenuItem& item, std::size_t index) {
    const std::size_t n = page.items.size();
    if (item.text) {
        // Selecting the font is a side effect that the text test in isHit relies on: text must be
        // measured in the item's own font, so hitPoint has to run before isHit for the same item.
        useFont(game, itemFont(game, page, item));
        return {offsetX(page, item.x.value_or(defaultItemX(game))),
                offsetY(page, item.y.value_or(defaultItemY(game, index, n)))};
    }
    return {offsetX(page, item.x.value_or(0)), offsetY(page, item.y.value_or(0))};
}

// An item may have several touchable shapes, and one hit is enough: its text, its sprite, a plain
// rectangle, or its box. The plain rectangle starts at the point itself and ignores the item's
// anchors, while the box is placed by them.
bool isHit(Game& game, const MenuItem& item, ItemPoint p, double px, double py) {
    if (item.text && checkTextBounds(*game.services.texts, *game.services.fonts, "TEXTS_BASIC", *item.text,
                                     anchorOf(item.hanchor), anchorOf(item.vanchor), p.x, p.y, px, py)) {
        return true;
    }
    if (!item.sprite.empty() &&
        checkSpriteBounds(*game.services.sprites, "", item.sprite, p.x, p.y, px, py)) {
        return true;
    }
    if (item.w && item.h && checkBounds(p.x, p.y, *item.w, *item.h, px, py)) {
        return true;
    }
    if (item.box && item.width && item.height) {
        // Where the drawing puts the box: point and size rounded down.
        const double w = std::floor(*item.width);
        // With a width of 100.7 and a height of 40.2 the tested box is 100 by 40, so a touch on
        // the fraction outside the drawn edge does not count.
        const double h = std::floor(*item.height);
        const double left = boxLeft(std::floor(p.x), w, item.hanchor);
        const double top = boxTop(std::floor(p.y), h, item.vanchor);
        if (checkBounds(left, top, w, h, px, py)) {
            return true;
        }
    }
    return false;
}

// Finds the item this frame's press or release belongs to, or nothing. Where touch areas overlap,
// the item whose anchor point is nearest to the cursor wins, not the one drawn on top. The search
// starts from kNoItemDistance, so an item whose point is that far away or farther cannot be chosen
// even when hit.
std::optional<std::size_t> chooseItem(Game& game, MenuPage& page) {
    const InputState& input = *game.services.input;
    const bool pressed = input.pressed("LBUTTON");
    const bool released = input.released("LBUTTON");
    const double px = input.cursorX();
    const double py = input.cursorY();
    double best = kNoItemDistance;
    std::optional<std::size_t> chosen;
    // Backwards, and only a strictly nearer item wins: of two at one distance the later one.
    for (std::size_t i = page.items.size(); i-- > 0;) {
        const MenuItem& item = page.items[i];
        if (!item.visible || !item.selectable) {
            continue;
        }
        // Each item reacts to one edge only. When press and release fall in the same frame, both
        // kinds of item are candidates and distance decides between them.
        if (item.activateOnRelease ? !released : !pressed) {
            continue;
        }
        const ItemPoint p = hitPoint(game, page, item, i);
        if (!isHit(game, item, p, px, py) || item.disableSelection) {
            continue;
        }
        const double d = distance(p.x, p.y, px, py);
        if (d < best) {
            best = d;
            chosen = i;
        }
    }
    return chosen;
}

void activateItem(Game& game, MenuPage& page, std::size_t index) {
    MenuState& menu = game.menu;
    FrameState& f = game.frame;
    // Set for the length of the activation, so that the calls below can see which item is acting,
    // and put back to -1 at the end.
    menu.selectedMenuItem = static_cast<int>(index);
    // The item's own actions may change the page's items; act on a copy of what it asks for.
    const MenuItem item = page.items[index];
    // The flag holds back the mode change together with its page switch and sound; callFunction
    // further down still runs.
    if (item.updateFunction && !item.disableUpdateFunctionChange) {
        setGameMode(game, item.updateFunction);
        if (item.updateFunction == updateMenu) {
            if (!item.page) {
                game.log("menu: item " + item.name + " of " + page.name + " names the menu but no page");
            } else if (item.page->popup) {
                setActivePopupPage(game, item.page);
            } else if (item.needLoadingScreen) {
                // The target page is not opened yet. It is left in the loading page's nextPage and
                // the mode is handed to updateLoadingEx.
                setGameMode(game, updateLoadingEx);
                menu.loadingPage.nextPage = item.page;
            } else {
                setActiveMenuPage(game, item.page);
                f.popupPage = nullptr;
            }
        } else if (item.updateFunction == addPopupMenu) {
            // The mode was just set to the token, which does nothing as a mode, so it is replaced
            // by updateMenu at once. Without this the menu would stop updating and drawing.
            setGameMode(game, updateMenu);
            if (item.page) {
                setActivePopupPage(game, item.page);
            }
        } else if (item.updateFunction == removePopupMenu) {
            setGameMode(game, updateMenu);
            f.popupPage = nullptr;
        }
        handleGameModeChange(game, page, index);
        // The item's own sound goes before the page's; when both are empty the activation is
        // silent.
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

void handleBackKey(Game& game, MenuPage& page) {
    const InputState& input = *game.services.input;
    if (!(input.pressed("ESCAPE") || input.pressed("KEY_BACK")) || !page.back.present()) {
        return;
    }
    FrameState& f = game.frame;
    // The cases go from special to general: back to play, then the credits over the title, which
    // are closed by hiding the left menu and not by a page change, then a popup, then an ordinary
    // page.
    if (page.back.goToGame) {
        setGameMode(game, hidePauseMenu);
    } else if (f.currentMenuPage == &game.menu.about && page.back.page == &game.menu.mainMenu) {
        hideLeftMenu(game);
    } else if (page.back.page->popup) {
        setActivePopupPage(game, page.back.page);
    } else {
        setActiveMenuPage(game, page.back.page);
    }
    if (page.popup) {
        f.popupPage = nullptr;
    }
}

void handleMenuKey(Game& game, MenuPage& page) {
    const InputState& input = *game.services.input;
    if (!input.pressed("KEY_MENU") || !page.menuButton.present()) {
        return;
    }
    MenuState& menu = game.menu;
    if (page.menuButton.goToGame) {
        setGameMode(game, hidePauseMenu);
    } else if (page.menuButton.page == &menu.about) {
        // Between title and credits the menu key shows or hides the left menu; other targets
        // become the active page directly.
        showLeftMenu(game);
    } else if (page.menuButton.page == &menu.mainMenu) {
        hideLeftMenu(game);
    } else {
        setActiveMenuPage(game, page.menuButton.page);
    }
    if (page.popup) {
        game.frame.popupPage = nullptr;
    }
}

void keepMusicGoing(Game& game, MenuPage& page) {
    if (&page == &game.menu.mainMenu) {
        playMenuSong(game);
    } else if (&page == &game.menu.pausePage && game.play.currentMusic) {
        AudioMixer& audio = *game.services.audio;
        // This runs on each update of the pause page, so the check keeps music that is already
        // sounding from being started again.
        if (!audio.isPlaying(*game.play.currentMusic)) {
            audio.play(*game.play.currentMusic, 1, true, kMusicTrack);
        }
    }
}

} // namespace

void addPopupMenu(Game&, double, double) {}

void removePopupMenu(Game&, double, double) {}

void updateMenu(Game& game, double frameTime, double) {
    ensureMenuPages(game);
    MenuState& menu = game.menu;
    FrameState& f = game.frame;
    menu.selectedMenuItem = -1;
    if (screenSizeChanged(game)) {
        relayOutAfterScreenChange(game);
    }
    // The sound switch's fade steps in the frame loop, whatever the mode.
    if (isTitleOrCredits(game, f.currentMenuPage)) {
        animateBirds(game, frameTime);
    }
    menu.goldenEggsStarEffectAngle += 0.6 * frameTime;
    // Keeps the angle between -pi and pi: 3.15 becomes about -3.13, the same direction. One
    // subtraction is enough as long as a single step stays below a full turn.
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
    // Only the bare title quits. With a popup open the same keys go on to the popup's own back
    // target. The return skips the rest of the frame, drawing included.
    if (f.currentMenuPage == &menu.mainMenu && !f.popupPage &&
        (input.pressed("ESCAPE") || input.pressed("KEY_BACK"))) {
        game.services.host->requestQuit();
        return;
    }
    if (f.currentMenuPage == &menu.mainMenu) {
        stepTitleSliders(game, frameTime);
    }
    if (!f.popupPage) {
        updateMenuPage(game, f.currentMenuPage, frameTime);
    } else if (f.popupPage == &menu.achievementPopUpPage) {
        // The notice leaves the page under it active.
        updateMenuPage(game, f.currentMenuPage, frameTime);
        slideAchievementNotice(game, frameTime);
    } else {
        // Other popups take the whole update: the page beneath is still drawn, but gets neither
        // its behaviour nor touches and keys.
        updateMenuPage(game, f.popupPage, frameTime);
    }
    // The panels are placed after the animations have stepped and before drawing, so that the
    // picture shows this frame's positions and not those of the last.
    updateAnimations(game, frameTime);
    placeAboutPanel(game);
    placePausePanel(game);
    drawMenu(game, frameTime);
}

void updateMenuPage(Game& game, MenuPage* page, double frameTime) {
    if (!page) {
        return;
    }
    // Behaviour runs even while the page is not ready, and the state is read afterwards, so a page
    // that becomes "READY" in its behaviour takes input in the same frame.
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
    handleBackKey(game, *page);
    handleMenuKey(game, *page);
}

void updateGameMenuPage(Game& game, MenuPage& page, double frameTime) {
    MenuState& menu = game.menu;
    BackgroundOverlay& overlay = page.backgroundOverlay;
    if (overlay.visible && overlay.sprite == "DIM_BLOCK") {
        // Fades the dimming in and stops at 0.65; from 0 that takes about 0.24 units of frame
        // time.
        overlay.shade = std::min(0.65, overlay.shade + 2.7 * frameTime);
    }
    keepMusicGoing(game, page);
    if (&page == &menu.levelSelectionPagesPackH) {
        updateLevelSelection(game, page, frameTime);
    } else if (&page == &menu.levelComplete && game.play.wardenBaitLaunched) {
        updateWardenMeter(game, frameTime);
    } else if (&page == &menu.about) {
        updateAboutPanel(game, frameTime);
    } else if (isRewardPopup(game, &page)) {
        updateRewardPopup(game, page, frameTime);
    } else if (isCutScenePage(game, &page)) {
        updateCutScene(game, page, frameTime);
    } else if (isEpisodeFinishedPopup(game, &page)) {
        updateEpisodeFinishedPopup(game, page, frameTime);
    }
}

void prepareMenuPage(Game& game, MenuPage* page) {
    if (!page) {
        return;
    }
    MenuState& menu = game.menu;
    // Starts the fade from 0 whenever a page is prepared. The loading page is left out because
    // drawMenu prepares it at every draw while a load runs, which would set its shade back each
    // time.
    if (page != &menu.loadingPage && !page->backgroundOverlay.sprite.empty()) {
        page->backgroundOverlay.shade = 0;
    }
    if (!menu.pagesCreated) {
        // Before the pages exist only the title screen's own start is wanted (a frame may
        // switch to it first); the page parts below need their records.
        if (page == &menu.mainMenu) {
            prepareTitleScreen(game);
        }
    } else if (page == &menu.loadingPage) {
        prepareLoadingPage(game);
    } else if (page == &menu.mainMenu) {
        prepareTitleScreen(game);
        setGameServiceButtonActions(game);
    } else if (page == &menu.levelComplete) {
        prepareLevelCompletePanel(game);
    } else if (page == &menu.levelFailed) {
        prepareLevelFailedPanel(game);
    } else if (page == &menu.pausePage) {
        preparePausePanel(game);
    } else if (page == &menu.levelSelectionPagesPackH) {
        prepareLevelSelection(game, *page);
    } else if (page == &menu.tutorials) {
        prepareTutorialPictures(game);
    } else if (page == &menu.levelLoadFailedPage) {
        prepareLevelLoadFailedPage(game);
    } else if (page == &menu.about) {
        prepareAboutPanel(game);
    } else if (page == &menu.settingsPage) {
        prepareSettingsPage(game);
    } else if (isCutScenePage(game, page)) {
        prepareCutScene(game, *page);
    } else if (isEpisodeFinishedPopup(game, page)) {
        prepareEpisodeFinishedPopup(game, *page);
    } else if (page == &menu.achievementPopUpPage) {
        prepareAchievementNotice(game);
    } else if (isRewardPopup(game, page)) {
        prepareRewardPopup(game, *page);
    }
    // Texts come last because the page parts above may fill in or change the items, and wrapping
    // and measuring must see the final ones. Children are handled one level deep.
    for (MenuItem& item : page->items) {
        prepareTextItem(game, *page, item);
        for (MenuItem& child : item.children) {
            prepareTextItem(game, *page, child);
        }
    }
}

// updateMenu steps the title sliders just while the main menu is current, so a slide still under
// way has to be finished when that page is left.
void onExitPage(Game& game, MenuPage* page) {
    if (page == &game.menu.mainMenu) {
        finishTitleSliders(game);
    }
}

void drawMenu(Game& game, std::optional<double> frameTime) {
    MenuState& menu = game.menu;
    FrameState& f = game.frame;
    MenuPage* current = f.currentMenuPage;
    // The drawing order is the layering: the page with its label at the bottom, the popup over it,
    // and the loading page over both.
    if (current == &menu.mainMenu || current == &menu.about || current == &menu.settingsPage) {
        drawTitleScene(game, frameTime);
    } else if (current == &menu.levelComplete) {
        drawMenuPage(game, current);
        drawNewHighscoreLabel(game);
    } else {
        drawMenuPage(game, current);
    }
    if (f.popupPage) {
        drawMenuPage(game, f.popupPage);
    }
    if (menu.loading) {
        prepareMenuPage(game, &menu.loadingPage);
        drawMenuPage(game, &menu.loadingPage);
    }
}

} // namespace nf
