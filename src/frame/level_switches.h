// Level play's ways into the menus. Play asks; the pages carry them out (the pause panel, the
// level launch, the level-end panels), so play needs no page of its own.
#pragma once

namespace nf {

struct Game;
struct LevelOutcome;

// From the next frame: the pause panel slides in over the frozen level.
void requestPauseMenu(Game& game);
// From the next frame: the next or previous level of the strip is loaded, or the level again.
void requestNextLevel(Game& game);
void requestPreviousLevel(Game& game);
void requestLevelLoad(Game& game);
// At once: the won or lost panel, filled from the bookkept result, over the frozen level.
void showLevelEndPanel(Game& game, const LevelOutcome& outcome);

} // namespace nf
