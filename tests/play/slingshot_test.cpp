// The slingshot and the bird queue: the pick radius, the pull limits and the launch impulse, the
// hop into the seat and the call of the next bird a second after a launch, the band's spring,
// the trails, the removal of resting birds, and the pulls and levels that would break it (no
// direction, a release far off the screen, no bird 1).
#include "play/slingshot.h"

#include "play/level_camera.h"
#include "support/level_games.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace nf {
namespace {

using testing::LevelPlayGame;

constexpr double kPi = std::numbers::pi;
// Physics units, 20 world units each, with y growing downwards: a point below the seat has the
// larger y, and a launch upwards has a negative y impulse.
const Vec2 kSeat{0, -3};

// Bird_1 seated and ready, a view at scale 0.5 whose top-left is world (-200, -200).
struct Seated {
    // Writes by hand the state that a finished hop leaves behind, so that a test can start at the
    // press. The view has to be filled in before pointAt, which converts through it.
    explicit Seated(int width = 480) : t(GameData{}, width, 320) {
        PlayState& p = t.play();
        p.band.levelStartPosition = kSeat;
        p.view.worldScale = 0.5;
        p.view.screen.left = -200;
        p.view.screen.top = -200;
        t.addBird("Bird_1", kSeat.x - 0.1, kSeat.y - 0.1, 1);
        t.addBird("Bird_2", -2, -0.5, 2);
        p.queue.currentBirdIndex = 1;
        p.queue.currentBirdName = "Bird_1";
        p.queue.birdReady = true;
        p.band.rubberBandPos = {kSeat.x - 0.1, kSeat.y - 0.1};
    }

    // The pointer at a physics point, as the level frame converts it; the touch is down.
    void pointAt(Vec2 physics) {
        // The position goes two ways, into cursorPhysics and as a touch into the input, both
        // through the same view. A test that changes the zoom has to do so before it calls this.
        PlayState& p = t.play();
        p.pointer.cursorPhysics = physics;
        const Vec2 screen = physicsToScreenTransform(p.view, physics.x, physics.y);
        t.input->apply(LevelPlayGame::down(screen.x, screen.y));
        t.input->apply(LevelPlayGame::move(screen.x, screen.y));
    }

    // Press on the seated bird, pull to `pointer`, release there.
    void pullAndRelease(Vec2 pointer) {
        // The steps follow the order of a drag: press, pick, move, pull the band, launch. Without
        // the pull step the launch fires nothing, as a case further down shows.
        pointAt({kSeat.x - 0.1, kSeat.y - 0.1});
        t.play().pointer.draggingStartPosPhysics = t.play().pointer.cursorPhysics;
        pickSeatedBird(t.g());
        // ASSERT_TRUE returns from this helper only, not from the test that called it, which is
        // why callers that expect a shot assert launched themselves.
        ASSERT_TRUE(t.play().sling.selectedBird);
        pointAt(pointer);
        pullBand(t.g());
        launched = launchSelectedBird(t.g());
    }

    LevelPlayGame t;
    bool launched = false;
};

// The radius is 44 pixels on a 480 wide screen and grows with the width: on 960 it is 88, so 87
// picks and 89 does not. The zoom must not change it.
TEST(SlingshotPick, TheBirdIsPickedWithinFortyFourReferencePixelsAtAnyZoom) {
    struct Case {
        int screenWidth;
        double scale;
        double pixels;
        bool picked;
    };
    const Case cases[] = {
        {480, 0.5, 43, true},   {480, 0.5, 45, false}, {480, 0.25, 43, true},
        {480, 0.25, 45, false}, {960, 0.5, 87, true},  {960, 0.5, 89, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.screenWidth) + " wide, scale " + std::to_string(c.scale) + ", " +
                     std::to_string(c.pixels) + " px");
        Seated s(c.screenWidth);
        s.t.play().view.worldScale = c.scale;
        const WorldObject& bird = s.t.object("Bird_1");
        // Turns screen pixels into physics units, at 20 * scale pixels each: 43 pixels are 4.3
        // units at scale 0.5 and 8.6 at 0.25. The press is level with the bird, so the whole
        // distance lies along x.
        s.pointAt({bird.x + c.pixels / (20 * c.scale), bird.y});
        pickSeatedBird(s.t.g());
        EXPECT_EQ(s.t.play().sling.selectedBird.has_value(), c.picked);
    }
}

TEST(SlingshotPull, TheBandIsLimitedAndTheLaunchPowerFollowsItsLength) {
    const double mass = 2;
    // The impulse of a full pull is 46.25 * 2 = 92.5. A shorter band gives length / 5.4 of it, so
    // 2.7 gives 46.25 and 1.35 gives 23.125.
    const double full = 46.25 * mass;
    struct Case {
        const char* what;
        Vec2 pointer;
        Vec2 bandEnd;
        Vec2 impulse;
    };
    // The impulse points from the band's end to the seat. Straight below, at angle -pi/2, the band
    // is cut to 1.35 although the pointer is 3 away. At -1.9 the pointer is 0.97 right of and 2.84
    // below the seat, the full 3 is kept, and the bird goes up and to the left with 3 / 5.4 of
    // 92.5, about 51.4.
    const Case cases[] = {
        {"flat pull of 2.7: half power", {kSeat.x - 2.7, kSeat.y}, {kSeat.x - 2.7, kSeat.y}, {full / 2, 0}},
        {"beyond the limit: held at 5.4, full power",
         {kSeat.x - 9, kSeat.y},
         {kSeat.x - 5.4, kSeat.y},
         {full, 0}},
        {"straight below: 1.35 below the seat, a quarter of the power straight up",
         {kSeat.x, kSeat.y + 3},
         {kSeat.x, kSeat.y + 1.35},
         {0, -full / 4}},
        {"at -1.9 the band is not shortened",
         {kSeat.x - 3 * std::cos(-1.9), kSeat.y - 3 * std::sin(-1.9)},
         {kSeat.x - 3 * std::cos(-1.9), kSeat.y - 3 * std::sin(-1.9)},
         {full * 3 / 5.4 * std::cos(-1.9), full * 3 / 5.4 * std::sin(-1.9)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Seated s;
        s.pointAt({kSeat.x - 0.1, kSeat.y - 0.1});
        pickSeatedBird(s.t.g());
        s.pointAt(c.pointer);
        pullBand(s.t.g());
        const PlayState& p = s.t.play();
        EXPECT_NEAR(p.band.rubberBandPos.x, c.bandEnd.x, 1e-9);
        EXPECT_NEAR(p.band.rubberBandPos.y, c.bandEnd.y, 1e-9);
        ASSERT_TRUE(launchSelectedBird(s.t.g()));
        ASSERT_EQ(s.t.physics->impulses.size(), 1u);
        const auto& impulse = s.t.physics->impulses[0];
        EXPECT_EQ(impulse.name, "Bird_1");
        EXPECT_NEAR(impulse.x, c.impulse.x, 1e-9);
        EXPECT_NEAR(impulse.y, c.impulse.y, 1e-9);
        // Applied at the bird, which was put at the band's end.
        EXPECT_NEAR(impulse.px, c.bandEnd.x, 1e-9);
        EXPECT_NEAR(s.t.object("Bird_1").x, c.bandEnd.x, 1e-9);
    }
}

TEST(SlingshotLaunch, HandsTheCameraTheBirdAndEndsTheTurn) {
    Seated s;
    s.pullAndRelease({kSeat.x - 4, kSeat.y + 1});
    ASSERT_TRUE(s.launched);
    const PlayState& p = s.t.play();
    EXPECT_EQ(p.shot.flyingBird, "Bird_1");
    EXPECT_EQ(p.camera.cameraTargetObject, "Bird_1");
    EXPECT_EQ(p.cameraRig.cameraFunction, &doItAllCamera);
    EXPECT_EQ(p.cameraRig.cameraAnimationSliderTarget, 1);
    // Expected true while Bird_2 is still waiting; after the last bird's launch the queue test
    // expects false.
    EXPECT_TRUE(p.camera.allowResetToBirdCamera);
    EXPECT_TRUE(s.t.physics->strict);
    EXPECT_TRUE(p.shot.birdFired);
    EXPECT_FALSE(p.queue.birdReady);
    EXPECT_FALSE(p.queue.currentBirdName);
    EXPECT_FALSE(p.sling.selectedBird);
    EXPECT_TRUE(p.shot.birdSpecialtyAvailable);
    EXPECT_EQ(p.queue.birdsShot, 1);
    // The second that animateBirdToSlingShot counts down before it calls the next bird.
    EXPECT_EQ(p.queue.nextBirdTimer, 1);
    EXPECT_TRUE(s.t.object("Bird_1").state.shot);
}

TEST(SlingshotMends, APullWithoutDirectionLaunchesNothingAndAFarReleaseStaysFinite) {
    {
        SCOPED_TRACE("released on the seat itself");
        Seated s;
        // Pointer and seat coincide, so the band has length zero and gives no direction. The
        // launch has to be refused, and no NaN may stay in the band, as it would spread to
        // whatever is worked out from it.
        s.pullAndRelease(kSeat);
        EXPECT_FALSE(s.launched);
        EXPECT_TRUE(s.t.physics->impulses.empty());
        const PlayState& p = s.t.play();
        EXPECT_TRUE(p.queue.birdReady);
        EXPECT_EQ(p.queue.currentBirdName, "Bird_1");
        EXPECT_FALSE(p.sling.selectedBird);
        EXPECT_FALSE(p.shot.birdFired);
        EXPECT_TRUE(std::isfinite(p.band.rubberBandPos.x) && std::isfinite(p.band.rubberBandPos.y));
        EXPECT_TRUE(std::isfinite(p.band.rubberBandLength));
    }
    {
        SCOPED_TRACE("released in the frame of the press, before any pull step");
        Seated s;
        s.pointAt({kSeat.x - 0.1, kSeat.y - 0.1});
        s.t.play().pointer.draggingStartPosPhysics = s.t.play().pointer.cursorPhysics;
        pickSeatedBird(s.t.g());
        EXPECT_FALSE(launchSelectedBird(s.t.g()));
        EXPECT_TRUE(s.t.physics->impulses.empty());
        EXPECT_TRUE(s.t.play().queue.birdReady);
    }
    {
        SCOPED_TRACE("released far outside the screen");
        Seated s;
        // Far to the left and below, so the shot goes right and up. However far the pointer is,
        // the band stops at 5.4 and the impulse at 92.5, measured with hypot along its own
        // direction.
        s.pullAndRelease({-50000, 30000});
        ASSERT_TRUE(s.launched);
        const auto& impulse = s.t.physics->impulses.at(0);
        EXPECT_NEAR(std::hypot(impulse.x, impulse.y), 46.25 * 2, 1e-6);
        EXPECT_GT(impulse.x, 0);
        EXPECT_LT(impulse.y, 0);
        EXPECT_NEAR(s.t.play().band.rubberBandLength, 5.4, 1e-9);
    }
}

TEST(SlingshotQueue, ABirdHopsIntoTheSeatInOneSecondAlongItsArc) {
    LevelPlayGame t;
    PlayState& p = t.play();
    p.band.levelStartPosition = kSeat;
    t.addBird("Bird_1", -2, kSeat.y + 2, 1);
    p.queue.currentBirdIndex = 0;
    p.queue.fillInNextBird = true;
    int frames = 0;
    // Exactly 40 steps catch the bird in mid-hop: it starts 2 below the seat, is 0.66 above it now
    // and then comes down into it. x runs evenly with time, from -2 to -2 * (1 - 2/3), about
    // -0.667.
    for (; frames < 40; ++frames) {
        animateBirdToSlingShot(t.g(), 1.0 / 60);
    }
    // Two thirds of a second in: 0.66 above the seat.
    EXPECT_NEAR(t.object("Bird_1").y, kSeat.y - 0.66, 1e-6);
    EXPECT_NEAR(t.object("Bird_1").x, -2 * (1 - 40.0 / 60), 1e-9);
    // The limit of 70 ends the loop if the bird never becomes ready. A hop lasts 60 frames, but 60
    // additions of 1/60 may fall just short of 1 through rounding, so 61 is accepted as well.
    while (!p.queue.birdReady && frames < 70) {
        animateBirdToSlingShot(t.g(), 1.0 / 60);
        ++frames;
    }
    EXPECT_GE(frames, 60);
    EXPECT_LE(frames, 61);
    EXPECT_EQ(p.queue.currentBirdName, "Bird_1");
    EXPECT_EQ(p.queue.currentBirdIndex, 1);
    EXPECT_FALSE(p.queue.fillInNextBird);
    EXPECT_NEAR(t.object("Bird_1").x, kSeat.x - 0.1, 1e-12);
    EXPECT_NEAR(t.object("Bird_1").y, kSeat.y - 0.1, 1e-12);
    EXPECT_EQ(t.object("Bird_1").angle, 0);
    EXPECT_NEAR(p.band.rubberBandAngle, -kPi / 4, 1e-12);
    EXPECT_EQ(t.physics->parameter("Bird_1", 2), 1);
    EXPECT_EQ(t.audio().playsOf("bird_next_military"), 1);
}

TEST(SlingshotQueue, TheNextBirdIsCalledOneSecondAfterALaunchAndNoneAfterTheLast) {
    Seated s;
    PlayState& p = s.t.play();
    s.pullAndRelease({kSeat.x - 3, kSeat.y});
    ASSERT_TRUE(s.launched);
    // 59 frames are just under the second, so no bird may be called yet. The two steps after the
    // check take the time past 1 even if rounding leaves the 60th short.
    for (int i = 0; i < 59; ++i) {
        animateBirdToSlingShot(s.t.g(), 1.0 / 60);
    }
    EXPECT_FALSE(p.queue.birdToSlingshotBirdName);
    animateBirdToSlingShot(s.t.g(), 1.0 / 60);
    animateBirdToSlingShot(s.t.g(), 1.0 / 60);
    EXPECT_EQ(p.queue.birdToSlingshotBirdName, "Bird_2");
    EXPECT_FALSE(p.shot.birdFired);
    for (int i = 0; i < 61 && !p.queue.birdReady; ++i) {
        animateBirdToSlingShot(s.t.g(), 1.0 / 60);
    }
    ASSERT_EQ(p.queue.currentBirdName, "Bird_2");
    // The last bird: its timer calls nothing, and the camera no longer comes back by itself.
    s.pullAndRelease({kSeat.x - 3, kSeat.y});
    ASSERT_TRUE(s.launched);
    for (int i = 0; i < 120; ++i) {
        animateBirdToSlingShot(s.t.g(), 1.0 / 60);
    }
    EXPECT_FALSE(p.queue.birdToSlingshotBirdName);
    EXPECT_FALSE(p.queue.fillInNextBird);
    EXPECT_FALSE(p.camera.allowResetToBirdCamera);
    EXPECT_TRUE(p.shot.birdFired);
}

TEST(SlingshotMends, ALevelWithoutBirdOneSeatsItsLowestNumberAndALevelWithoutBirdsSeatsNone) {
    LevelPlayGame t;
    PlayState& p = t.play();
    p.band.levelStartPosition = kSeat;
    t.addBird("Bird_3", -4, -0.5, 3);
    t.addBird("Bird_2", -2, -0.5, 2);
    p.queue.currentBirdIndex = 0;
    p.queue.fillInNextBird = true;
    for (int i = 0; i < 70; ++i) {
        animateBirdToSlingShot(t.g(), 1.0 / 60);
    }
    EXPECT_EQ(p.queue.currentBirdName, "Bird_2");
    EXPECT_EQ(p.queue.currentBirdIndex, 2);
    // With 1, getNextBird finds none although birds 2 and 3 exist: it does not move on to a higher
    // number.
    EXPECT_EQ(nextBirdInQueue(t.g(), 3), "Bird_3");
    EXPECT_FALSE(getNextBird(t.g(), 1));

    LevelPlayGame empty;
    empty.play().queue.currentBirdIndex = 0;
    empty.play().queue.fillInNextBird = true;
    animateBirdToSlingShot(empty.g(), 1.0 / 60);
    EXPECT_FALSE(empty.play().queue.fillInNextBird);
    EXPECT_FALSE(empty.play().queue.birdReady);
    EXPECT_FALSE(empty.play().queue.currentBirdName);
}

TEST(SlingshotQueue, TheNextBirdSoundIsQuieterTheFurtherTheViewIsFromTheSlingshot) {
    LevelPlayGame t;
    t.setCameras(
        "birdCameraData = { version = \"0.02\", iphone = { px = 0, py = -200, sx = 0.5, sy = 0.5, "
        "screenWidth = 480, screenHeight = 320, }, }",
        "castleCameraData = { version = \"0.02\", iphone = { px = 1000, py = -200, sx = 0.5, sy = 0.5, "
        "screenWidth = 480, screenHeight = 320, }, }");
    initCameras(t.g());
    struct Case {
        double viewX;
        double volume;
    };
    // The volume falls evenly over the 1000 units between the two cameras, as 1 - viewX / 1000,
    // but not under 0.25: 375 gives 0.625, 750 gives 0.25, and 1000 stays at 0.25 instead of
    // reaching 0.
    for (const Case& c : {Case{0, 1}, Case{375, 0.625}, Case{750, 0.25}, Case{1000, 0.25}}) {
        t.play().view.screen = {c.viewX, -200, 0, 0, 0, 0};
        EXPECT_NEAR(nextBirdVolume(t.g()), c.volume, 1e-12) << c.viewX;
    }
}

TEST(SlingshotBand, TheFirstSpringStepFromAFullPullIsTheSameWhateverTheFrameTime) {
    for (double dt : {0.01, 0.05}) {
        Seated s;
        PlayState& p = s.t.play();
        p.band.rubberBandPos = {kSeat.x - 5.4, kSeat.y};
        p.band.rubberBandSpeed = 0;
        p.shot.birdFired = true;
        springBandBack(s.t.g(), dt);
        // The speed after the first step does not depend on dt, only the distance moved does:
        // 20.25 * 0.01 = 0.2025 and 20.25 * 0.05 = 1.0125. Positive is towards the seat, which
        // lies to the right of the pulled band.
        EXPECT_NEAR(p.band.rubberBandSpeed, 20.25, 1e-9) << dt;
        EXPECT_NEAR(p.band.rubberBandPos.x, kSeat.x - 5.4 + 20.25 * dt, 1e-9);
    }
    // Left alone the band settles on the seat.
    Seated s;
    PlayState& p = s.t.play();
    p.band.rubberBandPos = {kSeat.x - 5.4, kSeat.y};
    p.shot.birdFired = true;
    for (int i = 0; i < 600; ++i) {
        springBandBack(s.t.g(), 1.0 / 60);
    }
    EXPECT_LT(p.band.rubberBandLength, 0.05);
}

TEST(SlingshotTrails, APointEveryTwentyWorldUnitsAndANewSetOnceTheShotStopsRecording) {
    Seated s;
    PlayState& p = s.t.play();
    s.pullAndRelease({kSeat.x - 3, kSeat.y});
    ASSERT_TRUE(s.launched);
    WorldObject& bird = s.t.object("Bird_1");
    const double startX = bird.x;
    // The distance from the last point goes 0, 10, 20, 30, and exactly 20 is not yet enough:
    // points fall on frames 0, 3 and 6, at 0, 30 and 60 world units. Hence the 1.5 physics units
    // between the points expected below.
    for (int frame = 0; frame < 7; ++frame) {
        recordShotTrails(s.t.g());
        bird.x += 0.5; // 10 world units
    }
    ASSERT_EQ(s.t.scene->trails.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(s.t.scene->trails[i].trail, 1);
        EXPECT_NEAR(s.t.scene->trails[i].x, (startX + 1.5 * i) * 20, 1e-9);
    }
    EXPECT_EQ(p.trails.birdTrajectory[0].size(), 3u);
    EXPECT_EQ(s.t.scene->newSets, 0);
    bird.state.recordTrajectory = false;
    // Called twice on purpose: the first call after recording stops opens one new set, the second
    // must not open another or add points.
    recordShotTrails(s.t.g());
    recordShotTrails(s.t.g());
    EXPECT_EQ(s.t.scene->newSets, 1);
    EXPECT_EQ(s.t.scene->trails.size(), 3u);
}

TEST(SlingshotRest, AShotBirdAtRestLeavesAfterASecondOnceTheCameraLetsGo) {
    Seated s;
    PlayState& p = s.t.play();
    s.pullAndRelease({kSeat.x - 3, kSeat.y});
    ASSERT_TRUE(s.launched);
    WorldObject& bird = s.t.object("Bird_1");
    bird.xVel = bird.yVel = 0;
    for (int i = 0; i < 70; ++i) {
        removeRestingBirds(s.t.g(), 1.0 / 60);
    }
    // Still followed: it waits.
    EXPECT_TRUE(p.objects.world.count("Bird_1"));
    p.camera.cameraTargetObject.reset();
    // One faster frame loads the timer again.
    s.t.object("Bird_1").xVel = 1;
    removeRestingBirds(s.t.g(), 1.0 / 60);
    s.t.object("Bird_1").xVel = 0;
    // The faster frame above started the second afresh, so 59 frames of rest are not enough; three
    // more cover the last frame and any rounding.
    for (int i = 0; i < 59; ++i) {
        removeRestingBirds(s.t.g(), 1.0 / 60);
    }
    EXPECT_TRUE(p.objects.world.count("Bird_1"));
    for (int i = 0; i < 3; ++i) {
        removeRestingBirds(s.t.g(), 1.0 / 60);
    }
    // The bird leaves both tables, world and cast, and is no longer the flying bird. The reference
    // taken above belongs to the removed object, so it must not be read from here on.
    EXPECT_FALSE(p.objects.world.count("Bird_1"));
    EXPECT_FALSE(p.cast.birds.count("Bird_1"));
    EXPECT_FALSE(p.shot.flyingBird);
    EXPECT_EQ(s.t.audio().playsOf("bird_destroyed"), 1);
}

} // namespace
} // namespace nf
