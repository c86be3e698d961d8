// The play-time fold.
#include "progress/progress.h"

#include "frame/game.h"

#include <cstdio>
#include <string>

namespace nf {

void calculatePlaytime(Game& game) {
    const double counter = game.frame.playtimeCounter.value_or(0);
    SettingsRecord settings(game.settings);
    // A total of an unexpected kind reads as none and is replaced.
    if (const std::optional<double> total = settings.number("playtime")) {
        char text[64];
        std::snprintf(text, sizeof text, "%.0f", *total + counter);
        game.settings.set("playtime", std::string(text));
    } else {
        settings.setNumber("playtime", counter);
    }
    game.frame.playtimeCounter = 0.0;
}

} // namespace nf
