// The frame loop: order of its steps, the deferred switches, the double tap, the debug keys and
// the paced achievement release.
#include "frame/frame_loop.h"

#include "frame/game.h"
#include "frame/menu_mode.h"
#include "frame/startup.h"
#include "play/level_frame.h"
#include "support/menu_game.h"
#include "support/test_game.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace nf {
namespace {

using testing::TestGame;

constexpr double kFrame = 1.0 / 60;

struct FrameLoopTest : ::testing::Test {
    TestGame t;
    Game& game = *t.game;
    testing::FakeInput& input = t.fakes->input;

    void frame(double dt = kFrame) {
        // The same step is passed for both time arguments. The input moves on only after the
        // update, so a press made before frame() is seen by exactly that update.
        update(game, dt, dt);
        input.nextFrame();
    }
    // Compares whole log lines; a line that merely contains the text does not count.
    bool logged(const std::string& line) const {
        const auto& lines = t.fakes->host.logLines;
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
};

TEST_F(FrameLoopTest, FirstFrameStartsTheSplashModeAtTimeZero) {
    frame();
    EXPECT_EQ(game.frame.currentGameMode, updateSplashes);
    // The first update sets the clock to 0 instead of adding its step. From the second on the step
    // is added, which is why 0.5 follows and not 0.5 plus a sixtieth.
    EXPECT_EQ(game.frame.time, 0.0);
    EXPECT_EQ(game.frame.playtimeCounter, 0.0);
    frame(0.5);
    EXPECT_DOUBLE_EQ(*game.frame.time, 0.5);
}

TEST_F(FrameLoopTest, PageRequestTakesEffectNextFrameButClearColourAtOnce) {
    frame();
    game.menu.mainMenu.bgColor = Color{10, 20, 30};
    setActiveMenuPage(game, &game.menu.mainMenu);
    EXPECT_EQ(t.fakes->sprites.clearColor(0), 10);
    EXPECT_EQ(t.fakes->sprites.clearColor(2), 30);
    // The request has only been noted so far; the current page changes inside the next update,
    // which also prepares the page and thereby sets it to READY.
    EXPECT_EQ(game.frame.currentMenuPage, nullptr);
    frame();
    EXPECT_EQ(game.frame.currentMenuPage, &game.menu.mainMenu);
    EXPECT_EQ(game.menu.mainMenu.state, "READY");
}

TEST_F(FrameLoopTest, RequestingTheCurrentPagePreparesItOnlyWhenForced) {
    setActiveMenuPage(game, &game.menu.mainMenu);
    frame();
    struct Case {
        std::optional<bool> wish;
        const char* stateAfter;
    };
    for (Case c : {Case{std::nullopt, "DISABLED"}, Case{false, "DISABLED"}, Case{true, "READY"}}) {
        // Preparing the page sets READY, so DISABLED serves as a marker: if it survives the frame,
        // no preparation took place.
        game.menu.mainMenu.state = "DISABLED";
        setActiveMenuPage(game, &game.menu.mainMenu, c.wish);
        frame();
        // For the page already shown, no wish and an explicit false come to the same thing. Only
        // true prepares it again, whereas a newly requested page is prepared without any wish.
        EXPECT_EQ(game.menu.mainMenu.state, c.stateAfter);
        EXPECT_EQ(game.frame.currentMenuPage, &game.menu.mainMenu);
    }
    // The wish is used up with its request, so a true cannot leak into a later page change.
    EXPECT_FALSE(game.frame.newMenuPageNeedsPrepare.has_value());
}

TEST_F(FrameLoopTest, OnlyTheLastOfSeveralPageRequestsApplies) {
    setActiveMenuPage(game, &game.menu.about);
    // The second request overwrites the first before any frame has run, so the about page is never
    // shown.
    setActiveMenuPage(game, &game.menu.pausePage, false);
    frame();
    EXPECT_EQ(game.frame.currentMenuPage, &game.menu.pausePage);
    // A null page is a real request and closes the current page. The page just left stays
    // reachable as oldMenuPage.
    setActiveMenuPage(game, nullptr);
    frame();
    EXPECT_EQ(game.frame.currentMenuPage, nullptr);
    EXPECT_EQ(game.frame.oldMenuPage, &game.menu.pausePage);
}

TEST_F(FrameLoopTest, AboutPanelPreparesTheTitlePageBeneathIt) {
    setActiveMenuPage(game, &game.menu.about);
    frame();
    EXPECT_EQ(game.frame.currentMenuPage, &game.menu.about);
    // The title page was not requested, yet it is prepared along with the panel.
    EXPECT_EQ(game.menu.mainMenu.state, "READY");
}

TEST_F(FrameLoopTest, PopupAppearsNextFrameAndAHoldBackDelaysItByOneMore) {
    for (bool holdBack : {false, true}) {
        // The second pass asks for the same page again. Without this reset it would still count as
        // shown, and such a request is left waiting.
        game.frame.popupPage = nullptr;
        setActivePopupPage(game, &game.menu.goldenEggAchievedPage);
        game.frame.additionalPopupPageDelay = holdBack;
        EXPECT_EQ(game.frame.popupPage, nullptr);
        frame();
        if (holdBack) {
            EXPECT_EQ(game.frame.popupPage, nullptr);
            // The held-back frame spends the flag but keeps the request, so the frame after it
            // shows the popup without a second call.
            EXPECT_FALSE(game.frame.additionalPopupPageDelay);
            frame();
        }
        EXPECT_EQ(game.frame.popupPage, &game.menu.goldenEggAchievedPage);
        EXPECT_EQ(game.frame.newPopupPage, nullptr);
    }
    EXPECT_TRUE(logged("goldenEggAchievedPage prepared"));
    EXPECT_TRUE(logged("popup delayed: goldenEggAchieved"));
}

TEST_F(FrameLoopTest, RequestOfThePopupAlreadyShownWaitsUntilAnotherIsShown) {
    game.frame.popupPage = &game.menu.achievementPopUpPage;
    setActivePopupPage(game, &game.menu.achievementPopUpPage);
    frame();
    // The request is neither dropped nor carried out while its own page is showing. It stays
    // pending and is taken up once popupPage holds something else, here null.
    EXPECT_EQ(game.frame.newPopupPage, &game.menu.achievementPopUpPage);
    game.frame.popupPage = nullptr;
    frame();
    EXPECT_EQ(game.frame.popupPage, &game.menu.achievementPopUpPage);
    EXPECT_EQ(game.frame.newPopupPage, nullptr);
}

TEST(FrameLoopLevelStart, PlayRunsTwiceOnTheLevelStartFrame) {
    TestGame t;
    Game& game = *t.game;
    const std::vector<std::string>& passes = t.fakes->scene.passes;
    // Counts the drawing passes named "world" afresh at each call. Their growth tells how often
    // play and the level drawing ran.
    auto worldPasses = [&] { return std::count(passes.begin(), passes.end(), "world"); };
    update(game, kFrame, kFrame);
    // Taken after the first update, so whatever the starting frame drew is left out of the
    // differences below.
    const auto before = worldPasses();
    game.frame.loadLevelDelayed = "levels/pack12/LevelP5_515";
    update(game, kFrame, kFrame);
    // Play from the level start, its drawing, then play again as the current mode.
    EXPECT_EQ(worldPasses() - before, 3);
    EXPECT_EQ(game.frame.currentGameMode, updateGame);
    EXPECT_FALSE(game.frame.loadLevelDelayed.has_value());
    EXPECT_TRUE(t.fakes->host.playOn());
    update(game, kFrame, kFrame);
    // An ordinary play frame adds a single world pass, which takes the difference from 3 to 4. The
    // doubled run belongs to the starting frame alone.
    EXPECT_EQ(worldPasses() - before, 4);
}

TEST_F(FrameLoopTest, PlayOnFlagFollowsTheGameMode) {
    setGameMode(game, updateGame);
    // No frame is run here: setGameMode itself tells the host, in both directions.
    EXPECT_TRUE(t.fakes->host.playOn());
    setGameMode(game, updateMenu);
    EXPECT_FALSE(t.fakes->host.playOn());
}

// A tap script: at each listed time (seconds from the first press) a press or a release.
struct TapCase {
    const char* name;
    std::vector<std::pair<double, char>> events;
    // Index of the event on whose frame the double tap is expected; -1 for none.
    int doubleTapAt;
};

TEST_F(FrameLoopTest, DoubleTapNeedsFourEdgesWithinHalfASecond) {
    // Every time in the scripts is a multiple of this step, so each event falls on a frame: 0.35
    // is frame 7. A time between two steps would never be fired.
    const double dt = 0.05;
    // In the quick script the fourth edge comes 0.35 s after the first, within the half second.
    // The slow one has the same four edges but ends at 0.6 s, and the single tap has only two.
    const std::vector<TapCase> cases = {
        {"quick", {{0, 'p'}, {0.1, 'r'}, {0.2, 'p'}, {0.35, 'r'}}, 3},
        {"slow", {{0, 'p'}, {0.2, 'r'}, {0.4, 'p'}, {0.6, 'r'}}, -1},
        {"single", {{0, 'p'}, {0.1, 'r'}}, -1},
    };
    for (const TapCase& c : cases) {
        TestGame fresh;
        Game& g = *fresh.game;
        // The first update enters the splash mode, so the switch to the menus has to come after it
        // or it would be overwritten.
        update(g, dt, dt);
        // Taps on a splash end it; watch them in the menus instead.
        setGameMode(g, updateMenu);
        fresh.fakes->input.nextFrame();
        std::vector<int> tapFrames;
        // Twenty steps of 0.05 reach 0.95 s, well past the last edge at 0.6 s, so a late double
        // tap would be noticed too.
        const int frames = 20;
        for (int f = 0; f < frames; ++f) {
            const double now = f * dt;
            int fired = -1;
            for (std::size_t i = 0; i < c.events.size(); ++i) {
                // f * dt can miss a literal such as 0.35 by a rounding error, so the times are
                // compared with a small tolerance.
                if (std::abs(c.events[i].first - now) < 1e-9) {
                    c.events[i].second == 'p' ? fresh.fakes->input.press("LBUTTON")
                                              : fresh.fakes->input.release("LBUTTON");
                    fired = static_cast<int>(i);
                }
            }
            update(g, dt, dt);
            fresh.fakes->input.nextFrame();
            if (g.frame.doubleClick) {
                // Stores the index of the event fired on this frame, or -1 if the flag is up on a
                // frame without one.
                tapFrames.push_back(fired);
            }
        }
        if (c.doubleTapAt < 0) {
            EXPECT_TRUE(tapFrames.empty()) << c.name;
        } else {
            // The list must hold one entry only, so this checks the length as well as the moment:
            // a flag that stayed up for another frame would add a second entry.
            EXPECT_EQ(tapFrames, std::vector<int>{c.doubleTapAt}) << c.name;
        }
    }
}

TEST_F(FrameLoopTest, DebugKeysToggleTheirSwitches) {
    frame();
    for (const char* key : {"9", "9"}) {
        input.press(key);
        frame();
    }
    // Two presses bring the switch back to where it began, so it was on at the start; the third
    // press then turns it off.
    EXPECT_TRUE(game.frame.showBG);
    input.press("9");
    frame();
    EXPECT_FALSE(game.frame.showBG);
    input.press("F");
    frame();
    EXPECT_TRUE(game.frame.showFps);
    input.press("0");
    frame();
    // The 0 key turns off the display that F has just turned on.
    EXPECT_FALSE(game.frame.showFps);
    input.press("8");
    frame();
    EXPECT_TRUE(game.frame.showSleepingObjects);
}

TEST_F(FrameLoopTest, QueuedAchievementsAreReleasedThreeSecondsApart) {
    for (const char* name : {"a", "b", "c"}) {
        game.progress.achievementUnlockQueue.push_back({name, std::string("desc ") + name});
    }
    const double dt = 0.5;
    std::vector<std::pair<double, std::string>> releases;
    for (int f = 0; f < 20; ++f) {
        const std::size_t before = t.fakes->gameService.unlocked.size();
        frame(dt);
        // Compares the number of unlocks around a single frame, so each release is noted with the
        // game time at which it happened.
        if (t.fakes->gameService.unlocked.size() != before) {
            releases.emplace_back(*game.frame.time, t.fakes->gameService.unlocked.back());
        }
    }
    // An assertion that stops the test, because the checks below index the list.
    ASSERT_EQ(releases.size(), 3u);
    EXPECT_DOUBLE_EQ(releases[0].first, 0.5);
    EXPECT_EQ(releases[0].second, "a:desc a");
    // The gaps come out as 3.5 s at this step. The first release is at 0.5; the frame at 3.5 is
    // exactly 3 s later and still releases nothing, so the next goes at 4.0 and the last at 7.5.
    EXPECT_DOUBLE_EQ(releases[1].first, 4.0);
    EXPECT_DOUBLE_EQ(releases[2].first, 7.5);
}

TEST_F(FrameLoopTest, AchievementReleaseWaitsWhileTheEnabledServiceIsLoading) {
    game.progress.gameCenterEnabled = true;
    game.progress.achievementUnlockQueue.push_back({"1", "Pork O'Lantern"});
    // A reference into the fake service, so the changes made through it are what the game sees in
    // the following frames.
    DataValue& status = t.fakes->gameService.status();
    status["achievements"].set("loading", true);
    frame();
    // In the pacing test the first release comes on the second frame, so one frame alone would not
    // show that the loading holds it back.
    frame();
    EXPECT_TRUE(t.fakes->gameService.unlocked.empty());
    status["achievements"].set("loading", false);
    frame();
    // The entry was kept in the queue during the wait and goes out on the first frame after
    // loading ends.
    EXPECT_EQ(t.fakes->gameService.unlocked.size(), 1u);
}

TEST_F(FrameLoopTest, OtherDeviceModelsReleaseNothing) {
    GameData android;
    android.deviceModel = "android";
    TestGame other(std::move(android));
    other.game->progress.achievementUnlockQueue.push_back({"1", "x"});
    // Ten frames of one second run far beyond the pacing interval, so the queue is not merely
    // waiting for its turn.
    for (int f = 0; f < 10; ++f) {
        update(*other.game, 1, 1);
    }
    EXPECT_TRUE(other.fakes->gameService.unlocked.empty());
}

TEST_F(FrameLoopTest, ScreenSizeIsKnownBeforeTheFirstFrameAndTrackedAfterIt) {
    // The size is stored before any update, so the first frame has something to compare with and
    // does not take the starting size for a change.
    EXPECT_EQ(game.frame.oldScreenWidth, 480);
    EXPECT_EQ(game.frame.oldScreenHeight, 320);
    t.fakes->host.width = 960;
    frame();
    EXPECT_EQ(game.frame.oldScreenWidth, 960);
}

// Where the three refits after a screen-size change show: the frame loop's on the model whose
// resolution switches (whatever the mode), the level frame's in play and the menu's in the
// menus. Each lays the achievement notice out again for the new width; a refit that misses the
// change leaves the notice at the old right edge.
TEST(ScreenSizeChange, EachRefitSeesTheChangeInTheFrameItHappens) {
    struct Case {
        const char* refit;
        const char* deviceModel;
        GameMode mode;
    };
    // A mode that does nothing keeps the level frame's and the menu's refits out, which leaves the
    // frame loop's as the only one that can move the notice in the first case.
    const GameMode idle = [](Game&, double, double) {};
    const Case cases[] = {
        {"the frame loop's", "iphone4", idle},
        {"the level frame's", "iphone", updateGame},
        {"the menu's", "iphone", updateMenu},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.refit);
        testing::MenuGame m;
        Game& game = *m.game;
        game.data.deviceModel = c.deviceModel;
        game.progress.gameCenterEnabled = true;
        game.services.gameService->status().set("achievements", DataValue::table());
        // The sprite is 30 wide, and the notice's first item stands that far in from the right
        // edge: 480 - 30 = 450 before the change and 960 - 30 = 930 after it.
        m.sprite("ACHIEVEMENT_BG_RIGHT", 30, 40);
        MenuPage& notice = game.menu.achievementPopUpPage;
        setActivePopupPage(game, &notice);
        // Sets the notice at a point of its slide where the first item stands at 450, so the later
        // position depends on the screen width alone.
        notice.animationTimer = 2.7;
        setGameMode(game, c.mode);
        m.frame();
        ASSERT_EQ(game.frame.popupPage, &notice);
        ASSERT_DOUBLE_EQ(*notice.items.front().x, 480 - 30);
        // Read after the first frame, since that frame may already have moved the timer on.
        const double timer = notice.animationTimer;

        m.fakes->host.width = 960;
        m.frame();
        EXPECT_DOUBLE_EQ(*notice.items.front().x, 960 - 30);
        // The margin leaves room for the frame's own step. A refit that started the slide over
        // from 0 would be off by about 2.7.
        EXPECT_NEAR(notice.animationTimer, timer, 2 * kFrame) << "the notice keeps its place in its slide";
        // The stored size must change last. Were it taken earlier in the frame, a refit running
        // after that point would find equal sizes and leave the notice where it was.
        EXPECT_FALSE(screenSizeChanged(game)) << "the new size is taken at the end of the frame";
    }
}

} // namespace
} // namespace nf
