// A quick picture of a level as built (see sketch.h).
#include "sketch.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace nf::levels {

namespace {

// Draws a built level into a cairo image and writes it out as a PNG. sketchLevel first measures
// the objects, then sets a transform so that everything after it is drawn in level units, with y
// growing downwards and the ground surface at y = 0. Ground, bodies, joints and camera frames are
// painted in that order, so later ones cover earlier ones. colourOf supplies the fill of each
// body.
struct Colour {
    double r, g, b;
};

// The order of the tests decides: bird and pig flags win over words in the name, and those win
// over the material. The movable flag is consulted last, so a static body of "rock" still gets the
// rock grey.
Colour colourOf(const Placed& p) {
    const std::string& d = p.definition;
    if (p.shape.bird) {
        return {0.85, 0.15, 0.15};
    }
    if (p.shape.pig) {
        return {0.35, 0.8, 0.2};
    }
    if (d.find("Pumpkin") != std::string::npos) {
        return {1.0, 0.55, 0.05};
    }
    if (d.find("Lantern") != std::string::npos) {
        return {1.0, 0.9, 0.3};
    }
    if (d.find("TNT") != std::string::npos) {
        return {0.8, 0.1, 0.1};
    }
    if (d.find("GoldenEgg") != std::string::npos) {
        return {1.0, 0.85, 0.0};
    }
    const std::string& m = p.shape.material;
    if (m == "wood") {
        return {0.62, 0.4, 0.2};
    }
    if (m == "light") {
        return {0.6, 0.85, 0.95};
    }
    if (m == "rock") {
        return {0.55, 0.55, 0.58};
    }
    if (!p.shape.movable) {
        return {0.3, 0.25, 0.3};
    }
    return {0.9, 0.9, 0.9};
}

} // namespace

bool sketchLevel(const LevelBuilder& level, const std::string& pngPath) {
    double minX = std::numeric_limits<double>::max(), maxX = -minX, minY = 0;
    for (const Placed& p : level.objects()) {
        minX = std::min(minX, p.x - p.halfWidth);
        maxX = std::max(maxX, p.x + p.halfWidth);
        minY = std::min(minY, p.y - p.halfHeight);
    }
    minX -= 2;
    maxX += 2;
    minY -= 2;
    // Pixels per level unit. Objects reaching from x = 0 to 26 and up to y = -8 give, with the
    // margins of 2, an image of 30 * 14 = 420 by 12 * 14 = 168 pixels.
    const double scale = 14;
    const int width = static_cast<int>((maxX - minX) * scale);
    const int height = static_cast<int>((2 - minY) * scale);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 0.1, 0.08, 0.2);
    cairo_paint(cr);
    cairo_scale(cr, scale, scale);
    cairo_translate(cr, -minX, -minY);
    cairo_set_source_rgb(cr, 0.2, 0.3, 0.15);
    cairo_rectangle(cr, minX, 0, maxX - minX, 2);
    cairo_fill(cr);
    for (const Placed& p : level.objects()) {
        cairo_save(cr);
        cairo_translate(cr, p.x, p.y);
        cairo_rotate(cr, p.angle);
        const Colour c = colourOf(p);
        cairo_set_source_rgb(cr, c.r, c.g, c.b);
        const double w = p.shape.width, h = p.shape.height;
        if (p.shape.kind == Shape::Kind::Circle) {
            cairo_arc(cr, 0, 0, p.shape.radius, 0, 2 * M_PI);
        } else if (p.shape.kind == Shape::Kind::Polygon && !p.shape.vertices.empty()) {
            bool first = true;
            for (auto [vx, vy] : p.shape.vertices) {
                // Vertices are fractions of the width and height, moved so that (0.5, 0.5) falls
                // on the body's centre, the point it is rotated about.
                const double x = vx * w - w / 2, y = vy * h - h / 2;
                first ? cairo_move_to(cr, x, y) : cairo_line_to(cr, x, y);
                first = false;
            }
            cairo_close_path(cr);
        } else {
            cairo_rectangle(cr, -w / 2, -h / 2, w, h);
        }
        // Keeps the path alive, as the outline below strokes the same one.
        cairo_fill_preserve(cr);
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_set_line_width(cr, 0.05);
        cairo_stroke(cr);
        cairo_restore(cr);
    }
    const DataValue file = level.file();
    if (const DataTable* joints = file["joints"].asTable()) {
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_set_line_width(cr, 0.08);
        for (const auto& [name, joint] : joints->named()) {
            const Placed& a = level.object(joint["end1"].stringOr(""));
            const Placed& b = level.object(joint["end2"].stringOr(""));
            cairo_move_to(cr, a.x, a.y);
            cairo_line_to(cr, b.x, b.y);
            cairo_stroke(cr);
        }
    }
    // The two camera views on the reference screen.
    for (const char* table : {"birdCameraData", "castleCameraData"}) {
        const DataValue& preset = file[table]["iphone"];
        const double sx = preset["sx"].numberOr(1);
        const double sw = preset["screenWidth"].numberOr(480), sh = preset["screenHeight"].numberOr(320);
        // Fits the preset's screen to 480 by 320: by height up to a ratio of 1.5, by width beyond
        // it. With sx = 0.5 on 960 by 640, fitted is 0.25 and the frame's half extents are 48 by
        // 32 units.
        const double fitted = sw / sh <= 1.5 ? sx * 320 / sh : sx * 480 / sw;
        const double px = preset["px"].numberOr(0) / 20, py = preset["py"].numberOr(0) / 20;
        const double hw = 240 / fitted / 20, hh = 160 / fitted / 20;
        cairo_set_source_rgba(cr, table[0] == 'b' ? 1 : 0.3, 0.8, table[0] == 'b' ? 0.3 : 1, 0.8);
        cairo_set_line_width(cr, 0.1);
        cairo_rectangle(cr, px - hw, py - hh, 2 * hw, 2 * hh);
        cairo_stroke(cr);
    }
    cairo_destroy(cr);
    // Cairo carries earlier surface errors along, so a failed creation also shows up in this
    // status.
    const bool ok = cairo_surface_write_to_png(surface, pngPath.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    return ok;
}

} // namespace nf::levels
