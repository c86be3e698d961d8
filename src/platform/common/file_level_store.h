// Level store on files: level paths as the game names them ("levels/pack12/LevelP5_515") are
// resolved against the data root and must stay inside its level folder. Reads give the file's
// top-level table; writes turn the live level table into a level file, atomically.
#pragma once

#include "platform/level_store.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace nf {

// The level file table of a live level: the objects' placement (angles within 0 to 2 pi),
// joints, counts, theme, camera tables and the quick-end flag (only when set), as the level
// loader reads them. `fileName` is stored as `filename`.
DataValue levelFileTable(const WorldState& level, std::string_view fileName);

class FileLevelStore : public LevelStore {
public:
    using Log = std::function<void(std::string_view)>;

    FileLevelStore(std::string dataRoot, Log log);

    LevelRead readLevel(std::string_view path) override;
    Result<void> writeLevel(std::string_view path, const WorldState& level) override;
    Result<std::string> keepAside(std::string_view path) override;
    bool fileExists(std::string_view pathWithExtension) const override;
    bool folderExists(std::string_view path) const override;
    bool createFolder(std::string_view path) override;

    // The file system path of a level path, or absent (with a log line) when it is refused:
    // a component that is not a checked name, or a path that leaves the level folder.
    std::optional<std::string> resolve(std::string_view path, bool folder = false) const;

private:
    void log(const std::string& line) const;

    std::string dataRoot_;
    Log log_;
};

} // namespace nf
