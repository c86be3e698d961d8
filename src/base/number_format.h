// Numbers turned into text for log lines and floating scores: the shortest decimal form with up
// to 14 significant digits, whole numbers without a point ("500", "12.5").
#pragma once

#include <string>

namespace nf {

std::string formatLogNumber(double value);

} // namespace nf
