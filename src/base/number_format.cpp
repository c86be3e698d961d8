// Shortest decimal form of a number, locale-free.
#include "base/number_format.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace nf {

std::string formatLogNumber(double value) {
    if (!std::isfinite(value)) {
        return std::isnan(value) ? "nan" : (value > 0 ? "inf" : "-inf");
    }
    if (value == 0) {
        return "0";
    }
    // %.14g semantics, but without the locale's decimal separator.
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 14);
    return std::string(buffer, result.ptr);
}

} // namespace nf
