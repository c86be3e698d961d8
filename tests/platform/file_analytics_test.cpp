// The analytics log in the user folder: one line per event, appended, never a visible failure.
#include "platform/common/file_analytics.h"

#include "odd_files.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

namespace nf {
namespace {

using test::TempFolder;

TEST(FileAnalytics, EachEventIsOneLineInTheFile) {
    TempFolder folder;
    const std::string userDir = folder / "user";
    // The test never creates the user folder, so the logging has to make it. No log function is
    // given either.
    FileAnalytics analytics(userDir, {});
    analytics.logEvent("About menu viewed");
    analytics.logEvent("Level started", AnalyticsParams{{"Level", "1-1"}, {"From", "levelselection menu"}});
    analytics.logEvent("Golden egg level completed", "Level", "LevelGE_13");
    // Line breaks in a name or value become spaces, otherwise one event would spread over several
    // lines.
    analytics.logEvent("Odd\nname", "Key", "two\nlines");
    // Read while analytics is still alive, so each event must have reached the file by the time
    // logEvent returns.
    EXPECT_EQ(test::readText(userDir + "/analytics.log"),
              "About menu viewed\n"
              "Level started | Level=1-1 | From=levelselection menu\n"
              "Golden egg level completed | Level=LevelGE_13\n"
              "Odd name | Key=two lines\n");

    // A later run appends to what is there.
    FileAnalytics later(userDir, {});
    later.logEvent("Tutorials viewed");
    // The searched text spans the end of the first run and the start of the second, so it is found
    // only if the old lines survive and the new one follows directly.
    EXPECT_NE(test::readText(userDir + "/analytics.log").find("Odd name | Key=two lines\nTutorials viewed\n"),
              std::string::npos);
}

TEST(FileAnalytics, AFolderThatCannotBeWrittenIsLoggedOnce) {
    TempFolder folder;
    // A file where the user folder should be.
    test::writeText(folder / "user", "not a folder");
    std::vector<std::string> lines;
    FileAnalytics analytics(folder / "user", [&](std::string_view line) { lines.emplace_back(line); });
    analytics.logEvent("Level started");
    analytics.logEvent("Level failed");
    // Two failed events give one line. ASSERT stops the test here if there is none, before
    // lines[0] is read.
    ASSERT_EQ(lines.size(), 1u);
    // Searching backwards from position 0 can match only at the start, so this checks the prefix.
    EXPECT_EQ(lines[0].rfind("analytics: ", 0), 0u);
}

TEST(FileAnalytics, ANamedPipeInPlaceOfTheLogIsLoggedNotWaitedFor) {
    TempFolder folder;
    std::filesystem::create_directories(folder / "user");
    test::makeOddFile(folder / "user/analytics.log", test::OddFileKind::Pipe);
    std::vector<std::string> lines;
    FileAnalytics analytics(folder / "user", [&](std::string_view line) { lines.emplace_back(line); });
    // Opening a pipe to write normally waits until someone reads from it. The guard must exist
    // before logEvent so that such a wait ends and the test cannot hang.
    test::InterruptBlockedCalls guard(5);
    analytics.logEvent("Level started");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("analytics.log"), std::string::npos) << lines[0];
    // A call broken off by a signal reports "Interrupted"; finding that here would mean the log
    // had waited on the pipe after all.
    EXPECT_EQ(lines[0].find("Interrupted"), std::string::npos) << lines[0];
}

} // namespace
} // namespace nf
