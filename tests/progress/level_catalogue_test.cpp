// The level catalogue, the group totals, the star rule at its limits, the SkyWarden percentage,
// the open rule of the Halloween strip and the shipped star-limit table.
#include "progress/level_catalogue.h"

#include "support/progress_game.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace nf {
namespace {

using testing::ProgressGame;

// A highscores entry with just the two fields the totals depend on: the score, and whether the
// level was won.
DataValue entry(double score, bool completed = true) {
    DataValue e = DataValue::table();
    e.set("score", score);
    e.set("completed", completed);
    return e;
}

// A group is a list of packs and each pack a list of level names. Lists count from 1, so the loop
// runs up to and including listSize; starting at 0 would miss the last pack.
int levelsIn(const DataValue& group) {
    int n = 0;
    for (std::size_t i = 1; i <= group.listSize(); ++i) {
        n += static_cast<int>(group.at(i).listSize());
    }
    return n;
}

TEST(LevelCatalogue, GroupsHoldTheirPacksInPlayOrder) {
    ProgressGame p;
    const ProgressState& s = p.game->progress;
    // The five group sizes add up to the full list: 63 + 42 + 45 + 45 + 45 = 240. Golden-egg
    // levels are not part of that sum.
    EXPECT_EQ(levelsIn(s.levelOrder_packBasic), 63);
    EXPECT_EQ(levelsIn(s.levelOrder_packOne), 42);
    EXPECT_EQ(levelsIn(s.levelOrder_packThree), 45);
    EXPECT_EQ(levelsIn(s.levelOrder_packFour), 45);
    EXPECT_EQ(levelsIn(s.levelOrder_packHalloween), 45);
    EXPECT_EQ(levelsIn(s.levelOrder_allLevels), 240);
    EXPECT_EQ(s.levelOrder["packs"].listSize(), 15u);

    EXPECT_EQ(halloweenLevelName(*p.game, 1), "LevelP5_515");
    // The strip numbers run through three worlds of 15 levels. Number 16 is the first of the
    // second world and 30 its last; 46 lies past the end and gives an empty name, so callers have
    // to check for that before using it as a key.
    EXPECT_EQ(halloweenLevelName(*p.game, 16), "LevelP5_383");
    EXPECT_EQ(halloweenLevelName(*p.game, 30), "LevelP5_393");
    EXPECT_EQ(halloweenLevelName(*p.game, 45), "LevelP5_396");
    EXPECT_EQ(halloweenLevelName(*p.game, 46), "");
    const DataValue& pack11 = s.levelOrder["pack11"];
    // The names do not run on without gaps: 475 is followed by 477. Code must take the next level
    // from the list and never by adding one to the name.
    EXPECT_EQ(pack11.at(13), DataValue("LevelP4_475"));
    EXPECT_EQ(pack11.at(14), DataValue("LevelP4_477"));
    const DataValue& eggs = s.levelOrder_goldenEggs;
    EXPECT_EQ(eggs.at(1), DataValue("LevelGE_4"));
    EXPECT_EQ(eggs.at(5), DataValue("LevelGE_5"));
    EXPECT_EQ(eggs.listSize(), 15u);
    // Slot numbers and content numbers do not rise together: slot 18 holds LevelGE_13 and slot 19
    // holds LevelGE_12. The mapping table is the one way from a slot to its level.
    EXPECT_EQ(s.goldenEggLevelMapping["Level18"], DataValue("LevelGE_13"));
    EXPECT_EQ(s.goldenEggLevelMapping["Level19"], DataValue("LevelGE_12"));
}

TEST(LevelCatalogue, PackNumbers) {
    ProgressGame p;
    EXPECT_EQ(getLevelPackNumber(*p.game, "LevelP5_380"), 14);
    EXPECT_EQ(getLevelPackNumber(*p.game, "LevelP5_515"), 12);
    EXPECT_EQ(getLevelPackNumber(*p.game, "LevelGE_13"), 15);
    EXPECT_EQ(getLevelPackNumber(*p.game, "Level81"), 3);
    EXPECT_EQ(getLevelPackNumber(*p.game, "MyEditorLevel"), std::nullopt);

    // A plain TestGame, on which buildLevelCatalogue is not called here. The lookup must then
    // answer nullopt, even for a level that has pack 14 once the catalogue is built.
    testing::TestGame unbuilt;
    EXPECT_EQ(getLevelPackNumber(*unbuilt.game, "LevelP5_380"), std::nullopt);
}

TEST(LevelTotals, EmptyHighscoresGiveNothingOfTheMaximum) {
    ProgressGame p;
    const ScoreAndStars totals =
        calculateTotalScoreAndStars(*p.game, p.game->progress.levelOrder_packHalloween);
    EXPECT_EQ(totals.score, 0);
    EXPECT_EQ(totals.stars, 0);
    // The maximum counts levels and not entries: 45 levels with 3 stars each give 135 before
    // anything has been played.
    EXPECT_EQ(totals.maxStars, 135);
}

TEST(LevelTotals, StarsOfCompletedEntriesAtTheLimits) {
    // LevelP5_515: silver 34000, gold 37000.
    struct Case {
        DataValue entry;
        int stars;
        std::int64_t score;
    };
    // Both limits are inclusive: 34000 earns the second star and 37000 the third, while one point
    // less stays a star lower. A completed entry at 0 earns no star, and an entry that is not
    // completed adds neither stars nor score, however high it is.
    const Case cases[] = {
        {entry(34000), 2, 34000},    {entry(37000), 3, 37000}, {entry(36999), 2, 36999},
        {entry(33999), 1, 33999},    {entry(1), 1, 1},         {entry(0), 0, 0},
        {entry(50000, false), 0, 0},
    };
    for (const Case& c : cases) {
        // A fresh game for each row, so the count of levels with an entry is 1 each time.
        ProgressGame p;
        p.game->highscores.set("LevelP5_515", c.entry);
        const ScoreAndStars totals =
            calculateTotalScoreAndStars(*p.game, p.game->progress.levelOrder_packHalloween);
        EXPECT_EQ(totals.stars, c.stars) << c.entry["score"].numberOr(-1);
        EXPECT_EQ(totals.score, c.score) << c.entry["score"].numberOr(-1);
        // Any entry counts as a level with an entry, completed or not.
        EXPECT_EQ(calculateTotalLevelsCompleted(*p.game, p.game->progress.levelOrder_packHalloween), 1);
    }
}

TEST(LevelTotals, ScoresAddUpBeyondThirtyTwoBits) {
    ProgressGame p;
    // One such score is already past the largest signed 32-bit value, 2147483647. The sum over 45
    // levels is 135000000000, which fits the 64-bit total.
    p.setHalloweenBest([](const std::string&) { return 3000000000.0; });
    const ScoreAndStars totals =
        calculateTotalScoreAndStars(*p.game, p.game->progress.levelOrder_packHalloween);
    EXPECT_EQ(totals.score, 45 * 3000000000LL);
    EXPECT_EQ(totals.stars, 135);
}

TEST(StarRule, WonRunsAtTheShippedLimits) {
    ProgressGame p;
    struct Case {
        const char* level;
        double score;
        int stars;
    };
    // The rule for a run just won differs from the rule for a stored score at zero: winning
    // LevelP5_590 with 0 points still earns one star. The golden-egg row checks that its gold
    // limit of 2000 is inclusive too.
    const Case cases[] = {
        {"LevelP5_515", 36999, 2}, {"LevelP5_515", 37000, 3}, {"LevelP5_590", 97999, 1},
        {"LevelP5_590", 98000, 2}, {"LevelP5_590", 0, 1},     {"LevelGE_15", 2000, 3},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(starsForWonRun(starLimitsFor(*p.game, c.level), c.score), c.stars)
            << c.level << " " << c.score;
    }
}

TEST(StarRule, ALevelWithoutARowEarnsOneStarAndSaysSoOnce) {
    ProgressGame p;
    // Without a row a win is worth one star at any score, and gold can't be reached. The three
    // lookups in this test must leave a single log line between them.
    EXPECT_EQ(starsForWonRun(starLimitsFor(*p.game, "MyEditorLevel"), 999999), 1);
    EXPECT_EQ(starsForScore(starLimitsFor(*p.game, "MyEditorLevel"), 0), 0);
    EXPECT_FALSE(reachesGold(starLimitsFor(*p.game, "MyEditorLevel"), 999999));
    EXPECT_EQ(p.logLinesWith("no row for MyEditorLevel"), 1);
}

TEST(StarRule, SkyWardenPercentages) {
    ProgressGame p;
    // A round target makes the boundaries easy to read.
    p.game->data.starTable["LevelP5_515"].set("wardenScore", 30000);
    struct Case {
        double score;
        int percent;
    };
    // The result is rounded down and capped: 29999 of 30000 gives 99, and 60000 gives 100 and not
    // 200. The 8700 row guards the order of the arithmetic: 8700 / 30000 is 0.29, and 0.29 * 100
    // in doubles falls just below 29, which would round down to 28.
    const Case cases[] = {{15000, 50}, {30000, 100}, {60000, 100}, {29999, 99}, {8700, 29}, {0, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(skyWardenPercentage(*p.game, "LevelP5_515", c.score), c.percent) << c.score;
    }
    EXPECT_EQ(p.logLinesWith("skyWardenScore"), 0);

    // No target, or a target of 0: 0 percent and one line each, never a number that is not finite.
    p.game->data.starTable["LevelP5_515"].erase("wardenScore");
    // Unlike the missing star row, a missing target is logged on each call, so the two calls below
    // add up to two lines.
    EXPECT_EQ(skyWardenPercentage(*p.game, "LevelP5_515", 50000), 0);
    p.game->data.starTable["LevelP5_515"].set("wardenScore", 0);
    EXPECT_EQ(skyWardenPercentage(*p.game, "LevelP5_515", 50000), 0);
    EXPECT_EQ(p.logLinesWith("no SkyWarden target for LevelP5_515"), 2);
}

TEST(OpenRule, LevelsUpToTheOpenLevelAndThoseWithAnEntry) {
    ProgressGame p;
    p.game->settings.set("lastOpenLevelLPH", 1);
    // An empty table is enough to open level 7. What counts is that an entry exists, not what it
    // holds, and levels 2 to 6 stay closed.
    p.game->highscores.set(halloweenLevelName(*p.game, 7), DataValue::table());
    std::vector<int> open;
    for (int n = 1; n <= 45; ++n) {
        if (isHalloweenLevelOpen(*p.game, n)) {
            open.push_back(n);
        }
    }
    EXPECT_EQ(open, (std::vector<int>{1, 7}));
    // Winning level 45 moves the open level to 46, one past the strip, so the rule has to cope
    // with a value that names no level.
    p.game->settings.set("lastOpenLevelLPH", 46);
    EXPECT_TRUE(isHalloweenLevelOpen(*p.game, 45));
}

TEST(ShippedStarLimits, HoldsTheGivenRowsExactly) {
    const DataValue& table = testing::shippedData().starTable;
    struct Row {
        const char* level;
        double silver;
        double gold;
    };
    const Row given[] = {
        {"LevelP5_515", 34000, 37000},  {"LevelP5_518", 67000, 75000},  {"LevelP5_516", 67000, 75000},
        {"LevelP5_598", 55000, 61000},  {"LevelP5_517", 63000, 67000},  {"LevelP5_597", 60000, 67000},
        {"LevelP5_589", 73000, 80000},  {"LevelP5_590", 98000, 105000}, {"LevelP5_591", 88000, 98000},
        {"LevelP5_592", 90000, 99000},  {"LevelP5_593", 95000, 103000}, {"LevelP5_594", 68000, 75000},
        {"LevelP5_595", 82000, 90000},  {"LevelP5_523", 78000, 85000},  {"LevelP5_596", 70000, 80000},
        {"LevelP5_383", 83000, 92000},  {"LevelP5_389", 80000, 90000},  {"LevelP5_411", 68000, 75000},
        {"LevelP5_407", 73000, 80000},  {"LevelP5_390", 93000, 100000}, {"LevelP5_398", 75000, 84000},
        {"LevelP5_414", 85000, 95000},  {"LevelP5_506", 75000, 83000},  {"LevelP5_416", 45000, 53000},
        {"LevelP5_388", 67000, 74000},  {"LevelP5_395", 86000, 93000},  {"LevelP5_513", 90000, 100000},
        {"LevelP5_399", 57000, 67000},  {"LevelP5_379", 90000, 100000}, {"LevelP5_393", 95000, 105000},
        {"LevelP5_381", 90000, 100000}, {"LevelP5_380", 75000, 84000},  {"LevelP5_392", 90000, 100000},
        {"LevelP5_404", 39000, 45000},  {"LevelP5_406", 65000, 70000},  {"LevelP5_387", 88000, 95000},
        {"LevelP5_409", 80000, 85000},  {"LevelP5_391", 80000, 90000},  {"LevelGE_15", 1000, 2000},
    };
    for (const Row& row : given) {
        EXPECT_EQ(table[row.level]["silverScore"], DataValue(row.silver)) << row.level;
        EXPECT_EQ(table[row.level]["goldScore"], DataValue(row.gold)) << row.level;
        // The provisional field must be absent from these rows, whatever its value would be.
        EXPECT_FALSE(table[row.level].has("provisional")) << row.level;
    }
}

TEST(ShippedStarLimits, EveryLevelTheGameCanStartHasAUsableRow) {
    ProgressGame p;
    std::vector<std::string> levels;
    for (int n = 1; n <= 45; ++n) {
        levels.push_back(halloweenLevelName(*p.game, n));
    }
    const DataValue& eggs = p.game->progress.levelOrder_goldenEggs;
    for (std::size_t i = 1; i <= eggs.listSize(); ++i) {
        // Each name is dereferenced without a check, so the golden-egg list has to hold nothing
        // but strings.
        levels.push_back(*eggs.at(i).string());
    }
    // 45 strip levels and 15 golden-egg levels. Checking the number first keeps the loop below
    // from passing on a shortened list.
    ASSERT_EQ(levels.size(), 60u);
    for (const std::string& level : levels) {
        const std::optional<StarLimits> row = starLimitsFor(*p.game, level);
        ASSERT_TRUE(row && row->silverScore && row->goldScore) << level;
        EXPECT_LT(*row->silverScore, *row->goldScore) << level;
        // A match at position 0 means the name starts with this prefix. Only the strip levels need
        // a SkyWarden target; golden-egg levels are checked for their two star limits alone.
        if (level.rfind("LevelP5_", 0) == 0) {
            ASSERT_TRUE(row->wardenScore) << level;
            EXPECT_GT(*row->wardenScore, 0) << level;
        }
    }
    EXPECT_EQ(p.logLinesWith("no row"), 0);
}

// An imported older save can hold any catalogue level; its stars and all-gold flags need a row.
TEST(ShippedStarLimits, EveryCatalogueLevelHasARowAndTheUnshippedOnesFollowTheirPlace) {
    ProgressGame p;
    // Pack 15 is left out: it holds the golden-egg levels, whose rows the test above checks.
    for (int pack = 1; pack <= 14; ++pack) {
        const DataValue& names = p.game->progress.levelOrder["pack" + std::to_string(pack)];
        // An empty or missing pack would skip the inner loop and pass without checking anything.
        ASSERT_GT(names.listSize(), 0u) << pack;
        for (std::size_t i = 1; i <= names.listSize(); ++i) {
            const std::string level = *names.at(i).string();
            const std::optional<StarLimits> row = starLimitsFor(*p.game, level);
            ASSERT_TRUE(row && row->silverScore && row->goldScore) << level;
            EXPECT_LT(*row->silverScore, *row->goldScore) << level;
            // Packs 12 to 14 are the Halloween worlds and have limits of their own. In the others
            // gold grows by 4000 with each place, and silver is nine tenths of it, rounded down to
            // a full thousand. At place 2 gold is 34000, nine tenths are 30600, and silver is
            // 30000.
            if (pack <= 11) {
                const double gold = 30000 + 4000.0 * static_cast<double>(i - 1);
                EXPECT_EQ(*row->goldScore, gold) << level;
                EXPECT_EQ(*row->silverScore, std::floor(0.9 * gold / 1000) * 1000) << level;
            }
        }
    }
    EXPECT_EQ(p.logLinesWith("no row"), 0);
}

} // namespace
} // namespace nf
