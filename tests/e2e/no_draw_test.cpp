// The program headless with --no-draw plays exactly as it does drawn: a recorded shot replayed both
// ways leaves the same game state, frame for frame, under more than one seed; and a screenshot of
// a picture that is never drawn is refused with a message instead of written blank.
#include "support/program_run.h"

#include <gtest/gtest.h>

#include <string>

namespace nf {
namespace {

const std::string kWin = std::string(NF_TEST_FIXTURES) + "/wins/LevelP5_516.txt";
constexpr const char* kLevel = "levels/pack12/LevelP5_516";
// The first bird is pulled from frame 807 and let go at 819: in flight, then into the structure.
constexpr int kDumps[] = {830, 1000};

std::string dumpOf(unsigned seed, bool noDraw, const test::TempFolder& folder) {
    const std::string name = std::to_string(seed) + (noDraw ? "-undrawn" : "-drawn");
    testing::ProgramRun run;
    run.level = kLevel;
    run.seed = seed;
    run.userDir = folder / (name + "-user");
    testing::writeUserSettings(run.userDir,
                               test::readText(std::string(NF_TEST_FIXTURES) + "/wins/settings.tbl"));
    run.input = kWin;
    run.noDraw = noDraw;
    run.frames = kDumps[1] + 1;
    for (int frame : kDumps) {
        run.dumpAt(frame, folder / (name + "-" + std::to_string(frame) + ".tbl"));
    }
    run.log = folder / (name + ".log");
    EXPECT_EQ(testing::runProgram(run), 0) << test::readText(run.log);
    std::string dumps;
    for (int frame : kDumps) {
        dumps += test::readText(folder / (name + "-" + std::to_string(frame) + ".tbl"));
    }
    return dumps;
}

TEST(NoDraw, PlaysTheSameAsADrawnRun) {
    test::TempFolder folder;
    for (unsigned seed : {1u, 7u}) {
        const std::string drawn = dumpOf(seed, false, folder);
        ASSERT_NE(drawn.find("world"), std::string::npos) << "no dump of the level";
        EXPECT_EQ(dumpOf(seed, true, folder), drawn) << "seed " << seed;
    }
}

TEST(NoDraw, RefusesScreenshotsWithAMessage) {
    test::TempFolder folder;
    testing::ProgramRun run;
    run.userDir = folder / "user";
    run.noDraw = true;
    run.frames = 3;
    run.screenshots = {1};
    run.screenshotDir = folder / "shots";
    run.log = folder / "log.txt";
    EXPECT_NE(testing::runProgram(run), 0);
    EXPECT_NE(test::readText(run.log).find("no picture is drawn with --no-draw"), std::string::npos)
        << test::readText(run.log);
    EXPECT_FALSE(test::exists(folder / "shots/frame_1.png"));
}

} // namespace
} // namespace nf
