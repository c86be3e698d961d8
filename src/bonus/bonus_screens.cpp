// The launch of a bonus screen, its return to the bonus page and what the screens share.
#include "bonus/bonus_screens.h"

#include "bonus/bonus_state.h"
#include "bonus/keyboard.h"
#include "bonus/picture_screens.h"
#include "bonus/radio.h"
#include "bonus/sequencer.h"
#include "bonus/sound_board.h"
#include "bonus/sound_screens.h"
#include "frame/frame_loop.h"
#include "frame/game.h"
#include "frame/menu_mode.h"
#include "menu/kit/dispatch.h"
#include "menu/kit/layout.h"
#include "menu/kit/page.h"
#include "progress/golden_eggs.h"

namespace nf {

namespace {

// Records which screen and slot the item names; false when it names no screen.
bool takeScreen(Game& game, const std::string& id, const MenuItem& item, std::string& current) {
    if (id.empty()) {
        return false;
    }
    current = id;
    if (item.pageLevelIndex) {
        game.menu.currentLevelNumberInTheme = *item.pageLevelIndex;
    }
    goldenEggBonusScreenEntered(game, bonusSlot(game));
    return true;
}

} // namespace

BonusState::BonusState() = default;
BonusState::~BonusState() = default;

void launchPictureScreen(Game& game, const MenuItem& item) {
    if (takeScreen(game, item.pictureLevel, item, game.menu.currentPictureLevel)) {
        initPictureLevel(game);
    }
}

void launchSoundScreen(Game& game, const MenuItem& item) {
    if (takeScreen(game, item.soundboard, item, game.menu.currentSoundboard)) {
        initSoundboard(game);
    }
}

void gotoLevelSelectionGoldenEggs(Game& game, double, double) {
    MenuState& menu = game.menu;
    setGameMode(game, updateMenu);
    menu.levelSelectionPages = &menu.levelSelectionPagesGoldenEggs;
    setActiveMenuPage(game, &menu.levelSelectionPagesGoldenEggs, true);
    drawMenu(game);
}

std::string bonusSlot(const Game& game) {
    return "Level" + std::to_string(game.menu.currentLevelNumberInTheme);
}

bool backButtonPressed(Game& game) {
    const InputState& input = *game.services.input;
    if (!input.pressed("LBUTTON")) {
        return false;
    }
    const SpriteSize back = spriteSize(game, "LS_BACK_BUTTON", "BUTTONS_SHEET_1");
    return input.cursorY() > screenHeight(game) - back.height && input.cursorX() < back.width;
}

bool testerKeyPressed(Game& game, std::string_view key) {
    return !game.config.releaseBuild && game.services.input->pressed(key);
}

bool awardBonusStar(Game& game) {
    const std::optional<GoldenEggStarAward> award = goldenEggStarAchieved(game, bonusSlot(game));
    if (!award) {
        return false;
    }
    if (game.menu.goldenEggStarPopupOpener) {
        game.menu.goldenEggStarPopupOpener(game, *award);
    }
    return true;
}

void logGoldenEggEvent(Game& game, std::string_view event, std::string_view slot) {
    game.services.analytics->logEvent(event, "Level", goldenEggContent(game, slot));
}

} // namespace nf
