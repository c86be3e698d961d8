// The sound-screen mode and the drawing of the plain records.
#include "bonus/sound_screens.h"

#include "bonus/bonus_screens.h"
#include "bonus/bonus_state.h"
#include "bonus/keyboard.h"
#include "bonus/radio.h"
#include "bonus/sequencer.h"
#include "bonus/sound_board.h"
#include "frame/frame_loop.h"
#include "frame/game.h"
#include "frame/sound_switch.h"
#include "menu/kit/dispatch.h"
#include "menu/kit/draw.h"
#include "menu/kit/layout.h"

#include <algorithm>

namespace nf {

namespace {

// Hosts whichever sound screen game.menu.currentSoundboard names. initSoundboard finds the id in a
// table and builds the matching page into game.bonus; updateSoundboard then runs and draws that
// page every frame, puts the shared sound and back buttons over it, and draws an open popup last.
// A change of screen size goes through initSoundboard again, so the page is built anew. The
// remaining functions are hit tests and drawing helpers that take their geometry from sprite sizes
// and pivots.
struct SoundScreen {
    const char* id;
    // The slot whose content the start event names.
    const char* slot;
    bool startEvent;
    // The device host's play flag, on while the screen runs.
    bool playOn;
};

// An id found here that matches none of the first three names falls through to the radio in
// initSoundboard, so a new row also needs its own branch there and in updateSoundboard.
constexpr SoundScreen kScreens[] = {
    {"KEYBOARD", "Level12", true, false},
    {"SEQUENCER", "Level17", false, true},
    {"SOUNDBOARD1", "Level4", true, false},
    {"RADIO", "Level7", true, true},
};

// Both tests are needed. A radio page can outlast its screen, since building the keyboard or the
// sequencer doesn't drop it, and the id alone doesn't prove that a page was built.
bool onRadio(const Game& game) {
    return game.menu.currentSoundboard == "RADIO" && game.bonus.radioPage;
}

void soundButton(Game& game) {
    SpriteRenderer& sprites = *game.services.sprites;
    const SpriteSize sfx = spriteSize(game, "MENU_SFX");
    sprites.drawSprite("", "MENU_SFX", 0, 0, SpritePlacement::TopLeft);
    if (soundSwitchedOff(game)) {
        // The icon was drawn with its top-left corner at the origin, so its pivot lies at (pivotX,
        // pivotY); the off mark is centred on that point by its own pivot.
        sprites.drawSprite("", "BUTTON_OFF", sfx.pivotX, sfx.pivotY);
    }
    const InputState& input = *game.services.input;
    // Only the right and bottom edges are tested, because the button fills the screen's top-left
    // corner.
    if (game.frame.popupPage || !input.pressed("LBUTTON") || !(input.cursorX() < sfx.width) ||
        !(input.cursorY() < sfx.height)) {
        return;
    }
    changeAudio(game);
    // Read again after changeAudio, so the branch follows the new setting and not the one drawn
    // above.
    if (soundSwitchedOff(game)) {
        // The radio's tune is left to the fade.
        if (!onRadio(game)) {
            game.services.audio->stopAll();
        }
    } else if (onRadio(game)) {
        radioSoundSwitchedOn(game, *game.bonus.radioPage);
    }
}

void backButton(Game& game) {
    if (game.frame.popupPage || !backButtonPressed(game)) {
        return;
    }
    game.services.audio->stopAll();
    // Cleared whichever screen was running, so leaving needs no look at the table's playOn.
    game.services.host->setPlayOn(false);
    setGameMode(game, gotoLevelSelectionGoldenEggs);
}

} // namespace

void initSoundboard(Game& game) {
    game.services.audio->stopClip(game.audio.currentMainMenuSong);
    const std::string& id = game.menu.currentSoundboard;
    auto screen = std::find_if(std::begin(kScreens), std::end(kScreens),
                               [&](const SoundScreen& s) { return id == s.id; });
    // By now the menu song has been stopped, and pages built earlier are left in place.
    if (screen == std::end(kScreens)) {
        game.log("bonus: there is no sound screen \"" + id + "\"; nothing was built");
        return;
    }
    BonusState& bonus = game.bonus;
    if (id == "KEYBOARD") {
        bonus.keyboardPage = std::make_unique<KeyboardPage>(game);
    } else if (id == "SEQUENCER") {
        bonus.sequencerPage = std::make_unique<SequencerPage>(game);
    } else if (id == "SOUNDBOARD1") {
        // The board and the radio drop each other's page. Keyboard and sequencer pages stay until
        // one of the same kind replaces them.
        bonus.radioPage.reset();
        bonus.soundboardPage = std::make_unique<SoundboardPage>(buildSoundboard(game));
    } else {
        bonus.soundboardPage.reset();
        bonus.radioPage = std::make_unique<RadioPage>(buildRadio(game));
    }
    if (screen->startEvent) {
        logGoldenEggEvent(game, "Golden egg level started", screen->slot);
    }
    if (screen->playOn) {
        // Only ever switched on here; backButton switches it off.
        game.services.host->setPlayOn(true);
    }
}

void updateSoundboard(Game& game, double frameTime, double) {
    FrameState& f = game.frame;
    BonusState& bonus = game.bonus;
    if (screenSizeChanged(game)) {
        f.oldScreenWidth = game.services.host->screenWidth();
        f.oldScreenHeight = game.services.host->screenHeight();
        initSoundboard(game);
    }
    // The popup is stepped before the page but drawn after everything else, so it covers the sound
    // and back buttons too. The input checks in between look at popupPage afresh.
    if (f.popupPage) {
        updateMenuPage(game, f.popupPage, frameTime);
    }
    const std::string& id = game.menu.currentSoundboard;
    // The id picks the screen, as pages of other screens may still exist; the pointer test covers
    // a page that was never built.
    if (id == "KEYBOARD" && bonus.keyboardPage) {
        bonus.keyboardPage->update(game, frameTime);
        bonus.keyboardPage->draw(game);
    } else if (id == "SEQUENCER" && bonus.sequencerPage) {
        bonus.sequencerPage->update(game, frameTime);
        bonus.sequencerPage->draw(game);
    } else if (id == "SOUNDBOARD1" && bonus.soundboardPage) {
        soundboardFrame(game, *bonus.soundboardPage);
    } else if (id == "RADIO" && bonus.radioPage) {
        radioFrame(game, *bonus.radioPage, frameTime);
    }
    soundButton(game);
    // The frame loop has stepped the sound switch's fade already, before this mode ran.
    backButton(game);
    if (f.popupPage) {
        drawMenuPage(game, f.popupPage);
    }
}

bool cursorOnSoundboardSprite(Game& game, const SoundPageItem& item) {
    const SpriteSize size = spriteSize(game, item.sprite);
    // The item's point is where the pivot goes, so the box starts one pivot offset before it. A
    // sprite 100 wide with its pivot at 50, placed at x = 300, is hit between 250 and 350, both
    // ends excluded.
    const double left = item.x - size.pivotX;
    const double top = item.y - size.pivotY;
    const double x = game.services.input->cursorX();
    const double y = game.services.input->cursorY();
    return x > left && x < left + size.width && y > top && y < top + size.height;
}

bool touchOnSoundboardSprite(Game& game, const std::string& sheet, const std::string& sprite,
                             const Touch& touch) {
    const SpriteSize size = spriteSize(game, sprite, sheet);
    const double left = screenWidth(game) / 2 - size.pivotX;
    const double top = screenHeight(game) / 2 - size.pivotY;
    return touch.x >= left && touch.x <= left + size.width && touch.y >= top && touch.y <= top + size.height;
}

void drawSoundboardButton(Game& game, const std::string& sheet, const std::string& sprite, bool highlighted,
                          double x, double y) {
    SpriteRenderer& sprites = *game.services.sprites;
    if (!highlighted) {
        sprites.drawSprite(sheet, sprite, x, y);
        return;
    }
    constexpr double kGrow = 1.1;
    const SpriteSize size = spriteSize(game, sprite, sheet);
    DrawTransform t;
    t.sx = kGrow;
    t.sy = kGrow;
    sprites.setTransform(t);
    // The transform scales positions as well as the sprite, so x is divided by the scale first;
    // the second term then keeps the centre still instead of the pivot. With x = 220, width 110
    // and pivot 0 this gives 200 - 5 = 195, which scales to a left edge of 214.5 and a width of
    // 121: the centre stays at 275. With the pivot at the sprite's centre the term is zero.
    sprites.drawSprite(sheet, sprite, x / kGrow + (size.pivotX - size.width / 2) * (1 - 1 / kGrow),
                       y / kGrow + (size.pivotY - size.height / 2) * (1 - 1 / kGrow));
    // Without the reset, whatever is drawn next would be enlarged too.
    sprites.resetTransform();
}

void drawBackButton(Game& game) {
    game.services.sprites->drawSprite("BUTTONS_SHEET_1", "LS_BACK_BUTTON", 0, screenHeight(game));
}

void drawPictureLevel(Game& game, const std::vector<SoundPageItem>& items, const std::string& defaultSheet) {
    SpriteRenderer& sprites = *game.services.sprites;
    const double W = screenWidth(game);
    const double H = screenHeight(game);
    for (std::size_t i = 0; i < items.size(); ++i) {
        const SoundPageItem& item = items[i];
        const std::string& sheet = item.sheet ? *item.sheet : defaultSheet;
        // The names are tested before the index, so a wheel or bird placed first in the list would
        // be turned, not stretched as a background.
        const bool wheel = item.name == "wheel";
        if (wheel || item.name == "bird") {
            // The wheel turns about its centre, the bird rocks on its feet.
            const SpriteSize size = spriteSize(game, item.sprite, sheet);
            DrawTransform t;
            t.rotation = item.angle;
            t.pivotX = size.width / 2;
            t.pivotY = wheel ? size.height / 2 : size.height;
            sprites.setTransform(t);
            sprites.drawSprite(sheet, item.sprite, item.x, item.y);
            sprites.resetTransform();
        } else if (i == 0) {
            // The background's point is a centre but the sprite is placed by its corner, so half
            // the screen is taken off: (512, 384) on a 1024 by 768 screen gives (0, 0).
            sprites.drawSprite(sheet, item.sprite, item.x - W / 2, item.y - H / 2, SpritePlacement::TopLeft,
                               W, H);
        } else {
            sprites.drawSprite(sheet, item.sprite, item.x, item.y);
        }
    }
    drawBackButton(game);
}

} // namespace nf
