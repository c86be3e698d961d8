// Star limits and their rating rules.
#include "progress/star_limits.h"

#include "frame/game.h"
#include "progress/saved_records.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace nf {

std::optional<StarLimits> starLimitsFor(const Game& game, std::string_view level) {
    const DataValue& row = game.data.starTable[level];
    if (!row.isTable()) {
        // insert() reports true only for a level not seen before, which limits the log to one line
        // each. The set is mutable, so this works on a const Game.
        if (game.progress.missingStarRowsLogged.insert(std::string(level)).second) {
            game.log("starLimits: no row for " + std::string(level) + "; only one star can be earned");
        }
        return std::nullopt;
    }
    // Each limit is read by itself, so a row lacking one disables only the rule that uses it.
    return StarLimits{readNumber(row["silverScore"]), readNumber(row["goldScore"]),
                      readNumber(row["wardenScore"])};
}

int starsForScore(const std::optional<StarLimits>& limits, double score) {
    // Gold is tested first. With silver at 34000 and gold at 37000, 36000 gives 2 stars and 37000
    // gives 3.
    if (limits && limits->goldScore && score >= *limits->goldScore) {
        return 3;
    }
    if (limits && limits->silverScore && score >= *limits->silverScore) {
        return 2;
    }
    return score > 0 ? 1 : 0;
}

int starsForWonRun(const std::optional<StarLimits>& limits, double score) {
    return std::max(1, starsForScore(limits, score));
}

bool reachesGold(const std::optional<StarLimits>& limits, double score) {
    return limits && limits->goldScore && score >= *limits->goldScore;
}

int skyWardenPercentage(const Game& game, std::string_view level, double score) {
    const std::optional<StarLimits> limits = starLimitsFor(game, level);
    const std::optional<double> target = limits ? limits->wardenScore : std::nullopt;
    // Written as a negated comparison so that NaN is turned away too.
    if (!target || !(*target > 0)) {
        game.log("skyWardenScore: no SkyWarden target for " + std::string(level) + "; counted 0%");
        return 0;
    }
    // Multiplied first, so a whole score on its percentage boundary stays exact.
    const double percent = std::floor(score * 100 / *target);
    // Must come before the cast, which is undefined for values an int can't hold. 36999 of 37000
    // gives 99, and anything above the target is capped at 100.
    if (!std::isfinite(percent) || percent <= 0) {
        return 0;
    }
    return static_cast<int>(std::min(percent, 100.0));
}

} // namespace nf
