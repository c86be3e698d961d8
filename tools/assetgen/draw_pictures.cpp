// Composed pictures: the two splashes, the story scenes, the tutorial pictures, the credits
// vignettes and the bonus screens (the SkyWarden and pig pictures, the radio and the sequencer).
// Scene recipes draw in the picture's own coordinates; the manifest cuts them into parts.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "art.h"
#include "recipes.h"

namespace nf::assetgen {

namespace {

// Fills one rectangle with a vertical blend from top to low. The fill leaves the gradient as the
// context's source, so whatever is painted next must set its own colour first.
void skyGradient(cairo_t* cr, double x, double y, double w, double h, Rgb top, Rgb low) {
    // Both gradient ends share x = 0, so the colour changes with y alone and the same pattern fits
    // a rectangle at any x.
    cairo_pattern_t* g = cairo_pattern_create_linear(0, y, 0, y + h);
    cairo_pattern_add_color_stop_rgb(g, 0, top.r, top.g, top.b);
    cairo_pattern_add_color_stop_rgb(g, 1, low.r, low.g, low.b);
    cairo_set_source(cr, g);
    cairo_rectangle(cr, x, y, w, h);
    cairo_fill(cr);
    // The context took its own reference in cairo_set_source, so this releases just the local one.
    // Without it each backdrop would leak a pattern.
    cairo_pattern_destroy(g);
}

// Draws bold text centred on (cx, cy) in layers from back to front: glow, offset shadow, dark
// outline, then an orange gradient face. The save and restore pair keeps the font, line width and
// line join from leaking into later drawing.
void titleText(cairo_t* cr, const std::string& t, double cx, double cy, double size) {
    cairo_save(cr);
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, size);
    cairo_text_extents_t e;
    cairo_text_extents(cr, t.c_str(), &e);
    cairo_font_extents_t fe;
    cairo_font_extents(cr, &fe);
    // Text is placed by its baseline, so the vertical centre has to be converted. With ascent 40
    // and descent 10 the baseline lands 15 below cy, and the font box then runs from cy - 25 to cy
    // + 25.
    const double x = cx - e.x_advance / 2, y = cy + (fe.ascent - fe.descent) / 2;
    // The glow radius needs the measured advance, so it comes after the extents calls, and it must
    // come before the letters or it would wash over them.
    glowSpot(cr, cx, cy, e.x_advance * 0.6, hex(0xff8a1e), 0.35);
    cairo_new_path(cr);
    cairo_move_to(cr, x + size * 0.04, y + size * 0.06);
    cairo_text_path(cr, t.c_str());
    setColor(cr, hex(palette::outline));
    cairo_set_line_width(cr, size * 0.16);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // The preserve form keeps the glyph path for the fill that follows; a plain stroke would clear
    // it and leave the shadow hollow.
    cairo_stroke_preserve(cr);
    cairo_fill(cr);
    cairo_new_path(cr);
    cairo_move_to(cr, x, y);
    cairo_text_path(cr, t.c_str());
    setColor(cr, hex(palette::outline));
    // The stroke is centred on the glyph edge, so half of it, 0.06 of the size, shows outside. The
    // gradient fill afterwards covers the inner half and keeps the letters at full weight.
    cairo_set_line_width(cr, size * 0.12);
    cairo_stroke_preserve(cr);
    // The gradient ends at the baseline. Descenders, such as those of the two letters g in the
    // splash title, hang below it and take the last, darkest stop, because cairo extends gradients
    // with their end colours.
    cairo_pattern_t* g = cairo_pattern_create_linear(0, y - size * 0.75, 0, y);
    cairo_pattern_add_color_stop_rgb(g, 0, 1.0, 0.9, 0.45);
    cairo_pattern_add_color_stop_rgb(g, 0.5, 1.0, 0.58, 0.12);
    cairo_pattern_add_color_stop_rgb(g, 1, 0.78, 0.28, 0.04);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    cairo_restore(cr);
}

// Puts one dot of radius r on each point and does not join them, so the spacing of the dots is
// whatever arcPoints or the caller chose. An empty list draws nothing.
void dottedArc(cairo_t* cr, const std::vector<std::pair<double, double>>& pts, double r) {
    for (const auto& [x, y] : pts) {
        flat(
            cr, [&] { cairo_arc(cr, x, y, r, 0, 2 * kPi); }, hex(0xf4f0f8), 0.5);
    }
}

// Points along a launch arc from (x0, y0) through a peak.
std::vector<std::pair<double, double>> arcPoints(double x0, double y0, double x1, double y1, double lift,
                                                 int n) {
    std::vector<std::pair<double, double>> out;
    // Dividing by n + 1 while i runs from 1 to n leaves out both end points, so dots do not land
    // on the sling or under the bird. With n = 3 the values of t are 0.25, 0.5 and 0.75; with n =
    // 0 the list is empty.
    for (int i = 1; i <= n; ++i) {
        const double t = static_cast<double>(i) / (n + 1);
        // The term 4t(1 - t) is 0 at both ends and 1 at the middle, so lift is the height above
        // the straight line at half way. It is subtracted because y grows downwards; a negative
        // lift makes the path sag instead.
        out.push_back({x0 + (x1 - x0) * t, y0 + (y1 - y0) * t - lift * 4 * t * (1 - t)});
    }
    return out;
}

// Builds two posts and a beam around centre x, standing on y = ground, with one pig between the
// posts and one on top. Lengths are multiplied by scale: at 1.35 the beam is 64.8 wide and its top
// is 41.85 above the ground.
void tower(cairo_t* cr, double x, double ground, double scale, bool stone) {
    const Rgb col = stone ? hex(palette::stone) : hex(palette::wood);
    auto blk = [&](double bx, double by, double bw, double bh) {
        body(
            cr, [&] { cairo_rectangle(cr, bx, by, bw, bh); }, col, 0.9);
    };
    const double s = scale;
    // The posts cover -22 to -17 and 17 to 22, leaving a gap of 34 units for the pig of size 17.
    // The beam starts at 26, exactly the post height, so a change to one height needs the other
    // changed too.
    blk(x - 22 * s, ground - 26 * s, 5 * s, 26 * s);
    blk(x + 17 * s, ground - 26 * s, 5 * s, 26 * s);
    blk(x - 24 * s, ground - 31 * s, 48 * s, 5 * s);
    drawPig(cr, x, ground - 9 * s, 17 * s, "medium", 1, "normal");
    drawPig(cr, x, ground - 41 * s, 18 * s, "helmet", 1, "normal");
}

void miniSlingshot(cairo_t* cr, double x, double ground, double scale) {
    cairo_save(cr);
    // Puts local point (26, 70), the foot of the slingshot, on (x, ground) after scaling. The
    // translation runs before cairo_scale, so it is in the caller's units and the offsets must be
    // multiplied by scale: at 0.72 they are 18.72 and 50.4.
    cairo_translate(cr, x - 26 * scale, ground - 70 * scale);
    cairo_scale(cr, scale, scale);
    drawSlingshot(cr, 26, 12, 52, 70, "whole");
    cairo_restore(cr);
}

// ---- Splashes -----------------------------------------------------------------------------------

void splashMaker(Canvas& c) {
    cairo_t* cr = c.cr;
    // The disc is sized from the height alone. It spans 0.1 to 0.7 of the height, which leaves the
    // lower part free for the two lines of text.
    const double cx = c.w / 2, cy = c.h * 0.4, r = c.h * 0.3;
    glowSpot(cr, cx, cy, r * 1.3, hex(0xff8a1e), 0.25);
    body(
        cr, [&] { cairo_arc(cr, cx, cy, r, 0, 2 * kPi); }, hex(0x2a1a44), 2.0, 0.8);
    cairo_new_path(cr);
    // The ring is inset by 4 so that its stroke stays within the disc instead of straddling the
    // edge.
    cairo_arc(cr, cx, cy, r - 4, 0, 2 * kPi);
    setColor(cr, hex(0xff8a1e));
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    // The raven's head in profile: a crest, a heavy beak, one amber eye.
    const Rgb raven = hex(0x0e0a14);
    flat(
        cr,
        [&] {
            cairo_move_to(cr, cx - r * 0.55, cy + r * 0.55);
            cairo_curve_to(cr, cx - r * 0.7, cy + r * 0.05, cx - r * 0.5, cy - r * 0.5, cx - r * 0.05,
                           cy - r * 0.6);
            cairo_line_to(cr, cx - r * 0.25, cy - r * 0.78);
            cairo_line_to(cr, cx + r * 0.05, cy - r * 0.66);
            cairo_line_to(cr, cx - r * 0.02, cy - r * 0.82);
            cairo_curve_to(cr, cx + r * 0.3, cy - r * 0.6, cx + r * 0.3, cy - r * 0.45, cx + r * 0.3,
                           cy - r * 0.35);
            cairo_line_to(cr, cx + r * 0.8, cy - r * 0.12);
            cairo_line_to(cr, cx + r * 0.28, cy + r * 0.08);
            cairo_curve_to(cr, cx + r * 0.3, cy + r * 0.3, cx + r * 0.1, cy + r * 0.5, cx - r * 0.05,
                           cy + r * 0.62);
            cairo_close_path(cr);
        },
        raven, 0);
    // A lighter wedge along the top of the beak. It reuses the head outline's points at (0.3,
    // -0.35) and (0.8, -0.12), in units of r, so the two edges coincide; moving the beak means
    // changing both shapes.
    flat(
        cr,
        [&] {
            cairo_move_to(cr, cx + r * 0.3, cy - r * 0.35);
            cairo_line_to(cr, cx + r * 0.8, cy - r * 0.12);
            cairo_line_to(cr, cx + r * 0.3, cy - r * 0.15);
            cairo_close_path(cr);
        },
        hex(0x3a3048), 0);
    // The glow goes over the finished head and under the eye, so the light spills onto the
    // feathers while the iris keeps a hard edge. The glow, iris and pupil share the height cy -
    // 0.32r.
    glowSpot(cr, cx + r * 0.08, cy - r * 0.32, r * 0.2, hex(0xffc04a), 0.8);
    flat(
        cr, [&] { cairo_arc(cr, cx + r * 0.08, cy - r * 0.32, r * 0.08, 0, 2 * kPi); }, hex(0xffc04a), 0);
    // The pupil sits 0.02r further right than the iris, towards the beak, so the bird looks ahead.
    flat(
        cr, [&] { cairo_arc(cr, cx + r * 0.1, cy - r * 0.32, r * 0.035, 0, 2 * kPi); }, raven, 0);
    text(cr, "Korvane", cx, c.h * 0.84, c.h * 0.17, hex(0xf4f0f8), 1.2, hex(palette::outline));
    text(cr, "G A M E S", cx, c.h * 0.95, c.h * 0.06, hex(0xff8a1e), 0, hex(palette::outline), false);
}

// Shared night scenery, painted from back to front: sky, stars, moon, far hills, nearer hills. It
// covers the whole width and height, so callers must run it before anything else; horizon is the y
// of the far hills, measured from the top.
void nightBackdrop(cairo_t* cr, double w, double h, Rng& rng, double moonX, double moonY, double horizon) {
    skyGradient(cr, 0, 0, w, h, hex(0x0b0f2e), hex(0x4a2266));
    // Stars stop at 0.8 of the horizon so that they stay clear of the hill line. Their number
    // follows the width, with the fraction cut off: a scene 640 wide asks for 76.
    drawStars(cr, rng, 0, 0, w, horizon * 0.8, static_cast<int>(w * 0.12), 1.1);
    drawMoon(cr, moonX, moonY, h * 0.14, true);
    flat(
        cr, [&] { hillPath(cr, 0, w, horizon, h * 0.05, w / 1.3, h, 1.3, 3); }, hex(0x2a1a44), 0);
    // The second range lies a tenth of the height lower and is darker, so it reads as closer and
    // hides the lower part of the first.
    flat(
        cr, [&] { hillPath(cr, 0, w, horizon + h * 0.1, h * 0.04, w / 2.1, h, 0.4, 2); }, hex(0x1b1030), 0);
}

void splashTitle(Canvas& c) {
    cairo_t* cr = c.cr;
    const double W = c.w, H = c.h;
    // The seed is fixed, so the scatter does not depend on the time of the run. The same generator
    // then serves the backdrop and the tombstones.
    Rng rng("title", 1);
    nightBackdrop(cr, W, H, rng, W * 0.8, H * 0.34, H * 0.66);
    // Graveyard on the far hill.
    for (int i = 0; i < 6; ++i) {
        // Stones stand 26 apart from x = 40, with up to 4 of jitter either way, so neighbours keep
        // their order. The last argument is true for i = 1 and i = 4.
        drawTombstone(cr, 40 + i * 26 + rng.range(-4, 4), H * 0.69 + rng.range(0, 6), 12, rng.range(16, 22),
                      hex(0x3a2e52), i % 3 == 1);
    }
    // This nearer hill is drawn after the graveyard so that it overlaps whatever reaches below its
    // crest, and before the pumpkins that stand on it.
    flat(
        cr, [&] { hillPath(cr, 0, W, H * 0.86, H * 0.03, W / 1.7, H, 2.2, 2); }, hex(0x120a20), 0);
    // Pumpkins on the near hill, glowing.
    const double px[] = {70, 130, 360, 420};
    for (int i = 0; i < 4; ++i) {
        // Sizes alternate between 14 by 12 and 18 by 15 through i % 2, so the row does not look
        // stamped.
        drawPumpkin(cr, px[i], H * 0.86, 14 + (i % 2) * 4, 12 + (i % 2) * 3, 1, true, 1, nullptr);
    }
    // A red bird flung across the night, with its trail.
    const auto trail = arcPoints(20, H * 0.85, 420, H * 0.65, 90, 10);
    // The trail has ten points and the loop stops four short, drawing indices 0 to 5; the bird
    // takes index 6 below. Writing i + 4 < size avoids an unsigned wrap on a short list. The dots
    // grow from radius 2 to 3.5 towards the bird.
    for (std::size_t i = 0; i + 4 < trail.size(); ++i) {
        flat(
            cr, [&] { cairo_arc(cr, trail[i].first, trail[i].second, 2 + i * 0.3, 0, 2 * kPi); },
            hex(0xf4f0f8), 0);
    }
    cairo_save(cr);
    // Moving the origin to the bird and drawing it at (0, 0) makes the rotation turn it about its
    // own position rather than about the picture's corner. Index 6 has t = 7/11, so x is about
    // 274.5 before the extra 10.
    cairo_translate(cr, trail[6].first + 10, trail[6].second);
    cairo_rotate(cr, 0.05);
    drawBird(cr, 0, 0, 54, "red", "flying");
    cairo_restore(cr);
    drawBat(cr, W * 0.56, H * 0.56, 30, 1, hex(0x140a20));
    drawBat(cr, W * 0.92, H * 0.52, 22, 3, hex(0x140a20));
    // The words come last so that the bird and the bats cannot cover them.
    titleText(cr, "Nightfling", W / 2, H * 0.2, H * 0.18);
    text(cr, "HALLOWEEN", W / 2, H * 0.34, H * 0.055, hex(0xd8c0ff), 1.0);
}

// ---- Story scenes -------------------------------------------------------------------------------

void nest(cairo_t* cr, double x, double y, bool eggs) {
    flat(
        cr, [&] { ellipsePath(cr, x, y, 34, 12); }, hex(0x6b4a2e), 1.0);
    // Twigs step 8 to the right and alternate in slope: even ones fall from y - 6 to y + 6, odd
    // ones just from y - 1 to y + 1, which gives a woven look without random numbers.
    for (int i = 0; i < 9; ++i) {
        cairo_new_path(cr);
        cairo_move_to(cr, x - 32 + i * 8, y - 6 + (i % 2) * 5);
        cairo_line_to(cr, x - 26 + i * 8, y + 6 - (i % 2) * 5);
        setColor(cr, hex(0x3a2418));
        cairo_set_line_width(cr, 1.2);
        cairo_stroke(cr);
    }
    if (eggs) {
        // The eggs sit 14 apart and 12 above the nest's centre. They are drawn after the twigs, so
        // they lie over the straw.
        for (int i = -1; i <= 1; ++i) {
            flat(
                cr, [&] { ellipsePath(cr, x + i * 14, y - 12, 7, 9); }, hex(0xf6f1e4), 1.0);
        }
    }
}

// A silhouette built as one path and filled in one colour. Every measure is a fraction of h, with
// x at the middle of the main block and base at its foot; the roof tip is 1.25h above base and the
// left tower's eaves reach 0.74h to the side.
void castle(cairo_t* cr, double x, double base, double h, Rgb color, bool windowLit) {
    flat(
        cr,
        [&] {
            cairo_rectangle(cr, x - h * 0.5, base - h * 0.55, h, h * 0.55);
            // Battlements are 0.12h wide at steps of 0.22h, so the fifth ends flush with the right
            // wall (0.88 + 0.12 = 1.0). They reach 0.01h down into the wall so that no seam shows
            // between the pieces.
            for (int i = 0; i < 5; ++i) {
                cairo_rectangle(cr, x - h * 0.5 + i * h * 0.22, base - h * 0.62, h * 0.12, h * 0.08);
            }
            cairo_rectangle(cr, x - h * 0.12, base - h * 1.0, h * 0.3, h * 0.5);
            cairo_move_to(cr, x - h * 0.18, base - h * 1.0);
            cairo_line_to(cr, x + h * 0.03, base - h * 1.25);
            cairo_line_to(cr, x + h * 0.24, base - h * 1.0);
            cairo_rectangle(cr, x - h * 0.7, base - h * 0.75, h * 0.22, h * 0.75);
            cairo_move_to(cr, x - h * 0.74, base - h * 0.75);
            cairo_line_to(cr, x - h * 0.59, base - h * 0.92);
            cairo_line_to(cr, x - h * 0.44, base - h * 0.75);
        },
        color, 0);
    if (windowLit) {
        // The glow and the window are both centred on x + 0.03h, the middle of the tall tower,
        // which runs from -0.12h to +0.18h, and on the height 0.8h.
        glowSpot(cr, x + h * 0.03, base - h * 0.8, h * 0.2, hex(0xffc04a), 0.5);
        flat(
            cr, [&] { roundedRect(cr, x - h * 0.05, base - h * 0.86, h * 0.16, h * 0.12, h * 0.04); },
            hex(0xffc04a), 0);
    }
}

void storyRecipe(Canvas& c) {
    cairo_t* cr = c.cr;
    // One call draws one layer of one scene. The layers of a scene share the same coordinates, so
    // a cast lands in the right place over its background. A missing part means the background,
    // and a scene name not tested below ends up in the finale.
    const std::string scene = c.params.str("scene"), part = c.params.str("part", "bg");
    const double H = 320;
    // Seeding with the scene name gives the scenes different stars and scatter. The generator is
    // built anew for each call, so drawing a cast does not disturb the background.
    Rng rng(scene, 5);
    if (scene == "intro") {
        // The intro is nearly twice as wide as the other scenes, so its positions run up to 1200
        // instead of 640.
        const double W = 1200;
        if (part == "bg") {
            nightBackdrop(cr, W, H, rng, 200, 80, 220);
            // The birds' tree on the left hill.
            flat(
                cr,
                [&] {
                    // The trunk forks into a left branch ending near x = 90 and a right one ending
                    // at x = 250. The fork lies around (172, 148), where the nest is placed next,
                    // so the two must move together.
                    cairo_move_to(cr, 150, 290);
                    cairo_curve_to(cr, 160, 230, 150, 190, 170, 150);
                    cairo_curve_to(cr, 140, 130, 110, 120, 90, 124);
                    cairo_line_to(cr, 92, 118);
                    cairo_curve_to(cr, 120, 112, 150, 118, 176, 138);
                    cairo_curve_to(cr, 190, 110, 220, 100, 250, 104);
                    cairo_line_to(cr, 250, 110);
                    cairo_curve_to(cr, 220, 110, 198, 124, 188, 150);
                    cairo_curve_to(cr, 176, 190, 186, 240, 182, 290);
                    cairo_close_path(cr);
                },
                hex(0x150d22), 0);
            nest(cr, 172, 148, false);
            // The path with footprints and a dropped egg.
            flat(
                cr, [&] { hillPath(cr, 0, W, 270, 8, W / 2, H, 0.6, 2); }, hex(0x2a1e2a), 0);
            // Eighteen prints run from x = 330 to 772 and alternate between y = 286 and 292 like
            // left and right feet. They lead from the tree towards the castle.
            for (int i = 0; i < 18; ++i) {
                flat(
                    cr, [&] { ellipsePath(cr, 330 + i * 26, 286 + (i % 2) * 6, 4, 2.5); }, hex(0x1a121c), 0);
            }
            flat(
                cr, [&] { ellipsePath(cr, 560, 282, 6, 8); }, hex(0xf6f1e4), 0.9);
            for (int i = 0; i < 5; ++i) {
                drawTombstone(cr, 430 + i * 55, 262 + (i % 2) * 4, 16, 26 - (i % 2) * 4, hex(0x3a2e52),
                              i == 2);
            }
            drawPumpkin(cr, 700, 272, 14, 12, 1, true, 1, nullptr);
            drawPumpkin(cr, 880, 276, 12, 10, 1, true, 1, nullptr);
            // The pigs' hideout, lit by pumpkins.
            castle(cr, 1120, 250, 120, hex(0x1b1030), true);
            // These two pumpkins are drawn after the castle so that they stand in front of its
            // walls.
            drawPumpkin(cr, 1060, 262, 16, 14, 1, true, 1, nullptr);
            drawPumpkin(cr, 1170, 262, 16, 14, 1, true, 1, nullptr);
            drawBat(cr, 900, 90, 30, 1, hex(0x140a20));
            drawBat(cr, 960, 120, 22, 3, hex(0x140a20));
        } else if (part == "cast1") {
            // The birds find their nest empty.
            const char* kinds[] = {"red", "blue", "yellow", "bigbrother"};
            // The three arrays are parallel, one entry for each bird, and the loop count of 4 must
            // match their length.
            const double xs[] = {110, 160, 215, 270}, sizes[] = {44, 34, 46, 62};
            for (int i = 0; i < 4; ++i) {
                // Subtracting half the size stands birds of different sizes on the common line y =
                // 268: size 44 gives 246 and size 62 gives 237.
                drawBird(cr, xs[i], 268 - sizes[i] / 2, sizes[i], kinds[i], "yell");
            }
        } else if (part == "cast2") {
            // The pigs carry the eggs away in a basket.
            body(
                cr,
                [&] {
                    // The basket keeps the intro's coordinates, so this layer belongs near x = 900
                    // of the wide picture.
                    cairo_move_to(cr, 840, 210);
                    cairo_line_to(cr, 960, 210);
                    cairo_line_to(cr, 945, 250);
                    cairo_line_to(cr, 855, 250);
                    cairo_close_path(cr);
                },
                hex(0xa8743a), 1.2);
            // The eggs follow the basket and overlap its top edge: centred at y = 204 with a half
            // height of 13, they reach from 191 to 217 while the rim is at 210.
            for (int i = 0; i < 4; ++i) {
                flat(
                    cr, [&] { ellipsePath(cr, 862 + i * 26, 204, 10, 13); }, hex(0xf6f1e4), 1.0);
            }
            drawPig(cr, 820, 240, 52, "medium", 1, "smile");
            drawPig(cr, 985, 238, 56, "helmet", 1, "smile");
            drawPig(cr, 1050, 230, 70, "king", 1, "smile");
            // The carrying pole is stroked last so that it passes in front of both the basket and
            // the pigs.
            cairo_new_path(cr);
            cairo_move_to(cr, 838, 225);
            cairo_line_to(cr, 960, 225);
            setColor(cr, hex(0x6b4a2e));
            cairo_set_line_width(cr, 3);
            cairo_stroke(cr);
        }
        // The intro ends here even when no part matched; without the return it would run on into
        // the finale's code.
        return;
    }
    const double W = 640;
    if (scene == "world12") {
        if (part == "bg") {
            nightBackdrop(cr, W, H, rng, 520, 70, 200);
            flat(
                cr, [&] { hillPath(cr, 0, W, 262, 10, W / 1.5, H, 0.2, 2); }, hex(0x1e2a1a), 0);
            // The pumpkin patch.
            for (int i = 0; i < 9; ++i) {
                // Pumpkins are spaced 72 apart with at most 10 of sideways jitter, so the patch
                // stays evenly filled. x is drawn from the generator before the other values, so
                // adding a draw here would reshuffle the rest of the picture.
                const double x = 30 + i * 72 + rng.range(-10, 10);
                drawPumpkin(cr, x, 286 + rng.range(-6, 8), 14 + rng.range(0, 6), 12 + rng.range(0, 4), 1,
                            true, 1, nullptr);
            }
            // The pigs' broken fort.
            for (int i = 0; i < 5; ++i) {
                // Each plank gets its own save and restore, otherwise the moves and turns would
                // add up from plank to plank. The rectangle is centred on the origin, so it tilts
                // about its middle, by up to 0.9 radians or about 52 degrees either way.
                cairo_save(cr);
                cairo_translate(cr, 470 + i * 22, 250);
                cairo_rotate(cr, rng.range(-0.9, 0.9));
                body(
                    cr, [&] { cairo_rectangle(cr, -30, -4, 60, 8); }, hex(palette::wood), 1.0);
                cairo_restore(cr);
            }
        } else {
            // For this scene, and for world13 below, any part other than the background draws the
            // cast.
            drawBird(cr, 120, 200, 60, "red", "flying");
            drawBird(cr, 200, 160, 44, "blue", "flying");
            drawBird(cr, 90, 130, 50, "yellow", "flying");
            drawBird(cr, 250, 230, 80, "bigbrother", "yell");
            drawPig(cr, 470, 266, 50, "medium", 3, "normal");
            drawPig(cr, 540, 262, 60, "grandpa", 2, "normal");
            drawPig(cr, 410, 280, 36, "small", 4, "normal");
        }
        return;
    }
    if (scene == "world13") {
        if (part == "bg") {
            // This scene has a colder sky of its own instead of nightBackdrop, because bare trees
            // and mist take the place of the rolling hills.
            skyGradient(cr, 0, 0, W, H, hex(0x0a1426), hex(0x2a3a4a));
            drawStars(cr, rng, 0, 0, W, 150, 60, 1.0);
            drawMoon(cr, 110, 80, 40, true);
            for (int i = 0; i < 10; ++i) {
                // Each tree uses two random values, first its position and then its trunk height.
                // The highest twig is 40 above the trunk, so a height of 200 reaches y = 60 and a
                // height of 120 reaches y = 140.
                const double x = rng.range(0, W), h = rng.range(120, 200);
                flat(
                    cr,
                    [&] {
                        cairo_move_to(cr, x - 8, 300);
                        cairo_line_to(cr, x - 4, 300 - h);
                        cairo_line_to(cr, x - 30, 300 - h - 30);
                        cairo_line_to(cr, x - 1, 300 - h - 8);
                        cairo_line_to(cr, x + 2, 300 - h - 40);
                        cairo_line_to(cr, x + 6, 300 - h);
                        cairo_line_to(cr, x + 30, 300 - h - 20);
                        cairo_line_to(cr, x + 8, 300 - h + 10);
                        cairo_line_to(cr, x + 8, 300);
                        cairo_close_path(cr);
                    },
                    hex(0x0e1420), 0);
            }
            // The ground is painted after the trees and starts near y = 270, so it buries the flat
            // trunk ends at y = 300.
            flat(
                cr, [&] { hillPath(cr, 0, W, 270, 6, W / 2, H, 0.8, 2); }, hex(0x141c22), 0);
            // Mist: both stops have the same colour and differ just in opacity, from 0 at y = 220
            // to 0.25 at the bottom. The rectangle starts where the opacity is 0, so no edge is
            // visible, and it comes last to veil the trees and the ground.
            cairo_pattern_t* g = cairo_pattern_create_linear(0, 220, 0, 320);
            cairo_pattern_add_color_stop_rgba(g, 0, 0.8, 0.85, 1, 0);
            cairo_pattern_add_color_stop_rgba(g, 1, 0.8, 0.85, 1, 0.25);
            cairo_set_source(cr, g);
            cairo_rectangle(cr, 0, 220, W, 100);
            cairo_fill(cr);
            cairo_pattern_destroy(g);
        } else {
            // The ghosts were pigs in sheets: unmasked, they run.
            // The sheet flies off the pig it hid.
            cairo_save(cr);
            cairo_translate(cr, 420, 150);
            cairo_rotate(cr, -0.5);
            body(
                cr,
                [&] {
                    // The sheet is outlined around its own origin, so the translation and the tilt
                    // of -0.5 radians, about 29 degrees anticlockwise, carry it as a whole. The
                    // hem zigzags between y = 30 and 42.
                    cairo_move_to(cr, -40, 40);
                    cairo_curve_to(cr, -44, -10, -30, -42, 0, -44);
                    cairo_curve_to(cr, 30, -42, 44, -10, 40, 40);
                    cairo_line_to(cr, 26, 30);
                    cairo_line_to(cr, 12, 42);
                    cairo_line_to(cr, -2, 30);
                    cairo_line_to(cr, -16, 42);
                    cairo_line_to(cr, -28, 30);
                    cairo_close_path(cr);
                },
                hex(0xf2f0fa), 1.6, 0.8);
            // Stepping by 2 from -1 to 1 mirrors the eye holes. They are drawn inside the same
            // transform, so they tilt with the cloth.
            for (int e = -1; e <= 1; e += 2) {
                flat(
                    cr, [&] { ellipsePath(cr, e * 12, -14, 6, 8); }, hex(0x20182c), 0);
            }
            // Back to scene coordinates before the exclamation mark and the cast, which would
            // otherwise be shifted and tilted with the sheet.
            cairo_restore(cr);
            text(cr, "!", 470, 200, 26, hex(0xffe14a), 1.4);
            drawPig(cr, 430, 262, 56, "large", 2, "normal");
            drawPig(cr, 520, 270, 44, "medium", 1, "blink");
            drawBird(cr, 140, 220, 70, "grey", "yell");
            drawBird(cr, 230, 180, 56, "green", "normal");
            drawBird(cr, 300, 240, 48, "boomerang", "flying");
        }
        return;
    }
    // Finale: the king's castle, and the birds with their eggs back.
    if (part == "bg") {
        nightBackdrop(cr, W, H, rng, 150, 70, 230);
        // The crag has a flat top at y = 200 from x = 370 to 560. The castle's base is set at 205,
        // so its walls sink 5 into the rock and leave no gap.
        flat(
            cr,
            [&] {
                cairo_move_to(cr, 240, 320);
                cairo_curve_to(cr, 300, 230, 340, 202, 370, 200);
                cairo_line_to(cr, 560, 200);
                cairo_curve_to(cr, 600, 205, 630, 230, 640, 240);
                cairo_line_to(cr, 640, 320);
                cairo_close_path(cr);
            },
            hex(0x1b1030), 0);
        // The castle's own lit window is switched off because the scene paints a separate dark
        // one, 36 by 20 and centred on (450, 108). The eye layer uses the same centre, so the
        // window and the eye have to be moved together.
        castle(cr, 450, 205, 110, hex(0x120a1e), false);
        // The window where the king's eye shows.
        glowSpot(cr, 453, 108, 26, hex(0xff5a2a), 0.35);
        flat(
            cr, [&] { roundedRect(cr, 432, 98, 36, 20, 6); }, hex(0x05030a), 0);
        flat(
            cr, [&] { hillPath(cr, 0, W, 284, 6, W / 2, H, 1.0, 2); }, hex(0x2a1e2a), 0);
    } else if (part == "cast") {
        // The nest comes first so that birds beside it overlap its rim, and here it holds its
        // eggs, unlike in the intro.
        nest(cr, 140, 276, true);
        drawBird(cr, 70, 262, 46, "red", "normal");
        drawBird(cr, 210, 256, 58, "bigbrother", "normal");
        drawBird(cr, 270, 270, 36, "blue", "blink");
        drawBird(cr, 320, 262, 44, "yellow", "yell");
        drawBird(cr, 380, 258, 50, "green", "normal");
        drawBird(cr, 440, 262, 44, "boomerang", "normal");
        drawBird(cr, 510, 262, 42, "grey", "blink");
        drawPumpkin(cr, 580, 278, 18, 15, 1, true, 1, nullptr);
    } else if (part == "eye") {
        // The eye comes in phases, one for each call. Any value other than "blink" or "peak" draws
        // the plain open eye.
        const std::string phase = c.params.str("phase", "open");
        const double ex = 450, ey = 108;
        if (phase == "blink") {
            // A blink is a single lid line. Its control points are 5 below the ends, so the curve
            // dips by 3.75 at the middle and stays inside the window.
            cairo_new_path(cr);
            cairo_move_to(cr, ex - 12, ey);
            cairo_curve_to(cr, ex - 4, ey + 5, ex + 4, ey + 5, ex + 12, ey);
            setColor(cr, hex(0x86c33f));
            cairo_set_line_width(cr, 2.2);
            cairo_stroke(cr);
        } else {
            // At the peak the gaze swings to the opposite side and the lid value rises from 0.1 to
            // 0.45; pigPicture passes 1 in that place for shut eyes, so this is nearly half
            // closed.
            const double look = phase == "peak" ? -0.9 : 0.2;
            flat(
                cr, [&] { ellipsePath(cr, ex, ey, 12, 8); }, hex(0x86c33f), 1.0);
            eye(cr, ex, ey, 7, look, 0.1, phase == "peak" ? 0.45 : 0.1, hex(0x86c33f), 0.5);
            flat(
                cr,
                [&] {
                    cairo_move_to(cr, ex - 14, ey - 9);
                    // The brow's lower right corner normally sits at ey - 4. At the peak it rises
                    // 3 to ey - 7, where it meets the next corner, so the brow narrows to a point.
                    cairo_line_to(cr, ex + 12, ey - 4 + (phase == "peak" ? -3 : 0));
                    cairo_line_to(cr, ex + 12, ey - 7);
                    cairo_line_to(cr, ex - 14, ey - 12);
                    cairo_close_path(cr);
                },
                hex(palette::outline), 0);
        }
    }
}

// ---- Tutorials ----------------------------------------------------------------------------------

void tutorialBg(Canvas& c) {
    cairo_t* cr = c.cr;
    const double m = 9;
    cairo_save(cr);
    // Starts from an empty path, since leftover segments would become part of the clip. The clip
    // keeps everything below inside a rounded panel and leaves a margin of 9 untouched around it.
    cairo_new_path(cr);
    roundedRect(cr, m, m, c.w - 2 * m, c.h - 2 * m, 8);
    cairo_clip(cr);
    skyGradient(cr, 0, 0, c.w, c.h, hex(0x10163a), hex(0x4a2a66));
    Rng rng("tutorial-sky", 2);
    drawStars(cr, rng, m, m, c.w - 2 * m, c.h * 0.5, 30, 1.0);
    drawMoon(cr, c.w * 0.3, c.h * 0.22, 13, true);
    flat(
        cr, [&] { hillPath(cr, 0, c.w, c.h * 0.78, 6, c.w / 1.5, c.h, 0.7, 2); }, hex(0x2a1a44), 0);
    // This rectangle is a full canvas height tall and runs off the bottom, where the clip trims
    // it. The earth rectangle then covers it from 0.87 down, leaving a grass strip between 0.84
    // and 0.87 of the height.
    flat(
        cr, [&] { cairo_rectangle(cr, 0, c.h * 0.84, c.w, c.h); }, hex(0x3a5a2e), 0);
    flat(
        cr, [&] { cairo_rectangle(cr, 0, c.h * 0.87, c.w, c.h); }, hex(0x3a2a2a), 0);
    cairo_restore(cr);
}

// Each picture shows the launch, the tap where the bird's trick fires (the manifest puts the tap
// mark at these points) and what happens to the pigs' tower.
void tutorialArt(Canvas& c) {
    cairo_t* cr = c.cr;
    const std::string kind = c.params.str("kind", "red");
    // At 0.85 of the height this falls inside the grass strip that tutorialBg paints from 0.84 to
    // 0.87, so sling and tower stand on the grass when the two are stacked.
    const double ground = c.h * 0.85;
    // Start of the flight dots. The scaled slingshot is 50.4 tall, so 46 above the ground is just
    // below its top.
    const double sx = 42, sy = ground - 46;
    if (kind != "skywarden") {
        miniSlingshot(cr, sx, ground, 0.72);
    }
    const double tx = 252;
    // Launch arcs begin at the sling's pouch; arcPoints leaves out both ends, so the bird can be
    // drawn at the target without a dot under it.
    auto launch = [&](double x1, double y1, double lift, int n) {
        dottedArc(cr, arcPoints(sx, sy, x1, y1, lift, n), 1.8);
    };
    // An impact flash in three layers, largest first: glow, orange star, pale star. The glow
    // reaches 1.5 times r, so r = 30 lights a radius of 45.
    auto burst = [&](double x, double y, double r) {
        glowSpot(cr, x, y, r * 1.5, hex(0xffb030), 0.6);
        flat(
            cr, [&] { starPath(cr, x, y, r, r * 0.5, 10, 0.1); }, hex(0xffb030), 0.9);
        flat(
            cr, [&] { starPath(cr, x, y, r * 0.6, r * 0.3, 8, 0.3); }, hex(0xfff0a0), 0);
    };
    // This kind needs two smaller towers, one of them close to the sling, so it is handled
    // completely here and returns before the shared tower below is drawn.
    if (kind == "boomerang") {
        tower(cr, 96, ground, 1.1, false);
        tower(cr, tx, ground, 1.1, false);
        launch(190, 50, 20, 6);
        std::vector<std::pair<double, double>> back;
        // The return path is a half circle of radius 46 around (190, 96), taken in steps of 20
        // degrees while drifting 5 left at each step. It picks up near the launch arc's end at
        // (190, 50), passes about (201, 53) first and ends at (145, 142).
        for (int i = 1; i <= 9; ++i) {
            const double a = -kPi / 2 + i * kPi / 9;
            back.push_back({190 + 46 * std::cos(a) - i * 5, 96 + 46 * std::sin(a)});
        }
        dottedArc(cr, back, 1.8);
        drawBird(cr, 122, 122, 34, "boomerang", "special");
        return;
    }
    // The tower at the shared scale of 1.35 begins near x = 220, which is why most impacts below
    // sit around that value. The kind names are not the names drawBird takes: "black" draws "grey"
    // and "white" draws "green".
    tower(cr, tx, ground, 1.35, kind == "big_brother");
    if (kind == "red") {
        launch(212, ground - 44, 70, 9);
        burst(226, ground - 40, 16);
        drawBird(cr, 210, ground - 44, 34, "red", "flying");
    } else if (kind == "blue") {
        // One arc leads to the split at (175, 58). Three short paths then fan out to heights 26
        // apart, with a negative lift so that they sag, and a small bird sits just past the end of
        // each.
        launch(175, 58, 24, 7);
        for (int i = -1; i <= 1; ++i) {
            dottedArc(cr, arcPoints(175, 58, 222, ground - 62 + i * 26, -6, 3), 1.6);
            drawBird(cr, 226, ground - 62 + i * 26, 24, "blue", "flying");
        }
    } else if (kind == "yellow") {
        launch(168, 52, 24, 7);
        cairo_new_path(cr);
        // The streak runs from (170, 54) to (214, 104), an angle of atan2(50, 44) or about 0.85
        // radians. The bird below is rotated by that same 0.85, so it points along its streak;
        // change both together.
        cairo_move_to(cr, 170, 54);
        cairo_line_to(cr, 214, 104);
        setColor(cr, Rgb{1, 1, 1}, 0.85);
        cairo_set_line_width(cr, 4);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke(cr);
        cairo_save(cr);
        cairo_translate(cr, 216, 108);
        cairo_rotate(cr, 0.85);
        drawBird(cr, 0, 0, 34, "yellow", "special");
        cairo_restore(cr);
    } else if (kind == "black") {
        launch(214, 112, 44, 8);
        // The blast goes down before the bird so that the bird stays visible in front of it.
        burst(234, 122, 30);
        drawBird(cr, 214, 112, 32, "grey", "fuse3");
    } else if (kind == "white") {
        // A tree with a nest, where a golden egg hides behind the nest's rim.
        flat(
            cr,
            [&] {
                // The trunk's foot is 2 below the ground line, so it joins the grass without a
                // gap. The single branch ends at x = 210, between y = 82 and 88.
                cairo_move_to(cr, 150, ground + 2);
                cairo_curve_to(cr, 156, 140, 150, 116, 166, 94);
                cairo_curve_to(cr, 176, 84, 190, 82, 210, 82);
                cairo_line_to(cr, 210, 88);
                cairo_curve_to(cr, 188, 89, 176, 98, 172, 112);
                cairo_curve_to(cr, 166, 130, 166, 150, 164, ground + 2);
                cairo_close_path(cr);
            },
            hex(0x1e1230), 0);
        launch(226, 40, 30, 8);
        // Dots at y = 58, 72 and 86 mark the straight drop from the bird at y = 36 to the egg at y
        // = 98.
        for (int i = 1; i <= 3; ++i) {
            flat(
                cr, [&] { cairo_arc(cr, tx, 44 + i * 14, 1.6, 0, 2 * kPi); }, hex(0xf4f0f8), 0);
        }
        drawBird(cr, tx, 36, 36, "green", "special");
        flat(
            cr, [&] { ellipsePath(cr, tx, 98, 6, 8); }, hex(0xf6f1e4), 0.9);
    } else if (kind == "big_brother") {
        launch(214, ground - 46, 60, 9);
        drawBird(cr, 218, ground - 48, 50, "bigbrother", "yell");
        // Stone chips step down to the right from the tower's top. The loop index doubles as the
        // angle in radians, 0 to 3, so no two chips lie alike.
        for (int i = 0; i < 4; ++i) {
            cairo_save(cr);
            cairo_translate(cr, 258 + i * 9, ground - 84 + i * 10);
            cairo_rotate(cr, i);
            body(
                cr, [&] { cairo_rectangle(cr, -5, -4, 10, 8); }, hex(palette::stone), 0.8);
            cairo_restore(cr);
        }
    } else { // skywarden
        // The great bird is tilted 0.45 radians, about 26 degrees, nose down towards the tower,
        // which was already drawn above and so lies behind it. No sling is drawn for this kind;
        // the small bird on the ground stands in the sling's place.
        cairo_save(cr);
        cairo_translate(cr, 150, 66);
        cairo_rotate(cr, 0.45);
        drawBird(cr, 0, 0, 120, "warden", "normal");
        cairo_restore(cr);
        drawBird(cr, 48, ground - 10, 34, "sardine", "normal");
        for (int i = 0; i < 3; ++i) {
            drawFeather(cr, 208 + i * 16, 108 + i * 12, 12, 0.5 + i, hex(0x6b4a2e));
        }
    }
}

void tutorialTap(Canvas& c) {
    cairo_t* cr = c.cr;
    const double cx = c.w / 2, cy = c.h / 2;
    // Rings with radii of 0.30 and 0.45 of the width fade outwards, from opacity 0.8 to 0.45. The
    // outer one leaves 0.05 of the width on each side for its stroke.
    for (int i = 0; i < 2; ++i) {
        cairo_new_path(cr);
        cairo_arc(cr, cx, cy, c.w * (0.3 + i * 0.15), 0, 2 * kPi);
        setColor(cr, Rgb{1, 1, 1}, 0.8 - i * 0.35);
        cairo_set_line_width(cr, 1.6);
        cairo_stroke(cr);
    }
    flat(
        cr, [&] { cairo_arc(cr, cx, cy, c.w * 0.16, 0, 2 * kPi); }, hex(0xffe14a), 1.0);
}

void tutorialEggCover(Canvas& c) {
    // The front rim of the nest in the tree, in front of the hidden golden egg.
    cairo_t* cr = c.cr;
    // The picture stays clear above this line, so the cover hides what lies behind the rim and not
    // what shows over it.
    const double top = c.h * 0.42;
    body(
        cr,
        [&] {
            cairo_move_to(cr, 1, top);
            // The lower edge is pulled towards the bottom and the return curve dips slightly,
            // which gives a crescent. With a height of 40 the rim starts at 16.8, and at the
            // middle it spans from 20.4 to 33.45.
            cairo_curve_to(cr, c.w * 0.15, c.h - 1, c.w * 0.85, c.h - 1, c.w - 1, top);
            cairo_curve_to(cr, c.w * 0.7, top + c.h * 0.12, c.w * 0.3, top + c.h * 0.12, 1, top);
            cairo_close_path(cr);
        },
        hex(0x6b4a2e), 0.9);
    for (int i = 0; i < 6; ++i) {
        cairo_new_path(cr);
        // Spreads six twigs evenly from x = 4 to the width minus 4. Each leans 3 to either side,
        // so the outer ones still stay on the picture.
        const double x = 4 + i * (c.w - 8) / 5;
        cairo_move_to(cr, x - 3, top + c.h * 0.15);
        cairo_line_to(cr, x + 3, top + c.h * 0.4);
        setColor(cr, hex(0x3a2418));
        cairo_set_line_width(cr, 0.8);
        cairo_stroke(cr);
    }
}

// ---- Credits vignettes --------------------------------------------------------------------------

void aboutArt(Canvas& c) {
    cairo_t* cr = c.cr;
    const std::string scene = c.params.str("scene");
    // The common floor, 6 above the bottom edge. Figures are raised by about half their size, 22
    // for a size of 44 and 18 for 36, so that large and small ones stand level.
    const double g = c.h - 6;
    if (scene == "pig1") {
        drawPig(cr, c.w * 0.38, g - 22, 44, "medium", 1, "smile");
        drawPumpkin(cr, c.w * 0.72, g - 14, 16, 14, 1, true, 1, nullptr);
    } else if (scene == "pig2") {
        drawPig(cr, c.w * 0.2, g - 18, 36, "helmet", 1, "normal");
        drawPig(cr, c.w * 0.5, g - 22, 44, "king", 1, "smile");
        drawPig(cr, c.w * 0.8, g - 18, 38, "grandpa", 1, "normal");
    } else if (scene == "pig3") {
        drawPig(cr, c.w * 0.45, g - 22, 46, "large", 1, "blink");
        text(cr, "z", c.w * 0.75, c.h * 0.3, 12, hex(0xd8c0ff), 0.8);
        text(cr, "z", c.w * 0.85, c.h * 0.15, 9, hex(0xd8c0ff), 0.6);
    } else if (scene == "birds1") {
        drawBird(cr, c.w * 0.16, g - 18, 36, "red", "normal");
        drawBird(cr, c.w * 0.38, g - 14, 28, "blue", "normal");
        drawBird(cr, c.w * 0.6, g - 19, 38, "yellow", "normal");
        drawGoldenEgg(cr, c.w * 0.84, g - 16, 11, 14);
    } else {
        // This last group is also what an unknown scene name gets.
        drawBird(cr, c.w * 0.13, g - 17, 34, "grey", "normal");
        drawBird(cr, c.w * 0.35, g - 19, 38, "green", "normal");
        drawBird(cr, c.w * 0.57, g - 17, 34, "boomerang", "normal");
        drawBird(cr, c.w * 0.82, g - 22, 44, "bigbrother", "normal");
    }
}

// ---- Bonus screens ------------------------------------------------------------------------------

void goldenBg(Canvas& c) {
    cairo_t* cr = c.cr;
    const std::string kind = c.params.str("kind", "glow");
    const double W = c.w, H = c.h;
    if (kind == "stage") {
        skyGradient(cr, 0, 0, W, H, hex(0x1a0e2a), hex(0x3a1a4a));
        glowSpot(cr, W / 2, H * 0.45, W * 0.5, hex(0xffd080), 0.25);
        for (int side = 0; side < 2; ++side) {
            for (int i = 0; i < 4; ++i) {
                // Curtain folds step 14 inwards from each side and are 18 wide at the top, so
                // neighbours overlap by 4 and no background shows between them. The outermost
                // right fold starts at W - 18 and so touches the edge.
                const double x = side ? W - 18 - i * 14 : i * 14;
                flat(
                    cr,
                    [&] {
                        cairo_move_to(cr, x, 0);
                        cairo_curve_to(cr, x + 10, H * 0.4, x - 4, H * 0.7, x + 6, H);
                        cairo_line_to(cr, x + 22, H);
                        cairo_curve_to(cr, x + 12, H * 0.7, x + 26, H * 0.4, x + 18, 0);
                        cairo_close_path(cr);
                    },
                    i % 2 ? hex(0x6a1428) : hex(0x8a1a34), 0);
            }
        }
        // The valance and then the floor are painted after the folds to cover their top and bottom
        // ends.
        flat(
            cr, [&] { cairo_rectangle(cr, 0, 0, W, 16); }, hex(0x8a1a34), 0);
        flat(
            cr, [&] { cairo_rectangle(cr, 0, H * 0.9, W, H * 0.1); }, hex(0x4a2a1a), 0);
        return;
    }
    // Any kind other than "stage" gets this glow: a radial blend from a bright centre, reaching
    // its dark colour at 0.7 of the width and holding it beyond.
    cairo_pattern_t* g = cairo_pattern_create_radial(W / 2, H / 2, 0, W / 2, H / 2, W * 0.7);
    cairo_pattern_add_color_stop_rgb(g, 0, 0.55, 0.28, 0.72);
    cairo_pattern_add_color_stop_rgb(g, 1, 0.08, 0.04, 0.18);
    cairo_set_source(cr, g);
    cairo_paint(cr);
    cairo_pattern_destroy(g);
    for (int i = 0; i < 16; ++i) {
        // Rays start every pi/8 but are pi/16 wide, so lit wedges and gaps are equal and sixteen
        // of them close the circle.
        const double a = i * kPi / 8;
        cairo_new_path(cr);
        cairo_move_to(cr, W / 2, H / 2);
        // With the centre as the current point, the arc first draws a line out to its start, and
        // closing the path makes a pie slice. The radius W carries the rays past the corners of a
        // square or wide picture.
        cairo_arc(cr, W / 2, H / 2, W, a, a + kPi / 16);
        cairo_close_path(cr);
        setColor(cr, Rgb{1, 0.9, 0.6}, 0.05);
        cairo_fill(cr);
    }
    Rng rng("golden-bg", 4);
    drawStars(cr, rng, 0, 0, W, H, 60, 1.2);
}

// The parts share one coordinate space, with the great bird cut off at x = 480. The dark mouth is
// in the "birds" part, and the tongue and the two beak halves are separate layers over it, so the
// beak can move and reveal it.
void wardenPicture(Canvas& c) {
    cairo_t* cr = c.cr;
    const std::string part = c.params.str("part");
    const Rgb plum = hex(0x6b4a2e), head = hex(0xf4efe4), gold = hex(0xf0b52c);
    if (part == "birds") {
        // The great bird's head comes in from the right edge; little birds watch from a rock.
        // The inside of the mouth, hidden by the beak until it opens.
        flat(
            cr,
            [&] {
                cairo_move_to(cr, 480, 106);
                cairo_curve_to(cr, 420, 110, 350, 130, 330, 155);
                cairo_curve_to(cr, 320, 170, 320, 185, 332, 198);
                cairo_curve_to(cr, 360, 225, 420, 242, 480, 246);
                cairo_close_path(cr);
            },
            hex(0x3a0a14), 2.5);
        body(
            cr,
            [&] {
                // The head is drawn after the mouth, and its lower edge near y = 120 covers the
                // mouth's upper line.
                cairo_move_to(cr, 480, 0);
                cairo_line_to(cr, 480, 130);
                cairo_curve_to(cr, 440, 120, 400, 115, 380, 120);
                cairo_curve_to(cr, 350, 80, 360, 20, 400, 0);
                cairo_close_path(cr);
            },
            head, 2.5);
        for (int i = 0; i < 5; ++i) {
            flat(
                cr,
                [&] {
                    cairo_move_to(cr, 392 + i * 16, 4 + i * 3);
                    cairo_line_to(cr, 380 + i * 16, -6);
                    cairo_line_to(cr, 404 + i * 16, 0);
                    cairo_close_path(cr);
                },
                head, 1.0);
        }
        eye(cr, 425, 60, 14, -0.6, 0.2, 0.15, head, 0.5);
        flat(
            cr,
            [&] {
                cairo_move_to(cr, 395, 38);
                cairo_line_to(cr, 455, 52);
                cairo_line_to(cr, 452, 60);
                cairo_line_to(cr, 395, 46);
                cairo_close_path(cr);
            },
            hex(palette::outline), 0);
        body(
            cr,
            [&] {
                cairo_move_to(cr, 480, 240);
                cairo_curve_to(cr, 430, 250, 390, 280, 380, 320);
                cairo_line_to(cr, 480, 320);
                cairo_close_path(cr);
            },
            plum, 2.5);
        // The rock's top is at y = 260, and the little birds' sizes and heights put their feet
        // between 262 and 264. It is drawn before them so that they stand in front.
        body(
            cr, [&] { ellipsePath(cr, 90, 300, 110, 40); }, hex(0x4a4058), 2.5);
        drawBird(cr, 50, 240, 46, "red", "yell");
        drawBird(cr, 105, 236, 52, "yellow", "yell");
        drawBird(cr, 160, 246, 36, "blue", "yell");
    } else if (part == "tongue") {
        // The tongue stays between y = 120 and 200 and its tip near x = 345, within the mouth's
        // outline and under the closed beak.
        body(
            cr,
            [&] {
                cairo_move_to(cr, 480, 130);
                cairo_curve_to(cr, 420, 120, 350, 130, 340, 160);
                cairo_curve_to(cr, 350, 190, 420, 200, 480, 190);
                cairo_close_path(cr);
            },
            hex(0xe0607a), 1.2);
        cairo_new_path(cr);
        cairo_move_to(cr, 470, 160);
        cairo_line_to(cr, 370, 160);
        setColor(cr, hex(0xa03a50));
        cairo_set_line_width(cr, 2.5);
        cairo_stroke(cr);
    } else if (part == "upper") {
        // The upper beak curves down to a hook at x = 242. Its lower edge ends at y = 194 on the
        // right while the lower beak starts at 193, so the halves overlap by 1 and the closed beak
        // shows no slit.
        body(
            cr,
            [&] {
                cairo_move_to(cr, 480, 94);
                cairo_curve_to(cr, 400, 92, 300, 110, 252, 150);
                cairo_curve_to(cr, 236, 165, 236, 185, 242, 194);
                cairo_curve_to(cr, 260, 186, 280, 184, 300, 190);
                cairo_line_to(cr, 480, 194);
                cairo_close_path(cr);
            },
            gold, 2.8);
        cairo_new_path(cr);
        cairo_move_to(cr, 470, 120);
        cairo_curve_to(cr, 400, 116, 320, 130, 280, 160);
        setColor(cr, hex(0xc8861a));
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        flat(
            cr, [&] { ellipsePath(cr, 440, 130, 6, 3); }, hex(palette::outline), 0);
    } else if (part == "lower") {
        // Starting at x = 254, the lower half is shorter than the upper, so the hook hangs over
        // it. It reaches down to y = 258, past the mouth's lowest point at 246.
        body(
            cr,
            [&] {
                cairo_move_to(cr, 480, 193);
                cairo_line_to(cr, 300, 193);
                cairo_curve_to(cr, 280, 194, 262, 198, 254, 204);
                cairo_curve_to(cr, 300, 230, 400, 258, 480, 258);
                cairo_close_path(cr);
            },
            hex(0xd9901f), 2.8);
    }
}

// The "body" part is complete by itself, with shut eyes and an empty socket; the open eyes and the
// nose are layers that go on top. Hiding one of them therefore leaves a finished face below.
void pigPicture(Canvas& c) {
    cairo_t* cr = c.cr;
    const std::string part = c.params.str("part");
    const Rgb skin = hex(palette::pig), snout = hex(palette::pigSnout), dark = hex(palette::pigDark);
    // Just the ears and the face follow these values. The eyes, nose, socket, mouth and cheeks
    // have fixed positions, so changing fx or fy means moving those by hand.
    const double fx = 255, fy = 168, fr = 128;
    if (part == "body") {
        // The factor s mirrors one ear path to both sides. Ears come before the face so that the
        // face hides their open bases.
        for (int s = -1; s <= 1; s += 2) {
            body(
                cr,
                [&] {
                    cairo_move_to(cr, fx + s * 60, fy - 110);
                    cairo_curve_to(cr, fx + s * 70, fy - 170, fx + s * 130, fy - 160, fx + s * 125, fy - 80);
                    cairo_close_path(cr);
                },
                shade(skin, 0.9), 3.0, 0.5);
        }
        body(
            cr, [&] { ellipsePath(cr, fx, fy, fr * 1.08, fr); }, skin, 3.0);
        // Shut eyes.
        for (double ex : {200.0, 310.0}) {
            eye(cr, ex, 100, 26, 0, 0, 1, skin);
        }
        // The socket the nose hides.
        flat(
            cr, [&] { ellipsePath(cr, 273, 176, 56, 34); }, shade(skin, 0.55), 0);
        cairo_new_path(cr);
        cairo_move_to(cr, 225, 240);
        cairo_curve_to(cr, 255, 258, 295, 258, 325, 240);
        strokeOutline(cr, 3.0);
        flat(
            cr, [&] { ellipsePath(cr, 160, 200, 20, 12); }, hex(0xa8d870), 0);
        flat(
            cr, [&] { ellipsePath(cr, 370, 200, 20, 12); }, hex(0xa8d870), 0);
    } else if (part == "eyes") {
        // The open eyes use the same centres and radius, 26, as the shut ones in the body, so they
        // cover them exactly.
        for (double ex : {200.0, 310.0}) {
            eye(cr, ex, 100, 26, 0.3, 0.2, 0, skin, 0.4);
            flat(
                cr,
                [&] {
                    cairo_move_to(cr, ex - 28, 64);
                    cairo_line_to(cr, ex + 26, 58);
                    cairo_line_to(cr, ex + 26, 66);
                    cairo_line_to(cr, ex - 28, 72);
                    cairo_close_path(cr);
                },
                hex(palette::outline), 0);
        }
    } else if (part == "nose") {
        // The nose shares its centre (273, 176) with the socket and is larger by 14 sideways and
        // 10 up and down, so it hides the socket completely while in place.
        body(
            cr, [&] { ellipsePath(cr, 273, 176, 70, 44); }, snout, 3.0);
        for (double nx : {238.0, 307.0}) {
            flat(
                cr, [&] { ellipsePath(cr, nx, 176, 12, 17); }, dark, 1.0);
        }
    } else if (part == "bird") {
        drawBird(cr, 95, 250, 70, "red", "normal");
    }
}

void radioRecipe(Canvas& c) {
    cairo_t* cr = c.cr;
    const std::string part = c.params.str("part");
    // The cabinet's frame within the picture. The grille and feet are measured from it, while the
    // dial, wheel and button slots use fixed positions and would not follow a change here.
    const double rx = 60, ry = 50, rw = 360, rh = 220;
    if (part == "cabinet") {
        body(
            cr, [&] { roundedRect(cr, rx + 1, ry + 1, rw - 2, rh - 2, 22); }, hex(0x8a4a22), 2.0);
        cairo_new_path(cr);
        roundedRect(cr, rx + 8, ry + 8, rw - 16, rh - 16, 16);
        setColor(cr, hex(0xc07a3a));
        cairo_set_line_width(cr, 2.5);
        cairo_stroke(cr);
        // Speaker grille.
        flat(
            cr, [&] { roundedRect(cr, rx + 20, ry + 24, 90, 84, 14); }, hex(0x3a2418), 1.5);
        // Steps of 8 give rows at y = 84 to 148 and columns at x = 90 to 162, nine by ten holes.
        // Whole-number steps are exact in a double, so the loop ends do not drift.
        for (double y = ry + 34; y < ry + 102; y += 8) {
            for (double x = rx + 30; x < rx + 104; x += 8) {
                flat(
                    cr, [&] { cairo_arc(cr, x, y, 2, 0, 2 * kPi); }, hex(0x1a0e08), 0);
            }
        }
        // Dial slot, wheel recess and button slots.
        flat(
            cr, [&] { roundedRect(cr, 170, 106, 212, 74, 10); }, hex(0x3a2418), 1.5);
        // The wheel sits low at the left, the presets to the right, far enough apart that a press
        // on a preset never grabs the wheel.
        flat(
            cr, [&] { cairo_arc(cr, 100, 196, 28, 0, 2 * kPi); }, hex(0x3a2418), 1.5);
        flat(
            cr, [&] { roundedRect(cr, 194, 186, 186, 36, 8); }, hex(0x3a2418), 1.5);
        text(cr, "NIGHT FM", 275, 78, 16, hex(0xffd27a), 1.0);
        // The feet start 4 above the cabinet's lower edge, so they stay attached, and stand 30 in
        // from either side: x = 90 and x = 360.
        for (int s = 0; s < 2; ++s) {
            flat(
                cr, [&] { roundedRect(cr, s ? rx + rw - 60 : rx + 30, ry + rh - 4, 30, 10, 3); },
                hex(0x3a2418), 1.2);
        }
    } else if (part == "lcd") {
        cairo_new_path(cr);
        // The display leaves 6 on every side of the slot cut in the cabinet, which runs from (170,
        // 106) to (382, 180).
        roundedRect(cr, 176, 112, 200, 62, 8);
        cairo_pattern_t* g = cairo_pattern_create_linear(0, 112, 0, 174);
        cairo_pattern_add_color_stop_rgb(g, 0, 1.0, 0.88, 0.55);
        cairo_pattern_add_color_stop_rgb(g, 1, 0.85, 0.55, 0.2);
        cairo_set_source(cr, g);
        // The path is kept here because strokeOutline below still has to trace the same rounded
        // rectangle.
        cairo_fill_preserve(cr);
        cairo_pattern_destroy(g);
        strokeOutline(cr, 1.5);
        for (double x = 184; x <= 368; x += 8) {
            cairo_new_path(cr);
            cairo_move_to(cr, x, 160);
            // Ticks at multiples of 24, such as 192 and 216, are 10 long and the others 5. The
            // cast is needed because % does not work on a double.
            cairo_line_to(cr, x, static_cast<int>(x) % 24 == 0 ? 150 : 155);
            setColor(cr, hex(0x5a2a10));
            cairo_set_line_width(cr, 1);
            cairo_stroke(cr);
        }
        const double st[] = {198, 248, 300, 350};
        for (int i = 0; i < 4; ++i) {
            text(cr, std::to_string(i + 1), st[i], 126, 12, hex(0x5a2a10));
        }
    } else if (part == "wheel") {
        // The wheel has radius 22 in a recess of radius 28 with the same centre, so a dark ring of
        // 6 stays around it.
        body(
            cr, [&] { cairo_arc(cr, 100, 196, 22, 0, 2 * kPi); }, hex(0xd8c8a8), 1.8);
        // Twelve grip marks, 30 degrees apart, run from radius 16 to 21 and stop just inside the
        // rim.
        for (int i = 0; i < 12; ++i) {
            const double a = i * kPi / 6;
            cairo_new_path(cr);
            cairo_move_to(cr, 100 + std::cos(a) * 16, 196 + std::sin(a) * 16);
            cairo_line_to(cr, 100 + std::cos(a) * 21, 196 + std::sin(a) * 21);
            setColor(cr, hex(0x8a7a5a));
            cairo_set_line_width(cr, 2);
            cairo_stroke(cr);
        }
        // The red dot breaks the wheel's symmetry. Without it the grip marks would look the same
        // after every turn of 30 degrees.
        flat(
            cr, [&] { cairo_arc(cr, 100, 182, 3.5, 0, 2 * kPi); }, hex(0xd8283a), 0.8);
    } else if (part == "needle") {
        // The needle is drawn around the origin, not in the radio's coordinates, so half of it
        // lies at negative x and y and the canvas must be set up to include that area.
        flat(
            cr, [&] { roundedRect(cr, -1.5, -24, 3, 48, 1.5); }, hex(0xd8283a), 0.8);
    } else if (part == "button") {
        const int n = static_cast<int>(c.params.num("number", 1));
        const bool down = c.params.flag("down");
        // The button sits at the picture offset given by "ox", with its width taken from the
        // canvas. Pressed, the top drops from 190 to 194 and the height shrinks from 26 to 22, so
        // the lower edge stays at 216 and the key seems to sink into its slot.
        const double x = c.params.num("ox", 0) + c.w / 2, top = down ? 194 : 190;
        body(
            cr, [&] { roundedRect(cr, x - c.w / 2 + 2, top, c.w - 4, down ? 22 : 26, 5); },
            down ? hex(0xc8b890) : hex(0xf4ead0), 1.4);
        // The number moves with the key, from y = 202 to 205 when pressed.
        text(cr, std::to_string(n), x, top + (down ? 11 : 12), 12, hex(0x5a2a10));
    }
}

// Unlike the radio, these parts are small pictures in their own coordinates, measured from each
// canvas's corner.
void sequencerRecipe(Canvas& c) {
    cairo_t* cr = c.cr;
    const std::string part = c.params.str("part");
    if (part == "bar") {
        skyGradient(cr, 0, 0, c.w, c.h, hex(0x1e2a4a), hex(0x2a1a44));
        for (double y : {55.0, 105.0}) {
            setColor(cr, hex(0x4a5a8a), 0.9);
            cairo_rectangle(cr, 0, y, c.w, 1.5);
            cairo_fill(cr);
        }
    } else if (part == "highlight") {
        // A soft vertical band: the colour is constant and the opacity goes from 0 to 0.35 and
        // back to 0 across the width, so the sides fade out whatever the canvas width is.
        cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, c.w, 0);
        cairo_pattern_add_color_stop_rgba(g, 0, 1, 0.85, 0.4, 0);
        cairo_pattern_add_color_stop_rgba(g, 0.5, 1, 0.85, 0.4, 0.35);
        cairo_pattern_add_color_stop_rgba(g, 1, 1, 0.85, 0.4, 0);
        cairo_set_source(cr, g);
        cairo_paint(cr);
        cairo_pattern_destroy(g);
    } else if (part == "grass_top" || part == "grass_bottom") {
        // One recipe serves both edges. For "grass_top" the blades grow up from the canvas's lower
        // edge; for "grass_bottom" they hang down from its upper edge.
        const bool top = part == "grass_top";
        for (int i = 0; i < 8; ++i) {
            // Eight blades, each 4 wide at the root, fill x = 0 to 32 without gaps. Heights cycle
            // through 0.5, 0.7 and 0.9 of the canvas, and the tips lean left and right in turn.
            const double x = i * 4 + 2, h = c.h * (0.5 + (i % 3) * 0.2);
            flat(
                cr,
                [&] {
                    cairo_move_to(cr, x - 2, top ? c.h : 0);
                    cairo_line_to(cr, x + (i % 2 ? 1 : -1), top ? c.h - h : h);
                    cairo_line_to(cr, x + 2, top ? c.h : 0);
                    cairo_close_path(cr);
                },
                hex(0x3f7a3a), 0);
        }
        // The solid strip is laid over the roots last and joins the blades into one edge.
        flat(
            cr, [&] { cairo_rectangle(cr, 0, top ? c.h - 2 : 0, c.w, 2); }, hex(0x2f5a2a), 0);
    } else if (part == "slot") {
        cairo_new_path(cr);
        // The radius comes from the shorter side, less 2, so the ring and its stroke fit on a
        // canvas that is not square.
        cairo_arc(cr, c.w / 2, c.h / 2, std::min(c.w, c.h) / 2 - 2, 0, 2 * kPi);
        const double dash[] = {3, 2};
        cairo_set_dash(cr, dash, 2, 0);
        setColor(cr, hex(0x8a9ac8), 0.9);
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
        // Turns dashing off again; the setting stays in the context and would otherwise break up
        // the lines of the pig drawn next.
        cairo_set_dash(cr, nullptr, 0, 0);
        // The pig is drawn opaque into a temporary group and then painted once at 0.3. Fading its
        // pieces one by one would let the overlapping shapes show through each other.
        cairo_push_group(cr);
        drawPig(cr, c.w / 2, c.h / 2 + 2, std::min(c.w, c.h) * 0.7, c.params.str("kind", "large"), 1,
                "blink");
        cairo_pop_group_to_source(cr);
        cairo_paint_with_alpha(cr, 0.3);
    } else if (part == "footprints") {
        for (int i = 0; i < 10; ++i) {
            const double x = 15 + i * 30, y = c.h / 2 + (i % 2 ? 4 : -4);
            for (int t = -1; t <= 1; ++t) {
                cairo_new_path(cr);
                cairo_move_to(cr, x, y + 3);
                cairo_line_to(cr, x + 6, y + t * 4);
                // Each print has three toes spreading from one point, and they grow stronger from
                // 0.5 at the left to 0.95 at the right, so the track seems to lead to the right.
                setColor(cr, hex(0xc8b8e8), 0.5 + i * 0.05);
                cairo_set_line_width(cr, 1.6);
                cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
                cairo_stroke(cr);
            }
        }
    }
}

} // namespace

// Registers the recipes above by name. They are local to this unit, so the map is the way to reach
// them, and an entry already stored under the same name is replaced.
void addPictureRecipes(RecipeMap& map) {
    map["splash_maker"] = splashMaker;
    map["splash_title"] = splashTitle;
    map["story"] = storyRecipe;
    map["tutorial_bg"] = tutorialBg;
    map["tutorial_art"] = tutorialArt;
    map["tutorial_tap"] = tutorialTap;
    map["tutorial_egg_cover"] = tutorialEggCover;
    map["about_art"] = aboutArt;
    map["golden_bg"] = goldenBg;
    map["warden_picture"] = wardenPicture;
    map["pig_picture"] = pigPicture;
    map["radio"] = radioRecipe;
    map["sequencer"] = sequencerRecipe;
}

} // namespace nf::assetgen
