// The particle system on the sprite renderer (see sprite_particle_system.h).
#include "platform/common/sprite_particle_system.h"

#include "base/finite.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace nf {

namespace {

// Pieces without a frame animation fade out over this last share of their life.
constexpr double kFadeShare = 0.3;
// Smaller particles are not drawn: the transform would divide by their scale.
constexpr double kSmallestScale = 1e-4;
// Puffs and feathers live a fraction of a second: a 64th of a turn is not seen.
constexpr double kTurnStep = 2 * std::numbers::pi / 64;

// Turns one catalogue record into a typed effect, or nothing when it has no sprite names or no
// positive life. Drawing depends on both: it indexes the sprite list and divides by the life.
std::optional<SpriteParticleSystem::Effect> readEffect(const DataValue& record) {
    SpriteParticleSystem::Effect effect;
    const DataValue& sprites = record["sprites"];
    for (std::size_t i = 1; i <= sprites.listSize(); ++i) {
        if (const std::string* key = sprites.at(i).string()) {
            effect.sprites.push_back(*key);
        }
    }
    effect.lifeTime = finiteNumber(record["lifeTime"]).value_or(0);
    if (effect.sprites.empty() || !(effect.lifeTime > 0)) {
        return std::nullopt;
    }
    effect.lifeTimeAnimation = record["animation"].stringOr("") == "lifeTime";
    effect.sheet = record["sheet"].stringOr("");
    effect.minVel = finiteNumber(record["minVel"]).value_or(0);
    // A missing upper bound falls back to the lower one, so a record that gives only the minimum
    // has a fixed value instead of a range.
    effect.maxVel = finiteNumber(record["maxVel"]).value_or(effect.minVel);
    effect.minAngleVel = finiteNumber(record["minAngleVel"]).value_or(0);
    effect.maxAngleVel = finiteNumber(record["maxAngleVel"]).value_or(effect.minAngleVel);
    effect.minScaleBegin = finiteNumber(record["minScaleBegin"]).value_or(1);
    effect.maxScaleBegin = finiteNumber(record["maxScaleBegin"]).value_or(effect.minScaleBegin);
    // Scales fall back in a chain: a record with only minScaleBegin = 0.5 gets 0.5 for all four
    // values and keeps its size for life.
    effect.minScaleEnd = finiteNumber(record["minScaleEnd"]).value_or(effect.minScaleBegin);
    effect.maxScaleEnd = finiteNumber(record["maxScaleEnd"]).value_or(effect.minScaleEnd);
    effect.gravityX = finiteNumber(record["gravityX"]).value_or(0);
    effect.gravityY = finiteNumber(record["gravityY"]).value_or(0);
    return effect;
}

} // namespace

SpriteParticleSystem::SpriteParticleSystem(SpriteRenderer& sprites, const DataValue& particleTable,
                                           std::uint32_t seed)
    : sprites_(sprites), random_(seed) {
    setCatalogue(particleTable);
}

// Replaces the whole catalogue; without a `particles` table it ends up empty. The random generator
// is not reseeded, so its sequence runs on.
void SpriteParticleSystem::setCatalogue(const DataValue& particleTable) {
    // Live particles point into the effects they were born from.
    particles_.clear();
    effects_.clear();
    if (const DataTable* entries = particleTable["particles"].asTable()) {
        for (const auto& [name, record] : entries->named()) {
            // A rejected record is left out altogether, so knows() denies it and spawn() ignores
            // its name.
            if (std::optional<Effect> effect = readEffect(record)) {
                effects_.emplace(name, std::move(*effect));
            }
        }
    }
}

bool SpriteParticleSystem::knows(std::string_view effect) const {
    return effects_.find(effect) != effects_.end();
}

// An empty or reversed range gives lo without drawing from the generator, since the standard
// distribution requires lo <= hi. Fixed values therefore do not advance the random sequence.
double SpriteParticleSystem::uniform(double lo, double hi) {
    if (!(hi > lo)) {
        return lo;
    }
    return std::uniform_real_distribution<double>(lo, hi)(random_);
}

// With limit 300, start 0.5 and keep 0.25, thinning begins above 150 live. At 225 live, over is
// 0.5 and share is 1 - 0.5 * 0.75 = 0.625, so 10 wanted become 6.
int SpriteParticleSystem::admitted(int wanted) const {
    const int live = count();
    const int room = std::max(0, hardLimit_ - live);
    if (room == 0 || wanted <= 0) {
        return 0;
    }
    const double start = softStart_ * hardLimit_;
    double share = 1;
    // The second test keeps the division below from having a zero divisor when the soft start is
    // 1.
    if (live > start && hardLimit_ > start) {
        const double over = (live - start) / (hardLimit_ - start);
        share = 1 - over * (1 - softKeep_);
    }
    // A thinned spawn still shows something, so a lone puff never vanishes.
    const int kept = std::max(1, static_cast<int>(std::lround(wanted * std::clamp(share, 0.0, 1.0))));
    return std::min(kept, room);
}

void SpriteParticleSystem::spawn(std::string_view name, int wanted, double x, double y, double width,
                                 double height, double angle, bool explosion) {
    const auto found = effects_.find(name);
    if (found == effects_.end() || wanted <= 0 || hardLimit_ <= 0) {
        return;
    }
    // A bad position drops the whole spawn, while a bad size or angle below only falls back to
    // zero.
    if (!std::isfinite(x) || !std::isfinite(y)) {
        return;
    }
    width = std::isfinite(width) ? std::max(0.0, width) : 0;
    height = std::isfinite(height) ? std::max(0.0, height) : 0;
    angle = std::isfinite(angle) ? angle : 0;
    const Effect& effect = found->second;

    int n = wanted;
    if (explosion) {
        // Capping n at the limit first means the erase below can never ask for more particles than
        // are live. With limit 300, 290 live and 20 wanted, the 10 oldest go.
        n = std::min(n, hardLimit_);
        const int over = count() + n - hardLimit_;
        if (over > 0) {
            particles_.erase(particles_.begin(), particles_.begin() + over);
        }
    } else {
        n = admitted(wanted);
    }
    const double c = std::cos(angle), s = std::sin(angle);
    for (int i = 0; i < n; ++i) {
        // The random draws below happen in a fixed order, so moving, adding or removing one
        // changes every later particle for the same seed.
        Particle p;
        p.effect = &effect;
        // Explosions burst from the centre; debris comes from anywhere on the body.
        double ox = 0, oy = 0;
        if (!explosion) {
            ox = uniform(-width / 2, width / 2);
            oy = uniform(-height / 2, height / 2);
        }
        // Turns the offset by the body's angle, so debris fills the rotated rectangle and not its
        // upright one.
        p.x = x + ox * c - oy * s;
        p.y = y + ox * s + oy * c;
        // Both axes draw separately from the same range and the body's angle plays no part. A
        // range without negative values sends every piece towards positive x and y.
        p.vx = uniform(effect.minVel, effect.maxVel);
        p.vy = uniform(effect.minVel, effect.maxVel);
        p.spin = uniform(effect.minAngleVel, effect.maxAngleVel);
        p.angle = explosion ? angle : uniform(0, 2 * std::numbers::pi);
        p.scaleBegin = uniform(effect.minScaleBegin, effect.maxScaleBegin);
        p.scaleEnd = uniform(effect.minScaleEnd, effect.maxScaleEnd);
        p.frame = effect.sprites.size() > 1
                      ? std::uniform_int_distribution<std::size_t>(0, effect.sprites.size() - 1)(random_)
                      : 0;
        particles_.push_back(p);
    }
}

// Gravity changes the speed before the speed moves the particle: from rest, gravity 100 over 0.1 s
// gives speed 10 and a move of 1.
void SpriteParticleSystem::update(double frameTime) {
    if (!std::isfinite(frameTime) || frameTime <= 0) {
        return;
    }
    for (Particle& p : particles_) {
        const Effect& e = *p.effect;
        p.vx += e.gravityX * frameTime;
        p.vy += e.gravityY * frameTime;
        p.x += p.vx * frameTime;
        p.y += p.vy * frameTime;
        p.angle += p.spin * frameTime;
        p.age += frameTime;
    }
    // Erasing keeps the order of the survivors, so the list stays oldest first, as the trimming in
    // spawn() and setLimits() expects.
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.effect->lifeTime; });
}

void SpriteParticleSystem::draw() {
    if (particles_.empty()) {
        return;
    }
    // Read once, because each particle sets its own transform; the caller's is put back at the
    // end.
    const DrawTransform world = sprites_.transform();
    sprites_.beginGroup();
    for (const Particle& p : particles_) {
        const Effect& e = *p.effect;
        const double life = std::clamp(p.age / e.lifeTime, 0.0, 1.0);
        const double scale = p.scaleBegin + (p.scaleEnd - p.scaleBegin) * life;
        if (!(scale > kSmallestScale)) {
            continue;
        }
        std::size_t frame = p.frame;
        if (e.lifeTimeAnimation) {
            // With 4 sprites, life 0.5 shows index 2. Life 1 would give index 4, so the result is
            // held to the last frame.
            frame = std::min(e.sprites.size() - 1, static_cast<std::size_t>(life * e.sprites.size()));
        }
        const std::string& key = e.sprites[frame];
        const SpriteSize size = sprites_.spriteSize(e.sheet, key);
        double alpha = 1;
        if (!e.lifeTimeAnimation) {
            // Full strength until life 0.7, then a linear fade: at 0.85 alpha is 0.15 / 0.3 = 0.5.
            alpha = std::clamp((1 - life) / kFadeShare, 0.0, 1.0);
        }
        // The particle's own scale goes into the transform, so the point is divided by it:
        // (p / k) * (s k) lands where (p + t) * s would.
        DrawTransform own;
        own.sx = world.sx * scale;
        own.sy = world.sy * scale;
        own.rotation = p.angle;
        own.rotationStep = kTurnStep;
        own.pivotX = size.width / 2;
        own.pivotY = size.height / 2;
        sprites_.setTransform(own);
        // For p 100, tx -20, world scale 2 and particle scale 0.5, the point passed is 160 and
        // own.sx is 1, giving screen 160, the same as (100 - 20) * 2.
        sprites_.drawSprite(e.sheet, key, (p.x + world.tx) / scale, (p.y + world.ty) / scale,
                            SpritePlacement::Center, 0, 0, alpha);
    }
    sprites_.endGroup();
    sprites_.setTransform(world);
}

// Uses the same turn step as draw(), so the turns prepared are the ones drawing asks for; change
// both together.
void SpriteParticleSystem::prepare() {
    for (const auto& [name, effect] : effects_) {
        for (const std::string& key : effect.sprites) {
            sprites_.prepareTurns(effect.sheet, key, kTurnStep);
        }
    }
}

// A negative hard limit becomes 0, which stops all spawns; a soft value that is not finite returns
// to its default. Lowering the limit trims the oldest particles at once, without waiting for a
// spawn.
void SpriteParticleSystem::setLimits(int hardLimit, double softLimitLow, double softLimitHigh) {
    hardLimit_ = std::max(0, hardLimit);
    softStart_ = std::isfinite(softLimitLow) ? std::clamp(softLimitLow, 0.0, 1.0) : kDefaultSoftStart;
    softKeep_ = std::isfinite(softLimitHigh) ? std::clamp(softLimitHigh, 0.0, 1.0) : kDefaultSoftKeep;
    if (count() > hardLimit_) {
        particles_.erase(particles_.begin(), particles_.begin() + (count() - hardLimit_));
    }
}

} // namespace nf
