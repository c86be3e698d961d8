// Things a player's folder or a command line can hold where the game expects a file: a folder, a
// named pipe, a device and a sparse 2 GB file, each made at a path, and a guard that interrupts
// a call blocked on one of them, so a test shows the fault instead of hanging.
#pragma once

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <string>

namespace nf::test {

enum class OddFileKind { Folder, Pipe, Device, Huge };

struct OddFile {
    const char* name;
    OddFileKind kind;
    // Words of the message that refuses it.
    const char* refusal;
};

inline constexpr std::uint64_t kHugeFileBytes = 2ull * 1024 * 1024 * 1024;

inline const OddFile kOddFiles[] = {
    {"a folder", OddFileKind::Folder, "is a folder, not a file"},
    {"a named pipe", OddFileKind::Pipe, "is a named pipe, not a file"},
    {"a device", OddFileKind::Device, "is a device, not a file"},
    {"a 2 GB sparse file", OddFileKind::Huge, "is too large"},
};

// The device is reached through a symbolic link, as a player's folder would hold one.
inline void makeOddFile(const std::string& path, OddFileKind kind) {
    switch (kind) {
    case OddFileKind::Folder:
        ASSERT_EQ(::mkdir(path.c_str(), 0700), 0) << path;
        break;
    case OddFileKind::Pipe:
        ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0) << path;
        break;
    case OddFileKind::Device:
        ASSERT_EQ(::symlink("/dev/null", path.c_str()), 0) << path;
        break;
    case OddFileKind::Huge: {
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ASSERT_GE(fd, 0) << path;
        ASSERT_EQ(::ftruncate(fd, static_cast<off_t>(kHugeFileBytes)), 0) << path;
        ::close(fd);
        break;
    }
    }
}

// While it lives, a call that blocks longer than `seconds` (open() of a pipe nobody writes to)
// returns with EINTR instead of holding the test up for ever.
class InterruptBlockedCalls {
public:
    explicit InterruptBlockedCalls(unsigned seconds) {
        struct sigaction action {};
        action.sa_handler = [](int) {};
        sigemptyset(&action.sa_mask);
        action.sa_flags = 0;
        ::sigaction(SIGALRM, &action, &old_);
        ::alarm(seconds);
    }
    ~InterruptBlockedCalls() {
        ::alarm(0);
        ::sigaction(SIGALRM, &old_, nullptr);
    }
    InterruptBlockedCalls(const InterruptBlockedCalls&) = delete;
    InterruptBlockedCalls& operator=(const InterruptBlockedCalls&) = delete;

private:
    struct sigaction old_ {};
};

} // namespace nf::test
