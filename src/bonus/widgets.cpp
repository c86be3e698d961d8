// The bonus screens' pages and items.
#include "bonus/widgets.h"

#include "frame/game.h"
#include "menu/kit/layout.h"
#include "menu/kit/text.h"

#include <algorithm>
#include <cmath>

namespace nf {

// Implements pages made of named items, with hit tests and drawing for each kind. A Page keeps two
// records in step: items owns the objects by name, and order lists the names from back to front.
// storeItem lets an item fill its gaps from the page before taking it over; draw then walks order
// forwards while getClickedItem walks it backwards, so the item on top gets the click. An item
// tested by this plain box can't be hit until it has both a width and a height.
bool Item::checkBounds(Game&, double px, double py) {
    if (!w || !h) {
        return false;
    }
    return px >= x && px <= x + *w && py >= y && py <= y + *h;
}

SpriteItem::SpriteItem(std::string spriteKey, double px, double py) : sprite(std::move(spriteKey)) {
    x = px;
    y = py;
}

void SpriteItem::takeDefaults(Game& game, const Page& page) {
    // A sheet set on the item itself wins over the page's. This has to come before the size
    // lookup, which dereferences sheet.
    if (!sheet) {
        sheet = page.sheet;
    }
    if (renderState && useSpritePivot && !sprite.empty()) {
        const SpriteSize size = spriteSize(game, sprite, *sheet);
        // draw uses the stored pivot without looking the sprite up again, so after a change of
        // sprite the old turning point stays until these are set anew.
        pivotX = size.pivotX;
        pivotY = size.pivotY;
    }
}

bool SpriteItem::checkBounds(Game& game, double px, double py) {
    // A click area replaces the sprite's box entirely. It is in screen coordinates, so it doesn't
    // follow the item when x or y changes.
    if (clickArea) {
        return px >= clickArea->xLeft && px <= clickArea->xRight && py >= clickArea->yTop &&
               py <= clickArea->yBot;
    }
    // An item that never went through takeDefaults may have no sheet; one is stored for good so
    // that the dereference below is valid.
    if (!sheet) {
        sheet = "";
    }
    const SpriteSize size = spriteSize(game, sprite, *sheet);
    double left = x - size.pivotX;
    double right = left + size.width;
    double top = y - size.pivotY;
    double bottom = top + size.height;
    if (renderState) {
        // The box grows about the unscaled box, not about the turning point; the angle plays
        // no part.
        const double sx = scale.value_or(xs);
        const double sy = scale.value_or(ys);
        // Half of the growth goes to each side: a sprite 100 wide at scale 1.2 gains 10 left and
        // 10 right. A scale below 1 makes this negative and shrinks the box.
        const double growX = (size.width * sx - size.width) / 2;
        const double growY = (size.height * sy - size.height) / 2;
        left -= growX;
        right += growX;
        top -= growY;
        bottom += growY;
    }
    return px >= left && px <= right && py >= top && py <= bottom;
}

void SpriteItem::draw(Game& game) {
    SpriteRenderer& sprites = *game.services.sprites;
    // The conditional yields a temporary string, a copy when sheet is set; binding it to a const
    // reference keeps it alive to the end of the function.
    const std::string& sheetName = sheet ? *sheet : std::string();
    if (!renderState) {
        sprites.drawSprite(sheetName, sprite, x, y);
        return;
    }
    // The transform scales positions too, so dividing first cancels that out: x = 300 at xs = 1.5
    // is passed as 200 and lands on 300 again. The scales must not be 0 here.
    const double dx = xs == 1 ? x : x / xs;
    const double dy = ys == 1 ? y : y / ys;
    DrawTransform t;
    t.sx = xs;
    t.sy = ys;
    t.rotation = angle;
    t.pivotX = pivotX;
    t.pivotY = pivotY;
    sprites.setTransform(t);
    if (!drawToScreenSize) {
        // Rounded down before scaling, so an enlarged item moves in steps of its scale: at xs = 2,
        // x = 301 becomes 150 and is drawn at 300.
        sprites.drawSprite(sheetName, sprite, std::floor(dx), std::floor(dy));
    } else {
        const SpriteSize size = spriteSize(game, sprite, sheetName);
        const double W = screenWidth(game);
        const double H = screenHeight(game);
        const double w = size.width;
        const double h = size.height;
        // Three cases: a sprite covering the screen is drawn unstretched at its own point; one
        // wide enough but too low is enlarged in proportion; a narrower one is stretched to W by
        // H, whatever that does to its aspect.
        if (h >= H && w >= W) {
            sprites.drawSprite(sheetName, sprite, dx, dy);
        } else if (w >= W && h > 0) {
            // Stretched to the screen's height with its aspect kept; the left edge stays where
            // the screens have always had it.
            const double stretched = H * w / h;
            // A 1200 by 600 sprite on a 1024 by 768 screen gets a width of 768 * 1200 / 600 = 1536
            // and a left edge of (1200 - 1536) / 2 = -168.
            sprites.drawSprite(sheetName, sprite, (w - stretched) / 2, 0, SpritePlacement::TopLeft, stretched,
                               H);
        } else {
            sprites.drawSprite(sheetName, sprite, 0, 0, SpritePlacement::TopLeft, W, H);
        }
    }
    sprites.resetTransform();
}

void TextItem::takeDefaults(Game& game, const Page& page) {
    if (font.empty()) {
        font = !page.font.empty() ? page.font : game.frame.defaultMenuFont;
    }
}

void TextItem::draw(Game& game) {
    game.services.fonts->drawText(lookupText(game, text, group), x, y, hAnchorOf(hanchor, HAnchor::HCenter),
                                  vAnchorOf(vanchor, VAnchor::VCenter));
}

Page::Page(std::string pageName, std::string defaultSheet)
    : name(std::move(pageName)), sheet(std::move(defaultSheet)) {}

void Page::setItemDefaults(Game& game, Item& item) const {
    item.takeDefaults(game, *this);
}

// Takes ownership of the item. If before names nothing in the page, the result is false, the item
// is destroyed and the page stays unchanged; an empty before puts the item on top.
bool Page::storeItem(Game& game, const std::string& itemName, std::unique_ptr<Item> item,
                     std::string_view before) {
    setItemDefaults(game, *item);
    auto at = order.end();
    if (!before.empty()) {
        at = std::find(order.begin(), order.end(), before);
        if (at == order.end()) {
            return false;
        }
    }
    // Kept as an index because the erase and insert below invalidate iterators.
    const std::size_t place = static_cast<std::size_t>(at - order.begin());
    // A name given twice keeps one place in the draw order.
    if (auto old = std::find(order.begin(), order.end(), itemName); old != order.end()) {
        const std::size_t oldPlace = static_cast<std::size_t>(old - order.begin());
        order.erase(old);
        // Erasing an earlier entry shifts the target down by one. In a, b, c, d, storing a again
        // before d has place 3 and oldPlace 0, so it goes in at 2 and gives b, c, a, d.
        order.insert(order.begin() + static_cast<long>(oldPlace < place ? place - 1 : place), itemName);
    } else {
        order.insert(order.begin() + static_cast<long>(place), itemName);
    }
    // An earlier item of this name is destroyed here, so raw pointers to it must not be used
    // afterwards.
    items[itemName] = std::move(item);
    return true;
}

void Page::removeItem(std::string_view itemName) {
    std::erase(order, itemName);
    if (auto it = items.find(itemName); it != items.end()) {
        items.erase(it);
    }
}

std::optional<int> Page::getIndexOfItem(std::string_view itemName) const {
    auto it = std::find(order.begin(), order.end(), itemName);
    if (it == order.end()) {
        return std::nullopt;
    }
    // Positions count from 1, so the backmost item is 1.
    return static_cast<int>(it - order.begin()) + 1;
}

std::optional<std::vector<std::string>> Page::getActivatedItems(Game& game) const {
    std::vector<std::string> names;
    for (const Touch& touch : game.services.input->touches()) {
        // Walks the map, not the draw order, so one touch on overlapping items reports them all
        // and the sequence of names says nothing about which is on top.
        for (const auto& [itemName, item] : items) {
            if (!item->visible || !item->selectable || !item->checkBounds(game, touch.x, touch.y)) {
                continue;
            }
            if (names.empty() || names.front() != itemName) {
                names.push_back(itemName);
            }
        }
    }
    // No hit is reported as an absent value, never as an empty list.
    if (names.empty()) {
        return std::nullopt;
    }
    return names;
}

Item* Page::getClickedItem(Game& game) const {
    const InputState& input = *game.services.input;
    const bool pressed = input.pressed("LBUTTON");
    const bool released = input.released("LBUTTON");
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        Item* candidate = item(*it);
        if (!candidate || !candidate->visible || !candidate->selectable) {
            continue;
        }
        // Each item waits for its own edge of the button. One that doesn't react to the current
        // edge is passed over, and an item beneath it can still take the click.
        if (!(candidate->activateOnRelease ? released : pressed)) {
            continue;
        }
        if (candidate->checkBounds(game, input.cursorX(), input.cursorY())) {
            return candidate;
        }
    }
    return nullptr;
}

void Page::draw(Game& game) const {
    for (const std::string& itemName : order) {
        Item* it = item(itemName);
        if (it && it->visible) {
            it->draw(game);
        }
    }
}

// Gives null for an unknown name. The page keeps ownership, so the pointer is good only until the
// item is removed or replaced.
Item* Page::item(std::string_view itemName) const {
    auto it = items.find(itemName);
    return it == items.end() ? nullptr : it->second.get();
}

} // namespace nf
