// Drawing helpers shared by every recipe: the palette, seeded randomness, the house style of flat
// shapes with a soft shade and a dark outline, and outlined text. Recipes draw in reference pixels;
// the density scale is already applied to the cairo context they are given.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "base/data_value.h"

namespace nf::assetgen {

struct Rgb {
    double r = 0, g = 0, b = 0;
};

Rgb hex(std::uint32_t rgb);
Rgb mix(Rgb a, Rgb b, double t);
// Darker below 1, lighter above 1 (towards white).
Rgb shade(Rgb c, double factor);

namespace palette {
inline constexpr std::uint32_t outline = 0x1b1020;
inline constexpr std::uint32_t white = 0xfbf8f0;
inline constexpr std::uint32_t beak = 0xf5a623;
inline constexpr std::uint32_t beakDark = 0xd9781a;
inline constexpr std::uint32_t pig = 0x86c33f;
inline constexpr std::uint32_t pigSnout = 0xa9dc62;
inline constexpr std::uint32_t pigDark = 0x2f5a16;
inline constexpr std::uint32_t bruise = 0x7b2f9e;
inline constexpr std::uint32_t wood = 0xc07f3e;
inline constexpr std::uint32_t woodDark = 0x7d4b20;
inline constexpr std::uint32_t ice = 0xaee8f5;
inline constexpr std::uint32_t iceEdge = 0x4f9fbf;
inline constexpr std::uint32_t stone = 0x8f8fa0;
inline constexpr std::uint32_t stoneDark = 0x5c5c6e;
inline constexpr std::uint32_t pumpkin = 0xf28c1b;
inline constexpr std::uint32_t pumpkinDark = 0xbf5f0c;
inline constexpr std::uint32_t glow = 0xffd54a;
inline constexpr std::uint32_t glowHot = 0xfff3b0;
inline constexpr std::uint32_t stem = 0x5b7a2b;
inline constexpr std::uint32_t gold = 0xf7c232;
inline constexpr std::uint32_t goldDark = 0xb9801a;
inline constexpr std::uint32_t nightTop = 0x0b1230;
inline constexpr std::uint32_t nightMid = 0x24184a;
inline constexpr std::uint32_t nightLow = 0x4a2a66;
inline constexpr std::uint32_t moon = 0xf6f1cf;
inline constexpr std::uint32_t panel = 0x3a2552;
inline constexpr std::uint32_t panelLight = 0x5b3c7d;
inline constexpr std::uint32_t orange = 0xff8a1e;
} // namespace palette

// Deterministic randomness: the same key draws the same picture on every run and every platform.
class Rng {
public:
    explicit Rng(std::string_view seed, std::uint32_t salt = 0);
    std::uint32_t next();
    double uniform(); // [0, 1)
    double range(double lo, double hi);
    int integer(int lo, int hi); // both included

private:
    std::uint64_t state_;
};

// Parameters of one sprite entry of the manifest, with typed reads and fallbacks.
struct Params {
    const DataValue* table = nullptr;
    std::string str(std::string_view key, std::string_view fallback = "") const;
    double num(std::string_view key, double fallback = 0) const;
    bool flag(std::string_view key, bool fallback = false) const;
    bool has(std::string_view key) const;
};

// What a recipe is given: the context (reference pixels), the sprite's size and parameters.
struct Canvas {
    cairo_t* cr = nullptr;
    double w = 0, h = 0;
    std::string key;
    Params params;
    Rng rng{"", 0};
};

using PathFn = std::function<void()>;

void setColor(cairo_t* cr, Rgb c, double alpha = 1);
// The house style: fill with the colour, a soft shade (light top, darker lower half) clipped to the
// shape, then a dark outline of `outline` reference pixels (2 image pixels at density 2 for 1).
void body(cairo_t* cr, const PathFn& path, Rgb color, double outline = 1.0, double shadeAmount = 1.0);
// Flat fill and outline without the shade.
void flat(cairo_t* cr, const PathFn& path, Rgb color, double outline = 1.0);
void strokeOutline(cairo_t* cr, double width = 1.0);
void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r);
void ellipsePath(cairo_t* cr, double cx, double cy, double rx, double ry);
void starPath(cairo_t* cr, double cx, double cy, double rOuter, double rInner, int points,
              double rotation = -1.5707963267948966);
// A soft round glow, strongest in the middle.
void glowSpot(cairo_t* cr, double cx, double cy, double radius, Rgb color, double alpha);

// Eye: white ball with a dark pupil looking towards (lookX, lookY) (-1..1). `lid` 0 open,
// 1 shut (a skin-coloured lid with a line), between partly closed from above.
void eye(cairo_t* cr, double cx, double cy, double r, double lookX, double lookY, double lid = 0,
         Rgb skin = hex(palette::white), double pupilScale = 0.45);

// Text in DejaVu Sans: filled with `fill`, outlined with `outlineColor` of `outlineWidth` (0 for
// none), centred on (cx, cy) unless `anchor` says "left" or "right".
void text(cairo_t* cr, std::string_view utf8, double cx, double cy, double size, Rgb fill,
          double outlineWidth = 0, Rgb outlineColor = hex(palette::outline), bool bold = true,
          std::string_view anchor = "center", double alpha = 1);
// Width of the text in reference pixels.
double textWidth(cairo_t* cr, std::string_view utf8, double size, bool bold = true);

inline constexpr double kPi = 3.14159265358979323846;

} // namespace nf::assetgen
