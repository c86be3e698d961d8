// Rendering sprites, packing them into sheets and writing the sheet pictures, their indexes, the
// composite sets and the contact sheets, and reading the written files back to check them.
#pragma once

#include <cairo.h>

#include <memory>
#include <string>
#include <vector>

#include "manifest.h"

namespace nf::assetgen {

struct SurfaceDeleter {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;

struct RenderedSprite {
    const SpriteEntry* entry = nullptr;
    Surface image;
    int pw = 0, ph = 0; // image pixels
    int x = 0, y = 0;   // place in the sheet
};

struct PackedSheet {
    const SheetEntry* entry = nullptr;
    std::vector<RenderedSprite> sprites;
    int width = 0, height = 0;
};

inline constexpr int kMaxSheetSize = 2048;
inline constexpr int kPadding = 2;

// Draws one sprite at the manifest's density.
RenderedSprite renderSprite(const SpriteEntry& entry, int density);

// Shelf packing with padding; fails when the sprites do not fit in kMaxSheetSize squared.
bool packSheet(PackedSheet& sheet, std::string& error);

// True when every pixel of the sprite is fully transparent.
bool isBlank(const RenderedSprite& sprite);

// Writes <dir>/<SHEET>.png and <dir>/<SHEET>.dat; an error message, or empty.
std::string writeSheet(const PackedSheet& sheet, int density, const std::string& dir);
std::string writeComposites(const CompositeSet& set, const std::string& dir);
// The sheet's sprites on a grid with their keys, at `scale` image pixels per reference pixel.
std::string writeContactSheet(const PackedSheet& sheet, int density, double scale, const std::string& dir);

// Reads a written sheet back: the index must parse, name its picture, and every sprite must lie
// inside the picture as written.
std::vector<std::string> verifySheet(const PackedSheet& sheet, const std::string& dir);

} // namespace nf::assetgen
