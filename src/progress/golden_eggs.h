// Golden-egg slots ("Level1" to "Level19"): found (0), started (1) and starred (2) states in
// `openGoldenEggLevels`, the discovery and star awards with their saves and rewards, and the counts.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace nf {

struct Game;

// The level or bonus screen a slot holds; empty for a slot the mapping lacks.
std::string goldenEggContent(const Game& game, std::string_view slot);

// Discovery of a slot: only when it is not yet found. Creates the content's highscore entry
// only when it has none, writes both records, asks for the reward popup one frame late.
void goldenEggAchieved(Game& game, std::string_view slot, bool pumpkin);

struct GoldenEggStarAward {
    // The star had been collected before (the popup shows the collected picture, no clip).
    bool alreadyCollected = false;
};
// A bonus screen awards its slot's star: state 2 whatever it was, the content completed, both
// records written, the analytics event. Absent, after a log line, for a slot the mapping lacks.
// The star popup itself is requested by the caller from the result.
std::optional<GoldenEggStarAward> goldenEggStarAchieved(Game& game, std::string_view slot);

// The launch rule of the strip's golden-egg and pumpkin items: slot "Level<n>" goes from 0 to 1.
void goldenEggLevelStarted(Game& game, int slotNumber);

// A picture screen uncovers its star: only a slot in state 1 goes to 2, with the content
// completed (its other results kept), both records written and the star's clip; no popup.
// Whether the star was recorded.
bool goldenEggPictureStarRecorded(Game& game, std::string_view slot);

// A bonus screen is entered: its slot, absent or 0, is started (1), so that it counts as found
// and a picture screen can record its star. Written at the next save moment.
void goldenEggBonusScreenEntered(Game& game, std::string_view slot);

// Slots present in any state, and slots in state 2.
int calculateOpenGoldenEggLevels(const Game& game);
int calculateStarsFromGoldenEggLevels(const Game& game);

} // namespace nf
