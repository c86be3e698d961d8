// The radio.
#include "bonus/radio.h"

#include "base/geometry.h"
#include "bonus/bonus_screens.h"
#include "frame/game.h"
#include "frame/sound_switch.h"
#include "menu/kit/layout.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace nf {

namespace {

// Drives a radio whose needle travels along a dial to one of five stations and loops that
// station's tune once it arrives. buildRadio lays out the items and station positions; after that
// radioFrame runs per frame, handing input to one handler and then updating bird, wheel and
// sprites. A tapped preset, a held pair and a released wheel all end in prepareRadioAnimation,
// which sets target and tune in the shared RadioPage; updateSoundPageAnimation later moves the
// needle and settles sound and star. While the wheel is held, turnWheel moves the needle directly
// instead.
constexpr double kPi = std::numbers::pi;
// The stations of presets 1 to 4 as shares of the radio's width.
constexpr std::array<double, 4> kPresetShares = {0.383, 0.522, 0.667, 0.806};
constexpr int kHiddenStation = 0;
constexpr const char* kDanceTune = "funky_theme";
constexpr const char* kClick = "button_radio";
constexpr double kTuneVolume = 0.8;
// Needle pixels per radian of the wheel while it is turned by hand.
constexpr double kNeedlePerRadian = 12;

std::string presetUp(int n) {
    return "SOUNDBOARD_2_BUTTON_UP_" + std::to_string(n);
}

std::string presetDown(int n) {
    return "SOUNDBOARD_2_BUTTON_DOWN_" + std::to_string(n);
}

// Station 0 gives funky_theme and 1 gives title_theme; from 2 on the clip number is one less than
// the station, so station 4 plays ambient_theme3.
std::string tuneOf(int station) {
    if (station == kHiddenStation) {
        return kDanceTune;
    }
    if (station == 1) {
        return "title_theme";
    }
    return "ambient_theme" + std::to_string(station - 1);
}

// Finds an item by the name buildRadio gave it. The name has to exist, since the result is
// dereferenced at once, and the reference holds only while radio.items doesn't grow.
SoundPageItem& named(RadioPage& radio, std::string_view name) {
    return *std::find_if(radio.items.begin(), radio.items.end(),
                         [&](const SoundPageItem& item) { return item.name == name; });
}

// Stopping every clip ends the station's tune too.
void stopAllClips(Game& game, RadioPage& radio) {
    // This cuts button clicks as well, so a click has to be played after this call, not before it.
    game.services.audio->stopAll();
    radio.musicPlaying = false;
}

void showPressed(RadioPage& radio, std::initializer_list<int> presets) {
    radio.radioSwitches.fill(0);
    for (int n : presets) {
        radio.radioSwitches[static_cast<std::size_t>(n - 1)] = 1;
    }
}

void showHiddenStationPressed(RadioPage& radio) {
    showPressed(radio, {kHiddenStationPresets[0], kHiddenStationPresets[1]});
}

Vec2 wheelCentre(Game& game, RadioPage& radio) {
    const SoundPageItem& wheel = named(radio, "wheel");
    const SpriteSize size = spriteSize(game, wheel.sprite);
    // An item's point is where its sprite's pivot lies: a wheel at x 240 with pivot 30 and width
    // 80 has its centre at 250.
    return {wheel.x - size.pivotX + size.width / 2, wheel.y - size.pivotY + size.height / 2};
}

// The direction from the finger to the wheel's centre, y growing downward: a clockwise turn on
// the screen makes it grow.
double fingerAngle(Vec2 centre, double x, double y) {
    return std::atan2(centre.y - y, centre.x - x);
}

// Two presets held together tune to the hidden station (the tester's key stands for its pair).
void twoPresets(Game& game, RadioPage& radio, bool testerKey) {
    std::array<bool, 4> held{};
    if (testerKey) {
        for (int n : kHiddenStationPresets) {
            held[static_cast<std::size_t>(n - 1)] = true;
        }
    } else {
        for (const Touch& touch : game.services.input->touches()) {
            for (int n = 1; n <= 4; ++n) {
                if (touchOnSoundboardSprite(game, "", presetUp(n), touch)) {
                    held[static_cast<std::size_t>(n - 1)] = true;
                }
            }
        }
    }
    // Any two presets will do, not just the pair in kHiddenStationPresets; any other number held
    // changes nothing.
    if (std::count(held.begin(), held.end(), true) != 2) {
        return;
    }
    for (std::size_t n = 0; n < held.size(); ++n) {
        radio.radioSwitches[n] = held[n] ? 1 : 0;
    }
    // The pair stays held over many frames, and this check keeps the click and the retuning to the
    // first of them. The needle sets off once the pair is let go, because takeInput doesn't
    // advance the travel in frames that come here.
    if (radio.upcomingTune != kDanceTune) {
        stopAllClips(game, radio);
        game.services.audio->play(kClick, 0.8, false);
        prepareRadioAnimation(radio, radio.presetCoords[4], kHiddenStation);
    }
}

void pressed(Game& game, RadioPage& radio) {
    const double W = screenWidth(game);
    const double H = screenHeight(game);
    int selected = 0;
    for (int n = 1; n <= 4; ++n) {
        const SoundPageItem up{"", std::nullopt, presetUp(n), W / 2, H / 2, 0};
        // A preset that already shows pressed is skipped, so tapping the current station doesn't
        // restart its tune. If two sprites cover the point, the higher number wins.
        if (radio.radioSwitches[static_cast<std::size_t>(n - 1)] == 0 && cursorOnSoundboardSprite(game, up)) {
            selected = n;
        }
    }
    if (selected > 0) {
        showPressed(radio, {selected});
        stopAllClips(game, radio);
        game.services.audio->play(kClick, 1, false);
        // The click has just sounded, so one still pending from a released wheel is dropped;
        // otherwise it would sound again on arrival and stop the clips there.
        radio.delayedButtonSound = false;
        prepareRadioAnimation(radio, radio.presetCoords[static_cast<std::size_t>(selected - 1)], selected);
    }
    const InputState& input = *game.services.input;
    const Vec2 centre = wheelCentre(game, radio);
    const double wheelWidth = spriteSize(game, named(radio, "wheel").sprite).width;
    if (distance(input.cursorX(), input.cursorY(), centre.x, centre.y) < 2 * wheelWidth) {
        radio.dragging = true;
        radio.dragAngle = fingerAngle(centre, input.cursorX(), input.cursorY());
    }
}

void turnWheel(Game& game, RadioPage& radio) {
    const InputState& input = *game.services.input;
    const Vec2 centre = wheelCentre(game, radio);
    SoundPageItem& wheel = named(radio, "wheel");
    const double wheelWidth = spriteSize(game, wheel.sprite).width;
    if (distance(input.cursorX(), input.cursorY(), centre.x, centre.y) <= wheelWidth / 3) {
        // Near the centre the angle means nothing; the next move outside starts afresh.
        radio.dragAngle.reset();
        return;
    }
    const double a = fingerAngle(centre, input.cursorX(), input.cursorY());
    if (radio.dragAngle) {
        double change = a - *radio.dragAngle;
        // The angle jumps between pi and -pi when the finger is right of the centre, which looks
        // like almost a full turn. From 3.1 to -3.1 the raw change is -6.2, and adding 2 pi leaves
        // about 0.08.
        if (change >= 1.5 * kPi) {
            change -= 2 * kPi;
        } else if (change <= -1.5 * kPi) {
            change += 2 * kPi;
        }
        if (change != 0 && radio.musicPlaying) {
            stopAllClips(game, radio);
        }
        // A jump of a quarter turn or more moves nothing, but its angle is still stored below, so
        // turning goes on from the new place. A change of 0.5 moves the needle 6 pixels.
        if (std::abs(change) < kPi / 2) {
            radio.indicatorX += kNeedlePerRadian * change;
            const double first = radio.presetCoords[0];
            const double last = radio.presetCoords[3];
            // Presets 1 and 4 are the ends of the dial, the hidden station lying between 2 and 3.
            // At an end the wheel stops along with the needle.
            if (radio.indicatorX < first || radio.indicatorX > last) {
                radio.indicatorX = std::clamp(radio.indicatorX, first, last);
                change = 0;
            }
            wheel.angle += change;
        }
    }
    radio.dragAngle = a;
}

// Let go, the wheel snaps the needle to the nearest of the five stations.
void letGo(RadioPage& radio) {
    // A tie keeps the lower index. On a radio 1000 pixels wide, a needle 610 from its left edge is
    // 15 from the hidden station at 595 and 57 from preset 3 at 667, so it snaps to the hidden
    // one.
    std::size_t nearest = 0;
    for (std::size_t i = 1; i < radio.presetCoords.size(); ++i) {
        if (std::abs(radio.presetCoords[i] - radio.indicatorX) <
            std::abs(radio.presetCoords[nearest] - radio.indicatorX)) {
            nearest = i;
        }
    }
    const bool hidden = nearest == 4;
    if (hidden) {
        showHiddenStationPressed(radio);
    } else {
        showPressed(radio, {static_cast<int>(nearest) + 1});
    }
    prepareRadioAnimation(radio, radio.presetCoords[nearest],
                          hidden ? kHiddenStation : static_cast<int>(nearest) + 1);
    radio.dragging = false;
    radio.delayedButtonSound = true;
}

// Only the first case that applies takes this frame's input.
void takeInput(Game& game, RadioPage& radio, double dt) {
    const InputState& input = *game.services.input;
    const bool testerKey = testerKeyPressed(game, "C");
    // Two touches are tested first, or the second finger of a pair could be taken as a tap or a
    // drag. The needle's travel comes last, so it pauses while a pair or the wheel is held.
    if (input.touches().size() == 2 || testerKey) {
        twoPresets(game, radio, testerKey);
    } else if (input.pressed("LBUTTON")) {
        pressed(game, radio);
    } else if (radio.dragging && input.held("LBUTTON") && input.touches().size() == 1) {
        turnWheel(game, radio);
    } else if (input.released("LBUTTON") && radio.dragging) {
        letGo(radio);
    } else if (radio.animating) {
        updateSoundPageAnimation(game, radio, dt);
    }
}

void dance(Game& game, RadioPage& radio, double dt) {
    if (radio.upcomingTune == kDanceTune) {
        // The phase wraps at pi, so a hop takes about 0.63 s, half a sine wave up and down. The
        // test is on the chosen tune, so the dance starts while the needle is still on its way.
        radio.birdDanceY = std::fmod(radio.birdDanceY + 5 * dt, kPi);
    } else if (radio.birdDanceY > 0) {
        // The hop in progress ends.
        radio.birdDanceY += 5 * dt;
        if (radio.birdDanceY > kPi) {
            radio.birdDanceY = 0;
        }
    }
    SoundPageItem& bird = named(radio, "bird");
    bird.angle = std::sin(radio.birdDanceY) / 4;
    bird.y = radio.birdOriginalY - std::sin(radio.birdDanceY) * spriteSize(game, bird.sprite).height / 3;
}

} // namespace

RadioPage buildRadio(Game& game) {
    const double W = screenWidth(game);
    const double H = screenHeight(game);
    const SpriteSize body = spriteSize(game, "SOUNDBOARD_2_RADIO");
    const double rx = W / 2 - body.pivotX;
    const double ry = H / 2 - body.pivotY;
    const SpriteSize bird = spriteSize(game, "SOUNDBOARD_2_BIRD");
    const SpriteSize shadow = spriteSize(game, "SOUNDBOARD_2_BIRD_SHADOW");
    const double birdX = rx + body.width - bird.width / 2.5;
    const double birdY = ry + body.height - bird.height / 2.5;
    RadioPage radio;
    radio.indicatorX = rx + kPresetShares[0] * body.width;
    radio.indicatorY = ry + 0.42 * body.height;
    auto at = [](std::string name, std::string sprite, double x, double y) {
        return SoundPageItem{std::move(name), std::nullopt, std::move(sprite), x, y, 0};
    };
    // The background's point is the screen's centre, from which drawPictureLevel stretches it.
    radio.items = {
        at("", "GOLDEN_EGG_BG_1", W / 2, H / 2),
        at("radio", "SOUNDBOARD_2_RADIO", W / 2, H / 2),
        at("birdShadow", "SOUNDBOARD_2_BIRD_SHADOW", birdX, ry + body.height + shadow.height / 2),
        at("wheel", "SOUNDBOARD_2_WHEEL", W / 2, H / 2),
        at("", "SOUNDBOARD_2_LCD", W / 2, H / 2),
        at("indicator", "SOUNDBOARD_2_INDICATOR", radio.indicatorX, radio.indicatorY),
    };
    for (int n = 1; n <= 4; ++n) {
        radio.items.push_back(at("preset" + std::to_string(n), presetUp(n), W / 2, H / 2));
    }
    radio.items.push_back(at("bird", "SOUNDBOARD_2_BIRD", birdX, birdY));
    for (std::size_t i = 0; i < kPresetShares.size(); ++i) {
        radio.presetCoords[i] = rx + kPresetShares[i] * body.width;
    }
    radio.presetCoords[4] = rx + kHiddenStationShare * body.width;
    radio.wheelDivider = 23 * H / 320;
    // The speed grows with the radio's width, so a trip takes the same time at any size: at width
    // 599 the 253 pixels from preset 1 to preset 4 take about 0.84 s.
    radio.defaultMultiplier = 300 * body.width / 599;
    radio.birdOriginalY = birdY;
    return radio;
}

// Nothing moves or sounds until updateSoundPageAnimation runs. A target equal to the needle's
// place takes the positive speed and is reached on the next step; a call during a trip replaces
// its target and tune.
void prepareRadioAnimation(RadioPage& radio, double targetX, int station) {
    radio.animatingTo = targetX;
    radio.animating = true;
    radio.animationMultiplier =
        targetX < radio.indicatorX ? -radio.defaultMultiplier : radio.defaultMultiplier;
    radio.upcomingTune = tuneOf(station);
}

void updateSoundPageAnimation(Game& game, RadioPage& radio, double dt) {
    radio.indicatorX += dt * radio.animationMultiplier;
    // A step can overshoot the target, so the test depends on the direction of travel and the
    // needle is then set exactly on it.
    const bool reached = radio.animationMultiplier < 0 ? radio.indicatorX <= radio.animatingTo
                                                       : radio.indicatorX >= radio.animatingTo;
    if (!reached) {
        return;
    }
    AudioMixer& audio = *game.services.audio;
    // This has to come before the tune starts, as stopAllClips would cut the tune and clear
    // musicPlaying.
    if (radio.delayedButtonSound) {
        radio.delayedButtonSound = false;
        stopAllClips(game, radio);
        audio.play(kClick, 1, false);
    }
    radio.animating = false;
    radio.indicatorX = radio.animatingTo;
    if (radio.upcomingTune == kDanceTune && !radio.sessionStarCollected) {
        awardBonusStar(game);
        radio.sessionStarCollected = true;
    }
    if (radio.upcomingTune) {
        // A tune that plays already goes on: one loop, never two.
        if (!audio.isPlaying(*radio.upcomingTune)) {
            audio.play(*radio.upcomingTune, kTuneVolume, true);
        }
        radio.musicPlaying = true;
    }
}

void radioSoundSwitchedOn(Game& game, RadioPage& radio) {
    // A tune started while the sound was off, or ended with the sound's fade, plays again.
    AudioMixer& audio = *game.services.audio;
    if (radio.musicPlaying && radio.upcomingTune && !audio.isPlaying(*radio.upcomingTune)) {
        audio.play(*radio.upcomingTune, kTuneVolume, true);
    }
}

void radioFrame(Game& game, RadioPage& radio, double dt) {
    // The needle's travel is one of the input cases, so it halts under a popup too, while the
    // dance goes on.
    if (!game.frame.popupPage) {
        takeInput(game, radio, dt);
    }
    dance(game, radio, dt);
    // A wheel that isn't held takes its angle from the needle, 0 at preset 1. During a drag
    // turnWheel sets the angle, and this would overwrite it.
    if (!radio.dragging) {
        named(radio, "wheel").angle = (radio.indicatorX - radio.presetCoords[0]) / radio.wheelDivider;
    }
    SoundPageItem& needle = named(radio, "indicator");
    needle.x = radio.indicatorX;
    needle.y = radio.indicatorY;
    for (int n = 1; n <= 4; ++n) {
        named(radio, "preset" + std::to_string(n)).sprite =
            radio.radioSwitches[static_cast<std::size_t>(n - 1)] == 1 ? presetDown(n) : presetUp(n);
    }
    drawPictureLevel(game, radio.items, radio.defaultSheet);
}

} // namespace nf
