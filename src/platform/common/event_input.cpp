// EventInput: keys, the left button as touch 0, the cursor and the wheel zoom from events.
#include "platform/common/event_input.h"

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
        return name[1] != '0' && n >= 1 && n <= 12;
    }
    return false;
}

void EventInput::beginFrame() {
    pressed_.clear();
    released_.clear();
    if (!buttonDown_) {
        touches_.clear();
    }
}

void EventInput::press(std::string_view key) {
    if (down_.emplace(key).second) {
        pressed_.emplace(key);
    }
}

void EventInput::release(std::string_view key) {
    if (auto it = down_.find(key); it != down_.end()) {
        down_.erase(it);
        released_.emplace(key);
    }
}

void EventInput::pointTo(double x, double y) {
    cursorX_ = x;
    cursorY_ = y;
    if (buttonDown_ && !touches_.empty()) {
        touches_[0].x = x;
        touches_[0].y = y;
    }
}

void EventInput::apply(const InputEvent& event) {
    switch (event.type) {
    case InputEventType::Down:
        if (!buttonDown_) {
            buttonDown_ = true;
            touches_.assign(1, Touch{0, event.x, event.y});
            press("LBUTTON");
        }
        pointTo(event.x, event.y);
        break;
    case InputEventType::Move:
        pointTo(event.x, event.y);
        break;
    case InputEventType::Up:
        // Touch 0 stays listed until the next frame begins, so the game sees where it ended.
        if (buttonDown_) {
            buttonDown_ = false;
            release("LBUTTON");
        }
        break;
    case InputEventType::Key:
        press(event.key);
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
        zoom_ += event.wheel * kZoomPerWheelNotch;
        break;
    case InputEventType::FocusLost: {
        // Releases that happen while another window has the focus never reach us.
        KeySet stillDown = down_;
        for (const std::string& key : stillDown) {
            release(key);
        }
        buttonDown_ = false;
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
    return down_.contains(key) || pressed_.contains(key);
}

void EventInput::setCursor(double x, double y) {
    cursorX_ = x;
    cursorY_ = y;
}

} // namespace nf
