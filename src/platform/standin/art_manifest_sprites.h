// Sprite sizes read from the art manifest (tools/assetgen/manifest.tbl) instead of drawn sheets:
// for tools and tests that build levels headless, where body sizes come from sprite sizes but
// nothing is drawn.
#pragma once

#include "base/data_value.h"
#include "base/result.h"
#include "platform/standin/inert_sprite_renderer.h"

#include <map>
#include <string>
#include <string_view>

namespace nf {

class ArtManifestSprites : public InertSpriteRenderer {
public:
    // Reads the manifest's sprites (size and pivot, as the sheets are cut); the message names the
    // file when it is missing or not in the data-file syntax.
    static Result<ArtManifestSprites> load(const std::string& manifestPath);

    // Sizes as the sheets give them, whatever sheet is named; unknown keys measure 0 x 0.
    SpriteSize spriteSize(std::string_view sheet, std::string_view key) const override;
    std::size_t spriteCount() const { return sizes_.size(); }

private:
    std::map<std::string, SpriteSize, std::less<>> sizes_;
};

} // namespace nf
