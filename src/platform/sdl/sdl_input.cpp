// Keyboard, mouse, finger, wheel and window-focus events of SDL turned into input events, with
// the right button's stand-in for a second finger.
#include "platform/sdl/sdl_input.h"

#include <algorithm>

namespace nf {

namespace {

// Turns one SDL event at a time into zero or more input events, appended to the caller's list. The
// entry point switches on the event type: keys go through the name table, mouse buttons and
// fingers through helpers of their own, and the rest is handled in place. Between calls it
// remembers the left button and its last point, where the right button went down, whether the
// mirrored touch 1 is down, and which SDL finger is which touch. Mouse and fingers share the touch
// numbers, with 0 as the pointer. Losing the focus drops all of this, so events have to come in
// the order SDL gave them.
struct KeyName {
    SDL_Keycode key;
    std::string_view name;
};

// Several keys may give one name, so a listener cannot tell the left Shift from the right one, nor
// Return from the keypad's Enter.
constexpr KeyName kKeyNames[] = {
    {SDLK_ESCAPE, "ESCAPE"},
    {SDLK_LSHIFT, "SHIFT"},
    {SDLK_RSHIFT, "SHIFT"},
    {SDLK_LCTRL, "CONTROL"},
    {SDLK_RCTRL, "CONTROL"},
    {SDLK_LALT, "ALT"},
    {SDLK_RALT, "ALT"},
    {SDLK_TAB, "TAB"},
    {SDLK_DELETE, "DELETE"},
    {SDLK_LEFT, "LEFT"},
    {SDLK_RIGHT, "RIGHT"},
    {SDLK_UP, "UP"},
    {SDLK_DOWN, "DOWN"},
    {SDLK_HOME, "HOME"},
    {SDLK_END, "END"},
    {SDLK_SPACE, "SPACE"},
    {SDLK_RETURN, "RETURN"},
    {SDLK_KP_ENTER, "RETURN"},
    {SDLK_AC_BACK, "KEY_BACK"},
    {SDLK_MENU, "KEY_MENU"},
    {SDLK_F1, "F1"},
    {SDLK_F2, "F2"},
    {SDLK_F3, "F3"},
    {SDLK_F4, "F4"},
    {SDLK_F5, "F5"},
    {SDLK_F6, "F6"},
    {SDLK_F7, "F7"},
    {SDLK_F8, "F8"},
    {SDLK_F9, "F9"},
    {SDLK_F10, "F10"},
    {SDLK_F11, "F11"},
    {SDLK_F12, "F12"},
};

// Indexed by a key's distance from SDLK_a, so the letters have to stay in alphabetical order.
constexpr std::string_view kLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr std::string_view kDigits = "0123456789";

InputEvent keyEvent(InputEventType type, std::string_view name) {
    InputEvent e;
    e.type = type;
    e.key = std::string(name);
    return e;
}

InputEvent plainEvent(InputEventType type) {
    InputEvent e;
    e.type = type;
    return e;
}

InputEvent pointEvent(InputEventType type, double x, double y, int touch = 0) {
    InputEvent e;
    e.type = type;
    e.x = x;
    e.y = y;
    e.touch = touch;
    return e;
}

} // namespace

// SDL's codes for letters and digits are their ASCII values, so each group is one unbroken run:
// SDLK_c is 2 past SDLK_a and gives "C". The views returned point into constants and stay valid
// after the call.
std::string_view sdlKeyName(SDL_Keycode key) {
    if (key >= SDLK_a && key <= SDLK_z) {
        return kLetters.substr(key - SDLK_a, 1);
    }
    if (key >= SDLK_0 && key <= SDLK_9) {
        return kDigits.substr(key - SDLK_0, 1);
    }
    for (const KeyName& k : kKeyNames) {
        if (k.key == key) {
            return k.name;
        }
    }
    return {};
}

SdlInputTranslator::SdlInputTranslator(double logicalWidth, double logicalHeight)
    : width_(logicalWidth), height_(logicalHeight) {}

SdlInputTranslator::Point SdlInputTranslator::onScreen(double x, double y) const {
    // For a width of 480, x = 500 becomes 479, the last pixel. The inner max keeps the upper bound
    // from falling below 0, since std::clamp needs its bounds in order.
    return {std::clamp(x, 0.0, std::max(width_ - 1, 0.0)), std::clamp(y, 0.0, std::max(height_ - 1, 0.0))};
}

SdlInputTranslator::Point SdlInputTranslator::mirrored(Point left) const {
    // The anchor is read unchecked, so it must be set. This holds for each caller, because
    // mirrorDown_ is true only while there is an anchor. With the anchor at (100, 100), a left
    // point of (130, 90) gives (70, 110).
    const Point a = *rightAnchor_;
    // A mirrored touch past the window's edge stays on the edge.
    return onScreen(2 * a.x - left.x, 2 * a.y - left.y);
}

void SdlInputTranslator::mouseButton(const SDL_MouseButtonEvent& b, std::vector<InputEvent>& out) {
    const bool down = b.type == SDL_MOUSEBUTTONDOWN;
    const Point at{static_cast<double>(b.x), static_cast<double>(b.y)};
    if (b.button == SDL_BUTTON_LEFT) {
        if (down) {
            out.push_back(pointEvent(InputEventType::Down, at.x, at.y));
            leftDown_ = true;
            left_ = at;
            // Right button first, then left: the second touch starts here. The other order is
            // handled where the right button goes down, and mirrorDown_ keeps the two from both
            // sending a Down.
            if (rightAnchor_ && !mirrorDown_) {
                const Point m = mirrored(at);
                out.push_back(pointEvent(InputEventType::Down, m.x, m.y, 1));
                mirrorDown_ = true;
            }
        } else {
            // The release point comes as a move, since a script's "up" has none.
            out.push_back(pointEvent(InputEventType::Move, at.x, at.y));
            out.push_back(pointEvent(InputEventType::Up, at.x, at.y));
            leftDown_ = false;
            if (mirrorDown_) {
                // The point 0, 0 is a filler here, not the place where touch 1 was let go.
                out.push_back(pointEvent(InputEventType::Up, 0, 0, 1));
                mirrorDown_ = false;
            }
        }
        return;
    }
    if (b.button != SDL_BUTTON_MIDDLE && b.button != SDL_BUTTON_RIGHT) {
        return;
    }
    const bool right = b.button == SDL_BUTTON_RIGHT;
    out.push_back(
        keyEvent(down ? InputEventType::Key : InputEventType::KeyUp, right ? "RBUTTON" : "MBUTTON"));
    if (!right) {
        return;
    }
    // While the right button is held, a second finger mirrors the left one: enough for the
    // gestures that want two fingers with only a mouse at hand.
    if (down) {
        rightAnchor_ = at;
        // The left button was already held, so the mirrored touch starts from its last known point
        // rather than from the right button's.
        if (leftDown_ && !mirrorDown_) {
            const Point m = mirrored(left_);
            out.push_back(pointEvent(InputEventType::Down, m.x, m.y, 1));
            mirrorDown_ = true;
        }
    } else {
        rightAnchor_.reset();
        if (mirrorDown_) {
            out.push_back(pointEvent(InputEventType::Up, 0, 0, 1));
            mirrorDown_ = false;
        }
    }
}

void SdlInputTranslator::finger(const SDL_TouchFingerEvent& f, Uint32 type, std::vector<InputEvent>& out) {
    const auto [x, y] = onScreen(f.x * width_, f.y * height_);
    auto known = fingers_.find(f.fingerId);
    if (type == SDL_FINGERDOWN) {
        if (known != fingers_.end()) {
            return;
        }
        // The first free touch; touch 0 is the pointer unless the mouse holds it.
        for (int id = 0; id <= kLargestTouchId; ++id) {
            // A new finger gets the lowest number not in use: with fingers on 0 and 2 the next one
            // is touch 1. While the left mouse button is held, 0 counts as taken.
            const bool taken =
                (id == 0 && leftDown_) || std::any_of(fingers_.begin(), fingers_.end(),
                                                      [&](const auto& entry) { return entry.second == id; });
            if (!taken) {
                fingers_.emplace(f.fingerId, id);
                out.push_back(pointEvent(InputEventType::Down, x, y, id));
                return;
            }
        }
        // With all touches taken the finger is not entered in the map, so its later motion and
        // release are dropped below as unknown.
        return;
    }
    if (known == fingers_.end()) {
        return;
    }
    const int id = known->second;
    // A release sends a Move as well, so the touch reaches its last point before it goes up.
    out.push_back(pointEvent(InputEventType::Move, x, y, id));
    if (type == SDL_FINGERUP) {
        out.push_back(pointEvent(InputEventType::Up, x, y, id));
        fingers_.erase(known);
    }
}

void SdlInputTranslator::translate(const SDL_Event& event, std::vector<InputEvent>& out) {
    switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        // The game asks for presses, so the keyboard's auto-repeat is no new press.
        if (event.key.repeat) {
            break;
        }
        std::string_view name = sdlKeyName(event.key.keysym.sym);
        if (!name.empty()) {
            out.push_back(
                keyEvent(event.type == SDL_KEYDOWN ? InputEventType::Key : InputEventType::KeyUp, name));
        }
        break;
    }
    case SDL_MOUSEMOTION:
        // The mouse that SDL makes from a finger is the finger's own events' business.
        if (event.motion.which == SDL_TOUCH_MOUSEID) {
            break;
        }
        out.push_back(pointEvent(InputEventType::Move, event.motion.x, event.motion.y));
        // The left point follows the drag even without a mirrored touch, so a right button pressed
        // midway mirrors where the pointer is now.
        if (leftDown_) {
            left_ = {static_cast<double>(event.motion.x), static_cast<double>(event.motion.y)};
            if (mirrorDown_) {
                const Point m = mirrored(left_);
                out.push_back(pointEvent(InputEventType::Move, m.x, m.y, 1));
            }
        }
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        if (event.button.which != SDL_TOUCH_MOUSEID) {
            mouseButton(event.button, out);
        }
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
        finger(event.tfinger, event.type, out);
        break;
    case SDL_MOUSEWHEEL: {
        // SDL reports a flipped wheel with its sign reversed; negating it gives both settings the
        // same direction. A purely sideways turn leaves 0 here and sends nothing.
        double notches = event.wheel.preciseY;
        if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) {
            notches = -notches;
        }
        if (notches != 0) {
            InputEvent e;
            e.type = InputEventType::Wheel;
            e.wheel = notches;
            out.push_back(e);
        }
        break;
    }
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
            // The window hears no more of its buttons and fingers until it has the focus again.
            leftDown_ = false;
            mirrorDown_ = false;
            rightAnchor_.reset();
            fingers_.clear();
            // No Up is sent for buttons or touches still down; this event is the one notice that
            // they have ended.
            out.push_back(plainEvent(InputEventType::FocusLost));
        } else if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
            out.push_back(plainEvent(InputEventType::FocusGained));
        }
        break;
    case SDL_QUIT:
        out.push_back(plainEvent(InputEventType::Quit));
        break;
    default:
        break;
    }
}

} // namespace nf
