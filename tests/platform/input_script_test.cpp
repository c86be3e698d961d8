// Tests of the input script format: reading lines into events, errors, and writing them back.
#include "platform/common/input_script.h"

#include "odd_files.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <string>

namespace nf {
namespace {

// Touch 0 is the default because a line without a touch number means touch 0: "4 down 1 2 touch 0"
// must equal an event built here without one. Up events with a touch number pass 0, 0, since an up
// line carries no position.
InputEvent point(InputEventType type, double x, double y, int touch = 0) {
    InputEvent e;
    e.type = type;
    e.x = x;
    e.y = y;
    e.touch = touch;
    return e;
}

// The name is stored exactly as given, without any change of case. The script format is just as
// strict: "ESCAPE" is a key and "esc" is refused.
InputEvent key(InputEventType type, std::string name) {
    InputEvent e;
    e.type = type;
    e.key = std::move(name);
    return e;
}

// Only the type is set; the other fields keep what InputEvent starts with. A parsed line such as
// "4 up" is compared with such an event.
InputEvent plain(InputEventType type) {
    InputEvent e;
    e.type = type;
    return e;
}

InputEvent wheel(double notches) {
    InputEvent e;
    e.type = InputEventType::Wheel;
    e.wheel = notches;
    return e;
}

TEST(InputScript, ReadsEachKindOfLine) {
    const struct {
        const char* line;
        // The frame number comes first and the event second, in the same order as on the line.
        ScriptEvent expected;
    } cases[] = {
        {"0 down 240 160", {0, point(InputEventType::Down, 240, 160)}},
        {"3 move 10.5 -2", {3, point(InputEventType::Move, 10.5, -2)}},
        {"4 up", {4, plain(InputEventType::Up)}},
        {"4 down 300 120 touch 1", {4, point(InputEventType::Down, 300, 120, 1)}},
        {"4 move 1 2 touch 9", {4, point(InputEventType::Move, 1, 2, 9)}},
        {"4 up touch 2", {4, point(InputEventType::Up, 0, 0, 2)}},
        {"4 down 1 2 touch 0", {4, point(InputEventType::Down, 1, 2)}},
        {"5 key ESCAPE", {5, key(InputEventType::Key, "ESCAPE")}},
        {"6 keyup F12", {6, key(InputEventType::KeyUp, "F12")}},
        {"7 key RBUTTON", {7, key(InputEventType::Key, "RBUTTON")}},
        {"8 wheel -1", {8, wheel(-1)}},
        {"9 focus-lost", {9, plain(InputEventType::FocusLost)}},
        {"10 focus-gained", {10, plain(InputEventType::FocusGained)}},
        {"\t11   quit  \r", {11, plain(InputEventType::Quit)}},
    };
    // Each row is parsed as a script of its own, so the rule that frames may not go backwards
    // doesn't reach from one row to the next. The last row shows that tabs, runs of spaces and a
    // trailing carriage return only separate words.
    for (const auto& c : cases) {
        auto r = parseInputScript(c.line, "s.txt");
        ASSERT_TRUE(r) << c.line << ": " << r.error;
        // The count must be checked before front() is called, which is undefined on an empty
        // vector.
        ASSERT_EQ(r.value->size(), 1u) << c.line;
        EXPECT_EQ(r.value->front(), c.expected) << c.line;
    }
}

TEST(InputScript, SkipsCommentsAndBlankLinesAndKeepsOrderWithinAFrame) {
    // Seven lines give three events. The text mixes both kinds of line ending, and its last line
    // has none, yet that line must still be read.
    auto r = parseInputScript("# a tap\n\n   \n2 down 1 2\n  # indented comment\n2 up\r\n3 quit", "s.txt");
    ASSERT_TRUE(r) << r.error;
    ASSERT_EQ(r.value->size(), 3u);
    // Both events belong to frame 2, so only their place in the list tells the press from the
    // release that follows it.
    EXPECT_EQ((*r.value)[0].event.type, InputEventType::Down);
    EXPECT_EQ((*r.value)[1].event.type, InputEventType::Up);
    EXPECT_EQ((*r.value)[2].frame, 3);
}

TEST(InputScript, RefusesBadLinesNamingFileAndLine) {
    const struct {
        const char* text;
        // The whole message is compared, so any change of wording has to be made here too.
        const char* error;
    } cases[] = {
        {"down 1 2", "s.txt:1: expected a frame number (0 or more), got 'down'"},
        {"-1 up", "s.txt:1: expected a frame number (0 or more), got '-1'"},
        {"1.5 up", "s.txt:1: expected a frame number (0 or more), got '1.5'"},
        {"# c\n5", "s.txt:2: expected an event after the frame number"},
        {"5 jump", "s.txt:1: unknown event 'jump'"},
        {"5 down 1", "s.txt:1: 'down' needs X and Y"},
        {"5 move a b", "s.txt:1: 'move' needs numbers for X and Y"},
        {"5 move 1 inf", "s.txt:1: 'move' needs numbers for X and Y"},
        {"5 key", "s.txt:1: 'key' needs a key name"},
        {"5 key esc", "s.txt:1: unknown key 'esc'"},
        {"5 key F13", "s.txt:1: unknown key 'F13'"},
        {"5 key LBUTTON", "s.txt:1: the left button is 'down' and 'up'"},
        {"5 wheel", "s.txt:1: 'wheel' needs a number of notches"},
        {"5 up now", "s.txt:1: unexpected 'now' after the event"},
        {"5 down 1 2 3", "s.txt:1: unexpected '3' after the event"},
        {"5 up\n4 up", "s.txt:2: frame 4 comes after frame 5"},
        {"5 up touch", "s.txt:1: 'touch' needs a touch number from 0 to 9"},
        {"5 down 1 2 touch 10", "s.txt:1: 'touch' needs a touch number from 0 to 9"},
        {"5 move 1 2 touch -1", "s.txt:1: 'touch' needs a touch number from 0 to 9"},
        {"5 up touch 1 2", "s.txt:1: unexpected '2' after the event"},
        {"5 key A touch 1", "s.txt:1: unexpected 'touch' after the event"},
    };
    for (const auto& c : cases) {
        auto r = parseInputScript(c.text, "s.txt");
        ASSERT_FALSE(r) << c.text;
        EXPECT_EQ(r.error, c.error);
    }
}

TEST(InputScript, WrittenLinesReadBackToTheSameEvents) {
    // The events become one script, so their frames must not decrease; several at frame 1 are
    // fine. The values 0.1 and -1e-7 check that numbers are written with enough digits to read
    // back as the same double.
    const ScriptEvent events[] = {
        {0, point(InputEventType::Down, 240, 160)},
        {1, point(InputEventType::Move, 0.1, -1e-7)},
        {1, plain(InputEventType::Up)},
        {1, point(InputEventType::Down, 300, 12.5, 1)},
        {1, point(InputEventType::Move, 301, 13, 1)},
        {1, point(InputEventType::Up, 0, 0, 1)},
        {2, key(InputEventType::Key, "KEY_BACK")},
        {2, key(InputEventType::KeyUp, "Z")},
        {3, wheel(0.25)},
        {4, plain(InputEventType::FocusLost)},
        {5, plain(InputEventType::FocusGained)},
        {99, plain(InputEventType::Quit)},
    };
    std::string text;
    for (const auto& e : events) {
        // The formatted line has no line end of its own, so it is added here; without it the
        // events would run together.
        text += formatScriptEvent(e) + "\n";
    }
    EXPECT_EQ(formatScriptEvent(events[0]), "0 down 240 160");
    // The touch number is written only when it isn't 0, as the first event's line above shows.
    EXPECT_EQ(formatScriptEvent(events[3]), "1 down 300 12.5 touch 1");
    // The position of an up event is left out, because the reader would refuse it as unexpected
    // words after the event.
    EXPECT_EQ(formatScriptEvent(events[5]), "1 up touch 1");
    auto r = parseInputScript(text, "rec.txt");
    ASSERT_TRUE(r) << r.error << "\n" << text;
    // Equal counts make it valid to index both lists with the same i below.
    ASSERT_EQ(r.value->size(), std::size(events));
    for (std::size_t i = 0; i < std::size(events); ++i) {
        EXPECT_EQ((*r.value)[i], events[i]) << formatScriptEvent(events[i]);
    }
}

TEST(InputScript, MissingFileIsAnError) {
    auto r = readInputScript("/nonexistent/script.txt");
    ASSERT_FALSE(r);
    EXPECT_NE(r.error.find("/nonexistent/script.txt"), std::string::npos);
}

TEST(InputScript, AScriptThatIsNoFileOfABoundedSizeIsAnErrorNamingIt) {
    for (const test::OddFile& odd : test::kOddFiles) {
        SCOPED_TRACE(odd.name);
        // A new folder for each round keeps the odd file of one round from being in the way of the
        // next.
        test::TempFolder f;
        const std::string path = f / "script.txt";
        test::makeOddFile(path, odd.kind);
        test::InterruptBlockedCalls guard(5);
        auto r = readInputScript(path);
        ASSERT_FALSE(r);
        // The refusal must follow the path directly, so the message says which file was meant as
        // well as what is wrong with it.
        EXPECT_NE(r.error.find(path + " " + odd.refusal), std::string::npos) << r.error;
    }
    // A device that never ends is refused before a byte is read.
    auto zero = readInputScript("/dev/zero");
    ASSERT_FALSE(zero);
    EXPECT_NE(zero.error.find("/dev/zero is a device"), std::string::npos) << zero.error;
}

} // namespace
} // namespace nf
