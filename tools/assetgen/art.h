// The game's characters, props and scenery as drawing functions at any size and place, so the
// sprite recipes and the composed pictures (splashes, story scenes, tutorials) share one look.
#pragma once

#include <string_view>

#include "canvas.h"

namespace nf::assetgen {

// Bird kinds: "red", "blue", "yellow", "grey", "green" (the white egg-dropper), "boomerang",
// "bigbrother", "sardine" (the SkyWarden bait) and "warden" (the SkyWarden).
// Faces: "normal", "blink", "yell", "flying", "collision", "special", and for the bomb bird
// "fuse1" to "fuse3". The bird faces right, centred on (cx, cy), `size` across its body.
void drawBird(cairo_t* cr, double cx, double cy, double size, std::string_view kind,
              std::string_view face = "normal");

// Pig kinds: "small", "medium", "large", "helmet", "grandpa", "king". Stage 1 (unhurt) to 4
// (badly bruised). Faces: "normal", "blink", "smile". Centred on the body's middle, `size` across.
void drawPig(cairo_t* cr, double cx, double cy, double size, std::string_view kind, int stage = 1,
             std::string_view face = "normal");

// A carved pumpkin glowing inside; `stage` 1 to 3 adds cracks and breaks.
void drawPumpkin(cairo_t* cr, double cx, double cy, double rx, double ry, int stage = 1, bool carved = true,
                 double glow = 1, Rng* rng = nullptr);
void drawLantern(cairo_t* cr, double cx, double top, double w, double h, int stage = 1);
void drawTombstone(cairo_t* cr, double cx, double bottom, double w, double h, Rgb color, bool cross = false);
void drawBat(cairo_t* cr, double cx, double cy, double span, int frame, Rgb color);
void drawGoldenEgg(cairo_t* cr, double cx, double cy, double rx, double ry);
void drawMoon(cairo_t* cr, double cx, double cy, double r, bool halo = true);
// Scattered stars over a rectangle.
void drawStars(cairo_t* cr, Rng& rng, double x, double y, double w, double h, int count, double maxSize);
// A five-pointed star with outline; `filled` false draws the empty slot.
void drawRewardStar(cairo_t* cr, double cx, double cy, double r, bool filled);
// The slingshot's fork: `part` "back" (trunk and right arm), "front" (left arm) or "whole".
void drawSlingshot(cairo_t* cr, double cx, double top, double w, double h, std::string_view part);
// A feather, tip up, `fill` 0..1 of it coloured (the rest a pale empty shape).
void drawFeather(cairo_t* cr, double cx, double cy, double len, double angle, Rgb color, double fill = 1);
// Rolling hills: a silhouette filled from the hill line down to `bottom`, periodic over `period`.
void hillPath(cairo_t* cr, double x0, double width, double baseY, double amplitude, double period,
              double bottom, double phase, int harmonics);

} // namespace nf::assetgen
