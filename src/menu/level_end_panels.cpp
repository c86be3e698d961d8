// The level-complete and level-failed panels.
#include "menu/level_end_panels.h"

#include "frame/audio.h"
#include "frame/frame_loop.h"
#include "frame/game.h"
#include "frame/menu_mode.h"
#include "menu/kit/dispatch.h"
#include "menu/kit/draw.h"
#include "menu/kit/layout.h"
#include "menu/kit/page.h"
#include "menu/kit/text.h"
#include "menu/level_launch.h"
#include "menu/menu_pages.h"
#include "menu/menu_support.h"
#include "menu/reward_popups.h"
#include "play/level_frame.h"
#include "progress/level_catalogue.h"
#include "progress/saved_records.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace nf {

namespace {

// Builds, fills, lays out and animates the panels shown when a level ends. createLevelEndPanels
// makes the item records; showLevelCompletePanel and showLevelFailedPanel then fill them from the
// level's outcome and switch the menu over. Filling sets texts, sprites and visibility, and
// preparing derives sizes and points from them, so filling has to come first. All steps share the
// page records in game.menu and find items by name. After a warden run, updateWardenMeter counts
// the score up frame by frame and swaps the feathers at 100.
const char* const kWardenItems[] = {
    "wardenFeatherEmpty",        "wardenFeatherFill",   "wardenFeatherFull",
    "totalDestruction",          "starEffect",          "wardenScoreNumber",
    "wardenHighScoreNumber",     "wardenHighScoreText", "wardenHighScoreFeatherEmpty",
    "wardenHighScoreFeatherFull"};
// Worlds that get a cut-scene button on both panels. A number added here also needs its own case
// in cutScenePage, where everything but 12 and 13 falls through to the page of 14.
const int kWorlds[] = {12, 13, 14};

// The reference points into the page's item vector, so adding items or rebuilding the page
// invalidates it. A name the page lacks aborts the program in itemNamed, which is why the public
// functions check for an empty page or call ensureMenuPages first.
MenuItem& completeItem(Game& game, std::string_view name) {
    return itemNamed(game.menu.levelComplete, name);
}
MenuItem& failedItem(Game& game, std::string_view name) {
    return itemNamed(game.menu.levelFailed, name);
}

// Texts are centred vertically on their point, and the layout formulas below count on that when
// they add or subtract half heights. They are not selectable, so a click on one chooses nothing.
MenuItem textItem(const char* name, const char* text, const std::string& font, const char* hanchor) {
    MenuItem it{name};
    it.text = text;
    it.font = font;
    it.hanchor = hanchor;
    it.vanchor = "VCENTER";
    it.selectable = false;
    return it;
}

MenuItem pictureItem(const char* name, const char* sprite, bool visible = true) {
    MenuItem it{name};
    it.sprite = sprite;
    it.visible = visible;
    it.selectable = false;
    return it;
}

MenuItem buttonItem(const char* name, const char* sprite, GameMode mode) {
    MenuItem it{name};
    it.sprite = sprite;
    it.updateFunction = mode;
    return it;
}

// Width and height start at 0 rather than absent; placeBody sets the real values at each
// preparation. The box must be present, because measure dereferences it without a check.
MenuItem bodyItem(Game& game) {
    MenuItem it{"background"};
    it.box = game.menu.boxes.popupBoxSprites;
    it.hanchor = "HCENTER";
    it.vanchor = "VCENTER";
    it.width = 0;
    it.height = 0;
    it.selectable = false;
    return it;
}

MenuPage* cutScenePage(Game& game, int world) {
    MenuState& menu = game.menu;
    return world == 12 ? &menu.theme12Complete : world == 13 ? &menu.theme13Complete : &menu.theme14Complete;
}

// The world number becomes part of the name, as in "buttonCutscene12", which is how
// showCutSceneButtonOfWorld finds the right one. All start hidden, since they share one place in
// the button row.
void addCutSceneButtons(Game& game, MenuPage& page) {
    for (int world : kWorlds) {
        MenuItem b = buttonItem("", "BUTTON_CUTSCENE", updateMenu);
        b.name = "buttonCutscene" + std::to_string(world);
        b.page = cutScenePage(game, world);
        b.visible = false;
        page.items.push_back(std::move(b));
    }
}

// Empties the page before anything is added, so building the panels a second time replaces the
// items instead of doubling them. The header's box gets only its sprites and anchors here; its
// point and size come from placeHeader. With the "BOTTOM" anchor the tab stands on the point it is
// given.
void setUpPanelPage(Game& game, MenuPage& page) {
    page.items.clear();
    BackgroundBox header;
    header.name = "header";
    header.sprites = game.menu.boxes.completeBoxSprites;
    header.hanchor = "HCENTER";
    header.vanchor = "BOTTOM";
    page.backgroundBox = header;
    page.backgroundDrawFunction = drawLevelBehind;
    page.backgroundOverlay = BackgroundOverlay{"DIM_BLOCK", true, 0};
    page.state = "READY";
    page.sound = "menu_confirm";
    page.font = game.frame.fontMenu;
    page.hooks.modeChosen = handleGameModeChange;
}

// Without a launched bait the meter stands still, so an ordinary completion leaves the warden
// items as fillLevelCompletePanel set them.
void updateCompletePanel(Game& game, MenuPage&, double frameTime) {
    if (game.play.warden.wardenBaitLaunched) {
        updateWardenMeter(game, frameTime);
    }
}

// The label goes on after the whole page so that it lies over its badge, which is one of the
// page's items.
void drawCompletePanel(Game& game, MenuPage& page, std::optional<double>) {
    drawMenuPage(game, &page);
    drawNewHighscoreLabel(game);
}

// The label in the header: "1-5", "^" in a golden-egg level, the pumpkin beside an empty label
// in the pumpkin's level.
void fillLabel(Game& game, MenuPage& page) {
    MenuState& menu = game.menu;
    MenuItem& label = itemNamed(page, "levelNumber");
    MenuItem& pumpkin = itemNamed(page, "levelNumberSprite");
    // Hidden first, because the page keeps its state between levels and only one of the branches
    // shows the pumpkin again.
    pumpkin.visible = false;
    if (!menu.inExtraWorld) {
        label.text = levelLabel(game);
    } else if (menu.currentLevelNumberInTheme == 19) {
        label.text = "";
        pumpkin.sprite = "GOLDEN_PUMPKIN";
        pumpkin.visible = true;
    } else {
        label.text = "^";
    }
}

// The rfind call with position 0 is a prefix test: it matches names that begin with
// "buttonCutscene".
void hideCutSceneButtons(MenuPage& page) {
    for (MenuItem& it : page.items) {
        if (it.name.rfind("buttonCutscene", 0) == 0) {
            it.visible = false;
        }
    }
}

// Uses getItemByName and not itemNamed: a world outside kWorlds has no such button, and itemNamed
// would abort the program where this simply shows nothing.
void showCutSceneButtonOfWorld(Game& game, MenuPage& page) {
    if (auto b = getItemByName(page.items, "buttonCutscene" + std::to_string(game.menu.currentWorldNumber))) {
        b->item->visible = true;
    }
}

// The strip shows one world per page, so a world's last level has the number levelsPerPage: with
// 15 levels to a page, level 15. Extra-world levels never count as last.
bool lastLevelOfWorld(const Game& game) {
    return !game.menu.inExtraWorld &&
           game.menu.currentLevelNumberInTheme == game.menu.levelSelectionPagesPackH.levelsPerPage;
}

// A world without an episode falls back to the "packH" counter, and a counter missing from the
// settings counts as 0, which makes the failed panel show the lost button.
std::int64_t wardenUsesLeft(const Game& game) {
    const EpisodeInfo* episode = episodeOfWorld(game.menu.currentWorldNumber);
    const std::string counter = episode ? episode->wardenCounter : "packH";
    return SettingsView(game.settings).mapCount("wardensAvailable", counter).value_or(0);
}

// Clamping keeps the name within the sprites numbered 0 to 3: a count of 5 with "STARS_BIG_" gives
// "STARS_BIG_3".
std::string starsOf(const char* prefix, int stars) {
    return prefix + std::to_string(std::clamp(stars, 0, 3));
}

// Sprite sizes that serve as units for both layouts, so the panels scale with the artwork: Bw and
// Bh are the menu button's size, tH and bH the heights of the body's top and bottom edges, lW the
// width of its left edge, and thh the height of the header's top edge.
struct PanelMeasures {
    double Bw = 0, Bh = 0;
    double tH = 0, bH = 0, lW = 0;
    double thh = 0;
};

// Reads the sprites named in the records, not any computed size, so it can run before anything is
// placed. The page must already have its "background" item with a box and its header.
PanelMeasures measure(Game& game, MenuPage& page) {
    PanelMeasures m;
    const SpriteSize button = spriteSize(game, itemNamed(page, "buttonMenu").sprite);
    m.Bw = button.width;
    m.Bh = button.height;
    const BoxSpriteSet& body = *itemNamed(page, "background").box;
    m.tH = spriteSize(game, body.topMiddle).height;
    m.bH = spriteSize(game, body.bottomMiddle).height;
    m.lW = spriteSize(game, body.left).width;
    m.thh = spriteSize(game, page.backgroundBox->sprites.topMiddle).height;
    return m;
}

// Steps 6 and 7 of both layouts: the header tab on the body's top edge and the label in it.
void placeHeader(Game& game, MenuPage& page, const PanelMeasures& m, double Px, double Py, double Pw,
                 double Ph) {
    // The header's height hangs on this wrapped height, so "highScoreText" must have been prepared
    // before; otherwise it counts as 0 and the tab collapses.
    const double textHeight = itemNamed(page, "highScoreText").h.value_or(0);
    BackgroundBox& header = *page.backgroundBox;
    header.x = Px;
    header.y = Py - Ph / 2;
    header.width = Pw - 0.5 * m.lW;
    // Leaves three text lines of room above the part overlapping the body. With tH 20, thh 8 and a
    // text height of 10 it is 14 + 30 - 8 = 36, and the label then sits 14 + 30 / 2 = 29 above the
    // body's top edge, in the middle of those three lines.
    header.height = 0.7 * m.tH + 3 * textHeight - m.thh;
    MenuItem& label = itemNamed(page, "levelNumber");
    label.x = header.x - header.width / 2 + 0.1 * m.Bw;
    label.y = header.y - 0.7 * m.tH - (header.height - 0.7 * m.tH + m.thh) / 2;
    MenuItem& pumpkin = itemNamed(page, "levelNumberSprite");
    pumpkin.x = *label.x + 0.3 * m.Bw;
    pumpkin.y = *label.y + 0.05 * m.Bw;
}

// The best-score column at the header's right: the number ending where the stars begin, the
// label centred over both, the whole column kept inside the body.
void placeBestScoreColumn(Game& game, MenuPage& page, const PanelMeasures& m, double starsWidth,
                          double bodyRight) {
    const BackgroundBox& header = *page.backgroundBox;
    MenuItem& label = itemNamed(page, "levelNumber");
    MenuItem& text = itemNamed(page, "highScoreText");
    MenuItem& number = itemNamed(page, "highScoreNumber");
    MenuItem& stars = itemNamed(page, "stars");
    // Needs placeHeader to have run, for the header's place and the label's y, and the number to
    // be wrapped, for its width.
    number.x = header.x + header.width / 2 - starsWidth - 0.1 * m.Bw;
    number.y = *label.y + text.h.value_or(0) / 2;
    const double numberWidth = number.w.value_or(0);
    // Centres the text over number and stars together. With the number ending at 300, 100 wide,
    // and stars 60 wide, the pair spans 200 to 360 and the text goes to 300 + 60 - 80 = 280.
    text.x = *number.x + starsWidth - (starsWidth + numberWidth) / 2;
    text.y = *number.y - 1.1 * number.h.value_or(0);
    prepareTextItem(game, page, text);
    // Half the text's width counts because it is anchored at its centre. If the text reaches 12
    // past the body's right edge, number and text both move 12 to the left and stay aligned.
    const double overflow = *text.x + text.w.value_or(0) / 2 - bodyRight;
    if (overflow > 0) {
        number.x = *number.x - overflow;
        text.x = *text.x - overflow;
    }
    // Set last so that the stars follow any shift of the number.
    stars.x = number.x;
    stars.y = number.y;
}

void placeButtonRow(MenuPage& page, const PanelMeasures& m, double Px, double Py, double Pw, double Ph,
                    std::initializer_list<const char*> atNext) {
    // Centres the row on the body's bottom edge strip, which is drawn below the body's own height.
    const double y = Py + Ph / 2 + m.bH / 2;
    MenuItem& menuButton = itemNamed(page, "buttonMenu");
    MenuItem& restart = itemNamed(page, "buttonRestart");
    MenuItem& next = itemNamed(page, "buttonNextLevel");
    // The outer buttons sit half a button inside the body's sides: with Px 400, Pw 380 and Bw 100
    // the row is at 260, 400 and 540.
    menuButton.x = Px - Pw / 2 + m.Bw / 2;
    restart.x = Px;
    next.x = Px + Pw / 2 - m.Bw / 2;
    for (MenuItem* b : {&menuButton, &restart, &next}) {
        b->y = y;
    }
    // Cut-scene buttons, and the items named in atNext, share the next button's place. The fill
    // functions must therefore leave at most one of them visible.
    for (MenuItem& it : page.items) {
        if (it.name.rfind("buttonCutscene", 0) == 0) {
            it.x = next.x;
            it.y = y;
        }
    }
    for (const char* name : atNext) {
        itemNamed(page, name).x = next.x;
        itemNamed(page, name).y = y;
    }
    // A world's first completion leaves its story button alone on the panel: it takes the middle.
    if (!menuButton.visible && !restart.visible) {
        for (MenuItem& it : page.items) {
            if (it.visible && it.name.rfind("buttonCutscene", 0) == 0) {
                it.x = Px;
            }
        }
    }
}

void placeBody(MenuPage& page, double Px, double Py, double Pw, double Ph) {
    MenuItem& body = itemNamed(page, "background");
    body.x = Px;
    body.y = Py;
    body.width = Pw;
    body.height = Ph;
}

// Drawing and measuring use the stored lines, so a changed text has no effect until it is wrapped
// again. The fraction is dropped, so 99.6 still shows as "99%" and "100%" appears only when the
// value is reached.
void setPercentText(Game& game, MenuPage& page, MenuItem& it, double percent) {
    it.text = wholeText(percent) + "%";
    prepareTextItem(game, page, it);
}

// The filled panel is laid out even when an episode's end page opens first: that page leads to it.
void switchToPanel(Game& game, MenuPage& panel, MenuPage& page) {
    AudioMixer& audio = *game.services.audio;
    prepareMenuPage(game, &panel);
    if (game.play.run.currentMusic) {
        audio.stopClip(*game.play.run.currentMusic);
    }
    for (const char* clip : {"wood_rolling", "rock_rolling", "light_rolling"}) {
        audio.stopClip(clip);
    }
    setGameMode(game, updateMenu);
    setActiveMenuPage(game, &page);
    game.services.host->requestResolution("HALF");
    game.services.physics->pause();
    drawGame(game);
}

} // namespace

// Sets the flag on the page records themselves. setUpPanelPage does not touch it, so it survives a
// rebuild of the panels.
void setLevelEndHooks(MenuState& menu) {
    for (MenuPage* page :
         {&menu.levelComplete, &menu.levelFailed, &menu.gameFinishedLPH, &menu.gameFinishedThreeStarsLPH}) {
        page->hidesLevelHud = true;
    }
}

// Makes the records of both panels with starting texts, sprites and visibility; points and sizes
// are left to the prepare hooks. Items are drawn in list order, so the body has to come first or
// it would cover the rest.
void createLevelEndPanels(Game& game) {
    MenuState& menu = game.menu;
    const std::string& basic = game.frame.fontBasic;
    const std::string& fontMenu = game.frame.fontMenu;

    MenuPage& won = menu.levelComplete;
    setUpPanelPage(game, won);
    won.hooks.prepare = [](Game& g, MenuPage&) { prepareLevelCompletePanel(g); };
    won.hooks.update = updateCompletePanel;
    won.hooks.draw = drawCompletePanel;
    won.items.push_back(bodyItem(game));
    won.items.push_back(textItem("levelNumber", "", fontMenu, "LEFT"));
    won.items.push_back(pictureItem("levelNumberSprite", "GOLDEN_PUMPKIN", false));
    won.items.push_back(textItem("levelComplete", "TEXT_LEVEL_COMPLETE", "FONT_SCORE", "LEFT"));
    won.items.push_back(textItem("score", "MI_SCORE", fontMenu, "LEFT"));
    won.items.push_back(textItem("scoreNumber", "0", "FONT_BIG_NUMBERS", "LEFT"));
    won.items.push_back(pictureItem("starsCurrent", "STARS_BIG_1"));
    won.items.push_back(textItem("highScoreText", "MI_HIGH_SCORE", basic, "HCENTER"));
    won.items.push_back(textItem("highScoreNumber", "0", fontMenu, "RIGHT"));
    won.items.push_back(pictureItem("stars", "RESULT_STARS_1"));
    won.items.push_back(pictureItem("newHighScore", "NEW_HIGHSCORE_BG", false));
    won.items.push_back(buttonItem("buttonMenu", "BUTTON_MENU", updateMenu));
    MenuItem restart = buttonItem("buttonRestart", "BUTTON_RESTART", updateGame);
    restart.restartLevel = true;
    won.items.push_back(restart);
    won.items.push_back(buttonItem("buttonNextLevel", "BUTTON_NEXT_LEVEL", loadNextLevel));
    addCutSceneButtons(game, won);
    won.items.push_back(pictureItem("totalDestruction", "TOTAL_DESTRUCTION", false));
    // Hangs from the body's top edge and grows leftwards from where "0%" ends.
    MenuItem percent = textItem("wardenScoreNumber", "0%", "FONT_BIG_NUMBERS", "RIGHT");
    percent.vanchor = "TOP";
    percent.visible = false;
    won.items.push_back(percent);
    MenuItem glow = pictureItem("starEffect", "GOLDEN_EGG_STAR_EFFECT", false);
    glow.itemDrawFunction = starEffectItemDraw;
    // The order from here layers the feather: the glow lies beneath, the empty feather over it,
    // then the fill that grows across it, and the full feather on top.
    won.items.push_back(glow);
    won.items.push_back(pictureItem("wardenFeatherEmpty", "WARDEN_FEATHER_EMPTY", false));
    MenuItem fill = pictureItem("wardenFeatherFill", "WARDEN_METER_FILL", false);
    fill.itemDrawFunction = wardenFeatherFillDraw;
    won.items.push_back(fill);
    won.items.push_back(pictureItem("wardenFeatherFull", "WARDEN_FEATHER_FULL", false));
    MenuItem bestStrikeText = textItem("wardenHighScoreText", "TEXT_WARDEN_HIGHSCORE", basic, "RIGHT");
    bestStrikeText.visible = false;
    won.items.push_back(bestStrikeText);
    // Ends just left of its small feather, however many digits it counts up to.
    MenuItem bestStrike = textItem("wardenHighScoreNumber", "0%", fontMenu, "RIGHT");
    bestStrike.visible = false;
    // Holds the best strike from before this run. Its text may count higher, but the number itself
    // changes only when the panel is filled.
    bestStrike.number = 0;
    won.items.push_back(bestStrike);
    won.items.push_back(pictureItem("wardenHighScoreFeatherEmpty", "WARDEN_FEATHER_SMALL_EMPTY", false));
    won.items.push_back(pictureItem("wardenHighScoreFeatherFull", "WARDEN_FEATHER_SMALL_FULL", false));

    // Level play addresses items 2, 5, 6, 8 and 11 of this page by position.
    MenuPage& lost = menu.levelFailed;
    setUpPanelPage(game, lost);
    lost.hooks.prepare = [](Game& g, MenuPage&) { prepareLevelFailedPanel(g); };
    lost.items.push_back(bodyItem(game));
    lost.items.push_back(textItem("levelNumber", "", fontMenu, "LEFT"));
    lost.items.push_back(pictureItem("levelNumberSprite", "GOLDEN_PUMPKIN", false));
    lost.items.push_back(textItem("levelFailed", "TEXT_LEVEL_FAILED", "FONT_SCORE", "HCENTER"));
    lost.items.push_back(textItem("highScoreNumber", "0", fontMenu, "RIGHT"));
    lost.items.push_back(buttonItem("buttonMenu", "BUTTON_MENU", updateMenu));
    lost.items.push_back(textItem("highScoreText", "MI_HIGH_SCORE", basic, "HCENTER"));
    lost.items.push_back(pictureItem("stars", "RESULT_STARS_0"));
    restart = buttonItem("buttonRestart", "BUTTON_RESTART", updateGame);
    restart.restartLevel = true;
    lost.items.push_back(restart);
    MenuItem warden = buttonItem("buttonWarden", "INGAME_BUTTON_WARDEN", nullptr);
    warden.visible = false;
    lost.items.push_back(warden);
    MenuItem next = buttonItem("buttonNextLevel", "BUTTON_NEXT_LEVEL", loadNextLevel);
    next.visible = false;
    lost.items.push_back(next);
    lost.items.push_back(pictureItem("buttonWardenLost", "BUTTON_WARDEN_LOST", false));
    // Appended last so that the positions of the items before them stay as they are; a new item
    // belongs at the end for the same reason.
    addCutSceneButtons(game, lost);
}

// Turns the outcome into texts, sprites and visibility. The page still holds what the previous
// level left in it, so each item that any branch changes is set again here, whether it ends up
// shown or hidden. Nothing is placed yet, and the wrapped lines are still the old ones until the
// panel is prepared.
void fillLevelCompletePanel(Game& game, const LevelOutcome& outcome) {
    MenuState& menu = game.menu;
    MenuPage& page = menu.levelComplete;
    const bool extra = menu.inExtraWorld;
    MenuItem& newHighScore = completeItem(game, "newHighScore");
    newHighScore.visible = false;
    // The two branches swap whole groups: title, score and best score for an ordinary run,
    // feathers and percentages for a warden run. The hidden group is still laid out, because
    // visible items take their places from it, such as the best strike's text from
    // "highScoreText".
    if (!outcome.wardenRun) {
        for (const char* name : kWardenItems) {
            completeItem(game, name).visible = false;
        }
        for (const char* name : {"levelComplete", "score", "scoreNumber"}) {
            completeItem(game, name).visible = true;
        }
        completeItem(game, "highScoreText").text = "MI_HIGH_SCORE";
        completeItem(game, "highScoreText").visible = !extra;
        completeItem(game, "highScoreNumber").visible = !extra;
    } else {
        for (const char* name :
             {"wardenFeatherEmpty", "wardenFeatherFill", "wardenScoreNumber", "wardenHighScoreNumber",
              "wardenHighScoreFeatherEmpty", "wardenHighScoreText"}) {
            completeItem(game, name).visible = true;
        }
        for (const char* name :
             {"wardenFeatherFull", "totalDestruction", "starEffect", "levelComplete", "score", "scoreNumber",
              "highScoreText", "highScoreNumber", "wardenHighScoreFeatherFull"}) {
            completeItem(game, name).visible = false;
        }
        completeItem(game, "wardenScoreNumber").text = "0%";
        MenuItem& best = completeItem(game, "wardenHighScoreNumber");
        // Kept as a number so that updateWardenMeter can compare it with the running count.
        best.number = outcome.previousWardenScore;
        best.text = wholeText(outcome.previousWardenScore) + "%";
    }
    if (outcome.newBest && !extra) {
        newHighScore.sprite = "NEW_HIGHSCORE_BG";
        newHighScore.visible = true;
    }
    completeItem(game, "scoreNumber").text = wholeText(outcome.runScore);
    completeItem(game, "highScoreNumber").text = wholeText(outcome.bestScore);
    // The star borrows the badge item. It cannot collide with the high-score badge above, which
    // needs a level outside the extra world.
    if (extra && outcome.goldenEggStar) {
        newHighScore.sprite =
            outcome.goldenEggStarCollectedBefore ? "GOLDEN_EGG_STAR_COLLECTED" : "GOLDEN_EGG_STAR";
        newHighScore.visible = true;
    }
    completeItem(game, "stars").sprite = starsOf("RESULT_STARS_", outcome.bestStars);
    completeItem(game, "starsCurrent").sprite = starsOf("STARS_BIG_", outcome.runStars);
    fillLabel(game, page);
    completeItem(game, "stars").visible = !extra && !outcome.wardenRun;
    completeItem(game, "starsCurrent").visible = !extra && !outcome.wardenRun;
    MenuItem& menuButton = completeItem(game, "buttonMenu");
    menuButton.page = &menu.levelSelectionPagesPackH;
    // Shown again explicitly, since a first world completion further down hides this button and
    // the restart button for that one showing.
    menuButton.visible = true;
    completeItem(game, "buttonRestart").visible = true;
    completeItem(game, "buttonNextLevel").visible = !extra;
    hideCutSceneButtons(page);
    // The last level has no next one, so the cut-scene button takes the place. On the first
    // completion the menu and restart buttons go as well, and placeButtonRow reads that as the
    // sign to move the story button to the middle.
    if (!extra && (outcome.lastLevelOfWorld || lastLevelOfWorld(game))) {
        completeItem(game, "buttonNextLevel").visible = false;
        showCutSceneButtonOfWorld(game, page);
        if (outcome.firstWorldCompletion) {
            menuButton.visible = false;
            completeItem(game, "buttonRestart").visible = false;
        }
    }
}

// Sets up the failed panel, where a best score above 0 means the level was beaten before. The
// right-hand place then goes to the next or cut-scene button; with no best score it goes to one of
// the two warden buttons.
void fillLevelFailedPanel(Game& game, const LevelOutcome& outcome) {
    MenuState& menu = game.menu;
    MenuPage& page = menu.levelFailed;
    const bool extra = menu.inExtraWorld;
    const double best = outcome.bestScore;
    failedItem(game, "highScoreNumber").text = wholeText(best);
    failedItem(game, "buttonMenu").page = &menu.levelSelectionPagesPackH;
    failedItem(game, "buttonNextLevel").visible = false;
    hideCutSceneButtons(page);
    game.log("highscore: " + wholeText(best));
    MenuItem& warden = failedItem(game, "buttonWarden");
    MenuItem& wardenLost = failedItem(game, "buttonWardenLost");
    // Taken over at each filling, because the button was made without a mode.
    warden.updateFunction = menu.wardenIntoFailedLevelMode;
    if (best > 0) {
        warden.visible = false;
        // Both warden buttons go, as the next button may need the place they share.
        wardenLost.visible = false;
    } else if (extra) {
        warden.visible = false;
        wardenLost.visible = true;
    } else {
        const bool usesLeft = wardenUsesLeft(game) >= 1;
        warden.visible = usesLeft;
        wardenLost.visible = !usesLeft;
    }
    // A beaten level shows at least one star even if the record holds none: a best score of 5000
    // with 0 stars gives "RESULT_STARS_1", and no best score gives "RESULT_STARS_0".
    failedItem(game, "stars").sprite =
        starsOf("RESULT_STARS_", best > 0 ? std::max(outcome.bestStars, 1) : 0);
    if (best > 0) {
        failedItem(game, "buttonNextLevel").visible = true;
        if (lastLevelOfWorld(game)) {
            failedItem(game, "buttonNextLevel").visible = false;
            showCutSceneButtonOfWorld(game, page);
        }
    }
    fillLabel(game, page);
    for (const char* name : {"highScoreText", "highScoreNumber", "stars"}) {
        failedItem(game, name).visible = !extra;
    }
    // Comes after the best-score branch on purpose: in the extra world that branch may have just
    // shown the next button.
    if (extra) {
        failedItem(game, "buttonNextLevel").visible = false;
    }
}

void showLevelCompletePanel(Game& game, const LevelOutcome& outcome) {
    // The pages must exist before the filling, which looks items up by name and aborts on a
    // missing one.
    ensureMenuPages(game);
    MenuState& menu = game.menu;
    menu.levelRestartedFrom = "complete menu";
    fillLevelCompletePanel(game, outcome);
    menu.numberOfAttemptsInLevel = 0;
    game.services.audio->play("level_complete", 1, false, kMusicTrack);
    MenuPage* page = &menu.levelComplete;
    if (outcome.pageToOpen != "levelComplete") {
        // If no end page comes back for the name, the panel itself opens, so the player is not
        // left without a page.
        if (MenuPage* end = episodeFinishedPage(game, outcome.pageToOpen, outcome.endPageLeadsToAllGold)) {
            page = end;
        }
    }
    switchToPanel(game, menu.levelComplete, *page);
}

void showLevelFailedPanel(Game& game, const LevelOutcome& outcome) {
    ensureMenuPages(game);
    game.menu.levelRestartedFrom = "failed menu";
    fillLevelFailedPanel(game, outcome);
    switchToPanel(game, game.menu.levelFailed, game.menu.levelFailed);
}

// Sizes and places everything on the complete panel, from the inside out: wrap the texts, find the
// body's width, wrap the title to it, find the height, then hang header, columns and buttons on
// the body. Each step reads what an earlier one stored, so the order matters. It also puts the
// warden meter back to its start.
void prepareLevelCompletePanel(Game& game) {
    MenuState& menu = game.menu;
    MenuPage& page = menu.levelComplete;
    if (page.items.empty()) {
        return;
    }
    const bool extra = menu.inExtraWorld;
    const double W = screenWidth(game);
    const double H = screenHeight(game);
    const PanelMeasures m = measure(game, page);
    MenuItem& newHighScore = completeItem(game, "newHighScore");
    const SpriteSize badge = spriteSize(game, newHighScore.sprite);
    // The label's sprite key is itself a text, so its width can differ from one language to
    // another, and the panel makes room for it.
    const double hw = spriteSize(game, lookupText(game, "TEXT_HIGHSCORE_SPRITE")).width;
    MenuItem& score = completeItem(game, "score");
    MenuItem& scoreNumber = completeItem(game, "scoreNumber");
    MenuItem& label = completeItem(game, "levelNumber");
    MenuItem& text = completeItem(game, "highScoreText");
    MenuItem& bestStrikeText = completeItem(game, "wardenHighScoreText");
    // These need their heights and widths before the body and header are measured; reading an
    // unwrapped one would give 0 or the size of the previous text.
    for (MenuItem* it :
         {&score, &scoreNumber, &label, &bestStrikeText, &completeItem(game, "highScoreNumber"), &text}) {
        prepareTextItem(game, page, *it);
    }
    const double Px = W / 2;
    const double Py = H / 2 + text.h.value_or(0);
    double Pw = 3.8 * m.Bw;
    if (!extra) {
        Pw = std::max(Pw, 2.8 * badge.width);
    }
    // The wrap width follows from the title as its current text box lays it out (none at the
    // fill, the last one when the switch prepares the panel again); the panel is then sized and
    // the title placed by the lines that are drawn.
    MenuItem& title = completeItem(game, "levelComplete");
    prepareTextItem(game, page, title);
    const bool twoLines = title.lines.size() >= 2;
    title.textBoxSize = twoLines && title.w.value_or(0) < 0.8 * W ? 0.8 * Pw : 0.55 * Pw;
    prepareTextItem(game, page, title);
    // Widens the body until title and label fit side by side. With Bw 100, a badge 100 wide and a
    // one-line title, Pw is 380 and the title box 209; a label 200 wide needs 409, so Pw becomes
    // 409. The title keeps its box of 209.
    if (Pw < hw + *title.textBoxSize) {
        Pw = hw + *title.textBoxSize;
        newHighScore.x = Px + Pw / 2 - 0.45 * hw;
    } else {
        newHighScore.x = Px + Pw / 2 - badge.width / 2 - 0.1 * m.Bw;
    }
    newHighScore.y = Py - 0.15 * m.Bh;
    const double titleHeight = title.h.value_or(0);
    const double scoreHeight = score.h.value_or(0);
    // With a title of 30, a score line of 20, a number of 40 and Bh 100 this is 30 + 30 + 40 + 70
    // = 170. Outside the extra world the body is also kept taller than the badge.
    double Ph = titleHeight + 1.5 * scoreHeight + scoreNumber.h.value_or(0) + 0.7 * m.Bh;
    if (!extra) {
        Ph = std::max(Ph, badge.height + 0.4 * m.Bh);
    }
    placeBody(page, Px, Py, Pw, Ph);
    placeHeader(game, page, m, Px, Py, Pw, Ph);
    score.x = label.x;
    score.y = Py - 0.15 * m.Bh;
    title.x = score.x;
    // Continuing with those heights and Py 200, the score line is at 185 and a one-line title at
    // 185 - 30 - 30 = 125. The body's top is at 115, so the limit below is 115 + 15 + 10 = 140 and
    // the title moves down to it.
    title.y = title.lines.size() >= 2 ? *score.y - titleHeight / 2 - 1.5 * scoreHeight
                                      : *score.y - titleHeight - 1.5 * scoreHeight;
    // A one-line title would sit on the panel's top border; keep it a little inside.
    title.y = std::max(*title.y, Py - Ph / 2 + titleHeight / 2 + 0.1 * m.Bh);
    prepareTextItem(game, page, scoreNumber);
    scoreNumber.x = score.x;
    scoreNumber.y = *score.y + 1.1 * scoreNumber.h.value_or(0);
    MenuItem& starsCurrent = completeItem(game, "starsCurrent");
    // The score number is anchored at its left, so its wrapped width marks where the stars start,
    // however many digits it has.
    starsCurrent.x = *scoreNumber.x + scoreNumber.w.value_or(0);
    starsCurrent.y = scoreNumber.y;
    MenuItem& stars = completeItem(game, "stars");
    // Must follow placeHeader and precede the warden items, which reuse the y of the text and the
    // stars it places.
    placeBestScoreColumn(game, page, m, spriteSize(game, stars.sprite).width, Px + Pw / 2);
    const BackgroundBox& header = *page.backgroundBox;
    bestStrikeText.x = header.x + header.width / 2;
    bestStrikeText.y = text.y;
    placeButtonRow(page, m, Px, Py, Pw, Ph, {});
    MenuItem& destruction = completeItem(game, "totalDestruction");
    destruction.x = Px;
    destruction.y = Py - Ph / 2;
    MenuItem& percent = completeItem(game, "wardenScoreNumber");
    // Wraps "0%" first because the next line needs its width: half of it to the right of the
    // centre puts the starting text in the middle.
    setPercentText(game, page, percent, 0);
    percent.x = *destruction.x + percent.w.value_or(0) / 2;
    percent.y = destruction.y;
    for (const char* name : {"wardenFeatherEmpty", "wardenFeatherFill", "wardenFeatherFull", "starEffect"}) {
        completeItem(game, name).x = Px;
        completeItem(game, name).y = Py + 0.1 * m.Bh;
    }
    // Fill and angle return to 0 together, so a panel prepared again, for instance after a change
    // of screen size, counts up from the start.
    completeItem(game, "wardenFeatherFill").fill = 0;
    completeItem(game, "starEffect").angle = 0;
    MenuItem& bestStrike = completeItem(game, "wardenHighScoreNumber");
    prepareTextItem(game, page, bestStrike);
    // The number is anchored at its right, so this is where its last digit ends; the small
    // feathers are put 0.1 of a button further right.
    bestStrike.x = *bestStrikeText.x - bestStrike.w.value_or(0) / 2 - 0.1 * m.Bw;
    bestStrike.y = *label.y + bestStrikeText.h.value_or(0) / 2;
    for (const char* name : {"wardenHighScoreFeatherEmpty", "wardenHighScoreFeatherFull"}) {
        completeItem(game, name).x = *bestStrike.x + 0.1 * m.Bw;
        completeItem(game, name).y = stars.y;
    }
}

// Simpler than the complete panel: the width is fixed at 3.5 buttons and only the title's wrapped
// height changes the body. With a title of two lines of 30 and Bh 100 the height is 60 + 80 = 140.
void prepareLevelFailedPanel(Game& game) {
    MenuPage& page = game.menu.levelFailed;
    if (page.items.empty()) {
        return;
    }
    const double W = screenWidth(game);
    const double H = screenHeight(game);
    const PanelMeasures m = measure(game, page);
    const double Px = W / 2;
    const double Py = 0.6 * H;
    const double Pw = 3.5 * m.Bw;
    MenuItem& title = failedItem(game, "levelFailed");
    title.x = Px;
    title.y = Py - 0.1 * m.Bh;
    // Set before the wrapping, so that a long title breaks inside the panel and not at the
    // screen's width.
    title.textBoxSize = Pw;
    prepareTextItem(game, page, title);
    const double Ph = title.h.value_or(0) + 0.8 * m.Bh;
    // Wrapped before placeHeader and placeBestScoreColumn, which read the stored heights and
    // widths.
    for (const char* name : {"levelNumber", "highScoreText", "highScoreNumber"}) {
        prepareTextItem(game, page, failedItem(game, name));
    }
    placeBody(page, Px, Py, Pw, Ph);
    placeHeader(game, page, m, Px, Py, Pw, Ph);
    placeBestScoreColumn(game, page, m, spriteSize(game, "RESULT_STARS_0").width, Px + Pw / 2);
    placeButtonRow(page, m, Px, Py, Pw, Ph, {"buttonWarden", "buttonWardenLost"});
}

// Advances the warden meter by one frame. The glow's angle doubles as a timer: at 1.6 per second
// it passes 0.8 after about half a second, and only then does the meter start. It grows by 50 per
// second up to the run's score, so a score of 80 takes about 1.6 seconds more.
void updateWardenMeter(Game& game, double dt) {
    MenuPage& page = game.menu.levelComplete;
    if (page.items.empty()) {
        return;
    }
    MenuItem& glow = completeItem(game, "starEffect");
    MenuItem& fill = completeItem(game, "wardenFeatherFill");
    MenuItem& percent = completeItem(game, "wardenScoreNumber");
    MenuItem& best = completeItem(game, "wardenHighScoreNumber");
    glow.angle += 1.6 * dt;
    if (glow.angle > 0.8) {
        fill.fill = std::min(fill.fill + 50 * dt, static_cast<double>(game.progress.skyWardenScore));
        setPercentText(game, page, percent, fill.fill);
        // Shows the old best until the count passes it: with 40 before and 70 now, the text stays
        // at "40%" and then climbs along to "70%".
        setPercentText(game, page, best, std::max(best.number.value_or(0), fill.fill));
    }
    // Tests the earlier best, so a player who had already reached 100 sees the full small feather
    // from the first update, before the meter moves.
    if (best.number.value_or(0) >= 100) {
        completeItem(game, "wardenHighScoreFeatherEmpty").visible = false;
        completeItem(game, "wardenHighScoreFeatherFull").visible = true;
    }
    // At 100 the counting items make way for the full feather, the glow and the destruction sign.
    // The step repeats each later frame without further effect, as it only sets visibility.
    if (fill.fill >= 100) {
        percent.visible = false;
        fill.visible = false;
        completeItem(game, "wardenFeatherEmpty").visible = false;
        completeItem(game, "totalDestruction").visible = true;
        completeItem(game, "wardenFeatherFull").visible = true;
        glow.visible = true;
        completeItem(game, "wardenHighScoreFeatherEmpty").visible = false;
        completeItem(game, "wardenHighScoreFeatherFull").visible = true;
    }
}

// In the extra world the same item carries a golden-egg star, which must not get the high-score
// label, hence the early return.
void drawNewHighscoreLabel(Game& game) {
    MenuPage& page = game.menu.levelComplete;
    if (page.items.empty() || game.menu.inExtraWorld) {
        return;
    }
    const MenuItem& badge = completeItem(game, "newHighScore");
    if (!badge.visible) {
        return;
    }
    drawSpriteTurned(game, "", lookupText(game, "TEXT_HIGHSCORE_SPRITE"), badge.x.value_or(0) + 2,
                     badge.y.value_or(0) - 2, 0.4712389);
}

// Shows the fill by clipping, not by stretching: a sprite 200 wide at a fill of 35 is cut to its
// left 70 pixels. The clip spans the screen's full height, so only the width is limited.
void wardenFeatherFillDraw(Game& game, MenuPage&, MenuItem& it, double x, double, bool drawSprites, bool) {
    if (!drawSprites) {
        return;
    }
    const std::string sprite = it.sprite.empty() ? "WARDEN_METER_FILL" : it.sprite;
    const SpriteSize size = spriteSize(game, sprite, it.sheet);
    SpriteRenderer& sprites = *game.services.sprites;
    sprites.setClip(x - size.pivotX, 0, std::floor(size.width * it.fill / 100), screenHeight(game));
    sprites.drawSprite(it.sheet, sprite, it.x.value_or(0), it.y.value_or(0));
    // The clip is renderer state; left in place, it would cut off whatever is drawn after this
    // item.
    sprites.resetClip();
}

// Draws nothing in a pass for texts only, which keeps the glow from being painted a second time
// over the feathers.
void starEffectItemDraw(Game& game, MenuPage&, MenuItem& it, double, double, bool drawSprites, bool) {
    if (!drawSprites) {
        return;
    }
    drawSpriteTurned(game, it.sheet, it.sprite.empty() ? "GOLDEN_EGG_STAR_EFFECT" : it.sprite,
                     it.x.value_or(0), it.y.value_or(0), it.angle);
}

} // namespace nf
