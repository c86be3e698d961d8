// Page and item drawing.
#include "menu/kit/draw.h"

#include "frame/game.h"
#include "menu/kit/box.h"
#include "menu/kit/layout.h"
#include "menu/kit/text.h"

#include <cmath>

namespace nf {

namespace {

// Draws a page in layers from back to front: the page's own background function, the overlay, the
// background box or sprite, the items, then the title. Items run through one or two passes, with
// flags telling whether sprites, text or both are wanted, and drawMenuItem calls itself for
// children, placed relative to their parent. Item text is taken from item.lines, so it must have
// been split into lines beforehand; setting item.text alone shows nothing. The sprite transform is
// shared state, and code that sets one here resets it after drawing.
double fl(double v) {
    return std::floor(v);
}

void drawOverlay(Game& game, const MenuPage& page) {
    const BackgroundOverlay& overlay = page.backgroundOverlay;
    if (overlay.sprite.empty() || !overlay.visible) {
        return;
    }
    SpriteRenderer& sprites = *game.services.sprites;
    const double W = screenWidth(game);
    const double H = screenHeight(game);
    // DIM_BLOCK is a keyword and not a sprite: it darkens the screen with a black rectangle whose
    // alpha is the shade.
    if (overlay.sprite == "DIM_BLOCK") {
        if (overlay.shade > 0) {
            sprites.drawRect(0, 0, W, H, 0, 0, 0, overlay.shade);
        }
        return;
    }
    const SpriteSize size = sprites.spriteSize("", overlay.sprite);
    // Guards the divisions below against a sprite without size.
    if (size.width <= 0 || size.height <= 0) {
        return;
    }
    // The bound is inclusive so that a partly visible last row is covered: H 600 with tiles 256
    // high gives rows 0 to 2, reaching 768.
    for (int row = 0; row <= static_cast<int>(H / size.height); ++row) {
        for (int column = 0; column <= static_cast<int>(W / size.width); ++column) {
            sprites.drawSprite("", overlay.sprite, fl(column * size.width), fl(row * size.height));
        }
    }
}

void drawItemsPass(Game& game, MenuPage& page, bool drawSprites, bool drawText) {
    // Index and count include hidden items, so hiding one does not shift the default places of the
    // others.
    const std::size_t n = page.items.size();
    for (std::size_t i = 0; i < n; ++i) {
        MenuItem& item = page.items[i];
        if (!item.visible) {
            continue;
        }
        const double x = offsetX(page, item.x.value_or(defaultItemX(game)));
        const double y = offsetY(page, item.y.value_or(defaultItemY(game, i, n)));
        // An item's own draw function gets unrounded coordinates, where drawMenuItem gets floored
        // ones. It must also heed both flags, or it draws twice on a page with drawSpritesFirst.
        if (item.itemDrawFunction) {
            item.itemDrawFunction(game, page, item, x, y, drawSprites, drawText);
        } else {
            drawMenuItem(game, page, item, fl(x), fl(y), drawSprites, drawText);
        }
    }
}

} // namespace

void drawMenuPage(Game& game, MenuPage* page) {
    if (!page) {
        return;
    }
    SpriteRenderer& sprites = *game.services.sprites;
    // A transform left over from earlier drawing would otherwise move or scale the page.
    sprites.resetTransform();
    if (page->backgroundDrawFunction) {
        page->backgroundDrawFunction(game, *page);
    }
    drawOverlay(game, *page);
    drawMenuBackground(game, *page);
    drawMenuItems(game, *page);
    drawMenuTitle(game, *page);
    sprites.resetTransform();
}

void drawMenuBackground(Game& game, MenuPage& page) {
    // A box takes precedence; the background sprite is drawn only on a page without one.
    if (page.backgroundBox) {
        const BackgroundBox& box = *page.backgroundBox;
        drawBox(game, box.sprites, box.sheet, fl(offsetX(page, box.x)), fl(offsetY(page, box.y)),
                fl(box.width), fl(box.height), box.hanchor, box.vanchor, box.color);
    } else if (page.backgroundSprite) {
        const BackgroundSprite& s = *page.backgroundSprite;
        game.services.sprites->drawSprite("", s.name, offsetX(page, s.x), offsetY(page, s.y));
    }
}

void drawMenuItems(Game& game, MenuPage& page) {
    if (page.hooks.drawItems) {
        page.hooks.drawItems(game, page);
    } else {
        drawPageItems(game, page);
    }
}

void drawPageItems(Game& game, MenuPage& page) {
    // Two passes put text above the sprites of all items. In a single pass a later item's sprite
    // can cover an earlier item's text.
    if (page.drawSpritesFirst) {
        drawItemsPass(game, page, true, false);
        drawItemsPass(game, page, false, true);
    } else {
        drawItemsPass(game, page, true, true);
    }
}

void drawMenuItem(Game& game, MenuPage& page, MenuItem& item, double x, double y, bool drawSprites,
                  bool drawText) {
    // Tested here as well because children arrive without passing drawItemsPass. A hidden item
    // hides its children too.
    if (!item.visible) {
        return;
    }
    SpriteRenderer& sprites = *game.services.sprites;
    if (drawSprites) {
        if (!item.sprite.empty()) {
            if (item.isCompoSprite) {
                sprites.drawComposite(item.sprite, x, y);
            } else if (page.scale && page.xs && page.ys && *page.xs != 0 && *page.ys != 0) {
                // The transform scales positions along with the sprite, so they are divided by the
                // scale first: x 300 at scale 0.5 is passed as 600 and lands on 300. This is why a
                // scale of zero is ruled out above.
                DrawTransform t;
                t.sx = *page.xs;
                t.sy = *page.ys;
                sprites.setTransform(t);
                sprites.drawSprite(item.sheet, item.sprite, x / *page.xs, y / *page.ys);
                sprites.resetTransform();
            } else {
                sprites.drawSprite(item.sheet, item.sprite, x, y);
            }
        } else if (item.box) {
            drawBox(game, *item.box, item.sheet, x, y, fl(item.width.value_or(0)),
                    fl(item.height.value_or(0)), item.hanchor, item.vanchor, item.color);
        }
    }
    if (drawText && !item.lines.empty()) {
        useFont(game, item.font);
        FontRenderer& fonts = *game.services.fonts;
        const double L = fonts.leading();
        const double h = item.h.value_or(0);
        for (std::size_t k = 1; k <= item.lines.size(); ++k) {
            // Centres the lines as a block on y, provided h is the height of the whole block.
            // Three lines with a leading of 20 and h 60 land at y - 20, y and y + 20.
            const double lineY = y - h / 2 + L * (static_cast<double>(k) - 0.5);
            fonts.drawText(item.lines[k - 1], fl(x), fl(lineY), hAnchorOf(item.hanchor, HAnchor::HCenter),
                           vAnchorOf(item.vanchor, VAnchor::VCenter));
        }
    }
    for (MenuItem& child : item.children) {
        // x and y already hold the page's offset, so only the child's own offset is added. A child
        // without coordinates sits on its parent's point.
        drawMenuItem(game, page, child, x + child.x.value_or(0), y + child.y.value_or(0), drawSprites,
                     drawText);
    }
}

void drawMenuTitle(Game& game, MenuPage& page) {
    if (!page.title) {
        return;
    }
    const PageTitle& title = *page.title;
    FontRenderer& fonts = *game.services.fonts;
    double x = 0;
    double y = 0;
    // Only a text title gets a default place; a title with just a sprite and no coordinates starts
    // from 0, 0 before the page offset.
    if (!title.text.empty()) {
        x = screenWidth(game) / 2;
        y = 0.75 * (fonts.ascent() + fonts.descent());
    }
    x = offsetX(page, title.x.value_or(x));
    y = offsetY(page, title.y.value_or(y));
    game.services.sprites->resetTransform();
    if (!title.text.empty()) {
        useFont(game, title.font);
        fonts.drawText(lookupText(game, title.text), fl(x), fl(y), hAnchorOf(title.hanchor, HAnchor::HCenter),
                       vAnchorOf(title.vanchor, VAnchor::VCenter));
    }
    if (!title.sprite.empty()) {
        game.services.sprites->drawSprite("", title.sprite, fl(x), fl(y));
    }
}

void drawSpriteTurned(Game& game, std::string_view sheet, std::string_view key, double x, double y,
                      double angle, double scale) {
    SpriteRenderer& sprites = *game.services.sprites;
    // A sprite scaled to nothing has nothing to show, and the division by scale below needs a
    // value other than zero.
    if (scale == 0) {
        return;
    }
    const SpriteSize size = sprites.spriteSize(sheet, key);
    DrawTransform t;
    t.sx = scale;
    t.sy = scale;
    t.rotation = angle;
    // Turning about the sprite's own pivot keeps that point on (x, y) at every angle; another
    // centre would swing the sprite around.
    t.pivotX = size.pivotX;
    t.pivotY = size.pivotY;
    sprites.setTransform(t);
    // The transform scales positions too, so the point is given in unscaled pixels.
    sprites.drawSprite(sheet, key, x / scale, y / scale);
    sprites.resetTransform();
}

} // namespace nf
