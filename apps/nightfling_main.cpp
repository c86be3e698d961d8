// nightfling: the game in a window, or headless (--headless) for scripted runs and tests.
// Parses the command line, builds the services, hands them to the game and runs the host loop.
#include "frame/game.h"
#include "frame/game_app.h"
#include "platform/box2d/box2d_world.h"
#include "platform/common/event_input.h"
#include "platform/common/file_analytics.h"
#include "platform/common/file_data_loader.h"
#include "platform/common/file_level_store.h"
#include "platform/common/file_save_store.h"
#include "platform/common/file_text_store.h"
#include "platform/common/host_device.h"
#include "platform/common/host_options.h"
#include "platform/common/local_advert_service.h"
#include "platform/common/local_game_service.h"
#include "platform/common/sprite_particle_system.h"
#include "platform/common/sprite_scene_renderer.h"
#include "platform/headless/null_services.h"
#include "platform/headless/recording_mixer.h"
#include "platform/sdl/sdl_audio_mixer.h"
#include "platform/sdl/sdl_font_renderer.h"
#include "platform/sdl/sdl_host.h"
#include "platform/sdl/sdl_sprite_renderer.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

// Turns the command line into options, makes each service as a local object and passes their
// addresses to the game through Services. The host loop gets a second bundle, HostBackends, with
// the display, input, device and physics plus a few callbacks, and its result becomes the exit
// status. Bad options end with 2, a display that does not open with 1, and help with 0. The order
// of the locals matters: later ones hold references to earlier ones, and C++ destroys them in
// reverse, so the game goes before the services it points to.
int main(int argc, char** argv) {
    const char* program = argc > 0 ? argv[0] : "nightfling";
    // Leaves out the program name. With an argc of 0 both ends are argv itself, so the list is
    // empty rather than starting past the end. The views point into argv, which lasts for the
    // whole of main.
    std::vector<std::string_view> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    const nf::HostOptionDefaults defaults{
        NF_SOURCE_DATA_DIR, nf::defaultUserDir(std::getenv("XDG_DATA_HOME"), std::getenv("HOME")),
        NF_ASSET_DIR};
    auto parsed = nf::parseHostOptions(args, defaults);
    if (!parsed) {
        std::fprintf(stderr, "nightfling: %s\n\n%s", parsed.error.c_str(), nf::hostUsage(program).c_str());
        return 2;
    }
    const nf::HostOptions& options = *parsed.value;
    if (options.help) {
        std::fputs(nf::hostUsage(program).c_str(), stdout);
        return 0;
    }

    // Declared outside the block below because it has to outlive it: the services must be gone
    // before SDL_Quit, and the status is returned after that.
    int status = 1;
    {
        auto opened = nf::SdlDisplay::open(options);
        if (!opened) {
            std::fprintf(stderr, "nightfling: %s\n", opened.error.c_str());
            // This return skips the SDL_Quit at the end of main, so SDL is shut down here as well.
            SDL_Quit();
            return 1;
        }
        // The first star reaches the owning pointer inside the result, the second the display
        // itself. Ownership stays with `opened`, so the display lasts until the end of the block.
        nf::SdlDisplay& display = **opened.value;

        nf::HostDevice device(options);
        // Holds the device by reference, so the device has to be declared before each service that
        // is given `log`.
        auto log = [&device](std::string_view line) { device.log(line); };
        nf::SdlSpriteRenderer sprites(display.renderer(), log);
        nf::EventInput input;
        nf::FileSaveStore saves(options.userDir, log);
        nf::FileLevelStore levels(options.dataDir, log);
        nf::FileDataLoader loader(options.dataDir, log);
        // Headless runs have no sound device: the recording mixer keeps the same rules silently.
        nf::SdlAudioMixer speakers(log);
        nf::RecordingMixer recorder(log);
        // Both mixers exist in either mode and only the chosen one reaches the game. The cast
        // gives the two branches a common base type, without which the conditional would not
        // compile.
        nf::AudioMixer& audio = options.headless ? static_cast<nf::AudioMixer&>(recorder) : speakers;
        nf::FileAnalytics analytics(options.userDir, log);
        // Signed in as the local player, as a device's own game service would be, unless asked not to.
        nf::LocalGameService::Options serviceOptions;
        serviceOptions.available = options.gameService;
        nf::LocalGameService gameService(options.userDir, log, serviceOptions);
        nf::LocalAdvertService adverts(log);
        nf::Box2dWorld physics(log);
        nf::FileTextStore texts(log);
        nf::SdlFontRenderer fonts(display.renderer(), sprites, log);
        // The game service and the particle system take their tables from `data` here, before it
        // is moved into the game further down; after the move its contents can't be relied on.
        nf::GameData data = loader.load();
        gameService.describe(data.achievements, data.leaderboards);
        nf::SpriteParticleSystem particles(sprites, data.particleTable);
        nf::SpriteSceneRenderer scene(sprites, device, &particles);

        nf::Services services;
        services.sprites = &sprites;
        services.texts = &texts;
        services.fonts = &fonts;
        services.audio = &audio;
        services.physics = &physics;
        services.scene = &scene;
        services.particles = &particles;
        services.levels = &levels;
        services.saves = &saves;
        services.gameService = &gameService;
        services.adverts = &adverts;
        services.analytics = &analytics;
        services.host = &device;
        services.input = &input;

        nf::GameApp app(services, std::move(data), saves.load("settings.tbl"), saves.load("highscores.tbl"));
        // The scene reads the game's own tables, so it can be connected only once the app exists.
        // The catalogue comes from the app's data because the local `data` has been moved from by
        // now.
        scene.setWorldState(&app.game().play.objects);
        scene.setCatalogue(&app.game().data.blockTable);
        if (!options.level.empty()) {
            app.startLevelAfterStartUp(options.level);
        }

        nf::HostBackends backends;
        backends.display = &display;
        backends.sprites = &sprites;
        backends.input = &input;
        backends.device = &device;
        backends.physics = &physics;
        backends.takeInput = [&gameService](const nf::InputEvent& event) {
            return gameService.takeInput(event);
        };
        backends.drawOverGame = [&] {
            // Drawing the service's view can change the current font, so its name is copied first
            // and put back afterwards. An empty name is not put back. Without this the game could
            // go on drawing in the view's font.
            const std::string font = fonts.currentFont();
            gameService.drawView(sprites, fonts, device.screenWidth(), device.screenHeight());
            if (!font.empty()) {
                fonts.setCurrentFont(font);
            }
        };
        // Only headless runs set these two callbacks, since only there does the game play through
        // the recorder; a windowed run's dump gets no sounds from here.
        if (options.headless) {
            backends.beforeUpdate = [&recorder](double frameTime) { recorder.advance(frameTime); };
            backends.addToDump = [&recorder](nf::DataValue& dump) {
                nf::DataValue& sounds = dump["sounds"];
                // Starts from an empty table, so a run without sounds still has the entry, and a
                // second dump into the same value replaces the list instead of adding to it.
                sounds = nf::DataValue::table();
                for (const auto& play : recorder.plays) {
                    nf::DataValue entry = nf::DataValue::table();
                    entry.set("frame", play.frame);
                    entry.set("id", play.id);
                    // The key is written only when a track was asked for, so a missing "track"
                    // means that the play named none.
                    if (play.requestedTrack) {
                        entry.set("track", *play.requestedTrack);
                    }
                    entry.set("volume", play.volume);
                    sounds.push(std::move(entry));
                }
            };
        }
        status = nf::runHost(options, backends, app);
    }
    SDL_Quit();
    return status;
}
