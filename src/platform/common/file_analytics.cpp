// Analytics appended to a file (see file_analytics.h).
#include "platform/common/file_analytics.h"

#include "platform/common/atomic_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <utility>

namespace nf {

namespace {

// One event, one line: a line break inside a name or value would split it.
std::string oneLine(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c == '\n' || c == '\r') {
            c = ' ';
        }
    }
    return out;
}

} // namespace

FileAnalytics::FileAnalytics(std::string userDir, Log log)
    : userDir_(std::move(userDir)), log_(std::move(log)) {}

std::string FileAnalytics::filePath() const {
    return userDir_ + "/analytics.log";
}

void FileAnalytics::logEvent(std::string_view name) {
    logEvent(name, AnalyticsParams{});
}

void FileAnalytics::logEvent(std::string_view name, std::string_view param, std::string_view value) {
    logEvent(name, AnalyticsParams{{std::string(param), std::string(value)}});
}

void FileAnalytics::logEvent(std::string_view name, const AnalyticsParams& params) {
    std::string line = oneLine(name);
    for (const auto& [key, value] : params) {
        line += " | " + oneLine(key) + "=" + oneLine(value);
    }
    line += '\n';
    append(std::move(line));
}

void FileAnalytics::append(std::string line) {
    const std::string path = filePath();
    std::string error;
    Result<void> folder = makeFolders(userDir_, 0700);
    if (!folder) {
        error = folder.error;
    } else {
        // One write of the whole line with O_APPEND: a line is never interleaved or cut by another.
        // O_NONBLOCK: a named pipe in place of the log fails here instead of holding the game up.
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NONBLOCK, 0600);
        if (fd < 0) {
            error = errnoMessage("cannot open", path);
        } else {
            if (!writeAllBytes(fd, line.data(), line.size())) {
                error = errnoMessage("cannot append to", path);
            }
            if (::close(fd) != 0 && error.empty()) {
                error = errnoMessage("cannot close", path);
            }
        }
    }
    if (error.empty()) {
        failing_ = false;
        return;
    }
    if (!failing_ && log_) {
        log_("analytics: " + error + "; events are not kept");
    }
    failing_ = true;
}

} // namespace nf
