// Contacts and damage: the physics world's two contact callbacks (hit scores, impact and
// material sounds, particles, damage sprites, the contact achievements, the hand-over to the
// specialties and the SkyWarden strike) and the game's own explosions.
#pragma once

#include "base/data_value.h"

#include <optional>
#include <string>
#include <string_view>

namespace nf {

struct Game;

// A contact in which a bird takes part; the bird is `a` whenever only one of the two is a bird.
// `damage` is what the physics world dealt in this contact (0 or more).
void birdCollision(Game& game, const std::string& a, const std::string& b, double force, double damage);
// Any other contact; `damaged` when the contact lowered a strength.
void blockCollision(Game& game, const std::string& a, const std::string& b, double force, bool damaged);

// Nearer than this (physics units) an explosion acts as if from this distance: at the very
// centre it would divide by zero.
inline constexpr double kNearestExplosionDistance = 0.5;

// The explosion of an object whose definition carries `explosionForce`: the sound (a clip, on
// track 1), the two explosion effects, and a push and damage by distance for every other body
// that is not a bird. A body at the centre is pushed straight up. Nothing is removed here.
void makeExplosion(Game& game, std::string_view objectName, const DataValue& definition,
                   std::optional<std::string_view> sound);

// Particles of an effect over a live object: its centre and size in world units, at its angle.
// Nothing happens when the object is gone.
void addParticles(Game& game, std::string_view objectName, std::string_view effect, int count,
                  bool explosion);

} // namespace nf
