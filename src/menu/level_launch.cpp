// Level launch, loading screen and level stepping.
#include "menu/level_launch.h"

#include "bonus/bonus_screens.h"
#include "bonus/picture_screens.h"
#include "bonus/sound_screens.h"
#include "editor/editor_files.h"
#include "editor/editor_mode.h"
#include "editor/play_test.h"
#include "frame/frame_loop.h"
#include "frame/game.h"
#include "frame/menu_mode.h"
#include "menu/kit/dispatch.h"
#include "menu/kit/layout.h"
#include "menu/kit/page.h"
#include "menu/level_selection.h"
#include "menu/pause_panel.h"
#include "play/level_frame.h"
#include "play/level_loader.h"
#include "progress/golden_eggs.h"
#include "progress/level_catalogue.h"
#include "progress/saved_records.h"

#include <utility>

namespace nf {

namespace {

// Compared with savedStripPage to tell a golden-egg launch from a launch of an ordinary strip
// level.
constexpr int kGoldenEggStripPage = 4;

MenuPage& strip(Game& game) {
    return game.menu.levelSelectionPagesPackH;
}

// Compares addresses, not contents: levelSelectionPages has to point at this very strip.
bool stripIsCurrentSet(const Game& game) {
    return game.menu.levelSelectionPages == &game.menu.levelSelectionPagesPackH;
}

// The label is built from the menu's current world and level numbers, so these must already be
// those of the level being started.
void logStart(Game& game, std::string_view event, std::string_view from) {
    game.services.analytics->logEvent(
        event, AnalyticsParams{{"Level", levelLabel(game)}, {"From", std::string(from)}});
}

// Sets up everything the load will need and then hands over to updateLoading; no level file is
// read here. A fresh start takes the file name and folder from the item and sets the attempts to
// 1, while a restart keeps the stored name and folder and counts one attempt more.
void startPlayLaunch(Game& game, MenuPage& page, const MenuItem& item) {
    MenuState& menu = game.menu;
    const bool goldenEgg = stripIsCurrentSet(game) && savedStripPage(game) == kGoldenEggStripPage;
    // The button carries the identity its level was given when the strip was made.
    applyLevelIdentity(menu,
                       LevelIdentity{item.worldNumber, item.pageLevelIndex, item.levelIndex, goldenEgg});
    SettingsRecord settings(game.settings);
    if (goldenEgg) {
        // Has to follow applyLevelIdentity, because the egg slot is worked out from the menu's
        // current level number.
        const std::string content = goldenEggContent(game, goldenEggSlotOf(menu.currentLevelNumberInTheme));
        if (!item.restartLevel) {
            menu.levelName = item.filename;
            menu.levelFolder = item.folder;
            menu.numberOfAttemptsInLevel = 1;
            game.services.analytics->logEvent("Golden egg level started", "Level", content);
        } else {
            settings.addToCount("gameRestarted", 1);
            game.services.analytics->logEvent("Golden egg level restarted", "Level", content);
            menu.numberOfAttemptsInLevel += 1;
        }
        // A default only: an item with a themeIndex of its own overrides it further down.
        menu.currentThemeNumber = 1;
    } else {
        if (!item.restartLevel) {
            menu.levelName = item.filename;
            menu.levelFolder = item.folder;
            menu.numberOfAttemptsInLevel = 1;
            logStart(game, "Level started", "levelselection menu");
        } else {
            settings.addToCount("gameRestarted", 1);
            // Logged before the attempts go up, so the first restart reports 1 attempt and leaves
            // the counter at 2. The bird counts are still those of the attempt being left, since
            // the reload happens later in updateLoading.
            game.services.analytics->logEvent(
                "Level restarted",
                AnalyticsParams{{"Level", levelLabel(game)},
                                {"Attempts", std::to_string(menu.numberOfAttemptsInLevel)},
                                {"Birds used", std::to_string(game.play.queue.birdsShot)},
                                {"Birds available", std::to_string(game.play.cast.birdsCounter)},
                                {"From", menu.levelRestartedFrom}});
            menu.numberOfAttemptsInLevel += 1;
        }
    }
    game.services.physics->setEditingMode(false);
    game.services.physics->pause();
    // A launch that gets this far ends an editor session; handleGameModeChange returns before this
    // point when it restarts a play-test.
    game.editor.session = EditorSession::None;
    // Theme and page numbers are optional on the item and the page; where one is missing, the menu
    // keeps its present value.
    if (item.themeIndex) {
        menu.currentThemeNumber = *item.themeIndex;
    }
    if (page.pageNumber) {
        menu.currentPageNumber = *page.pageNumber;
    }
    menu.loading = true;
    setGameMode(game, updateLoading);
}

// The level button at a place of the strip; null for a place that holds none.
const MenuItem* stripButton(Game& game, int page, int positionInWorld) {
    MenuPage& s = strip(game);
    // firstLevelIndex, page and positionInWorld count from 1, the items from 0. With
    // firstLevelIndex 2, 10 levels a page, page 2 and place 3, the index is 1 + 10 + 2 = 13. It is
    // signed so that a zero input shows up as a negative index.
    const long index =
        s.firstLevelIndex - 1 + static_cast<long>(s.levelsPerPage) * (page - 1) + positionInWorld - 1;
    if (index < 0 || static_cast<std::size_t>(index) >= s.items.size()) {
        return nullptr;
    }
    const MenuItem& b = s.items[static_cast<std::size_t>(index)];
    // A level button has no name but has a pageLevelIndex and a filename, so named items such as
    // "goldenEgg" are refused. The pointer leads into the strip's items and is good only until
    // that list changes.
    return b.name.empty() && b.pageLevelIndex && !b.filename.empty() ? &b : nullptr;
}

// Stepping reads the strip only for a level of the episode started from it; a golden-egg
// level has no neighbours there, so it is loaded again instead.
bool stepsOnStrip(const Game& game) {
    return stripIsCurrentSet(game) && !game.menu.inExtraWorld;
}

// The caller moves the strip's currentPage and the level number first, as the button is looked up
// by them. If no level button is there, name and folder stay and the next load repeats the old
// file.
void takeLevelFromStrip(Game& game) {
    MenuState& menu = game.menu;
    if (const MenuItem* b = stripButton(game, strip(game).currentPage, menu.currentLevelNumberInTheme)) {
        menu.levelName = b->filename;
        menu.levelFolder = b->folder;
    }
}

// The message box over `under`, which the back key leaves as it is.
void showMessage(Game& game, const std::string& text, MenuPage* under) {
    MenuPage& page = game.menu.levelLoadFailedPage;
    // The list is empty until createLevelLoadFailedPage has run, and then there is no message item
    // to write to.
    if (!page.items.empty()) {
        itemNamed(page, "message").text = text;
    }
    page.back = {under};
    setActivePopupPage(game, &page);
}

void returnToStripAfterFailedLoad(Game& game, std::string_view path, const LevelLoadReport& report) {
    game.log("level " + std::string(path) + " could not be loaded (" +
             (report.outcome == LevelLoadOutcome::NoFile ? std::string("there is no such level file")
                                                         : report.error) +
             "); back to the level selection");
    showLevelNotLoaded(game);
}

} // namespace

// Also drops the delayed path that updateLoading recorded. Changing the mode to updateMenu
// matters: updateLoading has already reset its flag, so staying in that mode would run the failing
// load again.
void showLevelNotLoaded(Game& game) {
    MenuState& menu = game.menu;
    showMessage(game, "TEXT_LEVEL_NOT_LOADED", &strip(game));
    game.frame.loadLevelDelayed.reset();
    game.services.physics->pause();
    menu.levelSelectionPages = &strip(game);
    setGameMode(game, updateMenu);
    setActiveMenuPage(game, &strip(game), true);
}

// Shows only the message and leaves the game mode and the active page alone, unlike
// showLevelNotLoaded.
void showNoLevelsPlayable(Game& game) {
    showMessage(game, "TEXT_LEVELS_NOT_PLAYABLE", &game.menu.mainMenu);
}

// Worlds are numbered from 12 in this episode, so world 12, level 3 gives "1-3" and world 14,
// level 3 gives "3-3".
std::string levelLabel(const Game& game) {
    return std::to_string(game.menu.currentWorldNumber - 11) + "-" +
           std::to_string(game.menu.currentLevelNumberInTheme);
}

// Dispatches on the game mode already in force, so the caller has to set the mode before calling.
// An index beyond the page's items is ignored.
void handleGameModeChange(Game& game, MenuPage& page, std::size_t itemIndex) {
    if (itemIndex >= page.items.size()) {
        return;
    }
    // A copy, so the item stays usable even if a launch below changes the page's list.
    const MenuItem item = page.items[itemIndex];
    // Read once: startPlayLaunch switches the mode to updateLoading, and the later tests must
    // still see the mode that was asked for.
    const GameMode mode = game.frame.currentGameMode;
    if (stripIsCurrentSet(game) && mode == updateGame && &page == &strip(game) &&
        (item.name == "goldenEgg" || item.name == "pumpkin") && item.pageLevelIndex) {
        goldenEggLevelStarted(game, *item.pageLevelIndex);
    }
    // Comes before the ordinary launch, which would set the session to None and count the restart
    // as one of normal play.
    if (mode == updateGame && game.editor.session == EditorSession::PlayTest && item.restartLevel) {
        // A play-test restarts from its copy; when it cannot, play goes on.
        if (!restartPlayTest(game)) {
            setGameMode(game, hidePauseMenu);
        }
        return;
    }
    if (mode == updateGame) {
        startPlayLaunch(game, page, item);
    } else if (mode == updatePictureLevel) {
        launchPictureScreen(game, item);
    } else if (mode == updateSoundboard) {
        launchSoundScreen(game, item);
    }
    if (mode == updateEditor) {
        // If the level cannot be opened, the menu mode comes back and the error text is shown over
        // the page the item was on.
        if (Result<void> opened = openEditorLevel(game, page, item); !opened) {
            setGameMode(game, updateMenu);
            showMessage(game, opened.error, &page);
        }
    }
}

// Draws the loading page first and then loads within the same call, so the page is drawn before
// the load begins. loadingPageDrawn is true only while that load runs, which makes a nested call
// return at once.
void updateLoading(Game& game, double, double) {
    MenuState& menu = game.menu;
    if (menu.loadingPageDrawn) {
        return;
    }
    menu.loadingPage.backgroundOverlay.shade = 0.65;
    drawMenu(game);
    menu.loadingPageDrawn = true;
    // The two parts are joined without a separator, so levelFolder must bring its own trailing
    // one.
    const std::string path = menu.levelFolder + menu.levelName;
    game.frame.loadLevelDelayed = path;
    const LevelLoadReport report = loadLevelInternal(game, path);
    // Whatever the load met, the overlay is done with and the next load may draw it again.
    menu.loading = false;
    menu.loadingPageDrawn = false;
    if (!report.loaded()) {
        returnToStripAfterFailedLoad(game, path, report);
        return;
    }
    game.services.host->requestResolution("FULL");
}

void gotoFirstLevelLPH(Game& game, double, double) {
    MenuPage& s = strip(game);
    // Must come before handleGameModeChange, which starts a level only when it finds updateGame as
    // the current mode.
    setGameMode(game, updateGame);
    game.services.audio->stopAll();
    // firstLevelIndex counts from 1, so 1 means item 0. The test also keeps a zero from wrapping
    // round to a huge unsigned index.
    if (s.firstLevelIndex > 0) {
        handleGameModeChange(game, s, static_cast<std::size_t>(s.firstLevelIndex - 1));
    }
    drawMenu(game);
}

// Moves the menu's numbers one level on, fetches the file from the strip and requests a load. With
// 21 levels a page, level 21 of world 12 leads to level 1 of world 13. At the last level of world
// 14 neither branch applies, so the same level is loaded again.
void loadNextLevel(Game& game, double, double) {
    MenuState& menu = game.menu;
    if (stepsOnStrip(game)) {
        MenuPage& s = strip(game);
        const int world = menu.currentWorldNumber;
        if (menu.currentLevelNumberInTheme < s.levelsPerPage) {
            menu.currentLevelNumberInTheme += 1;
            menu.currentLevelNumber += 1;
        } else if (world == 12 || world == 13) {
            // The strip's page has to move together with the world, since takeLevelFromStrip finds
            // the button by page and level number.
            s.currentPage += 1;
            menu.currentLevelNumber += 1;
            menu.currentThemeNumber += 1;
            menu.currentWorldNumber += 1;
            menu.currentLevelNumberInTheme = 1;
        }
        menu.numberOfAttemptsInLevel = 1;
        // Logged after the step, so the label names the new level, and before levelRestartedFrom
        // is cleared below, because that text is the event's source.
        logStart(game, "Level started", menu.levelRestartedFrom);
        takeLevelFromStrip(game);
    }
    menu.levelRestartedFrom.clear();
    menu.loading = true;
    setGameMode(game, updateLoading);
}

// The mirror of loadNextLevel: with 21 levels a page, level 1 of world 13 leads back to level 21
// of world 12. Level 1 of world 12 has nothing before it and is loaded again.
void loadPreviousLevel(Game& game, double, double) {
    MenuState& menu = game.menu;
    // Drawn before the numbers change, so this picture still belongs to the level being left.
    drawGame(game);
    drawMenu(game);
    if (stepsOnStrip(game)) {
        MenuPage& s = strip(game);
        const int world = menu.currentWorldNumber;
        if (menu.currentLevelNumberInTheme > 1) {
            menu.currentLevelNumberInTheme -= 1;
            menu.currentLevelNumber -= 1;
        } else if (world == 13 || world == 14) {
            s.currentPage -= 1;
            menu.currentLevelNumber -= 1;
            menu.currentThemeNumber -= 1;
            menu.currentWorldNumber -= 1;
            menu.currentLevelNumberInTheme = s.levelsPerPage;
        }
        takeLevelFromStrip(game);
    }
    menu.loading = true;
    setGameMode(game, updateLoading);
}

void createLoadingPage(Game& game) {
    MenuPage& page = game.menu.loadingPage;
    // Cleared first, so that creating the page again does not leave a second text item.
    page.items.clear();
    page.back = {};
    // The loading modes set the dim themselves; the overlay is prepared at every drawing.
    page.backgroundOverlay = BackgroundOverlay{"DIM_BLOCK", true, 0, true};
    page.hooks.prepare = [](Game& g, MenuPage&) { prepareLoadingPage(g); };
    page.state = "READY";
    page.sound = "menu_confirm";
    page.nextPage = nullptr;
    MenuItem text{"loadingText"};
    text.text = "MI_LOADING";
    text.selectable = false;
    text.hanchor = "HCENTER";
    text.vanchor = "VCENTER";
    page.items.push_back(std::move(text));
}

void prepareLoadingPage(Game& game) {
    // Without the text item, as before createLoadingPage has run, there is nothing to place.
    if (auto text = getItemByName(game.menu.loadingPage.items, "loadingText")) {
        text->item->x = screenWidth(game) / 2;
        text->item->y = screenHeight(game) / 2;
    }
}

// The popup font and box sprites are read here, so both have to be set up before this call.
// Positions and sizes are left to the prepare hook, which works them out from the screen size.
void createLevelLoadFailedPage(Game& game) {
    MenuState& menu = game.menu;
    MenuPage& page = menu.levelLoadFailedPage;
    page.items.clear();
    page.popup = true;
    // The back key closes the message and leaves the strip as it is.
    page.back = {&menu.levelSelectionPagesPackH};
    page.hooks.prepare = [](Game& g, MenuPage&) { prepareLevelLoadFailedPage(g); };
    page.state = "READY";
    page.sound = "menu_confirm";
    page.font = game.frame.fontMenu;
    page.backgroundOverlay = BackgroundOverlay{"DIM_BLOCK", true, 0};
    BackgroundBox box;
    box.name = "levelLoadFailedBox";
    box.sprites = menu.boxes.popupBoxSprites;
    box.hanchor = "HCENTER";
    box.vanchor = "VCENTER";
    page.backgroundBox = box;
    MenuItem message{"message"};
    // A starting text only; showMessage replaces it each time the box is shown.
    message.text = "TEXT_LEVEL_NOT_LOADED";
    message.selectable = false;
    page.items.push_back(std::move(message));
    MenuItem ok{"buttonOk"};
    ok.sprite = "MENU_YES";
    ok.updateFunction = removePopupMenu;
    ok.activateOnRelease = true;
    page.items.push_back(std::move(ok));
}

void prepareLevelLoadFailedPage(Game& game) {
    MenuPage& page = game.menu.levelLoadFailedPage;
    // Also guards the box used below: createLevelLoadFailedPage sets backgroundBox before it adds
    // any item, so a page with items has one.
    if (page.items.empty()) {
        return;
    }
    const double W = screenWidth(game);
    const double H = screenHeight(game);
    MenuItem& message = itemNamed(page, "message");
    message.textBoxSize = 0.55 * W;
    message.x = W / 2;
    message.y = H / 2 - 0.06 * H;
    MenuItem& ok = itemNamed(page, "buttonOk");
    const SpriteSize okSize = spriteSize(game, ok.sprite);
    ok.x = W / 2;
    ok.y = H / 2 + 0.12 * H;
    BackgroundBox& box = *page.backgroundBox;
    box.x = W / 2;
    box.y = H / 2;
    box.width = 0.6 * W;
    // On a 1000 by 600 screen with a button 80 high, the box is 600 wide and 144 + 40 = 184 high.
    // The message is at y 264 and the button at y 372, 72 below the middle. Half the button's
    // height is added so that the box grows with the button near its lower edge.
    box.height = 0.24 * H + okSize.height / 2;
}

} // namespace nf
