// The reader and writer of ".tbl" files: catalogues, level files and save files share one
// plain-text syntax of named assignments whose values are numbers, strings, booleans and tables.
// The reader only accepts that syntax (it runs nothing); the writer produces text the reader
// reads back to an equal value, and refuses values the syntax cannot carry.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/data_value.h"
#include "base/result.h"

namespace nf {

// Tables nested deeper than this are refused by the reader and the writer alike.
inline constexpr int kDataFileMaxDepth = 64;

struct WriteOptions {
    // Significant digits of a number that is not written exactly; 0 (or less) writes the
    // shortest text that reads back to the very same number.
    int significantDigits = 6;
    // Whole numbers below 1e21 are written as all their digits, whatever significantDigits says.
    bool exactWholeNumbers = false;
};

// Level files: six significant digits, whole numbers too (1234567 is written 1.23457e+06).
WriteOptions levelFileOptions();
// Save files: whole numbers as digits, other numbers with as many digits as they need to come
// back equal.
WriteOptions saveFileOptions();

// The file's top-level table, or "fileName:line: what is wrong".
Result<DataValue> readDataFile(std::string_view text, std::string_view fileName = "");

// The text of a file holding one statement per top-level entry. Fails, naming the entry, for
// a top level that is no table or has positions or keys that are no names, numbers that are
// not finite, strings or keys holding a double quote, a backslash or a line break, holes in a
// list, and tables nested deeper than kDataFileMaxDepth.
Result<std::string> writeDataFile(const DataValue& topLevel, const WriteOptions& options = {});

// True for a word the syntax takes as a name: a letter or underscore, then letters, digits and
// underscores, and none of true, false, if, then, end.
bool isDataFileName(std::string_view word);

// A number as the writer writes it; nothing for a number that is not finite. Never uses the
// locale, and writes negative zero as 0.
std::optional<std::string> formatDataNumber(double value, const WriteOptions& options = {});

} // namespace nf
