// The one wiring of the game's services (see wiring.h).
#include "apps/wiring.h"

#include "frame/game.h"
#include "platform/box2d/box2d_world.h"
#include "platform/common/event_input.h"
#include "platform/common/file_analytics.h"
#include "platform/common/file_data_loader.h"
#include "platform/common/file_level_store.h"
#include "platform/common/file_save_store.h"
#include "platform/common/file_text_store.h"
#include "platform/common/local_advert_service.h"
#include "platform/common/local_game_service.h"
#include "platform/common/recording_mixer.h"
#include "platform/common/sprite_particle_system.h"
#include "platform/common/sprite_scene_renderer.h"
#include "platform/sdl/sdl_audio_mixer.h"
#include "platform/sdl/sdl_font_renderer.h"
#include "platform/sdl/sdl_sprite_renderer.h"

#include <cstdlib>
#include <functional>
#include <string_view>
#include <utility>

namespace nf {

// Builds the game with all its services on the heap, so that one WiredGame can be passed around,
// run and inspected. WiredGame::open opens the display first and reports its failure; then Parts
// makes the services in member order, loads the data and creates the game last. WiredGame::run
// lends those parts to the host loop through HostBackends, and the accessors hand out references
// to the same objects. The references stay good as long as the WiredGame lives.
HostOptionDefaults buildDefaults() {
    return {NF_SOURCE_DATA_DIR, defaultUserDir(std::getenv("XDG_DATA_HOME"), std::getenv("HOME")),
            NF_ASSET_DIR};
}

HostOptions headlessOptions(const std::string& userDir) {
    HostOptions options;
    // Fields not set here keep the defaults of HostOptions, and a caller may still change the
    // result before opening the game with it, for example to set a seed or turn drawing off.
    options.headless = true;
    options.dataDir = NF_SOURCE_DATA_DIR;
    options.assetDir = NF_ASSET_DIR;
    options.userDir = userDir;
    return options;
}

// Every service, in the order they are made; they go in the reverse order, the game first.
struct WiredGame::Parts {
    // Members are made in the order of their declaration below, whatever the order of this list,
    // so moving a declaration can hand a service something not yet made. The log captures `this`,
    // which ties it to the address of this object: Parts must not be moved or copied. What depends
    // on the loaded data is made in the body instead.
    Parts(const HostOptions& options, std::unique_ptr<SdlDisplay> opened, HostDevice::LogSink sink)
        : display(std::move(opened)), device(options, std::move(sink)),
          log([this](std::string_view line) { device.log(line); }), sprites(display->renderer(), log),
          saves(options.userDir, log), levels(options.dataDir, log), loader(options.dataDir, log),
          speakers(log), recorder(log), analytics(options.userDir, log),
          // Signed in as the local player, as a device's own game service would be, unless asked not to.
          gameService(options.userDir, log, LocalGameService::Options{.available = options.gameService}),
          adverts(log), physics(log), texts(log), fonts(display->renderer(), sprites, log) {
        // Drawing is turned off in two places because the scene renderer doesn't exist yet; it
        // follows as soon as it is made.
        if (options.noDraw) {
            sprites.stopDrawing();
            fonts.stopDrawing();
        }
        // The descriptions and the particle table have to be taken from `data` before it is moved
        // into the game below.
        GameData data = loader.load();
        gameService.describe(data.achievements, data.leaderboards);
        particles = std::make_unique<SpriteParticleSystem>(sprites, data.particleTable);
        scene = std::make_unique<SpriteSceneRenderer>(sprites, device, particles.get());
        if (options.noDraw) {
            scene->stopDrawing();
        }

        Services services;
        services.sprites = &sprites;
        services.texts = &texts;
        services.fonts = &fonts;
        // The two mixers are unrelated pointer types to the conditional until one is cast to their
        // common base.
        services.audio = options.headless ? static_cast<AudioMixer*>(&recorder) : &speakers;
        services.physics = &physics;
        services.scene = scene.get();
        services.particles = particles.get();
        services.levels = &levels;
        services.saves = &saves;
        services.gameService = &gameService;
        services.adverts = &adverts;
        services.analytics = &analytics;
        services.host = &device;
        services.input = &input;
        app = std::make_unique<GameApp>(services, std::move(data), saves.load("settings.tbl"),
                                        saves.load("highscores.tbl"));
        // These addresses lie inside the game that `app` owns, so they can be taken only after it
        // is made, and from its data rather than from the moved-from local.
        scene->setWorldState(&app->game().play.objects);
        scene->setCatalogue(&app->game().data.blockTable);
    }

    // Declared first so that it is destroyed last: the sprite and font renderers are built on its
    // renderer.
    std::unique_ptr<SdlDisplay> display;
    HostDevice device;
    // Calls into `device`, so it has to come after the device and before the services that are
    // given it.
    std::function<void(std::string_view)> log;
    SdlSpriteRenderer sprites;
    EventInput input;
    FileSaveStore saves;
    FileLevelStore levels;
    FileDataLoader loader;
    // Both mixers are made in every run; the headless option decides which one the game is given.
    SdlAudioMixer speakers;
    RecordingMixer recorder;
    FileAnalytics analytics;
    LocalGameService gameService;
    LocalAdvertService adverts;
    Box2dWorld physics;
    FileTextStore texts;
    SdlFontRenderer fonts;
    // These three stay null until the constructor body has loaded the data. Their order makes the
    // game go first, then the scene, then the particles that the scene was given.
    std::unique_ptr<SpriteParticleSystem> particles;
    std::unique_ptr<SpriteSceneRenderer> scene;
    std::unique_ptr<GameApp> app;
};

// Keeps its own copy of the options, so the caller's may go away. `parts_` is still null here;
// open() fills it before handing the object out, and the accessors and run() rely on that.
WiredGame::WiredGame(const HostOptions& options) : options_(options) {}

// Defined here because deleting `parts_` needs the full definition of Parts, which the header only
// declares.
WiredGame::~WiredGame() = default;

Result<std::unique_ptr<WiredGame>> WiredGame::open(const HostOptions& options, HostDevice::LogSink sink) {
    using R = Result<std::unique_ptr<WiredGame>>;
    // Plain `new` because std::make_unique cannot reach the private constructor. The object comes
    // before the display, so its SDL session member already exists when the display is opened; on
    // a failure below, the early return destroys it again.
    std::unique_ptr<WiredGame> wired(new WiredGame(options));
    auto opened = SdlDisplay::open(wired->options_);
    if (!opened) {
        return R::failure(opened.error);
    }
    // The opened display moves into Parts, which owns it from here on.
    wired->parts_ = std::make_unique<Parts>(wired->options_, std::move(*opened.value), std::move(sink));
    return R::success(std::move(wired));
}

int WiredGame::run() {
    Parts& p = *parts_;
    // The backends hold plain pointers, and the callbacks a reference to the parts. Both are used
    // only while runHost is running, and the parts outlast that call.
    HostBackends backends;
    backends.display = p.display.get();
    backends.sprites = &p.sprites;
    backends.input = &p.input;
    backends.device = &p.device;
    backends.physics = &p.physics;
    backends.takeInput = [&p](const InputEvent& event) { return p.gameService.takeInput(event); };
    backends.drawOverGame = [&p] {
        // The service's view may change the font, so the name is copied before drawing and
        // restored after it, unless it was empty.
        const std::string font = p.fonts.currentFont();
        p.gameService.drawView(p.sprites, p.fonts, p.device.screenWidth(), p.device.screenHeight());
        if (!font.empty()) {
            p.fonts.setCurrentFont(font);
        }
    };
    if (options_.headless) {
        RecordingMixer& recorder = p.recorder;
        backends.beforeUpdate = [&recorder](double frameTime) { recorder.advance(frameTime); };
        backends.addToDump = [&recorder](DataValue& dump) {
            DataValue& sounds = dump["sounds"];
            // Assigning a new table makes a repeated dump replace the earlier list, and leaves an
            // empty one when nothing was played.
            sounds = DataValue::table();
            for (const auto& play : recorder.plays) {
                DataValue entry = DataValue::table();
                entry.set("frame", play.frame);
                entry.set("id", play.id);
                if (play.requestedTrack) {
                    entry.set("track", *play.requestedTrack);
                }
                entry.set("volume", play.volume);
                sounds.push(std::move(entry));
            }
            // The volumes of tracks 0 to 7 in order, and whether the output runs: a fade shows.
            DataValue& tracks = dump["trackVolumes"];
            tracks = DataValue::table();
            for (int track = 0; track <= 7; ++track) {
                tracks.push(recorder.trackVolume(track));
            }
            dump.set("audioRunning", recorder.running());
        };
    }
    return runHost(options_, backends, *p.app);
}

// Like the other accessors, it dereferences `parts_` without a check, which holds for objects that
// came from open().
GameApp& WiredGame::app() {
    return *parts_->app;
}

Game& WiredGame::game() {
    return parts_->app->game();
}

SdlDisplay& WiredGame::display() {
    return *parts_->display;
}

SdlSpriteRenderer& WiredGame::sprites() {
    return parts_->sprites;
}

EventInput& WiredGame::input() {
    return parts_->input;
}

Box2dWorld& WiredGame::physics() {
    return parts_->physics;
}

// In a windowed run this is still a valid object, but the game plays through the other mixer, so
// its sounds do not show up here.
RecordingMixer& WiredGame::recorder() {
    return parts_->recorder;
}

SpriteParticleSystem& WiredGame::particles() {
    return *parts_->particles;
}

} // namespace nf
