// Services the desktop program and headless runs do without: a mixer that plays nothing,
// analytics that log each event, a game service that is never available and adverts that
// never come.
#pragma once

#include "platform/advert_service.h"
#include "platform/analytics_service.h"
#include "platform/audio_mixer.h"
#include "platform/game_service.h"

#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace nf {

// Accepts every clip and plays none; tracks keep their volumes.
class NullAudioMixer : public AudioMixer {
public:
    void createOutput(int, int, int) override {}
    void start() override { running_ = true; }
    void stop() override { running_ = false; }
    bool running() const override { return running_; }
    bool loadClip(const std::string&, const std::string&) override { return true; }
    std::optional<SoundHandle> play(std::string_view, double, bool, std::optional<int>) override {
        return std::nullopt;
    }
    void stopClip(std::string_view) override {}
    void stopAll() override {}
    bool isPlaying(std::string_view) const override { return false; }
    bool isPlaying(SoundHandle) const override { return false; }
    double trackVolume(int track) const override;
    void setTrackVolume(int track, double volume) override;

private:
    static constexpr int kTracks = 8;
    bool running_ = false;
    double volumes_[kTracks] = {1, 1, 1, 1, 1, 1, 1, 1};
};

// Each event as one line "analytics: name key=value ..." on the given stream.
class LogAnalytics : public AnalyticsService {
public:
    explicit LogAnalytics(std::FILE* out = stderr) : out_(out) {}
    void logEvent(std::string_view name) override;
    void logEvent(std::string_view name, std::string_view param, std::string_view value) override;
    void logEvent(std::string_view name, const AnalyticsParams& params) override;

private:
    std::FILE* out_;
};

// Never available: unlocks and posts are logged, a sign-in or a view ends (unanswered) at the
// next poll, so no loading mark waits for ever.
class NullGameService : public GameService {
public:
    using LogSink = std::function<void(std::string_view)>;
    explicit NullGameService(LogSink log = {});
    void setListener(GameServiceListener* listener) override { listener_ = listener; }
    bool available() const override { return false; }
    DataValue& status() override { return status_; }
    void unlockAchievement(std::string_view id, std::string_view name) override;
    void postScore(std::string_view boardId, double score, bool flag) override;
    void startSignIn() override { due_.push_back(&GameServiceListener::hideLoadingInitGameCenter); }
    void showLeaderboards() override { due_.push_back(&GameServiceListener::hideLoadingLeaderboards); }
    void showAchievements() override { due_.push_back(&GameServiceListener::hideLoadingAchievements); }
    void poll() override;

private:
    LogSink log_;
    GameServiceListener* listener_ = nullptr;
    DataValue status_ = DataValue::table();
    std::vector<void (GameServiceListener::*)()> due_;
};

class NullAdvertService : public AdvertService {
public:
    void setListener(AdvertListener*) override {}
    void showBanner() override {}
    void hideBanner() override {}
    void requestVideo() override {}
    void showVideo() override {}
    void requestAndShowVideo() override {}
    bool videoReady() const override { return false; }
    void poll() override {}
};

} // namespace nf
