// FileTextStore: reads the text group set and answers lookups.
#include "platform/common/file_text_store.h"

#include "base/data_file.h"
#include "platform/common/atomic_file.h"

#include <utility>

namespace nf {

FileTextStore::FileTextStore(Log log) : log_(std::move(log)) {}

bool FileTextStore::loadGroups(const std::string& path) {
    // Logs the line if there is a log and returns false, so each failure below is a single return
    // statement.
    auto report = [&](const std::string& line) {
        if (log_) {
            log_(line);
        }
        return false;
    };
    FileText file = readWholeFile(path);
    if (file.status == FileReadStatus::Missing) {
        return report("texts: " + path + " is missing; texts show their keys");
    }
    if (file.status == FileReadStatus::Failed) {
        return report("texts: cannot read " + path + ": " + file.error + "; texts show their keys");
    }
    Result<DataValue> top = readDataFile(file.text, path);
    if (!top) {
        return report("texts: " + top.error + "; texts show their keys");
    }

    const DataTable* groups = top.value->asTable();
    if (!groups) {
        return report("texts: " + path + " holds no text group; texts show their keys");
    }
    // Groups are gathered here first and reach `groups_` only at the end, so a file that fails on
    // the way changes nothing.
    std::map<std::string, Group, std::less<>> loaded;
    for (const auto& [name, value] : groups->named()) {
        const DataTable* entries = value.asTable();
        // A top-level value that is not a table is skipped without failing the file.
        if (!entries) {
            continue;
        }
        // The group is created even if its table has no entries, so an empty table still counts as
        // a group.
        Group& group = loaded[name];
        for (const auto& [key, text] : entries->named()) {
            // An entry that is neither a string nor a number is dropped, and its lookup then gives
            // the key.
            if (const std::string* s = text.string()) {
                group[key] = *s;
            } else if (auto n = text.number()) {
                // A text written as a bare number ("LEVEL_COUNT = 21") still reads as its digits.
                group[key] = formatDataNumber(*n, WriteOptions{0, true}).value_or("");
            }
        }
    }
    if (loaded.empty()) {
        return report("texts: " + path + " holds no text group; texts show their keys");
    }
    // A group is replaced whole, not merged: a key that only the earlier group had is gone
    // afterwards.
    for (auto& [name, group] : loaded) {
        groups_[name] = std::move(group);
    }
    return true;
}

std::string FileTextStore::text(std::string_view group, std::string_view key) const {
    // An unknown group and an unknown key end alike, with the key itself as the text.
    if (auto g = groups_.find(group); g != groups_.end()) {
        if (auto t = g->second.find(key); t != g->second.end()) {
            return t->second;
        }
    }
    return std::string(key);
}

} // namespace nf
