// The bonus page.
#include "menu/golden_egg_selection.h"

#include "bonus/picture_screens.h"
#include "bonus/sound_screens.h"
#include "frame/audio.h"
#include "frame/frame_loop.h"
#include "frame/game.h"
#include "menu/kit/layout.h"
#include "menu/kit/page.h"
#include "menu/level_launch.h"
#include "menu/level_selection.h"
#include "progress/saved_records.h"

#include <utility>

namespace nf {

namespace {

// The strip's page that holds the golden eggs and this page's entry.
constexpr int kGoldenEggStripPage = 4;

// One bonus egg. The mode also decides which field of the menu item receives the id, and slot
// names the saved egg record that the star depends on.
struct BonusEntry {
    const char* id;
    GameMode mode;
    // Its golden-egg slot, "Level" and this number.
    int slot;
    const char* label;
};

// The order sets the grid: indexes 0 to 2 fill the upper row, 3 to 5 the lower. The ids double as
// item names for itemNamed, so they must stay unique on the page.
constexpr BonusEntry kEntries[] = {
    {"SKY_WARDEN", updatePictureLevel, 5, "TEXT_BONUS_SKY_WARDEN"},
    {"PIGGY", updatePictureLevel, 6, "TEXT_BONUS_PIGGY"},
    {"SOUNDBOARD1", updateSoundboard, 4, "TEXT_BONUS_SOUNDBOARD"},
    {"RADIO", updateSoundboard, 7, "TEXT_BONUS_RADIO"},
    {"KEYBOARD", updateSoundboard, 12, "TEXT_BONUS_KEYBOARD"},
    {"SEQUENCER", updateSoundboard, 17, "TEXT_BONUS_SEQUENCER"},
};

// The parameter is unused; it is there so that the function fits an item's callFunction.
void saveGoldenEggStripPage(Game& game, const DataValue&) {
    saveStripPage(game, kGoldenEggStripPage);
}

// The back key's way out, doing in one call what the back button asks for through updateFunction
// and callFunction.
void backToGoldenEggStripPage(Game& game, const DataValue& param) {
    saveGoldenEggStripPage(game, param);
    setGameMode(game, gotoLevelSelectionPackH);
}

MenuItem eggItem(MenuPage& page, const BonusEntry& entry) {
    MenuItem egg{entry.id};
    egg.sprite = "GOLDEN_EGG_3";
    egg.updateFunction = entry.mode;
    (entry.mode == updatePictureLevel ? egg.pictureLevel : egg.soundboard) = entry.id;
    egg.pageLevelIndex = entry.slot;
    // activateItem reads this pointer only for the menu and popup modes, so choosing an egg does
    // not switch pages through it.
    egg.page = &page;
    egg.activateOnRelease = true;
    MenuItem star{"star"};
    star.sprite = "GOLDEN_EGG_CARVED_STAR";
    star.x = 0;
    star.y = 0;
    // Hidden until prepareGoldenEggSelection has read the saved slot.
    star.visible = false;
    MenuItem label{"label"};
    label.text = entry.label;
    label.font = "FONT_LS_SMALL";
    label.x = 0;
    // Child positions are relative to the parent, so the label sits 36 pixels below the egg's
    // point.
    label.y = 36;
    // The star must stay first, because prepareGoldenEggSelection reaches it through
    // children.front().
    egg.children = {std::move(star), std::move(label)};
    return egg;
}

} // namespace

void createGoldenEggSelection(Game& game) {
    MenuState& menu = game.menu;
    MenuPage& page = menu.levelSelectionPagesGoldenEggs;
    page.items.clear();
    page.state = "READY";
    // Played for the eggs, which name no sound of their own.
    page.sound = "menu_confirm";
    page.font = game.frame.fontBasic;
    page.bgColor = Color{114, 37, 11};
    // With no page and only an action, goToTarget runs the action and never looks at the page
    // pointer.
    page.back = {nullptr, backToGoldenEggStripPage};
    page.backgroundDrawFunction = drawLevelSelectionBackground;
    // Without coordinates drawMenuTitle centres the title across the screen and derives its height
    // from the font.
    page.title = PageTitle{"TEXT_BONUS_PAGE", "", std::nullopt, std::nullopt, "", "", ""};
    page.hooks = {.prepare = prepareGoldenEggSelection, .modeChosen = handleGameModeChange};
    MenuItem back{"back"};
    back.sprite = "LS_BACK_BUTTON";
    back.updateFunction = gotoLevelSelectionPackH;
    back.callFunction = saveGoldenEggStripPage;
    back.sound = "menu_back";
    page.items.push_back(std::move(back));
    for (const BonusEntry& entry : kEntries) {
        page.items.push_back(eggItem(page, entry));
    }
}

void prepareGoldenEggSelection(Game& game, MenuPage& page) {
    const double W = screenWidth(game);
    const double H = screenHeight(game);
    MenuItem& back = itemNamed(page, "back");
    back.x = 0;
    back.y = H;
    const SettingsView settings(game.settings);
    for (std::size_t i = 0; i < std::size(kEntries); ++i) {
        MenuItem& egg = itemNamed(page, kEntries[i].id);
        // Three columns at 0.25, 0.5 and 0.75 of the width, two rows at 0.37 and 0.69 of the
        // height. Index 4 gives column 1 and row 1, the middle of the lower row.
        egg.x = W * (0.25 + 0.25 * static_cast<double>(i % 3));
        egg.y = H * (0.37 + 0.32 * static_cast<double>(i / 3));
        const std::string slot = "Level" + std::to_string(kEntries[i].slot);
        // Only the value 2 shows the star. It is set both ways on each prepare, so the star
        // follows the record even if the value has changed back.
        egg.children.front().visible = settings.goldenEggSlot(slot) == 2;
    }
    // The screens stop the menu song; back here it plays again.
    playMenuSong(game);
}

} // namespace nf
