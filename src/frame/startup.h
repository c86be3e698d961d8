// Start-up: the configuration flags set when the game is made, the host's start-up asset load,
// the splash mode (the first mode of every run) and the reset of the shared state that hands
// over to the menus.
#pragma once

#include "menu/kit/page.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nf {

struct Game;

// The title screen's outbound links, made from the build's configuration values.
struct OutboundLinks {
    std::string newsletter;
    std::string trailer;
    std::string socialPage;
    std::string shortMessagePage;
};

struct SplashEntry {
    std::string sprite;
    // Seconds on screen.
    double time = 0;
    Color bgColor;
};

struct SplashState {
    std::vector<SplashEntry> splashes;
    // Absent before the splash mode's first call.
    std::optional<double> splashTimer;
    // 1-based index of the splash shown.
    int current = 0;
};

struct StartupState {
    OutboundLinks links;
    SplashState splash;
};

// Percent-encodes everything but letters, digits and "-._~", for a value in a link's query.
std::string urlEncode(std::string_view text);

// Configuration flags, in their order; the Game's constructor calls it once.
void setConfigurationFlags(Game& game);
// Called by the host once, before the first frame: links, texts, splash sheets, audio output.
void createStartUpAssets(Game& game);
// The splash mode.
void updateSplashes(Game& game, double frameTime, double gameTime);
// Resets every subsystem's shared state after the last splash; runs the menu set-up.
void initialize(Game& game);
// The menu set-up: the settings filled, migrated and saved, every page made and the title page
// requested (tester builds open every level), the sliding panels and the SkyWarden bait made.
void initializeMenu(Game& game);
// The tuning values, set at the end of initialize.
void updateValues(Game& game);

} // namespace nf
