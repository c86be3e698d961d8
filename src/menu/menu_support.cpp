// Helpers the menu pages share.
#include "menu/menu_support.h"

#include "frame/frame_loop.h"
#include "frame/game.h"
#include "play/level_frame.h"

#include <cmath>
#include <random>
#include <utility>

namespace nf {

double screenWidth(const Game& game) {
    return game.services.host->screenWidth();
}

double screenHeight(const Game& game) {
    return game.services.host->screenHeight();
}

std::string lookupText(const Game& game, std::string_view key, std::string_view group) {
    return game.services.texts->text(group.empty() ? "TEXTS_BASIC" : group, key);
}

void useFont(Game& game, std::string_view font) {
    setFont(game, font.empty() ? game.frame.defaultMenuFont : font);
}

std::string itemFont(const Game& game, const MenuPage& page, const MenuItem& item) {
    if (!item.font.empty()) {
        return item.font;
    }
    return page.font.empty() ? game.frame.defaultMenuFont : page.font;
}

double fontLeading(Game& game, std::string_view font) {
    useFont(game, font);
    return game.services.fonts->leading();
}

SpriteSize spriteSize(const Game& game, std::string_view key, std::string_view sheet) {
    return game.services.sprites->spriteSize(sheet, key);
}

std::optional<std::string_view> anchorOf(const std::string& anchor) {
    if (anchor.empty()) {
        return std::nullopt;
    }
    return std::string_view(anchor);
}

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

void drawSpriteTurned(Game& game, std::string_view sheet, std::string_view key, double x, double y,
                      double angle, double scale) {
    SpriteRenderer& sprites = *game.services.sprites;
    if (scale == 0) {
        return;
    }
    const SpriteSize size = sprites.spriteSize(sheet, key);
    DrawTransform t;
    t.sx = scale;
    t.sy = scale;
    t.rotation = angle;
    t.pivotX = size.pivotX;
    t.pivotY = size.pivotY;
    sprites.setTransform(t);
    // The transform scales positions too, so the point is given in unscaled pixels.
    sprites.drawSprite(sheet, key, x / scale, y / scale);
    sprites.resetTransform();
}

std::string wholeText(double value) {
    if (!std::isfinite(value)) {
        return "0";
    }
    return std::to_string(static_cast<long long>(std::trunc(value)));
}

double randomUnit(Game& game) {
    return std::uniform_real_distribution<double>(0.0, 1.0)(game.random.engine);
}

// The menu draws the popup over the page; drawn with the level as well, it would show twice.
void drawLevelBehind(Game& game, MenuPage&) {
    MenuPage* popup = std::exchange(game.frame.popupPage, nullptr);
    drawGame(game);
    game.frame.popupPage = popup;
}

double offsetX(const MenuPage& page, double x) {
    return x + page.offsetX;
}

double offsetY(const MenuPage& page, double y) {
    return y + page.offsetY;
}

} // namespace nf
