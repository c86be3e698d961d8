// Input events as the tests hand them to the event-driven input: pointer, keys and the wheel.
#pragma once

#include "platform/common/event_input.h"

#include <string>

namespace nf::testing {

struct InputEvents {
    static InputEvent down(double x, double y) { return {InputEventType::Down, x, y, "", 0}; }
    static InputEvent move(double x, double y) { return {InputEventType::Move, x, y, "", 0}; }
    static InputEvent up() { return {InputEventType::Up, 0, 0, "", 0}; }
    static InputEvent key(const std::string& name) { return {InputEventType::Key, 0, 0, name, 0}; }
    static InputEvent keyUp(const std::string& name) { return {InputEventType::KeyUp, 0, 0, name, 0}; }
    static InputEvent wheel(double notches) { return {InputEventType::Wheel, 0, 0, "", notches}; }
};

} // namespace nf::testing
