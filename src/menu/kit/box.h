// The stretchable nine-slice boxes of panels and buttons, and the named box sets several pages
// share.
#pragma once

#include "menu/kit/page.h"

#include <optional>
#include <string_view>

namespace nf {

struct Game;

struct BoxSpriteTables {
    BoxSpriteSet popupBoxSprites;
    BoxSpriteSet completeBoxSprites;
    BoxSpriteSet whiteBoxSprites;
    BoxSpriteSet tutorialBoxSprites;
    BoxSpriteSet achievementBoxSprites;
    BoxSpriteSet playBoxSprites;
    BoxSpriteSet scoreBox;
};

// A nine-slice box around the inner rectangle of size w x h anchored at (x, y); the colour,
// when given, fills the inner rectangle in place of the centre slice.
void drawBox(Game& game, const BoxSpriteSet& sprites, std::string_view sheet, double x, double y, double w,
             double h, std::string_view hanchor, std::string_view vanchor,
             const std::optional<FillColor>& color = std::nullopt);
// The inner rectangle's top-left corner of a box anchored at (x, y).
double boxLeft(double x, double w, std::string_view hanchor);
double boxTop(double y, double h, std::string_view vanchor);

void createPopupBoxSpriteTables(Game& game);

} // namespace nf
