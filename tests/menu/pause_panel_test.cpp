// The pause panel: sliding in over the frozen level and out again into play, a menu or restart
// press while it slides out, leaving the foreground during play, the SkyWarden offer and the
// panel's layout, and the tutorial replay.
#include "frame/pause.h"
#include "play/level_frame.h"
#include "progress/level_catalogue.h"
#include "support/menu_game.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace nf {
namespace {

using testing::MenuGame;

// Caps the waits for a slide, so one that gets stuck ends its loop and fails the check that
// follows instead of hanging the run.
constexpr int kSlideFrames = 30;

// Builds a game in the middle of level 1-1 and offers helpers that open the panel and wait on its
// slide. The member order matters: m is constructed first, because game and pause are references
// into it.
struct PausePanelTest : ::testing::Test {
    MenuGame m{levelSettings()};
    Game& game = *m.game;
    MenuPage& pause = game.menu.pausePage;

    // Static because it runs in the initialiser of m, before the rest of the fixture exists.
    static DataValue levelSettings() {
        DataValue settings = DataValue::table();
        settings.set("lastOpenLevelLPH", 2);
        return settings;
    }

    // As after a launch of 1-1 from the strip, with one pig standing and play running.
    PausePanelTest() {
        // The strip is opened first and the level fields are then written over whatever it left,
        // since no level is really launched here.
        m.openStrip();
        MenuState& menu = game.menu;
        menu.levelName = halloweenLevelName(game, 1);
        menu.levelFolder = "levels/pack12/";
        menu.currentWorldNumber = 12;
        menu.currentLevelNumberInTheme = 1;
        menu.currentLevelNumber = 1;
        // The key is folder plus name, so the stored level sits under levels/pack12/ followed by
        // the name set above.
        m.levels.files[menu.levelFolder + menu.levelName] = testing::kPlayableLevel;
        standPig(true);
        // Current and requested page are made equal, so no page change is pending when play
        // starts.
        game.frame.currentMenuPage = &pause;
        game.frame.newMenuPage = &pause;
        setGameMode(game, updateGame);
        m.fakes->physics.run();
    }
    // The goal list names Pig_1 in both cases and only the object's flag differs, so a pig that is
    // gone is still a listed goal.
    void standPig(bool standing) {
        game.play.cast.levelGoals = {"Pig_1"};
        game.play.objects.world["Pig_1"].levelGoal = standing;
    }
    // Looks the slide up on each call and dereferences the result directly, so the animation must
    // be registered before this is used.
    const SlideAnimation& slide() const { return *game.animations.find("ingamePausePageScroll"); }
    // Frames until the slide reaches the state, or play has taken over.
    void runUntil(const char* state) {
        // Checks nothing itself: it also returns when the frames run out or play is on, so callers
        // test the state or the game mode afterwards.
        for (int f = 0;
             f < kSlideFrames && slide().state != state && game.frame.currentGameMode != updateGame; ++f) {
            m.frame();
        }
    }
    void openPanel() {
        // The frame between goToMenu and runUntil lets menu mode take over; with updateGame still
        // the current mode, runUntil would return without running a frame.
        goToMenu(game);
        m.frame();
        runUntil("VISIBLE");
        // A fatal assertion in a helper returns from the helper only, so the calling test still
        // carries on after a failure here.
        ASSERT_EQ(slide().state, "VISIBLE");
    }
    // Aims 50 pixels inside hideArea, which begins at pauseBGw. The width is read at call time
    // because laying out the page sets it.
    void releaseRightOfThePanel() { m.releaseAt(game.menu.pauseBGw + 50, 160); }
};

TEST_F(PausePanelTest, ThePanelSlidesInTakesNoTapsUntilInAndSlidingOutResumesPlay) {
    goToMenu(game);
    // Physics stops within goToMenu itself, before any frame has run.
    EXPECT_FALSE(m.fakes->physics.isRunning());
    m.frame();
    EXPECT_EQ(game.frame.currentGameMode, updateMenu);
    EXPECT_EQ(game.menu.levelRestartedFrom, "pause menu");
    m.frame();
    ASSERT_EQ(slide().state, "ENTERING");
    EXPECT_EQ(pause.state, "DISABLED");
    EXPECT_LT(pause.offsetX, 0);
    // This tap falls while the page is DISABLED. Had it counted, the panel would be sliding out
    // again and the VISIBLE check below would fail.
    m.tapItem(pause, "buttonResume");
    runUntil("VISIBLE");
    ASSERT_EQ(slide().state, "VISIBLE");
    EXPECT_EQ(pause.offsetX, 0);
    EXPECT_DOUBLE_EQ(pause.backgroundOverlay.shade, 0.65);
    EXPECT_EQ(game.frame.currentGameMode, updateMenu);

    releaseRightOfThePanel();
    m.frame();
    EXPECT_EQ(slide().state, "EXITING");
    // The page still takes presses while it slides out, which the tests of a second press rely on.
    EXPECT_EQ(pause.state, "READY");
    runUntil("HIDDEN");
    // Play comes back when the slide ends, not at the release that started it.
    EXPECT_EQ(game.frame.currentGameMode, updateGame);
    EXPECT_TRUE(m.fakes->physics.isRunning());
}

// Sliding out normally ends in play. A button pressed during the slide has to replace that ending,
// so both passes require that the mode is not updateGame and that physics stays off.
TEST_F(PausePanelTest, AMenuOrRestartPressWhileThePanelSlidesOutWins) {
    for (const char* button : {"buttonMenu", "buttonRestart"}) {
        openPanel();
        releaseRightOfThePanel();
        m.frame();
        ASSERT_EQ(slide().state, "EXITING") << button;
        m.tapItem(pause, button);
        // A restart's load hides the panel at once.
        for (int f = 0; f < kSlideFrames && slide().state != "HIDDEN"; ++f) {
            m.frame();
        }
        EXPECT_EQ(slide().state, "HIDDEN") << button;
        EXPECT_NE(game.frame.currentGameMode, updateGame) << button;
        EXPECT_FALSE(m.fakes->physics.isRunning()) << button;
        if (std::string_view(button) == "buttonMenu") {
            EXPECT_EQ(game.frame.currentMenuPage, &m.strip());
        } else {
            // The restart is the second pass, so a single event also shows that the menu press
            // before it logged no restart.
            EXPECT_EQ(game.menu.numberOfAttemptsInLevel, 1);
            EXPECT_EQ(m.eventsNamed("Level restarted").size(), 1u);
        }
        // Play itself is not under test: back to a running level for the next button.
        game.frame.loadLevelDelayed.reset();
        game.frame.currentMenuPage = &pause;
        game.frame.newMenuPage = &pause;
        setGameMode(game, updateGame);
    }
}

// Unlike goToMenu, gamePaused puts the panel at VISIBLE with no frame run. Thirty frames pass
// before gameResumed and thirty after it, and play stays stopped through both: coming back to the
// foreground is not a resume, only the button is.
TEST_F(PausePanelTest, LeavingTheForegroundDuringPlayShowsThePanelAtOnceUntilThePlayerResumes) {
    gamePaused(game);
    EXPECT_EQ(slide().state, "VISIBLE");
    EXPECT_FALSE(m.fakes->physics.isRunning());
    m.frames(kSlideFrames);
    gameResumed(game);
    m.frames(kSlideFrames);
    EXPECT_EQ(game.frame.currentGameMode, updateMenu);
    EXPECT_EQ(game.frame.currentMenuPage, &pause);
    EXPECT_EQ(pause.offsetX, 0);
    EXPECT_EQ(pause.state, "READY");
    m.tapItem(pause, "buttonResume");
    m.frame();
    runUntil("HIDDEN");
    EXPECT_EQ(game.frame.currentGameMode, updateGame);
    EXPECT_TRUE(m.fakes->physics.isRunning());
}

TEST_F(PausePanelTest, TheBackKeyResumesAsTheTabDoes) {
    openPanel();
    m.key("ESCAPE");
    m.frame();
    EXPECT_EQ(slide().state, "EXITING");
    runUntil("HIDDEN");
    EXPECT_EQ(game.frame.currentGameMode, updateGame);
}

// The offer needs a past win or a use left, and also a level outside the extra world, no bait
// launched and a pig standing. The last three cases break one of these conditions at a time while
// score and uses would allow the offer.
TEST_F(PausePanelTest, TheSkyWardenComesAndGoesInAPanelOfOneWidth) {
    struct Case {
        const char* name;
        // An empty value means no highscore entry at all. A stored 0 is a separate case that must
        // give the same answer, never won.
        std::optional<double> best;
        int usesLeft;
        bool extra;
        bool baitLaunched;
        bool pigStanding;
        bool offered;
    };
    const std::vector<Case> cases = {
        {"won before, no use left", 5000, 0, false, false, true, true},
        {"never won, use left", 0, 1, false, false, true, true},
        {"never won, use spent", 0, 0, false, false, true, false},
        {"no entry, use left", std::nullopt, 1, false, false, true, true},
        {"no entry, use spent", std::nullopt, 0, false, false, true, false},
        {"golden-egg level", 5000, 1, true, false, true, false},
        {"bait launched", 5000, 1, false, true, true, false},
        {"last pig gone", 5000, 1, false, false, false, false},
    };
    for (const Case& c : cases) {
        // Erased first, or the score of the case before would remain for the cases without an
        // entry.
        game.highscores.erase(game.menu.levelName);
        if (c.best) {
            game.highscores[game.menu.levelName].set("score", *c.best);
        }
        game.settings["wardensAvailable"].set("packH", c.usesLeft);
        game.menu.inExtraWorld = c.extra;
        game.play.warden.wardenBaitLaunched = c.baitLaunched;
        standPig(c.pigStanding);
        prepareMenuPage(game, &pause);
        const double width = pause.backgroundBox->width;
        EXPECT_EQ(itemNamed(pause, "buttonWarden").visible, c.offered) << c.name;
        EXPECT_DOUBLE_EQ(width, 150) << c.name;
        // The small buttons stay balanced about the middle, with or without the SkyWarden.
        const double middle = width / 2;
        // The sfx button is the leftmost of the row. The rightmost is the SkyWarden when offered
        // and the tutorials button otherwise, and it must stand as far right of the middle as sfx
        // stands left of it.
        const double sfx = *itemNamed(pause, "buttonSfx").x,
                     tutorials = *itemNamed(pause, "buttonTutorials").x;
        EXPECT_DOUBLE_EQ(c.offered ? *itemNamed(pause, "buttonWarden").x - middle : tutorials - middle,
                         middle - sfx)
            << c.name;
        EXPECT_DOUBLE_EQ(*itemNamed(pause, "buttonMenu").x, middle) << c.name;
        // With the fixed width of 150, pauseBGw comes to 184, and hideArea starts exactly there,
        // leaving no gap between panel and exit area.
        EXPECT_DOUBLE_EQ(game.menu.pauseBGw, width + 34) << c.name;
        EXPECT_DOUBLE_EQ(*itemNamed(pause, "hideArea").x, game.menu.pauseBGw) << c.name;
    }
}

TEST_F(PausePanelTest, ThePanelNamesTheLevelAndMarksTheSoundOff) {
    game.settings.set("audioEnabled", false);
    prepareMenuPage(game, &pause);
    EXPECT_TRUE(itemNamed(pause, "buttonOff").visible);
    EXPECT_EQ(itemNamed(pause, "levelText").lines, std::vector<std::string>{"1-1"});
    EXPECT_FALSE(itemNamed(pause, "levelSprite").visible);
    EXPECT_EQ(itemNamed(pause, "buttonMenu").page, &m.strip());
    // In the extra world slots 18 and 19 show a picture in place of the level's number, so the
    // text must be empty while the sprite is visible.
    for (auto [slot, sprite] : {std::pair{18, "GOLDEN_EGG_1"}, std::pair{19, "GOLDEN_PUMPKIN"}}) {
        game.menu.inExtraWorld = true;
        game.menu.currentLevelNumberInTheme = slot;
        prepareMenuPage(game, &pause);
        EXPECT_EQ(itemNamed(pause, "levelText").text, "") << slot;
        EXPECT_TRUE(itemNamed(pause, "levelSprite").visible) << slot;
        EXPECT_EQ(itemNamed(pause, "levelSprite").sprite, sprite) << slot;
    }
    game.settings.set("audioEnabled", true);
    // The mark is worked out during layout, so the page is prepared again after the setting
    // changes.
    prepareMenuPage(game, &pause);
    EXPECT_FALSE(itemNamed(pause, "buttonOff").visible);
}

// The entries are written as pictures 8, 5, 1, which is also the alphabetical order of their keys.
// The expected 1, 5, 8 therefore cannot come from either insertion or key order.
TEST_F(PausePanelTest, TheTutorialReplayQueuesEveryPictureMetInItsFixedOrder) {
    DataValue& met = game.settings["tutorials"];
    for (auto [kind, picture] :
         {std::pair{"BAIT_SARDINE", "TUTORIAL_8"}, std::pair{"BIRD_GREEN", "TUTORIAL_5"},
          std::pair{"BIRD_RED", "TUTORIAL_1"}}) {
        met[kind].set("sprite", picture);
    }
    // This entry is a plain true without a sprite, so it must add nothing to the queue.
    met.set("BIRD_BLUE", true);
    openPanel();
    m.tapItem(pause, "buttonTutorials");
    EXPECT_EQ(game.play.tutorials.birdTutorialPopups,
              (std::vector<std::string>{"TUTORIAL_1", "TUTORIAL_5", "TUTORIAL_8"}));
    EXPECT_TRUE(game.play.tutorials.showTutorialGoldenEgg);
    EXPECT_EQ(m.eventsNamed("Tutorials viewed").size(), 1u);
    m.frame();
    EXPECT_EQ(slide().state, "EXITING");
    // The pictures bring their own veil, so the panel's dim is gone.
    EXPECT_EQ(pause.backgroundOverlay.shade, 0);
}

// A second request to hide the panel while it slides out, on the frames around the slide's end.
struct SecondHide {
    // Names either a panel item or a key; ask() tells them apart.
    const char* exit;
    // Frames waited once the slide has three left: after 3 the request comes with its end.
    int wait;
};

// Reuses the pause fixture and adds one way to send any of the four exits. A string that is not
// one of the two item names goes out as a key press.
struct PauseSecondHideTest : PausePanelTest, ::testing::WithParamInterface<SecondHide> {
    void ask(std::string_view exit) {
        if (exit == "hideArea") {
            releaseRightOfThePanel();
        } else if (exit == "buttonTutorials") {
            m.tapItem(pause, exit);
        } else {
            m.key(std::string(exit));
        }
    }
};

TEST_P(PauseSecondHideTest, ResumesPlayOnWhicheverFrameItComes) {
    const SecondHide c = GetParam();
    openPanel();
    releaseRightOfThePanel();
    // Until three frames of the slide are left.
    for (int f = 0;
         f < kSlideFrames && !(slide().state == "EXITING" && slide().percentage <= 3 * slide().speedOut / 60);
         ++f) {
        // One frame takes speedOut / 60 off the percentage, so the loop stops with at most three
        // such steps left. The state is tested too because the slide turns to EXITING only on a
        // frame after the release.
        m.frame();
    }
    m.frames(c.wait);
    ask(c.exit);
    // More than enough frames for the slide to end, so a second request that restarted or
    // cancelled it would show in the checks below.
    m.frames(kSlideFrames);
    EXPECT_EQ(game.frame.currentGameMode, updateGame);
    EXPECT_TRUE(m.fakes->physics.isRunning());
    EXPECT_EQ(slide().state, "HIDDEN");
}

// Crosses four exits with waits of 0 to 3 frames, giving 16 cases.
std::vector<SecondHide> secondHides() {
    std::vector<SecondHide> cases;
    for (const char* exit : {"hideArea", "ESCAPE", "KEY_MENU", "buttonTutorials"}) {
        for (int wait = 0; wait <= 3; ++wait) {
            cases.push_back({exit, wait});
        }
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(, PauseSecondHideTest, ::testing::ValuesIn(secondHides()),
                         [](const ::testing::TestParamInfo<SecondHide>& info) {
                             // GoogleTest allows only letters, digits and underscores in these
                             // names, hence forms such as hideArea_0 and KEY_MENU_3.
                             return std::string(info.param.exit) + "_" + std::to_string(info.param.wait);
                         });

} // namespace
} // namespace nf
