// The story cut-scenes: the intro before the episode's first level and one scene after each of
// its three worlds (the last with a blinking eye). Each shows one wide picture that holds,
// scrolls to its right edge with a music cue, holds again and hands over by itself. While one
// is current the menu sprite sheets are swapped out for the story sheets.
#pragma once

namespace nf {

struct Game;
struct MenuPage;

// Fills the four page records in place (the strip's first button already holds the intro's).
void createCutScenePages(Game& game);
// Layout and start: each time the page becomes current, and after a screen-size change.
void prepareCutScene(Game& game, MenuPage& page);
// The scene's timing and tap rule; every frame while the page is current.
void updateCutScene(Game& game, MenuPage& page, double frameTime);

} // namespace nf
