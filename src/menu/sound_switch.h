// The sound switch of the title screen and the pause panel, with its fade in the menu mode.
#pragma once

#include "base/data_value.h"

namespace nf {

struct Game;

// Turns sound off (fading out) or on (fading in), shows or hides the sound-off marks of both
// pages and writes the settings.
void changeAudio(Game& game, const DataValue& param = {});
// One step of a running fade; called every menu frame.
void stepAudioRamp(Game& game, double frameTime);
bool soundSwitchedOff(const Game& game);

} // namespace nf
