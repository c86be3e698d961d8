// The level's bodies: wood, light and rock blocks with their damage stages, pumpkins, lanterns and
// the other props, and the particles that fly when they break.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "art.h"
#include "recipes.h"

namespace nf::assetgen {

namespace {

// Plain pair of canvas coordinates in cairo's sense, with y growing downwards. It stays an
// aggregate because the code builds points with braces, as in {w / 2, h / 2}.
struct Pt {
    double x, y;
};

// Reads the outline from the recipe's "vertices" table, whose entries count from 1, so the loop
// runs from 1 up to and including listSize. Coordinates are fractions of the canvas: x = 0.25 on a
// 40 wide canvas becomes 10. A missing or non-numeric coordinate counts as 0.
std::vector<Pt> verticesOf(const Canvas& c) {
    std::vector<Pt> out;
    const DataValue& v = (*c.params.table)["vertices"];
    for (std::size_t i = 1; i <= v.listSize(); ++i) {
        out.push_back({v.at(i)["x"].numberOr(0) * c.w, v.at(i)["y"].numberOr(0) * c.h});
    }
    return out;
}

// Adds the points as one closed subpath without clearing the current path or painting, so callers
// call cairo_new_path first and then fill, clip or stroke. With no points there is nothing to
// join.
void polygon(cairo_t* cr, const std::vector<Pt>& p) {
    cairo_new_sub_path(cr);
    for (std::size_t i = 0; i < p.size(); ++i) {
        if (i == 0) {
            cairo_move_to(cr, p[i].x, p[i].y);
        } else {
            cairo_line_to(cr, p[i].x, p[i].y);
        }
    }
    cairo_close_path(cr);
}

// Points on the shape's edge, to start cracks from, and a point inside to aim them at.
struct Shape {
    // Picks the branch in path, edgePoint and centre. An unknown value falls through to the box
    // branch, and poly is read only for "polygon".
    std::string kind; // box, polygon, circle
    double w = 0, h = 0;
    std::vector<Pt> poly;
    // Appends the outline to cairo's current path. The half pixel margin leaves room for a one
    // pixel outline: a 20 wide box runs from 0.5 to 19.5, and its stroke covers 0 to 20. The inset
    // moves a circle or box inwards; a polygon is drawn with its points as they stand.
    void path(cairo_t* cr, double inset = 0) const {
        if (kind == "circle") {
            cairo_new_sub_path(cr);
            cairo_arc(cr, w / 2, h / 2, std::min(w, h) / 2 - 0.5 - inset, 0, 2 * kPi);
        } else if (kind == "polygon") {
            polygon(cr, poly);
        } else {
            cairo_rectangle(cr, 0.5 + inset, 0.5 + inset, w - 1 - 2 * inset, h - 1 - 2 * inset);
        }
    }
    // Maps t to a point on the outline, going round once as t goes from 0 to 1. Distance decides
    // the place, not the corner count, so long sides receive proportionally more cracks. A polygon
    // needs at least one vertex, because the fallback returns p[0].
    Pt edgePoint(double t) const {
        // Keeps the fractional part, so values outside 0 to 1 wrap round the outline: 1.25 becomes
        // 0.25 and -0.25 becomes 0.75.
        t -= std::floor(t);
        if (kind == "circle") {
            const double r = std::min(w, h) / 2 - 0.5;
            return {w / 2 + r * std::cos(t * 2 * kPi), h / 2 + r * std::sin(t * 2 * kPi)};
        }
        std::vector<Pt> p =
            kind == "polygon"
                ? poly
                : std::vector<Pt>{{0.5, 0.5}, {w - 0.5, 0.5}, {w - 0.5, h - 0.5}, {0.5, h - 0.5}};
        double total = 0;
        std::vector<double> len;
        for (std::size_t i = 0; i < p.size(); ++i) {
            const Pt& a = p[i];
            const Pt& b = p[(i + 1) % p.size()];
            len.push_back(std::hypot(b.x - a.x, b.y - a.y));
            total += len.back();
        }
        // Walks the sides, using up the distance. For a 21 by 21 box the sides are 20 long and the
        // total is 80, so t = 0.3 gives d = 24. The first side takes 20, the remaining 4 is a
        // fifth of the second, and the point is (20.5, 4.5).
        double d = t * total;
        for (std::size_t i = 0; i < p.size(); ++i) {
            if (d <= len[i]) {
                const Pt& a = p[i];
                const Pt& b = p[(i + 1) % p.size()];
                // Repeated vertices give a side of length 0, and the test avoids dividing by it.
                const double f = len[i] > 0 ? d / len[i] : 0;
                return {a.x + (b.x - a.x) * f, a.y + (b.y - a.y) * f};
            }
            d -= len[i];
        }
        // Reached when rounding in the subtractions leaves d slightly above the last side's
        // length; the outline is closed, so its end is also its first point.
        return p[0];
    }
    // For a polygon this is the mean of the vertices, not the centre of its area, so closely
    // spaced vertices pull it towards them. shapeOf uses it to shrink the outline, cracks and chip
    // to find the inward direction.
    Pt centre() const {
        if (kind == "polygon") {
            Pt c{0, 0};
            for (const Pt& p : poly) {
                c.x += p.x / poly.size();
                c.y += p.y / poly.size();
            }
            return c;
        }
        return {w / 2, h / 2};
    }
};

// Turns the recipe's parameters into the geometry the block painters share. The size comes from
// the canvas, and a recipe without "body" is a box.
Shape shapeOf(const Canvas& c) {
    Shape s;
    s.kind = c.params.str("body", "box");
    s.w = c.w;
    s.h = c.h;
    if (s.kind == "polygon") {
        s.poly = verticesOf(c);
        // Keep the outline inside the picture.
        const Pt m = s.centre();
        // Moves each vertex towards the mean by 1/width and 1/height of its distance. On a 40 wide
        // canvas with the mean at x = 20, a vertex at x = 0 moves by 20 / 40 = 0.5, the same
        // margin the box and circle have. The floor of 4 limits the shift to a quarter of the
        // distance on tiny canvases.
        for (Pt& p : s.poly) {
            p.x += (m.x - p.x) * (1.0 / std::max(c.w, 4.0));
            p.y += (m.y - p.y) * (1.0 / std::max(c.h, 4.0));
        }
    }
    return s;
}

// Cracks grow with the stage: the same seed gives the same first cracks at every stage.
void cracks(cairo_t* cr, const Shape& s, int stage, Rng rng, Rgb dark, Rgb light) {
    // Number of cracks by stage. Stages 0 and 1 show none, 2 shows one, 3 shows three and 4 shows
    // six; the clamp keeps other values inside the table.
    static const int counts[] = {0, 0, 1, 3, 6};
    // The generator arrives by value, so the caller's copy doesn't advance. The loop draws its
    // numbers crack by crack, and n only decides when it stops, so crack 0 of stage 2 is also
    // crack 0 of stages 3 and 4. Letting n or the stage influence a draw inside the loop would
    // break that.
    const int n = counts[std::clamp(stage, 0, 4)];
    const double scale = std::min(s.w, s.h);
    const double longSide = std::max(s.w, s.h);
    cairo_save(cr);
    cairo_new_path(cr);
    // Clipping to the outline lets a crack wander past the edge without painting outside the body.
    s.path(cr);
    cairo_clip(cr);
    for (int i = 0; i < n; ++i) {
        Pt p = s.edgePoint(rng.uniform());
        const Pt c = s.centre();
        // Heads from the edge towards the centre with some scatter. The horizontal scatter uses
        // the long side and the vertical one the short side, so on a wide plank the cracks spread
        // along its length instead of meeting in the middle.
        double a =
            std::atan2(c.y - p.y + rng.range(-0.3, 0.3) * scale, c.x - p.x + rng.range(-0.3, 0.3) * longSide);
        const int steps = 3 + rng.integer(0, 2);
        // Segment length is tied to both sides, with 1.5 as the floor. A 60 by 10 plank gets
        // min(4.5, 7.2) = 4.5 plus up to 2, while a 20 by 20 crate gets min(9, 2.4) = 2.4 plus up
        // to 4.
        const double seg = std::max(1.5, std::min(scale * 0.45, longSide * 0.12) + rng.range(0, scale * 0.2));
        std::vector<Pt> line{p};
        for (int k = 0; k < steps; ++k) {
            // The turn is added to the running heading, so the crack bends gradually instead of
            // jittering around a fixed direction.
            a += rng.range(-0.7, 0.7);
            p = {p.x + std::cos(a) * seg, p.y + std::sin(a) * seg};
            line.push_back(p);
        }
        // Strokes the same points twice: a dark line first, then a thin light one shifted by 0.45
        // right and down, which reads as the lit rim of a groove. The dark line thins with i, from
        // 0.9 for the first crack to 0.65 for the sixth.
        for (int pass = 0; pass < 2; ++pass) {
            cairo_new_path(cr);
            for (std::size_t k = 0; k < line.size(); ++k) {
                const double ox = pass ? 0.45 : 0, oy = pass ? 0.45 : 0;
                if (k == 0) {
                    cairo_move_to(cr, line[k].x + ox, line[k].y + oy);
                } else {
                    cairo_line_to(cr, line[k].x + ox, line[k].y + oy);
                }
            }
            setColor(cr, pass ? light : dark, pass ? 0.55 : 0.95);
            cairo_set_line_width(cr, pass ? 0.45 : std::max(0.6, 0.9 - 0.05 * i));
            cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
            cairo_stroke(cr);
        }
        // About half the cracks fork. The branch leaves from the middle point, but turns 1.2
        // radians from the heading of the last segment, since a holds that value after the loop.
        // How many numbers are drawn here affects the later cracks, so changing the branch
        // reshapes those too.
        if (rng.uniform() < 0.5 && line.size() > 2) {
            const Pt b = line[line.size() / 2];
            const double ba = a + (rng.uniform() < 0.5 ? 1.2 : -1.2);
            cairo_new_path(cr);
            cairo_move_to(cr, b.x, b.y);
            cairo_line_to(cr, b.x + std::cos(ba) * seg * 0.8, b.y + std::sin(ba) * seg * 0.8);
            setColor(cr, dark, 0.9);
            cairo_set_line_width(cr, 0.6);
            cairo_stroke(cr);
        }
    }
    cairo_restore(cr);
}

// The last stage loses a piece at one corner.
void chip(cairo_t* cr, const Shape& s, Rng rng) {
    // In blockRecipe this generator is a copy of the one given to cracks, and both take their
    // first number for an edge point on the same shape. The missing piece is therefore centred
    // where the first crack starts.
    const Pt c = s.edgePoint(rng.uniform());
    const Pt m = s.centre();
    // Size of the notch: a 20 by 20 body gives r = 8, with the inner tip 0.8 * 8 = 6.4 pixels in
    // from the edge.
    const double r = std::min(s.w, s.h) * 0.35 + 1;
    const double a = std::atan2(m.y - c.y, m.x - c.x);
    // Two side points lie about square to the inward direction a, the second point is the inner
    // tip, and the last lies outside the body, so the cut runs through the edge. The order
    // matters, because the stroke below uses the first three points as the broken edge.
    std::vector<Pt> notch = {{c.x + std::cos(a + 1.6) * r, c.y + std::sin(a + 1.6) * r},
                             {c.x + std::cos(a) * r * 0.8, c.y + std::sin(a) * r * 0.8},
                             {c.x + std::cos(a - 1.6) * r, c.y + std::sin(a - 1.6) * r},
                             {c.x - std::cos(a) * r, c.y - std::sin(a) * r}};
    cairo_save(cr);
    // CLEAR makes the pixels transparent instead of painting over them. It belongs to the saved
    // state, so the restore after the fill brings back normal painting; otherwise the new outline
    // would erase as well.
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_new_path(cr);
    polygon(cr, notch);
    cairo_fill(cr);
    cairo_restore(cr);
    cairo_save(cr);
    cairo_new_path(cr);
    s.path(cr);
    // The notch's side points can lie beyond the body, so the fresh edge is clipped to the shape
    // to keep its ends from sticking out.
    cairo_clip(cr);
    cairo_new_path(cr);
    cairo_move_to(cr, notch[0].x, notch[0].y);
    cairo_line_to(cr, notch[1].x, notch[1].y);
    cairo_line_to(cr, notch[2].x, notch[2].y);
    strokeOutline(cr, 1.0);
    cairo_restore(cr);
}

void woodGrain(cairo_t* cr, const Shape& s, Rng& rng) {
    // Grain follows the longer side. The rest of the method works in length and across coordinates
    // and swaps them when drawing, so one set of formulas serves lying and standing blocks. The
    // generator is a reference, so whatever is drawn after the grain depends on how many numbers
    // it takes.
    const bool along = s.w >= s.h;
    const double length = along ? s.w : s.h, across = along ? s.h : s.w;
    // About one line for each 4.5 pixels of width, and at least one: 20 pixels across gives 4
    // lines.
    const int lines = std::max(1, static_cast<int>(across / 4.5));
    const Rgb grain = hex(palette::woodDark);
    cairo_save(cr);
    cairo_new_path(cr);
    s.path(cr);
    cairo_clip(cr);
    for (int i = 0; i < lines; ++i) {
        // Puts each line in its own equal slot with a little jitter. With 4 lines over 20 pixels
        // the slots are 5 wide, and a line sits within 1 pixel of its slot's middle, so lines stay
        // evenly spread.
        const double base = across * (i + 0.5 + rng.range(-0.2, 0.2)) / lines;
        const double amp = rng.range(0.3, 0.9), freq = rng.range(1.5, 3.5), phase = rng.range(0, 6.28);
        cairo_new_path(cr);
        // Both ends stop 5 to 25 percent short of the block's ends, so start and end differ from
        // line to line, and from stays below to.
        const double from = rng.range(0.05, 0.25) * length, to = length - rng.range(0.05, 0.25) * length;
        for (double t = from; t <= to; t += 1.0) {
            const double off = base + amp * std::sin(t / length * freq * 2 * kPi + phase);
            if (along) {
                // The exact comparison works because t starts as a copy of from and then only
                // grows, so just the first sample begins the line.
                t == from ? cairo_move_to(cr, t, off) : cairo_line_to(cr, t, off);
            } else {
                t == from ? cairo_move_to(cr, off, t) : cairo_line_to(cr, off, t);
            }
        }
        setColor(cr, grain, 0.55);
        cairo_set_line_width(cr, 0.55);
        cairo_stroke(cr);
    }
    // Longer blocks get one knot. Its radii are swapped along with the coordinates, so it stays
    // stretched in the direction of the grain.
    if (length > 30) {
        const double kx = rng.range(0.3, 0.7) * length, ky = rng.range(0.3, 0.7) * across;
        cairo_new_path(cr);
        if (along) {
            ellipsePath(cr, kx, ky, 2.0, std::min(1.2, across * 0.2));
        } else {
            ellipsePath(cr, ky, kx, std::min(1.2, across * 0.2), 2.0);
        }
        setColor(cr, grain, 0.7);
        cairo_set_line_width(cr, 0.6);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
}

void woodBlock(cairo_t* cr, const Shape& s, Rng& rng) {
    const Rgb base = hex(palette::wood), dark = hex(palette::woodDark);
    // A round body is a log seen from its end: rings instead of grain, then a bark line and the
    // outline. It returns early, so the frame, caps and nails below concern boxes and polygons.
    if (s.kind == "circle") {
        const double r = std::min(s.w, s.h) / 2 - 0.5;
        body(
            cr, [&] { s.path(cr); }, base);
        // The step grows with the radius so big logs don't fill up with rings. For r = 10 the step
        // is 1.8 and the rings have radii 8, 6.2, 4.4 and 2.6; the next, 0.8, falls under the 1.5
        // limit.
        for (double rr = r * 0.8; rr > 1.5; rr -= std::max(1.6, r * 0.18)) {
            cairo_new_path(cr);
            cairo_arc(cr, s.w / 2 + rng.range(-0.3, 0.3), s.h / 2 + rng.range(-0.3, 0.3), rr, 0, 2 * kPi);
            setColor(cr, dark, 0.55);
            cairo_set_line_width(cr, 0.6);
            cairo_stroke(cr);
        }
        cairo_new_path(cr);
        cairo_arc(cr, s.w / 2, s.h / 2, r - 1.0, 0, 2 * kPi);
        setColor(cr, shade(dark, 0.9), 0.9);
        cairo_set_line_width(cr, 1.4);
        cairo_stroke(cr);
        cairo_new_path(cr);
        s.path(cr);
        strokeOutline(cr, 1.0);
        return;
    }
    body(
        cr, [&] { s.path(cr); }, base, 0, 0.9);
    woodGrain(cr, s, rng);
    cairo_save(cr);
    cairo_new_path(cr);
    s.path(cr);
    cairo_clip(cr);
    // Proportion decides the look: a 60 by 20 box has ratio 3 and becomes a plank, and a 50 by 20
    // one has 2.5 and becomes a crate.
    if (s.kind == "box" && std::max(s.w, s.h) >= 2.6 * std::min(s.w, s.h)) {
        // Planks: darker end caps with nails.
        const bool along = s.w >= s.h;
        // Caps are 3 pixels deep, or 35 percent of the thickness on boxes thinner than about 8.6
        // pixels, so that they stay in proportion.
        const double cap = std::min(3.0, std::min(s.w, s.h) * 0.35);
        for (int e = 0; e < 2; ++e) {
            cairo_new_path(cr);
            if (along) {
                cairo_rectangle(cr, e ? s.w - cap - 0.5 : 0, 0, cap + 0.5, s.h);
            } else {
                cairo_rectangle(cr, 0, e ? s.h - cap - 0.5 : 0, s.w, cap + 0.5);
            }
            setColor(cr, dark, 0.55);
            cairo_fill(cr);
            // The nail sits in the middle of the visible cap. With a cap of 3 the wood shows from
            // 0.5 to 3.5, and the nail is at 1.5 + 0.5 = 2. The far end mirrors this.
            const double nx = along ? (e ? s.w - cap * 0.5 - 0.5 : cap * 0.5 + 0.5) : s.w / 2;
            const double ny = along ? s.h / 2 : (e ? s.h - cap * 0.5 - 0.5 : cap * 0.5 + 0.5);
            flat(
                cr, [&] { cairo_arc(cr, nx, ny, 0.55, 0, 2 * kPi); }, hex(0x3a2a20), 0);
        }
    } else if (s.kind == "box") {
        // Crates: an inner frame, and a brace on the bigger ones.
        const double in = std::min(s.w, s.h) * 0.14 + 0.8;
        cairo_new_path(cr);
        cairo_rectangle(cr, in, in, s.w - 2 * in, s.h - 2 * in);
        setColor(cr, dark, 0.85);
        cairo_set_line_width(cr, 0.8);
        cairo_stroke(cr);
        // The brace is one diagonal stroked twice. With in = 5 the dark stroke is 4.5 wide and the
        // wood coloured one on top 2.75, which leaves a dark edge of about 0.9 on both sides. The
        // order can't be swapped, or the dark stroke would hide the light one.
        if (std::min(s.w, s.h) >= 30) {
            cairo_new_path(cr);
            cairo_move_to(cr, in, s.h - in);
            cairo_line_to(cr, s.w - in, in);
            setColor(cr, dark, 0.8);
            cairo_set_line_width(cr, in * 0.9);
            cairo_stroke(cr);
            cairo_new_path(cr);
            cairo_move_to(cr, in, s.h - in);
            cairo_line_to(cr, s.w - in, in);
            setColor(cr, base, 1);
            cairo_set_line_width(cr, in * 0.55);
            cairo_stroke(cr);
        }
        // One nail in each corner, halfway between the crate's edge and the frame line.
        for (double x : {in * 0.5, s.w - in * 0.5}) {
            for (double y : {in * 0.5, s.h - in * 0.5}) {
                flat(
                    cr, [&] { cairo_arc(cr, x, y, 0.5, 0, 2 * kPi); }, hex(0x3a2a20), 0);
            }
        }
    } else {
        cairo_new_path(cr);
        s.path(cr, 1.6);
        setColor(cr, dark, 0.7);
        cairo_set_line_width(cr, 0.8);
        cairo_stroke(cr);
    }
    // The clip has to end before the outline is stroked. A stroke is centred on its path, so the
    // clip would cut away its outer half. Stroking last also puts the outline above the grain,
    // caps and frame.
    cairo_restore(cr);
    cairo_new_path(cr);
    s.path(cr);
    strokeOutline(cr, 1.0);
}

void iceBlock(cairo_t* cr, const Shape& s, Rng& rng) {
    const Rgb ice = hex(palette::ice);
    cairo_save(cr);
    // The face is painted into a group and then laid down once at 0.78. With that alpha on the
    // separate steps, overlapping parts such as the glints would add up unevenly.
    cairo_push_group(cr);
    body(
        cr, [&] { s.path(cr); }, ice, 0, 0.6);
    cairo_new_path(cr);
    s.path(cr, 1.4);
    setColor(cr, Rgb{1, 1, 1}, 0.55);
    cairo_set_line_width(cr, 0.9);
    cairo_stroke(cr);
    cairo_save(cr);
    cairo_new_path(cr);
    s.path(cr);
    cairo_clip(cr);
    // Glints across the face.
    for (int i = 0; i < 2; ++i) {
        // Two slanted bands of light, the left one wider and brighter. Their lower ends are
        // shifted left by the same h + 2 that they cover in height, so they lean at 45 degrees
        // whatever the block's size. They start and end outside the body and the clip trims them.
        const double x = s.w * (0.18 + i * 0.22) + rng.range(-1, 1);
        setColor(cr, Rgb{1, 1, 1}, i ? 0.22 : 0.38);
        cairo_new_path(cr);
        cairo_move_to(cr, x, -1);
        cairo_line_to(cr, x + (i ? 1.5 : 3.0), -1);
        cairo_line_to(cr, x + (i ? 1.5 : 3.0) - s.h - 2, s.h + 1);
        cairo_line_to(cr, x - s.h - 2, s.h + 1);
        cairo_close_path(cr);
        cairo_fill(cr);
    }
    cairo_restore(cr);
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, 0.78);
    cairo_restore(cr);
    // The outline is stroked after the group, so it keeps its own 0.9 alpha and stays stronger
    // than the see-through body.
    cairo_new_path(cr);
    s.path(cr);
    setColor(cr, hex(0x1d3f5c), 0.9);
    cairo_set_line_width(cr, 1.0);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
}

// The shape is taken by value because a box is rewritten below as a polygon. blockRecipe keeps its
// own box and hands that to cracks and chip.
void stoneBlock(cairo_t* cr, Shape s, Rng& rng) {
    const Rgb base = hex(palette::stone), dark = hex(palette::stoneDark);
    if (s.kind == "box") {
        // Chipped corners: a polygon instead of a rectangle.
        const double k = std::min(s.w, s.h) * 0.18 + 0.5;
        auto j = [&] { return rng.range(0.4, 1.0) * k; };
        s.kind = "polygon";
        // Eight points clockwise from the top left, two for each corner. Braced lists are
        // evaluated from left to right, so the draws go to fixed places and the same seed gives
        // the same outline.
        s.poly = {{0.5 + j(), 0.5},
                  {s.w - 0.5 - j(), 0.5},
                  {s.w - 0.5, 0.5 + j()},
                  {s.w - 0.5, s.h - 0.5 - j()},
                  {s.w - 0.5 - j(), s.h - 0.5},
                  {0.5 + j(), s.h - 0.5},
                  {0.5, s.h - 0.5 - j()},
                  {0.5, 0.5 + j()}};
    }
    body(
        cr, [&] { s.path(cr); }, base, 0, 1.0);
    cairo_save(cr);
    cairo_new_path(cr);
    s.path(cr);
    cairo_clip(cr);
    // Speck count follows the area, so texture looks equally dense on small and large stones: 20
    // by 20 gives 28 + 3 = 31. The constant 3 keeps tiny blocks from being bare.
    const int n = static_cast<int>(s.w * s.h / 14) + 3;
    for (int i = 0; i < n; ++i) {
        const double x = rng.range(0, s.w), y = rng.range(0, s.h), r = rng.range(0.3, 0.8);
        flat(
            cr, [&] { cairo_arc(cr, x, y, r, 0, 2 * kPi); }, rng.uniform() < 0.6 ? dark : shade(base, 1.25),
            0);
    }
    cairo_new_path(cr);
    s.path(cr, 1.3);
    setColor(cr, Rgb{1, 1, 1}, 0.25);
    cairo_set_line_width(cr, 0.8);
    cairo_stroke(cr);
    cairo_restore(cr);
    cairo_new_path(cr);
    s.path(cr);
    strokeOutline(cr, 1.0);
}

// Paints the intact body first, then the cracks, then the chip, which must come last so that it
// also removes what the earlier steps drew there. A material other than "light" or "stone" is
// drawn as wood, and a missing stage counts as 1, which has no damage.
void blockRecipe(Canvas& c) {
    const std::string material = c.params.str("material", "wood");
    const int stage = static_cast<int>(c.params.num("stage", 1));
    Shape s = shapeOf(c);
    // The seed ignores the stage so that each stage keeps the cracks of the one before.
    Rng look(material + c.params.str("shape", "") + std::to_string(static_cast<int>(c.w)) + "x" +
                 std::to_string(static_cast<int>(c.h)),
             11);
    // Copied before the body is painted, so the cracks don't depend on how many numbers the grain
    // or specks use up. The extra step moves this stream one ahead, so it doesn't start on the
    // same number as the body.
    Rng crackRng = look;
    crackRng.next();
    if (material == "light") {
        iceBlock(c.cr, s, look);
        cracks(c.cr, s, stage, crackRng, hex(0x1d3f5c), Rgb{1, 1, 1});
    } else if (material == "stone") {
        stoneBlock(c.cr, s, look);
        cracks(c.cr, s, stage, crackRng, hex(0x23232c), hex(0xc8c8d4));
    } else {
        woodBlock(c.cr, s, look);
        cracks(c.cr, s, stage, crackRng, hex(0x2a1608), hex(0xe8b070));
    }
    if (stage >= 4) {
        chip(c.cr, s, crackRng);
    }
}

} // namespace

// ---- Shared props -------------------------------------------------------------------------------

void drawPumpkin(cairo_t* cr, double cx, double cy, double rx, double ry, int stage, bool carved,
                 double glowAmount, Rng* rng) {
    const Rgb orange = hex(palette::pumpkin), darkOrange = hex(palette::pumpkinDark);
    // Outline width follows the size between limits: 0.7 up to an rx of about 7.8 and 1.0 from
    // about 11.
    const double lw = std::max(0.7, std::min(1.0, rx * 0.09));
    if (carved && glowAmount > 0) {
        glowSpot(cr, cx, cy, std::max(rx, ry) * 1.05, hex(palette::glow), 0.3 * glowAmount);
    }
    // Stem.
    body(
        cr,
        [&] {
            cairo_move_to(cr, cx - rx * 0.1, cy - ry * 0.78);
            cairo_curve_to(cr, cx - rx * 0.12, cy - ry * 1.0, cx + rx * 0.05, cy - ry * 1.12, cx + rx * 0.28,
                           cy - ry * 1.1);
            cairo_line_to(cr, cx + rx * 0.26, cy - ry * 0.96);
            cairo_curve_to(cr, cx + rx * 0.12, cy - ry * 0.96, cx + rx * 0.1, cy - ry * 0.88, cx + rx * 0.12,
                           cy - ry * 0.76);
            cairo_close_path(cr);
        },
        hex(palette::stem), lw, 0.5);
    // Each row is a sideways offset, a half width and a height factor, as fractions of rx and ry.
    // The outer ribs reach 0.55 + 0.45 = 1, exactly rx. The order is outside to inside, so the
    // middle rib overlaps its neighbours.
    const double ribs[][3] = {
        {-0.55, 0.45, 0.92}, {0.55, 0.45, 0.92}, {-0.28, 0.5, 0.98}, {0.28, 0.5, 0.98}, {0, 0.45, 1.0}};
    for (auto& rb : ribs) {
        // The middle rib is recognised by its literal 0 offset and keeps the full colour; the
        // others are slightly darker, which separates them.
        const Rgb col = rb[0] == 0 ? orange : shade(orange, 0.92 + 0.04 * std::abs(rb[0]));
        body(
            cr, [&] { ellipsePath(cr, cx + rb[0] * rx, cy + ry * 0.04, rx * rb[1], ry * rb[2] * 0.96); }, col,
            lw, 0.9);
    }
    if (carved) {
        // The face colours need a mixing factor from 0 to 1, hence the clamp; the halo above uses
        // glowAmount as given. At 0 the openings are dark brown, at 1 fully lit.
        const double g = std::clamp(glowAmount, 0.0, 1.0);
        // Shared by eyes and mouth. The gradient is centred on the pumpkin and not on the opening,
        // so all three look lit by one flame inside. The fill preserves the path because
        // strokeOutline needs it again.
        auto faceFill = [&](const PathFn& path) {
            cairo_new_path(cr);
            path();
            cairo_pattern_t* p =
                cairo_pattern_create_radial(cx, cy + ry * 0.1, 0, cx, cy + ry * 0.1, rx * 0.9);
            const Rgb hot = mix(hex(0x6a2a08), hex(palette::glowHot), g),
                      warm = mix(hex(0x5a2006), hex(palette::glow), g);
            cairo_pattern_add_color_stop_rgb(p, 0, hot.r, hot.g, hot.b);
            cairo_pattern_add_color_stop_rgb(p, 0.7, warm.r, warm.g, warm.b);
            cairo_pattern_add_color_stop_rgb(p, 1, darkOrange.r, darkOrange.g, darkOrange.b);
            cairo_set_source(cr, p);
            cairo_fill_preserve(cr);
            // cairo_set_source holds its own reference, so dropping this one here doesn't take the
            // gradient away from the context.
            cairo_pattern_destroy(p);
            strokeOutline(cr, lw * 0.8);
        };
        // s mirrors one eye to the other side, so both are edited in one place.
        for (int s = -1; s <= 1; s += 2) {
            faceFill([&] {
                cairo_move_to(cr, cx + s * rx * 0.15, cy - ry * 0.08);
                cairo_line_to(cr, cx + s * rx * 0.55, cy - ry * 0.02);
                cairo_line_to(cr, cx + s * rx * 0.38, cy - ry * 0.42);
                cairo_close_path(cr);
            });
        }
        faceFill([&] {
            cairo_move_to(cr, cx - rx * 0.62, cy + ry * 0.2);
            cairo_curve_to(cr, cx - rx * 0.4, cy + ry * 0.72, cx + rx * 0.4, cy + ry * 0.72, cx + rx * 0.62,
                           cy + ry * 0.2);
            cairo_line_to(cr, cx + rx * 0.38, cy + ry * 0.36);
            cairo_line_to(cr, cx + rx * 0.25, cy + ry * 0.24);
            cairo_line_to(cr, cx + rx * 0.1, cy + ry * 0.4);
            cairo_line_to(cr, cx - rx * 0.05, cy + ry * 0.26);
            cairo_line_to(cr, cx - rx * 0.2, cy + ry * 0.42);
            cairo_line_to(cr, cx - rx * 0.35, cy + ry * 0.27);
            cairo_close_path(cr);
        });
    }
    if (stage >= 2) {
        // Fallback for callers that pass no generator. It is seeded by the size, so the same
        // pumpkin cracks the same way each time it is drawn. rx must not be negative, since it is
        // converted to an unsigned number.
        Rng local("pumpkin-cracks", static_cast<std::uint32_t>(rx * 10));
        Rng& r = rng ? *rng : local;
        cairo_save(cr);
        cairo_new_path(cr);
        ellipsePath(cr, cx, cy + ry * 0.04, rx, ry);
        cairo_clip(cr);
        // Two cracks at stage 2 and five from stage 3 on. pumpkinRecipe seeds its generator
        // without the stage and nothing draws from it earlier, so the first two cracks stay put
        // when the damage grows.
        const int n = stage == 2 ? 2 : 5;
        for (int i = 0; i < n; ++i) {
            double x = cx + r.range(-0.8, 0.8) * rx, y = cy - ry * r.range(0.5, 0.9);
            // kPi / 2 points down the canvas, so cracks start near the top and run downwards. Four
            // steps of 0.22 ry cover at most 0.88 ry.
            double a = kPi / 2 + r.range(-0.6, 0.6);
            cairo_new_path(cr);
            cairo_move_to(cr, x, y);
            for (int k = 0; k < 4; ++k) {
                a += r.range(-0.6, 0.6);
                x += std::cos(a) * ry * 0.22;
                y += std::sin(a) * ry * 0.22;
                cairo_line_to(cr, x, y);
            }
            strokeOutline(cr, lw * 0.8);
        }
        cairo_restore(cr);
        if (stage >= 3) {
            cairo_save(cr);
            // Cuts a jagged piece out of the right side. Its outer corners lie beyond rx, so the
            // cut goes through the edge, and the restore ends the erasing before the new edge is
            // stroked.
            cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
            cairo_new_path(cr);
            cairo_move_to(cr, cx + rx * 1.05, cy - ry * 0.3);
            cairo_line_to(cr, cx + rx * 0.55, cy - ry * 0.15);
            cairo_line_to(cr, cx + rx * 0.75, cy + ry * 0.2);
            cairo_line_to(cr, cx + rx * 0.5, cy + ry * 0.5);
            cairo_line_to(cr, cx + rx * 1.1, cy + ry * 0.6);
            cairo_close_path(cr);
            cairo_fill(cr);
            cairo_restore(cr);
            cairo_new_path(cr);
            // Follows the same three inner points as the cut, but starts and ends near the
            // pumpkin's silhouette (0.93 and 0.85 rx) instead of at the outer corners of the cut,
            // so no line hangs in empty space.
            cairo_move_to(cr, cx + rx * 0.93, cy - ry * 0.33);
            cairo_line_to(cr, cx + rx * 0.55, cy - ry * 0.15);
            cairo_line_to(cr, cx + rx * 0.75, cy + ry * 0.2);
            cairo_line_to(cr, cx + rx * 0.5, cy + ry * 0.5);
            cairo_line_to(cr, cx + rx * 0.85, cy + ry * 0.58);
            strokeOutline(cr, lw);
        }
    }
}

// Placed by its top edge, unlike the pumpkin. The parts stack by fractions of h: cap from 0.1 to
// 0.26, glass from there to 0.84, then the base. The base comes last because it covers the lower
// ends of the glass and bars.
void drawLantern(cairo_t* cr, double cx, double top, double w, double h, int stage) {
    const Rgb metal = hex(0x3b3446), glass = hex(0xffc94a);
    const double lw = std::max(0.6, std::min(1.0, w * 0.08));
    // Handle ring.
    cairo_new_path(cr);
    cairo_arc(cr, cx, top + h * 0.1, w * 0.2, kPi, 2 * kPi);
    setColor(cr, hex(palette::outline));
    cairo_set_line_width(cr, lw * 1.6);
    // Two strokes of one path make an outlined ring: at lw = 1 a 1.6 wide dark arc lies under a
    // 0.7 wide metal one, leaving 0.45 of dark on both sides. The path has to be preserved for the
    // second stroke.
    cairo_stroke_preserve(cr);
    setColor(cr, metal);
    cairo_set_line_width(cr, lw * 0.7);
    cairo_stroke(cr);
    const double glowA = stage >= 2 ? 0.25 : 0.45;
    glowSpot(cr, cx, top + h * 0.55, std::min(w * 0.5, h * 0.45), hex(palette::glow), glowA);
    // Cap, glass, base.
    body(
        cr,
        [&] {
            cairo_move_to(cr, cx - w * 0.15, top + h * 0.1);
            cairo_line_to(cr, cx + w * 0.15, top + h * 0.1);
            cairo_line_to(cr, cx + w * 0.48, top + h * 0.26);
            cairo_line_to(cr, cx - w * 0.48, top + h * 0.26);
            cairo_close_path(cr);
        },
        metal, lw, 0.6);
    const double gx = cx - w * 0.36, gy = top + h * 0.26, gw = w * 0.72, gh = h * 0.58;
    cairo_new_path(cr);
    roundedRect(cr, gx, gy, gw, gh, w * 0.08);
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, gy + gh * 0.6, 0, cx, gy + gh * 0.6, gw * 0.8);
    cairo_pattern_add_color_stop_rgb(p, 0, 1.0, 0.97, 0.8);
    cairo_pattern_add_color_stop_rgb(p, 0.5, glass.r, glass.g, glass.b);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.85, 0.45, 0.1);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    strokeOutline(cr, lw);
    // Flame.
    const double fh = gh * (stage >= 2 ? 0.35 : 0.5);
    flat(
        cr,
        [&] {
            cairo_move_to(cr, cx, gy + gh * 0.85 - fh);
            cairo_curve_to(cr, cx + gw * 0.22, gy + gh * 0.6, cx + gw * 0.15, gy + gh * 0.85, cx,
                           gy + gh * 0.85);
            cairo_curve_to(cr, cx - gw * 0.15, gy + gh * 0.85, cx - gw * 0.22, gy + gh * 0.6, cx,
                           gy + gh * 0.85 - fh);
            cairo_close_path(cr);
        },
        hex(0xfff6d0), 0);
    for (int i = -1; i <= 1; i += 2) {
        cairo_new_path(cr);
        cairo_move_to(cr, cx + i * gw * 0.22, gy);
        cairo_line_to(cr, cx + i * gw * 0.22, gy + gh);
        strokeOutline(cr, lw * 0.7);
    }
    if (stage >= 2) {
        cairo_new_path(cr);
        cairo_move_to(cr, gx + gw * 0.15, gy + gh * 0.1);
        cairo_line_to(cr, gx + gw * 0.45, gy + gh * 0.35);
        cairo_line_to(cr, gx + gw * 0.35, gy + gh * 0.55);
        cairo_line_to(cr, gx + gw * 0.62, gy + gh * 0.75);
        strokeOutline(cr, lw * 0.6);
    }
    // Starts 0.2 above the bottom of the glass, so that no gap shows between the two parts.
    body(
        cr, [&] { roundedRect(cr, cx - w * 0.45, gy + gh - 0.2, w * 0.9, h * 0.12, w * 0.06); }, metal, lw,
        0.6);
}

// Stands on the line y = bottom and is centred on cx, so callers can set it straight on the
// ground. The cross is two overlapping bars in one path, filled together.
void drawTombstone(cairo_t* cr, double cx, double bottom, double w, double h, Rgb color, bool cross) {
    if (cross) {
        const double t = w * 0.28;
        body(
            cr,
            [&] {
                cairo_rectangle(cr, cx - t / 2, bottom - h, t, h);
                cairo_rectangle(cr, cx - w / 2, bottom - h * 0.72, w, t);
            },
            color, std::max(0.6, w * 0.06), 0.7);
        return;
    }
    body(
        cr,
        [&] {
            cairo_move_to(cr, cx - w / 2, bottom);
            // The sides stop w / 2 below the top, and a half circle of that radius closes it. With
            // w = 20, h = 30 and bottom = 30 the sides end at y = 10 and the arc peaks at 0. h
            // must be at least w / 2, or the sides would run below the ground line.
            cairo_line_to(cr, cx - w / 2, bottom - h + w / 2);
            cairo_arc(cr, cx, bottom - h + w / 2, w / 2, kPi, 2 * kPi);
            cairo_line_to(cr, cx + w / 2, bottom);
            cairo_close_path(cr);
        },
        color, std::max(0.6, w * 0.06), 0.8);
    cairo_new_path(cr);
    cairo_move_to(cr, cx - w * 0.25, bottom - h * 0.55);
    cairo_line_to(cr, cx + w * 0.25, bottom - h * 0.55);
    cairo_move_to(cr, cx - w * 0.2, bottom - h * 0.4);
    cairo_line_to(cr, cx + w * 0.2, bottom - h * 0.4);
    setColor(cr, shade(color, 0.6));
    cairo_set_line_width(cr, std::max(0.4, w * 0.05));
    cairo_stroke(cr);
}

void drawBat(cairo_t* cr, double cx, double cy, double span, int frame, Rgb color) {
    const double s = span / 2;
    // Wing position for the flap: a negative lift raises the tips. The tip's y is cy - s * (0.15 -
    // lift), so frame 1 puts it 0.7 s above the middle, frame 2 0.15 s above, and other frames
    // 0.35 s below.
    const double lift = frame == 1 ? -0.55 : frame == 2 ? 0.0 : 0.5;
    flat(
        cr,
        [&] {
            // side mirrors the wing. Both wings go into one path, so they are filled and outlined
            // in a single call; the body follows and covers the place where they meet.
            for (int side = -1; side <= 1; side += 2) {
                cairo_move_to(cr, cx, cy - s * 0.1);
                cairo_curve_to(cr, cx + side * s * 0.4, cy - s * (0.2 - lift * 0.6), cx + side * s * 0.7,
                               cy - s * (0.3 - lift), cx + side * s, cy - s * (0.15 - lift));
                cairo_curve_to(cr, cx + side * s * 0.85, cy + s * 0.05 + lift * s * 0.2, cx + side * s * 0.75,
                               cy + s * 0.12 + lift * s * 0.2, cx + side * s * 0.62,
                               cy + s * 0.08 + lift * s * 0.3);
                cairo_curve_to(cr, cx + side * s * 0.5, cy + s * 0.2 + lift * s * 0.2, cx + side * s * 0.35,
                               cy + s * 0.12 + lift * s * 0.2, cx + side * s * 0.25,
                               cy + s * 0.2 + lift * s * 0.1);
                cairo_curve_to(cr, cx + side * s * 0.15, cy + s * 0.1, cx + side * s * 0.08, cy + s * 0.15,
                               cx, cy + s * 0.12);
                cairo_close_path(cr);
            }
        },
        color, std::max(0.5, span * 0.03));
    flat(
        cr,
        [&] {
            ellipsePath(cr, cx, cy + s * 0.05, s * 0.16, s * 0.22);
            cairo_move_to(cr, cx - s * 0.12, cy - s * 0.1);
            cairo_line_to(cr, cx - s * 0.08, cy - s * 0.3);
            cairo_line_to(cr, cx - s * 0.02, cy - s * 0.12);
            cairo_move_to(cr, cx + s * 0.12, cy - s * 0.1);
            cairo_line_to(cr, cx + s * 0.08, cy - s * 0.3);
            cairo_line_to(cr, cx + s * 0.02, cy - s * 0.12);
        },
        color, std::max(0.5, span * 0.03));
    // Eyes keep a radius of at least 0.35 pixels, so that they remain visible on small bats.
    for (int side = -1; side <= 1; side += 2) {
        flat(
            cr,
            [&] { cairo_arc(cr, cx + side * s * 0.06, cy - s * 0.02, std::max(0.35, s * 0.04), 0, 2 * kPi); },
            hex(0xffc24a), 0);
    }
}

void drawGoldenEgg(cairo_t* cr, double cx, double cy, double rx, double ry) {
    const double lw = std::max(0.7, std::min(1.2, rx * 0.1));
    glowSpot(cr, cx, cy, std::max(rx, ry) * 1.12, hex(0xffe27a), 0.4);
    cairo_new_path(cr);
    cairo_move_to(cr, cx, cy - ry);
    // The widest point lies 0.3 ry below cy, which gives the pointed top. The lower curve's
    // control points are at cy + ry, but the curve itself gets down only to cy + 0.825 ry, so the
    // egg is a little shorter than 2 ry.
    cairo_curve_to(cr, cx + rx * 0.95, cy - ry, cx + rx, cy + ry * 0.25, cx + rx, cy + ry * 0.3);
    cairo_curve_to(cr, cx + rx, cy + ry, cx - rx, cy + ry, cx - rx, cy + ry * 0.3);
    cairo_curve_to(cr, cx - rx, cy + ry * 0.25, cx - rx * 0.95, cy - ry, cx, cy - ry);
    cairo_close_path(cr);
    // The inner circle of the gradient is shifted up and left of the outer one, which makes the
    // bright spot look like light falling from that side.
    cairo_pattern_t* p = cairo_pattern_create_radial(cx - rx * 0.35, cy - ry * 0.35, 0, cx, cy, ry * 1.2);
    cairo_pattern_add_color_stop_rgb(p, 0, 1.0, 0.98, 0.8);
    cairo_pattern_add_color_stop_rgb(p, 0.35, 0.98, 0.8, 0.25);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.72, 0.48, 0.08);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    strokeOutline(cr, lw);
    flat(
        cr, [&] { starPath(cr, cx + rx * 0.45, cy - ry * 0.55, rx * 0.28, rx * 0.08, 4, 0); }, Rgb{1, 1, 1},
        0);
}

// Works in its own coordinates: after the translate and rotate the feather stands upright around
// the origin, tip at -len / 2 and quill end at len / 2. fill shows the coloured share, counted
// from the quill end, so the feather can serve as a gauge.
void drawFeather(cairo_t* cr, double cx, double cy, double len, double angle, Rgb color, double fill) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, angle);
    const double w = len * 0.32;
    auto path = [&] {
        cairo_move_to(cr, 0, -len / 2);
        cairo_curve_to(cr, w * 0.9, -len * 0.3, w * 0.75, len * 0.2, 0, len * 0.42);
        cairo_curve_to(cr, -w * 0.75, len * 0.2, -w * 0.9, -len * 0.3, 0, -len / 2);
        cairo_close_path(cr);
    };
    const double lw = std::max(0.6, len * 0.04);
    // The dark version goes under the coloured one and is skipped when a full feather would hide
    // it.
    if (fill < 1) {
        flat(cr, path, hex(0x4a3a5c), 0);
    }
    if (fill > 0) {
        cairo_save(cr);
        // Clips the coloured copy to the lower part. With len = 40 and fill = 0.25 the window
        // starts at y = 20 - 10 = 10 and reaches one pixel past the quill end, so the bottom edge
        // isn't cut.
        cairo_rectangle(cr, -w, len / 2 - len * fill, 2 * w, len * fill + 1);
        cairo_clip(cr);
        body(cr, path, color, 0, 0.8);
        cairo_restore(cr);
    }
    cairo_new_path(cr);
    path();
    strokeOutline(cr, lw);
    cairo_new_path(cr);
    cairo_move_to(cr, 0, -len * 0.4);
    cairo_line_to(cr, 0, len / 2);
    strokeOutline(cr, lw * 0.8);
    for (int i = 0; i < 3; ++i) {
        const double y = -len * 0.15 + i * len * 0.16;
        cairo_new_path(cr);
        cairo_move_to(cr, 0, y);
        cairo_line_to(cr, w * 0.5, y - len * 0.08);
        cairo_move_to(cr, 0, y + len * 0.04);
        cairo_line_to(cr, -w * 0.5, y - len * 0.04);
        setColor(cr, hex(palette::outline), 0.5);
        cairo_set_line_width(cr, lw * 0.5);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
}

namespace {

// ---- Prop recipes -------------------------------------------------------------------------------

void pumpkinRecipe(Canvas& c) {
    const int stage = static_cast<int>(c.params.num("stage", 1));
    Rng rng(c.params.str("shape", "pumpkin") + std::to_string(static_cast<int>(c.w)), 3);
    const double rx = c.w * 0.47, ry = c.h * 0.4;
    drawPumpkin(c.cr, c.w / 2, c.h * 0.56, rx, ry, stage, !c.params.flag("plain"), stage >= 3 ? 0.3 : 1.0,
                &rng);
    if (c.params.flag("handle")) {
        cairo_new_path(c.cr);
        // An arc from 1.1 to 1.9 pi passes over the top, because y points down; it forms a bucket
        // handle above the pumpkin.
        cairo_arc(c.cr, c.w / 2, c.h * 0.2, c.w * 0.28, kPi * 1.1, kPi * 1.9);
        strokeOutline(c.cr, 0.9);
    }
}

void lanternRecipe(Canvas& c) {
    drawLantern(c.cr, c.w / 2, 0.5, c.w - 1, c.h - 1, static_cast<int>(c.params.num("stage", 1)));
}

void tntRecipe(Canvas& c) {
    cairo_t* cr = c.cr;
    const int stage = static_cast<int>(c.params.num("stage", 1));
    const Rgb red = hex(0xc23b2a);
    body(
        cr, [&] { cairo_rectangle(cr, 0.5, 0.5, c.w - 1, c.h - 1); }, red, 1.0);
    cairo_new_path(cr);
    cairo_rectangle(cr, 2.2, 2.2, c.w - 4.4, c.h - 4.4);
    setColor(cr, shade(red, 0.6));
    cairo_set_line_width(cr, 0.8);
    cairo_stroke(cr);
    flat(
        cr, [&] { cairo_rectangle(cr, 2.5, c.h * 0.32, c.w - 5, c.h * 0.36); }, hex(0xf2e6c8), 0.7);
    text(cr, "TNT", c.w / 2, c.h / 2, c.h * 0.3, hex(0x2a1a18));
    // Built by hand because the crate is a box whatever the parameters say. Only the crack drawing
    // uses it.
    Shape s;
    s.kind = "box";
    s.w = c.w;
    s.h = c.h;
    // One stage ahead of the wooden blocks: stage 1 already has one crack, stage 2 three and stage
    // 3 six. Higher stages stay at six, since cracks clamps the value.
    cracks(cr, s, stage + 1, Rng("tnt", 1), hex(0x2a1608), hex(0xf0b090));
}

void ghostRecipe(Canvas& c) {
    cairo_t* cr = c.cr;
    const int stage = static_cast<int>(c.params.num("stage", 1));
    const double w = c.w, h = c.h;
    // The group does two jobs: the 0.9 alpha applies to the finished ghost as a whole, and the
    // clearing at stage 2 removes only the ghost's own pixels, not what is on the canvas behind
    // it.
    cairo_push_group(cr);
    body(
        cr,
        [&] {
            cairo_move_to(cr, w * 0.1, h * 0.92);
            cairo_curve_to(cr, w * 0.05, h * 0.5, w * 0.15, h * 0.05, w * 0.5, h * 0.04);
            cairo_curve_to(cr, w * 0.85, h * 0.05, w * 0.95, h * 0.5, w * 0.9, h * 0.92);
            const int waves = 4;
            // The hem runs from right to left in four equal waves that end at heights 0.9 and 0.96
            // in turn. For w = 50 the ends are at x = 35, 25, 15 and 5, the last one under the
            // starting point, so closing the path adds just a short edge.
            for (int i = 0; i < waves; ++i) {
                const double x0 = w * 0.9 - (w * 0.8) * i / waves, x1 = w * 0.9 - (w * 0.8) * (i + 1) / waves;
                cairo_curve_to(cr, x0 - (x0 - x1) * 0.3, h * 0.8, x1 + (x0 - x1) * 0.3, h * 0.8, x1,
                               h * (i % 2 ? 0.96 : 0.9));
            }
            cairo_close_path(cr);
        },
        hex(0xf2f0fa), 0.9, 0.9);
    for (int s = -1; s <= 1; s += 2) {
        flat(
            cr, [&] { ellipsePath(cr, w * 0.5 + s * w * 0.16, h * 0.34, w * 0.09, h * 0.1); }, hex(0x20182c),
            0);
    }
    flat(
        cr, [&] { ellipsePath(cr, w * 0.5, h * 0.56, w * 0.1, h * 0.08); }, hex(0x20182c), 0);
    if (stage >= 2) {
        cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
        cairo_new_path(cr);
        cairo_move_to(cr, w * 0.62, h * 0.98);
        cairo_line_to(cr, w * 0.7, h * 0.62);
        cairo_line_to(cr, w * 0.78, h * 0.98);
        cairo_close_path(cr);
        cairo_fill(cr);
        // The tear's edge has to be painted and not erased, so the operator goes back to OVER
        // before the stroke.
        cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
        cairo_new_path(cr);
        cairo_move_to(cr, w * 0.63, h * 0.9);
        cairo_line_to(cr, w * 0.7, h * 0.62);
        cairo_line_to(cr, w * 0.77, h * 0.9);
        strokeOutline(cr, 0.8);
    }
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, 0.9);
}

void grailRecipe(Canvas& c) {
    cairo_t* cr = c.cr;
    const double w = c.w, h = c.h;
    glowSpot(cr, w / 2, h * 0.35, w * 0.6, hex(0xffe27a), 0.35);
    body(
        cr,
        [&] {
            cairo_move_to(cr, w * 0.08, h * 0.08);
            cairo_line_to(cr, w * 0.92, h * 0.08);
            cairo_curve_to(cr, w * 0.92, h * 0.45, w * 0.7, h * 0.55, w * 0.56, h * 0.58);
            cairo_line_to(cr, w * 0.56, h * 0.78);
            cairo_line_to(cr, w * 0.85, h * 0.92);
            cairo_line_to(cr, w * 0.15, h * 0.92);
            cairo_line_to(cr, w * 0.44, h * 0.78);
            cairo_line_to(cr, w * 0.44, h * 0.58);
            cairo_curve_to(cr, w * 0.3, h * 0.55, w * 0.08, h * 0.45, w * 0.08, h * 0.08);
            cairo_close_path(cr);
        },
        hex(palette::gold), 0.9);
    flat(
        cr, [&] { cairo_arc(cr, w * 0.5, h * 0.3, w * 0.1, 0, 2 * kPi); }, hex(0xd8283a), 0.5);
}

void goldenEggRecipe(Canvas& c) {
    cairo_t* cr = c.cr;
    // Found eggs and empty slots use the same centre and half sizes, so a slot doesn't shift when
    // its egg appears.
    if (!c.params.flag("locked")) {
        drawGoldenEgg(cr, c.w / 2, c.h * 0.52, c.w * 0.34, c.h * 0.42);
        return;
    }
    // A slot not found yet: a dark egg shape with a padlock.
    flat(
        cr, [&] { ellipsePath(cr, c.w / 2, c.h * 0.52, c.w * 0.34, c.h * 0.42); }, hex(0x3a3448), 1.0);
    cairo_new_path(cr);
    // The shackle is drawn before the lock's body, whose top edge lies at the same height, so the
    // body covers the ends of the arc.
    cairo_arc(cr, c.w / 2, c.h * 0.5, c.w * 0.12, kPi, 2 * kPi);
    setColor(cr, hex(0xb0a8c0));
    cairo_set_line_width(cr, c.w * 0.06);
    cairo_stroke(cr);
    flat(
        cr, [&] { roundedRect(cr, c.w * 0.32, c.h * 0.5, c.w * 0.36, c.h * 0.22, 2); }, hex(0xc8a040), 0.8);
}

void flagRecipe(Canvas& c) {
    cairo_t* cr = c.cr;
    const Rgb cloth = hex(static_cast<std::uint32_t>(c.params.num("color", 0xff8a1e)));
    // The pole ends at 0.24 of the width, exactly where the cloth begins; a change to one needs
    // the same change to the other.
    flat(
        cr, [&] { roundedRect(cr, c.w * 0.12, 1, c.w * 0.12, c.h - 2, 0.5); }, hex(0x6b4a2e), 0.8);
    body(
        cr,
        [&] {
            cairo_move_to(cr, c.w * 0.24, 2);
            cairo_curve_to(cr, c.w * 0.5, 0, c.w * 0.7, 5, c.w * 0.96, 3);
            cairo_line_to(cr, c.w * 0.78, c.h * 0.22);
            cairo_line_to(cr, c.w * 0.96, c.h * 0.42);
            cairo_curve_to(cr, c.w * 0.7, c.h * 0.45, c.w * 0.5, c.h * 0.4, c.w * 0.24, c.h * 0.44);
            cairo_close_path(cr);
        },
        cloth, 0.8);
    drawBat(cr, c.w * 0.55, c.h * 0.22, c.w * 0.45, 2, hex(0x2a1a34));
}

void ropeRecipe(Canvas& c) {
    cairo_t* cr = c.cr;
    const Rgb rope = hex(0xc9a46a);
    body(
        cr, [&] { roundedRect(cr, 0.5, 0.5, c.w - 1, c.h - 1, c.h / 2); }, rope, 0.8);
    cairo_save(cr);
    cairo_new_path(cr);
    roundedRect(cr, 0.5, 0.5, c.w - 1, c.h - 1, c.h / 2);
    cairo_clip(cr);
    // The twist is a row of slanted strokes, each moving h to the right as it rises by h. Starting
    // at -h covers the left end: with h = 5 the strokes start at -5, -0.5, 4 and so on. h must be
    // above 0, or x would not advance.
    for (double x = -c.h; x < c.w + c.h; x += c.h * 0.9) {
        cairo_new_path(cr);
        cairo_move_to(cr, x, c.h);
        cairo_line_to(cr, x + c.h, 0);
        setColor(cr, hex(0x7d5a30), 0.8);
        cairo_set_line_width(cr, 0.6);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
}

// Each kind has its own branch, and an unknown kind ends up as an apple. Shapes are fractions of
// the canvas, while outline widths are in pixels and don't scale along.
void fruitRecipe(Canvas& c) {
    cairo_t* cr = c.cr;
    const std::string kind = c.params.str("kind", "apple");
    const double w = c.w, h = c.h;
    if (kind == "banana") {
        body(
            cr,
            [&] {
                cairo_move_to(cr, w * 0.06, h * 0.3);
                cairo_curve_to(cr, w * 0.3, h * 1.0, w * 0.75, h * 0.95, w * 0.95, h * 0.15);
                cairo_curve_to(cr, w * 0.7, h * 0.6, w * 0.35, h * 0.65, w * 0.06, h * 0.3);
                cairo_close_path(cr);
            },
            hex(0xf5d33a), 0.8);
        flat(
            cr, [&] { cairo_rectangle(cr, w * 0.9, h * 0.05, w * 0.08, h * 0.2); }, hex(0x5b4a20), 0.5);
    } else if (kind == "melon") {
        body(
            cr, [&] { ellipsePath(cr, w / 2, h / 2, w * 0.47, h * 0.45); }, hex(0x4f9a3a), 0.9);
        cairo_save(cr);
        ellipsePath(cr, w / 2, h / 2, w * 0.47, h * 0.45);
        cairo_clip(cr);
        // The stripes are ellipses with one centre and half widths of 0.12, 0.28 and 0.44 of the
        // canvas, which look like lines running over a round surface. They are slightly taller
        // than the melon, so the clip trims their ends.
        for (int i = -2; i <= 2; ++i) {
            cairo_new_path(cr);
            ellipsePath(cr, w / 2, h / 2, w * (0.12 + std::abs(i) * 0.16), h * 0.47);
            setColor(cr, hex(0x2d6a22), 0.8);
            cairo_set_line_width(cr, 1.0);
            cairo_stroke(cr);
        }
        cairo_restore(cr);
    } else if (kind == "strawberry") {
        body(
            cr,
            [&] {
                cairo_move_to(cr, w / 2, h * 0.98);
                cairo_curve_to(cr, w * 0.05, h * 0.6, w * 0.05, h * 0.2, w / 2, h * 0.25);
                cairo_curve_to(cr, w * 0.95, h * 0.2, w * 0.95, h * 0.6, w / 2, h * 0.98);
                cairo_close_path(cr);
            },
            hex(0xe03a3a), 0.8);
        for (int i = 0; i < 7; ++i) {
            // Seeds are scattered with the canvas's own generator, so their places depend on what
            // has been drawn from it before.
            flat(
                cr, [&] { ellipsePath(cr, w * c.rng.range(0.3, 0.7), h * c.rng.range(0.4, 0.8), 0.35, 0.5); },
                hex(0xffe080), 0);
        }
        flat(
            cr, [&] { starPath(cr, w / 2, h * 0.22, w * 0.32, w * 0.12, 5, 1.57); }, hex(0x4a9a30), 0.6);
    } else { // apple
        body(
            cr,
            [&] {
                cairo_move_to(cr, w / 2, h * 0.3);
                cairo_curve_to(cr, w * 0.9, h * 0.05, w * 1.05, h * 0.7, w * 0.6, h * 0.95);
                cairo_curve_to(cr, w * 0.55, h * 0.97, w * 0.45, h * 0.97, w * 0.4, h * 0.95);
                cairo_curve_to(cr, -w * 0.05, h * 0.7, w * 0.1, h * 0.05, w / 2, h * 0.3);
                cairo_close_path(cr);
            },
            hex(0xd8283a), 0.8);
        flat(
            cr, [&] { ellipsePath(cr, w * 0.62, h * 0.14, w * 0.16, h * 0.07); }, hex(0x4a9a30), 0.6);
    }
}

// Three kinds have a branch that returns early; the code after them paints a plain ball in the
// recipe's colour, so an unknown kind gets that one.
void ballRecipe(Canvas& c) {
    cairo_t* cr = c.cr;
    const std::string kind = c.params.str("kind", "rubber");
    const double cx = c.w / 2, cy = c.h / 2, r = std::min(c.w, c.h) / 2 - 0.5;
    if (kind == "beach") {
        const Rgb colors[] = {hex(0xe8403a), hex(0xf7f2e8), hex(0x3a8ae8),
                              hex(0xf7d23a), hex(0xf7f2e8), hex(0x4ab84a)};
        for (int i = 0; i < 6; ++i) {
            flat(
                cr,
                [&] {
                    cairo_move_to(cr, cx, cy);
                    // Six wedges of 60 degrees; number 1, for instance, runs from 60 to 120. The
                    // line from the centre and the closing edge make each a full slice. The pale
                    // colour is at 1 and 4, so the two pale slices face each other.
                    cairo_arc(cr, cx, cy, r, i * kPi / 3, (i + 1) * kPi / 3);
                    cairo_close_path(cr);
                },
                colors[i], 0);
        }
        flat(
            cr, [&] { cairo_arc(cr, cx, cy, r * 0.15, 0, 2 * kPi); }, hex(0xf7f2e8), 0.6);
        cairo_new_path(cr);
        cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
        // A light to dark wash laid over all six slices at once, so the shading runs across the
        // whole ball and doesn't restart in each colour.
        cairo_pattern_t* g = cairo_pattern_create_linear(0, cy - r, 0, cy + r);
        cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, 0.25);
        cairo_pattern_add_color_stop_rgba(g, 1, 0, 0, 0, 0.3);
        cairo_set_source(cr, g);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
        cairo_new_path(cr);
        cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
        strokeOutline(cr, 1.0);
        return;
    }
    if (kind == "iron") {
        body(
            cr, [&] { cairo_arc(cr, cx, cy, r, 0, 2 * kPi); }, hex(0x4a4a5a));
        for (int i = 0; i < 6; ++i) {
            const double a = i * kPi / 3 + 0.3;
            flat(
                cr,
                [&] {
                    cairo_arc(cr, cx + std::cos(a) * r * 0.6, cy + std::sin(a) * r * 0.6, r * 0.08, 0,
                              2 * kPi);
                },
                hex(0x8a8a9a), 0.5);
        }
        flat(
            cr, [&] { ellipsePath(cr, cx - r * 0.35, cy - r * 0.4, r * 0.25, r * 0.14); }, Rgb{1, 1, 1}, 0);
        return;
    }
    if (kind == "tire") {
        body(
            cr,
            [&] {
                cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
                // Starts a separate subpath, so cairo doesn't draw a line from the outer circle to
                // the inner one. The inner arc runs the other way round, which makes it a hole
                // under cairo's default winding rule.
                cairo_new_sub_path(cr);
                cairo_arc_negative(cr, cx, cy, r * 0.45, 2 * kPi, 0);
            },
            hex(0x2c2a32));
        // Sixteen tread marks, 22.5 degrees apart, in the outer fifth of the radius. The two hub
        // discs follow, and the larger has the hole's radius, so it fills it.
        for (int i = 0; i < 16; ++i) {
            const double a = i * kPi / 8;
            cairo_new_path(cr);
            cairo_move_to(cr, cx + std::cos(a) * r * 0.8, cy + std::sin(a) * r * 0.8);
            cairo_line_to(cr, cx + std::cos(a) * r * 0.98, cy + std::sin(a) * r * 0.98);
            setColor(cr, hex(0x55525e));
            cairo_set_line_width(cr, r * 0.1);
            cairo_stroke(cr);
        }
        flat(
            cr, [&] { cairo_arc(cr, cx, cy, r * 0.45, 0, 2 * kPi); }, hex(0x8a8a96), 0.8);
        flat(
            cr, [&] { cairo_arc(cr, cx, cy, r * 0.2, 0, 2 * kPi); }, hex(0x4a4a56), 0.6);
        return;
    }
    body(
        cr, [&] { cairo_arc(cr, cx, cy, r, 0, 2 * kPi); },
        hex(static_cast<std::uint32_t>(c.params.num("color", 0xe8403a))));
    flat(
        cr, [&] { ellipsePath(cr, cx - r * 0.35, cy - r * 0.4, r * 0.25, r * 0.14); }, Rgb{1, 1, 1}, 0);
}

void duckRecipe(Canvas& c) {
    cairo_t* cr = c.cr;
    const double w = c.w, h = c.h;
    // Painted from back to front: the head overlaps the body, and the beak and eye go on top of
    // the head.
    body(
        cr, [&] { ellipsePath(cr, w * 0.45, h * 0.68, w * 0.42, h * 0.28); }, hex(0xf7d23a));
    body(
        cr, [&] { cairo_arc(cr, w * 0.62, h * 0.33, h * 0.26, 0, 2 * kPi); }, hex(0xf7d23a));
    body(
        cr,
        [&] {
            cairo_move_to(cr, w * 0.78, h * 0.35);
            cairo_line_to(cr, w * 0.99, h * 0.4);
            cairo_line_to(cr, w * 0.8, h * 0.48);
            cairo_close_path(cr);
        },
        hex(palette::beak), 0.7);
    eye(cr, w * 0.66, h * 0.28, h * 0.07, 0.5, 0, 0);
}

void helmetRecipe(Canvas& c) {
    cairo_t* cr = c.cr;
    const std::string kind = c.params.str("kind", "steel");
    const double w = c.w, h = c.h;
    const Rgb steel = kind == "miner" ? hex(0xe8b830) : kind == "boss" ? hex(0x6a6a7a) : hex(0x9aa3ad);
    body(
        cr,
        [&] {
            cairo_move_to(cr, w * 0.06, h * 0.85);
            // The control points lie above the canvas at -0.1 h, but the curve gets up only to
            // about 0.14 h, so the dome isn't cut off.
            cairo_curve_to(cr, w * 0.06, -h * 0.1, w * 0.94, -h * 0.1, w * 0.94, h * 0.85);
            cairo_close_path(cr);
        },
        steel);
    flat(
        cr, [&] { roundedRect(cr, 0.5, h * 0.75, w - 1, h * 0.22, h * 0.08); }, shade(steel, 0.8), 0.8);
    if (kind == "boss") {
        // Three spikes. The outer two start 0.12 h lower, because the dome falls away to the
        // sides, and their tips lean outwards: 0.28 w from the middle against 0.25 w at the foot.
        for (int i = -1; i <= 1; ++i) {
            flat(
                cr,
                [&] {
                    cairo_move_to(cr, w * 0.5 + i * w * 0.25 - w * 0.06, h * 0.3 + std::abs(i) * h * 0.12);
                    cairo_line_to(cr, w * 0.5 + i * w * 0.28, 0.5);
                    cairo_line_to(cr, w * 0.5 + i * w * 0.25 + w * 0.06, h * 0.3 + std::abs(i) * h * 0.12);
                    cairo_close_path(cr);
                },
                hex(0xc8c8d4), 0.7);
        }
    }
    if (kind == "miner") {
        glowSpot(cr, w * 0.5, h * 0.42, h * 0.5, hex(0xfff0a0), 0.6);
        flat(
            cr, [&] { cairo_arc(cr, w * 0.5, h * 0.42, h * 0.15, 0, 2 * kPi); }, hex(0xfff6c8), 0.7);
    }
}

void poleRecipe(Canvas& c) {
    cairo_t* cr = c.cr;
    const Rgb a = hex(static_cast<std::uint32_t>(c.params.num("color", 0xd8283a))), b = hex(0xf4f0e6);
    cairo_save(cr);
    cairo_new_path(cr);
    roundedRect(cr, 0.5, 0.5, c.w - 1, c.h - 1, c.w * 0.3);
    cairo_clip(cr);
    for (double y = 0; y < c.h; y += c.w * 1.6) {
        // Bands are 1.6 widths high and alternate by number: on a 10 wide pole they start at 0, 16
        // and 32 and are coloured, pale, coloured. The width must be above 0, or the loop would
        // not advance.
        setColor(cr, static_cast<int>(y / (c.w * 1.6)) % 2 ? b : a);
        cairo_rectangle(cr, 0, y, c.w, c.w * 1.6);
        cairo_fill(cr);
    }
    cairo_restore(cr);
    cairo_new_path(cr);
    roundedRect(cr, 0.5, 0.5, c.w - 1, c.h - 1, c.w * 0.3);
    // The horizontal wash from light to dark makes the flat bands look round. It comes after the
    // clip has ended and so fills the rounded path itself.
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, c.w, 0);
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, 0.3);
    cairo_pattern_add_color_stop_rgba(g, 1, 0, 0, 0, 0.3);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    cairo_new_path(cr);
    roundedRect(cr, 0.5, 0.5, c.w - 1, c.h - 1, c.w * 0.3);
    strokeOutline(cr, 1.0);
}

void trampolineRecipe(Canvas& c) {
    cairo_t* cr = c.cr;
    const double w = c.w, h = c.h;
    for (int s = 0; s < 2; ++s) {
        flat(
            cr, [&] { cairo_rectangle(cr, s ? w - 4.5 : 1.5, h * 0.45, 3, h * 0.55 - 0.5); }, hex(0x5a5a6a),
            0.7);
    }
    // The springs start at 0.35 h, above the lower edge of the mat. The mat is painted after them
    // and hides their upper ends.
    for (double x = 6; x < w - 5; x += 4) {
        cairo_new_path(cr);
        cairo_move_to(cr, x, h * 0.35);
        cairo_line_to(cr, x + 1.5, h * 0.6);
        cairo_line_to(cr, x, h * 0.85);
        setColor(cr, hex(0xb0b0c0));
        cairo_set_line_width(cr, 0.7);
        cairo_stroke(cr);
    }
    body(
        cr, [&] { roundedRect(cr, 0.5, 0.5, w - 1, h * 0.38, h * 0.15); }, hex(0x7a3aa8), 0.9);
}

void balloonRecipe(Canvas& c) {
    cairo_t* cr = c.cr;
    const Rgb col = hex(static_cast<std::uint32_t>(c.params.num("color", 0xff8a1e)));
    const double w = c.w, h = c.h;
    cairo_new_path(cr);
    // The string is drawn first and starts at 0.74 h; the knot, drawn later from 0.7 to 0.76 h,
    // covers its upper end.
    cairo_move_to(cr, w / 2, h * 0.74);
    cairo_curve_to(cr, w * 0.4, h * 0.82, w * 0.62, h * 0.9, w * 0.48, h - 0.5);
    setColor(cr, hex(0xd8d8e0));
    cairo_set_line_width(cr, 0.6);
    cairo_stroke(cr);
    body(
        cr,
        [&] {
            cairo_move_to(cr, w / 2, h * 0.72);
            // The control point at -0.05 w lies off the canvas, but the curve stays inside, about
            // 0.1 w from the left edge; the other side mirrors it.
            cairo_curve_to(cr, -w * 0.05, h * 0.55, w * 0.0, 0.5, w / 2, 0.5);
            cairo_curve_to(cr, w * 1.0, 0.5, w * 1.05, h * 0.55, w / 2, h * 0.72);
            cairo_close_path(cr);
        },
        col);
    flat(
        cr,
        [&] {
            cairo_move_to(cr, w / 2, h * 0.7);
            cairo_line_to(cr, w * 0.42, h * 0.76);
            cairo_line_to(cr, w * 0.58, h * 0.76);
            cairo_close_path(cr);
        },
        shade(col, 0.8), 0.6);
    flat(
        cr, [&] { ellipsePath(cr, w * 0.33, h * 0.2, w * 0.1, h * 0.07); }, Rgb{1, 1, 1}, 0);
    if (c.params.flag("face")) {
        for (int s = -1; s <= 1; s += 2) {
            flat(
                cr, [&] { ellipsePath(cr, w * 0.5 + s * w * 0.14, h * 0.32, w * 0.06, h * 0.06); },
                hex(0x20182c), 0);
        }
        cairo_new_path(cr);
        cairo_arc(cr, w / 2, h * 0.4, w * 0.14, 0.2, kPi - 0.2);
        strokeOutline(cr, 0.7);
    }
}

void fragileRecipe(Canvas& c) {
    cairo_t* cr = c.cr;
    Shape s;
    s.kind = "box";
    s.w = c.w;
    s.h = c.h;
    // The pane and its inner highlight fade together at 0.75. Cracks and outline are added after
    // the group, so they stay at full strength.
    cairo_push_group(cr);
    body(
        cr, [&] { s.path(cr); }, hex(0xb49ae8), 0, 0.6);
    cairo_new_path(cr);
    s.path(cr, 1.2);
    setColor(cr, Rgb{1, 1, 1}, 0.6);
    cairo_set_line_width(cr, 0.6);
    cairo_stroke(cr);
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, 0.75);
    // The stage is fixed at 3, which gives three cracks, as this prop has no damage stages of its
    // own. The seed is the recipe's key, so differently named panes crack differently.
    cracks(cr, s, 3, Rng(c.key, 5), hex(0x3a2a60), Rgb{1, 1, 1});
    cairo_new_path(cr);
    s.path(cr);
    setColor(cr, hex(0x2a1a4a), 0.9);
    cairo_set_line_width(cr, 1.0);
    cairo_stroke(cr);
}

void platformRecipe(Canvas& c) {
    cairo_t* cr = c.cr;
    const std::string kind = c.params.str("kind", "stage");
    const double w = c.w, h = c.h;
    if (kind == "mound") {
        // A raised earth mound with a flat top for the slingshot.
        body(
            cr,
            [&] {
                cairo_move_to(cr, 0.5, h - 0.5);
                cairo_curve_to(cr, w * 0.08, h * 0.3, w * 0.15, h * 0.12, w * 0.25, h * 0.12);
                cairo_line_to(cr, w * 0.75, h * 0.12);
                cairo_curve_to(cr, w * 0.85, h * 0.12, w * 0.92, h * 0.3, w - 0.5, h - 0.5);
                cairo_close_path(cr);
            },
            hex(0x5a4a3e));
        cairo_save(cr);
        cairo_new_path(cr);
        cairo_rectangle(cr, 0, 0, w, h);
        cairo_clip(cr);
        for (int i = 0; i < 14; ++i) {
            const double x = c.rng.range(w * 0.1, w * 0.9), y = c.rng.range(h * 0.3, h * 0.9);
            flat(
                cr, [&] { ellipsePath(cr, x, y, c.rng.range(1, 3), c.rng.range(0.8, 1.8)); }, hex(0x7a6a5a),
                0.5);
        }
        cairo_restore(cr);
        // The grass cap goes on after the pebbles, so that it covers those lying near the top of
        // the mound.
        flat(
            cr,
            [&] {
                cairo_move_to(cr, w * 0.2, h * 0.16);
                cairo_curve_to(cr, w * 0.22, h * 0.05, w * 0.78, h * 0.05, w * 0.8, h * 0.16);
                cairo_line_to(cr, w * 0.8, h * 0.22);
                cairo_line_to(cr, w * 0.2, h * 0.22);
                cairo_close_path(cr);
            },
            hex(0x3f6a3a), 0.8);
        return;
    }
    // A wooden stage: planked top on posts.
    const double top = h * 0.32;
    for (double x : {w * 0.12, w * 0.5 - 2, w * 0.88 - 4}) {
        body(
            cr, [&] { cairo_rectangle(cr, x, top, 4, h - top - 0.5); }, hex(palette::woodDark), 0.8);
    }
    cairo_new_path(cr);
    cairo_move_to(cr, w * 0.14, h - 1);
    cairo_line_to(cr, w * 0.5, top + 2);
    cairo_line_to(cr, w * 0.86, h - 1);
    setColor(cr, hex(palette::woodDark));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    // Reuses the wooden block for the deck: the shape has the height of the deck, and since it
    // starts at the origin it fills the top strip. On a 120 by 40 canvas it is 120 by 12.8, long
    // enough for woodBlock to give it end caps and nails.
    Shape s;
    s.kind = "box";
    s.w = w;
    s.h = top;
    Rng rng(c.key, 2);
    woodBlock(cr, s, rng);
}

void blueBirdPropRecipe(Canvas& c) {
    // A carved blue bird on a little plinth, a prize that can be knocked over.
    flat(
        c.cr, [&] { roundedRect(c.cr, c.w * 0.15, c.h * 0.78, c.w * 0.7, c.h * 0.2, 1); },
        hex(palette::stone), 0.8);
    drawBird(c.cr, c.w / 2, c.h * 0.42, std::min(c.w, c.h * 0.8), "blue", "normal");
}

// ---- Particles ----------------------------------------------------------------------------------

void puffRecipe(Canvas& c) {
    cairo_t* cr = c.cr;
    const int frame = static_cast<int>(c.params.num("frame", 1));
    const std::string kind = c.params.str("kind", "smoke");
    // Progress of the animation. Frames count from 1, so frame 1 gives 0 and frame 6 gives 1;
    // sizes, colours and alpha are worked out for that range.
    const double t = (frame - 1) / 5.0;
    const double cx = c.w / 2, cy = c.h / 2, R = std::min(c.w, c.h) / 2;
    // The seed leaves out the frame, so the random parts come out alike in each picture and the
    // cloud seems to grow instead of changing shape.
    Rng rng(kind + "-puff", 9);
    if (kind == "explosion") {
        // The burst grows from 0.45 to 0.95 of the radius while its glow falls to a quarter. Two
        // stars and five sparks are layered, with colours moving from yellow to brown.
        const double rr = R * (0.45 + 0.5 * t);
        const double fade = 1 - t * 0.75;
        glowSpot(cr, cx, cy, R, hex(0xffd060), 0.7 * fade);
        flat(
            cr, [&] { starPath(cr, cx, cy, rr, rr * 0.55, 9, rng.range(0, 1)); },
            mix(hex(0xffb030), hex(0x8a4a3a), t), 0);
        flat(
            cr, [&] { starPath(cr, cx, cy, rr * 0.65, rr * 0.4, 7, 0.3); },
            mix(hex(0xfff2a0), hex(0xd06030), t), 0);
        for (int i = 0; i < 5; ++i) {
            const double a = i * 2 * kPi / 5 + 0.4, d = rr * (0.6 + 0.3 * t);
            flat(
                cr,
                [&] {
                    cairo_arc(cr, cx + std::cos(a) * d, cy + std::sin(a) * d, rr * 0.25 * (1 - t * 0.5), 0,
                              2 * kPi);
                },
                mix(hex(0xffe080), hex(0x5a4a50), t), 0);
        }
        return;
    }
    const Rgb col = mix(hex(0xf4f0f8), hex(0xa8a0b8), t);
    const double alpha = 1 - t * 0.7;
    // The lobes overlap, so they are gathered in a group and faded once, down to 0.3 in frame 6.
    // Fading them separately would show their overlaps.
    cairo_push_group(cr);
    for (int i = 0; i < 6; ++i) {
        const double a = i * kPi / 3 + rng.range(0, 0.6);
        const double d = R * (0.28 + 0.3 * t);
        const double r = R * (0.3 + 0.18 * t) * rng.range(0.8, 1.1);
        body(
            cr, [&] { cairo_arc(cr, cx + std::cos(a) * d, cy + std::sin(a) * d, r, 0, 2 * kPi); }, col, 0.7,
            0.6);
    }
    body(
        cr, [&] { cairo_arc(cr, cx, cy, R * (0.38 + 0.2 * t), 0, 2 * kPi); }, col, 0, 0.5);
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, alpha);
}

void shardRecipe(Canvas& c) {
    cairo_t* cr = c.cr;
    const std::string kind = c.params.str("kind", "wood");
    const int variant = static_cast<int>(c.params.num("variant", 1));
    // Kind and variant make up the seed, so a variant keeps its shape each time it is drawn, and
    // different numbers give different pieces.
    Rng rng(kind + std::to_string(variant), 4);
    const double w = c.w, h = c.h;
    if (kind == "wood") {
        body(
            cr,
            [&] {
                cairo_move_to(cr, 0.5, h * 0.4);
                cairo_line_to(cr, w * 0.7, h * 0.15);
                cairo_line_to(cr, w - 0.5, h * rng.range(0.3, 0.6));
                cairo_line_to(cr, w * 0.4, h * 0.85);
                cairo_close_path(cr);
            },
            hex(palette::wood), 0.7);
    } else if (kind == "flame") {
        glowSpot(cr, w / 2, h * 0.6, w * 0.6, hex(0xffa030), 0.6);
        flat(
            cr,
            [&] {
                cairo_move_to(cr, w / 2, 0.5);
                cairo_curve_to(cr, w * 0.95, h * 0.45, w * 0.9, h - 0.5, w / 2, h - 0.5);
                cairo_curve_to(cr, w * 0.1, h - 0.5, w * 0.05, h * 0.45, w / 2, 0.5);
                cairo_close_path(cr);
            },
            hex(0xffb030), 0.6);
        flat(
            cr, [&] { ellipsePath(cr, w / 2, h * 0.7, w * 0.2, h * 0.22); }, hex(0xfff2b0), 0);
    } else if (kind == "eggshell") {
        body(
            cr,
            [&] {
                cairo_move_to(cr, 0.5, h * 0.3);
                // The control points are below the canvas, but the curve gets down only to 0.9 h.
                // The zigzag back along the top is the broken edge.
                cairo_curve_to(cr, w * 0.2, h * 1.1, w * 0.8, h * 1.1, w - 0.5, h * 0.3);
                cairo_line_to(cr, w * 0.8, h * 0.45);
                cairo_line_to(cr, w * 0.6, h * 0.2);
                cairo_line_to(cr, w * 0.4, h * 0.45);
                cairo_line_to(cr, w * 0.2, h * 0.2);
                cairo_close_path(cr);
            },
            hex(0xf6f1e4), 0.7);
    } else if (kind == "pumpkin") {
        body(
            cr,
            [&] {
                cairo_move_to(cr, 0.5, h * 0.6);
                cairo_curve_to(cr, w * 0.2, 0.5, w * 0.8, 0.5, w - 0.5, h * 0.5);
                cairo_line_to(cr, w * 0.6, h * 0.75);
                cairo_line_to(cr, w * 0.3, h - 0.5);
                cairo_close_path(cr);
            },
            hex(palette::pumpkin), 0.7);
        flat(
            cr, [&] { ellipsePath(cr, w * 0.45, h * 0.55, w * 0.12, h * 0.08); }, hex(0xfff0c8), 0.4);
    } else if (kind == "sparkle") {
        // The colour parameter tints the glow; the star on top stays white.
        glowSpot(cr, w / 2, h / 2, w / 2, hex(static_cast<std::uint32_t>(c.params.num("color", 0xfff0a0))),
                 0.8);
        flat(
            cr, [&] { starPath(cr, w / 2, h / 2, w * 0.45, w * 0.1, 4, rng.range(0, 0.8)); }, Rgb{1, 1, 1},
            0);
    } else {
        // Rock chunks and light shards.
        const bool light = kind == "light";
        // The corners are worked out before body is called, so the path is the same however often
        // it is built.
        std::vector<Pt> p;
        const int n = light ? 3 : 6;
        for (int i = 0; i < n; ++i) {
            // Corners are spread evenly and shifted by up to 0.3 radians. Even six corners are
            // about 1.05 apart, so they can't swap places and the outline doesn't cross itself.
            const double a = i * 2 * kPi / n + rng.range(-0.3, 0.3);
            // A light shard has its first corner farther out (0.5 against 0.35), which makes a
            // pointed splinter. Rock corners share 0.42, and the next step stretches them sideways
            // on wide canvases: 30 by 20 gives a factor of 1.5.
            const double r = (light ? (i == 0 ? 0.5 : 0.35) : 0.42) * std::min(w, h) * rng.range(0.8, 1.1);
            p.push_back(
                {w / 2 + std::cos(a) * r * (light ? 1.0 : w / std::min(w, h)), h / 2 + std::sin(a) * r});
        }
        cairo_push_group(cr);
        body(
            cr, [&] { polygon(cr, p); }, light ? hex(palette::ice) : hex(palette::stone), 0.7);
        cairo_pop_group_to_source(cr);
        cairo_paint_with_alpha(cr, light ? 0.85 : 1.0);
    }
}

void featherParticleRecipe(Canvas& c) {
    drawFeather(c.cr, c.w / 2, c.h / 2, c.h * 0.95, c.params.num("angle", 0.4),
                hex(static_cast<std::uint32_t>(c.params.num("color", 0xd92b2b))));
}

void batRecipe(Canvas& c) {
    drawBat(c.cr, c.w / 2, c.h / 2, c.w * 0.96, static_cast<int>(c.params.num("frame", 2)),
            hex(static_cast<std::uint32_t>(c.params.num("color", 0x2a1a34))));
}

void trailRecipe(Canvas& c) {
    cairo_t* cr = c.cr;
    // The "puff" kind is a small cloud of five overlapping circles around the middle; anything
    // else is a single dot that fills the canvas up to its outline.
    if (c.params.str("kind") == "puff") {
        for (int i = 0; i < 5; ++i) {
            const double a = i * 2 * kPi / 5;
            body(
                cr,
                [&] {
                    cairo_arc(cr, c.w / 2 + std::cos(a) * c.w * 0.22, c.h / 2 + std::sin(a) * c.h * 0.22,
                              c.w * 0.2, 0, 2 * kPi);
                },
                hex(0xf4f0f8), 0.5, 0.4);
        }
        return;
    }
    flat(
        cr, [&] { cairo_arc(cr, c.w / 2, c.h / 2, std::min(c.w, c.h) / 2 - 0.6, 0, 2 * kPi); }, hex(0xf4f0f8),
        0.6);
}

void dimRecipe(Canvas& c) {
    // Paints the whole canvas in opaque black, with no path and no parameters.
    cairo_set_source_rgb(c.cr, 0, 0, 0);
    cairo_paint(c.cr);
}

} // namespace

// Registers the painters by name. They live in an unnamed namespace, so this table is how code
// elsewhere gets to them, and renaming a key breaks the recipes that use it. Assigning through the
// index replaces an entry already stored under the same name.
void addWorldRecipes(RecipeMap& map) {
    map["block"] = blockRecipe;
    map["pumpkin"] = pumpkinRecipe;
    map["lantern"] = lanternRecipe;
    map["tnt"] = tntRecipe;
    map["ghost"] = ghostRecipe;
    map["grail"] = grailRecipe;
    map["golden_egg"] = goldenEggRecipe;
    map["flag"] = flagRecipe;
    map["rope"] = ropeRecipe;
    map["fruit"] = fruitRecipe;
    map["ball"] = ballRecipe;
    map["duck"] = duckRecipe;
    map["helmet"] = helmetRecipe;
    map["pole"] = poleRecipe;
    map["trampoline"] = trampolineRecipe;
    map["balloon"] = balloonRecipe;
    map["fragile"] = fragileRecipe;
    map["platform"] = platformRecipe;
    map["blue_bird_prop"] = blueBirdPropRecipe;
    map["puff"] = puffRecipe;
    map["shard"] = shardRecipe;
    map["feather_particle"] = featherParticleRecipe;
    map["bat"] = batRecipe;
    map["trail"] = trailRecipe;
    map["dim"] = dimRecipe;
}

} // namespace nf::assetgen
