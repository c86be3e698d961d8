// The sprite manifest: every sheet of the profile with its sprites (size, pivot, drawing recipe and
// its parameters), the composite sprite sets, the keys the game looks up in named sheets and the
// texts whose value is a sprite key. Read from tools/assetgen/manifest.tbl.
#pragma once

#include <string>
#include <vector>

#include "base/data_value.h"
#include "base/result.h"

namespace nf::assetgen {

struct SpriteEntry {
    std::string key;
    std::string sheet;
    // Reference pixels; the image is w * density by h * density.
    double w = 0, h = 0;
    double pivotX = 0, pivotY = 0;
    // Design-space offset of the sprite's top-left corner for recipes that draw a whole scene
    // and are cut into parts.
    double ox = 0, oy = 0;
    std::string recipe;
    DataValue params;
};

struct SheetEntry {
    std::string name;
    std::string group;
    std::vector<SpriteEntry> sprites;
};

struct CompositePart {
    std::string sprite;
    double x = 0, y = 0;
};

struct CompositeEntry {
    std::string key;
    std::vector<CompositePart> parts;
};

struct CompositeSet {
    std::string name; // written as <name>_composprites.dat
    std::string group;
    std::vector<CompositeEntry> items;
};

struct RequiredKey {
    std::string key;
    std::string sheet; // empty: any sheet
};

struct TextSprite {
    std::string textKey;
    std::string spriteKey;
};

struct Manifest {
    std::string profile;
    int density = 2;
    std::vector<SheetEntry> sheets;
    std::vector<CompositeSet> composites;
    std::vector<RequiredKey> required;
    std::vector<TextSprite> texts;
};

// The manifest, or the list of everything wrong with it (one message a line).
Result<Manifest> parseManifest(const DataValue& top);

// Problems across the whole manifest: duplicate keys, recipes that do not exist, composite parts,
// required keys and text sprites that no sheet holds (or not the sheet named). Empty when fine.
std::vector<std::string> checkManifest(const Manifest& manifest);

// Problems between the manifest and the asset load list's entry for the manifest's profile: a sheet
// or composite set in one and not the other, in another group, or a group not in alphabetical order.
std::vector<std::string> checkLoadList(const Manifest& manifest, const DataValue& loadList);

} // namespace nf::assetgen
