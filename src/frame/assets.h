// Asset profiles and the loading of sprite sheets, composite sprite sets and fonts, group by
// group, as the asset load list names them for the device's screen class.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace nf {

struct Game;

// The folder under the image folder that a group's sheets come from on this device and screen.
std::string selectAssetProfile(const Game& game, std::string_view group);
// The folder under the font folder.
std::string selectFontProfile(const Game& game);

// Groups in order; a profile or group the load list lacks loads nothing (the log line is
// written all the same). File names must be single path components; others are skipped.
void loadImages(Game& game, const std::vector<std::string>& groups);
void loadCompoSprites(Game& game, const std::vector<std::string>& groups);
void releaseImages(Game& game, const std::vector<std::string>& groups);
// The sheet swaps of the story cut-scenes: story sheets in and the menu's out, and back (at
// every level load and strip opening, whether a scene ran or not).
void loadCutScenes(Game& game);
void releaseCutScenes(Game& game);
void loadFonts(Game& game);
// Starts decoding the heavy load's sheet pictures in the background, so the load finds them ready.
void prepareHeavyLoad(Game& game);
// The heavy load while the product splash shows: sheets, composites, fonts, audio.
void createAssets(Game& game);

} // namespace nf
