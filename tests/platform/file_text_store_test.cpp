// Tests of the text store: lookups in several groups, keys coming back unchanged, and files
// that are missing or broken.
#include "platform/common/file_text_store.h"

#include "platform/temp_folder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace nf {
namespace {

// Each test gets a new object of this class, so it starts with no groups loaded and an empty log.
// The callback holds only this and reaches logLines when it runs; logLines is built after store,
// so the callback may run only once the fixture is complete.
class TextStoreFiles : public ::testing::Test {
protected:
    FileTextStore store{[this](std::string_view line) { logLines.emplace_back(line); }};
    std::vector<std::string> logLines;
    test::TempFolder folder;
};

TEST_F(TextStoreFiles, LooksUpByGroupAndKeyAndGivesEveryOtherTextBackUnchanged) {
    test::writeText(folder / "TEXTS_BASIC.dat",
                    "TEXTS_BASIC = {\n  MI_PLAY = \"Play\",\n  FONT_BASIC = \"FONT_BASIC\",\n"
                    "  LEVELS = 21,\n  EMPTY = \"\",\n}\nTEXTS_EXTRA = { MI_PLAY = \"Go\" }\n");
    ASSERT_TRUE(store.loadGroups(folder / "TEXTS_BASIC.dat"));
    EXPECT_TRUE(logLines.empty());

    // The same key gives different texts in two groups, a number comes back as text, and an empty
    // text stays empty instead of falling back to its key. An unknown key or an unknown group
    // gives the key itself.
    const struct {
        const char* group;
        const char* key;
        const char* text;
    } cases[] = {
        {"TEXTS_BASIC", "MI_PLAY", "Play"},
        {"TEXTS_EXTRA", "MI_PLAY", "Go"},
        {"TEXTS_BASIC", "FONT_BASIC", "FONT_BASIC"},
        {"TEXTS_BASIC", "LEVELS", "21"},
        {"TEXTS_BASIC", "EMPTY", ""},
        {"TEXTS_BASIC", "Score: 100", "Score: 100"},
        {"TEXTS_BASIC", "", ""},
        {"TEXTS_NONE", "MI_PLAY", "MI_PLAY"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(store.text(c.group, c.key), c.text) << c.group << " / " << c.key;
    }
}

TEST_F(TextStoreFiles, LoadingAgainReplacesThatGroupOnly) {
    test::writeText(folder / "a.dat", "A = { K = \"one\", L = \"el\" }\nB = { K = \"bee\" }\n");
    test::writeText(folder / "b.dat", "A = { K = \"two\" }\n");
    ASSERT_TRUE(store.loadGroups(folder / "a.dat"));
    ASSERT_TRUE(store.loadGroups(folder / "b.dat"));
    EXPECT_EQ(store.text("A", "K"), "two");
    // The group is replaced whole, not merged: L was only in the first file, so it now falls back
    // to its key. Group B is not named in the second file and stays.
    EXPECT_EQ(store.text("A", "L"), "L");
    EXPECT_EQ(store.text("B", "K"), "bee");
}

TEST_F(TextStoreFiles, AMissingOrBrokenFileIsLoggedOnceAndKeysComeBackUnchanged) {
    test::writeText(folder / "good.dat", "TEXTS_BASIC = { MI_PLAY = \"Play\" }\n");
    ASSERT_TRUE(store.loadGroups(folder / "good.dat"));
    const struct {
        const char* name;
        const char* content; // null: no file
    } cases[] = {
        {"missing.dat", nullptr},
        {"broken.dat", "TEXTS_BASIC = { MI_PLAY = \"Play\"\n"},
        {"nogroup.dat", "version = 3\n"},
    };
    for (const auto& c : cases) {
        // Cleared so that the count below covers this file alone.
        logLines.clear();
        if (c.content) {
            test::writeText(folder / c.name, c.content);
        }
        // "nogroup.dat" parses, but it holds no table that could serve as a group, and that counts
        // as failure too.
        EXPECT_FALSE(store.loadGroups(folder / c.name)) << c.name;
        ASSERT_EQ(logLines.size(), 1u) << c.name;
        // The broken file names the same group as the good one, so the checks below also show that
        // a failed load does not replace it.
        EXPECT_NE(logLines[0].find(c.name), std::string::npos) << logLines[0];
        // What was loaded before stays; anything else is its own text.
        EXPECT_EQ(store.text("TEXTS_BASIC", "MI_PLAY"), "Play");
        EXPECT_EQ(store.text("TEXTS_BASIC", "MI_BACK"), "MI_BACK");
    }
}

} // namespace
} // namespace nf
