// check_levels: loads every shipped level file through the game's loader on the Box2D world and
// holds it against the level manifest; prints one line per level (its maximum score and when it
// came to rest) and every problem found. Exits 1 when any level fails.
//
//   check_levels [--data DIR] [--art MANIFEST] [--manifest FILE] [--seconds S] [--level NAME]...
//                [--trace OBJECT]...
//
// --trace prints where an object is every quarter second while the level stands.
#include "base/data_file.h"
#include "frame/game.h"
#include "platform/box2d/box2d_world.h"
#include "platform/common/atomic_file.h"
#include "platform/common/file_data_loader.h"
#include "platform/common/file_level_store.h"
#include "platform/headless/art_manifest_sprites.h"
#include "platform/headless/inert_services.h"
#include "platform/headless/null_services.h"
#include "play/level_checker.h"
#include "progress/level_catalogue.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

class SilentAnalytics : public nf::AnalyticsService {
public:
    void logEvent(std::string_view) override {}
    void logEvent(std::string_view, std::string_view, std::string_view) override {}
    void logEvent(std::string_view, const nf::AnalyticsParams&) override {}
};

} // namespace

int main(int argc, char** argv) {
    std::string dataDir = NF_SOURCE_DATA_DIR;
    std::string art = std::string(NF_LEVEL_TOOLS_DIR) + "/../assetgen/manifest.tbl";
    std::string manifestPath = std::string(NF_LEVEL_TOOLS_DIR) + "/manifest.tbl";
    nf::RestOptions rest;
    std::vector<std::string> only;
    std::vector<std::string> traced;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--data" && i + 1 < argc) {
            dataDir = argv[++i];
        } else if (arg == "--art" && i + 1 < argc) {
            art = argv[++i];
        } else if (arg == "--manifest" && i + 1 < argc) {
            manifestPath = argv[++i];
        } else if (arg == "--seconds" && i + 1 < argc) {
            rest.seconds = std::atof(argv[++i]);
        } else if (arg == "--level" && i + 1 < argc) {
            only.push_back(argv[++i]);
        } else if (arg == "--trace" && i + 1 < argc) {
            traced.push_back(argv[++i]);
        } else {
            std::fprintf(stderr, "usage: check_levels [--data DIR] [--art MANIFEST] [--manifest FILE] "
                                 "[--seconds S] [--level NAME]... [--trace OBJECT]...\n");
            return 2;
        }
    }
    const nf::FileText manifestText = nf::readWholeFile(manifestPath);
    nf::Result<nf::DataValue> manifest = nf::readDataFile(manifestText.text, manifestPath);
    nf::Result<nf::ArtManifestSprites> sprites = nf::ArtManifestSprites::load(art);
    if (manifestText.status != nf::FileReadStatus::Read || !manifest || !sprites) {
        std::fprintf(stderr, "check_levels: cannot read %s: %s%s\n", manifestPath.c_str(),
                     manifest.error.c_str(), sprites.error.c_str());
        return 2;
    }

    nf::FileLevelStore levels(dataDir, nullptr);
    nf::Box2dWorld physics(nullptr);
    nf::InertTextStore texts;
    nf::InertFontRenderer fonts;
    nf::NullAudioMixer audio;
    nf::InertSceneRenderer scene;
    nf::InertParticleSystem particles;
    nf::MemorySaveStore saves;
    nf::NullGameService gameService;
    nf::NullAdvertService adverts;
    SilentAnalytics analytics;
    nf::InertDeviceHost host;
    nf::InertInputState input;
    nf::Services services{&*sprites.value, &texts, &fonts,       &audio,   &physics,   &scene, &particles,
                          &levels,         &saves, &gameService, &adverts, &analytics, &host,  &input};
    nf::GameData data = nf::FileDataLoader(dataDir, nullptr).load();
    for (const std::string& line : data.problems) {
        std::fprintf(stderr, "check_levels: %s\n", line.c_str());
    }
    nf::Game game(services, std::move(data), nf::DataValue::table(), nf::DataValue::table());
    physics.setWorldState(&game.play.objects);
    physics.setDamageFactorSets(game.data.blockTable["damageFactors"]);
    nf::buildLevelCatalogue(game.progress);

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
    physics.setWorldState(nullptr);
    return result.passed() ? 0 : 1;
}
