// Creation of every menu page, once per run after the splashes.
#include "menu/menu_pages.h"

#include "frame/device_models.h"
#include "frame/game.h"
#include "menu/about_panel.h"
#include "menu/cut_scenes.h"
#include "menu/golden_egg_selection.h"
#include "menu/editor_pages.h"
#include "menu/kit/box.h"
#include "menu/kit/dispatch.h"
#include "menu/kit/layout.h"
#include "menu/level_end_panels.h"
#include "menu/level_launch.h"
#include "menu/level_selection.h"
#include "menu/pause_panel.h"
#include "menu/reward_popups.h"
#include "menu/title_screen.h"
#include "progress/leaderboards.h"

namespace nf {

// Builds the records of all menu pages in one pass and then lays out the ones needed first. The
// pagesCreated flag guards the pass, so a repeated call returns at once, and it also tells
// prepareMenuPage that the page parts may use their records. The creators fill the shared menu
// state, and the preparations follow once every creator has run.
void createMenuPages(Game& game) {
    MenuState& menu = game.menu;
    if (menu.pagesCreated) {
        return;
    }
    // Set first: the preparations below must see the records as made.
    menu.pagesCreated = true;
    createPopupBoxSpriteTables(game);
    menu.mainMenu.items.clear();
    // The intro's record is filled in place: the strip's first button holds it.
    createCutScenePages(game);
    createRewardPopups(game);
    createLevelSelectionStrip(game);
    createGoldenEggSelection(game);
    if (game.config.showEditor) {
        createEditorPages(game);
    }
    // The pause button's touch area is the sprite's size times a factor of the device model: a
    // sprite 60 wide with a factor of 1.5 gives 90.
    const SpriteSize pauseButton = spriteSize(game, "MENU_BUTTON", "BUTTONS_SHEET_1");
    const double factor = deviceModelOf(game).pauseHotSpotScale;
    menu.pauseButtonW = pauseButton.width * factor;
    menu.pauseButtonH = pauseButton.height * factor;
    createTitleScreen(game);
    createAboutPanel(game);
    createPausePanel(game);
    createTutorialPictures(game);
    createLoadingPage(game);
    createLevelEndPanels(game);
    createEpisodeFinishedPopups(game);
    createLevelLoadFailedPage(game);
    menu.tutorialGoldenEggPosition = {};
    menu.birdAnimations.clear();
    prepareMenuPage(game, &menu.mainMenu);
    prepareMenuPage(game, &menu.about);
    prepareMenuPage(game, &menu.settingsPage);
    prepareMenuPage(game, &menu.loadingPage);
    if (game.progress.gameCenterEnabled) {
        postTotalHighScores(game);
    }
}

// Cheap enough for updateMenu to call every frame, since after the first call only the flag is
// tested.
void ensureMenuPages(Game& game) {
    createMenuPages(game);
}

} // namespace nf
