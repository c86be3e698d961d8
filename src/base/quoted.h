// A name in double quotes, as log lines and messages show names that came from data.
#pragma once

#include <string>
#include <string_view>

namespace nf {

inline std::string inQuotes(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

} // namespace nf
