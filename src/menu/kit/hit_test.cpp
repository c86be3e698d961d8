// The hit test of page items.
#include "menu/kit/hit_test.h"

#include "base/geometry.h"
#include "frame/game.h"
#include "frame/hit_tests.h"
#include "menu/kit/box.h"
#include "menu/kit/layout.h"
#include "menu/kit/page.h"
#include "menu/kit/text.h"

#include <cmath>

namespace nf {

namespace {

// Finds the page item that a mouse press or release chooses. chooseItem filters items by state and
// button event, hitPoint gives the point each one is drawn from, and isHit tries the item's shapes
// around that point until one contains the pointer. Distance to the item's point, not to its edge,
// then decides between overlapping hits. The starting distance is also a limit: an item hit from
// 10000 or farther away is not chosen.
constexpr double kNoItemDistance = 10000;

struct ItemPoint {
    double x = 0;
    double y = 0;
};

// For a text it also switches to the item's font, so it must run before isHit, whose text test
// takes the shared font renderer. Only texts fall back to the default column; other items without
// a point count as being at 0, 0 plus the page offsets.
ItemPoint hitPoint(Game& game, const MenuPage& page, const MenuItem& item, std::size_t index) {
    const std::size_t n = page.items.size();
    if (item.text) {
        useFont(game, itemFont(game, page, item));
        return {offsetX(page, item.x.value_or(defaultItemX(game))),
                offsetY(page, item.y.value_or(defaultItemY(game, index, n)))};
    }
    return {offsetX(page, item.x.value_or(0)), offsetY(page, item.y.value_or(0))};
}

bool isHit(Game& game, const MenuItem& item, ItemPoint p, double px, double py) {
    if (item.text && checkTextBounds(*game.services.texts, *game.services.fonts, "TEXTS_BASIC", *item.text,
                                     anchorOf(item.hanchor), anchorOf(item.vanchor), p.x, p.y, px, py)) {
        return true;
    }
    if (!item.sprite.empty() &&
        checkSpriteBounds(*game.services.sprites, "", item.sprite, p.x, p.y, px, py)) {
        return true;
    }
    // Runs for texts too, because prepareTextItem stores their wrapped size in w and h.
    if (item.w && item.h && checkBounds(p.x, p.y, *item.w, *item.h, px, py)) {
        return true;
    }
    if (item.box && item.width && item.height) {
        // Where the drawing puts the box: point and size rounded down.
        const double w = std::floor(*item.width);
        const double h = std::floor(*item.height);
        const double left = boxLeft(std::floor(p.x), w, item.hanchor);
        const double top = boxTop(std::floor(p.y), h, item.vanchor);
        if (checkBounds(left, top, w, h, px, py)) {
            return true;
        }
    }
    return false;
}

} // namespace

std::optional<std::size_t> chooseItem(Game& game, MenuPage& page) {
    const InputState& input = *game.services.input;
    const bool pressed = input.pressed("LBUTTON");
    const bool released = input.released("LBUTTON");
    const double px = input.cursorX();
    const double py = input.cursorY();
    double best = kNoItemDistance;
    std::optional<std::size_t> chosen;
    // Backwards, and only a strictly nearer item wins: of two at one distance the later one.
    for (std::size_t i = page.items.size(); i-- > 0;) {
        const MenuItem& item = page.items[i];
        if (!item.visible || !item.selectable) {
            continue;
        }
        if (item.activateOnRelease ? !released : !pressed) {
            continue;
        }
        const ItemPoint p = hitPoint(game, page, item, i);
        // An item with disableSelection is skipped even when hit, so it does not block one beneath
        // it.
        if (!isHit(game, item, p, px, py) || item.disableSelection) {
            continue;
        }
        const double d = distance(p.x, p.y, px, py);
        if (d < best) {
            best = d;
            chosen = i;
        }
    }
    return chosen;
}

} // namespace nf
