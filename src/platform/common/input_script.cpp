// Reading and writing input scripts.
#include "platform/common/input_script.h"

#include "platform/common/atomic_file.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace nf {

namespace {

struct EventWord {
    std::string_view word;
    InputEventType type;
};

// Used in both directions: parseEvent looks up the word, wordOf the type. An event type without a
// row here cannot be read from a script and would be written as "?", which does not parse back.
constexpr EventWord kEventWords[] = {
    {"down", InputEventType::Down},
    {"move", InputEventType::Move},
    {"up", InputEventType::Up},
    {"key", InputEventType::Key},
    {"keyup", InputEventType::KeyUp},
    {"wheel", InputEventType::Wheel},
    {"focus-lost", InputEventType::FocusLost},
    {"focus-gained", InputEventType::FocusGained},
    {"quit", InputEventType::Quit},
};

std::string_view wordOf(InputEventType type) {
    for (const auto& w : kEventWords) {
        if (w.type == type) {
            return w.word;
        }
    }
    return "?";
}

// The words are views into the line, so they are valid only as long as its text. Runs of spaces
// and tabs count as one separator, and a blank line gives an empty list.
std::vector<std::string_view> splitWords(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) {
            ++i;
        }
        std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') {
            ++i;
        }
        // Blanks at the end of the line leave i equal to start; without this test they would add
        // an empty word.
        if (i > start) {
            words.push_back(line.substr(start, i - start));
        }
    }
    return words;
}

// from_chars also reads "inf" and "nan", hence the finite check: coordinates and wheel notches
// from a script are always real numbers. Text left over after the number is refused.
std::optional<double> parseNumber(std::string_view text) {
    double value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

// A whole number of 0 or more.
std::optional<int> parseFrame(std::string_view text) {
    int value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // parseEvent uses this for touch numbers too and adds their upper limit itself.
    if (ec != std::errc() || ptr != end || value < 0) {
        return std::nullopt;
    }
    return value;
}

// to_chars without a precision writes the shortest text that reads back as exactly the same
// double, whatever the locale: 250.5 becomes "250.5" and 240.0 becomes "240". That text fits
// easily in 64 characters.
std::string formatNumber(double value) {
    char buffer[64];
    auto [ptr, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, ptr);
}

// The event of one line's words after the frame number, or why there is none.
Result<InputEvent> parseEvent(const std::vector<std::string_view>& words) {
    using R = Result<InputEvent>;
    // words[0] is the frame number, which the caller has already read; the event word is words[1].
    if (words.size() < 2) {
        return R::failure("expected an event after the frame number");
    }
    const std::string_view word = words[1];
    const EventWord* found = nullptr;
    for (const auto& w : kEventWords) {
        if (w.word == word) {
            found = &w;
        }
    }
    if (!found) {
        return R::failure("unknown event '" + std::string(word) + "'");
    }
    InputEvent event;
    event.type = found->type;
    // Counts the words the event uses, including the frame number and the event word: 2 for "90
    // quit", 4 for "12 down 240 160". Whatever lies beyond it is refused at the end, so a new
    // event with arguments must raise it.
    std::size_t wanted = 2;
    switch (event.type) {
    case InputEventType::Down:
    case InputEventType::Move: {
        wanted = 4;
        if (words.size() < 4) {
            return R::failure("'" + std::string(word) + "' needs X and Y");
        }
        auto x = parseNumber(words[2]);
        auto y = parseNumber(words[3]);
        if (!x || !y) {
            return R::failure("'" + std::string(word) + "' needs numbers for X and Y");
        }
        event.x = *x;
        event.y = *y;
        break;
    }
    case InputEventType::Key:
    case InputEventType::KeyUp:
        wanted = 3;
        if (words.size() < 3) {
            return R::failure("'" + std::string(word) + "' needs a key name");
        }
        // Tested before the key names so that the message can point to the events that stand for
        // this button.
        if (words[2] == "LBUTTON") {
            return R::failure("the left button is 'down' and 'up'");
        }
        if (!isInputKeyName(words[2])) {
            return R::failure("unknown key '" + std::string(words[2]) + "'");
        }
        event.key = std::string(words[2]);
        break;
    case InputEventType::Wheel: {
        wanted = 3;
        // The size is tested first, so words[2] is read only when it exists; a missing and a
        // malformed number share one error.
        auto notches = words.size() >= 3 ? parseNumber(words[2]) : std::nullopt;
        if (!notches) {
            return R::failure("'wheel' needs a number of notches");
        }
        event.wheel = *notches;
        break;
    }
    default:
        break;
    }
    // A further touch names itself after the event: "down 300 120 touch 1", "up touch 1".
    const bool touchEvent = event.type == InputEventType::Down || event.type == InputEventType::Move ||
                            event.type == InputEventType::Up;
    // In "13 down 300 120 touch 1" wanted is 4 and words[4] is "touch"; the number 1 follows, and
    // wanted grows to 6, the full line. For "18 up touch 1" the same step starts at 2. Other
    // events skip this, so "touch" after them is an unexpected word.
    if (touchEvent && words.size() > wanted && words[wanted] == "touch") {
        const std::optional<int> id =
            words.size() > wanted + 1 ? parseFrame(words[wanted + 1]) : std::nullopt;
        if (!id || *id > kLargestTouchId) {
            return R::failure("'touch' needs a touch number from 0 to " + std::to_string(kLargestTouchId));
        }
        event.touch = *id;
        wanted += 2;
    }
    if (words.size() > wanted) {
        return R::failure("unexpected '" + std::string(words[wanted]) + "' after the event");
    }
    return R::success(std::move(event));
}

} // namespace

// Stops at the first bad line and returns no events then. An empty text, or one with only blank
// and comment lines, succeeds with an empty list.
Result<std::vector<ScriptEvent>> parseInputScript(std::string_view text, std::string_view fileName) {
    using R = Result<std::vector<ScriptEvent>>;
    std::vector<ScriptEvent> events;
    int lineNumber = 0;
    int lastFrame = 0;
    while (!text.empty()) {
        // Counted before any line is skipped, so blank and comment lines are included and the
        // number in an error matches the file.
        ++lineNumber;
        auto newline = text.find('\n');
        std::string_view line = text.substr(0, newline);
        // The test for npos is needed: npos + 1 wraps to 0, and a last line without a line break
        // would be read again forever.
        text = newline == std::string_view::npos ? std::string_view() : text.substr(newline + 1);
        // Lines ending in CR LF would otherwise keep the '\r' on their last word, and "up\r" is
        // not a known event.
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        auto fail = [&](const std::string& why) {
            return R::failure(std::string(fileName) + ":" + std::to_string(lineNumber) + ": " + why);
        };
        auto words = splitWords(line);
        // A comment has to start the line. In "20 up # done" the '#' is an unexpected word and an
        // error.
        if (words.empty() || words[0].starts_with("#")) {
            continue;
        }
        auto frame = parseFrame(words[0]);
        if (!frame) {
            return fail("expected a frame number (0 or more), got '" + std::string(words[0]) + "'");
        }
        // Equal frames are fine, so several events can share one. Frame 13 after frame 14 is
        // refused.
        if (*frame < lastFrame) {
            return fail("frame " + std::to_string(*frame) + " comes after frame " +
                        std::to_string(lastFrame));
        }
        auto event = parseEvent(words);
        if (!event) {
            return fail(event.error);
        }
        lastFrame = *frame;
        events.push_back({*frame, std::move(*event.value)});
    }
    return R::success(std::move(events));
}

Result<std::vector<ScriptEvent>> readInputScript(const std::string& path) {
    // The whole-file read refuses folders, pipes, devices and runaway sizes before it reads.
    FileText file = readWholeFile(path);
    if (file.status == FileReadStatus::Missing) {
        return Result<std::vector<ScriptEvent>>::failure(path +
                                                         ": cannot open the input script: no such file");
    }
    if (file.status == FileReadStatus::Failed) {
        return Result<std::vector<ScriptEvent>>::failure("cannot read the input script: " + file.error);
    }
    // The path serves as the file name, so errors in the script begin with "path:line:".
    return parseInputScript(file.text, path);
}

// The counterpart of parseEvent: words must come out in the order it reads them, with the touch
// after any coordinates. A change to one needs the same change in the other.
std::string formatScriptEvent(const ScriptEvent& event) {
    std::string line = std::to_string(event.frame) + " " + std::string(wordOf(event.event.type));
    switch (event.event.type) {
    case InputEventType::Down:
    case InputEventType::Move:
        line += " " + formatNumber(event.event.x) + " " + formatNumber(event.event.y);
        break;
    case InputEventType::Key:
    case InputEventType::KeyUp:
        line += " " + event.event.key;
        break;
    case InputEventType::Wheel:
        line += " " + formatNumber(event.event.wheel);
        break;
    default:
        break;
    }
    const bool touchEvent = event.event.type == InputEventType::Down ||
                            event.event.type == InputEventType::Move ||
                            event.event.type == InputEventType::Up;
    // Touch 0 is left out, as a line without "touch" means that one. Down at 300, 120 with touch 1
    // on frame 13 gives "13 down 300 120 touch 1".
    if (touchEvent && event.event.touch != 0) {
        line += " touch " + std::to_string(event.event.touch);
    }
    return line;
}

} // namespace nf
