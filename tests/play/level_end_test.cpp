// The level end: the won and lost tests with their waiting rules (movement, the quick-end flag,
// the 1.5 seconds of the failed test), the count of the birds left with its bonus and floating
// scores, the hand-over to the result bookkeeping and the result panel, key C, and the
// level-complete jingle that outlives the level music.
#include "play/level_end.h"

#include "editor/editor_mode.h"
#include "frame/menu_mode.h"
#include "play/destruction.h"
#include "play/level_loader.h"
#include "support/level_games.h"
#include "support/progress_game.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace nf {
namespace {

using testing::LevelPlayGame;

constexpr double kStep = 0.25;

// LevelP5_515 of world 12 as its strip button starts it, built by hand: birds and one pig.
struct LevelEndSetup {
    LevelPlayGame t{testing::shippedData()};
    Game& game = t.g();
    PlayState& p = t.play();

    LevelEndSetup() {
        buildLevelCatalogue(game.progress);
        game.menu.levelName = "LevelP5_515";
        game.menu.currentWorldNumber = 12;
        game.menu.currentLevelNumberInTheme = 1;
        game.menu.currentLevelNumber = 1;
        game.menu.numberOfAttemptsInLevel = 1;
        p.band.levelStartPosition = {0, -2};
        WorldObject& pig = p.objects.world["Pig_1"];
        pig.name = "Pig_1";
        pig.levelGoal = true;
        p.cast.levelGoals.insert("Pig_1");
    }

    WorldObject& bird(const std::string& name, int startNumber, const char* definition = "RedBird") {
        WorldObject& b = t.addBird(name, -1.5 * startNumber, -0.5, startNumber);
        b.definition = definition;
        return b;
    }
    void seat(const std::string& name, int startNumber) {
        p.queue.currentBirdIndex = startNumber;
        p.queue.currentBirdName = name;
    }
    void popPig() { removeWorldObject(game, "Pig_1"); }

    // Level-end steps of kStep seconds until it hands over; the number of steps it took, or -1.
    int stepsToHandOver(int limit = 60) {
        for (int i = 1; i <= limit; ++i) {
            if (updateLevelEnd(game, kStep)) {
                return i;
            }
        }
        return -1;
    }
    double birdBonus() const {
        auto it = p.scoring.scoreTable.find("birds");
        return it == p.scoring.scoreTable.end() ? 0 : it->second;
    }
    int eventsNamed(const std::string& name) const {
        const auto& events = t.fakes->analytics.names;
        return static_cast<int>(std::count(events.begin(), events.end(), name));
    }
};

struct LevelEnd : ::testing::Test, LevelEndSetup {};

TEST_F(LevelEnd, TheTestsWaitForRestUnlessTheLevelEndsQuickly) {
    struct Case {
        const char* what;
        bool pigLeft, birdLeft, moving, quickEnd;
        bool complete, goalsDestroyed, failed;
    };
    const Case cases[] = {
        {"pig and bird at rest", true, true, false, false, false, false, false},
        {"pig gone, at rest", false, true, false, false, true, true, false},
        {"pig gone, moving", false, true, true, false, false, true, false},
        {"pig gone, moving, quick end", false, true, true, true, true, true, false},
        {"birds gone, at rest", true, false, false, false, false, false, true},
        {"birds gone, moving", true, false, true, false, false, false, false},
        {"birds gone, moving, quick end", true, false, true, true, false, false, true},
        {"everything gone", false, false, false, false, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LevelPlayGame g{testing::shippedData()};
        PlayState& play = g.play();
        if (c.pigLeft) {
            play.objects.world["Pig_1"].levelGoal = true;
            play.cast.levelGoals.insert("Pig_1");
        }
        if (c.birdLeft) {
            g.addBird("Bird_1", 0, -0.5, 1);
        }
        // Neither a name without a body nor a body that is no longer a bird or a pig counts.
        play.cast.levelGoals.insert("Gone_1");
        play.objects.world["Plain_1"].levelGoal = false;
        play.cast.levelGoals.insert("Plain_1");
        g.addBird("Spent_1", 3, -0.5, 9).controllable = false;
        play.cast.birds.insert("Gone_2");
        g.physics->moving = c.moving;
        play.objects.doNotWaitForMovingObjects = c.quickEnd;
        EXPECT_EQ(checkLevelComplete(g.g()), c.complete);
        EXPECT_EQ(checkLevelGoalsDestroyed(g.g()), c.goalsDestroyed);
        EXPECT_EQ(checkLevelFailed(g.g()), c.failed);
    }
}

TEST_F(LevelEnd, ALostLevelWaitsOneAndAHalfSecondsOfRestThenHalfASecond) {
    // Movement holds the failed time, which is kept, not reset, while the test stops holding.
    t.physics->moving = true;
    for (int i = 0; i < 20; ++i) {
        EXPECT_FALSE(updateLevelEnd(game, kStep));
    }
    EXPECT_EQ(p.levelEnd.levelFailedTimer, 0);
    t.physics->moving = false;
    for (int i = 0; i < 4; ++i) {
        updateLevelEnd(game, kStep);
    }
    t.physics->moving = true;
    updateLevelEnd(game, kStep);
    EXPECT_EQ(p.levelEnd.levelFailedTimer, 1.0);
    t.physics->moving = false;
    updateLevelEnd(game, kStep);
    updateLevelEnd(game, kStep);
    EXPECT_EQ(p.levelEnd.levelFailedTimer, 1.5);
    EXPECT_EQ(p.levelEnd.levelCompleteTimer, 0);
    EXPECT_EQ(t.audio().playsOf("level_failed_piglets"), 0);
    // Past 1.5 seconds the half-second countdown starts.
    updateLevelEnd(game, kStep);
    EXPECT_EQ(p.levelEnd.levelCompleteTimer, 0.5);
    EXPECT_EQ(t.audio().playsOf("level_failed_piglets"), 1);
    EXPECT_FALSE(p.levelEnd.levelCompleted);
    // Once it runs, nothing is tested again: movement no longer matters.
    t.physics->moving = true;
    EXPECT_FALSE(updateLevelEnd(game, kStep));
    EXPECT_TRUE(updateLevelEnd(game, kStep));
    EXPECT_EQ(t.audio().playsOf("level_failed_piglets"), 1);
}

TEST_F(LevelEnd, AQuickEndLevelEndsWhileDebrisStillMoves) {
    bird("RedBird_1", 1);
    seat("RedBird_1", 1);
    t.physics->moving = true;
    popPig();
    updateLevelEnd(game, kStep);
    EXPECT_FALSE(p.levelEnd.levelCompleted);
    p.objects.doNotWaitForMovingObjects = true;
    updateLevelEnd(game, kStep);
    EXPECT_TRUE(p.levelEnd.levelCompleted);
    EXPECT_EQ(p.levelEnd.levelCompleteTimer, 1);
    EXPECT_EQ(t.audio().playsOf("level_clear_military"), 1);
}

TEST_F(LevelEnd, WonAndFailedInTheSameFrameStaysWonWithTheShortCountdown) {
    p.levelEnd.levelFailedTimer = 1.4;
    popPig();
    updateLevelEnd(game, kStep);
    EXPECT_TRUE(p.levelEnd.levelCompleted);
    EXPECT_EQ(p.levelEnd.levelCompleteTimer, 0.5);
    EXPECT_EQ(t.audio().playsOf("level_clear_military"), 1);
    EXPECT_EQ(t.audio().playsOf("level_failed_piglets"), 1);
    EXPECT_EQ(stepsToHandOver(), 2);
    EXPECT_EQ(eventsNamed("Level complete"), 1);
}

TEST_F(LevelEnd, TheBirdsLeftAreCountedInOrderUntilTheFirstGap) {
    struct Case {
        const char* what;
        // How the seat stands at the win: seated and unshot, seated and shot, or empty (the next
        // bird hopping in).
        enum Seat { Unshot, Shot, Empty } seat;
        // Start numbers of the birds counted, in order.
        std::vector<int> counted;
    };
    const Case cases[] = {
        {"the seated bird counts first", Case::Unshot, {2, 3}},
        {"a shot bird in the seat does not count", Case::Shot, {3}},
        {"the bird hopping to the seat counts first", Case::Empty, {3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LevelEndSetup f;
        WorldObject& two = f.bird("RedBird_2", 2);
        f.bird("RedBird_3", 3);
        // Bird 5 waits behind a gap at 4: counting stops before it.
        f.bird("RedBird_5", 5);
        f.p.queue.currentBirdIndex = 2;
        if (c.seat != Case::Empty) {
            f.p.queue.currentBirdName = "RedBird_2";
        }
        if (c.seat == Case::Shot) {
            two.state.shot = true;
        }
        f.popPig();
        ASSERT_FALSE(updateLevelEnd(f.game, kStep));
        EXPECT_EQ(f.p.countdown.birdBuffTimer, 3.5);
        EXPECT_EQ(f.p.cameraRig.cameraFunction, &launchCamera);

        std::vector<int> countedAtStep;
        int handedOverAt = -1;
        for (int i = 1; i <= 60 && handedOverAt < 0; ++i) {
            const double before = f.birdBonus();
            if (updateLevelEnd(f.game, kStep)) {
                handedOverAt = i;
            }
            if (f.birdBonus() > before) {
                countedAtStep.push_back(i);
            }
        }
        // 3.5 seconds to the first count, half a second between counts, and the one-second
        // countdown half a second after the last.
        std::vector<int> expected;
        for (std::size_t k = 0; k < c.counted.size(); ++k) {
            expected.push_back(15 + 3 * static_cast<int>(k));
        }
        EXPECT_EQ(countedAtStep, expected);
        EXPECT_EQ(handedOverAt, expected.back() + 6);
        EXPECT_EQ(f.birdBonus(), 10000.0 * static_cast<double>(c.counted.size()));
        EXPECT_EQ(f.p.countdown.birdsLeftCounter, c.counted.back() + 1);
        // Each count: a sound on track 0 and a "10K" picture over the bird, which stays.
        ASSERT_EQ(f.p.scoring.floatingScores.size(), c.counted.size());
        const int last = c.counted.back();
        const FloatingScore& score = f.p.scoring.floatingScores.back();
        EXPECT_EQ(score.sprite, "10K_RED");
        EXPECT_EQ(score.score, 10000);
        EXPECT_EQ(score.lifetime, 0.9);
        EXPECT_EQ(score.x, f.t.object("RedBird_" + std::to_string(last)).x);
        int counts = 0;
        for (const auto& play : f.t.audio().plays) {
            if (play.id == "bird_misc") {
                ++counts;
                EXPECT_EQ(play.track, 0);
            }
        }
        EXPECT_EQ(counts, static_cast<int>(c.counted.size()));
        // The bonus is in the recorded score.
        EXPECT_EQ(f.game.highscores["LevelP5_515"]["score"], DataValue(f.birdBonus()));
    }
}

TEST_F(LevelEnd, WithNoBirdLeftThePanelComesOneSecondAfterTheWin) {
    popPig();
    updateLevelEnd(game, kStep);
    EXPECT_EQ(p.levelEnd.levelCompleteTimer, 1);
    EXPECT_NE(p.cameraRig.cameraFunction, &launchCamera);
    EXPECT_EQ(stepsToHandOver(), 4);
    EXPECT_EQ(birdBonus(), 0);
}

TEST_F(LevelEnd, AStrikeRunCountsTwoSecondsAndItsBirdsLeftScoreNothing) {
    bird("RedBird_2", 2);
    seat("RedBird_2", 2);
    p.warden.wardenBaitLaunched = true;
    // Half of the level's SkyWarden target.
    p.scoring.scoreTable["blocks"] = game.data.starTable["LevelP5_515"]["wardenScore"].numberOr(0) / 2;
    popPig();
    updateLevelEnd(game, kStep);
    EXPECT_EQ(p.levelEnd.levelCompleteTimer, 2);
    EXPECT_EQ(stepsToHandOver(), 15 + 2 + 8);
    EXPECT_EQ(birdBonus(), 0);
    // The picture still shows.
    EXPECT_EQ(p.scoring.floatingScores.size(), 1u);
    EXPECT_EQ(game.highscores["LevelP5_515"]["wardenScore"], DataValue(50));
    EXPECT_EQ(game.highscores["LevelP5_515"]["score"], DataValue(0));
}

TEST_F(LevelEnd, ABirdKindWithoutAScorePictureEarnsItsBonusButShowsNothing) {
    bird("Plain_1", 1, "TestBird");
    seat("Plain_1", 1);
    popPig();
    EXPECT_GT(stepsToHandOver(), 0);
    EXPECT_EQ(birdBonus(), 10000);
    EXPECT_TRUE(p.scoring.floatingScores.empty());
}

TEST_F(LevelEnd, TheBonusBirdPopupHoldsTheLastStepOfTheCountdownOnce) {
    struct Case {
        int world, level;
        const char* flag;
        bool awardedBefore;
    };
    const Case cases[] = {{6, 4, "boomerangBirdAchieved", false},
                          {9, 5, "boomerangBirdAchieved2", false},
                          {6, 4, "boomerangBirdAchieved", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.flag) + (c.awardedBefore ? " awarded before" : ""));
        LevelEndSetup f;
        f.game.menu.currentWorldNumber = c.world;
        f.game.menu.currentLevelNumberInTheme = c.level;
        if (c.awardedBefore) {
            f.game.settings.set(c.flag, true);
        }
        f.popPig();
        updateLevelEnd(f.game, kStep);
        EXPECT_EQ(f.p.countdown.showBoomerangBirdPopup, !c.awardedBefore);
        // The step that would end the countdown opens the popup instead; the next one ends it.
        EXPECT_EQ(f.stepsToHandOver(), c.awardedBefore ? 4 : 5);
        EXPECT_EQ(f.game.frame.newPopupPage == &f.game.menu.boomerangBirdAchievedPage, !c.awardedBefore);
        EXPECT_EQ(f.t.audio().playsOf("star_collect"), c.awardedBefore ? 0 : 1);
        EXPECT_EQ(f.game.settings[c.flag], DataValue(true));
    }
}

TEST_F(LevelEnd, AWinIsRecordedOnceAndItsPanelRequestedOverTheFrozenLevel) {
    p.scoring.scoreTable["blocks"] = 36000;
    bird("RedBird_4", 4);
    seat("RedBird_4", 4);
    t.physics->running = true;
    popPig();
    const int steps = stepsToHandOver();
    ASSERT_GT(steps, 0);
    const DataValue& entry = game.highscores["LevelP5_515"];
    EXPECT_EQ(entry["score"], DataValue(46000));
    EXPECT_EQ(entry["lowScore"], DataValue(46000));
    EXPECT_EQ(entry["completed"], DataValue(true));
    EXPECT_EQ(t.fakes->saves.files["highscores.tbl"]["LevelP5_515"], entry);
    EXPECT_EQ(game.settings["lastOpenLevelLPH"], DataValue(2));
    EXPECT_EQ(eventsNamed("Level complete"), 1);
    EXPECT_EQ(p.countdown.levelEndMenuPage, "levelComplete");
    EXPECT_EQ(game.menu.levelRestartedFrom, "complete menu");
    EXPECT_EQ(game.frame.currentGameMode, &updateMenu);
    EXPECT_EQ(game.frame.newMenuPage, &game.menu.levelComplete);
    EXPECT_FALSE(t.physics->running);
    ASSERT_FALSE(t.fakes->host.resolutions.empty());
    EXPECT_EQ(t.fakes->host.resolutions.back(), "HALF");
}

TEST_F(LevelEnd, ALossLeavesAnEntryWithoutWritingAndRequestsTheFailedPanel) {
    EXPECT_EQ(stepsToHandOver(), 9);
    EXPECT_EQ(game.highscores["LevelP5_515"]["score"], DataValue(0));
    EXPECT_TRUE(t.fakes->saves.files.empty());
    EXPECT_EQ(eventsNamed("Level failed"), 1);
    EXPECT_EQ(game.menu.levelRestartedFrom, "failed menu");
    EXPECT_EQ(game.frame.currentGameMode, &updateMenu);
    EXPECT_EQ(game.frame.newMenuPage, &game.menu.levelFailed);
}

TEST_F(LevelEnd, APlayTestGoesBackToTheEditorAndRecordsNothing) {
    p.run.startedFromEditor = true;
    popPig();
    // The win's own step, then the one-second countdown.
    EXPECT_EQ(stepsToHandOver(), 5);
    EXPECT_EQ(game.frame.currentGameMode, &updateEditor);
    EXPECT_TRUE(game.highscores.asTable()->named().empty());
    EXPECT_TRUE(t.fakes->analytics.names.empty());
    EXPECT_EQ(game.frame.newMenuPage, nullptr);
}

std::string shippedLevelText(const char* name) {
    std::ifstream in(std::string(NF_SOURCE_DATA_DIR) + "/levels/pack12/" + name + ".tbl");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The shipped LevelP5_515 loaded and played through the level frame in a tester run; nothing
// falls or breaks in the stand-in physics, so only key C ends it.
struct PlayedLevelEnd : LevelEnd {
    void start() {
        game.config.releaseBuild = false;
        const DataValue seen = testing::parseTable(R"(t = { BIRD_RED = { sprite = "TUTORIAL_1" } })");
        game.settings.set("tutorials", seen["t"]);
        t.levels->files["levels/pack12/LevelP5_515"] = shippedLevelText("LevelP5_515");
        game.menu.levelFolder = "levels/pack12/";
        ASSERT_TRUE(loadLevelInternal(game, "levels/pack12/LevelP5_515").loaded());
        ASSERT_TRUE(p.run.currentMusic);
        testing::FakeAudio& audio = t.audio();
        audio.start();
        for (const std::string& clip : {*p.run.currentMusic, std::string("level_complete")}) {
            audio.loadClip(clip + ".wav", clip);
        }
        game.frame.loadLevelDelayed = "levels/pack12/LevelP5_515";
        t.loopFrame();
    }
    void frames(int n, const std::vector<InputEvent>& events = {}) {
        for (int i = 0; i < n; ++i) {
            t.loopFrame(i == 0 ? events : std::vector<InputEvent>{});
        }
    }
};

TEST_F(PlayedLevelEnd, KeyCWinsAndTheJingleOutlivesTheLevelMusic) {
    start();
    frames(90);
    ASSERT_EQ(p.queue.currentBirdName, "RedBird_1");
    ASSERT_FALSE(p.levelEnd.levelCompleted);
    ASSERT_TRUE(t.audio().isPlaying(*p.run.currentMusic));
    frames(1, {LevelPlayGame::key("C")});
    EXPECT_TRUE(p.levelEnd.levelCompleted);
    EXPECT_EQ(p.levelEnd.levelCompleteTimer, 1);
    EXPECT_EQ(p.countdown.birdsLeftCounter, 1);
    // Key C again during the countdown changes nothing.
    frames(1, {LevelPlayGame::key("C")});
    EXPECT_EQ(p.levelEnd.levelCompleteTimer, 1);
    frames(60 * 7);
    EXPECT_EQ(game.frame.currentGameMode, &updateMenu);
    EXPECT_EQ(game.frame.currentMenuPage, &game.menu.levelComplete);
    // All four birds were left: 40,000, above the gold limit.
    EXPECT_EQ(game.highscores["LevelP5_515"]["score"], DataValue(40000));
    EXPECT_EQ(SettingsView(game.settings).count("cumulativeStars"), 3);
    EXPECT_EQ(eventsNamed("Level complete"), 1);
    // The level music stopped by its clip; the jingle on the music track plays on.
    testing::FakeAudio& audio = t.audio();
    EXPECT_FALSE(audio.isPlaying(*p.run.currentMusic));
    EXPECT_TRUE(audio.isPlaying("level_complete"));
    const auto jingle = std::find_if(audio.plays.begin(), audio.plays.end(),
                                     [](const auto& play) { return play.id == "level_complete"; });
    ASSERT_NE(jingle, audio.plays.end());
    EXPECT_EQ(jingle->track, kMusicTrack);
}

TEST_F(PlayedLevelEnd, KeyCDoesNothingInAPlayersRun) {
    start();
    game.config.releaseBuild = true;
    frames(90);
    frames(1, {LevelPlayGame::key("C")});
    frames(60 * 7);
    EXPECT_FALSE(p.levelEnd.levelCompleted);
    EXPECT_EQ(game.frame.currentGameMode, &updateGame);
    EXPECT_TRUE(game.highscores.asTable()->named().empty());
}

TEST_F(PlayedLevelEnd, KeyCDuringALostCountdownDoesNothing) {
    start();
    frames(90);
    for (const std::string& name : std::set<std::string>(p.cast.birds)) {
        removeWorldObject(game, name);
    }
    // 1.5 seconds of rest, then the countdown has begun.
    frames(95);
    ASSERT_GT(p.levelEnd.levelCompleteTimer, 0);
    ASSERT_FALSE(p.levelEnd.levelCompleted);
    frames(1, {LevelPlayGame::key("C")});
    EXPECT_FALSE(p.levelEnd.levelCompleted);
    frames(40);
    EXPECT_EQ(game.frame.currentMenuPage, &game.menu.levelFailed);
    EXPECT_EQ(eventsNamed("Level complete"), 0);
    EXPECT_EQ(eventsNamed("Level failed"), 1);
}

} // namespace
} // namespace nf
