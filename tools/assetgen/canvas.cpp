// The house style and its primitives, shared by every recipe.
#include "canvas.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace nf::assetgen {

// Takes 0xRRGGBB and ignores any bits above the low 24. For example 0xf5a623 splits into 245, 166
// and 35, giving about 0.96, 0.65 and 0.14.
Rgb hex(std::uint32_t rgb) {
    return Rgb{((rgb >> 16) & 0xff) / 255.0, ((rgb >> 8) & 0xff) / 255.0, (rgb & 0xff) / 255.0};
}

// `t` 0 gives `a` and 1 gives `b`; it isn't clamped, so values outside that range run past the two
// colours.
Rgb mix(Rgb a, Rgb b, double t) {
    return Rgb{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// A factor of 0.8 scales each channel to 80 percent, while 1.3 moves the colour 30 percent of the
// way to white. From 2 upwards the result is plain white.
Rgb shade(Rgb c, double factor) {
    if (factor <= 1) {
        return Rgb{c.r * factor, c.g * factor, c.b * factor};
    }
    return mix(c, Rgb{1, 1, 1}, std::min(1.0, factor - 1));
}

Rng::Rng(std::string_view seed, std::uint32_t salt) {
    // The salt goes into the starting value, so one seed text can feed several different
    // sequences. Reading the characters as unsigned keeps non-ASCII seeds the same whether or not
    // plain char is signed.
    std::uint64_t h = 1469598103934665603ull ^ salt;
    for (unsigned char c : seed) {
        h ^= c;
        h *= 1099511628211ull;
    }
    // Zero must not become the state: the shifts and xors in next() would map it to itself and
    // every draw would return 0.
    state_ = h ? h : 0x9e3779b97f4a7c15ull;
}

std::uint32_t Rng::next() {
    // xorshift64*: small, fast and the same everywhere.
    state_ ^= state_ >> 12;
    state_ ^= state_ << 25;
    state_ ^= state_ >> 27;
    // The multiplication only scrambles the returned value and is not stored back. The upper 32
    // bits are used because they are the better mixed ones.
    return static_cast<std::uint32_t>((state_ * 2685821657736338717ull) >> 32);
}

// Dividing by 2^32 keeps the largest draw just below 1, which integer() relies on to stay within
// `hi`.
double Rng::uniform() {
    return next() / 4294967296.0;
}

double Rng::range(double lo, double hi) {
    return lo + (hi - lo) * uniform();
}

// Needs hi >= lo. For integer(1, 3) a uniform value of 0.5 becomes 1.5, is cut to 1 and gives 2;
// even 0.999 gives only 3.
int Rng::integer(int lo, int hi) {
    return lo + static_cast<int>(uniform() * (hi - lo + 1));
}

// The fallback covers a missing table as well as a value that isn't a string, so a number stored
// under the key is not converted to text.
std::string Params::str(std::string_view key, std::string_view fallback) const {
    if (!table) {
        return std::string(fallback);
    }
    const DataValue& v = (*table)[key];
    if (const std::string* s = v.string()) {
        return *s;
    }
    return std::string(fallback);
}

double Params::num(std::string_view key, double fallback) const {
    if (!table) {
        return fallback;
    }
    return (*table)[key].numberOr(fallback);
}

bool Params::flag(std::string_view key, bool fallback) const {
    if (!table) {
        return fallback;
    }
    return (*table)[key].boolOr(fallback);
}

bool Params::has(std::string_view key) const {
    return table && table->has(key);
}

void setColor(cairo_t* cr, Rgb c, double alpha) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha);
}

// Uses up the current path and leaves its colour, width, caps and joins set on the context, so
// later strokes inherit them unless they set their own.
void strokeOutline(cairo_t* cr, double width) {
    setColor(cr, hex(palette::outline));
    cairo_set_line_width(cr, width);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
}

// Runs `path` twice when there is an outline, so the callback must add the same shape on each call
// and must not fill or stroke it itself.
void body(cairo_t* cr, const PathFn& path, Rgb color, double outline, double shadeAmount) {
    cairo_save(cr);
    cairo_new_path(cr);
    path();
    setColor(cr, color);
    cairo_fill_preserve(cr);
    double x1, y1, x2, y2;
    // The extents have to be read before cairo_clip, which empties the path.
    cairo_path_extents(cr, &x1, &y1, &x2, &y2);
    cairo_clip(cr);
    // An empty or perfectly flat path has no height to spread the gradient over, so it gets no
    // shade.
    if (shadeAmount > 0 && y2 > y1) {
        cairo_pattern_t* g = cairo_pattern_create_linear(0, y1, 0, y2);
        cairo_pattern_add_color_stop_rgba(g, 0.0, 1, 1, 1, 0.28 * shadeAmount);
        cairo_pattern_add_color_stop_rgba(g, 0.42, 1, 1, 1, 0.0);
        cairo_pattern_add_color_stop_rgba(g, 0.55, 0, 0, 0, 0.0);
        cairo_pattern_add_color_stop_rgba(g, 1.0, 0.05, 0, 0.1, 0.32 * shadeAmount);
        cairo_set_source(cr, g);
        cairo_paint(cr);
        cairo_pattern_destroy(g);
    }
    cairo_restore(cr);
    if (outline > 0) {
        // The clip is gone after the restore, so the outline shows at full width, half of it
        // outside the shape. The path has to be built again because clipping consumed it.
        cairo_new_path(cr);
        path();
        strokeOutline(cr, outline);
    }
    cairo_new_path(cr);
}

// Runs `path` only once, fill and outline sharing the result, so a callback that draws random
// numbers can be used here.
void flat(cairo_t* cr, const PathFn& path, Rgb color, double outline) {
    cairo_new_path(cr);
    path();
    setColor(cr, color);
    if (outline > 0) {
        cairo_fill_preserve(cr);
        strokeOutline(cr, outline);
    } else {
        cairo_fill(cr);
    }
    cairo_new_path(cr);
}

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    // Caps the radius at half the shorter side so opposite corners can't overlap: a 10 by 4 box
    // asked for 3 gets 2. A negative radius becomes 0, a plain rectangle.
    r = std::max(0.0, std::min(r, std::min(w, h) / 2));
    // Without a new sub-path the first arc would be joined by a line to wherever the path last
    // ended.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -kPi / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, kPi / 2);
    cairo_arc(cr, x + r, y + h - r, r, kPi / 2, kPi);
    cairo_arc(cr, x + r, y + r, r, kPi, 3 * kPi / 2);
    cairo_close_path(cr);
}

void ellipsePath(cairo_t* cr, double cx, double cy, double rx, double ry) {
    // A zero scale would put the cairo context into an error state that stops all later drawing,
    // so an empty ellipse adds nothing.
    if (rx <= 0 || ry <= 0) {
        return;
    }
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    // The path survives the restore but the scaling doesn't, so a later stroke has an even width
    // all round.
    cairo_restore(cr);
}

void starPath(cairo_t* cr, double cx, double cy, double rOuter, double rInner, int points, double rotation) {
    cairo_new_sub_path(cr);
    for (int i = 0; i < points * 2; ++i) {
        const double r = (i % 2 == 0) ? rOuter : rInner;
        // Outer and inner corners alternate at steps of pi / points; five points give ten corners
        // 36 degrees apart, starting with an outer one at `rotation`.
        const double a = rotation + i * kPi / points;
        const double x = cx + r * std::cos(a);
        const double y = cy + r * std::sin(a);
        if (i == 0) {
            cairo_move_to(cr, x, y);
        } else {
            cairo_line_to(cr, x, y);
        }
    }
    cairo_close_path(cr);
}

// Replaces the current path and source colour, so call it before starting a shape, not in the
// middle of one.
void glowSpot(cairo_t* cr, double cx, double cy, double radius, Rgb color, double alpha) {
    if (radius <= 0) {
        return;
    }
    cairo_pattern_t* g = cairo_pattern_create_radial(cx, cy, 0, cx, cy, radius);
    cairo_pattern_add_color_stop_rgba(g, 0, color.r, color.g, color.b, alpha);
    cairo_pattern_add_color_stop_rgba(g, 0.45, color.r, color.g, color.b, alpha * 0.45);
    cairo_pattern_add_color_stop_rgba(g, 1, color.r, color.g, color.b, 0);
    cairo_set_source(cr, g);
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, radius, 0, 2 * kPi);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
}

// Paints from back to front: ball, pupil, highlight, lid, and the rim last so it tidies the edges
// of the rest. The rim is 0.84 wide for radius 3, reaches 1.0 at 8, where both formulas meet, and
// stops growing at 3.0.
void eye(cairo_t* cr, double cx, double cy, double r, double lookX, double lookY, double lid, Rgb skin,
         double pupilScale) {
    // Big eyes in full-screen pictures get a heavier rim so they match the small sprites.
    const double lw = r <= 8 ? std::max(0.6, std::min(1.0, r * 0.28)) : std::min(3.0, 1.0 + (r - 8) * 0.08);
    if (lid >= 1) {
        // A shut eye: the lid covers it, with the lash line curving down.
        flat(
            cr, [&] { cairo_arc(cr, cx, cy, r, 0, 2 * kPi); }, skin, lw);
        cairo_new_path(cr);
        cairo_arc(cr, cx, cy - r * 0.2, r * 0.85, 0.15 * kPi, 0.85 * kPi);
        strokeOutline(cr, lw * 1.1);
        return;
    }
    flat(
        cr, [&] { cairo_arc(cr, cx, cy, r, 0, 2 * kPi); }, hex(palette::white), 0);
    const double pr = r * pupilScale;
    // The pupil's travel is shortened so that it stays inside the ball along one axis: with r = 10
    // and scale 0.45 it moves at most 4.675, and its far edge lies at 9.175.
    const double px = cx + lookX * (r - pr) * 0.85;
    const double py = cy + lookY * (r - pr) * 0.85;
    flat(
        cr, [&] { cairo_arc(cr, px, py, pr, 0, 2 * kPi); }, hex(0x1a1226), 0);
    flat(
        cr, [&] { cairo_arc(cr, px - pr * 0.35, py - pr * 0.35, pr * 0.32, 0, 2 * kPi); }, Rgb{1, 1, 1}, 0);
    if (lid > 0) {
        cairo_save(cr);
        cairo_new_path(cr);
        cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
        cairo_clip(cr);
        const double top = cy - r;
        setColor(cr, skin);
        // `lid` is the share of the eye's height that is covered, so 0.5 reaches the centre. The
        // extra margin of 1 is cut off by the clip and leaves no white sliver at the edge.
        cairo_rectangle(cr, cx - r - 1, top - 1, 2 * r + 2, 2 * r * lid + 1);
        cairo_fill(cr);
        cairo_move_to(cr, cx - r - 1, top + 2 * r * lid);
        cairo_line_to(cr, cx + r + 1, top + 2 * r * lid);
        strokeOutline(cr, lw);
        cairo_restore(cr);
    }
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
    strokeOutline(cr, lw);
}

namespace {

void selectFont(cairo_t* cr, double size, bool bold) {
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL,
                           bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, size);
}

} // namespace

double textWidth(cairo_t* cr, std::string_view utf8, double size, bool bold) {
    cairo_save(cr);
    selectFont(cr, size, bold);
    // Cairo needs a terminated string, which a string_view doesn't promise.
    std::string s(utf8);
    cairo_text_extents_t e;
    cairo_text_extents(cr, s.c_str(), &e);
    cairo_restore(cr);
    // This is the advance, the same measure text() uses for anchoring, not the width of the inked
    // shapes.
    return e.x_advance;
}

void text(cairo_t* cr, std::string_view utf8, double cx, double cy, double size, Rgb fill,
          double outlineWidth, Rgb outlineColor, bool bold, std::string_view anchor, double alpha) {
    cairo_save(cr);
    selectFont(cr, size, bold);
    std::string s(utf8);
    cairo_text_extents_t e;
    cairo_text_extents(cr, s.c_str(), &e);
    cairo_font_extents_t fe;
    cairo_font_extents(cr, &fe);
    double x = cx - e.x_advance / 2;
    if (anchor == "left") {
        x = cx;
    } else if (anchor == "right") {
        x = cx - e.x_advance;
    }
    // Centre on the capital height so all-caps labels and digits sit in the middle.
    const double y = cy + (fe.ascent - fe.descent) / 2 - size * 0.04;
    cairo_new_path(cr);
    cairo_move_to(cr, x, y);
    cairo_text_path(cr, s.c_str());
    if (outlineWidth > 0) {
        setColor(cr, outlineColor, alpha);
        // The stroke is centred on the glyph edge and the fill then covers its inner half, so
        // twice the width leaves `outlineWidth` visible outside. The stroke must come before the
        // fill.
        cairo_set_line_width(cr, outlineWidth * 2);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke_preserve(cr);
    }
    setColor(cr, fill, alpha);
    cairo_fill(cr);
    cairo_restore(cr);
}

} // namespace nf::assetgen
