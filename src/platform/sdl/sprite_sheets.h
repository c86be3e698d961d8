// SpriteSheets: the sprite sheets (an index ".dat" and its PNG) and composite sprite sets the
// sprite renderer draws from. A sheet is named by its index's file name without ".dat"; sizes and
// pivots are reference pixels, whatever density the picture was drawn at.
#pragma once

#include "platform/sprite_renderer.h"

#include <SDL.h>

#include <functional>
#include <future>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace nf {

// One sprite: where it sits on its sheet's texture (picture pixels) and its size and pivot in
// reference pixels (picture pixels / the sheet's density).
struct SheetSprite {
    SDL_Texture* texture = nullptr;
    SDL_Rect source{};
    SpriteSize size;
};

// A composite part: a sprite key, looked up in every loaded sheet, with its pivot placed at
// (x, y) reference pixels from the composite's origin.
struct CompositeSpritePart {
    std::string sprite;
    double x = 0;
    double y = 0;
};

class SpriteSheets {
public:
    using Log = std::function<void(std::string_view)>;

    // Textures are made for `renderer`; with none, sheets keep their sizes only (texture null).
    SpriteSheets(SDL_Renderer* renderer, Log log);
    ~SpriteSheets();
    SpriteSheets(const SpriteSheets&) = delete;
    SpriteSheets& operator=(const SpriteSheets&) = delete;

    // From now on sheets are loaded without decoding their pictures (only the size is read from
    // the PNG header): sprites keep their sizes and pivots, with no texture to draw.
    void keepSizesOnly() { sizesOnly_ = true; }

    // A sheet's (or composite set's) name: its file name without folders and ".dat".
    static std::string sheetName(std::string_view path);

    // Loading a loaded sheet keeps it once (true). A missing or broken index or picture is
    // logged once, naming the file, and loads nothing (false).
    bool loadSheet(const std::string& path);
    // Starts decoding the pictures of these sheets on worker threads, for loadSheet to take up;
    // what loads and what is logged stay the same. Nothing to do when only sizes are kept.
    void prefetch(const std::vector<std::string>& paths);
    // Releasing a sheet that is not loaded does nothing. Sprites found in it are gone.
    void releaseSheet(const std::string& path);
    // The loaded sheet's texture; null for a sheet not loaded or loaded for its sizes only.
    SDL_Texture* texture(std::string_view sheet) const;
    bool isLoaded(std::string_view sheet) const;
    // Loaded sheet names in load order.
    std::vector<std::string> sheetNames() const;

    // Composite sets are kept for the whole run; a composite named in two sets is the first's.
    bool loadComposites(const std::string& path);

    // The sprite, or null for an empty or unknown key. The sheet "" searches every loaded sheet
    // in load order. The pointer is good until the next load or release.
    const SheetSprite* find(std::string_view sheet, std::string_view key) const;
    // 0 x 0 for an empty or unknown key.
    SpriteSize spriteSize(std::string_view sheet, std::string_view key) const;

    // The parts of a composite in drawing order, or null.
    const std::vector<CompositeSpritePart>* composite(std::string_view key) const;
    // The union of the parts' boxes around the composite's origin; parts whose sprite is not
    // loaded take no room; an unknown composite has empty bounds at 0.
    Bounds compositeBounds(std::string_view key) const;

private:
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view key) const noexcept {
            return std::hash<std::string_view>{}(key);
        }
    };
    template <typename T> using ByName = std::unordered_map<std::string, T, KeyHash, std::equal_to<>>;

    struct Sheet {
        std::string name;
        SDL_Texture* texture = nullptr;
        ByName<SheetSprite> sprites;
    };

    // A picture decoded ahead: the surface, or why there is none.
    struct Decoded {
        SDL_Surface* picture = nullptr;
        std::string error;
    };

    void logLine(const std::string& line) const;
    // A picture prefetched, else decoded now.
    Decoded decode(const std::string& picturePath);
    // In `format` when it is not 0, so that making the texture is a plain copy.
    static Decoded decodeNow(const std::string& picturePath, Uint32 format);
    // The renderer's own format for pictures with alpha, 0 when there is no renderer.
    Uint32 textureFormat() const;
    // The lookups below, made again whenever a sheet comes or goes, so that a frame's many
    // lookups never walk the sheets.
    void reindex();

    SDL_Renderer* renderer_;
    Log log_;
    bool sizesOnly_ = false;
    // By picture path, until loadSheet takes them.
    std::map<std::string, std::future<Decoded>> prefetched_;
    std::vector<std::unique_ptr<Sheet>> sheets_;
    // Sheet name -> its sprites by key; key -> the sprite of the first sheet in load order that has it.
    ByName<const Sheet*> sheetIndex_;
    ByName<const SheetSprite*> spriteIndex_;
    std::vector<std::string> compositeSets_;
    std::map<std::string, std::vector<CompositeSpritePart>, std::less<>> composites_;
};

} // namespace nf
