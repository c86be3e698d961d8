// Data loader on files (see file_data_loader.h).
#include "platform/common/file_data_loader.h"

#include "base/data_file.h"
#include "platform/common/atomic_file.h"

#include <optional>
#include <utility>

namespace nf {
namespace {

// Helper for a single load: it holds references to the loader's root and log and to the GameData
// being filled, so it must not outlive them. Each failure passes through problem(), and the caller
// just gets an empty result and carries on.
class Reading {
public:
    Reading(const std::string& dataRoot, const FileDataLoader::Log& log, GameData& data)
        : dataRoot_(dataRoot), log_(log), data_(data) {}

    // The top-level table of "scripts/<name>", or absent after reporting why.
    std::optional<DataValue> file(const std::string& name) {
        // Messages use this path relative to the data root; only the read itself gets the full
        // one.
        const std::string shown = "scripts/" + name;
        FileText file = readWholeFile(dataRoot_ + "/" + shown);
        if (file.status == FileReadStatus::Missing) {
            // A missing file comes without an error text, which is set for Failed only, so the
            // wording is supplied here.
            problem(shown + ": missing");
            return std::nullopt;
        }
        if (file.status == FileReadStatus::Failed) {
            problem(shown + ": " + file.error);
            return std::nullopt;
        }
        Result<DataValue> top = readDataFile(file.text, shown);
        if (!top) {
            problem(top.error); // already "file:line: what"
            return std::nullopt;
        }
        return std::move(*top.value);
    }

    // A value of the expected kind, else absent; a value of another kind is reported.
    const DataValue* expect(const DataValue& top, const std::string& file, std::string_view name,
                            DataValue::Kind kind, std::string_view kindName) {
        const DataValue& value = top[name];
        // Nil is tested before the kind, so an absent name is reported as "no deviceModel" and not
        // as "deviceModel is no string".
        if (value.isNil()) {
            problem("scripts/" + file + ": no " + std::string(name));
            return nullptr;
        }
        if (value.kind() != kind) {
            problem("scripts/" + file + ": " + std::string(name) + " is no " + std::string(kindName));
            return nullptr;
        }
        // Callers copy what they need through this pointer while their `top` is still in scope.
        return &value;
    }

    void problem(const std::string& what) {
        std::string line = "data: " + what;
        if (log_) {
            log_(line);
        }
        // The line is moved into the list last, after the log has seen it. Problems are collected
        // even when no log was given.
        data_.problems.push_back(std::move(line));
    }

private:
    const std::string& dataRoot_;
    const FileDataLoader::Log& log_;
    GameData& data_;
};

} // namespace

FileDataLoader::FileDataLoader(std::string dataRoot, Log log)
    : dataRoot_(std::move(dataRoot)), log_(std::move(log)) {}

// Each file is read on its own: one that is missing or broken adds a problem, leaves its fields as
// a new GameData has them, and does not stop the rest. There is no other sign of failure, so
// callers have to look at `problems`.
GameData FileDataLoader::load() {
    GameData data;
    Reading reading(dataRoot_, log_, data);

    // Catalogues whose top-level names are all content.
    if (std::optional<DataValue> top = reading.file("blocks.tbl")) {
        data.blockTable = std::move(*top);
    }
    if (std::optional<DataValue> top = reading.file("particles.tbl")) {
        data.particleTable = std::move(*top);
    }
    if (std::optional<DataValue> top = reading.file("starLimits.tbl")) {
        data.starTable = std::move(*top);
    }
    if (std::optional<DataValue> top = reading.file("iphone/leaderboards.tbl")) {
        data.leaderboards = std::move(*top);
    }

    // Here single entries are picked out by name, each checked by itself: a deviceModel of the
    // wrong kind is reported while gameCenterSupported and assetLoadList are still taken.
    if (std::optional<DataValue> top = reading.file("loadlist.tbl")) {
        const std::string file = "loadlist.tbl";
        if (const DataValue* v =
                reading.expect(*top, file, "deviceModel", DataValue::Kind::String, "string")) {
            // expect() has already confirmed the kind, which is what allows string() to be
            // dereferenced without a test.
            data.deviceModel = *v->string();
        }
        if (const DataValue* v =
                reading.expect(*top, file, "gameCenterSupported", DataValue::Kind::Boolean, "boolean")) {
            data.gameCenterSupported = *v->boolean();
        }
        if (const DataValue* v =
                reading.expect(*top, file, "assetLoadList", DataValue::Kind::Table, "table")) {
            data.assetLoadList = *v;
        }
    }

    // Only the table under the name "achievements" is kept, not the whole file as with the
    // catalogues above.
    if (std::optional<DataValue> top = reading.file("iphone/achievements.tbl")) {
        if (const DataValue* v = reading.expect(*top, "iphone/achievements.tbl", "achievements",
                                                DataValue::Kind::Table, "table")) {
            data.achievements = *v;
        }
    }
    return data;
}

} // namespace nf
