// Bird specialties: a press while a launched bird flies sets off what its definition names (a
// speed boost, an explosion, a sound, a split into three, a dropped egg bomb, a turn back), and
// the parts that act later: the bomb bird's fuse, the egg's explosion and the boomerang's flight.
// The level frame calls each at its step; the contacts light fuses, mark eggs and end turns.
#pragma once

#include <string_view>

namespace nf {

struct Game;

// The bomb bird's fuse (seconds) from its first contact.
inline constexpr double kBombFuse = 1.5;

// A press while the flying bird's specialty is available: the press is spent whatever happens,
// also for a bird without a specialty. A bird that is gone does nothing, and a boost or split
// of a bird at rest has no direction and does nothing either.
void activateBirdSpecialty(Game& game);

// Eggs marked by a contact explode and leave the level; an egg that is gone is dropped.
void explodeMarkedEggs(Game& game);

// Burning fuses of the live objects count down; at 0 the bird explodes and leaves the level. A
// bird that went before its fuse burnt down takes its fuse with it.
void updateBombFuses(Game& game, double frameTime);

// Forces on shot boomerang birds: before the press a lift and a spin; after it the turn back
// with its swish once a turn, until the next contact.
void applyBoomerangForces(Game& game, double frameTime);

// Volume of the boomerang's swish for a bird at x (physics units): 1 within the level's extent,
// fading to 0 over 100 units beyond it.
double boomerangSwishVolume(const Game& game, double x);

} // namespace nf
