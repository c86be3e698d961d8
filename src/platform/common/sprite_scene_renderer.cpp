// The scene renderer on the sprite renderer (see sprite_scene_renderer.h).
#include "platform/common/sprite_scene_renderer.h"

#include <algorithm>
#include <cmath>

namespace nf {

namespace {

// A layer tiles the view at most this many times, whatever the zoom.
constexpr int kMaxTiles = 256;
// The title scene shows the ground line this far down the screen.
constexpr double kTitleGroundLine = 0.8;
// The title's scale is the screen height over this, so it shows 320 world units from top to bottom
// on any screen: a height of 640 gives scale 2.
constexpr double kReferenceHeight = 320;

// Rejects NaN and infinities only; zero and negative values pass, so callers that need a positive
// number test for that as well.
bool usable(double v) {
    return std::isfinite(v);
}

// Keeps the transform the caller had across a pass.
class TransformGuard {
public:
    // Restoring in the destructor covers early returns too, such as the one in
    // drawThemeBackground().
    explicit TransformGuard(SpriteRenderer& sprites) : sprites_(sprites), saved_(sprites.transform()) {}
    ~TransformGuard() { sprites_.setTransform(saved_); }
    TransformGuard(const TransformGuard&) = delete;
    TransformGuard& operator=(const TransformGuard&) = delete;

private:
    SpriteRenderer& sprites_;
    DrawTransform saved_;
};

} // namespace

SpriteSceneRenderer::SpriteSceneRenderer(SpriteRenderer& sprites, const DeviceHost& host,
                                         ParticleSystem* particles)
    : sprites_(sprites), host_(host), particles_(particles) {}

// A refused value leaves the last good scale in place, so the passes can divide by it without a
// check.
void SpriteSceneRenderer::setWorldScale(double scale) {
    if (usable(scale) && scale > 0) {
        scale_ = scale;
    }
}

// Both coordinates must be finite or neither is taken, so the view never mixes an old x with a new
// y.
void SpriteSceneRenderer::setViewTopLeft(double x, double y) {
    if (usable(x) && usable(y)) {
        topLeft_ = {x, y};
    }
}

// A theme set by name wins; the level's own theme is used only while none is set.
const std::string& SpriteSceneRenderer::currentTheme() const {
    if (theme_.empty() && level_) {
        return level_->theme;
    }
    return theme_;
}

// A world point p lands at (p + t) * s: with the view's left at 100 and scale 2, world x 150 is
// drawn at 100.
DrawTransform SpriteSceneRenderer::worldTransform(double scale, Point topLeft) const {
    DrawTransform t;
    t.tx = -topLeft.x;
    t.ty = -topLeft.y;
    t.sx = t.sy = scale;
    return t;
}

void SpriteSceneRenderer::drawRows(const std::string& key, SpriteSize size, double factor, double bottom,
                                   bool down, double scale, Point topLeft) {
    const double left = topLeft.x;
    const double right = left + host_.screenWidth() / scale;
    const double viewBottom = topLeft.y + host_.screenHeight() / scale;
    sprites_.setTransform(worldTransform(scale, topLeft));
    // The layer's origin moves with the view by (1 - factor): a factor of 1 is fixed in the world.
    const double origin = left * (1 - factor);
    // Starts at the last tile edge at or left of the view. With left 1000, factor 0.5 and width
    // 300, the origin is 500 and the first tile starts at 800.
    const double firstX = origin + std::floor((left - origin) / size.width) * size.width;
    // A hair wider and taller than the tile, so no seam shows between neighbours at any zoom.
    const double overlap = 1 / scale;
    double top = bottom - size.height;
    // Skips whole rows only: height 100, top -100 and view top 250 move top to 200, the row that
    // crosses the view's edge.
    if (down && top + size.height < topLeft.y) {
        // Rows wholly above the view need not be drawn.
        top += std::floor((topLeft.y - top) / size.height) * size.height;
    }
    int tiles = 0;
    // Without `down` this runs for one row. The tile count is not reset between rows, so the cap
    // holds for the whole layer.
    for (int row = 0; row < kMaxTiles && (row == 0 || down) && top < viewBottom; ++row, top += size.height) {
        for (double x = firstX; x < right && tiles < kMaxTiles; x += size.width, ++tiles) {
            // Only a repeated row is stretched downwards; a single row keeps its bottom edge
            // exactly where the layer puts it.
            sprites_.drawSprite("", key, x, top, SpritePlacement::TopLeft, size.width + overlap,
                                size.height + (down ? overlap : 0));
        }
    }
}

// Works in screen pixels, not world units, because the layer's size depends on the screen as well
// as the zoom.
void SpriteSceneRenderer::drawSky(const std::string& key, SpriteSize size, double factor, double bottom,
                                  double scale, Point topLeft) {
    const double W = host_.screenWidth();
    const double H = host_.screenHeight();
    // The screen y of the layer's bottom edge in the world.
    double base = (bottom - topLeft.y) * scale;
    // A bottom edge at or above the top of the screen leaves nothing to show.
    if (!(base > 0) || !(W > 0) || !(H > 0)) {
        return;
    }
    if (base > H) {
        // Past the screen's lower edge only a share of the movement counts: H 640, base 840 and
        // factor 0.25 give 690.
        base = H + (base - H) * factor;
    }
    // Never smaller than the world, and always tall enough to reach the top of the screen.
    const double layerScale = std::max({scale, H / size.height, base / size.height});
    // For base 690, H 640, scale 1 and an image 320 high, layerScale is 690 / 320, so the tile is
    // 690 tall and its top meets the top of the screen.
    const double tileW = size.width * layerScale;
    const double tileH = size.height * layerScale;
    // Sideways it moves by its factor times the world's movement on screen.
    double x = -std::fmod(topLeft.x * factor * scale, tileW);
    // fmod keeps the sign of its input, so a view left of zero gives a positive x and a gap at the
    // left; one tile back closes it.
    if (x > 0) {
        x -= tileW;
    }
    sprites_.setTransform(DrawTransform{});
    for (int tile = 0; tile < kMaxTiles && x < W; ++tile, x += tileW) {
        sprites_.drawSprite("", key, x, base - tileH, SpritePlacement::TopLeft, tileW + 1, tileH);
    }
}

void SpriteSceneRenderer::drawLayers(std::string_view theme, bool foreground, double scale, Point topLeft) {
    if (!blockTable_ || theme.empty()) {
        return;
    }
    const DataValue& layers = (*blockTable_)["themes"][theme]["bgLayers"];
    for (std::size_t i = 1; i <= layers.listSize(); ++i) {
        const DataValue& layer = layers.at(i);
        const std::string* key = layer.at(1).string();
        if (!key || layer.at(4).boolOr(false) != foreground) {
            continue;
        }
        const SpriteSize size = sprites_.spriteSize("", *key);
        const double factor = layer.at(2).numberOr(1);
        const double bottom = layer.at(3).numberOr(0);
        // A zero width or height would divide by zero, and the tiling loops would not advance.
        if (!(size.width > 0) || !(size.height > 0) || !usable(factor) || !usable(bottom)) {
            continue;
        }
        const std::string fill = layer.at(5).stringOr("");
        if (fill == "sky") {
            drawSky(*key, size, factor, bottom, scale, topLeft);
        } else {
            drawRows(*key, size, factor, bottom, fill == "down", scale, topLeft);
        }
    }
}

void SpriteSceneRenderer::drawBackground() {
    if (!drawing_) {
        return;
    }
    TransformGuard guard(sprites_);
    drawLayers(currentTheme(), false, scale_, topLeft_);
}

void SpriteSceneRenderer::drawForeground() {
    if (!drawing_) {
        return;
    }
    TransformGuard guard(sprites_);
    drawLayers(currentTheme(), true, scale_, topLeft_);
}

// Uses its own scale and view and leaves the level's camera values untouched.
void SpriteSceneRenderer::drawThemeBackground(std::string_view theme) {
    if (!drawing_) {
        return;
    }
    TransformGuard guard(sprites_);
    const double scale = host_.screenHeight() / kReferenceHeight;
    if (!(scale > 0)) {
        return;
    }
    // At height 640 the scale is 2 and the view's top is -256, which puts world y 0 at pixel 512,
    // 0.8 of the way down.
    const Point topLeft{0, -host_.screenHeight() / scale * kTitleGroundLine};
    drawLayers(theme, false, scale, topLeft);
    drawLayers(theme, true, scale, topLeft);
}

// Sets no transform itself, so the world transform must already be current, as drawWorld()
// arranges.
void SpriteSceneRenderer::drawTrails() {
    static const char* const kLarge[] = {"TRAIL_1", "TRAIL_2", "TRAIL_2"};
    static const char* const kSmall[] = {"TRAIL_2", "TRAIL_3", "TRAIL_3"};
    for (std::size_t t = 0; t < trails_.size(); ++t) {
        const std::vector<Point>& points = trails_[t];
        for (std::size_t i = 0; i < points.size(); ++i) {
            sprites_.drawSprite("", i % 2 == 0 ? kLarge[t] : kSmall[t], points[i].x, points[i].y,
                                SpritePlacement::Center);
        }
    }
    for (const Point& puff : puffs_) {
        sprites_.drawSprite("", "TRAIL_PUFF", puff.x, puff.y, SpritePlacement::Center);
    }
}

void SpriteSceneRenderer::drawBodies() {
    if (!level_) {
        return;
    }
    // The pointers lead into the live level table, so the list is rebuilt on each pass before it
    // is read.
    order_.clear();
    for (const auto& [name, object] : level_->world) {
        if (!object.sprite.empty()) {
            order_.push_back(&object);
        }
    }
    // Lower draw orders first; the map's name order keeps ties steady from frame to frame.
    std::stable_sort(order_.begin(), order_.end(),
                     [](const WorldObject* a, const WorldObject* b) { return a->zOrder < b->zOrder; });
    const DrawTransform world = worldTransform(scale_, topLeft_);
    const double toWorld = level_->physicsToWorld;
    for (const WorldObject* object : order_) {
        const double x = object->x * toWorld, y = object->y * toWorld;
        if (!usable(x) || !usable(y)) {
            continue;
        }
        const SpriteSize size = sprites_.spriteSize("", object->sprite);
        // Copies the world transform so that each body changes only the rotation and pivot and
        // inherits nothing from the body before it.
        DrawTransform turned = world;
        turned.rotation = usable(object->angle) ? object->angle : 0;
        turned.pivotX = size.pivotX;
        turned.pivotY = size.pivotY;
        sprites_.setTransform(turned);
        sprites_.drawSprite("", object->sprite, x, y);
    }
}

// Later draws cover earlier ones: trails lie under the bodies and particles on top.
void SpriteSceneRenderer::drawWorld() {
    if (!drawing_) {
        return;
    }
    TransformGuard guard(sprites_);
    sprites_.setTransform(worldTransform(scale_, topLeft_));
    drawTrails();
    drawBodies();
    if (particles_) {
        // drawBodies() leaves the last body's rotation set, and the particles take the current
        // transform as their base, so it is set afresh.
        sprites_.setTransform(worldTransform(scale_, topLeft_));
        particles_->draw();
    }
}

// newTrails() only raises the flag; the next accepted point or puff comes through here and empties
// all three trails and the puffs together.
void SpriteSceneRenderer::startNewSetIfPending() {
    if (!newSetPending_) {
        return;
    }
    newSetPending_ = false;
    for (std::vector<Point>& points : trails_) {
        points.clear();
    }
    puffs_.clear();
}

void SpriteSceneRenderer::clearTrails() {
    newSetPending_ = true;
    startNewSetIfPending();
}

void SpriteSceneRenderer::addTrailPoint(int trail, double x, double y) {
    // Checked before the pending set starts, so a rejected point does not wipe the trails still on
    // screen.
    if (trail < 1 || trail > 3 || !usable(x) || !usable(y)) {
        return;
    }
    startNewSetIfPending();
    std::vector<Point>& points = trails_[static_cast<std::size_t>(trail - 1)];
    if (points.size() >= kMaxTrailPoints) {
        points.erase(points.begin());
    }
    points.push_back({x, y});
}

void SpriteSceneRenderer::addPuff(double x, double y) {
    if (!usable(x) || !usable(y)) {
        return;
    }
    startNewSetIfPending();
    if (puffs_.size() >= kMaxTrailPoints) {
        puffs_.erase(puffs_.begin());
    }
    puffs_.push_back({x, y});
}

// Returns a reference, so an unknown number gets a static empty list that outlives the call.
const std::vector<SpriteSceneRenderer::Point>& SpriteSceneRenderer::trail(int trail) const {
    static const std::vector<Point> kNone;
    return trail >= 1 && trail <= 3 ? trails_[static_cast<std::size_t>(trail - 1)] : kNone;
}

} // namespace nf
