// Fuzzes readDataFile and writeDataFile: whatever reads must write with both presets, what the
// save preset writes must read back equal, and what the level preset writes must read.
#include "base/data_file.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace {

[[noreturn]] void failWith(const char* what, const std::string& detail) {
    std::fprintf(stderr, "data_file_fuzz: %s\n%s\n", what, detail.c_str());
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const nf::Result<nf::DataValue> read = nf::readDataFile(text, "fuzz.tbl");
    if (!read.ok()) {
        if (read.error.rfind("fuzz.tbl:", 0) != 0) {
            failWith("failure without file and line", read.error);
        }
        return 0;
    }
    const nf::DataValue& value = *read.value;

    // Nothing the reader yields lies outside what the writer can carry.
    const nf::Result<std::string> level = nf::writeDataFile(value, nf::levelFileOptions());
    if (!level.ok()) {
        failWith("level preset refuses what was read", level.error);
    }
    const nf::Result<nf::DataValue> levelAgain = nf::readDataFile(*level.value, "level.tbl");
    if (!levelAgain.ok()) {
        failWith("level-preset text does not read", levelAgain.error + "\n" + *level.value);
    }

    const nf::Result<std::string> save = nf::writeDataFile(value, nf::saveFileOptions());
    if (!save.ok()) {
        failWith("save preset refuses what was read", save.error);
    }
    const nf::Result<nf::DataValue> saveAgain = nf::readDataFile(*save.value, "save.tbl");
    if (!saveAgain.ok()) {
        failWith("save-preset text does not read", saveAgain.error + "\n" + *save.value);
    }
    if (*saveAgain.value != value) {
        failWith("save-preset round trip differs", *save.value);
    }
    return 0;
}
