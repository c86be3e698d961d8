// Achievements: the report queue (names the id map lacks are dropped at its door), the catch-up
// pass that queues again everything the saved progress has earned, the episode tests of a won
// level and the notice the game service asks for.
#pragma once

#include <string_view>

namespace nf {

struct Game;

// Queues an achievement the id map knows, unless one with its id is queued; at the head when
// front is set.
void addToAchievementUnlockQueue(Game& game, std::string_view name, bool front = false);
// The catch-up pass, run whenever the title screen is prepared. Folds the play time first.
void checkForAchievements(Game& game);
// Total Destruction and Score Addict of the five episodes, in episode order.
void queueEpisodeAchievements(Game& game);
// Game-service callback: opens the achievement notice when the service has one to show.
void showAchievementPopUp(Game& game);

} // namespace nf
