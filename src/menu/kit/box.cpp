// The nine-slice boxes and the named box sets.
#include "menu/kit/box.h"

#include "frame/game.h"
#include "menu/kit/layout.h"

#include <cmath>

namespace nf {

namespace {

// Draws boxes from nine named sprite slices around an inner rectangle and fills the shared table
// of box sets. drawBox turns the anchor into the rectangle's top-left corner, gives up if the
// whole box is off the screen, then lays edges and corners outside the rectangle and the centre or
// a colour inside it. Positions and sizes are floored just before drawing, so slices land on whole
// pixels. A set may leave slice names empty: such a slice measures zero and is skipped, which
// gives a partial box.
double fl(double v) {
    return std::floor(v);
}

// A channel left out counts as 1, so a colour that names only an alpha of 0.5 gives
// half-transparent white.
double component(const std::optional<double>& c) {
    return c.value_or(1);
}

} // namespace

// An anchor other than HCENTER or RIGHT, the empty one included, means that x is the left edge.
// With x 100 and w 40 the results are 80 for HCENTER, 60 for RIGHT and 100 otherwise.
double boxLeft(double x, double w, std::string_view hanchor) {
    if (hanchor == "HCENTER") {
        return x - w / 2;
    }
    if (hanchor == "RIGHT") {
        return x - w;
    }
    return x;
}

// Works as boxLeft does, with y growing downwards: y 200 and h 50 give 175 for VCENTER, 150 for
// BOTTOM and 200 otherwise.
double boxTop(double y, double h, std::string_view vanchor) {
    if (vanchor == "VCENTER") {
        return y - h / 2;
    }
    if (vanchor == "BOTTOM") {
        return y - h;
    }
    return y;
}

void drawBox(Game& game, const BoxSpriteSet& set, std::string_view sheet, double x, double y, double w,
             double h, std::string_view hanchor, std::string_view vanchor,
             const std::optional<FillColor>& color) {
    SpriteRenderer& sprites = *game.services.sprites;
    auto size = [&](const std::string& key) {
        return key.empty() ? SpriteSize{} : sprites.spriteSize(sheet, key);
    };
    // The border thickness comes from the four edge slices. Corner slices are not measured, so
    // their art has to match the edges it meets.
    const double T = size(set.topMiddle).height;
    const double B = size(set.bottomMiddle).height;
    const double Lw = size(set.left).width;
    const double Rw = size(set.right).width;
    const double left = boxLeft(x, w, hanchor);
    const double top = boxTop(y, h, vanchor);
    const double W = screenWidth(game);
    const double H = screenHeight(game);
    // The borders count too, so a box is drawn even if only its border reaches the screen. With
    // left -60, w 50 and Rw 10 the outer edge is at 0 and still passes.
    const bool onScreen =
        fl(left - Lw) <= W && fl(left + w + Rw) >= 0 && fl(top - T) <= H && fl(top + h + B) >= 0;
    if (!onScreen) {
        return;
    }
    // A stretched slice of no size draws nothing (a zero size would mean the sprite's own).
    auto stretched = [&](const std::string& key, double sx, double sy, double sw, double sh) {
        // The size is tested after flooring, since a width of 0.6 becomes 0 and would bring out
        // the sprite at its own size.
        if (!key.empty() && fl(sw) > 0 && fl(sh) > 0) {
            sprites.drawSprite(sheet, key, fl(sx), fl(sy), SpritePlacement::TopLeft, fl(sw), fl(sh));
        }
    };
    auto corner = [&](const std::string& key, double cx, double cy, SpritePlacement placement) {
        if (!key.empty()) {
            sprites.drawSprite(sheet, key, fl(cx), fl(cy), placement);
        }
    };
    // The edges stand outside the inner rectangle: with top 50, h 80 and T 12 the top edge starts
    // at 38 and the bottom edge at 130.
    stretched(set.topMiddle, left, top - T, w, T);
    stretched(set.bottomMiddle, left, top + h, w, B);
    stretched(set.left, left - Lw, top, Lw, h);
    stretched(set.right, left + w, top, Rw, h);
    // The placement names the sprite corner that is put on the point. The top-left slice touches
    // the rectangle with its bottom-right corner, so each corner grows outwards.
    corner(set.topLeft, left, top, SpritePlacement::BottomRight);
    corner(set.topRight, left + w, top, SpritePlacement::BottomLeft);
    corner(set.bottomLeft, left, top + h, SpritePlacement::TopRight);
    corner(set.bottomRight, left + w, top + h, SpritePlacement::TopLeft);
    if (color) {
        if (fl(w) > 0 && fl(h) > 0) {
            // The rectangle is given by its first and last pixel, hence the - 1: left 10 and w 50
            // fill columns 10 to 59.
            sprites.drawRect(fl(left), fl(top), fl(left + w - 1), fl(top + h - 1), component(color->red),
                             component(color->green), component(color->blue), component(color->alpha));
        }
    } else {
        stretched(set.center, left, top, w, h);
    }
}

// The names are assigned by position, row by row from the top and left to right within a row, so
// swapping two of them moves art to the wrong side.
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
    // Only the middle row is named, so nothing is drawn above or below the inner rectangle and the
    // three slices stretch to its height.
    boxes.achievementBoxSprites = {
        "", "", "", "ACHIEVEMENT_BG_LEFT", "ACHIEVEMENT_BG_MIDDLE", "ACHIEVEMENT_BG_RIGHT", "", "", ""};
    boxes.playBoxSprites = {
        "", "", "", "PLAY_BUTTON_BG_LEFT", "PLAY_BUTTON_BG_MIDDLE", "PLAY_BUTTON_BG_RIGHT", "", "", ""};
    boxes.scoreBox = {"SCORE_TOP_LEFT",    "SCORE_TOP_MIDDLE",    "SCORE_TOP_RIGHT",
                      "SCORE_LEFT",        "SCORE_CENTER",        "SCORE_RIGHT",
                      "SCORE_BOTTOM_LEFT", "SCORE_BOTTOM_MIDDLE", "SCORE_BOTTOM_RIGHT"};
}

} // namespace nf
