// The game's one random generator: every random choice (audio-group picks, idle animations,
// menu decoration) draws from it, so a fixed seed replays a run.
#pragma once

#include <cstdint>
#include <random>

namespace nf {

struct Game;

struct RandomState {
    std::mt19937 engine{0};
};

void seedRandom(Game& game, std::uint32_t seed);
// A whole number from lo to hi, both included; lo when hi < lo.
int randomInt(Game& game, int lo, int hi);

} // namespace nf
