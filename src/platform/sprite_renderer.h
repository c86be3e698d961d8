// Sprite renderer: sprite sheets, composite sprites, rectangles, lines, clipping and the one
// drawing transform. Sizes are reference pixels (world units at scale 1).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace nf {

struct SpriteSize {
    double width = 0;
    double height = 0;
    double pivotX = 0;
    double pivotY = 0;
};

struct Bounds {
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;
};

// Where a sprite's drawing point sits on it.
enum class SpritePlacement { Pivot, TopLeft, TopRight, BottomLeft, BottomRight, Center, BottomCenter };

struct DrawTransform {
    double tx = 0, ty = 0;
    double sx = 1, sy = 1;
    double rotation = 0;
    // Rotation pivot, in the drawn item's own pixels.
    double pivotX = 0, pivotY = 0;
    // Above 0: the rotation may be rounded to a multiple of this where that draws much faster
    // (short-lived, roundish pictures such as smoke).
    double rotationStep = 0;
};

class SpriteRenderer {
public:
    virtual ~SpriteRenderer() = default;

    // Loading a loaded sheet keeps it once; releasing one not loaded does nothing.
    virtual bool loadSheet(const std::string& path) = 0;
    virtual void releaseSheet(const std::string& path) = 0;
    virtual bool loadComposites(const std::string& path) = 0;
    // Says these sheets are loaded next, so a renderer may read their pictures ahead, together;
    // what loads and what it logs stay as loadSheet makes them.
    virtual void prepareSheets(const std::vector<std::string>& paths) {}

    // The sheet "" searches every loaded sheet. An empty or unknown key measures 0 x 0.
    virtual SpriteSize spriteSize(std::string_view sheet, std::string_view key) const = 0;
    virtual Bounds compositeBounds(std::string_view key) const = 0;

    // Draws a sprite with its chosen point at (x, y); width/height > 0 stretch it.
    virtual void drawSprite(std::string_view sheet, std::string_view key, double x, double y,
                            SpritePlacement placement = SpritePlacement::Pivot, double width = 0,
                            double height = 0, double alpha = 1) = 0;
    virtual void drawComposite(std::string_view key, double x, double y) = 0;
    // Says this sprite is drawn turned by multiples of `rotationStep` (see DrawTransform), so a
    // renderer that turns pictures once per step may turn them now rather than in a frame.
    virtual void prepareTurns(std::string_view sheet, std::string_view key, double rotationStep) {}
    // Between these only this renderer draws on the output, so it may hold draws back and do
    // them together: the picture comes out the same, in the same order.
    virtual void beginGroup() {}
    virtual void endGroup() {}

    // A point p lands at (p + t) * s, turned about the pivot.
    virtual void setTransform(const DrawTransform& transform) = 0;
    virtual void resetTransform() = 0;
    virtual DrawTransform transform() const = 0;

    // Rectangle by inclusive corners, colour and opacity 0..1; outline only when set.
    virtual void drawRect(double x1, double y1, double x2, double y2, double r, double g, double b,
                          double alpha, bool outlineOnly = false) = 0;
    // Line, width in pixels, colour 0-255.
    virtual void drawLine(double x1, double y1, double x2, double y2, double width, int r, int g, int b,
                          int a = 255) = 0;

    virtual void setClip(double x, double y, double width, double height) = 0;
    virtual void resetClip() = 0;

    // Clear colour 0-255, taking effect at once; every frame starts cleared with it.
    virtual void setClearColor(int r, int g, int b) = 0;
};

} // namespace nf
