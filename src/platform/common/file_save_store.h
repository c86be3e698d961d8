// Save store on files: each record lives in "<record>.tbl" under the user's folder as one
// top-level assignment of its name ("settings = { ... }"). Writes are atomic and keep the
// previous generation as "<file>.bak"; a file that does not read is kept aside, never lost.
#pragma once

#include "platform/common/atomic_file.h"
#include "platform/save_store.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace nf {

class FileSaveStore : public SaveStore {
public:
    using Log = std::function<void(std::string_view)>;

    // `writer` replaces the byte writer of every save; tests use it to fail a write halfway.
    FileSaveStore(std::string userDir, Log log, FileWriter writer = {});

    DataValue load(std::string_view fileName) override;
    bool save(std::string_view fileName, const DataValue& record, bool flag) override;

    const std::string& userDir() const { return userDir_; }

private:
    // The record name of a file name ("settings.tbl" -> "settings"); absent for a name we refuse.
    static std::optional<std::string> recordNameOf(std::string_view fileName);
    void log(const std::string& line) const;

    std::string userDir_;
    Log log_;
    FileWriter writer_;
};

} // namespace nf
