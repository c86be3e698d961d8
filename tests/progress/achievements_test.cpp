// The achievement queue: its door, its pacing through the frame, the catch-up order and the notice.
#include "progress/achievements.h"

#include "frame/frame_loop.h"
#include "support/progress_game.h"

#include <gtest/gtest.h>

namespace nf {
namespace {

using testing::ProgressGame;

// Takes the place of a game mode while update() runs the frames. It does nothing, so a change in
// the queue or at the service comes from the frame loop alone.
void idle(Game&, double, double) {}

TEST(AchievementQueue, KnownNamesOnceUntilReleased) {
    ProgressGame p;
    Game& game = *p.game;
    addToAchievementUnlockQueue(game, "Woodpecker");
    addToAchievementUnlockQueue(game, "Woodpecker");
    // The shipped id map has no entry for this name, so it is dropped and the queue stays as it
    // was; with the wider map used further down it is queued.
    addToAchievementUnlockQueue(game, "Egg Hunter");
    EXPECT_EQ(p.queueNames(), (std::vector<std::string>{"Woodpecker"}));
    EXPECT_EQ(game.progress.achievementUnlockQueue.front().id, "7");

    addToAchievementUnlockQueue(game, "Pork O'Lantern");
    addToAchievementUnlockQueue(game, "Pig Popper", true);
    EXPECT_EQ(p.queueNames(), (std::vector<std::string>{"Pig Popper", "Woodpecker", "Pork O'Lantern"}));

    game.frame.currentGameMode = idle;
    // The first frame's game time is 0, not more than 3 seconds past the start value of -3.
    update(game, 0.1, 0.1);
    EXPECT_TRUE(p.gameService.unlocked.empty());
    // Now the game time is 0.1, which is 3.1 past -3, and the front entry goes out. Once released,
    // its name is free to be queued again, at the back.
    update(game, 0.1, 0.1);
    EXPECT_EQ(p.gameService.unlocked, (std::vector<std::string>{"10:Pig Popper"}));
    addToAchievementUnlockQueue(game, "Pig Popper");
    EXPECT_EQ(p.queueNames(), (std::vector<std::string>{"Woodpecker", "Pork O'Lantern", "Pig Popper"}));
}

TEST(AchievementQueue, WithoutAnIdMapNothingIsQueued) {
    GameData data = testing::shippedData();
    data.achievements = DataValue();
    ProgressGame p(DataValue::table(), DataValue::table(), data);
    addToAchievementUnlockQueue(*p.game, "Woodpecker");
    EXPECT_TRUE(p.queueNames().empty());
}

TEST(AchievementQueue, ReleasesOnePerFrameMoreThanThreeSecondsApart) {
    ProgressGame p;
    Game& game = *p.game;
    game.frame.currentGameMode = idle;
    const double dt = 0.5;
    // Steps of 0.5 are exact in binary, so the times can be compared for equality. The loop ends
    // at 9.5 and the first name goes out in the next frame, at 10. At 13 the gap is exactly 3, not
    // more, so the second waits for 13.5 and the third for 17.
    while (game.frame.time.value_or(0) < 9.25) {
        update(game, dt, dt);
    }
    for (const char* name : {"Woodpecker", "Icepicker", "Stonecutter"}) {
        addToAchievementUnlockQueue(game, name);
    }
    std::vector<double> releaseTimes;
    for (int f = 0; f < 20; ++f) {
        const std::size_t before = p.gameService.unlocked.size();
        update(game, dt, dt);
        if (p.gameService.unlocked.size() != before) {
            releaseTimes.push_back(*game.frame.time);
        }
    }
    EXPECT_EQ(releaseTimes, (std::vector<double>{10, 13.5, 17}));
    EXPECT_EQ(p.gameService.unlocked,
              (std::vector<std::string>{"7:Woodpecker", "9:Icepicker", "8:Stonecutter"}));
}

// Everything the shipped map can report, earned.
DataValue settingsOfAPlayerWhoEarnedEverything() {
    DataValue s = DataValue::table();
    // appleShot and the stars below are earned too, but the shipped map lacks their names, so the
    // list expected from it leaves them out.
    for (const char* flag : {"theme12Completed", "theme13Completed", "theme14Completed", "appleShot"}) {
        s.set(flag, true);
    }
    s.set("woodBlocksDestroyed", 20000);
    s.set("iceBlocksDestroyed", 20000);
    // Older saves may keep a counter as text.
    s.set("rockBlocksDestroyed", "20000");
    s.set("pigsDestroyed", 300);
    s.set("pumpkinsDestroyed", 500);
    s.set("birdsShooted", 1000);
    s.set("cumulativeStars", 2000);
    return s;
}

TEST(CatchUp, QueuesEveryEarnedAchievementInItsOrder) {
    ProgressGame p(settingsOfAPlayerWhoEarnedEverything());
    p.setHalloweenBest([&](const std::string& level) { return p.goldOf(level) + 50000; });
    checkForAchievements(*p.game);
    EXPECT_EQ(p.queueNames(),
              (std::vector<std::string>{"Bird Slinger", "Pumpkin Smasher", "Pig Popper", "Stonecutter",
                                        "Icepicker", "Woodpecker", "Smash Maniac", "Block Smasher",
                                        "Pork O'Lantern", "Ominous Oinker", "Haunted Ham",
                                        "Halloween - Total Destruction", "Halloween - Score Addict"}));
    // A second pass finds the same achievements earned, but names already waiting are not queued
    // twice, so the count stays 13.
    checkForAchievements(*p.game);
    EXPECT_EQ(p.queueNames().size(), 13u);
}

TEST(CatchUp, ThresholdsAndTheNamesOnlyAWiderMapKnows) {
    struct Case {
        const char* field;
        DataValue value;
        std::vector<std::string> queued;
    };
    // Reaching a threshold is enough: 999 wood blocks give nothing, 1000 give Woodpecker. 1500
    // stars earn both star names, the one with the higher threshold first. A flag has to be a real
    // true; the text form does not count, unlike a counter kept as text.
    const Case cases[] = {
        {"woodBlocksDestroyed", 999, {}},
        {"woodBlocksDestroyed", 1000, {"Woodpecker"}},
        {"birdsShooted", 999, {}},
        {"cumulativeStars", 750, {"Star Collector"}},
        {"cumulativeStars", 1500, {"Star Gatherer", "Star Collector"}},
        {"backwardsBirdCount", 10, {"Backward Compatibility"}},
        {"theme1Completed", true, {"Herr Helmet"}},
        {"theme1Completed", "true", {}},
        {"appleShot", true, {"Apple Shot"}},
        {"bullsEye", true, {"Bull's Eye"}},
        // World 11's completion is queued when it happens, never caught up.
        {"theme11Completed", true, {}},
        {"theme14Completed", true, {"Haunted Ham"}},
    };
    for (const Case& c : cases) {
        DataValue settings = DataValue::table();
        settings.set(c.field, c.value);
        ProgressGame p(settings);
        // Replaces the shipped map before the check, since a name without an id would not reach
        // the queue.
        p.game->data.achievements = testing::everyAchievementName();
        checkForAchievements(*p.game);
        EXPECT_EQ(p.queueNames(), c.queued) << c.field;
    }
}

TEST(CatchUp, BirdKindsMetAndTheEggCounts) {
    DataValue settings = DataValue::table();
    DataValue tutorials = DataValue::table();
    // A bird counts as met whether its entry is a plain true or, as on the next line, a table.
    tutorials.set("BIRD_BLUE", true);
    tutorials["BIRD_BIG_BROTHER"].set("sprite", "TUTORIAL_BIG_BROTHER");
    settings.set("tutorials", tutorials);
    DataValue eggs = DataValue::table();
    for (int n = 1; n <= 10; ++n) {
        eggs.set("Level" + std::to_string(n), n == 1 ? 1 : 0);
    }
    settings.set("openGoldenEggLevels", eggs);
    ProgressGame p(settings);
    p.game->data.achievements = testing::everyAchievementName();
    checkForAchievements(*p.game);
    EXPECT_EQ(p.queueNames(), (std::vector<std::string>{"Split it!", "Seeing Red", "Egg Hunter"}));
}

TEST(CatchUp, FoldsThePlayTimeFirst) {
    ProgressGame p;
    p.game->frame.playtimeCounter = 42.0;
    checkForAchievements(*p.game);
    // The counter is emptied as it is folded into the settings, so a second check cannot count the
    // same 42 again.
    EXPECT_EQ(p.game->settings["playtime"], DataValue(42.0));
    EXPECT_EQ(p.game->frame.playtimeCounter, 0.0);
}

struct NoticeTest : ::testing::Test {
    ProgressGame p;
    // Has to come after p: members are initialised in the order they are declared, and this one
    // binds to the game inside it.
    Game& game = *p.game;
    NoticeTest() {
        game.menu.achievementPopUpPage.items.push_back(MenuItem{"achievementBox"});
        DataValue& list = p.gameService.status()["achievements"];
        // show holds the key of the record to display, here the entry 3 filled in on the next
        // line. The last test points it to 4, which has no record, and no notice opens.
        list.set("show", "3");
        list["3"].set("title", "Haunted Ham");
    }
};

TEST_F(NoticeTest, OpensWhileTheServiceIsAvailableAndHoldsTheRecord) {
    game.progress.gameCenterEnabled = true;
    showAchievementPopUp(game);
    EXPECT_EQ(game.frame.newPopupPage, &game.menu.achievementPopUpPage);
    EXPECT_DOUBLE_EQ(game.menu.achievementPopUpPage.animationTimer, 2.7);
    EXPECT_EQ(game.menu.achievementPopUpPage.items[0].y, 320);
}

TEST_F(NoticeTest, OpensNothingOtherwise) {
    // The record exists here, but gameCenterEnabled has not been set, and that alone keeps the
    // notice closed.
    showAchievementPopUp(game);
    EXPECT_EQ(game.frame.newPopupPage, nullptr);
    game.progress.gameCenterEnabled = true;
    p.gameService.status()["achievements"].set("show", "4");
    showAchievementPopUp(game);
    EXPECT_EQ(game.frame.newPopupPage, nullptr);
}

} // namespace
} // namespace nf
