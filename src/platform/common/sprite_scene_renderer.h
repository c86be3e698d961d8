// The scene renderer on the sprite renderer, so it draws alike in the window and headless: the
// theme's layers with parallax, every body of the live level table with its sprite turned about
// its pivot in draw order, the shot trails and the particles, all through the level's world
// transform (t = -(view top-left), s = world scale).
//
// A theme's `bgLayers` entry (object catalogue) is a list of layers {sprite, scroll factor,
// bottom y, foreground, fill}: the sprite is tiled across the view and moves sideways with the
// camera by its factor (0 stays with the screen, 1 with the world); its bottom edge lies at world
// y `bottom y`. Layers marked foreground are drawn in the foreground pass, the rest in the
// background pass, in list order. The optional fill makes a layer cover the view at any zoom:
// "down" repeats its row below itself down to the view's bottom edge (the ground under the ground
// strip); "sky" draws the layer at least as tall as the screen, its bottom on the ground line,
// and sinks it more slowly than the world once the ground has left the screen, so no view of the
// camera shows anything above it.
#pragma once

#include "base/data_value.h"
#include "platform/device_host.h"
#include "platform/particle_system.h"
#include "platform/scene_renderer.h"
#include "platform/sprite_renderer.h"
#include "platform/world_state.h"

#include <array>
#include <string>
#include <vector>

namespace nf {

class SpriteSceneRenderer : public SceneRenderer {
public:
    struct Point {
        double x = 0;
        double y = 0;
    };

    // The screen size comes from `host` at every pass; `particles`, when given, are drawn in the
    // world pass with the world transform current.
    SpriteSceneRenderer(SpriteRenderer& sprites, const DeviceHost& host, ParticleSystem* particles = nullptr);

    // The live level table whose bodies the world pass draws; none draws no bodies.
    void setWorldState(const WorldState* level) { level_ = level; }
    // The object catalogue `blockTable`, for the themes' layers; none draws no layers.
    void setCatalogue(const DataValue* blockTable) { blockTable_ = blockTable; }
    // From now on the passes draw nothing and cost nothing (the sprite renderer draws nothing
    // either); trails are still kept.
    void stopDrawing() { drawing_ = false; }

    void setWorldScale(double scale) override;
    void setViewTopLeft(double x, double y) override;
    void setTheme(std::string_view theme) override { theme_ = theme; }
    void drawBackground() override;
    void drawWorld() override;
    void drawForeground() override;
    void drawThemeBackground(std::string_view theme) override;
    void addTrailPoint(int trail, double x, double y) override;
    void addPuff(double x, double y) override;
    // The trails on screen stay until the next shot's first point replaces them.
    void newTrails() override { newSetPending_ = true; }
    void clearTrails() override;

    double worldScale() const { return scale_; }
    Point viewTopLeft() const { return topLeft_; }
    const std::string& theme() const { return theme_; }
    // Trail 1 to 3; an unknown trail is empty.
    const std::vector<Point>& trail(int trail) const;
    const std::vector<Point>& puffs() const { return puffs_; }

    // Points a trail keeps at most; older ones go first.
    static constexpr std::size_t kMaxTrailPoints = 2000;

private:
    DrawTransform worldTransform(double scale, Point topLeft) const;
    void drawLayers(std::string_view theme, bool foreground, double scale, Point topLeft);
    void drawRows(const std::string& key, SpriteSize size, double factor, double bottom, bool down,
                  double scale, Point topLeft);
    void drawSky(const std::string& key, SpriteSize size, double factor, double bottom, double scale,
                 Point topLeft);
    void drawTrails();
    void drawBodies();
    void startNewSetIfPending();
    const std::string& currentTheme() const;

    SpriteRenderer& sprites_;
    const DeviceHost& host_;
    ParticleSystem* particles_ = nullptr;
    const WorldState* level_ = nullptr;
    const DataValue* blockTable_ = nullptr;

    double scale_ = 1;
    Point topLeft_;
    std::string theme_;
    std::array<std::vector<Point>, 3> trails_;
    std::vector<Point> puffs_;
    bool newSetPending_ = false;
    bool drawing_ = true;
    // Reused every frame for the draw order.
    std::vector<const WorldObject*> order_;
};

} // namespace nf
