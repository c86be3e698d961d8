// Analytics service: named usage events with text parameters; never fails visibly.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace nf {

using AnalyticsParams = std::vector<std::pair<std::string, std::string>>;

class AnalyticsService {
public:
    virtual ~AnalyticsService() = default;
    virtual void logEvent(std::string_view name) = 0;
    virtual void logEvent(std::string_view name, std::string_view param, std::string_view value) = 0;
    virtual void logEvent(std::string_view name, const AnalyticsParams& params) = 0;
};

} // namespace nf
