// Small helpers the menu pages share: the screen, texts and fonts, sprite sizes, anchors,
// turned and scaled sprites, whole-number texts and the menu's random draws.
#pragma once

#include "platform/font_renderer.h"
#include "platform/sprite_renderer.h"

#include <optional>
#include <string>
#include <string_view>

namespace nf {

struct Game;
struct MenuPage;
struct MenuItem;

double screenWidth(const Game& game);
double screenHeight(const Game& game);

// The text of a key in a group ("" means "TEXTS_BASIC"); a text that is no key comes back as is.
std::string lookupText(const Game& game, std::string_view key, std::string_view group = "TEXTS_BASIC");
void useFont(Game& game, std::string_view font);
// The item's font, else the page's, else the default menu font.
std::string itemFont(const Game& game, const MenuPage& page, const MenuItem& item);
double fontLeading(Game& game, std::string_view font);

SpriteSize spriteSize(const Game& game, std::string_view key, std::string_view sheet = "");

// "" is an absent anchor.
std::optional<std::string_view> anchorOf(const std::string& anchor);
HAnchor hAnchorOf(const std::string& anchor, HAnchor absent);
VAnchor vAnchorOf(const std::string& anchor, VAnchor absent);

// A sprite with its pivot at (x, y), turned about the pivot and scaled about it; the drawing
// transform is reset afterwards.
void drawSpriteTurned(Game& game, std::string_view sheet, std::string_view key, double x, double y,
                      double angle, double scale = 1);

// A whole number as decimal text ("%d"): the fraction is dropped.
std::string wholeText(double value);

// Uniform in [0, 1), from the game's one generator.
double randomUnit(Game& game);

// The frozen level behind a panel: the background function of the pause and level-end panels.
void drawLevelBehind(Game& game, MenuPage& page);

// A point (x, y) plus the page's offsets.
double offsetX(const MenuPage& page, double x);
double offsetY(const MenuPage& page, double y);

} // namespace nf
