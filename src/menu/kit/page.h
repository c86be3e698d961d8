// The records every menu page is built from: the page with its own hooks, its items, their
// boxes, colours and targets, and the swipe record. Pages live at stable addresses and are
// compared by identity, never by name.
#pragma once

#include "base/data_value.h"
#include "frame/frame_state.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nf {

struct Game;
struct MenuPage;
struct MenuItem;

// A clear colour, 0-255 per channel; the strip blends pages without rounding.
struct Color {
    double red = 0;
    double green = 0;
    double blue = 0;
};

// A fill colour, 0..1 per channel with an opacity; an absent component counts 1.
struct FillColor {
    std::optional<double> red;
    std::optional<double> green;
    std::optional<double> blue;
    std::optional<double> alpha;
};

// The slices of a stretchable box, each a sprite key; "" is an absent slice (size 0, not drawn).
struct BoxSpriteSet {
    std::string topLeft, topMiddle, topRight;
    std::string left, center, right;
    std::string bottomLeft, bottomMiddle, bottomRight;
};

// One item of a title-screen slide-out column.
struct SliderElement {
    std::string name;
    std::string sprite;
    double yPos = 0;
};

using ItemCallFunction = void (*)(Game& game, const DataValue& param);
using ItemDrawFunction = void (*)(Game& game, MenuPage& page, MenuItem& item, double x, double y,
                                  bool drawSprites, bool drawText);
using PageFunction = void (*)(Game& game, MenuPage& page);
using PageUpdateFunction = void (*)(Game& game, MenuPage& page, double frameTime);
// Drawing that moves things; without a frame time nothing moves.
using PageSceneFunction = void (*)(Game& game, MenuPage& page, std::optional<double> frameTime);
using PageChoiceFunction = void (*)(Game& game, MenuPage& page, std::size_t itemIndex);

// A page's own behaviour, plain functions the page's file sets where it makes the page; the
// dispatch in menu/kit/dispatch.h runs them. An absent hook leaves the kit's default.
struct PageHooks {
    // Lays the page out for the current screen and fills it; the kit then wraps every text.
    PageFunction prepare = nullptr;
    // Every frame the page is dispatched, before its items take input.
    PageUpdateFunction update = nullptr;
    // When another page replaces it as the current page.
    PageFunction leave = nullptr;
    // The page as the menu's current page; absent: drawMenuPage.
    PageSceneFunction draw = nullptr;
    // The items step of drawMenuPage; absent: drawPageItems.
    PageFunction drawItems = nullptr;
    // The screen size changed while the page shows; absent: prepared again.
    PageFunction relayOut = nullptr;
    // One of its items has switched the game mode; before the item's sound.
    PageChoiceFunction modeChosen = nullptr;
};

struct MenuItem {
    std::string name{};
    std::string sprite{};
    // Absent: drawn in the default column; hit-tested there only as a text.
    std::optional<double> x{};
    std::optional<double> y{};
    bool visible = true;
    bool selectable = true;
    // A key of `group` or a literal; absent for an item without text.
    std::optional<std::string> text{};
    std::optional<double> number{};
    MenuPage* page = nullptr;
    std::vector<MenuItem> children{};

    std::string sheet{};
    bool isCompoSprite = false;
    // "" means "TEXTS_BASIC".
    std::string group{};
    // Given the page's (or the default menu) font at the first preparation when "".
    std::string font{};
    std::optional<double> textBoxSize{};
    // Written by the text layout; w and h are also a hit rectangle from the item's point.
    std::vector<std::string> lines{};
    std::optional<double> w{};
    std::optional<double> h{};
    std::optional<BoxSpriteSet> box{};
    std::optional<double> width{};
    std::optional<double> height{};
    std::optional<FillColor> color{};
    // "" is an absent anchor.
    std::string hanchor{};
    std::string vanchor{};
    bool activateOnRelease = false;
    bool disableSelection = false;
    bool disableUpdateFunctionChange = false;
    GameMode updateFunction = nullptr;
    bool needLoadingScreen = false;
    bool restartLevel = false;
    ItemCallFunction callFunction = nullptr;
    DataValue callParam1{};
    std::string sound{};
    ItemDrawFunction itemDrawFunction = nullptr;
    double angle = 0;

    // Title screen: the slide-out groups and the game-service spinners.
    std::string state{};
    std::vector<SliderElement> elements{};
    double maxHeight = 0;
    bool show = false;
    // The SkyWarden meter.
    double fill = 0;

    // Level buttons and the strip's other items.
    std::optional<int> levelIndex{};
    std::optional<int> pageLevelIndex{};
    std::optional<int> pageIndex{};
    std::optional<int> themeIndex{};
    std::optional<int> worldNumber{};
    std::string folder{};
    // The level name; "" for an item that names no level.
    std::string filename{};
    double spriteWidth = 0;
    double spriteHeight = 0;
    double relativeX = 0;
    std::string pictureLevel{};
    std::string soundboard{};
};

// A page's back or menu key target: a page to switch to (as the popup when it is one), or the
// page's own action in its place (a slide out, back to play).
struct PageTarget {
    MenuPage* page = nullptr;
    ItemCallFunction action = nullptr;

    bool present() const { return page || action; }
};

struct BackgroundOverlay {
    // "DIM_BLOCK" dims the screen by `shade`; any other key is tiled; "" is no overlay.
    std::string sprite;
    bool visible = true;
    double shade = 0;
    // The page's owner sets the shade and a preparation keeps it; otherwise every preparation
    // clears the dim, which then fades in.
    bool heldShade = false;
};

struct BackgroundBox {
    std::string name;
    BoxSpriteSet sprites;
    std::string sheet;
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
    std::string hanchor;
    std::string vanchor;
    std::optional<FillColor> color;
};

struct BackgroundSprite {
    std::string name;
    double x = 0;
    double y = 0;
};

struct PageTitle {
    std::string text;
    std::string sprite;
    std::optional<double> x;
    std::optional<double> y;
    std::string hanchor;
    std::string vanchor;
    std::string font;
};

struct MenuPage {
    explicit MenuPage(std::string pageName = {}) : name(std::move(pageName)) {}
    MenuPage(const MenuPage&) = delete;
    MenuPage& operator=(const MenuPage&) = delete;

    std::string name;
    std::vector<MenuItem> items;
    PageTarget back;
    PageTarget menuButton;
    bool popup = false;
    // Only "READY" takes touches and keys.
    std::string state = "DISABLED";
    std::string sound;
    std::string font;
    std::optional<Color> bgColor;
    std::vector<Color> bgColors;
    PageHooks hooks;
    PageFunction backgroundDrawFunction = nullptr;
    BackgroundOverlay backgroundOverlay;
    std::optional<BackgroundBox> backgroundBox;
    std::optional<BackgroundSprite> backgroundSprite;
    std::optional<PageTitle> title;
    double offsetX = 0;
    double offsetY = 0;
    bool scale = false;
    std::optional<double> xs;
    std::optional<double> ys;
    bool drawSpritesFirst = false;
    std::optional<int> pageNumber;
    // A popup that takes no input: the page or the level under it goes on, and the popup's
    // update hook runs after it (the achievement notice).
    bool passive = false;
    // Level play leaves its score and pause button off while the menu shows this page.
    bool hidesLevelHud = false;
    // The page it slides in over; laid out before it each time it becomes current.
    MenuPage* slidesOver = nullptr;

    // The level-selection strip.
    int currentPage = 1;
    double currentOffset = 0;
    double targetOffset = 0;
    int pageCount = 0;
    int levelsPerPage = 0;
    std::vector<int> themes;
    // Position (from 1) of the first level button in `items`.
    int firstLevelIndex = 0;

    // The loading overlay: the page shown after it.
    MenuPage* nextPage = nullptr;
    // The tutorial pictures: their OK button.
    double okButtonX = 0;
    double okButtonY = 0;
    // Popups and the achievement notice.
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
// The item of that name; the pages' own code looks up only names its records hold.
MenuItem& itemNamed(MenuPage& page, std::string_view name);

// The menu's record of the swipe in progress and of the one that ended this frame.
struct MenuDragStart {
    double x = 0;
    double y = 0;
    double time = 0;
    MenuPage* page = nullptr;
};

struct SwipeRecord {
    double startX = 0, startY = 0;
    double endX = 0, endY = 0;
    // Straight-line distance over the touch's duration, pixels per second.
    double speed = 0;
};

} // namespace nf
