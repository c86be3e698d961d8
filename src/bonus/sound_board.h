// The sound-effect board: sixteen picture buttons, each playing a sound of play. Pressed in a
// sensible order they act out a shot; a hidden order of four presses awards the slot's star.
#pragma once

#include "bonus/sound_screens.h"

#include <array>

namespace nf {

struct Game;

struct SoundboardPage {
    // The background, then the sixteen buttons.
    std::vector<SoundPageItem> items;
    std::string defaultSheet;
    // The shot acted out: 0 idle, 1 armed by the slingshot, 2 a bird in flight, 3 its special fired.
    int state = 0;
    // The bird button (1 to 5) launched last, 0 once a press has reset it.
    int currentBird = 0;
    // Steps of the hidden order done, 0 to 4.
    int starState = 0;
    // The game time of each button's last press.
    std::array<double, 16> buttonPressTimes{};
    bool sessionStarCollected = false;
};

SoundboardPage buildSoundboard(Game& game);
// A press on a button, then the drawing.
void soundboardFrame(Game& game, SoundboardPage& page);

} // namespace nf
