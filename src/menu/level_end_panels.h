// The won and lost panels shown over the frozen level at a level's end: what they show for the
// result, their layout, the SkyWarden meter after a strike, and the tilted new-highscore label.
#pragma once

#include "progress/result_bookkeeping.h"

namespace nf {

struct Game;
struct MenuState;
struct MenuPage;
struct MenuItem;

// The panels over the frozen level hide its score and pause button, from the start: level play
// asks even before the menus are made.
void setLevelEndHooks(MenuState& menu);
void createLevelEndPanels(Game& game);

// Fill the panels from the bookkept result of the attempt; the identity of the level comes
// from the menu's level launch.
void fillLevelCompletePanel(Game& game, const LevelOutcome& outcome);
void fillLevelFailedPanel(Game& game, const LevelOutcome& outcome);
// The level end's hand-over to the menus: fills the panel, records where a restart comes from,
// prepares and requests the panel in the menu mode, stops the level's sounds and the physics,
// and draws the level once more.
void showLevelCompletePanel(Game& game, const LevelOutcome& outcome);
void showLevelFailedPanel(Game& game, const LevelOutcome& outcome);

void prepareLevelCompletePanel(Game& game);
void prepareLevelFailedPanel(Game& game);
// The meter after a SkyWarden strike, every frame of the complete panel.
void updateWardenMeter(Game& game, double frameTime);
// Drawn after the complete panel.
void drawNewHighscoreLabel(Game& game);

void wardenFeatherFillDraw(Game& game, MenuPage& page, MenuItem& item, double x, double y, bool drawSprites,
                           bool drawText);
void starEffectItemDraw(Game& game, MenuPage& page, MenuItem& item, double x, double y, bool drawSprites,
                        bool drawText);

} // namespace nf
