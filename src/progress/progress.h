// Progress as the other subsystems use it: the saved records, the level catalogue and totals,
// star limits, golden eggs, achievements and leaderboards, and the play-time fold.
#pragma once

#include "progress/achievements.h"
#include "progress/golden_eggs.h"
#include "progress/leaderboards.h"
#include "progress/level_catalogue.h"
#include "progress/saved_records.h"
#include "progress/star_limits.h"

namespace nf {

struct Game;

// Folds the unbanked play time into `playtime` of the settings: the first fold stores a number,
// every later one the rounded total as decimal text.
void calculatePlaytime(Game& game);

} // namespace nf
