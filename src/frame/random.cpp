// The shared random generator.
#include "frame/random.h"

#include "frame/game.h"

namespace nf {

void seedRandom(Game& game, std::uint32_t seed) {
    game.random.engine.seed(seed);
}

int randomInt(Game& game, int lo, int hi) {
    if (hi <= lo) {
        return lo;
    }
    // Scaling a 32-bit draw gives the same numbers with every standard library, unlike
    // std::uniform_int_distribution; the bias is below one in a hundred million for our ranges.
    const std::uint64_t span = static_cast<std::uint64_t>(hi) - static_cast<std::uint64_t>(lo) + 1;
    const std::uint64_t draw = game.random.engine();
    return lo + static_cast<int>((draw * span) >> 32);
}

} // namespace nf
