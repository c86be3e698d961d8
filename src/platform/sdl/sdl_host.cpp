// The host loop, the window and the headless picture.
#include "platform/sdl/sdl_host.h"

#include "base/data_file.h"
#include "platform/common/input_script.h"
#include "platform/sdl/sdl_input.h"

#include <SDL_image.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <thread>
#include <vector>

namespace nf {

namespace {

// A signal handler may touch nothing but a flag of its own, so this one flag is file-wide.
volatile std::sig_atomic_t stopSignalRaised = 0;

extern "C" void onStopSignal(int) {
    stopSignalRaised = 1;
}

// SIGINT and SIGTERM end the run through the same path as closing the window.
class StopSignals {
public:
    StopSignals() {
        stopSignalRaised = 0;
        struct sigaction action {};
        action.sa_handler = onStopSignal;
        sigemptyset(&action.sa_mask);
        sigaction(SIGINT, &action, &oldInt_);
        sigaction(SIGTERM, &action, &oldTerm_);
    }
    ~StopSignals() {
        sigaction(SIGINT, &oldInt_, nullptr);
        sigaction(SIGTERM, &oldTerm_, nullptr);
    }
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;
    bool raised() const { return stopSignalRaised != 0; }

private:
    struct sigaction oldInt_ {};
    struct sigaction oldTerm_ {};
};

void diagnostic(const std::string& line) {
    std::fprintf(stderr, "nightfling: %s\n", line.c_str());
}

std::string sdlError(const char* what) {
    return std::string(what) + ": " + SDL_GetError();
}

// The largest scale up to the one asked for at which the window fits the desktop.
int fittingScale(const HostOptions& options) {
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) {
        return options.scale;
    }
    int scale = options.scale;
    while (scale > 1 && (options.width * scale > usable.w || options.height * scale > usable.h)) {
        --scale;
    }
    return scale;
}

bool writeTextFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    return !out.fail();
}

} // namespace

Result<std::unique_ptr<SdlDisplay>> SdlDisplay::open(const HostOptions& options) {
    using R = Result<std::unique_ptr<SdlDisplay>>;
    std::unique_ptr<SdlDisplay> display(new SdlDisplay());
    // Sprite sheets are drawn larger than they are shown; smooth scaling keeps them clean.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    if (options.headless) {
        display->surface_ =
            SDL_CreateRGBSurfaceWithFormat(0, options.width, options.height, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!display->surface_) {
            return R::failure(sdlError("cannot create the headless picture"));
        }
        display->renderer_ = SDL_CreateSoftwareRenderer(display->surface_);
        if (!display->renderer_) {
            return R::failure(sdlError("cannot create the headless renderer"));
        }
    } else {
        // The host handles SIGINT and SIGTERM itself.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            return R::failure(sdlError("cannot start the video system"));
        }
        display->videoStarted_ = true;
        const int scale = fittingScale(options);
        display->window_ = SDL_CreateWindow("Nightfling", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                            options.width * scale, options.height * scale,
                                            SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (!display->window_) {
            return R::failure(sdlError("cannot open the window"));
        }
        display->renderer_ = SDL_CreateRenderer(display->window_, -1, SDL_RENDERER_ACCELERATED);
        if (!display->renderer_) {
            display->renderer_ = SDL_CreateRenderer(display->window_, -1, SDL_RENDERER_SOFTWARE);
        }
        if (!display->renderer_) {
            return R::failure(sdlError("cannot create the window's renderer"));
        }
    }
    if (SDL_RenderSetLogicalSize(display->renderer_, options.width, options.height) != 0) {
        return R::failure(sdlError("cannot set the logical screen size"));
    }
    return R::success(std::move(display));
}

SdlSession::~SdlSession() {
    SDL_Quit();
}

SdlDisplay::~SdlDisplay() {
    if (renderer_) {
        SDL_DestroyRenderer(renderer_);
    }
    if (window_) {
        SDL_DestroyWindow(window_);
    }
    if (surface_) {
        SDL_FreeSurface(surface_);
    }
    if (videoStarted_) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}

bool SdlDisplay::pollEvent(SDL_Event& event) {
    return !headless() && SDL_PollEvent(&event) != 0;
}

Result<void> SdlDisplay::saveScreenshot(const std::string& path) {
    int outputWidth = 0, outputHeight = 0;
    if (SDL_GetRendererOutputSize(renderer_, &outputWidth, &outputHeight) != 0) {
        return Result<void>::failure(sdlError("cannot measure the picture"));
    }
    // Without a rectangle SDL reads the letterboxed picture, at output pixels.
    SDL_Rect viewport;
    float scaleX = 1, scaleY = 1;
    SDL_RenderGetViewport(renderer_, &viewport);
    SDL_RenderGetScale(renderer_, &scaleX, &scaleY);
    const int width = std::clamp(static_cast<int>(viewport.w * scaleX), 1, outputWidth);
    const int height = std::clamp(static_cast<int>(viewport.h * scaleY), 1, outputHeight);
    const int pitch = outputWidth * 3;
    std::vector<unsigned char> pixels(static_cast<std::size_t>(pitch) * outputHeight);
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGB24, pixels.data(), pitch) != 0) {
        return Result<void>::failure(sdlError("cannot read the picture"));
    }
    SDL_Surface* picture =
        SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), width, height, 24, pitch, SDL_PIXELFORMAT_RGB24);
    if (!picture) {
        return Result<void>::failure(sdlError("cannot hold the picture"));
    }
    const int saved = IMG_SavePNG(picture, path.c_str());
    SDL_FreeSurface(picture);
    if (saved != 0) {
        return Result<void>::failure(path + ": " + IMG_GetError());
    }
    return Result<void>::success();
}

void SdlDisplay::present() {
    if (headless()) {
        SDL_RenderFlush(renderer_);
    } else {
        SDL_RenderPresent(renderer_);
    }
}

int runHost(const HostOptions& options, const HostBackends& backends, HostClient& client) {
    SdlDisplay& display = *backends.display;
    SdlSpriteRenderer& sprites = *backends.sprites;
    EventInput& input = *backends.input;
    DeviceHost& device = *backends.device;
    PhysicsWorld* physics = backends.physics;

    if (auto conflict = noDrawConflict(options)) {
        diagnostic(*conflict);
        return 1;
    }
    std::vector<ScriptEvent> script;
    if (!options.inputFile.empty()) {
        auto read = readInputScript(options.inputFile);
        if (!read) {
            diagnostic(read.error);
            return 1;
        }
        script = std::move(*read.value);
    }
    std::ofstream record;
    if (!options.recordFile.empty()) {
        record.open(options.recordFile, std::ios::binary | std::ios::trunc);
        record << "# nightfling input, frames from 0\n";
        if (!record.flush()) {
            diagnostic(options.recordFile + ": cannot write the recording");
            return 1;
        }
    }
    std::ofstream trace;
    std::string lastScreen;
    if (!options.traceFile.empty()) {
        trace.open(options.traceFile, std::ios::binary | std::ios::trunc);
        if (!trace) {
            diagnostic(options.traceFile + ": cannot write the trace");
            return 1;
        }
    }
    const std::set<int> screenshotFrames(options.screenshotFrames.begin(), options.screenshotFrames.end());
    if (!screenshotFrames.empty()) {
        std::error_code ignored;
        std::filesystem::create_directories(options.screenshotDir, ignored);
    }
    std::multimap<int, std::string> dumps;
    for (const DumpRequest& dump : options.dumps) {
        dumps.emplace(dump.frame, dump.file);
    }

    StopSignals signals;
    client.createStartUpAssets();

    using Clock = std::chrono::steady_clock;
    const auto frameDuration =
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(kHostFrameTime));
    Clock::time_point previousStart;
    Clock::time_point deadline = Clock::now();
    std::size_t nextScriptEvent = 0;
    std::vector<InputEvent> events;
    SdlInputTranslator translator(options.width, options.height);
    bool focused = true;

    auto finish = [&](int frame) {
        if (trace.is_open()) {
            trace << frame << " end" << std::endl;
        }
        client.gamePaused();
        if (record.is_open()) {
            record.flush();
        }
        return 0;
    };

    for (int frame = 0;; ++frame) {
        if ((options.frames && frame >= *options.frames) || signals.raised() || device.quitRequested()) {
            return finish(frame);
        }

        // 1. Input: the window's events, then the script's for this frame.
        input.beginFrame();
        events.clear();
        SDL_Event sdlEvent;
        while (display.pollEvent(sdlEvent)) {
            translator.translate(sdlEvent, events);
        }
        while (nextScriptEvent < script.size() && script[nextScriptEvent].frame == frame) {
            events.push_back(script[nextScriptEvent++].event);
        }
        bool quit = false;
        for (const InputEvent& event : events) {
            if (record.is_open()) {
                record << formatScriptEvent({frame, event}) << '\n';
            }
            if (event.type == InputEventType::Quit) {
                quit = true;
                break;
            }
            if (backends.takeInput && backends.takeInput(event)) {
                continue;
            }
            input.apply(event);
            if (event.type == InputEventType::FocusLost && focused) {
                focused = false;
                client.gamePaused();
            } else if (event.type == InputEventType::FocusGained && !focused) {
                focused = true;
                client.gameResumed();
            }
        }
        if (record.is_open() && !events.empty()) {
            record.flush();
        }
        if (quit) {
            return finish(frame);
        }

        // 2. Physics: the world calls the contact callbacks and removeBlocks itself.
        if (physics && physics->isRunning()) {
            physics->step(kHostFrameTime);
        }

        // 3. The game draws the frame on a cleared picture.
        const Clock::time_point start = Clock::now();
        double realFrameTime = kHostFrameTime;
        if (frame > 0) {
            realFrameTime =
                std::min(std::chrono::duration<double>(start - previousStart).count(), kHostMaxRealFrameTime);
        }
        previousStart = start;
        sprites.beginFrame();
        if (backends.beforeUpdate) {
            backends.beforeUpdate(kHostFrameTime);
        }
        client.update(kHostFrameTime, realFrameTime);
        if (trace.is_open()) {
            // Flushed at once: the line must survive a crash on the next frame.
            if (std::string screen = client.screenState(); screen != lastScreen) {
                trace << frame << ' ' << screen << std::endl;
                lastScreen = std::move(screen);
            }
        }
        if (backends.drawOverGame) {
            backends.drawOverGame();
        }

        // 4. What was asked for this frame, then the picture is shown.
        if (screenshotFrames.contains(frame)) {
            const std::string path = options.screenshotDir + "/frame_" + std::to_string(frame) + ".png";
            if (auto saved = display.saveScreenshot(path); !saved) {
                diagnostic("screenshot of frame " + std::to_string(frame) + ": " + saved.error);
            }
        }
        for (auto [it, end] = dumps.equal_range(frame); it != end; ++it) {
            DataValue dump = client.debugDump();
            if (backends.addToDump) {
                backends.addToDump(dump);
            }
            auto text = writeDataFile(dump, saveFileOptions());
            if (!text) {
                diagnostic("dump of frame " + std::to_string(frame) + ": " + text.error);
            } else if (!writeTextFile(it->second, *text.value)) {
                diagnostic("dump of frame " + std::to_string(frame) + ": cannot write " + it->second);
            }
        }
        display.present();

        // 5. The window keeps to 60 Hz; headless runs the next frame at once.
        if (!display.headless()) {
            deadline += frameDuration;
            const Clock::time_point now = Clock::now();
            if (now < deadline) {
                std::this_thread::sleep_until(deadline);
            } else if (now - deadline > 6 * frameDuration) {
                // After a stall, pace from now instead of rushing frames to catch up.
                deadline = now;
            }
        }
    }
}

} // namespace nf
