// The recorded winning input scripts (tests/fixtures/wins, written by tools/levels' level_bot)
// replayed through the real `nightfling` program headless: each still wins its level and scores
// what it scored when recorded, with every seed it is replayed with. LevelWins.Sample replays a few every
// run; LevelWinsAll replays every recorded level, for a longer run of its own.
#include "support/program_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace nf {
namespace {

const std::string kWins = std::string(NF_TEST_FIXTURES) + "/wins";
// Five levels of different bird kinds, when they are recorded.
const std::vector<std::string> kSample{"LevelP5_515", "LevelP5_516", "LevelP5_517", "LevelP5_597",
                                       "LevelP5_416"};
// The panel is up this many frames after it first showed.
constexpr int kPanelFrames = 30;
// Randomness never decides a shot: each win holds, to the point, whatever the seed.
const std::vector<unsigned> kSampleSeeds{1, 2};
const std::vector<unsigned> kAllSeeds{1, 2, 3};

struct Recording {
    std::string level;
    double score = -1;
    int wonAt = -1;
};

Recording readRecording(const std::string& path) {
    Recording recording;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string hash, key;
        words >> hash >> key;
        if (hash != "#") {
            continue;
        }
        if (key == "level") {
            words >> recording.level;
        } else if (key == "score") {
            words >> recording.score;
        } else if (key == "won-at") {
            words >> recording.wonAt;
        }
    }
    return recording;
}

std::vector<std::string> recordedLevels() {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(kWins, ec)) {
        if (entry.path().extension() == ".txt") {
            names.push_back(entry.path().stem().string());
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> sampleLevels() {
    const std::vector<std::string> recorded = recordedLevels();
    std::vector<std::string> sample;
    for (const std::string& name : kSample) {
        if (std::find(recorded.begin(), recorded.end(), name) != recorded.end()) {
            sample.push_back(name);
        }
    }
    return sample;
}

void replayWins(const std::string& name, unsigned seed, bool drawn = true) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    const std::string scriptPath = kWins + "/" + name + ".txt";
    const Recording recording = readRecording(scriptPath);
    ASSERT_FALSE(recording.level.empty()) << scriptPath << ": no '# level' line";
    ASSERT_GE(recording.wonAt, 0) << scriptPath << ": no '# won-at' line";
    ASSERT_GE(recording.score, 0) << scriptPath << ": no '# score' line";

    test::TempFolder folder;
    testing::ProgramRun run;
    run.level = recording.level;
    run.seed = seed;
    run.userDir = folder / "user";
    testing::writeUserSettings(run.userDir, test::readText(kWins + "/settings.tbl"));
    run.input = scriptPath;
    run.noDraw = !drawn;
    const int dumpFrame = recording.wonAt + kPanelFrames;
    run.frames = dumpFrame + 1;
    run.dumpAt(dumpFrame, folder / "end.tbl");
    run.log = folder / "log.txt";
    ASSERT_EQ(testing::runProgram(run), 0) << test::readText(run.log);

    const std::optional<DataValue> dump = testing::readSavedTable(folder / "end.tbl");
    ASSERT_TRUE(dump) << "no dump";
    const DataValue& end = *dump;
    // The episode's last level, won for the first time, opens the episode-finished page over the
    // won level before its panel.
    const std::string wonPage = name == "LevelP5_396" ? "gameFinishedLPH" : "levelComplete";
    EXPECT_EQ(end["frame"]["currentMenuPage"].stringOr(""), wonPage) << name << " is not won";
    EXPECT_EQ(end["play"]["score"].numberOr(-1), recording.score) << name;
}

class LevelWins : public ::testing::TestWithParam<std::string> {};
class LevelWinsAll : public ::testing::TestWithParam<std::string> {};

TEST_P(LevelWins, Sample) {
    for (unsigned seed : kSampleSeeds) {
        replayWins(GetParam(), seed);
    }
}
TEST_P(LevelWinsAll, Replay) {
    for (unsigned seed : kAllSeeds) {
        replayWins(GetParam(), seed, false);
    }
}

std::string testName(const ::testing::TestParamInfo<std::string>& info) {
    return info.param;
}

INSTANTIATE_TEST_SUITE_P(, LevelWins, ::testing::ValuesIn(sampleLevels()), testName);
INSTANTIATE_TEST_SUITE_P(, LevelWinsAll, ::testing::ValuesIn(recordedLevels()), testName);
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(LevelWins);
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(LevelWinsAll);

} // namespace
} // namespace nf
