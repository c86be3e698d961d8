// The game wired as `nightfling --headless` wires it (software picture, recording mixer, Box2D,
// the sprite scene and particles), for the benches: no window, no sound device, saves in a
// throwaway folder, log lines kept.
#pragma once

#include "frame/game.h"
#include "frame/game_app.h"
#include "frame/menu_mode.h"
#include "platform/box2d/box2d_world.h"
#include "platform/common/event_input.h"
#include "platform/common/file_data_loader.h"
#include "platform/common/file_level_store.h"
#include "platform/common/file_save_store.h"
#include "platform/common/file_text_store.h"
#include "platform/common/host_device.h"
#include "platform/common/host_options.h"
#include "platform/common/sprite_particle_system.h"
#include "platform/common/sprite_scene_renderer.h"
#include "platform/headless/inert_services.h"
#include "platform/headless/null_services.h"
#include "platform/headless/recording_mixer.h"
#include "platform/sdl/sdl_font_renderer.h"
#include "platform/sdl/sdl_host.h"
#include "platform/sdl/sdl_sprite_renderer.h"

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace nf::bench {

using Clock = std::chrono::steady_clock;

inline double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// A folder under the system's temporary folder, removed with everything in it at the end.
class TempFolder {
public:
    explicit TempFolder(const std::string& stem) {
        std::string pattern = (std::filesystem::temp_directory_path() / (stem + "-XXXXXX")).string();
        if (char* made = mkdtemp(pattern.data())) {
            path_ = made;
        }
    }
    ~TempFolder() {
        if (!path_.empty()) {
            std::error_code ignored;
            std::filesystem::remove_all(path_, ignored);
        }
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    bool ok() const { return !path_.empty(); }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

inline HostOptions headlessOptions(const std::string& userDir) {
    HostOptions options;
    options.headless = true;
    options.dataDir = NF_SOURCE_DATA_DIR;
    options.assetDir = NF_ASSET_DIR;
    options.userDir = userDir;
    return options;
}

// The services and the game, in main's order; `app` is null when the display could not open.
struct HeadlessGame {
    explicit HeadlessGame(const HostOptions& hostOptions)
        : options(hostOptions),
          device(options, [this](std::string_view line) { logLines.emplace_back(line); }) {
        auto opened = SdlDisplay::open(options);
        if (!opened) {
            error = opened.error;
            return;
        }
        display = std::move(*opened.value);
        auto log = [this](std::string_view line) { device.log(line); };
        sprites = std::make_unique<SdlSpriteRenderer>(display->renderer(), log);
        saves = std::make_unique<FileSaveStore>(options.userDir, log);
        levels = std::make_unique<FileLevelStore>(options.dataDir, log);
        recorder = std::make_unique<RecordingMixer>(log);
        gameService = std::make_unique<NullGameService>(log);
        physics = std::make_unique<Box2dWorld>(log);
        texts = std::make_unique<FileTextStore>(log);
        fonts = std::make_unique<SdlFontRenderer>(display->renderer(), *sprites, log);
        FileDataLoader loader(options.dataDir, log);
        GameData data = loader.load();
        particles = std::make_unique<SpriteParticleSystem>(*sprites, data.particleTable);
        scene = std::make_unique<SpriteSceneRenderer>(*sprites, device, particles.get());

        Services services;
        services.sprites = sprites.get();
        services.texts = texts.get();
        services.fonts = fonts.get();
        services.audio = recorder.get();
        services.physics = physics.get();
        services.scene = scene.get();
        services.particles = particles.get();
        services.levels = levels.get();
        services.saves = saves.get();
        services.gameService = gameService.get();
        services.adverts = &adverts;
        services.analytics = &analytics;
        services.host = &device;
        services.input = &input;
        app = std::make_unique<GameApp>(services, std::move(data), saves->load("settings.tbl"),
                                        saves->load("highscores.tbl"));
        scene->setWorldState(&app->game().play.objects);
        scene->setCatalogue(&app->game().data.blockTable);
    }

    ~HeadlessGame() {
        // The game and its services go before SDL does.
        app.reset();
        scene.reset();
        particles.reset();
        fonts.reset();
        sprites.reset();
        display.reset();
        SDL_Quit();
    }
    HeadlessGame(const HeadlessGame&) = delete;
    HeadlessGame& operator=(const HeadlessGame&) = delete;

    struct FrameTimes {
        double physics = 0;
        double update = 0;
        // Input to present: the physics step, the cleared picture, the game's update and drawing.
        double whole = 0;
    };

    // One host frame in the host loop's order: `events` (as the window or a script would deliver
    // them), physics, a cleared picture, the game, present.
    FrameTimes timedFrame(const std::vector<InputEvent>& events = {}) {
        FrameTimes times;
        const Clock::time_point frameStart = Clock::now();
        input.beginFrame();
        for (const InputEvent& event : events) {
            input.apply(event);
        }
        if (physics->isRunning()) {
            const Clock::time_point stepStart = Clock::now();
            physics->step(kHostFrameTime);
            times.physics = secondsSince(stepStart);
        }
        sprites->beginFrame();
        recorder->advance(kHostFrameTime);
        const Clock::time_point start = Clock::now();
        app->update(kHostFrameTime, kHostFrameTime);
        times.update = secondsSince(start);
        display->present();
        times.whole = secondsSince(frameStart);
        return times;
    }

    // One frame without events; returns the seconds the game's update took.
    double frame() { return timedFrame().update; }

    bool inMenu() { return app->game().frame.currentGameMode == updateMenu; }

    HostOptions options;
    std::vector<std::string> logLines;
    std::string error;
    HostDevice device;
    std::unique_ptr<SdlDisplay> display;
    std::unique_ptr<SdlSpriteRenderer> sprites;
    EventInput input;
    std::unique_ptr<FileSaveStore> saves;
    std::unique_ptr<FileLevelStore> levels;
    std::unique_ptr<RecordingMixer> recorder;
    LogAnalytics analytics;
    std::unique_ptr<NullGameService> gameService;
    NullAdvertService adverts;
    std::unique_ptr<Box2dWorld> physics;
    std::unique_ptr<FileTextStore> texts;
    std::unique_ptr<SdlFontRenderer> fonts;
    std::unique_ptr<SpriteParticleSystem> particles;
    std::unique_ptr<SpriteSceneRenderer> scene;
    std::unique_ptr<GameApp> app;
};

// The start-up as the host runs it: the start-up assets, then frames until the menus run.
struct StartUpRun {
    bool reachedMenu = false;
    int frames = 0;
    // Wall time of the game logic: the start-up asset load and every update call.
    double logicSeconds = 0;
    double startUpAssetSeconds = 0;
    double slowestFrameSeconds = 0;
    int slowestFrame = -1;
    // Wall time of the whole loop, the picture and the physics included.
    double loopSeconds = 0;
};

inline StartUpRun runStartUp(HeadlessGame& hg, int maxFrames = 60 * 30) {
    StartUpRun run;
    const Clock::time_point loopStart = Clock::now();
    const Clock::time_point start = Clock::now();
    hg.app->createStartUpAssets();
    run.startUpAssetSeconds = secondsSince(start);
    run.logicSeconds = run.startUpAssetSeconds;
    while (run.frames < maxFrames && !hg.inMenu()) {
        const double seconds = hg.frame();
        run.logicSeconds += seconds;
        if (seconds > run.slowestFrameSeconds) {
            run.slowestFrameSeconds = seconds;
            run.slowestFrame = run.frames;
        }
        ++run.frames;
    }
    run.loopSeconds = secondsSince(loopStart);
    run.reachedMenu = hg.inMenu();
    return run;
}

} // namespace nf::bench
