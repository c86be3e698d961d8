// The frame, load and start-up budget in one run, each figure a ratio against a baseline measured
// in the same run, beside the goal it is read against:
//   - every recorded win (tests/fixtures/wins) replayed without drawing, each frame's minimum over
//     the repeats kept: the whole frame against the bare Box2D step inside it, all frames and the
//     busy ones (bare step >= 30 us), and the wall time of all the replays;
//   - a few wins replayed drawn (software renderer), each frame's minimum over the repeats kept:
//     each level's p99 frame against its median;
//   - every level's load against reading and parsing its file, and a level of ten times the
//     bodies against the level itself;
//   - the start-up to the menus against decoding the sheet pictures alone, one after another, and
//     the time of decoding them all at once on worker threads, as the game decodes them.
//
//   bench_frame_budget [--repeats N] [--drawn all|N] [--drawn-only]
//
// --drawn-only prints the drawn rows alone, for quick turns on the picture's cost.
// Each replay runs in a process of its own (the game and SDL are per process).
#include "headless_game.h"

#include "base/data_file.h"
#include "platform/common/atomic_file.h"
#include "platform/common/input_script.h"
#include "play/level_loader.h"

#include <SDL_image.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using nf::bench::Clock;

const fs::path kData = nf::buildDefaults().dataDir;
const fs::path kWins = kData.parent_path() / "tests/fixtures/wins";
constexpr double kBusyStep = 30e-6;
// Drawn replays stop this many frames after the first touch: the shots, not the level's length.
constexpr int kDrawnFrames = 1200;
const char* const kDrawnSample[] = {"LevelGE_14", "LevelP5_393", "LevelP5_515", "LevelP5_598", "LevelGE_2"};

struct Win {
    std::string name;
    std::string level;
    int wonAt = 0;
    std::vector<nf::ScriptEvent> script;
};

std::vector<Win> recordedWins() {
    std::vector<Win> wins;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(kWins, ec)) {
        if (entry.path().extension() != ".txt") {
            continue;
        }
        Win win{entry.path().stem().string(), {}, 0, {}};
        std::ifstream in(entry.path());
        for (std::string line; std::getline(in, line);) {
            std::istringstream words(line);
            std::string hash, key;
            words >> hash >> key;
            if (hash == "#" && key == "level") {
                words >> win.level;
            } else if (hash == "#" && key == "won-at") {
                words >> win.wonAt;
            }
        }
        auto script = nf::readInputScript(entry.path().string());
        if (script && !win.level.empty()) {
            win.script = std::move(*script.value);
            wins.push_back(std::move(win));
        }
    }
    std::sort(wins.begin(), wins.end(), [](const Win& a, const Win& b) { return a.name < b.name; });
    return wins;
}

// Runs `work` in a child process; its lines come back through a file. Empty when it failed.
template <class Work> std::vector<std::string> inChild(Work work) {
    nf::bench::TempFolder folder("nightfling-bench-child");
    const std::string out = folder.path() + "/out.txt";
    std::fflush(stdout);
    const pid_t pid = ::fork();
    if (pid == 0) {
        std::ofstream file(out, std::ios::trunc);
        const bool ok = work(file);
        file.close();
        std::fflush(stdout);
        ::_exit(ok ? 0 : 1);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    std::vector<std::string> lines;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return lines;
    }
    std::ifstream in(out);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

struct FrameTimes {
    std::vector<double> whole;
    std::vector<double> bare;
};

// One replay of a win from frame 0 to its won-at frame (or `frameCap` frames after the first
// touch), every frame's whole time and the Box2D step inside it.
FrameTimes replay(const Win& win, bool drawn, int frameCap) {
    FrameTimes times;
    auto lines = inChild([&](std::ofstream& out) {
        nf::bench::TempFolder user("nightfling-bench-user");
        std::filesystem::copy_file(kWins / "settings.tbl", user.path() + "/settings.tbl");
        nf::HostOptions options = nf::headlessOptions(user.path());
        options.seed = 1;
        options.noDraw = !drawn;
        nf::bench::HeadlessGame hg(options);
        if (!hg.app) {
            return false;
        }
        hg.app->startLevelAfterStartUp(win.level);
        hg.app->createStartUpAssets();
        const int firstTouch = win.script.empty() ? 0 : win.script.front().frame;
        const int last = frameCap > 0 ? std::min(win.wonAt, firstTouch + frameCap) : win.wonAt;
        std::size_t next = 0;
        for (int frame = 0; frame <= last; ++frame) {
            std::vector<nf::InputEvent> events;
            while (next < win.script.size() && win.script[next].frame == frame) {
                events.push_back(win.script[next++].event);
            }
            const double before = hg.physics->box2dSeconds();
            const double whole = hg.timedFrame(events).whole;
            out << whole << ' ' << hg.physics->box2dSeconds() - before << '\n';
        }
        return true;
    });
    for (const std::string& line : lines) {
        double whole = 0, bare = 0;
        if (std::sscanf(line.c_str(), "%lf %lf", &whole, &bare) == 2) {
            times.whole.push_back(whole);
            times.bare.push_back(bare);
        }
    }
    return times;
}

double quantile(std::vector<double> samples, double q) {
    if (samples.empty()) {
        return 0;
    }
    std::sort(samples.begin(), samples.end());
    const auto rank = static_cast<std::size_t>(std::ceil(q * static_cast<double>(samples.size())));
    return samples[std::clamp<std::size_t>(rank, 1, samples.size()) - 1];
}

double ratio(double a, double b) {
    return b > 0 ? a / b : 0;
}

void row(const char* figure, const std::string& measured, const char* goal) {
    std::printf("| %-58s | %-34s | %-12s |\n", figure, measured.c_str(), goal);
}

std::string format(const char* pattern, double a, double b = 0, double c = 0) {
    char text[160];
    std::snprintf(text, sizeof text, pattern, a, b, c);
    return text;
}

// `repeats` replays of each win, each frame's minimum kept: what the machine's other work added to
// a frame in one replay it seldom adds to the same frame in every one. The wins take turns within
// each round, so that a slow spell of a shared machine, which lasts seconds, lands on one replay of
// a level rather than on all of them.
std::vector<FrameTimes> bestOf(const std::vector<const Win*>& wins, bool drawn, int frameCap, int repeats) {
    std::vector<FrameTimes> best(wins.size());
    for (int r = 0; r < repeats; ++r) {
        for (std::size_t w = 0; w < wins.size(); ++w) {
            FrameTimes times = replay(*wins[w], drawn, frameCap);
            if (best[w].whole.empty()) {
                best[w] = std::move(times);
                continue;
            }
            for (std::size_t i = 0; i < std::min(best[w].whole.size(), times.whole.size()); ++i) {
                best[w].whole[i] = std::min(best[w].whole[i], times.whole[i]);
                best[w].bare[i] = std::min(best[w].bare[i], times.bare[i]);
            }
        }
    }
    return best;
}

// The undrawn replays: frame against bare step, all frames and busy ones.
void frameFigures(const std::vector<Win>& wins, int repeats) {
    std::vector<double> allWhole, allBare, busyWhole, busyBare, perLevel;
    const Clock::time_point start = Clock::now();
    std::vector<const Win*> every;
    for (const Win& win : wins) {
        every.push_back(&win);
    }
    for (const FrameTimes& best : bestOf(every, false, 0, repeats)) {
        std::vector<double> whole, bare;
        for (std::size_t i = 0; i < best.whole.size(); ++i) {
            // Only frames that stepped the world have a step to compare with.
            if (best.bare[i] <= 0) {
                continue;
            }
            whole.push_back(best.whole[i]);
            bare.push_back(best.bare[i]);
            if (best.bare[i] >= kBusyStep) {
                busyWhole.push_back(best.whole[i]);
                busyBare.push_back(best.bare[i]);
            }
        }
        perLevel.push_back(ratio(quantile(whole, 0.5), quantile(bare, 0.5)));
        allWhole.insert(allWhole.end(), whole.begin(), whole.end());
        allBare.insert(allBare.end(), bare.begin(), bare.end());
    }
    const double seconds = nf::bench::secondsSince(start);
    row("undrawn frame / bare Box2D step, all frames",
        format("median %.2fx, p99 %.2fx (%.2f-", ratio(quantile(allWhole, 0.5), quantile(allBare, 0.5)),
               ratio(quantile(allWhole, 0.99), quantile(allBare, 0.99)),
               perLevel.empty() ? 0 : *std::min_element(perLevel.begin(), perLevel.end())) +
            format("%.2fx)", perLevel.empty() ? 0 : *std::max_element(perLevel.begin(), perLevel.end())),
        "median <= 2x");
    row("  (median undrawn frame, median bare step)",
        format("%.1f us, %.1f us", quantile(allWhole, 0.5) * 1e6, quantile(allBare, 0.5) * 1e6), "");
    row("the same, busy frames (bare step >= 30 us)",
        format("median %.2fx (%.0f frames)", ratio(quantile(busyWhole, 0.5), quantile(busyBare, 0.5)),
               static_cast<double>(busyWhole.size())),
        "<= 1.25x");
    row("all undrawn win replays, wall time per repeat",
        format("%.1f s for %.0f levels", seconds / std::max(repeats, 1), static_cast<double>(wins.size())),
        "test-long<60s");
}

void drawnFigures(const std::vector<Win>& wins, bool all, int count, int repeats) {
    std::vector<const Win*> chosen;
    for (const Win& win : wins) {
        const bool sampled =
            std::find(std::begin(kDrawnSample), std::end(kDrawnSample), win.name) != std::end(kDrawnSample);
        if (all || (sampled && static_cast<int>(chosen.size()) < count)) {
            chosen.push_back(&win);
        }
    }
    const std::vector<FrameTimes> best = bestOf(chosen, true, kDrawnFrames, repeats);
    for (std::size_t w = 0; w < chosen.size(); ++w) {
        const double median = quantile(best[w].whole, 0.5);
        const double p99 = quantile(best[w].whole, 0.99);
        const std::string figure = "drawn frame p99 / median, " + chosen[w]->name;
        row(figure.c_str(),
            format("%.2fx (median %.2f ms, p99 %.2f ms)", ratio(p99, median), median * 1e3, p99 * 1e3),
            "<= 2x");
    }
}

// A level with every world entry and joint ten times, each copy moved right by the level's width.
nf::DataValue tenfold(const nf::DataValue& level) {
    nf::DataValue out = level;
    const nf::DataTable* world = level["world"].asTable();
    if (!world) {
        return out;
    }
    double left = 1e9, right = -1e9;
    for (const auto& [name, entry] : world->named()) {
        left = std::min(left, entry["x"].numberOr(0));
        right = std::max(right, entry["x"].numberOr(0));
    }
    const double shift = right - left + 10;
    for (int copy = 1; copy < 10; ++copy) {
        const std::string suffix = "_x" + std::to_string(copy);
        for (const auto& [name, entry] : world->named()) {
            nf::DataValue moved = entry;
            moved.set("name", name + suffix);
            moved.set("x", entry["x"].numberOr(0) + shift * copy);
            if (!entry["startNumber"].isNil()) {
                continue;
            }
            out["world"].set(name + suffix, std::move(moved));
        }
        if (const nf::DataTable* joints = level["joints"].asTable()) {
            for (const auto& [name, joint] : joints->named()) {
                nf::DataValue renamed = joint;
                renamed.set("name", name + suffix);
                renamed.set("end1", joint["end1"].stringOr("") + suffix);
                renamed.set("end2", joint["end2"].stringOr("") + suffix);
                out["joints"].set(name + suffix, std::move(renamed));
            }
        }
    }
    return out;
}

template <class Work> double bestSeconds(Work work, int runs = 5) {
    double best = 1e9;
    for (int i = 0; i < runs; ++i) {
        const Clock::time_point start = Clock::now();
        work();
        best = std::min(best, nf::bench::secondsSince(start));
    }
    return best;
}

// Loads against reading and parsing, and ten times the bodies against once, on a data folder
// beside the shipped one that also holds the tenfold levels.
void loadFigures() {
    nf::bench::TempFolder data("nightfling-bench-data");
    fs::create_directories(fs::path(data.path()) / "levels/bench");
    fs::create_directory_symlink(kData / "scripts", fs::path(data.path()) / "scripts");
    std::vector<std::string> levels;
    std::error_code ec;
    for (const auto& pack : fs::directory_iterator(kData / "levels", ec)) {
        fs::create_directory_symlink(pack.path(), fs::path(data.path()) / "levels" / pack.path().filename());
        for (const auto& file : fs::directory_iterator(pack.path(), ec)) {
            if (file.path().extension() == ".tbl") {
                levels.push_back(pack.path().filename().string() + "/" + file.path().stem().string());
            }
        }
    }
    std::sort(levels.begin(), levels.end());
    auto lines = inChild([&](std::ofstream& out) {
        nf::bench::TempFolder user("nightfling-bench-user");
        nf::HostOptions options = nf::headlessOptions(user.path());
        options.dataDir = data.path();
        options.noDraw = true;
        nf::bench::HeadlessGame hg(options);
        if (!hg.app || !nf::bench::runStartUp(hg).reachedMenu) {
            return false;
        }
        nf::Game& game = hg.app->game();
        for (const std::string& level : levels) {
            const std::string file = (kData / "levels" / (level + ".tbl")).string();
            const std::string text = nf::readWholeFile(file).text;
            const auto parsed = nf::readDataFile(text, file);
            if (!parsed || !nf::loadLevelInternal(game, "levels/" + level).loaded()) {
                continue;
            }
            const double read =
                bestSeconds([&] { (void)nf::readDataFile(nf::readWholeFile(file).text, file); });
            const double load = bestSeconds([&] { nf::loadLevelInternal(game, "levels/" + level); });
            auto written = nf::writeDataFile(tenfold(*parsed.value), nf::saveFileOptions());
            const std::string big = "bench/" + fs::path(level).filename().string();
            std::ofstream(fs::path(data.path()) / "levels" / (big + ".tbl"))
                << (written ? *written.value : "");
            double bigLoad = 0;
            if (written && nf::loadLevelInternal(game, "levels/" + big).loaded()) {
                bigLoad = bestSeconds([&] { nf::loadLevelInternal(game, "levels/" + big); }, 3);
            }
            out << level << ' ' << load / read << ' ' << (bigLoad > 0 ? bigLoad / load : 0) << '\n';
        }
        return true;
    });
    std::vector<double> loads, tens;
    for (const std::string& line : lines) {
        char name[256];
        double load = 0, ten = 0;
        if (std::sscanf(line.c_str(), "%255s %lf %lf", name, &load, &ten) == 3) {
            loads.push_back(load);
            if (ten > 0) {
                tens.push_back(ten);
            }
        }
    }
    auto range = [](const std::vector<double>& v) {
        return v.empty()
                   ? std::string("none")
                   : format("median %.2fx (%.2f-%.2fx)", quantile(v, 0.5),
                            *std::min_element(v.begin(), v.end()), *std::max_element(v.begin(), v.end()));
    };
    row("level load / reading and parsing its file", range(loads), "<= 3x");
    row("load of 10x the bodies / load of 1x", range(tens), "<= 11x");
}

void startUpFigures() {
    auto lines = inChild([&](std::ofstream& out) {
        nf::bench::TempFolder user("nightfling-bench-user");
        nf::bench::HeadlessGame hg(nf::headlessOptions(user.path()));
        if (!hg.app) {
            return false;
        }
        const nf::bench::StartUpRun run = nf::bench::runStartUp(hg);
        if (!run.reachedMenu) {
            return false;
        }
        // Every sheet picture decoded at once on worker threads, as the game decodes them, and
        // one after another on this thread.
        std::vector<std::string> pictures;
        std::error_code ec;
        for (const auto& entry :
             fs::directory_iterator(fs::path(nf::buildDefaults().assetDir) / "images/480x320", ec)) {
            if (entry.path().extension() == ".png") {
                pictures.push_back(entry.path().string());
            }
        }
        auto load = [](const std::string& path) { SDL_FreeSurface(IMG_Load(path.c_str())); };
        const double decode = bestSeconds(
            [&] {
                std::vector<std::future<void>> decoding;
                for (const std::string& path : pictures) {
                    decoding.push_back(std::async(std::launch::async, load, path));
                }
                for (auto& one : decoding) {
                    one.get();
                }
            },
            3);
        const double serial = bestSeconds(
            [&] {
                for (const std::string& path : pictures) {
                    load(path);
                }
            },
            2);
        out << run.logicSeconds << ' ' << decode << ' ' << serial << '\n';
        return true;
    });
    double logic = 0, decode = 0, serial = 0;
    if (lines.empty() || std::sscanf(lines[0].c_str(), "%lf %lf %lf", &logic, &decode, &serial) != 3) {
        row("start-up without splash waits / decoding the assets", "failed", "keep 1.12x");
        return;
    }
    row("start-up without splash waits / decoding the assets", format("%.2fx", ratio(logic, serial)),
        "keep 1.12x");
    row("decoding the assets as the game does, on worker threads",
        format("%.0f ms (on one thread %.0f ms)", decode * 1e3, serial * 1e3), "< 150 ms");
}

} // namespace

int main(int argc, char** argv) {
    // Five, as the figures the goals were set against were measured: a shared machine's other
    // work seldom lands on one frame five times over.
    int repeats = 5;
    int drawn = 3;
    bool allDrawn = false;
    bool drawnOnly = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--repeats" && i + 1 < argc) {
            repeats = std::max(1, std::atoi(argv[++i]));
        } else if (arg == "--drawn" && i + 1 < argc) {
            const std::string value = argv[++i];
            allDrawn = value == "all";
            drawn = allDrawn ? 0 : std::max(0, std::atoi(value.c_str()));
        } else if (arg == "--drawn-only") {
            drawnOnly = true;
        } else {
            std::fprintf(stderr, "usage: bench_frame_budget [--repeats N] [--drawn all|N] [--drawn-only]\n");
            return 2;
        }
    }
    const std::vector<Win> wins = recordedWins();
    if (wins.empty()) {
        std::printf("no recorded wins under %s\n", kWins.c_str());
        return 1;
    }
    std::printf("frame, load and start-up budget: %zu recorded wins, %d repeats, minimum per frame\n",
                wins.size(), repeats);
    row("figure", "measured", "goal");
    std::printf("|%s|%s|%s|\n", std::string(60, '-').c_str(), std::string(36, '-').c_str(),
                std::string(14, '-').c_str());
    if (!drawnOnly) {
        frameFigures(wins, repeats);
    }
    drawnFigures(wins, allDrawn, drawn, repeats);
    if (drawnOnly) {
        return 0;
    }
    loadFigures();
    startUpFigures();
    std::printf("bare Box2D step: the time inside b2World::Step of the frame; frames that did not step\n"
                "are left out. Level bot shots per second: level_bot prints its shots and seconds.\n");
    return 0;
}
