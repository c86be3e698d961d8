// HostDevice: the DeviceHost of the desktop program, window or headless. Screen size and folders
// come from the command line; log lines go to stdout.
#pragma once

#include "platform/common/host_options.h"
#include "platform/device_host.h"

#include <functional>
#include <string>
#include <string_view>

namespace nf {

// Only web links are handed to the desktop's opener.
bool isOpenableLink(std::string_view url);

class HostDevice : public DeviceHost {
public:
    using LogSink = std::function<void(std::string_view)>;
    // Without a sink, log lines go to stdout, flushed at once.
    explicit HostDevice(const HostOptions& options, LogSink sink = {});

    int screenWidth() const override { return width_; }
    int screenHeight() const override { return height_; }

    std::string dataRoot() const override { return dataRoot_; }
    std::string imageFolder() const override { return assetRoot_ + "/images"; }
    std::string fontFolder() const override { return assetRoot_ + "/fonts"; }
    std::string localisationFolder() const override { return assetRoot_ + "/localisation"; }
    std::string audioFolder() const override { return assetRoot_ + "/audio"; }
    // Relative, as the game names it; the level store resolves it against the data root.
    std::string levelFolder() const override { return "levels"; }

    // The --seed value when one was given.
    double wallClockSeconds() const override;

    void requestQuit() override { quit_ = true; }
    bool quitRequested() const override { return quit_; }
    void openLink(std::string_view url) override;
    void log(std::string_view line) override;

    void setPlayOn(bool on) override { playOn_ = on; }
    bool playOn() const override { return playOn_; }
    void requestResolution(std::string_view wanted) override;
    bool testerRun() const override { return testerRun_; }

private:
    int width_;
    int height_;
    std::string dataRoot_;
    std::string assetRoot_;
    std::optional<std::int64_t> seed_;
    LogSink sink_;
    bool quit_ = false;
    bool playOn_ = false;
    bool testerRun_ = false;
};

} // namespace nf
