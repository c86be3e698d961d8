// Menu pages and items, and the state of the menu system. Pages live for the whole run at
// stable addresses and are compared by identity.
#pragma once

#include "frame/data_value.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nf {

struct Game;
struct MenuPage;

struct Color {
    int red = 0;
    int green = 0;
    int blue = 0;
};

struct MenuItem {
    std::string name;
    std::string sprite;
    double x = 0;
    double y = 0;
    bool visible = true;
    bool selectable = false;
    std::string text;
    std::optional<double> number;
    MenuPage* page = nullptr;
    std::vector<MenuItem> children;
};

struct BackgroundOverlay {
    std::string sprite;
    double shade = 0;
};

using PageDrawFunction = void (*)(Game& game, MenuPage& page);

struct MenuPage {
    explicit MenuPage(std::string pageName = {}) : name(std::move(pageName)) {}

    std::string name;
    std::vector<MenuItem> items;
    std::optional<Color> bgColor;
    // "READY" when the page takes touches.
    std::string state = "DISABLED";
    double offsetX = 0;
    BackgroundOverlay backgroundOverlay;
    PageDrawFunction backgroundDrawFunction = nullptr;
    std::optional<std::string> animationState;
    double animationTimer = 0;
};

// Where getItemByName found a name: the item's index and, for a child, the child's index.
struct ItemLookup {
    MenuItem* item = nullptr;
    std::size_t index = 0;
    std::optional<std::size_t> childIndex;
};

// The first item of the list with the name, else the first such child of an item, in list order.
std::optional<ItemLookup> getItemByName(std::vector<MenuItem>& items, std::string_view name);

struct MenuState {
    MenuPage mainMenu{"mainMenu"};
    MenuPage about{"about"};
    MenuPage settingsPage{"settings"};
    MenuPage pausePage{"pause"};
    MenuPage tutorials{"tutorials"};
    MenuPage loadingPage{"loading"};
    MenuPage achievementPopUpPage{"achievementPopUp"};
    MenuPage goldenEggAchievedPage{"goldenEggAchieved"};
    MenuPage boomerangBirdAchievedPage{"boomerangBirdAchieved"};
    MenuPage levelComplete{"levelComplete"};
    MenuPage levelFailed{"levelFailed"};

    int selectedMenuItem = -1;
    std::string levelRestartedFrom;
    // Width in pixels of the pause panel with its resume tab.
    double pauseBGw = 0;

    // The level being played, set by every level launch; -1 and "" before the first.
    std::string levelName;
    int currentLevelNumber = -1;
    int currentThemeNumber = -1;
    int currentWorldNumber = -1;
    int currentLevelNumberInTheme = -1;
    int currentPageNumber = -1;
    // A golden-egg level is played.
    bool inExtraWorld = false;
    bool loading = false;
    bool loadingPageDrawn = false;
    // Angle in radians of the star effect turning behind golden-egg items.
    double goldenEggsStarEffectAngle = 0;
};

} // namespace nf
