// The text group set: checked from the designers' texts.tbl and written for the game.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/data_value.h"
#include "base/result.h"

namespace nf::soundgen {

// Keys the game looks up by name; the source must define each one.
const std::vector<std::string>& requiredTextKeys();

// Reads the source (`TEXTS_BASIC = { KEY = "text", ... }`), checks that it holds only that
// group, that every key is a name with a string, that every required key is there and that
// the font keys name fonts in `fontNames`; gives the text of TEXTS_BASIC.dat and the number of
// texts, or what is wrong.
struct TextSet {
    std::string fileText;
    std::size_t count = 0;
};
Result<TextSet> buildTextSet(std::string_view source, std::string_view sourceName,
                             const std::vector<std::string>& fontNames);

} // namespace nf::soundgen
