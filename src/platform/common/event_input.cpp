// EventInput: keys, the left button as touch 0 beside further touches, the cursor and the wheel
// zoom from events.
#include "platform/common/event_input.h"

#include <algorithm>
#include <array>

namespace nf {

namespace {

constexpr std::array kNamedKeys = {"LBUTTON", "MBUTTON", "RBUTTON", "ESCAPE", "KEY_MENU", "KEY_BACK", "SHIFT",
                                   "CONTROL", "ALT",     "LEFT",    "RIGHT",  "UP",       "DOWN",     "HOME",
                                   "END",     "SPACE",   "RETURN",  "TAB",    "DELETE"};

// The desktop has no back or menu key: Escape and F1 stand in for them.
std::string_view standInFor(std::string_view key) {
    if (key == "ESCAPE") {
        return "KEY_BACK";
    }
    if (key == "F1") {
        return "KEY_MENU";
    }
    return {};
}

} // namespace

// Names match exactly and in upper case: "A" and "7" pass, "a" does not. A lone "F" is the letter
// key, as the one-character case comes before the function keys.
bool isInputKeyName(std::string_view name) {
    for (std::string_view k : kNamedKeys) {
        if (k == name) {
            return true;
        }
    }
    if (name.size() == 1) {
        char c = name[0];
        return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    }
    if (name.size() >= 2 && name.size() <= 3 && name[0] == 'F') {
        int n = 0;
        for (char c : name.substr(1)) {
            if (c < '0' || c > '9') {
                return false;
            }
            n = n * 10 + (c - '0');
        }
        // "F12" adds up to 1, then 12, and passes; "F13" is out of range, and "F05" is refused for
        // its leading zero.
        return name[1] != '0' && n >= 1 && n <= 12;
    }
    return false;
}

// Must run before the frame's events are applied, or their presses and releases would be lost.
// Keys still held stay in down_.
void EventInput::beginFrame() {
    pressed_.clear();
    released_.clear();
    std::erase_if(touches_, [&](const Touch& t) { return !touchesDown_.contains(t.id); });
}

void EventInput::press(std::string_view key) {
    // Only a key that was not down yet counts as pressed, so key repeat while it is held adds
    // nothing.
    if (down_.emplace(key).second) {
        pressed_.emplace(key);
    }
}

void EventInput::release(std::string_view key) {
    if (auto it = down_.find(key); it != down_.end()) {
        // The key is read again after this erase, so callers must not pass a view of a string
        // stored in down_.
        down_.erase(it);
        released_.emplace(key);
    }
}

Touch* EventInput::touch(int id) {
    auto it = std::find_if(touches_.begin(), touches_.end(), [&](const Touch& t) { return t.id == id; });
    return it == touches_.end() ? nullptr : &*it;
}

void EventInput::touchDown(int id, double x, double y) {
    touchesDown_.insert(id);
    // A finger that lands again before the next frame reuses its listed entry, so an id never
    // appears twice.
    if (Touch* t = touch(id)) {
        t->x = x;
        t->y = y;
        return;
    }
    // Inserting before the first larger id keeps the list sorted: with 0 and 2 listed, 1 goes
    // between them.
    auto after = std::find_if(touches_.begin(), touches_.end(), [&](const Touch& t) { return t.id > id; });
    touches_.insert(after, Touch{id, x, y});
}

void EventInput::pointTo(double x, double y) {
    cursorX_ = x;
    cursorY_ = y;
    // Without the button the pointer only hovers, and a released touch 0 keeps the place where it
    // ended.
    if (buttonDown_) {
        if (Touch* t = touch(0)) {
            t->x = x;
            t->y = y;
        }
    }
}

void EventInput::apply(const InputEvent& event) {
    const bool further = event.touch > 0;
    switch (event.type) {
    case InputEventType::Down:
        if (further) {
            touchDown(event.touch, event.x, event.y);
            break;
        }
        // A second Down while the button is held only moves the pointer; it makes no new press.
        if (!buttonDown_) {
            buttonDown_ = true;
            touchDown(0, event.x, event.y);
            press("LBUTTON");
        }
        pointTo(event.x, event.y);
        break;
    case InputEventType::Move:
        if (further) {
            // A released touch is still listed, so being found is not enough: a late Move must not
            // shift its end point.
            if (Touch* t = touch(event.touch); t && touchesDown_.contains(event.touch)) {
                t->x = event.x;
                t->y = event.y;
            }
            break;
        }
        pointTo(event.x, event.y);
        break;
    case InputEventType::Up:
        // The touch stays listed until the next frame begins, so the game sees where it ended.
        touchesDown_.erase(event.touch);
        if (!further && buttonDown_) {
            buttonDown_ = false;
            release("LBUTTON");
        }
        break;
    case InputEventType::Key:
        press(event.key);
        // Both names go down here and both come up in KeyUp; otherwise KEY_BACK would stay held
        // after Escape.
        if (auto alias = standInFor(event.key); !alias.empty()) {
            press(alias);
        }
        break;
    case InputEventType::KeyUp:
        release(event.key);
        if (auto alias = standInFor(event.key); !alias.empty()) {
            release(alias);
        }
        break;
    case InputEventType::Wheel:
        // Adds up across frames and is not clamped here: three notches add 0.3, and beginFrame
        // leaves it alone.
        zoom_ += event.wheel * kZoomPerWheelNotch;
        break;
    case InputEventType::FocusLost: {
        // Releases that happen while another window has the focus never reach us.
        KeySet stillDown = down_;
        // Walks a copy because release erases from down_. "LBUTTON" is among these keys, so only
        // its flag is left to clear afterwards.
        for (const std::string& key : stillDown) {
            release(key);
        }
        buttonDown_ = false;
        touchesDown_.clear();
        break;
    }
    case InputEventType::FocusGained:
    case InputEventType::Quit:
        break;
    }
}

bool EventInput::pressed(std::string_view key) const {
    return pressed_.contains(key);
}

bool EventInput::released(std::string_view key) const {
    return released_.contains(key);
}

bool EventInput::held(std::string_view key) const {
    // A key tapped down and up within one frame has left down_ already, but still counts as held
    // for that frame.
    return down_.contains(key) || pressed_.contains(key);
}

void EventInput::setCursor(double x, double y) {
    // Unlike pointTo, this leaves touch 0 where it is, even while the button is down.
    cursorX_ = x;
    cursorY_ = y;
}

} // namespace nf
