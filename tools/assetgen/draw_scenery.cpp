// Scenery: the theme backgrounds (sky, far and near layers that tile sideways, ground and
// foreground strips), the static terrain pieces of each theme, the slingshot, moon and stars.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "art.h"
#include "recipes.h"

namespace nf::assetgen {

namespace {

// One night palette per background set. Set 9 is the Halloween graveyard of theme16 and the title.
struct ThemeLook {
    // Each colour has its own user: skyTop and skyLow span the sky gradient, far fills the
    // silhouettes and hills of the sky layer, near those of the near layer, dirt the soil, top the
    // surface band and the foreground blades, and accent the glow at the horizon. themeLook fills
    // the struct by position, so a reordered field would silently swap colours in every set.
    Rgb skyTop, skyLow, far, near, dirt, top, accent;
    // Compared as plain text in farFeatures, nearFeatures and foregroundStrip. A word that matches
    // no branch is not an error: farFeatures then draws nothing, as happens for "meadow" and
    // "desert", and nearFeatures falls back to boulders.
    std::string feature;
};

// Set numbers without a case of their own end in the default look, so an unknown number gives the
// graveyard instead of failing. The recipes pass 9 when the parameter is absent, which lands there
// too.
ThemeLook themeLook(int set) {
    switch (set) {
    case 1: // moonlit meadow
        return {hex(0x0c1838), hex(0x2c4a7a), hex(0x1d3556), hex(0x12233a),
                hex(0x4a3828), hex(0x2f6a3a), hex(0xffd54a), "meadow"};
    case 4: // canyon of rocks
        return {hex(0x140e2e), hex(0x4a2a5a), hex(0x3a2446), hex(0x26162e),
                hex(0x5a3a30), hex(0x7a5a48), hex(0xff9a4a), "rocks"};
    case 6: // misty swamp forest
        return {hex(0x0a1a22), hex(0x1f4a4a), hex(0x163638), hex(0x0d2426),
                hex(0x3a3226), hex(0x3f6a34), hex(0xb8f07a), "swamp"};
    case 7: // snowy hills
        return {hex(0x0e1a3e), hex(0x3e5a8e), hex(0x7a8ab8), hex(0x4a5a88),
                hex(0x5a6a8a), hex(0xe8f0fa), hex(0xcfe8ff), "snow"};
    case 8: // desert dunes at dusk
        return {hex(0x1a1240), hex(0x8a4a5a), hex(0x6a3a4a), hex(0x4a2838),
                hex(0x8a5a3a), hex(0xd8a060), hex(0xffb04a), "desert"};
    case 10: // stormy ruins
        return {hex(0x10121c), hex(0x3a3e52), hex(0x2a2e3e), hex(0x1a1c28),
                hex(0x3e3a3a), hex(0x4a5a44), hex(0xa8c8ff), "ruins"};
    case 15: // red-moon mountains
        return {hex(0x1a0a1e), hex(0x6a1e2a), hex(0x3a1420), hex(0x220a14),
                hex(0x4a2a26), hex(0x6a3a2a), hex(0xff5a3a), "peaks"};
    default: // 9: Halloween graveyard
        return {hex(0x0b0f2e), hex(0x4a2266), hex(0x2a1a44), hex(0x150d26),
                hex(0x3a2a2a), hex(0x3a5a2e), hex(0xff8a1e), "graveyard"};
    }
}

// Draws `fn(x)` at x and at its copies one period to either side, so the picture tiles sideways.
template <class F> void wrapped(double x, double period, F fn) {
    // Three copies close the seam as long as a shape reaches less than one period from x. With a
    // period of 100, a shape at x = 5 that reaches 10 to each side loses its left part at the
    // edge, and the copy at 105 shows that part at 95 to 100. Since fn runs three times, whatever
    // must match across the seam has to be computed before the call.
    fn(x - period);
    fn(x);
    fn(x + period);
}

// x is the middle of the trunk and base the y of its foot; everything else scales with h, so one
// height sets the whole tree. With h = 40 the tip is at base - 40, the left branch of a bare tree
// reaches x - 12, and the crown of a full one spans 11.2 to each side.
void tree(cairo_t* cr, double x, double base, double h, Rgb c, bool bare) {
    if (bare) {
        flat(
            cr,
            [&] {
                cairo_move_to(cr, x - h * 0.05, base);
                cairo_line_to(cr, x - h * 0.03, base - h * 0.55);
                cairo_line_to(cr, x - h * 0.3, base - h * 0.85);
                cairo_line_to(cr, x - h * 0.26, base - h * 0.88);
                cairo_line_to(cr, x - h * 0.01, base - h * 0.65);
                cairo_line_to(cr, x + h * 0.02, base - h);
                cairo_line_to(cr, x + h * 0.05, base - h * 0.98);
                cairo_line_to(cr, x + h * 0.05, base - h * 0.62);
                cairo_line_to(cr, x + h * 0.28, base - h * 0.8);
                cairo_line_to(cr, x + h * 0.3, base - h * 0.76);
                cairo_line_to(cr, x + h * 0.06, base - h * 0.5);
                cairo_line_to(cr, x + h * 0.06, base);
                cairo_close_path(cr);
            },
            c, 0);
        return;
    }
    flat(
        cr,
        [&] {
            cairo_move_to(cr, x, base - h);
            cairo_line_to(cr, x + h * 0.28, base - h * 0.2);
            cairo_line_to(cr, x + h * 0.04, base - h * 0.2);
            cairo_line_to(cr, x + h * 0.04, base);
            cairo_line_to(cr, x - h * 0.04, base);
            cairo_line_to(cr, x - h * 0.04, base - h * 0.2);
            cairo_line_to(cr, x - h * 0.28, base - h * 0.2);
            cairo_close_path(cr);
        },
        c, 0);
}

void church(cairo_t* cr, double x, double base, double h, Rgb c, Rgb window) {
    flat(
        cr,
        [&] {
            // Nave, roof, tower and spire are sub-paths of one path, so they fill as a single
            // silhouette. The tower starts 0.8h above the base and is 0.4h tall, so its foot dips
            // 0.05h below the top of the nave wall and no gap can open between them. The two open
            // triangles are closed by the fill itself.
            cairo_rectangle(cr, x - h * 0.3, base - h * 0.45, h * 0.6, h * 0.45);
            cairo_move_to(cr, x - h * 0.35, base - h * 0.45);
            cairo_line_to(cr, x, base - h * 0.65);
            cairo_line_to(cr, x + h * 0.35, base - h * 0.45);
            cairo_rectangle(cr, x + h * 0.18, base - h * 0.8, h * 0.16, h * 0.4);
            cairo_move_to(cr, x + h * 0.15, base - h * 0.8);
            cairo_line_to(cr, x + h * 0.26, base - h);
            cairo_line_to(cr, x + h * 0.37, base - h * 0.8);
        },
        c, 0);
    flat(
        cr, [&] { roundedRect(cr, x - h * 0.08, base - h * 0.36, h * 0.07, h * 0.12, h * 0.03); }, window, 0);
    flat(
        cr, [&] { roundedRect(cr, x + h * 0.23, base - h * 0.7, h * 0.06, h * 0.09, h * 0.03); }, window, 0);
}

// skyLayer calls this before it paints the far hills, and every shape here ends 6 to 10 pixels
// below the horizon so that its foot sinks behind them. The generator is the caller's: one draw
// more or less in any branch shifts the hill phases that are drawn from it afterwards.
void farFeatures(cairo_t* cr, const ThemeLook& t, double W, double horizon, Rng& rng) {
    const Rgb c = t.far;
    if (t.feature == "graveyard") {
        // The church has a fixed place at 0.72 of the width, unlike the trees, which are scattered
        // by the generator. It uses no random draw, so moving it leaves the trees where they are.
        wrapped(W * 0.72, W, [&](double x) { church(cr, x, horizon + 6, 70, c, hex(0xffc04a)); });
        for (int i = 0; i < 7; ++i) {
            const double x = rng.range(0, W);
            const double h = rng.range(28, 48);
            wrapped(x, W, [&](double xx) { tree(cr, xx, horizon + 8, h, c, true); });
        }
    } else if (t.feature == "peaks" || t.feature == "rocks") {
        for (int i = 0; i < 5; ++i) {
            const double x = rng.range(0, W), h = rng.range(50, 95), w = rng.range(50, 90);
            wrapped(x, W, [&](double xx) {
                flat(
                    cr,
                    [&] {
                        // A double summit with a saddle between: for h = 80 the left peak stands
                        // 80 above the horizon, the dip 68 and the right peak 76. The foot is 2w
                        // wide, centred on xx.
                        cairo_move_to(cr, xx - w, horizon + 10);
                        cairo_line_to(cr, xx - w * 0.2, horizon - h);
                        cairo_line_to(cr, xx, horizon - h * 0.85);
                        cairo_line_to(cr, xx + w * 0.25, horizon - h * 0.95);
                        cairo_line_to(cr, xx + w, horizon + 10);
                        cairo_close_path(cr);
                    },
                    c, 0);
            });
        }
    } else if (t.feature == "ruins") {
        for (int i = 0; i < 4; ++i) {
            const double x = rng.range(0, W), h = rng.range(40, 70);
            wrapped(x, W, [&](double xx) {
                flat(
                    cr,
                    [&] {
                        // A column with a wider capital, and a stump to its right at 0.6 of the
                        // height: h = 50 gives a stump of 30. The extra 8 in both heights carries
                        // the feet below the horizon, because the rectangles are measured from
                        // their top edge.
                        cairo_rectangle(cr, xx - 8, horizon - h, 16, h + 8);
                        cairo_rectangle(cr, xx - 12, horizon - h - 4, 24, 5);
                        cairo_rectangle(cr, xx + 22, horizon - h * 0.6, 14, h * 0.6 + 8);
                    },
                    c, 0);
            });
        }
    } else if (t.feature == "snow" || t.feature == "swamp") {
        // In the swamp, trees 0, 3, 6 and 9 of the twelve are bare; in the snow every tree keeps
        // its full crown.
        for (int i = 0; i < 12; ++i) {
            const double x = rng.range(0, W), h = rng.range(22, 40);
            wrapped(x, W,
                    [&](double xx) { tree(cr, xx, horizon + 8, h, c, t.feature == "swamp" && i % 3 == 0); });
        }
    }
}

// Painted strictly from back to front: sky, stars, horizon glow, theme silhouettes, two rows of
// hills, mist. Each step covers part of the one before, so reordering them would, for example, put
// stars in front of the mountains.
void skyLayer(Canvas& cv) {
    cairo_t* cr = cv.cr;
    const ThemeLook t = themeLook(static_cast<int>(cv.params.num("set", 9)));
    const double W = cv.w, H = cv.h;
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, H);
    cairo_pattern_add_color_stop_rgb(g, 0, t.skyTop.r, t.skyTop.g, t.skyTop.b);
    const Rgb mid = mix(t.skyTop, t.skyLow, 0.55);
    cairo_pattern_add_color_stop_rgb(g, 0.55, mid.r, mid.g, mid.b);
    cairo_pattern_add_color_stop_rgb(g, 1, t.skyLow.r, t.skyLow.g, t.skyLow.b);
    cairo_set_source(cr, g);
    cairo_paint(cr);
    cairo_pattern_destroy(g);
    // The second argument differs in each recipe here that builds its own generator (1 to 5, and 8
    // for terrain), so the recipes do not ask for the same sequence when they share a key.
    // Changing it reshuffles the whole picture.
    Rng rng(cv.key, 1);
    // Stars, wrapped so the tiles meet.
    for (int i = 0; i < 70; ++i) {
        // Stars stay in the upper 62 percent and fade on the way down: the factor 1 - y / H is 1
        // at the top and 0.38 at the lowest allowed y. The position, size and brightness are fixed
        // here, before wrapped, so a star cut by the seam is the same on both sides.
        const double x = rng.range(0, W), y = rng.range(0, H * 0.62), s = rng.range(0.3, 1.1);
        const double a = rng.range(0.4, 1.0) * (1 - y / H);
        wrapped(x, W, [&](double xx) {
            // Sizes run from 0.3 to 1.1, and only those above 0.9 become sparkles. These take a
            // fixed colour and ignore the brightness a.
            if (s > 0.9) {
                flat(
                    cr, [&] { starPath(cr, xx, y, s * 1.8, s * 0.5, 4, 0); }, Rgb{1, 1, 0.9}, 0);
            } else {
                setColor(cr, Rgb{1, 1, 0.92}, a);
                cairo_new_path(cr);
                cairo_arc(cr, xx, y, s, 0, 2 * kPi);
                cairo_fill(cr);
            }
        });
    }
    // The hills, glow, mist and theme silhouettes all hang on this one height. For H = 320 it is
    // 256, and the glow starts at 160.
    const double horizon = H * 0.8;
    // A glow low on the horizon, the colour of the theme's light.
    cairo_pattern_t* hg = cairo_pattern_create_linear(0, horizon - H * 0.3, 0, horizon);
    cairo_pattern_add_color_stop_rgba(hg, 0, t.accent.r, t.accent.g, t.accent.b, 0);
    cairo_pattern_add_color_stop_rgba(hg, 1, t.accent.r, t.accent.g, t.accent.b, 0.22);
    cairo_set_source(cr, hg);
    // The rectangle runs past the bottom edge on purpose or not without harm: cairo cuts it there,
    // and below the horizon the gradient holds its last stop, so the tint stays at 0.22 down to
    // the hills.
    cairo_rectangle(cr, 0, horizon - H * 0.3, W, H);
    cairo_fill(cr);
    cairo_pattern_destroy(hg);
    farFeatures(cr, t, W, horizon, rng);
    // Far hills: periodic over the layer's width.
    const Rgb hill = t.far;
    flat(
        cr, [&] { hillPath(cr, 0, W, horizon, H * 0.045, W, H, rng.range(0, 6.28), 3); }, hill, 0);
    // A second, lower ridge in front, 0.07H further down. Its period is half the width, so exactly
    // two waves fit and the ends still meet; a period that does not divide W would leave a step at
    // the seam.
    flat(
        cr, [&] { hillPath(cr, 0, W, horizon + H * 0.07, H * 0.035, W / 2, H, rng.range(0, 6.28), 2); },
        mix(hill, t.near, 0.5), 0);
    // Mist over the far hills.
    cairo_pattern_t* mg = cairo_pattern_create_linear(0, horizon - 10, 0, H);
    // The mist is clear 10 pixels above the horizon, densest halfway to the bottom at 0.1, and
    // thins again to 0.04, so it has no visible upper edge.
    cairo_pattern_add_color_stop_rgba(mg, 0, 0.8, 0.8, 1, 0);
    cairo_pattern_add_color_stop_rgba(mg, 0.5, 0.8, 0.8, 1, 0.1);
    cairo_pattern_add_color_stop_rgba(mg, 1, 0.8, 0.8, 1, 0.04);
    cairo_set_source(cr, mg);
    cairo_rectangle(cr, 0, horizon - 10, W, H - horizon + 10);
    cairo_fill(cr);
    cairo_pattern_destroy(mg);
}

// base lies at 0.78H, a little above the middle line of the hill that nearLayer paints afterwards
// at 0.8H. For H = 200 that is 156 against 160, and trees with their feet at base + 8 = 164 stand
// in the hill rather than on top of it.
void nearFeatures(cairo_t* cr, const ThemeLook& t, double W, double H, Rng& rng) {
    const Rgb c = t.near;
    const double base = H * 0.78;
    if (t.feature == "graveyard") {
        for (int i = 0; i < 9; ++i) {
            // The width is taken from the height just drawn, so stones keep their proportions: h =
            // 20 gives a width between 11 and 15. Declarators are evaluated in order, which is
            // what makes h usable here.
            const double x = rng.range(0, W), h = rng.range(14, 26), w = h * rng.range(0.55, 0.75);
            // Stones 1, 4 and 7 of the nine are crosses.
            const bool cross = i % 3 == 1;
            wrapped(x, W, [&](double xx) { drawTombstone(cr, xx, base + 6, w, h, shade(c, 1.15), cross); });
        }
        for (int i = 0; i < 3; ++i) {
            const double x = rng.range(0, W), h = rng.range(60, 95);
            wrapped(x, W, [&](double xx) { tree(cr, xx, base + 8, h, c, true); });
        }
        // Iron fence.
        for (double x = 0; x < W; x += 9) {
            flat(
                cr,
                [&] {
                    cairo_rectangle(cr, x, base - 12, 1.6, 16);
                    cairo_move_to(cr, x - 1, base - 12);
                    cairo_line_to(cr, x + 0.8, base - 16);
                    cairo_line_to(cr, x + 2.6, base - 12);
                },
                c, 0);
        }
        flat(
            cr, [&] { cairo_rectangle(cr, 0, base - 9, W, 1.4); }, c, 0);
        for (int i = 0; i < 4; ++i) {
            const double x = rng.range(0, W);
            wrapped(x, W, [&](double xx) { drawPumpkin(cr, xx, base + 2, 7, 6, 1, true, 1, nullptr); });
        }
    } else if (t.feature == "desert") {
        for (int i = 0; i < 4; ++i) {
            const double x = rng.range(0, W), h = rng.range(24, 40);
            wrapped(x, W, [&](double xx) {
                flat(
                    cr,
                    [&] {
                        // A cactus out of five overlapping pieces: the trunk, then for each side
                        // an upright arm and the bar that ties it to the trunk. The left arm hangs
                        // lower than the right one, and the trunk runs 6 below base to stand in
                        // the hill.
                        roundedRect(cr, xx - 3, base - h, 6, h + 6, 3);
                        roundedRect(cr, xx - 12, base - h * 0.7, 5, h * 0.35, 2.5);
                        cairo_rectangle(cr, xx - 12, base - h * 0.4, 10, 4);
                        roundedRect(cr, xx + 7, base - h * 0.85, 5, h * 0.4, 2.5);
                        cairo_rectangle(cr, xx + 2, base - h * 0.5, 10, 4);
                    },
                    c, 0);
            });
        }
    } else if (t.feature == "snow" || t.feature == "meadow" || t.feature == "swamp") {
        for (int i = 0; i < 8; ++i) {
            const double x = rng.range(0, W), h = rng.range(30, 60);
            wrapped(x, W,
                    [&](double xx) { tree(cr, xx, base + 8, h, c, t.feature == "swamp" && i % 2 == 0); });
        }
    } else {
        // The remaining features, "rocks", "peaks" and "ruins", share these boulders. Each has a
        // flat, slanting top: for h = 40 the left shoulder is 40 above base and the right one 32.
        for (int i = 0; i < 6; ++i) {
            const double x = rng.range(0, W), h = rng.range(20, 44), w = rng.range(20, 40);
            wrapped(x, W, [&](double xx) {
                flat(
                    cr,
                    [&] {
                        cairo_move_to(cr, xx - w / 2, base + 8);
                        cairo_line_to(cr, xx - w * 0.3, base - h);
                        cairo_line_to(cr, xx + w * 0.2, base - h * 0.8);
                        cairo_line_to(cr, xx + w / 2, base + 8);
                        cairo_close_path(cr);
                    },
                    c, 0);
            });
        }
    }
}

// Nothing is painted above the hill except the silhouettes, so the rest of the canvas is left as
// it was and the sky layer can show behind this one.
void nearLayer(Canvas& cv) {
    cairo_t* cr = cv.cr;
    const ThemeLook t = themeLook(static_cast<int>(cv.params.num("set", 9)));
    Rng rng(cv.key, 2);
    nearFeatures(cr, t, cv.w, cv.h, rng);
    // Drawn once and kept, because the hill outline is built twice, first to fill it and then to
    // clip its shading. Two separate draws would give two different hills, and the shading would
    // miss the edge.
    const double hillPhase = rng.range(0, 6.28);
    flat(
        cr, [&] { hillPath(cr, 0, cv.w, cv.h * 0.8, cv.h * 0.05, cv.w, cv.h, hillPhase, 3); }, t.near, 0);
    cairo_pattern_t* mg = cairo_pattern_create_linear(0, cv.h * 0.7, 0, cv.h);
    cairo_pattern_add_color_stop_rgba(mg, 0, 0, 0, 0, 0);
    cairo_pattern_add_color_stop_rgba(mg, 1, 0, 0, 0.05, 0.35);
    // cairo can only narrow a clip, not widen it, so the saved state is the way back to the full
    // canvas once the shading is done.
    cairo_save(cr);
    cairo_new_path(cr);
    hillPath(cr, 0, cv.w, cv.h * 0.8, cv.h * 0.05, cv.w, cv.h, hillPhase, 3);
    cairo_clip(cr);
    cairo_set_source(cr, mg);
    cairo_paint(cr);
    cairo_restore(cr);
    cairo_pattern_destroy(mg);
}

void groundStrip(Canvas& cv) {
    cairo_t* cr = cv.cr;
    const ThemeLook t = themeLook(static_cast<int>(cv.params.num("set", 9)));
    const double W = cv.w, H = cv.h;
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, H);
    cairo_pattern_add_color_stop_rgb(g, 0, t.dirt.r, t.dirt.g, t.dirt.b);
    // The strip ends in the same shade, dirt at 0.55, that groundDeep uses as its base colour. The
    // two pictures meet without a visible line only while both factors agree.
    const Rgb deep = shade(t.dirt, 0.55);
    cairo_pattern_add_color_stop_rgb(g, 1, deep.r, deep.g, deep.b);
    cairo_set_source(cr, g);
    cairo_paint(cr);
    cairo_pattern_destroy(g);
    Rng rng(cv.key, 3);
    for (int i = 0; i < 40; ++i) {
        // y starts at 10 because the surface band painted later reaches down to at most 8.5, so
        // the middle of each pebble stays below it.
        const double x = rng.range(0, W), y = rng.range(10, H - 2), rx = rng.range(1, 3.5),
                     ry = rx * rng.range(0.5, 0.8);
        wrapped(x, W, [&](double xx) {
            flat(
                cr, [&] { ellipsePath(cr, xx, y, rx, ry); }, shade(t.dirt, rng.uniform() < 0.5 ? 0.75 : 1.2),
                0.5);
        });
    }
    // The top band (grass, snow, sand) with a wavy lower edge, periodic.
    flat(
        cr,
        [&] {
            cairo_move_to(cr, 0, 0);
            cairo_line_to(cr, W, 0);
            // The edge swings around y = 6 with 8 and 3 waves across the width. Both are whole
            // numbers, so x = 0 and x = W give the same height, 6, and the tiles join. A factor
            // such as 2.5 would break that. At x = W / 32 the height is about 8.1.
            for (double x = W; x >= 0; x -= 2) {
                cairo_line_to(cr, x, 6 + 1.5 * std::sin(x / W * 2 * kPi * 8) + std::sin(x / W * 2 * kPi * 3));
            }
            cairo_close_path(cr);
        },
        t.top, 0);
    cairo_new_path(cr);
    // Only the wavy edge is traced again for the outline. Stroking the closed band would also draw
    // its left and right sides and leave a dark line at each tile seam. The formula must stay the
    // same as in the fill above.
    for (double x = 0; x <= W; x += 2) {
        const double y = 6 + 1.5 * std::sin(x / W * 2 * kPi * 8) + std::sin(x / W * 2 * kPi * 3);
        x == 0 ? cairo_move_to(cr, x, y) : cairo_line_to(cr, x, y);
    }
    strokeOutline(cr, 0.8);
    flat(
        cr, [&] { cairo_rectangle(cr, 0, 0, W, 1.2); }, shade(t.top, 1.3), 0);
}

// The ground under the ground strip: its bottom colour with stones, pebbles and roots, tiling both
// ways so it can continue down to any depth.
void groundDeep(Canvas& cv) {
    cairo_t* cr = cv.cr;
    const ThemeLook t = themeLook(static_cast<int>(cv.params.num("set", 9)));
    const double W = cv.w, H = cv.h;
    // Must match the last colour stop of groundStrip, which lies directly above this picture.
    const Rgb base = shade(t.dirt, 0.55);
    setColor(cr, base);
    cairo_paint(cr);
    Rng rng(cv.key, 5);
    // Nesting wrapped in both directions gives nine copies, so a shape over a corner shows up at
    // all four. A stone at (2, 3) is also drawn at (W + 2, 3), (2, H + 3) and (W + 2, H + 3),
    // among others.
    auto everywhere = [&](double x, double y, auto fn) {
        wrapped(x, W, [&](double xx) { wrapped(y, H, [&](double yy) { fn(xx, yy); }); });
    };
    for (int i = 0; i < 9; ++i) {
        const double x = rng.range(0, W), y = rng.range(0, H), rx = rng.range(5, 11),
                     ry = rx * rng.range(0.5, 0.75);
        // The colour is drawn outside the lambda so that all nine copies of a stone share it; the
        // same goes for the pebbles below.
        const Rgb stone = shade(mix(t.dirt, t.far, 0.4), rng.range(0.6, 0.85));
        everywhere(x, y, [&](double xx, double yy) {
            flat(
                cr, [&] { ellipsePath(cr, xx, yy, rx, ry); }, stone, 0.6);
            flat(
                cr, [&] { ellipsePath(cr, xx - rx * 0.3, yy - ry * 0.35, rx * 0.35, ry * 0.25); },
                shade(stone, 1.25), 0);
        });
    }
    for (int i = 0; i < 60; ++i) {
        const double x = rng.range(0, W), y = rng.range(0, H), r = rng.range(0.8, 2.6);
        const Rgb pebble = shade(base, rng.uniform() < 0.5 ? 0.7 : 1.3);
        everywhere(x, y, [&](double xx, double yy) {
            flat(
                cr, [&] { ellipsePath(cr, xx, yy, r, r * 0.7); }, pebble, 0);
        });
    }
    for (int i = 0; i < 3; ++i) {
        // A root hangs down from its start by up to 44 pixels, so it often crosses the bottom
        // edge; the copy at y - H brings the rest back in at the top. That needs a tile at least
        // as tall as the longest root.
        const double x = rng.range(0, W), y = rng.range(0, H), len = rng.range(24, 44),
                     bend = rng.range(-10, 10);
        everywhere(x, y, [&](double xx, double yy) {
            cairo_new_path(cr);
            cairo_move_to(cr, xx, yy);
            cairo_curve_to(cr, xx + bend, yy + len * 0.3, xx - bend, yy + len * 0.7, xx + bend * 0.5,
                           yy + len);
            setColor(cr, shade(base, 0.7), 0.8);
            cairo_set_line_width(cr, 1.4);
            cairo_stroke(cr);
        });
    }
}

void foregroundStrip(Canvas& cv) {
    cairo_t* cr = cv.cr;
    const ThemeLook t = themeLook(static_cast<int>(cv.params.num("set", 9)));
    const double W = cv.w, H = cv.h;
    Rng rng(cv.key, 4);
    const Rgb blade = shade(t.top, 0.8);
    for (int i = 0; i < 70; ++i) {
        const double x = rng.range(0, W), h = rng.range(H * 0.25, H * 0.8), lean = rng.range(-3, 3);
        wrapped(x, W, [&](double xx) {
            flat(
                cr,
                [&] {
                    // A blade is 2.4 wide at the bottom edge and runs to a point at xx + lean. The
                    // control points take only part of the lean, so the blade bends towards its
                    // tip instead of tilting as a whole.
                    cairo_move_to(cr, xx - 1.2, H);
                    cairo_curve_to(cr, xx - 0.5, H - h * 0.5, xx + lean * 0.5, H - h * 0.8, xx + lean, H - h);
                    cairo_curve_to(cr, xx + lean * 0.3, H - h * 0.6, xx + 0.8, H - h * 0.3, xx + 1.2, H);
                    cairo_close_path(cr);
                },
                i % 3 ? blade : shade(blade, 0.75), 0);
        });
    }
    if (t.feature == "graveyard" || t.feature == "swamp") {
        for (int i = 0; i < 4; ++i) {
            const double x = rng.range(0, W);
            wrapped(x, W, [&](double xx) {
                // The gradient is centred on the copy being drawn, so each of the three needs its
                // own pattern. It fades to nothing at 40 pixels, the half width of the ellipse,
                // which keeps the puff free of a hard side edge.
                cairo_pattern_t* g = cairo_pattern_create_radial(xx, H * 0.8, 0, xx, H * 0.8, 40);
                cairo_pattern_add_color_stop_rgba(g, 0, 0.85, 0.85, 1, 0.22);
                cairo_pattern_add_color_stop_rgba(g, 1, 0.85, 0.85, 1, 0);
                cairo_set_source(cr, g);
                cairo_new_path(cr);
                ellipsePath(cr, xx, H * 0.8, 40, H * 0.5);
                cairo_fill(cr);
                cairo_pattern_destroy(g);
            });
        }
    }
}

void moonRecipe(Canvas& cv) {
    // The radius leaves room for the halo: drawMoon spreads it to 1.45 times r, and 0.34 * 1.45 is
    // 0.493, just under half of the shorter side.
    drawMoon(cv.cr, cv.w / 2, cv.h / 2, std::min(cv.w, cv.h) * 0.34, true);
}

// Terrain pieces: the same six shapes in every theme, dressed in the theme's rock and top.
void terrainRecipe(Canvas& cv) {
    cairo_t* cr = cv.cr;
    // This is a theme number, not the "set" number the background recipes read, and the two have
    // separate lists of cases. Themes without a case get the graveyard dress with bricks and moss.
    const int theme = static_cast<int>(cv.params.num("theme", 16));
    struct Dress {
        Rgb rock, top;
        bool mossy = false, bricks = false;
    };
    Dress d;
    switch (theme) {
    case 1:
        d = {hex(0x6a5040), hex(0x3f8a3a)};
        break;
    case 2:
        d = {hex(0x8a7050), hex(0xd8c080)};
        break;
    case 3:
        d = {hex(0x8a5a3a), hex(0xb07848)};
        break;
    case 4:
        d = {hex(0x6a6070), hex(0x8a8090)};
        break;
    case 6:
        d = {hex(0x4a5a3a), hex(0x4f8a3a), true};
        break;
    case 7:
        d = {hex(0x6a7a98), hex(0xeef4fc)};
        break;
    case 8:
        d = {hex(0x3a3040), hex(0x5a4a5a)};
        break;
    case 15:
        d = {hex(0x6a3a34), hex(0x8a5a44)};
        break;
    default:
        d = {hex(0x5a5468), hex(0x4a6a3a), true, true};
        break;
    }
    const DataValue& verts = (*cv.params.table)["vertices"];
    // Used three times, for the rock, the clip and the outline, so that all three agree. The
    // vertices are fractions of the canvas, counted from 1. They are held half a pixel inside the
    // edge: for a width of 100, x = 1 lands on 99.5. With no vertices the piece is a rounded box.
    auto path = [&] {
        if (verts.listSize() > 0) {
            for (std::size_t i = 1; i <= verts.listSize(); ++i) {
                const double x = std::clamp(verts.at(i)["x"].numberOr(0) * cv.w, 0.5, cv.w - 0.5);
                const double y = std::clamp(verts.at(i)["y"].numberOr(0) * cv.h, 0.5, cv.h - 0.5);
                i == 1 ? cairo_move_to(cr, x, y) : cairo_line_to(cr, x, y);
            }
            cairo_close_path(cr);
        } else {
            roundedRect(cr, 0.5, 0.5, cv.w - 1, cv.h - 1, std::min(3.0, std::min(cv.w, cv.h) * 0.15));
        }
    };
    // The rock is filled without an outline here. The outline comes last, otherwise the bricks,
    // the surface and the moss would paint over its inner half.
    body(cr, path, d.rock, 0, 1.0);
    cairo_save(cr);
    cairo_new_path(cr);
    path();
    cairo_clip(cr);
    Rng rng(cv.key, 8);
    if (d.bricks) {
        // Old stone blocks of a graveyard wall.
        const double bh = 7;
        for (double y = 0, row = 0; y < cv.h; y += bh, ++row) {
            cairo_new_path(cr);
            cairo_move_to(cr, 0, y);
            cairo_line_to(cr, cv.w, y);
            // Every second row shifts by half a block: the joints of row 0 stand at 0, 14, 28 and
            // those of row 1 at 7, 21, 35.
            for (double x = std::fmod(row, 2) * 7; x < cv.w; x += 14) {
                cairo_move_to(cr, x, y);
                cairo_line_to(cr, x, y + bh);
            }
            setColor(cr, shade(d.rock, 0.65), 0.9);
            cairo_set_line_width(cr, 0.7);
            cairo_stroke(cr);
        }
    } else {
        // The number of specks follows the area, so large and small pieces look equally rough: 80
        // by 40 gives 3200 / 40 + 4 = 84. The added 4 keeps tiny pieces from being blank.
        const int n = static_cast<int>(cv.w * cv.h / 40) + 4;
        for (int i = 0; i < n; ++i) {
            const double x = rng.range(0, cv.w), y = rng.range(0, cv.h), r = rng.range(1, 3);
            flat(
                cr, [&] { ellipsePath(cr, x, y, r, r * 0.7); },
                shade(d.rock, rng.uniform() < 0.5 ? 0.8 : 1.15), 0.4);
        }
    }
    // The top surface where it faces up.
    if (verts.listSize() > 0) {
        // Slopes: the surface runs along every edge that faces up.
        const std::size_t n = verts.listSize();
        for (std::size_t i = 1; i <= n; ++i) {
            const double x1 = verts.at(i)["x"].numberOr(0) * cv.w, y1 = verts.at(i)["y"].numberOr(0) * cv.h;
            // The last vertex joins back to the first: with n = 4, i = 4 gives j = 1.
            const std::size_t j = i % n + 1;
            const double x2 = verts.at(j)["x"].numberOr(0) * cv.w, y2 = verts.at(j)["y"].numberOr(0) * cv.h;
            const double len = std::hypot(x2 - x1, y2 - y1);
            // Outward normal of a clockwise outline (y down): (dy, -dx).
            const double ny = -(x2 - x1) / std::max(len, 1e-6);
            if (ny < -0.3) {
                cairo_new_path(cr);
                cairo_move_to(cr, x1, y1);
                cairo_line_to(cr, x2, y2);
                setColor(cr, d.top);
                // The line is centred on the edge and the clip removes its outer half, so about
                // 4.5 pixels of surface remain visible.
                cairo_set_line_width(cr, 9);
                cairo_stroke(cr);
            }
        }
    } else {
        // Thin pieces get a thinner band so that rock still shows: a height of 12 gives 3 instead
        // of 5.
        const double th = std::min(5.0, cv.h * 0.25);
        flat(
            cr,
            [&] {
                cairo_move_to(cr, 0, 0);
                cairo_line_to(cr, cv.w, 0);
                for (double x = cv.w; x >= 0; x -= 2) {
                    cairo_line_to(cr, x, th + 1.2 * std::sin(x * 0.7 + rng.range(0, 0.3)));
                }
                cairo_close_path(cr);
            },
            d.top, 0.7);
    }
    if (d.mossy) {
        for (int i = 0; i < 5; ++i) {
            const double x = rng.range(0, cv.w), y = rng.range(cv.h * 0.3, cv.h);
            flat(
                cr, [&] { ellipsePath(cr, x, y, rng.range(2, 5), rng.range(1, 2)); }, hex(0x4f7a3a), 0);
        }
    }
    // The clip has to go before the outline is stroked, or the outer half of the line would be cut
    // off.
    cairo_restore(cr);
    cairo_new_path(cr);
    path();
    strokeOutline(cr, 1.0);
}

void slingshotRecipe(Canvas& cv) {
    // "back" and "front" are made by separate calls. They fit over each other only if both get the
    // same size and the same seat.
    drawSlingshot(cv.cr, cv.params.num("seatX", cv.w / 2), cv.params.num("seatY", 12), cv.w, cv.h,
                  cv.params.str("part", "back"));
}

void pouchRecipe(Canvas& cv) {
    cairo_t* cr = cv.cr;
    body(
        cr,
        [&] {
            cairo_move_to(cr, 1, cv.h * 0.2);
            cairo_curve_to(cr, cv.w * 0.3, cv.h * 0.05, cv.w * 0.7, cv.h * 0.05, cv.w - 1, cv.h * 0.2);
            cairo_curve_to(cr, cv.w * 0.9, cv.h * 0.9, cv.w * 0.1, cv.h * 0.9, 1, cv.h * 0.2);
            cairo_close_path(cr);
        },
        hex(0x6a3a1e), 0.9);
    cairo_new_path(cr);
    cairo_move_to(cr, cv.w * 0.2, cv.h * 0.45);
    cairo_line_to(cr, cv.w * 0.8, cv.h * 0.45);
    setColor(cr, hex(0x3a1e0e));
    cairo_set_line_width(cr, 0.6);
    const double dash[] = {1.0, 1.0};
    cairo_set_dash(cr, dash, 2, 0);
    cairo_stroke(cr);
    // The dash pattern belongs to the context and would carry over to later strokes, so it is
    // switched off again.
    cairo_set_dash(cr, nullptr, 0, 0);
}

} // namespace

// Adds a closed area from the wave down to bottom to the current path; starting a new path is left
// to the caller. The outline tiles when width is a whole multiple of period. Harmonic k has k
// waves per period and a height of amplitude / k, so with three harmonics the hill stays within
// 1.84 times the amplitude of baseY.
void hillPath(cairo_t* cr, double x0, double width, double baseY, double amplitude, double period,
              double bottom, double phase, int harmonics) {
    cairo_move_to(cr, x0, bottom);
    // The added 0.01 lets the sample at the right end through when rounding has pushed x slightly
    // past it.
    for (double x = x0; x <= x0 + width + 0.01; x += 2) {
        double y = baseY;
        for (int k = 1; k <= harmonics; ++k) {
            // Subtracted because y grows downwards, so a positive wave raises the hill.
            y -= amplitude / k * std::sin((x - x0) / period * 2 * kPi * k + phase * k);
        }
        cairo_line_to(cr, x, y);
    }
    cairo_line_to(cr, x0 + width, bottom);
    cairo_close_path(cr);
}

void drawMoon(cairo_t* cr, double cx, double cy, double r, bool halo) {
    if (halo) {
        // The halo goes first so that the disc covers its bright middle and only the ring outside
        // is seen.
        glowSpot(cr, cx, cy, r * 1.45, hex(0xfff6c8), 0.35);
    }
    body(
        cr, [&] { cairo_arc(cr, cx, cy, r, 0, 2 * kPi); }, hex(palette::moon), std::max(0.8, r * 0.03), 0.5);
    // Offset x, offset y and radius of each crater, as fractions of r. For r = 50 the first sits
    // 17.5 left of and 10 above the centre with a radius of 9. All of them end well inside the
    // disc.
    const double craters[][3] = {
        {-0.35, -0.2, 0.18}, {0.25, 0.3, 0.14}, {0.3, -0.38, 0.09}, {-0.1, 0.45, 0.08}, {0.05, 0.0, 0.06}};
    for (auto& c : craters) {
        flat(
            cr, [&] { cairo_arc(cr, cx + c[0] * r, cy + c[1] * r, c[2] * r, 0, 2 * kPi); }, hex(0xe2dcb4), 0);
    }
}

// Scatters the stars over the given box with no wrapping, so the result does not tile. Small stars
// take one more random number than sparkles, for their opacity, so how far the caller's generator
// advances depends on the sizes drawn.
void drawStars(cairo_t* cr, Rng& rng, double x, double y, double w, double h, int count, double maxSize) {
    for (int i = 0; i < count; ++i) {
        const double sx = x + rng.range(0, w), sy = y + rng.range(0, h), s = rng.range(0.3, 1.0) * maxSize;
        if (s > maxSize * 0.8) {
            flat(
                cr, [&] { starPath(cr, sx, sy, s * 1.8, s * 0.5, 4, 0); }, Rgb{1, 1, 0.9}, 0);
        } else {
            setColor(cr, Rgb{1, 1, 0.92}, rng.range(0.5, 1));
            cairo_new_path(cr);
            cairo_arc(cr, sx, sy, s * 0.6, 0, 2 * kPi);
            cairo_fill(cr);
        }
    }
}

// The slingshot comes in two halves so that something can be drawn between them: "front" is the
// left arm alone, "whole" is everything, and any other word gives the stem, the right arm and the
// joint. cx is the middle between the arms and top the y of their tips.
void drawSlingshot(cairo_t* cr, double cx, double top, double w, double h, std::string_view part) {
    const Rgb wood = hex(0x7a4a22);
    // Follows the width within limits: a width of 20 gives 2.5, 40 gives 4.4 and 52 gives 5.5.
    const double t = std::max(2.5, std::min(w * 0.11, 5.5));
    const double jy = top + (h - top) * 0.36;
    // The arms stand a fixed 20.5 from the centre whatever w is, so a different size has to be
    // reached by scaling the context, as the icon recipes do. With w = 52 and cx = 26 the tips are
    // at 5.5 and 46.5, which leaves room for the thick strokes.
    const double lx = cx - 20.5, rx = cx + 20.5;
    // A limb is a thick stroke: dark rim, wood, and a light streak along it.
    auto limb = [&](const PathFn& path, double width, Rgb col) {
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_new_path(cr);
        path();
        setColor(cr, hex(palette::outline));
        cairo_set_line_width(cr, width + 2);
        cairo_stroke(cr);
        cairo_new_path(cr);
        path();
        setColor(cr, col);
        cairo_set_line_width(cr, width);
        cairo_stroke(cr);
        // The shift must come before path() because cairo transforms points as they are added.
        // Restoring afterwards keeps the next limb in place.
        cairo_save(cr);
        cairo_translate(cr, -width * 0.18, -width * 0.1);
        cairo_new_path(cr);
        path();
        setColor(cr, shade(col, 1.3), 0.7);
        cairo_set_line_width(cr, width * 0.28);
        cairo_stroke(cr);
        cairo_restore(cr);
    };
    auto arm = [&](double tipX) {
        // Captures by value because this lambda outlives the call to arm; a reference to tipX
        // would dangle.
        return [=] {
            cairo_move_to(cr, cx, jy + t * 0.5);
            cairo_curve_to(cr, cx + (tipX - cx) * 0.55, jy - t * 0.2, tipX, top + (jy - top) * 0.55, tipX,
                           top + t * 0.5);
        };
    };
    auto tape = [&](double tipX) {
        flat(
            cr, [&] { roundedRect(cr, tipX - t * 0.75, top + t * 0.9, t * 1.5, t * 1.2, t * 0.3); },
            hex(0x3a1e10), 0.7);
    };
    if (part == "front") {
        limb(arm(lx), t, shade(wood, 1.08));
        tape(lx);
        return;
    }
    limb(
        [&] {
            cairo_move_to(cr, cx, jy);
            cairo_curve_to(cr, cx + t * 0.2, jy + (h - jy) * 0.4, cx - t * 0.2, jy + (h - jy) * 0.7, cx,
                           h - t * 0.5 - 1);
        },
        t * 1.25, wood);
    limb(arm(rx), t, shade(wood, 0.92));
    tape(rx);
    // The left arm is painted after the stem and the right arm, so it lies in front, as it does
    // when the separate halves are stacked.
    if (part == "whole") {
        limb(arm(lx), t, shade(wood, 1.08));
        tape(lx);
    }
    // Painted last to hide the round stroke ends where the stem and the arms meet.
    flat(
        cr, [&] { ellipsePath(cr, cx, jy + t * 0.3, t * 0.9, t * 0.7); }, wood, 0);
}

void addSceneryRecipes(RecipeMap& map) {
    // The keys are the names by which the recipes are looked up, so renaming one means changing
    // whatever asks for it. Assigning to a key that is already in the map replaces the earlier
    // recipe.
    map["sky_layer"] = skyLayer;
    map["near_layer"] = nearLayer;
    map["ground_strip"] = groundStrip;
    map["foreground_strip"] = foregroundStrip;
    map["ground_deep"] = groundDeep;
    map["moon"] = moonRecipe;
    map["terrain"] = terrainRecipe;
    map["slingshot"] = slingshotRecipe;
    map["pouch"] = pouchRecipe;
}

} // namespace nf::assetgen
