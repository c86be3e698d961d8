// SdlFontRenderer: the game's fonts, TTF faces rasterised by SDL2_ttf at the output's density
// (so text is sharp in a scaled window), drawn through the sprite renderer's transform: a text's
// top-left p lands at (p + t) * s, scaled by s. Sizes and measures are reference pixels.
//
// A font description (".dat") names its face, a single file name looked up in the folder above
// the description's profile folder (<assets>/fonts/<face>), then beside it. Its optional
// `glyphSprites` maps single characters to sprite keys: such a character is drawn as that sprite,
// as tall as the font's capitals and sitting on the baseline (the golden egg for "^").
#pragma once

#include "base/names.h"
#include "platform/font_renderer.h"
#include "platform/sprite_renderer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstddef>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace nf {

class SdlFontRenderer : public FontRenderer {
public:
    using Log = std::function<void(std::string_view)>;
    using TransformSource = std::function<DrawTransform()>;

    // Rendered strings kept as textures, least recently drawn dropped first.
    static constexpr std::size_t kTextureCacheSize = 256;

    // `renderer` may be null: fonts then measure (at density 1) and draw nothing. The transform
    // is read at every draw; none means the identity.
    SdlFontRenderer(SDL_Renderer* renderer, TransformSource transform, Log log);
    // Reads the transform of the sprite renderer, which must outlive this one, and draws the
    // glyph sprites with it.
    SdlFontRenderer(SDL_Renderer* renderer, SpriteRenderer& sprites, Log log);
    ~SdlFontRenderer() override;
    SdlFontRenderer(const SdlFontRenderer&) = delete;
    SdlFontRenderer& operator=(const SdlFontRenderer&) = delete;

    // A missing or broken description, or a face that cannot be opened, is logged naming the
    // file; the font is then not loaded (a font loaded before under the name stays).
    bool loadFont(const std::string& path) override;
    // An unknown name keeps the current font; logged once per name, not at all when its load
    // was already reported.
    void setCurrentFont(std::string_view name) override;
    const std::string& currentFont() const { return current_; }
    bool hasFont(std::string_view name) const { return fonts_.find(name) != fonts_.end(); }

    // Lines split at '\n' stack by the leading; the vertical anchor places the whole block,
    // BASELINE the first line's baseline.
    void drawText(std::string_view text, double x, double y, HAnchor h, VAnchor v) override;
    // The widest line, outline included; 0 without a current font.
    double textWidth(std::string_view text) const override;
    double leading() const override;
    double ascent() const override;
    double descent() const override;
    // Breaks at blanks and at '\n'; a word wider than the width stands on a line of its own.
    // Runs of blanks become one; an empty text has no lines.
    WrappedText wrap(std::string_view text, double width) const override;

    // From now on texts are measured but never drawn (nor rasterised).
    void stopDrawing() { drawing_ = false; }

    // Output pixels per logical pixel of the renderer (1 without one).
    double density() const;
    // Where the glyph sprites come from; without one those characters are drawn as text.
    void setGlyphSprites(SpriteRenderer* sprites) { glyphSprites_ = sprites; }
    std::size_t cachedTextureCount() const { return cache_.size(); }

private:
    struct TtfCloser {
        void operator()(TTF_Font* font) const;
    };
    using TtfFont = std::unique_ptr<TTF_Font, TtfCloser>;

    struct Font {
        std::string facePath;
        double size = 0;
        SDL_Color color{255, 255, 255, 255};
        double outline = 0;
        SDL_Color outlineColor{0, 0, 0, 255};
        // Opened at size * openedDensity; `outer` (the outline pass) only with an outline.
        double openedDensity = 0;
        int outlinePixels = 0;
        TtfFont inner;
        TtfFont outer;
        std::map<char, std::string> glyphSprites;
    };
    // A line cut where a glyph sprite stands: text runs and sprites in reading order.
    struct Piece {
        std::string_view text;
        const std::string* sprite = nullptr;
        // Reference pixels.
        double width = 0;
    };
    struct CachedText {
        std::string key;
        SDL_Texture* texture = nullptr;
        int width = 0;
        int height = 0;
    };

    // Opens (or resizes) the font's faces for the density; false when the face cannot be opened.
    bool openAt(Font& font, double density, const std::string& name) const;
    // The current font ready for the renderer's density, or null.
    Font* currentReady() const;
    // Line width in the font's own pixels.
    int pixelWidth(const Font& font, std::string_view line) const;
    std::vector<Piece> pieces(const Font& font, std::string_view line) const;
    // Reference pixels, glyph sprites included.
    double lineWidth(const Font& font, std::string_view line) const;
    // The size a glyph sprite is drawn at; none when its sheet has no such sprite.
    std::optional<SpriteSize> glyphSize(const Font& font, const std::string& sprite) const;
    const CachedText* texture(const Font& font, const std::string& fontName, std::string_view line);
    void dropTextures(std::string_view fontName);
    void logLine(const std::string& line) const;

    SDL_Renderer* renderer_;
    TransformSource transform_;
    SpriteRenderer* glyphSprites_ = nullptr;
    Log log_;
    bool ttfStarted_ = false;
    bool drawing_ = true;
    std::map<std::string, std::unique_ptr<Font>, NameOrder> fonts_;
    std::string current_;
    // The current font and the one before, held so that the HUD's switching between two fonts
    // every frame looks neither up.
    Font* currentFont_ = nullptr;
    std::string previous_;
    Font* previousFont_ = nullptr;
    std::set<std::string, std::less<>> reportedNames_;
    std::list<CachedText> cache_;
    std::unordered_map<std::string, std::list<CachedText>::iterator> cacheIndex_;
};

} // namespace nf
