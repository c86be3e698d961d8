// The radio: four preset buttons, a tuning wheel and a needle on a dial, and a bird that dances
// to one tune. Each preset tunes to a station whose music plays when the needle arrives; the wheel
// moves the needle by hand and snaps it to the nearest station when let go. A hidden fifth
// station, reached by holding two presets at once or by tuning to it, plays the dance tune and
// awards the slot's star.
#pragma once

#include "bonus/sound_screens.h"

#include <array>

namespace nf {

struct Game;

struct RadioPage {
    std::vector<SoundPageItem> items;
    std::string defaultSheet;
    double indicatorX = 0;
    double indicatorY = 0;
    // The needle's x at the stations of presets 1 to 4, then at the hidden station.
    std::array<double, 5> presetCoords{};
    // Which preset buttons show pressed.
    std::array<int, 4> radioSwitches{};
    // Needle pixels per radian of the wheel, when the wheel follows the needle.
    double wheelDivider = 1;
    // The needle's travel speed in pixels per second, and the signed speed of the travel.
    double defaultMultiplier = 0;
    double animationMultiplier = 0;
    double animatingTo = 0;
    bool animating = false;
    // The tune of the station the needle is bound for or stands at.
    std::optional<std::string> upcomingTune;
    // Click when the needle arrives.
    bool delayedButtonSound = false;
    // The wheel is held, and the finger's angle about its centre last frame.
    bool dragging = false;
    std::optional<double> dragAngle;
    // A station's tune was started and nothing has stopped it since.
    bool musicPlaying = false;
    // The dance's phase, 0 to pi, and the bird's y at rest.
    double birdDanceY = 0;
    double birdOriginalY = 0;
    bool sessionStarCollected = false;
};

// The hidden station, as a share of the radio's width, and the pair of presets shown pressed
// for it; docs/bonus.md.
inline constexpr double kHiddenStationShare = 0.595;
inline constexpr std::array<int, 2> kHiddenStationPresets = {2, 3};

RadioPage buildRadio(Game& game);
// One frame: one case of input (none under a popup), the dance, the wheel and needle, the drawing.
void radioFrame(Game& game, RadioPage& radio, double dt);
// Sends the needle towards a target x and chooses the tune of that station (0 is the hidden one).
void prepareRadioAnimation(RadioPage& radio, double targetX, int station);
// One step of the needle's travel, with the click, the star and the tune on arrival.
void updateSoundPageAnimation(Game& game, RadioPage& radio, double dt);
// Sound switched on again: a tune started while it was off plays.
void radioSoundSwitchedOn(Game& game, RadioPage& radio);

} // namespace nf
