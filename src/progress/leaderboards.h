// Leaderboards of the Halloween episode (its total and one per world) and the game-service hooks.
#pragma once

#include <string_view>

namespace nf {

struct Game;

// Posts every Halloween total above 0: the episode's, then worlds 1 to 3.
void postTotalHighScores(Game& game);
// Posts one score under a board key of the id map, with a log line; a key without an id is
// logged and skipped.
void postLevelHighScore(Game& game, std::string_view boardKey, double score, bool flag);
// After a new best score: marks the level's world board and the episode board as not posted.
void setPostedStatus(Game& game, std::string_view level);

// The game service became available or unavailable.
void enableGameCenter(Game& game);
void disableGameCenter(Game& game);

} // namespace nf
