// Particle system: named effects of the particle catalogue, aged and drawn every frame.
#pragma once

#include <string_view>

namespace nf {

class ParticleSystem {
public:
    virtual ~ParticleSystem() = default;
    // An effect the catalogue lacks, or "", spawns nothing.
    virtual void spawn(std::string_view effect, int count, double x, double y, double width, double height,
                       double angle, bool explosion) = 0;
    virtual void update(double frameTime) = 0;
    virtual void draw() = 0;
    // Readies ahead what drawing the catalogue's effects takes, so that their first frames cost
    // no more than the rest; for a level as it loads.
    virtual void prepare() {}
    virtual void setLimits(int hardLimit, double softLimitLow, double softLimitHigh) = 0;
    virtual int count() const = 0;
};

} // namespace nf
