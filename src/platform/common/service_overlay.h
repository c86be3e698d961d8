// The local game service's own screen over the game: a heading, a list of rows, each with a mark,
// a label and a value, and a line saying how to close it. Drawn with the game's game-service
// fonts and plain rectangles, so it needs no art of the game's.
#pragma once

#include "platform/font_renderer.h"
#include "platform/sprite_renderer.h"

#include <string>
#include <vector>

namespace nf {

struct ServiceOverlayRow {
    std::string label;
    std::string value;
    // Unlocked, or scored.
    bool marked = false;
};

struct ServiceOverlay {
    std::string heading;
    std::vector<ServiceOverlayRow> rows;
    std::string footer;
};

// On a screen of width by height logical pixels; rows that do not fit are left out.
void drawServiceOverlay(SpriteRenderer& sprites, FontRenderer& fonts, const ServiceOverlay& overlay,
                        double width, double height);

} // namespace nf
