// Runs the real `nightfling` program headless for the end-to-end tests: a level (or the title
// screen), an input script, a number of frames, dumps and screenshots at given frames, a user
// folder and a data folder. The program is started without a shell, from an argument vector,
// with its output in a log file; and the files it leaves are read back here.
#pragma once

#include "base/data_file.h"
#include "base/geometry.h"
#include "platform/common/child_program.h"
#include "platform/temp_folder.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

// Any program, from an argument vector, with a time limit after which it is killed: a hung
// program fails its test instead of the whole run. Several runs can go on at once.
namespace nf::test {

inline constexpr int kTimedOut = kProgramTimedOut;

using nf::startProgram;
using nf::waitForProgram;

inline int runProgram(const std::vector<std::string>& argv, const std::string& logFile, double seconds = 300,
                      const std::vector<std::string>& environment = {}) {
    return nf::runProgram(argv, logFile, seconds, environment);
}

// A whole number above 0 from the environment (the long forms of the trials set them), else `fallback`.
inline int envNumber(const char* name, int fallback) {
    const char* text = std::getenv(name);
    return text && std::atoi(text) > 0 ? std::atoi(text) : fallback;
}

// Runs jobs 0 to count - 1, `workers` at a time, each on a thread of its own that mostly waits for
// a program; gives the lines each job returned, in job order.
inline std::vector<std::string> inParallel(int workers, int count,
                                           const std::function<std::vector<std::string>(int)>& job) {
    std::vector<std::vector<std::string>> results(static_cast<std::size_t>(std::max(count, 0)));
    std::atomic<int> next{0};
    std::vector<std::thread> pool;
    for (int w = 0; w < std::max(workers, 1); ++w) {
        pool.emplace_back([&] {
            for (int i = next++; i < count; i = next++) {
                results[static_cast<std::size_t>(i)] = job(i);
            }
        });
    }
    for (std::thread& t : pool) {
        t.join();
    }
    std::vector<std::string> all;
    for (const auto& lines : results) {
        all.insert(all.end(), lines.begin(), lines.end());
    }
    return all;
}

// The game's program with these arguments.
inline std::vector<std::string> nightfling(const std::vector<std::string>& args) {
    std::vector<std::string> argv{NF_NIGHTFLING_EXE};
    argv.insert(argv.end(), args.begin(), args.end());
    return argv;
}

} // namespace nf::test

namespace nf::testing {

struct ProgramRun {
    // "levels/pack12/LevelP5_515"; empty: the program starts at the title screen.
    std::string level;
    unsigned seed = 1;
    std::string userDir;
    // Empty: the shipped data.
    std::string dataDir;
    // An input script file; empty: none.
    std::string input;
    int frames = 0;
    // A dump of the game state at a frame, into a file.
    std::vector<std::pair<int, std::string>> dumps;
    std::vector<int> screenshots;
    std::string screenshotDir;
    // Where the program's output goes; empty: nowhere.
    std::string log;
    // The --trace file of screen changes; empty: none.
    std::string trace;
    // A tester run (--developer), where key C completes a level; it also opens every level.
    bool developer = false;
    // A tester run started as --editor, the level designer's name for it.
    bool editor = false;
    // Nothing drawn (--no-draw), for runs that look only at the game's state.
    bool noDraw = false;

    void dumpAt(int frame, const std::string& path) { dumps.emplace_back(frame, path); }

    std::vector<std::string> arguments() const {
        std::vector<std::string> args{NF_NIGHTFLING_EXE, "--headless", "--seed", std::to_string(seed)};
        auto option = [&](const char* name, const std::string& value) {
            if (!value.empty()) {
                args.insert(args.end(), {name, value});
            }
        };
        if (noDraw) {
            args.push_back("--no-draw");
        }
        option("--data", dataDir);
        option("--level", level);
        option("--user-dir", userDir);
        option("--input", input);
        if (frames > 0) {
            option("--frames", std::to_string(frames));
        }
        for (const auto& [frame, path] : dumps) {
            args.insert(args.end(), {"--dump-at", std::to_string(frame), path});
        }
        std::string shots;
        for (int frame : screenshots) {
            shots += (shots.empty() ? "" : ",") + std::to_string(frame);
        }
        option("--screenshot-at", shots);
        option("--screenshot-dir", screenshotDir);
        option("--trace", trace);
        if (developer) {
            args.push_back("--developer");
        }
        if (editor) {
            args.push_back("--editor");
        }
        return args;
    }
};

// The program's process id, or -1 when it could not be started.
inline pid_t startProgram(const ProgramRun& run) {
    return test::startProgram(run.arguments(), run.log.empty() ? "/dev/null" : run.log);
}

// The exit status, 128 plus the signal for a killed program, or -1.
inline int waitForProgram(pid_t pid) {
    return pid > 0 ? test::waitForProgram(pid, 600) : -1;
}

inline int runProgram(const ProgramRun& run) {
    return waitForProgram(startProgram(run));
}

// A user folder holding the settings record a run starts from.
inline void writeUserSettings(const std::string& userDir, std::string_view settings) {
    std::filesystem::create_directories(userDir);
    test::writeText(userDir + "/settings.tbl", std::string(settings));
}

// A settings record of these fields (data-file text, each ending in a comma) whose player has met
// the tutorials of these bird kinds ("BIRD_RED"), so that no tutorial picture holds up play.
inline std::string settingsRecord(std::initializer_list<std::string_view> tutorialsMet,
                                  std::string_view fields = "") {
    static const std::pair<std::string_view, std::string_view> kPictures[] = {
        {"BIRD_RED", "TUTORIAL_1"},         {"BIRD_BLUE", "TUTORIAL_2"},    {"BIRD_YELLOW", "TUTORIAL_3"},
        {"BIRD_GREY", "TUTORIAL_4"},        {"BIRD_GREEN", "TUTORIAL_5"},   {"BIRD_BOOMERANG", "TUTORIAL_6"},
        {"BIRD_BIG_BROTHER", "TUTORIAL_7"}, {"BAIT_SARDINE", "TUTORIAL_8"},
    };
    std::string text = "settings = {\n" + std::string(fields) + "\n    tutorials = {\n";
    for (std::string_view kind : tutorialsMet) {
        for (const auto& [bird, picture] : kPictures) {
            if (bird == kind) {
                text +=
                    "        " + std::string(bird) + " = { sprite = \"" + std::string(picture) + "\", },\n";
            }
        }
    }
    return text + "    },\n}\n";
}

// A physics point on the screen of a dumped view, and back.
inline Vec2 dumpToScreen(const DataValue& dump, double x, double y) {
    const DataValue& view = dump["play"]["view"];
    const double scale = view["worldScale"].numberOr(1);
    return {(x * 20 - view["left"].numberOr(0)) * scale, (y * 20 - view["top"].numberOr(0)) * scale};
}
inline Vec2 dumpToPhysics(const DataValue& dump, Vec2 screen) {
    const DataValue& view = dump["play"]["view"];
    const double scale = view["worldScale"].numberOr(1);
    return {(screen.x / scale + view["left"].numberOr(0)) / 20,
            (screen.y / scale + view["top"].numberOr(0)) / 20};
}

// A saved file or dump; absent when there is none, a test failure when it does not read.
inline std::optional<DataValue> readSavedTable(const std::string& path) {
    if (!test::exists(path)) {
        return std::nullopt;
    }
    Result<DataValue> read = readDataFile(test::readText(path), path);
    if (!read) {
        ADD_FAILURE() << read.error;
        return std::nullopt;
    }
    return std::move(*read.value);
}

// A dump the run was asked for; an empty table, and a test failure, when it is missing or unread.
inline DataValue readDump(const std::string& path) {
    std::optional<DataValue> dump = readSavedTable(path);
    if (!dump) {
        ADD_FAILURE() << path << ": no dump";
        return DataValue::table();
    }
    return std::move(*dump);
}

} // namespace nf::testing
