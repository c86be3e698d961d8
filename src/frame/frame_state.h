// State of the frame loop: the current game mode, the deferred page, popup and level switches,
// the game clock, the double tap and the debug switches.
#pragma once

#include "frame/adverts.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace nf {

struct Game;
struct MenuPage;

// A game mode is called every frame with the frame time and the game time. Modes are compared
// by identity, so they are plain function pointers.
using GameMode = void (*)(Game& game, double frameTime, double gameTime);

struct FrameState {
    GameMode currentGameMode = nullptr;
    // Absent until the first frame.
    std::optional<double> time;
    std::optional<double> playtimeCounter;

    MenuPage* currentMenuPage = nullptr;
    MenuPage* oldMenuPage = nullptr;
    MenuPage* newMenuPage = nullptr;
    std::optional<bool> newMenuPageNeedsPrepare;
    MenuPage* popupPage = nullptr;
    MenuPage* newPopupPage = nullptr;
    std::optional<bool> newPopupPageNeedsPrepare;
    bool additionalPopupPageDelay = false;
    std::optional<std::string> loadLevelDelayed;
    bool prepareMenusAfterAd = false;
    AdvertState adverts;

    bool doubleClick = false;
    std::optional<double> doubleClickTimer;
    int doubleClickState = 0;

    bool showFps = false;
    bool showBG = true;
    bool showSleepingObjects = false;
    double fpsTimer = 0;
    int fpsFrames = 0;
    double fps = 0;

    std::optional<double> lastAchievementUnlockTime;
    int oldScreenWidth = 0;
    int oldScreenHeight = 0;

    // Set by the start-up asset load once the heavy assets exist.
    bool assetsCreated = false;
    std::string fontBasic = "FONT_BASIC";
    std::string fontMenu = "FONT_MENU";
    // The font of menu texts that name none of their own.
    std::string defaultMenuFont = "FONT_BASIC";

    // Save-step writes that failed: (file name, record name), retried at the next save moment.
    std::vector<std::pair<std::string, std::string>> pendingSaves;
};

} // namespace nf
