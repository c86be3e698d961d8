// The texts of menu pages: lookup by key, fonts, and the wrapping and measuring done when a
// page is prepared.
#pragma once

#include <string>
#include <string_view>

namespace nf {

struct Game;
struct MenuPage;
struct MenuItem;

// The text of a key in a group ("" means "TEXTS_BASIC"); a text that is no key comes back as is.
std::string lookupText(const Game& game, std::string_view key, std::string_view group = "TEXTS_BASIC");
void useFont(Game& game, std::string_view font);
// The item's font, else the page's, else the default menu font.
std::string itemFont(const Game& game, const MenuPage& page, const MenuItem& item);
double fontLeading(Game& game, std::string_view font);

// Wraps and measures the item's text; the only place texts are looked up.
void prepareTextItem(Game& game, MenuPage& page, MenuItem& item);

// A whole number as decimal text ("%d"): the fraction is dropped.
std::string wholeText(double value);

} // namespace nf
