// The host loop of the desktop program: one loop for the window and for headless runs, at a
// fixed 60 Hz frame time. It gathers input, steps the physics world, has the game draw a frame,
// writes the screenshots and dumps asked for, and presents.
#pragma once

#include <functional>

#include "base/data_value.h"
#include "base/result.h"
#include "platform/common/event_input.h"
#include "platform/common/host_options.h"
#include "platform/device_host.h"
#include "platform/physics_world.h"
#include "platform/sdl/sdl_sprite_renderer.h"

#include <SDL.h>

#include <memory>
#include <string>

namespace nf {

inline constexpr double kHostFrameTime = 1.0 / 60;
// The longest real frame time the game is told of, so a stall cannot fling the camera.
inline constexpr double kHostMaxRealFrameTime = 0.25;

// Ends SDL when it goes. A run makes it before the display and every other SDL service, so that
// it goes after all of them.
class SdlSession {
public:
    SdlSession() = default;
    ~SdlSession();
    SdlSession(const SdlSession&) = delete;
    SdlSession& operator=(const SdlSession&) = delete;
};

// Where the picture goes: a resizable window at the logical size times the scale, letterboxed,
// or (headless) a software picture of the logical size that needs no video driver at all.
class SdlDisplay {
public:
    static Result<std::unique_ptr<SdlDisplay>> open(const HostOptions& options);
    ~SdlDisplay();
    SdlDisplay(const SdlDisplay&) = delete;
    SdlDisplay& operator=(const SdlDisplay&) = delete;

    bool headless() const { return window_ == nullptr; }
    SDL_Renderer* renderer() const { return renderer_; }
    SDL_Window* window() const { return window_; }

    // The window's next pending event; headless there are none.
    bool pollEvent(SDL_Event& event);
    // Writes what has been drawn since the frame's clear as a PNG: headless at the logical size,
    // in a window the letterboxed picture at the window's pixel size.
    Result<void> saveScreenshot(const std::string& path);
    void present();

private:
    SdlDisplay() = default;

    SDL_Window* window_ = nullptr;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    bool videoStarted_ = false;
};

// What the loop drives besides the game; physics may be null.
struct HostBackends {
    SdlDisplay* display = nullptr;
    SdlSpriteRenderer* sprites = nullptr;
    EventInput* input = nullptr;
    DeviceHost* device = nullptr;
    PhysicsWorld* physics = nullptr;
    // Called once a frame before the game's update, for services that keep time (the recording mixer).
    std::function<void(double frameTime)> beforeUpdate;
    // Adds what the services know to a --dump-at file (the recording mixer's plays).
    std::function<void(DataValue& dump)> addToDump;
    // A service's own screen over the game (the game service's views): it may take input events
    // from the game, and it is drawn over the game's frame before the frame is shown or kept.
    std::function<bool(const InputEvent& event)> takeInput;
    std::function<void()> drawOverGame;
};

// Runs the game until --frames is reached, a "quit" script event, the window is closed, SIGINT
// or SIGTERM arrives, or the game requests a quit; each of these calls client.gamePaused() and
// returns 0. Returns 1, before the first frame, when the input script cannot be read, the
// recording cannot be started or screenshots are asked of a --no-draw run. Frame N (from 0) is the
// N-th update call.
int runHost(const HostOptions& options, const HostBackends& backends, HostClient& client);

} // namespace nf
