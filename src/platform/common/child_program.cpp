/*
 * Spawns a child process straight from an argument list and waits for it, either blocking or
 * polling against a deadline. The pid from startProgram has to go to waitForProgram, which reaps
 * the child; runProgram chains the two, so a failed start comes out as -1.
 */
#include "platform/common/child_program.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <string_view>
#include <thread>

extern char** environ;

namespace nf {

namespace {

// "LANG=C" gives "LANG=". Without a '=', npos + 1 wraps to 0 and the name is empty.
std::string_view entryName(std::string_view entry) {
    return entry.substr(0, entry.find('=') + 1);
}

int exitStatus(int status) {
    // A child ended by signal 9 gives 137; one that exits with 3 gives 3.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

} // namespace

pid_t startProgram(const std::vector<std::string>& argv, const std::string& logFile,
                   const std::vector<std::string>& environment) {
    if (argv.empty()) {
        return -1;
    }
    std::vector<std::string> args = argv;
    std::vector<char*> pointers;
    // posix_spawn wants char*, so the pointers go into these copies, which must stay unchanged
    // until the call.
    for (std::string& a : args) {
        pointers.push_back(a.data());
    }
    pointers.push_back(nullptr);
    std::vector<std::string> extra = environment;
    std::vector<char*> env;
    for (char** e = environ; *e; ++e) {
        const std::string_view entry(*e);
        const bool replaced = std::any_of(extra.begin(), extra.end(), [&](const std::string& x) {
            return entryName(entry) == entryName(x);
        });
        if (!replaced) {
            env.push_back(*e);
        }
    }
    for (std::string& x : extra) {
        env.push_back(x.data());
    }
    env.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Descriptor 1 has to be opened first, since the next action copies it to 2. Sharing one open
    // file gives both streams one offset, so neither overwrites the other.
    posix_spawn_file_actions_addopen(&actions, 1, logFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = -1;
    const int failed = posix_spawn(&pid, pointers[0], &actions, nullptr, pointers.data(), env.data());
    posix_spawn_file_actions_destroy(&actions);
    return failed ? -1 : pid;
}

int waitForProgram(pid_t pid, double seconds) {
    // waitpid takes 0 and -1 as groups of children, so a failed start must stop here.
    if (pid <= 0) {
        return -1;
    }
    int status = 0;
    if (seconds <= 0) {
        pid_t done;
        while ((done = ::waitpid(pid, &status, 0)) < 0 && errno == EINTR) {
        }
        return done == pid ? exitStatus(status) : -1;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    for (;;) {
        // Asked before the deadline is checked, so a child that ended during the last sleep still
        // reports its own status.
        const pid_t done = ::waitpid(pid, &status, WNOHANG);
        if (done == pid) {
            return exitStatus(status);
        }
        if (done < 0) {
            return -1;
        }
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            return kProgramTimedOut;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

int runProgram(const std::vector<std::string>& argv, const std::string& logFile, double seconds,
               const std::vector<std::string>& environment) {
    return waitForProgram(startProgram(argv, logFile, environment), seconds);
}

} // namespace nf
