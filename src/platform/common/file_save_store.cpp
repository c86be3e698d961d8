// Save store on files (see file_save_store.h).
#include "platform/common/file_save_store.h"

#include "base/data_file.h"
#include "base/quoted.h"

#include <unistd.h>

#include <ctime>

namespace nf {
namespace {

// Missing and Broken are kept apart because they are handled differently: a missing file is normal
// before the first save, while a broken one is kept aside before anything takes its place.
enum class RecordState { Good, Missing, Broken };

// `record` is filled only for Good and `error` only for Broken.
struct RecordRead {
    RecordState state = RecordState::Missing;
    DataValue record;
    std::string error;
};

// A save file is good only when it parses and holds the record, as a table, under its name.
RecordRead readRecord(const std::string& path, const std::string& recordName) {
    RecordRead out;
    FileText file = readWholeFile(path);
    if (file.status == FileReadStatus::Missing) {
        return out;
    }
    // From here the file exists, so the state is set to Broken in advance. Each early return below
    // then reports it without setting it again, and only the last step turns it into Good.
    out.state = RecordState::Broken;
    if (file.status == FileReadStatus::Failed) {
        out.error = file.error;
        return out;
    }
    Result<DataValue> top = readDataFile(file.text, path);
    if (!top) {
        out.error = top.error;
        return out;
    }
    DataValue* record = top.value->asTable()->find(recordName);
    if (record == nullptr || !record->isTable()) {
        out.error = path + ": holds no table named " + recordName;
        return out;
    }
    out.state = RecordState::Good;
    out.record = std::move(*record);
    return out;
}

std::int64_t unixNow() {
    return static_cast<std::int64_t>(std::time(nullptr));
}

// "user/settings.tbl.bak" gives "settings.tbl.bak"; a path without a slash is returned whole. Used
// to keep log lines short.
std::string baseName(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace

FileSaveStore::FileSaveStore(std::string userDir, Log log, FileWriter writer)
    : userDir_(std::move(userDir)), log_(std::move(log)), writer_(std::move(writer)) {}

void FileSaveStore::log(const std::string& line) const {
    if (log_) {
        log_("save store: " + line);
    }
}

// "settings.tbl" has 12 characters, and dropping the 4 of the extension leaves "settings". A bare
// ".tbl" is refused because the size must exceed 4, so the record name is not empty. The name must
// also pass isDataFileName, since it becomes the top-level name inside the file.
std::optional<std::string> FileSaveStore::recordNameOf(std::string_view fileName) {
    constexpr std::string_view kExtension = ".tbl";
    if (!isCheckedName(fileName) || fileName.size() <= kExtension.size() ||
        fileName.substr(fileName.size() - kExtension.size()) != kExtension) {
        return std::nullopt;
    }
    std::string name(fileName.substr(0, fileName.size() - kExtension.size()));
    if (!isDataFileName(name)) {
        return std::nullopt;
    }
    return name;
}

// The result is a table in every case. A good file is returned as it is, a missing one gives an
// empty table, and a broken one is kept aside before the backup is tried. The empty table is what
// callers get when no copy is usable.
DataValue FileSaveStore::load(std::string_view fileName) {
    const std::optional<std::string> recordName = recordNameOf(fileName);
    if (!recordName) {
        log("refused file name " + inQuotes(fileName));
        return DataValue::table();
    }
    const std::string path = userDir_ + "/" + std::string(fileName);
    const std::string backup = path + ".bak";
    // A save writes to the backup's name as well as to the file's own, so leftovers are looked for
    // under both, before either is read.
    for (const std::string& file : {path, backup}) {
        for (const std::string& stale : removeStaleTempFiles(file)) {
            log(stale + " was left by an interrupted save; removed");
        }
    }

    RecordRead current = readRecord(path, *recordName);
    if (current.state == RecordState::Good) {
        return std::move(current.record);
    }
    // The backup is not consulted here. That is why the recovery below puts the backup back under
    // the file's own name: a later load would not find it otherwise.
    if (current.state == RecordState::Missing) {
        return DataValue::table();
    }

    // This gives the broken file a second name; the first one stays until it is replaced or
    // unlinked below. Whether it worked decides if `path` may be touched at all.
    Result<std::string> aside = linkAside(path, unixNow());
    if (aside) {
        log(current.error + "; kept aside as " + baseName(*aside.value));
    } else {
        log(current.error + "; could not keep it aside (" + aside.error + "), left in place");
    }

    RecordRead spare = readRecord(backup, *recordName);
    if (spare.state == RecordState::Good) {
        // Put the backup back under the file's name, so a quit before the next save does not
        // leave the record missing. Only once the broken file has a name of its own.
        if (aside) {
            Result<void> restored = replaceWithCopy(backup, path);
            if (restored) {
                log(std::string(fileName) + ": restored from its backup " + baseName(backup));
            } else {
                ::unlink(path.c_str());
                log(std::string(fileName) + ": using its backup " + baseName(backup) + " (" + restored.error +
                    ")");
            }
        } else {
            // The broken file has no other name, so it stays where it is. The backup only supplies
            // the record for this run, and the next load comes the same way again.
            log(std::string(fileName) + ": using its backup " + baseName(backup));
        }
        return std::move(spare.record);
    }

    // A broken backup loses its old name only after linkAside has given it a new one, so its
    // content keeps at least one name throughout. A missing backup needs no step here.
    if (spare.state == RecordState::Broken) {
        Result<std::string> spareAside = linkAside(backup, unixNow());
        if (spareAside) {
            ::unlink(backup.c_str());
            log(spare.error + "; kept aside as " + baseName(*spareAside.value));
        } else {
            log(spare.error + "; could not keep it aside (" + spareAside.error + "), left in place");
        }
    }
    // With the broken file gone from `path`, the next load finds it missing and starts from
    // defaults, instead of reporting the same damage again.
    if (aside) {
        ::unlink(path.c_str());
    }
    log(std::string(fileName) + ": no usable copy, using defaults");
    return DataValue::table();
}

// Name, record, text and folder are dealt with in that order before the save file is touched. A
// failure at one of these steps is logged, returns false and leaves the earlier save in place.
bool FileSaveStore::save(std::string_view fileName, const DataValue& record, bool /*flag*/) {
    const std::optional<std::string> recordName = recordNameOf(fileName);
    if (!recordName) {
        log("refused file name " + inQuotes(fileName));
        return false;
    }
    // readRecord accepts nothing but a table under the record's name, so another kind of value
    // would be reported as broken on the next load.
    if (!record.isTable()) {
        log(std::string(fileName) + ": the record is no table; not written");
        return false;
    }
    DataValue top = DataValue::table();
    top.set(*recordName, record);
    Result<std::string> text = writeDataFile(top, saveFileOptions());
    if (!text) {
        log(std::string(fileName) + ": " + text.error + "; not written");
        return false;
    }
    // Mode 0700 keeps the folder to its owner, and 0600 below does the same for the file.
    Result<void> folder = makeFolders(userDir_, 0700);
    if (!folder) {
        log(std::string(fileName) + ": " + folder.error + "; not written");
        return false;
    }

    const std::string path = userDir_ + "/" + std::string(fileName);
    const std::string backup = path + ".bak";
    AtomicWriteOptions options;
    options.mode = 0600;
    options.writer = writer_;
    // The file being replaced becomes the backup when it is good; a broken one gets a name of
    // its own instead, so neither it nor a good backup is lost.
    options.beforeReplace = [&]() -> Result<void> {
        // The old file is read again at this point, so the choice rests on what is on disk now,
        // not on what load once saw. The references captured by the lambda stay valid because
        // writeFileAtomically is called within this same function.
        RecordRead old = readRecord(path, *recordName);
        if (old.state == RecordState::Missing) {
            return Result<void>::success();
        }
        if (old.state == RecordState::Good) {
            return replaceWithCopy(path, backup);
        }
        Result<std::string> aside = linkAside(path, unixNow());
        // The failure is handed back rather than ignored, since replacing the file now would
        // destroy the only copy of the broken one.
        if (!aside) {
            return Result<void>::failure(aside.error);
        }
        log(old.error + "; kept aside as " + baseName(*aside.value));
        return Result<void>::success();
    };
    Result<void> written = writeFileAtomically(path, *text.value, options);
    if (!written) {
        log(std::string(fileName) + ": " + written.error + "; not saved");
        return false;
    }
    return true;
}

} // namespace nf
