// HostDevice: folders, log, quit flag, links and the play-on flag of the desktop program.
#include "platform/common/host_device.h"

#include <chrono>
#include <cstdio>
#include <sys/wait.h>
#include <unistd.h>

namespace nf {

namespace {

// The size test keeps the root folder: "data//" becomes "data", but "/" stays "/".
std::string withoutTrailingSeparators(std::string path) {
    while (path.size() > 1 && path.back() == '/') {
        path.pop_back();
    }
    return path;
}

bool startsWithIgnoringCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) {
        return false;
    }
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
        if (c != prefix[i]) {
            return false;
        }
    }
    return true;
}

} // namespace

bool isOpenableLink(std::string_view url) {
    std::size_t schemeLength = startsWithIgnoringCase(url, "https://")  ? 8
                               : startsWithIgnoringCase(url, "http://") ? 7
                                                                        : 0;
    if (schemeLength == 0 || url.size() == schemeLength) {
        return false;
    }
    for (char c : url) {
        // Plain char may be signed, and bytes from 0x80 up would then be negative and count as
        // below the space. As unsigned values, UTF-8 bytes pass, while spaces, control characters
        // and DEL are refused.
        auto u = static_cast<unsigned char>(c);
        if (u <= ' ' || u == 0x7f) {
            return false;
        }
    }
    return true;
}

// Without an asset folder of its own, the program takes its assets from the data folder.
HostDevice::HostDevice(const HostOptions& options, LogSink sink)
    : width_(options.width), height_(options.height), dataRoot_(withoutTrailingSeparators(options.dataDir)),
      assetRoot_(withoutTrailingSeparators(options.assetDir.empty() ? options.dataDir : options.assetDir)),
      seed_(options.seed), sink_(std::move(sink)), testerRun_(options.developer) {}

double HostDevice::wallClockSeconds() const {
    // With a seed the clock stands still: a seed of 42 gives 42.0 on every call, so nothing
    // derived from the time varies between runs.
    if (seed_) {
        return static_cast<double>(*seed_);
    }
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

void HostDevice::log(std::string_view line) {
    if (sink_) {
        sink_(line);
        return;
    }
    // A string_view need not end in a zero byte, so the line is written by its length.
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

void HostDevice::openLink(std::string_view url) {
    if (!isOpenableLink(url)) {
        log("link refused: " + std::string(url));
        return;
    }
    log("opening link: " + std::string(url));
    // Everything the child needs is made before the fork.
    std::string target(url);
    char program[] = "xdg-open";
    char* argv[] = {program, target.data(), nullptr};
    // The child inherits copies of the stdio buffers, so they are emptied first to keep pending
    // output from appearing twice.
    std::fflush(nullptr);
    pid_t child = fork();
    if (child < 0) {
        log("link not opened: cannot start xdg-open");
        return;
    }
    if (child == 0) {
        // The opener runs as a grandchild that init adopts, so no zombie is left to reap.
        if (fork() == 0) {
            execvp(program, argv);
            // Reached only when execvp fails, since on success it does not return. _exit skips the
            // exit handlers and buffers copied from the game.
            _exit(127);
        }
        _exit(0);
    }
    int status = 0;
    // The first child exits at once, so this wait is short and does not last as long as the
    // opener. The status says nothing about whether the link was opened, so it is not looked at.
    waitpid(child, &status, 0);
}

void HostDevice::requestResolution(std::string_view wanted) {
    log("resolution request ignored: " + std::string(wanted));
}

} // namespace nf
