// Leaderboard posts of the Halloween totals, their log lines, and the marks cleared after a new best.
#include "progress/leaderboards.h"

#include "frame/game_app.h"
#include "support/progress_game.h"

#include <gtest/gtest.h>

namespace nf {
namespace {

using testing::ProgressGame;

// Writes a won entry straight into the highscores, without the result bookkeeping, so that a test
// sees the posts of its own call and no others.
void complete(Game& game, const std::string& level, double score) {
    DataValue entry = DataValue::table();
    entry.set("score", score);
    entry.set("completed", true);
    game.highscores.set(level, entry);
}

// With no entries each total is zero, and a zero total must leave neither a post nor a log line.
TEST(Leaderboards, NothingToPostWithEmptyHighscores) {
    ProgressGame p;
    postTotalHighScores(*p.game);
    EXPECT_TRUE(p.gameService.posts.empty());
    EXPECT_TRUE(p.fakes->host.logLines.empty());
}

TEST(Leaderboards, OnlyTheTotalsAboveZeroArePostedInTheirOrder) {
    ProgressGame p;
    // Both levels belong to the second Halloween world, so 90000 + 100000 = 190000 goes to the
    // episode board 1 and to that world's board 3. Boards 2 and 4 would get zero and are left out.
    complete(*p.game, "LevelP5_383", 90000);
    complete(*p.game, "LevelP5_393", 100000);
    // Not completed: counts for nothing.
    DataValue lost = DataValue::table();
    lost.set("score", 0);
    p.game->highscores.set("LevelP5_515", lost);
    postTotalHighScores(*p.game);
    EXPECT_EQ(p.gameService.posts, (std::vector<std::string>{"1=190000", "3=190000"}));
    EXPECT_EQ(
        p.fakes->host.logLines,
        (std::vector<std::string>{"Posting highscore for level totalScore (score = 190000 leaderboard = 1)",
                                  "Posting highscore for level totalScoreHalloweenWorld2 (score = 190000 "
                                  "leaderboard = 3)"}));
}

TEST(Leaderboards, ABoardWithoutAnIdIsLoggedAndSkipped) {
    ProgressGame p;
    // LevelP5_515 is in the first Halloween world, whose board loses its id here. The missing id
    // must not stop the episode total, which still reaches board 1.
    p.game->data.leaderboards.erase("totalScoreHalloweenWorld1");
    complete(*p.game, "LevelP5_515", 37000);
    postTotalHighScores(*p.game);
    EXPECT_EQ(p.gameService.posts, (std::vector<std::string>{"1=37000"}));
    EXPECT_EQ(p.logLinesWith("Leaderboard id for level totalScoreHalloweenWorld1 not found!"), 1);
}

TEST(Leaderboards, PostingOffOrNoIdMapPostsAndLogsNothing) {
    // Variant 0 turns posting off in the config; variant 1 replaces the id map with a default
    // DataValue, which is not the same as a map lacking one id: there a line is logged, here none.
    // Each pass builds its own game so that no setting carries over.
    for (int variant = 0; variant < 2; ++variant) {
        ProgressGame p;
        complete(*p.game, "LevelP5_515", 37000);
        if (variant == 0) {
            p.game->config.postHighscores = false;
        } else {
            p.game->data.leaderboards = DataValue();
        }
        postTotalHighScores(*p.game);
        EXPECT_TRUE(p.gameService.posts.empty()) << variant;
        EXPECT_TRUE(p.fakes->host.logLines.empty()) << variant;
    }
}

TEST(Leaderboards, ANewBestClearsTheMarksOfItsWorldAndTheEpisode) {
    struct Case {
        const char* level;
        bool available;
        std::vector<std::string> cleared;
    };
    // LevelP5_515 is in world 12 and clears boards 1 and 2; LevelP5_396 is in world 14 and clears
    // 1 and 4. Golden-egg, basic and editor levels have no Halloween board, and the last row
    // repeats the first with the service unavailable.
    const Case cases[] = {
        {"LevelP5_515", true, {"1", "2"}}, {"LevelP5_396", true, {"1", "4"}},
        {"LevelGE_13", true, {}},          {"Level1", true, {}},
        {"MyEditorLevel", true, {}},       {"LevelP5_515", false, {}},
    };
    for (const Case& c : cases) {
        ProgressGame p;
        p.game->progress.gameCenterEnabled = c.available;
        // A reference into the service's own status, so the loop below sees what setPostedStatus
        // changed there.
        DataValue& boards = p.gameService.status()["leaderboards"];
        for (const char* id : {"1", "2", "3", "4"}) {
            boards[id].set("posted", true);
        }
        setPostedStatus(*p.game, c.level);
        std::vector<std::string> cleared;
        for (const char* id : {"1", "2", "3", "4"}) {
            // The default of true makes a missing mark read as posted, so a board counts as
            // cleared only when its mark is really false.
            if (!boards[id]["posted"].boolOr(true)) {
                cleared.push_back(id);
            }
        }
        EXPECT_EQ(cleared, c.cleared) << c.level;
    }
}

TEST(Leaderboards, MarksNeedBothRecords) {
    ProgressGame p;
    p.game->progress.gameCenterEnabled = true;
    // Board 2 has a record but the episode board 1 has none. With one of the pair missing, the
    // mark that does exist must stay as it was.
    p.gameService.status()["leaderboards"]["2"].set("posted", true);
    setPostedStatus(*p.game, "LevelP5_515");
    EXPECT_EQ(p.gameService.status()["leaderboards"]["2"]["posted"], DataValue(true));
}

TEST(GameServiceHooks, TheAppForwardsAvailabilityToProgress) {
    testing::TestServices fakes;
    GameApp app(fakes.table(), testing::shippedData(), DataValue::table(), DataValue::table());
    // The rules read the flag from the progress state and not from the app, so both hooks have to
    // reach it, for switching on and for switching off.
    app.enableGameCenter();
    EXPECT_TRUE(app.game().progress.gameCenterEnabled);
    app.disableGameCenter();
    EXPECT_FALSE(app.game().progress.gameCenterEnabled);
}

} // namespace
} // namespace nf
