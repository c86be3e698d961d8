// Result bookkeeping: the order of its steps and saves, best and low scores, SkyWarden results and
// uses, the stars and statistics, world completion, the all-gold reward, the open level, the
// golden-egg star and the analytics events.
#include "progress/result_bookkeeping.h"

#include "support/progress_game.h"

#include <gtest/gtest.h>

namespace nf {
namespace {

using testing::ProgressGame;

struct BookkeepingTest : ::testing::Test {
    ProgressGame p;
    // Being a reference, it lets the const helpers below still change the game's menu.
    Game& game = *p.game;

    BookkeepingTest() {
        game.settings.set("lastOpenLevelLPH", 1);
        game.settings.set("cumulativeStars", 0);
        // The score total is kept as text while the star total is a number, so each has to be
        // seeded in its own kind.
        game.settings.set("cumulativeScore", "0");
        game.settings.set("totalLevelsCompleted", 0);
        DataValue wardens = DataValue::table();
        // One SkyWarden use in stock, enough for a single strike; a test that needs a second one
        // has to put it back itself.
        wardens.set("packH", 1);
        game.settings.set("wardensAvailable", wardens);
        game.settings.set("wardensUsedIn", DataValue::table());
    }

    // Halloween level n (1 to 45) played from the strip.
    LevelResult halloween(int n, double score, bool won = true) const {
        game.menu.levelName = halloweenLevelName(game, n);
        // Worlds hold 15 levels and start at 12. Level 16 becomes world 13, place 1; level 30 is
        // world 13, place 15; level 45 is world 14, place 15.
        game.menu.currentWorldNumber = 12 + (n - 1) / 15;
        game.menu.currentLevelNumberInTheme = (n - 1) % 15 + 1;
        game.menu.currentLevelNumber = n;
        game.menu.inExtraWorld = false;
        LevelResult r = levelResultFromMenu(game.menu);
        r.won = won;
        r.score = score;
        r.birdsShot = 3;
        r.birdsCounter = 4;
        r.attempts = 2;
        return r;
    }
    // The golden-egg level of the strip's golden-egg item, after a level of world 14.
    LevelResult goldenEgg(double score, int worldBefore = 14) const {
        // Starts from strip level 20 and changes what differs, so the level number of 20 stays
        // behind in the result. The bookkeeping must not take it for progress on the strip.
        LevelResult r = halloween(20, score);
        r.levelName = "LevelGE_13";
        r.worldNumber = worldBefore;
        r.levelNumberInTheme = 18;
        r.inExtraWorld = true;
        return r;
    }
    const DataValue& entry(const std::string& level) const { return game.highscores[level]; }
    std::int64_t count(const char* field) const { return SettingsView(game.settings).count(field); }
    std::int64_t wardens() const {
        // Dereferenced without a check: the packH counter has to exist, as the constructor makes
        // sure.
        return *SettingsView(game.settings).mapCount("wardensAvailable", "packH");
    }
};

TEST_F(BookkeepingTest, AFirstWinRecordsEverythingInOrder) {
    // 37000 is exactly the gold limit of LevelP5_515, so the run earns three stars. Level 1 was
    // the open level, and winning it opens level 2.
    const LevelOutcome out = recordLevelResult(game, halloween(1, 37000));
    const DataValue& e = entry("LevelP5_515");
    EXPECT_EQ(e["score"], DataValue(37000));
    EXPECT_EQ(e["birds"], DataValue(3));
    EXPECT_EQ(e["lowScore"], DataValue(37000));
    EXPECT_EQ(e["completed"], DataValue(true));
    EXPECT_EQ(count("cumulativeStars"), 3);
    EXPECT_EQ(game.settings["cumulativeScore"], DataValue("37000"));
    EXPECT_EQ(count("totalLevelsCompleted"), 1);
    EXPECT_EQ(game.settings["lastOpenLevelLPH"], DataValue(2));

    // The entry is written before the totals are posted; the open level after them.
    EXPECT_EQ(p.journal,
              (std::vector<std::string>{"save highscores.tbl", "post 1", "post 2", "save settings.tbl"}));
    // The stored record must equal the entry in memory, which shows that the file was saved after
    // the last change to the entry and not between two of them.
    EXPECT_EQ(p.saves.files["highscores.tbl"]["LevelP5_515"], e);
    EXPECT_EQ(p.saves.files["settings.tbl"]["lastOpenLevelLPH"], DataValue(2));
    EXPECT_EQ(p.analytics.events,
              (std::vector<std::string>{
                  "Level complete | Level=1-1 | Stars=3 | Attempts=2 | Birds used=3 | Birds available=4"}));

    EXPECT_TRUE(out.won);
    EXPECT_TRUE(out.newBest);
    EXPECT_EQ(out.runStars, 3);
    EXPECT_EQ(out.bestStars, 3);
    EXPECT_EQ(out.pageToOpen, "levelComplete");
    EXPECT_TRUE(out.openLevelAdvanced);
    EXPECT_FALSE(out.lastLevelOfWorld);
}

TEST_F(BookkeepingTest, ALossLeavesAnEntryAndWritesNothing) {
    const LevelOutcome out = recordLevelResult(game, halloween(4, 20000, false));
    DataValue zero = DataValue::table();
    zero.set("score", 0);
    // The entry holds a zero score and nothing else, so no completed field appears. It lives in
    // memory for now: the empty journal shows that a loss saves no file.
    EXPECT_EQ(entry("LevelP5_598"), zero);
    EXPECT_TRUE(p.journal.empty());
    EXPECT_EQ(p.analytics.events,
              (std::vector<std::string>{
                  "Level failed | Level=1-4 | Attempts=2 | Birds used=3 | Birds available=4"}));
    EXPECT_EQ(out.pageToOpen, "levelFailed");
    EXPECT_EQ(out.bestStars, 0);
    EXPECT_EQ(count("totalLevelsCompleted"), 0);
    EXPECT_EQ(game.settings["lastOpenLevelLPH"], DataValue(1));
    // A lost level stays open once attempted.
    EXPECT_TRUE(isHalloweenLevelOpen(game, 4));
}

TEST_F(BookkeepingTest, ALaterLossLeavesTheBestScoreAlone) {
    recordLevelResult(game, halloween(1, 36000));
    // A copy and not a reference, because entry() refers to the live record and would compare it
    // with itself after the second result.
    const DataValue before = entry("LevelP5_515");
    p.journal.clear();
    // The lost run scored more than the best. It must not count, so the best stays at 36000,
    // between silver at 34000 and gold at 37000, which is two stars.
    const LevelOutcome out = recordLevelResult(game, halloween(1, 50000, false));
    EXPECT_EQ(entry("LevelP5_515"), before);
    EXPECT_TRUE(p.journal.empty());
    EXPECT_EQ(out.bestScore, 36000);
    EXPECT_EQ(out.bestStars, 2);
}

TEST_F(BookkeepingTest, AWinBelowTheBestMayLowerTheLowScoreAndStillCounts) {
    recordLevelResult(game, halloween(1, 36000));
    p.journal.clear();
    // Below the best of 36000 but also below the low score, so lowScore falls to 30000 and the
    // highscores are saved. The totals add up won runs, not best results: 36000 + 30000 = 66000,
    // and 2 + 1 stars.
    const LevelOutcome out = recordLevelResult(game, halloween(1, 30000));
    EXPECT_EQ(entry("LevelP5_515")["score"], DataValue(36000));
    EXPECT_EQ(entry("LevelP5_515")["birds"], DataValue(3));
    EXPECT_EQ(entry("LevelP5_515")["lowScore"], DataValue(30000));
    EXPECT_FALSE(out.newBest);
    EXPECT_EQ(out.runStars, 1);
    EXPECT_EQ(out.bestStars, 2);
    EXPECT_EQ(count("cumulativeStars"), 2 + 1);
    EXPECT_EQ(game.settings["cumulativeScore"], DataValue("66000"));
    EXPECT_EQ(count("totalLevelsCompleted"), 2);
    // Level 1 no longer raises the open level: only the highscores are written.
    EXPECT_EQ(p.journal, (std::vector<std::string>{"save highscores.tbl", "post 1", "post 2"}));

    // Neither best nor low changed: nothing is written at all.
    p.journal.clear();
    // 33000 lies between the low score and the best, so the entry stays the same and no save
    // follows. The totals are posted all the same.
    recordLevelResult(game, halloween(1, 33000));
    EXPECT_EQ(p.journal, (std::vector<std::string>{"post 1", "post 2"}));
}

TEST_F(BookkeepingTest, TheOpenLevelOnlyGrowsAndMayReachFortySix) {
    game.settings.set("lastOpenLevelLPH", 5);
    // Winning level 3 would open level 4, which is behind the open level 5. The value must not
    // fall back, and without a change the settings are not saved.
    EXPECT_FALSE(recordLevelResult(game, halloween(3, 70000)).openLevelAdvanced);
    EXPECT_EQ(game.settings["lastOpenLevelLPH"], DataValue(5));
    EXPECT_EQ(std::count(p.journal.begin(), p.journal.end(), "save settings.tbl"), 0);

    game.settings.set("lastOpenLevelLPH", 45);
    // One past the last strip level is a valid value: it marks that level 45 has been won.
    EXPECT_TRUE(recordLevelResult(game, halloween(45, 90000)).openLevelAdvanced);
    EXPECT_EQ(game.settings["lastOpenLevelLPH"], DataValue(46));
}

TEST_F(BookkeepingTest, AnEntryWithoutAScoreKeepsItsOtherFields) {
    DataValue old = DataValue::table();
    old.set("completed", true);
    old.set("wardenScore", 40);
    game.highscores.set("LevelP5_518", old);
    // A loss fills in the missing score with 0 and must leave the fields beside it alone.
    // Rebuilding the whole entry here would lose the SkyWarden result and the completed flag.
    recordLevelResult(game, halloween(2, 10000, false));
    EXPECT_EQ(entry("LevelP5_518")["score"], DataValue(0));
    EXPECT_EQ(entry("LevelP5_518")["wardenScore"], DataValue(40));
    EXPECT_EQ(entry("LevelP5_518")["completed"], DataValue(true));

    // An entry of another kind reads as none and is made anew.
    game.highscores.set("LevelP5_516", "lost");
    recordLevelResult(game, halloween(3, 10000, false));
    EXPECT_EQ(entry("LevelP5_516")["score"], DataValue(0));
}

TEST_F(BookkeepingTest, ASkyWardenWinOnALevelWithoutAScoreSpendsTheUse) {
    // A fixed target keeps the arithmetic plain: a strike of 30000 against 60000 gives 50 percent.
    game.data.starTable["LevelP5_517"].set("wardenScore", 60000);
    LevelResult strike = halloween(5, 30000);
    strike.wardenBaitLaunched = true;
    const LevelOutcome out = recordLevelResult(game, strike);

    EXPECT_TRUE(out.wardenRun);
    EXPECT_EQ(out.skyWardenScore, 50);
    EXPECT_EQ(out.previousWardenScore, 0);
    // A strike counts as a win without points. Its 30000 go into the SkyWarden fields, while the
    // run score, the best score and the score total stay at 0; the win still earns one star and
    // opens level 6.
    EXPECT_EQ(out.runScore, 0);
    EXPECT_EQ(out.runStars, 1);
    EXPECT_FALSE(out.newBest);
    EXPECT_EQ(p.logLinesWith("skyWardenScore = 30000 / 60000 = 50"), 1);
    const DataValue& e = entry("LevelP5_517");
    EXPECT_EQ(e["score"], DataValue(0));
    EXPECT_EQ(e["lowScore"], DataValue(0));
    EXPECT_EQ(e["completed"], DataValue(true));
    EXPECT_EQ(e["wardenScore"], DataValue(50));
    EXPECT_EQ(e["wardenScoreMax"], DataValue(30000));
    EXPECT_EQ(e["wardenScoreMin"], DataValue(30000));
    EXPECT_EQ(wardens(), 0);
    // Each spent use is listed with its world and place. This list is what lets a later normal win
    // return the uses spent on that level.
    ASSERT_EQ(game.settings["wardensUsedIn"].listSize(), 1u);
    EXPECT_EQ(game.settings["wardensUsedIn"].at(1)["world"], DataValue(12));
    EXPECT_EQ(game.settings["wardensUsedIn"].at(1)["level"], DataValue(5));
    EXPECT_EQ(count("cumulativeStars"), 1);
    EXPECT_EQ(game.settings["cumulativeScore"], DataValue("0"));
    EXPECT_EQ(game.settings["lastOpenLevelLPH"], DataValue(6));

    // A second strike on the still scoreless level keeps the best percentage and the extremes.
    game.settings["wardensAvailable"].set("packH", 1);
    LevelResult again = halloween(5, 12000);
    again.wardenBaitLaunched = true;
    const LevelOutcome second = recordLevelResult(game, again);
    EXPECT_EQ(second.previousWardenScore, 50);
    EXPECT_EQ(entry("LevelP5_517")["wardenScore"], DataValue(50));
    EXPECT_EQ(entry("LevelP5_517")["wardenScoreMax"], DataValue(30000));
    EXPECT_EQ(entry("LevelP5_517")["wardenScoreMin"], DataValue(12000));
    EXPECT_EQ(game.settings["wardensUsedIn"].listSize(), 2u);

    // A normal win gives back every use spent on this level.
    recordLevelResult(game, halloween(5, 64000));
    // Both records for this level are removed and both uses returned: the counter was down to 0
    // after the second strike and goes up to 2, more than the stock at the start.
    EXPECT_EQ(game.settings["wardensUsedIn"].listSize(), 0u);
    EXPECT_EQ(wardens(), 2);
    EXPECT_EQ(entry("LevelP5_517")["score"], DataValue(64000));
}

TEST_F(BookkeepingTest, ASkyWardenWinOnAScoredLevelSpendsNothing) {
    // The normal win comes first, so the level already has a score when the strike is launched.
    // That is what makes the strike free.
    recordLevelResult(game, halloween(5, 64000));
    LevelResult strike = halloween(5, 90000);
    strike.wardenBaitLaunched = true;
    recordLevelResult(game, strike);
    EXPECT_EQ(wardens(), 1);
    EXPECT_EQ(game.settings["wardensUsedIn"].listSize(), 0u);
    EXPECT_EQ(entry("LevelP5_517")["score"], DataValue(64000));
    // The strike counts as a run of 0 points, so it pulls the low score down from 64000 while the
    // best score stays.
    EXPECT_EQ(entry("LevelP5_517")["lowScore"], DataValue(0));
}

TEST_F(BookkeepingTest, AStrikeWithoutATargetCountsNothingAndSaysSoOnce) {
    // Without a target there is no percentage to work out. The result is 0, the missing target is
    // logged once for the whole recording, and the line showing the division is not written.
    game.data.starTable["LevelP5_517"].erase("wardenScore");
    LevelResult strike = halloween(5, 30000);
    strike.wardenBaitLaunched = true;
    const LevelOutcome out = recordLevelResult(game, strike);
    EXPECT_EQ(out.skyWardenScore, 0);
    EXPECT_EQ(entry("LevelP5_517")["wardenScore"], DataValue(0));
    EXPECT_EQ(p.logLinesWith("SkyWarden target"), 1);
    EXPECT_EQ(p.logLinesWith("skyWardenScore = "), 0);
}

TEST_F(BookkeepingTest, AStrikeFromASetWithoutACounterSpendsNone) {
    LevelResult strike = halloween(5, 30000);
    strike.wardenBaitLaunched = true;
    // With an empty counter name there is no stock to take from, so neither the packH counter nor
    // the list of used strikes may change.
    strike.wardenCounter.clear();
    recordLevelResult(game, strike);
    EXPECT_EQ(wardens(), 1);
    EXPECT_EQ(game.settings["wardensUsedIn"].listSize(), 0u);
}

TEST_F(BookkeepingTest, AWorldsLastLevelCompletesItOnce) {
    game.settings.set("lastOpenLevelLPH", 30);
    // Level 30 is place 15 of world 13. The saved theme13Completed flag decides whether a
    // completion is the first, so the second win still reports the last level but queues no
    // achievement.
    const LevelOutcome first = recordLevelResult(game, halloween(30, 100000));
    EXPECT_TRUE(first.lastLevelOfWorld);
    EXPECT_TRUE(first.firstWorldCompletion);
    EXPECT_EQ(first.pageToOpen, "levelComplete");
    EXPECT_EQ(game.settings["theme13Completed"], DataValue(true));
    EXPECT_EQ(p.queueNames(), (std::vector<std::string>{"Ominous Oinker"}));

    game.progress.achievementUnlockQueue.clear();
    const LevelOutcome again = recordLevelResult(game, halloween(30, 100000));
    EXPECT_TRUE(again.lastLevelOfWorld);
    EXPECT_FALSE(again.firstWorldCompletion);
    EXPECT_TRUE(p.queueNames().empty());
}

TEST_F(BookkeepingTest, TheEpisodesLastLevelOpensItsEndPage) {
    // Level 45 ends both world 14 and the episode, so the end page replaces the usual one. The
    // other levels have no entries here, hence no lead from there to the all-gold page.
    const LevelOutcome out = recordLevelResult(game, halloween(45, 90000));
    EXPECT_TRUE(out.firstWorldCompletion);
    EXPECT_EQ(out.pageToOpen, "gameFinishedLPH");
    EXPECT_FALSE(out.endPageLeadsToAllGold);
    EXPECT_EQ(p.queueNames(), (std::vector<std::string>{"Haunted Ham"}));
}

TEST_F(BookkeepingTest, TheGoldWinThatCompletesTheEpisodeGrantsThePumpkinOnce) {
    game.menu.goldenEggAchievedPage.items.push_back(MenuItem{"egg"});
    // Every level at gold but level 20, which is then won at gold.
    p.setHalloweenBest([&](const std::string& level) { return p.goldOf(level); });
    // LevelP5_390 is strip level 20 with gold at 100000. Lowered to 1000 it is the one level below
    // gold, so the next win completes the set.
    game.highscores["LevelP5_390"].set("score", 1000);
    // Keeps the open level from moving, so that a settings save further down can't come from that.
    game.settings.set("lastOpenLevelLPH", 46);
    const LevelOutcome out = recordLevelResult(game, halloween(20, 100000));
    EXPECT_TRUE(out.episodeAllGold);
    EXPECT_EQ(out.pageToOpen, "gameFinishedThreeStarsLPH");
    EXPECT_EQ(game.settings["threeStarsLPH"], DataValue(true));
    EXPECT_EQ(SettingsView(game.settings).goldenEggSlot("Level19"), 0);
    EXPECT_EQ(game.highscores["LevelGE_12"]["completed"], DataValue(false));
    EXPECT_EQ(game.menu.goldenEggAchievedPage.items[0].sprite, "GOLDEN_PUMPKIN");
    EXPECT_EQ(p.queueNames(), (std::vector<std::string>{"Halloween - Total Destruction"}));

    p.journal.clear();
    // The episode is still all gold, but the reward was given before: the usual page opens and the
    // settings are not saved again.
    const LevelOutcome later = recordLevelResult(game, halloween(20, 100000));
    EXPECT_TRUE(later.episodeAllGold);
    EXPECT_EQ(later.pageToOpen, "levelComplete");
    EXPECT_EQ(std::count(p.journal.begin(), p.journal.end(), "save settings.tbl"), 0);
}

TEST_F(BookkeepingTest, AllGoldOnTheLastLevelLeadsFromTheEndPage) {
    p.setHalloweenBest([&](const std::string& level) { return p.goldOf(level); });
    game.highscores.erase("LevelP5_396");
    // The same win ends the episode and completes the set. The end page takes the place of the
    // all-gold page, and endPageLeadsToAllGold carries the news on, while the golden-egg slot is
    // granted at once.
    const LevelOutcome out = recordLevelResult(game, halloween(45, p.goldOf("LevelP5_396")));
    EXPECT_EQ(out.pageToOpen, "gameFinishedLPH");
    EXPECT_TRUE(out.endPageLeadsToAllGold);
    EXPECT_EQ(SettingsView(game.settings).goldenEggSlot("Level19"), 0);
}

TEST_F(BookkeepingTest, AllGoldNeedsEveryLevelAtItsGold) {
    p.setHalloweenBest([&](const std::string& level) { return p.goldOf(level); });
    // A single point under gold on one level has to block the reward. Further down the same level
    // has no entry at all, which must block it as well and not be passed over.
    game.highscores["LevelP5_384"].set("score", p.goldOf("LevelP5_384") - 1);
    EXPECT_FALSE(recordLevelResult(game, halloween(1, 40000)).episodeAllGold);
    game.highscores.erase("LevelP5_384");
    EXPECT_FALSE(recordLevelResult(game, halloween(1, 40000)).episodeAllGold);
    EXPECT_FALSE(game.settings.has("threeStarsLPH"));
}

TEST_F(BookkeepingTest, AGoldenEggLevelEarnsItsStarOnlyAtGold) {
    DataValue slots = DataValue::table();
    slots.set("Level18", 1);
    game.settings.set("openGoldenEggLevels", slots);
    // The carried-over level number of 20 would move the open level from 17 to 21 if a golden-egg
    // win were treated like a strip win.
    game.settings.set("lastOpenLevelLPH", 17);
    const double gold = p.goldOf("LevelGE_13");

    // One point under gold is still a win and is counted in the totals, but the slot stays at
    // started.
    const LevelOutcome below = recordLevelResult(game, goldenEgg(gold - 1));
    EXPECT_FALSE(below.goldenEggStar);
    EXPECT_EQ(SettingsView(game.settings).goldenEggSlot("Level18"), 1);

    const LevelOutcome atGold = recordLevelResult(game, goldenEgg(gold));
    EXPECT_TRUE(atGold.goldenEggStar);
    EXPECT_FALSE(atGold.goldenEggStarCollectedBefore);
    EXPECT_EQ(SettingsView(game.settings).goldenEggSlot("Level18"), 2);
    // The slot is already at 2, so the third win reports the star as collected before. All three
    // wins count towards totalLevelsCompleted.
    EXPECT_TRUE(recordLevelResult(game, goldenEgg(gold)).goldenEggStarCollectedBefore);

    // The win counts, but opens no level of the episode and completes no world.
    EXPECT_EQ(count("totalLevelsCompleted"), 3);
    EXPECT_EQ(game.settings["lastOpenLevelLPH"], DataValue(17));
    EXPECT_EQ(p.analytics.events.back(), "Golden egg level completed | Level=LevelGE_13");
}

TEST_F(BookkeepingTest, AGoldenEggLevelOnItsPagesLastPlaceCompletesNoWorld) {
    LevelResult r = goldenEgg(60000);
    // The result's place is 18, so a page of 18 levels makes it the last place. On a strip level
    // that would complete the world; here neither the flag nor the end page may follow.
    r.levelsPerPage = 18;
    const LevelOutcome out = recordLevelResult(game, r);
    EXPECT_FALSE(out.lastLevelOfWorld);
    EXPECT_FALSE(game.settings.has("theme14Completed"));
    EXPECT_EQ(out.pageToOpen, "levelComplete");
}

TEST_F(BookkeepingTest, AGoldenEggLevelStartedFirstInARun) {
    // World and level number of -1 stand for a run in which no strip level was played before.
    // Neither may be used as a real number: the open level has to stay at 1.
    LevelResult won = goldenEgg(60000, -1);
    won.levelNumber = -1;
    const LevelOutcome out = recordLevelResult(game, won);
    EXPECT_FALSE(out.episodeAllGold);
    EXPECT_EQ(game.settings["lastOpenLevelLPH"], DataValue(1));

    LevelResult lost = goldenEgg(100, -1);
    lost.won = false;
    recordLevelResult(game, lost);
    EXPECT_EQ(p.analytics.events.back(), "Golden egg level failed | Level=LevelGE_13");
}

TEST_F(BookkeepingTest, ALevelWithoutAStarRowStillEnds) {
    LevelResult r = halloween(1, 5000);
    // Takes the place of strip level 1 under a name that has no star limits. The win is worth one
    // star for the run and for the best, and the missing row is logged once although both need it.
    r.levelName = "MyEditorLevel";
    const LevelOutcome out = recordLevelResult(game, r);
    EXPECT_EQ(out.runStars, 1);
    EXPECT_EQ(out.bestStars, 1);
    EXPECT_EQ(p.logLinesWith("no row for MyEditorLevel"), 1);
}

TEST_F(BookkeepingTest, StarTotalsQueueTheirAchievementsAtTheFront) {
    game.data.achievements = testing::everyAchievementName();
    // 60000 is below the silver limit of LevelP5_518, so each win adds one star: the first reaches
    // 749 and queues nothing, the second reaches 750 and puts Star Collector ahead of Woodpecker,
    // which was queued earlier.
    game.settings.set("cumulativeStars", 748);
    addToAchievementUnlockQueue(game, "Woodpecker");
    recordLevelResult(game, halloween(2, 60000));
    EXPECT_EQ(p.queueNames().front(), "Woodpecker");
    recordLevelResult(game, halloween(2, 60000));
    EXPECT_EQ(p.queueNames().front(), "Star Collector");

    // One more star makes 1500. The queue is emptied first, so the name found there comes from
    // this win alone.
    game.settings.set("cumulativeStars", 1499);
    game.progress.achievementUnlockQueue.clear();
    recordLevelResult(game, halloween(2, 60000));
    EXPECT_EQ(p.queueNames(), (std::vector<std::string>{"Star Gatherer"}));
}

TEST_F(BookkeepingTest, TheScoreTotalIsKeptAsTextBeyondThirtyTwoBits) {
    game.settings.set("cumulativeScore", "9000000000");
    // 9000000000 + 37000 = 9000037000 must come back digit for digit, so the text has to be read
    // and written as a 64-bit whole number.
    recordLevelResult(game, halloween(1, 37000));
    EXPECT_EQ(game.settings["cumulativeScore"], DataValue("9000037000"));
}

TEST_F(BookkeepingTest, ANewBestMarksTheBoardsWhileTheServiceIsAvailable) {
    game.progress.gameCenterEnabled = true;
    DataValue& boards = p.gameService.status()["leaderboards"];
    for (const char* id : {"1", "2", "3", "4"}) {
        boards[id].set("posted", true);
    }
    // Strip level 16 belongs to world 13, so its new best clears board 3 and the episode board 1.
    // Board 2 belongs to world 12 and keeps its mark.
    recordLevelResult(game, halloween(16, 90000));
    EXPECT_EQ(boards["3"]["posted"], DataValue(false));
    EXPECT_EQ(boards["1"]["posted"], DataValue(false));
    EXPECT_EQ(boards["2"]["posted"], DataValue(true));
}

TEST_F(BookkeepingTest, OtherDeviceModelsPostNoTotals) {
    GameData data = testing::shippedData();
    data.deviceModel = "android";
    // A separate game on changed data, with empty settings and not those of the fixture. The
    // result is recorded without the seeded totals, and no score may be posted.
    ProgressGame android(DataValue::table(), DataValue::table(), data);
    recordLevelResult(*android.game, halloween(1, 37000));
    EXPECT_TRUE(android.gameService.posts.empty());
}

} // namespace
} // namespace nf
