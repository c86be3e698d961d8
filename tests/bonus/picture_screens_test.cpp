// The two picture screens on the reference screen (480 by 320): the SkyWarden's beak pulled
// open by two fingers pulling out of its grab bands, the pig's nostrils pressed until its nose
// falls; the star recorded only from a started slot, its saves and events, the taps that
// twitch, the tester's key and the way back.
#include "support/bonus_game.h"

#include <gtest/gtest.h>

namespace nf {
namespace {

using testing::BonusGame;

// The page pointer is dereferenced unchecked, so a picture has to be entered before this is
// called. After a second entry, ask for the page again rather than reuse an older reference.
WardenPage& warden(BonusGame& t) {
    return *t.game->bonus.wardenPage;
}

PiggyPage& piggy(BonusGame& t) {
    return *t.game->bonus.piggyPage;
}

// The upper beak's band is 105.6 < y < 192.3, the lower's 194.9 <= y < 252.8, both right of 240.
void grabBothBeaks(BonusGame& t) {
    t.step({BonusGame::down(360, 150), BonusGame::down(360, 220, 1)});
    // Both moves stay inside the bands, so the beaks don't follow yet; the anchors settle at y 110
    // for the upper finger and 250 for the lower, and later pulls are measured from there.
    t.step({BonusGame::move(360, 110), BonusGame::move(360, 250, 1)});
}

// Takes the upper finger 110 pixels past its anchor (110 to 0) and the lower one 50 past (250 to
// 300), enough to bring both beaks to their limits in a single frame.
void pullOpen(BonusGame& t) {
    grabBothBeaks(t);
    t.step({BonusGame::move(360, 0), BonusGame::move(360, 300, 1)});
}

// Releases both fingers in one frame, then runs an empty frame so that whatever follows starts
// with no touch down.
void lift(BonusGame& t) {
    t.step({BonusGame::up(), BonusGame::up(1)});
    t.step();
}

TEST(WardenPicture, ABeakFollowsItsFingerOnlyBeyondItsBand) {
    BonusGame t;
    t.enterPicture("SKY_WARDEN", 5);
    WardenPage& w = warden(t);
    grabBothBeaks(t);
    EXPECT_DOUBLE_EQ(w.beakUpperY, 0.61 * 320) << "a finger inside its band anchors again every frame";
    EXPECT_DOUBLE_EQ(w.beakLowerY, 0.6 * 320);
    // The upper finger leaves its band here, 10 above its anchor at 110. The lower one, at 252, is
    // still just inside the 252.8 edge, so its beak stays and its anchor moves to 252.
    t.step({BonusGame::move(360, 100), BonusGame::move(360, 252, 1)});
    EXPECT_NEAR(w.beakUpperY, 195.2 - 10, 1e-9) << "10 pixels past the point where it left";
    EXPECT_DOUBLE_EQ(w.beakLowerY, 192);
    // The upper anchor stays at 110 once the finger is outside, giving 20 pixels in total; the
    // lower finger is now out too, 262 - 252 = 10 past its anchor.
    t.step({BonusGame::move(360, 90), BonusGame::move(360, 262, 1)});
    EXPECT_NEAR(w.beakUpperY, 195.2 - 20, 1e-9);
    EXPECT_NEAR(w.beakLowerY, 192 + 10, 1e-9);
    EXPECT_EQ(t.sprites.draws.back().key, "LS_BACK_BUTTON") << "the picture is drawn every frame";
}

TEST(WardenPicture, OneBeakAtItsLimitHoldsThereWithoutLockingAndBothSpringBackWhenLetGo) {
    BonusGame t;
    t.enterPicture("SKY_WARDEN", 5);
    WardenPage& w = warden(t);
    grabBothBeaks(t);
    // The upper finger pulls far past the limit while the lower goes only from 250 to 260, which
    // puts its beak at 192 + 10 = 202, short of its own limit. Locking needs both beaks at their
    // limits.
    t.step({BonusGame::move(360, 0), BonusGame::move(360, 260, 1)});
    EXPECT_DOUBLE_EQ(w.beakUpperY, w.botLimit) << "held to its limit";
    EXPECT_NEAR(w.beakLowerY, 202, 1e-9);
    EXPECT_TRUE(w.beakMovable);
    lift(t);
    t.steps(30);
    EXPECT_DOUBLE_EQ(w.beakUpperY, 0.61 * 320);
    EXPECT_DOUBLE_EQ(w.beakLowerY, 0.6 * 320);
    EXPECT_EQ(t.slot("Level5"), 1) << "started at the entry, no star";
}

TEST(WardenPicture, PulledOpenTheBeakLocksAndTheStarOfAStartedSlotIsRecordedOnce) {
    // Entered with another slot's number, the star goes to that slot; the events still name the
    // SkyWarden picture's content. An old score of the content survives the star.
    BonusGame t(DataValue::table(),
                testing::parseTable("highscores = { LevelGE_5 = { score = 4321, completed = false, "
                                    "wardenScore = 50, }, }")["highscores"]);
    t.enterPicture("SKY_WARDEN", 9);
    EXPECT_EQ(t.eventsNamed("Golden egg level started"),
              (std::vector<std::string>{"Golden egg level started | Level=LevelGE_14"}));
    pullOpen(t);
    WardenPage& w = warden(t);
    EXPECT_FALSE(w.beakMovable);
    // The limits are named crosswise: the upper beak stops at botLimit and the lower one at
    // topLimit.
    EXPECT_DOUBLE_EQ(w.beakUpperY, w.botLimit);
    EXPECT_DOUBLE_EQ(w.beakLowerY, w.topLimit);
    EXPECT_TRUE(w.drawStarEffect);
    EXPECT_EQ(t.slot("Level9"), 2);
    // The saved record sits under LevelGE_5 although the events say LevelGE_14, so the two ids
    // must not be merged. For the pig both are LevelGE_15.
    const DataValue& entry = t.game->highscores["LevelGE_5"];
    EXPECT_EQ(entry["completed"], DataValue(true));
    EXPECT_EQ(entry["score"].numberOr(0), 4321);
    EXPECT_EQ(entry["wardenScore"].numberOr(0), 50);
    // The whole list is compared, so the count and the order matter: one write of the high scores,
    // then one of the settings.
    EXPECT_EQ(t.writes(), (std::vector<std::string>{"highscores.tbl", "settings.tbl"}));
    EXPECT_EQ(t.audio.playsOf("star_collect"), 1);
    EXPECT_EQ(t.game->frame.popupPage, nullptr) << "a picture shows no popup";
    lift(t);
    t.steps(60);
    EXPECT_EQ(t.audio.playsOf("star_collect"), 1);
    EXPECT_EQ(t.eventsNamed("Golden egg level completed"),
              (std::vector<std::string>{"Golden egg level completed | Level=LevelGE_14"}));
    EXPECT_GT(static_cast<SpriteItem*>(w.item("starEffect"))->angle, 0) << "the glow turns";
}

TEST(WardenPicture, ACollectedStarShowsAsSuchAndOpeningChangesNoSavedData) {
    // A slot value of 2 means its star is collected; 1 means only started.
    BonusGame t(testing::parseTable("settings = { openGoldenEggLevels = { Level5 = 2, }, }")["settings"]);
    t.enterPicture("SKY_WARDEN", 5);
    WardenPage& w = warden(t);
    EXPECT_NE(w.item("starCollected"), nullptr);
    EXPECT_EQ(w.item("star"), nullptr);
    pullOpen(t);
    EXPECT_FALSE(w.beakMovable);
    EXPECT_FALSE(w.drawStarEffect) << "no glow";
    EXPECT_TRUE(t.writes().empty());
    EXPECT_EQ(t.audio.playsOf("star_collect"), 0);
    EXPECT_EQ(t.eventsNamed("Golden egg level completed").size(), 1u) << "the gesture still completes";
}

TEST(WardenPicture, ATapTwitchesTheUpperBeakWhichThenSpringsBack) {
    BonusGame t;
    t.enterPicture("SKY_WARDEN", 5);
    WardenPage& w = warden(t);
    const double rest = w.beakUpperRestY;
    // The band for a twitch is not the grab band: y 200 and y 250 both lie in the lower beak's
    // grab band, yet only the tap at 200 twitches, and it moves the upper beak.
    t.step({BonusGame::down(300, 200)});
    t.step({BonusGame::up()});
    t.steps(2);
    // Four frames have run, counting the press and the release, at 60 / 60 = 1 pixel each.
    EXPECT_NEAR(w.beakUpperY, rest - 4, 1e-9) << "up at 60 pixels per second for 0.08 s";
    t.steps(5);
    // The fifth frame ends at 0.083 s, past the 0.08 s turn, so all five of these go down by half
    // a pixel: 4 - 2.5 = 1.5.
    EXPECT_NEAR(w.beakUpperY, rest - 1.5, 1e-9) << "down at 30 for the next 0.08 s";
    t.steps(2);
    EXPECT_DOUBLE_EQ(w.beakUpperY, rest) << "then back to rest at 200";
    // Left of the middle or outside the band, a tap does nothing.
    for (auto [x, y] : {std::pair{200.0, 200.0}, {300.0, 100.0}, {300.0, 250.0}}) {
        t.touch(x, y);
        EXPECT_FALSE(w.beakTwitch) << x << "," << y;
    }
}

TEST(PictureScreens, KeyCCompletesTheGestureOnlyInATesterRun) {
    for (bool tester : {false, true}) {
        SCOPED_TRACE(tester ? "tester run" : "player's run");
        BonusGame t;
        if (tester) {
            t.tester();
        }
        t.enterPicture("SKY_WARDEN", 5);
        t.pressKey("C");
        EXPECT_EQ(!warden(t).beakMovable, tester);
        t.enterPicture("PIGGY", 6);
        t.pressKey("C");
        // The pig is judged by its effect flag because its star is recorded only later in the
        // animation, so slot 6 would not show the result yet.
        EXPECT_EQ(piggy(t).drawStarEffect, tester);
        EXPECT_EQ(t.slot("Level5"), tester ? std::optional(2) : std::optional(1));
    }
}

TEST(PictureScreens, EachEntryStartsAfreshAndTheBackButtonReturnsInTwoFrames) {
    BonusGame t;
    t.enterPicture("SKY_WARDEN", 5);
    pullOpen(t);
    lift(t);
    // The slot already holds its star from the first visit, so this entry must give a closed,
    // movable beak without playing the star sound again.
    t.enterPicture("SKY_WARDEN", 5);
    EXPECT_TRUE(warden(t).beakMovable) << "closed again";
    EXPECT_EQ(t.audio.playsOf("star_collect"), 1);

    // Emptied so that the search below sees only what the frame of the press draws.
    t.sprites.draws.clear();
    // The press itself changes the mode, without waiting for the release. The next frame enters
    // the menu mode, and the one after that sets the golden egg page.
    t.step({BonusGame::down(10, 310)});
    EXPECT_EQ(t.game->frame.currentGameMode, gotoLevelSelectionGoldenEggs);
    const std::vector<std::string> drawn = t.sprites.keys();
    EXPECT_NE(std::find(drawn.begin(), drawn.end(), "CONCEPT_WARDEN_BEAK_UPPER"), drawn.end())
        << "still drawn in the frame of the press";
    t.step({BonusGame::up()});
    EXPECT_EQ(t.game->frame.currentGameMode, updateMenu);
    EXPECT_NE(t.game->frame.currentMenuPage, &t.game->menu.levelSelectionPagesGoldenEggs);
    t.step();
    EXPECT_EQ(t.game->frame.currentMenuPage, &t.game->menu.levelSelectionPagesGoldenEggs);
    EXPECT_EQ(t.game->menu.levelSelectionPages, &t.game->menu.levelSelectionPagesGoldenEggs);
}

TEST(PigPicture, TwoFingersInTheTwoNostrilsOpenTheEyesDropTheNoseAndRecordTheStar) {
    BonusGame t;
    t.enterPicture("PIGGY", 6);
    PiggyPage& p = piggy(t);
    // Nostrils at (238, 176) and (307, 176), 48 across; a touch in both circles counts left.
    for (auto [a, b] : {std::pair{230.0, 250.0}, {238.0, 272.0}}) {
        t.step({BonusGame::down(a, 176), BonusGame::down(b, 176, 1)});
        // Lifting between the pairs keeps a finger of one pair from counting towards the next.
        lift(t);
        EXPECT_FALSE(p.drawStarEffect) << a << " and " << b << " both count for the left nostril";
    }
    // x 272 lies 34 from the left centre and 35 from the right one. The loop above showed that it
    // does not count as right when paired with 238; here it serves as the left touch beside a true
    // right one.
    t.step({BonusGame::down(272, 176), BonusGame::down(307, 176, 1)});
    EXPECT_TRUE(p.drawStarEffect);
    EXPECT_EQ(t.eventsNamed("Golden egg level completed"),
              (std::vector<std::string>{"Golden egg level completed | Level=LevelGE_15"}))
        << "at once";
    lift(t);
    // The eyes open, blink twice, and stay open; the star comes at 2.3 s, once.
    std::vector<std::pair<double, bool>> eyes;
    bool recordedBefore = false;
    for (int frame = 0; frame < 150; ++frame) {
        // By now 133 frames have run since the press, counting it and the two of the lift: about
        // 2.22 s, just short of the star. The loop ends near 2.55 s, safely after it.
        if (frame == 130) {
            recordedBefore = t.slot("Level6") == 2;
        }
        t.step();
        // The page's own timer is kept with the sample because the blink limits fall on whole
        // frames (0.25 s is 15 frames); a time worked out from the frame number could round to the
        // other side of a limit.
        eyes.emplace_back(p.starAnimationTimer, p.item("pigEyesOpen")->visible);
    }
    for (auto [time, open] : eyes) {
        const bool blinking = (time >= 0.25 && time <= 0.4) || (time >= 0.8 && time <= 0.9);
        EXPECT_EQ(open, !blinking) << time;
    }
    EXPECT_FALSE(recordedBefore);
    EXPECT_EQ(t.slot("Level6"), 2);
    EXPECT_EQ(t.game->highscores["LevelGE_15"]["completed"], DataValue(true));
    EXPECT_EQ(t.audio.playsOf("star_collect"), 1);
    // The nose falls from 1.5 s until it has passed the screen's bottom by its own height.
    t.steps(120);
    // A lower bound, since the last step of the fall may carry the nose past the line. The exact
    // comparison ten frames later shows that it has stopped moving.
    EXPECT_GE(p.nosey, 320 + p.noseSpriteHeight);
    const double resting = p.nosey;
    t.steps(10);
    EXPECT_EQ(p.nosey, resting);
}

TEST(PigPicture, ATapOnTheNoseTwitchesItBackToItsPlace) {
    BonusGame t;
    t.enterPicture("PIGGY", 6);
    PiggyPage& p = piggy(t);
    // A single finger can't complete the gesture, so only the twitch answers. Smaller y is higher
    // on the screen: the nose jumps up from 160 in the frame of the press.
    t.step({BonusGame::down(270, 180)});
    EXPECT_LT(p.nosey, 160);
    t.step({BonusGame::up()});
    t.steps(12);
    // Compared exactly, so the twitch has to end on the resting place itself and leave no
    // remainder from its frame steps.
    EXPECT_EQ(p.nosey, 160);
    EXPECT_FALSE(p.noseTwitch);
    t.touch(100, 40);
    EXPECT_FALSE(p.noseTwitch) << "away from the nose";
}

} // namespace
} // namespace nf
