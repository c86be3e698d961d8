// The pause panel that slides in from the left over the frozen level, and the tutorial pictures
// that level play shows over the level (laid out here, queued again by the panel's replay).
#pragma once

namespace nf {

struct Game;

void createPausePanel(Game& game);
void createTutorialPictures(Game& game);
void preparePausePanel(Game& game);
void prepareTutorialPictures(Game& game);

// One-shot game mode (also called directly): slides the pause panel in over the level.
void showPauseMenu(Game& game, double frameTime = 0, double gameTime = 0);
// One-shot game mode: starts the slide out; play resumes when it has slid out.
void hidePauseMenu(Game& game, double frameTime = 0, double gameTime = 0);
// One-shot game mode: queues every tutorial picture met so far and slides the panel out.
void showTutorials(Game& game, double frameTime = 0, double gameTime = 0);

// The panel's shift and dim from its slide; every menu frame.
void placePausePanel(Game& game);
// The panel offers the SkyWarden: not in a golden-egg level, not after the bait, while pigs are
// left, and for a level with a best score or while the episode's use is left.
bool pauseOffersSkyWarden(const Game& game);
// When the panel has slid out: resume only if the menu mode still shows the pause panel and no
// other page is on its way, so a menu or restart press during the slide wins.
bool pausePanelMayResumePlay(const Game& game);

} // namespace nf
