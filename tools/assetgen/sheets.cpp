// Sprite rendering, shelf packing, sheet and index writing, contact sheets and the read-back check.
#include "sheets.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <numeric>
#include <sstream>

#include "base/data_file.h"
#include "recipes.h"

namespace nf::assetgen {

namespace {

// Carries a sprite from its recipe to the finished files. renderSprite paints each sprite on a
// surface of its own, and packSheet then gives the sprites their places and the sheet its size,
// which writeSheet, writeContactSheet and verifySheet all use, so it has to run first. verifySheet
// reads from disk and therefore has to follow writeSheet. The writers return an empty string on
// success and a message otherwise. Surfaces free themselves, but each cairo_t made here must be
// destroyed by hand.
bool writeText(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    return static_cast<bool>(out);
}

// Gives an empty string when the file cannot be opened.
std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Copies each sprite's outermost pixels one pixel out into the padding, so a renderer that filters
// while it stretches a sprite (nine-slice pieces, backgrounds) blends with the sprite's own edge
// instead of the transparent gap, and shows no seams.
void extrudeEdges(cairo_surface_t* picture, const PackedSheet& sheet) {
    // Cairo needs a flush before its pixels are touched directly and cairo_surface_mark_dirty
    // afterwards; without them it may work from stale contents.
    cairo_surface_flush(picture);
    unsigned char* data = cairo_image_surface_get_data(picture);
    const int stride = cairo_image_surface_get_stride(picture);
    const int W = cairo_image_surface_get_width(picture), H = cairo_image_surface_get_height(picture);
    // The stride counts bytes, so the row is found on the byte pointer before the cast to 32-bit
    // pixels.
    auto px = [&](int x, int y) -> std::uint32_t& {
        return reinterpret_cast<std::uint32_t*>(data + y * stride)[x];
    };
    for (const RenderedSprite& s : sheet.sprites) {
        // Both ends are inclusive: a sprite at x 2 that is 60 wide covers columns 2 to 61, and its
        // copies go to columns 1 and 62.
        const int x0 = s.x, y0 = s.y, x1 = s.x + s.pw - 1, y1 = s.y + s.ph - 1;
        for (int y = y0; y <= y1; ++y) {
            if (x0 > 0) {
                px(x0 - 1, y) = px(x0, y);
            }
            if (x1 + 1 < W) {
                px(x1 + 1, y) = px(x1, y);
            }
        }
        // Runs after the side columns and reaches one pixel past the sprite on each side, so the
        // corners of the border are filled from the side pixels just written. In the other order
        // they would stay transparent.
        for (int x = std::max(0, x0 - 1); x <= std::min(W - 1, x1 + 1); ++x) {
            if (y0 > 0) {
                px(x, y0 - 1) = px(x, y0);
            }
            if (y1 + 1 < H) {
                px(x, y1 + 1) = px(x, y1);
            }
        }
    }
    cairo_surface_mark_dirty(picture);
}

} // namespace

// Runs on several threads at once, so a recipe must not change anything shared. The result keeps a
// pointer to entry, which must outlive it.
RenderedSprite renderSprite(const SpriteEntry& entry, int density) {
    RenderedSprite out;
    out.entry = &entry;
    out.pw = static_cast<int>(std::lround(entry.w * density));
    out.ph = static_cast<int>(std::lround(entry.h * density));
    out.image.reset(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, out.pw, out.ph));
    cairo_t* cr = cairo_create(out.image.get());
    // The recipe draws in reference pixels. A point p lands on image pixel density * (p - ox): at
    // density 2 with ox 10, x 15 lands on 10. The translation must follow the scale so that the
    // offset is in reference pixels as well.
    cairo_scale(cr, density, density);
    cairo_translate(cr, -entry.ox, -entry.oy);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    Canvas canvas;
    canvas.cr = cr;
    canvas.w = entry.w;
    canvas.h = entry.h;
    canvas.key = entry.key;
    canvas.params.table = &entry.params;
    // Made from the key and a fixed number, not from the thread or the order of rendering, so a
    // sprite's random details do not depend on how the work is shared out.
    canvas.rng = Rng(entry.key, 7u);
    auto it = recipes().find(entry.recipe);
    // checkManifest has already refused unknown recipes; without one the image would stay
    // transparent and isBlank would report it.
    if (it != recipes().end()) {
        it->second(canvas);
    }
    cairo_destroy(cr);
    cairo_surface_flush(out.image.get());
    return out;
}

bool isBlank(const RenderedSprite& sprite) {
    cairo_surface_t* s = sprite.image.get();
    const unsigned char* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < sprite.ph; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + y * stride);
        for (int x = 0; x < sprite.pw; ++x) {
            // In ARGB32 the top 8 bits of each pixel are its alpha, so a single pixel that is not
            // fully transparent is enough.
            if (row[x] >> 24) {
                return false;
            }
        }
    }
    return true;
}

// Shelf packing: sprites are set side by side in rows, and each row is as high as its tallest
// sprite. The rows are first laid out on trial for a series of widths, and the width with the
// smallest area is then used for the real places. On failure error is set and no sprite has been
// placed.
bool packSheet(PackedSheet& sheet, std::string& error) {
    std::vector<std::size_t> order(sheet.sprites.size());
    std::iota(order.begin(), order.end(), 0);
    // Tallest first, so the sprites on a shelf are close in height and little room is lost above
    // the shorter ones. The sort is stable, so sprites of equal size keep the manifest's order and
    // the layout repeats from run to run. Only indexes are sorted; the sprites stay where they
    // are.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        const RenderedSprite& sa = sheet.sprites[a];
        const RenderedSprite& sb = sheet.sprites[b];
        return sa.ph != sb.ph ? sa.ph > sb.ph : sa.pw > sb.pw;
    });
    int widest = 0;
    for (const RenderedSprite& s : sheet.sprites) {
        widest = std::max(widest, s.pw + 2 * kPadding);
    }
    if (widest > kMaxSheetSize) {
        error = sheet.entry->name + ": a sprite is wider than a sheet";
        return false;
    }
    long bestArea = -1;
    int bestWidth = 0;
    for (int width = 128; width <= kMaxSheetSize; width += 64) {
        // The wrap below does not test a sprite again on its new shelf, so a width must hold the
        // widest sprite with padding on both sides. If that needs 200, the first width tried is
        // 256.
        if (width < widest) {
            continue;
        }
        int x = kPadding, y = kPadding, shelf = 0, usedWidth = 0;
        for (std::size_t i : order) {
            const RenderedSprite& s = sheet.sprites[i];
            // If the padding were 2, then at width 128 two sprites 60 wide would fit, as 64 + 60 +
            // 2 is 126. A third would need 188 and start a new shelf.
            if (x + s.pw + kPadding > width) {
                y += shelf + kPadding;
                x = kPadding;
                shelf = 0;
            }
            x += s.pw + kPadding;
            usedWidth = std::max(usedWidth, x);
            shelf = std::max(shelf, s.ph);
        }
        const int height = y + shelf + kPadding;
        if (height > kMaxSheetSize) {
            continue;
        }
        // Counts the width really used, not the trial width, as the sheet is cut to it in the end.
        // On equal areas the narrower trial width stays.
        const long area = static_cast<long>(usedWidth) * height;
        if (bestArea < 0 || area < bestArea) {
            bestArea = area;
            bestWidth = width;
        }
    }
    if (bestArea < 0) {
        error = sheet.entry->name + ": the sprites do not fit in " + std::to_string(kMaxSheetSize) + " x " +
                std::to_string(kMaxSheetSize) + "; move some to another sheet";
        return false;
    }
    // Repeats the trial layout for the chosen width, this time storing the places. Both loops must
    // follow the same steps, or the sheet could turn out larger than the size that was tested.
    int x = kPadding, y = kPadding, shelf = 0;
    sheet.width = 0;
    for (std::size_t i : order) {
        RenderedSprite& s = sheet.sprites[i];
        if (x + s.pw + kPadding > bestWidth) {
            y += shelf + kPadding;
            x = kPadding;
            shelf = 0;
        }
        s.x = x;
        s.y = y;
        x += s.pw + kPadding;
        sheet.width = std::max(sheet.width, x);
        shelf = std::max(shelf, s.ph);
    }
    sheet.height = y + shelf + kPadding;
    return true;
}

std::string writeSheet(const PackedSheet& sheet, int density, const std::string& dir) {
    const std::string& name = sheet.entry->name;
    Surface picture(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, sheet.width, sheet.height));
    cairo_t* cr = cairo_create(picture.get());
    // SOURCE replaces the pixels, alpha included, instead of blending them, so the sheet holds
    // exact copies of the sprites.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    for (const RenderedSprite& s : sheet.sprites) {
        cairo_set_source_surface(cr, s.image.get(), s.x, s.y);
        cairo_rectangle(cr, s.x, s.y, s.pw, s.ph);
        cairo_fill(cr);
    }
    cairo_destroy(cr);
    extrudeEdges(picture.get(), sheet);
    const std::string png = dir + "/" + name + ".png";
    if (cairo_surface_write_to_png(picture.get(), png.c_str()) != CAIRO_STATUS_SUCCESS) {
        return "cannot write " + png;
    }

    // Place and size are in image pixels, the pivot in reference pixels; the density in the index
    // links the two.
    DataValue top = DataValue::table();
    top.set("image", name + ".png");
    top.set("density", density);
    DataValue sprites = DataValue::table();
    for (const RenderedSprite& s : sheet.sprites) {
        DataValue e = DataValue::table();
        e.set("x", s.x);
        e.set("y", s.y);
        e.set("w", s.pw);
        e.set("h", s.ph);
        e.set("pivotX", s.entry->pivotX);
        e.set("pivotY", s.entry->pivotY);
        sprites.set(s.entry->key, std::move(e));
    }
    top.set("sprites", std::move(sprites));
    Result<std::string> text = writeDataFile(top, saveFileOptions());
    if (!text) {
        return name + ".dat: " + text.error;
    }
    if (!writeText(dir + "/" + name + ".dat", *text.value)) {
        return "cannot write " + dir + "/" + name + ".dat";
    }
    return {};
}

std::string writeComposites(const CompositeSet& set, const std::string& dir) {
    DataValue composites = DataValue::table();
    for (const CompositeEntry& item : set.items) {
        DataValue parts = DataValue::table();
        for (const CompositePart& p : item.parts) {
            DataValue part = DataValue::table();
            part.set("sprite", p.sprite);
            part.set("x", p.x);
            part.set("y", p.y);
            // Parts are pushed as a list, so they keep the manifest's order.
            parts.push(std::move(part));
        }
        composites.set(item.key, std::move(parts));
    }
    DataValue top = DataValue::table();
    top.set("composites", std::move(composites));
    Result<std::string> text = writeDataFile(top, saveFileOptions());
    const std::string file = set.name + "_composprites.dat";
    if (!text) {
        return file + ": " + text.error;
    }
    if (!writeText(dir + "/" + file, *text.value)) {
        return "cannot write " + dir + "/" + file;
    }
    return {};
}

// Shows each sprite at its reference size times scale, with its key below and a cross at its
// pivot. The layout is measured first, because the picture's size must be known before it can be
// created. The file is named like the sheet's own picture, so dir must not be the output
// directory.
std::string writeContactSheet(const PackedSheet& sheet, int density, double scale, const std::string& dir) {
    const double labelSize = 10;
    const double labelHeight = 14;
    const double gap = 10;
    const double maxWidth = 1600;
    struct Cell {
        const RenderedSprite* sprite;
        double x, y, w, h, cellW;
    };
    // Measure labels with a scratch context.
    Surface scratch(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1));
    cairo_t* m = cairo_create(scratch.get());
    cairo_select_font_face(m, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(m, labelSize);
    std::vector<Cell> cells;
    double x = gap, y = 30, rowH = 0, width = 0;
    // Contact sheets follow the manifest's order, which groups related sprites.
    std::vector<const RenderedSprite*> ordered;
    for (const RenderedSprite& s : sheet.sprites) {
        ordered.push_back(&s);
    }
    // The entries of a sheet lie in one vector, so comparing their addresses gives their order in
    // the manifest.
    std::sort(ordered.begin(), ordered.end(),
              [&](const RenderedSprite* a, const RenderedSprite* b) { return a->entry < b->entry; });
    for (const RenderedSprite* s : ordered) {
        cairo_text_extents_t e;
        cairo_text_extents(m, s->entry->key.c_str(), &e);
        // A sprite 128 pixels wide at density 2 is shown 64 wide at scale 1 and 32 wide at scale
        // 0.5.
        const double w = s->pw * scale / density, h = s->ph * scale / density;
        const double cellW = std::max(w, e.x_advance);
        // The second condition keeps a cell wider than the limit from leaving an empty row when it
        // is already the first in its row; the picture then grows beyond the limit.
        if (x + cellW + gap > maxWidth && x > gap) {
            x = gap;
            y += rowH + labelHeight + gap;
            rowH = 0;
        }
        cells.push_back({s, x, y, w, h, cellW});
        x += cellW + gap;
        width = std::max(width, x);
        rowH = std::max(rowH, h);
    }
    cairo_destroy(m);
    // The lower bound leaves room for the title when there are only a few small sprites.
    const int cw = static_cast<int>(std::ceil(std::max(width, 300.0)));
    const int ch = static_cast<int>(std::ceil(y + rowH + labelHeight + gap));
    Surface picture(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, cw, ch));
    cairo_t* cr = cairo_create(picture.get());
    cairo_set_source_rgb(cr, 0.16, 0.16, 0.2);
    cairo_paint(cr);
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, 14);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_move_to(cr, gap, 20);
    const std::string title = sheet.entry->name + " (" + sheet.entry->group + ", " +
                              std::to_string(sheet.sprites.size()) + " sprites, " +
                              std::to_string(sheet.width) + " x " + std::to_string(sheet.height) + ")";
    cairo_show_text(cr, title.c_str());
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, labelSize);
    for (const Cell& c : cells) {
        // A checkerboard behind each sprite shows what is transparent.
        const double t = 6;
        for (double cy = 0; cy < c.h; cy += t) {
            for (double cx = 0; cx < c.w; cx += t) {
                const bool dark = (static_cast<int>(cx / t) + static_cast<int>(cy / t)) % 2;
                cairo_set_source_rgb(cr, dark ? 0.42 : 0.5, dark ? 0.42 : 0.5, dark ? 0.46 : 0.54);
                // The last tiles are cut to the sprite's edge: with a width of 64 the tile at 60
                // is only 4 wide, so the pattern shows the sprite's exact extent.
                cairo_rectangle(cr, c.x + cx, c.y + cy, std::min(t, c.w - cx), std::min(t, c.h - cy));
                cairo_fill(cr);
            }
        }
        cairo_save(cr);
        cairo_translate(cr, c.x, c.y);
        // The image has density pixels for each reference pixel, so that factor is divided out.
        // save and restore keep this scaling away from the cross and the label.
        cairo_scale(cr, scale / density, scale / density);
        cairo_set_source_surface(cr, c.sprite->image.get(), 0, 0);
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
        cairo_paint(cr);
        cairo_restore(cr);
        // The pivot is already in reference pixels, so unlike the image it is not divided by the
        // density.
        const double px = c.x + c.sprite->entry->pivotX * scale;
        const double py = c.y + c.sprite->entry->pivotY * scale;
        cairo_set_source_rgba(cr, 1, 0.2, 0.2, 0.9);
        cairo_set_line_width(cr, 1);
        cairo_move_to(cr, px - 3, py);
        cairo_line_to(cr, px + 3, py);
        cairo_move_to(cr, px, py - 3);
        cairo_line_to(cr, px, py + 3);
        cairo_stroke(cr);
        cairo_set_source_rgb(cr, 0.85, 0.85, 0.9);
        // The baseline lies 11 below the picture, which leaves 3 of the label height for letters
        // that reach below it.
        cairo_move_to(cr, c.x, c.y + c.h + labelSize + 1);
        cairo_show_text(cr, c.sprite->entry->key.c_str());
    }
    cairo_destroy(cr);
    const std::string png = dir + "/" + sheet.entry->name + ".png";
    if (cairo_surface_write_to_png(picture.get(), png.c_str()) != CAIRO_STATUS_SUCCESS) {
        return "cannot write " + png;
    }
    return {};
}

// Reads both files back from disk, so it tests what a later reader will find, not what is in
// memory. It returns early where the remaining checks would have nothing to work on.
std::vector<std::string> verifySheet(const PackedSheet& sheet, const std::string& dir) {
    std::vector<std::string> errors;
    const std::string& name = sheet.entry->name;
    const std::string png = dir + "/" + name + ".png";
    Surface picture(cairo_image_surface_create_from_png(png.c_str()));
    if (cairo_surface_status(picture.get()) != CAIRO_STATUS_SUCCESS) {
        errors.push_back(png + ": cannot be read back");
        return errors;
    }
    const int pw = cairo_image_surface_get_width(picture.get());
    const int ph = cairo_image_surface_get_height(picture.get());
    if (pw != sheet.width || ph != sheet.height) {
        errors.push_back(png + ": is " + std::to_string(pw) + " x " + std::to_string(ph) + ", packed as " +
                         std::to_string(sheet.width) + " x " + std::to_string(sheet.height));
    }
    const std::string datPath = dir + "/" + name + ".dat";
    Result<DataValue> index = readDataFile(readText(datPath), datPath);
    if (!index) {
        errors.push_back(index.error);
        return errors;
    }
    const DataValue& top = *index.value;
    if (top["image"].stringOr("") != name + ".png") {
        errors.push_back(datPath + ": image is not " + name + ".png");
    }
    const DataTable* sprites = top["sprites"].asTable();
    if (!sprites || sprites->named().size() != sheet.sprites.size()) {
        errors.push_back(datPath + ": sprite count differs from the manifest");
        return errors;
    }
    for (const auto& [key, e] : sprites->named()) {
        // The defaults are chosen to fail the test below, so a missing field is reported like a
        // bad place. A sprite at x 10 and 120 wide ends at 130 and is reported in a picture 128
        // wide.
        const double x = e["x"].numberOr(-1), y = e["y"].numberOr(-1);
        const double w = e["w"].numberOr(0), h = e["h"].numberOr(0);
        if (x < 0 || y < 0 || w <= 0 || h <= 0 || x + w > pw || y + h > ph) {
            errors.push_back(datPath + ": " + key + " lies outside the " + std::to_string(pw) + " x " +
                             std::to_string(ph) + " picture");
        }
    }
    return errors;
}

} // namespace nf::assetgen
