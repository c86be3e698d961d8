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
    virtual void setLimits(int hardLimit, double softLimitLow, double softLimitHigh) = 0;
    virtual int count() const = 0;
};

} // namespace nf
