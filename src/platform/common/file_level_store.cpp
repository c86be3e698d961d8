// Level store on files (see file_level_store.h).
#include "platform/common/file_level_store.h"

#include "base/data_file.h"
#include "base/quoted.h"
#include "platform/common/atomic_file.h"

#include <sys/stat.h>

#include <cmath>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <numbers>
#include <utility>

namespace nf {
namespace {

constexpr std::string_view kLevelFolder = "levels";
constexpr std::string_view kExtension = ".tbl";

// stat() follows symbolic links, so a link to a folder counts as a folder. A failed look gives
// false whatever the cause.
bool statIs(const std::string& path, mode_t kind) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && (st.st_mode & S_IFMT) == kind;
}

// True when every element of `inner` after those of `outer` continues `outer`.
bool startsWith(const std::filesystem::path& inner, const std::filesystem::path& outer) {
    // Whole path elements are compared, not characters, so "data/levels2/a" does not continue
    // "data/levels" although the text does.
    auto i = inner.begin();
    for (auto o = outer.begin(); o != outer.end(); ++o, ++i) {
        if (o->empty()) {
            continue; // a trailing separator
        }
        // An `inner` that runs out first is outside. Equal paths pass, so the level folder itself
        // is accepted.
        if (i == inner.end() || *i != *o) {
            return false;
        }
    }
    return true;
}

DataValue objectRecord(const WorldObject& object) {
    DataValue record = DataValue::table();
    record.set("name", object.name);
    record.set("definition", object.definition);
    record.set("x", object.x);
    record.set("y", object.y);
    // The physics world keeps angles within half a turn either way; level files store them
    // within one turn from 0.
    double angle = std::fmod(object.angle, 2 * std::numbers::pi);
    // fmod keeps the sign of its first argument: an angle of -pi/2 stays -pi/2 and is lifted to 3
    // pi/2 here, while 5 pi/2 has already become pi/2 and is left alone.
    if (angle < 0) {
        angle += 2 * std::numbers::pi;
    }
    record.set("angle", angle);
    // The key is left out when the object has no start number, so a reader can tell "none" from a
    // number of 0.
    if (object.startNumber) {
        record.set("startNumber", *object.startNumber);
    }
    return record;
}

DataValue jointRecord(const JointEntry& joint) {
    DataValue record = DataValue::table();
    record.set("name", joint.name);
    record.set("end1", joint.end1);
    record.set("end2", joint.end2);
    record.set("type", joint.type);
    record.set("coordType", joint.coordType);
    record.set("x1", joint.x1);
    record.set("y1", joint.y1);
    record.set("x2", joint.x2);
    record.set("y2", joint.y2);
    return record;
}

} // namespace

// The sub-tables are built first and moved into `top`. Objects and joints are keyed by their names
// in the live maps, and each record carries its own `name` field as well.
DataValue levelFileTable(const WorldState& level, std::string_view fileName) {
    DataValue top = DataValue::table();
    DataValue world = DataValue::table();
    for (const auto& [name, object] : level.world) {
        world.set(name, objectRecord(object));
    }
    DataValue joints = DataValue::table();
    for (const auto& [name, joint] : level.joints) {
        joints.set(name, jointRecord(joint));
    }
    DataValue counts = DataValue::table();
    for (const auto& [definition, count] : level.counts) {
        counts.set(definition, count);
    }
    top.set("filename", fileName);
    top.set("physicsToWorld", level.physicsToWorld);
    // A level without a theme gets no `theme` key, not an empty one.
    if (!level.theme.empty()) {
        top.set("theme", level.theme);
    }
    top.set("world", std::move(world));
    top.set("joints", std::move(joints));
    top.set("counts", std::move(counts));
    // Absent camera tables stay absent: the camera set-up tells them from empty ones.
    if (level.castleCameraData.isTable()) {
        top.set("castleCameraData", level.castleCameraData);
    }
    if (level.birdCameraData.isTable()) {
        top.set("birdCameraData", level.birdCameraData);
    }
    // Present only when set, as the shipped files have it.
    if (level.doNotWaitForMovingObjects) {
        top.set("doNotWaitForMovingObjects", true);
    }
    return top;
}

FileLevelStore::FileLevelStore(std::string dataRoot, Log log)
    : dataRoot_(std::move(dataRoot)), log_(std::move(log)) {}

// Calling an empty std::function throws, so a store made without a log stays silent through this
// test.
void FileLevelStore::log(const std::string& line) const {
    if (log_) {
        log_("level store: " + line);
    }
}

// A path has to pass twice: each part between slashes must be a checked name, and the joined path
// must lie in the level folder. With the root "data", "levels/pack12/LevelP5_515" gives
// "data/levels/pack12/LevelP5_515". No extension is added; callers that need one append it to the
// result.
std::optional<std::string> FileLevelStore::resolve(std::string_view path, bool folder) const {
    std::string_view rest = path;
    // Folders may be named with the separator behind them, as the game builds them.
    if (folder && rest.size() > 1 && rest.back() == '/') {
        rest.remove_suffix(1);
    }
    // An empty path skips the loop and goes straight to the refusal.
    bool good = !rest.empty();
    std::filesystem::path relative;
    while (good) {
        const std::size_t slash = rest.find('/');
        // With no slash left, `slash` is npos and substr takes the whole rest, so the last part is
        // checked too before the loop breaks.
        const std::string_view part = rest.substr(0, slash);
        good = isCheckedName(part);
        // A part that failed its check is still appended, but `good` is then false, so the loop
        // ends and `relative` is not used.
        relative /= std::string(part);
        if (slash == std::string_view::npos) {
            break;
        }
        rest.remove_prefix(slash + 1);
    }
    if (good) {
        // Root, level folder and joined path are normalised alike, because startsWith compares
        // element by element and a root such as "./data" must not differ in spelling between them.
        // This works on the text alone, so the path need not exist yet, which writeLevel and
        // createFolder rely on.
        const std::filesystem::path root = std::filesystem::path(dataRoot_).lexically_normal();
        const std::filesystem::path levels = (root / std::string(kLevelFolder)).lexically_normal();
        const std::filesystem::path joined = (root / relative).lexically_normal();
        if (startsWith(joined, levels)) {
            return joined.string();
        }
    }
    log("refused path " + inQuotes(path));
    return std::nullopt;
}

// The result has three forms: loaded objects on success, an error when the path is refused or the
// file cannot be read or parsed, and neither of them when the file does not exist. Callers must
// tell the last two apart.
LevelRead FileLevelStore::readLevel(std::string_view path) {
    LevelRead out;
    const std::optional<std::string> resolved = resolve(path);
    if (!resolved) {
        // resolve has already logged the refusal, so this only fills in the error.
        out.error = "level store: refused path \"" + std::string(path) + "\"";
        return out;
    }
    // The parser is given the level path as the game names it, not the resolved path on disk.
    const std::string fileName = std::string(path) + std::string(kExtension);
    FileText file = readWholeFile(*resolved + std::string(kExtension));
    if (file.status == FileReadStatus::Missing) {
        return out;
    }
    if (file.status == FileReadStatus::Failed) {
        out.error = file.error;
        log(out.error);
        return out;
    }
    Result<DataValue> top = readDataFile(file.text, fileName);
    if (!top) {
        out.error = top.error;
        log(out.error);
        return out;
    }
    out.loadedObjects = std::move(*top.value);
    return out;
}

// The whole text is made before the file is touched, so a level that cannot be written as text
// leaves the existing file as it was.
Result<void> FileLevelStore::writeLevel(std::string_view path, const WorldState& level) {
    const std::optional<std::string> resolved = resolve(path);
    if (!resolved) {
        return Result<void>::failure("level store: refused path \"" + std::string(path) + "\"");
    }
    // Only the last part of the path is stored: "levels/pack12/LevelP5_515" is written with the
    // `filename` "LevelP5_515.tbl".
    const std::string fileName =
        std::filesystem::path(*resolved).filename().string() + std::string(kExtension);
    Result<std::string> text = writeDataFile(levelFileTable(level, fileName), levelFileOptions());
    if (!text) {
        log(std::string(path) + ": " + text.error + "; not written");
        return Result<void>::failure(text.error);
    }
    Result<void> written = writeFileAtomically(*resolved + std::string(kExtension), *text.value);
    if (!written) {
        log(std::string(path) + ": " + written.error + "; not written");
        return written;
    }
    return Result<void>::success();
}

// Takes the level path without its extension, as readLevel does. The current Unix time in seconds
// goes to linkAside, and on success the result holds the name the file was kept under.
Result<std::string> FileLevelStore::keepAside(std::string_view path) {
    const std::optional<std::string> resolved = resolve(path);
    if (!resolved) {
        return Result<std::string>::failure("level store: refused path \"" + std::string(path) + "\"");
    }
    Result<std::string> aside =
        linkAside(*resolved + std::string(kExtension), static_cast<std::int64_t>(std::time(nullptr)));
    if (!aside) {
        log(std::string(path) + ": " + aside.error + "; not kept aside");
        return aside;
    }
    log("kept " + *resolved + std::string(kExtension) + " aside as " + *aside.value);
    return aside;
}

// Unlike readLevel, this expects the extension in the path and adds none. A refused path is logged
// by resolve and counts as not existing, and so does a folder of that name.
bool FileLevelStore::fileExists(std::string_view pathWithExtension) const {
    const std::optional<std::string> resolved = resolve(pathWithExtension);
    return resolved && statIs(*resolved, S_IFREG);
}

// Passing `true` to resolve lets the path end in a separator, which fileExists does not allow for.
bool FileLevelStore::folderExists(std::string_view path) const {
    const std::optional<std::string> resolved = resolve(path, true);
    return resolved && statIs(*resolved, S_IFDIR);
}

bool FileLevelStore::createFolder(std::string_view path) {
    const std::optional<std::string> resolved = resolve(path, true);
    if (!resolved) {
        return false;
    }
    // Mode 0755 lets the owner write and everyone else list and enter the folder.
    Result<void> made = makeFolders(*resolved, 0755);
    if (!made) {
        log(made.error);
        return false;
    }
    return true;
}

} // namespace nf
