// The Game aggregate's set-up and the names of the game modes.
#include "frame/game.h"

#include "bonus/bonus_screens.h"
#include "bonus/picture_screens.h"
#include "bonus/sound_screens.h"
#include "editor/editor_mode.h"
#include "editor/play_test.h"
#include "frame/menu_mode.h"
#include "frame/startup.h"
#include "menu/level_launch.h"
#include "menu/level_selection.h"
#include "menu/pause_panel.h"
#include "play/level_frame.h"

#include <cstdio>
#include <cstdlib>

namespace nf {

namespace {

// Aborts with a message instead of throwing, so the check holds in every build and no Game exists
// with a null service.
void requireServices(const Services& s) {
    const void* all[] = {s.sprites, s.texts, s.fonts,       s.audio,   s.physics,   s.scene, s.particles,
                         s.levels,  s.saves, s.gameService, s.adverts, s.analytics, s.host,  s.input};
    for (const void* service : all) {
        if (!service) {
            std::fprintf(stderr, "nightfling: a platform service is missing\n");
            std::abort();
        }
    }
}

} // namespace

Game::Game(const Services& s, GameData d, DataValue savedSettings, DataValue savedHighscores)
    : services(s), data(std::move(d)), settings(std::move(savedSettings)),
      highscores(std::move(savedHighscores)) {
    // Must come before the host is used below.
    requireServices(services);
    // A record that is not a table, as when nothing was saved, is replaced by an empty one, so
    // later code can set keys in it.
    if (!settings.isTable()) {
        settings = DataValue::table();
    }
    if (!highscores.isTable()) {
        highscores = DataValue::table();
    }
    // The frame loop compares against the size of the previous frame, so the first frame needs one.
    frame.oldScreenWidth = services.host->screenWidth();
    frame.oldScreenHeight = services.host->screenHeight();
    // Comes last, when every member is built and the screen size is stored, since it receives the
    // whole game.
    setConfigurationFlags(*this);
}

void Game::log(std::string_view line) const {
    services.host->log(line);
}

// Compares function addresses in turn. A null mode gives an empty string, and a mode the table
// lacks gives "unnamed", so a new mode needs a row to be recognisable in dumps.
const char* gameModeName(GameMode mode) {
    struct Named {
        GameMode mode;
        const char* name;
    };
    static const Named names[] = {
        {updateSplashes, "updateSplashes"},
        {updateMenu, "updateMenu"},
        {updateGame, "updateGame"},
        {updateEditor, "updateEditor"},
        {returnFromPlayTest, "returnFromPlayTest"},
        {updateLoading, "updateLoading"},
        {updateLoadingEx, "updateLoadingEx"},
        {gotoLevelSelectionPackH, "gotoLevelSelectionPackH"},
        {showPauseMenu, "showPauseMenu"},
        {hidePauseMenu, "hidePauseMenu"},
        {showTutorials, "showTutorials"},
        {loadNextLevel, "loadNextLevel"},
        {loadPreviousLevel, "loadPreviousLevel"},
        {gotoFirstLevelLPH, "gotoFirstLevelLPH"},
        {updatePictureLevel, "updatePictureLevel"},
        {updateSoundboard, "updateSoundboard"},
        {gotoLevelSelectionGoldenEggs, "gotoLevelSelectionGoldenEggs"},
    };
    for (const Named& n : names) {
        if (n.mode == mode) {
            return n.name;
        }
    }
    return mode ? "unnamed" : "";
}

} // namespace nf
