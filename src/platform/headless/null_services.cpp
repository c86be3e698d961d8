// The null mixer's track volumes, the logging analytics and the unavailable game service.
#include "platform/headless/null_services.h"

#include <algorithm>
#include <charconv>

namespace nf {

namespace {

// Writes the shortest digits that read back as the same double, whatever the locale. That takes at
// most 24 characters, so 64 suffice; to_chars adds no terminator, hence the end pointer.
std::string formatNumber(double value) {
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, end);
}

} // namespace

double NullAudioMixer::trackVolume(int track) const {
    return track >= 0 && track < kTracks ? volumes_[track] : 0.0;
}

void NullAudioMixer::setTrackVolume(int track, double volume) {
    // Tracks outside 0 to 7 are ignored; a volume of 1.5 is kept as 1.
    if (track >= 0 && track < kTracks) {
        volumes_[track] = std::clamp(volume, 0.0, 1.0);
    }
}

void LogAnalytics::logEvent(std::string_view name) {
    logEvent(name, AnalyticsParams{});
}

void LogAnalytics::logEvent(std::string_view name, std::string_view param, std::string_view value) {
    logEvent(name, AnalyticsParams{{std::string(param), std::string(value)}});
}

// The other two overloads end here. The line is built whole, written in one call and flushed, so
// it is out even if the program stops right after.
void LogAnalytics::logEvent(std::string_view name, const AnalyticsParams& params) {
    std::string line = "analytics: " + std::string(name);
    for (const auto& [key, value] : params) {
        line += " " + key + "=" + value;
    }
    line += "\n";
    std::fwrite(line.data(), 1, line.size(), out_);
    std::fflush(out_);
}

NullGameService::NullGameService(LogSink log) : log_(std::move(log)) {}

void NullGameService::unlockAchievement(std::string_view id, std::string_view name) {
    if (log_) {
        log_("game service: achievement " + std::string(id) + " (" + std::string(name) + ")");
    }
}

void NullGameService::postScore(std::string_view boardId, double score, bool) {
    if (log_) {
        log_("game service: score " + formatNumber(score) + " on " + std::string(boardId));
    }
}

void NullGameService::poll() {
    // The queue is taken out before the calls, so a listener that starts another request from its
    // callback queues it for the next poll and leaves this loop alone. Without a listener the
    // queued calls are dropped.
    auto due = std::move(due_);
    due_.clear();
    if (!listener_) {
        return;
    }
    for (auto call : due) {
        (listener_->*call)();
    }
}

} // namespace nf
