// Analytics kept on this machine: every event is appended as one line to "analytics.log" in the
// user folder ("Level started | Level=1-1 | From=levelselection menu"), so players and tests can
// read what the game reported. A failed append is logged once and never reaches the game.
#pragma once

#include "platform/analytics_service.h"

#include <functional>
#include <string>
#include <string_view>

namespace nf {

class FileAnalytics : public AnalyticsService {
public:
    using Log = std::function<void(std::string_view)>;

    FileAnalytics(std::string userDir, Log log);

    void logEvent(std::string_view name) override;
    void logEvent(std::string_view name, std::string_view param, std::string_view value) override;
    void logEvent(std::string_view name, const AnalyticsParams& params) override;

    std::string filePath() const;

private:
    void append(std::string line);

    std::string userDir_;
    Log log_;
    // Only the first failure of a run of failures is logged.
    bool failing_ = false;
};

} // namespace nf
