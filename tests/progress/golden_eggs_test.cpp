// Golden-egg slots: discovery, the star award, the launch rule and the two counts.
#include "progress/golden_eggs.h"

#include "frame/frame_loop.h"
#include "support/progress_game.h"

#include <gtest/gtest.h>

namespace nf {
namespace {

using testing::ProgressGame;

// The highscores entry a golden-egg level has before its first play. Comparing whole entries pins
// the four fields together: discovery leaves completed false, while a star award on an unplayed
// slot gives the same zeros with completed true.
DataValue discoveryShape(bool completed) {
    DataValue e = DataValue::table();
    e.set("completed", completed);
    e.set("birds", 0);
    e.set("score", 0);
    e.set("lowScore", 0);
    return e;
}

// Builds a slot map for openGoldenEggLevels. In these tests 0 is a found slot, 1 a started one and
// 2 a starred one; a slot not yet found has no key.
DataValue slots(std::initializer_list<std::pair<const char*, int>> states) {
    DataValue map = DataValue::table();
    for (const auto& [slot, state] : states) {
        map.set(slot, state);
    }
    return map;
}

struct GoldenEggTest : ::testing::Test {
    ProgressGame p;
    // Bound to the game inside p, so p has to stay declared above it: members are initialised in
    // declaration order.
    Game& game = *p.game;

    // Discovery puts its sprite on the page's first item, which the tests read back as items[0],
    // so the page needs an item before the first call.
    GoldenEggTest() { game.menu.goldenEggAchievedPage.items.push_back(MenuItem{"egg"}); }
    std::optional<int> slot(const char* key) const { return SettingsView(game.settings).goldenEggSlot(key); }
};

TEST_F(GoldenEggTest, DiscoveryRecordsTheSlotSavesBothAndOpensThePopupAFrameLate) {
    // Settings are keyed by the slot and highscores by its content. Slot Level18 stands for
    // LevelGE_13, so one discovery touches two names.
    goldenEggAchieved(game, "Level18", false);
    EXPECT_EQ(slot("Level18"), 0);
    EXPECT_EQ(game.highscores["LevelGE_13"], discoveryShape(false));
    EXPECT_EQ(p.journal, (std::vector<std::string>{"save highscores.tbl", "save settings.tbl"}));
    EXPECT_EQ(game.menu.goldenEggAchievedPage.items[0].sprite, "GOLDEN_EGG_5");

    // An ordinary popup would open on the next frame; this one waits one more.
    game.frame.currentGameMode = [](Game&, double, double) {};
    update(game, 0.1, 0.1);
    EXPECT_EQ(game.frame.popupPage, nullptr);
    update(game, 0.1, 0.1);
    EXPECT_EQ(game.frame.popupPage, &game.menu.goldenEggAchievedPage);

    // With the first discovery's saves cleared, an empty journal shows that finding a known slot
    // again writes nothing.
    p.journal.clear();
    goldenEggAchieved(game, "Level18", false);
    EXPECT_TRUE(p.journal.empty());
}

TEST_F(GoldenEggTest, DiscoveryNeverWipesAResultTheContentHas) {
    DataValue won = DataValue::table();
    won.set("score", 51000);
    won.set("completed", true);
    game.highscores.set("LevelGE_12", won);
    // The slot is new but its content already has a won entry. The slot is still recorded as
    // found, and the 51000 points stay instead of being replaced by the zero entry.
    goldenEggAchieved(game, "Level19", true);
    EXPECT_EQ(slot("Level19"), 0);
    EXPECT_EQ(game.highscores["LevelGE_12"], won);
    EXPECT_EQ(game.menu.goldenEggAchievedPage.items[0].sprite, "GOLDEN_PUMPKIN");
}

TEST_F(GoldenEggTest, TheTenthFoundSlotQueuesEggHunterOnce) {
    game.data.achievements = testing::everyAchievementName();
    for (int n = 1; n <= 9; ++n) {
        goldenEggAchieved(game, "Level" + std::to_string(n), false);
    }
    EXPECT_TRUE(p.queueNames().empty());
    goldenEggAchieved(game, "Level10", false);
    EXPECT_EQ(p.queueNames(), (std::vector<std::string>{"Egg Hunter"}));
    game.progress.achievementUnlockQueue.clear();
    // The queue was emptied after the tenth slot, so an eleventh find shows that the achievement
    // belongs to reaching ten, not to having ten or more.
    goldenEggAchieved(game, "Level11", false);
    EXPECT_TRUE(p.queueNames().empty());
}

TEST_F(GoldenEggTest, StarAwardOnAnAbsentSlotFindsAndStarsIt) {
    // The slot skips found and started and goes straight to 2. Discovery and award share one save
    // of each file, so the journal holds two lines and not four.
    const auto award = goldenEggStarAchieved(game, "Level4");
    ASSERT_TRUE(award);
    EXPECT_FALSE(award->alreadyCollected);
    EXPECT_EQ(slot("Level4"), 2);
    EXPECT_EQ(calculateOpenGoldenEggLevels(game), 1);
    EXPECT_EQ(game.highscores["SOUNDBOARD1"], discoveryShape(true));
    EXPECT_EQ(p.fakes->audio.playsOf("star_collect"), 1);
    EXPECT_EQ(p.journal, (std::vector<std::string>{"save highscores.tbl", "save settings.tbl"}));
    EXPECT_EQ(p.analytics.events,
              (std::vector<std::string>{"Golden egg level completed | Level=SOUNDBOARD1"}));
}

TEST_F(GoldenEggTest, StarAwardOnAStarredSlotPlaysNothingButStillSavesAndReports) {
    game.settings.set("openGoldenEggLevels", slots({{"Level12", 2}}));
    DataValue played = DataValue::table();
    played.set("score", 10);
    // This entry has a score but no completed field. The award must add the field and keep the
    // score of 10, even though the star itself was collected before.
    game.highscores.set("KEYBOARD", played);
    const auto award = goldenEggStarAchieved(game, "Level12");
    ASSERT_TRUE(award);
    EXPECT_TRUE(award->alreadyCollected);
    EXPECT_EQ(p.fakes->audio.playsOf("star_collect"), 0);
    EXPECT_EQ(game.highscores["KEYBOARD"]["completed"], DataValue(true));
    EXPECT_EQ(game.highscores["KEYBOARD"]["score"], DataValue(10));
    EXPECT_EQ(p.journal.size(), 2u);
    EXPECT_EQ(p.analytics.events.size(), 1u);
}

TEST_F(GoldenEggTest, StarAwardForASlotWithoutContentLogsAndChangesNothing) {
    // The unknown slot has to be rejected before the first write: not even an empty
    // openGoldenEggLevels table may be left in the settings.
    EXPECT_FALSE(goldenEggStarAchieved(game, "Level42"));
    EXPECT_EQ(p.logLinesWith("no content for slot Level42"), 1);
    EXPECT_FALSE(game.settings.has("openGoldenEggLevels"));
    EXPECT_TRUE(p.journal.empty());
    EXPECT_TRUE(p.analytics.events.empty());
}

TEST_F(GoldenEggTest, TheTenthStarQueuesEggCracker) {
    game.data.achievements = testing::everyAchievementName();
    // Each award also finds its absent slot, so ten slots end up found as well. Egg Hunter is
    // still not queued here, because the star award queues for stars alone.
    for (int n = 1; n <= 10; ++n) {
        goldenEggStarAchieved(game, "Level" + std::to_string(n));
    }
    EXPECT_EQ(p.queueNames(), (std::vector<std::string>{"Egg Cracker"}));
}

TEST_F(GoldenEggTest, LaunchMovesOnlyAFoundSlotToStarted) {
    game.settings.set("openGoldenEggLevels", slots({{"Level18", 0}, {"Level19", 2}}));
    goldenEggLevelStarted(game, 18);
    EXPECT_EQ(slot("Level18"), 1);
    goldenEggLevelStarted(game, 18);
    EXPECT_EQ(slot("Level18"), 1);
    goldenEggLevelStarted(game, 19);
    EXPECT_EQ(slot("Level19"), 2);
    // A slot that was never found must not come into being through a launch, so it still reads as
    // nullopt and not as 1.
    goldenEggLevelStarted(game, 5);
    EXPECT_EQ(slot("Level5"), std::nullopt);
}

TEST_F(GoldenEggTest, CountsWalkTheWholeMap) {
    DataValue map = slots({{"Level1", 0}, {"Level7", 1}, {"Level18", 2}, {"Level30", 2}});
    // A state of another kind reads as found, as the level loader reads it.
    map.set("Level2", "lost");
    game.settings.set("openGoldenEggLevels", map);
    // Four slots from the list plus the text state of Level2 give 5 open slots. The stars come
    // from Level18 and Level30, the two slots at 2.
    EXPECT_EQ(calculateOpenGoldenEggLevels(game), 5);
    EXPECT_EQ(calculateStarsFromGoldenEggLevels(game), 2);
}

} // namespace
} // namespace nf
