// The level camera: fitting the presets to the screen and the limits they give (LevelGE_1's and
// LevelP5_518's numbers), presets completed for a device model that has none, the opening and
// the sweep, the easing (a long frame never swings past its goal), the follow mode, the return
// at level end, the gestures, and the presets that would divide by zero.
#include "play/level_camera.h"
#include "play/slingshot.h"

#include "support/level_games.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

namespace nf {
namespace {

using testing::LevelPlayGame;

// Ten significant digits keep more of a value than the tolerances of these tests need, and fit
// easily in the buffer.
std::string number(double v) {
    char text[40];
    std::snprintf(text, sizeof text, "%.10g", v);
    return text;
}

// Builds the text of a camera table with one entry for the model, using one scale for both axes.
// The size text goes in as it stands, so it must be empty or end in a comma; when it is empty, the
// entry simply has no stored screen size.
std::string preset(const std::string& table, double px, double py, double sx, const std::string& size,
                   const std::string& model = "iphone") {
    const std::string s = number(sx);
    return table + " = { version = \"0.02\", " + model + " = { px = " + number(px) + ", py = " + number(py) +
           ", sx = " + s + ", sy = " + s + ", " + size + " }, }";
}

const std::string kAuthored1680 = "screenWidth = 1680, screenHeight = 1024,";
const std::string kAuthored480 = "screenWidth = 480, screenHeight = 320,";

// The first Halloween level's presets, stored at 480 by 320.
void useFirstLevelPresets(LevelPlayGame& t) {
    // The views lie 840 - 386.5 = 453.5 apart, which later tests expect as the speed of the sweep.
    // The structure's scale is the larger of the two, so a first start takes 0.55 as its zoom.
    t.setCameras(preset("birdCameraData", 386.5, -330, 0.409257, kAuthored480),
                 preset("castleCameraData", 840, -231, 0.55, kAuthored480));
}

TEST(CameraSetUp, LevelGE1FitsItsPresetsAndDerivesTheLimits) {
    LevelPlayGame t;
    // Stored scales chosen so that the fit gives LevelGE_1's fitted scales.
    t.setCameras(preset("birdCameraData", -1929.66, -251.34, 0.396011 * 1680 / 480, kAuthored1680),
                 preset("castleCameraData", 1248.23, -537.152, 0.223753 * 1680 / 480, kAuthored1680));
    initCameras(t.g());
    const CameraPreset bird = birdPreset(t.g());
    const CameraPreset castle = castlePreset(t.g());
    EXPECT_NEAR(bird.sx, 0.396011, 1e-6);
    EXPECT_NEAR(castle.sx, 0.223753, 1e-6);
    EXPECT_NEAR(bird.px, -1929.66, 1e-9);
    EXPECT_NEAR(castle.py, -537.152, 1e-9);
    // An edge is the centre plus or minus half the screen at the preset's scale: -1929.66 - 240 /
    // 0.396011 = -2535.70.
    EXPECT_NEAR(bird.left, -2535.70, 0.01);
    EXPECT_NEAR(castle.right, 2320.84, 0.01);
    const PlayState& p = t.play();
    // The limits lie a fifth of the screen's width, 96, beyond the slingshot view's left edge and
    // the structure view's right edge: -2535.70 - 96 = -2631.70 and 2320.84 + 96 = 2416.84.
    EXPECT_NEAR(p.cameraRig.leftLimit, -2631.70, 0.01);
    EXPECT_NEAR(p.cameraRig.rightLimit, 2416.84, 0.01);
    // At the smallest scale the screen just spans the two limits: 480 / (2416.84 + 2631.70) =
    // 0.0950769. The ground limit is a fifth of the screen's height at that scale, 64 / 0.0950769
    // = 673.14.
    EXPECT_NEAR(p.cameraRig.minWorldScale, 0.0950769, 1e-7);
    EXPECT_NEAR(p.cameraRig.groundLimit, 673.14, 0.01);
    ASSERT_TRUE(p.cameraRig.currentZoomedScale);
    EXPECT_NEAR(*p.cameraRig.currentZoomedScale, 0.396011, 1e-6);
    // Presets now carry the device's screen, so a second set-up changes nothing.
    initCameras(t.g());
    // A second fit on top of the first would shrink the scale to about 0.113.
    EXPECT_NEAR(birdPreset(t.g()).sx, 0.396011, 1e-6);
    EXPECT_NEAR(t.play().cameraRig.leftLimit, -2631.70, 0.01);
    // The opening starts on the structure view.
    EXPECT_EQ(p.cameraRig.cameraFunction, &levelStartCamera);
    EXPECT_NEAR(p.view.worldScale, 0.223753, 1e-6);
    // The physics world's limits are the camera's widened by three quarters of a screen.
    ASSERT_EQ(t.physics->levelLimits.size(), 4u);
    // Physics units are 20 world units each: -2631.70 / 20 - 18 = -149.585. The order is left,
    // top, right, bottom, and the two vertical limits do not depend on the presets.
    EXPECT_NEAR(t.physics->levelLimits[0], -2631.70 / 20 - 0.75 * 480 / 20, 0.01);
    EXPECT_NEAR(t.physics->levelLimits[2], 2416.84 / 20 + 0.75 * 480 / 20, 0.01);
    EXPECT_EQ(t.physics->levelLimits[1], -10000);
    EXPECT_EQ(t.physics->levelLimits[3], 20);
}

// The presets are kept between frames; whatever way their table changes, the next read sees it.
TEST(CameraSetUp, APresetFollowsEveryChangeToItsTableAndToTheScreen) {
    // A change made to the table after a first read, and the px that the next read must give.
    struct Case {
        const char* what;
        void (*change)(LevelPlayGame& t);
        double px;
    };
    const Case cases[] = {
        {"a field set", [](LevelPlayGame& t) { t.play().objects.birdCameraData["iphone"].set("px", 7); }, 7},
        {"a field assigned",
         [](LevelPlayGame& t) { t.play().objects.birdCameraData["iphone"]["px"] = DataValue(8); }, 8},
        {"a field removed, so the centre's own default",
         [](LevelPlayGame& t) { t.play().objects.birdCameraData["iphone"].erase("px"); }, 0},
        {"the entry replaced",
         [](LevelPlayGame& t) {
             DataValue entry = t.play().objects.birdCameraData["iphone"];
             entry.set("px", 9);
             t.play().objects.birdCameraData.set("iphone", std::move(entry));
         },
         9},
        {"the whole table replaced",
         [](LevelPlayGame& t) {
             t.play().objects.birdCameraData =
                 testing::parseTable(preset("birdCameraData", 11, -50, 0.5, kAuthored480))["birdCameraData"];
         },
         11},
        {"a copy of the table assigned",
         [](LevelPlayGame& t) {
             DataValue copy = t.play().objects.birdCameraData;
             copy["iphone"].set("px", 12);
             t.play().objects.birdCameraData = copy;
         },
         12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LevelPlayGame t;
        t.setCameras(preset("birdCameraData", 100, -50, 0.5, kAuthored480),
                     preset("castleCameraData", 900, -60, 0.4, kAuthored480));
        // This read comes before the change on purpose: it gives the reader a preset to keep, so a
        // stale one would show up in the next read.
        EXPECT_EQ(birdPreset(t.g()).px, 100);
        c.change(t);
        EXPECT_EQ(birdPreset(t.g()).px, c.px);
        EXPECT_EQ(castlePreset(t.g()).px, 900);
    }
    // The edges not stored follow the screen the preset is read for.
    LevelPlayGame t;
    t.setCameras(preset("birdCameraData", 100, -50, 0.5, kAuthored480),
                 preset("castleCameraData", 900, -60, 0.4, kAuthored480));
    // Half of 480 at scale 0.5 is 480 world units, so the edge is at -380; with a screen 960 wide
    // it moves to -860. Reading a preset does not fit its scale to the new width; the scale stays
    // 0.5.
    EXPECT_EQ(birdPreset(t.g()).left, 100 - 480 / 2 / 0.5);
    t.fakes->host.width = 960;
    EXPECT_EQ(birdPreset(t.g()).left, 100 - 960 / 2 / 0.5);
}

TEST(CameraSetUp, APresetIsFittedOnTheSideWhereItIsTighter) {
    // The factor is the smaller of 480 / width and 320 / height. For 1024 by 768 these are 0.469
    // and 0.417, so height decides; for 1680 by 1050 they are 0.286 and 0.305, so width does.
    struct Case {
        const char* what;
        std::string size;
        double stored;
        double fitted;
    };
    const Case cases[] = {
        {"LevelP5_518: wider than the screen, by width", kAuthored1680, 1.44, 1.44 * 480 / 1680},
        {"LevelP5_515: the screen's own size", kAuthored480, 0.409257, 0.409257},
        {"no size: as if 1680 by 1050", "", 1, 480.0 / 1680},
        {"taller than the screen, by height", "screenWidth = 1024, screenHeight = 768,", 1, 320.0 / 768},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LevelPlayGame t;
        t.setCameras(preset("birdCameraData", 0, -200, c.stored, c.size),
                     preset("castleCameraData", 1000, -200, 0.5, kAuthored480));
        initCameras(t.g());
        EXPECT_NEAR(birdPreset(t.g()).sx, c.fitted, 1e-6);
    }
    EXPECT_NEAR(1.44 * 480 / 1680, 0.4114, 1e-4);
}

TEST(CameraSetUp, ADeviceModelWithoutPresetsBorrowsTheIphoneOnesOrTheTablesOwnFields) {
    GameData data;
    data.deviceModel = "ipad";
    {
        SCOPED_TRACE("an iphone entry");
        LevelPlayGame t(data);
        t.setCameras(preset("birdCameraData", 100, -50, 0.5, kAuthored480),
                     preset("castleCameraData", 900, -60, 0.4, kAuthored480));
        initCameras(t.g());
        EXPECT_NEAR(birdPreset(t.g()).px, 100, 1e-9);
        EXPECT_NEAR(birdPreset(t.g()).sx, 0.5, 1e-9);
        EXPECT_NEAR(castlePreset(t.g()).px, 900, 1e-9);
        // The set-up stores the borrowed preset under the model's own name. The const view makes
        // this check a plain read of the table.
        EXPECT_TRUE(std::as_const(t.play().objects.birdCameraData)["ipad"].isTable());
    }
    {
        SCOPED_TRACE("top-level fields");
        LevelPlayGame t(data);
        t.setCameras("birdCameraData = { version = \"0.02\", px = 120, py = -40, sx = 0.6, sy = 0.6, "
                     "screenWidth = 480, screenHeight = 320, }",
                     "castleCameraData = { version = \"0.02\", px = 800, py = -40, sx = 0.45, sy = 0.45, "
                     "screenWidth = 480, screenHeight = 320, }");
        initCameras(t.g());
        EXPECT_NEAR(birdPreset(t.g()).px, 120, 1e-9);
        EXPECT_NEAR(castlePreset(t.g()).sx, 0.45, 1e-9);
    }
    {
        SCOPED_TRACE("no tables at all: the set-up view at scale 1, nothing divides by zero");
        LevelPlayGame t(data);
        t.setCameras("", "");
        initCameras(t.g());
        EXPECT_NEAR(birdPreset(t.g()).sx, 1, 1e-9);
        EXPECT_NEAR(castlePreset(t.g()).sx, 1, 1e-9);
        // With the centre at 0 and scale 1, the edges are half of the 480 wide screen to either
        // side.
        EXPECT_NEAR(birdPreset(t.g()).left, -240, 1e-9);
        EXPECT_NEAR(castlePreset(t.g()).right, 240, 1e-9);
        EXPECT_GT(t.play().cameraRig.minWorldScale, 0);
        EXPECT_LE(t.play().cameraRig.minWorldScale, 1);
        // Five seconds take the camera through the two second hold and into the sweep, here
        // between two views at the same place.
        for (int i = 0; i < 300; ++i) {
            runCameraStep(t.g(), 1.0 / 60);
        }
        EXPECT_TRUE(testing::finiteView(t.g()));
    }
}

TEST(CameraSetUp, ARestartKeepsThePlayersZoomAndAFirstStartTakesTheLargerPresetScale) {
    LevelPlayGame t;
    useFirstLevelPresets(t);
    initCameras(t.g());
    EXPECT_NEAR(*t.play().cameraRig.currentZoomedScale, 0.55, 1e-9);
    // Stands for a zoom the player chose, different from both presets so that its origin is plain.
    // A non-empty restart origin keeps it, and clearing that text makes the next set-up take the
    // larger preset scale again.
    t.play().cameraRig.currentZoomedScale = 0.3;
    t.g().menu.levelRestartedFrom = "pause menu";
    initCameras(t.g());
    EXPECT_NEAR(*t.play().cameraRig.currentZoomedScale, 0.3, 1e-9);
    // The opening then holds the structure view at that zoom.
    levelStartCamera(t.g(), 1.0 / 60);
    EXPECT_NEAR(t.play().view.worldScale, 0.3, 1e-9);
    t.g().menu.levelRestartedFrom.clear();
    initCameras(t.g());
    EXPECT_NEAR(*t.play().cameraRig.currentZoomedScale, 0.55, 1e-9);
}

// Runs the camera step for `seconds` of 60 Hz frames.
void runFor(LevelPlayGame& t, double seconds) {
    // Rounded and not cut off, since a product such as 1.9 * 60 may come out just under a whole
    // number and lose a frame.
    for (int i = 0; i < static_cast<int>(std::lround(seconds * 60)); ++i) {
        runCameraStep(t.g(), 1.0 / 60);
    }
}

TEST(CameraOpening, HoldsTheStructureForTwoSecondsThenSweepsToTheSlingshot) {
    LevelPlayGame t;
    useFirstLevelPresets(t);
    initCameras(t.g());
    runFor(t, 1.9);
    EXPECT_EQ(t.play().cameraRig.cameraFunction, &levelStartCamera);
    EXPECT_NEAR(t.play().view.screen.x, 840, 1e-6);
    EXPECT_NEAR(t.play().view.worldScale, 0.55, 1e-9);
    // Crosses the two second mark, from 1.9 to 2.1 s. The slider runs from 1, the structure view,
    // to 0, the slingshot, and the sweep speed is the distance between the two centres.
    runFor(t, 0.2);
    EXPECT_EQ(t.play().cameraRig.cameraFunction, &doItAllCamera);
    EXPECT_NEAR(t.play().camera.sweepSpeed, 840 - 386.5, 1e-9);
    runFor(t, 3);
    EXPECT_NEAR(t.play().cameraRig.cameraAnimationSlider, 0, 1e-3);
    EXPECT_EQ(t.play().cameraRig.cameraAnimationSliderTarget, 0);
    // Easing covers a share of what is left in each frame and so only draws near its goal; the
    // tolerances allow for the rest.
    EXPECT_NEAR(t.play().view.screen.x, 386.5, 0.5);
    EXPECT_NEAR(t.play().view.screen.y, -330, 0.5);
    EXPECT_NEAR(t.play().view.worldScale, 0.409257, 1e-3);
    // The scene renderer is handed the view's top-left.
    EXPECT_NEAR(t.scene->left, t.play().view.screen.left, 1e-9);
    EXPECT_NEAR(t.scene->scale, t.play().view.worldScale, 1e-9);
}

// The free play camera resting on the slingshot view, with the eased centre `offset` away.
void restOnSlingshot(LevelPlayGame& t, double offset) {
    useFirstLevelPresets(t);
    initCameras(t.g());
    PlayState& p = t.play();
    // Skips the opening by putting the slider, its target and the sweep where a finished sweep
    // leaves them. This has to follow the set-up, which installs the opening camera.
    p.cameraRig.cameraFunction = doItAllCamera;
    p.cameraRig.cameraAnimationSlider = 0;
    p.cameraRig.cameraAnimationSliderTarget = 0;
    p.camera.sweepSpeed = 0;
    const CameraView bird = getTempBirdCamera(t.g());
    p.cameraRig.animationWorldScale = bird.sx;
    p.cameraRig.animationScreen = {bird.px + offset, bird.py};
}

TEST(CameraEasing, ThePlayCameraCoversThreeAndAHalfTimesTheFrameTimeOfTheWay) {
    LevelPlayGame t;
    restOnSlingshot(t, 100);
    runCameraStep(t.g(), 1.0 / 60);
    // One frame covers 3.5 / 60 of the way, so 100 becomes about 94.17.
    EXPECT_NEAR(t.play().view.screen.x, 386.5 + 100 * (1 - 3.5 / 60), 1e-9);
    EXPECT_NEAR(t.play().cameraRig.animationScreen.x, t.play().view.screen.x, 1e-9);
}

TEST(CameraEasing, ALongFrameLandsOnTheGoalAndNeverSwingsPastIt) {
    for (double dt : {0.2, 0.3, 0.5, 1.0, 5.0}) {
        SCOPED_TRACE(dt);
        LevelPlayGame t;
        restOnSlingshot(t, 100);
        runCameraStep(t.g(), dt);
        const double left = t.play().view.screen.x - 386.5;
        EXPECT_GE(left, -1e-9);
        EXPECT_LE(left, 100);
        // At 0.2 s the share is 0.7 and 30 units are left. At 0.3 s it would be 1.05, which
        // without the bound would carry the view 5 units past the goal.
        EXPECT_NEAR(left, 100 * std::max(0.0, 1 - 3.5 * dt), 1e-9);
    }
    // The return at level end eases at four times the frame time, equally bounded.
    for (double dt : {1.0 / 60, 0.5, 2.0}) {
        SCOPED_TRACE(dt);
        LevelPlayGame t;
        restOnSlingshot(t, 300);
        PlayState& p = t.play();
        // The timer counts up and the return starts at 3, so this value skips the wait and the
        // first step already moves.
        p.camera.castleCameraTimer = 3;
        p.cameraRig.cameraFunction = launchCamera;
        p.cameraRig.animationScreen = {386.5 + 300, -330};
        runCameraStep(t.g(), dt);
        const double left = p.cameraRig.animationScreen.x - 386.5;
        EXPECT_GE(left, -1e-9);
        // At 1/60 s the 300 units shrink to 280. For the two longer frames the share would exceed
        // 1, and there the check is just that the goal is not passed.
        if (4 * dt < 1) {
            EXPECT_NEAR(left, 300 * (1 - 4 * dt), 1e-9);
        }
    }
}

TEST(CameraEasing, TheReturnAtLevelEndWaitsTwoSecondsThenSnapsOnceClose) {
    LevelPlayGame t;
    useFirstLevelPresets(t);
    initCameras(t.g());
    PlayState& p = t.play();
    // As the level end installs it: the view on the structure.
    p.view.screen.x = 840;
    p.view.screen.y = -231;
    p.view.worldScale = 0.55;
    p.camera.castleCameraTimer = 1;
    p.cameraRig.animationScreen = {840, -231};
    p.cameraRig.animationWorldScale = 0.55;
    p.cameraRig.cameraFunction = launchCamera;
    // The timer starts at 1 and reaches 2.95 here, just short of the 3 at which the view begins to
    // move; the next tenth of a second takes it past.
    runFor(t, 1.95);
    EXPECT_NEAR(p.view.screen.x, 840, 1e-9);
    runFor(t, 0.1);
    EXPECT_LT(p.view.screen.x, 840);
    runFor(t, 4);
    EXPECT_EQ(p.cameraRig.cameraFunction, &defaultCamera);
    // Exact comparisons, because the last step copies the preset's values. Easing alone would
    // still be some 3e-5 units away after these four seconds.
    EXPECT_EQ(p.view.screen.x, 386.5);
    EXPECT_EQ(p.view.screen.y, -330);
    EXPECT_EQ(p.view.worldScale, 0.409257);
    EXPECT_EQ(p.cameraRig.cameraAnimationSlider, 0);
}

TEST(CameraFollow, ZoomsOutForAHighBirdNeverBelowTheSmallestScaleAndLetsGoPastTheLimit) {
    LevelPlayGame t;
    restOnSlingshot(t, 0);
    PlayState& p = t.play();
    runFor(t, 0.5);
    // In world units the bird is at 500, -800; up is negative, so the view's top must reach at
    // least -845 to leave the margin of 45.
    WorldObject& bird = t.addBird("Bird_1", 25, -40, 1);
    bird.xVel = 10;
    followLaunchedBird(t.g(), "Bird_1", true);
    EXPECT_TRUE(t.physics->strict);
    EXPECT_EQ(p.cameraRig.cameraAnimationSliderTarget, 1);
    runFor(t, 2);
    // Zoomed out to hold the bird with its margin.
    EXPECT_LT(p.view.worldScale, 0.409257);
    EXPECT_GT(p.view.worldScale, p.cameraRig.minWorldScale);
    EXPECT_LE(p.view.screen.top, bird.y * 20 - 45);
    EXPECT_GE(p.view.screen.right, bird.x * 20);
    // Far higher than the level is wide: the view stops at the smallest scale (the off-screen
    // arrow shows the bird).
    bird.y = -400;
    runFor(t, 3);
    EXPECT_NEAR(p.view.worldScale, p.cameraRig.minWorldScale, 1e-4);
    EXPECT_GE(p.view.worldScale, p.cameraRig.minWorldScale - 1e-12);
    EXPECT_TRUE(p.camera.cameraTargetObject);
    // One physics unit, 20 world units, past the right limit is enough to end the following.
    bird.x = p.cameraRig.rightLimit / 20 + 1;
    runCameraStep(t.g(), 1.0 / 60);
    EXPECT_FALSE(p.camera.cameraTargetObject);
    EXPECT_TRUE(testing::finiteView(t.g()));
}

TEST(CameraLimits, TheViewKeepsAboveTheGroundLimitAndWithinTheSides) {
    LevelPlayGame t;
    restOnSlingshot(t, 0);
    PlayState& p = t.play();
    // At this scale the view would be 48000 units wide, while the limits are about 1668 apart. The
    // scale is therefore raised to the smallest one allowed, at which the view just fills the
    // space between the sides.
    p.view.worldScale = 0.01;
    p.view.screen.x = -5000;
    p.view.screen.y = 3000;
    repositionScreen(t.g());
    defaultCamera(t.g());
    EXPECT_NEAR(p.view.worldScale, p.cameraRig.minWorldScale, 1e-12);
    EXPECT_LE(p.view.screen.bottom, p.cameraRig.groundLimit + 1e-9);
    EXPECT_GE(p.view.screen.left, p.cameraRig.leftLimit - 1e-9);
    // At scale 0.5 the view is 960 wide, so its right edge would lie at 5480, far beyond the
    // limit, and the view has to be moved back.
    p.view.screen.x = 5000;
    p.view.worldScale = 0.5;
    repositionScreen(t.g());
    defaultCamera(t.g());
    EXPECT_LE(p.view.screen.right, p.cameraRig.rightLimit + 1e-9);
}

TEST(CameraGestures, SwipeSpeedsAreHeldBetweenTwoHundredAndFiveThousand) {
    // The sideways movement per frame, the cursor's final distance from the press, and the
    // resulting speed. The two movements are set apart from each other so that a slow swipe can be
    // tried both within and beyond a tenth of the screen, 48.
    struct Case {
        const char* what;
        double dx;
        double travel;
        double expected;
    };
    // The ring holds 5 frames of 1/60 s; travel is how far the cursor ended from the press.
    const Case cases[] = {
        {"slow and short: no sweep", 1, 20, 0},
        {"slow but past a tenth of the screen: 200", -1, -60, -200},
        {"fast: as measured", 30, 150, 30 * 60},
        {"faster than 5000: 5000", 200, 400, 5000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LevelPlayGame t;
        useFirstLevelPresets(t);
        initCameras(t.g());
        t.input->apply(LevelPlayGame::down(200, 150));
        cameraPress(t.g());
        beginDrag(t.g(), 1.0 / 60);
        // Five equal samples fill the ring, so the measured speed is dx * 60: 30 gives 1800, and
        // 200 gives 12000, which is cut to 5000.
        for (int i = 0; i < 5; ++i) {
            recordDragSample(t.g(), {c.dx, 0}, 1.0 / 60);
        }
        t.input->apply(LevelPlayGame::move(200 + c.travel, 150));
        t.input->apply(LevelPlayGame::up());
        cameraSwipe(t.g());
        EXPECT_NEAR(t.play().camera.sweepSpeed, c.expected, 1e-9);
        EXPECT_EQ(t.play().cameraRig.leftSweep, c.expected < 0);
        EXPECT_EQ(t.play().cameraRig.rightSweep, c.expected > 0);
    }
}

TEST(CameraGestures, ASingleTapReturnsToTheSlingshotOnlyWhileAllowedAndADoubleTapResetsTheZoom) {
    LevelPlayGame t;
    useFirstLevelPresets(t);
    initCameras(t.g());
    PlayState& p = t.play();
    // A complete tap: press, release, then the tap check with the time that has passed. A second
    // tap 0.1 s later still counts as part of the same double tap.
    auto tap = [&](double seconds) {
        t.input->beginFrame();
        t.input->apply(LevelPlayGame::down(300, 100));
        cameraPress(t.g());
        t.input->apply(LevelPlayGame::up());
        cameraReleaseEnd(t.g());
        evaluateCameraTaps(t.g(), seconds);
    };
    // On the structure view, no tap allowed yet: nothing happens.
    p.cameraRig.cameraFunction = doItAllCamera;
    p.taps.showTapIcon = false;
    tap(0.1);
    // Lets the time for a second tap run out, so that the first is judged as a single tap.
    evaluateCameraTaps(t.g(), 0.3);
    EXPECT_EQ(p.cameraRig.cameraAnimationSliderTarget, 1);
    EXPECT_EQ(p.camera.sweepSpeed, 0);
    // Half a second on the structure view with nothing followed allows it.
    cameraRestAndTapHint(t.g(), 0.3);
    cameraRestAndTapHint(t.g(), 0.3);
    EXPECT_TRUE(p.taps.showTapIcon);
    t.addBird("Bird_1", 10, -1, 1);
    p.shot.flyingBird = "Bird_1";
    tap(0.1);
    evaluateCameraTaps(t.g(), 0.3);
    EXPECT_EQ(p.cameraRig.cameraAnimationSliderTarget, 0);
    EXPECT_NEAR(p.camera.sweepSpeed, 840 - 386.5, 1e-9);
    EXPECT_FALSE(p.shot.flyingBird);
    EXPECT_FALSE(p.taps.showTapIcon);
    // Two quick taps reset the zoom of the current end.
    p.cameraRig.currentZoomedScale = 0.3;
    tap(0.1);
    tap(0.1);
    EXPECT_EQ(p.taps.tapCount, 2);
    evaluateCameraTaps(t.g(), 0.3);
    EXPECT_NEAR(*p.cameraRig.currentZoomedScale, 0.409257, 1e-9);
    EXPECT_EQ(p.taps.tapCount, 0);
    EXPECT_FALSE(p.taps.tapStarted);
}

TEST(CameraGestures, EverythingAtRestReturnsTheViewAfterHalfASecondOfRestInTotal) {
    LevelPlayGame t;
    useFirstLevelPresets(t);
    initCameras(t.g());
    PlayState& p = t.play();
    p.cameraRig.cameraAnimationSliderTarget = 1;
    p.camera.allowResetToBirdCamera = true;
    t.physics->moving = false;
    // Twenty frames at rest are a third of a second, too little for the return.
    for (int i = 0; i < 20; ++i) {
        cameraRestAndTapHint(t.g(), 1.0 / 60);
    }
    // Something moves again: the countdown pauses without reloading.
    t.physics->moving = true;
    for (int i = 0; i < 30; ++i) {
        cameraRestAndTapHint(t.g(), 1.0 / 60);
    }
    EXPECT_TRUE(p.camera.allowResetToBirdCamera);
    t.physics->moving = false;
    // Rest now totals 29 frames, 0.483 s, still short of the half second. Had the 30 moving frames
    // counted, the return would have come already.
    for (int i = 0; i < 9; ++i) {
        cameraRestAndTapHint(t.g(), 1.0 / 60);
    }
    EXPECT_TRUE(p.camera.allowResetToBirdCamera);
    // Two frames, because the 30th lands right on half a second, where rounding decides. Had the
    // movement restarted the countdown, these 11 frames of rest would not be enough.
    cameraRestAndTapHint(t.g(), 1.0 / 60);
    cameraRestAndTapHint(t.g(), 1.0 / 60);
    EXPECT_FALSE(p.camera.allowResetToBirdCamera);
    EXPECT_EQ(p.cameraRig.cameraAnimationSliderTarget, 0);
}

TEST(CameraMends, PresetsAtOnePlaceAndAPresetAtTheSmallestScaleStayFinite) {
    {
        SCOPED_TRACE("two presets at the same place");
        LevelPlayGame t;
        t.setCameras(preset("birdCameraData", 300, -200, 0.5, kAuthored480),
                     preset("castleCameraData", 300, -200, 0.5, kAuthored480));
        initCameras(t.g());
        runFor(t, 2.5);
        PlayState& p = t.play();
        // Drags, a sweep and the return at level end all divide by the span between the views.
        cameraDragStep(t.g(), {40, 0});
        // A fast sweep over a span of zero, followed by the return with its wait already over,
        // takes the camera through both of its other moves between the views.
        p.camera.sweepSpeed = -3000;
        runFor(t, 1);
        p.camera.castleCameraTimer = 3;
        p.cameraRig.cameraFunction = launchCamera;
        runFor(t, 1);
        EXPECT_TRUE(testing::finiteView(t.g()));
        // This comparison also fails for a value that is not a number, which is what zero divided
        // by zero would give.
        EXPECT_NEAR(nextBirdVolume(t.g()), 0.25, 1e-12);
    }
    {
        SCOPED_TRACE("the slingshot preset's scale equals the smallest scale");
        LevelPlayGame t;
        // The structure's right edge 192 (0.4 screen) left of the slingshot's: the limits span
        // exactly the slingshot view.
        t.setCameras(preset("birdCameraData", 0, -100, 1, kAuthored480),
                     preset("castleCameraData", -72, -100, 2, kAuthored480));
        initCameras(t.g());
        // The left limit is -240 - 96 = -336 and the right one -72 + 120 + 96 = 144. That is 480
        // apart, as wide as the screen, so the smallest scale is 1 and its difference from the
        // slingshot's scale is zero.
        ASSERT_NEAR(t.play().cameraRig.minWorldScale, 1, 1e-12);
        ASSERT_NEAR(birdPreset(t.g()).sx, t.play().cameraRig.minWorldScale, 1e-12);
        const CameraView bird = getTempBirdCamera(t.g());
        EXPECT_EQ(bird.sx, 1);
        EXPECT_NEAR(bird.py, -100, 1e-9);
        // Runs the hold, the sweep and some time at the slingshot before the zoom is changed, so
        // that the zero difference is met in each of them.
        runFor(t, 5);
        t.play().camera.zoomLevel = -1;
        runFor(t, 1);
        EXPECT_TRUE(testing::finiteView(t.g()));
    }
}

} // namespace
} // namespace nf
