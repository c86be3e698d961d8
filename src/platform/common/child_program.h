// Starting another program without a shell: from an argument vector, so a path with a space or a
// quote in it stays one argument, with its output and errors in a log file. The tools, the benches
// and the end-to-end tests run programs this way.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace nf {

// What waitForProgram returns for a program it had to kill at the time limit.
inline constexpr int kProgramTimedOut = -2;

// Starts argv[0] with the arguments after it; its output and errors go to `logFile`. Each entry of
// `environment` ("NAME=value") is set in the child only, replacing ours of the same name. The
// process id, or -1.
pid_t startProgram(const std::vector<std::string>& argv, const std::string& logFile,
                   const std::vector<std::string>& environment = {});

// The exit status, 128 + the signal of a program that was killed, -1 when there is no such
// child, or kProgramTimedOut once it was killed for running past `seconds` (0: no limit).
int waitForProgram(pid_t pid, double seconds = 0);

int runProgram(const std::vector<std::string>& argv, const std::string& logFile, double seconds = 0,
               const std::vector<std::string>& environment = {});

} // namespace nf
