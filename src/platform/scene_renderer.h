// Scene renderer: the level picture in three passes, and the shot trails.
#pragma once

#include <string_view>

namespace nf {

class SceneRenderer {
public:
    virtual ~SceneRenderer() = default;
    virtual void setWorldScale(double scale) = 0;
    virtual void setViewTopLeft(double x, double y) = 0;
    virtual void setTheme(std::string_view theme) = 0;
    virtual void drawBackground() = 0;
    virtual void drawWorld() = 0;
    virtual void drawForeground() = 0;
    virtual void drawThemeBackground(std::string_view theme) = 0;
    // Trails 1 to 3, points in world units.
    virtual void addTrailPoint(int trail, double x, double y) = 0;
    virtual void addPuff(double x, double y) = 0;
    virtual void newTrails() = 0;
    // Drops every trail and puff at once (a level load), unlike newTrails.
    virtual void clearTrails() = 0;
};

} // namespace nf
