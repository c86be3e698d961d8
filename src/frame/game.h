// The Game aggregate: every subsystem's state as a plain struct, plus the services and the
// catalogues. A test builds a fresh Game in one line; two can live side by side.
#pragma once

#include "base/data_value.h"
#include "base/geometry.h"
#include "bonus/bonus_state.h"
#include "editor/editor_state.h"
#include "frame/audio.h"
#include "frame/frame_state.h"
#include "frame/random.h"
#include "frame/slide_animation.h"
#include "frame/startup.h"
#include "frame/tuning.h"
#include "menu/menu_state.h"
#include "platform/data_loader.h"
#include "platform/services.h"
#include "play/play_state.h"
#include "progress/progress_state.h"

#include <optional>

namespace nf {

// Flags set when the game logic is loaded (setConfigurationFlags).
struct Configuration {
    // Tester shortcuts exist only when this is off; a release build never shows the editor.
    bool releaseBuild = true;
    bool showEditor = false;
    bool postHighscores = true;
    bool android1280x800assets = false;
    // The Halloween clips are created only with the pack.
    bool hasHalloweenPack = false;
    bool lockLevelsButtonVisible = false;
    // Presses within this many pixels count as taps of one gesture.
    double tapRadius = 15;
    // The host's --seed: seeds the random generator in place of the wall clock.
    std::optional<unsigned> seedOverride;
};

struct Game {
    // Every service must be present; a run without a window or sound passes inert ones.
    Game(const Services& services, GameData data, DataValue settings, DataValue highscores);
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    Services services;
    GameData data;
    Configuration config;

    // The two saved records, written whole by the save step.
    DataValue settings;
    DataValue highscores;

    FrameState frame;
    AnimationRegistry animations;
    ProgressState progress;
    MenuState menu;
    PlayState play;
    BonusState bonus;
    EditorState editor;
    StartupState startup;
    AudioState audio;
    Tuning tuning;
    RandomState random;

    const std::string& deviceModel() const { return data.deviceModel; }
    void log(std::string_view line) const;
};

// Name of a game mode for logs and dumps ("updateMenu"); "" for none.
const char* gameModeName(GameMode mode);

} // namespace nf
