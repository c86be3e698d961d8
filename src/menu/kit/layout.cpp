// Screen, sizes, anchors and offsets of the menu pages.
#include "menu/kit/layout.h"

#include "frame/game.h"
#include "menu/kit/page.h"

namespace nf {

// Answers the placement questions of the menu pages: screen and sprite sizes, anchor names turned
// into values, page offsets and default points. Nothing is stored here; each call reads the game's
// services or the page afresh, so results follow a change of screen size.
double screenWidth(const Game& game) {
    return game.services.host->screenWidth();
}

double screenHeight(const Game& game) {
    return game.services.host->screenHeight();
}

SpriteSize spriteSize(const Game& game, std::string_view key, std::string_view sheet) {
    return game.services.sprites->spriteSize(sheet, key);
}

// The view points into the given string, which must outlive it.
std::optional<std::string_view> anchorOf(const std::string& anchor) {
    if (anchor.empty()) {
        return std::nullopt;
    }
    return std::string_view(anchor);
}

// An unknown name gives the same result as an empty one, the caller's fallback.
HAnchor hAnchorOf(const std::string& anchor, HAnchor absent) {
    if (anchor == "LEFT") {
        return HAnchor::Left;
    }
    if (anchor == "RIGHT") {
        return HAnchor::Right;
    }
    if (anchor == "HCENTER") {
        return HAnchor::HCenter;
    }
    return absent;
}

VAnchor vAnchorOf(const std::string& anchor, VAnchor absent) {
    if (anchor == "TOP") {
        return VAnchor::Top;
    }
    if (anchor == "BOTTOM") {
        return VAnchor::Bottom;
    }
    if (anchor == "BASELINE") {
        return VAnchor::Baseline;
    }
    if (anchor == "VCENTER") {
        return VAnchor::VCenter;
    }
    return absent;
}

double offsetX(const MenuPage& page, double x) {
    return x + page.offsetX;
}

double offsetY(const MenuPage& page, double y) {
    return y + page.offsetY;
}

std::pair<double, double> offsetCoordinates(const MenuPage& page, double x, double y) {
    return {offsetX(page, x), offsetY(page, y)};
}

double defaultItemX(const Game& game) {
    return screenWidth(game) / 2;
}

// Spaces the items evenly with a gap at both ends: on a screen 320 high, three items land at 80,
// 160 and 240.
double defaultItemY(const Game& game, std::size_t index, std::size_t count) {
    return screenHeight(game) / static_cast<double>(count + 1) * static_cast<double>(index + 1);
}

} // namespace nf
