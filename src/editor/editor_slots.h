// The level slots of the editor's pages: fifty pages, one per pack number, each slot a level file
// of that pack. Pages of the level catalogue's packs name the pack's own levels; the other pages
// name "Level" and the slot's running number in the folder "pack" and the page number.
#pragma once

#include <string>
#include <vector>

namespace nf {

struct Game;

inline constexpr int kEditorPageCount = 50;
// Slots of a page that is no pack of the catalogue, and the step of the running numbers.
inline constexpr int kEditorSlotsPerPage = 21;
// Slots are laid out in 3 rows of 10.
inline constexpr int kEditorSlotColumns = 10;
inline constexpr int kEditorSlotRows = 3;

struct EditorSlot {
    // The running number over all pages, also the slot's label: page n starts at (n - 1) x 21 + 1.
    int levelIndex = 0;
    // The position on the page, from 1, and the page's number.
    int pageLevelIndex = 0;
    int themeIndex = 0;
    // The level path's folder with its slash ("levels/pack16/") and the level name.
    std::string folder;
    std::string filename;
};

struct EditorPageSlots {
    // "Theme" and the page number, or the catalogue pack's name.
    std::string title;
    std::vector<EditorSlot> slots;
};

// The slots of editor page `page` (1 to 50), from the level catalogue as it stands.
EditorPageSlots editorPageSlots(const Game& game, int page);

// The point of the slot at `position` (from 1) on the screen: row by row, 10 to a row, at
// x = W / 10.5 x column - 12 and y = H x row / 4.
double editorSlotX(double screenWidth, int position);
double editorSlotY(double screenHeight, int position);

} // namespace nf
