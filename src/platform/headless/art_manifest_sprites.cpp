// Sprite sizes from the art manifest: each sprite's w and h in reference pixels and its pivot
// (a named corner or edge, a design-space anchor, or explicit px and py; the centre otherwise).
#include "platform/headless/art_manifest_sprites.h"

#include "frame/data_file.h"
#include "platform/common/atomic_file.h"

#include <utility>

namespace nf {

namespace {

// Fractions of the sprite's size for the manifest's named pivots.
bool namedPivot(std::string_view name, double& fx, double& fy) {
    // Built once, on the first call. std::less<> lets find() take the string_view without making a
    // std::string.
    static const std::map<std::string, std::pair<double, double>, std::less<>> names = {
        {"center", {0.5, 0.5}}, {"topleft", {0, 0}},  {"top", {0.5, 0}},
        {"topright", {1, 0}},   {"left", {0, 0.5}},   {"right", {1, 0.5}},
        {"bottomleft", {0, 1}}, {"bottom", {0.5, 1}}, {"bottomright", {1, 1}},
    };
    const auto it = names.find(name);
    if (it == names.end()) {
        // fx and fy keep the caller's values when the name is unknown.
        return false;
    }
    fx = it->second.first;
    fy = it->second.second;
    return true;
}

// Settles the pivot in three layers, a later one overriding an earlier: the named fraction, then
// ax and ay, then px and py. The two axes are settled apart. With w 100, h 40 and "bottom" the
// pivot is 50, 40; adding px 10 alone makes it 10, 40.
SpriteSize readSize(const DataValue& sprite) {
    SpriteSize size;
    size.width = sprite["w"].numberOr(0);
    size.height = sprite["h"].numberOr(0);
    double fx = 0.5, fy = 0.5;
    if (const std::string* pivot = sprite["pivot"].string(); !pivot || !namedPivot(*pivot, fx, fy)) {
        fx = fy = 0.5;
    }
    size.pivotX = size.width * fx;
    size.pivotY = size.height * fy;
    if (sprite.has("ax")) {
        // The offset comes off the anchor: ax 30 with ox 10 puts the pivot at 20, whatever the
        // width.
        size.pivotX = sprite["ax"].numberOr(0) - sprite["ox"].numberOr(0);
    }
    if (sprite.has("ay")) {
        size.pivotY = sprite["ay"].numberOr(0) - sprite["oy"].numberOr(0);
    }
    size.pivotX = sprite["px"].numberOr(size.pivotX);
    size.pivotY = sprite["py"].numberOr(size.pivotY);
    return size;
}

} // namespace

// An unreadable or unparsable file fails the whole load, but a sprite without a key is just
// skipped.
Result<ArtManifestSprites> ArtManifestSprites::load(const std::string& manifestPath) {
    const FileText file = readWholeFile(manifestPath);
    if (file.status != FileReadStatus::Read) {
        return Result<ArtManifestSprites>::failure("cannot read the art manifest " + manifestPath +
                                                   (file.error.empty() ? "" : ": " + file.error));
    }
    Result<DataValue> top = readDataFile(file.text, manifestPath);
    if (!top) {
        return Result<ArtManifestSprites>::failure(top.error);
    }
    ArtManifestSprites sprites;
    const DataValue& sheets = (*top.value)["sheets"];
    // DataValue lists count from 1, so both loops include listSize() itself.
    for (std::size_t i = 1; i <= sheets.listSize(); ++i) {
        const DataValue& list = sheets.at(i)["sprites"];
        for (std::size_t k = 1; k <= list.listSize(); ++k) {
            const DataValue& sprite = list.at(k);
            if (const std::string* key = sprite["key"].string(); key && !key->empty()) {
                // A key met again, in this sheet or a later one, replaces the earlier size.
                sprites.sizes_[*key] = readSize(sprite);
            }
        }
    }
    return Result<ArtManifestSprites>::success(std::move(sprites));
}

// The first argument is ignored, so keys share one space across sheets. An unknown key gives a
// default SpriteSize.
SpriteSize ArtManifestSprites::spriteSize(std::string_view, std::string_view key) const {
    const auto it = sizes_.find(key);
    return it == sizes_.end() ? SpriteSize{} : it->second;
}

} // namespace nf
