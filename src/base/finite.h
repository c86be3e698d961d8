// Finiteness checks for numbers read from data files or worked out from them, where a NaN or an
// infinity must not reach the physics, the view or a picture.
#pragma once

#include "base/data_value.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <optional>

namespace nf {

inline bool allFinite(std::initializer_list<double> values) {
    return std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
}

inline double finiteOr(double value, double fallback) {
    return std::isfinite(value) ? value : fallback;
}

// The number a value holds when it is a finite one; absent for anything else.
inline std::optional<double> finiteNumber(const DataValue& value) {
    const std::optional<double> n = value.number();
    return n && std::isfinite(*n) ? n : std::nullopt;
}

} // namespace nf
