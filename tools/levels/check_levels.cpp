// check_levels: loads every shipped level file through the game's loader on the program's own
// wiring (headless, after the start-up, so bodies take the sizes of the drawn sprites) and holds
// it against the level manifest; prints one line per level (its maximum score and when it came
// to rest) and every problem found. Exits 1 when any level fails.
//
//   check_levels [--data DIR] [--assets DIR] [--manifest FILE] [--seconds S] [--level NAME]...
//                [--trace OBJECT]...
//
// --trace prints where an object is every quarter second while the level stands.
#include "base/data_file.h"
#include "frame/game.h"
#include "headless_game.h"
#include "levels/level_checker.h"
#include "platform/common/atomic_file.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    nf::bench::TempFolder user("nightfling-check-levels");
    nf::HostOptions options = nf::headlessOptions(user.path());
    std::string manifestPath = std::string(NF_LEVEL_TOOLS_DIR) + "/manifest.tbl";
    nf::RestOptions rest;
    std::vector<std::string> only;
    std::vector<std::string> traced;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--data" && i + 1 < argc) {
            options.dataDir = argv[++i];
        } else if (arg == "--assets" && i + 1 < argc) {
            options.assetDir = argv[++i];
        } else if (arg == "--manifest" && i + 1 < argc) {
            manifestPath = argv[++i];
        } else if (arg == "--seconds" && i + 1 < argc) {
            rest.seconds = std::atof(argv[++i]);
        } else if (arg == "--level" && i + 1 < argc) {
            only.push_back(argv[++i]);
        } else if (arg == "--trace" && i + 1 < argc) {
            traced.push_back(argv[++i]);
        } else {
            std::fprintf(stderr, "usage: check_levels [--data DIR] [--assets DIR] [--manifest FILE] "
                                 "[--seconds S] [--level NAME]... [--trace OBJECT]...\n");
            return 2;
        }
    }
    const nf::FileText manifestText = nf::readWholeFile(manifestPath);
    nf::Result<nf::DataValue> manifest = nf::readDataFile(manifestText.text, manifestPath);
    if (manifestText.status != nf::FileReadStatus::Read || !manifest) {
        std::fprintf(stderr, "check_levels: cannot read %s: %s\n", manifestPath.c_str(),
                     manifest.error.c_str());
        return 2;
    }
    // The game's log lines are kept back: the checker reports what matters itself.
    nf::bench::HeadlessGame hg(options);
    if (!user.ok() || !hg.app) {
        std::fprintf(stderr, "check_levels: cannot set up the headless game: %s\n", hg.error.c_str());
        return 2;
    }
    if (!nf::bench::runStartUp(hg).reachedMenu) {
        std::fprintf(stderr, "check_levels: the start-up did not reach the menus\n");
        return 2;
    }
    nf::Game& game = hg.app->game();
    for (const std::string& line : game.data.problems) {
        std::fprintf(stderr, "check_levels: %s\n", line.c_str());
    }

    if (!traced.empty()) {
        rest.onStep = [&](double t, const nf::Game& g) {
            if (std::fmod(t + 1e-9, 0.25) > 1.0 / 60) {
                return;
            }
            for (const std::string& name : traced) {
                auto it = g.play.objects.world.find(name);
                if (it != g.play.objects.world.end()) {
                    std::printf("  %5.2f s %s at %.3f, %.3f angle %.3f\n", t, name.c_str(), it->second.x,
                                it->second.y, it->second.angle);
                }
            }
        };
    }
    const nf::SetCheck result = nf::checkShippedLevels(game, *manifest.value, rest, only);
    int failed = 0;
    for (const nf::LevelCheck& level : result.levels) {
        std::printf("%-12s max %7.0f  %s\n", level.level.c_str(), level.maxScore,
                    level.restSeconds >= 0
                        ? ("at rest after " + std::to_string(level.restSeconds).substr(0, 4) + " s").c_str()
                        : "never at rest");
        for (const std::string& problem : level.problems) {
            std::printf("    %s\n", problem.c_str());
        }
        failed += level.problems.empty() ? 0 : 1;
    }
    for (const std::string& problem : result.problems) {
        std::printf("set: %s\n", problem.c_str());
    }
    std::printf("%zu levels checked, %d with problems, %zu problems of the set\n", result.levels.size(),
                failed, result.problems.size());
    return result.passed() ? 0 : 1;
}
