// Text lookup, fonts and the text layout of menu items.
#include "menu/kit/text.h"

#include "frame/frame_loop.h"
#include "frame/game.h"
#include "menu/kit/layout.h"
#include "menu/kit/page.h"

#include <cmath>
#include <utility>

namespace nf {

// Looks up, wraps and measures menu texts and picks their fonts. The current font is shared state:
// useFont changes it and nothing here restores it, so measuring must directly follow the switch to
// the right font.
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

void prepareTextItem(Game& game, MenuPage& page, MenuItem& item) {
    if (!item.text) {
        return;
    }
    const double width = item.textBoxSize.value_or(screenWidth(game));
    const std::string group = item.group.empty() ? "TEXTS_BASIC" : item.group;
    // The chosen font is stored in the item, so a later change of the page's font no longer
    // reaches it.
    if (item.font.empty()) {
        item.font = page.font.empty() ? game.frame.defaultMenuFont : page.font;
    }
    useFont(game, item.font);
    const FontRenderer& fonts = *game.services.fonts;
    WrappedText wrapped = fonts.wrap(lookupText(game, *item.text, group), width);
    // Height counts full leadings: three lines at a leading of 20 give 60.
    item.h = static_cast<double>(wrapped.lines.size()) * fonts.leading();
    item.w = wrapped.width;
    item.lines = std::move(wrapped.lines);
}

// Truncates towards zero, so 99.9 gives "99" and -3.7 gives "-3"; infinities and NaN give "0".
std::string wholeText(double value) {
    if (!std::isfinite(value)) {
        return "0";
    }
    return std::to_string(static_cast<long long>(std::trunc(value)));
}

} // namespace nf
