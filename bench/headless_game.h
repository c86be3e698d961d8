// The game on the program's own wiring, headless (software picture, recording mixer), for the
// benches and the level tools: no window, no sound device, saves in a throwaway folder, log
// lines kept.
#pragma once

#include "apps/wiring.h"
#include "frame/game.h"
#include "frame/menu_mode.h"
#include "platform/box2d/box2d_world.h"
#include "platform/common/recording_mixer.h"
#include "platform/common/sprite_particle_system.h"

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

// The wired game and the parts a bench drives; `app` is null when the display could not open.
struct HeadlessGame {
    explicit HeadlessGame(const HostOptions& options) {
        auto opened =
            WiredGame::open(options, [this](std::string_view line) { logLines.emplace_back(line); });
        if (!opened) {
            error = opened.error;
            return;
        }
        wired = std::move(*opened.value);
        app = &wired->app();
        display = &wired->display();
        sprites = &wired->sprites();
        physics = &wired->physics();
        recorder = &wired->recorder();
        particles = &wired->particles();
    }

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
        wired->input().beginFrame();
        for (const InputEvent& event : events) {
            wired->input().apply(event);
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

    // Kept before the wired game, which logs into it until it goes.
    std::vector<std::string> logLines;
    std::string error;
    std::unique_ptr<WiredGame> wired;
    GameApp* app = nullptr;
    SdlDisplay* display = nullptr;
    SdlSpriteRenderer* sprites = nullptr;
    Box2dWorld* physics = nullptr;
    RecordingMixer* recorder = nullptr;
    SpriteParticleSystem* particles = nullptr;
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
