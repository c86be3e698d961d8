// Input state: keys, buttons and touches of the current frame, the cursor and the zoom.
#pragma once

#include <string_view>
#include <vector>

namespace nf {

struct Touch {
    int id = 0;
    double x = 0;
    double y = 0;
};

class InputState {
public:
    virtual ~InputState() = default;

    // Keys and buttons by name ("LBUTTON", "ESCAPE", "LEFT", "A", "0", "F5", ...).
    // Pressed and released: changed this frame. Held: down this frame (the press frame counts).
    virtual bool pressed(std::string_view key) const = 0;
    virtual bool released(std::string_view key) const = 0;
    virtual bool held(std::string_view key) const = 0;

    // Cursor in logical pixels; the game may move it.
    virtual double cursorX() const = 0;
    virtual double cursorY() const = 0;
    virtual void setCursor(double x, double y) = 0;

    // Touches; the left mouse button is touch 0 while held, press and release frames included.
    virtual const std::vector<Touch>& touches() const = 0;

    // Zoom from the wheel, in world-scale units; the game resets it to 0.
    virtual double zoom() const = 0;
    virtual void setZoom(double value) = 0;
};

} // namespace nf
