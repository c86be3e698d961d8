// Keyboard, mouse, wheel and window-focus events of SDL turned into input events.
#include "platform/sdl/sdl_input.h"

namespace nf {

namespace {

struct KeyName {
    SDL_Keycode key;
    std::string_view name;
};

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

InputEvent pointEvent(InputEventType type, double x, double y) {
    InputEvent e;
    e.type = type;
    e.x = x;
    e.y = y;
    return e;
}

} // namespace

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

void translateSdlEvent(const SDL_Event& event, std::vector<InputEvent>& out) {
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
        out.push_back(pointEvent(InputEventType::Move, event.motion.x, event.motion.y));
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        const bool down = event.type == SDL_MOUSEBUTTONDOWN;
        const auto& b = event.button;
        if (b.button == SDL_BUTTON_LEFT) {
            if (down) {
                out.push_back(pointEvent(InputEventType::Down, b.x, b.y));
            } else {
                // The release point comes as a move, since a script's "up" has none.
                out.push_back(pointEvent(InputEventType::Move, b.x, b.y));
                out.push_back(pointEvent(InputEventType::Up, b.x, b.y));
            }
        } else if (b.button == SDL_BUTTON_MIDDLE || b.button == SDL_BUTTON_RIGHT) {
            out.push_back(keyEvent(down ? InputEventType::Key : InputEventType::KeyUp,
                                   b.button == SDL_BUTTON_MIDDLE ? "MBUTTON" : "RBUTTON"));
        }
        break;
    }
    case SDL_MOUSEWHEEL: {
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
