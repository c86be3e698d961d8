// The level editor's pages: fifty pages of level slots reached from the title screen, each slot
// opening its level file (or a new level) in the editor.
#pragma once

namespace nf {

struct Game;
struct MenuPage;

// Makes the fifty pages, each with its slots, its back button and (but the last) a next button.
void createEditorPages(Game& game);
// Lays a page out; a slot shows its tile only while its level file exists.
void prepareEditorPage(Game& game, MenuPage& page);

} // namespace nf
