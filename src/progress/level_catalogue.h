// The level catalogue: packs in play order, the episode groups, the golden-egg mapping, the group
// totals and the open rule of the Halloween strip, and the per-world and per-episode tables the
// end-of-level rules read.
#pragma once

#include "base/data_value.h"
#include "progress/progress_state.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace nf {

struct Game;
struct MenuState;

struct ScoreAndStars {
    std::int64_t score = 0;
    int stars = 0;
    int maxStars = 0;
};

// Builds `levelOrder`, the episode groups and `goldenEggLevelMapping`, replacing any earlier build.
void buildLevelCatalogue(ProgressState& progress);

// Pack number (1 to 15) of the first pack holding the level; absent before the build or for a
// level no pack holds.
std::optional<int> getLevelPackNumber(const Game& game, std::string_view level);
// Totals of an episode group (a list of level-name lists) over its completed levels; the
// maximum counts 3 stars for every listed level.
ScoreAndStars calculateTotalScoreAndStars(const Game& game, const DataValue& group);
// Listed levels that have an entry in `highscores`, whatever its fields.
int calculateTotalLevelsCompleted(const Game& game, const DataValue& group);
// Every listed level has an entry whose best score is at or above its own gold limit.
bool groupStandsAtGold(const Game& game, const DataValue& group);

// Halloween numbering: level n (1 to 45) of the episode is position k of world w (12 to 14).
inline int halloweenLevelNumber(int world, int positionInWorld) {
    return 15 * (world - 12) + positionInWorld;
}

// What a level is played as: its world, its position there and its number in the episode (the
// menu's `currentWorldNumber`, `currentLevelNumberInTheme` and `currentLevelNumber`), each kept
// from before when absent, and whether it is a golden-egg level. The strip's buttons, `--level`
// and the level checker all take it from here.
struct LevelIdentity {
    std::optional<int> world;
    std::optional<int> positionInWorld;
    std::optional<int> levelNumber;
    bool inExtraWorld = false;
};
// A level of world `world` at `position` in the level catalogue's list of its pack; only the
// Halloween worlds number their levels through the episode.
LevelIdentity worldLevelIdentity(int world, std::optional<int> position);
// A golden-egg level at `entry` of the catalogue's golden-egg list. It keeps the world it was
// started from; the strip's two golden-egg items play at their slot positions 18 and 19.
LevelIdentity goldenEggLevelIdentity(std::optional<int> entry);
void applyLevelIdentity(MenuState& menu, const LevelIdentity& identity);
// The golden-egg slot of a position ("Level18").
std::string goldenEggSlotOf(int positionInWorld);
// The name of Halloween level n; empty when n is out of range or the catalogue is not built.
std::string halloweenLevelName(const Game& game, int levelNumber);
// Open rule of the Halloween strip: n at most `lastOpenLevelLPH`, or the level has an entry.
bool isHalloweenLevelOpen(const Game& game, int levelNumber);

// One episode of the end-of-level rules.
struct EpisodeInfo {
    int firstWorld;
    int lastWorld;
    DataValue ProgressState::*group;
    const char* endPage;
    const char* allGoldPage;
    const char* allGoldFlag;
    const char* goldenEggSlot;
    const char* openLevelField;
    // Its counter of `wardensAvailable`.
    const char* wardenCounter;
    const char* totalDestruction;
    const char* scoreAddict;
    std::int64_t scoreThreshold;
};

// The five episodes in the order the episode achievements test them.
std::span<const EpisodeInfo> episodes();
// The episode of a world (1 to 14); null for any other number, a golden-egg level's -1 included.
const EpisodeInfo* episodeOfWorld(int world);
// The completion flag and achievement of a world (1 to 14); null for any other number.
const char* worldCompletionFlag(int world);
const char* worldAchievement(int world);

} // namespace nf
