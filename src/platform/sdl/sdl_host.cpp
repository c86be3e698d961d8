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

// Setting the flag is all it does. The loop reads it through StopSignals::raised() at the top of
// each frame, so a frame already under way still runs to its end.
extern "C" void onStopSignal(int) {
    stopSignalRaised = 1;
}

// SIGINT and SIGTERM end the run through the same path as closing the window.
class StopSignals {
public:
    // Clears the flag before installing the handlers, so a signal left over from an earlier run
    // cannot end this one. The previous handlers are kept for the destructor to put back.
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

// SDL keeps just its latest error text, so call this right after the failing call, before another
// SDL call can replace the message.
std::string sdlError(const char* what) {
    return std::string(what) + ": " + SDL_GetError();
}

// The largest scale up to the one asked for at which the window fits the desktop.
int fittingScale(const HostOptions& options) {
    SDL_Rect usable;
    // Without known desktop bounds there is nothing to fit against, so the scale asked for stands.
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) {
        return options.scale;
    }
    int scale = options.scale;
    // For example, 800x600 at scale 3 on a usable 1920x1080: 2400 is too wide, at 2 the height
    // 1200 is too tall, so the result is 1. The loop stops at 1 even if that does not fit either.
    while (scale > 1 && (options.width * scale > usable.w || options.height * scale > usable.h)) {
        --scale;
    }
    return scale;
}

bool writeTextFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    // Closing pushes out the buffered text, so a full disk shows up in the check below; testing
    // before the close could miss it.
    out.close();
    return !out.fail();
}

} // namespace

Result<std::unique_ptr<SdlDisplay>> SdlDisplay::open(const HostOptions& options) {
    using R = Result<std::unique_ptr<SdlDisplay>>;
    // Owned from the start and filled in step by step: on an early failure return the destructor
    // releases what was made so far, as it tests each member.
    std::unique_ptr<SdlDisplay> display(new SdlDisplay());
    // Sprite sheets are drawn larger than they are shown; smooth scaling keeps them clean.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    if (options.headless) {
        // The headless picture is a plain surface in memory with a software renderer on it, so the
        // video system is not started on this path.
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
        // Set as soon as the start succeeded, so that a failure further down still shuts the video
        // system down again.
        display->videoStarted_ = true;
        const int scale = fittingScale(options);
        display->window_ = SDL_CreateWindow("Nightfling", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                            options.width * scale, options.height * scale,
                                            SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (!display->window_) {
            return R::failure(sdlError("cannot open the window"));
        }
        // Tries a hardware renderer first and falls back to software; if both fail, the error
        // reported is that of the second attempt.
        display->renderer_ = SDL_CreateRenderer(display->window_, -1, SDL_RENDERER_ACCELERATED);
        if (!display->renderer_) {
            display->renderer_ = SDL_CreateRenderer(display->window_, -1, SDL_RENDERER_SOFTWARE);
        }
        if (!display->renderer_) {
            return R::failure(sdlError("cannot create the window's renderer"));
        }
    }
    // From here on drawing uses the game's own coordinates whatever the window's size; SDL scales
    // the picture and letterboxes it when the proportions differ.
    if (SDL_RenderSetLogicalSize(display->renderer_, options.width, options.height) != 0) {
        return R::failure(sdlError("cannot set the logical screen size"));
    }
    return R::success(std::move(display));
}

// SDL_Quit ends every subsystem at once, so displays have to be destroyed before the session.
SdlSession::~SdlSession() {
    SDL_Quit();
}

SdlDisplay::~SdlDisplay() {
    // The renderer goes first because it draws into the window or surface released after it; the
    // video system goes last.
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
    // Headless runs never touch SDL's event queue; their input comes from the script alone.
    return !headless() && SDL_PollEvent(&event) != 0;
}

// Reads back what the renderer has drawn, so it must run before present(), after which a window's
// back buffer has no defined content.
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
    // The viewport is in logical units, so the scale turns it into output pixels: 800x600 at scale
    // 2 in a 1600x1300 output gives 1600x1200, leaving out the bars. The clamp keeps the size at
    // least 1 and within the buffer.
    const int width = std::clamp(static_cast<int>(viewport.w * scaleX), 1, outputWidth);
    const int height = std::clamp(static_cast<int>(viewport.h * scaleY), 1, outputHeight);
    // Rows are spaced for the full output width at three bytes a pixel, so the buffer holds the
    // largest possible read. The surface below uses the same pitch with its narrower width and so
    // skips each row's unused end.
    const int pitch = outputWidth * 3;
    std::vector<unsigned char> pixels(static_cast<std::size_t>(pitch) * outputHeight);
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGB24, pixels.data(), pitch) != 0) {
        return Result<void>::failure(sdlError("cannot read the picture"));
    }
    // The surface borrows the pixel buffer instead of copying it, so the vector must stay alive
    // and unresized until the surface is freed.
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
        // SDL may hold drawing commands back in a batch; flushing makes them reach the surface,
        // which has no window to be shown in.
        SDL_RenderFlush(renderer_);
    } else {
        SDL_RenderPresent(renderer_);
    }
}

namespace {

// What a run reads and writes besides the window: the input script, the recording, the trace,
// and the screenshots and dumps asked for at given frames.
struct RunFiles {
    // Consumed from the front, with nextScriptEvent as the position. The events must be in
    // ascending frame order: one whose frame has already passed would hold up all those behind it.
    std::vector<ScriptEvent> script;
    std::size_t nextScriptEvent = 0;
    std::ofstream record;
    std::ofstream trace;
    // The screen state last written to the trace. It starts empty, so a line is written at the
    // first state that is not empty.
    std::string lastScreen;
    std::set<int> screenshotFrames;
    // A multimap, because several dump files may be asked for at the same frame; repeated
    // screenshot frames simply merge in the set above.
    std::multimap<int, std::string> dumps;
};

Result<void> openRunFiles(const HostOptions& options, RunFiles& files) {
    // Checked before anything is opened, so that conflicting options leave existing files
    // untouched.
    if (auto conflict = noDrawConflict(options)) {
        return Result<void>::failure(*conflict);
    }
    // The script is read whole before the recording is opened and truncated, so the same path can
    // serve as both.
    if (!options.inputFile.empty()) {
        auto read = readInputScript(options.inputFile);
        if (!read) {
            return Result<void>::failure(read.error);
        }
        files.script = std::move(*read.value);
    }
    if (!options.recordFile.empty()) {
        files.record.open(options.recordFile, std::ios::binary | std::ios::trunc);
        files.record << "# nightfling input, frames from 0\n";
        // Flushing the header line at once makes an unwritable recording fail here, before the
        // game starts.
        if (!files.record.flush()) {
            return Result<void>::failure(options.recordFile + ": cannot write the recording");
        }
    }
    if (!options.traceFile.empty()) {
        files.trace.open(options.traceFile, std::ios::binary | std::ios::trunc);
        if (!files.trace) {
            return Result<void>::failure(options.traceFile + ": cannot write the trace");
        }
    }
    files.screenshotFrames.insert(options.screenshotFrames.begin(), options.screenshotFrames.end());
    if (!files.screenshotFrames.empty()) {
        std::error_code ignored;
        // A failure here does not stop the run; if the folder cannot be used, each screenshot
        // reports its own error when saved.
        std::filesystem::create_directories(options.screenshotDir, ignored);
    }
    for (const DumpRequest& dump : options.dumps) {
        files.dumps.emplace(dump.frame, dump.file);
    }
    return Result<void>::success();
}

// The host's side of one run: the window's and the script's events, focus, and the files.
class HostRun {
public:
    HostRun(const HostOptions& options, const HostBackends& backends, HostClient& client, RunFiles& files)
        : options_(options), backends_(backends), client_(client), files_(files),
          translator_(options.width, options.height) {}

    // The window's events, then the script's for this frame, into the game's input. False once a
    // quit was asked for.
    bool takeInput(int frame) {
        backends_.input->beginFrame();
        events_.clear();
        SDL_Event sdlEvent;
        while (backends_.display->pollEvent(sdlEvent)) {
            translator_.translate(sdlEvent, events_);
        }
        while (files_.nextScriptEvent < files_.script.size() &&
               files_.script[files_.nextScriptEvent].frame == frame) {
            events_.push_back(files_.script[files_.nextScriptEvent++].event);
        }
        bool quit = false;
        for (const InputEvent& event : events_) {
            // Recorded before anyone handles the event, so the recording also holds the quit and
            // the events the backend's hook takes. Events after a quit are neither recorded nor
            // applied.
            if (files_.record.is_open()) {
                files_.record << formatScriptEvent({frame, event}) << '\n';
            }
            if (event.type == InputEventType::Quit) {
                quit = true;
                break;
            }
            // An event the hook claims goes no further: the game's input does not see it, and a
            // claimed focus change neither pauses nor resumes.
            if (backends_.takeInput && backends_.takeInput(event)) {
                continue;
            }
            backends_.input->apply(event);
            // The focused_ flag lets through changes only: a second loss in a row does not pause
            // again, and a gain without an earlier loss does not resume.
            if (event.type == InputEventType::FocusLost && focused_) {
                focused_ = false;
                client_.gamePaused();
            } else if (event.type == InputEventType::FocusGained && !focused_) {
                focused_ = true;
                client_.gameResumed();
            }
        }
        if (files_.record.is_open() && !events_.empty()) {
            files_.record.flush();
        }
        return !quit;
    }

    // Writes a line only when the state changes: states A, A, B in frames 0 to 2 give "0 A" and "2
    // B".
    void traceScreen(int frame) {
        if (!files_.trace.is_open()) {
            return;
        }
        // Flushed at once: the line must survive a crash on the next frame.
        if (std::string screen = client_.screenState(); screen != files_.lastScreen) {
            files_.trace << frame << ' ' << screen << std::endl;
            files_.lastScreen = std::move(screen);
        }
    }

    // The screenshots and dumps asked for at this frame, after it has drawn.
    void writeRequests(int frame) {
        if (files_.screenshotFrames.contains(frame)) {
            const std::string path = options_.screenshotDir + "/frame_" + std::to_string(frame) + ".png";
            if (auto saved = backends_.display->saveScreenshot(path); !saved) {
                diagnostic("screenshot of frame " + std::to_string(frame) + ": " + saved.error);
            }
        }
        for (auto [it, end] = files_.dumps.equal_range(frame); it != end; ++it) {
            // The dump is built anew for each file. A failed dump or screenshot is reported and
            // the run goes on.
            DataValue dump = client_.debugDump();
            if (backends_.addToDump) {
                backends_.addToDump(dump);
            }
            auto text = writeDataFile(dump, saveFileOptions());
            if (!text) {
                diagnostic("dump of frame " + std::to_string(frame) + ": " + text.error);
            } else if (!writeTextFile(it->second, *text.value)) {
                diagnostic("dump of frame " + std::to_string(frame) + ": cannot write " + it->second);
            }
        }
    }

    // The shared end of every run that got started. The frame given is the first one not updated.
    // The client is told to pause even if a focus loss already did so, so it must accept a
    // repeated call.
    int finish(int frame) {
        if (files_.trace.is_open()) {
            files_.trace << frame << " end" << std::endl;
        }
        client_.gamePaused();
        if (files_.record.is_open()) {
            files_.record.flush();
        }
        return 0;
    }

private:
    const HostOptions& options_;
    const HostBackends& backends_;
    HostClient& client_;
    RunFiles& files_;
    SdlInputTranslator translator_;
    std::vector<InputEvent> events_;
    bool focused_ = true;
};

} // namespace

// Returns the exit code: 1 when the run's files cannot be prepared, before the client is called at
// all, otherwise 0 from finish().
int runHost(const HostOptions& options, const HostBackends& backends, HostClient& client) {
    RunFiles files;
    if (auto opened = openRunFiles(options, files); !opened) {
        diagnostic(opened.error);
        return 1;
    }
    SdlDisplay& display = *backends.display;
    PhysicsWorld* physics = backends.physics;
    HostRun run(options, backends, client, files);
    StopSignals signals;
    // Comes after the signal handlers are in place, so a stop signal during start-up is noticed at
    // the loop's first check.
    client.createStartUpAssets();

    using Clock = std::chrono::steady_clock;
    const auto frameDuration =
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(kHostFrameTime));
    Clock::time_point previousStart;
    Clock::time_point deadline = Clock::now();

    for (int frame = 0;; ++frame) {
        // With a limit of 3, frames 0, 1 and 2 run and finish() gets 3; a limit of 0 ends the run
        // before any update.
        if ((options.frames && frame >= *options.frames) || signals.raised() ||
            backends.device->quitRequested()) {
            return run.finish(frame);
        }
        if (!run.takeInput(frame)) {
            return run.finish(frame);
        }

        // The world calls the contact callbacks and removeBlocks itself.
        if (physics && physics->isRunning()) {
            physics->step(kHostFrameTime);
        }

        // The game draws the frame on a cleared picture.
        const Clock::time_point start = Clock::now();
        // The first frame has no predecessor to measure from, so it reports the fixed step. Later
        // ones report the measured time, capped so that a long stall does not reach the game as
        // one huge step.
        double realFrameTime = kHostFrameTime;
        if (frame > 0) {
            realFrameTime =
                std::min(std::chrono::duration<double>(start - previousStart).count(), kHostMaxRealFrameTime);
        }
        previousStart = start;
        backends.sprites->beginFrame();
        if (backends.beforeUpdate) {
            backends.beforeUpdate(kHostFrameTime);
        }
        client.update(kHostFrameTime, realFrameTime);
        run.traceScreen(frame);
        // Drawn before the requests are written, so the overlay appears in screenshots too.
        if (backends.drawOverGame) {
            backends.drawOverGame();
        }
        run.writeRequests(frame);
        display.present();

        // The window keeps to 60 Hz; headless runs the next frame at once.
        if (!display.headless()) {
            // The deadline advances by a fixed step instead of restarting from now, so lateness
            // does not add up: a frame that ends 2 ms late makes the next wait 2 ms shorter.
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
