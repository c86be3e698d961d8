// Page drawing, text layout and the nine-slice boxes.
#include "menu/menu_draw.h"

#include "frame/game.h"
#include "menu/level_selection.h"
#include "menu/menu_support.h"

#include <cmath>

namespace nf {

namespace {

// Draws a menu page in layers from back to front: its own background function, the overlay, the
// background box or sprite, the items and the title. Text takes two steps: prepareTextItem wraps
// it and stores the lines, height and font in the item, and drawMenuItem later prints what was
// stored, so a changed text must be prepared again before it shows. Boxes are put together by
// drawBox from the sprite sets that createPopupBoxSpriteTables fills in. Many coordinates are
// floored just before drawing, which keeps them on whole units.
double fl(double v) {
    return std::floor(v);
}

// A colour part that is left out counts as 1, so a fill that sets only red to 0 still has full
// green, blue and alpha.
double component(const std::optional<double>& c) {
    return c.value_or(1);
}

// Covers the screen behind the page's items. The name DIM_BLOCK is not looked up as a sprite but
// draws a black rectangle with shade as its alpha; other names are tiled from the top left corner.
void drawOverlay(Game& game, const MenuPage& page) {
    const BackgroundOverlay& overlay = page.backgroundOverlay;
    if (overlay.sprite.empty() || !overlay.visible) {
        return;
    }
    SpriteRenderer& sprites = *game.services.sprites;
    const double W = screenWidth(game);
    const double H = screenHeight(game);
    if (overlay.sprite == "DIM_BLOCK") {
        if (overlay.shade > 0) {
            sprites.drawRect(0, 0, W, H, 0, 0, 0, overlay.shade);
        }
        return;
    }
    const SpriteSize size = sprites.spriteSize("", overlay.sprite);
    // A sprite without a size would divide by zero in the loops below.
    if (size.width <= 0 || size.height <= 0) {
        return;
    }
    // The <= adds the partly visible last row and column. With H = 600 and tiles 256 high, rows 0,
    // 1 and 2 cover 768.
    for (int row = 0; row <= static_cast<int>(H / size.height); ++row) {
        for (int column = 0; column <= static_cast<int>(W / size.width); ++column) {
            sprites.drawSprite("", overlay.sprite, fl(column * size.width), fl(row * size.height));
        }
    }
}

// The star glow behind the egg of the golden-egg popups.
void drawGoldenEggPopupGlow(Game& game, MenuPage& page) {
    // Tells the two popups by address, so other pages leave at once. The glow waits for the first
    // item to show, and on the star page for the second as well. It turns with the first item's
    // angle.
    MenuState& menu = game.menu;
    const bool egg = &page == &menu.goldenEggAchievedPage;
    const bool star = &page == &menu.goldenEggStarAchievedPage;
    if (!egg && !star) {
        return;
    }
    if (page.items.empty() || !page.items[0].visible) {
        return;
    }
    if (star && (page.items.size() < 2 || !page.items[1].visible)) {
        return;
    }
    const MenuItem& first = page.items[0];
    drawSpriteTurned(game, "", "GOLDEN_EGG_STAR_EFFECT", first.x.value_or(0), first.y.value_or(0),
                     first.angle);
}

// Draws the visible items in list order. Hidden ones still count towards n, so the default spacing
// of the others does not shift when one is hidden. An item's own draw function gets the position
// before flooring.
void drawItemsPass(Game& game, MenuPage& page, bool drawSprites, bool drawText) {
    const std::size_t n = page.items.size();
    for (std::size_t i = 0; i < n; ++i) {
        MenuItem& item = page.items[i];
        if (!item.visible) {
            continue;
        }
        const double x = offsetX(page, item.x.value_or(defaultItemX(game)));
        const double y = offsetY(page, item.y.value_or(defaultItemY(game, i, n)));
        if (item.itemDrawFunction) {
            item.itemDrawFunction(game, page, item, x, y, drawSprites, drawText);
        } else {
            drawMenuItem(game, page, item, fl(x), fl(y), drawSprites, drawText);
        }
    }
}

} // namespace

double defaultItemX(const Game& game) {
    return screenWidth(game) / 2;
}

// Spreads the items evenly with equal gaps at top and bottom: three items on a height of 600 come
// to 150, 300 and 450.
double defaultItemY(const Game& game, std::size_t index, std::size_t count) {
    return screenHeight(game) / static_cast<double>(count + 1) * static_cast<double>(index + 1);
}

// The transform is reset before and after, so a scale left by earlier drawing does not reach this
// page and one set by the page does not leak out. A null page draws nothing.
void drawMenuPage(Game& game, MenuPage* page) {
    if (!page) {
        return;
    }
    SpriteRenderer& sprites = *game.services.sprites;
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

// The box takes precedence; the sprite is drawn only on a page without one.
void drawMenuBackground(Game& game, MenuPage& page) {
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
    // The strip has its own drawing, which culls items off screen and adds the badges.
    if (&page == &game.menu.levelSelectionPagesPackH) {
        drawLevelSelectionGlows(game, page);
        drawLevelSelectionItems(game, page);
        return;
    }
    drawGoldenEggPopupGlow(game, page);
    // Two passes put all the texts above all the sprites. In a single pass, a later item's sprite
    // can cover an earlier item's text.
    if (page.drawSpritesFirst) {
        drawItemsPass(game, page, true, false);
        drawItemsPass(game, page, false, true);
    } else {
        drawItemsPass(game, page, true, true);
    }
}

// Draws an item and then its children, whose positions are relative to the parent. Hiding the
// parent hides them too. A sprite takes precedence over a box.
void drawMenuItem(Game& game, MenuPage& page, MenuItem& item, double x, double y, bool drawSprites,
                  bool drawText) {
    if (!item.visible) {
        return;
    }
    SpriteRenderer& sprites = *game.services.sprites;
    if (drawSprites) {
        if (!item.sprite.empty()) {
            if (item.isCompoSprite) {
                // The transform scales positions as well as sizes, so x and y are divided first:
                // with a scale of 0.5, x = 300 is passed as 600 and lands on 300 again. A zero
                // scale is left out because of this division.
                sprites.drawComposite(item.sprite, x, y);
            } else if (page.scale && page.xs && page.ys && *page.xs != 0 && *page.ys != 0) {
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
        // The font has to be set before its leading is read.
        useFont(game, item.font);
        FontRenderer& fonts = *game.services.fonts;
        const double L = fonts.leading();
        const double h = item.h.value_or(0);
        for (std::size_t k = 1; k <= item.lines.size(); ++k) {
            // Gives the middle of line k with the block centred on y. Three lines with a leading
            // of 20 and h = 60 around y = 100 fall at 80, 100 and 120.
            const double lineY = y - h / 2 + L * (static_cast<double>(k) - 0.5);
            fonts.drawText(item.lines[k - 1], fl(x), fl(lineY), hAnchorOf(item.hanchor, HAnchor::HCenter),
                           vAnchorOf(item.vanchor, VAnchor::VCenter));
        }
    }
    for (MenuItem& child : item.children) {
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
    // Only a title with text gets the centred default place near the top; one with just a sprite
    // starts from 0, 0. Coordinates set on the title replace either default.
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

// Wraps the item's text to its box width, or to the screen width when none is set. An item without
// text is left untouched, including any old lines. The chosen font is written into the item, so
// that drawing uses the one the text was measured with.
void prepareTextItem(Game& game, MenuPage& page, MenuItem& item) {
    if (!item.text) {
        return;
    }
    const double width = item.textBoxSize.value_or(screenWidth(game));
    const std::string group = item.group.empty() ? "TEXTS_BASIC" : item.group;
    // An item's own font comes first, then the page's, then the game's default.
    if (item.font.empty()) {
        item.font = page.font.empty() ? game.frame.defaultMenuFont : page.font;
    }
    useFont(game, item.font);
    const FontRenderer& fonts = *game.services.fonts;
    WrappedText wrapped = fonts.wrap(lookupText(game, *item.text, group), width);
    // Height and width are taken here because the lines are moved out of the result just below.
    item.h = static_cast<double>(wrapped.lines.size()) * fonts.leading();
    item.w = wrapped.width;
    item.lines = std::move(wrapped.lines);
}

// Turns an anchor position into the left edge. For x = 500 and w = 200, HCENTER gives 400, RIGHT
// gives 300 and anything else leaves 500.
double boxLeft(double x, double w, std::string_view hanchor) {
    if (hanchor == "HCENTER") {
        return x - w / 2;
    }
    if (hanchor == "RIGHT") {
        return x - w;
    }
    return x;
}

// The same for the top edge: for y = 300 and h = 100, VCENTER gives 250, BOTTOM gives 200 and
// anything else leaves 300.
double boxTop(double y, double h, std::string_view vanchor) {
    if (vanchor == "VCENTER") {
        return y - h / 2;
    }
    if (vanchor == "BOTTOM") {
        return y - h;
    }
    return y;
}

// Here w and h are the size of the inside; the borders and corners are added around it, so the box
// covers more than w by h. Missing pieces have empty keys, count as having no size and are
// skipped.
void drawBox(Game& game, const BoxSpriteSet& set, std::string_view sheet, double x, double y, double w,
             double h, std::string_view hanchor, std::string_view vanchor,
             const std::optional<FillColor>& color) {
    SpriteRenderer& sprites = *game.services.sprites;
    auto size = [&](const std::string& key) {
        return key.empty() ? SpriteSize{} : sprites.spriteSize(sheet, key);
    };
    // Border thickness comes from the middle and side pieces, so the corners play no part in the
    // on-screen test below.
    const double T = size(set.topMiddle).height;
    const double B = size(set.bottomMiddle).height;
    const double Lw = size(set.left).width;
    const double Rw = size(set.right).width;
    const double left = boxLeft(x, w, hanchor);
    const double top = boxTop(y, h, vanchor);
    const double W = screenWidth(game);
    const double H = screenHeight(game);
    const bool onScreen =
        fl(left - Lw) <= W && fl(left + w + Rw) >= 0 && fl(top - T) <= H && fl(top + h + B) >= 0;
    if (!onScreen) {
        return;
    }
    // A stretched slice of no size draws nothing (a zero size would mean the sprite's own).
    auto stretched = [&](const std::string& key, double sx, double sy, double sw, double sh) {
        if (!key.empty() && fl(sw) > 0 && fl(sh) > 0) {
            sprites.drawSprite(sheet, key, fl(sx), fl(sy), SpritePlacement::TopLeft, fl(sw), fl(sh));
        }
    };
    auto corner = [&](const std::string& key, double cx, double cy, SpritePlacement placement) {
        if (!key.empty()) {
            sprites.drawSprite(sheet, key, fl(cx), fl(cy), placement);
        }
    };
    stretched(set.topMiddle, left, top - T, w, T);
    stretched(set.bottomMiddle, left, top + h, w, B);
    stretched(set.left, left - Lw, top, Lw, h);
    stretched(set.right, left + w, top, Rw, h);
    // The placement names the corner of the sprite that sits on the given point, so the top left
    // piece hangs outwards by its bottom right corner.
    corner(set.topLeft, left, top, SpritePlacement::BottomRight);
    corner(set.topRight, left + w, top, SpritePlacement::BottomLeft);
    corner(set.bottomLeft, left, top + h, SpritePlacement::TopRight);
    corner(set.bottomRight, left + w, top + h, SpritePlacement::TopLeft);
    if (color) {
        if (fl(w) > 0 && fl(h) > 0) {
            // The rectangle is given by its two corners, hence the - 1: left = 100 and w = 50 fill
            // 100 to 149. The fill takes the place of the centre sprite.
            sprites.drawRect(fl(left), fl(top), fl(left + w - 1), fl(top + h - 1), component(color->red),
                             component(color->green), component(color->blue), component(color->alpha));
        }
    } else {
        stretched(set.center, left, top, w, h);
    }
}

// Each set lists its nine keys by position, row by row from top left to bottom right, so the order
// has to match the fields of BoxSpriteSet. An empty key leaves that piece out when the box is
// drawn.
void createPopupBoxSpriteTables(Game& game) {
    BoxSpriteTables& boxes = game.menu.boxes;
    boxes.popupBoxSprites = {"POPUP_TOP_LEFT",    "POPUP_TOP_MIDDLE",    "POPUP_TOP_RIGHT",
                             "POPUP_LEFT",        "POPUP_CENTER",        "POPUP_RIGHT",
                             "POPUP_BOTTOM_LEFT", "POPUP_BOTTOM_MIDDLE", "POPUP_BOTTOM_RIGHT"};
    // Open at the bottom: a tab that stands on another box.
    boxes.completeBoxSprites = {"COMPLETE_TOP_LEFT",
                                "COMPLETE_TOP_MIDDLE",
                                "COMPLETE_TOP_RIGHT",
                                "COMPLETE_LEFT",
                                "COMPLETE_CENTER",
                                "COMPLETE_RIGHT",
                                "",
                                "",
                                ""};
    boxes.whiteBoxSprites = {"WHITE_TOP_LEFT",    "WHITE_TOP_MIDDLE",    "WHITE_TOP_RIGHT",
                             "WHITE_LEFT",        "WHITE_CENTER",        "WHITE_RIGHT",
                             "WHITE_BOTTOM_LEFT", "WHITE_BOTTOM_MIDDLE", "WHITE_BOTTOM_RIGHT"};
    boxes.tutorialBoxSprites = {"TUTORIAL_TOP_LEFT",    "TUTORIAL_TOP_MIDDLE",    "TUTORIAL_TOP_RIGHT",
                                "TUTORIAL_LEFT",        "TUTORIAL_CENTER",        "TUTORIAL_RIGHT",
                                "TUTORIAL_BOTTOM_LEFT", "TUTORIAL_BOTTOM_MIDDLE", "TUTORIAL_BOTTOM_RIGHT"};
    // Only the middle row is given, so the box has no borders above or below, and its end pieces
    // stretch to the inner height.
    boxes.achievementBoxSprites = {
        "", "", "", "ACHIEVEMENT_BG_LEFT", "ACHIEVEMENT_BG_MIDDLE", "ACHIEVEMENT_BG_RIGHT", "", "", ""};
    boxes.playBoxSprites = {
        "", "", "", "PLAY_BUTTON_BG_LEFT", "PLAY_BUTTON_BG_MIDDLE", "PLAY_BUTTON_BG_RIGHT", "", "", ""};
    boxes.scoreBox = {"SCORE_TOP_LEFT",    "SCORE_TOP_MIDDLE",    "SCORE_TOP_RIGHT",
                      "SCORE_LEFT",        "SCORE_CENTER",        "SCORE_RIGHT",
                      "SCORE_BOTTOM_LEFT", "SCORE_BOTTOM_MIDDLE", "SCORE_BOTTOM_RIGHT"};
}

} // namespace nf
