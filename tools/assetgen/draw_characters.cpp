// Birds, pigs, the bait fish and the SkyWarden: the characters, their faces and damage stages.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "art.h"
#include "recipes.h"

namespace nf::assetgen {

namespace {

struct Pt {
    double x, y;
};

// A closed polygon with rounded corners of radius r.
void roundedPolygon(cairo_t* cr, const std::vector<Pt>& p, double r) {
    // Expects at least three points, with no two neighbours in the same place, because the edge
    // lengths are used as divisors below.
    const std::size_t n = p.size();
    cairo_new_sub_path(cr);
    for (std::size_t i = 0; i < n; ++i) {
        const Pt& a = p[(i + n - 1) % n];
        const Pt& b = p[i];
        const Pt& c = p[(i + 1) % n];
        const double l1 = std::hypot(a.x - b.x, a.y - b.y), l2 = std::hypot(c.x - b.x, c.y - b.y);
        // The cut is limited to half of each adjoining edge, so the cuts of two neighbouring
        // corners can meet but never cross. On an edge of length 10 a radius of 8 becomes 5.
        const double k = std::min({r, l1 / 2, l2 / 2});
        const Pt p1{b.x + (a.x - b.x) / l1 * k, b.y + (a.y - b.y) / l1 * k};
        const Pt p2{b.x + (c.x - b.x) / l2 * k, b.y + (c.y - b.y) / l2 * k};
        if (i == 0) {
            cairo_move_to(cr, p1.x, p1.y);
        } else {
            cairo_line_to(cr, p1.x, p1.y);
        }
        // Both control points sit on the corner itself, so the curve leaves and arrives along the
        // two edges. It is a smooth rounding, not a true circular arc.
        cairo_curve_to(cr, b.x, b.y, b.x, b.y, p2.x, p2.y);
    }
    cairo_close_path(cr);
}

// A feather-like teardrop from base to tip.
void teardrop(cairo_t* cr, Pt base, Pt tip, double width) {
    const double dx = tip.x - base.x, dy = tip.y - base.y;
    const double len = std::hypot(dx, dy);
    // With base and tip in the same place there is no direction to work from, so nothing is added
    // to the path.
    if (len <= 0) {
        return;
    }
    // The normal to the feather's axis, scaled by `width`. It offsets the control points, not the
    // edge itself: halfway along each curve the side is 3/8 * (1 + 1.2) = 0.825 of `width` from
    // the axis.
    const double nx = -dy / len * width, ny = dx / len * width;
    cairo_move_to(cr, tip.x, tip.y);
    cairo_curve_to(cr, tip.x - dx * 0.3 + nx, tip.y - dy * 0.3 + ny, base.x + nx * 1.2, base.y + ny * 1.2,
                   base.x, base.y);
    cairo_curve_to(cr, base.x - nx * 1.2, base.y - ny * 1.2, tip.x - dx * 0.3 - nx, tip.y - dy * 0.3 - ny,
                   tip.x, tip.y);
    cairo_close_path(cr);
}

struct BirdLook {
    Rgb body, belly, crest, tail, brow;
    double browSlope = 1; // how steeply the brows fall towards the beak
    double browSize = 1;
};

// Colours and brow shape for the kinds drawn by roundBird. "red" and any name not listed share the
// last branch, so a misspelt kind comes out as a red bird instead of failing.
BirdLook lookOf(std::string_view kind) {
    BirdLook l;
    l.brow = hex(palette::outline);
    if (kind == "blue") {
        l.body = hex(0x3f9fe0);
        l.belly = hex(0xd3ecfa);
        l.crest = hex(0x2a6fb0);
        l.tail = hex(0x1e4f86);
        l.browSlope = 0.6;
        l.browSize = 0.8;
    } else if (kind == "grey") {
        l.body = hex(0x35333f);
        l.belly = hex(0x6e6a78);
        l.crest = hex(0x35333f);
        l.tail = hex(0x1f1d27);
        l.brow = hex(0x0d0a12);
        l.browSlope = 1.2;
    } else if (kind == "green") {
        l.body = hex(0xf3efe2);
        l.belly = hex(0xfdfbf4);
        l.crest = hex(0xe7e0cc);
        l.tail = hex(0xd8d0b8);
        l.browSlope = 0.9;
        l.browSize = 1.15;
    } else if (kind == "boomerang") {
        l.body = hex(0x5cb84a);
        l.belly = hex(0xbfe59a);
        l.crest = hex(0x3d8a32);
        l.tail = hex(0x2c6a25);
        l.browSlope = 1;
    } else if (kind == "bigbrother") {
        l.body = hex(0xc4202a);
        l.belly = hex(0xf0cfa4);
        l.crest = hex(0x9c1720);
        l.tail = hex(0x3a1a22);
        l.browSlope = 1.3;
        l.browSize = 1.5;
    } else { // red
        l.body = hex(0xd92b2b);
        l.belly = hex(0xf3d9b3);
        l.crest = hex(0xb41e22);
        l.tail = hex(0x3a1a22);
        l.browSlope = 1.2;
    }
    return l;
}

// (bx, by) is the root at the top left and the beak points right. `open` runs from 0 to 1, lifting
// the upper half and dropping the lower. At a length of 10, opening fully moves the upper tip from
// 2.8 below `by` to 0.2 above it, and the lower tip from 3.6 to 8.1 below.
void beak(cairo_t* cr, double bx, double by, double len, double open, double scale = 1) {
    const Rgb upper = hex(palette::beak), lower = hex(palette::beakDark);
    const double t = len * scale;
    // The dark mouth goes down first so that both halves of the beak overlap its edges; a shut
    // beak has no gap to fill.
    if (open > 0) {
        flat(
            cr,
            [&] {
                cairo_move_to(cr, bx, by + t * 0.15);
                cairo_line_to(cr, bx + t * 0.85, by + t * 0.28 + open * t * 0.2);
                cairo_line_to(cr, bx + t * 0.05, by + t * 0.55 + open * t * 0.35);
                cairo_close_path(cr);
            },
            hex(0x5a1020), 0.8);
    }
    body(
        cr,
        [&] {
            cairo_move_to(cr, bx - t * 0.05, by - t * 0.08 - open * t * 0.12);
            cairo_curve_to(cr, bx + t * 0.5, by - t * 0.05 - open * t * 0.2, bx + t * 0.85,
                           by + t * 0.1 - open * t * 0.25, bx + t * 1.0, by + t * 0.28 - open * t * 0.3);
            cairo_line_to(cr, bx + t * 0.05, by + t * 0.34 - open * t * 0.1);
            cairo_close_path(cr);
        },
        upper, 0.8, 0.6);
    body(
        cr,
        [&] {
            cairo_move_to(cr, bx + t * 0.05, by + t * 0.34 + open * t * 0.2);
            cairo_line_to(cr, bx + t * 0.8, by + t * 0.36 + open * t * 0.45);
            cairo_curve_to(cr, bx + t * 0.5, by + t * 0.55 + open * t * 0.5, bx + t * 0.2,
                           by + t * 0.6 + open * t * 0.45, bx, by + t * 0.55 + open * t * 0.3);
            cairo_close_path(cr);
        },
        lower, 0.8, 0.6);
}

void brow(cairo_t* cr, double ex, double ey, double er, double slope, double size, Rgb color) {
    // The brows lean down towards the beak (the bird faces right).
    const double s = slope;
    // The brow reaches a little past the eye on both sides. A larger slope raises the back end and
    // lowers the front: with `er` 10, slope 0 puts them 12.5 and 10.5 above the eye's centre, and
    // slope 1 puts them 16 and 8 above.
    const double x1 = ex - er * 1.15, x2 = ex + er * 1.1;
    const double y1 = ey - er * (1.25 + 0.35 * s), y2 = ey - er * (1.05 - 0.25 * s);
    // `size` changes only the thickness. The bar is 1.05 of this at the back and tapers to 0.85 at
    // the beak end.
    const double th = er * 0.42 * size;
    flat(
        cr,
        [&] {
            cairo_move_to(cr, x1, y1 - th * 0.5);
            cairo_line_to(cr, x2, y2 - th * 0.3);
            cairo_line_to(cr, x2, y2 + th * 0.55);
            cairo_line_to(cr, x1, y1 + th * 0.55);
            cairo_close_path(cr);
        },
        color, 0);
}

// Two small feathers in the air at the bird's upper left and upper right, each leaning outwards.
// Their places are fixed, so the collision sprite needs no random numbers.
void loosePuffFeathers(cairo_t* cr, double cx, double cy, double r, Rgb color) {
    for (int i = 0; i < 2; ++i) {
        const double fx = cx + (i ? 0.9 : -0.75) * r, fy = cy - (i ? 0.85 : 0.6) * r;
        body(
            cr,
            [&] {
                teardrop(cr, {fx, fy + r * 0.12}, {fx + (i ? 0.1 : -0.12) * r, fy - r * 0.22}, r * 0.07);
            },
            color, 0.6, 0.4);
    }
}

// Draws in overlapping layers: tail and crest or fuse, then body and belly, then eyes, brows and
// beak. Moving a layer changes what hides what; the roots of the feathers, for instance, are
// covered by the body.
void roundBird(cairo_t* cr, double cx, double cy, double size, std::string_view kind, std::string_view face) {
    // `R` is half the sprite's box and is used for things that reach towards its edge. `r`, set
    // below, is the nominal body radius that scales the features, while `rx` and `ry` are the
    // body's actual half axes.
    const double R = size / 2;
    BirdLook l = lookOf(kind);
    const bool green = kind == "green", boom = kind == "boomerang", grey = kind == "grey";
    const bool big = kind == "bigbrother";
    // The bomb bird is a little smaller in its box to leave room for the fuse.
    const double r = size * (grey ? 0.37 : 0.40);
    double rx = r, ry = r;
    double bodyCy = grey ? cy + size * 0.08 : cy;
    if (green) {
        rx = r * 0.92;
        ry = r * 1.05;
        bodyCy = cy + r * 0.04;
    }
    if (big) {
        rx = r * 1.04;
        ry = r * 0.98;
    }
    // Must follow the general shape for "green", because it replaces those radii. `r` stays as it
    // was, so the eyes keep their scale on the squeezed body.
    if (face == "special" && green) {
        // Squeezed thin by the egg it has just dropped.
        rx = r * 0.72;
        ry = r * 1.1;
    }
    int fuse = 0;
    // Turns "fuse1" to "fuse3" into 1 to 3, with 0 meaning no countdown. A digit must follow the
    // word, since the fifth character is read without a check. The kind isn't tested, so these
    // faces also affect the colour of other round birds.
    if (face.substr(0, 4) == "fuse") {
        fuse = face[4] - '0';
    }
    Rgb bodyColor = l.body;
    if (fuse >= 2) {
        // The body turns red by 35 percent at stage 2 and 70 percent at stage 3; stage 1 keeps its
        // normal colour.
        bodyColor = mix(l.body, hex(0xd8402a), fuse == 2 ? 0.35 : 0.7);
    }

    // Tail feathers behind the body.
    for (int i = -1; i <= 1; ++i) {
        const Pt base{cx - rx * 0.7, bodyCy + r * 0.12};
        // The three tips fan out at -0.33, -0.05 and 0.23 of `r` from the body's centre. Y grows
        // downwards, so the flying offset lifts the whole tail.
        const Pt tip{cx - R * 0.97, bodyCy + r * (-0.05 + i * 0.28) + (face == "flying" ? -r * 0.1 : 0)};
        body(
            cr, [&] { teardrop(cr, base, tip, r * 0.11); }, l.tail, 0.7, 0.3);
    }
    // Crest, or the bomb's fuse.
    if (grey) {
        const double fx = cx + r * 0.05, fy = bodyCy - ry;
        flat(
            cr, [&] { roundedRect(cr, fx - r * 0.22, fy - r * 0.18, r * 0.44, r * 0.26, r * 0.06); },
            hex(0x8a8a99), 0.7);
        // The share of the fuse still left, shrinking as the countdown runs. It scales both the
        // sideways and the upward reach, so the spark at the tip moves closer to the cap.
        const double len = fuse == 0 ? 1.0 : fuse == 1 ? 0.85 : fuse == 2 ? 0.55 : 0.25;
        // The height from the top of the cap to 0.78 of `R` above `cy`. For size 100 the cap ends
        // 34.92 above `cy` and the limit is 39, so a full fuse climbs 4.08 while it runs 16.65 to
        // the right.
        const double reach = fy - r * 0.16 - (cy - R * 0.78);
        const double tx = fx + r * 0.45 * len, ty = fy - r * 0.16 - reach * len;
        cairo_new_path(cr);
        cairo_move_to(cr, fx, fy - r * 0.16);
        cairo_curve_to(cr, fx - r * 0.2 * len, fy - r * 0.5 * len, tx + r * 0.1, ty + r * 0.3 * len, tx, ty);
        setColor(cr, hex(palette::outline));
        cairo_set_line_width(cr, r * 0.2);
        // One path is stroked twice, wide and dark and then at half the width in the cord's
        // colour, which leaves a dark border. The first stroke has to preserve the path.
        cairo_stroke_preserve(cr);
        setColor(cr, hex(0xc9a46a));
        cairo_set_line_width(cr, r * 0.1);
        cairo_stroke(cr);
        // The spark also shows on the yelling and flying faces, at 0.25 of `r`; during the
        // countdown it grows from 0.34 to 0.46.
        if (fuse > 0 || face == "yell" || face == "flying") {
            const double sr = r * (fuse == 0 ? 0.25 : 0.28 + fuse * 0.06);
            glowSpot(cr, tx, ty, sr * 2.2, hex(0xffb030), 0.8);
            flat(
                cr, [&] { starPath(cr, tx, ty, sr, sr * 0.45, 6); }, hex(0xffe066), 0.5);
        }
    } else {
        const double cb = green ? 0.8 : 1.0;
        const int n = big ? 3 : (green ? 1 : 2);
        for (int i = 0; i < n; ++i) {
            const double sweep = face == "flying" ? -0.25 : 0;
            // Each crest feather starts inside the top of the body, so the body drawn later hides
            // its root.
            const Pt base{cx - r * 0.05 + i * r * 0.12, bodyCy - ry * 0.9};
            // The tips fill the gap between the body and the top of the box. A red bird of size
            // 100 has its body top 40 above the centre and its first tip at 40 + 10 * 0.95 = 49.5.
            // In flight `sweep` moves the tips further back.
            const Pt tip{cx - r * (0.35 - i * 0.28 - sweep) * cb, bodyCy - ry - (R - ry) * (0.95 - i * 0.12)};
            body(
                cr, [&] { teardrop(cr, base, tip, r * 0.12); }, l.crest, 0.7, 0.3);
        }
    }
    // Body.
    if (fuse == 3) {
        // Drawn before the body, so only the part of the glow beyond the body's edge is seen.
        glowSpot(cr, cx, bodyCy, R * 1.0, hex(0xff5a20), 0.55);
    }
    body(
        cr, [&] { ellipsePath(cr, cx, bodyCy, rx, ry); }, bodyColor);
    // Belly.
    if (!green) {
        cairo_save(cr);
        // The inset of 0.5 is the inner half of the 1.0 wide outline, so the belly patch can't
        // paint over it. The path is empty at this point because body() clears it, which leaves
        // the ellipse as the whole clip.
        ellipsePath(cr, cx, bodyCy, rx - 0.5, ry - 0.5);
        cairo_clip(cr);
        flat(
            cr, [&] { ellipsePath(cr, cx + r * 0.12, bodyCy + ry * 0.62, rx * 0.68, ry * 0.45); }, l.belly,
            0);
        cairo_restore(cr);
    } else {
        // The green kind has no belly patch; it gets a small pink spot on the cheek below the
        // front eye.
        flat(
            cr, [&] { ellipsePath(cr, cx + r * 0.5, bodyCy + r * 0.2, r * 0.16, r * 0.1); }, hex(0xf4b3b0),
            0);
    }

    // Face.
    const double er1 = r * (green ? 0.24 : 0.27), er2 = r * (green ? 0.22 : 0.25);
    // Both eyes lie right of the centre because the bird faces right, and the front one is
    // slightly smaller.
    double e1x = cx + r * 0.08, e1y = bodyCy - r * 0.2;
    double e2x = cx + r * 0.52, e2y = bodyCy - r * 0.18;
    if (boom) {
        e1y -= r * 0.12;
        e2y -= r * 0.12;
    }
    double lid = 0, lookX = 0.7, lookY = 0.15, scale1 = 1, scale2 = 1;
    // The lids take the tinted body colour, not the look's own, so they still match while the fuse
    // reddens the bird.
    Rgb skin = bodyColor;
    if (face == "blink") {
        lid = 1;
    } else if (face == "yell") {
        lid = 0.3;
    } else if (face == "flying") {
        lid = 0.22;
        lookY = 0;
    } else if (face == "special" && green) {
        scale1 = scale2 = 1.25;
        lookX = 0;
        lookY = 0;
    } else if (fuse == 3) {
        scale1 = scale2 = 1.15;
        lookX = 0.2;
        lookY = -0.3;
    }
    // The dazed look needs two different eyes, so sizes, directions and lids are given outright
    // and the values chosen above are ignored.
    if (face == "collision") {
        eye(cr, e1x, e1y, er1 * 1.1, -0.6, -0.5, 0, skin, 0.35);
        eye(cr, e2x, e2y, er2 * 0.85, 0.7, 0.6, 0.15, skin, 0.45);
    } else if (face == "special" && boom) {
        // Spinning: eyes rolled.
        eye(cr, e1x, e1y, er1, -0.8, -0.6, 0, skin, 0.4);
        eye(cr, e2x, e2y, er2, 0.8, -0.6, 0, skin, 0.4);
    } else {
        eye(cr, e1x, e1y, er1 * scale1, lookX, lookY, lid, skin);
        eye(cr, e2x, e2y, er2 * scale2, lookX, lookY, lid, skin);
    }
    // The surprised egg-dropping face and the dazed one have no brows. Every other face keeps
    // them, blinking included.
    if (!(face == "special" && green) && face != "collision") {
        if (big) {
            // One heavy brow across both eyes.
            flat(
                cr,
                [&] {
                    cairo_move_to(cr, e1x - er1 * 1.3, e1y - er1 * 1.8);
                    cairo_line_to(cr, e2x + er2 * 1.2, e2y - er2 * 1.05);
                    cairo_line_to(cr, e2x + er2 * 1.2, e2y - er2 * 0.45);
                    cairo_line_to(cr, e1x - er1 * 1.3, e1y - er1 * 1.05);
                    cairo_close_path(cr);
                },
                l.brow, 0);
        } else {
            // The brows use the unscaled eye radius, so they stay the same when the last fuse
            // stage enlarges the eyes.
            brow(cr, e1x, e1y, er1, l.browSlope, l.browSize, l.brow);
            brow(cr, e2x, e2y, er2, l.browSlope, l.browSize, l.brow);
        }
    }

    // Beak.
    double open = 0;
    if (face == "yell" || (face == "special" && green) || face == "collision" || fuse == 3) {
        // A collision leaves the beak 0.4 open; the other faces that reach this line open it
        // fully.
        open = face == "collision" ? 0.4 : 1.0;
    }
    if (boom) {
        // The boomerang bird's great hooked beak.
        const double bx = cx + r * 0.28, by = bodyCy - r * 0.02;
        // How far the two halves part: a quarter of `r` when yelling and a tenth in a collision.
        const double o = open * r * 0.25;
        if (open > 0) {
            flat(
                cr,
                [&] {
                    cairo_move_to(cr, bx, by + r * 0.2);
                    cairo_line_to(cr, bx + r * 0.8, by + r * 0.35 + o);
                    cairo_line_to(cr, bx + r * 0.1, by + r * 0.6 + o);
                    cairo_close_path(cr);
                },
                hex(0x5a1020), 0.7);
        }
        body(
            cr,
            [&] {
                cairo_move_to(cr, bx, by - o * 0.3);
                // The hook is placed from `R`, not `r`, so it ends near the right edge of the box.
                // The control point at 1.02 only pulls the curve; the beak's own tip is at 0.93.
                cairo_curve_to(cr, bx + r * 0.55, by - r * 0.45 - o, cx + R * 1.02, by - r * 0.1 - o,
                               cx + R * 0.93, by + r * 0.68 - o * 0.4);
                cairo_curve_to(cr, cx + R * 0.85, by + r * 0.35 - o * 0.4, bx + r * 0.55,
                               by + r * 0.25 - o * 0.3, bx + r * 0.05, by + r * 0.32);
                cairo_close_path(cr);
            },
            hex(0xf2c544), 0.8, 0.7);
        body(
            cr,
            [&] {
                cairo_move_to(cr, bx + r * 0.05, by + r * 0.34 + o);
                cairo_curve_to(cr, bx + r * 0.4, by + r * 0.3 + o, bx + r * 0.7, by + r * 0.42 + o,
                               bx + r * 0.75, by + r * 0.5 + o);
                cairo_curve_to(cr, bx + r * 0.5, by + r * 0.62 + o, bx + r * 0.2, by + r * 0.6 + o, bx,
                               by + r * 0.5 + o);
                cairo_close_path(cr);
            },
            hex(0xd9901f), 0.8, 0.5);
    } else {
        const double len = green ? r * 0.95 : (big ? r * 0.72 : r * 0.78);
        // The root follows `rx`, so the beak stays attached when the body is squeezed thin.
        beak(cr, cx + rx * 0.62, bodyCy + r * (green ? -0.05 : 0.02), len, open);
    }

    // Extras.
    if (face == "collision") {
        loosePuffFeathers(cr, cx, bodyCy, r, l.crest);
    }
    if (face == "special" && boom) {
        for (int i = 0; i < 3; ++i) {
            cairo_new_path(cr);
            // Three arcs of 1 radian, their starts 2.1 apart. Three such steps come to 6.3, almost
            // a full turn, so the streaks are spread evenly round the bird.
            cairo_arc(cr, cx, bodyCy, R * (0.9 + i * 0.03), -2.6 + i * 2.1, -1.6 + i * 2.1);
            setColor(cr, Rgb{1, 1, 1}, 0.8);
            cairo_set_line_width(cr, r * 0.1);
            cairo_stroke(cr);
        }
    }
    if (face == "flying" && !grey) {
        for (int i = 0; i < 2; ++i) {
            cairo_new_path(cr);
            const double y = bodyCy + r * (0.35 + i * 0.3);
            // Speed lines trail to the left, from just inside the body's edge almost to the edge
            // of the box. At size 100 a red bird's run from 38 to 49 left of the centre.
            cairo_move_to(cr, cx - rx * 0.95, y);
            cairo_line_to(cr, cx - R * 0.98, y);
            setColor(cr, Rgb{1, 1, 1}, 0.6);
            cairo_set_line_width(cr, r * 0.08);
            cairo_stroke(cr);
        }
    }
}

// The counterpart of roundBird for the yellow kind, with the same layer order but its own
// proportions. Only "special" changes the shape; the other faces alter eyes, brows and beak.
void triangleBird(cairo_t* cr, double cx, double cy, double size, std::string_view face) {
    const double R = size / 2;
    const bool special = face == "special";
    const double sx = special ? 1.12 : 1.0, sy = special ? 0.86 : 1.0;
    const Rgb yellow = hex(0xf8d21c);
    // X and Y turn fractions of the half box into positions and carry the stretch of the special
    // face, 1.12 wide and 0.86 high. Lengths given directly in `R`, such as eye radii and feather
    // widths, are not stretched.
    auto X = [&](double f) { return cx + f * R * sx; };
    auto Y = [&](double f) { return cy + f * R * sy; };
    // Tail.
    for (int i = -1; i <= 1; ++i) {
        body(
            cr,
            [&] {
                teardrop(cr, {X(-0.55), Y(0.45)}, {X(-0.97), Y(0.35 + i * 0.17)}, R * 0.08);
            },
            hex(0x2c2430), 0.6, 0.3);
    }
    // Crest tuft at the apex.
    for (int i = 0; i < 2; ++i) {
        body(
            cr,
            [&] {
                teardrop(cr, {X(-0.12 + i * 0.08), Y(-0.72)}, {X(-0.42 + i * 0.25), Y(-0.98)}, R * 0.07);
            },
            hex(0x2c2430), 0.6, 0.3);
    }
    // The base is level and the apex lies slightly left of the centre, which leans the triangle
    // away from the beak. The corners are kept in one list because the body and the clip below
    // must have the same shape.
    const std::vector<Pt> tri = {{X(-0.8), Y(0.78)}, {X(0.86), Y(0.78)}, {X(-0.08), Y(-0.82)}};
    body(
        cr, [&] { roundedPolygon(cr, tri, R * 0.22); }, yellow);
    cairo_save(cr);
    // The clip needs the outline again, since body() leaves an empty path behind.
    cairo_new_path(cr);
    roundedPolygon(cr, tri, R * 0.22);
    cairo_clip(cr);
    flat(
        cr, [&] { ellipsePath(cr, X(0.05), Y(0.82), R * 0.6, R * 0.25); }, hex(0xfdf0b0), 0);
    cairo_restore(cr);
    // The lid is fully shut for a blink, 0.3 for a yell and 0.4 for flying or the special dash. A
    // collision gets 0 here and sets its own lids below.
    double lid = face == "blink" ? 1 : face == "yell" ? 0.3 : (face == "flying" || special) ? 0.4 : 0;
    const double er = R * 0.17;
    const Rgb skin = yellow;
    if (face == "collision") {
        eye(cr, X(-0.1), Y(0.02), er * 1.1, -0.6, -0.6, 0, skin, 0.35);
        eye(cr, X(0.22), Y(0.04), er * 0.85, 0.6, 0.6, 0.1, skin);
    } else {
        eye(cr, X(-0.1), Y(0.02), er, 0.7, 0.1, lid, skin);
        eye(cr, X(0.22), Y(0.04), er * 0.92, 0.7, 0.1, lid, skin);
        brow(cr, X(-0.1), Y(0.02), er, 1.1, 1.0, hex(palette::outline));
        brow(cr, X(0.22), Y(0.04), er * 0.92, 1.1, 1.0, hex(palette::outline));
    }
    // A yell opens the beak fully and a collision 0.4 of the way; otherwise it stays shut.
    const double open = (face == "yell" || face == "collision") ? (face == "yell" ? 1 : 0.4) : 0;
    beak(cr, X(0.34), Y(0.12), R * 0.62, open);
    if (special) {
        for (int i = 0; i < 3; ++i) {
            cairo_new_path(cr);
            // Three level lines behind the bird, one at the centre and one 0.35 of `R` to each
            // side of it.
            const double y = cy + (i - 1) * R * 0.35;
            cairo_move_to(cr, cx - R * 0.72, y);
            cairo_line_to(cr, cx - R * 0.99, y);
            setColor(cr, Rgb{1, 1, 1}, 0.85);
            cairo_set_line_width(cr, R * 0.08);
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            cairo_stroke(cr);
        }
    }
}

// Takes width and height separately, so it can fill a sprite that isn't square. The callers choose
// the ratio.
void fish(cairo_t* cr, double cx, double cy, double w, double h, std::string_view face) {
    const Rgb back = hex(0x4d78a8), side = hex(0xb9cbe0), belly = hex(0xeef3f8);
    const double rx = w * 0.36, ry = h * 0.36;
    // The body sits right of the centre to make room for the tail. In a box 100 wide it spans 20
    // to 92 from the left, and the tail fin reaches back to 2.
    const double bx = cx + w * 0.06;
    // Tail fin.
    body(
        cr,
        [&] {
            cairo_move_to(cr, bx - rx * 0.85, cy);
            cairo_line_to(cr, cx - w * 0.48, cy - h * 0.44);
            cairo_curve_to(cr, cx - w * 0.4, cy - h * 0.1, cx - w * 0.4, cy + h * 0.1, cx - w * 0.48,
                           cy + h * 0.44);
            cairo_close_path(cr);
        },
        back, 0.8, 0.4);
    // Dorsal fin.
    body(
        cr,
        [&] {
            cairo_move_to(cr, bx - rx * 0.3, cy - ry * 0.9);
            cairo_line_to(cr, bx + rx * 0.05, cy - h * 0.48);
            cairo_line_to(cr, bx + rx * 0.3, cy - ry * 0.85);
            cairo_close_path(cr);
        },
        back, 0.7, 0.3);
    body(
        cr, [&] { ellipsePath(cr, bx, cy, rx, ry); }, side);
    cairo_save(cr);
    // The back and belly bands are ellipses larger than what should show, cut to the body by this
    // clip. The restore further down must come before the outline and eye, or they would be cut as
    // well.
    ellipsePath(cr, bx, cy, rx - 0.4, ry - 0.4);
    cairo_clip(cr);
    flat(
        cr, [&] { ellipsePath(cr, bx, cy - ry * 0.9, rx * 1.1, ry * 0.6); }, back, 0);
    flat(
        cr, [&] { ellipsePath(cr, bx, cy + ry * 0.85, rx * 1.0, ry * 0.45); }, belly, 0);
    // Scale glints.
    for (int i = 0; i < 3; ++i) {
        cairo_new_path(cr);
        cairo_arc(cr, bx - rx * 0.45 + i * rx * 0.3, cy, ry * 0.35, -0.9, 0.9);
        setColor(cr, Rgb{1, 1, 1}, 0.55);
        cairo_set_line_width(cr, 0.6);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
    // The clip is inset by only 0.4 and the outline's inner half is 0.5, so the bands cover a thin
    // strip of it. Stroking the edge again restores the line.
    cairo_new_path(cr);
    ellipsePath(cr, bx, cy, rx, ry);
    strokeOutline(cr, 0.9);
    const double er = ry * 0.42;
    // Only the blink changes the eye; yelling and flying are shown by the mouth and the speed
    // lines.
    const double lid = face == "blink" ? 1 : 0;
    eye(cr, bx + rx * 0.5, cy - ry * 0.2, er, 0.6, 0, lid, side);
    cairo_new_path(cr);
    if (face == "yell") {
        ellipsePath(cr, bx + rx * 0.92, cy + ry * 0.3, ry * 0.22, ry * 0.3);
        setColor(cr, hex(0x5a1020));
        cairo_fill_preserve(cr);
        strokeOutline(cr, 0.6);
    } else {
        cairo_move_to(cr, bx + rx * 0.75, cy + ry * 0.35);
        cairo_line_to(cr, bx + rx * 0.98, cy + ry * 0.25);
        strokeOutline(cr, 0.6);
    }
    if (face == "flying") {
        for (int i = 0; i < 2; ++i) {
            cairo_new_path(cr);
            cairo_move_to(cr, cx - w * 0.3, cy + (i ? 1 : -1) * h * 0.2);
            cairo_line_to(cr, cx - w * 0.48, cy + (i ? 1 : -1) * h * 0.2);
            setColor(cr, Rgb{1, 1, 1}, 0.7);
            cairo_set_line_width(cr, 0.8);
            cairo_stroke(cr);
        }
    }
}

// The SkyWarden: a great bird of prey diving, wings spread, white head and hooked beak.
void warden(cairo_t* cr, double cx, double cy, double size, std::string_view face) {
    const double R = size / 2;
    const Rgb plum = hex(0x6b4a2e), plumDark = hex(0x47301e), head = hex(0xf4efe4), gold = hex(0xf0b52c);
    // The extra "radial" face puts 16 rays, 22.5 degrees apart, and a glow behind the bird. They
    // must be drawn before the wings so the bird covers their middle.
    if (face == "radial") {
        for (int i = 0; i < 16; ++i) {
            const double a = i * kPi / 8 + 0.1;
            cairo_new_path(cr);
            cairo_move_to(cr, cx + std::cos(a) * R * 0.55, cy + std::sin(a) * R * 0.55);
            cairo_line_to(cr, cx + std::cos(a) * R * 0.98, cy + std::sin(a) * R * 0.98);
            setColor(cr, hex(0xfff2c0), 0.85);
            cairo_set_line_width(cr, R * 0.05);
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            cairo_stroke(cr);
        }
        glowSpot(cr, cx, cy, R * 0.9, hex(0xffd060), 0.5);
    }
    // Wings, swept back.
    for (int side = -1; side <= 1; side += 2) {
        // Both wings come from one outline with `side` flipping the vertical offsets. The upper
        // one, at -1, is darker, which sets the two apart.
        body(
            cr,
            [&] {
                cairo_move_to(cr, cx - R * 0.1, cy + side * R * 0.05);
                cairo_curve_to(cr, cx - R * 0.35, cy + side * R * 0.55, cx - R * 0.75, cy + side * R * 0.8,
                               cx - R * 0.98, cy + side * R * 0.72);
                cairo_line_to(cr, cx - R * 0.82, cy + side * R * 0.6);
                cairo_line_to(cr, cx - R * 0.9, cy + side * R * 0.48);
                cairo_line_to(cr, cx - R * 0.72, cy + side * R * 0.4);
                cairo_line_to(cr, cx - R * 0.78, cy + side * R * 0.25);
                cairo_curve_to(cr, cx - R * 0.5, cy + side * R * 0.2, cx - R * 0.3, cy + side * R * 0.1,
                               cx - R * 0.1, cy + side * R * 0.05);
                cairo_close_path(cr);
            },
            side < 0 ? plumDark : plum, 1.0, 0.6);
    }
    // Tail.
    body(
        cr,
        [&] {
            cairo_move_to(cr, cx - R * 0.35, cy - R * 0.12);
            cairo_line_to(cr, cx - R * 0.72, cy - R * 0.2);
            cairo_line_to(cr, cx - R * 0.72, cy + R * 0.2);
            cairo_line_to(cr, cx - R * 0.35, cy + R * 0.12);
            cairo_close_path(cr);
        },
        plumDark, 1.0, 0.4);
    // The body covers the roots of the wings and tail, and the head then overlaps the body. Beak,
    // eye and brow follow in front.
    body(
        cr, [&] { ellipsePath(cr, cx - R * 0.05, cy, R * 0.42, R * 0.3); }, plum);
    body(
        cr, [&] { ellipsePath(cr, cx + R * 0.38, cy - R * 0.06, R * 0.26, R * 0.24); }, head);
    // Hooked beak.
    body(
        cr,
        [&] {
            cairo_move_to(cr, cx + R * 0.55, cy - R * 0.14);
            cairo_curve_to(cr, cx + R * 0.8, cy - R * 0.2, cx + R * 0.98, cy - R * 0.02, cx + R * 0.88,
                           cy + R * 0.16);
            cairo_curve_to(cr, cx + R * 0.84, cy + R * 0.06, cx + R * 0.75, cy + R * 0.03, cx + R * 0.56,
                           cy + R * 0.06);
            cairo_close_path(cr);
        },
        gold, 1.0, 0.6);
    // The eye is never fully open: outside a blink the lid covers 15 percent, which together with
    // the slanted brow makes the stare stern.
    eye(cr, cx + R * 0.45, cy - R * 0.12, R * 0.075, 0.8, 0.2, face == "blink" ? 1 : 0.15, head, 0.55);
    flat(
        cr,
        [&] {
            cairo_move_to(cr, cx + R * 0.33, cy - R * 0.24);
            cairo_line_to(cr, cx + R * 0.56, cy - R * 0.16);
            cairo_line_to(cr, cx + R * 0.54, cy - R * 0.11);
            cairo_line_to(cr, cx + R * 0.33, cy - R * 0.18);
            cairo_close_path(cr);
        },
        hex(palette::outline), 0);
}

// Multipliers on the pig's base radius. The defaults serve "medium" and "helmet" as well as any
// kind drawPig doesn't know.
struct PigLook {
    double rx = 1.05, ry = 0.95;
    double eyeSize = 0.27;
    double snout = 1.0;
};

// Stays strong further out than glowSpot does, still at 0.8 of `alpha` just past half the radius,
// so it reads as a patch and not a light. It doesn't stop at the skin by itself; the caller has to
// clip.
void bruise(cairo_t* cr, double x, double y, double r, double alpha) {
    cairo_pattern_t* g = cairo_pattern_create_radial(x, y, 0, x, y, r);
    const Rgb c = hex(palette::bruise);
    // The middle is stronger than `alpha`, capped at 1: 0.75 gives 0.9375 there.
    cairo_pattern_add_color_stop_rgba(g, 0, c.r, c.g, c.b, std::min(1.0, alpha * 1.25));
    cairo_pattern_add_color_stop_rgba(g, 0.55, c.r, c.g, c.b, alpha * 0.8);
    cairo_pattern_add_color_stop_rgba(g, 1, c.r, c.g, c.b, 0);
    cairo_set_source(cr, g);
    cairo_new_path(cr);
    cairo_arc(cr, x, y, r, 0, 2 * kPi);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
}

} // namespace

void drawPig(cairo_t* cr, double cx, double cy, double size, std::string_view kind, int stage,
             std::string_view face) {
    // The radius is a little under half of `size` because the body is wider than it is tall. For
    // size 100 a medium pig has half axes of 48.3 and 43.7.
    const double r = size * 0.46;
    const Rgb skin = hex(palette::pig), snoutColor = hex(palette::pigSnout), dark = hex(palette::pigDark);
    PigLook look;
    if (kind == "small") {
        look.eyeSize = 0.3;
    } else if (kind == "large") {
        look.rx = 1.08;
        look.ry = 0.92;
        look.eyeSize = 0.22;
    } else if (kind == "grandpa") {
        look.eyeSize = 0.22;
    } else if (kind == "king") {
        look.eyeSize = 0.24;
    }
    const double rx = r * look.rx, ry = r * look.ry;
    // Ears.
    for (int s = -1; s <= 1; s += 2) {
        // The ears come before the body, which hides their lower ends. As in the other paired
        // parts below, `s` is -1 for the left side and 1 for the right.
        body(
            cr,
            [&] {
                cairo_move_to(cr, cx + s * rx * 0.35, cy - ry * 0.82);
                cairo_curve_to(cr, cx + s * rx * 0.45, cy - ry * 1.25, cx + s * rx * 0.85, cy - ry * 1.18,
                               cx + s * rx * 0.82, cy - ry * 0.55);
                cairo_close_path(cr);
            },
            shade(skin, 0.9), 0.8, 0.4);
    }
    body(
        cr, [&] { ellipsePath(cr, cx, cy, rx, ry); }, skin);
    // Bruises grow with the damage stage.
    cairo_save(cr);
    // Keeps the bruises, some of which reach beyond the body's edge, on the skin. body() has left
    // the path empty, so this ellipse alone forms the clip.
    ellipsePath(cr, cx, cy, rx - 0.3, ry - 0.3);
    cairo_clip(cr);
    // The tests add up: each stage keeps the earlier bruises and adds its own, making one, three
    // and five in all. A stage below 2 shows none and one above 4 looks like 4.
    if (stage >= 2) {
        bruise(cr, cx - rx * 0.62, cy + ry * 0.35, r * 0.3, 0.55);
    }
    if (stage >= 3) {
        bruise(cr, cx + rx * 0.45, cy - ry * 0.25, r * 0.42, 0.7);
        bruise(cr, cx - rx * 0.2, cy - ry * 0.78, r * 0.3, 0.5);
    }
    if (stage >= 4) {
        bruise(cr, cx - rx * 0.45, cy - ry * 0.25, r * 0.42, 0.75);
        bruise(cr, cx + rx * 0.6, cy + ry * 0.45, r * 0.3, 0.6);
    }
    cairo_restore(cr);

    // Eyes.
    const double er = r * look.eyeSize;
    const double ey = cy - ry * 0.22;
    const double exl = cx - rx * 0.42, exr = cx + rx * 0.42;
    double lidL = 0, lidR = 0;
    // The right eye swells first and the left follows at stage 4. The blink test comes last so
    // that it overrides both.
    if (stage >= 3) {
        lidR = 0.45;
    }
    if (stage >= 4) {
        lidL = 0.35;
        lidR = 0.6;
    }
    if (face == "blink") {
        lidL = lidR = 1;
    }
    if (face == "smile") {
        // Laughing: eyes squeezed into happy arcs.
        for (int s = -1; s <= 1; s += 2) {
            cairo_new_path(cr);
            // Angles above pi lie on the upper side because y grows downwards, so this draws an
            // arch open at the bottom. The lids set above play no part in this face.
            cairo_arc(cr, cx + s * rx * 0.42, ey + er * 0.4, er * 0.85, kPi * 1.15, kPi * 1.85);
            strokeOutline(cr, std::max(0.8, r * 0.09));
        }
    } else {
        // The opposite horizontal looks turn both pupils slightly towards the snout.
        eye(cr, exl, ey, er, 0.25, 0.25, lidL, skin);
        eye(cr, exr, ey, er, -0.25, 0.25, lidR, skin);
    }
    if (stage >= 2 && face != "smile") {
        // Worried brows.
        for (int s = -1; s <= 1; s += 2) {
            cairo_new_path(cr);
            cairo_move_to(cr, cx + s * rx * 0.22, ey - er * 1.35);
            // From stage 3 the outer ends rise from 1.6 to 1.9 eye radii, while the inner ends
            // stay at 1.35.
            cairo_line_to(cr, cx + s * rx * 0.62, ey - er * (stage >= 3 ? 1.9 : 1.6));
            strokeOutline(cr, std::max(0.7, r * 0.08));
        }
    }
    // Snout.
    const double sy = cy + ry * 0.18;
    const double srx = r * 0.38 * look.snout, sry = r * 0.27 * look.snout;
    body(
        cr, [&] { ellipsePath(cr, cx, sy, srx, sry); }, snoutColor, 0.9, 0.5);
    for (int s = -1; s <= 1; s += 2) {
        flat(
            cr, [&] { ellipsePath(cr, cx + s * srx * 0.42, sy, srx * 0.16, sry * 0.38); }, dark, 0);
    }
    // Mouth.
    const double my = cy + ry * 0.62;
    if (face == "smile") {
        flat(
            cr,
            [&] {
                cairo_move_to(cr, cx - rx * 0.42, my - ry * 0.12);
                cairo_curve_to(cr, cx - rx * 0.3, my + ry * 0.3, cx + rx * 0.3, my + ry * 0.3, cx + rx * 0.42,
                               my - ry * 0.12);
                cairo_close_path(cr);
            },
            hex(0x5a1020), std::max(0.7, r * 0.07));
        // A strip of teeth laid over the top of the open mouth; it is narrower than the mouth, so
        // dark corners remain.
        flat(
            cr, [&] { cairo_rectangle(cr, cx - rx * 0.22, my - ry * 0.1, rx * 0.44, ry * 0.1); },
            hex(palette::white), 0);
    } else if (kind != "grandpa") {
        cairo_new_path(cr);
        cairo_move_to(cr, cx - rx * 0.18, my);
        // The sign decides the mood: 0.07 bends the line downwards into a slight smile, and -0.05
        // from stage 3 bends it up into a frown.
        cairo_curve_to(cr, cx - rx * 0.05, my + ry * (stage >= 3 ? -0.05 : 0.07), cx + rx * 0.05,
                       my + ry * (stage >= 3 ? -0.05 : 0.07), cx + rx * 0.18, my);
        strokeOutline(cr, std::max(0.6, r * 0.07));
    }

    // Headgear and whiskers.
    if (kind == "helmet") {
        const Rgb steel = hex(0x9aa3ad);
        body(
            cr,
            [&] {
                // Closing the path gives the dome a straight lower edge, which the band then
                // covers. The curve peaks at 0.25 * 0.42 + 0.75 * 1.45, about 1.19 of `ry` above
                // the centre, so the crack that starts at 1.12 lies on the steel.
                cairo_move_to(cr, cx - rx * 0.95, cy - ry * 0.42);
                cairo_curve_to(cr, cx - rx * 0.95, cy - ry * 1.45, cx + rx * 0.95, cy - ry * 1.45,
                               cx + rx * 0.95, cy - ry * 0.42);
                cairo_close_path(cr);
            },
            steel, 0.9, 0.9);
        flat(
            cr, [&] { roundedRect(cr, cx - rx * 1.05, cy - ry * 0.52, rx * 2.1, ry * 0.2, ry * 0.08); },
            shade(steel, 0.8), 0.8);
        for (int s = -1; s <= 1; s += 2) {
            flat(
                cr, [&] { cairo_arc(cr, cx + s * rx * 0.8, cy - ry * 0.42, r * 0.05, 0, 2 * kPi); },
                shade(steel, 1.3), 0);
        }
        // Damage to the helmet begins at stage 3 with a crack and a dent; stage 2 shows only on
        // the pig.
        if (stage >= 3) {
            cairo_new_path(cr);
            cairo_move_to(cr, cx + rx * 0.1, cy - ry * 1.12);
            cairo_line_to(cr, cx + rx * 0.22, cy - ry * 0.9);
            cairo_line_to(cr, cx + rx * 0.12, cy - ry * 0.75);
            strokeOutline(cr, 0.6);
            flat(
                cr, [&] { ellipsePath(cr, cx - rx * 0.4, cy - ry * 0.95, rx * 0.16, ry * 0.08); },
                shade(steel, 0.7), 0);
        }
    }
    if (kind == "grandpa") {
        const Rgb hair = hex(0xf2f0ea);
        for (int s = -1; s <= 1; s += 2) {
            body(
                cr,
                [&] {
                    // Each half of the moustache starts in the middle of the snout's lower part,
                    // so the two meet there and hide the join.
                    cairo_move_to(cr, cx, sy + sry * 0.7);
                    cairo_curve_to(cr, cx + s * rx * 0.3, sy + sry * 0.6, cx + s * rx * 0.62, sy + sry * 1.0,
                                   cx + s * rx * 0.78, sy + sry * 1.9);
                    cairo_curve_to(cr, cx + s * rx * 0.55, sy + sry * 1.7, cx + s * rx * 0.3, sy + sry * 1.9,
                                   cx, sy + sry * 1.45);
                    cairo_close_path(cr);
                },
                hair, 0.8, 0.5);
            flat(
                cr,
                [&] {
                    // Bushy brows follow the eye's position and size. They are drawn after the
                    // worried brows, which they partly cover on a hurt pig.
                    cairo_move_to(cr, cx + s * rx * 0.2, ey - er * 1.2);
                    cairo_curve_to(cr, cx + s * rx * 0.45, ey - er * 1.9, cx + s * rx * 0.7, ey - er * 1.7,
                                   cx + s * rx * 0.78, ey - er * 1.1);
                    cairo_curve_to(cr, cx + s * rx * 0.55, ey - er * 1.35, cx + s * rx * 0.35, ey - er * 1.2,
                                   cx + s * rx * 0.2, ey - er * 1.2);
                    cairo_close_path(cr);
                },
                hair, 0.7);
        }
    }
    if (kind == "king") {
        const Rgb gold = hex(palette::gold);
        // The crown's base lies inside the head, so no gap shows on the curved top. The middle
        // point rises to 1.75 of `ry`, about 76 above the centre for size 100, so a king needs
        // more headroom than half of `size`.
        const double top = cy - ry * 0.85;
        body(
            cr,
            [&] {
                cairo_move_to(cr, cx - rx * 0.6, top);
                cairo_line_to(cr, cx - rx * 0.72, top - ry * 0.75);
                cairo_line_to(cr, cx - rx * 0.32, top - ry * 0.38);
                cairo_line_to(cr, cx, top - ry * 0.9);
                cairo_line_to(cr, cx + rx * 0.32, top - ry * 0.38);
                cairo_line_to(cr, cx + rx * 0.72, top - ry * 0.75);
                cairo_line_to(cr, cx + rx * 0.6, top);
                cairo_close_path(cr);
            },
            gold, 0.9, 0.8);
        const Rgb gems[] = {hex(0xd8283a), hex(0x3a7fd8), hex(0xd8283a)};
        for (int i = -1; i <= 1; ++i) {
            flat(
                cr, [&] { cairo_arc(cr, cx + i * rx * 0.35, top - ry * 0.18, r * 0.07, 0, 2 * kPi); },
                gems[i + 1], 0.5);
        }
        // As with the helmet, the crown cracks from stage 3 on.
        if (stage >= 3) {
            cairo_new_path(cr);
            cairo_move_to(cr, cx - rx * 0.1, top - ry * 0.7);
            cairo_line_to(cr, cx + rx * 0.02, top - ry * 0.35);
            cairo_line_to(cr, cx - rx * 0.06, top - ry * 0.05);
            strokeOutline(cr, 0.6);
        }
    }
}

// Picks the painter by kind. Names without a branch go to roundBird, where lookOf falls back to
// red. The fish gets a height of 0.58 of `size`.
void drawBird(cairo_t* cr, double cx, double cy, double size, std::string_view kind, std::string_view face) {
    if (kind == "yellow") {
        triangleBird(cr, cx, cy, size, face);
    } else if (kind == "sardine") {
        fish(cr, cx, cy, size, size * 0.58, face);
    } else if (kind == "warden") {
        warden(cr, cx, cy, size, face);
    } else {
        roundBird(cr, cx, cy, size, kind, face);
    }
}

namespace {

void birdRecipe(Canvas& c) {
    const std::string kind = c.params.str("kind", "red");
    const std::string face = c.params.str("face", "normal");
    // The fish goes round drawBird so that it fills the sprite's own width and height. "size",
    // "cx" and "cy" are therefore not read for this kind.
    if (kind == "sardine") {
        fish(c.cr, c.w / 2, c.h / 2, c.w, c.h, face);
        return;
    }
    // By default the bird is centred and as large as the shorter side allows. An entry can
    // override each value, for instance to leave room on one side.
    const double size = c.params.num("size", std::min(c.w, c.h));
    drawBird(c.cr, c.params.num("cx", c.w / 2), c.params.num("cy", c.h / 2), size, kind, face);
}

// Reads its entry like birdRecipe does. The stage arrives as a number and loses its fraction, so
// 2.9 draws stage 2.
void pigRecipe(Canvas& c) {
    const double size = c.params.num("size", std::min(c.w, c.h));
    drawPig(c.cr, c.params.num("cx", c.w / 2), c.params.num("cy", c.h / 2), size,
            c.params.str("kind", "medium"), static_cast<int>(c.params.num("stage", 1)),
            c.params.str("face", "normal"));
}

// The egg the white bird drops: a plain egg with speckles and a lit fuse mark of danger.
void eggRecipe(Canvas& c) {
    cairo_t* cr = c.cr;
    // The centre is lowered because the egg reaches less far down than up. At a height of 100 it
    // lies at 54: the top is 45 above it, at 9, and the lower curve ends about 37 below it, near
    // 91, which leaves equal margins.
    const double cx = c.w / 2, cy = c.h / 2 + c.h * 0.04;
    const double rx = c.w * 0.4, ry = c.h * 0.45;
    body(
        cr,
        [&] {
            cairo_move_to(cr, cx, cy - ry);
            cairo_curve_to(cr, cx + rx * 0.9, cy - ry, cx + rx, cy + ry * 0.3, cx + rx, cy + ry * 0.3);
            cairo_curve_to(cr, cx + rx, cy + ry, cx - rx, cy + ry, cx - rx, cy + ry * 0.3);
            cairo_curve_to(cr, cx - rx, cy + ry * 0.3, cx - rx * 0.9, cy - ry, cx, cy - ry);
            cairo_close_path(cr);
        },
        hex(0xf6f1e4));
    for (int i = 0; i < 6; ++i) {
        // The speckle's position is drawn inside the callback, which is fine with flat() because
        // it builds the path once. body() with an outline would build it twice and put the fill
        // and the line in different places.
        flat(
            cr,
            [&] {
                cairo_arc(cr, cx + c.rng.range(-0.6, 0.6) * rx, cy + c.rng.range(-0.4, 0.7) * ry, c.w * 0.04,
                          0, 2 * kPi);
            },
            hex(0xc9b89a), 0);
    }
}

} // namespace

// The recipes above are local to this file and are reached from elsewhere through these names, so
// a new one needs its entry here.
void addCharacterRecipes(RecipeMap& map) {
    map["bird"] = birdRecipe;
    map["pig"] = pigRecipe;
    map["egg"] = eggRecipe;
}

} // namespace nf::assetgen
