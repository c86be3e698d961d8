// Drawing of menu pages and items, the text layout done when a page is prepared, and the
// stretchable nine-slice boxes of panels and buttons.
#pragma once

#include "menu/menu_state.h"

#include <optional>
#include <string_view>

namespace nf {

struct Game;

// The whole page: background function, overlay, background, items, title. Absent: nothing.
void drawMenuPage(Game& game, MenuPage* page);
void drawMenuBackground(Game& game, MenuPage& page);
void drawMenuItems(Game& game, MenuPage& page);
void drawMenuTitle(Game& game, MenuPage& page);
// One item and its children at a point (the page offsets already added).
void drawMenuItem(Game& game, MenuPage& page, MenuItem& item, double x, double y, bool drawSprites,
                  bool drawText);
// Wraps and measures the item's text; the only place texts are looked up.
void prepareTextItem(Game& game, MenuPage& page, MenuItem& item);

// A nine-slice box around the inner rectangle of size w x h anchored at (x, y); the colour,
// when given, fills the inner rectangle in place of the centre slice.
void drawBox(Game& game, const BoxSpriteSet& sprites, std::string_view sheet, double x, double y, double w,
             double h, std::string_view hanchor, std::string_view vanchor,
             const std::optional<FillColor>& color = std::nullopt);
// The inner rectangle's top-left corner of a box anchored at (x, y).
double boxLeft(double x, double w, std::string_view hanchor);
double boxTop(double y, double h, std::string_view vanchor);

void createPopupBoxSpriteTables(Game& game);

// The default point of the item at position `index` (from 0) of a page of `count` items.
double defaultItemX(const Game& game);
double defaultItemY(const Game& game, std::size_t index, std::size_t count);

} // namespace nf
