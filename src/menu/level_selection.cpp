// The Halloween level-selection strip.
#include "menu/level_selection.h"

#include "frame/assets.h"
#include "frame/audio.h"
#include "frame/frame_loop.h"
#include "frame/game.h"
#include "frame/menu_mode.h"
#include "menu/about_panel.h"
#include "menu/kit/dispatch.h"
#include "menu/kit/draw.h"
#include "menu/kit/layout.h"
#include "menu/kit/page.h"
#include "menu/kit/text.h"
#include "menu/level_launch.h"
#include "menu/menu_pages.h"
#include "play/level_frame.h"
#include "progress/golden_eggs.h"
#include "progress/level_catalogue.h"
#include "progress/saved_records.h"
#include "progress/star_limits.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace nf {

namespace {

// Builds, lays out, pages and draws a horizontal strip of screen-wide pages.
// createLevelSelectionStrip fills the item list in a fixed order, prepareLevelSelection places the
// items and sets locks and badges, and then each frame updateLevelSelection moves the strip before
// it is drawn. Items that scroll keep a fixed relativeX, and their x is that plus currentOffset.
// The current page gives targetOffset, which currentOffset reaches by gliding or by following the
// finger. The badge list holds indexes into the item list, so it has to be rebuilt after the items
// change.
constexpr int kPageCount = 5;
constexpr int kLevelsPerPage = 15;
// Counts the items pushed before the first level button: 3 arrows and back, 5 page numbers, 5
// dots, 2 score boxes, 2 meter texts, the label, the star and the moon. Adding or removing one of
// them means changing this number, since firstLevelIndex is derived from it.
constexpr int kFixedItems = 20;
// Screen units per unit of dt, so a page 1000 units wide takes one whole unit to glide past.
constexpr double kGlideSpeed = 1000;
const char* const kSheet = "LEVELSELECTION_SHEET_1";

// The offset at which a page fills the screen. On a screen 1000 wide, page 1 rests at 0 and page 3
// at -2000.
double restOffset(const Game& game, int page) {
    return -(page - 1) * screenWidth(game);
}

MenuItem& item(MenuPage& strip, std::string_view name) {
    return itemNamed(strip, name);
}

std::string pageText(int k) {
    return "text_" + std::to_string(k);
}

std::string dotName(int k) {
    return "dot" + std::to_string(k);
}

// The two golden-egg slots of the strip.
std::optional<int> slotState(const Game& game, const char* slot) {
    return SettingsView(game.settings).goldenEggSlot(slot);
}

// Looks for a use record whose world and position both match the item. Items without a world
// number, such as the golden-egg ones, come out false at once. A record with an unreadable number
// matches nothing, because an empty optional never equals a value. The list is read from position
// 1.
bool wardenUsedOn(const Game& game, const MenuItem& it) {
    if (!it.worldNumber || !it.pageLevelIndex) {
        return false;
    }
    const DataValue* uses = SettingsView(game.settings).map("wardensUsedIn");
    if (!uses) {
        return false;
    }
    for (std::size_t i = 1; i <= uses->listSize(); ++i) {
        const DataValue& use = uses->at(i);
        if (readNumber(use["world"]) == *it.worldNumber && readNumber(use["level"]) == *it.pageLevelIndex) {
            return true;
        }
    }
    return false;
}

// An entry that is not a string gives an empty file name, and buildBadges passes over items
// without one.
std::string catalogueEntry(const DataValue& list, std::size_t position) {
    return list.at(position).stringOr("");
}

// Builds button k of page p; page 1 shows world 12, page 3 world 14. The button gets no name, and
// that is how applyLocks and prepareLevelSelection tell level buttons from the other strip items.
// The size is measured from the sprite set here and stays when applyLocks swaps the sprite, so the
// culling and the star position rest on it.
MenuItem levelButton(Game& game, int p, int k) {
    const int world = p + 11;
    const LevelIdentity identity = worldLevelIdentity(world, k);
    MenuItem b;
    b.levelIndex = identity.levelNumber;
    b.pageLevelIndex = identity.positionInWorld;
    b.pageIndex = p;
    b.themeIndex = p;
    b.worldNumber = identity.world;
    b.text = std::to_string(k);
    b.folder = game.services.host->levelFolder() + "/pack" + std::to_string(world) + "/";
    b.filename =
        catalogueEntry(game.progress.levelOrder["pack" + std::to_string(world)], static_cast<std::size_t>(k));
    b.sprite = "LS_LEVEL_BG_NORMAL_OPEN_" + std::to_string(p);
    b.sheet = kSheet;
    const SpriteSize size = spriteSize(game, b.sprite, b.sheet);
    b.spriteWidth = size.width;
    b.spriteHeight = size.height;
    b.updateFunction = updateGame;
    b.activateOnRelease = true;
    return b;
}

// Unlike a level button, this item has a name and no page index or world number, so the grid
// layout, the level locks and the star badges pass it by. It starts unselectable; applyLocks opens
// the egg and the pumpkin when they are earned.
MenuItem goldenEggItem(Game& game, MenuPage& strip, const char* name, int entry, const char* sprite) {
    const LevelIdentity identity = goldenEggLevelIdentity(entry);
    MenuItem it{name};
    it.sprite = sprite;
    it.sheet = "";
    it.themeIndex = 4;
    it.folder = "levels/goldeneggs1/";
    it.updateFunction = updateGame;
    it.page = &strip;
    it.activateOnRelease = true;
    it.selectable = false;
    it.levelIndex = identity.levelNumber;
    it.pageLevelIndex = identity.positionInWorld;
    it.filename = catalogueEntry(game.progress.levelOrder_goldenEggs, static_cast<std::size_t>(entry));
    const SpriteSize size = spriteSize(game, sprite);
    it.spriteWidth = size.width;
    it.spriteHeight = size.height;
    return it;
}

// Shows the number of the current page alone and turns its dot white. Callers use it when the
// strip is at rest or being prepared without a pending scroll, so the indicator does not change
// while the strip is still on its way.
void showPageIndicator(MenuPage& strip) {
    for (int k = 1; k <= kPageCount; ++k) {
        item(strip, pageText(k)).visible = k == strip.currentPage;
        MenuItem& dot = item(strip, dotName(k));
        dot.visible = true;
        dot.sprite = k == strip.currentPage ? "LS_DOT_WHITE" : "LS_DOT_BLACK";
    }
}

// The order matters: the score boxes are placed from dot1 and dot5, the label and score from the
// first box, and the stars and star sprite from those. Each step dereferences an optional
// coordinate that an earlier step has set.
void placeFixedItems(Game& game, MenuPage& strip) {
    const double W = screenWidth(game);
    const double H = screenHeight(game);
    const double L = fontLeading(game, "FONT_LS_SMALL");
    item(strip, "left").x = 0;
    item(strip, "left").y = H;
    item(strip, "back").x = 0;
    item(strip, "back").y = H;
    item(strip, "right").x = W;
    item(strip, "right").y = H;
    for (int k = 1; k <= kPageCount; ++k) {
        // Centres the five marks 15 units apart: k = 1 falls at W/2 - 30, k = 3 at W/2 and k = 5
        // at W/2 + 30.
        const double x = W / 2 + (k - 3) * 15;
        item(strip, pageText(k)).x = x;
        item(strip, pageText(k)).y = H - (0.03 * H + 12);
        item(strip, dotName(k)).x = x;
        item(strip, dotName(k)).y = H - 10;
    }
    MenuItem& moon = item(strip, "epHMoon");
    moon.x = W / 2;
    moon.y = H / 2.1;
    const SpriteSize box = spriteSize(game, "HW_LS_SCORE_BG");
    MenuItem& box1 = item(strip, "epHScoreBox1");
    MenuItem& box2 = item(strip, "epHScoreBox2");
    box1.width = box.width;
    box1.height = box.height;
    // Half a box width plus half a line of leading keeps the box clear of the outermost dot; box 2
    // mirrors this on the right.
    box1.x = *item(strip, "dot1").x - box.width / 2 - L / 2;
    box1.y = 0.93 * H - box.height / 2;
    box2.x = *item(strip, "dot5").x + box.width / 2 + L / 2;
    box2.y = box1.y;
    MenuItem& label = item(strip, "episodeHScoreText");
    label.x = box1.x;
    label.y = *box1.y - 0.4 * L;
    MenuItem& score = item(strip, "episodeHScore");
    score.x = box1.x;
    score.y = *box1.y + 0.6 * L;
    MenuItem& stars = item(strip, "episodeHStars");
    stars.x = box2.x;
    stars.y = score.y;
    MenuItem& star = item(strip, "epHStarSprite");
    star.x = stars.x;
    star.y = label.y;
}

// Sets the item texts only. The lines that get drawn come from wrapping those texts, so this has
// to run before the page's texts are prepared.
void fillMeter(Game& game, MenuPage& strip) {
    const ScoreAndStars totals = calculateTotalScoreAndStars(game, game.progress.levelOrder_packHalloween);
    item(strip, "episodeHScore").text = std::to_string(totals.score);
    item(strip, "episodeHStars").text = std::to_string(totals.stars) + "/" + std::to_string(totals.maxStars);
}

// The whole part of the relativeX factor picks the page: 3.27 to 3.85 lie on page 4 and 4.5 is the
// middle of page 5. With page 4 at rest the offset is -3W, so the pumpkin at 3.5W shows at W/2.
// Each star shares its egg's or pumpkin's position and appears only when the slot holds 2; a
// missing slot equals no number and leaves it hidden.
void placeGoldenEggPages(Game& game, MenuPage& strip) {
    const double W = screenWidth(game);
    const double H = screenHeight(game);
    for (const char* name : {"pumpkin", "pumpkinStar"}) {
        item(strip, name).relativeX = 3.5 * W;
        item(strip, name).y = H / 2.25;
    }
    for (const char* name : {"goldenEgg", "goldenEggStar"}) {
        item(strip, name).relativeX = 3.85 * W;
        item(strip, name).y = H / 1.6;
    }
    item(strip, "pumpkinStar").visible = slotState(game, "Level19") == 2;
    item(strip, "goldenEggStar").visible = slotState(game, "Level18") == 2;
    item(strip, "pumpkinStar").selectable = false;
    item(strip, "goldenEggStar").selectable = false;
    MenuItem& news = item(strip, "upsellTWNews");
    news.relativeX = 4.5 * W;
    news.y = H / 1.75;
    MenuItem& bonus = item(strip, "goldenEggScreens");
    bonus.relativeX = 3.27 * W;
    bonus.y = H / 2.25;
}

// The pumpkin always shows, as a silhouette that cannot be chosen until threeStarsLPH is set. The
// egg stays hidden until its slot holds a value of any kind. Level buttons are reset in both
// directions, so calling this again after progress changes is enough to bring them up to date.
void applyLocks(Game& game, MenuPage& strip) {
    MenuItem& pumpkin = item(strip, "pumpkin");
    const bool allGold = std::as_const(game.settings)["threeStarsLPH"].boolOr(false);
    pumpkin.visible = true;
    pumpkin.sprite = allGold ? "MENU_PUMPKIN" : "MENU_PUMPKIN_SILHOUETTE";
    pumpkin.selectable = allGold;
    MenuItem& egg = item(strip, "goldenEgg");
    const bool found = slotState(game, "Level18").has_value();
    egg.sprite = "GOLDEN_EGG_3";
    egg.visible = found;
    egg.selectable = found;
    for (std::size_t i = static_cast<std::size_t>(strip.firstLevelIndex - 1); i < strip.items.size(); ++i) {
        MenuItem& b = strip.items[i];
        // Named items are the egg, news and bonus items, which have no level lock of this kind.
        if (!b.name.empty() || !b.levelIndex) {
            continue;
        }
        if (isHalloweenLevelOpen(game, *b.levelIndex)) {
            // Rounds up to the page of the level number: 15 gives 29 / 15 = 1, 16 gives 30 / 15 =
            // 2 and 45 gives 59 / 15 = 3.
            const int page = (*b.levelIndex + kLevelsPerPage - 1) / kLevelsPerPage;
            b.text = std::to_string(b.pageLevelIndex.value_or(0));
            b.sprite = page == 1   ? "LS_LEVEL_BG_NORMAL_OPEN_7"
                       : page == 2 ? "LS_LEVEL_BG_NORMAL_OPEN_8"
                                   : "LS_LEVEL_BG_NORMAL_OPEN_2";
            b.selectable = true;
        } else {
            // Both have to go. Text preparation returns early for an item without text and would
            // leave the old lines in place.
            b.text.reset();
            b.lines.clear();
            b.sprite = "LS_LEVEL_BG_NORMAL_CLOSED";
            b.selectable = false;
        }
    }
}

// Makes one badge for each strip item that has a file name, even when there is no star or feather
// to show, because the draw code also walks this list to print the level numbers. A button without
// a file name therefore gets no number either.
void buildBadges(Game& game, MenuPage& strip) {
    auto& badges = game.menu.levelSelectionButtonIndeces;
    badges.clear();
    for (std::size_t i = static_cast<std::size_t>(strip.firstLevelIndex - 1); i < strip.items.size(); ++i) {
        const MenuItem& it = strip.items[i];
        if (it.filename.empty()) {
            continue;
        }
        LevelBadge badge;
        badge.index = i;
        badge.wardenUsed = wardenUsedOn(game, it);
        const HighscoreEntryView entry = highscoreEntry(game.highscores, it.filename);
        // Named items keep an empty badge; stars are worked out for level buttons with a saved
        // score.
        if (it.name.empty() && entry.exists()) {
            const double best = entry.scoreOrZero();
            // Later tests overwrite earlier ones, so the best result wins. With limits of 50000
            // and 70000, a best score of 60000 gives LS_STARS_2 and exactly 70000 gives
            // LS_STARS_3. A level without limits stays at one star.
            if (best > 0) {
                badge.starSprite = "LS_STARS_1";
            }
            if (const std::optional<StarLimits> limits = starLimitsFor(game, it.filename)) {
                if (limits->silverScore && best >= *limits->silverScore) {
                    badge.starSprite = "LS_STARS_2";
                }
                if (limits->goldScore && best >= *limits->goldScore) {
                    badge.starSprite = "LS_STARS_3";
                }
                // The feather needs a warden score of at least 100, and it is tested only for a
                // level that has star limits.
                const std::optional<double> warden = entry.number("wardenScore");
                if (warden && *warden >= 100) {
                    badge.featherSprite = "LS_WARDEN_FEATHER";
                }
            }
        }
        badges.push_back(std::move(badge));
    }
}

// Mixes the colours of the two pages the strip lies between, so the background colour moves with
// the finger. It leaves the colour alone when the screen has no width, which would divide by zero,
// or when fewer than five colours are set.
void applyBlend(Game& game, MenuPage& strip) {
    const double W = screenWidth(game);
    if (W <= 0 || strip.bgColors.size() < static_cast<std::size_t>(kPageCount)) {
        return;
    }
    // Turns the offset into a fractional page. On a screen 1000 wide, -1250 gives 2.25, so the
    // result is 75% of colour 2 and 25% of colour 3. Dragging past either end is clamped to the
    // end colour.
    const double phase = std::clamp(1 - strip.currentOffset / W, 1.0, static_cast<double>(kPageCount));
    // At exactly page 5 the blend below would read a sixth colour, so the last one is taken
    // directly.
    if (phase >= kPageCount) {
        strip.bgColor = strip.bgColors[kPageCount - 1];
        return;
    }
    const int k = static_cast<int>(std::floor(phase));
    const double f = phase - k;
    const Color& a = strip.bgColors[static_cast<std::size_t>(k - 1)];
    const Color& b = strip.bgColors[static_cast<std::size_t>(k)];
    strip.bgColor =
        Color{a.red * (1 - f) + b.red * f, a.green * (1 - f) + b.green * f, a.blue * (1 - f) + b.blue * f};
}

// Accepts a short fast drag or a long slower one. A drag of 50 at speed 150 counts, and so does
// 100 at speed 30, but 50 at speed 50 does not. The bounds are strict: a drag of exactly 30 is
// never a swipe.
bool isSwipe(double dx, double speed) {
    const double ax = std::abs(dx);
    return (ax > 30 && speed > 100) || (ax > 90 && speed > 20);
}

// Moves the strip one to one with the cursor between the first and last page and at half speed
// beyond them. S is the offset and X the cursor position the drag is measured from. Crossing an
// end moves both to that end, so that the new rate is counted from there. The caller must have
// checked that menuDragStart is set.
void followFinger(Game& game, MenuPage& strip) {
    MenuState& menu = game.menu;
    const double W = screenWidth(game);
    // The rest offset of the last page, -4W; valid offsets run from here up to 0.
    const double E = -(kPageCount - 1) * W;
    double S = menu.levelSelectionPagesDragStartOffset.value_or(0);
    double X = menu.menuDragStart->x;
    const double c = game.services.input->cursorX();
    const double previous = strip.currentOffset;
    if (previous > 0 || previous < E) {
        if (previous > 0 && S < 0) {
            // X - S is the cursor position at which the one-to-one drag reached offset 0. With S =
            // -1000 and X = 500, that is 1500; a cursor at 1600 then gives an offset of 50 instead
            // of 100.
            X = X - S;
            S = 0;
        }
        if (previous < E && S > E) {
            X = X - S + E;
            S = E;
        }
        // The strip can be pulled at most one screen past either end.
        strip.currentOffset = std::clamp(S + (c - X) / 2, -kPageCount * W, W);
    } else {
        if (S > 0) {
            // Runs when a drag that began past the first page comes back into range. At half speed
            // the cursor needed twice the distance to cover S, hence the factor 2; the case below
            // does the same for the last page.
            X = X - 2 * S;
            S = 0;
        }
        if (S < E) {
            X = X - 2 * S + 2 * E;
            S = E;
        }
        strip.currentOffset = S + (c - X);
    }
    // Stored back so that the next frame goes on from the moved starting point.
    menu.menuDragStart->x = X;
    menu.levelSelectionPagesDragStartOffset = S;
}

// Lands exactly on the target once the gap is no larger than one step. updateLevelSelection
// compares the two offsets with ==, so stepping past or stopping just short would keep the
// indicator and the item selection waiting.
void glide(MenuPage& strip, double dt) {
    const double step = kGlideSpeed * dt;
    const double gap = strip.targetOffset - strip.currentOffset;
    if (std::abs(gap) <= step) {
        strip.currentOffset = strip.targetOffset;
    } else {
        strip.currentOffset += gap > 0 ? step : -step;
    }
}

// Leaves a margin of one sprite width on both sides, so an item partly on screen is still drawn.
// It needs spriteWidth to be filled in, and an item without an x counts as being at 0.
bool inDrawRange(const Game& game, const MenuItem& it) {
    const double x = it.x.value_or(0);
    return x >= -it.spriteWidth && x <= screenWidth(game) + it.spriteWidth;
}

// The glows behind the golden egg and the pumpkin go under every item.
void drawStripItems(Game& game, MenuPage& strip) {
    drawLevelSelectionGlows(game, strip);
    drawLevelSelectionItems(game, strip);
}

} // namespace

int savedStripPage(const Game& game) {
    const std::optional<double> page =
        readNumber(std::as_const(game.settings)["currentLevelSelectionPages"]["packH"]);
    // The checks come before the cast: 2.5 fails the floor test, 0 and 6 fail the range, and a NaN
    // fails because it is not equal to itself.
    if (!page || *page != std::floor(*page) || *page < 1 || *page > kPageCount) {
        return 1;
    }
    return static_cast<int>(*page);
}

void saveStripPage(Game& game, int page) {
    SettingsRecord(game.settings).editMap("currentLevelSelectionPages").set("packH", page);
}

// firstLevelIndex counts from 1 and index from 0, hence the + 1: with 21, index 20 is the first
// strip item. A page whose firstLevelIndex is 0 has no strip items.
bool isStripItem(const MenuPage& strip, std::size_t index) {
    return strip.firstLevelIndex > 0 && index + 1 >= static_cast<std::size_t>(strip.firstLevelIndex);
}

// Rebuilds the strip from nothing. The order of the items is relied on elsewhere: "left" must be
// first, since the drawing takes it with front(), and the fixed items must come before the level
// buttons. Positions, locks and badges are left to prepareLevelSelection.
void createLevelSelectionStrip(Game& game) {
    MenuState& menu = game.menu;
    MenuPage& strip = menu.levelSelectionPagesPackH;
    strip.items.clear();
    strip.pageCount = kPageCount;
    strip.levelsPerPage = kLevelsPerPage;
    strip.themes = {1, 2, 3, 4, 5};
    const int saved = savedStripPage(game);
    // True when the setting is missing or unusable and savedStripPage fell back to page 1; the
    // setting is then rewritten to match.
    if (saved != readNumber(std::as_const(game.settings)["currentLevelSelectionPages"]["packH"])) {
        saveStripPage(game, saved);
    }
    strip.currentPage = saved;
    strip.currentOffset = restOffset(game, saved);
    strip.targetOffset = strip.currentOffset;
    // Counted from 1, so loops over the strip items start at firstLevelIndex - 1.
    strip.firstLevelIndex = kFixedItems + 1;
    strip.back = {&menu.mainMenu};
    strip.font = game.frame.fontBasic;
    strip.state = "READY";
    strip.sound = "menu_confirm";
    strip.backgroundDrawFunction = drawLevelSelectionBackground;
    strip.hooks = {.prepare = prepareLevelSelection,
                   .update = updateLevelSelection,
                   .drawItems = drawStripItems,
                   .modeChosen = handleGameModeChange};
    // One colour for each page. applyBlend does nothing with fewer than five, and
    // prepareLevelSelection indexes the list by current page.
    strip.bgColors = {Color{14, 31, 56}, Color{114, 37, 11}, Color{14, 31, 56}, Color{114, 37, 11},
                      Color{14, 31, 56}};
    strip.bgColor = Color{41, 118, 142};

    auto sprite = [&](const char* name, std::string key, bool selectable = true) {
        MenuItem it{name};
        it.sprite = std::move(key);
        it.selectable = selectable;
        strip.items.push_back(std::move(it));
        // The pointer holds only until the next push_back, which may move the items, so finish
        // changing one item before adding another.
        return &strip.items.back();
    };
    sprite("left", "LS_THEME_1_LEFT", false);
    sprite("right", "LS_THEME_12_RIGHT", false);
    MenuItem* back = sprite("back", "LS_BACK_BUTTON");
    back->updateFunction = updateMenu;
    back->page = &menu.mainMenu;
    back->sound = "menu_back";
    // The numbers and dots stay hidden until showPageIndicator first runs.
    for (int k = 1; k <= kPageCount; ++k) {
        MenuItem number{pageText(k)};
        number.text = std::to_string(k);
        number.font = "FONT_LS_SMALL";
        number.visible = false;
        strip.items.push_back(std::move(number));
    }
    for (int k = 1; k <= kPageCount; ++k) {
        MenuItem dot{dotName(k)};
        dot.sprite = "LS_DOT_BLACK";
        dot.visible = false;
        strip.items.push_back(std::move(dot));
    }
    sprite("epHScoreBox1", "HW_LS_SCORE_BG");
    sprite("epHScoreBox2", "HW_LS_SCORE_BG");
    for (const char* name : {"episodeHScore", "episodeHStars"}) {
        MenuItem meter{name};
        meter.text = "";
        meter.font = "FONT_LS_SMALL";
        meter.hanchor = "HCENTER";
        meter.vanchor = "BOTTOM";
        strip.items.push_back(std::move(meter));
    }
    MenuItem* label = sprite("episodeHScoreText", lookupText(game, "TEXT_SCORE_SPRITE"), false);
    label->hanchor = "HCENTER";
    label->vanchor = "VCENTER";
    MenuItem* star = sprite("epHStarSprite", "LS_STAR_GOLD");
    star->hanchor = "HCENTER";
    star->vanchor = "VCENTER";
    MenuItem* moon = sprite("epHMoon", "MENU_MOON");
    moon->hanchor = "HCENTER";
    moon->vanchor = "VCENTER";

    // Keeps the buttons in level order: button k of page p is at index 20 + (p - 1) * 15 + (k -
    // 1), so the first button of page 2 is at 35.
    for (int p = 1; p <= 3; ++p) {
        for (int k = 1; k <= kLevelsPerPage; ++k) {
            strip.items.push_back(levelButton(game, p, k));
        }
    }
    // The episode's first button opens the intro cut-scene, which then starts level 1.
    MenuItem& first = strip.items[static_cast<std::size_t>(strip.firstLevelIndex - 1)];
    // Replaces only where the button leads. Its level index and file name stay, so the lock, the
    // stars and the number work as on the other buttons.
    first.updateFunction = updateMenu;
    first.page = &menu.theme12Start;
    first.needLoadingScreen = true;

    // An egg and its star share a catalogue entry, 13 for the golden egg and 12 for the pumpkin,
    // so both carry the same level file.
    strip.items.push_back(goldenEggItem(game, strip, "goldenEgg", 13, "GOLDEN_EGG_3"));
    strip.items.push_back(goldenEggItem(game, strip, "goldenEggStar", 13, "GOLDEN_EGG_CARVED_STAR"));
    strip.items.push_back(goldenEggItem(game, strip, "pumpkinStar", 12, "GOLDEN_PUMPKIN_STAR"));
    strip.items.push_back(goldenEggItem(game, strip, "pumpkin", 12, "MENU_PUMPKIN"));
    MenuItem news{"upsellTWNews"};
    news.sprite = "BUTTON_SIGN_UP_NEWSLETTER";
    news.activateOnRelease = true;
    news.callFunction = gotoNewsLetter;
    news.levelIndex = 19;
    news.pageLevelIndex = 19;
    news.themeIndex = 4;
    news.filename = catalogueEntry(game.progress.levelOrder_goldenEggs, 12);
    const SpriteSize newsSize = spriteSize(game, news.sprite);
    news.spriteWidth = newsSize.width;
    news.spriteHeight = newsSize.height;
    strip.items.push_back(std::move(news));
    // The way to the bonus screens, beside the golden eggs: it opens their page, no level.
    MenuItem bonus{"goldenEggScreens"};
    bonus.sprite = "LS_BONUS_NEST";
    bonus.sheet = kSheet;
    bonus.updateFunction = updateMenu;
    bonus.page = &menu.levelSelectionPagesGoldenEggs;
    bonus.activateOnRelease = true;
    // Measured with the same sheet it is drawn from, since the width decides when the item leaves
    // the drawing range.
    const SpriteSize bonusSize = spriteSize(game, bonus.sprite, bonus.sheet);
    bonus.spriteWidth = bonusSize.width;
    bonus.spriteHeight = bonusSize.height;
    strip.items.push_back(std::move(bonus));
}

// Brings the strip up to date when it is opened, and does nothing before the pages have been
// created. It writes currentPage to the settings, so a caller that wants another page must set
// currentPage first.
void prepareLevelSelection(Game& game, MenuPage& strip) {
    MenuState& menu = game.menu;
    if (!menu.pagesCreated || strip.items.empty()) {
        return;
    }
    const double W = screenWidth(game);
    const double H = screenHeight(game);
    // The strip is the set levels start from again, whatever page the player comes back from.
    menu.levelSelectionPages = &strip;
    menu.levelRestartedFrom.clear();
    strip.bgColor = strip.bgColors[static_cast<std::size_t>(strip.currentPage - 1)];
    // Strip items cannot be chosen until updateLevelSelection sees a new press. A button still
    // held from the page before therefore does not pick a level.
    menu.levelSelectionPagesPressed = false;
    for (std::size_t i = 0; i < strip.items.size(); ++i) {
        if (isStripItem(strip, i)) {
            strip.items[i].disableSelection = true;
        }
    }
    saveStripPage(game, strip.currentPage);
    placeFixedItems(game, strip);
    fillMeter(game, strip);
    for (std::size_t i = static_cast<std::size_t>(strip.firstLevelIndex - 1); i < strip.items.size(); ++i) {
        MenuItem& b = strip.items[i];
        if (!b.name.empty() || !b.pageIndex || !b.pageLevelIndex) {
            continue;
        }
        const int p = *b.pageIndex;
        const int k = *b.pageLevelIndex;
        // Sets out 15 buttons in 5 columns and 3 rows, filled row by row: k = 7 gives column 2,
        // row 2, and k = 15 gives column 5, row 3.
        const int c = (k - 1) % 5 + 1;
        const int r = (k + 4) / 5;
        // The columns span 74% of the width, centred, from 0.13W to 0.87W within the page. With W
        // = 1000, page 2 and column 2 this gives 1000 + 500 - 370 + 185 = 1315.
        b.relativeX = (p - 1) * W + W / 2 - 0.74 * W / 2 + (c - 1) * 0.74 * W / 4;
        // Rows 1, 2 and 3 come out at 0.152H, 0.384H and 0.616H.
        b.y = H * r / 5 * 1.16 - 0.08 * H;
    }
    placeGoldenEggPages(game, strip);
    applyLocks(game, strip);
    // With a delayed scroll pending, the indicator waits; updateLevelSelection sets it when the
    // strip arrives.
    if (!menu.levelSelectionScrollStartTimer || *menu.levelSelectionScrollStartTimer <= 0) {
        showPageIndicator(strip);
    }
    // Coming from the main menu, the sound keeps playing. Otherwise everything is stopped, and
    // this has to happen before playMenuSong so that the song is not cut off as well.
    if (game.frame.oldMenuPage != &menu.mainMenu) {
        game.services.audio->stopAll();
    }
    playMenuSong(game);
    // targetOffset is not worked out again here. If currentPage has just been changed, the strip
    // opens where it last was and updateLevelSelection then glides it to the new page.
    strip.currentOffset = strip.targetOffset;
    for (std::size_t i = 0; i < strip.items.size(); ++i) {
        if (isStripItem(strip, i)) {
            strip.items[i].x = strip.items[i].relativeX + strip.currentOffset;
        }
    }
    item(strip, "epHMoon").visible = false;
    buildBadges(game, strip);
}

// Runs in a fixed order: a finished drag may change the page, the page sets the target, and then
// input or gliding moves the offset. Item positions, selection and background colour come last
// because they read the new offset.
void updateLevelSelection(Game& game, MenuPage& strip, double dt) {
    MenuState& menu = game.menu;
    const InputState& input = *game.services.input;
    if (strip.items.empty()) {
        return;
    }
    if (menu.menuDrag) {
        const double dx = menu.menuDrag->endX - menu.menuDrag->startX;
        if (isSwipe(dx, menu.menuDrag->speed)) {
            const double rest = restOffset(game, strip.currentPage);
            // The strip must already be displaced in the direction of the swipe. On page 2 of a
            // screen 1000 wide, a swipe to the right counts at offset -900 but not at -1900, where
            // the strip is still gliding in from page 3. One drag turns at most one page.
            if (dx > 0 && strip.currentPage > 1 && strip.currentOffset > rest) {
                strip.currentPage -= 1;
            } else if (dx < 0 && strip.currentPage < kPageCount && strip.currentOffset < rest) {
                strip.currentPage += 1;
            }
        }
        saveStripPage(game, strip.currentPage);
    }
    strip.targetOffset = restOffset(game, strip.currentPage);
    if (input.pressed("LBUTTON")) {
        // Remembers where the strip was caught, possibly in mid-glide, as the starting point for
        // followFinger.
        menu.levelSelectionPagesDragStartOffset = strip.currentOffset;
        menu.levelSelectionPagesPressed = true;
        for (std::size_t i = 0; i < strip.items.size(); ++i) {
            if (isStripItem(strip, i)) {
                strip.items[i].disableSelection = false;
            }
        }
    } else if (input.held("LBUTTON") && menu.levelSelectionPagesPressed && menu.menuDragStart &&
               menu.menuDragStart->page == &strip) {
        // Follows the finger only if the press was seen here and the drag began on this page.
        followFinger(game, strip);
    } else if (!menu.levelSelectionScrollStartTimer || *menu.levelSelectionScrollStartTimer <= 0) {
        // Without a finger on it the strip glides to its page, but first any scroll delay has to
        // run out. The last branch is reached only with the timer set, so reading it there is
        // valid.
        glide(strip, dt);
    } else {
        *menu.levelSelectionScrollStartTimer -= dt;
    }
    if (strip.currentOffset == strip.targetOffset) {
        showPageIndicator(strip);
    }
    for (std::size_t i = 0; i < strip.items.size(); ++i) {
        if (!isStripItem(strip, i)) {
            continue;
        }
        MenuItem& it = strip.items[i];
        it.x = it.relativeX + strip.currentOffset;
        if (menu.levelSelectionPagesPressed) {
            // After a press, items can be chosen only while the strip rests on its page, so
            // letting go after a drag does not start the level under the finger.
            it.disableSelection = strip.currentOffset != strip.targetOffset;
        }
    }
    applyBlend(game, strip);
}

void drawLevelSelectionBackground(Game& game, MenuPage&) {
    SpriteRenderer& sprites = *game.services.sprites;
    sprites.resetTransform();
    sprites.drawSprite("", "BACKGROUND_9_LAYER_1", 0, 0, SpritePlacement::TopLeft, screenWidth(game),
                       screenHeight(game));
}

// A glow marks a slot that holds exactly 0. A missing slot compares unequal to 0 and gets none.
// The glow takes the item's current x, so it scrolls with the strip.
void drawLevelSelectionGlows(Game& game, MenuPage& strip) {
    const double angle = game.menu.goldenEggsStarEffectAngle;
    if (slotState(game, "Level18") == 0) {
        const MenuItem& egg = item(strip, "goldenEgg");
        drawSpriteTurned(game, "", "GOLDEN_EGG_STAR_EFFECT", egg.x.value_or(0), egg.y.value_or(0), angle);
    }
    if (slotState(game, "Level19") == 0) {
        const MenuItem& pumpkin = item(strip, "pumpkin");
        drawSpriteTurned(game, "", "GOLDEN_EGG_STAR_EFFECT", pumpkin.x.value_or(0), pumpkin.y.value_or(0),
                         angle, 2);
    }
}

// Draws in layers: sprites and plain texts in list order, then stars and feathers, then level
// numbers, and last the left arrow and page number again so that they end up on top.
void drawLevelSelectionItems(Game& game, MenuPage& strip) {
    SpriteRenderer& sprites = *game.services.sprites;
    FontRenderer& fonts = *game.services.fonts;
    for (std::size_t i = 0; i < strip.items.size(); ++i) {
        MenuItem& it = strip.items[i];
        if (!it.visible) {
            continue;
        }
        const double x = std::floor(it.x.value_or(defaultItemX(game)));
        const double y = std::floor(it.y.value_or(defaultItemY(game, i, strip.items.size())));
        if (it.sprite.empty()) {
            drawMenuItem(game, strip, it, x, y, true, true);
            continue;
        }
        // Only strip items are culled. The fixed items never get a spriteWidth here, so the range
        // test would not suit them.
        if (isStripItem(strip, i) && !inDrawRange(game, it)) {
            continue;
        }
        sprites.drawSprite(it.sheet, it.sprite, x, y);
        if (wardenUsedOn(game, it)) {
            sprites.drawSprite(kSheet, "LS_WARDEN_BUTTON", x, y);
        }
    }
    for (const LevelBadge& badge : game.menu.levelSelectionButtonIndeces) {
        const MenuItem& it = strip.items[badge.index];
        if (!it.visible || !inDrawRange(game, it)) {
            continue;
        }
        const double x = it.x.value_or(0);
        const double y = it.y.value_or(0);
        if (!badge.starSprite.empty()) {
            // Sits half a sprite height below the button's position: y = 200 with a height of 80
            // gives 240.
            sprites.drawSprite(kSheet, badge.starSprite, std::floor(x), std::floor(y + it.spriteHeight / 2));
        }
        if (!badge.featherSprite.empty()) {
            sprites.drawSprite(kSheet, badge.featherSprite, std::floor(x), std::floor(y));
        }
    }
    for (const LevelBadge& badge : game.menu.levelSelectionButtonIndeces) {
        MenuItem& it = strip.items[badge.index];
        // Locked buttons have no text, and on a level where the warden was used its button sprite
        // takes the place of the number.
        if (!it.visible || !inDrawRange(game, it) || !it.text || it.lines.empty() || badge.wardenUsed) {
            continue;
        }
        useFont(game, itemFont(game, strip, it));
        fonts.drawText(it.lines.front(), std::floor(it.x.value_or(0)), std::floor(it.y.value_or(0)),
                       HAnchor::HCenter, VAnchor::VCenter);
    }
    MenuItem& left = strip.items.front();
    if (left.visible) {
        sprites.drawSprite(left.sheet, left.sprite, std::floor(left.x.value_or(0)),
                           std::floor(left.y.value_or(0)));
    }
    for (int k = 1; k <= kPageCount; ++k) {
        MenuItem& number = item(strip, pageText(k));
        if (number.visible && !number.lines.empty()) {
            useFont(game, itemFont(game, strip, number));
            fonts.drawText(number.lines.front(), number.x.value_or(0), number.y.value_or(0), HAnchor::HCenter,
                           VAnchor::VCenter);
        }
    }
}

// Switches to the menu mode at once, so this runs for a single frame, and draws the menu itself so
// that this frame shows the strip.
void gotoLevelSelectionPackH(Game& game, double frameTime, double) {
    ensureMenuPages(game);
    MenuState& menu = game.menu;
    MenuPage& strip = menu.levelSelectionPagesPackH;
    setGameMode(game, updateMenu);
    menu.levelSelectionPages = &strip;
    const int saved = savedStripPage(game);
    // If the saved page differs from the one the strip was left on, it waits 0.5 and then glides
    // over. currentPage must be set before the page is prepared, because preparing writes it back
    // to the settings and would overwrite the saved page.
    if (strip.currentPage != saved) {
        menu.levelSelectionScrollStartTimer = 0.5;
        strip.currentPage = saved;
    }
    setActiveMenuPage(game, &strip);
    drawMenu(game, frameTime);
    releaseCutScenes(game);
}

} // namespace nf
