// Tests of the file save store: round trips, backups, broken files kept aside, and writes that
// fail without harming the file they would have replaced.
#include "platform/common/file_save_store.h"

#include "base/data_file.h"
#include "odd_files.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace nf {
namespace {

using test::TempFolder;

// Hands out stores over one temp folder and gathers the log lines of all of them. Each call of
// store() builds a new store, so a save followed by a load through two calls shows that the record
// went through the disk and not through memory. The callback holds this, so the fixture must stay
// where it is and outlive its stores.
struct StoreFixture {
    TempFolder folder;
    std::vector<std::string> logLines;

    // A test passes a writer to make writing fail in a chosen way; with the empty default, saves
    // write normally.
    FileSaveStore store(FileWriter writer = {}) {
        return FileSaveStore(
            folder.path(), [this](std::string_view line) { logLines.emplace_back(line); }, std::move(writer));
    }
    std::string path(const std::string& name) const { return folder / name; }
    // Looks for the text anywhere in any line so far. Lines of earlier stores of the same fixture
    // count too.
    bool logged(std::string_view part) const {
        for (const std::string& line : logLines) {
            if (line.find(part) != std::string::npos) {
                return true;
            }
        }
        return false;
    }
};

// A record with values that are easy to lose or change: a twelve digit number, a fraction with no
// exact binary form, a false, a string that looks like a number, a list, and tables inside tables
// under a key no reader knows.
DataValue sampleSettings() {
    DataValue s = DataValue::table();
    s.set("totalScore", 123456789012.0);
    s.set("playtime", 1000001);
    s.set("volume", 0.1);
    s.set("audioEnabled", false);
    s.set("achievementId", "1");
    DataValue wardens = DataValue::table();
    for (const char* level : {"LevelP5_515", "LevelP5_380", "LevelP5_101"}) {
        wardens.push(level);
    }
    s.set("wardensUsedIn", wardens);
    DataValue future = DataValue::table();
    future["nested"].set("flag", true);
    future["nested"].set("label", "Pork O'Lantern");
    s.set("fieldFromANewerVersion", future);
    return s;
}

// Builds a record with a single field, for tests that only need to tell one saved state from
// another.
DataValue recordWith(const char* key, DataValue value) {
    DataValue r = DataValue::table();
    r.set(key, std::move(value));
    return r;
}

TEST(FileSaveStore, MissingFileGivesAnEmptyRecordQuietly) {
    StoreFixture f;
    DataValue record = f.store().load("settings.tbl");
    // No file means an empty table, not a nil value, so callers can index the result at once. The
    // log stays empty because a first start is normal.
    ASSERT_TRUE(record.isTable());
    EXPECT_EQ(record, DataValue::table());
    EXPECT_TRUE(f.logLines.empty());
}

TEST(FileSaveStore, RecordComesBackWholeInAFreshStore) {
    StoreFixture f;
    const DataValue settings = sampleSettings();
    ASSERT_TRUE(f.store().save("settings.tbl", settings, true));

    const DataValue back = f.store().load("settings.tbl");
    EXPECT_EQ(back, settings);
    // The fields are also checked against literals, so a comparison that took "1" for 1, or a
    // missing value for false, could not hide a loss.
    EXPECT_EQ(back["totalScore"].number(), 123456789012.0);
    EXPECT_EQ(back["playtime"].number(), 1000001.0);
    EXPECT_EQ(back["volume"].number(), 0.1);
    // Presence is checked apart from the value, since a dropped false could otherwise pass for a
    // default.
    ASSERT_TRUE(back.has("audioEnabled"));
    EXPECT_EQ(back["audioEnabled"].boolean(), false);
    ASSERT_TRUE(back["achievementId"].isString());
    EXPECT_EQ(*back["achievementId"].string(), "1");
    ASSERT_EQ(back["wardensUsedIn"].listSize(), 3u);
    // List positions count from 1: at(1) is the first level pushed and at(3) the last.
    EXPECT_EQ(back["wardensUsedIn"].at(1).stringOr(""), "LevelP5_515");
    EXPECT_EQ(back["wardensUsedIn"].at(3).stringOr(""), "LevelP5_101");
    EXPECT_EQ(back["fieldFromANewerVersion"]["nested"]["label"].stringOr(""), "Pork O'Lantern");

    // One assignment of the record's name, so the file reads on its own too.
    const std::string text = test::readText(f.path("settings.tbl"));
    // The record's name is the file name without ".tbl"; load depends on it, as the "another
    // record" case below shows.
    EXPECT_EQ(text.rfind("settings = {", 0), 0u) << text;
    struct stat st {};
    ASSERT_EQ(::stat(f.path("settings.tbl").c_str(), &st), 0);
    // The mask 0077 picks the permission bits of the group and of others, and none of them may be
    // set.
    EXPECT_EQ(st.st_mode & 0077, 0u) << "save files are private";
    EXPECT_TRUE(f.logLines.empty());
}

// Three saves show that the backup moves along: after the third, the file holds 3 and the backup
// 2, and the 1 is gone.
TEST(FileSaveStore, EachSaveKeepsThePreviousGenerationAsBackup) {
    StoreFixture f;
    FileSaveStore store = f.store();
    ASSERT_TRUE(store.save("highscores.tbl", recordWith("score", 1), true));
    ASSERT_TRUE(store.save("highscores.tbl", recordWith("score", 2), true));
    ASSERT_TRUE(store.save("highscores.tbl", recordWith("score", 3), true));

    EXPECT_EQ(store.load("highscores.tbl")["score"].number(), 3.0);
    // The backup is read without the store, so the record is still wrapped in its name and has to
    // be unwrapped by hand.
    Result<DataValue> backup = readDataFile(test::readText(f.path("highscores.tbl.bak")));
    ASSERT_TRUE(backup.ok()) << backup.error;
    EXPECT_EQ((*backup.value)["highscores"]["score"].number(), 2.0);
    EXPECT_TRUE(test::namesStartingWith(f.folder.path(), "highscores.tbl.tmp").empty());
}

TEST(FileSaveStore, CreatesItsFolderWithParentsPrivately) {
    TempFolder root;
    const std::string dir = root / "share/nightfling";
    // No log function is given here, and saving and loading must work without one.
    FileSaveStore store(dir, nullptr);
    ASSERT_TRUE(store.save("settings.tbl", recordWith("a", 1), true));
    struct stat st {};
    ASSERT_EQ(::stat(dir.c_str(), &st), 0);
    // Only the innermost folder's mode is checked, not that of its parent "share".
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_EQ(store.load("settings.tbl")["a"].number(), 1.0);
}

// Texts that must not be taken for a settings file, each a way a real file goes bad.
const std::vector<std::pair<std::string, std::string>> kBrokenSettings = {
    {"cut short", "settings = {\n    audioEnabled = false,\n"},
    {"empty", ""},
    {"garbage", "\x7f\x45\x4c\x46 binary"},
    {"another record", "highscores = {\n    score = 5,\n\n}\n"},
    {"record is no table", "settings = 5\n"},
};

// Runs each broken text against a good backup. Two of the texts parse without error, one holding
// another record and one a number where the table belongs, so load has to check the content as
// well as the syntax.
TEST(FileSaveStore, BrokenFileIsKeptAsideAndTheBackupUsed) {
    for (const auto& [label, text] : kBrokenSettings) {
        SCOPED_TRACE(label);
        StoreFixture f;
        test::writeText(f.path("settings.tbl"), text);
        test::writeText(f.path("settings.tbl.bak"), "settings = {\n    volume = 7,\n\n}\n");

        const DataValue record = f.store().load("settings.tbl");
        EXPECT_EQ(record["volume"].number(), 7.0);

        const std::vector<std::string> aside = test::namesStartingWith(f.folder.path(), "settings.tbl.bad-");
        // Exactly one file: the broken text is neither lost nor kept twice.
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(test::readText(f.path(aside[0])), text) << "kept byte for byte";
        EXPECT_TRUE(f.logged("kept aside as " + aside[0]));
        // The backup is back under the file's name: a quit before the next save loses nothing.
        EXPECT_EQ(f.store().load("settings.tbl")["volume"].number(), 7.0);
    }
}

TEST(FileSaveStore, BrokenFileAndBackupAreBothKeptAndDefaultsUsed) {
    StoreFixture f;
    test::writeText(f.path("settings.tbl"), "settings = {");
    // The two broken texts differ in their last character, so the check below can tell which file
    // was kept under which name.
    test::writeText(f.path("settings.tbl.bak"), "settings = }");

    const DataValue record = f.store().load("settings.tbl");
    EXPECT_EQ(record, DataValue::table());
    // Both files are moved away and not copied, so the next load finds nothing and starts quietly.
    EXPECT_FALSE(test::exists(f.path("settings.tbl")));
    EXPECT_FALSE(test::exists(f.path("settings.tbl.bak")));
    // The two prefixes do not overlap: "settings.tbl.bad-" does not match the kept backup, whose
    // name goes on with ".bak.bad-".
    ASSERT_EQ(test::namesStartingWith(f.folder.path(), "settings.tbl.bad-").size(), 1u);
    ASSERT_EQ(test::namesStartingWith(f.folder.path(), "settings.tbl.bak.bad-").size(), 1u);
    EXPECT_EQ(test::readText(f.path(test::namesStartingWith(f.folder.path(), "settings.tbl.bak.bad-")[0])),
              "settings = }");
    EXPECT_TRUE(f.logged("using defaults"));
}

// Saves without loading first. A save normally turns the current file into the backup, but here
// that would replace the good backup with a broken file. So the broken file is set aside, the
// backup still holds 7, and the new file holds 8.
TEST(FileSaveStore, SavingOverABrokenFileKeepsItAsideAndSparesTheBackup) {
    StoreFixture f;
    test::writeText(f.path("settings.tbl"), "settings = {");
    test::writeText(f.path("settings.tbl.bak"), "settings = {\n    volume = 7,\n\n}\n");

    ASSERT_TRUE(f.store().save("settings.tbl", recordWith("volume", 8), true));
    EXPECT_EQ(f.store().load("settings.tbl")["volume"].number(), 8.0);
    EXPECT_EQ(test::readText(f.path("settings.tbl.bak")), "settings = {\n    volume = 7,\n\n}\n");
    const std::vector<std::string> aside = test::namesStartingWith(f.folder.path(), "settings.tbl.bad-");
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(test::readText(f.path(aside[0])), "settings = {");
}

TEST(FileSaveStore, WriteFailingHalfwayLeavesTheOldFileAndNoTempFile) {
    StoreFixture f;
    ASSERT_TRUE(f.store().save("settings.tbl", recordWith("volume", 1), true));
    const std::string before = test::readText(f.path("settings.tbl"));

    // Stands in for a full disk: it really writes half of the bytes, then reports failure. errno
    // is set after the write because the write may change it, and the log is expected to carry its
    // text.
    FileWriter halfThenFull = [](int fd, const char* data, std::size_t size) {
        writeAllBytes(fd, data, size / 2);
        errno = ENOSPC;
        return false;
    };
    EXPECT_FALSE(f.store(halfThenFull).save("settings.tbl", sampleSettings(), true));

    EXPECT_EQ(test::readText(f.path("settings.tbl")), before);
    // The half written bytes went to a temp file, which must be gone again while the old file was
    // never touched.
    EXPECT_TRUE(test::namesStartingWith(f.folder.path(), "settings.tbl.tmp").empty());
    EXPECT_TRUE(f.logged("settings.tbl"));
    EXPECT_TRUE(f.logged(std::strerror(ENOSPC)));
    // The next save moment succeeds again.
    EXPECT_TRUE(f.store().save("settings.tbl", sampleSettings(), true));
    EXPECT_EQ(f.store().load("settings.tbl"), sampleSettings());
}

TEST(FileSaveStore, ValueTheSyntaxCannotCarryIsRefusedAndTheOldFileKept) {
    StoreFixture f;
    ASSERT_TRUE(f.store().save("settings.tbl", recordWith("name", "ok"), true));
    const std::string before = test::readText(f.path("settings.tbl"));

    // Three values with no form in the file: a string with a double quote, an infinite number, and
    // a record that is not a table. Each is refused before the old file is replaced.
    EXPECT_FALSE(f.store().save("settings.tbl", recordWith("name", "say \"hi\""), true));
    EXPECT_FALSE(
        f.store().save("settings.tbl", recordWith("score", std::numeric_limits<double>::infinity()), true));
    EXPECT_FALSE(f.store().save("settings.tbl", DataValue("no table"), true));
    EXPECT_EQ(test::readText(f.path("settings.tbl")), before);
    // One line for each refused save, and none for the successful one.
    EXPECT_EQ(f.logLines.size(), 3u);
}

TEST(FileSaveStore, FileNamesOutsideTheCheckedFormAreRefused) {
    // The name without ".tbl" also becomes the identifier inside the file, which rules out more
    // than folders: "1st" starts with a digit, "my settings" has a space, and "end" is a reserved
    // word in Lua, whose table syntax the files resemble.
    const char* refused[] = {"../settings.tbl", "sub/settings.tbl", "settings", "my settings.tbl", "", ".tbl",
                             "1st.tbl",         "settings.tbl/",    "end.tbl"};
    for (const char* name : refused) {
        SCOPED_TRACE(name);
        StoreFixture f;
        EXPECT_FALSE(f.store().save(name, recordWith("a", 1), true));
        EXPECT_EQ(f.store().load(name), DataValue::table());
        EXPECT_TRUE(f.logged("refused file name"));
        // An empty prefix lists every name, so this checks that the refused calls left nothing at
        // all in the folder.
        EXPECT_TRUE(test::namesStartingWith(f.folder.path(), "").empty());
    }
}

// Runs `body` without the right to bypass file permissions: in a child process with every
// capability dropped when the tests run as root. Absent when that cannot be arranged.
std::optional<bool> runUnprivileged(const std::function<bool()>& body) {
    // An ordinary user is already bound by file permissions, so the body can run in this process.
    if (::geteuid() != 0) {
        return body();
    }
    // Dropped capabilities cannot be taken back, so that happens in a child. What the body changes
    // in memory, log lines included, is lost with the child; only its result and its changes on
    // disk reach the caller.
    const pid_t child = ::fork();
    if (child < 0) {
        return std::nullopt;
    }
    if (child == 0) {
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        // All zero means empty effective, permitted and inheritable sets. The header's pid of 0
        // names the calling process.
        __user_cap_data_struct caps[_LINUX_CAPABILITY_U32S_3] = {};
        // Exit code 2 means the capabilities could not be dropped, which must not be confused with
        // 0 and 1, the body's true and false. _exit leaves without running the exit handlers and
        // buffers inherited from the parent.
        if (::syscall(SYS_capset, &header, caps) != 0) {
            ::_exit(2);
        }
        ::_exit(body() ? 0 : 1);
    }
    int status = 0;
    // A child ended by a signal has no exit code, so that too gives an absent result and not
    // false.
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) == 2) {
        return std::nullopt;
    }
    return WEXITSTATUS(status) == 0;
}

TEST(FileSaveStore, ReadOnlyFolderMakesSaveFailAndKeepsTheOldFile) {
    StoreFixture f;
    ASSERT_TRUE(f.store().save("settings.tbl", recordWith("volume", 1), true));
    const std::string before = test::readText(f.path("settings.tbl"));
    // Mode 0500 takes away the right to create, rename or delete entries in the folder, while the
    // files in it stay readable.
    ASSERT_EQ(::chmod(f.folder.path().c_str(), 0500), 0);

    const std::optional<bool> saved =
        runUnprivileged([&] { return f.store().save("settings.tbl", recordWith("volume", 2), true); });
    ::chmod(f.folder.path().c_str(), 0700);
    // The folder's mode is restored before this point because the skip leaves the test, and the
    // temp folder could not be emptied while read-only.
    if (!saved) {
        GTEST_SKIP() << "cannot drop the privilege to write anywhere";
    }
    EXPECT_FALSE(*saved);
    EXPECT_EQ(test::readText(f.path("settings.tbl")), before);
    EXPECT_EQ(f.store().load("settings.tbl")["volume"].number(), 1.0);
}

TEST(FileSaveStore, AnOddThingInPlaceOfTheFileGivesAMessageDefaultsAndLaterSaves) {
    for (const test::OddFile& odd : test::kOddFiles) {
        SCOPED_TRACE(odd.name);
        StoreFixture f;
        test::makeOddFile(f.path("settings.tbl"), odd.kind);
        // Made before the first load, so it covers the load and both saves, and it ends with the
        // loop body.
        test::InterruptBlockedCalls guard(5);
        EXPECT_EQ(f.store().load("settings.tbl"), DataValue::table());
        // The line must give the full path followed by the reason that belongs to this kind of
        // thing.
        EXPECT_TRUE(f.logged(f.path("settings.tbl") + " " + odd.refusal));
        EXPECT_TRUE(f.logged("using defaults"));
        // Kept aside under a name of its own, never deleted, and the saves go on.
        EXPECT_EQ(test::namesStartingWith(f.folder.path(), "settings.tbl.bad-").size(), 1u);
        ASSERT_TRUE(f.store().save("settings.tbl", recordWith("volume", 4), true));
        // The second save also has a previous file to turn into the backup, which the first did
        // not.
        ASSERT_TRUE(f.store().save("settings.tbl", recordWith("volume", 5), true));
        EXPECT_EQ(f.store().load("settings.tbl")["volume"].number(), 5.0);
    }
}

// Restoring puts the backup under the file's name, and the next saves then make a new backup.
// Listing the whole folder after each save shows any file left over from those steps.
TEST(FileSaveStore, ARestoredBackupLeavesNoTempFileAfterTheNextSaves) {
    StoreFixture f;
    test::writeText(f.path("highscores.tbl"), "garbage");
    test::writeText(f.path("highscores.tbl.bak"), "highscores = {\n    LevelP5_598 = { score = 0, },\n}\n");
    FileSaveStore store = f.store();
    ASSERT_TRUE(store.load("highscores.tbl")["LevelP5_598"].isTable());
    ASSERT_TRUE(f.logged("restored from its backup"));
    for (int score : {1, 2}) {
        SCOPED_TRACE("save " + std::to_string(score));
        ASSERT_TRUE(store.save("highscores.tbl", recordWith("score", score), true));
        const std::vector<std::string> names = test::namesStartingWith(f.folder.path(), "");
        // The file, the broken one kept aside, and the backup. The checks by index rely on sorted
        // names, where ".bad-" comes before ".bak" because d comes before k.
        ASSERT_EQ(names.size(), 3u) << ::testing::PrintToString(names);
        EXPECT_EQ(names[0], "highscores.tbl");
        EXPECT_EQ(names[1].rfind("highscores.tbl.bad-", 0), 0u);
        EXPECT_EQ(names[2], "highscores.tbl.bak");
    }
    EXPECT_EQ(store.load("highscores.tbl")["score"].number(), 2.0);
}

TEST(FileSaveStore, OpeningAFileRemovesTheTempFilesOfInterruptedSavesOnly) {
    StoreFixture f;
    // The first two are temp files of settings.tbl and of its backup, with a number at the end.
    // The third belongs to another record and the last ends in a word, so opening settings.tbl
    // must leave both alone.
    for (const char* name : {"settings.tbl.tmp-4242", "settings.tbl.bak.tmp-77", "highscores.tbl.tmp-4242",
                             "settings.tbl.tmp-notes"}) {
        test::writeText(f.path(name), "settings = {");
    }
    // The returned record does not matter here; the load is made for the cleaning up that comes
    // with it.
    f.store().load("settings.tbl");
    EXPECT_EQ(test::namesStartingWith(f.folder.path(), ""),
              (std::vector<std::string>{"highscores.tbl.tmp-4242", "settings.tbl.tmp-notes"}));
    EXPECT_TRUE(f.logged("settings.tbl.tmp-4242 was left by an interrupted save; removed"));
    EXPECT_TRUE(f.logged("settings.tbl.bak.tmp-77 was left by an interrupted save; removed"));
}

} // namespace
} // namespace nf
