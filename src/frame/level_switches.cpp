// Level play's ways into the menus, handed to the pages.
#include "frame/level_switches.h"

#include "frame/frame_loop.h"
#include "menu/level_end_panels.h"
#include "menu/level_launch.h"
#include "menu/pause_panel.h"

namespace nf {

// Passes level play's requests on to the menu code. Pausing and loading only hand a function to
// setGameMode, whereas the level-end panel is filled by a direct call, with outcome.won choosing
// between the two panels.
void requestPauseMenu(Game& game) {
    setGameMode(game, showPauseMenu);
}

void requestNextLevel(Game& game) {
    setGameMode(game, loadNextLevel);
}

void requestPreviousLevel(Game& game) {
    setGameMode(game, loadPreviousLevel);
}

void requestLevelLoad(Game& game) {
    setGameMode(game, updateLoading);
}

void showLevelEndPanel(Game& game, const LevelOutcome& outcome) {
    if (outcome.won) {
        showLevelCompletePanel(game, outcome);
    } else {
        showLevelFailedPanel(game, outcome);
    }
}

} // namespace nf
