// The level bot started as a player's checkout would start it, with a space in its folders: it
// still replays a recorded win through the real program and writes the script.
#include "support/program_run.h"
#include "platform/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace nf {
namespace {

#ifdef NF_LEVEL_BOT_EXE
TEST(LevelBot, ARecordedWinReplaysFromFoldersWithASpaceInTheirNames) {
    test::TempFolder folder;
    const std::string spaced = folder / "my levels";
    const std::string out = spaced + "/wins";
    std::filesystem::create_directories(out);
    std::filesystem::copy_file(std::string(NF_TEST_FIXTURES) + "/wins/LevelP5_515.txt",
                               out + "/LevelP5_515.txt");
    const int status =
        test::runProgram({NF_LEVEL_BOT_EXE, "--replay", "--out", out, "levels/pack12/LevelP5_515"},
                         folder / "log.txt", 300, {"TMPDIR=" + spaced});
    EXPECT_EQ(status, 0) << test::readText(folder / "log.txt");
    EXPECT_NE(test::readText(out + "/LevelP5_515.txt").find("# won-at "), std::string::npos);
}
#endif

} // namespace
} // namespace nf
