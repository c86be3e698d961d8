// Looking at a path before reading it (see file_kind.h).
#include "platform/common/file_kind.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

namespace nf {

// The mask drops the permission bits, so only the file type is compared: mode 0100644 becomes
// 0100000, which is S_IFREG and gives Regular. Link can only come from an lstat() mode, since
// stat() reports what the link points to.
FileKind fileKindOfMode(mode_t mode) {
    switch (mode & S_IFMT) {
    case S_IFREG:
        return FileKind::Regular;
    case S_IFDIR:
        return FileKind::Folder;
    case S_IFIFO:
        return FileKind::Pipe;
    case S_IFCHR:
    case S_IFBLK:
        return FileKind::Device;
    case S_IFSOCK:
        return FileKind::Socket;
    case S_IFLNK:
        return FileKind::Link;
    default:
        return FileKind::Other;
    }
}

FileFacts examineFile(const std::string& path, bool ownName) {
    FileFacts facts;
    struct stat st {};
    if ((ownName ? ::lstat(path.c_str(), &st) : ::stat(path.c_str(), &st)) != 0) {
        // ENOENT and ENOTDIR both mean that nothing has this path, so they count as Missing with
        // error 0. Another errno, such as EACCES, is kept and the kind becomes Other.
        facts.error = errno == ENOENT || errno == ENOTDIR ? 0 : errno;
        facts.kind = facts.error == 0 ? FileKind::Missing : FileKind::Other;
        return facts;
    }
    facts.kind = fileKindOfMode(st.st_mode);
    facts.size = static_cast<std::uint64_t>(st.st_size);
    return facts;
}

const char* describeFileKind(FileKind kind) {
    switch (kind) {
    case FileKind::Folder:
        return "a folder";
    case FileKind::Pipe:
        return "a named pipe";
    case FileKind::Device:
        return "a device";
    case FileKind::Socket:
        return "a socket";
    case FileKind::Link:
        return "a symbolic link";
    // refusalToRead deals with Missing and Regular before it asks for a wording, so from there
    // only Other reaches the fallback text.
    case FileKind::Missing:
    case FileKind::Regular:
    case FileKind::Other:
        break;
    }
    return "something other than a file";
}

std::string refusalToRead(const std::string& path, const FileFacts& facts, std::uint64_t maxBytes) {
    // Tested first because a failed look carries the kind Other and would otherwise be reported as
    // "something other than a file".
    if (facts.error != 0) {
        return "cannot examine " + path + ": " + std::strerror(facts.error);
    }
    if (facts.kind == FileKind::Missing) {
        return path + " is missing";
    }
    if (facts.kind != FileKind::Regular) {
        return path + " is " + describeFileKind(facts.kind) + ", not a file";
    }
    // The limit is inclusive: a file of exactly `maxBytes` passes.
    if (facts.size > maxBytes) {
        return path + " is too large (" + std::to_string(facts.size) + " bytes, at most " +
               std::to_string(maxBytes) + ")";
    }
    return {};
}

} // namespace nf
