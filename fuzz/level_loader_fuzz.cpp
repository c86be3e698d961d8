// Fuzzes the level loader on the shipped catalogue and the Box2D world: whatever a level file
// holds, loading it for play or for the editor and letting it stand for a moment never breaks,
// and play takes a level only when it holds a pig and a bird.
#include "base/data_file.h"
#include "frame/game.h"
#include "platform/box2d/box2d_world.h"
#include "platform/common/file_data_loader.h"
#include "platform/standin/art_manifest_sprites.h"
#include "play/level_loader.h"
#include "progress/level_catalogue.h"
#include "support/fakes.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

namespace {

[[noreturn]] void failWith(const char* what, const std::string& detail) {
    std::fprintf(stderr, "level_loader_fuzz: %s\n%s\n", what, detail.c_str());
    std::abort();
}

// Serves the one level under test, read as the file level store reads a file.
class FuzzedLevel : public nf::InertLevelStore {
public:
    std::string text;
    nf::LevelRead readLevel(std::string_view path) override {
        nf::LevelRead read;
        nf::Result<nf::DataValue> top = nf::readDataFile(text, std::string(path) + ".tbl");
        if (top) {
            read.loadedObjects = std::move(*top.value);
        } else {
            read.error = top.error;
        }
        return read;
    }
};

class SilentAnalytics : public nf::AnalyticsService {
public:
    void logEvent(std::string_view) override {}
    void logEvent(std::string_view, std::string_view, std::string_view) override {}
    void logEvent(std::string_view, const nf::AnalyticsParams&) override {}
};

struct World {
    std::unique_ptr<nf::ArtManifestSprites> sprites;
    FuzzedLevel levels;
    nf::Box2dWorld physics{nullptr};
    nf::InertTextStore texts;
    nf::InertFontRenderer fonts;
    nf::testing::FakeAudio audio;
    nf::InertSceneRenderer scene;
    nf::InertParticleSystem particles;
    nf::MemorySaveStore saves;
    nf::testing::FakeGameService gameService;
    nf::testing::FakeAdverts adverts;
    SilentAnalytics analytics;
    nf::InertDeviceHost host;
    nf::InertInputState input;
    std::unique_ptr<nf::Game> game;

    World() {
        nf::Result<nf::ArtManifestSprites> art = nf::ArtManifestSprites::load(NF_ART_MANIFEST);
        if (!art) {
            failWith("no art manifest", art.error);
        }
        sprites = std::make_unique<nf::ArtManifestSprites>(std::move(*art.value));
        nf::Services services{sprites.get(), &texts, &fonts,       &audio,   &physics,   &scene, &particles,
                              &levels,       &saves, &gameService, &adverts, &analytics, &host,  &input};
        game = std::make_unique<nf::Game>(services, nf::FileDataLoader(NF_SOURCE_DATA_DIR, nullptr).load(),
                                          nf::DataValue::table(), nf::DataValue::table());
        physics.setWorldState(&game->play.objects);
        physics.setDamageFactorSets(game->data.blockTable["damageFactors"]);
        nf::buildLevelCatalogue(game->progress);
        game->menu.currentWorldNumber = 12;
        game->menu.currentLevelNumberInTheme = 1;
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static World world;
    nf::Game& game = *world.game;
    world.levels.text.assign(reinterpret_cast<const char*>(data), size);
    // The last byte picks who loads it, so both uses see every file.
    const nf::LevelUse use = size > 0 && (data[size - 1] & 1) ? nf::LevelUse::Edit : nf::LevelUse::Play;
    const nf::LevelLoadReport report = nf::loadLevelInternal(game, "levels/fuzz/Level", use);
    if (use == nf::LevelUse::Play && report.loaded() &&
        (game.play.cast.levelGoals.empty() || game.play.cast.birds.empty())) {
        failWith("play took a level without a pig or a bird", world.levels.text);
    }
    world.physics.run();
    for (int step = 0; step < 20; ++step) {
        world.physics.step(1.0 / 60);
    }
    world.physics.pause();
    world.host.logLines.clear();
    return 0;
}
