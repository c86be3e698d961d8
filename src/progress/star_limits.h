// Star limits of a level (the star-limit table's row) and the rules that rate a score with them.
#pragma once

#include <optional>
#include <string_view>

namespace nf {

struct Game;

struct StarLimits {
    std::optional<double> silverScore;
    std::optional<double> goldScore;
    // The SkyWarden score worth 100 percent.
    std::optional<double> wardenScore;
};

// The level's row; absent, with one log line per level and run, when the table has none.
std::optional<StarLimits> starLimitsFor(const Game& game, std::string_view level);

// Stars of a score: 3 at or above gold, 2 at or above silver, 1 above 0, else 0. Without a row
// (or a limit) only the single star can be earned.
int starsForScore(const std::optional<StarLimits>& limits, double score);
// Stars of a won run: as above, but never below 1.
int starsForWonRun(const std::optional<StarLimits>& limits, double score);
bool reachesGold(const std::optional<StarLimits>& limits, double score);

// Whole percent of the level's SkyWarden target, at most 100. A row without a target above 0
// counts 0 percent and logs why.
int skyWardenPercentage(const Game& game, std::string_view level, double score);

} // namespace nf
