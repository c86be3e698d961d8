// The level end (see level_end.h): detection, the won and lost countdowns and the hand-over.
#include "play/level_end.h"

#include "editor/play_test.h"
#include "frame/audio.h"
#include "frame/device_models.h"
#include "frame/frame_loop.h"
#include "frame/game.h"
#include "frame/level_switches.h"
#include "play/destruction.h"
#include "play/level_camera.h"
#include "play/object_catalogue.h"
#include "play/slingshot.h"
#include "progress/achievements.h"
#include "progress/result_bookkeeping.h"
#include "progress/saved_records.h"
#include "progress/star_limits.h"

#include <utility>

namespace nf {

namespace {

// The failed test must hold this long before the lost countdown starts.
constexpr double kFailedHold = 1.5;
constexpr double kLostCountdown = 0.5;
constexpr double kWonCountdown = 1;
constexpr double kWonCountdownAfterStrike = 2;
// The first bird left is counted this long after the win, the next ones this far apart.
constexpr double kFirstBirdCount = 3.5;
constexpr double kNextBirdCount = 0.5;

const WorldObject* live(const Game& game, const std::string& name) {
    auto it = game.play.objects.world.find(name);
    return it == game.play.objects.world.end() ? nullptr : &it->second;
}

bool waitsForMovement(const Game& game) {
    return !game.play.objects.doNotWaitForMovingObjects && game.services.physics->anyBodyMoving();
}

// The seated bird still counts when it is there and unshot; otherwise the count starts with the
// bird that comes next (the one hopping to the seat, if any).
int firstBirdLeft(const Game& game) {
    const PlayState& p = game.play;
    int first = p.queue.currentBirdIndex.value_or(0);
    const WorldObject* seated = p.queue.currentBirdName ? live(game, *p.queue.currentBirdName) : nullptr;
    if (!seated || seated->state.shot) {
        ++first;
    }
    return first;
}

// The two levels of older episodes that award the bonus bird, while it is not yet awarded.
const char* bonusBirdFlag(const Game& game) {
    const MenuState& menu = game.menu;
    const SettingsView settings(game.settings);
    if (menu.currentWorldNumber == 6 && menu.currentLevelNumberInTheme == 4 &&
        !settings.flag("boomerangBirdAchieved")) {
        return "boomerangBirdAchieved";
    }
    if (menu.currentWorldNumber == 9 && menu.currentLevelNumberInTheme == 5 &&
        !settings.flag("boomerangBirdAchieved2")) {
        return "boomerangBirdAchieved2";
    }
    return nullptr;
}

void winLevel(Game& game) {
    PlayState& p = game.play;
    p.band.rubberBandPos = p.band.levelStartPosition;
    p.band.rubberBandSpeed = 0;
    p.camera.allowResetToBirdCamera = false;
    p.taps.showTapIcon = false;
    p.taps.showTapTimer = 0;
    p.levelEnd.levelCompleted = true;
    p.countdown.birdsLeftCounter = firstBirdLeft(game);
    if (getNextBird(game, p.countdown.birdsLeftCounter)) {
        // The view holds a moment, then goes back to the slingshot, where the birds left wait.
        p.countdown.birdBuffTimer = kFirstBirdCount;
        p.camera.castleCameraTimer = 1;
        p.cameraRig.cameraFunction = launchCamera;
        p.cameraRig.animationScreen = {p.view.screen.x, p.view.screen.y};
        p.cameraRig.animationWorldScale = p.view.worldScale;
    } else {
        // Nothing to count: the countdown starts on the next frame, whatever an earlier level left.
        p.countdown.birdBuffTimer = 0;
    }
    playFromGroup(game, "level_clear_military");
    p.levelEnd.levelCompleteTimer = p.warden.wardenBaitLaunched ? kWonCountdownAfterStrike : kWonCountdown;
    p.countdown.showBoomerangBirdPopup = bonusBirdFlag(game) != nullptr;
}

void detectEnd(Game& game, double dt) {
    PlayState& p = game.play;
    const bool keyed = std::exchange(p.countdown.levelCompleteRequested, false);
    if (checkLevelComplete(game) || keyed || p.taps.quadClick) {
        winLevel(game);
    }
    if (checkLevelFailed(game)) {
        // Kept across frames in which the test stops holding.
        p.levelEnd.levelFailedTimer += dt;
        if (p.levelEnd.levelFailedTimer > kFailedHold) {
            p.levelEnd.levelCompleteTimer = kLostCountdown;
            playFromGroup(game, "level_failed_piglets");
        }
    }
}

// One bird left: its bonus (none after a strike), its sound and its floating score.
void countBirdLeft(Game& game, const std::string& name) {
    PlayState& p = game.play;
    const double bonus = game.tuning.birdsLeftScoreIncrement;
    ++p.countdown.birdsLeftCounter;
    if (!p.warden.wardenBaitLaunched) {
        p.scoring.scoreTable["birds"] += bonus;
    }
    playFromGroup(game, "bird_misc", 1, kFirstEffectTrack);
    const WorldObject& bird = *live(game, name);
    // A bird kind without a score picture shows nothing.
    if (const std::string* sprite = getObjectDefinition(game, name)["spriteScore"].string();
        sprite && !sprite->empty()) {
        addSpriteFloatingScore(game, bird.x, bird.y, *sprite, bonus);
    }
    p.countdown.birdBuffTimer = kNextBirdCount;
}

void showBonusBirdPopup(Game& game) {
    PlayState& p = game.play;
    p.countdown.showBoomerangBirdPopup = false;
    setActivePopupPage(game, &game.menu.boomerangBirdAchievedPage);
    playFromGroup(game, "star_collect");
    if (const char* flag = bonusBirdFlag(game)) {
        SettingsRecord(game.settings).setFlag(flag);
    }
    addToAchievementUnlockQueue(game, "Return to Sender");
    if (deviceModelOf(game).switchableResolution) {
        game.services.host->requestResolution("HALF");
    }
}

void wonCountdownStep(Game& game, double dt) {
    PlayState& p = game.play;
    p.session.wardenDarkness.reset();
    p.countdown.birdBuffTimer -= dt;
    if (p.countdown.birdBuffTimer >= 0) {
        return;
    }
    if (const std::optional<std::string> bird = getNextBird(game, p.countdown.birdsLeftCounter)) {
        countBirdLeft(game, *bird);
    } else if (p.countdown.showBoomerangBirdPopup && p.levelEnd.levelCompleteTimer - dt <= 0) {
        // The countdown waits for the popup; it ends on the first frame after the popup closed.
        showBonusBirdPopup(game);
    } else {
        p.levelEnd.levelCompleteTimer -= dt;
    }
    updateScore(game);
    if (p.taps.quadClick) {
        const std::optional<StarLimits> limits = starLimitsFor(game, game.menu.levelName);
        if (limits && limits->goldScore) {
            p.scoring.score = *limits->goldScore;
        }
    }
}

// Levels per world of the strip the level was started from; a level started without the strip
// (from the command line) goes by the Halloween strip, then by the default.
int worldLength(const MenuState& menu, int fallback) {
    const MenuPage* current = menu.levelSelectionPages;
    for (const MenuPage* strip : {current, &menu.levelSelectionPagesPackH}) {
        if (strip && strip->levelsPerPage > 0) {
            return strip->levelsPerPage;
        }
    }
    return fallback;
}

// The countdown ran out: the result is recorded and its panel requested over the frozen level.
void finishLevel(Game& game) {
    PlayState& p = game.play;
    if (p.run.startedFromEditor) {
        returnToEditor(game);
        return;
    }
    LevelResult result = levelResultFromMenu(game.menu);
    result.won = p.levelEnd.levelCompleted;
    result.score = p.scoring.score;
    result.birdsShot = p.queue.birdsShot;
    result.birdsCounter = p.cast.birdsCounter;
    result.wardenBaitLaunched = p.warden.wardenBaitLaunched;
    result.attempts = game.menu.numberOfAttemptsInLevel;
    result.levelsPerPage = worldLength(game.menu, result.levelsPerPage);
    const LevelOutcome outcome = recordLevelResult(game, result);
    p.countdown.levelEndMenuPage = outcome.pageToOpen;
    showLevelEndPanel(game, outcome);
}

} // namespace

bool checkLevelGoalsDestroyed(const Game& game) {
    for (const std::string& name : game.play.cast.levelGoals) {
        const WorldObject* pig = live(game, name);
        if (pig && pig->levelGoal) {
            return false;
        }
    }
    return true;
}

bool checkLevelComplete(const Game& game) {
    return !waitsForMovement(game) && checkLevelGoalsDestroyed(game);
}

bool checkLevelFailed(const Game& game) {
    if (waitsForMovement(game)) {
        return false;
    }
    for (const std::string& name : game.play.cast.birds) {
        const WorldObject* bird = live(game, name);
        if (bird && bird->controllable) {
            return false;
        }
    }
    return true;
}

bool updateLevelEnd(Game& game, double frameTime) {
    PlayState& p = game.play;
    if (!(p.levelEnd.levelCompleteTimer > 0)) {
        detectEnd(game, frameTime);
        return false;
    }
    // A countdown cannot be undone; key C has nothing left to do.
    p.countdown.levelCompleteRequested = false;
    if (p.levelEnd.levelCompleted) {
        wonCountdownStep(game, frameTime);
    } else {
        p.levelEnd.levelCompleteTimer -= frameTime;
    }
    if (p.levelEnd.levelCompleteTimer > 0) {
        return false;
    }
    finishLevel(game);
    return true;
}

void levelCompleteCommand(Game& game) {
    if (!(game.play.levelEnd.levelCompleteTimer > 0)) {
        game.play.countdown.levelCompleteRequested = true;
    }
}

} // namespace nf
