// The SkyWarden strike: the two bait launches, the clock from the bait's first contact, the
// strike body's dive and thump, the pigs cleared when the clock runs out, and the cases where the
// bait or the body has gone, a joint is gone or a level is loaded.
#include "play/sky_warden.h"

#include "frame/slide_animation.h"
#include "play/contacts.h"
#include "play/destruction.h"
#include "play/level_camera.h"
#include "play/level_frame.h"
#include "support/specialty_level.h"

#include <gtest/gtest.h>

#include <cmath>

namespace nf {
namespace {

using testing::SpecialtyLevel;

// A level with three birds, the ground and two pigs, ready for the bait to be called.
struct StrikeLevel : SpecialtyLevel {
    // Negative y is up. Bird i stands at x = -i with start number i, so bird 1 is nearest the
    // slingshot and the bait, called fourth, gets number 4. Pig_1 alone is given a mass, as it is
    // the pig whose impulse the thump test measures.
    StrikeLevel() {
        PlayState& p = game->play;
        add("ground", "Ground", 40, 5);
        for (int i = 1; i <= 3; ++i) {
            add("RedBird_" + std::to_string(i), "RedBird", -i, -0.5).startNumber = i;
        }
        p.cast.birdsCounter = 3;
        add("Pig_1", "Pig", 60, -1).mass = 2;
        add("Pig_2", "Pig", 70, -1);
        // This is only the stored entry; the bait enters the world when a launch function is
        // called. Its angle of -0.5 lets a test see how a negative angle is handed to physics.
        p.session.baitSardine = WorldEntry{"BaitSardine_1", "BaitSardine", -1, -0.5, -0.5, std::nullopt};
        p.band.levelStartPosition = {0, -3};
        // The pause page has to be showing already, so that a launch from it can be seen to send
        // it out.
        newAnimation(*game, "ingamePausePageScroll", "VISIBLE", &game->menu.pausePage, 1, 1);
    }

    // The bait as the slingshot would have launched it, touching something for the first time.
    void baitLandsAt(double x, double y) {
        // The bait must have been launched before this is called, as it is looked up in the world
        // here.
        WorldObject& bait = object("BaitSardine_1");
        bait.x = x;
        bait.y = y;
        bait.state.shot = true;
        game->play.shot.flyingBird = "BaitSardine_1";
        game->play.shot.birdSpecialtyAvailable = true;
        // The thing touched lies one unit below the bait, and the contact is reported by hand
        // instead of waiting for physics to find it. This contact is what starts the strike clock.
        add("Wood_9", "Wood", x, y + 1);
        birdCollision(*game, "BaitSardine_1", "Wood_9", 1, 0);
    }

    // Steps 27 to 29 of one play frame.
    void frame(double dt) {
        // The clock is moved first, so the object step already sees the new time: with the clock
        // set to 6.1, a single frame of 0.01 s is enough to bring the strike body.
        updateWardenClock(*game, dt);
        updateWardenObjects(*game, dt);
        updateStrikeSequence(*game, dt);
    }
};

TEST(WardenFromPause, ClearsTheSeatAndTheWaitingBirdsAndHopsTheBaitIn) {
    StrikeLevel t;
    PlayState& p = t.game->play;
    // Bird 1 flies, bird 2 sits in the seat, bird 3 waits.
    t.object("RedBird_1").state.shot = true;
    // The three birds cover the three cases: the one in flight has to stay, while the seated and
    // the waiting one are removed, which makes two "bird_destroyed" sounds.
    p.shot.flyingBird = "RedBird_1";
    p.queue.currentBirdIndex = 2;
    p.queue.currentBirdName = "RedBird_2";
    p.queue.birdReady = true;
    launchWardenBaitFromPauseMenu(*t.game, 1.0 / 60, 0);

    EXPECT_TRUE(t.exists("RedBird_1")) << "a bird in flight stays";
    EXPECT_FALSE(t.exists("RedBird_2"));
    EXPECT_FALSE(t.exists("RedBird_3"));
    EXPECT_EQ(t.playsOf("bird_destroyed"), 2);
    // The index ends at 3, the number of birds, so the queue has none of them left to call and the
    // bait with start number 4 is next.
    EXPECT_EQ(p.queue.currentBirdIndex, 3);
    EXPECT_FALSE(p.queue.currentBirdName);
    EXPECT_FALSE(p.queue.birdReady);
    EXPECT_TRUE(p.queue.fillInNextBird);
    EXPECT_EQ(p.band.rubberBandPos, p.band.levelStartPosition);

    ASSERT_TRUE(t.exists("BaitSardine_1"));
    const WorldObject& bait = t.object("BaitSardine_1");
    EXPECT_EQ(bait.startNumber, 4);
    EXPECT_EQ(bait.x, -1);
    // The stored angle of -0.5 is wrapped into the positive turn: 2 pi - 0.5 is about 5.78.
    EXPECT_NEAR(t.physics.rotations.at("BaitSardine_1"), 2 * std::numbers::pi - 0.5, 1e-12);
    EXPECT_TRUE(bait.state.isWardenBait);
    EXPECT_FALSE(bait.state.recordTrajectory);
    EXPECT_EQ(bait.state.animTimer, 3);
    EXPECT_TRUE(p.cast.birds.count("BaitSardine_1"));
    EXPECT_TRUE(p.warden.wardenBaitLaunched);
    EXPECT_EQ(p.levelEnd.levelFailedTimer, -200);
    EXPECT_EQ(p.queue.nextBirdTimer, 0.1);
    EXPECT_EQ(p.cameraRig.cameraAnimationSliderTarget, 0);
    // The launch also ends the pause: the play update is the current mode again, physics runs and
    // the pause page is on its way out.
    EXPECT_EQ(t.game->frame.currentGameMode, updateGame);
    EXPECT_TRUE(t.physics.isRunning());
    EXPECT_EQ(t.game->animations.find("ingamePausePageScroll")->state, "EXITING");
    EXPECT_EQ(t.game->frame.newMenuPage, &t.game->menu.pausePage);
}

TEST(WardenFromPause, AHoppingBirdIsRemovedAndCountsAsHavingSat) {
    StrikeLevel t;
    PlayState& p = t.game->play;
    // Index 1 means that bird 1 was the last to sit. Bird 2 is between its place and the
    // slingshot, bird 3 waits; both are removed and the index moves from 1 to 3, as if both had
    // sat.
    p.queue.currentBirdIndex = 1;
    p.queue.birdToSlingshotBirdName = "RedBird_2";
    p.queue.fillInNextBird = true;
    launchWardenBaitFromPauseMenu(*t.game, 1.0 / 60, 0);
    EXPECT_TRUE(t.exists("RedBird_1")) << "bird 1 was shot earlier and is still about";
    EXPECT_FALSE(t.exists("RedBird_2"));
    EXPECT_FALSE(t.exists("RedBird_3"));
    EXPECT_EQ(p.queue.currentBirdIndex, 3);
    EXPECT_FALSE(p.queue.birdToSlingshotBirdName);
}

TEST(WardenFromFailedPanel, CallsTheBaitAsTheNextBirdAndMeetsItsPictureOnce) {
    StrikeLevel t;
    PlayState& p = t.game->play;
    p.queue.currentBirdIndex = 3;
    p.shot.birdFired = true;
    // The failed panel comes up with the birds used up, so they are taken out here and the launch
    // has none to clear.
    for (int i = 1; i <= 3; ++i) {
        removeWorldObject(*t.game, "RedBird_" + std::to_string(i));
    }
    launchWardenBait(*t.game, 1.0 / 60, 0);
    EXPECT_TRUE(t.exists("BaitSardine_1"));
    // This is where the two launches differ: from the pause menu fillInNextBird is set at once,
    // here it stays false and the timer of 0.1 s does the work.
    EXPECT_FALSE(p.queue.fillInNextBird) << "the queue calls it 0.1 s later";
    EXPECT_EQ(p.queue.nextBirdTimer, 0.1);
    EXPECT_EQ(t.object("BaitSardine_1").startNumber, 4);
    // The const operator[] is chosen on purpose, so that the check cannot itself add the entries
    // it looks for.
    EXPECT_EQ(std::as_const(t.game->settings)["tutorials"]["BAIT_SARDINE"]["sprite"].stringOr(""),
              "TUTORIAL_8");
    EXPECT_EQ(p.tutorials.birdTutorialPopups, std::vector<std::string>{"TUTORIAL_8"});

    // A second strike in a later attempt queues the picture no more.
    p.tutorials.birdTutorialPopups.clear();
    // Only the popup list and the bait are cleared; the settings entry from the first launch
    // stays, and it is what keeps the picture from being queued again.
    removeWorldObject(*t.game, "BaitSardine_1");
    launchWardenBait(*t.game, 1.0 / 60, 0);
    EXPECT_TRUE(p.tutorials.birdTutorialPopups.empty());
}

// Called from the failed panel while the view rests on the structure, the bait waits in the
// slingshot: the view must travel there as after a tap.
TEST(WardenFromFailedPanel, TheViewTravelsFromTheStructureToTheBait) {
    StrikeLevel t;
    PlayState& p = t.game->play;
    WorldState& level = p.objects;
    // The two presets lie 453.5 apart in px, 386.5 for the birds and 840 for the structure, so it
    // is easy to tell which of them the view rests on.
    level.birdCameraData = testing::parseTable(
        "birdCameraData = { version = \"0.02\", iphone = { px = 386.5, py = -330, "
        "sx = 0.409257, sy = 0.409257, screenWidth = 480, screenHeight = 320 } }")["birdCameraData"];
    level.castleCameraData = testing::parseTable(
        "castleCameraData = { version = \"0.02\", iphone = { px = 840, py = -231, "
        "sx = 0.55, sy = 0.55, screenWidth = 480, screenHeight = 320 } }")["castleCameraData"];
    initCameras(*t.game);
    p.cameraRig.cameraFunction = doItAllCamera;
    // Slider and target are both 1, the structure end; 0 is the slingshot end. With both equal the
    // view has no travel pending when the bait is called.
    p.cameraRig.cameraAnimationSlider = 1;
    p.cameraRig.cameraAnimationSliderTarget = 1;
    // One second of steps lets the view settle, so that structureX is a resting position and not a
    // point on the way.
    for (int i = 0; i < 60; ++i) {
        runCameraStep(*t.game, 1.0 / 60);
    }
    const double structureX = p.view.screen.x;
    ASSERT_GT(structureX, 700) << "resting on the structure";

    launchWardenBait(*t.game, 1.0 / 60, 0);
    // The launch only changes the slider's target, so the travel needs frames to happen: 150 steps
    // are 2.5 s. The drop of 300 asked for below is about two thirds of the distance between the
    // presets, more than a slight drift could give.
    for (int i = 0; i < 150; ++i) {
        runCameraStep(*t.game, 1.0 / 60);
    }
    EXPECT_NEAR(p.cameraRig.cameraAnimationSlider, 0, 0.01);
    EXPECT_LT(p.view.screen.x, structureX - 300) << "at the slingshot";
}

TEST(WardenStrike, FollowsItsTimelineFromTheBaitsFirstContact) {
    StrikeLevel t;
    PlayState& p = t.game->play;
    // The launch alone does not start the clock; it is set by the contact that baitLandsAt
    // reports.
    launchWardenBait(*t.game, 0, 0);
    t.baitLandsAt(10, -1);
    ASSERT_TRUE(p.warden.wardenTimer);
    EXPECT_EQ(*p.warden.wardenTimer, kStrikeClockStart);

    // 1/64 is exact in binary, so adding up frames brings in no rounding from the step itself. The
    // loop covers 3 s, enough for the sounds at 1.0 s and the body at 2.5 s.
    const double dt = 1.0 / 64;
    // A value of -1 stands for "not seen yet", so only the first frame of each event is noted, and
    // an event that never comes fails the comparison below.
    double soundsAt = -1, bodyAt = -1;
    for (int frame = 1; frame <= 64 * 3; ++frame) {
        t.frame(dt);
        if (soundsAt < 0 && t.playsOf("sky_warden_yell") > 0) {
            soundsAt = frame * dt;
        }
        if (bodyAt < 0 && t.exists(kStrikeBodyName)) {
            bodyAt = frame * dt;
        }
    }
    EXPECT_NEAR(soundsAt, 1.0, 2 * dt);
    EXPECT_NEAR(bodyAt, 2.5, 2 * dt);
    EXPECT_EQ(t.playsOf("sky_warden_fly"), 1);
    EXPECT_EQ(t.playsOf("sky_warden_yell"), 1);
    EXPECT_EQ(t.playsOf("warden_arrives"), 1);
    EXPECT_FALSE(p.shot.birdSpecialtyAvailable);
    EXPECT_FALSE(p.warden.wardenMoving);
    // From its arrival the strike body counts as the flying bird, in place of the bait.
    EXPECT_EQ(p.shot.flyingBird, kStrikeBodyName);
    // For the strike body alone: the rest of the world, and the next level, keep their own.
    EXPECT_EQ(t.physics.bodyMaxDistance, (std::map<std::string, double>{{kStrikeBodyName, 5}}));
    EXPECT_EQ(t.physics.maxDistance, 0);
    EXPECT_EQ(t.particles.limits, (std::vector<double>{250, 0, 0.2}));

    // Started one unit inside the left limit, above the target by half the way plus one.
    const auto* made = t.physics.body(kStrikeBodyName);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->def.x, -49);
    // With the bait at (10, -1) and the left limit at -50, the way across plus one is 61; half of
    // it, 30.5, above the bait gives y = -31.5.
    EXPECT_EQ(made->def.y, -1 - (10 + 50 + 1) / 2.0);
    const Vec2 v = t.physics.velocities.at(kStrikeBodyName);
    EXPECT_NEAR(std::hypot(v.x, v.y), 10000, 1e-6);
    // The dive aims from (-49, -31.5) at (10, -1), which is 59 across and 30.5 down, at a total
    // speed of 10000. Positive y is down, so both parts are positive.
    EXPECT_NEAR(v.y / v.x, 30.5 / 59, 1e-9);
    EXPECT_GT(t.particles.countOf("skyWardenParticles"), 0);

    // Without a thump every pig goes when the clock runs out, 8.7 s after the contact.
    for (int frame = 0; frame < 64 * 6; ++frame) {
        t.frame(dt);
        const bool cleared = t.object("Pig_1").strength <= 0;
        // Compared in every frame, so the pigs may go neither before the clock falls below zero
        // nor a frame after. If they never went, the check on Pig_2 behind the loop would catch
        // it.
        EXPECT_EQ(cleared, *p.warden.wardenTimer < 0);
        if (cleared) {
            break;
        }
    }
    EXPECT_EQ(t.object("Pig_2").strength, 0);
    EXPECT_FALSE(t.exists(kStrikeBodyName)) << "the body goes when the clock runs out at the latest";
}

TEST(WardenStrike, ThumpThrowsThePigsUpAndBreaksTheJointsThatAreLeft) {
    StrikeLevel t;
    PlayState& p = t.game->play;
    t.add("Wood_1", "Wood", 50, -1);
    t.add("Wood_2", "Wood", 52, -1);
    t.add("Wood_3", "Wood", 54, -1);
    // Joints are keyed by the names of their two ends put together. The chain shares Wood_2, so
    // that removing Wood_3 later takes one joint away and leaves the other.
    p.objects.joints["Wood_1Wood_2"] = JointEntry{"Wood_1Wood_2", "Wood_1", "Wood_2"};
    p.objects.joints["Wood_2Wood_3"] = JointEntry{"Wood_2Wood_3", "Wood_2", "Wood_3"};
    launchWardenBait(*t.game, 0, 0);
    t.baitLandsAt(10, -1);
    // The body comes 2.5 s into a clock of 8.7 s, at about 6.2. Setting 6.1 passes that point, so
    // one short frame creates the body without playing the wait.
    p.warden.wardenTimer = 6.1;
    t.frame(0.01);
    ASSERT_TRUE(t.exists(kStrikeBodyName));

    birdCollision(*t.game, kStrikeBodyName, "ground", 500, 0);
    // The thump cuts the clock from about 6.1 to 4, so the pigs are cleared sooner than without
    // one.
    EXPECT_EQ(*p.warden.wardenTimer, 4);
    EXPECT_EQ(p.warden.cameraShake, 100);
    ASSERT_EQ(t.physics.impulsesOn("Pig_1").size(), 1u);
    EXPECT_EQ(t.physics.impulsesOn("Pig_1")[0].y, -30);
    // The pig is left a trace of strength and no defence, so the thump does not finish it
    // outright. The bait's strength is exactly 0, and the removal step takes it out.
    EXPECT_EQ(t.object("Pig_1").strength, 0.0001);
    EXPECT_EQ(t.object("Pig_1").defence, 0);
    EXPECT_EQ(t.object("BaitSardine_1").strength, 0);

    // The bait goes at the removal step; the strike still knows where it was.
    removeBlocks(*t.game);
    EXPECT_FALSE(t.exists("BaitSardine_1"));
    // A joint that went with its body is not destroyed again.
    removeWorldObject(*t.game, "Wood_3");
    // The joints are broken by the frame after the thump, not by the contact itself, so what is
    // removed in between changes which joints are left to destroy.
    t.frame(1.0 / 60);
    EXPECT_EQ(t.physics.destroyedJoints, std::vector<std::string>{"Wood_1Wood_2"});
    EXPECT_TRUE(p.objects.joints.empty());
    EXPECT_FALSE(p.warden.destroyJoints);
    // The flag has been cleared, so a second frame must not destroy anything again; the count
    // stays at 1.
    t.frame(1.0 / 60);
    EXPECT_EQ(t.physics.destroyedJoints.size(), 1u);

    // After the thump the body flies the dive mirrored upward, spinning.
    const Vec2 v = t.physics.velocities.at(kStrikeBodyName);
    // The dive went right and down; now x keeps its sign while y turns negative, which is up. The
    // spin of 4 pi is two full turns.
    EXPECT_LT(v.y, 0);
    EXPECT_GT(v.x, 0);
    EXPECT_NEAR(t.physics.spins.at(kStrikeBodyName), 4 * std::numbers::pi, 1e-12);
    // Once out of the level limits it leaves the level, and the clock ends the strike as usual.
    t.object(kStrikeBodyName).x = p.cameraRig.levelLimitMaxX + 1;
    t.frame(1.0 / 60);
    EXPECT_FALSE(t.exists(kStrikeBodyName));
    EXPECT_FALSE(p.cast.birds.count(kStrikeBodyName));
    EXPECT_FALSE(p.shot.flyingBird);
}

TEST(WardenStrike, ABodyThatHasNotThumpedStaysOutsideTheLimits) {
    StrikeLevel t;
    PlayState& p = t.game->play;
    launchWardenBait(*t.game, 0, 0);
    t.baitLandsAt(10, -1);
    p.warden.wardenTimer = 6.1;
    t.frame(0.01);
    // The same position outside the limits removes a body that has thumped, as the test above
    // shows. Before the thump it must stay, or a strike that strays past the edge would lose its
    // body on the way in.
    t.object(kStrikeBodyName).x = p.cameraRig.levelLimitMinX - 1;
    t.frame(0.01);
    EXPECT_TRUE(t.exists(kStrikeBodyName));
}

TEST(WardenStrike, AFrozenBaitLeavesAndTheAimStaysWhereItWas) {
    StrikeLevel t;
    PlayState& p = t.game->play;
    launchWardenBait(*t.game, 0, 0);
    t.baitLandsAt(10, -1);
    p.warden.wardenTimer = 6.1;
    t.frame(0.01);
    ASSERT_TRUE(t.exists(kStrikeBodyName));
    // The bait named first: it freezes and leaves at the next object step.
    birdCollision(*t.game, "BaitSardine_1", kStrikeBodyName, 100, 0);
    // The bait is moved after the contact, from 10 to 11. An aim of 11 shows that the frame which
    // removes it still notes its last position first.
    t.object("BaitSardine_1").x = 11;
    t.frame(0.01);
    EXPECT_FALSE(t.exists("BaitSardine_1"));
    ASSERT_TRUE(p.warden.wardenAim);
    EXPECT_EQ(p.warden.wardenAim->x, 11);
}

TEST(WardenStrike, ABaitGoneBeforeTheBodyCameAimsItWhereTheBaitWasLast) {
    StrikeLevel t;
    PlayState& p = t.game->play;
    launchWardenBait(*t.game, 0, 0);
    t.baitLandsAt(20, -2);
    // This one frame with the bait present is needed: it records where the bait is. Without it
    // there would be no aim and no body, the case NoStaleAimFromAnEarlierStrike covers.
    t.frame(0.1);
    // Broken by contact damage before the body came.
    t.object("BaitSardine_1").strength = 0;
    removeBlocks(*t.game);
    ASSERT_FALSE(t.exists("BaitSardine_1"));
    int frames = 0;
    // The limit of 400 frames, about 6.7 s, is well past the arrival at 2.5 s and keeps the loop
    // from hanging if the body never comes.
    while (!t.exists(kStrikeBodyName) && frames++ < 400) {
        t.frame(1.0 / 60);
    }
    ASSERT_TRUE(t.exists(kStrikeBodyName));
    EXPECT_LT(*p.warden.wardenTimer, kStrikeBodyArrives);
    // With value_or a missing target fails the comparison instead of reading an empty optional; 0
    // is not an expected value for either coordinate.
    EXPECT_EQ(t.object(kStrikeBodyName).state.targetX.value_or(0), 20);
    EXPECT_EQ(t.object(kStrikeBodyName).state.targetY.value_or(0), -2);
}

// A level load forgets an earlier level's strike with every per-level part (level_reset_test).
TEST(WardenStrike, NoStaleAimFromAnEarlierStrike) {
    StrikeLevel t;
    PlayState& p = t.game->play;
    // Leftovers of an earlier strike are planted by hand; a launch has to clear both, or the new
    // body would dive at (99, -9).
    p.warden.wardenAim = Vec2{99, -9};
    p.warden.destroyJoints = true;
    launchWardenBait(*t.game, 0, 0);
    EXPECT_FALSE(p.warden.destroyJoints);
    EXPECT_FALSE(p.warden.wardenAim);
    // A bait gone without ever being seen by a frame: no body, the clock alone clears the pigs.
    t.baitLandsAt(20, -2);
    // The bait goes before any frame has run, so no position was ever noted. The 9 s below outlast
    // the clock, which still has to clear the pigs without a body.
    removeWorldObject(*t.game, "BaitSardine_1");
    for (int frame = 0; frame < 60 * 9; ++frame) {
        t.frame(1.0 / 60);
        ASSERT_FALSE(t.exists(kStrikeBodyName));
    }
    EXPECT_EQ(t.object("Pig_1").strength, 0);
}

TEST(WardenStrike, ALevelLoadTakesTheBodyOutThroughTheRemovalPath) {
    StrikeLevel t;
    PlayState& p = t.game->play;
    createSkyWarden(*t.game, 10, 0);
    ASSERT_TRUE(p.cast.birds.count(kStrikeBodyName));
    // The camera is made to follow the body, so the test also sees that no reference to its name
    // is left behind when it goes.
    p.camera.cameraTargetObject = kStrikeBodyName;
    resetSkyWardenForLevelLoad(*t.game);
    EXPECT_FALSE(t.exists(kStrikeBodyName));
    EXPECT_FALSE(p.cast.birds.count(kStrikeBodyName));
    EXPECT_FALSE(p.camera.cameraTargetObject);
    // Physics must be told of the removal exactly once, and of no other object.
    EXPECT_EQ(t.physics.removed, std::vector<std::string>{kStrikeBodyName});
}

TEST(WardenStrike, TwoStrikesInARowBothPlayTheirArrivalSounds) {
    for (bool fromPause : {true, false}) {
        StrikeLevel t;
        for (int strike = 0; strike < 2; ++strike) {
            // These three lines stand in for what happens between two attempts: the strike state,
            // the clock and the old bait have to be gone before the next launch.
            resetSkyWardenForLevelLoad(*t.game);
            t.game->play.warden.wardenTimer.reset();
            removeWorldObject(*t.game, "BaitSardine_1");
            if (fromPause) {
                launchWardenBaitFromPauseMenu(*t.game, 0, 0);
            } else {
                launchWardenBait(*t.game, 0, 0);
            }
            t.baitLandsAt(10, -1);
            // 90 frames are 1.5 s, past the sounds at 1.0 s but short of the body at 2.5 s. Each
            // strike therefore adds one yell and one flight sound, and two are expected for each
            // route.
            for (int frame = 0; frame < 90; ++frame) {
                t.frame(1.0 / 60);
            }
        }
        EXPECT_EQ(t.playsOf("sky_warden_yell"), 2);
        EXPECT_EQ(t.playsOf("sky_warden_fly"), 2);
    }
}

TEST(WardenStrike, CreatingTheBodyRestartsAnEndCountdown) {
    StrikeLevel t;
    // Both timers start at values of a countdown under way, so the expected 0 and -200 can only
    // come from creating the body.
    t.game->play.levelEnd.levelCompleteTimer = 0.7;
    t.game->play.levelEnd.levelFailedTimer = 3;
    createSkyWarden(*t.game, 10, 0);
    EXPECT_EQ(t.game->play.levelEnd.levelCompleteTimer, 0);
    EXPECT_EQ(t.game->play.levelEnd.levelFailedTimer, -200);
}

TEST(WardenStrike, ShakeFadesBelowOnePixelInAboutTwoSeconds) {
    StrikeLevel t;
    PlayState& p = t.game->play;
    // The clock is set to 4, the value a thump leaves, and the shake to the 100 a thump gives it.
    p.warden.wardenTimer = 4;
    p.warden.cameraShake = 100;
    int frames = 0;
    // The shake has to fall to a hundredth of its start in more than 120 and fewer than 138
    // frames. The limit of 1000 ends the loop if it does not fade at all.
    while (*p.warden.cameraShake >= 1 && frames < 1000) {
        updateStrikeSequence(*t.game, 1.0 / 60);
        ++frames;
    }
    EXPECT_GT(frames / 60.0, 2.0);
    EXPECT_LT(frames / 60.0, 2.3);
}

TEST(WardenStrike, TheBaitSpinsUpInFlightUntilItsFirstContact) {
    StrikeLevel t;
    launchWardenBait(*t.game, 0, 0);
    WorldObject& bait = t.object("BaitSardine_1");
    // The spin applies to a bait in flight, so the test marks it as shot without using the
    // slingshot.
    bait.state.shot = true;
    for (int frame = 0; frame < 60; ++frame) {
        spinWardenBait(*t.game, 1.0 / 60);
    }
    // The spin grows by 10 for each second of flight: 10 after one second. Two more would make 30,
    // but it is held at 20.
    EXPECT_NEAR(t.physics.spins.at("BaitSardine_1"), 10, 1e-9);
    for (int frame = 0; frame < 120; ++frame) {
        spinWardenBait(*t.game, 1.0 / 60);
    }
    EXPECT_EQ(t.physics.spins.at("BaitSardine_1"), 20);
    bait.state.hasCollided = true;
    // The recorded spins are emptied first, so an empty map afterwards shows that no spin is set
    // after the contact, not even an unchanged one.
    t.physics.spins.clear();
    spinWardenBait(*t.game, 1.0 / 60);
    EXPECT_TRUE(t.physics.spins.empty());
}

TEST(WardenStrike, DarknessFadesByPointFourASecondWithinItsRange) {
    StrikeLevel t;
    PlayState& p = t.game->play;
    p.session.wardenDarkness = 0.5;
    updateWardenClock(*t.game, 0.5);
    // Half a second at 0.4 a second takes 0.2 from 0.5. The next step of 2 s would take 0.8 from
    // the 0.3 left, so it stops at 0 rather than going below.
    EXPECT_DOUBLE_EQ(*p.session.wardenDarkness, 0.3);
    updateWardenClock(*t.game, 2);
    EXPECT_EQ(*p.session.wardenDarkness, 0);
    p.session.wardenDarkness = 0.9;
    // A step of zero time fades nothing, so the change from 0.9 to 0.5 is the upper limit alone.
    // No strike clock is set in this test: the darkness is kept in range without one.
    updateWardenClock(*t.game, 0);
    EXPECT_EQ(*p.session.wardenDarkness, 0.5);
}

} // namespace
} // namespace nf
