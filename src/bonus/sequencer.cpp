// The drum sequencer.
#include "bonus/sequencer.h"

#include "bonus/bonus_screens.h"
#include "frame/audio.h"
#include "frame/game.h"
#include "menu/kit/layout.h"

#include <algorithm>
#include <cmath>

namespace nf {

namespace {

// Plays an eight-step drum loop on three rows of piglets, with a bird that is tapped to start or
// stop it and dragged sideways to set the tempo. A piglet's sprite is also its state (off, on,
// sounding or stopped), which the methods compare and change through show. update takes input
// first; while the loop runs it then wakes stopped piglets, waits out the start and calls play,
// playBirdAnimation and checkComplete. play has to precede checkComplete, since a full grid shows
// only in a frame where play has just ended a step.
struct Row {
    const char* prefix;
    const char* off;
    const char* on;
    const char* sounding;
    const char* stopped;
    // The on-scale is this much of the off sprite's size over the reference size below.
    double factor;
    double referenceW;
    double referenceH;
    // Top of the piglet in the bar, out of the bar's 166 reference pixels.
    double offset;
};

// The order matters: a row's index plus 1 becomes the piglet's row number, which picks the drum in
// drumOf.
constexpr Row kRows[] = {
    {"pigLineOne_", "SOUNDBOARD_4_PIG_1", "PIGLETTE_BIG_01", "PIGLETTE_BIG_01_SMILE", "PIGLETTE_BIG_01_BLINK",
     0.45, 42, 44, 30},
    {"pigLineTwo_", "SOUNDBOARD_4_PIG_2", "PIGLETTE_HELMET_01", "PIGLETTE_HELMET_01_SMILE",
     "PIGLETTE_HELMET_01_BLINK", 0.5, 46, 44, 80},
    {"pigLineThree_", "SOUNDBOARD_4_PIG_3", "PIGLETTE_GRANDPA_01", "PIGLETTE_GRANDPA_04_SMILE",
     "PIGLETTE_GRANDPA_01_BLINK", 0.45, 49, 46, 130},
};

constexpr int kSteps = 8;
// Seconds of tempo per pixel of the bird's place on its footprints.
constexpr double kTempoPerPixel = 0.0007;
// A footprint sprite of no width would make the step nothing and the rocking endless.
constexpr double kShortestStep = 0.01;

std::unique_ptr<SpriteItem> fixed(std::string key, double x, double y, bool transformed = false) {
    auto item = std::make_unique<SpriteItem>(std::move(key), x, y);
    item->renderState = transformed;
    item->selectable = false;
    return item;
}

// The clip of a piglet of a row in column c (from 0).
std::string drumOf(int row, int c) {
    // With columns from 0, the hi-hat row alternates clips 2 and 1, and the snare row runs 2, 3,
    // 4, 1 and repeats.
    if (row == 1) {
        return "pig_hi-hat_" + std::to_string((c + 1) % 2 + 1);
    }
    if (row == 2) {
        return "pig_snare_" + std::to_string((c + 1) % 4 + 1);
    }
    return "pig_bd";
}

} // namespace

// The off look has scale 1 and the other three share the on-scale, so setting the sprite without
// this method would leave the wrong size.
void PigletItem::show(const std::string& look) {
    sprite = look;
    const bool off = look == spriteDefault;
    xs = off ? 1 : xOns;
    ys = off ? 1 : yOns;
}

SequencerPage::SequencerPage(Game& game) : Page("SequencerPage", "") {
    const double W = screenWidth(game);
    const double H = screenHeight(game);
    const double top = 0.15 * H;
    barHeight = spriteSize(game, "SOUNDBOARD_4_BG").height;
    bfpw = spriteSize(game, "SOUNDBOARD_4_FOOTPRINT").width;

    auto bg = fixed("GOLDEN_EGG_BG_1", W / 2, H / 2, true);
    bg->drawToScreenSize = true;
    insertItem(game, "background", std::move(bg));
    auto bar = fixed("SOUNDBOARD_4_BG", 0, top, true);
    bar->xs = W;
    insertItem(game, "sequencerBG", std::move(bar));
    highlight_ = insertItem(game, "sequencerHighlight", fixed("SOUNDBOARD_4_HIGHLIGHT", 0, top, true));
    placeMarker(game);
    const double g = spriteSize(game, "SOUNDBOARD_4_GRASS_TOP").width;
    // The loop below lays n + 1 tiles so that the right edge is covered: a width of 480 and tiles
    // of 100 give n = 4 and five tiles. A tile of no width gives one tile instead of a division by
    // zero.
    const int n = g > 0 ? static_cast<int>(std::floor(W / g)) : 0;
    for (int i = 0; i <= n; ++i) {
        insertItem(game, "grassTop" + std::to_string(i), fixed("SOUNDBOARD_4_GRASS_TOP", i * g, top));
        insertItem(game, "grassBottom" + std::to_string(i),
                   fixed("SOUNDBOARD_4_GRASS_BOTTOM", i * g, top + barHeight));
    }
    for (int i = 0; i < kSteps; ++i) {
        for (int r = 0; r < 3; ++r) {
            const Row& row = kRows[r];
            auto piglet = std::make_unique<PigletItem>();
            piglet->spriteDefault = row.off;
            piglet->spriteOn = row.on;
            piglet->spriteActive = row.sounding;
            piglet->spriteSleep = row.stopped;
            piglet->sprite = row.off;
            piglet->row = r + 1;
            const SpriteSize off = spriteSize(game, row.off);
            piglet->xOns = row.factor * off.width / row.referenceW;
            piglet->yOns = row.factor * off.height / row.referenceH;
            piglet->x = i * W / kSteps + 33 * W / 480;
            piglet->y = top + row.offset * barHeight / 166;
            piglet->renderState = true;
            // Piglets are stored column by column, so column index 2, row index 1 is at 7, and
            // play reads them with the same formula. Ownership goes to insertItem; this array only
            // points at them.
            piglets[static_cast<std::size_t>(i * 3 + r)] =
                insertItem(game, row.prefix + std::to_string(i + 1), std::move(piglet));
        }
    }
    const SpriteSize big = spriteSize(game, "BIRD_BIG_BROTHER", "INGAME_BIRDS_1");
    const double birdY = 0.84 * H;
    insertItem(game, "birdFootprints", fixed("SOUNDBOARD_4_FOOTPRINT", W / 2, birdY + big.height / 2.5));
    shadow_ = insertItem(game, "birdShadow", fixed("SOUNDBOARD_4_SHADOW", W / 2, birdY + big.height / 2.5));
    auto playBird = std::make_unique<PlayBirdItem>();
    playBird->spriteDefault = "BIRD_BIG_BROTHER_BLINK";
    playBird->spritePressed = "BIRD_BIG_BROTHER_YELL";
    playBird->spritePlay = "BIRD_BIG_BROTHER";
    playBird->sprite = playBird->spriteDefault;
    playBird->sheet = "INGAME_BIRDS_1";
    playBird->x = W / 2;
    playBird->y = birdY;
    playBird->renderState = true;
    // It rocks on its feet.
    playBird->pivotX = big.width / 2;
    playBird->pivotY = big.height;
    playBird->xs = playBird->ys = W > 480 ? 1.5 : 1;
    bird = insertItem(game, "birdPlay", std::move(playBird));
    auto back = fixed("LS_BACK_BUTTON", 0, H);
    back->sheet = "BUTTONS_SHEET_1";
    insertItem(game, "back", std::move(back));
}

void SequencerPage::placeMarker(Game& game) {
    // On a screen 960 wide the marker starts at 66 and moves 120.12 a step, close to the 120
    // between piglet columns. It has to be called after currentPosition changes; stopLoop leaves
    // that to its callers.
    highlight_->x = (66 * screenWidth(game) / 960) * (1 + 1.82 * currentPosition);
}

void SequencerPage::dragTempo(Game& game) {
    // Looked up again while the finger is down, so a release acts on what last lay under it, not
    // on what was first pressed.
    activatedItems = getActivatedItems(game);
    if (!activatedItems ||
        std::find(activatedItems->begin(), activatedItems->end(), "birdPlay") == activatedItems->end()) {
        return;
    }
    const double pointer = game.services.input->cursorX();
    // Within 10 pixels of the press the gesture counts as a tap, even if the finger went further
    // and came back.
    if (std::abs(pointer - birdStartDraggingX) <= 10) {
        dragging = false;
        return;
    }
    const double fx = screenWidth(game) / 2;
    const double left = fx - bfpw / 2;
    const double right = fx + bfpw / 2;
    double x = pointer;
    if (x > right) {
        x = right;
        maxTempo = true;
    } else if (x < left) {
        x = left;
    } else {
        maxTempo = false;
    }
    bird->x = x;
    shadow_->x = x;
    dragging = true;
    // The value is seconds per step, so further right is faster: footprints 400 wide give 0.42 s
    // at the left end, 0.28 s in the middle and 0.14 s at the right end.
    currentTempo = std::max(kShortestStep, kTempoPerPixel * (fx + bfpw - x));
}

void SequencerPage::stopLoop() {
    isPlaying = false;
    bird->sprite = bird->spriteDefault;
    bird->angle = 0;
    timerTempo = 0;
    timerPlayAnim = 0;
    currentPosition = 0;
    // Chosen piglets go to sleep but stay chosen, and those that are off stay off. The tempo and
    // the bird's place outlast a stop.
    for (PigletItem* p : piglets) {
        if (p->sprite == p->spriteOn || p->sprite == p->spriteActive) {
            p->show(p->spriteSleep);
        }
    }
}

void SequencerPage::toggleLoop(Game& game) {
    if (isPlaying) {
        stopLoop();
        placeMarker(game);
        return;
    }
    isPlaying = true;
    bird->sprite = bird->spritePressed;
    playFromGroup(game, "big_brother_special_1", 1, kFirstEffectTrack);
}

void SequencerPage::actOnRelease(Game& game) {
    std::vector<std::string> done;
    // An item under two touches may be listed twice; it acts once.
    for (const std::string& itemName : *activatedItems) {
        if (std::find(done.begin(), done.end(), itemName) != done.end()) {
            continue;
        }
        done.push_back(itemName);
        if (itemName == "birdPlay") {
            toggleLoop(game);
            continue;
        }
        auto piglet = std::find_if(piglets.begin(), piglets.end(),
                                   [&](const PigletItem* p) { return p == item(itemName); });
        if (piglet == piglets.end()) {
            continue;
        }
        PigletItem& p = **piglet;
        if (p.isOff()) {
            // The sleeping look means chosen while the loop is stopped. A tap on a piglet with any
            // look but off switches it off.
            p.show(isPlaying ? p.spriteOn : p.spriteSleep);
        } else {
            p.show(p.spriteDefault);
        }
    }
}

void SequencerPage::update(Game& game, double dt) {
    const InputState& input = *game.services.input;
    // Nothing under the star popup takes a tap.
    if (!game.frame.popupPage) {
        // The press frame already counts as held; the drag starts on the frame after it, measured
        // from this press.
        if (input.held("LBUTTON") && !input.pressed("LBUTTON")) {
            dragTempo(game);
        }
        if (input.pressed("LBUTTON")) {
            birdStartDraggingX = input.cursorX();
            activatedItems = getActivatedItems(game);
            dragging = false;
        }
        if (input.released("LBUTTON") && !dragging && activatedItems) {
            actOnRelease(game);
        }
    }
    // This is reached under a popup too, so a running loop plays on there.
    if (!isPlaying) {
        return;
    }
    for (PigletItem* p : piglets) {
        if (p->sprite == p->spriteSleep) {
            p->show(p->spriteOn);
        }
    }
    // About a second of pre-roll after a start, the bird yelling.
    timerPlayAnim += dt;
    if (timerPlayAnim < 2) {
        // With dt added twice a frame, the timer reaches 2 after one second. stopLoop sets it back
        // to 0, so the next start waits again.
        timerPlayAnim += dt;
        return;
    }
    bird->sprite = bird->spritePlay;
    play(game, dt);
    playBirdAnimation(dt);
    checkComplete(game);
}

void SequencerPage::play(Game& game, double dt) {
    const int c = currentPosition;
    for (int r = 0; r < 3; ++r) {
        PigletItem& p = *piglets[static_cast<std::size_t>(c * 3 + r)];
        // Changing to the sounding look keeps the clip from starting again on later frames of the
        // step. A piglet switched on in the current column still sounds within the running step.
        if (p.sprite == p.spriteOn) {
            playFromGroup(game, drumOf(p.row, c), 1, kFirstEffectTrack);
            p.show(p.spriteActive);
        }
    }
    timerTempo += dt;
    if (timerTempo < currentTempo) {
        return;
    }
    // The overrun is dropped, so a step lasts whole frames: a tempo of 0.14 s at 0.05 s a frame
    // takes three frames, 0.15 s.
    timerTempo = 0;
    for (int r = 0; r < 3; ++r) {
        PigletItem& p = *piglets[static_cast<std::size_t>(c * 3 + r)];
        if (p.sprite == p.spriteActive) {
            p.show(p.spriteOn);
        }
    }
    currentPosition = (currentPosition + 1) % kSteps;
    placeMarker(game);
}

void SequencerPage::playBirdAnimation(double dt) {
    // A sweep from -0.1 to 0.1 radians takes about 1.2 steps of the loop, so the bird rocks faster
    // as the tempo rises.
    const double step = dt / (6 * currentTempo);
    if (birdAnimationClockwise) {
        if (bird->angle < 0.1) {
            bird->angle += step;
        } else {
            birdAnimationClockwise = false;
        }
    } else if (bird->angle > -0.1) {
        bird->angle -= step;
    } else {
        birdAnimationClockwise = true;
    }
}

void SequencerPage::checkComplete(Game& game) {
    // The star needs all 24 piglets on and maxTempo, which is set by dragging past the right end
    // of the footprints. starAchieved keeps it to one award per page.
    const bool full = std::all_of(piglets.begin(), piglets.end(),
                                  [](const PigletItem* p) { return p->sprite == p->spriteOn; });
    if (!full || starAchieved || !maxTempo) {
        return;
    }
    stopLoop();
    placeMarker(game);
    starAchieved = true;
    awardBonusStar(game);
}

} // namespace nf
