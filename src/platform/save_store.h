// Save store: the two saved records, provided before start-up and written back whole,
// atomically, with one backup.
#pragma once

#include "base/data_value.h"

#include <string>
#include <string_view>

namespace nf {

class SaveStore {
public:
    virtual ~SaveStore() = default;
    // The record kept in a file ("settings.tbl"); an empty table when there is none.
    virtual DataValue load(std::string_view fileName) = 0;
    // Writes the record whole; false (and a log line) when the write failed.
    virtual bool save(std::string_view fileName, const DataValue& record, bool flag) = 0;
};

} // namespace nf
