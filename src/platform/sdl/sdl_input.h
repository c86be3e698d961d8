// The window's SDL events as the game's input events.
#pragma once

#include "platform/common/event_input.h"

#include <SDL.h>

#include <string_view>
#include <vector>

namespace nf {

// The game's name for a key ("ESCAPE", "A", "F5", "SHIFT"), or "" for keys it does not use.
std::string_view sdlKeyName(SDL_Keycode key);

// Appends the input events one SDL event stands for (none for most). Mouse positions are taken
// as logical pixels, which SDL gives once the renderer has a logical size.
void translateSdlEvent(const SDL_Event& event, std::vector<InputEvent>& out);

} // namespace nf
