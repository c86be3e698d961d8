// The set-up after the splashes. For now it fills only the settings the start-up and the audio
// read; the level catalogue, the remaining defaults, the migration of older saves and the
// menu pages join here as they are built, in the places marked below.
#include "progress/initialize_menu.h"

#include "frame/frame_loop.h"
#include "frame/game.h"
#include "frame/pause.h"
#include "frame/slide_animation.h"

#include <cstdio>
#include <cstdlib>

namespace nf {

namespace {

void fillAbsentSettings(Game& game) {
    DataValue& settings = game.settings;
    if (!settings.has("audioEnabled")) {
        settings.set("audioEnabled", true);
    }
}

// Counts this start; the average session length is kept alongside once play time was banked.
void countGameStart(Game& game) {
    DataValue& settings = game.settings;
    const DataValue& starts = settings["gameStarts"];
    if (starts.isNil()) {
        settings.set("gameStarts", 1);
        return;
    }
    const double count = starts.numberOr(0);
    const DataValue& playtime = settings["playtime"];
    if (!playtime.isNil() && count > 0) {
        const double total =
            playtime.isNumber() ? *playtime.number() : std::atof(playtime.stringOr("0").c_str());
        char text[64];
        std::snprintf(text, sizeof text, "%.0f", total / count);
        settings.set("averagePlaytime", std::string(text));
    }
    settings.set("gameStarts", count + 1);
}

} // namespace

void initializeMenu(Game& game) {
    // Level catalogue and golden-egg mapping: built here once the catalogue exists.
    fillAbsentSettings(game);
    // Completion and all-gold flags of older saves: derived here with the catalogue.
    countGameStart(game);
    saveTblFileWrapper(game, "settings.tbl", "settings", true);

    // Menu pages: created here once the screens exist.
    game.menu.selectedMenuItem = -1;
    setActiveMenuPage(game, &game.menu.mainMenu);
    game.frame.oldMenuPage = nullptr;
    newAnimation(game, "settingsPageScroll", "HIDDEN", &game.menu.settingsPage, 600, 600);
    newAnimation(game, "aboutPageScroll", "HIDDEN", &game.menu.about, 600, 600);
    newAnimation(game, "ingamePausePageScroll", "HIDDEN", &game.menu.pausePage, 600, 600);
    game.frame.popupPage = nullptr;
    // The title screen's flying birds: emptied here once the title screen has them.
    game.play.baitSardine = WorldEntry{"BaitSardine_1", "BaitSardine", 0, 0, 0, std::nullopt};
}

} // namespace nf
