// Tests of the file helpers under the save and level stores: names kept aside never replace an
// earlier file, and a copy put in place is always complete.
#include "platform/common/atomic_file.h"

#include "odd_files.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <string>
#include <vector>

namespace nf {
namespace {

using test::TempFolder;

// Both calls pass the same second, so they ask for the same kept name. The second one has to fall
// back to the suffix -2; taking the plain name again would lose the text kept first.
TEST(AtomicFile, KeepingAsideTwiceInOneSecondKeepsBothFiles) {
    TempFolder f;
    const std::string file = f / "settings.tbl";
    test::writeText(file, "first");
    Result<std::string> one = linkAside(file, 1700000000);
    ASSERT_TRUE(one.ok()) << one.error;
    EXPECT_EQ(*one.value, f / "settings.tbl.bad-1700000000");

    test::writeText(file + ".tmp", "second");
    // A rename puts a new file under the name and leaves the kept one alone. If the kept name is a
    // hard link, writing settings.tbl in place would change the text seen through both names, and
    // the comparison below would prove nothing.
    ASSERT_EQ(::rename((file + ".tmp").c_str(), file.c_str()), 0);
    Result<std::string> two = linkAside(file, 1700000000);
    ASSERT_TRUE(two.ok()) << two.error;
    EXPECT_EQ(*two.value, f / "settings.tbl.bad-1700000000-2");

    EXPECT_EQ(test::readText(*one.value), "first");
    EXPECT_EQ(test::readText(*two.value), "second");
    EXPECT_EQ(test::readText(file), "second") << "the file keeps its own name too";
}

TEST(AtomicFile, WriteReplacesWholeAndLeavesNoTempFile) {
    TempFolder f;
    const std::string file = f / "level.tbl";
    // The old text is longer on purpose: a write that went over it in place without truncating
    // would leave its tail behind.
    test::writeText(file, "old content that is longer than the new one");
    ASSERT_TRUE(writeFileAtomically(file, "new").ok());
    EXPECT_EQ(test::readText(file), "new");
    // The prefix also matches temp names such as level.tbl.tmp-9, so a list with one entry shows
    // that none was left beside the target.
    EXPECT_EQ(test::namesStartingWith(f.path(), "level.tbl"), std::vector<std::string>{"level.tbl"});
}

TEST(AtomicFile, FailingCheckBeforeReplaceAbandonsTheWrite) {
    TempFolder f;
    const std::string file = f / "level.tbl";
    test::writeText(file, "old");
    AtomicWriteOptions options;
    // The hook's failure has to stop the write before the target changes, and its text must come
    // back unaltered as the error of the whole write.
    options.beforeReplace = [] { return Result<void>::failure("backup impossible"); };
    Result<void> r = writeFileAtomically(file, "new", options);
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(r.error, "backup impossible");
    EXPECT_EQ(test::readText(file), "old");
    EXPECT_EQ(test::namesStartingWith(f.path(), "level.tbl"), std::vector<std::string>{"level.tbl"});
}

TEST(AtomicFile, CopyReplacesTheTargetAndKeepsTheSource) {
    TempFolder f;
    test::writeText(f / "a", "current");
    test::writeText(f / "a.bak", "older");
    ASSERT_TRUE(replaceWithCopy(f / "a", f / "a.bak").ok());
    EXPECT_EQ(test::readText(f / "a.bak"), "current");
    EXPECT_EQ(test::readText(f / "a"), "current");
    EXPECT_EQ(test::namesStartingWith(f.path(), "a"), (std::vector<std::string>{"a", "a.bak"}));
}

TEST(AtomicFile, ReadingTellsMissingFromFailed) {
    TempFolder f;
    EXPECT_EQ(readWholeFile(f / "none").status, FileReadStatus::Missing);
    ::mkdir((f / "folder").c_str(), 0700);
    // A folder does exist, so it must not be taken for a missing file: the status is Failed and
    // the error names the path.
    FileText folder = readWholeFile(f / "folder");
    EXPECT_EQ(folder.status, FileReadStatus::Failed);
    EXPECT_NE(folder.error.find("folder"), std::string::npos);
    // The explicit length keeps the zero byte and the b after it. Built from the literal alone,
    // the string would end at the zero and hold just "a".
    test::writeText(f / "file", std::string("a\0b", 3));
    FileText file = readWholeFile(f / "file");
    EXPECT_EQ(file.status, FileReadStatus::Read);
    EXPECT_EQ(file.text, std::string("a\0b", 3));
}

TEST(AtomicFile, FoldersAreMadeWithTheirParents) {
    TempFolder f;
    ASSERT_TRUE(makeFolders(f / "a/b/c", 0700).ok());
    EXPECT_TRUE(makeFolders(f / "a/b/c", 0700).ok()) << "already there is fine";
    // A plain file stands in the way twice: as the parent of "sub" and as the requested folder
    // itself. A name that exists is therefore not enough for success; it has to be a folder.
    test::writeText(f / "plain", "x");
    EXPECT_FALSE(makeFolders(f / "plain/sub", 0700).ok());
    EXPECT_FALSE(makeFolders(f / "plain", 0700).ok());
}

TEST(AtomicFile, WhatIsNoFileOfABoundedSizeIsRefusedWithoutBlocking) {
    for (const test::OddFile& odd : test::kOddFiles) {
        SCOPED_TRACE(odd.name);
        TempFolder f;
        const std::string path = f / "settings.tbl";
        test::makeOddFile(path, odd.kind);
        // The guard must exist before the read, because opening a pipe for reading can wait for a
        // writer, and the test would then hang instead of failing.
        test::InterruptBlockedCalls guard(5);
        const FileText read = readWholeFile(path);
        EXPECT_EQ(read.status, FileReadStatus::Failed);
        EXPECT_NE(read.error.find(path + " " + odd.refusal), std::string::npos) << read.error;
        EXPECT_TRUE(read.text.empty());
    }
}

TEST(AtomicFile, WhatCannotBeLinkedIsMovedAsideWholeAndFreesItsName) {
    for (const test::OddFile& odd : test::kOddFiles) {
        SCOPED_TRACE(odd.name);
        TempFolder f;
        const std::string path = f / "settings.tbl";
        test::makeOddFile(path, odd.kind);
        Result<std::string> aside = linkAside(path, 1700000000);
        ASSERT_TRUE(aside.ok()) << aside.error;
        EXPECT_EQ(*aside.value, f / "settings.tbl.bad-1700000000");
        // lstat looks at the name itself, so a symbolic link counts as present even when its
        // target is not there.
        struct stat st {};
        EXPECT_EQ(::lstat(aside.value->c_str(), &st), 0);
        // Folders and pipes are expected to lose their old name, while the other kinds keep it
        // beside the new one. The next check compares the old name's presence with exactly that.
        const bool moved = odd.kind == test::OddFileKind::Folder || odd.kind == test::OddFileKind::Pipe;
        EXPECT_EQ(test::exists(path) || ::lstat(path.c_str(), &st) == 0, !moved);
        // A file can be written under the name now, or once the caller removed the linked one.
        ::unlink(path.c_str());
        EXPECT_TRUE(writeFileAtomically(path, "new").ok());
    }
}

TEST(AtomicFile, CopyOntoASecondNameOfItselfLeavesNoTempName) {
    TempFolder f;
    test::writeText(f / "a", "current");
    // Both names now stand for one file. POSIX rename does nothing when source and target are the
    // same file, so a temp name linked to "a" would survive being renamed onto "a.bak".
    ASSERT_EQ(::link((f / "a").c_str(), (f / "a.bak").c_str()), 0);
    ASSERT_TRUE(replaceWithCopy(f / "a", f / "a.bak").ok());
    EXPECT_EQ(test::readText(f / "a.bak"), "current");
    EXPECT_EQ(test::namesStartingWith(f.path(), "a"), (std::vector<std::string>{"a", "a.bak"}));
}

TEST(AtomicFile, StaleTempFilesOfTheFileGoAndNothingElse) {
    TempFolder f;
    // Only digits after "a.tbl.tmp-" make a stale name: "123" and "9" go, while an empty tail and
    // "12x" stay. Temp files of "a.tbl.bak" and "b.tbl" belong to other files and stay too.
    for (const char* name : {"a.tbl", "a.tbl.tmp-123", "a.tbl.tmp-9", "a.tbl.tmp-", "a.tbl.tmp-12x",
                             "a.tbl.bak.tmp-5", "a.tbl.bad-1700000000", "b.tbl.tmp-1"}) {
        test::writeText(f / name, name);
    }
    std::vector<std::string> removed = removeStaleTempFiles(f / "a.tbl");
    // Sorting makes the comparison independent of the order in which the folder was read.
    std::sort(removed.begin(), removed.end());
    EXPECT_EQ(removed, (std::vector<std::string>{"a.tbl.tmp-123", "a.tbl.tmp-9"}));
    EXPECT_EQ(test::namesStartingWith(f.path(), ""),
              (std::vector<std::string>{"a.tbl", "a.tbl.bad-1700000000", "a.tbl.bak.tmp-5", "a.tbl.tmp-",
                                        "a.tbl.tmp-12x", "b.tbl.tmp-1"}));
}

} // namespace
} // namespace nf
