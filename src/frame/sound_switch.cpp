// The sound switch and its fade.
#include "frame/sound_switch.h"

#include "frame/audio.h"
#include "frame/game.h"
#include "frame/pause.h"

#include <utility>

namespace nf {

namespace {

// Flips the saved sound setting and fades the volume towards it. changeAudio puts the starting
// level in audioRampVolume and a signed length in audioRampLength; stepAudioRamp then moves the
// level on each call. An empty audioRampVolume means that no fade is running.
void showOffMarks(Game& game, bool shown) {
    for (MenuPage* page : {&game.menu.mainMenu, &game.menu.pausePage}) {
        if (auto mark = getItemByName(page->items, "buttonOff")) {
            mark->item->visible = shown;
        }
    }
}

} // namespace

bool soundSwitchedOff(const Game& game) {
    return std::as_const(game.settings)["audioEnabled"] == DataValue(false);
}

void changeAudio(Game& game, const DataValue&) {
    MenuState& menu = game.menu;
    AudioMixer& audio = *game.services.audio;
    menu.audioRampVolume = audio.trackVolume(kMusicTrack);
    if (!soundSwitchedOff(game)) {
        // The sign sets the direction: a frameTime of 0.1 divided by -0.5 lowers the level by 0.2,
        // so a full fade takes 0.5.
        menu.audioRampLength = -0.5;
        showOffMarks(game, true);
        game.settings.set("audioEnabled", false);
    } else {
        menu.audioRampLength = 0.5;
        showOffMarks(game, false);
        game.settings.set("audioEnabled", true);
        audio.start();
    }
    saveTblFileWrapper(game, "settings.tbl", "settings", true);
}

void stepAudioRamp(Game& game, double frameTime) {
    MenuState& menu = game.menu;
    if (!menu.audioRampVolume || menu.audioRampLength == 0) {
        return;
    }
    double& value = *menu.audioRampVolume;
    value += frameTime / menu.audioRampLength;
    if (value <= 0) {
        // Output stops only once the level has run down, so the fade stays audible.
        game.services.audio->stop();
        menu.audioRampVolume.reset();
        return;
    }
    if (menu.audioRampLength > 0 && value >= 1) {
        setMusicVolume(game, 1);
        setEffectsVolume(game, 1);
        menu.audioRampVolume.reset();
        return;
    }
    // The level moves evenly but is applied squared, so halfway, at 0.5, the volume is 0.25.
    setMusicVolume(game, value * value);
    setEffectsVolume(game, value * value);
}

} // namespace nf
