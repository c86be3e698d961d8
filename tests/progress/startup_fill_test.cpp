// The start-up fill and migration over a table of old and odd saves, saves that are missing or
// broken on disk, and the play-time fold with its change of type.
#include "frame/startup.h"
#include "progress/initialize_menu.h"

#include "base/data_file.h"
#include "platform/common/file_save_store.h"
#include "platform/temp_folder.h"
#include "support/progress_game.h"

#include <gtest/gtest.h>

#include <functional>

namespace nf {
namespace {

using testing::ProgressGame;

// A fixture that does not parse fails the test here but still yields an empty table, so the caller
// goes on without touching a missing value.
DataValue parse(const std::string& text) {
    Result<DataValue> top = readDataFile(text, "fixture");
    EXPECT_TRUE(top.ok()) << top.error;
    return top.ok() ? *top.value : DataValue::table();
}

// A record from a few lines of the save syntax ("a = 1  b = { }").
DataValue record(const std::string& text) {
    return parse(text);
}

// Builds the map in which each given key counts 1, the default that the fill gives to both the
// selection pages and the available wardens.
DataValue ones(std::initializer_list<const char*> keys) {
    DataValue map = DataValue::table();
    for (const char* key : keys) {
        map.set(key, 1);
    }
    return map;
}

TEST(StartUpFill, AFirstStartGetsEveryDefault) {
    ProgressGame p;
    initializeMenu(*p.game);
    // These are the settings as they were saved, not the live ones in the game, so the checks
    // below prove that the defaults reached the store.
    const DataValue& s = p.saves.files["settings.tbl"];
    // The whole fill ends in one save of the settings, and a first start writes no highscores.
    EXPECT_EQ(p.journal, (std::vector<std::string>{"save settings.tbl"}));
    EXPECT_EQ(s["audioEnabled"], DataValue(true));
    EXPECT_EQ(s["appleShot"], DataValue(false));
    EXPECT_EQ(s["bullsEye"], DataValue(false));
    EXPECT_EQ(s["cumulativeStars"], DataValue(0));
    EXPECT_EQ(s["totalLevelsCompleted"], DataValue(0));
    // The score total starts out as text, unlike the counters around it, which start as numbers.
    EXPECT_EQ(s["cumulativeScore"], DataValue("0"));
    EXPECT_EQ(s["gameRestarted"], DataValue(0));
    EXPECT_EQ(s["birdsShooted"], DataValue(0));
    for (const char* open :
         {"lastOpenLevel", "lastOpenLevelLP2", "lastOpenLevelLP3", "lastOpenLevelLP4", "lastOpenLevelLPH"}) {
        EXPECT_EQ(s[open], DataValue(1)) << open;
    }
    for (const char* flag :
         {"theme1Completed", "gameCompleted", "theme14Completed", "threeStars", "threeStarsLPH"}) {
        // Completion and all-gold flags that have not been earned stay absent; the fill does not
        // store them as false.
        EXPECT_FALSE(s.has(flag)) << flag;
    }
    EXPECT_EQ(s["currentLevelSelectionPages"],
              ones({"basic", "extra", "pack3", "pack4", "goldeneggs", "packH"}));
    EXPECT_EQ(s["wardensAvailable"], ones({"basic", "extra", "pack3", "pack4", "packH"}));
    EXPECT_EQ(s["wardensUsedIn"], DataValue::table());
    EXPECT_EQ(s["openGoldenEggLevels"], DataValue::table());
    EXPECT_EQ(s["selectedEpisode"], DataValue(1));
    EXPECT_EQ(s["tutorials"], DataValue::table());
    // The start being made is already counted here, while no play time has been banked yet that an
    // average could be taken from.
    EXPECT_EQ(s["gameStarts"], DataValue(1));
    EXPECT_FALSE(s.has("averagePlaytime"));
    EXPECT_FALSE(p.game->progress.levelOrder_allLevels.isNil());
}

// One old or odd save: its records before the fill and what the filled settings must then hold.
struct SaveCase {
    // The name is more than a trace label: the test body picks out the all-gold row by comparing
    // this text, so renaming that row means changing the comparison too.
    const char* name;
    const char* settings;
    const char* highscores;
    // Runs after initializeMenu on the saved settings file, not on the live settings.
    std::function<void(const DataValue& settings)> check;
};

const SaveCase kSaves[] = {
    {"second start averages the play time", "playtime = 600 gameStarts = 1", "",
     [](const DataValue& s) {
         // The average divides by the starts counted before this one: 600 / 1 gives "600", and
         // gameStarts goes up to 2 afterwards. Dividing by the new count would give 300.
         EXPECT_EQ(s["averagePlaytime"], DataValue("600"));
         EXPECT_EQ(s["gameStarts"], DataValue(2));
     }},
    {"play time banked as text", "playtime = \"1000\" gameStarts = 4", "",
     [](const DataValue& s) {
         // The total is read from its text form, 1000 / 4 = 250, and stays stored as it was.
         EXPECT_EQ(s["averagePlaytime"], DataValue("250"));
         EXPECT_EQ(s["playtime"], DataValue("1000"));
     }},
    {"the last Halloween level won derives its world flag and opens the episode's end",
     "lastOpenLevelLPH = 30", "LevelP5_396 = { score = 96000, completed = true }",
     [](const DataValue& s) {
         // This level sets the flag of its own world alone; the world before it gets none,
         // although the episode's open level jumps from 30 to 46.
         EXPECT_EQ(s["theme14Completed"], DataValue(true));
         EXPECT_FALSE(s.has("theme13Completed"));
         EXPECT_EQ(s["lastOpenLevelLPH"], DataValue(46));
         // Halloween wins are not part of the seeded totals.
         EXPECT_EQ(s["cumulativeStars"], DataValue(0));
     }},
    // A kill between the two saves of a won level's end leaves the win without its open level.
    {"a win whose open level was never saved opens the next level", "lastOpenLevelLPH = 1",
     "LevelP5_515 = { score = 35000, completed = true } LevelP5_518 = { score = 0 }",
     [](const DataValue& s) { EXPECT_EQ(s["lastOpenLevelLPH"], DataValue(2)); }},
    {"the highest level won counts, a lost attempt does not", "lastOpenLevelLPH = 3",
     "LevelP5_515 = { completed = true } LevelP5_589 = { score = 0, completed = true } "
     "LevelP5_590 = { score = 0 }",
     [](const DataValue& s) { EXPECT_EQ(s["lastOpenLevelLPH"], DataValue(8)); }},
    {"an open level past the wins is never lowered", "lastOpenLevelLPH = \"30\"",
     "LevelP5_515 = { completed = true } LevelP5_383 = { completed = true }",
     [](const DataValue& s) { EXPECT_EQ(s["lastOpenLevelLPH"], DataValue("30")); }},
    {"episode 1 finished opens its levels", "", "Level81 = { score = 40000, completed = true }",
     [](const DataValue& s) {
         // The save has no totals, so they are seeded from the highscores: one completed level,
         // the one star its score earns, and 40000 points as text. The win also sets the episode's
         // flag and raises the open level to 64.
         EXPECT_EQ(s["gameCompleted"], DataValue(true));
         EXPECT_EQ(s["lastOpenLevel"], DataValue(64));
         EXPECT_EQ(s["totalLevelsCompleted"], DataValue(1));
         EXPECT_EQ(s["cumulativeStars"], DataValue(1));
         EXPECT_EQ(s["cumulativeScore"], DataValue("40000"));
     }},
    {"a finished episode keeps its open level", "gameCompleted = true lastOpenLevel = 12",
     "Level81 = { score = 40000, completed = true }",
     [](const DataValue& s) { EXPECT_EQ(s["lastOpenLevel"], DataValue(12)); }},
    {"episodes 2 and 3 finished", "", "LevelP2_90 = { completed = true } LevelP3_313 = { completed = true }",
     [](const DataValue& s) {
         // The completed mark is enough to derive both flags and open levels, since neither entry
         // holds a score.
         EXPECT_EQ(s["theme5Completed"], DataValue(true));
         EXPECT_EQ(s["lastOpenLevelLP2"], DataValue(43));
         EXPECT_EQ(s["theme8Completed"], DataValue(true));
         EXPECT_EQ(s["lastOpenLevelLP3"], DataValue(46));
     }},
    {"slots rebuilt from the contents' entries", "",
     "SOUNDBOARD1 = { completed = true } LevelGE_4 = { completed = false, score = 0 }",
     [](const DataValue& s) {
         // A completed entry gives slot state 1 and an entry that is present but not completed
         // gives 2. Levels without an entry get no slot.
         DataValue expected = DataValue::table();
         expected.set("Level1", 1);
         expected.set("Level4", 2);
         EXPECT_EQ(s["openGoldenEggLevels"], expected);
     }},
    {"an empty slot map is not rebuilt", "openGoldenEggLevels = { }", "SOUNDBOARD1 = { completed = true }",
     [](const DataValue& s) { EXPECT_EQ(s["openGoldenEggLevels"], DataValue::table()); }},
    {"a pager with packH keeps the SkyWarden uses as stored",
     "currentLevelSelectionPages = { basic = 2, extra = 1, pack3 = 1, pack4 = 1, goldeneggs = 1, packH = 3 } "
     "wardensAvailable = { basic = 0, extra = 1, pack3 = 1, pack4 = 1, packH = 0 }",
     "",
     [](const DataValue& s) {
         // A stored 0 is a real count and not a missing one, so used-up wardens must not be topped
         // up to the default of 1.
         EXPECT_EQ(s["wardensAvailable"]["packH"], DataValue(0));
         EXPECT_EQ(s["wardensAvailable"]["basic"], DataValue(0));
         EXPECT_EQ(s["currentLevelSelectionPages"]["packH"], DataValue(3));
     }},
    {"each missing key is filled on its own",
     "currentLevelSelectionPages = { basic = 4 } wardensAvailable = { packH = 0 }", "",
     [](const DataValue& s) {
         EXPECT_EQ(s["currentLevelSelectionPages"]["basic"], DataValue(4));
         EXPECT_EQ(s["currentLevelSelectionPages"]["packH"], DataValue(1));
         EXPECT_EQ(s["currentLevelSelectionPages"]["extra"], DataValue(1));
         // Spent before the pager knew the Halloween strip: the use stays spent.
         EXPECT_EQ(s["wardensAvailable"]["packH"], DataValue(0));
         EXPECT_EQ(s["wardensAvailable"]["basic"], DataValue(1));
     }},
    {"fields of another kind take their defaults",
     "lastOpenLevelLPH = \"soon\" wardensAvailable = true tutorials = 5 cumulativeScore = { } gameStarts = "
     "false "
     "audioEnabled = 0",
     "",
     [](const DataValue& s) {
         // Each of these values fails its typed read and is treated as absent. For gameStarts that
         // means counting from 0, so this start makes it 1, and the number 0 in audioEnabled is
         // not taken for false.
         EXPECT_EQ(s["lastOpenLevelLPH"], DataValue(1));
         EXPECT_EQ(s["wardensAvailable"], ones({"basic", "extra", "pack3", "pack4", "packH"}));
         EXPECT_EQ(s["tutorials"], DataValue::table());
         EXPECT_EQ(s["cumulativeScore"], DataValue("0"));
         EXPECT_EQ(s["gameStarts"], DataValue(1));
         EXPECT_EQ(s["audioEnabled"], DataValue(true));
     }},
    {"fields that read well are kept whatever the edition wrote",
     "cumulativeScore = \"123456789012345678\" lastOpenLevelLPH = \"12\" cumulativeStars = 3 audioEnabled = "
     "false "
     "tutorials = { BIRD_BLUE = true } wardensUsedIn = { { world = 12, level = 3 } }",
     "",
     [](const DataValue& s) {
         // This total has 18 digits, more than a double can hold exactly, so passing it through a
         // number on the way would change its last digits.
         EXPECT_EQ(s["cumulativeScore"], DataValue("123456789012345678"));
         EXPECT_EQ(s["lastOpenLevelLPH"], DataValue("12"));
         EXPECT_EQ(s["cumulativeStars"], DataValue(3));
         EXPECT_EQ(s["audioEnabled"], DataValue(false));
         EXPECT_EQ(s["tutorials"]["BIRD_BLUE"], DataValue(true));
         // Lists in the save syntax are indexed from 1, so this is the first and sole use on
         // record.
         EXPECT_EQ(s["wardensUsedIn"].at(1)["level"], DataValue(3));
     }},
    {"fields this version does not know survive", "futureOption = { colour = \"teal\" } lpHStarted = true",
     "",
     [](const DataValue& s) {
         // The fill works on the loaded record and writes it back whole, so keys it has no default
         // for must come through unchanged.
         EXPECT_EQ(s["futureOption"]["colour"], DataValue("teal"));
         EXPECT_EQ(s["lpHStarted"], DataValue(true));
     }},
    {"a Halloween episode at all gold", "", "",
     [](const DataValue& s) {
         // The row's own texts hold no scores; the test body sets gold scores for this row before
         // the fill runs.
         EXPECT_EQ(s["threeStarsLPH"], DataValue(true));
         // The pumpkin level's slot, as the win that earns the flag grants it.
         EXPECT_EQ(s["openGoldenEggLevels"]["Level19"], DataValue(0));
     }},
    {"an all-gold flag without its slot gets the slot, one with it keeps its state",
     "threeStarsLPH = true threeStarsLP2 = true openGoldenEggLevels = { Level7 = 2 }", "",
     [](const DataValue& s) {
         // The two flags take different paths: threeStarsLPH has no slot yet and gains Level19 in
         // state 0, while the slot that belongs to threeStarsLP2, Level7, is already there and
         // keeps its 2.
         EXPECT_EQ(s["openGoldenEggLevels"]["Level19"], DataValue(0));
         EXPECT_EQ(s["openGoldenEggLevels"]["Level7"], DataValue(2));
     }},
    {"odd slot values are written back as the found state they read as",
     "openGoldenEggLevels = { Level1 = true, Level2 = 7, Level3 = 2, Level4 = \"1\", Level5 = 1.5 }", "",
     [](const DataValue& s) {
         const DataValue& slots = s["openGoldenEggLevels"];
         EXPECT_EQ(slots["Level1"], DataValue(0));
         EXPECT_EQ(slots["Level2"], DataValue(0));
         EXPECT_EQ(slots["Level3"], DataValue(2));
         EXPECT_EQ(slots["Level4"], DataValue(1));
         // A fraction is an odd value here and becomes 0. It is not cut to 1 as in the other whole
         // reads, which would turn a found slot into a completed one.
         EXPECT_EQ(slots["Level5"], DataValue(0));
     }},
};

TEST(StartUpFill, OldAndOddSavesStartCleanly) {
    for (const SaveCase& c : kSaves) {
        SCOPED_TRACE(c.name);
        ProgressGame p(record(c.settings), record(c.highscores));
        // Gold scores depend on the level, so they are asked from goldOf instead of being written
        // into the row. They have to be in place before initializeMenu, which derives the flag
        // from them.
        if (std::string(c.name) == "a Halloween episode at all gold") {
            p.setHalloweenBest([&](const std::string& level) { return p.goldOf(level); });
        }
        initializeMenu(*p.game);
        c.check(p.saves.files["settings.tbl"]);
        // Whatever the save held, every field the other parts read is there to read.
        const DataValue& s = p.game->settings;
        EXPECT_TRUE(s["wardensAvailable"].isTable());
        EXPECT_TRUE(s["currentLevelSelectionPages"].isTable());
        EXPECT_TRUE(s["openGoldenEggLevels"].isTable());
        EXPECT_TRUE(s["tutorials"].isTable());
        EXPECT_TRUE(s["wardensUsedIn"].isTable());
        // None of the rows holds a fractional score, so the fill has no reason to write the
        // highscores back.
        EXPECT_EQ(std::count(p.journal.begin(), p.journal.end(), "save highscores.tbl"), 0);
    }
}

TEST(StartUpFill, FractionalScoresOfAnOlderSaveAreWrittenBackWhole) {
    ProgressGame p(record(""), record("LevelP5_515 = { score = 35000.8, completed = true }"));
    initializeMenu(*p.game);
    // The score is cut to 35000, not rounded up to 35001, and the rest of the entry is saved along
    // with it.
    EXPECT_EQ(p.saves.files["highscores.tbl"]["LevelP5_515"]["score"], DataValue(35000));
    EXPECT_EQ(p.saves.files["highscores.tbl"]["LevelP5_515"]["completed"], DataValue(true));
}

TEST(StartUpFill, AWrongKindIsLoggedOnce) {
    ProgressGame p(record("tutorials = 5"));
    initializeMenu(*p.game);
    EXPECT_EQ(p.logLinesWith("tutorials holds a value of another kind"), 1);
}

TEST(StartUpFill, TestersGetEveryLevelOpen) {
    ProgressGame p;
    // This must be set before the fill runs, as initializeMenu is what opens the levels.
    p.game->config.releaseBuild = false;
    initializeMenu(*p.game);
    // The live settings show the opened levels, while the saved file checked below still holds the
    // filled default of 1, so the opening comes after the save.
    EXPECT_EQ(p.game->settings["lastOpenLevelLPH"], DataValue(200));
    EXPECT_EQ(p.game->settings["gameCompleted"], DataValue(true));
    // Written at the next save moment, not by the fill's own save.
    EXPECT_EQ(p.saves.files["settings.tbl"]["lastOpenLevelLPH"], DataValue(1));
}

// Save files on disk that are missing, broken or hold another kind start like a first start (or
// from their backup) and leave a readable settings file behind.
TEST(StartUpFill, MissingAndBrokenFilesOnDisk) {
    struct Case {
        const char* name;
        const char* settingsFile; // null: no file
        const char* backupFile;
        // The expected gameStarts after this start. A readable backup with 7 leads to 8, while the
        // cut-off file leads to 1 and not 5, because nothing is salvaged from the part before the
        // break.
        std::int64_t starts;
    };
    const Case cases[] = {
        {"missing", nullptr, nullptr, 1},
        {"cut off", "settings = { gameStarts = 4, audioEnabled = fa", nullptr, 1},
        {"not a record", "settings = 12", nullptr, 1},
        {"empty", "", nullptr, 1},
        {"broken with a good backup", "settings = {", "settings = { gameStarts = 7 }", 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempFolder folder;
        // The null check keeps a missing file apart from the row with empty text, which does
        // create a file.
        if (c.settingsFile) {
            test::writeText(folder / "settings.tbl", c.settingsFile);
        }
        if (c.backupFile) {
            test::writeText(folder / "settings.tbl.bak", c.backupFile);
        }
        // Declared before the game, which keeps a pointer to it, so that it is destroyed after the
        // game.
        FileSaveStore store(folder.path(), {});
        // Both records are loaded through the real store, and the callback makes the game save to
        // that same store, so the fill's save ends up in the temporary folder.
        testing::TestGame t(testing::shippedData(), store.load("settings.tbl"), store.load("highscores.tbl"),
                            [&](Services& s, testing::TestServices&) { s.saves = &store; });
        Game& game = *t.game;
        initializeMenu(game);

        // A second store reads the file afresh, so the checks rest on what reached the disk and
        // not on anything the first store may hold.
        FileSaveStore reader(folder.path(), {});
        const DataValue saved = reader.load("settings.tbl");
        EXPECT_EQ(SettingsView(saved).whole("gameStarts"), c.starts);
        EXPECT_EQ(saved["lastOpenLevelLPH"], DataValue(1));
        EXPECT_TRUE(saved["wardensAvailable"].isTable());
        // Starting without highscores must not leave an empty highscores file behind.
        EXPECT_FALSE(test::exists(folder / "highscores.tbl"));
    }
}

TEST(PlayTimeFold, FirstANumberThenWholeSecondsAsText) {
    ProgressGame p;
    Game& game = *p.game;
    game.frame.playtimeCounter = 12.5;
    calculatePlaytime(game);
    // With no total stored before, the counter is taken over as a plain number, fraction included.
    EXPECT_EQ(game.settings["playtime"], DataValue(12.5));
    // The counter is emptied by the fold, otherwise the next call would add the same seconds
    // again.
    EXPECT_EQ(game.frame.playtimeCounter, 0.0);
    game.frame.playtimeCounter = 10.2;
    calculatePlaytime(game);
    // From the second fold on, the sum is rounded and stored as text: 12.5 + 10.2 = 22.7 gives
    // "23". The next fold reads that text back and adds 1 to reach "24".
    EXPECT_EQ(game.settings["playtime"], DataValue("23"));
    game.frame.playtimeCounter = 1.0;
    calculatePlaytime(game);
    EXPECT_EQ(game.settings["playtime"], DataValue("24"));
}

TEST(PlayTimeFold, AnAbsentCounterAndAnUnreadableTotal) {
    ProgressGame p(record("playtime = { }"));
    Game& game = *p.game;
    calculatePlaytime(game);
    // A table does not read as a number, so the old total counts as absent and a plain 0 takes its
    // place.
    EXPECT_EQ(game.settings["playtime"], DataValue(0));
    // This total lies beyond a signed 32-bit integer, which ends at 2147483647. Adding 0.4 leaves
    // it unchanged, so the fold rounds to the nearest second and not upwards.
    game.settings.set("playtime", "3000000000");
    game.frame.playtimeCounter = 0.4;
    calculatePlaytime(game);
    EXPECT_EQ(game.settings["playtime"], DataValue("3000000000"));
}

} // namespace
} // namespace nf
