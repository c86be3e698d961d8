// The monkey (see e2e/monkey.h) on the real program, from a fresh start and from saved progress
// next to the screens random input seldom reaches: the episode's last level, the last level short
// of all gold, the tutorial replay with its hidden golden egg and the golden-egg level, and the
// pause panel right after the second tap that once locked it. Each run prints the screens it
// visited. Under the sanitizer build a crash or a report fails the run as well.
//
// NF_MONKEY_FRAMES sets the frames of a run (default 7200, two minutes of play), NF_MONKEY_RUNS the
// runs of each case, each with its own seed (default 1), and NF_MONKEY_WORKERS how many go on at
// once; NF_MONKEY_KEEP keeps every run's folder. `make monkey` runs a long one.
#include "e2e/monkey.h"
#include "e2e/saved_progress.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace nf {
namespace {

using test::TempFolder;

double starScore(const std::string& level, const char* limit) {
    return test::shippedStarLimits()[level][limit].numberOr(0);
}

// The episode's levels 1 to `last` won, each at its gold or silver score.
DataValue episodeWon(int last, const std::function<bool(int)>& gold) {
    const std::vector<std::string> levels = test::halloweenLevels();
    DataValue highscores = DataValue::table();
    for (int n = 1; n <= last; ++n) {
        const std::string& level = levels[static_cast<std::size_t>(n - 1)];
        highscores.set(level, test::wonEntry(starScore(level, gold(n) ? "goldScore" : "silverScore")));
    }
    return highscores;
}

DataValue progressedSettings(int lastOpen, int stripPage, int worldsCompleted) {
    DataValue settings = test::settingsWithEveryBirdMet();
    settings.set("lastOpenLevelLPH", lastOpen);
    settings.set("lpHStarted", true);
    settings["currentLevelSelectionPages"].set("packH", stripPage);
    for (int world = 12; world < 12 + worldsCompleted; ++world) {
        settings.set("theme" + std::to_string(world) + "Completed", true);
    }
    return settings;
}

struct MonkeyCase {
    const char* name;
    unsigned seed;
    // Writes the saves the run starts from; none for a fresh start.
    std::function<void(const std::string& userDir)> saves;
    // Added to the first start: the level to start in.
    std::vector<std::string> start;
    // Events the run starts with, before the random input (a fixture script).
    const char* prefix = nullptr;
};

const MonkeyCase kCases[] = {
    {"FromAFreshStart", 1000, nullptr, {}},
    // Winning 3-15 for the first time finishes the episode.
    {"FromTheEpisodesLastLevel",
     2000,
     [](const std::string& dir) {
         test::writeSaves(dir, progressedSettings(45, 3, 2), episodeWon(44, [](int) { return false; }));
     },
     {"--level", "levels/pack14/LevelP5_396"}},
    // Every level at gold but 3-3, whose birds left alone reach its gold: the all-gold rewards.
    {"FromTheLastLevelShortOfAllGold",
     3000,
     [](const std::string& dir) {
         test::writeSaves(dir, progressedSettings(46, 3, 3), episodeWon(45, [](int n) { return n != 33; }));
     },
     {"--level", "levels/pack14/LevelP5_392"}},
    // Every bird met: the pause panel's tutorial replay shows every picture, the green bird's with
    // its hidden egg; the strip opens on its golden-egg page, the egg of the level found.
    {"FromTheTutorialReplayAndTheGoldenEgg",
     4000,
     [](const std::string& dir) {
         DataValue settings = progressedSettings(4, 4, 0);
         settings["openGoldenEggLevels"].set("Level18", 0);
         test::writeSaves(dir, settings, episodeWon(3, [](int) { return true; }));
     },
     {"--level", "levels/pack12/LevelP5_515"},
     "tutorial-replay.txt"},
    // The second tap on the pause panel's hide area as its slide ends, then random input.
    {"FromTheSecondTapThatLockedThePausePanel",
     5000,
     [](const std::string& dir) {
         test::writeSaves(dir, test::settingsWithEveryBirdMet(), DataValue::table());
     },
     {"--level", "levels/pack12/LevelP5_515"},
     "stuck-pause-second-tap.txt"},
};

void PrintTo(const MonkeyCase& c, std::ostream* out) {
    *out << c.name;
}

class Monkey : public ::testing::TestWithParam<MonkeyCase> {};

// One run of a case from its saves; the lines tell what went wrong.
std::vector<std::string> monkeyRun(const MonkeyCase& c, unsigned seed, int frames) {
    TempFolder folder;
    const std::string userDir = folder / "user";
    std::filesystem::create_directories(userDir);
    if (c.saves) {
        c.saves(userDir);
    }
    std::vector<ScriptEvent> prefix;
    int from = 0;
    if (c.prefix) {
        const std::string path = std::string(NF_TEST_FIXTURES) + "/monkey/" + c.prefix;
        auto read = readInputScript(path);
        if (!read) {
            return {read.error};
        }
        prefix = std::move(*read.value);
        from = prefix.empty() ? 0 : prefix.back().frame + 30;
    }
    const test::monkey::Script script = test::monkey::Generator(seed).generate(from, frames, prefix);
    const test::monkey::Report report = test::monkey::run(folder.path(), userDir, script, frames, c.start);
    std::string said = std::string(c.name) + ", seed " + std::to_string(seed) + ": " +
                       std::to_string(report.frames) + " frames in " + std::to_string(report.starts) +
                       " starts, " + std::to_string(script.sweeps.size()) + " sweeps\n" + report.visited();
    std::vector<std::string> problems;
    for (const std::string& p : report.problems) {
        problems.push_back(std::string(c.name) + ", seed " + std::to_string(seed) + ": " + p);
    }
    if (!problems.empty() || std::getenv("NF_MONKEY_KEEP")) {
        // Kept for a look: the scripts, traces and logs of every start.
        const std::string kept = folder.path() + ".kept";
        std::filesystem::rename(folder.path(), kept);
        std::filesystem::create_directories(folder.path());
        said += "kept in " + kept + "\n";
    }
    std::fputs(said.c_str(), stdout);
    return problems;
}

TEST_P(Monkey, RandomInputNeverCrashesNorLeavesTheGameStuck) {
    const MonkeyCase& c = GetParam();
    const int frames = test::envNumber("NF_MONKEY_FRAMES", 7200);
    const std::vector<std::string> problems =
        test::inParallel(test::envNumber("NF_MONKEY_WORKERS", 1), test::envNumber("NF_MONKEY_RUNS", 1),
                         [&](int run) { return monkeyRun(c, c.seed + static_cast<unsigned>(run), frames); });
    EXPECT_TRUE(problems.empty()) << ::testing::PrintToString(problems);
}

INSTANTIATE_TEST_SUITE_P(, Monkey, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<MonkeyCase>& info) { return info.param.name; });

} // namespace
} // namespace nf
