// Level loading cost: for every level file under data/levels, the time the level loader takes on
// the started game (real catalogue, every generated sheet's sprite sizes, Box2D), the physics
// step that follows, and how the load compares with reading and parsing the file alone.
#include "headless_game.h"

#include "base/data_file.h"
#include "play/level_loader.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using nf::bench::Clock;

// Median seconds of `work`, run at least `minimumRuns` times and for at least `minimumSeconds`.
template <class Work> double medianSeconds(Work work, int minimumRuns = 5, double minimumSeconds = 0.2) {
    std::vector<double> times;
    const Clock::time_point begin = Clock::now();
    while (static_cast<int>(times.size()) < minimumRuns || nf::bench::secondsSince(begin) < minimumSeconds) {
        const Clock::time_point start = Clock::now();
        work();
        times.push_back(nf::bench::secondsSince(start));
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

struct LevelFile {
    // As the game names it: "levels/pack12/LevelP5_515".
    std::string path;
    std::string text;
};

std::vector<LevelFile> levelFiles() {
    std::vector<LevelFile> files;
    const fs::path data(nf::buildDefaults().dataDir);
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(data / "levels", ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file() || it->path().extension() != ".tbl") {
            continue;
        }
        std::ifstream in(it->path(), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        fs::path relative = fs::relative(it->path(), data);
        relative.replace_extension();
        files.push_back({relative.generic_string(), text.str()});
    }
    std::sort(files.begin(), files.end(),
              [](const LevelFile& a, const LevelFile& b) { return a.path < b.path; });
    return files;
}

// Every generated sheet, whatever the load list names, so each sprite the loader measures has
// its real size.
int loadEverySheet(nf::SdlSpriteRenderer& sprites) {
    int loaded = 0;
    std::error_code ec;
    for (const auto& entry :
         fs::directory_iterator(fs::path(nf::buildDefaults().assetDir) / "images/480x320", ec)) {
        const fs::path& path = entry.path();
        if (path.extension() != ".dat") {
            continue;
        }
        const bool composites = path.stem().string().ends_with("_composprites");
        loaded +=
            (composites ? sprites.loadComposites(path.string()) : sprites.loadSheet(path.string())) ? 1 : 0;
    }
    return loaded;
}

} // namespace

int main() {
    const std::vector<LevelFile> levels = levelFiles();
    if (levels.empty()) {
        std::printf("no level files under %s/levels\n", nf::buildDefaults().dataDir.c_str());
        return 1;
    }
    nf::bench::TempFolder user("nightfling-bench-user");
    nf::bench::HeadlessGame hg(nf::headlessOptions(user.path()));
    if (!user.ok() || !hg.app) {
        std::printf("cannot set up the headless game: %s\n", hg.error.c_str());
        return 1;
    }
    // Levels are loaded from the menus, after the start-up has reset the shared state.
    if (!nf::bench::runStartUp(hg).reachedMenu) {
        std::printf("the start-up did not reach the menus\n");
        return 1;
    }
    const int sheets = loadEverySheet(*hg.sprites);
    std::printf("level load, headless game at the menus, %d generated sheets and sets loaded\n", sheets);
    if (sheets == 0) {
        std::printf("  (no sheets under %s/images/480x320: build the `assets` target; sprites measure 0)\n",
                    nf::buildDefaults().assetDir.c_str());
    }
    std::printf("%-32s %8s %6s %11s %11s %11s %7s\n", "level", "bytes", "bodies", "load ms", "parse ms",
                "step us", "ratio");

    nf::Game& game = hg.app->game();
    nf::Box2dWorld& physics = *hg.physics;
    int failures = 0;
    for (const LevelFile& level : levels) {
        const nf::LevelLoadReport report = nf::loadLevelInternal(game, level.path);
        if (!report.loaded()) {
            std::printf("%-32s not loaded: %s\n", level.path.c_str(), report.error.c_str());
            ++failures;
            continue;
        }
        const double load = medianSeconds([&] { nf::loadLevelInternal(game, level.path); });
        const double parse = medianSeconds([&] { (void)nf::readDataFile(level.text, level.path); });

        // A fresh load, then the first two seconds of play with nobody touching it.
        nf::loadLevelInternal(game, level.path);
        const std::size_t bodies = physics.bodyCount();
        physics.run();
        std::vector<double> steps;
        for (int i = 0; i < 120; ++i) {
            const Clock::time_point start = Clock::now();
            physics.step(nf::kHostFrameTime);
            steps.push_back(nf::bench::secondsSince(start));
        }
        physics.pause();
        std::sort(steps.begin(), steps.end());

        std::printf("%-32s %8zu %6zu %11.3f %11.3f %11.1f %6.1fx\n", level.path.c_str(), level.text.size(),
                    bodies, load * 1e3, parse * 1e3, steps[steps.size() / 2] * 1e6, load / parse);
        for (const std::string& problem : report.problems) {
            std::printf("    left out: %s\n", problem.c_str());
        }
    }
    std::printf("load: median of repeated loads; parse: readDataFile of the file's text alone;\n"
                "step: median of the first 120 60 Hz steps after a load; ratio: load / parse\n");
    return failures == 0 ? 0 : 1;
}
