// Drawing of menu pages and items.
#pragma once

#include "menu/kit/page.h"

#include <string_view>

namespace nf {

struct Game;

// The whole page: background function, overlay, background, items, title. Absent: nothing.
void drawMenuPage(Game& game, MenuPage* page);
void drawMenuBackground(Game& game, MenuPage& page);
// The page's drawItems hook, else drawPageItems.
void drawMenuItems(Game& game, MenuPage& page);
// Every visible item in list order at its point plus the page offsets, through its own draw
// function if it has one; sprites before all texts on a page that asks for it.
void drawPageItems(Game& game, MenuPage& page);
void drawMenuTitle(Game& game, MenuPage& page);
// One item and its children at a point (the page offsets already added).
void drawMenuItem(Game& game, MenuPage& page, MenuItem& item, double x, double y, bool drawSprites,
                  bool drawText);

// A sprite with its pivot at (x, y), turned about the pivot and scaled about it; the drawing
// transform is reset afterwards.
void drawSpriteTurned(Game& game, std::string_view sheet, std::string_view key, double x, double y,
                      double angle, double scale = 1);

} // namespace nf
