// Leaderboard posting and the availability hooks.
#include "progress/leaderboards.h"

#include "frame/game.h"
#include "progress/level_catalogue.h"

#include <cmath>
#include <string>
#include <utility>

namespace nf {

namespace {

// Posts the Halloween episode's saved totals to the game service and marks boards as unposted. A
// total reaches the service through one function, which turns a board key into the service's id
// and is held back by `postHighscores`. The unposted marks take another path, straight into the
// service's status table, and depend on `gameCenterEnabled`, which the two hooks at the end
// switch. Entry i of this array belongs to pack 12 + i, so its order must follow the packs.
constexpr const char* kWorldBoards[] = {"totalScoreHalloweenWorld1", "totalScoreHalloweenWorld2",
                                        "totalScoreHalloweenWorld3"};

} // namespace

void postLevelHighScore(Game& game, std::string_view boardKey, double score, bool flag) {
    if (!game.config.postHighscores || !game.data.leaderboards.isTable()) {
        return;
    }
    const std::string key(boardKey);
    const std::string* id = game.data.leaderboards[key].string();
    if (!id) {
        game.log("Leaderboard id for level " + key + " not found!");
        return;
    }
    // Only the log line uses the whole number; casting an infinity or NaN to an integer is
    // undefined, so those log as 0. The service gets the score as it came.
    const long long whole = std::isfinite(score) ? static_cast<long long>(score) : 0;
    game.log("Posting highscore for level " + key + " (score = " + std::to_string(whole) +
             " leaderboard = " + *id + ")");
    game.services.gameService->postScore(*id, score, flag);
}

void postTotalHighScores(Game& game) {
    if (!game.config.postHighscores) {
        return;
    }
    const ScoreAndStars episode = calculateTotalScoreAndStars(game, game.progress.levelOrder_packHalloween);
    if (episode.score > 0) {
        postLevelHighScore(game, "totalScore", static_cast<double>(episode.score), false);
    }
    for (int world = 1; world <= 3; ++world) {
        // The totals function expects a list of packs, so the one pack is wrapped in a list of its
        // own.
        DataValue single = DataValue::table();
        single.push(game.progress.levelOrder["pack" + std::to_string(11 + world)]);
        const ScoreAndStars totals = calculateTotalScoreAndStars(game, single);
        if (totals.score > 0) {
            postLevelHighScore(game, kWorldBoards[world - 1], static_cast<double>(totals.score), false);
        }
    }
}

void setPostedStatus(Game& game, std::string_view level) {
    DataValue& status = game.services.gameService->status();
    const DataValue& boards = std::as_const(status)["leaderboards"];
    if (!game.progress.gameCenterEnabled || !boards.isTable()) {
        return;
    }
    const std::optional<int> pack = getLevelPackNumber(game, level);
    // Pack 13 gives world 2 and board index 1. A level in no pack gives 0 and a golden-egg level
    // (pack 15) gives 4, and both are turned away below.
    const int world = pack ? *pack - 11 : 0;
    if (world < 1 || world > 3) {
        return;
    }
    const std::string* worldId = game.data.leaderboards[kWorldBoards[world - 1]].string();
    const std::string* totalId = game.data.leaderboards["totalScore"].string();
    // Both boards are checked before either is touched, so the two marks are set together or not
    // at all.
    if (!worldId || !totalId || !boards[*worldId].isTable() || !boards[*totalId].isTable()) {
        return;
    }
    status["leaderboards"][*worldId].set("posted", false);
    status["leaderboards"][*totalId].set("posted", false);
}

void enableGameCenter(Game& game) {
    game.progress.gameCenterEnabled = true;
}

void disableGameCenter(Game& game) {
    game.progress.gameCenterEnabled = false;
}

} // namespace nf
