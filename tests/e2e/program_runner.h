// Runs a program from an argument vector, never through a shell, so no path needs quoting: its
// output goes to a log file, its environment may get a few more entries, and a wait has a time
// limit after which the program is killed.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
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

// The game's program with these arguments.
inline std::vector<std::string> nightfling(const std::vector<std::string>& args) {
    std::vector<std::string> argv{NF_NIGHTFLING_EXE};
    argv.insert(argv.end(), args.begin(), args.end());
    return argv;
}

} // namespace nf::test
