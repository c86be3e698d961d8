// Idle animations: how long pigs' eyes stay open and shut, their grin after a loss, grunts and
// yells fading with the view's distance, and the waiting birds' hops, rolls and rebounds.
#include "play/idle_animations.h"

#include "support/specialty_level.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace nf {
namespace {

using testing::SpecialtyLevel;

constexpr double kFrame = 1.0 / 60;

// A level with one pig and a bird seated, so that it is neither won nor lost.
struct IdleLevel : SpecialtyLevel {
    // The 100 s timers keep the pig's grunts and the seated bird's own animation out of shorter
    // runs; a test that wants one of them sets its timer low itself. The fixed seed makes the
    // random draws, and so the tallies below, repeat from run to run.
    IdleLevel() {
        WorldObject& pig = add("Pig_1", "Pig", 10, -1);
        pig.state.damageSprite = "PIG";
        pig.state.blinkSprite = "PIG_BLINK";
        pig.state.smileSprite = "PIG_SMILE";
        pig.state.blinkTimer = 1.0;
        pig.state.oinkTimer = 100.0;
        WorldObject& seated = add("RedBird_1", "RedBird", 0, -3);
        seated.state.animTimer = 100.0;
        seated.state.jumpTimer = 100.0;
        game->play.queue.currentBirdName = "RedBird_1";
        seedRandom(*game, 7);
    }
    // A waiting bird on the ground.
    WorldObject& waiting(const std::string& name, const std::string& definition) {
        // The height -0.5 is the resting height that the hop tests expect back. A jump timer of
        // 0.5 s brings on the first hop soon after the start.
        WorldObject& bird = add(name, definition, -3, -0.5);
        bird.state.animTimer = 100.0;
        bird.state.jumpTimer = 0.5;
        return bird;
    }
};

TEST(PigFaces, EyesStayOpenAFewSecondsAndShutAFewTenths) {
    IdleLevel t;
    double open = 0, shut = 0;
    double shortestOpen = 100, longestOpen = 0, shortestShut = 100, longestShut = 0;
    int blinks = 0;
    // Ten simulated minutes. An open and a shut phase together last at most about 3.4 s, so some
    // 174 blinks are due even at the slowest, well above the 100 asked for below.
    for (int frame = 0; frame < 60 * 600; ++frame) {
        const std::string before = t.object("Pig_1").sprite;
        updateCharacterAnimations(*t.game, kFrame);
        const std::string after = t.object("Pig_1").sprite;
        // A frame that leaves the sprite alone is added to the phase under way, and the frame that
        // changes it is added when the phase closes. A phase of 0.1 s is thus five unchanged
        // frames and the changing one, 6 / 60 s.
        if (before == after) {
            (after == "PIG_BLINK" ? shut : open) += kFrame;
            continue;
        }
        if (after == "PIG_BLINK") {
            // The first open phase is left out of the measurement, because its length comes from
            // the fixture's blink timer and not from a draw.
            if (blinks++ > 0) {
                shortestOpen = std::min(shortestOpen, open + kFrame);
                longestOpen = std::max(longestOpen, open + kFrame);
            }
            open = 0;
        } else {
            shortestShut = std::min(shortestShut, shut + kFrame);
            longestShut = std::max(longestShut, shut + kFrame);
            shut = 0;
        }
    }
    EXPECT_GT(blinks, 100);
    EXPECT_GE(shortestOpen, 0.1 - 1e-9);
    // A phase ends on the first frame at or after its drawn time, so it can run up to one frame
    // over the range. The 1e-9 allows for rounding in the summed frame times.
    EXPECT_LE(longestOpen, 3.0 + kFrame + 1e-9);
    EXPECT_GE(shortestShut, 0.1 - 1e-9);
    EXPECT_LE(longestShut, 0.4 + kFrame + 1e-9);
    EXPECT_GT(longestOpen, 2.5) << "the whole range is drawn";
}

TEST(PigFaces, AfterALossEveryPigGrinsEveryFrameAndGruntsGoOn) {
    IdleLevel t;
    // The bird has to go from the world, from the cast and from the seat for the level to count as
    // lost with its pig still standing.
    t.game->play.objects.world.erase("RedBird_1");
    t.game->play.cast.birds.clear();
    t.game->play.queue.currentBirdName.reset();
    t.object("Pig_1").state.oinkTimer = 0.5;
    for (int frame = 0; frame < 600; ++frame) {
        updateCharacterAnimations(*t.game, kFrame);
        ASSERT_EQ(t.object("Pig_1").sprite, "PIG_SMILE") << frame;
    }
    EXPECT_GE(t.playsOf("piglette"), 1);

    // While something still moves the level is not lost yet.
    IdleLevel moving;
    moving.game->play.objects.world.erase("RedBird_1");
    moving.game->play.cast.birds.clear();
    moving.physics.moving = true;
    updateCharacterAnimations(*moving.game, kFrame);
    EXPECT_NE(moving.object("Pig_1").sprite, "PIG_SMILE");
}

TEST(IdleSounds, GruntsAndYellsFadeWithTheViewsDistance) {
    // The volume falls in a straight line to zero at 1000 world units: the pig at x = 10 is at
    // 200, so a view at 700 is 500 away and gives 0.5, and one at 2000 is held at zero instead of
    // going negative.
    struct Case {
        double viewX;
        double volume;
    } cases[] = {{200, 1}, {700, 0.5}, {1200, 0}, {2000, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.viewX);
        IdleLevel t;
        // The pig at (10, -1) and the seat at (10, -1) as well: 200, -20 in world units.
        t.game->play.band.levelStartPosition = {10, -1};
        t.game->play.view.screen.x = c.viewX;
        t.game->play.view.screen.y = -20;
        // Shorter than one frame, so the grunt falls due in the very next update.
        t.object("Pig_1").state.oinkTimer = 0.001;
        updateCharacterAnimations(*t.game, kFrame);
        const auto* grunt = t.lastPlayOf("piglette");
        EXPECT_EQ(grunt != nullptr, c.volume > 0);
        if (grunt) {
            EXPECT_NEAR(grunt->volume, c.volume, 1e-9);
            EXPECT_EQ(grunt->track, 0);
        }
        // A new wait is drawn even when the grunt was too far away to be played.
        EXPECT_GE(t.object("Pig_1").state.oinkTimer, 1.0);
        EXPECT_LE(t.object("Pig_1").state.oinkTimer, 6.0);

        // Yells, drawn one in four, at the seat's distance.
        t.object("RedBird_1").state.animOn = false;
        // The expired timer is set again on each pass to force 200 new expressions, enough for a
        // one in four draw to give a yell. The bird itself stands at x = 0, so a volume of 1 with
        // the view at 200 shows that the seat's place is what counts.
        for (int i = 0; i < 200; ++i) {
            t.object("RedBird_1").state.animOn = false;
            t.object("RedBird_1").state.animTimer = -1.0;
            updateCharacterAnimations(*t.game, kFrame);
        }
        const auto* yell = t.lastPlayOf("bird_misc");
        EXPECT_EQ(yell != nullptr, c.volume > 0);
        if (yell) {
            EXPECT_NEAR(yell->volume, c.volume, 1e-9);
        }
    }
}

TEST(BirdExpressions, YellOrBlinkForATenthOrTwoThenTheNormalFace) {
    IdleLevel t;
    WorldObject& bird = t.object("RedBird_1");
    bird.state.damageSprite = "RED";
    int yells = 0, blinks = 0;
    for (int i = 0; i < 400; ++i) {
        bird.state.animOn = false;
        bird.state.animTimer = -1.0;
        // A step of zero time starts the expression without using up any of its timer, so the
        // value read below is the drawn length itself.
        updateCharacterAnimations(*t.game, 0);
        ASSERT_TRUE(bird.state.animOn);
        const double shows = t.object("RedBird_1").state.animTimer;
        ASSERT_GE(shows, 0.1);
        ASSERT_LE(shows, 0.2);
        yells += bird.sprite == "RED_YELL";
        blinks += bird.sprite == "RED_BLINK";
    }
    EXPECT_EQ(yells + blinks, 400);
    // The tolerance accepts 72 to 128 yells out of 400.
    EXPECT_NEAR(yells / 400.0, 0.25, 0.07);
    // Ends the last expression: the next frame finds the timer run out while one is showing, so it
    // puts the normal face back and draws the pause until the next.
    bird.state.animTimer = 0.0;
    updateCharacterAnimations(*t.game, kFrame);
    EXPECT_EQ(bird.sprite, "RED");
    EXPECT_GE(t.object("RedBird_1").state.animTimer, 0.1);
    EXPECT_LE(t.object("RedBird_1").state.animTimer, 1.5);

    // A bird without the sprites keeps its face but goes through the phases all the same.
    WorldObject& plain = t.waiting("PlainBird_1", "PlainBird");
    plain.state.animTimer = -1.0;
    updateCharacterAnimations(*t.game, 0);
    EXPECT_EQ(plain.sprite, "PlainBird_1_SPRITE");
    EXPECT_TRUE(plain.state.animOn);
}

// Heights of the hops one waiting bird makes over a while, and whether any turned it.
struct HopRecord {
    std::vector<double> heights;
    // Set when a turn is seen while the latest recorded hop was 0.9 high or lower.
    bool turnedOnLowHop = false;
    bool turned = false;
    int rebounds = 0;
};

HopRecord watchHops(IdleLevel& t, const std::string& name, int frames) {
    HopRecord record;
    for (int frame = 0; frame < frames; ++frame) {
        const bool wasHopping = t.object(name).state.jumpOn;
        const bool wasRebound = t.object(name).state.jumpRebound;
        updateCharacterAnimations(*t.game, kFrame);
        const WorldObject& bird = t.object(name);
        const bool hopping = bird.state.jumpOn;
        const bool rebound = bird.state.jumpRebound;
        // Hops and rebounds are counted where their flag goes from off to on, so one that lasts
        // many frames counts once. The height is read on the frame the hop starts.
        if (hopping && !wasHopping) {
            record.heights.push_back(bird.state.jumpHeight);
        }
        if (rebound && !wasRebound) {
            ++record.rebounds;
        }
        // The end of a hop puts the resting angle (0 here) back; only other angles are turns.
        if (t.physics.rotations.count(name) && t.physics.rotations.at(name) != 0) {
            record.turned = true;
            if (!record.heights.empty() && record.heights.back() <= 0.9) {
                record.turnedOnLowHop = true;
            }
            // Forgets the angle once noted. Left in place, the turn of a high hop would be seen
            // again during a later low one and be put down to that.
            t.physics.rotations.erase(name);
        }
    }
    return record;
}

TEST(BirdHops, WaitingBirdsHopHalfToOneAndAHalfUnitsAndTheSeatedOneNever) {
    IdleLevel t;
    t.waiting("RedBird_2", "RedBird");
    // Two minutes outlast the seated bird's jump timer of 100 s, so its staying put is not merely
    // a wait that has yet to end.
    const HopRecord hops = watchHops(t, "RedBird_2", 60 * 120);
    ASSERT_GT(hops.heights.size(), 20u);
    for (double h : hops.heights) {
        EXPECT_GE(h, 0.5);
        EXPECT_LE(h, 1.5);
    }
    // The one hop of slack is for the last, which the end of the watch may cut off before its
    // rebound.
    EXPECT_GE(hops.rebounds + 1, static_cast<int>(hops.heights.size())) << "every hop ends with a rebound";
    EXPECT_TRUE(hops.turned) << "a bird that may roll rolls on some high hops";
    EXPECT_FALSE(hops.turnedOnLowHop);
    EXPECT_FALSE(t.physics.placed.count("RedBird_1")) << "the seated bird never hops";
    // Back at its resting height and angle once a hop is over.
    while (t.object("RedBird_2").state.jumpOn) {
        updateCharacterAnimations(*t.game, kFrame);
    }
    EXPECT_EQ(t.object("RedBird_2").y, -0.5);
    EXPECT_EQ(t.physics.placed.at("RedBird_2"), (Vec2{-3, -0.5}));
}

TEST(BirdHops, ABirdThatMayNotRollNeverTurns) {
    IdleLevel t;
    t.waiting("PlainBird_1", "PlainBird");
    const HopRecord hops = watchHops(t, "PlainBird_1", 60 * 60);
    ASSERT_GT(hops.heights.size(), 10u);
    EXPECT_FALSE(hops.turned);
}

TEST(BirdHops, AfterAWinWaitingBirdsHopHighWithoutPause) {
    IdleLevel t;
    t.game->play.levelEnd.levelCompleted = true;
    t.waiting("RedBird_2", "RedBird");
    // At the greatest height of 3.5 an arc takes about 0.98 s and its rebound 0.49 s, so 30 s hold
    // about 20 hops. Asking for 18 leaves room for the first wait and for rounding to frames.
    const HopRecord hops = watchHops(t, "RedBird_2", 60 * 30);
    // An arc takes pi h / 11.2 s and its rebound half that: a hop every 1.5 s at the most.
    EXPECT_GE(hops.heights.size(), 18u);
    for (double h : hops.heights) {
        EXPECT_GE(h, 2.5);
        EXPECT_LE(h, 3.5);
    }
}

TEST(BirdHops, ShotBirdsHaveNoIdleLife) {
    IdleLevel t;
    WorldObject& bird = t.waiting("RedBird_2", "RedBird");
    bird.state.shot = true;
    // An expired timer would start an expression on any other waiting bird. The unchanged jump
    // timer below shows that a shot bird's countdown does not run either.
    bird.state.animTimer = -1.0;
    updateCharacterAnimations(*t.game, kFrame);
    EXPECT_FALSE(bird.state.animOn);
    EXPECT_EQ(t.object("RedBird_2").state.jumpTimer, 0.5);
}

} // namespace
} // namespace nf
