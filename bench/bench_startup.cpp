// Start-up cost: how long the headless game takes from its start-up asset load to the menus
// (frames and wall time of the game logic), the peak memory, and how long the build's asset
// generators take to write a fresh asset folder.
#include "headless_game.h"
#include "platform/common/child_program.h"

#include <sys/resource.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using nf::bench::Clock;

// The parent of the asset folder: "/b/assets" gives "/b". The configured path must not end in a
// slash, or the parent would be the asset folder itself.
const fs::path kBuildDir = fs::path(nf::buildDefaults().assetDir).parent_path();
const fs::path kSourceDir = fs::path(nf::buildDefaults().dataDir).parent_path();

// Peak resident set, in megabytes (ru_maxrss is kilobytes on Linux).
double peakMegabytes(int who) {
    rusage usage{};
    getrusage(who, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// The font faces' folder the build was configured with, else the build's default.
std::string fontSourceDir() {
    std::ifstream cache(kBuildDir / "CMakeCache.txt");
    const std::string prefix = "NF_FONT_ROOT:PATH=";
    // A line "NF_FONT_ROOT:PATH=/opt/fonts" yields "/opt/fonts". When the cache cannot be opened
    // the loop ends at once and the default below is used.
    for (std::string line; std::getline(cache, line);) {
        if (line.rfind(prefix, 0) == 0) {
            return line.substr(prefix.size());
        }
    }
    return "/usr/share/fonts";
}

// Runs one generator as the build does, its output to a log; prints the time or why it failed.
void timeTool(const char* name, const fs::path& tool, const std::vector<std::string>& arguments,
              const fs::path& logFile) {
    std::error_code ec;
    // A generator that was not built is reported and passed over, so the other one can still be
    // timed.
    if (!fs::exists(tool, ec)) {
        std::printf("%-10s not built (%s missing)\n", name, tool.c_str());
        return;
    }
    // The program's own path goes first, as argument zero, followed by the options.
    std::vector<std::string> argv{tool.string()};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    const Clock::time_point start = Clock::now();
    // The time covers starting the process as well as its work. The output goes to the log file,
    // which keeps it off the report unless the run fails.
    const int status = nf::runProgram(argv, logFile.string());
    const double seconds = nf::bench::secondsSince(start);
    if (status == 0) {
        std::printf("%-10s %8.2f s\n", name, seconds);
        return;
    }
    std::printf("%-10s failed after %.2f s (exit %d); its output:\n", name, seconds, status);
    std::ifstream log(logFile);
    int shown = 0;
    // Prints at most the first ten lines of the log.
    for (std::string line; std::getline(log, line) && shown < 10; ++shown) {
        std::printf("    %s\n", line.c_str());
    }
}

int benchStartUp() {
    // Declared before the game, so it is destroyed after it and the folder outlasts the game that
    // uses it.
    nf::bench::TempFolder user("nightfling-bench-user");
    if (!user.ok()) {
        std::printf("cannot make a temporary user folder\n");
        return 1;
    }
    // Started just before the constructor, so buildSeconds is the cost of setting up the game,
    // before runStartUp is called.
    const Clock::time_point built = Clock::now();
    nf::bench::HeadlessGame hg(nf::headlessOptions(user.path()));
    if (!hg.app) {
        std::printf("cannot open the headless display: %s\n", hg.error.c_str());
        return 1;
    }
    const double buildSeconds = nf::bench::secondsSince(built);
    const nf::bench::StartUpRun run = nf::bench::runStartUp(hg);
    // Game time, not wall time: the number of frames times the fixed frame length.
    const double gameSeconds = run.frames * nf::kHostFrameTime;

    std::printf("start-up to the menus, headless, first start (no saves), assets from %s\n",
                nf::buildDefaults().assetDir.c_str());
    if (!run.reachedMenu) {
        std::printf("  did NOT reach the menus in %d frames; mode is %s\n", run.frames,
                    nf::gameModeName(hg.app->game().frame.currentGameMode));
    }
    std::printf("  services, catalogues and saves:  %8.1f ms\n", buildSeconds * 1e3);
    std::printf("  start-up asset load:             %8.1f ms\n", run.startUpAssetSeconds * 1e3);
    std::printf("  game logic to the menus:         %8.1f ms over %d frames (%.2f s of game time)\n",
                run.logicSeconds * 1e3, run.frames, gameSeconds);
    std::printf("  slowest frame:                   %8.1f ms (frame %d, the heavy load)\n",
                run.slowestFrameSeconds * 1e3, run.slowestFrame);
    if (run.frames > 1) {
        // Takes the asset load and the slowest frame off the logic time and shares the rest among
        // the remaining frames. With 500 ms in all, 200 for assets, 100 for the slowest and 101
        // frames, that is 200 / 100 = 2 ms each. A single frame would divide by zero, hence the
        // check.
        std::printf("  the other frames:                %8.3f ms each on average\n",
                    (run.logicSeconds - run.startUpAssetSeconds - run.slowestFrameSeconds) * 1e3 /
                        (run.frames - 1));
    }
    std::printf("  whole loop (picture, physics):   %8.1f ms\n", run.loopSeconds * 1e3);
    // Covers this process up to here; the generators run later and as children, so they do not add
    // to it.
    std::printf("  peak memory (ru_maxrss):         %8.1f MB\n", peakMegabytes(RUSAGE_SELF));
    std::printf("  log lines: %zu\n", hg.logLines.size());
    for (std::size_t i = 0; i < hg.logLines.size() && i < 8; ++i) {
        std::printf("    %s\n", hg.logLines[i].c_str());
    }
    return run.reachedMenu ? 0 : 1;
}

void benchAssetGeneration() {
    nf::bench::TempFolder out("nightfling-bench-assets");
    if (!out.ok()) {
        std::printf("cannot make a temporary asset folder\n");
        return;
    }
    const fs::path root = out.path();
    std::printf("asset generation into a fresh folder, as the build runs it\n");
    // The paths turn into strings implicitly here. All output options point below the temporary
    // root, so the build's own assets are left alone.
    const std::vector<std::string> assetgenArgs{"--manifest", kSourceDir / "tools/assetgen/manifest.tbl",
                                                "--loadlist", kSourceDir / "data/scripts/loadlist.tbl",
                                                "--out",      root / "images/480x320",
                                                "--contact",  root / "contact",
                                                "--stamp",    root / "images/480x320.stamp"};
    timeTool("assetgen", kBuildDir / "tools/assetgen/assetgen", assetgenArgs, root / "assetgen.log");
    const std::vector<std::string> soundgenArgs{"--out",         root,
                                                "--texts",       kSourceDir / "tools/soundgen/texts.tbl",
                                                "--font-source", fontSourceDir(),
                                                "--stamp",       root / "soundgen.stamp"};
    timeTool("soundgen", kBuildDir / "tools/soundgen/soundgen", soundgenArgs, root / "soundgen.log");
    // Read after both generators have run, so it is the peak of the larger one.
    std::printf("  peak memory of the generators:   %8.1f MB\n", peakMegabytes(RUSAGE_CHILDREN));
}

} // namespace

int main() {
    // Only the start-up decides the exit status; a generator that fails or is missing is just
    // printed.
    const int status = benchStartUp();
    benchAssetGeneration();
    return status;
}
