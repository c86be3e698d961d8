// Runs a program from an argument vector, never through a shell, so no path needs quoting: its
// output goes to a log file, its environment may get a few more entries, and a wait has a time
// limit after which the program is killed. Several runs can go on at once.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace nf::test {

// What waitForProgram returns for a program it had to kill at the time limit.
inline constexpr int kTimedOut = -2;

// Starts argv[0] with the arguments after it; its output and errors go to `logFile`. Each entry of
// `environment` ("NAME=value") is set in the child only. The process id, or -1.
inline pid_t startProgram(const std::vector<std::string>& argv, const std::string& logFile,
                          const std::vector<std::string>& environment = {}) {
    // Everything the child needs is made before the fork.
    std::vector<std::string> args = argv;
    std::vector<char*> pointers;
    for (std::string& a : args) {
        pointers.push_back(a.data());
    }
    pointers.push_back(nullptr);
    std::vector<std::string> env = environment;
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int out = ::open(logFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (out >= 0) {
            ::dup2(out, 1);
            ::dup2(out, 2);
        }
        for (std::string& entry : env) {
            ::putenv(entry.data());
        }
        ::execv(pointers[0], pointers.data());
        ::_exit(127);
    }
    return pid;
}

// The exit status, 128 + the signal of a program that was killed, or kTimedOut once it was
// killed for running past `seconds`.
inline int waitForProgram(pid_t pid, double seconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    for (;;) {
        int status = 0;
        const pid_t done = ::waitpid(pid, &status, WNOHANG);
        if (done == pid) {
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
        if (done < 0) {
            return -1;
        }
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            return kTimedOut;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

inline int runProgram(const std::vector<std::string>& argv, const std::string& logFile, double seconds = 300,
                      const std::vector<std::string>& environment = {}) {
    const pid_t pid = startProgram(argv, logFile, environment);
    return pid > 0 ? waitForProgram(pid, seconds) : -1;
}

// A whole number above 0 from the environment (the long forms of the trials set them), else `fallback`.
inline int envNumber(const char* name, int fallback) {
    const char* text = std::getenv(name);
    return text && std::atoi(text) > 0 ? std::atoi(text) : fallback;
}

// Runs jobs 0 to count - 1, `workers` at a time, each on a thread of its own that mostly waits for
// a program; gives the lines each job returned, in job order.
inline std::vector<std::string> inParallel(int workers, int count,
                                           const std::function<std::vector<std::string>(int)>& job) {
    std::vector<std::vector<std::string>> results(static_cast<std::size_t>(std::max(count, 0)));
    std::atomic<int> next{0};
    std::vector<std::thread> pool;
    for (int w = 0; w < std::max(workers, 1); ++w) {
        pool.emplace_back([&] {
            for (int i = next++; i < count; i = next++) {
                results[static_cast<std::size_t>(i)] = job(i);
            }
        });
    }
    for (std::thread& t : pool) {
        t.join();
    }
    std::vector<std::string> all;
    for (const auto& lines : results) {
        all.insert(all.end(), lines.begin(), lines.end());
    }
    return all;
}

// The game's program with these arguments.
inline std::vector<std::string> nightfling(const std::vector<std::string>& args) {
    std::vector<std::string> argv{NF_NIGHTFLING_EXE};
    argv.insert(argv.end(), args.begin(), args.end());
    return argv;
}

} // namespace nf::test
