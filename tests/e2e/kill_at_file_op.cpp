// Preloaded into the game by the kill test (LD_PRELOAD): counts the file operations the game makes
// in one folder and kills the game with SIGKILL as it starts the N-th, so that every step of a save
// (open, read, write, sync, close, link, rename, unlink, mkdir) can be cut short in turn.
//
//   NF_KILL_DIR     the folder whose files count (the user folder)
//   NF_KILL_AT      N: killed on entering the N-th operation; 0 or unset: only counted
//   NF_KILL_COUNT   a file the count is written to when the game ends by itself
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int kMaxFd = 65536;
std::atomic<bool> watched[kMaxFd];
std::atomic<long> operations{0};

const char* folder() {
    static const char* dir = std::getenv("NF_KILL_DIR");
    return dir;
}

long killAt() {
    static const long at = [] {
        const char* text = std::getenv("NF_KILL_AT");
        return text ? std::atol(text) : 0L;
    }();
    return at;
}

bool inFolder(const char* path) {
    const char* dir = folder();
    if (!dir || !path) {
        return false;
    }
    const std::size_t n = std::strlen(dir);
    return std::strncmp(path, dir, n) == 0 && (path[n] == '/' || path[n] == '\0');
}

void count() {
    const long n = ++operations;
    if (killAt() > 0 && n == killAt()) {
        ::raise(SIGKILL);
    }
}

bool watchedFd(int fd) {
    return fd >= 0 && fd < kMaxFd && watched[fd].load();
}

void watch(int fd, bool on) {
    if (fd >= 0 && fd < kMaxFd) {
        watched[fd] = on;
    }
}

template <class F> F next(const char* name) {
    return reinterpret_cast<F>(::dlsym(RTLD_NEXT, name));
}

int openLike(const char* name, const char* path, int flags, mode_t mode) {
    using Open = int (*)(const char*, int, ...);
    static Open real = next<Open>(name);
    const bool counted = inFolder(path);
    if (counted) {
        count();
    }
    const int fd = real(path, flags, mode);
    watch(fd, counted);
    return fd;
}

mode_t modeOf(int flags, va_list args) {
    return (flags & (O_CREAT | O_TMPFILE)) != 0 ? static_cast<mode_t>(va_arg(args, int)) : 0;
}

struct WriteCount {
    ~WriteCount() {
        if (const char* file = std::getenv("NF_KILL_COUNT")) {
            if (FILE* out = std::fopen(file, "w")) {
                std::fprintf(out, "%ld\n", operations.load());
                std::fclose(out);
            }
        }
    }
} writeCount;

} // namespace

extern "C" {

int open(const char* path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    const mode_t mode = modeOf(flags, args);
    va_end(args);
    return openLike("open", path, flags, mode);
}

int open64(const char* path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    const mode_t mode = modeOf(flags, args);
    va_end(args);
    return openLike("open64", path, flags, mode);
}

ssize_t read(int fd, void* buffer, size_t size) {
    static auto real = next<ssize_t (*)(int, void*, size_t)>("read");
    if (watchedFd(fd)) {
        count();
    }
    return real(fd, buffer, size);
}

ssize_t write(int fd, const void* buffer, size_t size) {
    static auto real = next<ssize_t (*)(int, const void*, size_t)>("write");
    if (watchedFd(fd)) {
        count();
    }
    return real(fd, buffer, size);
}

int fsync(int fd) {
    static auto real = next<int (*)(int)>("fsync");
    if (watchedFd(fd)) {
        count();
    }
    return real(fd);
}

int close(int fd) {
    static auto real = next<int (*)(int)>("close");
    if (watchedFd(fd)) {
        count();
        watch(fd, false);
    }
    return real(fd);
}

int rename(const char* from, const char* to) {
    static auto real = next<int (*)(const char*, const char*)>("rename");
    if (inFolder(from) || inFolder(to)) {
        count();
    }
    return real(from, to);
}

int link(const char* from, const char* to) {
    static auto real = next<int (*)(const char*, const char*)>("link");
    if (inFolder(from) || inFolder(to)) {
        count();
    }
    return real(from, to);
}

int unlink(const char* path) {
    static auto real = next<int (*)(const char*)>("unlink");
    if (inFolder(path)) {
        count();
    }
    return real(path);
}

int mkdir(const char* path, mode_t mode) {
    static auto real = next<int (*)(const char*, mode_t)>("mkdir");
    if (inFolder(path)) {
        count();
    }
    return real(path, mode);
}

} // extern "C"
