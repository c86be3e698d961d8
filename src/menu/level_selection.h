// The Halloween level-selection strip: five screen-wide pages (three worlds of level buttons,
// the golden-egg page, the newsletter page) with locks, stars, swipe paging and the episode meter.
#pragma once

#include "menu/menu_state.h"

namespace nf {

struct Game;

void createLevelSelectionStrip(Game& game);
void prepareLevelSelection(Game& game, MenuPage& strip);
// The strip's paging, every frame while it is current, before its items take input.
void updateLevelSelection(Game& game, MenuPage& strip, double frameTime);
void drawLevelSelectionBackground(Game& game, MenuPage& strip);
void drawLevelSelectionGlows(Game& game, MenuPage& strip);
void drawLevelSelectionItems(Game& game, MenuPage& strip);
// One-shot game mode: opens the strip on its saved page.
void gotoLevelSelectionPackH(Game& game, double frameTime, double gameTime);

// The saved strip page; anything but a whole number from 1 to 5 counts as page 1.
int savedStripPage(const Game& game);
void saveStripPage(Game& game, int page);
// The strip's items that move with it: the level buttons and the golden-egg and newsletter items.
bool isStripItem(const MenuPage& strip, std::size_t index);

} // namespace nf
