// The drum sequencer on the reference screen: piglets switched by taps, the bird that starts
// the loop when tapped and sets the tempo when dragged (from the frame after the press), the
// pre-roll, the drums of each column, and the star at the end of a step with the whole grid on
// and the bird beyond the right end of its footprints.
#include "bonus/sequencer.h"

#include "support/bonus_game.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace nf {
namespace {

using testing::BonusGame;

// Piglet of column c (1 to 8) and row r (1 to 3) on screen.
double pigX(int c) {
    return (c - 1) * 60 + 33;
}
double pigY(int r) {
    return 78 + 50 * (r - 1);
}

constexpr double kBirdY = 268.8;

struct SequencerTest : ::testing::Test {
    BonusGame t;
    SequencerTest() { t.enterSound("SEQUENCER", 17); }
    SequencerPage& s() { return *t.game->bonus.sequencerPage; }
    PigletItem& piglet(int c, int r) { return *s().piglets[static_cast<std::size_t>((c - 1) * 3 + r - 1)]; }
    void tapPiglet(int c, int r) { t.touch(pigX(c), pigY(r)); }
    // Press on the bird, drag it to x a few pixels a frame, as a finger does, and let go.
    void dragBirdTo(double x) {
        double at = s().bird->x;
        t.step({BonusGame::down(at, kBirdY)});
        while (at != x) {
            at = x > at ? std::min(at + 8, x) : std::max(at - 8, x);
            t.step({BonusGame::move(at, kBirdY)});
        }
        t.step({BonusGame::up()});
    }
    void tapBird() { t.touch(s().bird->x, kBirdY); }
    // Frames until the loop has played `steps` steps after its start.
    void runUntilStep(int steps) {
        for (int guard = 0; guard < 10000 && s().isPlaying && played < steps; ++guard) {
            const int before = s().currentPosition;
            t.step();
            if (s().currentPosition != before) {
                ++played;
            }
        }
    }
    int played = 0;
};

TEST_F(SequencerTest, ATapSwitchesAPigletOnAsleepOrOffAndTheLoopWakesAndPutsThemToSleep) {
    EXPECT_TRUE(t.eventsNamed("Golden egg level started").empty()) << "the sequencer sends no start event";
    EXPECT_TRUE(t.fakes->host.playOn()) << "the play flag stays on while the screen runs";
    tapPiglet(1, 1);
    EXPECT_EQ(piglet(1, 1).sprite, "PIGLETTE_BIG_01_BLINK");
    EXPECT_NEAR(piglet(1, 1).xs, 0.45, 1e-12);
    tapBird();
    EXPECT_TRUE(s().isPlaying);
    EXPECT_EQ(s().bird->sprite, "BIRD_BIG_BROTHER_YELL");
    EXPECT_EQ(t.audio.playsOf("big_brother_special_1"), 1);
    EXPECT_EQ(piglet(1, 1).sprite, "PIGLETTE_BIG_01") << "awake with the loop";
    // The pre-roll counts the frame time twice: about a second.
    int preRoll = 0;
    while (s().bird->sprite != "BIRD_BIG_BROTHER" && preRoll < 200) {
        t.step();
        ++preRoll;
    }
    EXPECT_NEAR(preRoll, 60, 2);
    tapPiglet(2, 3);
    EXPECT_EQ(piglet(2, 3).sprite, "PIGLETTE_GRANDPA_01") << "switched on while it runs";
    tapBird();
    EXPECT_FALSE(s().isPlaying);
    EXPECT_EQ(s().currentPosition, 0);
    EXPECT_EQ(piglet(1, 1).sprite, "PIGLETTE_BIG_01_BLINK");
    EXPECT_EQ(piglet(2, 3).sprite, "PIGLETTE_GRANDPA_01_BLINK");
    tapPiglet(1, 1);
    EXPECT_EQ(piglet(1, 1).sprite, "SOUNDBOARD_4_PIG_1");
    EXPECT_EQ(piglet(1, 1).xs, 1);
    EXPECT_TRUE(t.fakes->host.playOn());
}

TEST_F(SequencerTest, DraggingTheBirdSetsTheTempoFromTheFrameAfterThePressAndATapDoesNot) {
    dragBirdTo(300);
    EXPECT_EQ(s().bird->x, 300);
    EXPECT_NEAR(s().currentTempo, 0.0007 * (240 + 300 - 300), 1e-12);
    EXPECT_FALSE(s().isPlaying) << "a drag toggles nothing";
    // A tap on the dragged bird, far from the last press: its press frame moves nothing.
    t.step({BonusGame::down(305, kBirdY)});
    EXPECT_EQ(s().bird->x, 300);
    EXPECT_NEAR(s().currentTempo, 0.168, 1e-12);
    t.step({BonusGame::up()});
    EXPECT_TRUE(s().isPlaying);

    // The right end itself is not the fastest tempo; only beyond it.
    const struct {
        double to;
        double x;
        bool maxTempo;
    } cases[] = {{390, 390, false}, {450, 390, true}, {300, 300, false}, {50, 90, false}};
    for (const auto& c : cases) {
        dragBirdTo(c.to);
        EXPECT_EQ(s().bird->x, c.x) << c.to;
        EXPECT_EQ(s().maxTempo, c.maxTempo) << c.to;
    }
}

TEST_F(SequencerTest, EachColumnSoundsItsOwnDrumsInItsStep) {
    for (int c : {1, 4}) {
        for (int r = 1; r <= 3; ++r) {
            tapPiglet(c, r);
        }
    }
    tapBird();
    runUntilStep(8);
    std::vector<std::string> drums;
    for (const auto& play : t.audio.plays) {
        if (play.id.rfind("pig_", 0) == 0) {
            drums.push_back(play.id);
            EXPECT_EQ(play.track, 0);
        }
    }
    EXPECT_EQ(drums, (std::vector<std::string>{"pig_hi-hat_2", "pig_snare_2", "pig_bd", "pig_hi-hat_1",
                                               "pig_snare_1", "pig_bd"}));
}

TEST_F(SequencerTest, TheWholeGridAtTheFastestTempoAwardsTheStarOnceAtTheEndOfAStep) {
    for (int c = 1; c <= 8; ++c) {
        for (int r = 1; r <= 3; ++r) {
            tapPiglet(c, r);
        }
    }
    dragBirdTo(450);
    ASSERT_TRUE(s().maxTempo);
    tapBird();
    runUntilStep(1);
    EXPECT_FALSE(s().isPlaying) << "stopped at the end of the first step";
    EXPECT_EQ(s().currentPosition, 0);
    EXPECT_TRUE(s().starAchieved);
    EXPECT_EQ(t.slot("Level17"), 2);
    EXPECT_EQ(t.game->highscores["SEQUENCER"]["completed"], DataValue(true));
    EXPECT_EQ(t.eventsNamed("Golden egg level completed"),
              (std::vector<std::string>{"Golden egg level completed | Level=SEQUENCER"}));
    EXPECT_EQ(t.audio.playsOf("star_collect"), 1);
    t.step();
    EXPECT_EQ(t.game->frame.popupPage, &t.game->menu.goldenEggStarAchievedPage);

    // Under the popup a tap does nothing; afterwards the screen plays on without a second star.
    tapPiglet(1, 1);
    EXPECT_EQ(piglet(1, 1).sprite, "PIGLETTE_BIG_01_BLINK");
    t.steps(200);
    EXPECT_EQ(t.game->frame.popupPage, nullptr);
    tapBird();
    played = 0;
    runUntilStep(9);
    EXPECT_TRUE(s().isPlaying);
    EXPECT_EQ(t.audio.playsOf("star_collect"), 1);
    EXPECT_EQ(t.eventsNamed("Golden egg level completed").size(), 1u);
}

TEST_F(SequencerTest, APigletListedTwiceUnderTheTouchesSwitchesOnce) {
    // Three fingers, the first on another piglet: the second piglet's name is listed twice.
    t.step({BonusGame::down(pigX(2), pigY(1)), BonusGame::down(pigX(1), pigY(1), 1),
            BonusGame::down(pigX(1) + 2, pigY(1) + 2, 2)});
    t.step({BonusGame::up(), BonusGame::up(1), BonusGame::up(2)});
    EXPECT_EQ(piglet(1, 1).sprite, "PIGLETTE_BIG_01_BLINK");
    EXPECT_EQ(piglet(2, 1).sprite, "PIGLETTE_BIG_01_BLINK");
}

TEST(Sequencer, AFootprintOfNoWidthStillGivesAStepOfTime) {
    BonusGame t;
    t.sprites.sizes["SOUNDBOARD_4_FOOTPRINT"] = SpriteSize{};
    t.enterSound("SEQUENCER", 17);
    SequencerPage& s = *t.game->bonus.sequencerPage;
    t.step({BonusGame::down(240, kBirdY)});
    t.step({BonusGame::move(255, kBirdY)});
    t.step({BonusGame::up()});
    EXPECT_EQ(s.bird->x, 240);
    EXPECT_DOUBLE_EQ(s.currentTempo, 0.01);
    t.touch(240, kBirdY);
    t.steps(120);
    EXPECT_TRUE(std::isfinite(s.bird->angle));
    EXPECT_LE(std::abs(s.bird->angle), 0.1 + 1.0 / 60 / 0.06);
}

} // namespace
} // namespace nf
