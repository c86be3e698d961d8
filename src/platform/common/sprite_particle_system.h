// The particle system on the sprite renderer: effects of the particle catalogue spawned over a
// body's rectangle, aged with their speed, spin, growth and gravity, and drawn through the
// drawing transform current at the call (the level's world transform in the world pass).
//
// Caps: a hard limit on live particles and a soft limit of two values (start, keep). Once the
// live count passes start x hard limit, spawns are thinned: the share kept falls linearly from
// all of them to `keep` at the hard limit. Ordinary spawns stop at the hard limit; explosion
// spawns are never thinned and push the oldest particles out to make room.
#pragma once

#include "base/data_value.h"
#include "platform/particle_system.h"
#include "platform/sprite_renderer.h"

#include <cstdint>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace nf {

class SpriteParticleSystem : public ParticleSystem {
public:
    static constexpr int kDefaultHardLimit = 300;
    static constexpr double kDefaultSoftStart = 0.5;
    static constexpr double kDefaultSoftKeep = 0.25;

    // `particleTable` is the particle catalogue as the data loader reads it (effects under
    // `particles`); it is copied into typed effects here. The seed fixes every random draw.
    SpriteParticleSystem(SpriteRenderer& sprites, const DataValue& particleTable, std::uint32_t seed = 1);

    void setCatalogue(const DataValue& particleTable);
    bool knows(std::string_view effect) const;

    void spawn(std::string_view effect, int count, double x, double y, double width, double height,
               double angle, bool explosion) override;
    void update(double frameTime) override;
    void draw() override;
    void prepare() override;
    void setLimits(int hardLimit, double softLimitLow, double softLimitHigh) override;
    int count() const override { return static_cast<int>(particles_.size()); }

    int hardLimit() const { return hardLimit_; }
    double softStart() const { return softStart_; }
    double softKeep() const { return softKeep_; }

    struct Effect {
        std::vector<std::string> sprites;
        bool lifeTimeAnimation = false;
        std::string sheet;
        double minVel = 0, maxVel = 0;
        double minAngleVel = 0, maxAngleVel = 0;
        double minScaleBegin = 1, maxScaleBegin = 1;
        double minScaleEnd = 1, maxScaleEnd = 1;
        double lifeTime = 0;
        double gravityX = 0, gravityY = 0;
    };

    struct Particle {
        const Effect* effect = nullptr;
        double x = 0, y = 0;
        double vx = 0, vy = 0;
        double angle = 0, spin = 0;
        double scaleBegin = 1, scaleEnd = 1;
        double age = 0;
        // The frame shown when the effect has no frame animation.
        std::size_t frame = 0;
    };
    // The live particles, oldest first.
    const std::vector<Particle>& particles() const { return particles_; }

private:
    double uniform(double lo, double hi);
    // How many of `wanted` new particles an ordinary spawn may add now.
    int admitted(int wanted) const;

    SpriteRenderer& sprites_;
    std::map<std::string, Effect, std::less<>> effects_;
    std::vector<Particle> particles_;
    std::mt19937 random_;
    int hardLimit_ = kDefaultHardLimit;
    double softStart_ = kDefaultSoftStart;
    double softKeep_ = kDefaultSoftKeep;
};

} // namespace nf
