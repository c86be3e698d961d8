// EventInput: the game's InputState, fed by platform-neutral input events (from the window,
// from an input script or from a test), one frame at a time.
#pragma once

#include "platform/input_state.h"

#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace nf {

enum class InputEventType { Down, Move, Up, Key, KeyUp, Wheel, FocusLost, FocusGained, Quit };

// Down/Move carry a point in logical screen pixels (Up releases where the touch is), Key/KeyUp
// a key name, Wheel a number of notches (positive = away from the player). Down, Move and Up
// name their touch: 0 is the left button (the pointer, "LBUTTON"), 1 and above further fingers.
struct InputEvent {
    InputEventType type = InputEventType::Move;
    double x = 0;
    double y = 0;
    std::string key;
    double wheel = 0;
    int touch = 0;

    bool operator==(const InputEvent&) const = default;
};

// Touch ids run from 0 to this: ten fingers are more than any screen asks for.
inline constexpr int kLargestTouchId = 9;

// Whether the game knows a key or button by this name ("LBUTTON", "ESCAPE", "A", "F5", ...).
bool isInputKeyName(std::string_view name);

// One wheel notch changes the zoom by this many world-scale units.
inline constexpr double kZoomPerWheelNotch = 0.1;

// Further touches come and go on their own and never drive the pointer. Every touch stays listed
// until the frame after its release, so the game sees where it ended; the list runs by id.
class EventInput : public InputState {
public:
    // Starts a frame: forgets what changed last frame, and the touches released then.
    void beginFrame();
    void apply(const InputEvent& event);

    bool pressed(std::string_view key) const override;
    bool released(std::string_view key) const override;
    bool held(std::string_view key) const override;
    double cursorX() const override { return cursorX_; }
    double cursorY() const override { return cursorY_; }
    void setCursor(double x, double y) override;
    const std::vector<Touch>& touches() const override { return touches_; }
    double zoom() const override { return zoom_; }
    void setZoom(double value) override { zoom_ = value; }

private:
    using KeySet = std::set<std::string, std::less<>>;
    void press(std::string_view key);
    void release(std::string_view key);
    void pointTo(double x, double y);
    Touch* touch(int id);
    void touchDown(int id, double x, double y);

    KeySet down_;
    KeySet pressed_;
    KeySet released_;
    bool buttonDown_ = false;
    std::vector<Touch> touches_;
    // Ids of the touches still down; the others are listed until the next frame begins.
    std::set<int> touchesDown_;
    double cursorX_ = 0;
    double cursorY_ = 0;
    double zoom_ = 0;
};

} // namespace nf
