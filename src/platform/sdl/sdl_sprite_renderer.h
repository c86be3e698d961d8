// SdlSpriteRenderer: the SpriteRenderer on an SDL_Renderer, for the window and for headless
// runs (a software renderer on a surface). The game draws in logical pixels; the renderer's
// logical size maps them to the output, so shapes are rasterised at the output's density.
//
// The drawing transform: an item's own pixels are measured from its top-left (a rectangle's
// smaller corner, a line's smaller coordinates, a sprite's placed top-left). A point p is first
// turned by `rotation` about (top-left + pivot), then lands at (p + t) * s. Line widths and
// outlines are logical pixels, whatever the scale. Clip rectangles are logical pixels, untransformed.
#pragma once

#include "platform/sdl/sprite_sheets.h"
#include "platform/sprite_renderer.h"

#include <SDL.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

namespace nf {

class SdlSpriteRenderer : public SpriteRenderer {
public:
    // One sprite of a sheet: where it sits on the sheet's texture (texture pixels, which may be a
    // multiple of reference pixels) and its size and pivot in reference pixels.
    struct SpriteFrame {
        SDL_Rect source{};
        SpriteSize size;
    };

    // Sheet files are read through SpriteSheets; its problems go to the log.
    explicit SdlSpriteRenderer(SDL_Renderer* renderer, SpriteSheets::Log log = {});
    ~SdlSpriteRenderer() override;
    SdlSpriteRenderer(const SdlSpriteRenderer&) = delete;
    SdlSpriteRenderer& operator=(const SdlSpriteRenderer&) = delete;

    // From now on nothing is drawn, and sheets loaded later keep their sizes without a picture:
    // for headless runs that never look at the picture (drawing is most of a frame's time).
    void stopDrawing();
    bool drawing() const { return drawing_; }

    // Starts a frame: the logical screen cleared with the clear colour, black bars around it.
    void beginFrame();

    // A sheet's name: its file name without folders and ".dat".
    static std::string sheetName(std::string_view path);
    // Adds a sheet, replacing one of the same name; the renderer owns the texture from now on.
    void addSheet(const std::string& name, SDL_Texture* texture,
                  std::vector<std::pair<std::string, SpriteFrame>> frames);

    bool loadSheet(const std::string& path) override;
    void releaseSheet(const std::string& path) override;
    bool loadComposites(const std::string& path) override;
    void prepareSheets(const std::vector<std::string>& paths) override { files_.prefetch(paths); }

    SpriteSize spriteSize(std::string_view sheet, std::string_view key) const override;
    Bounds compositeBounds(std::string_view key) const override;

    void drawSprite(std::string_view sheet, std::string_view key, double x, double y,
                    SpritePlacement placement = SpritePlacement::Pivot, double width = 0, double height = 0,
                    double alpha = 1) override;
    void drawComposite(std::string_view key, double x, double y) override;
    // Big turned puffs of a group are blended on one copy of the output, written back once.
    void beginGroup() override;
    void endGroup() override;
    // The software renderer turns every step of the sprite now.
    void prepareTurns(std::string_view sheet, std::string_view key, double rotationStep) override;

    void setTransform(const DrawTransform& transform) override { transform_ = transform; }
    void resetTransform() override { transform_ = {}; }
    DrawTransform transform() const override { return transform_; }

    void drawRect(double x1, double y1, double x2, double y2, double r, double g, double b, double alpha,
                  bool outlineOnly = false) override;
    void drawLine(double x1, double y1, double x2, double y2, double width, int r, int g, int b,
                  int a = 255) override;

    void setClip(double x, double y, double width, double height) override;
    void resetClip() override;

    void setClearColor(int r, int g, int b) override;

private:
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view key) const noexcept {
            return std::hash<std::string_view>{}(key);
        }
    };
    struct Sheet {
        std::string name;
        SDL_Texture* texture = nullptr;
        int textureWidth = 0;
        int textureHeight = 0;
        std::unordered_map<std::string, SpriteFrame, KeyHash, std::equal_to<>> frames;
    };

    // A sprite ready to draw, from the loaded sheet files or the added sheets.
    struct Found {
        SDL_Texture* texture = nullptr;
        SDL_Rect source{};
        SpriteSize size;
    };
    // The sheet "" searches every sheet in load order, loaded files first.
    std::optional<Found> find(std::string_view sheet, std::string_view key) const;
    SDL_FPoint toOutput(double x, double y, double originX, double originY) const;
    void drawPolygon(const SDL_FPoint* corners, int count, SDL_Color colour);
    void drawTexturedQuad(const SDL_FPoint corners[4], const SDL_FPoint uv[4], SDL_Color colour,
                          SDL_Texture* texture);
    void drawRing(const SDL_FPoint outer[4], const SDL_FPoint inner[4], SDL_Color colour);
    // A rectangle with sides along the axes, by two opposite corners in output coordinates.
    void drawUprightRect(SDL_FPoint a, SDL_FPoint b, SDL_Color colour, bool outlineOnly);
    void useColour(SDL_Color colour);
    // The software renderer rasterises a turned picture pixel by pixel through its triangles:
    // a picture whose turn may be rounded is turned once per step at its own size and then
    // drawn upright, which takes the fast scaled copy. False when it cannot be drawn so.
    bool drawTurned(const Found& found, double left, double top, double w, double h, double alpha);
    // The steps of a whole turn a rotation step makes, 0 when it is not turned once per step.
    static int turnSteps(double rotationStep);
    struct Turned;
    Turned* turnedPicture(const Found& found, int step, int steps);
    // The whole turned picture, or only its kept part, as a texture for SDL's own drawing,
    // made when first asked for.
    SDL_Texture* turnedTexture(Turned& turned, bool whole);
    // A big picture is stretched into a scratch texture and then blended unscaled: SDL's
    // scaled blend makes a temporary picture of the whole target every time, and its
    // faded blend is many times slower than its plain one.
    void drawStretched(Turned& turned, const SDL_FRect& target, Uint8 alpha);
    // The same stretch and blend worked out here, straight onto the output's pixels, for the
    // part of `to` (output pixels) that shows: a fraction of SDL's cost, to the same pixel.
    // False when it cannot be done so (a scaled output, textures scaled to the nearest pixel).
    bool blendStretched(const Turned& turned, const SDL_Rect& to);
    // A small draw of the whole turned picture at `to` (output pixels), faded by `opacity`,
    // blended as SDL's scaled copy of its texture would blend it; false when SDL is to draw it.
    bool blendWhole(Turned& turned, const SDL_Rect& to, Uint8 opacity);
    // Whether the blends done here can stand in for SDL's: with AVX2, onto output pixels one to
    // one.
    bool blendsHere() const;
    // The part `area` (held) of SDL's linear stretch of a w x h picture to `to`, blended as SDL
    // blends it; the turned picture's kept part lies at `keptAt` in the picture.
    void blendScaled(const Uint32* pixels, int w, int h, const Turned& turned, SDL_Point keptAt, const SDL_Rect& to,
                     const SDL_Rect& area, Uint8 opacity);
    // A big translucent rectangle blended on the held output as SDL's software fill would blend
    // it, eight pixels at a time; false when SDL is to fill it.
    bool blendFill(const SDL_FRect& area, SDL_Color colour);
    // For the blends done here: the part of `target` (output pixels) that a draw may change, the
    // viewport within the clip, held as `shown`. Cannot when it cannot be held so (a viewport
    // away from the output's corner; SDL is to draw), Nothing when no part of it shows.
    enum class Shown { Held, Nothing, Cannot };
    Shown holdShown(const SDL_Rect& target, SDL_Rect& shown);
    // The held output pixel at (x, y), output pixels.
    Uint32* heldAt(int x, int y) const;
    struct Tap;
    // Output pixel i of SDL's linear stretch of `sourceSize` pixels to `outputSize`, worked out
    // as SDL does, so that any part of a stretched picture comes out as that part of the whole.
    static Tap linearTap(int sourceSize, int outputSize, int i);
    // The output's pixels of `area` (output pixels) held for blending, with what is held already;
    // written back before anything else draws, and after each draw outside a group.
    bool hold(const SDL_Rect& area);
    void releaseHeld();
    SDL_Texture* scratch(SDL_Texture*& texture, int width, int height,
                         SDL_TextureAccess access = SDL_TEXTUREACCESS_TARGET);
    // The turned pictures of one sheet texture, or of all when null.
    void forgetTurned(SDL_Texture* sheet = nullptr);
    // Those of one sheet texture; nothing for none.
    void forgetTurnedOf(SDL_Texture* sheet);

    SDL_Renderer* renderer_;
    SpriteSheets files_;
    std::vector<Sheet> sheets_;
    DrawTransform transform_;
    SDL_Color clear_{0, 0, 0, 255};
    // SDL turns clipping off for an empty rectangle, so an empty clip is kept here instead.
    bool clipEmpty_ = false;
    bool software_ = false;
    bool linearScaling_ = false;
    bool drawing_ = true;
    // Kept between shapes so drawing one allocates nothing.
    std::vector<SDL_Vertex> polygonVertices_;
    std::vector<int> polygonIndices_;
    std::vector<SDL_FPoint> polygonPiece_;
    struct Turned {
        // The whole turned picture's size.
        int width = 0, height = 0;
        // Only the part that is not fully transparent, one clear pixel around it: its pixels,
        // and each of its rows' first and last column that is not fully transparent (first >
        // last when none is). No pixels when nothing shows.
        SDL_Rect kept{};
        std::vector<Uint32> pixels;
        std::vector<std::pair<int, int>> shown;
        // Made from the pixels for SDL's own drawing: the whole picture for small draws, drawn
        // as it always was, to the pixel; the kept part for big draws SDL blends.
        SDL_Texture* whole = nullptr;
        SDL_Texture* texture = nullptr;
        // The whole picture's pixels, clear outside the kept part, for small draws blended
        // here; made when first drawn so.
        std::vector<Uint32> wholePixels;
    };
    // Where an output pixel of SDL's linear stretch samples along one axis: source pixels
    // `index` and `index + 1`, the second by `weight` 128ths.
    struct Tap {
        int index = 0;
        int weight = 0;
    };
    // By sheet texture, source rectangle and step; emptied whenever a sheet comes or goes.
    // Hashed: an explosion looks up a thousand pieces a frame, and a tree of every piece's every
    // step is a cache miss a level.
    using TurnedKey = std::tuple<SDL_Texture*, int, int, int, int, int>;
    struct TurnedKeyHash {
        std::size_t operator()(const TurnedKey& key) const;
    };
    std::unordered_map<TurnedKey, Turned, TurnedKeyHash> turned_;
    SDL_Texture* stretchScratch_ = nullptr;
    SDL_Texture* fadeScratch_ = nullptr;
    SDL_Texture* blendScratch_ = nullptr;
    SDL_Texture* turnScratch_ = nullptr;
    struct Held {
        SDL_Rect area{};
        void* pixels = nullptr;
        int pitch = 0;
    };
    Held held_;
    bool grouping_ = false;
    std::vector<Uint32> turnPixels_;
    // Kept between draws so a stretched blend allocates nothing.
    std::vector<int> columnIndex_;
    std::vector<Sint16> columnWeights_;
    std::vector<Sint16> rowPairs_;
};

} // namespace nf
