// What the six golden-egg bonus screens share: the launch from a menu item that names the
// screen and its slot, the return to the bonus page, the back button, the tester's key and the
// star award with its popup.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace nf {

struct Game;
struct MenuItem;

// The launch's two bonus branches, after the item switched to the picture-screen or the
// sound-screen mode: the item names the screen (`pictureLevel` or `soundboard`) and its slot
// number (`pageLevelIndex`). The slot is started, then the screen built. An item without a
// screen id leaves everything as it was.
void launchPictureScreen(Game& game, const MenuItem& item);
void launchSoundScreen(Game& game, const MenuItem& item);

// One-shot game mode, on the frame after a screen's back button: the menu mode with the bonus
// page requested (current from the next frame) and drawn once as it was.
void gotoLevelSelectionGoldenEggs(Game& game, double frameTime = 0, double gameTime = 0);

// "Level" and the slot number of the screen being played.
std::string bonusSlot(const Game& game);
// The primary button pressed this frame on the back button in the bottom-left corner.
bool backButtonPressed(Game& game);
// A tester's shortcut key, pressed this frame; nothing in a player's run.
bool testerKeyPressed(Game& game, std::string_view key);
// The star of the screen's slot, with its popup; false for a slot the mapping lacks.
bool awardBonusStar(Game& game);
// "Golden egg level started" or "... completed", naming the content of a slot.
void logGoldenEggEvent(Game& game, std::string_view event, std::string_view slot);

} // namespace nf
