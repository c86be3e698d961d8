// A sprite renderer that draws nothing and measures every sprite 0 x 0: the base of the stand-ins
// that only measure (the art manifest's sizes) and of the test fakes.
#pragma once

#include "platform/sprite_renderer.h"

namespace nf {

class InertSpriteRenderer : public SpriteRenderer {
public:
    bool loadSheet(const std::string&) override { return false; }
    void releaseSheet(const std::string&) override {}
    bool loadComposites(const std::string&) override { return false; }
    SpriteSize spriteSize(std::string_view, std::string_view) const override { return {}; }
    Bounds compositeBounds(std::string_view) const override { return {}; }
    void drawSprite(std::string_view, std::string_view, double, double, SpritePlacement, double, double,
                    double) override {}
    void drawComposite(std::string_view, double, double) override {}
    void setTransform(const DrawTransform& t) override { transform_ = t; }
    void resetTransform() override { transform_ = {}; }
    DrawTransform transform() const override { return transform_; }
    void drawRect(double, double, double, double, double, double, double, double, bool) override {}
    void drawLine(double, double, double, double, double, int, int, int, int) override {}
    void setClip(double, double, double, double) override {}
    void resetClip() override {}
    void setClearColor(int r, int g, int b) override { clear_[0] = r, clear_[1] = g, clear_[2] = b; }
    int clearColor(int channel) const { return clear_[channel]; }

private:
    DrawTransform transform_;
    int clear_[3] = {0, 0, 0};
};

} // namespace nf
