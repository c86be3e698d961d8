// Where things go on a page: the screen, sprite sizes, anchors, the page's offsets and the
// default column of items that name no point.
#pragma once

#include "platform/font_renderer.h"
#include "platform/sprite_renderer.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace nf {

struct Game;
struct MenuPage;

double screenWidth(const Game& game);
double screenHeight(const Game& game);

SpriteSize spriteSize(const Game& game, std::string_view key, std::string_view sheet = "");

// "" is an absent anchor.
std::optional<std::string_view> anchorOf(const std::string& anchor);
HAnchor hAnchorOf(const std::string& anchor, HAnchor absent);
VAnchor vAnchorOf(const std::string& anchor, VAnchor absent);

// A point (x, y) plus the page's offsets.
double offsetX(const MenuPage& page, double x);
double offsetY(const MenuPage& page, double y);
std::pair<double, double> offsetCoordinates(const MenuPage& page, double x, double y);

// The default point of the item at position `index` (from 0) of a page of `count` items.
double defaultItemX(const Game& game);
double defaultItemY(const Game& game, std::size_t index, std::size_t count);

} // namespace nf
