// What a path names, found without opening it: opening a named pipe waits for a writer and a
// device may never end, so every file the game reads is looked at first and refused unless it
// is a regular file of a size the game can hold.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>

namespace nf {

enum class FileKind { Missing, Regular, Folder, Pipe, Device, Socket, Link, Other };

// The kind of a stat() mode.
FileKind fileKindOfMode(mode_t mode);

struct FileFacts {
    FileKind kind = FileKind::Missing;
    std::uint64_t size = 0;
    // errno of a failed look that was not "no such file"; 0 otherwise.
    int error = 0;
};

// Follows symbolic links, as opening does; `ownName` looks at the name itself instead.
FileFacts examineFile(const std::string& path, bool ownName = false);

// "a folder", "a named pipe", ... for a kind other than Regular and Missing.
const char* describeFileKind(FileKind kind);

// Why a file of these facts is not read: "<path> is a folder, not a file", "<path> is too large
// (N bytes, at most M)". Empty for a regular file of at most `maxBytes`.
std::string refusalToRead(const std::string& path, const FileFacts& facts, std::uint64_t maxBytes);

} // namespace nf
