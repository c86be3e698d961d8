// The window's SDL events as the game's input events.
#pragma once

#include "platform/common/event_input.h"

#include <SDL.h>

#include <map>
#include <optional>
#include <string_view>
#include <vector>

namespace nf {

// The game's name for a key ("ESCAPE", "A", "F5", "SHIFT"), or "" for keys it does not use.
std::string_view sdlKeyName(SDL_Keycode key);

// Turns the window's events into input events, keeping what a stream of them needs: which finger
// is which touch, and the second touch the right mouse button stands in for. Mouse positions are
// taken as logical pixels, which SDL gives once the renderer has a logical size; fingers come in
// fractions of that logical screen.
class SdlInputTranslator {
public:
    SdlInputTranslator(double logicalWidth, double logicalHeight);

    // Appends the input events one SDL event stands for (none for most).
    void translate(const SDL_Event& event, std::vector<InputEvent>& out);

private:
    struct Point {
        double x = 0;
        double y = 0;
    };
    void mouseButton(const SDL_MouseButtonEvent& button, std::vector<InputEvent>& out);
    void finger(const SDL_TouchFingerEvent& finger, Uint32 type, std::vector<InputEvent>& out);
    Point onScreen(double x, double y) const;
    // The left button's point turned half a turn about where the right button went down.
    Point mirrored(Point left) const;

    double width_;
    double height_;
    bool leftDown_ = false;
    Point left_;
    // Where the right button went down, while it is held.
    std::optional<Point> rightAnchor_;
    bool mirrorDown_ = false;
    // Each finger down, by SDL's id, and the touch it is.
    std::map<SDL_FingerID, int> fingers_;
};

} // namespace nf
