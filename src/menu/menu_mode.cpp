// The menu mode as far as the frame needs it: page preparation and leave hooks, the pause panel
// and drawing the page and popup. Page layouts and touch dispatch come with the screens.
#include "menu/menu_mode.h"

#include "frame/assets.h"
#include "frame/audio.h"
#include "frame/frame_loop.h"
#include "frame/game.h"

namespace nf {

void prepareMenuPage(Game& game, MenuPage* page) {
    if (!page) {
        return;
    }
    if (page == &game.menu.mainMenu) {
        // The splash pictures are done with once the title shows; later releases do nothing.
        releaseImages(game, {"SPLASHES"});
        playMenuSong(game);
        page->state = "READY";
    }
}

void onExitPage(Game&, MenuPage*) {}

void drawMenuPage(Game& game, MenuPage* page) {
    if (!page) {
        return;
    }
    SpriteRenderer& sprites = *game.services.sprites;
    sprites.resetTransform();
    if (page->backgroundDrawFunction) {
        page->backgroundDrawFunction(game, *page);
    }
    const BackgroundOverlay& overlay = page->backgroundOverlay;
    if (overlay.sprite == "DIM_BLOCK" && overlay.shade > 0) {
        const DeviceHost& host = *game.services.host;
        sprites.drawRect(0, 0, host.screenWidth(), host.screenHeight(), 0, 0, 0, overlay.shade);
    }
    for (const MenuItem& item : page->items) {
        if (item.visible && !item.sprite.empty()) {
            sprites.drawSprite("", item.sprite, item.x + page->offsetX, item.y);
        }
    }
    sprites.resetTransform();
}

void drawMenu(Game& game) {
    drawMenuPage(game, game.frame.currentMenuPage);
    drawMenuPage(game, game.frame.popupPage);
}

void updateMenu(Game& game, double frameTime, double) {
    updateAnimations(game, frameTime);
    MenuPage& pause = game.menu.pausePage;
    if (const SlideAnimation* slide = game.animations.find("ingamePausePageScroll")) {
        pause.offsetX = slide->percentage / 100 * game.menu.pauseBGw - game.menu.pauseBGw;
        pause.backgroundOverlay.shade = game.play.birdTutorialPopups.empty() ? slide->percentage / 100 * 0.65 : 0;
    }
    drawMenu(game);
}

void showPauseMenu(Game& game, double, double) {
    game.menu.levelRestartedFrom = "pause menu";
    setAnimationState(game, "ingamePausePageScroll", "ENTERING");
    game.services.host->requestResolution("HALF");
    setActiveMenuPage(game, &game.menu.pausePage, true);
    setGameMode(game, updateMenu);
    for (const char* clip : {"wood_rolling", "rock_rolling", "light_rolling"}) {
        game.services.audio->stopClip(clip);
    }
    drawMenu(game);
}

} // namespace nf
