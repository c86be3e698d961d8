// The per-frame update and the deferred switches.
#include "frame/frame_loop.h"

#include "frame/adverts.h"
#include "frame/device_models.h"
#include "frame/game.h"
#include "frame/startup.h"
#include "menu/kit/dispatch.h"
#include "menu/reward_popups.h"
#include "menu/sound_switch.h"
#include "play/level_frame.h"

#include <cstdio>

namespace nf {

namespace {

// Runs first in the frame, while oldScreenWidth still holds the width of the frame before;
// rememberScreenSize replaces it only at the end.
void refitAfterScreenSizeChange(Game& game) {
    FrameState& f = game.frame;
    if (!deviceModelOf(game).switchableResolution || !screenSizeChanged(game)) {
        return;
    }
    const int newWidth = game.services.host->screenWidth();
    if (game.play.objects.castleCameraData[game.deviceModel()].isTable()) {
        resetCameras(game);
        // An old width of 0 would divide by zero. The cast keeps the ratio fractional: going from
        // 960 to 480 pixels gives 0.5, so a score at xs 300 moves to 150, where integer division
        // would give 0.
        if (f.oldScreenWidth > 0) {
            for (FloatingScore& score : game.play.scoring.floatingScores) {
                score.xs *= static_cast<double>(newWidth) / f.oldScreenWidth;
            }
        }
    }
    // Only a passive popup is laid out again here; any other popup is left as it is.
    if (f.popupPage && f.popupPage->passive) {
        relayOutMenuPage(game, f.popupPage);
    }
}

// One-shot: the flag is cleared before the pages are prepared, so a request made during that work
// is kept for the next frame.
void prepareAfterAdvert(Game& game) {
    FrameState& f = game.frame;
    if (!f.prepareMenusAfterAd) {
        return;
    }
    f.prepareMenusAfterAd = false;
    if (!game.play.tutorials.birdTutorialPopups.empty()) {
        prepareMenuPage(game, &game.menu.tutorials);
    }
    if (f.currentMenuPage) {
        prepareMenuPage(game, f.currentMenuPage);
    }
    if (f.popupPage) {
        prepareMenuPage(game, f.popupPage);
    }
}

void applyPageSwitch(Game& game) {
    FrameState& f = game.frame;
    // An absent flag does not equal true, so without an explicit true only a different page
    // triggers the switch. With true, the page already showing is prepared again.
    if (f.newMenuPageNeedsPrepare == true || f.currentMenuPage != f.newMenuPage) {
        setActiveMenuPageDelayed(game, f.newMenuPage, f.newMenuPageNeedsPrepare);
        f.newMenuPageNeedsPrepare.reset();
    }
}

// Runs before advanceClocks, so updateGame gets the game time of the previous frame, or 0 if the
// clock has not started. The cameras are set up first because the update and the draw follow at
// once.
void startLoadedLevel(Game& game, double frameTime) {
    FrameState& f = game.frame;
    if (!f.loadLevelDelayed) {
        return;
    }
    initCameras(game);
    f.loadLevelDelayed.reset();
    setGameMode(game, updateGame);
    updateGame(game, frameTime, f.time.value_or(0));
    drawGame(game);
    levelStartAdvertHook(game);
}

void applyPopupSwitch(Game& game) {
    FrameState& f = game.frame;
    // A request that cannot be applied yet stays in newPopupPage and is tried again next frame.
    // additionalPopupPageDelay holds it back for one pass only, as it is cleared below whatever
    // happened.
    if (!f.additionalPopupPageDelay && f.newPopupPage && f.popupPage != f.newPopupPage &&
        !popupRequestWaits(game, f.newPopupPage)) {
        f.popupPage = f.newPopupPage;
        // An absent flag counts as yes; only an explicit false skips the preparation.
        if (f.newPopupPageNeedsPrepare != false) {
            prepareMenuPage(game, f.popupPage);
            if (f.popupPage == &game.menu.goldenEggAchievedPage) {
                game.log("goldenEggAchievedPage prepared");
            }
        }
        game.log("popup delayed: " + f.popupPage->name);
        f.newPopupPageNeedsPrepare.reset();
        f.newPopupPage = nullptr;
    }
    f.additionalPopupPageDelay = false;
}

// Guarantees what the rest of the frame dereferences without a check: a mode, a game time and a
// double-tap timer. The first frame sets the time to 0 rather than to its frame time.
void advanceClocks(Game& game, double frameTime) {
    FrameState& f = game.frame;
    if (!f.currentGameMode) {
        f.currentGameMode = updateSplashes;
    }
    f.time = f.time ? *f.time + frameTime : 0.0;
    f.playtimeCounter = f.playtimeCounter ? *f.playtimeCounter + frameTime : 0.0;
    advertClockHook(game);
    // Cleared every frame before detection, so a double tap is visible for one frame.
    f.doubleClick = false;
    if (!f.doubleClickTimer) {
        f.doubleClickTimer = 0.0;
    }
}

// States: 0 idle, 1 first press, 2 first release, 3 second press; the release in state 3 reports
// the double tap. The 0.5 seconds run from the first press and the second does not renew them.
// Press at 0, release at 0.1, press at 0.3 and release at 0.4 counts; a last release at 0.6 finds
// the state back at 0.
void detectDoubleTap(Game& game, double frameTime) {
    FrameState& f = game.frame;
    const InputState& input = *game.services.input;
    if (input.pressed("LBUTTON")) {
        if (f.doubleClickState != 2) {
            f.doubleClickState = 1;
            f.doubleClickTimer = 0.5;
        } else {
            f.doubleClickState = 3;
        }
    } else if (*f.doubleClickTimer > 0 && input.released("LBUTTON")) {
        if (f.doubleClickState == 1) {
            f.doubleClickState = 2;
        } else if (f.doubleClickState == 3) {
            f.doubleClick = true;
        }
    }
    *f.doubleClickTimer -= frameTime;
    // Expiry forgets a half-finished gesture, and the clamp stops the timer from running ever
    // further below zero.
    if (*f.doubleClickTimer <= 0) {
        f.doubleClickTimer = 0.0;
        f.doubleClickState = 0;
    }
}

void handleDebugKeys(Game& game) {
    FrameState& f = game.frame;
    const InputState& input = *game.services.input;
    if (input.pressed("0") || input.pressed("F")) {
        f.showFps = !f.showFps;
    }
    if (input.pressed("9")) {
        f.showBG = !f.showBG;
    }
    if (input.pressed("8")) {
        f.showSleepingObjects = !f.showSleepingObjects;
    }
}

void drawFpsMeter(Game& game, double realFrameTime) {
    FrameState& f = game.frame;
    if (!f.showFps || !f.assetsCreated) {
        return;
    }
    // The rate is averaged over at least one second of real time: 30 frames in 1.0 seconds show as
    // 30.0. Until a window closes, the previous value stays on screen, 0.0 at first. While the
    // meter is hidden, the counters stand still.
    if (f.fpsTimer >= 1) {
        f.fps = f.fpsFrames / f.fpsTimer;
        f.fpsTimer = 0;
        f.fpsFrames = 0;
    }
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", f.fps);
    setFont(game, f.fontBasic);
    const DeviceHost& host = *game.services.host;
    game.services.fonts->drawText(text, host.screenWidth() / 2.0, host.screenHeight(), HAnchor::HCenter,
                                  VAnchor::Bottom);
    f.fpsTimer += realFrameTime;
    f.fpsFrames += 1;
}

void releaseQueuedAchievement(Game& game) {
    FrameState& f = game.frame;
    auto& queue = game.progress.achievementUnlockQueue;
    if (!deviceModelOf(game).storeBuild || queue.empty()) {
        return;
    }
    if (!f.lastAchievementUnlockTime) {
        // Lets the first achievement out as soon as the clock passes zero: at time 0 the gap is
        // exactly 3, which is not enough, and at 0.02 it is 3.02.
        f.lastAchievementUnlockTime = -3.0;
    }
    const double now = f.time.value_or(0);
    if (!(now - *f.lastAchievementUnlockTime > 3)) {
        return;
    }
    // With the game centre enabled, the entry stays queued until the service's achievements are a
    // table and no longer loading. The time is not touched, so the next frame tries again.
    if (game.progress.gameCenterEnabled) {
        const DataValue& achievements = game.services.gameService->status()["achievements"];
        if (!achievements.isTable() || achievements["loading"].boolOr(false)) {
            return;
        }
    }
    AchievementQueueEntry entry = queue.front();
    game.services.gameService->unlockAchievement(entry.id, entry.desc);
    queue.pop_front();
    f.lastAchievementUnlockTime = now;
}

void rememberScreenSize(Game& game) {
    if (screenSizeChanged(game)) {
        game.frame.oldScreenWidth = game.services.host->screenWidth();
        game.frame.oldScreenHeight = game.services.host->screenHeight();
    }
}

} // namespace

bool screenSizeChanged(const Game& game) {
    return game.services.host->screenWidth() != game.frame.oldScreenWidth ||
           game.services.host->screenHeight() != game.frame.oldScreenHeight;
}

// The order matters. Requests are applied before the mode runs, so what the mode requests waits
// for the next frame. The clocks must precede the double tap and the mode, which dereference what
// they fill in.
void update(Game& game, double frameTime, double realFrameTime) {
    refitAfterScreenSizeChange(game);
    prepareAfterAdvert(game);
    applyPageSwitch(game);
    startLoadedLevel(game, frameTime);
    applyPopupSwitch(game);
    advanceClocks(game, frameTime);
    detectDoubleTap(game, frameTime);
    // The sound switch's fade runs whatever the mode, so sound switched off on the pause panel
    // is off in play too.
    stepAudioRamp(game, frameTime);
    game.frame.currentGameMode(game, frameTime, *game.frame.time);
    handleDebugKeys(game);
    drawFpsMeter(game, realFrameTime);
    releaseQueuedAchievement(game);
    rememberScreenSize(game);
}

// The play-on flag is on for updateGame alone, so modes should be changed through here to keep the
// host in step.
void setGameMode(Game& game, GameMode mode) {
    game.frame.currentGameMode = mode;
    game.services.host->setPlayOn(mode == updateGame);
}

// A later call in the same frame overwrites an earlier one, so the last request wins. A page
// without a background colour leaves the clear colour as it was.
void setActiveMenuPage(Game& game, MenuPage* page, std::optional<bool> needsPrepare) {
    game.frame.newMenuPage = page;
    game.frame.newMenuPageNeedsPrepare = needsPrepare;
    if (page && page->bgColor) {
        game.services.sprites->setClearColor(page->bgColor->red, page->bgColor->green, page->bgColor->blue);
    }
}

void setActivePopupPage(Game& game, MenuPage* page, std::optional<bool> needsPrepare) {
    game.frame.newPopupPage = page;
    game.frame.newPopupPageNeedsPrepare = needsPrepare;
}

void setActiveMenuPageDelayed(Game& game, MenuPage* page, std::optional<bool> needsPrepare) {
    FrameState& f = game.frame;
    f.oldMenuPage = f.currentMenuPage;
    // The exit hook runs while currentMenuPage still names the old page. Preparing the same page
    // again is not an exit.
    if (f.oldMenuPage && f.oldMenuPage != page) {
        onExitPage(game, f.oldMenuPage);
    }
    f.currentMenuPage = page;
    if (needsPrepare != false && page) {
        // The page underneath is prepared before the one that slides over it.
        if (page->slidesOver) {
            prepareMenuPage(game, page->slidesOver);
        }
        prepareMenuPage(game, page);
    }
}

void setFont(Game& game, std::string_view name) {
    game.services.fonts->setCurrentFont(name);
}

} // namespace nf
