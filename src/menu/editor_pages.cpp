// The level editor's pages (see editor_pages.h).
#include "menu/editor_pages.h"

#include "editor/editor_mode.h"
#include "editor/editor_slots.h"
#include "frame/game.h"
#include "frame/menu_mode.h"
#include "menu/kit/layout.h"
#include "menu/level_launch.h"

#include <cmath>
#include <utility>

namespace nf {

namespace {

// Builds the chain of editor pages and lays each one out whenever it is prepared.
// createEditorPages turns the slot records from editorPageSlots into menu items and links
// neighbouring pages through back and next buttons. prepareEditorPage, installed as each page's
// prepare hook, then sets positions from the screen size and picks the tile sprites. Creation
// gives items no position, so a page needs its prepare hook before it is drawn.
constexpr const char* kTile = "LS_LEVEL_BG_NORMAL_OPEN_1";
constexpr const char* kTileSheet = "LEVELSELECTION_SHEET_1";
// A night sky behind the slots.
constexpr Color kEditorPageColor{24, 22, 48};

// The next button is the back button turned to point the other way, on the same spot.
void drawMirrored(Game& game, MenuPage&, MenuItem& item, double x, double y, bool drawSprites, bool) {
    // A page may draw sprites and text in separate passes; this button has no text, so the text
    // pass must not draw it again.
    if (!drawSprites) {
        return;
    }
    SpriteRenderer& sprites = *game.services.sprites;
    const SpriteSize size = sprites.spriteSize(item.sheet, item.sprite);
    DrawTransform mirrored;
    mirrored.sx = -1;
    sprites.setTransform(mirrored);
    // The flip also negates positions, so x is passed negated. With x 100, width 80 and pivotX 10
    // the sprite goes to -160 and covers -170 to -90, which flips to 90 to 170: the same span the
    // unflipped button covers.
    sprites.drawSprite(item.sheet, item.sprite, -(std::floor(x) + size.width - 2 * size.pivotX),
                       std::floor(y));
    sprites.resetTransform();
}

// With updateMenu as its mode the item makes the dispatcher open target. Only the pointer is
// stored, so the target page must stay at its address.
MenuItem navigationButton(const char* name, MenuPage* target) {
    MenuItem button{name};
    button.sprite = "LS_BACK_BUTTON";
    button.updateFunction = updateMenu;
    button.page = target;
    button.sound = "menu_back";
    return button;
}

// pageLevelIndex marks the item as a slot for prepareEditorPage and gives its place; folder and
// filename name the file looked up there.
MenuItem slotItem(const EditorSlot& slot) {
    MenuItem item{"slot" + std::to_string(slot.pageLevelIndex)};
    item.text = std::to_string(slot.levelIndex);
    item.levelIndex = slot.levelIndex;
    item.pageLevelIndex = slot.pageLevelIndex;
    item.themeIndex = slot.themeIndex;
    item.folder = slot.folder;
    item.filename = slot.filename;
    item.updateFunction = updateEditor;
    item.activateOnRelease = true;
    return item;
}

} // namespace

void createEditorPages(Game& game) {
    MenuState& menu = game.menu;
    for (int n = 1; n <= kEditorPageCount; ++n) {
        MenuPage& page = menu.levelSelectionEdit[static_cast<std::size_t>(n - 1)];
        page.name = "levelSelectionEdit" + std::to_string(n);
        // Clearing lets creation run again without doubling the items. Pages are built in
        // ascending order, so a page's next button arrives only after its own list was cleared.
        page.items.clear();
        page.back = {&menu.mainMenu};
        page.font = game.frame.fontBasic;
        page.state = "READY";
        page.bgColor = kEditorPageColor;
        page.hooks = {.prepare = prepareEditorPage, .modeChosen = handleGameModeChange};
        const EditorPageSlots slots = editorPageSlots(game, n);
        PageTitle title;
        title.text = slots.title;
        title.y = 7;
        title.hanchor = "HCENTER";
        title.vanchor = "TOP";
        page.title = std::move(title);
        for (const EditorSlot& slot : slots.slots) {
            page.items.push_back(slotItem(slot));
        }
        MenuPage* previous =
            n == 1 ? &menu.mainMenu : &menu.levelSelectionEdit[static_cast<std::size_t>(n - 2)];
        page.items.push_back(navigationButton("back", previous));
        // The next button belongs to the page before: building page 2 appends a button to page 1.
        // Page 1 itself is left out, or the main menu would get one.
        if (n >= 2) {
            MenuItem next = navigationButton("next", &page);
            next.itemDrawFunction = drawMirrored;
            previous->items.push_back(std::move(next));
        }
    }
}

void prepareEditorPage(Game& game, MenuPage& page) {
    const double w = screenWidth(game);
    const double h = screenHeight(game);
    if (page.title) {
        page.title->x = w / 2;
    }
    for (MenuItem& item : page.items) {
        if (item.name == "back") {
            item.x = 0;
            item.y = h;
        } else if (item.name == "next") {
            item.x = w - 100;
            item.y = h;
        } else if (item.pageLevelIndex) {
            item.x = editorSlotX(w, *item.pageLevelIndex);
            item.y = editorSlotY(h, *item.pageLevelIndex);
            // Looked at each time the page shows, so a level saved a moment ago has its tile.
            const bool exists = game.services.levels->fileExists(item.folder + item.filename + ".tbl");
            // With an empty sprite name drawMenuItem draws no tile, while the slot's number is
            // drawn apart from it.
            item.sprite = exists ? kTile : "";
            item.sheet = exists ? kTileSheet : "";
        }
    }
}

} // namespace nf
