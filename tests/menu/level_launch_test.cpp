// The level launch: the identity and attempt count a start or restart records with its event,
// the golden-egg start, the loading modes and what a missing level file leads to, and the next
// and previous level commands at the episode's edges.
#include "play/command_line_level.h"
#include "progress/level_catalogue.h"
#include "support/menu_game.h"

#include <gtest/gtest.h>

namespace nf {
namespace {

using testing::MenuGame;

// Puts the last open level at 45, the end of three worlds of fifteen levels, so no numbered button
// a test picks is locked. savedPage is the strip page to reopen: page 1 holds levels 1 to 15, page
// 2 levels 16 to 30, and the golden-egg tests use page 4.
DataValue openEverything(int savedPage = 1) {
    DataValue settings = DataValue::table();
    settings.set("lastOpenLevelLPH", 45);
    DataValue pages = DataValue::table();
    pages.set("packH", savedPage);
    settings.set("currentLevelSelectionPages", pages);
    return settings;
}

// The position is an optional on the item, so the strip has to be open, with its buttons placed,
// before this is called.
void tapButton(MenuGame& m, int n) {
    const MenuItem& b = m.levelButton(n);
    m.tap(*b.x, *b.y);
}

// Level 22 is the seventh of its world: 22 - 15 = 7, in world 13, whose theme number is 13 - 11 =
// 2. The four numbers differ, so swapping two of them in the menu state would fail here.
TEST(LevelLaunch, AStartFromTheStripRecordsTheLevelAndItsFirstAttempt) {
    MenuGame m(openEverything(2));
    Game& game = *m.game;
    m.openStrip();
    // The launch reads the level file, so one has to be in place; without it the load ends in the
    // failure popup.
    m.levelFile(22);
    m.pressAt(*m.levelButton(22).x, *m.levelButton(22).y);
    m.fakes->input.setCursor(*m.levelButton(22).x, *m.levelButton(22).y);
    m.fakes->input.release("LBUTTON");
    // A single update is run by hand so the state can be read after the launch but before the next
    // frame loads the level. The fake input is then moved on by hand too.
    update(game, 1.0 / 60, 1.0 / 60);
    m.fakes->input.nextFrame();
    const MenuState& menu = game.menu;
    EXPECT_EQ(game.frame.currentGameMode, updateLoading);
    // Lists count from 1, so at(7) is the seventh level. The fallback text makes a missing entry
    // fail the comparison instead of matching an empty name.
    EXPECT_EQ(menu.levelName, game.progress.levelOrder["pack13"].at(7).stringOr("?"));
    EXPECT_EQ(menu.levelFolder, "levels/pack13/");
    EXPECT_EQ(menu.currentLevelNumber, 22);
    EXPECT_EQ(menu.currentLevelNumberInTheme, 7);
    EXPECT_EQ(menu.currentWorldNumber, 13);
    EXPECT_EQ(menu.currentThemeNumber, 2);
    EXPECT_FALSE(menu.inExtraWorld);
    // The attempt being started is already counted, so a first start gives 1 and not 0.
    EXPECT_EQ(menu.numberOfAttemptsInLevel, 1);
    EXPECT_TRUE(menu.loading);
    EXPECT_FALSE(m.fakes->physics.isRunning());
    EXPECT_EQ(m.eventsNamed("Level started"),
              std::vector<std::string>{"Level started | Level=2-7 | From=levelselection menu"});

    m.frame();
    // The load is requested as one path, the folder with its trailing slash followed by the name.
    // The loading flag is cleared in the same frame that makes the request.
    EXPECT_EQ(game.frame.loadLevelDelayed, std::optional<std::string>(menu.levelFolder + menu.levelName));
    EXPECT_FALSE(menu.loading);
    EXPECT_FALSE(menu.loadingPageDrawn);
    EXPECT_EQ(m.fakes->host.resolutions.back(), "FULL");
}

// A restart has to report the attempt that just ended and only then count the new one, so the
// event says 1 while the menu already holds 2.
TEST(LevelLaunch, ARestartFromThePausePanelCountsTheAttemptAndReloadsTheSameLevel) {
    MenuGame m(openEverything());
    Game& game = *m.game;
    m.openStrip();
    m.levelFile(2);
    tapButton(m, 2);
    m.frame();
    // The level is loaded; play would start from here.
    ASSERT_TRUE(game.frame.loadLevelDelayed.has_value());
    // Taking the request away and switching the mode by hand puts the game into play without
    // building the level.
    game.frame.loadLevelDelayed.reset();
    setGameMode(game, updateGame);
    // These two counters supply the birds used and birds available of the restart event; different
    // values show that they are not swapped.
    game.play.queue.birdsShot = 2;
    game.play.cast.birdsCounter = 4;
    const std::string level = game.menu.levelName;
    showPauseMenu(game);
    // The panel takes no taps until its state is READY, so it gets some frames to arrive there.
    m.frames(12);
    ASSERT_EQ(game.menu.pausePage.state, "READY");
    m.tapItem(game.menu.pausePage, "buttonRestart");
    EXPECT_EQ(
        m.eventsNamed("Level restarted"),
        std::vector<std::string>{
            "Level restarted | Level=1-2 | Attempts=1 | Birds used=2 | Birds available=4 | From=pause menu"});
    EXPECT_EQ(game.menu.numberOfAttemptsInLevel, 2);
    EXPECT_EQ(game.settings["gameRestarted"], DataValue(1));
    EXPECT_EQ(game.menu.levelName, level);
    // The same path is read twice, once for the start and once for the restart, so a restart goes
    // back to the file.
    EXPECT_EQ(m.levels.reads,
              (std::vector<std::string>{game.menu.levelFolder + level, game.menu.levelFolder + level}));
    // Still one start event: the restart records its own kind and does not count as a second
    // start.
    EXPECT_EQ(m.eventsNamed("Level started").size(), 1u);
}

// A slot value of 0 means open but not yet started, and the start raises it to 1. The level is
// known by its slot number, 18, and not by a place in one of the three worlds.
TEST(LevelLaunch, TheGoldenEggStartsItsLevelAndMarksItsSlotStarted) {
    DataValue settings = openEverything(4);
    DataValue slots = DataValue::table();
    slots.set("Level18", 0);
    settings.set("openGoldenEggLevels", slots);
    MenuGame m(settings);
    Game& game = *m.game;
    m.openStrip();
    const MenuItem& egg = itemNamed(m.strip(), "goldenEgg");
    m.levels.files["levels/goldeneggs1/LevelGE_13"] = testing::kPlayableLevel;
    m.tap(*egg.x, *egg.y);
    const MenuState& menu = game.menu;
    EXPECT_EQ(menu.levelName, "LevelGE_13");
    EXPECT_EQ(menu.levelFolder, "levels/goldeneggs1/");
    EXPECT_EQ(menu.currentLevelNumberInTheme, 18);
    EXPECT_TRUE(menu.inExtraWorld);
    // as_const selects the reading lookup. The plain lookup can create a missing field, which a
    // check should not do to the settings.
    EXPECT_EQ(std::as_const(game.settings)["openGoldenEggLevels"]["Level18"], DataValue(1));
    const std::vector<std::string> started = m.eventsNamed("Golden egg level started");
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0], "Golden egg level started | Level=" + goldenEggContent(game, "Level18"));
    EXPECT_TRUE(m.eventsNamed("Level started").empty());
}

// The world, position, episode number and golden-egg flag the menu holds for the level.
std::vector<int> identityOf(const MenuState& menu) {
    // The order matches the identity lists in the cases below. The flag turns into 0 or 1, so one
    // vector comparison covers all four values.
    return {menu.currentWorldNumber, menu.currentLevelNumberInTheme, menu.currentLevelNumber,
            menu.inExtraWorld};
}

// Both routes have to agree, since events and level stepping work from these fields. The strip
// knows which item was chosen, while the command line has only a path and must find the same
// identity from it.
TEST(LevelLaunch, TheStripAndTheCommandLineGiveALevelTheSameIdentity) {
    struct Case {
        // An empty name means that the numbered button is used; otherwise the item is looked up by
        // name and the number is 0.
        const char* item;
        int button;
        std::vector<int> identity;
    };
    // The world stays from before for a golden-egg level: 99 here.
    const Case cases[] = {
        {"", 2, {12, 2, 2, 0}},    {"", 16, {13, 1, 16, 0}},          {"", 22, {13, 7, 22, 0}},
        {"", 45, {14, 15, 45, 0}}, {"goldenEgg", 0, {99, 18, 18, 1}}, {"pumpkin", 0, {99, 19, 19, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.item) + std::to_string(c.button));
        MenuGame m(openEverything(*c.item ? 4 : 1));
        Game& game = *m.game;
        MenuState& menu = game.menu;
        m.openStrip();
        MenuPage& strip = m.strip();
        // Both branches give a reference into the strip's items and no copy is made. The index
        // below depends on that, because it is the distance from the first item.
        const MenuItem& item = *c.item ? itemNamed(strip, c.item) : m.levelButton(c.button);
        const std::size_t index = static_cast<std::size_t>(&item - strip.items.data());
        const std::string path = item.folder + item.filename;
        m.levels.files[path] = testing::kPlayableLevel;
        // Spoils the identity before each route, so values left by the strip cannot make the
        // command line pass. The flag is set to the opposite of what the case expects: true for a
        // numbered level, false for a golden-egg one.
        auto forget = [&] {
            menu.currentWorldNumber = 99;
            menu.currentLevelNumberInTheme = menu.currentLevelNumber = -5;
            menu.inExtraWorld = !*c.item;
        };

        forget();
        // The button's own update function has switched to play, as a release on it does.
        setGameMode(game, updateGame);
        handleGameModeChange(game, strip, index);
        EXPECT_EQ(identityOf(menu), c.identity) << "from the strip";
        forget();
        ASSERT_TRUE(startLevelFromCommandLine(game, path).loaded());
        EXPECT_EQ(identityOf(menu), c.identity) << "from the command line";
    }
}

TEST(LevelLaunch, AMissingOrUnreadableLevelFileLeadsBackToTheStripWithAMessage) {
    // Missing, broken, and a level without a pig or a bird, which would count as won at once.
    for (const char* file : {"", "world = {", "world = {}"}) {
        MenuGame m(openEverything());
        Game& game = *m.game;
        m.openStrip();
        if (*file) {
            m.levelFile(3, file);
        }
        tapButton(m, 3);
        // The tap only starts the launch. The file is tried in this frame, so the failure shows up
        // here and the mode falls back to the menu.
        m.frame();
        const MenuState& menu = game.menu;
        EXPECT_FALSE(menu.loading) << file;
        EXPECT_FALSE(menu.loadingPageDrawn) << file;
        EXPECT_FALSE(game.frame.loadLevelDelayed.has_value()) << file;
        EXPECT_EQ(game.frame.currentGameMode, updateMenu) << file;
        EXPECT_TRUE(m.logged("could not be loaded")) << file;
        // The popup is requested and opens a frame later, with the strip still the current page
        // under it.
        m.frame();
        EXPECT_EQ(game.frame.currentMenuPage, &m.strip()) << file;
        ASSERT_EQ(game.frame.popupPage, &game.menu.levelLoadFailedPage) << file;
        EXPECT_EQ(itemNamed(game.menu.levelLoadFailedPage, "message").text, "TEXT_LEVEL_NOT_LOADED");
        m.frames(30);
        m.tapItem(game.menu.levelLoadFailedPage, "buttonOk");
        EXPECT_EQ(game.frame.popupPage, nullptr) << file;
        // The next load draws its overlay again.
        m.levelFile(3);
        m.frames(30);
        tapButton(m, 3);
        m.frame();
        // A failed load must leave nothing behind that stops the next one: the same button now
        // reaches a load request with a playable file.
        EXPECT_TRUE(game.frame.loadLevelDelayed.has_value()) << file;
    }
}

// The launch takes two frames. The first draws the text over an undimmed page, the second dims to
// 0.65 and still draws the text.
TEST(LevelLaunch, TheOverlayShowsTheTextOnTheFirstLaunchFrameAndTheDimFromTheLoad) {
    MenuGame m(openEverything());
    Game& game = *m.game;
    m.openStrip();
    m.levelFile(2);
    const MenuItem& two = m.levelButton(2);
    m.pressAt(*two.x, *two.y);
    // Clearing the record of drawn texts here leaves only what the launch frame draws.
    m.fonts.drawn.clear();
    m.fakes->input.setCursor(*two.x, *two.y);
    m.fakes->input.release("LBUTTON");
    update(game, 1.0 / 60, 1.0 / 60);
    m.fakes->input.nextFrame();
    auto drewLoading = [&] {
        return std::any_of(m.fonts.drawn.begin(), m.fonts.drawn.end(),
                           [](const auto& d) { return d.text == "MI_LOADING"; });
    };
    EXPECT_TRUE(drewLoading());
    EXPECT_EQ(game.menu.loadingPage.backgroundOverlay.shade, 0);
    m.fonts.drawn.clear();
    m.frame();
    EXPECT_TRUE(drewLoading());
    EXPECT_DOUBLE_EQ(game.menu.loadingPage.backgroundOverlay.shade, 0.65);
}

// Level 1 differs from the other buttons: it goes through a second loading mode that opens a page
// instead of a level, so no start event may be recorded until the intro hands over.
TEST(LevelLaunch, TheFirstButtonOpensTheIntroBehindTheOverlayAndTheIntroStartsLevelOne) {
    MenuGame m(openEverything());
    Game& game = *m.game;
    m.openStrip();
    tapButton(m, 1);
    EXPECT_EQ(game.frame.currentGameMode, updateLoadingEx);
    EXPECT_TRUE(m.eventsNamed("Level started").empty());
    m.frame();
    // Page switches are deferred, so after this frame the intro is still the requested page and
    // not yet the current one.
    EXPECT_EQ(game.frame.newMenuPage, &game.menu.theme12Start);
    EXPECT_FALSE(game.menu.loading);
    EXPECT_EQ(game.frame.currentGameMode, updateMenu);

    // Called directly instead of playing the intro through. The event still names the level
    // selection as its origin.
    gotoFirstLevelLPH(game);
    EXPECT_EQ(game.menu.levelName, halloweenLevelName(game, 1));
    EXPECT_EQ(game.menu.currentLevelNumber, 1);
    EXPECT_EQ(game.frame.currentGameMode, updateLoading);
    EXPECT_EQ(m.eventsNamed("Level started"),
              std::vector<std::string>{"Level started | Level=1-1 | From=levelselection menu"});
}

// A place on the strip: world 12 to 14 and level 1 to 15 within it.
struct Identity {
    int world;
    int inWorld;
};

// Level numbers run on through the worlds, so 12-15 is level 15 and 13-1 is level 16. At either
// edge the target equals the start, and the same level is loaded again.
TEST(LevelStepping, NextAndPreviousWalkTheStripAndStopAtTheEpisodesEdges) {
    struct Case {
        const char* name;
        bool next;
        Identity from;
        Identity to;
    };
    const std::vector<Case> cases = {
        {"next in a world", true, {12, 3}, {12, 4}},
        {"next over a world's end", true, {12, 15}, {13, 1}},
        {"next after the last level", true, {14, 15}, {14, 15}},
        {"previous in a world", false, {13, 9}, {13, 8}},
        {"previous over a world's start", false, {13, 1}, {12, 15}},
        {"previous before the first level", false, {12, 1}, {12, 1}},
    };
    for (const Case& c : cases) {
        MenuGame m(openEverything());
        Game& game = *m.game;
        m.openStrip();
        MenuState& menu = game.menu;
        const int fromNumber = halloweenLevelNumber(c.from.world, c.from.inWorld);
        menu.currentWorldNumber = c.from.world;
        menu.currentLevelNumberInTheme = c.from.inWorld;
        menu.currentLevelNumber = fromNumber;
        menu.currentThemeNumber = c.from.world - 11;
        menu.levelName = halloweenLevelName(game, fromNumber);
        // An attempt count of 3 and an origin text are planted to see what each direction does
        // with them.
        menu.numberOfAttemptsInLevel = 3;
        menu.levelRestartedFrom = "keyboard command";
        m.strip().currentPage = c.from.world - 11;
        // No frame is run after the step, so only the load request is checked and no level file is
        // needed.
        c.next ? loadNextLevel(game) : loadPreviousLevel(game);
        const int toNumber = halloweenLevelNumber(c.to.world, c.to.inWorld);
        EXPECT_EQ(menu.currentWorldNumber, c.to.world) << c.name;
        EXPECT_EQ(menu.currentLevelNumberInTheme, c.to.inWorld) << c.name;
        EXPECT_EQ(menu.currentLevelNumber, toNumber) << c.name;
        EXPECT_EQ(menu.currentThemeNumber, c.to.world - 11) << c.name;
        EXPECT_EQ(m.strip().currentPage, c.to.world - 11) << c.name;
        EXPECT_EQ(menu.levelName, halloweenLevelName(game, toNumber)) << c.name;
        EXPECT_EQ(menu.levelFolder, "levels/pack" + std::to_string(c.to.world) + "/") << c.name;
        EXPECT_TRUE(menu.loading) << c.name;
        EXPECT_EQ(game.frame.currentGameMode, updateLoading) << c.name;
        // The label counts worlds from 1: world 13, level 1 gives 2-1.
        const std::string label = std::to_string(c.to.world - 11) + "-" + std::to_string(c.to.inWorld);
        // Going forward is a fresh start: it records the event with the planted origin, clears
        // that text and sets the count back to 1. This also holds at the last level, which starts
        // again as 3-15.
        if (c.next) {
            EXPECT_EQ(m.eventsNamed("Level started"),
                      std::vector<std::string>{"Level started | Level=" + label + " | From=keyboard command"})
                << c.name;
            EXPECT_EQ(menu.numberOfAttemptsInLevel, 1) << c.name;
            EXPECT_EQ(menu.levelRestartedFrom, "") << c.name;
        } else {
            // Going back records no start and leaves the count and the origin as they were.
            EXPECT_TRUE(m.eventsNamed("Level started").empty()) << c.name;
            EXPECT_EQ(menu.numberOfAttemptsInLevel, 3) << c.name;
            EXPECT_EQ(menu.levelRestartedFrom, "keyboard command") << c.name;
        }
    }
}

// Two separate conditions keep a level in place, and each is tried in both directions: the
// golden-egg flag, and a menu without selection pages.
TEST(LevelStepping, AGoldenEggLevelOrALevelNotFromTheStripIsLoadedAgain) {
    for (bool fromStrip : {true, false}) {
        for (auto step : {&loadNextLevel, &loadPreviousLevel}) {
            MenuGame m(openEverything(4));
            Game& game = *m.game;
            m.openStrip();
            MenuState& menu = game.menu;
            if (!fromStrip) {
                menu.levelSelectionPages = nullptr;
            }
            menu.inExtraWorld = fromStrip;
            menu.currentWorldNumber = 12;
            // Without the strip the place is 12-5, which has neighbours on both sides, so only the
            // null page pointer can be what stops the step.
            menu.currentLevelNumberInTheme = fromStrip ? 18 : 5;
            menu.currentLevelNumber = fromStrip ? 18 : 5;
            menu.levelName = "LevelGE_13";
            menu.levelFolder = "levels/goldeneggs1/";
            // The two extra arguments are written out because default arguments are not available
            // through a function pointer.
            step(game, 0, 0);
            EXPECT_EQ(menu.levelName, "LevelGE_13");
            EXPECT_EQ(menu.levelFolder, "levels/goldeneggs1/");
            EXPECT_EQ(menu.currentLevelNumberInTheme, fromStrip ? 18 : 5);
            EXPECT_EQ(m.strip().currentPage, 4);
            EXPECT_TRUE(m.eventsNamed("Level started").empty());
            EXPECT_EQ(game.frame.currentGameMode, updateLoading);
        }
    }
}

} // namespace
} // namespace nf
