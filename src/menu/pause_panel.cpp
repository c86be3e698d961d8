// The pause panel and the tutorial pictures.
#include "menu/pause_panel.h"

#include "editor/play_test.h"
#include "frame/audio.h"
#include "frame/frame_loop.h"
#include "frame/game.h"
#include "frame/menu_mode.h"
#include "frame/slide_animation.h"
#include "frame/sound_switch.h"
#include "menu/kit/dispatch.h"
#include "menu/kit/layout.h"
#include "menu/kit/page.h"
#include "menu/level_launch.h"
#include "menu/menu_pages.h"
#include "menu/menu_support.h"
#include "play/level_end.h"
#include "play/level_frame.h"
#include "progress/level_catalogue.h"
#include "progress/saved_records.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace nf {

namespace {

// The key of the slide record that is started, read and placed here. The reward popups look up the
// same name to learn whether the panel covers the level, so both spellings must change together.
const char* const kPauseSlide = "ingamePausePageScroll";

// Back and the menu key leave the panel for play.
void leaveForPlay(Game& game, const DataValue&) {
    // The hide goes in as a game mode, not as a direct call. It is a one-shot that sets updateMenu
    // again itself, so the page goes on being drawn while it slides away.
    setGameMode(game, hidePauseMenu);
}

// The level's music goes on under the panel.
void keepLevelMusicGoing(Game& game, MenuPage&, double) {
    // With no current music there is nothing to keep going, and the panel stays silent.
    if (game.play.run.currentMusic) {
        loopMusic(game, *game.play.run.currentMusic);
    }
}

// Looks an item up by the name createPausePanel gave it, so a renamed item must be renamed in
// preparePausePanel as well.
MenuItem& item(Game& game, std::string_view name) {
    return itemNamed(game.menu.pausePage, name);
}

// A button that starts a game mode when chosen. It has no place yet; preparePausePanel gives it
// one.
MenuItem button(const char* name, const char* sprite, GameMode mode) {
    MenuItem it{name};
    it.sprite = sprite;
    it.updateFunction = mode;
    return it;
}

// The settings key under which the SkyWarden uses are counted for the episode of the current
// world. When no episode is found for that world, the counter of "packH" stands in.
std::string wardenCounterOfLevel(const Game& game) {
    const EpisodeInfo* episode = episodeOfWorld(game.menu.currentWorldNumber);
    return episode ? episode->wardenCounter : "packH";
}

} // namespace

// The three refusals come first and outweigh any score or use. After them a best score of 1200
// with 0 uses gives true, a best of 0 with 1 use gives true, and a best of 0 with 0 uses gives
// false.
bool pauseOffersSkyWarden(const Game& game) {
    const MenuState& menu = game.menu;
    if (menu.inExtraWorld || game.play.warden.wardenBaitLaunched || checkLevelGoalsDestroyed(game)) {
        return false;
    }
    // A level that was never scored has no entry yet; it counts as a best of 0.
    const double best = highscoreEntry(game.highscores, menu.levelName).scoreOrZero();
    // A counter that was never saved reads as 0 uses.
    const std::int64_t uses =
        SettingsView(game.settings).mapCount("wardensAvailable", wardenCounterOfLevel(game)).value_or(0);
    return best > 0 || uses >= 1;
}

// A restart press sets the mode to updateGame and a menu press puts another page in newMenuPage;
// either makes this false. The pause page itself as the page to come still counts as staying.
bool pausePanelMayResumePlay(const Game& game) {
    const FrameState& f = game.frame;
    const MenuPage* pause = &game.menu.pausePage;
    return f.currentGameMode == updateMenu && f.currentMenuPage == pause &&
           (f.newMenuPage == nullptr || f.newMenuPage == pause);
}

// Builds the records without positions; preparePausePanel, hooked in as the page's prepare step,
// lays them out. The item list is cleared first, so a second call rebuilds the panel instead of
// doubling its buttons. The menu font must be set before this, because the page takes it over
// here.
void createPausePanel(Game& game) {
    MenuState& menu = game.menu;
    MenuPage& page = menu.pausePage;
    page.items.clear();
    page.back = {nullptr, leaveForPlay};
    page.menuButton = {nullptr, leaveForPlay};
    page.hooks = {.prepare = [](Game& g, MenuPage&) { preparePausePanel(g); },
                  .update = keepLevelMusicGoing,
                  .modeChosen = handleGameModeChange};
    BackgroundBox box;
    box.name = "pausebg";
    box.sprites.left = "MAIN_ABOUT_RIGHT";
    box.sprites.right = "MAIN_SETTINGS_LEFT";
    box.sprites.center = "MAIN_CENTER";
    box.sheet = "POPUPS_SHEET_1";
    box.hanchor = "LEFT";
    box.vanchor = "TOP";
    page.backgroundBox = box;
    page.backgroundDrawFunction = drawLevelBehind;
    // The dim starts at 0; placePausePanel raises it with the slide, up to 0.65.
    page.backgroundOverlay = BackgroundOverlay{"DIM_BLOCK", true, 0};
    page.state = "READY";
    page.sound = "menu_confirm";
    page.font = game.frame.fontMenu;
    // Until the first layout the slide has no distance to travel, and placePausePanel yields an
    // offset of 0.
    menu.pauseBGw = 0;

    MenuItem sfx{"buttonSfx"};
    sfx.sprite = "BUTTON_SFX";
    // The sound switch calls a function and names no game mode, so using it does not leave the
    // panel.
    sfx.callFunction = changeAudio;
    page.items.push_back(std::move(sfx));
    // The mark for switched-off sound. The layout puts it on the same spot as the sound button and
    // shows it while the sound is off.
    MenuItem off{"buttonOff"};
    off.sprite = "BUTTON_OFF_SMALL";
    off.selectable = false;
    page.items.push_back(std::move(off));
    page.items.push_back(button("buttonMenu", "BUTTON_MENU", updateMenu));
    MenuItem restart = button("buttonRestart", "BUTTON_RESTART", updateGame);
    // Restart and plain play share the mode updateGame; this flag is what marks the choice as a
    // restart.
    restart.restartLevel = true;
    page.items.push_back(std::move(restart));
    MenuItem resume = button("buttonResume", "BUTTON_RESUME", hidePauseMenu);
    resume.activateOnRelease = true;
    page.items.push_back(std::move(resume));
    // An item without a picture that covers the level to the right of the panel, so that a tap
    // there resumes play as the resume tab does.
    MenuItem hideArea{"hideArea"};
    hideArea.updateFunction = hidePauseMenu;
    hideArea.activateOnRelease = true;
    page.items.push_back(std::move(hideArea));
    MenuItem levelText{"levelText"};
    levelText.text = "";
    levelText.selectable = false;
    page.items.push_back(std::move(levelText));
    page.items.push_back(button("buttonTutorials", "MENU_TUTORIALS", showTutorials));
    // No mode yet: the layout copies in the launch that level play has put into the menu state.
    page.items.push_back(button("buttonWarden", "INGAME_BUTTON_WARDEN", nullptr));
    MenuItem levelSprite{"levelSprite"};
    levelSprite.visible = false;
    levelSprite.selectable = false;
    page.items.push_back(std::move(levelSprite));
}

// Makes one item per tutorial picture, all fixed, and a box that is sized later by
// prepareTutorialPictures. The box sprites are copied from the menu's tables, so those must be
// filled before this runs.
void createTutorialPictures(Game& game) {
    MenuPage& page = game.menu.tutorials;
    page.items.clear();
    BackgroundBox box;
    box.name = "tutorialBg";
    box.sprites = game.menu.boxes.tutorialBoxSprites;
    box.hanchor = "HCENTER";
    box.vanchor = "VCENTER";
    page.backgroundBox = box;
    // Shown by level play, never dispatched: the page has no state.
    page.state = "";
    page.hooks.prepare = [](Game& g, MenuPage&) { prepareTutorialPictures(g); };
    const char* pictures[] = {"TUTORIAL_RED",         "TUTORIAL_BLUE",     "TUTORIAL_YELLOW",
                              "TUTORIAL_BLACK",       "TUTORIAL_WHITE",    "TUTORIAL_BOOMERANG",
                              "TUTORIAL_BIG_BROTHER", "TUTORIAL_SKYWARDEN"};
    // The bound must equal the length of the array above; a larger one would read past its end.
    // The items are named from 1 while the array counts from 0, so "TUTORIAL_1" shows
    // TUTORIAL_RED.
    for (int i = 0; i < 8; ++i) {
        MenuItem picture{"TUTORIAL_" + std::to_string(i + 1)};
        picture.sprite = pictures[i];
        picture.isCompoSprite = true;
        picture.selectable = false;
        page.items.push_back(std::move(picture));
    }
    game.menu.tutorialGoldenEggPosition = {};
}

// Works out each position from the screen size, the sprite sizes and the level being played. It
// keeps nothing from an earlier layout, so it can run again when the level or the screen changes.
void preparePausePanel(Game& game) {
    MenuState& menu = game.menu;
    MenuPage& page = menu.pausePage;
    page.menuButton = {nullptr, leaveForPlay};
    // Before the panel is created there are no items for the lookups below to find.
    if (page.items.empty()) {
        return;
    }
    const double W = screenWidth(game);
    const double H = screenHeight(game);
    const SpriteSize sfxSize = spriteSize(game, "BUTTON_SFX");
    const double sw = sfxSize.width;
    const double sh = sfxSize.height;
    const double row = H - 0.66 * sh;
    MenuItem& sfx = item(game, "buttonSfx");
    MenuItem& off = item(game, "buttonOff");
    MenuItem& tutorials = item(game, "buttonTutorials");
    MenuItem& warden = item(game, "buttonWarden");
    // One width in every level, wide enough for the SkyWarden button: only that button comes
    // and goes, and the two others then pair up in the middle.
    const double width = 3.75 * sw;
    if (pauseOffersSkyWarden(game)) {
        // With a sound button 100 wide the panel is 375 wide, and the three centres lie at 79.5,
        // 187.5 and 295.5, 108 apart.
        sfx.x = width / 2 - 1.08 * sw;
        tutorials.x = width / 2;
        warden.x = width / 2 + 1.08 * sw;
        warden.y = row;
        warden.visible = true;
    } else {
        // For the same 375 the two remaining centres lie at 133.5 and 241.5, again 108 apart.
        sfx.x = width / 2 - 0.54 * sw;
        tutorials.x = width / 2 + 0.54 * sw;
        warden.visible = false;
    }
    // Copied at each layout, so a launch that level play sets after the panel was created still
    // reaches the button.
    warden.updateFunction = menu.wardenFromPauseMode;
    sfx.y = row;
    off.x = sfx.x;
    off.y = row;
    tutorials.y = row;
    BackgroundBox& box = *page.backgroundBox;
    box.x = 0;
    box.y = 0;
    box.width = width;
    box.height = H + 1;
    MenuItem& menuButton = item(game, "buttonMenu");
    menuButton.x = width / 2;
    // The y axis runs downwards: the menu button sits below the middle and restart the same
    // distance above it.
    menuButton.y = H / 2 + 0.7 * sh;
    MenuItem& restart = item(game, "buttonRestart");
    restart.x = width / 2;
    restart.y = H / 2 - 0.7 * sh;
    MenuItem& resume = item(game, "buttonResume");
    resume.x = width + spriteSize(game, "MAIN_SETTINGS_LEFT").width / 2;
    resume.y = H / 2;
    // Panel plus tab is the whole distance of the slide. A panel of 375 with a tab of 60 gives
    // 435, and placePausePanel moves the page by that much to hide both.
    menu.pauseBGw = width + spriteSize(game, resume.sprite).width;
    MenuItem& hideArea = item(game, "hideArea");
    hideArea.x = menu.pauseBGw;
    hideArea.y = 0;
    hideArea.w = W;
    hideArea.h = H;
    MenuItem& levelText = item(game, "levelText");
    MenuItem& levelSprite = item(game, "levelSprite");
    // The text and the picture share one place; the branch at the end blanks one of them.
    levelText.x = width / 2;
    levelText.y = 0.65 * sh;
    levelSprite.x = width / 2;
    levelSprite.y = 0.65 * sh;
    off.visible = soundSwitchedOff(game);
    menuButton.page = &menu.levelSelectionPagesPackH;
    // A play-test's menu button goes back to the editor, and its level has a name but no number.
    const bool playTest = game.editor.session == EditorSession::PlayTest;
    // In a play-test the mode does the returning. Otherwise updateMenu leads to the
    // level-selection page set just above.
    menuButton.updateFunction = playTest ? returnFromPlayTest : updateMenu;
    if (menu.inExtraWorld) {
        levelText.text = "";
        levelSprite.sprite = menu.currentLevelNumberInTheme == 19 ? "GOLDEN_PUMPKIN" : "GOLDEN_EGG_1";
        levelSprite.visible = true;
    } else {
        levelSprite.visible = false;
        levelText.text = playTest ? menu.levelName : levelLabel(game);
    }
}

void prepareTutorialPictures(Game& game) {
    MenuState& menu = game.menu;
    MenuPage& page = menu.tutorials;
    if (page.items.empty() || !page.backgroundBox) {
        return;
    }
    const double W = screenWidth(game);
    const double H = screenHeight(game);
    double mw = 0;
    double mh = 0;
    // The pictures are stacked on the screen's centre, and one box must hold each of them. Width
    // and height are maximised apart, so pictures of 300 by 200 and 250 by 260 give 300 by 260.
    for (MenuItem& picture : page.items) {
        picture.x = W / 2;
        picture.y = H / 2;
        const Bounds b = game.services.sprites->compositeBounds(picture.sprite);
        mw = std::max(mw, b.right - b.left);
        mh = std::max(mh, b.bottom - b.top);
    }
    BackgroundBox& box = *page.backgroundBox;
    box.x = std::floor(W / 2);
    box.y = std::floor(H / 2);
    const double bottomHeight = spriteSize(game, "TUTORIAL_BOTTOM_MIDDLE").height;
    box.width = std::floor(mw - 1.5 * spriteSize(game, "TUTORIAL_LEFT").width);
    box.height = std::floor(mh - 1.5 * bottomHeight);
    page.okButtonX = box.x + box.width / 2 - spriteSize(game, "TUTORIAL_OK").width / 3;
    page.okButtonY = std::floor(box.y + box.height / 2 + 0.7 * bottomHeight);
    TutorialGoldenEggPosition& egg = menu.tutorialGoldenEggPosition;
    // The stored position is scaled up by 1.54 and the hit box scales it back by 0.65. The product
    // is 1.001, so a point at 500 is stored as 770 and its hit box is centred on 500.5. Change the
    // two factors together.
    egg.x = (box.x + box.width / 6) * 1.54;
    egg.y = (box.y - box.height / 7) * 1.54;
    const SpriteSize eggSize = spriteSize(game, "GOLDEN_EGG_1");
    // A whole egg width to either side of the centre, and likewise in height, makes the hit box
    // twice the size of the egg.
    egg.hitBoxMinX = 0.65 * egg.x - eggSize.width;
    egg.hitBoxMaxX = 0.65 * egg.x + eggSize.width;
    egg.hitBoxMinY = 0.65 * egg.y - eggSize.height;
    egg.hitBoxMaxY = 0.65 * egg.y + eggSize.height;
}

// The pages must exist before one is made active, so ensureMenuPages comes first. The origin is
// noted at once, for a restart pressed on the panel.
void showPauseMenu(Game& game, double, double) {
    ensureMenuPages(game);
    game.menu.levelRestartedFrom = "pause menu";
    setAnimationState(game, kPauseSlide, "ENTERING");
    game.services.host->requestResolution("HALF");
    setActiveMenuPage(game, &game.menu.pausePage, true);
    setGameMode(game, updateMenu);
    // These sounds go with blocks in motion, and the level is frozen from here on.
    for (const char* clip : {"wood_rolling", "rock_rolling", "light_rolling"}) {
        game.services.audio->stopClip(clip);
    }
    drawMenu(game);
}

void hidePauseMenu(Game& game, double, double) {
    const SlideAnimation* slide = game.animations.find(kPauseSlide);
    // The state must be read before the next call overwrites it with "EXITING"; afterwards a
    // finished slide could not be told from a running one.
    const bool hiddenAlready = slide && slide->state == "HIDDEN";
    setAnimationState(game, kPauseSlide, "EXITING");
    // This has to come before the check below, which answers true only while updateMenu is the
    // mode.
    setGameMode(game, updateMenu);
    // A second hide that came on the frame the slide-out ended finds nothing left to slide: the
    // panel is gone and its page takes no input, so play resumes here as the slide's end would.
    if (hiddenAlready && pausePanelMayResumePlay(game)) {
        resumePlayAfterPausePanel(game);
    }
    drawMenu(game);
}

void showTutorials(Game& game, double, double) {
    game.services.analytics->logEvent("Tutorials viewed");
    const DataValue& met = std::as_const(game.settings)["tutorials"];
    for (const char* kind : {"BIRD_RED", "BIRD_BLUE", "BIRD_YELLOW", "BIRD_GREY", "BIRD_GREEN",
                             "BIRD_BOOMERANG", "BIRD_BIG_BROTHER", "BAIT_SARDINE"}) {
        // A kind not met yet has no sprite recorded and is skipped, so the queue keeps the order
        // of this list.
        const std::string* picture = met[kind]["sprite"].string();
        if (!picture) {
            continue;
        }
        game.play.tutorials.birdTutorialPopups.push_back(*picture);
        // Compared as a string_view, because comparing the bare pointers would compare addresses.
        if (std::string_view(kind) == "BIRD_GREEN") {
            game.play.tutorials.showTutorialGoldenEgg = true;
        }
    }
    setGameMode(game, hidePauseMenu);
    // The dim goes at once, and placePausePanel holds it at 0 while pictures are queued.
    game.menu.pausePage.backgroundOverlay.shade = 0;
    if (!game.play.tutorials.birdTutorialPopups.empty()) {
        prepareMenuPage(game, &game.menu.tutorials);
    }
    drawMenu(game);
}

// Turns the slide's percentage into a shift: with a distance of 435, 0 percent gives -435, 50
// gives -217.5 and 100 gives 0. The dim follows, 0.325 at 50 percent.
void placePausePanel(Game& game) {
    const SlideAnimation* slide = game.animations.find(kPauseSlide);
    // Before the first slide exists, the offset and the dim stay as they are.
    if (!slide) {
        return;
    }
    MenuState& menu = game.menu;
    const double p = slide->percentage;
    menu.pausePage.offsetX = p / 100 * menu.pauseBGw - menu.pauseBGw;
    menu.pausePage.backgroundOverlay.shade =
        game.play.tutorials.birdTutorialPopups.empty() ? p / 100 * 0.65 : 0;
}

} // namespace nf
