// The font descriptions. Sizes are picked to read well on the 480x320 reference screen; light
// text carries a dark night-purple outline so it stands out over skies and panels alike. Titles
// and score numbers use a bubbly display face; running text stays in DejaVu.
#include "fonts.h"

#include <algorithm>

#include "base/data_file.h"

namespace nf::soundgen {

namespace {

// Faces, under the folder of Debian's font packages.
constexpr const char* kSans = "truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kSansBold = "truetype/dejavu/DejaVuSans-Bold.ttf";
constexpr const char* kDisplay = "opentype/cherrybomb/CherryBomb-Regular.otf";

constexpr std::array<int, 3> kWhite = {255, 255, 255};
constexpr std::array<int, 3> kNight = {24, 16, 40};
constexpr std::array<int, 3> kLantern = {255, 232, 190};
constexpr std::array<int, 3> kPumpkin = {255, 176, 48};
constexpr std::array<int, 3> kEmber = {48, 20, 8};
constexpr std::array<int, 3> kBlack = {0, 0, 0};

DataValue colour(const std::array<int, 3>& rgb) {
    DataValue list = DataValue::table();
    for (int c : rgb) {
        list.push(c);
    }
    return list;
}

} // namespace

const std::vector<FontSpec>& fontSpecs() {
    static const std::vector<FontSpec> fonts = {
        {"FONT_BASIC", kSansBold, 12, kWhite, 1, kNight},
        // Its "^" is the golden-egg levels' label on the result panels: a small golden egg.
        {"FONT_MENU", kSansBold, 16, kLantern, 2, kNight, {{"^", "GLYPH_GOLDEN_EGG"}}},
        // Also the floating scores, drawn much smaller than this: a heavy outline keeps the ones
        // that pile up on a big hit apart.
        {"FONT_SCORE", kDisplay, 20, kWhite, 3, kNight},
        {"FONT_BIG_NUMBERS", kDisplay, 28, kPumpkin, 2, kEmber},
        {"FONT_LS_SMALL", kSansBold, 9, kWhite, 1, kNight},
        {"FONT_GAMECENTER_BASIC", kSans, 11, kWhite, 1, kBlack},
        {"FONT_GAMECENTER_NUMBERS", kSansBold, 14, kWhite, 1, kBlack},
    };
    return fonts;
}

const std::vector<std::string>& fontProfiles() {
    static const std::vector<std::string> profiles = {"480x320", "1024x768", "864x480", "640x360"};
    return profiles;
}

std::vector<std::string> fontFaces() {
    std::vector<std::string> faces;
    for (const FontSpec& font : fontSpecs()) {
        if (std::find(faces.begin(), faces.end(), font.face) == faces.end()) {
            faces.push_back(font.face);
        }
    }
    return faces;
}

std::vector<std::string> fontNames() {
    std::vector<std::string> names;
    for (const FontSpec& font : fontSpecs()) {
        names.push_back(font.name);
    }
    return names;
}

std::string faceFileName(const std::string& face) {
    const std::size_t slash = face.rfind('/');
    return slash == std::string::npos ? face : face.substr(slash + 1);
}

std::string fontDescription(const FontSpec& font) {
    DataValue top = DataValue::table();
    top.set("face", faceFileName(font.face));
    top.set("size", font.size);
    top.set("color", colour(font.color));
    top.set("outline", font.outline);
    top.set("outlineColor", colour(font.outlineColor));
    if (!font.glyphSprites.empty()) {
        DataValue glyphs = DataValue::table();
        for (const auto& [character, sprite] : font.glyphSprites) {
            glyphs.set(character, sprite);
        }
        top.set("glyphSprites", std::move(glyphs));
    }
    // Every value above is one the writer carries, so this cannot fail.
    return *writeDataFile(top, saveFileOptions()).value;
}

} // namespace nf::soundgen
