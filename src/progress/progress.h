// Progress operations the frame needs: the play-time bank, the achievement queue and the
// leaderboard totals.
#pragma once

#include "frame/data_value.h"

#include <string_view>

namespace nf {

struct Game;

struct ScoreAndStars {
    double score = 0;
    int stars = 0;
    int maxStars = 0;
};

// Adds the unbanked play time to the saved total; from the second banking on it is a text.
void calculatePlaytime(Game& game);
// Queues an achievement the id map knows, once; at the head when front is set.
void addToAchievementUnlockQueue(Game& game, std::string_view name, bool front = false);
// Totals of an episode group (a list of level-name lists) over its completed levels.
ScoreAndStars calculateTotalScoreAndStars(const Game& game, const DataValue& group);
void postTotalHighScores(Game& game);

} // namespace nf
