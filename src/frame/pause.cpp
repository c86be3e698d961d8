// Pause on leaving the foreground, resume on return, and the save step.
#include "frame/pause.h"

#include "frame/game.h"
#include "menu/pause_panel.h"
#include "play/level_frame.h"
#include "progress/progress.h"

#include <algorithm>

namespace nf {

namespace {

// Writes the saved records and handles losing and regaining the foreground. Saves go through
// saveTblFileWrapper, which shares the list game.frame.pendingSaves with retryPendingSaves: a
// failed write is queued there and leaves the list once it succeeds. gamePaused saves the settings
// in every mode, but raises the pause panel only during play.
DataValue* recordByName(Game& game, std::string_view recordName) {
    if (recordName == "settings") {
        return &game.settings;
    }
    if (recordName == "highscores") {
        return &game.highscores;
    }
    return nullptr;
}

bool writeRecord(Game& game, std::string_view fileName, std::string_view recordName, bool flag) {
    DataValue* record = recordByName(game, recordName);
    if (!record) {
        game.log("save: unknown record " + std::string(recordName));
        // Reported as done, since a retry could not find the record either and the entry would
        // stay queued for good.
        return true;
    }
    return game.services.saves->save(fileName, *record, flag);
}

} // namespace

void saveTblFileWrapper(Game& game, std::string_view fileName, std::string_view recordName, bool flag) {
    auto& pending = game.frame.pendingSaves;
    // Anything else that failed before is written first, so the files keep the order of the moments.
    std::erase_if(pending, [&](const auto& p) {
        // An entry for this same file is left alone, as the write below covers it. The list holds
        // names, not contents, so a retry writes the record as it is now.
        return p.first != fileName && writeRecord(game, p.first, p.second, true);
    });
    if (writeRecord(game, fileName, recordName, flag)) {
        std::erase_if(pending, [&](const auto& p) { return p.first == fileName; });
        return;
    }
    game.log("save: could not write " + std::string(fileName) + "; trying again at the next save");
    // One entry for each file is enough, however often its write fails.
    if (std::none_of(pending.begin(), pending.end(), [&](const auto& p) { return p.first == fileName; })) {
        pending.emplace_back(std::string(fileName), std::string(recordName));
    }
}

void retryPendingSaves(Game& game) {
    auto& pending = game.frame.pendingSaves;
    std::erase_if(pending, [&](const auto& p) { return writeRecord(game, p.first, p.second, true); });
}

void gamePaused(Game& game) {
    calculatePlaytime(game);
    saveTblFileWrapper(game, "settings.tbl", "settings", true);
    if (game.frame.currentGameMode != updateGame) {
        return;
    }
    showPauseMenu(game);
    game.services.physics->pause();
    game.menu.pausePage.offsetX = 0;
    game.menu.pausePage.backgroundOverlay.shade = 0.65;
    // Going straight to VISIBLE sets the slide to 100 and the page to READY, so the panel is
    // complete in the single frame drawn below.
    setAnimationState(game, "ingamePausePageScroll", "VISIBLE");
    drawGame(game);
}

void gameResumed(Game& game) {
    PlayState& play = game.play;
    if (play.queue.currentBirdIndex) {
        // Drops a pull that the pause interrupted: the band returns to its start position with no
        // length and no drag under way.
        play.band.rubberBandPos = play.band.levelStartPosition;
        play.band.rubberBandLength = 0;
        play.band.dragStarted = false;
    }
    if (game.progress.gameCenterEnabled && game.services.gameService->status()["leaderboards"].isTable() &&
        game.data.leaderboards.isTable() && !game.progress.levelOrder_allLevels.isNil()) {
        postTotalHighScores(game);
    }
}

} // namespace nf
