// Reader (recursive descent over a one-token lookahead) and writer of the ".tbl" syntax.
#include "base/data_file.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <system_error>
#include <utility>

namespace nf {

namespace {

// Compares against ASCII ranges instead of asking the locale, so a byte of 0x80 or above is no
// letter anywhere. The underscore counts as a letter and may therefore start a name.
bool isLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// EndWord is the keyword `end`, while End marks the end of the text. Minus is a token of its own,
// so a number token never carries a sign.
enum class Tok {
    End,
    Name,
    Number,
    String,
    True,
    False,
    If,
    Then,
    EndWord,
    OpenBrace,
    CloseBrace,
    OpenBracket,
    CloseBracket,
    Assign,
    Equals,
    Comma,
    Minus,
    Star,
};

// `text` is a view into the text being read, so a copy of it stays valid after the reader moves on
// to later tokens. For a string it leaves out the quotes. `number` is filled only for a Number
// token.
struct Token {
    Tok type = Tok::End;
    std::string_view text;
    int line = 1;
    double number = 0.0;
};

// Matching is exact and case-sensitive: `end` is a keyword, `End` is an ordinary name.
// isDataFileName asks this function too, so a keyword added here is at once refused as a bare key
// by the writer.
Tok wordType(std::string_view word) {
    if (word == "true") {
        return Tok::True;
    }
    if (word == "false") {
        return Tok::False;
    }
    if (word == "if") {
        return Tok::If;
    }
    if (word == "then") {
        return Tok::Then;
    }
    if (word == "end") {
        return Tok::EndWord;
    }
    return Tok::Name;
}

// Keeps error messages short when the input holds a huge word or string: 24 bytes pass unchanged,
// 25 become the first 24 followed by "...".
std::string shortened(std::string_view text) {
    constexpr std::size_t kShown = 24;
    return text.size() <= kShown ? std::string(text) : std::string(text.substr(0, kShown)) + "...";
}

// Turns the text into the top-level table, one statement at a time. Each parsing method is entered
// with tok_ on its first token and, on success, leaves tok_ on the token after its last one. On
// failure it returns false with error_ set, and callers must return at once so that the first
// message survives. Line breaks are plain white space, so `a = 1 b = 2` on one line holds two
// statements. An object serves for one run, since the result is moved out of it.
class Reader {
public:
    Reader(std::string_view text, std::string_view fileName) : text_(text), fileName_(fileName) {}

    Result<DataValue> run() {
        // Loads the lookahead token that the statement loop and all parsing methods expect to find
        // in tok_.
        if (!advance()) {
            return Result<DataValue>::failure(error_);
        }
        while (tok_.type != Tok::End) {
            bool ok = false;
            if (tok_.type == Tok::Name) {
                ok = assignment(true);
            } else if (tok_.type == Tok::If) {
                ok = conditional();
            } else {
                ok = fail(tok_.line,
                          "expected a name or 'if' at the start of a statement, found " + describe(tok_));
            }
            if (!ok) {
                // The statements already stored in top_ are dropped with the reader: a file is
                // read whole or not at all.
                return Result<DataValue>::failure(error_);
            }
        }
        return Result<DataValue>::success(std::move(top_));
    }

private:
    // Returns false in every case, so a caller can record the message and leave in one `return
    // fail(...)`. The text starts with `file:line: `, with `<text>` standing in for an empty file
    // name.
    bool fail(int line, std::string message) {
        error_ = (fileName_.empty() ? std::string("<text>") : std::string(fileName_)) + ":" +
                 std::to_string(line) + ": " + message;
        return false;
    }

    static std::string describe(const Token& t) {
        switch (t.type) {
        case Tok::End:
            return "end of file";
        case Tok::String:
            return "string \"" + shortened(t.text) + "\"";
        case Tok::Number:
            return "number " + shortened(t.text);
        case Tok::Name:
            return "name '" + shortened(t.text) + "'";
        default:
            return "'" + std::string(t.text) + "'";
        }
    }

    // Reads the next token into tok_.
    bool advance() {
        while (pos_ < text_.size()) {
            const char c = text_[pos_];
            if (c == '\n') {
                ++line_;
            } else if (c != ' ' && c != '\t' && c != '\r') {
                break;
            }
            ++pos_;
        }
        tok_ = Token{};
        tok_.line = line_;
        if (pos_ >= text_.size()) {
            // Point at the last line that held something, not past a final line break.
            tok_.line = lastTokenLine_;
            return true;
        }
        lastTokenLine_ = line_;
        const std::size_t start = pos_;
        const char c = text_[pos_];
        if (isLetter(c)) {
            // Takes the longest run of letters and digits before looking for keywords, so `iffy`
            // is one name and not `if` followed by `fy`.
            while (pos_ < text_.size() && (isLetter(text_[pos_]) || isDigit(text_[pos_]))) {
                ++pos_;
            }
            tok_.text = text_.substr(start, pos_ - start);
            tok_.type = wordType(tok_.text);
            return true;
        }
        if (isDigit(c)) {
            return number(start);
        }
        if (c == '"') {
            return quoted(start);
        }
        ++pos_;
        tok_.text = text_.substr(start, 1);
        switch (c) {
        case '{':
            tok_.type = Tok::OpenBrace;
            return true;
        case '}':
            tok_.type = Tok::CloseBrace;
            return true;
        case '[':
            tok_.type = Tok::OpenBracket;
            return true;
        case ']':
            tok_.type = Tok::CloseBracket;
            return true;
        case ',':
            tok_.type = Tok::Comma;
            return true;
        case '-':
            tok_.type = Tok::Minus;
            return true;
        case '*':
            tok_.type = Tok::Star;
            return true;
        case '=':
            // Looks one character ahead so that `==` becomes a single Equals token. The bounds
            // check matters when `=` is the last character of the text.
            if (pos_ < text_.size() && text_[pos_] == '=') {
                ++pos_;
                tok_.text = text_.substr(start, 2);
                tok_.type = Tok::Equals;
            } else {
                tok_.type = Tok::Assign;
            }
            return true;
        default:
            break;
        }
        // Plain char may be signed, so the byte is made unsigned before the comparison and the hex
        // output; 0xe9 would otherwise be a negative number. Printable characters are shown as
        // they are, others such as control bytes as hex.
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x21 && byte <= 0x7e) {
            return fail(line_, std::string("unexpected character '") + c + "'");
        }
        char hex[8];
        std::snprintf(hex, sizeof hex, "0x%02x", byte);
        return fail(line_, std::string("unexpected byte ") + hex + " outside a string");
    }

    // Skips a run of digits, possibly empty, and tells whether there was at least one.
    bool digits() {
        const std::size_t start = pos_;
        while (pos_ < text_.size() && isDigit(text_[pos_])) {
            ++pos_;
        }
        return pos_ > start;
    }

    // Accepts digits, then an optional `.` with digits, then an optional lower-case `e` with an
    // optional sign and digits. So `2.5e-3` is well formed, while `1.` and `1e+` are not. The
    // first digits() result can be ignored because advance() has already seen a digit at `start`.
    bool number(std::size_t start) {
        digits();
        bool wellFormed = true;
        if (pos_ < text_.size() && text_[pos_] == '.') {
            ++pos_;
            wellFormed = digits();
        }
        if (wellFormed && pos_ < text_.size() && text_[pos_] == 'e') {
            ++pos_;
            if (pos_ < text_.size() && (text_[pos_] == '+' || text_[pos_] == '-')) {
                ++pos_;
            }
            wellFormed = digits();
        }
        tok_.type = Tok::Number;
        tok_.text = text_.substr(start, pos_ - start);
        if (!wellFormed) {
            // Shows one character more than was consumed, since that is usually the one that broke
            // the number: `1.x` is reported as `1.x` and not as `1.`. At the end of the text
            // substr simply stops earlier.
            return fail(line_, "malformed number '" + shortened(text_.substr(start, pos_ + 1 - start)) + "'");
        }
        // from_chars, not strtod: a locale with a decimal comma must not change what a file means.
        const char* first = tok_.text.data();
        const char* last = first + tok_.text.size();
        auto [end, ec] = std::from_chars(first, last, tok_.number, std::chars_format::general);
        // Digits of the right form can still name a value no double can hold, such as `1e999`.
        // Refusing it here means that no infinity enters the table through a literal.
        if (ec == std::errc::result_out_of_range) {
            return fail(line_, "number " + shortened(tok_.text) + " is out of range");
        }
        if (ec != std::errc() || end != last) {
            return fail(line_, "malformed number '" + shortened(tok_.text) + "'");
        }
        return true;
    }

    // Reads up to the next double quote; `start` is the position of the opening one. Bytes other
    // than a quote, a backslash or a line break are taken as they stand. stringFault refuses the
    // same characters when writing, so the two must change together.
    bool quoted(std::size_t start) {
        ++pos_;
        while (pos_ < text_.size()) {
            const char c = text_[pos_];
            if (c == '"') {
                tok_.type = Tok::String;
                tok_.text = text_.substr(start + 1, pos_ - start - 1);
                ++pos_;
                return true;
            }
            if (c == '\\') {
                return fail(line_, "backslash in a string (strings have no escape sequences)");
            }
            if (c == '\n' || c == '\r') {
                break;
            }
            ++pos_;
        }
        return fail(line_, "unterminated string");
    }

    // Call as `is(Tok::X) || expected("...")`, so the message is only built on failure.
    bool is(Tok type) const { return tok_.type == type; }
    // The `||` chains that use this call advance() first. If that fails, the chain stops there,
    // and the tokenizer's message is not replaced by an "expected" one.
    bool expected(const std::string& what) {
        return fail(tok_.line, "expected " + what + ", found " + describe(tok_));
    }

    // name = value, stored in the top-level table only when `perform`.
    bool assignment(bool perform) {
        // Taken before advance() overwrites tok_; the view itself points into the file text and
        // stays valid.
        const std::string_view name = tok_.text;
        if (!advance() || !(is(Tok::Assign) || expected("'=' after name '" + shortened(name) + "'")) ||
            !advance()) {
            return false;
        }
        DataValue v;
        if (!value(v, 0, true)) {
            return false;
        }
        // The value has been read and checked by now even if it is not stored, so a mistake in an
        // `if` whose comparison is false still refuses the file.
        if (perform) {
            top_.set(name, std::move(v));
        }
        return true;
    }

    // if name == "string" then name = value end
    bool conditional() {
        if (!advance() || !(is(Tok::Name) || expected("a name after 'if'"))) {
            return false;
        }
        const std::string_view name = tok_.text;
        if (!advance() || !(is(Tok::Equals) || expected("'==' after 'if " + shortened(name) + "'")) ||
            !advance() || !(is(Tok::String) || expected("a string after '=='"))) {
            return false;
        }
        // Compared before the next advance() replaces the string token. The lookup sees only what
        // earlier statements stored, and goes through a const reference so that it cannot alter
        // top_. A name that holds no string counts as unequal, which is no error.
        const std::string* current = std::as_const(top_)[name].string();
        const bool equal = current != nullptr && *current == tok_.text;
        // assignment() runs in both cases, because its tokens must be consumed to reach `end`;
        // `equal` only decides whether the result is stored.
        if (!advance() || !(is(Tok::Then) || expected("'then' after the comparison")) || !advance() ||
            !(is(Tok::Name) || expected("an assignment after 'then'")) || !assignment(equal)) {
            return false;
        }
        return (is(Tok::EndWord) || expected("'end' after the assignment of 'if'")) && advance();
    }

    // `depth` is the number of tables already open around the value. `topLevel` is true for the
    // right-hand side of a statement, the one inside an `if` included, and permits a product
    // there.
    bool value(DataValue& out, int depth, bool topLevel) {
        switch (tok_.type) {
        case Tok::Minus:
        case Tok::Number: {
            const bool negative = tok_.type == Tok::Minus;
            if (negative && (!advance() || !(is(Tok::Number) || expected("a number after '-'")))) {
                return false;
            }
            // The sign is applied before a product: after `a = 3`, the statement `b = -2 * a`
            // stores -6. The number must be saved here, as the next advance() clears it from tok_.
            double n = negative ? -tok_.number : tok_.number;
            if (!advance()) {
                return false;
            }
            if (tok_.type == Tok::Star) {
                if (!topLevel) {
                    return fail(tok_.line, "a product ('*') may only stand in a top-level assignment");
                }
                if (!product(n)) {
                    return false;
                }
            }
            out = DataValue(n);
            return true;
        }
        case Tok::String:
            out = DataValue(tok_.text);
            return advance();
        case Tok::True:
        case Tok::False:
            out = DataValue(tok_.type == Tok::True);
            return advance();
        case Tok::OpenBrace:
            return table(out, depth + 1);
        default:
            return fail(tok_.line, "expected a value, found " + describe(tok_));
        }
    }

    // The `* name` after a top-level number; the name must hold a number assigned above.
    bool product(double& n) {
        if (!advance() || !(is(Tok::Name) || expected("a name after '*'"))) {
            return false;
        }
        // Only statements above this one have filled top_, so a name assigned further down is
        // refused, and so is one that holds a string, a boolean or a table.
        const std::optional<double> factor = std::as_const(top_)[tok_.text].number();
        if (!factor) {
            return fail(tok_.line, "'" + shortened(tok_.text) + "' in a product is no number assigned above");
        }
        n *= *factor;
        // Two finite factors can still overflow, as 1e200 times 1e200 does, and formatDataNumber
        // has no text for an infinite result.
        if (!std::isfinite(n)) {
            return fail(tok_.line, "product out of range");
        }
        // Exactly one factor is taken. In `2 * a * b` the second `*` is left over and run()
        // refuses it as the start of a statement.
        return advance();
    }

    // Unkeyed entries go to the list in their order and keyed ones to the names, and the two may
    // be mixed: `{1, x = 2, 3}` gives the list 1, 3 and x = 2.
    bool table(DataValue& out, int depth) {
        // value() and table() call each other, so this limit also bounds the call stack, whatever
        // the input. The outermost table has depth 1, the same count that writeTable checks.
        if (depth > kDataFileMaxDepth) {
            return fail(tok_.line,
                        "tables nested deeper than " + std::to_string(kDataFileMaxDepth) + " levels");
        }
        if (!advance()) {
            return false;
        }
        DataTable t;
        while (tok_.type != Tok::CloseBrace) {
            // A bare name is taken as a key and never as a value, so `{a}` fails for want of `=`.
            // The bracketed form admits keys that are no names, such as `["two words"]` or
            // `["end"]`.
            if (tok_.type == Tok::Name || tok_.type == Tok::OpenBracket) {
                const bool bracketed = tok_.type == Tok::OpenBracket;
                if (bracketed && (!advance() || !(is(Tok::String) || expected("a string after '['")))) {
                    return false;
                }
                const std::string_view key = tok_.text;
                if (bracketed && (!advance() || !(is(Tok::CloseBracket) || expected("']' after the key")))) {
                    return false;
                }
                if (!advance() || !(is(Tok::Assign) || expected("'=' after key '" + shortened(key) + "'")) ||
                    !advance()) {
                    return false;
                }
                DataValue v;
                if (!value(v, depth, false)) {
                    return false;
                }
                t.set(key, std::move(v));
            } else {
                // The end of the text also lands here. value() refuses it, which is what ends the
                // loop when the closing brace never comes.
                DataValue v;
                if (!value(v, depth, false)) {
                    return false;
                }
                t.list().push_back(std::move(v));
            }
            // A comma may be followed directly by the closing brace, and writeTable relies on
            // that: it puts a comma after each entry, the last one included.
            if (tok_.type == Tok::Comma) {
                if (!advance()) {
                    return false;
                }
            } else if (tok_.type != Tok::CloseBrace) {
                return fail(tok_.line, "expected ',' or '}' after a table entry, found " + describe(tok_));
            }
        }
        out = DataValue(std::move(t));
        return advance();
    }

    std::string_view text_;
    std::string_view fileName_;
    std::size_t pos_ = 0;
    int line_ = 1;
    // Line of the last token found. An error at the end of the text names it, since line_ may have
    // run on over blank lines.
    int lastTokenLine_ = 1;
    Token tok_;
    std::string error_;
    DataValue top_ = DataValue::table();
};

// One step of the way from the top level to a value, for naming it in a refusal.
struct PathStep {
    // Points at the step of the enclosing call, which lives on the stack. The chain is valid only
    // while those calls are running and must not be kept.
    const PathStep* parent = nullptr;
    std::string_view key;
    std::size_t position = 0; // 1-based; 0 for a keyed entry
};

// Builds the path from the outermost step inwards, for example `a[2].b`, or `a["b c"]` where the
// key is no name. It runs only when a refusal is reported, so a successful write builds no paths.
std::string pathText(const PathStep* step) {
    if (step == nullptr) {
        return "";
    }
    std::string head = pathText(step->parent);
    if (step->position > 0) {
        return head + "[" + std::to_string(step->position) + "]";
    }
    if (step->parent == nullptr) {
        return std::string(step->key);
    }
    if (isDataFileName(step->key)) {
        return head + "." + std::string(step->key);
    }
    return head + "[\"" + std::string(step->key) + "\"]";
}

// Why a string cannot stand between double quotes, or nothing when it can.
const char* stringFault(std::string_view s) {
    const std::size_t at = s.find_first_of("\"\\\n\r");
    if (at == std::string_view::npos) {
        return nullptr;
    }
    switch (s[at]) {
    case '"':
        return "a double quote";
    case '\\':
        return "a backslash";
    default:
        return "a line break";
    }
}

// Walks the value depth first and appends its text to out_. A refusal sets error_ and returns
// false through all levels, and the text gathered so far is then dropped. It keeps a reference to
// the options, which must outlive it.
class Writer {
public:
    explicit Writer(const WriteOptions& options) : options_(options) {}

    Result<std::string> run(const DataValue& topLevel) {
        const DataTable* top = topLevel.asTable();
        if (top == nullptr) {
            return Result<std::string>::failure("cannot write a data file whose top level is no table");
        }
        // The reader accepts only named assignments at the top level, so a list entry there would
        // have no syntax to be written in.
        if (topLevel.listSize() > 0) {
            return Result<std::string>::failure(
                "cannot write position 1 at the top level: a file's top level holds only names");
        }
        for (const auto& [key, value] : top->named()) {
            // A nil entry counts as absent. It is skipped before the key is checked, so a nil
            // under an unwritable key does no harm.
            if (value.isNil()) {
                continue;
            }
            // The bracketed key form exists only inside tables, so a keyword or a key with a space
            // cannot be saved at this level, though writeTable can write it further in.
            if (!isDataFileName(key)) {
                return Result<std::string>::failure("cannot write top-level key \"" + key +
                                                    "\": it is no name");
            }
            const PathStep step{nullptr, key, 0};
            out_ += key;
            out_ += " = ";
            if (!write(value, 0, step)) {
                return Result<std::string>::failure(error_);
            }
            out_ += '\n';
        }
        return Result<std::string>::success(std::move(out_));
    }

private:
    bool fail(const PathStep& step, const std::string& why) {
        error_ = "cannot write " + pathText(&step) + ": " + why;
        return false;
    }

    void indent(int depth) { out_.append(static_cast<std::size_t>(depth) * 4, ' '); }

    // A value on a line indented `depth` steps; a table's entries go one step further in.
    bool write(const DataValue& v, int depth, const PathStep& step) {
        switch (v.kind()) {
        case DataValue::Kind::Nil:
            return fail(step, "nil has no written form");
        case DataValue::Kind::Boolean:
            out_ += *v.boolean() ? "true" : "false";
            return true;
        case DataValue::Kind::Number: {
            // Comes back empty for infinities and NaN.
            const std::optional<std::string> text = formatDataNumber(*v.number(), options_);
            if (!text) {
                return fail(step, "the number is not finite");
            }
            out_ += *text;
            return true;
        }
        case DataValue::Kind::String: {
            const std::string& s = *v.string();
            if (const char* fault = stringFault(s)) {
                return fail(step, std::string("the string holds ") + fault);
            }
            out_ += '"';
            out_ += s;
            out_ += '"';
            return true;
        }
        case DataValue::Kind::Table:
            return writeTable(*v.asTable(), depth, step);
        }
        return false;
    }

    bool writeTable(const DataTable& t, int depth, const PathStep& step) {
        if (depth + 1 > kDataFileMaxDepth) {
            return fail(step, "tables nested deeper than " + std::to_string(kDataFileMaxDepth) + " levels");
        }
        out_ += "{\n";
        const auto& list = t.list();
        std::size_t positions = list.size();
        // Nils at the end of the list are dropped, since leaving them out moves no other entry: 1,
        // nil, nil is written as just 1.
        while (positions > 0 && list[positions - 1].isNil()) {
            --positions;
        }
        for (std::size_t i = 0; i < positions; ++i) {
            const PathStep inner{&step, {}, i + 1};
            // Entries are written without their positions, so leaving out a nil in the middle
            // would shift the later ones: in 1, nil, 3 the 3 would come back as the second. The
            // list is refused instead.
            if (list[i].isNil()) {
                return fail(inner, "a list cannot have holes");
            }
            indent(depth + 1);
            if (!write(list[i], depth + 1, inner)) {
                return false;
            }
            out_ += ",\n";
        }
        for (const auto& [key, value] : t.named()) {
            if (value.isNil()) {
                continue;
            }
            const PathStep inner{&step, key, 0};
            indent(depth + 1);
            if (isDataFileName(key)) {
                out_ += key;
            } else if (const char* fault = stringFault(key)) {
                return fail(inner, std::string("the key holds ") + fault);
            } else {
                out_ += "[\"";
                out_ += key;
                out_ += "\"]";
            }
            out_ += " = ";
            if (!write(value, depth + 1, inner)) {
                return false;
            }
            out_ += ",\n";
        }
        out_ += '\n';
        indent(depth);
        out_ += '}';
        return true;
    }

    const WriteOptions& options_;
    std::string out_;
    std::string error_;
};

} // namespace

// Six significant digits, whole numbers included, so precision can be lost: 1234567 is written as
// 1.23457e+06.
WriteOptions levelFileOptions() {
    return WriteOptions{6, false};
}

// Zero digits selects the shortest text that reads back to the same double, and whole numbers
// below 1e21 are written out in full without an exponent.
WriteOptions saveFileOptions() {
    return WriteOptions{0, true};
}

Result<DataValue> readDataFile(std::string_view text, std::string_view fileName) {
    return Reader(text, fileName).run();
}

Result<std::string> writeDataFile(const DataValue& topLevel, const WriteOptions& options) {
    return Writer(options).run(topLevel);
}

// Tells whether the reader would take `word` as a single Name token. Keywords fail, as do the
// empty string and words that start with a digit: `a1` passes, `1a` and `then` do not.
bool isDataFileName(std::string_view word) {
    if (word.empty() || !isLetter(word.front())) {
        return false;
    }
    for (char c : word) {
        if (!isLetter(c) && !isDigit(c)) {
            return false;
        }
    }
    return wordType(word) == Tok::Name;
}

std::optional<std::string> formatDataNumber(double value, const WriteOptions& options) {
    if (!std::isfinite(value)) {
        return std::nullopt;
    }
    if (value == 0.0) {
        return std::string("0"); // negative zero too
    }
    // to_chars never looks at the locale, so a decimal comma cannot creep into a file.
    char buffer[64];
    std::to_chars_result r{};
    // Whole numbers get plain digits, so 1e20 becomes a 1 with twenty zeros. Below 1e21 that is at
    // most 21 digits and a sign, well within the buffer; raising the limit means checking the
    // buffer size, because r.ec is not looked at.
    if (options.exactWholeNumbers && std::trunc(value) == value && std::fabs(value) < 1e21) {
        r = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 0);
    } else if (options.significantDigits <= 0) {
        r = std::to_chars(buffer, buffer + sizeof buffer, value);
    } else {
        // Seventeen significant digits are enough to tell any two doubles apart, so more would add
        // nothing, and the cap keeps the text within the buffer.
        const int digits = std::min(options.significantDigits, 17);
        r = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, digits);
    }
    return std::string(buffer, r.ptr);
}

} // namespace nf
