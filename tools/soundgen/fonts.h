// The font descriptions of every font profile, and the TTF faces they use.
#pragma once

#include <array>
#include <string>
#include <utility>
#include <vector>

namespace nf::soundgen {

struct FontSpec {
    std::string name;
    // The face's path under the folder of the system's font packages.
    std::string face;
    // Reference pixels.
    int size;
    std::array<int, 3> color;
    int outline;
    std::array<int, 3> outlineColor;
    // Characters drawn as sprites: character, sprite key.
    std::vector<std::pair<std::string, std::string>> glyphSprites = {};
};

const std::vector<FontSpec>& fontSpecs();
// "480x320" is the shipped profile; the others carry the same descriptions, since sizes are in
// reference pixels.
const std::vector<std::string>& fontProfiles();
std::vector<std::string> fontFaces();
// The face's own file name, which the descriptions name and the asset folder holds.
std::string faceFileName(const std::string& face);
std::vector<std::string> fontNames();

// The text of <NAME>.dat.
std::string fontDescription(const FontSpec& font);

} // namespace nf::soundgen
