// Tests of the ".tbl" reader and writer and of the DataValue tree they share.
#include "base/data_file.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace nf {
namespace {

using Named = std::initializer_list<std::pair<const char*, DataValue>>;

// Positions are pushed before names are set, and names keep the order given here, which the layout
// test relies on. Neither push nor set stores a nil, so a list with a hole can't be built this
// way.
DataValue tableOf(std::initializer_list<DataValue> positions, Named named = {}) {
    DataValue t = DataValue::table();
    for (const DataValue& v : positions) {
        t.push(v);
    }
    for (const auto& [key, value] : named) {
        t.set(key, value);
    }
    return t;
}

DataValue namedOf(Named named) {
    return tableOf({}, named);
}

// Uses EXPECT because ASSERT can't be used in a function that returns a value. After a failed read
// it returns nil, so the caller's comparison fails as well instead of reaching into an empty
// result.
DataValue readOk(std::string_view text) {
    Result<DataValue> r = readDataFile(text, "test.tbl");
    EXPECT_TRUE(r.ok()) << r.error << "\n--- text:\n" << text;
    return r.ok() ? *r.value : DataValue();
}

// As readOk: a refused write is reported with its reason, and the empty text then fails the
// caller's comparison.
std::string writeOk(const DataValue& top, const WriteOptions& options) {
    Result<std::string> r = writeDataFile(top, options);
    EXPECT_TRUE(r.ok()) << r.error;
    return r.ok() ? *r.value : std::string();
}

// ---- reading ----

struct ReadCase {
    // Named in the trace of a failing case, since the loop alone would not tell which text was
    // read.
    const char* label;
    std::string text;
    DataValue expected; // the whole top-level table
};

// Whole trees are compared, so a missing, extra or wrongly typed key fails the case. Products are
// worked out while reading: with scaleFactor at 2, 1.35 * scaleFactor is stored as 2.7. A
// condition that doesn't match leaves no trace in the tree.
TEST(DataFileRead, YieldsTheTopLevelTable) {
    const ReadCase cases[] = {
        {"a string of digits stays a string", "totalScore = \"1\"\n", namedOf({{"totalScore", "1"}})},
        {"bracket key with a blank and an apostrophe",
         "achievements = {\n    [\"Pork O'Lantern\"] = \"1\",\n    [\"Halloween - Total Destruction\"] = "
         "\"2\",\n}\n",
         namedOf(
             {{"achievements", namedOf({{"Pork O'Lantern", "1"}, {"Halloween - Total Destruction", "2"}})}})},
        {"products of a number assigned above",
         "scaleFactor = 2\nfeatherSizeLarge = 1.35 * scaleFactor\nfeatherSizeMedium = 0.5 * scaleFactor\n"
         "featherSizeSmall = 0.1 * scaleFactor\nflip = -1.5 * scaleFactor\n",
         namedOf({{"scaleFactor", 2},
                  {"featherSizeLarge", 2.7},
                  {"featherSizeMedium", 1},
                  {"featherSizeSmall", 0.2},
                  {"flip", -3}})},
        {"conditional assignment only when the string matches",
         "deviceModel = \"iphone\"\n"
         "if deviceModel == \"android\" then deviceModel = \"tablet\" end\n"
         "if deviceModel == \"iphone\" then gameCenterSupported = true end\n",
         namedOf({{"deviceModel", "iphone"}, {"gameCenterSupported", true}})},
        {"conditional on an unassigned name or a non-string does not assign",
         "n = 1\nif n == \"1\" then a = 1 end\nif missing == \"x\" then b = 2 end\n", namedOf({{"n", 1}})},
        {"end1 and end2 are names", "joint = {end1 = \"a\", end2 = \"b\", ifx = 1, thenx = 2}",
         namedOf({{"joint", namedOf({{"end1", "a"}, {"end2", "b"}, {"ifx", 1}, {"thenx", 2}})}})},
        {"syntax words serve as bracket keys", "t = {[\"end\"] = 1, [\"true\"] = false, [\"1024X768\"] = {}}",
         namedOf({{"t", namedOf({{"end", 1}, {"true", false}, {"1024X768", DataValue::table()}})}})},
        {"a value alone among named entries takes position 1",
         "s = {silverScore = 34000, 12, goldScore = 37000}",
         namedOf({{"s", tableOf({12}, {{"silverScore", 34000}, {"goldScore", 37000}})}})},
        {"trailing comma", "a = {12, 20,}\nb = {12, 20}\n",
         namedOf({{"a", tableOf({12, 20})}, {"b", tableOf({12, 20})}})},
        {"false is a value", "audioEnabled = false", namedOf({{"audioEnabled", false}})},
        {"small and negative reals", "a = 4.29153e-06\nb = -0.949087\nc = - 505.521\nd = 1e+3\ne = 007",
         namedOf({{"a", 4.29153e-06}, {"b", -0.949087}, {"c", -505.521}, {"d", 1000}, {"e", 7}})},
        {"later assignments and later keys replace earlier ones", "x = 1\nx = \"two\"\nt = {a = 1, a = 2}",
         namedOf({{"x", "two"}, {"t", namedOf({{"a", 2}})}})},
        {"statements share a line, entries span lines, tabs and CRLF",
         "a = 1 b = {\r\n\t1,\r\n\tc = true\r\n}\r\n",
         namedOf({{"a", 1}, {"b", tableOf({1}, {{"c", true}})}})},
        {"strings keep any byte but quote, backslash and line break",
         "s = \"caf\xc3\xa9 -_.' {}=,\"\nempty = \"\"",
         namedOf({{"s", "caf\xc3\xa9 -_.' {}=,"}, {"empty", ""}})},
        {"empty file and empty table", "   \n", DataValue::table()},
        {"nested tables", "a = {{}, {{1}}}",
         namedOf({{"a", tableOf({DataValue::table(), tableOf({tableOf({1})})})}})},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.label);
        // readOk adds its own failure with the reader's message, so a refused text shows both the
        // error and the mismatch.
        EXPECT_EQ(readOk(c.text), c.expected);
    }
}

TEST(DataFileRead, DigitStringIsNotTheNumber) {
    // Equality must tell the kinds apart, or the id cases above prove nothing.
    const DataValue top = readOk("totalScore = \"1\"");
    // The kind is checked by itself, then the inequality with the number 1.
    EXPECT_TRUE(top["totalScore"].isString());
    EXPECT_NE(top["totalScore"], DataValue(1));
}

struct ErrorCase {
    const char* text;
    // Only the beginning of the message; what follows it is left open.
    const char* errorStart;
};

TEST(DataFileRead, ReportsFileLineAndReason) {
    const ErrorCase cases[] = {
        {"a = \"abc\nb = 1", "settings.tbl:1: unterminated string"},
        {"a = \"abc", "settings.tbl:1: unterminated string"},
        {"a = \"back\\slash\"", "settings.tbl:1: backslash in a string"},
        {"a = 1\nb = 2\naudioEnabled true\n", "settings.tbl:3: expected '=' after name 'audioEnabled'"},
        {"a == 1", "settings.tbl:1: expected '=' after name 'a'"},
        {"a = 1 ;", "settings.tbl:1: unexpected character ';'"},
        {"-- a comment\na = 1", "settings.tbl:1: expected a name or 'if'"},
        {"a = 1\n\n\nb = 1 \xc3\xa9", "settings.tbl:4: unexpected byte 0xc3"},
        {"a = 1.35 * scaleFactor", "settings.tbl:1: 'scaleFactor' in a product is no number"},
        {"s = \"2\"\na = 1.35 * s", "settings.tbl:2: 's' in a product is no number"},
        {"s = 2\na = {1.35 * s}", "settings.tbl:2: a product ('*') may only stand in a top-level"},
        {"b = 1e300\na = 1e300 * b", "settings.tbl:2: product out of range"},
        {"a = 1\nb =\n", "settings.tbl:2: expected a value, found end of file"},
        {"a = 1\nb", "settings.tbl:2: expected '=' after name 'b', found end of file"},
        {"a = {1, 2\n", "settings.tbl:1: expected ',' or '}' after a table entry, found end of file"},
        {"a = {1 2}", "settings.tbl:1: expected ',' or '}' after a table entry, found number 2"},
        {"a = {,}", "settings.tbl:1: expected a value, found ','"},
        {"a = {[1] = 2}", "settings.tbl:1: expected a string after '['"},
        {"a = {[\"k\" = 2}", "settings.tbl:1: expected ']' after the key"},
        {"a = {b}", "settings.tbl:1: expected '=' after key 'b'"},
        {"a = b", "settings.tbl:1: expected a value, found name 'b'"},
        {"end = 1", "settings.tbl:1: expected a name or 'if'"},
        {"t = {end = 1}", "settings.tbl:1: expected a value, found 'end'"},
        {"true = 1", "settings.tbl:1: expected a name or 'if'"},
        {"5", "settings.tbl:1: expected a name or 'if'"},
        {"[\"a\"] = 1", "settings.tbl:1: expected a name or 'if'"},
        {"a = 1.", "settings.tbl:1: malformed number"},
        {"a = .5", "settings.tbl:1: unexpected character '.'"},
        {"a = 1e", "settings.tbl:1: malformed number"},
        {"a = 1e999", "settings.tbl:1: number 1e999 is out of range"},
        {"a = --1", "settings.tbl:1: expected a number after '-'"},
        {"if a == \"x\" then a = 1", "settings.tbl:1: expected 'end' after the assignment of 'if'"},
        {"if a = \"x\" then a = 1 end", "settings.tbl:1: expected '==' after 'if a'"},
        {"if a == b then a = 1 end", "settings.tbl:1: expected a string after '=='"},
        {"if a == \"x\" then {} end", "settings.tbl:1: expected an assignment after 'then'"},
    };
    for (const ErrorCase& c : cases) {
        SCOPED_TRACE(c.text);
        Result<DataValue> r = readDataFile(c.text, "settings.tbl");
        // ASSERT ends the whole test at the first text that is wrongly accepted, since there would
        // be no error to compare.
        ASSERT_FALSE(r.ok());
        // Cuts the message to the length of the expected start; the full message is printed on
        // failure.
        EXPECT_EQ(r.error.substr(0, std::string(c.errorStart).size()), c.errorStart) << r.error;
    }
}

TEST(DataFileRead, NestingLimit) {
    // nested(3) gives "a = {{{}}}", so the depth counts the braces after the name and not the top
    // level itself.
    auto nested = [](int depth) { return "a = " + std::string(depth, '{') + std::string(depth, '}'); };
    // Exactly the limit is still accepted and one more is refused, which pins the boundary from
    // both sides.
    EXPECT_TRUE(readDataFile(nested(kDataFileMaxDepth)).ok());
    Result<DataValue> r = readDataFile(nested(kDataFileMaxDepth + 1), "deep.tbl");
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error, "deep.tbl:1: tables nested deeper than 64 levels");
    // Far past the limit must stop at the limit, not run out of stack.
    EXPECT_FALSE(readDataFile(nested(1'000'000)).ok());
}

// ---- writing ----

TEST(DataFileWrite, LevelLayout) {
    // The block mixes positions, plain names, a key with a blank and a syntax word, so one
    // expected text covers all forms of an entry.
    DataValue block = tableOf({1, 2}, {{"name", "StaticBlockTheme04_01_37"}, {"x", -505.521}});
    block.set("empty", DataValue::table());
    block.set("inner", namedOf({{"end1", "a"}}));
    block.set("Pork O'Lantern", "1");
    block.set("end", true);
    DataValue top = DataValue::table();
    top.set("LevelP5_515", block);
    top.set("physicsToWorld", 20);
    top.set("none", DataValue::table());
    // Positions come first, then names in the order they were set. Inside a table each entry ends
    // with a comma and a blank line stands before the closing brace, even in an empty table.
    // Top-level entries have no comma. Keys that are no plain name are written in brackets.
    EXPECT_EQ(writeOk(top, levelFileOptions()), "LevelP5_515 = {\n"
                                                "    1,\n"
                                                "    2,\n"
                                                "    name = \"StaticBlockTheme04_01_37\",\n"
                                                "    x = -505.521,\n"
                                                "    empty = {\n"
                                                "\n"
                                                "    },\n"
                                                "    inner = {\n"
                                                "        end1 = \"a\",\n"
                                                "\n"
                                                "    },\n"
                                                "    [\"Pork O'Lantern\"] = \"1\",\n"
                                                "    [\"end\"] = true,\n"
                                                "\n"
                                                "}\n"
                                                "physicsToWorld = 20\n"
                                                "none = {\n"
                                                "\n"
                                                "}\n");
    // The layout must also be readable: blank lines and trailing commas may not change the tree.
    EXPECT_EQ(readOk(writeOk(top, levelFileOptions())), top);
}

TEST(DataFileWrite, SkipsNilEntries) {
    DataValue top = DataValue::table();
    // The writable indexer creates what it doesn't find. "a" becomes a table holding a nil field,
    // and "b" below becomes a nil entry.
    top["a"]["unfilled"];
    top["b"];
    // The nil field disappears but its table stays, now empty. The nil at the top level leaves no
    // line at all.
    EXPECT_EQ(writeOk(top, levelFileOptions()), "a = {\n\n}\n");
}

// Serves both number tests; the two differ only in the options passed to the formatter.
struct NumberCase {
    double value;
    const char* text;
};

// Level files keep six significant digits, so 1/3 becomes 0.333333 and 1234567 becomes
// 1.23457e+06. Rounding can also carry into the exponent form: 999999.7 is written as 1e+06.
// Negative zero loses its sign.
TEST(DataFileWrite, NumbersInLevelFiles) {
    const NumberCase cases[] = {
        {4.29153e-06, "4.29153e-06"},
        {-0.949087, "-0.949087"},
        {9.53674e-07, "9.53674e-07"},
        {5.97795e-05, "5.97795e-05"},
        {-505.521, "-505.521"},
        {0.456167, "0.456167"},
        {1680, "1680"},
        {20, "20"},
        {0, "0"},
        {-0.0, "0"},
        {2.5, "2.5"},
        {1.0 / 3, "0.333333"},
        {0.0001, "0.0001"},
        {0.00001, "1e-05"},
        {123456, "123456"},
        {1234567, "1.23457e+06"},
        {999999.7, "1e+06"},
        {-1e300, "-1e+300"},
        {12.30000001, "12.3"},
    };
    for (const NumberCase& c : cases) {
        EXPECT_EQ(formatDataNumber(c.value, levelFileOptions()), c.text) << c.text;
    }
}

// Save files keep enough digits to read back the same double: 1/3 takes sixteen, 0.1 only one.
// Large whole numbers such as 2^53 are written out in plain digits rather than with an exponent.
TEST(DataFileWrite, NumbersInSaveFiles) {
    const NumberCase cases[] = {
        {123456789012, "123456789012"},
        {9007199254740992, "9007199254740992"},
        {-3000001, "-3000001"},
        {-0.0, "0"},
        {0.1, "0.1"},
        {1.0 / 3, "0.3333333333333333"},
        {1e300, "1e+300"},
    };
    for (const NumberCase& c : cases) {
        EXPECT_EQ(formatDataNumber(c.value, saveFileOptions()), c.text) << c.text;
    }
}

TEST(DataFileWrite, LevelNumbersWriteBackTheSameText) {
    const std::string text = "a = 4.29153e-06\nb = -0.949087\nc = 1680\n";
    // Goes from text to tree to text, so it catches a change of spelling that a comparison of
    // trees would miss.
    EXPECT_EQ(writeOk(readOk(text), levelFileOptions()), text);
}

TEST(DataFileWrite, SaveRecordRoundTripsExactly) {
    // Holds the extremes of the number range next to ordinary values: 5e-324 is the smallest
    // positive double, max() the largest finite one, and the negative whole number is -2^60.
    DataValue settings = namedOf({
        {"audioEnabled", false},
        {"totalScore", 123456789012.0},
        {"launches", 3000001},
        {"ratio", 1.0 / 3},
        {"tiny", 5e-324},
        {"huge", std::numeric_limits<double>::max()},
        {"negative", -1152921504606846976.0},
        {"wardensUsedIn", tableOf({"LevelP1_1", "LevelP5_515"})},
        {"levels", namedOf({{"LevelP1_1", namedOf({{"score", 37000}, {"stars", 3}, {"done", true}})}})},
    });
    DataValue top = namedOf({{"settings", settings}});
    const DataValue back = readOk(writeOk(top, saveFileOptions()));
    // Exact equality, with no tolerance, since save files may not lose a digit.
    EXPECT_EQ(back, top);
    EXPECT_EQ(back["settings"]["totalScore"].numberOr(0), 123456789012.0);
    // A stored false must count as present; it is not the same as an absent field.
    EXPECT_TRUE(back["settings"].has("audioEnabled"));
}

// Same keys, kinds, strings, booleans and nesting; numbers within six significant digits.
void expectLevelEqual(const DataValue& a, const DataValue& b, const std::string& path) {
    // ASSERT leaves only this call, and the callers up the tree go on with their next entry. It
    // guards the reads below, which rely on both sides being of the same kind.
    ASSERT_EQ(a.kind(), b.kind()) << path;
    if (a.isNumber()) {
        const double x = *a.number();
        const double y = *b.number();
        // Rounding to six significant digits moves a value by at most half a unit of the sixth
        // digit, which is at worst 5e-6 of the value. For x = 0 the bound is 0, so zero must come
        // back exactly.
        EXPECT_LE(std::fabs(x - y), 5e-6 * std::fabs(x)) << path;
        return;
    }
    if (!a.isTable()) {
        EXPECT_EQ(a, b) << path;
        return;
    }
    // Equal lengths are required first, so that the loop compares real positions on both sides.
    ASSERT_EQ(a.listSize(), b.listSize()) << path;
    for (std::size_t i = 1; i <= a.listSize(); ++i) {
        expectLevelEqual(a.at(i), b.at(i), path + "[" + std::to_string(i) + "]");
    }
    std::size_t count = 0;
    for (const auto& [key, value] : a.asTable()->named()) {
        ++count;
        // Stops before the descent, which would otherwise compare against a nil.
        ASSERT_TRUE(b.has(key)) << path << "." << key;
        expectLevelEqual(value, b[key], path + "." + key);
    }
    // Every key of `a` was found in `b`, so equal counts prove that `b` has no further ones.
    EXPECT_EQ(count, b.asTable()->named().size()) << path;
}

TEST(DataFileWrite, LevelTableRoundTrip) {
    DataValue top = DataValue::table();
    top.set("physicsToWorld", 20);
    top.set("world", namedOf({{"gravity", -9.80665}, {"counts", tableOf({12, 20, 3})}}));
    // The values are chosen to need rounding: x has more than six digits, y is tiny, and big needs
    // an exponent for every i but 0. At i = 0 both angle and big are zero.
    for (int i = 0; i < 300; ++i) {
        const std::string name = "StaticBlockTheme04_01_" + std::to_string(i);
        top.set(name, namedOf({{"name", name},
                               {"definition", "LevelP5_515"},
                               {"x", -505.52123456 + i * 1.000001},
                               {"y", 4.2915312345e-06 * (i + 1)},
                               {"angle", std::sin(i) * 3.14159265},
                               {"big", 1234567.0 * i},
                               {"controllable", i % 2 == 0},
                               {"joint", namedOf({{"end1", "a"}, {"end2", "b"}, {"coordType", 2}})}}));
    }
    const std::string text = writeOk(top, levelFileOptions());
    const DataValue back = readOk(text);
    // Plain equality would fail here because the first write rounds the numbers, hence the
    // comparison with a tolerance.
    expectLevelEqual(top, back, "");
    // Numbers already rounded stay put, so saving a loaded level again changes nothing.
    EXPECT_EQ(writeOk(back, levelFileOptions()), text);
}

struct RefusalCase {
    const char* label;
    DataValue top;
    // The beginning of the message, including the path to the refused value.
    const char* error;
};

// The messages lead to the spot in the tree: a position appears as a[2], a name as a.x, and a key
// that is no plain name as a["Pork O'Lantern"]. The top level is stricter than a nested table,
// taking no positions and no keys that would need brackets.
TEST(DataFileWrite, RefusesWhatTheSyntaxCannotCarry) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    DataValue hole = namedOf({{"list", DataValue::table()}});
    // Filled through list() directly because push ignores a nil. The nil must stand between two
    // values, since one at the end counts as absent and makes no hole.
    hole["list"].asTable()->list() = {1, DataValue(), 2};
    const RefusalCase cases[] = {
        {"NaN", namedOf({{"a", namedOf({{"x", nan}})}}), "cannot write a.x: the number is not finite"},
        {"infinity", namedOf({{"a", inf}}), "cannot write a: the number is not finite"},
        {"minus infinity in a list", namedOf({{"a", tableOf({1, -inf})}}),
         "cannot write a[2]: the number is not finite"},
        {"double quote", namedOf({{"blocks", tableOf({1, namedOf({{"name", "say \"hi\""}})})}}),
         "cannot write blocks[2].name: the string holds a double quote"},
        {"backslash", namedOf({{"a", namedOf({{"Pork O'Lantern", "C:\\"}})}}),
         "cannot write a[\"Pork O'Lantern\"]: the string holds a backslash"},
        {"line break", namedOf({{"a", "two\nlines"}}), "cannot write a: the string holds a line break"},
        {"carriage return", namedOf({{"a", "two\rlines"}}), "cannot write a: the string holds a line break"},
        {"quote in a key", namedOf({{"a", namedOf({{"x\"y", 1}})}}),
         "cannot write a[\"x\"y\"]: the key holds a double quote"},
        {"top level no table", DataValue(5), "cannot write a data file whose top level is no table"},
        {"top-level key no name", namedOf({{"1024X768", 1}}), "cannot write top-level key \"1024X768\""},
        {"top-level syntax word", namedOf({{"end", 1}}), "cannot write top-level key \"end\""},
        {"top-level position", tableOf({1}), "cannot write position 1 at the top level"},
        {"hole in a list", hole, "cannot write list[2]: a list cannot have holes"},
    };
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.label);
        // Each case runs with both sets of options, because these limits come from the syntax and
        // not from the number format.
        for (const WriteOptions& options : {levelFileOptions(), saveFileOptions()}) {
            Result<std::string> r = writeDataFile(c.top, options);
            ASSERT_FALSE(r.ok());
            // Compares only the start, so a message may add more detail after it.
            EXPECT_EQ(r.error.substr(0, std::string(c.error).size()), c.error) << r.error;
        }
    }
}

TEST(DataFileWrite, RefusesNestingTheReaderWouldRefuse) {
    auto nested = [](int depth) {
        DataValue v = DataValue::table();
        // Starts at 1 because the innermost empty table already counts as one level. nested(1)
        // gives a = {}, and nested(2) gives a = {{}}.
        for (int i = 1; i < depth; ++i) {
            v = tableOf({v});
        }
        return namedOf({{"a", v}});
    };
    const DataValue deepest = nested(kDataFileMaxDepth);
    // The deepest tree the writer accepts must also be one the reader accepts, so no file is
    // written that can't be loaded again.
    EXPECT_EQ(readOk(writeOk(deepest, saveFileOptions())), deepest);
    EXPECT_FALSE(writeDataFile(nested(kDataFileMaxDepth + 1)).ok());
}

TEST(DataFileWrite, SyntaxWordKeysRoundTrip) {
    // Mixes keys that need brackets (syntax words, a leading digit, the empty key) with ones that
    // don't, such as end1, which merely begins with a syntax word.
    const DataValue top = namedOf({{"t", namedOf({{"true", 1},
                                                  {"false", 2},
                                                  {"if", 3},
                                                  {"then", 4},
                                                  {"end", 5},
                                                  {"end1", 6},
                                                  {"_x", 7},
                                                  {"9lives", 8},
                                                  {"", 9}})}});
    const std::string text = writeOk(top, levelFileOptions());
    // Looks for single pieces of the text, so this test doesn't depend on the order of the
    // entries.
    for (const char* written :
         {"[\"true\"] = 1,", "[\"false\"] = 2,", "[\"if\"] = 3,", "[\"then\"] = 4,", "[\"end\"] = 5,",
          "    end1 = 6,", "    _x = 7,", "[\"9lives\"] = 8,", "[\"\"] = 9,"}) {
        EXPECT_NE(text.find(written), std::string::npos) << written << "\n" << text;
    }
    EXPECT_EQ(readOk(text), top);
}

TEST(DataFileWrite, IgnoresTheLocale) {
    // Copied into a string because a later setlocale call may overwrite the text the returned
    // pointer leads to.
    const std::string saved = std::setlocale(LC_ALL, nullptr);
    bool commaLocale = false;
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE", "fr_FR.UTF-8", "fr_FR.utf8"}) {
        // The name being known is not enough; the locale must really use a decimal comma, or the
        // test would prove nothing.
        if (std::setlocale(LC_ALL, name) != nullptr && std::localeconv()->decimal_point[0] == ',') {
            commaLocale = true;
            break;
        }
    }
    if (!commaLocale) {
        // The loop may have switched to a locale without a comma before giving up, so the old one
        // is restored before the skip as well.
        std::setlocale(LC_ALL, saved.c_str());
        GTEST_SKIP() << "no locale with a decimal comma installed";
    }
    const std::string text =
        writeDataFile(namedOf({{"x", 2.5}, {"y", 1e-7}}), saveFileOptions()).value.value_or("");
    // Reading is tried under the comma locale too: a parser that followed it would stop at the
    // point in "2.5".
    const Result<DataValue> back = readDataFile("x = 2.5\ny = 1.5e-7");
    // Restored before any check, since a failing ASSERT returns at once and would leave the comma
    // locale set for the tests that follow.
    std::setlocale(LC_ALL, saved.c_str());
    EXPECT_EQ(text, "x = 2.5\ny = 1e-07\n");
    ASSERT_TRUE(back.ok()) << back.error;
    EXPECT_EQ((*back.value)["x"], DataValue(2.5));
    EXPECT_EQ((*back.value)["y"], DataValue(1.5e-7));
}

// ---- the value tree ----

TEST(DataValue, Equality) {
    // The order of names doesn't matter for equality; the next check shows that the order of
    // positions does.
    EXPECT_EQ(tableOf({1, 2}, {{"a", 1}, {"b", "x"}}), tableOf({1, 2}, {{"b", "x"}, {"a", 1}}));
    EXPECT_NE(tableOf({1, 2}), tableOf({2, 1}));
    EXPECT_NE(namedOf({{"a", 1}}), namedOf({{"a", 1}, {"b", 2}}));
    // The same pair the other way round: a comparison that only looked up the left side's keys in
    // the right one would miss the extra "b".
    EXPECT_NE(namedOf({{"a", 1}, {"b", 2}}), namedOf({{"a", 1}}));
    EXPECT_NE(namedOf({{"a", 1}}), namedOf({{"b", 1}}));
    // The text key "1" and position 1 are different places.
    EXPECT_NE(namedOf({{"1", 5}}), tableOf({5}));
    // Values of different kinds are unequal even where a language with loose comparison would
    // match them, as with 1, true and "1".
    EXPECT_NE(DataValue(1), DataValue(true));
    EXPECT_NE(DataValue(0), DataValue(false));
    EXPECT_NE(DataValue(1), DataValue("1"));
    EXPECT_NE(DataValue(), DataValue(false));
    EXPECT_EQ(DataValue(0.0), DataValue(-0.0));
    EXPECT_NE(DataValue::table(), DataValue());
    // Nil entries are absent, whether in the named part or trailing the list.
    DataValue withNil = namedOf({{"a", 1}});
    // The writable indexer adds "b" as a nil entry. The nil on the list below is put there through
    // list(), since push would ignore it.
    withNil["b"];
    withNil.asTable()->list().push_back(DataValue());
    EXPECT_EQ(withNil, namedOf({{"a", 1}}));
    // Checked in both directions, as the nil entries stand on one side only.
    EXPECT_EQ(namedOf({{"a", 1}}), withNil);
    EXPECT_FALSE(withNil.has("b"));
    EXPECT_EQ(withNil.listSize(), 0u);
}

TEST(DataValue, IndexerTurnsAValueIntoATable) {
    DataValue v;
    // Indexing a nil makes it a table, so a path can be written in one go without creating each
    // level first.
    v["a"]["b"] = 1;
    EXPECT_EQ(v, namedOf({{"a", namedOf({{"b", 1}})}}));
    v["a"] = 5;
    // The number 5 stored just before is dropped: writing below a value that is no table replaces
    // it by one.
    v["a"]["c"] = true;
    EXPECT_EQ(v, namedOf({{"a", namedOf({{"c", true}})}}));
    // The const reference selects the reading indexer, which answers nil for a missing path, even
    // below a value that is no table, and creates nothing.
    const DataValue& constant = v;
    EXPECT_TRUE(constant["a"]["c"]["deeper"].isNil());
    EXPECT_TRUE(constant.at(1).isNil());
    EXPECT_EQ(v, namedOf({{"a", namedOf({{"c", true}})}})); // const reads added nothing
}

TEST(DataValue, SetPushEraseAndCopies) {
    DataValue v = namedOf({{"a", 1}, {"b", 2}});
    // Setting nil removes the entry; the size check shows that no nil entry is left behind.
    v.set("a", DataValue());
    EXPECT_FALSE(v.has("a"));
    EXPECT_EQ(v.asTable()->named().size(), 1u);
    // Pushing nil adds nothing, so the "x" pushed next becomes position 1.
    v.push(DataValue());
    EXPECT_EQ(v.listSize(), 0u);
    v.push("x");
    EXPECT_EQ(v.at(1), DataValue("x"));

    DataValue copy = v;
    // A copy shares nothing with its source: the change here leaves b at 2 in `v`.
    copy["b"] = 3;
    EXPECT_EQ(v["b"], DataValue(2));

    DataValue moved = std::move(copy);
    EXPECT_TRUE(copy.isNil()); // NOLINT(bugprone-use-after-move): moved-from is nil by contract
    EXPECT_EQ(moved["b"], DataValue(3));

    // Replacing a value by a part of itself must not read freed memory.
    DataValue tree = namedOf({{"child", namedOf({{"leaf", "kept"}})}});
    // The right side lies inside the table this assignment replaces, so its content must be taken
    // over before the old table is released.
    tree = tree["child"];
    EXPECT_EQ(tree, namedOf({{"leaf", "kept"}}));
    // The same with a move, where the source is emptied while its parent is being replaced.
    tree = std::move(tree["leaf"]);
    EXPECT_EQ(tree, DataValue("kept"));
}

TEST(DataValue, BigTablesFindEveryKeyAfterErasing) {
    DataValue t = DataValue::table();
    for (int i = 0; i < 300; ++i) {
        t.set("k" + std::to_string(i), i);
    }
    // Checks every key below `upTo`: an erased one must be gone and another must still hold its
    // own number. A lookup that went to the wrong entry would show as a wrong value. The const
    // read keeps the check from adding keys.
    auto expectKeys = [&](int upTo, auto erased) {
        for (int i = 0; i < upTo; ++i) {
            const std::string key = "k" + std::to_string(i);
            if (erased(i)) {
                EXPECT_FALSE(t.has(key)) << key;
            } else {
                EXPECT_EQ(std::as_const(t)[key], DataValue(i)) << key;
            }
        }
    };
    // Erases from the middle, the end and the start of the insertion order, so the remaining keys
    // must be found wherever they now stand.
    t.erase("k5");
    t.erase("k299");
    t.erase("k0");
    expectKeys(300, [](int i) { return i == 0 || i == 5 || i == 299; });
    // Shrinks the table to 18 keys. k299 is already gone by then, so erasing an absent key must do
    // no harm.
    for (int i = 20; i < 300; ++i) {
        t.erase("k" + std::to_string(i));
    }
    expectKeys(300, [](int i) { return i == 0 || i == 5 || i >= 20; });
    // Puts 20 erased keys back, which must be found again like new ones.
    for (int i = 20; i < 40; ++i) {
        t.set("k" + std::to_string(i), i);
    }
    expectKeys(40, [](int i) { return i == 0 || i == 5; });
    // k1 to k19 without k5 make 18, and the 20 keys set again bring it to 38. A duplicate left by
    // the erasing would raise the count.
    EXPECT_EQ(t.asTable()->named().size(), 38u);
}

} // namespace
} // namespace nf
