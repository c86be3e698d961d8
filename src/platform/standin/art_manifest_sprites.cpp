// Sprite sizes from the art manifest: each sprite's w and h in reference pixels and its pivot
// (a named corner or edge, a design-space anchor, or explicit px and py; the centre otherwise).
#include "platform/standin/art_manifest_sprites.h"

#include "base/data_file.h"
#include "base/sprite_pivot.h"
#include "platform/common/atomic_file.h"

#include <utility>

namespace nf {

namespace {

SpriteSize readSize(const DataValue& sprite) {
    const SpritePivot pivot = manifestSpritePivot(sprite);
    return SpriteSize{sprite["w"].numberOr(0), sprite["h"].numberOr(0), pivot.x, pivot.y};
}

} // namespace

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
    for (std::size_t i = 1; i <= sheets.listSize(); ++i) {
        const DataValue& list = sheets.at(i)["sprites"];
        for (std::size_t k = 1; k <= list.listSize(); ++k) {
            const DataValue& sprite = list.at(k);
            if (const std::string* key = sprite["key"].string(); key && !key->empty()) {
                sprites.sizes_[*key] = readSize(sprite);
            }
        }
    }
    return Result<ArtManifestSprites>::success(std::move(sprites));
}

SpriteSize ArtManifestSprites::spriteSize(std::string_view, std::string_view key) const {
    const auto it = sizes_.find(key);
    return it == sizes_.end() ? SpriteSize{} : it->second;
}

} // namespace nf
