// The level slots of the editor's pages (see editor_slots.h).
#include "editor/editor_slots.h"

#include "frame/game.h"

#include <algorithm>

namespace nf {

namespace {

// The catalogue's pack on page n, and its levels; null past the catalogue's packs.
const DataValue* catalogueLevels(const Game& game, int page, std::string& packName) {
    const DataValue& order = game.progress.levelOrder;
    const DataValue& packs = order["packs"];
    // Packs count from 1. Page 0 would pass the size test, so it is turned away first, along with
    // negative pages.
    if (page < 1 || static_cast<std::size_t>(page) > packs.listSize()) {
        return nullptr;
    }
    const std::string* name = packs.at(static_cast<std::size_t>(page)).string();
    // A pack that is named but has no table counts as no pack. The name is handed out only on
    // success.
    if (!name || !order[*name].isTable()) {
        return nullptr;
    }
    packName = *name;
    return &order[*name];
}

} // namespace

EditorPageSlots editorPageSlots(const Game& game, int page) {
    EditorPageSlots out;
    const std::string levels = game.services.host->levelFolder();
    std::string packName;
    const DataValue* pack = catalogueLevels(game, page, packName);
    const int count = pack ? static_cast<int>(pack->listSize()) : kEditorSlotsPerPage;
    out.title = pack ? packName : "Theme" + std::to_string(page);
    // Numbers go by full pages, however many levels a pack has: with 20 slots to a page, page 2
    // starts at 21.
    const int first = (page - 1) * kEditorSlotsPerPage;
    // Levels beyond the grid get no slot.
    const int shown = std::min(count, kEditorSlotColumns * kEditorSlotRows);
    for (int k = 1; k <= shown; ++k) {
        EditorSlot slot;
        slot.levelIndex = first + k;
        slot.pageLevelIndex = k;
        slot.themeIndex = page;
        if (pack) {
            slot.folder = levels + "/" + packName + "/";
            // An entry that is not text still gets a slot, so later levels keep their positions.
            slot.filename = pack->at(static_cast<std::size_t>(k)).stringOr("");
        } else {
            slot.folder = levels + "/pack" + std::to_string(page) + "/";
            slot.filename = "Level" + std::to_string(slot.levelIndex);
        }
        out.slots.push_back(std::move(slot));
    }
    return out;
}

double editorSlotX(double screenWidth, int position) {
    const int column = (position - 1) % kEditorSlotColumns + 1;
    // Positions count from 1. On a screen 1050 wide the columns are 100 apart, with the first at
    // 88.
    return screenWidth / 10.5 * column - 12;
}

double editorSlotY(double screenHeight, int position) {
    // With 5 columns, position 5 is in row 1 and position 6 in row 2, which is at 160 on a screen
    // 320 high.
    const int row = (position - 1) / kEditorSlotColumns + 1;
    return screenHeight * row / 4;
}

} // namespace nf
