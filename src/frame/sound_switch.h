// The sound switch of the title screen, the pause panel and the sound screens of the bonus page,
// with its fade, which the frame steps whatever the mode.
#pragma once

#include "base/data_value.h"

namespace nf {

struct Game;

// Turns sound off (fading out) or on (fading in), shows or hides the sound-off marks of both
// pages and writes the settings.
void changeAudio(Game& game, const DataValue& param = {});
// One step of a running fade; called every frame.
void stepAudioRamp(Game& game, double frameTime);
bool soundSwitchedOff(const Game& game);

} // namespace nf
