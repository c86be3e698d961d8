// Typed reads of the saved records: numbers that older saves keep as text, values of another kind
// that read as absent, 64-bit counters, and the entry a finished attempt makes sure of.
#include "progress/saved_records.h"

#include "base/data_file.h"

#include <gtest/gtest.h>

namespace nf {
namespace {

// Whole reads cut the fraction instead of rounding it, so 12.5 gives 12 whether it was stored as a
// number or as text. A null result stands for a value that reads as absent, which covers partly
// numeric text such as "12abc", the word "inf" and booleans.
TEST(SavedRecords, NumbersReadFromNumbersAndDecimalText) {
    struct Case {
        DataValue value;
        std::optional<double> number;
        std::optional<std::int64_t> whole;
    };
    // Two rows pin the limits of the types. 9007199254740993 is 2^53 + 1, which a double cannot
    // hold, so the number read gives ...992 while the whole read keeps the last digit and so must
    // not pass through a double. 1e300 is a fine double but far beyond 64 bits, so its whole read
    // is absent.
    const Case cases[] = {
        {DataValue(12.5), 12.5, 12},
        {DataValue("600"), 600, 600},
        {DataValue(" 42 "), 42, 42},
        {DataValue("12.5"), 12.5, 12},
        {DataValue("9007199254740993"), 9007199254740992.0, 9007199254740993LL},
        {DataValue("-3"), -3, -3},
        {DataValue("soon"), std::nullopt, std::nullopt},
        {DataValue(""), std::nullopt, std::nullopt},
        {DataValue("inf"), std::nullopt, std::nullopt},
        {DataValue("12abc"), std::nullopt, std::nullopt},
        {DataValue(true), std::nullopt, std::nullopt},
        {DataValue::table(), std::nullopt, std::nullopt},
        {DataValue(), std::nullopt, std::nullopt},
        {DataValue(1e300), 1e300, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(readNumber(c.value), c.number) << c.value.stringOr("?");
        EXPECT_EQ(readWholeNumber(c.value), c.whole) << c.value.stringOr("?");
    }
    // Flags are stricter than numbers: a stored boolean reads, while the text "true" and the
    // number 1 count as absent. A stored false has to come back as a value, or it would be
    // mistaken for a missing flag.
    EXPECT_EQ(readFlag(DataValue(false)), false);
    EXPECT_EQ(readFlag(DataValue("true")), std::nullopt);
    EXPECT_EQ(readFlag(DataValue(1)), std::nullopt);
}

TEST(SavedRecords, CountersGrowPastThirtyTwoBitsAndReplaceWhatDoesNotRead) {
    DataValue record = DataValue::table();
    // This is 2^32 - 1, the last value of an unsigned 32-bit counter, so adding one would wrap to
    // 0 in a narrower type.
    record.set("birdsShooted", 4294967295.0);
    record.set("pigsDestroyed", "lots");
    // The settings object works on this record itself and not on a copy, which is why the checks
    // below can look for its writes in record.
    SettingsRecord settings(record);
    EXPECT_EQ(settings.addToCount("birdsShooted", 1), 4294967296LL);
    EXPECT_EQ(record["birdsShooted"], DataValue(4294967296.0));
    // Text that does not read as a number counts as 0, just like the missing key on the next line,
    // so both additions end at 1.
    EXPECT_EQ(settings.addToCount("pigsDestroyed", 1), 1);
    EXPECT_EQ(settings.addToCount("woodBlocksDestroyed", 1), 1);
    // The total is stored as decimal digits in text, and count reads that text back to the same
    // 64-bit value.
    settings.setWholeText("cumulativeScore", 123456789012345LL);
    EXPECT_EQ(record["cumulativeScore"], DataValue("123456789012345"));
    EXPECT_EQ(settings.count("cumulativeScore"), 123456789012345LL);
}

TEST(SavedRecords, MapsOfAnotherKindReadAsAbsentUntilWritten) {
    DataValue record = DataValue::table();
    record.set("wardensAvailable", true);
    DataValue slots = DataValue::table();
    slots.set("Level1", 2);
    slots.set("Level2", "0");
    slots.set("Level3", 7);
    slots.set("Level4", true);
    record.set("openGoldenEggLevels", slots);
    SettingsRecord settings(record);
    EXPECT_EQ(settings.map("wardensAvailable"), nullptr);
    EXPECT_EQ(settings.mapCount("wardensAvailable", "packH"), std::nullopt);
    EXPECT_EQ(settings.goldenEggSlot("Level1"), 2);
    EXPECT_EQ(settings.goldenEggSlot("Level2"), 0);
    // Any other value an older edition stored means found, as the level loader has always read it.
    EXPECT_EQ(settings.goldenEggSlot("Level3"), 0);
    EXPECT_EQ(settings.goldenEggSlot("Level4"), 0);
    EXPECT_EQ(settings.goldenEggSlot("Level5"), std::nullopt);
    // The write replaces the stored true with a map. The missing count starts from 0 and is not
    // held at zero, so adding -1 leaves -1.
    EXPECT_EQ(settings.addToMapCount("wardensAvailable", "packH", -1), -1);
    EXPECT_EQ(settings.mapCount("wardensAvailable", "packH"), -1);
}

TEST(SavedRecords, AnEnsuredEntryHoldsAScoreAndKeepsTheRest) {
    DataValue highscores = DataValue::table();
    DataValue old = DataValue::table();
    old.set("completed", true);
    old.set("wardenScore", 80);
    highscores.set("LevelP5_515", old);
    highscores.set("LevelP5_518", "broken");
    DataValue scored = DataValue::table();
    scored.set("score", "1200");
    highscores.set("LevelP5_516", scored);

    // The returned entry is the completed one: its other fields are still there, and the next line
    // shows that just the missing score was filled in with 0.
    EXPECT_EQ(ensureHighscoreEntry(highscores, "LevelP5_515")["wardenScore"], DataValue(80));
    EXPECT_EQ(highscores["LevelP5_515"]["score"], DataValue(0));
    ensureHighscoreEntry(highscores, "LevelP5_518");
    ensureHighscoreEntry(highscores, "LevelP5_598");
    DataValue zero = DataValue::table();
    zero.set("score", 0);
    // An entry that is not a table and one that was absent end up the same, as a table holding
    // nothing but a zero score.
    EXPECT_EQ(highscores["LevelP5_518"], zero);
    EXPECT_EQ(highscores["LevelP5_598"], zero);
    // A score that is already there is left in its stored form, so the text "1200" is not turned
    // into a number even though score() reads it as 1200.
    ensureHighscoreEntry(highscores, "LevelP5_516");
    EXPECT_EQ(highscores["LevelP5_516"]["score"], DataValue("1200"));
    EXPECT_EQ(highscoreEntry(highscores, "LevelP5_516").score(), 1200);
    EXPECT_FALSE(highscoreEntry(highscores, "LevelP5_517").exists());
}

// Older editions stored scores with the fractions of their hits.
TEST(SavedRecords, AFractionalScoreReadsAndIsWrittenAsItsWholePart) {
    Result<DataValue> read = readDataFile(
        "highscores = { LevelP5_515 = { score = 102271.72, completed = true }, LevelP5_518 = { score = "
        "\"4999.5\" }, LevelP5_516 = { score = 1200 }, LevelP5_598 = { score = \"800\" } }",
        "fixture");
    // This has to stop the test on a failed parse, because the next line dereferences the value.
    ASSERT_TRUE(read) << read.error;
    DataValue highscores = (*read.value)["highscores"];
    // The fraction is cut: rounding would give 102272 here and 5000 for the text score below.
    EXPECT_EQ(highscoreEntry(highscores, "LevelP5_515").score(), 102271);
    EXPECT_EQ(highscoreEntry(highscores, "LevelP5_518").score(), 4999);

    // The result tells whether any entry was changed. The second call at the end finds no
    // fractions left and returns false.
    EXPECT_TRUE(wholeStoredScores(highscores));
    EXPECT_EQ(highscores["LevelP5_515"]["score"], DataValue(102271));
    EXPECT_EQ(highscores["LevelP5_515"]["completed"], DataValue(true));
    EXPECT_EQ(highscores["LevelP5_518"]["score"], DataValue(4999));
    // Whole scores stay as they were stored, text too.
    EXPECT_EQ(highscores["LevelP5_516"]["score"], DataValue(1200));
    EXPECT_EQ(highscores["LevelP5_598"]["score"], DataValue("800"));
    EXPECT_FALSE(wholeStoredScores(highscores));
}

} // namespace
} // namespace nf
