// Leaving and regaining the foreground, and the save step's retries.
#include "frame/pause.h"

#include "frame/frame_loop.h"
#include "frame/game.h"
#include "frame/menu_mode.h"
#include "play/level_frame.h"
#include "support/test_game.h"

#include <gtest/gtest.h>

namespace nf {
namespace {

using testing::TestGame;

struct PauseTest : ::testing::Test {
    TestGame t;
    Game& game = *t.game;

    void SetUp() override {
        // The pause tests look this animation up by name and read its state, so it has to exist,
        // hidden, before the game is left. The update after it gets the starting frame over with.
        newAnimation(game, "ingamePausePageScroll", "HIDDEN", &game.menu.pausePage, 600, 600);
        update(game, 1.0 / 60, 1.0 / 60);
    }
    // The fake store lists a file name for every write, so repeated saves of the same file are
    // counted separately.
    int writesOf(const std::string& file) const {
        const auto& w = t.fakes->saves.writes;
        return static_cast<int>(std::count(w.begin(), w.end(), file));
    }
};

TEST_F(PauseTest, LeavingTwiceBanksThePlayTimeOnceAndSavesEachTime) {
    game.frame.playtimeCounter = 42;
    gamePaused(game);
    // The first banking adds the 42 seconds and stores a number. The second finds nothing new to
    // add, so the total stays at 42 and does not become 84.
    EXPECT_EQ(game.settings["playtime"], DataValue(42));
    gamePaused(game);
    // From the second banking on the total is kept as a text of whole seconds.
    EXPECT_EQ(game.settings["playtime"], DataValue("42"));
    EXPECT_EQ(writesOf("settings.tbl"), 2);
    EXPECT_EQ(t.fakes->saves.files["settings.tbl"]["playtime"], DataValue("42"));
}

TEST_F(PauseTest, LeavingDuringPlayPausesBehindTheFullyShownPanel) {
    setGameMode(game, updateGame);
    // Set running by hand, so that finding it stopped afterwards shows the pause at work.
    t.fakes->physics.run();
    gamePaused(game);
    EXPECT_EQ(writesOf("settings.tbl"), 1);
    EXPECT_FALSE(t.fakes->physics.isRunning());
    EXPECT_EQ(game.frame.currentGameMode, updateMenu);
    EXPECT_EQ(game.menu.pausePage.state, "READY");
    // The panel's slide is already at its end when gamePaused returns; no frame has run in
    // between.
    EXPECT_EQ(game.animations.find("ingamePausePageScroll")->state, "VISIBLE");
    EXPECT_EQ(game.menu.levelRestartedFrom, "pause menu");
    gameResumed(game);
    // Half a second of frames gives the requested page time to take effect and would bring out any
    // late return to play.
    for (int f = 0; f < 30; ++f) {
        update(game, 1.0 / 60, 1.0 / 60);
    }
    // Returning does not resume: the panel stays until the player closes it.
    EXPECT_EQ(game.frame.currentMenuPage, &game.menu.pausePage);
    EXPECT_EQ(game.menu.pausePage.offsetX, 0);
    EXPECT_DOUBLE_EQ(game.menu.pausePage.backgroundOverlay.shade, 0.65);
    EXPECT_FALSE(t.fakes->physics.isRunning());
    EXPECT_EQ(game.frame.currentGameMode, updateMenu);
}

TEST_F(PauseTest, LeavingOutsidePlayOnlyBanksAndSaves) {
    setGameMode(game, updateMenu);
    gamePaused(game);
    EXPECT_EQ(game.animations.find("ingamePausePageScroll")->state, "HIDDEN");
    // No page has been requested either, so the pause panel cannot turn up on a later frame.
    EXPECT_EQ(game.frame.newMenuPage, nullptr);
    EXPECT_EQ(writesOf("settings.tbl"), 1);
}

TEST_F(PauseTest, ReturningDropsADragAndPostsNothingWithoutTheService) {
    game.play.queue.currentBirdIndex = 1;
    game.play.band.levelStartPosition = {3, -2};
    game.play.band.rubberBandPos = {1, -1};
    game.play.band.rubberBandLength = 2;
    game.play.band.dragStarted = true;
    gameResumed(game);
    // The band goes back to its start position with no stretch left, so the interrupted drag
    // cannot end in a shot on return.
    EXPECT_EQ(game.play.band.rubberBandPos, (Vec2{3, -2}));
    EXPECT_EQ(game.play.band.rubberBandLength, 0);
    EXPECT_FALSE(game.play.band.dragStarted);
    EXPECT_TRUE(t.fakes->gameService.posts.empty());
}

// Refuses every write while failing is set. The base class is then not reached, so neither its
// files nor its list of writes shows the attempt.
class FlakySaveStore : public MemorySaveStore {
public:
    bool save(std::string_view fileName, const DataValue& record, bool flag) override {
        if (failing) {
            return false;
        }
        return MemorySaveStore::save(fileName, record, flag);
    }
    bool failing = true;
};

TEST(SaveStep, AFailedWriteIsRetriedAtTheNextSaveMoment) {
    FlakySaveStore saves;
    // The store is swapped in while the game is being set up. It is declared before the game, so
    // it also outlives it.
    testing::TestGame t({}, [&](Services& s, testing::TestServices&) { s.saves = &saves; });
    Game& game = *t.game;
    game.settings.set("audioEnabled", false);
    saveTblFileWrapper(game, "settings.tbl", "settings", true);
    EXPECT_TRUE(saves.files.empty());
    // The failed file is remembered here instead of being lost, and the call itself goes on
    // normally.
    EXPECT_EQ(game.frame.pendingSaves.size(), 1u);
    saves.failing = false;
    game.highscores["LevelP5_515"].set("score", 31000);
    saveTblFileWrapper(game, "highscores.tbl", "highscores", true);
    // One call writes both files, and the one left over from before goes first.
    EXPECT_EQ(saves.writes, (std::vector<std::string>{"settings.tbl", "highscores.tbl"}));
    EXPECT_EQ(saves.files["settings.tbl"]["audioEnabled"], DataValue(false));
    // A successful retry takes the file off the list, so it is not written again at each later
    // save.
    EXPECT_TRUE(game.frame.pendingSaves.empty());
}

} // namespace
} // namespace nf
