// The manifest's pivot rule.
#include "base/sprite_pivot.h"

#include <array>
#include <utility>

namespace nf {

namespace {

struct NamedPivot {
    std::string_view name;
    double fx;
    double fy;
};

// Fractions of the sprite's size.
constexpr std::array<NamedPivot, 9> kNamedPivots{{
    {"center", 0.5, 0.5},
    {"topleft", 0, 0},
    {"top", 0.5, 0},
    {"topright", 1, 0},
    {"left", 0, 0.5},
    {"right", 1, 0.5},
    {"bottomleft", 0, 1},
    {"bottom", 0.5, 1},
    {"bottomright", 1, 1},
}};

} // namespace

SpritePivot manifestSpritePivot(const DataValue& sprite) {
    SpritePivot pivot;
    double fx = 0.5, fy = 0.5;
    if (const std::string* name = sprite["pivot"].string()) {
        pivot.knownName = false;
        for (const NamedPivot& named : kNamedPivots) {
            if (named.name == *name) {
                fx = named.fx;
                fy = named.fy;
                pivot.knownName = true;
            }
        }
    }
    pivot.x = sprite["w"].numberOr(0) * fx;
    pivot.y = sprite["h"].numberOr(0) * fy;
    if (sprite.has("ax")) {
        pivot.x = sprite["ax"].numberOr(0) - sprite["ox"].numberOr(0);
    }
    if (sprite.has("ay")) {
        pivot.y = sprite["ay"].numberOr(0) - sprite["oy"].numberOr(0);
    }
    if (sprite.has("px")) {
        pivot.x = sprite["px"].numberOr(0);
    }
    if (sprite.has("py")) {
        pivot.y = sprite["py"].numberOr(0);
    }
    return pivot;
}

} // namespace nf
