// The SkyWarden picture and the pig picture.
#include "bonus/picture_screens.h"

#include "bonus/bonus_screens.h"
#include "bonus/bonus_state.h"
#include "frame/frame_loop.h"
#include "frame/game.h"
#include "menu/kit/layout.h"
#include "progress/golden_eggs.h"
#include "progress/saved_records.h"

#include <algorithm>
#include <cmath>

namespace nf {

namespace {

// The slots whose content the two pictures name in their analytics, whatever slot they play.
constexpr const char* kWardenEventSlot = "Level5";
constexpr const char* kPiggyEventSlot = "Level6";
// Radians per second of the star's glow.
constexpr double kGlowSpin = 0.6;

std::unique_ptr<SpriteItem> sprite(std::string key, double x, double y) {
    return std::make_unique<SpriteItem>(std::move(key), x, y);
}

std::unique_ptr<SpriteItem> background(double W, double H) {
    auto bg = sprite("GOLDEN_EGG_BG_1", W / 2, H / 2);
    bg->renderState = true;
    bg->drawToScreenSize = true;
    return bg;
}

std::unique_ptr<SpriteItem> backButton(double H) {
    auto back = sprite("LS_BACK_BUTTON", 0, H);
    back->sheet = "BUTTONS_SHEET_1";
    return back;
}

std::unique_ptr<SpriteItem> starGlow(double x, double y) {
    auto glow = sprite("GOLDEN_EGG_STAR_EFFECT", x, y);
    glow->renderState = true;
    glow->useSpritePivot = true;
    glow->visible = false;
    return glow;
}

bool slotCollected(const Game& game) {
    return SettingsView(game.settings).goldenEggSlot(bonusSlot(game)) == 2;
}

void stopMenuSong(Game& game) {
    game.services.audio->stopClip(game.audio.currentMainMenuSong);
}

const Touch* touchWithId(const std::vector<Touch>& touches, int id) {
    auto it = std::find_if(touches.begin(), touches.end(), [&](const Touch& t) { return t.id == id; });
    return it == touches.end() ? nullptr : &*it;
}

// Puts the star beneath `under`: the collected picture, or the new star with its glow beneath it.
SpriteItem* insertStar(Game& game, Page& page, bool collected, double x, double y, double glowX, double glowY,
                       const std::string& under) {
    if (collected) {
        page.insertItem(game, "starCollected", sprite("GOLDEN_EGG_STAR_COLLECTED", x, y), under);
        return nullptr;
    }
    page.insertItem(game, "star", sprite("GOLDEN_EGG_STAR", x, y), under);
    return page.insertItem(game, "starEffect", starGlow(glowX, glowY), "star");
}

} // namespace

WardenPage::WardenPage(Game& game) : Page("wardenPage", "") {
    stopMenuSong(game);
    const double W = screenWidth(game);
    const double H = screenHeight(game);
    beakUpperRestY = 0.61 * H;
    beakLowerRestY = 0.6 * H;
    beakUpperY = beakUpperRestY;
    beakLowerY = beakLowerRestY;
    beakUpperDragStartY = beakUpperRestY;
    beakLowerDragStartY = beakLowerRestY;
    beakHitBoxes = {W / 2, beakUpperRestY - 0.28 * H, beakUpperRestY - 0.009 * H, beakLowerRestY + 0.009 * H,
                    beakLowerRestY + 0.19 * H};
    twitchBotY = 0.33 * H;
    twitchTopY = 0.78 * H;
    botLimit = 0.34 * H;
    topLimit = 0.72 * H;
    starCollected = slotCollected(game);

    insertItem(game, "background", background(W, H));
    insertItem(game, "wardenBirds1", sprite("CONCEPT_WARDEN_BIRDS_1", W / 2, H / 2));
    insertItem(game, "wardenTongue", sprite("CONCEPT_WARDEN_TONGUE", W, H / 2));
    beakLower_ = insertItem(game, "beakLower", sprite("CONCEPT_WARDEN_BEAK_LOWER", W, beakLowerY));
    beakUpper_ = insertItem(game, "beakUpper", sprite("CONCEPT_WARDEN_BEAK_UPPER", W, beakUpperY));
    insertItem(game, "back", backButton(H));
    // The beaks cover the star.
    starEffect_ = insertStar(game, *this, starCollected, 0.75 * W, 0.55 * H, 0.75 * W - 0.008 * W,
                             0.55 * H - 0.008 * W, "beakLower");
    logGoldenEggEvent(game, "Golden egg level started", kWardenEventSlot);
}

void WardenPage::takeTouches(Game& game) {
    const InputState& input = *game.services.input;
    const std::vector<Touch>& touches = input.touches();
    const BeakHitBoxes& band = beakHitBoxes;
    if (touches.size() == 2) {
        // A finger inside its band anchors again every frame, so a beak follows its finger only
        // beyond the band: the fingers grab inside and pull outward.
        for (const Touch& t : touches) {
            if (t.x > band.x && band.beakUpperBotY < t.y && t.y < band.beakUpperTopY) {
                beakUpperDragStartCursorY = t.y;
                beakUpperDragStartY = beakUpperY;
                beakUpperDragTouchId = t.id;
            } else if (t.x > band.x && band.beakLowerBotY <= t.y && t.y < band.beakLowerTopY) {
                beakLowerDragStartCursorY = t.y;
                beakLowerDragStartY = beakLowerY;
                beakLowerDragTouchId = t.id;
            }
        }
        const Touch* upper = touchWithId(touches, beakUpperDragTouchId);
        const Touch* lower = touchWithId(touches, beakLowerDragTouchId);
        if (beakUpperDragTouchId >= 0 && beakLowerDragTouchId >= 0 && upper && lower) {
            beakUpperY =
                std::min(beakUpperRestY, beakUpperDragStartY + (upper->y - beakUpperDragStartCursorY));
            beakLowerY =
                std::max(beakLowerRestY, beakLowerDragStartY + (lower->y - beakLowerDragStartCursorY));
        }
    } else if (testerKeyPressed(game, "C")) {
        beakUpperY = botLimit - 1;
        beakLowerY = topLimit + 1;
    } else if (input.pressed("LBUTTON")) {
        const double x = input.cursorX();
        const double y = input.cursorY();
        if (!beakTwitch && x > screenWidth(game) / 2 && twitchBotY < y && y < twitchTopY) {
            beakTwitch = true;
            beakTwitchTimer = 0;
        }
    } else {
        beakUpperDragTouchId = -1;
        beakLowerDragTouchId = -1;
    }
}

void WardenPage::twitch(double dt) {
    if (!beakTwitch) {
        return;
    }
    beakTwitchTimer += dt;
    if (beakTwitchTimer < 0.08) {
        beakUpperY -= 60 * dt;
    } else if (beakTwitchTimer < 0.16) {
        beakUpperY = std::min(beakUpperY + 30 * dt, beakUpperRestY);
    } else {
        beakTwitch = false;
        beakTwitchTimer = 0;
    }
}

void WardenPage::open(Game& game) {
    beakUpperY = botLimit;
    beakLowerY = topLimit;
    beakUpperRestY = botLimit;
    beakLowerRestY = topLimit;
    beakMovable = false;
    if (!starCollected) {
        drawStarEffect = true;
    }
    if (!opened) {
        opened = true;
        goldenEggPictureStarRecorded(game, bonusSlot(game));
        logGoldenEggEvent(game, "Golden egg level completed", kWardenEventSlot);
    }
}

void WardenPage::update(Game& game, double dt) {
    if (drawStarEffect && starEffect_) {
        starEffect_->angle += kGlowSpin * dt;
        starEffect_->visible = true;
    }
    if (beakMovable) {
        takeTouches(game);
    }
    twitch(dt);
    // One beak is held to its limit per frame.
    if (beakUpperY < botLimit) {
        beakUpperY = botLimit;
    } else if (beakLowerY > topLimit) {
        beakLowerY = topLimit;
    }
    if (beakUpperY <= botLimit && beakLowerY >= topLimit) {
        open(game);
    }
    if (!beakTwitch && beakMovable) {
        if (beakUpperDragTouchId < 0 && beakUpperY < beakUpperRestY) {
            beakUpperY = std::min(beakUpperY + 200 * dt, beakUpperRestY);
        }
        if (beakLowerDragTouchId < 0 && beakLowerY > beakLowerRestY) {
            beakLowerY = std::max(beakLowerY - 200 * dt, beakLowerRestY);
        }
    }
    beakUpper_->y = beakUpperY;
    beakLower_->y = beakLowerY;
    if (backButtonPressed(game)) {
        setGameMode(game, gotoLevelSelectionGoldenEggs);
    }
}

PiggyPage::PiggyPage(Game& game) : Page("piggyPage", "") {
    stopMenuSong(game);
    const double W = screenWidth(game);
    const double H = screenHeight(game);
    starCollected = slotCollected(game);
    nosey = H / 2;
    const SpriteSize noseSize = spriteSize(game, "CONCEPT_PIG_NOSE");
    noseSpriteHeight = noseSize.height;
    leftNostrilX = -0.004 * W;
    leftNostrilY = 0.05 * H;
    rightNostrilX = 0.14 * W;
    rightNostrilY = 0.05 * H;
    nostrilRadius = 0.1 * W;
    hitboxX = 0.06 * W;
    hitboxY = 0.05 * H;
    noseRadius = 0.19 * W;

    insertItem(game, "background", background(W, H));
    insertItem(game, "pigBody", sprite("CONCEPT_PIG_BODY", W / 2, H / 2));
    insertItem(game, "pigBird", sprite("CONCEPT_PIG_BIRD", W / 2, H / 2));
    eyesOpen_ = insertItem(game, "pigEyesOpen", sprite("CONCEPT_PIG_EYES_OPEN", W / 2, H / 2));
    eyesOpen_->visible = false;
    nose_ = insertItem(game, "pigNose", sprite("CONCEPT_PIG_NOSE", W / 2, nosey));
    insertItem(game, "back", backButton(H));
    // The star waits under the middle of the nose.
    const double starX = W / 2 - noseSize.pivotX + noseSize.width / 2;
    const double starY = H / 2 - noseSize.pivotY + noseSize.height / 2;
    starEffect_ = insertStar(game, *this, starCollected, starX, starY, starX, starY, "pigEyesOpen");
    logGoldenEggEvent(game, "Golden egg level started", kPiggyEventSlot);
}

bool PiggyPage::nostrilsPressed(Game& game) const {
    const double cx = screenWidth(game) / 2;
    const double cy = screenHeight(game) / 2;
    bool left = false;
    bool right = false;
    // The two circles overlap; a touch in both counts for the left one.
    for (const Touch& t : game.services.input->touches()) {
        if (std::hypot(t.x - (cx + leftNostrilX), t.y - (cy + leftNostrilY)) < nostrilRadius) {
            left = true;
        } else if (std::hypot(t.x - (cx + rightNostrilX), t.y - (cy + rightNostrilY)) < nostrilRadius) {
            right = true;
        }
    }
    return left && right;
}

void PiggyPage::trigger() {
    drawStarEffect = true;
    if (!starCollected && starEffect_) {
        starEffect_->visible = true;
    }
}

void PiggyPage::afterTrigger(Game& game, double dt) {
    const double H = screenHeight(game);
    starAnimationTimer += dt;
    const double t = starAnimationTimer;
    if (!starCollected) {
        if (starEffect_) {
            starEffect_->angle += kGlowSpin * dt;
        }
        if (t > 2.3 && !starSoundPlayed) {
            starSoundPlayed = true;
            goldenEggPictureStarRecorded(game, bonusSlot(game));
        }
    }
    if (t >= 1.5 && nosey < H + noseSpriteHeight) {
        nosevel += 800 * dt;
        nosey += dt * nosevel;
    }
    // Two blinks of the opened eyes.
    eyesOpen_->visible = t < 0.25 || (t > 0.4 && t < 0.8) || t > 0.9;
    nose_->y = nosey;
    if (!completionSent) {
        completionSent = true;
        logGoldenEggEvent(game, "Golden egg level completed", kPiggyEventSlot);
    }
}

void PiggyPage::update(Game& game, double dt) {
    const InputState& input = *game.services.input;
    const double W = screenWidth(game);
    const double H = screenHeight(game);
    if (input.touches().size() == 2) {
        if (nostrilsPressed(game)) {
            trigger();
        }
    } else if (testerKeyPressed(game, "C")) {
        trigger();
    } else if (input.pressed("LBUTTON") && !noseTwitch &&
               std::hypot(input.cursorX() - (W / 2 + hitboxX), input.cursorY() - (H / 2 + hitboxY)) <
                   noseRadius) {
        noseTwitch = true;
        noseTwitchTimer = 0;
    }
    if (noseTwitch) {
        noseTwitchTimer += dt;
        if (noseTwitchTimer < 0.08) {
            nosey -= 60 * dt;
        } else if (noseTwitchTimer < 0.16) {
            nosey += 30 * dt;
            if (!drawStarEffect) {
                nosey = std::min(nosey, H / 2);
            }
        } else {
            if (!drawStarEffect) {
                nosey = H / 2;
            }
            noseTwitch = false;
            noseTwitchTimer = 0;
        }
    }
    nose_->y = nosey;
    if (drawStarEffect) {
        afterTrigger(game, dt);
    }
    if (backButtonPressed(game)) {
        setGameMode(game, gotoLevelSelectionGoldenEggs);
    }
}

void initPictureLevel(Game& game) {
    const std::string& id = game.menu.currentPictureLevel;
    BonusState& bonus = game.bonus;
    if (id == "PIGGY") {
        bonus.piggyPage = std::make_unique<PiggyPage>(game);
    } else if (id == "SKY_WARDEN") {
        bonus.wardenPage = std::make_unique<WardenPage>(game);
    } else {
        game.log("bonus: there is no picture screen \"" + id + "\"; nothing was built");
    }
}

void updatePictureLevel(Game& game, double frameTime, double) {
    const std::string& id = game.menu.currentPictureLevel;
    BonusState& bonus = game.bonus;
    if (id == "PIGGY" && bonus.piggyPage) {
        bonus.piggyPage->update(game, frameTime);
        bonus.piggyPage->draw(game);
    } else if (id == "SKY_WARDEN" && bonus.wardenPage) {
        bonus.wardenPage->update(game, frameTime);
        bonus.wardenPage->draw(game);
    }
}

} // namespace nf
