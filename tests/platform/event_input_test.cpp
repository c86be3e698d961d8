// Tests of EventInput: what the game sees of keys, the left button, touches, cursor and wheel
// frame by frame.
#include "platform/common/event_input.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

namespace nf {
namespace {

// Every event the tests feed in is built here, so the short helpers below differ only in the
// fields they fill. The touch id comes last, which is why down and move pass an empty name and
// zero notches to reach it.
InputEvent event(InputEventType type, double x = 0, double y = 0, const char* name = "", double notches = 0,
                 int touch = 0) {
    InputEvent e;
    e.type = type;
    e.x = x;
    e.y = y;
    e.key = name;
    e.wheel = notches;
    e.touch = touch;
    return e;
}
// Touch 0, the default, is the left button. Any other id is a further finger that neither presses
// LBUTTON nor moves the cursor.
InputEvent down(double x, double y, int touch = 0) {
    return event(InputEventType::Down, x, y, "", 0, touch);
}
InputEvent move(double x, double y, int touch = 0) {
    return event(InputEventType::Move, x, y, "", 0, touch);
}
// Carries the position 0, 0. The tests expect a released touch to stay where its last move put it,
// so the position of an Up must not be taken over.
InputEvent up(int touch = 0) {
    return event(InputEventType::Up, 0, 0, "", 0, touch);
}
InputEvent key(const char* name) {
    return event(InputEventType::Key, 0, 0, name);
}
InputEvent keyUp(const char* name) {
    return event(InputEventType::KeyUp, 0, 0, name);
}
InputEvent wheel(double notches) {
    return event(InputEventType::Wheel, 0, 0, "", notches);
}
InputEvent focusLost() {
    return event(InputEventType::FocusLost);
}

// Runs one frame with these events.
void frame(EventInput& input, std::initializer_list<InputEvent> events) {
    // Pressed and released hold for a single frame, so beginFrame has to come before the events.
    // An empty list is still a frame: the tests use one to see a released touch leave the list.
    input.beginFrame();
    for (const InputEvent& e : events) {
        input.apply(e);
    }
}

// Expectations are written as bare braces, so the member order matters: {true, false, true, 1}
// means pressed, not released, held, one touch. The touch count is that of the whole input,
// whatever key is asked about.
struct Seen {
    bool pressed, released, held;
    std::size_t touches;
};

Seen seen(const EventInput& input, const char* name) {
    return {input.pressed(name), input.released(name), input.held(name), input.touches().size()};
}

// The frame number only labels a failure and runs nothing. All four checks are EXPECT, so one
// wrong state shows every differing part at once.
void expectSeen(const EventInput& input, const char* name, Seen want, int frameNumber) {
    Seen got = seen(input, name);
    EXPECT_EQ(got.pressed, want.pressed) << name << " pressed, frame " << frameNumber;
    EXPECT_EQ(got.released, want.released) << name << " released, frame " << frameNumber;
    EXPECT_EQ(got.held, want.held) << name << " held, frame " << frameNumber;
    EXPECT_EQ(got.touches, want.touches) << "touches, frame " << frameNumber;
}

TEST(EventInput, LeftButtonIsTouchZeroFromPressFrameToReleaseFrame) {
    EventInput input;
    // In its first frame a press counts as pressed and held together. The same event also starts
    // touch 0 and moves the cursor.
    frame(input, {down(10, 20)});
    expectSeen(input, "LBUTTON", {true, false, true, 1}, 0);
    EXPECT_EQ(input.touches()[0].id, 0);
    EXPECT_EQ(input.touches()[0].x, 10);
    EXPECT_EQ(input.cursorX(), 10);

    // Still held, no longer pressed: the press flag lasts one frame while the touch follows the
    // move.
    frame(input, {move(30, 40)});
    expectSeen(input, "LBUTTON", {false, false, true, 1}, 1);
    EXPECT_EQ(input.touches()[0].x, 30);
    EXPECT_EQ(input.touches()[0].y, 40);

    // The release frame still lists the touch where it ended.
    frame(input, {move(35, 45), up()});
    // Held is already false in the release frame, yet the touch still counts as one.
    expectSeen(input, "LBUTTON", {false, true, false, 1}, 2);
    EXPECT_EQ(input.touches()[0].x, 35);

    // With no events the ended touch drops out, but the cursor stays at 35, 45, where the last
    // move left it.
    frame(input, {});
    expectSeen(input, "LBUTTON", {false, false, false, 0}, 3);
    EXPECT_EQ(input.cursorX(), 35);
    EXPECT_EQ(input.cursorY(), 45);
}

// Touches as (id, x, y) triples, in list order.
std::vector<std::vector<double>> touchList(const EventInput& input) {
    std::vector<std::vector<double>> out;
    for (const Touch& t : input.touches()) {
        // The id is cast because braces refuse an implicit conversion from integer to double.
        out.push_back({static_cast<double>(t.id), t.x, t.y});
    }
    return out;
}

TEST(EventInput, FurtherTouchesComeAndGoBesideTheLeftButtonWithoutMovingThePointer) {
    using L = std::vector<std::vector<double>>;
    EventInput input;
    frame(input, {down(300, 100, 1)});
    // The extra parentheses keep the preprocessor from splitting the braced list at its commas.
    EXPECT_EQ(touchList(input), (L{{1, 300, 100}}));
    expectSeen(input, "LBUTTON", {false, false, false, 1}, 0);
    EXPECT_EQ(input.cursorX(), 0) << "a further touch is no pointer";

    // Touch 0 goes down after touch 1 and is still listed first. Its move in the same frame counts
    // too, so it is seen at 12, 22 and never at 10, 20.
    frame(input, {down(10, 20), move(310, 90, 1), move(12, 22)});
    EXPECT_EQ(touchList(input), (L{{0, 12, 22}, {1, 310, 90}})) << "listed by id";
    expectSeen(input, "LBUTTON", {true, false, true, 2}, 1);
    EXPECT_EQ(input.cursorX(), 12);

    // Released, a touch is still listed where it ended in that frame, and gone in the next.
    frame(input, {move(320, 80, 1), up(1), move(400, 400, 1)});
    // The move to 400, 400 comes after the up, so it must not shift the ended touch away from 320,
    // 80.
    EXPECT_EQ(touchList(input), (L{{0, 12, 22}, {1, 320, 80}}));
    expectSeen(input, "LBUTTON", {false, false, true, 2}, 2);
    frame(input, {down(50, 60, 2)});
    // Touch 1 is gone and touch 2 is new. Touch 0 had no event in this frame and keeps its last
    // position, since a finger at rest stays listed.
    EXPECT_EQ(touchList(input), (L{{0, 12, 22}, {2, 50, 60}}));

    // Leaving the window lets go of every finger.
    frame(input, {focusLost()});
    // Touches 0 and 2 both end here without an Up and are listed for this last frame, hence the
    // count of 2.
    expectSeen(input, "LBUTTON", {false, true, false, 2}, 4);
    // A late move of a finger that was let go must not bring its touch back.
    frame(input, {move(1, 1, 2)});
    EXPECT_TRUE(input.touches().empty());
}

TEST(EventInput, PressAndReleaseInOneFrameCountAsBothAndHeld) {
    EventInput input;
    frame(input, {down(5, 6), up()});
    // Held is true although the button is already up again. Code that looks only at held once per
    // frame would otherwise miss a quick tap.
    expectSeen(input, "LBUTTON", {true, true, true, 1}, 0);
    frame(input, {key("SPACE"), keyUp("SPACE")});
    expectSeen(input, "SPACE", {true, true, true, 0}, 1);
    expectSeen(input, "LBUTTON", {false, false, false, 0}, 1);
    frame(input, {});
    expectSeen(input, "SPACE", {false, false, false, 0}, 2);
}

TEST(EventInput, KeysHeldAcrossFramesAndRepeatsAreNoNewPress) {
    EventInput input;
    frame(input, {key("A")});
    expectSeen(input, "A", {true, false, true, 0}, 0);
    // A second key event without a key up between them is a repeat. Pressed marks only the change
    // from up to down.
    frame(input, {key("A")});
    expectSeen(input, "A", {false, false, true, 0}, 1);
    frame(input, {keyUp("A")});
    expectSeen(input, "A", {false, true, false, 0}, 2);
    // Releasing a key that is not down changes nothing.
    frame(input, {keyUp("B")});
    expectSeen(input, "B", {false, false, false, 0}, 3);
}

TEST(EventInput, DesktopKeysStandInForBackAndMenu) {
    EventInput input;
    frame(input, {key("ESCAPE"), key("F1")});
    expectSeen(input, "ESCAPE", {true, false, true, 0}, 0);
    // One ESCAPE event answers under two names: its own and KEY_BACK. F1 likewise reports as
    // KEY_MENU.
    expectSeen(input, "KEY_BACK", {true, false, true, 0}, 0);
    expectSeen(input, "KEY_MENU", {true, false, true, 0}, 0);
    frame(input, {keyUp("ESCAPE"), keyUp("F1")});
    expectSeen(input, "KEY_BACK", {false, true, false, 0}, 1);
    expectSeen(input, "KEY_MENU", {false, true, false, 0}, 1);
}

TEST(EventInput, FocusLossReleasesEverythingHeld) {
    EventInput input;
    frame(input, {down(1, 1), key("SHIFT")});
    frame(input, {focusLost()});
    expectSeen(input, "LBUTTON", {false, true, false, 1}, 1);
    // The touch count of 1 beside SHIFT is the left button's touch, still listed in its release
    // frame.
    expectSeen(input, "SHIFT", {false, true, false, 1}, 1);
    frame(input, {});
    expectSeen(input, "LBUTTON", {false, false, false, 0}, 2);
}

TEST(EventInput, WheelAddsToZoomWhichTheGameResets) {
    EventInput input;
    // Each notch adds 0.1, so 1 + 2 notches give 0.3. The comparisons allow a small error because
    // 0.1 has no exact binary form.
    frame(input, {wheel(1), wheel(2)});
    EXPECT_NEAR(input.zoom(), 0.3, 1e-12);
    // Zoom carries over from frame to frame: 0.3 less one notch is 0.2.
    frame(input, {wheel(-1)});
    EXPECT_NEAR(input.zoom(), 0.2, 1e-12);
    input.setZoom(0);
    // Half a notch back from 0 gives -0.05, so fractions count and zoom is not stopped at zero.
    frame(input, {wheel(-0.5)});
    EXPECT_NEAR(input.zoom(), -0.05, 1e-12);
}

TEST(EventInput, CursorStartsAtOriginMovesWithoutAButtonAndCanBeSet) {
    EventInput input;
    EXPECT_EQ(input.cursorX(), 0);
    EXPECT_EQ(input.cursorY(), 0);
    frame(input, {move(100, 50)});
    EXPECT_EQ(input.cursorX(), 100);
    EXPECT_TRUE(input.touches().empty());
    // Takes effect at once, without a new frame or event.
    input.setCursor(7, 8);
    EXPECT_EQ(input.cursorX(), 7);
    EXPECT_EQ(input.cursorY(), 8);
}

TEST(EventInput, KnowsTheGamesKeyNames) {
    for (const char* name :
         {"LBUTTON", "MBUTTON", "RBUTTON", "ESCAPE", "KEY_MENU", "KEY_BACK", "SHIFT", "CONTROL", "ALT",
          "TAB",     "DELETE",  "LEFT",    "RIGHT",  "UP",       "DOWN",     "HOME",  "END",     "SPACE",
          "RETURN",  "A",       "Z",       "0",      "9",        "F1",       "F9",    "F10",     "F12"}) {
        EXPECT_TRUE(isInputKeyName(name)) << name;
    }
    // Names must match exactly: lower case, short forms and sided keys are refused, and function
    // keys run from F1 to F12 without a leading zero.
    for (const char* name : {"", "a", "F0", "F13", "F01", "AB", "ESC", "LSHIFT", "f1", "CTRL"}) {
        EXPECT_FALSE(isInputKeyName(name)) << name;
    }
}

} // namespace
} // namespace nf
