// The real program killed with SIGKILL, headless: on entering each file operation of the saves of a
// won level (and of the start and the quit around it), and at random moments of a played level and
// of a walk through the menus. After each kill both saves read and hold all they held before, and
// the next start leaves no temp file behind and opens the level after the highest one won.
//
// NF_KILL_RUNS sets the number of random kills (default 24, 8 in a sanitizer build) and
// NF_KILL_WORKERS how many games run at once (default 4); `make kill-test` runs 1000.
#include "e2e/saved_progress.h"
#include "support/program_run.h"

#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace nf {
namespace {

using test::TempFolder;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif

// Every step of the sweep in a plain build; every eighth under the sanitizers, which run slowly.
constexpr long kSweepStride = kSanitized ? 8 : 1;
constexpr int kDefaultRandomKills = kSanitized ? 8 : 24;
// Level 3 of the episode, won by its recorded shots as a player wins it (no tester shortcut, so
// the run keeps a player's unlock rules).
constexpr const char* kSweptLevel = "levels/pack12/LevelP5_516";
const std::string kRecordedWin = std::string(NF_TEST_FIXTURES) + "/wins/LevelP5_516.txt";
// Past the win (frame 2513) and its saves; the quit saves once more.
constexpr int kSweepFrames = 3200;
// The next start runs past the start-up fill and its save.
constexpr int kRestartFrames = 220;
constexpr double kSeconds = kSanitized ? 600 : 120;

// Progress saved before every run: two levels won, the third open, every bird kind met (so no
// tutorial picture holds play) and the episode's intro seen (a tap skips it).
struct Baseline {
    DataValue settings = test::settingsWithEveryBirdMet();
    DataValue highscores = DataValue::table();

    Baseline() {
        settings.set("lastOpenLevelLPH", 3);
        settings.set("lpHStarted", true);
        highscores.set("LevelP5_515", test::wonEntry(41000));
        highscores.set("LevelP5_518", test::wonEntry(52000));
        highscores["LevelP5_598"].set("score", 0);
    }

    void writeTo(const std::string& userDir) const { test::writeSaves(userDir, settings, highscores); }
};

// What is wrong with a user folder after a kill; empty when nothing is. `restarted`: after the
// next start, which must also have cleaned up and caught the open level up.
std::vector<std::string> problemsAfterKill(const std::string& userDir, const Baseline& before,
                                           bool restarted) {
    std::vector<std::string> problems;
    auto record = [&](const char* file, const char* name) {
        const std::string path = userDir + "/" + file;
        Result<DataValue> read = readDataFile(test::readText(path), path);
        if (!test::exists(path) || !read || !(*read.value)[name].isTable()) {
            problems.push_back(std::string(file) + " is gone or does not read");
            return DataValue();
        }
        return (*read.value)[name];
    };
    const DataValue settings = record("settings.tbl", "settings");
    const DataValue highscores = record("highscores.tbl", "highscores");
    for (const auto& entry : std::filesystem::directory_iterator(userDir)) {
        const std::string name = entry.path().filename().string();
        if (name.find(".bad-") != std::string::npos) {
            problems.push_back(name + ": a save was found broken");
        }
        if (restarted && name.find(".tmp-") != std::string::npos) {
            problems.push_back(name + " stays after the next start");
        }
    }
    if (!problems.empty()) {
        return problems;
    }
    for (const auto& [level, entry] : before.highscores.asTable()->named()) {
        const DataValue& now = highscores[level];
        if (now["score"].numberOr(-1) < entry["score"].numberOr(0) ||
            (entry["completed"].boolOr(false) && !now["completed"].boolOr(false))) {
            problems.push_back("the entry of " + level + " lost what it held");
        }
    }
    for (const auto& [kind, picture] : before.settings["tutorials"].asTable()->named()) {
        if (settings["tutorials"][kind] != picture) {
            problems.push_back("the bird kind " + kind + " met before is forgotten");
        }
    }
    const double open = settings["lastOpenLevelLPH"].numberOr(0);
    if (open < before.settings["lastOpenLevelLPH"].numberOr(1)) {
        problems.push_back("lastOpenLevelLPH fell to " + std::to_string(open));
    }
    if (restarted) {
        static const std::vector<std::string> levels = test::halloweenLevels();
        int highestWon = 0;
        for (std::size_t n = 1; n <= levels.size(); ++n) {
            if (highscores[levels[n - 1]]["completed"].boolOr(false)) {
                highestWon = static_cast<int>(n);
            }
        }
        if (open < highestWon + 1) {
            problems.push_back("lastOpenLevelLPH is " + std::to_string(open) + " after level " +
                               std::to_string(highestWon) + " was won");
        }
    }
    return problems;
}

std::vector<std::string> headless(const std::string& userDir, const std::string& script, int frames,
                                  const char* level = nullptr, bool tester = false) {
    std::vector<std::string> args{"--headless", "--seed", "1",        "--user-dir",          userDir,
                                  "--input",    script,   "--frames", std::to_string(frames)};
    if (level) {
        args.insert(args.end(), {"--level", level});
    }
    if (tester) {
        args.push_back("--developer");
    }
    return test::nightfling(args);
}

// A run of the swept level; the sweep looks only at the saves, so nothing is drawn.
std::vector<std::string> sweptRun(const std::string& userDir, const std::string& script) {
    std::vector<std::string> args = headless(userDir, script, kSweepFrames, kSweptLevel);
    args.push_back("--no-draw");
    return args;
}

struct KillTest : ::testing::Test {
    TempFolder folder;
    Baseline baseline;

    // The next start on the folder, then the checks that need it.
    std::vector<std::string> restartAndCheck(const std::string& userDir, const std::string& label) {
        std::vector<std::string> problems = problemsAfterKill(userDir, baseline, false);
        const std::string none = userDir + ".none.txt";
        test::writeText(none, "");
        const int status =
            test::runProgram(headless(userDir, none, kRestartFrames), userDir + ".restart.log", kSeconds);
        if (status != 0) {
            problems.push_back("the next start ended with " + std::to_string(status));
        }
        if (problems.empty()) {
            problems = problemsAfterKill(userDir, baseline, true);
        }
        for (std::string& p : problems) {
            p = label + ": " + p + " (see " + userDir + ")";
        }
        return problems;
    }
};

TEST_F(KillTest, OnEnteringEachFileOperationOfTheSavesOfAWonLevel) {
    const std::string& script = kRecordedWin;
    const std::string counted = folder / "counted";
    baseline.writeTo(counted);
    const std::string countFile = folder / "count.txt";
    auto preload = [&](const std::string& userDir, long at) {
        std::vector<std::string> env{"LD_PRELOAD=" NF_KILL_AT_FILE_OP, "NF_KILL_DIR=" + userDir,
                                     "NF_KILL_AT=" + std::to_string(at), "NF_KILL_COUNT=" + countFile};
        if (kSanitized) {
            env.push_back("ASAN_OPTIONS=verify_asan_link_order=0");
        }
        return env;
    };
    ASSERT_EQ(test::runProgram(sweptRun(counted, script), counted + ".log", kSeconds, preload(counted, 0)),
              0);
    const long operations = std::atol(test::readText(countFile).c_str());
    // The loads, the start's save, the win's three saves and the quit's.
    ASSERT_GT(operations, 40) << "the preloaded counter saw too few file operations";
    ASSERT_TRUE(problemsAfterKill(counted, baseline, true).empty());
    const std::optional<DataValue> won = testing::readSavedTable(counted + "/highscores.tbl");
    ASSERT_TRUE(won && (*won)["highscores"]["LevelP5_516"]["completed"].boolOr(false))
        << "the swept run did not win its level, so the win's saves were not swept";

    std::vector<long> steps;
    for (long at = 1; at <= operations; at += kSweepStride) {
        steps.push_back(at);
    }
    const std::vector<std::string> problems =
        test::inParallel(test::envNumber("NF_KILL_WORKERS", 4), static_cast<int>(steps.size()), [&](int i) {
            const long at = steps[static_cast<std::size_t>(i)];
            const std::string userDir = folder / ("op" + std::to_string(at));
            baseline.writeTo(userDir);
            const int status =
                test::runProgram(sweptRun(userDir, script), userDir + ".log", kSeconds, preload(userDir, at));
            if (status != 128 + SIGKILL) {
                return std::vector<std::string>{"operation " + std::to_string(at) +
                                                ": the game was not killed (" + std::to_string(status) + ")"};
            }
            return restartAndCheck(userDir, "killed at operation " + std::to_string(at));
        });
    EXPECT_TRUE(problems.empty()) << ::testing::PrintToString(problems);
    std::printf("killed at %zu of %ld file operations\n", steps.size(), operations);
}

// A walk through the menus that saves often, in a tester run (key C wins there): the title, the strip, the
// first level and its pause panel, focus lost and regained (each loss saves), the level won, back to the
// strip and the title, and the sound switched twice on the title's options.
std::string menuWalk() {
    std::string s;
    auto tap = [&](int frame, int x, int y) {
        s += std::to_string(frame) + " down " + std::to_string(x) + " " + std::to_string(y) + "\n" +
             std::to_string(frame + 2) + " up\n";
    };
    auto key = [&](int frame, const char* name) {
        s += std::to_string(frame) + " key " + name + "\n" + std::to_string(frame + 1) + " keyup " + name +
             "\n";
    };
    auto focusFlips = [&](int from, int to) {
        for (int f = from; f < to; f += 40) {
            s += std::to_string(f) + " focus-lost\n" + std::to_string(f + 10) + " focus-gained\n";
        }
    };
    tap(300, 240, 178);
    tap(400, 62, 48);
    tap(520, 240, 160);
    focusFlips(760, 1000);
    tap(1010, 400, 160);
    key(1100, "C");
    tap(1600, 146, 261);
    key(1700, "ESCAPE");
    tap(1800, 24, 296);
    tap(1860, 24, 250);
    tap(1920, 24, 250);
    focusFlips(2000, 2600);
    return s;
}

TEST_F(KillTest, AtRandomMomentsOfAPlayedLevelAndAMenuWalk) {
    const std::string walk = folder / "walk.txt";
    test::writeText(walk, menuWalk());
    const std::string played = std::string(NF_TEST_FIXTURES) + "/wins/LevelP5_516.txt";
    const int kills = test::envNumber("NF_KILL_RUNS", kDefaultRandomKills);
    const double slowdown = kSanitized ? 4 : 1;
    const std::vector<std::string> problems =
        test::inParallel(test::envNumber("NF_KILL_WORKERS", 4), kills, [&](int i) {
            // Each run its own seed, so a failure is repeated by its number.
            std::mt19937 random(static_cast<unsigned>(20261228 + i));
            const bool walking = i % 2 == 1;
            std::uniform_int_distribution<int> delayMs(100, static_cast<int>(8000 * slowdown));
            const int delay = delayMs(random);
            const std::string userDir = folder / ("run" + std::to_string(i));
            baseline.writeTo(userDir);
            const std::vector<std::string> argv = walking ? headless(userDir, walk, 2700, nullptr, true)
                                                          : headless(userDir, played, 3000, kSweptLevel);
            const pid_t pid = test::startProgram(argv, userDir + ".log");
            std::this_thread::sleep_for(std::chrono::milliseconds(delay));
            ::kill(pid, SIGKILL);
            test::waitForProgram(pid, kSeconds);
            return restartAndCheck(userDir, std::string(walking ? "menu walk" : "played level") +
                                                " killed after " + std::to_string(delay) + " ms (run " +
                                                std::to_string(i) + ")");
        });
    EXPECT_TRUE(problems.empty()) << ::testing::PrintToString(problems);
    std::printf("%d random kills\n", kills);
}

} // namespace
} // namespace nf
