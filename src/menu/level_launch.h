// The bridge from the menus into play: the level launch with its identity, attempt count and
// analytics, the two loading modes, the start of the episode's first level, and the next and
// previous level commands.
#pragma once

#include <cstddef>
#include <string>

namespace nf {

struct Game;
struct MenuPage;

// After a chosen item switched the game mode: for play, records the level to play (or counts a
// restart), sends the start event, pauses the physics and switches to the loading mode; for a
// bonus-screen mode, builds the screen the item names.
void handleGameModeChange(Game& game, MenuPage& page, std::size_t itemIndex);
// Loading mode: draws the overlay and loads the level at once; play starts on the next frame.
// A level file that is missing or unreadable, or a level with nothing to play, leads back to the
// strip with a message.
void updateLoading(Game& game, double frameTime, double gameTime);
// The strip with the level-not-loaded message over it, play stopped: where a level that could
// not be started leads.
void showLevelNotLoaded(Game& game);
// The title with a message that no level can be played: for a start-up without a catalogue.
void showNoLevelsPlayable(Game& game);
// One-shot command: the episode's first level, as a release on its strip button would start it.
void gotoFirstLevelLPH(Game& game, double frameTime = 0, double gameTime = 0);
void loadNextLevel(Game& game, double frameTime = 0, double gameTime = 0);
void loadPreviousLevel(Game& game, double frameTime = 0, double gameTime = 0);

void createLoadingPage(Game& game);
void prepareLoadingPage(Game& game);
void createLevelLoadFailedPage(Game& game);
void prepareLevelLoadFailedPage(Game& game);
// "2-7": the world number minus 11, a hyphen and the level's number in its world.
std::string levelLabel(const Game& game);

} // namespace nf
