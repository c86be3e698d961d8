// Level store: reads level files into tables and writes the live level table back.
// Paths use only checked names and stay inside the level root.
#pragma once

#include "base/data_value.h"
#include "base/result.h"
#include "platform/world_state.h"

#include <optional>
#include <string>
#include <string_view>

namespace nf {

struct LevelRead {
    // Absent when there is no such file.
    std::optional<DataValue> loadedObjects;
    // Set when the file exists but could not be read: names the file and line.
    std::string error;
};

class LevelStore {
public:
    virtual ~LevelStore() = default;
    // path = folder + name, without ".tbl".
    virtual LevelRead readLevel(std::string_view path) = 0;
    virtual Result<void> writeLevel(std::string_view path, const WorldState& level) = 0;
    // Gives the level file of `path` a second name "<file>.bad-<time>" (never replacing a file)
    // and returns that name; the file keeps its own until a write replaces it.
    virtual Result<std::string> keepAside(std::string_view path) = 0;
    virtual bool fileExists(std::string_view pathWithExtension) const = 0;
    virtual bool folderExists(std::string_view path) const = 0;
    virtual bool createFolder(std::string_view path) = 0;
};

} // namespace nf
