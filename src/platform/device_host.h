// Device host: what the game asks of the machine that runs it (screen, folders, log, quit,
// links, the play-on flag), and the calls the host makes into the game.
#pragma once

#include "base/data_value.h"

#include <string>
#include <string_view>

namespace nf {

// The game's entry points, called by the host one at a time on one thread.
class HostClient {
public:
    virtual ~HostClient() = default;
    // Once, before the first frame.
    virtual void createStartUpAssets() = 0;
    // Every frame: the fixed frame time (clamped after a stall) and the measured one.
    virtual void update(double frameTime, double realFrameTime) = 0;
    virtual void gamePaused() = 0;
    virtual void gameResumed() = 0;
    // For tests and tools: the game's main state and the live level table, as one table.
    virtual DataValue debugDump() { return DataValue::table(); }
    // For traces: what is on screen, as words without spaces ("updateMenu mainMenu - -").
    virtual std::string screenState() { return {}; }
};

class DeviceHost {
public:
    virtual ~DeviceHost() = default;

    // The logical screen in pixels; the game reads it every frame.
    virtual int screenWidth() const = 0;
    virtual int screenHeight() const = 0;

    // Folders under the data root, each ending without a separator.
    virtual std::string dataRoot() const = 0;
    virtual std::string imageFolder() const = 0;
    virtual std::string fontFolder() const = 0;
    virtual std::string localisationFolder() const = 0;
    virtual std::string audioFolder() const = 0;
    // The level folder as the game names it ("levels"), resolved against the data root.
    virtual std::string levelFolder() const = 0;

    // Wall-clock seconds, only for seeding the random generator.
    virtual double wallClockSeconds() const = 0;

    virtual void requestQuit() = 0;
    virtual bool quitRequested() const = 0;
    // Opens a web link with the desktop's opener (exec, never a shell).
    virtual void openLink(std::string_view url) = 0;
    // One plain log line as the game writes it.
    virtual void log(std::string_view line) = 0;

    // On during play, the radio and the drum sequencer.
    virtual void setPlayOn(bool on) = 0;
    virtual bool playOn() const = 0;
    // A resolution request ("FULL" or "HALF"); only the "iphone4" model acts on it.
    virtual void requestResolution(std::string_view wanted) = 0;
    // A tester run, whose tester shortcuts act; a player's run is not one.
    virtual bool testerRun() const = 0;
};

} // namespace nf
