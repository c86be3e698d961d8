// Fuzzes the input-script reader: a text that does not read is refused with its file and line,
// and every script that reads writes back, line by line, to the same events.
#include "platform/common/input_script.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

[[noreturn]] void failWith(const char* what, const std::string& detail) {
    std::fprintf(stderr, "input_script_fuzz: %s\n%s\n", what, detail.c_str());
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto read = nf::parseInputScript(text, "fuzz.txt");
    if (!read) {
        if (read.error.rfind("fuzz.txt:", 0) != 0) {
            failWith("failure without file and line", read.error);
        }
        return 0;
    }
    std::string written;
    for (const nf::ScriptEvent& event : *read.value) {
        written += nf::formatScriptEvent(event) + "\n";
    }
    const auto again = nf::parseInputScript(written, "written.txt");
    if (!again) {
        failWith("a written script does not read", again.error + "\n" + written);
    }
    if (*again.value != *read.value) {
        failWith("a written script reads to other events", written);
    }
    return 0;
}
