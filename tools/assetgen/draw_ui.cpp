// Menus and HUD: round buttons with symbols, nine-slice panels, stars and feathers, score badges,
// level tiles, achievement icons, labels and the editor's status tags.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "art.h"
#include "recipes.h"

namespace nf::assetgen {

namespace {

// The colour is passed as one number in the form 0xRRGGBB. It travels through the numeric
// parameters, and 24 bits fit there without loss.
Rgb colorParam(const Canvas& c, std::string_view key, std::uint32_t fallback) {
    return hex(static_cast<std::uint32_t>(c.params.num(key, fallback)));
}

// A symbol: white, with a dark rim drawn outside it.
void symbol(cairo_t* cr, const PathFn& path, double rim, Rgb fill = hex(palette::white)) {
    // The rim is stroked at twice its width and the fill then covers the inner half: a rim of 1.5
    // is a stroke of 3, of which 1.5 remains outside the shape. This way the symbol keeps its full
    // size however thick the rim is.
    cairo_new_path(cr);
    path();
    setColor(cr, hex(palette::outline));
    cairo_set_line_width(cr, rim * 2);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke_preserve(cr);
    setColor(cr, fill);
    cairo_fill(cr);
}

// A stroked symbol (arcs, check marks): dark wide stroke under a white one.
void strokeSymbol(cairo_t* cr, const PathFn& path, double width, Rgb color = hex(palette::white)) {
    // The dark line is 1.6 wider, which leaves 0.8 showing on each side. The path is built twice
    // because cairo_stroke clears it, so the callback must add the same points each time.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_new_path(cr);
    path();
    setColor(cr, hex(palette::outline));
    cairo_set_line_width(cr, width + 1.6);
    cairo_stroke(cr);
    cairo_new_path(cr);
    path();
    setColor(cr, color);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
}

// s is the nominal size of the symbol, centred on (cx, cy); the cone takes the left half and the
// sound waves the right.
void speaker(cairo_t* cr, double cx, double cy, double s, double rim) {
    symbol(
        cr,
        [&] {
            cairo_move_to(cr, cx - s * 0.45, cy - s * 0.18);
            cairo_line_to(cr, cx - s * 0.22, cy - s * 0.18);
            cairo_line_to(cr, cx + s * 0.05, cy - s * 0.42);
            cairo_line_to(cr, cx + s * 0.05, cy + s * 0.42);
            cairo_line_to(cr, cx - s * 0.22, cy + s * 0.18);
            cairo_line_to(cr, cx - s * 0.45, cy + s * 0.18);
            cairo_close_path(cr);
        },
        rim);
    for (int i = 0; i < 2; ++i) {
        // Two waves around the mouth of the cone, with radii of 0.22s and 0.42s. Each is a
        // separate stroke; as one path, a line would join the end of the first arc to the start of
        // the second.
        strokeSymbol(
            cr, [&] { cairo_arc(cr, cx + s * 0.05, cy, s * (0.22 + i * 0.2), -0.8, 0.8); }, s * 0.09);
    }
}

void gear(cairo_t* cr, double cx, double cy, double s, double rim) {
    symbol(
        cr,
        [&] {
            const int teeth = 8;
            // Sixteen sectors of 22.5 degrees, alternating between the tooth radius 0.48s and the
            // gap radius 0.36s. cairo_arc first draws a line from the current point to its own
            // start, and those short lines form the sides of the teeth.
            for (int i = 0; i < teeth * 2; ++i) {
                const double a0 = i * kPi / teeth, a1 = (i + 1) * kPi / teeth;
                const double r = (i % 2 == 0) ? s * 0.48 : s * 0.36;
                if (i == 0) {
                    cairo_move_to(cr, cx + r * std::cos(a0), cy + r * std::sin(a0));
                }
                cairo_arc(cr, cx, cy, r, a0, a1);
            }
            cairo_close_path(cr);
            cairo_new_sub_path(cr);
            // Running the inner circle the other way makes it a hole under cairo's default winding
            // rule. The new sub-path before it prevents a line from the rim to the hole.
            cairo_arc_negative(cr, cx, cy, s * 0.15, 2 * kPi, 0);
        },
        rim);
}

// Draws one symbol by name, about 0.45s to each side of the centre. An unknown name draws nothing
// and reports nothing; buttonRecipe relies on this with its default "none".
void drawIcon(cairo_t* cr, const std::string& icon, double cx, double cy, double s) {
    // Small icons keep a rim that can still be seen: s = 10 would give 0.6 and gets 0.7, while s =
    // 30 gives 1.8.
    const double rim = std::max(0.7, s * 0.06);
    if (icon == "play") {
        symbol(
            cr,
            [&] {
                cairo_move_to(cr, cx - s * 0.28, cy - s * 0.38);
                cairo_line_to(cr, cx + s * 0.42, cy);
                cairo_line_to(cr, cx - s * 0.28, cy + s * 0.38);
                cairo_close_path(cr);
            },
            rim);
    } else if (icon == "pause") {
        symbol(
            cr,
            [&] {
                roundedRect(cr, cx - s * 0.32, cy - s * 0.36, s * 0.22, s * 0.72, s * 0.05);
                roundedRect(cr, cx + s * 0.1, cy - s * 0.36, s * 0.22, s * 0.72, s * 0.05);
            },
            rim);
    } else if (icon == "menu") {
        symbol(
            cr,
            [&] {
                for (int i = 0; i < 2; ++i) {
                    for (int j = 0; j < 2; ++j) {
                        // Tiles of 0.32s at a spacing of 0.4s leave gaps of 0.08s, and the block
                        // runs from -0.36s to 0.36s, so it is centred.
                        roundedRect(cr, cx - s * 0.36 + i * s * 0.4, cy - s * 0.36 + j * s * 0.4, s * 0.32,
                                    s * 0.32, s * 0.06);
                    }
                }
            },
            rim);
    } else if (icon == "restart") {
        // The arc goes clockwise from -54 to 243 degrees and leaves a gap of 63 degrees for the
        // arrowhead.
        strokeSymbol(
            cr, [&] { cairo_arc(cr, cx, cy, s * 0.3, -kPi * 0.3, kPi * 1.35); }, s * 0.14);
        symbol(
            cr,
            [&] {
                // The same angle at which the arc above starts, so the arrowhead sits on that end
                // of the ring. If one changes, the other has to follow. For s = 20 the point is
                // about 3.5 right of and 4.9 above the centre.
                const double a = -kPi * 0.3;
                const double x = cx + s * 0.3 * std::cos(a), y = cy + s * 0.3 * std::sin(a);
                cairo_move_to(cr, x + s * 0.18, y - s * 0.05);
                cairo_line_to(cr, x - s * 0.05, y + s * 0.2);
                cairo_line_to(cr, x - s * 0.1, y - s * 0.2);
                cairo_close_path(cr);
            },
            rim);
    } else if (icon == "next") {
        symbol(
            cr,
            [&] {
                // The two triangles overlap slightly, from -0.05s to 0.1s. Both run in the same
                // direction, so the overlap stays filled and they read as one shape with a single
                // rim.
                cairo_move_to(cr, cx - s * 0.4, cy - s * 0.32);
                cairo_line_to(cr, cx + s * 0.1, cy);
                cairo_line_to(cr, cx - s * 0.4, cy + s * 0.32);
                cairo_close_path(cr);
                cairo_move_to(cr, cx - s * 0.05, cy - s * 0.32);
                cairo_line_to(cr, cx + s * 0.45, cy);
                cairo_line_to(cr, cx - s * 0.05, cy + s * 0.32);
                cairo_close_path(cr);
            },
            rim);
    } else if (icon == "film") {
        symbol(
            cr, [&] { roundedRect(cr, cx - s * 0.42, cy - s * 0.3, s * 0.84, s * 0.6, s * 0.06); }, rim);
        for (int i = 0; i < 4; ++i) {
            for (int e = -1; e <= 1; e += 2) {
                flat(
                    cr,
                    [&] {
                        // Four holes along each long edge, with e picking the upper or lower row.
                        // For s = 100 they start at -36, -15, 6 and 27 and are 10 wide, inside a
                        // frame that reaches 42 to each side.
                        cairo_rectangle(cr, cx - s * 0.36 + i * s * 0.21, cy + e * s * 0.24 - s * 0.035,
                                        s * 0.1, s * 0.07);
                    },
                    hex(palette::outline), 0);
            }
        }
        flat(
            cr,
            [&] {
                cairo_move_to(cr, cx - s * 0.1, cy - s * 0.14);
                cairo_line_to(cr, cx + s * 0.16, cy);
                cairo_line_to(cr, cx - s * 0.1, cy + s * 0.14);
                cairo_close_path(cr);
            },
            hex(0xd8283a), 0);
    } else if (icon == "ok") {
        strokeSymbol(
            cr,
            [&] {
                cairo_move_to(cr, cx - s * 0.32, cy + s * 0.02);
                cairo_line_to(cr, cx - s * 0.08, cy + s * 0.26);
                cairo_line_to(cr, cx + s * 0.36, cy - s * 0.26);
            },
            s * 0.16);
    } else if (icon == "sound") {
        speaker(cr, cx, cy, s, rim);
    } else if (icon == "off_mark") {
        strokeSymbol(
            cr,
            [&] {
                cairo_move_to(cr, cx - s * 0.42, cy + s * 0.42);
                cairo_line_to(cr, cx + s * 0.42, cy - s * 0.42);
            },
            s * 0.14, hex(0xe8342a));
    } else if (icon == "question" || icon == "info") {
        text(cr, icon == "info" ? "i" : "?", cx, cy, s * 0.95, hex(palette::white), rim,
             hex(palette::outline));
    } else if (icon == "feather") {
        drawFeather(cr, cx, cy, s * 0.95, 0.5, hex(0xf2b632));
    } else if (icon == "warden_lost") {
        drawFeather(cr, cx - s * 0.08, cy - s * 0.05, s * 0.85, 0.5, hex(0x9a94a8));
        // The lock's body lies over the lower right of the grey feather, so it has to come after
        // it. The arc that follows is the upper half of a circle and forms the shackle on top of
        // that body.
        symbol(
            cr, [&] { roundedRect(cr, cx + s * 0.02, cy + s * 0.02, s * 0.36, s * 0.3, s * 0.05); }, rim,
            hex(0xc8a040));
        strokeSymbol(
            cr, [&] { cairo_arc(cr, cx + s * 0.2, cy + s * 0.02, s * 0.11, kPi, 2 * kPi); }, s * 0.06,
            hex(0xc8a040));
    } else if (icon == "back") {
        symbol(
            cr,
            [&] {
                cairo_move_to(cr, cx - s * 0.42, cy);
                cairo_line_to(cr, cx - s * 0.02, cy - s * 0.36);
                cairo_line_to(cr, cx - s * 0.02, cy - s * 0.14);
                cairo_line_to(cr, cx + s * 0.4, cy - s * 0.14);
                cairo_line_to(cr, cx + s * 0.4, cy + s * 0.14);
                cairo_line_to(cr, cx - s * 0.02, cy + s * 0.14);
                cairo_line_to(cr, cx - s * 0.02, cy + s * 0.36);
                cairo_close_path(cr);
            },
            rim);
    } else if (icon == "gear") {
        gear(cr, cx, cy, s, rim);
    } else if (icon == "arrow_up") {
        symbol(
            cr,
            [&] {
                // Points up at rest; arrowRecipe turns the context to aim it elsewhere.
                cairo_move_to(cr, cx, cy - s * 0.38);
                cairo_line_to(cr, cx + s * 0.38, cy + s * 0.12);
                cairo_line_to(cr, cx + s * 0.14, cy + s * 0.12);
                cairo_line_to(cr, cx + s * 0.14, cy + s * 0.38);
                cairo_line_to(cr, cx - s * 0.14, cy + s * 0.38);
                cairo_line_to(cr, cx - s * 0.14, cy + s * 0.12);
                cairo_line_to(cr, cx - s * 0.38, cy + s * 0.12);
                cairo_close_path(cr);
            },
            rim);
    } else if (icon == "friends") {
        for (int i = 0; i < 2; ++i) {
            // The second figure stands to the right and a little lower. It is drawn later with its
            // own rim, so it appears in front of the first.
            const double x = cx + (i ? s * 0.16 : -s * 0.16), y = cy + (i ? s * 0.04 : -s * 0.02);
            symbol(
                cr,
                [&] {
                    cairo_arc(cr, x, y - s * 0.18, s * 0.14, 0, 2 * kPi);
                    cairo_new_sub_path(cr);
                    cairo_move_to(cr, x - s * 0.24, y + s * 0.34);
                    cairo_curve_to(cr, x - s * 0.24, y - s * 0.02, x + s * 0.24, y - s * 0.02, x + s * 0.24,
                                   y + s * 0.34);
                    cairo_close_path(cr);
                },
                rim);
        }
    } else if (icon == "chirp") {
        symbol(
            cr,
            [&] {
                roundedRect(cr, cx - s * 0.42, cy - s * 0.32, s * 0.84, s * 0.52, s * 0.2);
                cairo_move_to(cr, cx - s * 0.2, cy + s * 0.18);
                cairo_line_to(cr, cx - s * 0.3, cy + s * 0.42);
                cairo_line_to(cr, cx + s * 0.02, cy + s * 0.18);
            },
            rim);
        for (int i = -1; i <= 1; ++i) {
            flat(
                cr, [&] { cairo_arc(cr, cx + i * s * 0.2, cy - s * 0.06, s * 0.06, 0, 2 * kPi); },
                hex(palette::outline), 0);
        }
    } else if (icon == "podium") {
        symbol(
            cr,
            [&] {
                // The tops differ but all three blocks end at cy + 0.36s: -0.02 + 0.38, -0.3 +
                // 0.66 and 0.1 + 0.26. A changed top needs its height changed by the same amount
                // to keep the floor level.
                cairo_rectangle(cr, cx - s * 0.42, cy - s * 0.02, s * 0.28, s * 0.38);
                cairo_rectangle(cr, cx - s * 0.14, cy - s * 0.3, s * 0.28, s * 0.66);
                cairo_rectangle(cr, cx + s * 0.14, cy + s * 0.1, s * 0.28, s * 0.26);
            },
            rim);
        text(cr, "1", cx, cy - s * 0.1, s * 0.3, hex(palette::outline));
    } else if (icon == "medal") {
        symbol(
            cr,
            [&] {
                cairo_move_to(cr, cx - s * 0.22, cy - s * 0.42);
                cairo_line_to(cr, cx - s * 0.02, cy - s * 0.42);
                cairo_line_to(cr, cx + s * 0.1, cy - s * 0.05);
                cairo_line_to(cr, cx - s * 0.08, cy - s * 0.05);
                cairo_close_path(cr);
                cairo_move_to(cr, cx + s * 0.22, cy - s * 0.42);
                cairo_line_to(cr, cx + s * 0.02, cy - s * 0.42);
                cairo_line_to(cr, cx - s * 0.1, cy - s * 0.05);
                cairo_line_to(cr, cx + s * 0.08, cy - s * 0.05);
                cairo_close_path(cr);
            },
            rim, hex(0xd8283a));
        // The disc comes after the ribbons and starts at cy - 0.1s, so it covers their lower ends
        // at cy - 0.05s.
        symbol(
            cr, [&] { cairo_arc(cr, cx, cy + s * 0.14, s * 0.24, 0, 2 * kPi); }, rim, hex(palette::gold));
        flat(
            cr, [&] { starPath(cr, cx, cy + s * 0.14, s * 0.14, s * 0.06, 5); }, hex(0xfff3b0), 0);
    } else if (icon == "newsletter" || icon == "play_text") {
        // Pill buttons with a symbol and a word.
        const bool news = icon == "newsletter";
        // Here s sizes only the parts: the symbol is centred 1.1s left of the middle and the word
        // 0.35s right of it, so this icon needs a box several times wider than s.
        const double ix = cx - s * 1.1;
        if (news) {
            symbol(
                cr, [&] { cairo_rectangle(cr, ix - s * 0.34, cy - s * 0.24, s * 0.68, s * 0.48); }, rim);
            strokeSymbol(
                cr,
                [&] {
                    cairo_move_to(cr, ix - s * 0.34, cy - s * 0.24);
                    cairo_line_to(cr, ix, cy + s * 0.04);
                    cairo_line_to(cr, ix + s * 0.34, cy - s * 0.24);
                },
                s * 0.04, hex(palette::outline));
        } else {
            // Calls itself for the plain triangle. That goes one level deep, because "play" has a
            // branch of its own.
            drawIcon(cr, "play", ix + s * 0.05, cy, s * 0.9);
        }
        text(cr, news ? "NEWS" : "PLAY", cx + s * 0.35, cy, s * 0.62, hex(palette::white), rim,
             hex(palette::outline));
    }
}

void buttonBase(cairo_t* cr, double cx, double cy, double r, Rgb base, bool disabled) {
    if (disabled) {
        // base is a copy, so the change stays local. It greys both the ring and the face, since
        // both derive from it below.
        base = mix(base, hex(0x6a6478), 0.7);
    }
    // A darker ring with the face on top at 0.84 of the radius. The 0.6 taken off the radius is
    // half the outline's width and keeps the line inside the button's box.
    body(
        cr, [&] { cairo_arc(cr, cx, cy, r - 0.6, 0, 2 * kPi); }, shade(base, 0.7), 1.2, 0.6);
    body(
        cr, [&] { cairo_arc(cr, cx, cy, r * 0.84, 0, 2 * kPi); }, base, 0, 1.0);
    cairo_save(cr);
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, r * 0.84, 0, 2 * kPi);
    cairo_clip(cr);
    // The white oval starts at r * 0.88 above the centre, beyond the face's radius of 0.84, so the
    // clip is needed to trim it to the face.
    flat(
        cr, [&] { ellipsePath(cr, cx, cy - r * 0.5, r * 0.65, r * 0.38); }, Rgb{1, 1, 1}, 0);
    cairo_restore(cr);
    // Repaint the highlight soft over the face.
    cairo_save(cr);
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, r * 0.84, 0, 2 * kPi);
    cairo_clip(cr);
    // Covering the white with 72 percent of the base colour leaves 28 percent of white: a channel
    // of 0.5 ends at 0.64. pillBase gets the same strength directly by painting white at 0.28.
    setColor(cr, base, 0.72);
    cairo_new_path(cr);
    ellipsePath(cr, cx, cy - r * 0.5, r * 0.65, r * 0.38);
    cairo_fill(cr);
    cairo_restore(cr);
}

// The long counterpart of buttonBase, with ring, face and highlight built the same way. The insets
// are fractions of the height, so the ends stay half circles at any width, provided w is not
// smaller than h.
void pillBase(cairo_t* cr, double x, double y, double w, double h, Rgb base) {
    body(
        cr, [&] { roundedRect(cr, x + 0.6, y + 0.6, w - 1.2, h - 1.2, h / 2); }, shade(base, 0.7), 1.2, 0.6);
    body(
        cr, [&] { roundedRect(cr, x + h * 0.1, y + h * 0.1, w - h * 0.2, h * 0.8, h * 0.4); }, base, 0, 1.0);
    cairo_save(cr);
    cairo_new_path(cr);
    roundedRect(cr, x + h * 0.1, y + h * 0.1, w - h * 0.2, h * 0.8, h * 0.4);
    cairo_clip(cr);
    setColor(cr, Rgb{1, 1, 1}, 0.28);
    cairo_new_path(cr);
    roundedRect(cr, x + h * 0.2, y + h * 0.14, w - h * 0.4, h * 0.3, h * 0.15);
    cairo_fill(cr);
    cairo_restore(cr);
}

void buttonRecipe(Canvas& c) {
    cairo_t* cr = c.cr;
    const std::string icon = c.params.str("icon", "none");
    const Rgb base = colorParam(c, "color", 0x8a4ad8);
    const bool disabled = c.params.flag("disabled");
    const bool withBase = c.params.flag("base", true);
    // The pill form fills the whole canvas and returns early; "size", "cx", "cy" and "disabled"
    // take effect only in the round form below.
    if (c.params.str("shape") == "pill") {
        if (withBase) {
            pillBase(cr, 0, 0, c.w, c.h, base);
        }
        // In a pill, "ok" becomes the word; on a round button the same name gives the check mark
        // from drawIcon.
        if (icon == "ok") {
            text(cr, "OK", c.w / 2, c.h / 2, c.h * 0.5, hex(palette::white), 0.9, hex(palette::outline));
        } else {
            drawIcon(cr, icon, c.w / 2, c.h / 2, c.h * 0.62);
        }
        return;
    }
    // Without a size the button fills the shorter side. A given centre lets it sit off the middle
    // of a larger canvas.
    const double size = c.params.num("size", std::min(c.w, c.h));
    const double cx = c.params.num("cx", c.w / 2), cy = c.params.num("cy", c.h / 2);
    if (withBase) {
        buttonBase(cr, cx, cy, size / 2, base, disabled);
    }
    // The symbol is first drawn into a group and then faded as one picture. Fading each stroke
    // separately would let the dark rim shine through the white fill on top of it.
    cairo_push_group(cr);
    // On a base the symbol takes half the diameter; without one it grows to 0.8, since no ring has
    // to stay visible around it.
    drawIcon(cr, icon, cx, cy, size * (withBase ? 0.5 : 0.8));
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, disabled ? 0.55 : 1.0);
}

void tabButtonRecipe(Canvas& c) {
    cairo_t* cr = c.cr;
    const Rgb base = hex(palette::panelLight);
    body(
        cr,
        [&] {
            // Only the right corners are rounded. The left side is straight and lies on x = 0, so
            // the tab looks as if it grew out of the edge it is attached to.
            cairo_move_to(cr, 0, 1);
            cairo_line_to(cr, c.w - 10, 1);
            cairo_arc(cr, c.w - 10, 11, 10 - 0.6, -kPi / 2, 0);
            cairo_line_to(cr, c.w - 0.6, c.h - 11);
            cairo_arc(cr, c.w - 10, c.h - 11, 10 - 0.6, 0, kPi / 2);
            cairo_line_to(cr, 0, c.h - 1);
            cairo_close_path(cr);
        },
        base, 1.2);
    drawIcon(cr, "play", c.w * 0.45, c.h / 2, c.w * 0.6);
}

// Nine-slice pieces: the whole box is drawn and the piece cut out of it, so the pieces meet.
void boxStyle(cairo_t* cr, const std::string& style, double w, double h, double corner) {
    // These colours also serve every style without a branch below, among them "popup", the default
    // of box9Recipe. The radius is 0.8 of the corner, so the curve ends inside the corner piece
    // and the edge pieces hold only straight lines that can be stretched.
    Rgb fill = hex(palette::panel), line = hex(palette::panelLight);
    double r = corner * 0.8;
    if (style == "header") {
        fill = hex(0xc8641e);
        line = hex(0xf0a050);
    } else if (style == "white") {
        fill = hex(0xf4ecd8);
        line = hex(0xc9a46a);
    } else if (style == "score") {
        fill = hex(0x22264a);
        line = hex(0x4a5a9a);
    } else if (style == "tutorial") {
        fill = hex(0x7a4a22);
        line = hex(0xc08a50);
    } else if (style == "slider") {
        fill = hex(0x2a1a40);
        line = hex(0x5b3c7d);
    } else if (style == "play") {
        fill = hex(0xa85010);
        line = hex(0xffc04a);
        // Full half circles at the ends. The middle slice stays straight only if the corner is at
        // least about half the height: a strip 40 high needs a corner of 20 or a little more.
        r = h / 2;
    } else if (style == "notice") {
        fill = hex(0x1e1430);
        line = hex(palette::gold);
        r = h * 0.35;
    } else if (style == "panel") {
        fill = hex(0x2e1c44);
        line = hex(0x6b4a2e);
        r = 0;
    }
    if (style == "panel") {
        // The slid-in panels: a flat fill with a wooden rim on each side.
        setColor(cr, fill);
        cairo_rectangle(cr, 0, 0, w, h);
        cairo_fill(cr);
        for (int side = 0; side < 2; ++side) {
            // Each rim is exactly one corner wide and so falls entirely into the left or right
            // slice. The middle slice carries nothing but the flat fill and can be stretched
            // freely.
            const double x = side ? w - corner : 0;
            setColor(cr, line);
            cairo_rectangle(cr, x, 0, corner, h);
            cairo_fill(cr);
            setColor(cr, shade(line, 1.35));
            cairo_rectangle(cr, x + corner * 0.25, 0, corner * 0.18, h);
            cairo_fill(cr);
            setColor(cr, hex(palette::outline));
            cairo_rectangle(cr, side ? x : x + corner - 1.2, 0, 1.2, h);
            cairo_rectangle(cr, side ? x + corner - 1.2 : x, 0, 1.2, h);
            cairo_fill(cr);
        }
        return;
    }
    // Half of the 1.5 outline, so the line stays inside the box instead of being cut at its
    // border.
    const double o = 0.75;
    flat(
        cr, [&] { roundedRect(cr, o, o, w - 2 * o, h - 2 * o, r); }, fill, 1.5);
    // The inner line keeps up to 4 pixels from the edge: a corner of 12 would give 4.2 and gets 4,
    // a corner of 8 gives 2.8. Its radius shrinks by the same amount so that it stays parallel to
    // the outer curve, and never drops below 0.
    const double in = std::min(corner * 0.35, 4.0);
    cairo_new_path(cr);
    roundedRect(cr, in + o, in + o, w - 2 * (in + o), h - 2 * (in + o), std::max(0.0, r - in));
    setColor(cr, line);
    cairo_set_line_width(cr, style == "tutorial" ? 2.5 : 1.4);
    cairo_stroke(cr);
    if (style == "tutorial") {
        cairo_new_path(cr);
        roundedRect(cr, corner * 0.72, corner * 0.72, w - corner * 1.44, h - corner * 1.44, 2);
        setColor(cr, hex(0x2a1a30));
        // The path is kept after the fill because strokeOutline needs it for the border of the
        // dark field.
        cairo_fill_preserve(cr);
        strokeOutline(cr, 1.0);
    }
}

void box9Recipe(Canvas& c) {
    cairo_t* cr = c.cr;
    const std::string style = c.params.str("style", "popup"), part = c.params.str("part", "c");
    const double corner = c.params.num("corner", 12), edge = c.params.num("edge", 8);
    // These styles come in three pieces instead of nine; their parts are "l", "c" and, for any
    // other name, the right end.
    const bool strip = style == "play" || style == "notice" || style == "panel";
    double rx = 0, ry = 0, W, H;
    if (strip) {
        // Three slices side by side, each the full height, stretched along it.
        const double mid = c.params.num("mid", 8);
        // With a corner of 20 and a middle of 8 the strip is 48 wide and its pieces start at 0, 20
        // and 28. All pieces of a set must get the same "corner" and "mid", or they are cut from
        // different boxes.
        W = 2 * corner + mid;
        H = c.h;
        rx = part == "l" ? 0 : part == "c" ? corner : corner + mid;
    } else {
        W = 2 * corner + edge;
        H = 2 * corner + edge;
        // A part of two letters names the row first and then the column; a single letter is a
        // column in the middle row. With corner 12 and edge 8, "tr" is cut at (20, 0), "l" at (0,
        // 12) and "c" at (12, 12).
        const char col = part.size() == 2 ? part[1] : part[0];
        const char row = part.size() == 2 ? part[0] : 'm';
        rx = (col == 'l') ? 0 : (col == 'r') ? corner + edge : corner;
        ry = (row == 't') ? 0 : (row == 'b') ? corner + edge : corner;
        if (part == "c") {
            rx = corner;
            ry = corner;
        }
    }
    cairo_save(cr);
    // Moves the wanted piece to the origin. The canvas border does the cutting, so the canvas
    // should have the size of that piece.
    cairo_translate(cr, -rx, -ry);
    // A header is drawn one corner taller than its nine pieces cover, which pushes the rounded
    // bottom out of view and leaves the lower edge open. With corner 12 and edge 8 the pieces end
    // at 32 while the box goes on to 44, and its curve begins only below 33.
    boxStyle(cr, style, W, H + (style == "header" ? corner : 0), corner);
    cairo_restore(cr);
}

void arrowRecipe(Canvas& c) {
    cairo_t* cr = c.cr;
    const std::string dir = c.params.str("direction", "up");
    // The button form always shows the "back" symbol and does not look at the direction.
    if (c.params.flag("button")) {
        buttonBase(cr, c.w / 2, c.h / 2, c.w / 2, hex(0x8a4ad8), false);
        drawIcon(cr, "back", c.w / 2, c.h / 2, c.w * 0.5);
        return;
    }
    cairo_save(cr);
    // The origin goes to the middle first so that the arrow turns around its own centre.
    cairo_translate(cr, c.w / 2, c.h / 2);
    if (dir == "left") {
        // A quarter turn counterclockwise makes the upward arrow point left. Any direction other
        // than "left" keeps it pointing up.
        cairo_rotate(cr, -kPi / 2);
    }
    drawIcon(cr, "arrow_up", 0, 0, std::min(c.w, c.h) * 0.9);
    cairo_restore(cr);
}

void hudIconRecipe(Canvas& c) {
    cairo_t* cr = c.cr;
    const std::string icon = c.params.str("icon");
    flat(
        cr, [&] { cairo_arc(cr, c.w / 2, c.h / 2, c.w / 2 - 0.6, 0, 2 * kPi); }, hex(palette::panel), 1.0);
    // The symbols get 0.7 of the width so that they stay clear of the round plate. An icon name
    // without a branch ends in the feather at the bottom of the chain.
    const double cx = c.w / 2, cy = c.h / 2, s = c.w * 0.7;
    if (icon == "split") {
        // Three balls, 0.28s apart vertically, with a line leading to them from the left. The line
        // is drawn after them and ends before their centres.
        for (int i = -1; i <= 1; ++i) {
            flat(
                cr, [&] { cairo_arc(cr, cx + s * 0.25, cy + i * s * 0.28, s * 0.13, 0, 2 * kPi); },
                hex(0x3f9fe0), 0.6);
        }
        strokeSymbol(
            cr,
            [&] {
                cairo_move_to(cr, cx - s * 0.4, cy);
                cairo_line_to(cr, cx + s * 0.05, cy);
            },
            s * 0.08);
    } else if (icon == "boost") {
        drawIcon(cr, "next", cx, cy, s);
    } else if (icon == "bomb") {
        drawBird(cr, cx, cy, s * 1.1, "grey", "normal");
    } else if (icon == "egg") {
        flat(
            cr, [&] { ellipsePath(cr, cx, cy + s * 0.05, s * 0.26, s * 0.34); }, hex(0xf6f1e4), 0.7);
    } else if (icon == "boomerang") {
        strokeSymbol(
            cr, [&] { cairo_arc(cr, cx, cy, s * 0.3, -kPi * 0.9, kPi * 0.6); }, s * 0.12, hex(0x5cb84a));
    } else {
        drawFeather(cr, cx, cy, s, 0.5, hex(0xf2b632));
    }
}

void starRow(cairo_t* cr, double w, double h, int filled, bool big) {
    // The smaller limit wins: 128 by 40 gives min(19.2, 20) = 19.2. The width limit keeps the
    // outer stars inside: their centres lie w / 3.1, about 41, from the middle, and 41 + 20 is
    // still less than 64.
    const double r = std::min(h * 0.48, w / 6.4);
    for (int i = 0; i < 3; ++i) {
        // In the big form the middle star rises by 0.06h and the outer two sink by the same
        // amount, which makes an arch. The middle one is also 8 percent larger.
        const double lift = big && i == 1 ? -h * 0.06 : (big ? h * 0.06 : 0);
        const double rr = big && i == 1 ? r * 1.08 : r;
        // Stars fill from the left: 2 gives gold, gold, empty. Zero or less leaves all three
        // empty, and anything above 3 looks like 3.
        drawRewardStar(cr, w / 2 + (i - 1) * (w / 3.1), h / 2 + lift, rr, i < filled);
    }
}

void starsRowRecipe(Canvas& c) {
    starRow(c.cr, c.w, c.h, static_cast<int>(c.params.num("filled", 0)), c.params.flag("big"));
}

void starRecipe(Canvas& c) {
    // Unlike most flags here, "filled" is on when it is absent, so a bare request gives a gold
    // star.
    drawRewardStar(c.cr, c.w / 2, c.h / 2, std::min(c.w, c.h) / 2 - 0.5, c.params.flag("filled", true));
}

void featherRecipe(Canvas& c) {
    cairo_t* cr = c.cr;
    const double fill = c.params.num("fill", 1);
    if (c.params.flag("shine")) {
        // Painted before the feather so that the light lies behind it.
        glowSpot(cr, c.w / 2, c.h / 2, std::min(c.w, c.h) / 2, hex(0xffe27a), 0.5);
    }
    drawFeather(cr, c.w / 2, c.h / 2, c.h * 0.92, 0.35, hex(0xf2b632), fill);
}

void labelRecipe(Canvas& c) {
    cairo_t* cr = c.cr;
    const std::string style = c.params.str("style", "small"), t = c.params.str("text");
    const std::string anchor = c.params.str("anchor", "center");
    double size = c.h * 0.62;
    Rgb fill = hex(palette::white), rim = hex(palette::outline);
    // Derived from the starting size. Shrinking the text later leaves this width alone, so a long
    // label keeps a rim that is heavy for its letters.
    double outline = std::max(0.8, size * 0.1);
    if (style == "highscore") {
        fill = hex(0xffe14a);
    } else if (style == "banner") {
        fill = hex(0xff8a1e);
        outline = size * 0.14;
    } else if (style == "loading") {
        fill = hex(0xffc04a);
    }
    // A "|" breaks the text into two stacked lines.
    std::vector<std::string> lines;
    // Each pass takes the text up to the next bar; the last one takes the rest and ends the loop.
    // "A|B" gives two lines, and a text without a bar, even an empty one, gives exactly one, so
    // lines is never empty and the divisions by its size below hold.
    for (std::size_t at = 0;;) {
        const std::size_t bar = t.find('|', at);
        lines.push_back(t.substr(at, bar == std::string::npos ? std::string::npos : bar - at));
        if (bar == std::string::npos) {
            break;
        }
        at = bar + 1;
    }
    if (lines.size() > 1) {
        // Stacked lines share the height, with a quarter added back because they may sit closer: a
        // height of 40 starts at 24.8 for one line and at 15.5 for each of two. The outline is
        // computed afresh here, so the banner's thicker rim applies to single lines only.
        size = c.h * 0.62 / lines.size() * 1.25;
        outline = std::max(0.8, size * 0.12);
    }
    // Shrink to fit the width.
    const double maxW = c.w - 2 * outline - 4;
    double widest = 0;
    for (const std::string& line : lines) {
        widest = std::max(widest, textWidth(cr, line, size));
    }
    if (widest > maxW) {
        // All lines shrink by the factor the widest one needs, so they keep a common size: a line
        // of 150 in a space of 120 scales everything by 0.8.
        size *= maxW / widest;
    }
    // Anchored text is moved in by the outline as well, or the rim of the first or last letter
    // would be cut off.
    const double x = anchor == "right" ? c.w - outline - 4 : anchor == "left" ? outline + 2 : c.w / 2;
    const double step = c.h / lines.size();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // Each line is centred in its own share of the height: two lines in 40 pixels lie at 10
        // and 30.
        text(cr, lines[i], x, step * (i + 0.5), size, fill, outline, rim, true, anchor);
    }
}

void scoreBadgeRecipe(Canvas& c) {
    cairo_t* cr = c.cr;
    const std::string t = c.params.str("text", "5000");
    double size = c.h * 0.8;
    const double tw = textWidth(cr, t, size);
    // Measured at the wanted size first and scaled down only if too wide, so short scores keep the
    // full height. The 5 pixels left over make room for the outline, which textWidth is not asked
    // to include.
    if (tw > c.w - 5) {
        size *= (c.w - 5) / tw;
    }
    text(cr, t, c.w / 2, c.h / 2, size, colorParam(c, "color", 0xffffff), size * 0.12, hex(palette::outline));
}

// A burst in the middle of its box; `r` makes it smaller than the box.
void burstRecipe(Canvas& c) {
    cairo_t* cr = c.cr;
    const double cx = c.w / 2, cy = c.h / 2;
    // The canvas always sets the upper limit: in a box of 40 by 40 no value of "r" gives more than
    // 19.2. Without the parameter the width is taken, which is larger than the limit, so the burst
    // fills its box. The 0.8 leaves space for the outline.
    const double r = std::min(c.params.num("r", c.w), std::min(c.w, c.h) / 2 - 0.8);
    flat(
        cr, [&] { starPath(cr, cx, cy, r, r * 0.72, 14, 0); }, hex(0xd8283a), 1.2);
    flat(
        cr, [&] { starPath(cr, cx, cy, r * 0.78, r * 0.6, 14, 0.2); }, hex(0xff8a1e), 0);
}

void starEffectRecipe(Canvas& c) {
    cairo_t* cr = c.cr;
    const double cx = c.w / 2, cy = c.h / 2, r = std::min(c.w, c.h) / 2;
    for (int i = 0; i < 12; ++i) {
        // Twelve rays, 30 degrees apart. Each is 0.24 radians wide against a spacing of 0.52, so
        // the gaps are slightly wider than the rays.
        const double a = i * kPi / 6;
        cairo_new_path(cr);
        cairo_move_to(cr, cx, cy);
        // With the centre as current point, the arc brings the first side of the ray with it, and
        // closing the path adds the second.
        cairo_arc(cr, cx, cy, r, a - 0.12, a + 0.12);
        cairo_close_path(cr);
        cairo_pattern_t* g = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
        cairo_pattern_add_color_stop_rgba(g, 0, 1, 0.95, 0.6, 0.9);
        cairo_pattern_add_color_stop_rgba(g, 1, 1, 0.8, 0.3, 0);
        cairo_set_source(cr, g);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
    }
    // Covers the middle, where the twelve points meet, with one soft light.
    glowSpot(cr, cx, cy, r * 0.6, hex(0xfff0a0), 0.7);
}

void dotRecipe(Canvas& c) {
    const bool lit = c.params.flag("lit");
    flat(
        c.cr, [&] { cairo_arc(c.cr, c.w / 2, c.h / 2, c.w / 2 - 1, 0, 2 * kPi); },
        lit ? hex(0xfff3d0) : hex(0x2a1a34), 0.9);
}

void scoreBoxRecipe(Canvas& c) {
    body(
        c.cr, [&] { roundedRect(c.cr, 0.8, 0.8, c.w - 1.6, c.h - 1.6, c.h * 0.35); }, hex(0x22264a), 1.2,
        0.6);
    cairo_new_path(c.cr);
    // The inner line is set in by 3 and uses a smaller radius than the box, so that the two curves
    // look parallel.
    roundedRect(c.cr, 3, 3, c.w - 6, c.h - 6, c.h * 0.25);
    setColor(c.cr, hex(0x4a5a9a));
    cairo_set_line_width(c.cr, 1);
    cairo_stroke(c.cr);
}

void levelTileRecipe(Canvas& c) {
    cairo_t* cr = c.cr;
    const std::string style = c.params.str("style", "pumpkin");
    const double w = c.w, h = c.h;
    // A closed level returns early: it has neither glow nor theme decoration, only the padlock.
    if (style == "closed") {
        body(
            cr, [&] { roundedRect(cr, 2, 2, w - 4, h - 4, 9); }, hex(0x3a3448), 1.2);
        // A padlock.
        strokeSymbol(
            cr, [&] { cairo_arc(cr, w / 2, h * 0.44, w * 0.13, kPi, 2 * kPi); }, w * 0.06, hex(0xb0a8c0));
        // Drawn after the shackle so that it hides the lower ends, which stop at the same height,
        // 0.44h.
        symbol(
            cr, [&] { roundedRect(cr, w * 0.3, h * 0.44, w * 0.4, h * 0.3, 2.5); }, 0.8, hex(0xc8a040));
        flat(
            cr, [&] { cairo_arc(cr, w / 2, h * 0.56, w * 0.04, 0, 2 * kPi); }, hex(palette::outline), 0);
        return;
    }
    // A style other than "ghost" or "slime" takes the pumpkin colour. The colour is chosen here
    // and the decoration further down, so a new style needs an entry in both places.
    Rgb base = style == "ghost" ? hex(0x7a4ad8) : style == "slime" ? hex(0x3aa86a) : hex(palette::pumpkin);
    glowSpot(cr, w / 2, h / 2, w * 0.5, shade(base, 1.4), 0.3);
    body(
        cr, [&] { roundedRect(cr, 2, 2, w - 4, h - 4, 9); }, base, 1.2);
    cairo_new_path(cr);
    roundedRect(cr, 5, 5, w - 10, h - 10, 6);
    setColor(cr, shade(base, 1.4), 0.8);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    if (style == "pumpkin") {
        // Pumpkin ribs.
        for (int i = -1; i <= 1; i += 2) {
            // i mirrors the rib to the other side: on a tile 40 wide they start at 20 - 6.4 and 20
            // + 6.4 and bend outwards to control points at 9.6 and 30.4.
            cairo_new_path(cr);
            cairo_move_to(cr, w / 2 + i * w * 0.16, 6);
            cairo_curve_to(cr, w / 2 + i * w * 0.26, h * 0.4, w / 2 + i * w * 0.26, h * 0.6,
                           w / 2 + i * w * 0.16, h - 6);
            setColor(cr, shade(base, 0.75), 0.7);
            cairo_set_line_width(cr, 1.2);
            cairo_stroke(cr);
        }
        // The stem starts just above the canvas so that it seems to come from the tile's top edge;
        // it is drawn after the tile to lie over its outline.
        flat(
            cr, [&] { roundedRect(cr, w / 2 - 2.5, -0.2, 5, 6, 1.5); }, hex(palette::stem), 0.8);
    } else if (style == "ghost") {
        for (int s = -1; s <= 1; s += 2) {
            flat(
                cr, [&] { ellipsePath(cr, w / 2 + s * w * 0.3, h * 0.2, w * 0.05, h * 0.06); }, hex(0x2a1a40),
                0);
        }
    } else {
        // Three drops along the lower edge at a quarter, half and three quarters of the width. The
        // middle one is taller, 0.11h against 0.06h.
        for (int i = 0; i < 3; ++i) {
            flat(
                cr,
                [&] { ellipsePath(cr, w * (0.25 + i * 0.25), h - 4, w * 0.07, h * (0.06 + (i % 2) * 0.05)); },
                shade(base, 0.8), 0);
        }
    }
}

// The strip's mark of a level the SkyWarden struck: the great bird itself in a gold-rimmed medal,
// so it reads apart from the small feather badge of a full result beside it.
void wardenMarkRecipe(Canvas& c) {
    cairo_t* cr = c.cr;
    const double cx = c.w / 2, cy = c.h / 2, r = c.w / 2 - 1;
    flat(
        cr, [&] { cairo_arc(cr, cx, cy, r, 0, 2 * kPi); }, hex(0x2a1a40), 0);
    cairo_save(cr);
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, r - 0.5, 0, 2 * kPi);
    // The bird is drawn larger than the medal, at 2.1r, so its shape has to be trimmed to the
    // disc.
    cairo_clip(cr);
    drawBird(cr, cx, cy + r * 0.12, r * 2.1, "warden", "normal");
    // Restored before the rim is drawn: the gold ring, from about r - 1.4 outwards, then covers
    // the cut edge of the bird at r - 0.5.
    cairo_restore(cr);
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, r - 0.6, 0, 2 * kPi);
    setColor(cr, hex(0xf2b632));
    cairo_set_line_width(cr, 1.6);
    cairo_stroke(cr);
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
    strokeOutline(cr, 0.8);
}

void cornerDecorRecipe(Canvas& c) {
    cairo_t* cr = c.cr;
    const bool left = c.params.str("side", "left") == "left";
    cairo_save(cr);
    // The right side is the left picture mirrored: x becomes w - x, so the lantern at 62 moves to
    // w - 62. Everything below is therefore written for the left edge only, and the restore at the
    // end undoes the flip.
    if (!left) {
        cairo_translate(cr, c.w, 0);
        cairo_scale(cr, -1, 1);
    }
    const Rgb bark = hex(0x1a1024);
    // A crooked bare tree hugging the screen's edge, clear of the back button below it and of
    // the strip's first column (the first 30 pixels from the edge are its own); its one long
    // branch reaches out only under the last row of buttons.
    const double H = c.h;
    flat(
        cr,
        [&] {
            cairo_move_to(cr, 0, H - 46);
            cairo_curve_to(cr, 10, H - 70, 14, H - 100, 12, H - 130);
            cairo_curve_to(cr, 10, H - 155, 18, H - 175, 14, H - 200);
            cairo_line_to(cr, 8, H - 200);
            cairo_curve_to(cr, 10, H - 175, 2, H - 155, 3, H - 130);
            cairo_curve_to(cr, 4, H - 100, 0, H - 80, 0, H - 70);
            cairo_close_path(cr);
            // Twigs, outward and up, and the long branch, low: each a tapering limb from the trunk
            // at (x, y) to its tip at (x + dx, y - dy).
            const double limbs[][5] = {
                {11, H - 147, 16, 34, 4}, {5, H - 108, 23, 25, 4}, {7, H - 79, 80, 9, 5}};
            for (const auto& [x, y, dx, dy, thick] : limbs) {
                // Each limb leaves the trunk at full thickness and returns along a lower curve
                // from a tip only about 1.5 wide, which gives the taper. The third one runs from
                // (7, H - 79) to (87, H - 88) and is the branch that carries the lantern.
                cairo_move_to(cr, x, y - thick / 2);
                cairo_curve_to(cr, x + dx * 0.3, y - dy * 0.35, x + dx * 0.65, y - dy * 0.6, x + dx, y - dy);
                cairo_line_to(cr, x + dx + 1.5, y - dy + 1.5);
                cairo_curve_to(cr, x + dx * 0.65, y - dy * 0.5 + thick * 0.4, x + dx * 0.3,
                               y - dy * 0.25 + thick / 2, x, y + thick / 2);
                cairo_close_path(cr);
            }
        },
        bark, 0);
    drawBat(cr, 16, H - 186, 20, 1, bark);
    // A pumpkin lantern hanging from the branch, between the last row and the score meter.
    cairo_new_path(cr);
    // The cord and the pumpkin share x = 62, a point under the long branch. They are not computed
    // from the limb table, so moving that branch means moving these numbers as well.
    cairo_move_to(cr, 62, H - 82);
    cairo_line_to(cr, 62, H - 70);
    setColor(cr, bark);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    drawPumpkin(cr, 62, H - 62, 9, 8, 1, true, 1, nullptr);
    cairo_restore(cr);
}

void menuPumpkinRecipe(Canvas& c) {
    cairo_t* cr = c.cr;
    if (c.params.flag("silhouette")) {
        // The pumpkin is composed off to the side and put on the canvas as one picture, which is
        // then the only thing there for the darkening step to act on.
        cairo_push_group(cr);
        drawPumpkin(cr, c.w / 2, c.h * 0.56, c.w * 0.45, c.h * 0.4, 1, false, 0, nullptr);
        cairo_pop_group_to_source(cr);
        cairo_paint(cr);
        // ATOP colours only pixels that are already covered, so the dark tone takes the pumpkin's
        // exact shape and leaves the empty canvas alone. At 0.92 a trace of the ribs stays
        // visible.
        cairo_set_operator(cr, CAIRO_OPERATOR_ATOP);
        setColor(cr, hex(0x20142c), 0.92);
        cairo_paint(cr);
        // The operator stays in the context until it is changed, so normal painting is switched
        // back on before the question mark.
        cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
        text(cr, "?", c.w / 2, c.h * 0.58, c.h * 0.4, hex(0x5b3c7d));
        return;
    }
    drawPumpkin(cr, c.w / 2, c.h * 0.56, c.w * 0.45, c.h * 0.4, 1, true, 1, nullptr);
}

void goldenPumpkinRecipe(Canvas& c) {
    cairo_t* cr = c.cr;
    glowSpot(cr, c.w / 2, c.h / 2, c.w * 0.48, hex(0xffe27a), 0.45);
    // The pumpkin is put together in a group and then laid over the glow in one piece.
    cairo_push_group(cr);
    drawPumpkin(cr, c.w / 2, c.h * 0.56, c.w * 0.45, c.h * 0.4, 1, true, 1, nullptr);
    cairo_pop_group_to_source(cr);
    cairo_paint(cr);
    // Gild it: a gold tint over the pumpkin's own shape.
    cairo_set_operator(cr, CAIRO_OPERATOR_ATOP);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, c.h);
    // Both stops have an opacity of 0.55, so the gold runs from light to dark while 45 percent of
    // what lies below, with its ribs and face, still comes through.
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 0.95, 0.55, 0.55);
    cairo_pattern_add_color_stop_rgba(g, 1, 0.75, 0.5, 0.05, 0.55);
    cairo_set_source(cr, g);
    cairo_paint(cr);
    cairo_pattern_destroy(g);
    // Back to normal painting, or the glint and any later drawing would be limited to what is
    // already covered.
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    flat(
        cr, [&] { starPath(cr, c.w * 0.72, c.h * 0.3, c.w * 0.1, c.w * 0.03, 4, 0); }, Rgb{1, 1, 1}, 0);
}

void carvedStarRecipe(Canvas& c) {
    cairo_t* cr = c.cr;
    const bool egg = c.params.str("target", "egg") == "egg";
    // The star has to match the thing it is carved into: on an egg it is larger and nearer the
    // middle, and for any other target it is smaller and sits lower.
    const double cx = c.w / 2, cy = egg ? c.h * 0.55 : c.h * 0.6;
    const double r = egg ? c.w * 0.24 : c.w * 0.16;
    // The light reaches 1.8 times the star's radius and goes first, so that the star lies on it.
    glowSpot(cr, cx, cy, r * 1.8, hex(0xfff0a0), 0.6);
    flat(
        cr, [&] { starPath(cr, cx, cy, r, r * 0.45, 5); }, hex(0xfff6c8), 0.9);
}

// The strip's way to the bonus screens: a nest of golden eggs.
void bonusNestRecipe(Canvas& c) {
    cairo_t* cr = c.cr;
    const double w = c.w, h = c.h;
    glowSpot(cr, w / 2, h * 0.45, w * 0.5, hex(0xffe27a), 0.35);
    const Rgb twig = hex(0x7a5230);
    // The eggs sit in the nest's hollow, the front rim over their lower halves.
    flat(
        cr, [&] { ellipsePath(cr, w / 2, h * 0.62, w * 0.46, h * 0.2); }, hex(0x4a301c), 1.2);
    // The outer eggs go first because the middle one overlaps both: it spans 0.37w to 0.63w, while
    // the left one reaches 0.44w and the right one starts at 0.56w.
    drawGoldenEgg(cr, w * 0.33, h * 0.44, w * 0.11, h * 0.2);
    drawGoldenEgg(cr, w * 0.67, h * 0.44, w * 0.11, h * 0.2);
    drawGoldenEgg(cr, w * 0.5, h * 0.38, w * 0.13, h * 0.24);
    body(
        cr,
        [&] {
            // The front rim is a crescent: the first curve sags deep for the outer wall, and the
            // second returns higher up for the lip. It must come after the eggs to hide their
            // lower parts.
            cairo_move_to(cr, w * 0.04, h * 0.6);
            cairo_curve_to(cr, w * 0.1, h * 0.98, w * 0.9, h * 0.98, w * 0.96, h * 0.6);
            cairo_curve_to(cr, w * 0.8, h * 0.74, w * 0.2, h * 0.74, w * 0.04, h * 0.6);
            cairo_close_path(cr);
        },
        twig, 1.2);
    for (int i = 0; i < 7; ++i) {
        // Seven strands of straw, from 0.12w to 0.84w in steps of 0.12w. Each one is wider than
        // the step, so neighbours overlap and look woven.
        const double x = w * (0.12 + i * 0.12);
        cairo_new_path(cr);
        cairo_move_to(cr, x - w * 0.06, h * 0.72);
        cairo_curve_to(cr, x, h * 0.86, x + w * 0.04, h * 0.8, x + w * 0.1, h * 0.74);
        setColor(cr, hex(0xb08050));
        cairo_set_line_width(cr, 1.2);
        cairo_stroke(cr);
    }
}

void eggStarRecipe(Canvas& c) {
    cairo_t* cr = c.cr;
    const bool collected = c.params.flag("collected");
    const double cx = c.w / 2, cy = c.h / 2, r = std::min(c.w, c.h) / 2 - 1;
    // Once collected, the star loses its glow and turns grey, but the egg in its middle stays
    // golden, so the kind of prize can still be recognised.
    if (!collected) {
        glowSpot(cr, cx, cy, r * 0.98, hex(0xfff0a0), 0.55);
    }
    const Rgb fill = collected ? hex(0xb8b8c8) : hex(palette::gold);
    body(
        cr, [&] { starPath(cr, cx, cy + r * 0.05, r * 0.95, r * 0.45, 5); }, fill, 1.2);
    drawGoldenEgg(cr, cx, cy + r * 0.1, r * 0.22, r * 0.28);
}

void rewardRecipe(Canvas& c) {
    cairo_t* cr = c.cr;
    // The episode's reward: a trophy pumpkin on a plinth, with a star when every level is gold.
    const double cx = c.w / 2;
    glowSpot(cr, cx, c.h * 0.47, c.w * 0.47, hex(0xffd060), 0.4);
    body(
        cr, [&] { roundedRect(cr, cx - c.w * 0.28, c.h * 0.78, c.w * 0.56, c.h * 0.18, 2); }, hex(0x6b4a2e),
        1.0);
    // Drawn after the plinth so that it stands in front of the plinth's upper edge.
    drawPumpkin(cr, cx, c.h * 0.5, c.w * 0.36, c.h * 0.3, 1, true, 1, nullptr);
    // The star goes last, in the upper right corner over the glow and the pumpkin.
    if (c.params.flag("star")) {
        drawRewardStar(cr, c.w * 0.78, c.h * 0.2, c.w * 0.18, true);
    }
}

void spinnerRecipe(Canvas& c) {
    cairo_t* cr = c.cr;
    const double cx = c.w / 2, cy = c.h / 2, r = c.w * 0.38;
    // Eight dots, 45 degrees apart, that grow and brighten around the circle to suggest a turn: on
    // a canvas 40 wide the radius goes from 2 to 4.8. Dividing by 7.0 takes the colour all the way
    // from the first to the second, and an integer 7 would keep it at the first until the last
    // dot.
    for (int i = 0; i < 8; ++i) {
        const double a = i * kPi / 4;
        flat(
            cr,
            [&] {
                cairo_arc(cr, cx + std::cos(a) * r, cy + std::sin(a) * r, c.w * (0.05 + i * 0.01), 0,
                          2 * kPi);
            },
            mix(hex(0x5b3c7d), hex(0xfff3d0), i / 7.0), 0.6);
    }
}

void tagRecipe(Canvas& c) {
    cairo_t* cr = c.cr;
    flat(
        cr, [&] { roundedRect(cr, 0.6, 0.6, c.w - 1.2, c.h - 1.2, 3); }, colorParam(c, "color", 0x3f8a3a),
        0.8);
    const std::string t = c.params.str("text");
    double size = c.h * 0.62;
    const double tw = textWidth(cr, t, size);
    // Scaled down only when it is too wide: a text of 60 in a tag 54 wide has 48 to use and
    // shrinks to 0.8 of its size.
    if (tw > c.w - 6) {
        size *= (c.w - 6) / tw;
    }
    text(cr, t, c.w / 2, c.h / 2, size, hex(palette::white));
}

void jointRecipe(Canvas& c) {
    flat(
        c.cr, [&] { cairo_arc(c.cr, c.w / 2, c.h / 2, c.w / 2 - 0.6, 0, 2 * kPi); }, hex(0xf2c232), 0.6);
}

void originRecipe(Canvas& c) {
    cairo_t* cr = c.cr;
    strokeSymbol(
        cr,
        [&] {
            cairo_move_to(cr, c.w / 2, 2);
            cairo_line_to(cr, c.w / 2, c.h - 2);
            // The second move_to starts a new stroke, so the two bars of the cross are not joined
            // by a slanting line.
            cairo_move_to(cr, 2, c.h / 2);
            cairo_line_to(cr, c.w - 2, c.h / 2);
        },
        1.4, hex(0xff4a4a));
    strokeSymbol(
        cr, [&] { cairo_arc(cr, c.w / 2, c.h / 2, c.w * 0.3, 0, 2 * kPi); }, 1.2, hex(0xff4a4a));
}

void shadowRecipe(Canvas& c) {
    cairo_t* cr = c.cr;
    // A round gradient of radius w / 2. The scaling below flattens it, so only the width matters
    // at this point.
    cairo_pattern_t* g = cairo_pattern_create_radial(c.w / 2, c.h / 2, 0, c.w / 2, c.h / 2, c.w / 2);
    cairo_pattern_add_color_stop_rgba(g, 0, 0.05, 0, 0.1, 0.55);
    cairo_pattern_add_color_stop_rgba(g, 0.7, 0.05, 0, 0.1, 0.35);
    cairo_pattern_add_color_stop_rgba(g, 1, 0.05, 0, 0.1, 0);
    cairo_save(cr);
    // Move, scale and move back, so that the flattening happens around the middle of the canvas.
    // For 60 by 20 the circle of radius 30 becomes 10 high on each side and fits exactly. The
    // width must not be 0.
    cairo_translate(cr, 0, c.h / 2);
    cairo_scale(cr, 1, c.h / c.w);
    cairo_translate(cr, 0, -c.h / 2);
    // Set after the scaling on purpose: cairo fixes a pattern to the coordinates in force at this
    // moment, so the fade is flattened together with the circle.
    cairo_set_source(cr, g);
    cairo_new_path(cr);
    cairo_arc(cr, c.w / 2, c.h / 2, c.w / 2, 0, 2 * kPi);
    cairo_fill(cr);
    cairo_restore(cr);
    cairo_pattern_destroy(g);
}

void achievementIconRecipe(Canvas& c) {
    cairo_t* cr = c.cr;
    const std::string icon = c.params.str("icon");
    // What the number means depends on the icon: a label for "world", a count for "fan" and
    // "stars", a variant for "blocks". The other icons do not use it.
    const int n = static_cast<int>(c.params.num("number", 0));
    const double cx = c.w / 2, cy = c.h / 2, s = c.w;
    Rgb ring = hex(palette::gold);
    if (icon == "world" || icon == "episode") {
        ring = hex(0xc8641e);
    }
    body(
        cr, [&] { cairo_arc(cr, cx, cy, s / 2 - 0.8, 0, 2 * kPi); }, hex(0x2a1a40), 1.0, 0.4);
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, s / 2 - 2.2, 0, 2 * kPi);
    setColor(cr, ring);
    cairo_set_line_width(cr, 1.6);
    cairo_stroke(cr);
    cairo_save(cr);
    cairo_new_path(cr);
    // The clip ends inside the ring, whose inner edge is at s / 2 - 3, so large motifs cannot
    // paint over the frame.
    cairo_arc(cr, cx, cy, s / 2 - 3, 0, 2 * kPi);
    cairo_clip(cr);
    if (icon == "world") {
        drawPumpkin(cr, cx, cy + s * 0.08, s * 0.28, s * 0.24, 1, true, 1, nullptr);
        // Numbers above 11 are counted from 1 again: 12 shows 1 and 16 shows 5, while 11 stays 11.
        text(cr, std::to_string(n > 11 ? n - 11 : n), cx, cy - s * 0.22, s * 0.24, hex(palette::white), 0.7);
    } else if (icon == "episode") {
        drawRewardStar(cr, cx, cy, s * 0.3, true);
    } else if (icon == "destruction") {
        drawFeather(cr, cx, cy, s * 0.62, 0.5, hex(0xf2b632));
    } else if (icon == "points") {
        text(cr, "9999", cx, cy, s * 0.24, hex(0xffe14a), 0.7);
    } else if (icon == "pumpkin") {
        drawPumpkin(cr, cx, cy + s * 0.04, s * 0.3, s * 0.26, 2, true, 1, nullptr);
    } else if (icon == "wood" || icon == "stone" || icon == "light" || icon == "blocks") {
        const Rgb col = icon == "wood"    ? hex(palette::wood)
                        : icon == "stone" ? hex(palette::stone)
                        : icon == "light" ? hex(palette::ice)
                                          : hex(0xc08a50);
        // Single materials show one block. "blocks" shows three for number 2 and two for any other
        // number.
        const int count = icon == "blocks" ? (n == 2 ? 3 : 2) : 1;
        for (int i = 0; i < count; ++i) {
            body(
                cr,
                [&] {
                    // The offset centres the group: three blocks lie at -0.14s, 0 and 0.14s, each
                    // 0.04s lower than the one before, so later ones overlap earlier ones as a
                    // stack.
                    cairo_rectangle(cr, cx - s * 0.18 + (i - (count - 1) / 2.0) * s * 0.14,
                                    cy - s * 0.18 + i * s * 0.04, s * 0.36, s * 0.36);
                },
                col, 0.9);
        }
        // One crack through the middle, drawn once after all blocks so that the last one does not
        // cover it.
        cairo_new_path(cr);
        cairo_move_to(cr, cx - s * 0.1, cy - s * 0.2);
        cairo_line_to(cr, cx + s * 0.02, cy);
        cairo_line_to(cr, cx - s * 0.05, cy + s * 0.18);
        strokeOutline(cr, 0.8);
    } else if (icon == "pig") {
        drawPig(cr, cx, cy + s * 0.04, s * 0.62, "medium", 3, "normal");
    } else if (icon == "slingshot") {
        cairo_save(cr);
        // The shift comes before the scaling, so it is measured in icon pixels. The slingshot is
        // drawn at a fixed 52 by 60 and reduced: at s = 45 the factor is 0.5 and it comes out 26
        // by 30.
        cairo_translate(cr, cx - s * 0.28, cy - s * 0.36);
        cairo_scale(cr, s / 90, s / 90);
        drawSlingshot(cr, 26, 12, 52, 60, "whole");
        cairo_restore(cr);
    } else if (icon == "bird") {
        drawBird(cr, cx, cy, s * 0.62, c.params.str("kind", "red"), "normal");
    } else if (icon == "apple") {
        flat(
            cr, [&] { cairo_arc(cr, cx, cy + s * 0.04, s * 0.22, 0, 2 * kPi); }, hex(0xd8283a), 0.8);
        flat(
            cr, [&] { ellipsePath(cr, cx + s * 0.08, cy - s * 0.22, s * 0.1, s * 0.05); }, hex(0x4a9a30),
            0.6);
    } else if (icon == "target") {
        for (int i = 0; i < 3; ++i) {
            flat(
                cr, [&] { cairo_arc(cr, cx, cy, s * (0.32 - i * 0.1), 0, 2 * kPi); },
                i % 2 ? hex(palette::white) : hex(0xd8283a), 0.6);
        }
    } else if (icon == "backward") {
        cairo_save(cr);
        // With the origin moved to the centre, the flip turns the bird around in place. Flipping
        // around x = 0 of the canvas would throw it out of view.
        cairo_translate(cr, cx, cy);
        cairo_scale(cr, -1, 1);
        drawBird(cr, 0, 0, s * 0.58, "red", "flying");
        cairo_restore(cr);
    } else if (icon == "space") {
        // Takes its random numbers from the canvas's own generator instead of building one. The
        // stars are spread over the full square, and the round clip removes those in the corners.
        drawStars(cr, c.rng, 0, 0, s, s, 8, 1.2);
        drawBird(cr, cx, cy + s * 0.06, s * 0.5, "red", "flying");
    } else if (icon == "egg" || icon == "egg_cracked") {
        drawGoldenEgg(cr, cx, cy, s * 0.2, s * 0.26);
        if (icon == "egg_cracked") {
            cairo_new_path(cr);
            cairo_move_to(cr, cx - s * 0.2, cy);
            // A zigzag across the egg: odd points go up by 0.06s and even ones down by 0.04s,
            // until the line ends at the right side, 0.2s from the centre.
            for (int i = 1; i <= 4; ++i) {
                cairo_line_to(cr, cx - s * 0.2 + i * s * 0.1, cy + (i % 2 ? -s * 0.06 : s * 0.04));
            }
            strokeOutline(cr, 0.9);
        }
    } else if (icon == "fan") {
        for (int i = 0; i < n; ++i) {
            flat(
                cr,
                [&] {
                    // Centres a row of n hearts with a spacing of 0.2s: three lie at -0.2s, 0 and
                    // 0.2s. With n = 0 the loop does not run and the medal stays empty.
                    const double x = cx + (i - (n - 1) / 2.0) * s * 0.2, y = cy;
                    cairo_move_to(cr, x, y + s * 0.2);
                    cairo_curve_to(cr, x - s * 0.25, y, x - s * 0.1, y - s * 0.2, x, y - s * 0.06);
                    cairo_curve_to(cr, x + s * 0.1, y - s * 0.2, x + s * 0.25, y, x, y + s * 0.2);
                    cairo_close_path(cr);
                },
                hex(0xe83a5a), 0.7);
        }
    } else if (icon == "stars") {
        // Draws one star more than the number says: 2 gives three stars at -0.22s, 0 and 0.22s,
        // and 0 gives one in the middle. Every second star sits lower, so the neighbours can
        // overlap.
        for (int i = 0; i < n + 1; ++i) {
            drawRewardStar(cr, cx + (i - n / 2.0) * s * 0.22, cy + (i % 2 ? s * 0.08 : -s * 0.04), s * 0.16,
                           true);
        }
    }
    cairo_restore(cr);
}

void soundboardButtonRecipe(Canvas& c) {
    cairo_t* cr = c.cr;
    const std::string icon = c.params.str("icon");
    const double cx = c.w / 2, cy = c.h / 2, s = std::min(c.w, c.h);
    body(
        cr, [&] { roundedRect(cr, 1, 1, c.w - 2, c.h - 2, s * 0.2); }, hex(0x3a2552), 1.2, 0.5);
    cairo_save(cr);
    cairo_new_path(cr);
    roundedRect(cr, 3, 3, c.w - 6, c.h - 6, s * 0.16);
    // Keeps the pictures inside the rounded plate. An icon name that no branch knows leaves the
    // plate empty.
    cairo_clip(cr);
    if (icon == "ice" || icon == "wood" || icon == "stone") {
        const Rgb col = icon == "wood"    ? hex(palette::wood)
                        : icon == "stone" ? hex(palette::stone)
                                          : hex(palette::ice);
        body(
            cr, [&] { cairo_rectangle(cr, cx - s * 0.26, cy - s * 0.26, s * 0.52, s * 0.52); }, col, 1.0);
    } else if (icon == "tnt") {
        body(
            cr, [&] { cairo_rectangle(cr, cx - s * 0.26, cy - s * 0.26, s * 0.52, s * 0.52); }, hex(0xc23b2a),
            1.0);
        text(cr, "TNT", cx, cy, s * 0.18, hex(0xf2e6c8));
    } else if (icon == "slingshot") {
        cairo_save(cr);
        cairo_translate(cr, cx - s * 0.3, cy - s * 0.38);
        // The same approach as in achievementIconRecipe: fixed measures of 52 by 64, brought to
        // size by the scale, with the shift applied first.
        cairo_scale(cr, s / 85, s / 85);
        drawSlingshot(cr, 26, 12, 52, 64, "whole");
        cairo_restore(cr);
    } else if (icon.rfind("pig_", 0) == 0) {
        drawPig(cr, cx, cy + s * 0.05, s * 0.66, icon.substr(4) == "king" ? "king" : icon.substr(4), 1,
                "normal");
    } else if (icon == "level_fail") {
        drawPig(cr, cx, cy + s * 0.02, s * 0.66, "medium", 1, "smile");
    } else if (icon == "level_start") {
        drawFeather(cr, cx, cy, s * 0.6, 0.6, hex(0xd8283a));
        text(cr, "!", cx + s * 0.2, cy - s * 0.1, s * 0.3, hex(0xffe14a), 0.8);
    } else if (icon.rfind("bird_", 0) == 0) {
        drawBird(cr, cx, cy, s * 0.7, icon.substr(5), "normal");
    }
    cairo_restore(cr);
}

void settingsPanelRecipe(Canvas& c) {
    cairo_t* cr = c.cr;
    // The box goes beyond the canvas at the top, bottom and right, so only its left outline is
    // visible and the panel seems to continue past the screen's edge. The brown frame uses the
    // same trick on the right side.
    flat(
        cr, [&] { cairo_rectangle(cr, 0.6, -2, c.w + 2, c.h + 4); }, hex(0x2e1c44), 1.2);
    cairo_new_path(cr);
    cairo_rectangle(cr, 5, 4, c.w, c.h - 8);
    setColor(cr, hex(0x6b4a2e));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    text(cr, "Settings", c.w / 2, 24, 14, hex(palette::white), 1.0);
}

void logoRecipe(Canvas& c) {
    cairo_t* cr = c.cr;
    const double cx = c.w / 2;
    // The title, with a bat over it and a pumpkin dotting the i.
    const std::string t = "Nightfling";
    double size = c.h * 0.56;
    const double tw = textWidth(cr, t, size);
    // The title may take the width minus 8 pixels on each side. The shadow, outline and gradient
    // all use the size found here, so they stay in step.
    if (tw > c.w - 16) {
        size *= (c.w - 16) / tw;
    }
    // A dark copy, shifted 1.5 right and 2.5 down, gives the shadow and must come before the
    // letters.
    text(cr, t, cx + 1.5, c.h * 0.5 + 2.5, size, hex(0x1b1020), size * 0.12, hex(0x1b1020));
    cairo_save(cr);
    // The letters are built here as a path because they get a gradient. The font has to be set
    // again for that, inside a saved state so that the choice does not leak into later drawing.
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, size);
    cairo_text_extents_t e;
    cairo_text_extents(cr, t.c_str(), &e);
    cairo_font_extents_t fe;
    cairo_font_extents(cr, &fe);
    // cairo places text by its baseline, so the visual middle has to be converted: with an ascent
    // of 40 and a descent of 10 the baseline lies 15 below the centre, less a small lift of 0.04
    // of the size. The horizontal start is half the advance left of cx.
    const double x = cx - e.x_advance / 2, y = c.h * 0.5 + (fe.ascent - fe.descent) / 2 - size * 0.04;
    cairo_new_path(cr);
    cairo_move_to(cr, x, y);
    cairo_text_path(cr, t.c_str());
    setColor(cr, hex(palette::outline));
    cairo_set_line_width(cr, size * 0.14);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // Half of the stroke lies inside the letters and is covered by the fill, so the visible rim is
    // 0.07 of the size. The path is preserved for that fill.
    cairo_stroke_preserve(cr);
    // The gradient ends at the baseline. Below it the last colour carries on, so the tails of the
    // two letters g are plain dark orange.
    cairo_pattern_t* g = cairo_pattern_create_linear(0, y - size * 0.8, 0, y);
    cairo_pattern_add_color_stop_rgb(g, 0, 1.0, 0.85, 0.35);
    cairo_pattern_add_color_stop_rgb(g, 0.55, 1.0, 0.55, 0.1);
    cairo_pattern_add_color_stop_rgb(g, 1, 0.8, 0.3, 0.05);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    cairo_restore(cr);
    drawBat(cr, c.w * 0.88, c.h * 0.24, c.w * 0.1, 1, hex(0x1b1020));
    text(cr, "HALLOWEEN", cx, c.h * 0.88, c.h * 0.16, hex(0xd8c0ff), c.h * 0.025, hex(palette::outline));
}

} // namespace

void drawRewardStar(cairo_t* cr, double cx, double cy, double r, bool filled) {
    if (filled) {
        glowSpot(cr, cx, cy, r * 1.04, hex(0xffe27a), 0.4);
        // The outline grows with the star but never gets thinner than 0.8: r = 5 would give 0.5
        // and gets 0.8, r = 20 gives 2.
        body(
            cr, [&] { starPath(cr, cx, cy + r * 0.06, r, r * 0.48, 5); }, hex(palette::gold),
            std::max(0.8, r * 0.1));
        flat(
            cr, [&] { starPath(cr, cx - r * 0.12, cy - r * 0.12, r * 0.3, r * 0.14, 5); }, hex(0xfff3b0), 0);
    } else {
        flat(
            cr, [&] { starPath(cr, cx, cy + r * 0.06, r, r * 0.48, 5); }, hex(0x3a2a4a),
            std::max(0.8, r * 0.1));
    }
}

void addUiRecipes(RecipeMap& map) {
    // A recipe can only be reached through its key here, so a new one needs a line in this list. A
    // key that is already in the map, also one from another group of recipes, would be overwritten
    // without notice.
    map["button"] = buttonRecipe;
    map["tab_button"] = tabButtonRecipe;
    map["box9"] = box9Recipe;
    map["arrow"] = arrowRecipe;
    map["hud_icon"] = hudIconRecipe;
    map["stars_row"] = starsRowRecipe;
    map["star"] = starRecipe;
    map["feather"] = featherRecipe;
    map["label"] = labelRecipe;
    map["score_badge"] = scoreBadgeRecipe;
    map["burst"] = burstRecipe;
    map["star_effect"] = starEffectRecipe;
    map["dot"] = dotRecipe;
    map["score_box"] = scoreBoxRecipe;
    map["level_tile"] = levelTileRecipe;
    map["warden_mark"] = wardenMarkRecipe;
    map["corner_decor"] = cornerDecorRecipe;
    map["menu_pumpkin"] = menuPumpkinRecipe;
    map["golden_pumpkin"] = goldenPumpkinRecipe;
    map["carved_star"] = carvedStarRecipe;
    map["bonus_nest"] = bonusNestRecipe;
    map["egg_star"] = eggStarRecipe;
    map["reward"] = rewardRecipe;
    map["spinner"] = spinnerRecipe;
    map["tag"] = tagRecipe;
    map["joint"] = jointRecipe;
    map["origin"] = originRecipe;
    map["shadow"] = shadowRecipe;
    map["achievement_icon"] = achievementIconRecipe;
    map["soundboard_button"] = soundboardButtonRecipe;
    map["settings_panel"] = settingsPanelRecipe;
    map["logo"] = logoRecipe;
}

} // namespace nf::assetgen
