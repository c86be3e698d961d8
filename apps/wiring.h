// The one wiring of the game's services: the window or the headless picture, the files, the
// sound, the physics world and the rest, made and handed to the game as the program runs it. The
// program, the benches and the level tools all run on it, so what they measure and check is
// what a player gets.
#pragma once

#include "base/result.h"
#include "frame/game_app.h"
#include "platform/common/host_device.h"
#include "platform/common/host_options.h"
#include "platform/sdl/sdl_host.h"

#include <memory>
#include <string>

namespace nf {

class Box2dWorld;
class RecordingMixer;
class SpriteParticleSystem;
struct Game;

// The folders of this build: the source tree's data, the generated assets, and the user's own
// folder as the environment names it.
HostOptionDefaults buildDefaults();

// A headless run on this build's data and assets that keeps its saves in `userDir`.
HostOptions headlessOptions(const std::string& userDir);

class WiredGame {
public:
    // Opens the display (a window, or the software picture when headless), makes every service
    // and the game on them. Headless runs hear nothing: the recording mixer takes the sound
    // device's place. Log lines go to `sink`, without one to stdout.
    static Result<std::unique_ptr<WiredGame>> open(const HostOptions& options, HostDevice::LogSink sink = {});
    ~WiredGame();
    WiredGame(const WiredGame&) = delete;
    WiredGame& operator=(const WiredGame&) = delete;

    // The host loop over the game until the run ends (see runHost).
    int run();

    const HostOptions& options() const { return options_; }
    GameApp& app();
    Game& game();
    SdlDisplay& display();
    SdlSpriteRenderer& sprites();
    EventInput& input();
    Box2dWorld& physics();
    RecordingMixer& recorder();
    SpriteParticleSystem& particles();

private:
    struct Parts;
    explicit WiredGame(const HostOptions& options);

    // First made, last gone: SDL ends after every service.
    SdlSession session_;
    HostOptions options_;
    std::unique_ptr<Parts> parts_;
};

} // namespace nf
