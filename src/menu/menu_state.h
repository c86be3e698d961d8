// The state of the menu system: every page of the game at a stable address, and the state the
// pages keep beside their records.
#pragma once

#include "frame/frame_state.h"
#include "menu/kit/box.h"
#include "menu/kit/page.h"
#include "menu/screen_state.h"

#include <array>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace nf {

struct GoldenEggStarAward;

struct MenuBat {
    double x = 0;
    double y = 0;
    double animationSteps = 100;
    int currentAnimFrame = 1;
    double timerAnim = 0;
    double timerWings = 0.06;
};

struct BirdSpriteEntry {
    std::string sprite;
    std::string sheet;
    int reward = 0;
};

struct FlyingMenuBird {
    std::string sheet;
    std::string sprite;
    double angle = 0;
    double angleSpeed = 0;
    double x = 0, y = 0;
    double xVel = 0, yVel = 0;
    double scale = 1;
    int layer = 5;
    int reward = 0;
    bool yelling = false;
};

// What the strip draws over one of its items: stars, the feather of a full SkyWarden result,
// and whether a SkyWarden use stands recorded on it.
struct LevelBadge {
    std::size_t index = 0;
    bool wardenUsed = false;
    std::string starSprite;
    std::string featherSprite;
};

// The golden egg hidden in the green bird's tutorial picture.
struct TutorialGoldenEggPosition {
    double x = 0, y = 0;
    double hitBoxMinX = 0, hitBoxMaxX = 0;
    double hitBoxMinY = 0, hitBoxMaxY = 0;
};

struct MenuState {
    MenuState();
    MenuState(const MenuState&) = delete;
    MenuState& operator=(const MenuState&) = delete;

    MenuPage mainMenu{"mainMenu"};
    MenuPage theme12Start{"theme12Start"};
    MenuPage about{"about"};
    MenuPage settingsPage{"settings"};
    MenuPage pausePage{"pause"};
    MenuPage tutorials{"tutorials"};
    MenuPage loadingPage{"loading"};
    MenuPage achievementPopUpPage{"achievementPopUp"};
    MenuPage goldenEggAchievedPage{"goldenEggAchieved"};
    MenuPage goldenEggStarAchievedPage{"goldenEggStarAchievedPage"};
    MenuPage boomerangBirdAchievedPage{"boomerangBirdAchieved"};
    MenuPage levelSelectionPagesPackH{"levelSelectionPagesPackH"};
    MenuPage levelComplete{"levelComplete"};
    MenuPage levelFailed{"levelFailed"};
    MenuPage theme12Complete{"theme12Complete"};
    MenuPage theme13Complete{"theme13Complete"};
    MenuPage theme14Complete{"theme14Complete"};
    MenuPage gameFinishedLPH{"gameFinishedLPH"};
    MenuPage gameFinishedThreeStarsLPH{"gameFinishedThreeStarsLPH"};
    // Over the strip when a level file could not be loaded.
    MenuPage levelLoadFailedPage{"levelLoadFailed"};
    // The level editor's pages of level slots, page n at n - 1; filled only when the editor is
    // shown.
    std::array<MenuPage, 50> levelSelectionEdit;

    // createMenuPages has filled the records.
    bool pagesCreated = false;
    // The credits scroller, the reward popups' fades and the cut-scenes' timing.
    ScreenState screens;
    BoxSpriteTables boxes;

    int selectedMenuItem = -1;
    std::optional<MenuDragStart> menuDragStart;
    std::optional<SwipeRecord> menuDrag;
    // Angle in radians of the star effect turning behind golden-egg items.
    double goldenEggsStarEffectAngle = 0;
    // The splash sheets go once the title shows; releasing them again would do nothing.
    bool splashesReleased = false;
    // The sound switch's fade: its value while it runs, and its signed length in seconds.
    std::optional<double> audioRampVolume;
    double audioRampLength = 0;

    // ---- Title screen ----
    std::vector<MenuBat> bats;
    double maxDistanceToMoon = 0;
    std::vector<BirdSpriteEntry> birdSprites;
    std::vector<FlyingMenuBird> birdAnimations;
    std::map<std::string, std::string, std::less<>> birdSpriteSoundMapping;

    // ---- Level-selection strip ----
    // The strip last opened; null before the first.
    MenuPage* levelSelectionPages = nullptr;
    bool levelSelectionPagesPressed = false;
    std::optional<double> levelSelectionPagesDragStartOffset;
    std::optional<double> levelSelectionScrollStartTimer;
    std::vector<LevelBadge> levelSelectionButtonIndeces;

    // ---- The level being played, set by every level launch; -1 and "" before the first ----
    std::string levelName;
    std::string levelFolder;
    int currentLevelNumber = -1;
    int currentThemeNumber = -1;
    int currentWorldNumber = -1;
    int currentLevelNumberInTheme = -1;
    int currentPageNumber = -1;
    // A golden-egg level is played.
    bool inExtraWorld = false;
    int numberOfAttemptsInLevel = 0;
    // Origin of the next start or restart ("pause menu", "complete menu", "failed menu",
    // "keyboard command"); "" when absent.
    std::string levelRestartedFrom;
    std::string currentPictureLevel;
    std::string currentSoundboard;
    bool loading = false;
    bool loadingPageDrawn = false;

    // ---- Pause panel and tutorial pictures ----
    // Width in pixels of the pause panel with its resume tab.
    double pauseBGw = 0;
    // The in-level pause hot spot in the top-left corner.
    double pauseButtonW = 0;
    double pauseButtonH = 0;
    TutorialGoldenEggPosition tutorialGoldenEggPosition;

    // Level play's SkyWarden launches, which the pause panel and the failed panel offer; set by
    // level play. Without them the buttons show but start nothing.
    GameMode wardenFromPauseMode = nullptr;
    GameMode wardenIntoFailedLevelMode = nullptr;

    // ---- Golden-egg bonus screens ----
    // The page the bonus screens are chosen from, and where each returns.
    MenuPage levelSelectionPagesGoldenEggs{"levelSelectionPagesGoldenEggs"};
    // The star popup's opener, set by the popups' creation, for the screens that award a star.
    void (*goldenEggStarPopupOpener)(Game& game, const GoldenEggStarAward& award) = nullptr;
};

} // namespace nf
