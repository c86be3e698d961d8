// Achievements: the report queue (names the id map lacks are dropped at its door), the catch-up
// pass that queues again everything the saved progress has earned, the episode tests of a won
// level and the notice the game service asks for.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace nf {

struct Game;
class SettingsView;

// An achievement earned by a count of the statistics: destruction queues it the moment the count
// is reached, the catch-up pass whenever the count stands at or above it.
struct CountAchievement {
    // The settings counter; empty for the wood, light and rock block counters added up.
    const char* counter;
    std::int64_t count;
    const char* name;
};
// Wood, light and rock blocks, pigs and pumpkins, in the order the catch-up pass queues them.
std::span<const CountAchievement> counterAchievements();
// Of the three block counters added up, the smaller count first.
std::span<const CountAchievement> blockTotalAchievements();
std::int64_t blocksDestroyed(const SettingsView& settings);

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
