// Whole-file reads and crash-safe replacement of files (see atomic_file.h).
#include "platform/common/atomic_file.h"

#include "platform/common/file_kind.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace nf {
namespace {

// The ranges are spelled out in ASCII, so the answer does not depend on the locale and a byte of a
// multi-byte character is refused.
bool isNameChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-' || c == '.';
}

// A bare name such as "a.dat" has an empty parent path, which open() would reject; it becomes ".",
// while "/a.dat" gives "/".
std::string folderOf(const std::string& path) {
    std::string folder = std::filesystem::path(path).parent_path().string();
    return folder.empty() ? std::string(".") : folder;
}

// The temp file sits beside its target because rename() works only within one file system.
// removeStaleTempFiles relies on this exact form, ".tmp-" followed by digits alone.
std::string tempNameFor(const std::string& path) {
    return path + ".tmp-" + std::to_string(::getpid());
}

// Link failures that mean "this file system has no hard links here", not "something is wrong".
bool linksUnsupported(int error) {
    // EXDEV (another file system) and EMLINK (the file has too many links already) are counted
    // here too, since a plain copy still works in both cases.
    return error == EPERM || error == ENOTSUP || error == EOPNOTSUPP || error == EMLINK || error == EXDEV ||
           error == ENOSYS;
}

// Writes a new file that must not exist yet; EEXIST is left in errno for the caller.
bool writeNewFile(const std::string& path, std::string_view content, std::string& error) {
    // O_EXCL makes the check for a free name and the creation one step, so an existing file is
    // never overwritten.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        error = errnoMessage("cannot create", path);
        return false;
    }
    if (!writeAllBytes(fd, content.data(), content.size()) || ::fsync(fd) != 0) {
        error = errnoMessage("cannot write", path);
        ::close(fd);
        ::unlink(path.c_str());
        return false;
    }
    if (::close(fd) != 0) {
        error = errnoMessage("cannot close", path);
        ::unlink(path.c_str());
        return false;
    }
    return true;
}

} // namespace

// write() may take only part of the data: of 10 bytes it may accept 4, and the loop then offers
// the remaining 6. A size of 0 succeeds without a call. On failure errno holds the reason, and
// part of the data may already be written.
bool writeAllBytes(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        // No progress without an error would loop for ever, so it is turned into a failure with an
        // errno that errnoMessage can describe.
        if (n == 0) {
            errno = EIO;
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// A slash is not a name character, so a passed name is a single path component; "." and ".." are
// refused because they would name a folder. Other names with a leading dot pass.
bool isCheckedName(std::string_view name) {
    if (name.empty() || name == "." || name == "..") {
        return false;
    }
    for (char c : name) {
        if (!isNameChar(c)) {
            return false;
        }
    }
    return true;
}

std::string errnoMessage(std::string_view what, const std::string& path) {
    // errno is copied before the strings are built, because their allocations may change it.
    // Callers likewise build the message before they close or unlink anything.
    const int error = errno;
    return std::string(what) + " " + path + ": " + (error != 0 ? std::strerror(error) : "unknown error");
}

// Creates each missing level from the top: "/a/b" tries "/a", then "/a/b". The mode applies only
// to folders made here and is narrowed by the umask; existing ones keep theirs. An empty path
// creates nothing and fails at the stat below.
Result<void> makeFolders(const std::string& path, mode_t mode) {
    std::string sofar;
    const std::filesystem::path full(path);
    for (const auto& part : full) {
        sofar = sofar.empty() ? part.string() : (std::filesystem::path(sofar) / part).string();
        // The root needs no creating, and a trailing slash yields an empty last part.
        if (part == "/" || part.empty()) {
            continue;
        }
        // EEXIST is accepted without asking what exists, so another process may create the same
        // folder meanwhile. A plain file in the way is caught by the next mkdir or by the folder
        // check at the end.
        if (::mkdir(sofar.c_str(), mode) != 0 && errno != EEXIST) {
            return Result<void>::failure(errnoMessage("cannot create folder", sofar));
        }
    }
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        return Result<void>::failure(errnoMessage("cannot find folder", path));
    }
    if (!S_ISDIR(st.st_mode)) {
        return Result<void>::failure(path + " is no folder");
    }
    return Result<void>::success();
}

FileText readWholeFile(const std::string& path) {
    FileText out;
    // Without O_NONBLOCK a named pipe in place of the file holds the game up in open() for ever;
    // its kind is refused on the open descriptor below.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        // Only ENOENT counts as missing, so a caller can tell a file that is not there from one
        // that exists but cannot be opened.
        if (errno == ENOENT) {
            out.status = FileReadStatus::Missing;
        } else {
            out.status = FileReadStatus::Failed;
            out.error = errnoMessage("cannot open", path);
        }
        return out;
    }
    // Failed is the standing answer from here on; only a read that reaches the end of the file
    // changes it to Read.
    out.status = FileReadStatus::Failed;
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        out.error = errnoMessage("cannot examine", path);
    } else if (std::string refused = refusalToRead(
                   path, {fileKindOfMode(st.st_mode), static_cast<std::uint64_t>(st.st_size)}, kMaxReadBytes);
               !refused.empty()) {
        out.error = std::move(refused);
    } else {
        char buffer[65536];
        bool failed = false;
        for (;;) {
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n < 0) {
                if (errno == EINTR) {
                    continue;
                }
                out.error = errnoMessage("cannot read", path);
                failed = true;
                break;
            }
            if (n == 0) {
                break;
            }
            // The limit is checked again while reading, because the file can grow after fstat or
            // report a size smaller than what it delivers.
            if (out.text.size() + static_cast<std::size_t>(n) > kMaxReadBytes) {
                out.error = path + " is too large";
                failed = true;
                break;
            }
            out.text.append(buffer, static_cast<std::size_t>(n));
        }
        if (!failed) {
            out.status = FileReadStatus::Read;
        }
    }
    ::close(fd);
    if (out.status != FileReadStatus::Read) {
        // Callers never see the first part of a file whose reading broke off.
        out.text.clear();
    }
    return out;
}

// The order matters: write the temp file, sync it, close it, then rename it over the target. A
// failure before the rename leaves the old file as it was; syncing after the rename instead could
// leave the new name on incomplete data after a power cut.
Result<void> writeFileAtomically(const std::string& path, std::string_view content,
                                 const AtomicWriteOptions& options) {
    const std::string temp = tempNameFor(path);
    auto abandon = [&](std::string message) {
        ::unlink(temp.c_str());
        return Result<void>::failure(std::move(message));
    };

    // O_TRUNC takes over a leftover temp file from an earlier process that had the same id. The
    // mode counts only when the file is created.
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, options.mode);
    if (fd < 0) {
        return Result<void>::failure(errnoMessage("cannot create", temp));
    }
    // A custom writer may fail without setting errno; cleared here, it gives "unknown error"
    // instead of the reason of some earlier call.
    errno = 0;
    const bool written = options.writer ? options.writer(fd, content.data(), content.size())
                                        : writeAllBytes(fd, content.data(), content.size());
    if (!written) {
        std::string message = errnoMessage("cannot write", temp);
        ::close(fd);
        return abandon(std::move(message));
    }
    if (::fsync(fd) != 0) {
        std::string message = errnoMessage("cannot sync", temp);
        ::close(fd);
        return abandon(std::move(message));
    }
    // No retry on EINTR: the descriptor is gone either way on Linux.
    if (::close(fd) != 0) {
        return abandon(errnoMessage("cannot close", temp));
    }
    // The hook runs when the new content is already on disk but the old file still stands, so it
    // is the last chance to call the replacement off.
    if (options.beforeReplace) {
        Result<void> ready = options.beforeReplace();
        if (!ready) {
            return abandon(std::move(ready.error));
        }
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        return abandon(errnoMessage("cannot rename " + temp + " to", path));
    }
    // The rename itself lasts through a power cut only once the folder is synced. A failure here
    // is reported although the path already shows the new content.
    return syncFolder(folderOf(path));
}

Result<void> replaceWithCopy(const std::string& from, const std::string& to, mode_t mode) {
    // Two names of one file already are a copy; renaming the temp link over `to` would then do
    // nothing and leave the temp name behind.
    struct stat source {};
    struct stat target {};
    // If either stat fails, for instance because the target does not exist yet, the replacement
    // goes on as usual.
    if (::stat(from.c_str(), &source) == 0 && ::stat(to.c_str(), &target) == 0 &&
        source.st_dev == target.st_dev && source.st_ino == target.st_ino) {
        return Result<void>::success();
    }
    // Link under a temp name first, so `to` is never missing while it is replaced.
    const std::string temp = tempNameFor(to);
    ::unlink(temp.c_str());
    // A link shares the source's data and permissions, so `mode` matters only for the copy further
    // down. The two names part again when one of them is replaced by a rename, but a write in
    // place would show under both.
    if (::link(from.c_str(), temp.c_str()) == 0) {
        if (::rename(temp.c_str(), to.c_str()) != 0) {
            std::string message = errnoMessage("cannot rename " + temp + " to", to);
            ::unlink(temp.c_str());
            return Result<void>::failure(std::move(message));
        }
        return syncFolder(folderOf(to));
    }
    if (!linksUnsupported(errno)) {
        return Result<void>::failure(errnoMessage("cannot link " + from + " as", temp));
    }
    FileText old = readWholeFile(from);
    if (old.status != FileReadStatus::Read) {
        return Result<void>::failure(old.status == FileReadStatus::Missing ? from + " is gone" : old.error);
    }
    AtomicWriteOptions copy;
    copy.mode = mode;
    return writeFileAtomically(to, old.text, copy);
}

// Keeps the file under a free name and returns that name. For "a.dat" at time 1700 it tries
// "a.dat.bad-1700", then "a.dat.bad-1700-2", up to "-1000". A linked or copied original stays
// where it is; only the moved kinds leave their place.
Result<std::string> linkAside(const std::string& path, std::int64_t unixTime) {
    const std::string base = path + ".bad-" + std::to_string(unixTime);
    // A folder, pipe or device can be neither linked nor copied; it moves aside whole, which
    // also frees the name for the file that is written next.
    const FileKind kind = examineFile(path, true).kind;
    // A missing path is not moved either: it goes on to link(), whose error becomes the failure
    // message.
    const bool moving = kind != FileKind::Regular && kind != FileKind::Link && kind != FileKind::Missing;
    auto keptAs = [&](const std::string& candidate) {
        Result<void> synced = syncFolder(folderOf(path));
        return synced ? Result<std::string>::success(candidate) : Result<std::string>::failure(synced.error);
    };
    std::string copyText;
    bool copying = false;
    for (int attempt = 1; attempt <= 1000; ++attempt) {
        const std::string candidate = attempt == 1 ? base : base + "-" + std::to_string(attempt);
        if (moving) {
            // rename() can replace an existing entry where link() would refuse it, so the
            // candidate is looked up first.
            if (examineFile(candidate, true).kind != FileKind::Missing) {
                continue;
            }
            if (::rename(path.c_str(), candidate.c_str()) != 0) {
                return Result<std::string>::failure(errnoMessage("cannot move " + path + " to", candidate));
            }
            return keptAs(candidate);
        }
        // Once links prove unsupported, the text is read a single time and every later attempt
        // goes straight to writing a new file.
        if (!copying) {
            if (::link(path.c_str(), candidate.c_str()) == 0) {
                return keptAs(candidate);
            }
            if (errno == EEXIST) {
                continue;
            }
            if (!linksUnsupported(errno)) {
                return Result<std::string>::failure(errnoMessage("cannot link " + path + " as", candidate));
            }
            FileText old = readWholeFile(path);
            if (old.status != FileReadStatus::Read) {
                return Result<std::string>::failure(old.status == FileReadStatus::Missing ? path + " is gone"
                                                                                          : old.error);
            }
            copyText = std::move(old.text);
            copying = true;
        }
        std::string error;
        if (writeNewFile(candidate, copyText, error)) {
            return keptAs(candidate);
        }
        // A taken name leads to the next number; any other error would most likely repeat, so it
        // ends the search.
        if (errno != EEXIST) {
            return Result<std::string>::failure(error);
        }
    }
    return Result<std::string>::failure("no free name beside " + base);
}

// For "a.dat" this removes "a.dat.tmp-4711" but keeps "a.dat.tmp-" and "a.dat.tmp-47x". A folder
// that cannot be listed gives an empty result, not an exception.
std::vector<std::string> removeStaleTempFiles(const std::string& path) {
    const std::string prefix = std::filesystem::path(path).filename().string() + ".tmp-";
    std::vector<std::string> removed;
    std::error_code ec;
    for (auto it = std::filesystem::directory_iterator(folderOf(path), ec);
         !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0 ||
            name.find_first_not_of("0123456789", prefix.size()) != std::string::npos) {
            continue;
        }
        // Only names really removed are returned; a failed unlink is passed over.
        if (::unlink(it->path().c_str()) == 0) {
            removed.push_back(name);
        }
    }
    return removed;
}

// Syncing a file does not cover its entry in the folder, so a new, linked or renamed name needs
// this second sync.
Result<void> syncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return Result<void>::failure(errnoMessage("cannot open folder", folder));
    }
    // Some file systems cannot sync a folder at all; the rename is as safe as they make it.
    if (::fsync(fd) != 0 && errno != EINVAL && errno != ENOTSUP && errno != EOPNOTSUPP) {
        std::string message = errnoMessage("cannot sync folder", folder);
        ::close(fd);
        return Result<void>::failure(std::move(message));
    }
    ::close(fd);
    return Result<void>::success();
}

} // namespace nf
