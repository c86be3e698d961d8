// Whole-file reads and crash-safe replacement of files, shared by the save store and the level
// store: a file is only ever replaced by a complete, synced copy, so a crash or a full disk leaves
// either the old content or the new one at its name, never half of either.
#pragma once

#include "base/data_value.h"
#include "base/result.h"

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace nf {

// Writes bytes to an open file; false (errno telling why) when not all of them got there.
using FileWriter = std::function<bool(int fd, const char* data, std::size_t size)>;

// The plain writer: carries on after short writes and interrupted calls.
bool writeAllBytes(int fd, const char* data, std::size_t size);

// One path component made only of letters, digits, '_', '-' and '.', other than "." and "..".
bool isCheckedName(std::string_view name);

// "<what> <path>: <errno text>" for the current errno.
std::string errnoMessage(std::string_view what, const std::string& path);

// Creates the folder and its missing parents with `mode`; succeeds when it is already there.
Result<void> makeFolders(const std::string& path, mode_t mode);

enum class FileReadStatus { Read, Missing, Failed };

struct FileText {
    FileReadStatus status = FileReadStatus::Missing;
    std::string text;
    // Set when status is Failed.
    std::string error;
};

// The whole content of a regular file. Files above kMaxReadBytes are refused: none of ours comes
// near it, and a runaway file must not take the memory with it.
inline constexpr std::size_t kMaxReadBytes = 64u * 1024u * 1024u;
FileText readWholeFile(const std::string& path);

struct AtomicWriteOptions {
    // Permissions of a newly created file (the umask still applies).
    mode_t mode = 0644;
    // Empty: writeAllBytes. Tests put a writer here that fails halfway.
    FileWriter writer;
    // Runs once the new content is complete and synced in the temp file, just before it takes
    // the file's name; a failure here abandons the write and leaves the old file alone.
    std::function<Result<void>()> beforeReplace;
};

// Replaces `path` with `content`: a temp file "<path>.tmp-<pid>" in the same folder is written,
// synced and closed (each step checked), renamed over `path`, and the folder synced. On any
// failure the temp file is removed and the old file stays as it was.
Result<void> writeFileAtomically(const std::string& path, std::string_view content,
                                 const AtomicWriteOptions& options = {});

// Makes `to` a complete copy of `from` in one step: a hard link where the file system allows
// one, else a copy written through writeFileAtomically. An earlier `to` is replaced.
Result<void> replaceWithCopy(const std::string& from, const std::string& to, mode_t mode = 0600);

// Gives the file a second name "<path>.bad-<unixTime>" (with "-2", "-3" ... behind it when that
// name is taken, so no earlier file is ever replaced) and returns that name. The file keeps its
// own name too: the caller removes it or renames something over it. A folder, pipe or device in
// place of the file is moved to that name instead, so its own name is free afterwards.
Result<std::string> linkAside(const std::string& path, std::int64_t unixTime);

// Removes the temp files "<path>.tmp-<pid>" that writes of `path` cut short by a crash or a kill
// left behind, and returns their names. Only that pattern: nothing else in the folder is touched.
// Call it before this process writes `path`, since its own temp file has the same form.
std::vector<std::string> removeStaleTempFiles(const std::string& path);

// Syncs a folder, so that a rename inside it survives a crash.
Result<void> syncFolder(const std::string& folder);

} // namespace nf
