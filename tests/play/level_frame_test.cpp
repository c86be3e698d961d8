// The level frame on a loaded level: the frame that starts play runs it twice, the physics
// world starts a second in, the steps come in their order (what ends a frame early keeps the
// later steps from running, a launch is traced and followed in its own frame), popups and the
// tutorial hold the level, the keys and the pause hot spot, and the picture of the slingshot.
#include "play/level_frame.h"

#include "editor/editor_mode.h"
#include "menu/level_launch.h"
#include "menu/pause_panel.h"
#include "play/level_loader.h"
#include "play/slingshot.h"
#include "support/level_games.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace nf {
namespace {

using testing::LevelPlayGame;

constexpr const char* kCatalogue = R"(
materials = {
    light = { strength = 40, defence = 2, friction = 0.7, restitution = 0.2, density = 0.75, },
    piglette = { strength = 10, defence = 1, friction = 0.7, restitution = 0.05, density = 2, },
}
blocks = {
    TestBird = { type = "circle", material = "light", radius = 0.5, sprite = "BIRD_TEST",
                 spriteFlying = "BIRD_TEST_FLYING", controllable = true, launchSound = "test_launch",
                 selectionSound = "test_select", damageFactors = "F", },
    TutorBird = { type = "circle", material = "light", radius = 0.5, sprite = "BIRD_TUTOR",
                  controllable = true, tutorialInfo = "TUTORIAL_9", damageFactors = "F", },
    Pig = { type = "circle", material = "piglette", radius = 1, levelGoal = true, },
}
themes = {
    themeA = { index = 1, color = { r = 1, g = 2, b = 3, }, music = "a_music", },
}
)";

std::string level(const std::string& firstBird) {
    return R"(
physicsToWorld = 20
theme = "themeA"
world = {
    Bird_1 = { name = "Bird_1", definition = ")" +
           firstBird + R"(", x = 0, y = -0.5, angle = 0, startNumber = 1, },
    Bird_2 = { name = "Bird_2", definition = "TestBird", x = -2, y = -0.5, angle = 0, startNumber = 2, },
    Pig_1 = { name = "Pig_1", definition = "Pig", x = 40, y = -1, angle = 0, },
}
birdCameraData = { version = "0.02", iphone = { px = 386.5, py = -330, sx = 0.409257, sy = 0.409257,
                   screenWidth = 480, screenHeight = 320, }, }
castleCameraData = { version = "0.02", iphone = { px = 840, py = -231, sx = 0.55, sy = 0.55,
                     screenWidth = 480, screenHeight = 320, }, }
)";
}

// A level loaded from the fixture and started by the frame loop.
struct LevelSession {
    LevelSession() : t(data()) {}
    static GameData data() {
        GameData d;
        d.blockTable = testing::parseTable(kCatalogue);
        return d;
    }

    // Loads the level and has the frame loop start it, as the loading mode would.
    void start(const std::string& firstBird = "TestBird") {
        t.sprites().sizes["SLING_SHOT_01_BACK"] = {52, 72, 26, 12};
        t.sprites().sizes["SLING_HOLDER"] = {14, 10, 7, 5};
        t.levels->files["levels/test/Level"] = level(firstBird);
        Game& game = t.g();
        game.menu.levelName = "Level";
        game.menu.levelFolder = "levels/test/";
        ASSERT_TRUE(loadLevelInternal(game, "levels/test/Level").loaded());
        for (const char* bird : {"Bird_1", "Bird_2"}) {
            t.object(bird).mass = 2;
        }
        game.frame.loadLevelDelayed = "levels/test/Level";
        t.loopFrame();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            t.loopFrame();
        }
    }
    Vec2 screenOf(Vec2 physics) { return physicsToScreenTransform(t.play().view, physics.x, physics.y); }
    std::size_t drawnSince(std::size_t mark, const std::string& what) {
        return static_cast<std::size_t>(
            std::count(t.drawn->begin() + static_cast<long>(mark), t.drawn->end(), what));
    }

    LevelPlayGame t;
};

struct LevelFrame : ::testing::Test, LevelSession {};

TEST_F(LevelFrame, TheStartFrameRunsPlayTwiceButStartsTheLevelOnce) {
    start();
    const PlayState& p = t.play();
    EXPECT_EQ(t.g().frame.currentGameMode, &updateGame);
    EXPECT_EQ(t.audio().playsOf("level_start_military"), 1);
    EXPECT_NEAR(p.run.levelStartTimer, 0.01 + 2.0 / 60, 1e-12);
    EXPECT_EQ(p.queue.birdToSlingshotBirdName, "Bird_1");
    EXPECT_NEAR(p.queue.birdToSlingshotAnimationTimer, 2.0 / 60, 1e-12);
    // The opening camera holds the structure view.
    EXPECT_EQ(p.cameraRig.cameraFunction, &levelStartCamera);
    EXPECT_NEAR(p.view.screen.x, 840, 1e-9);
    EXPECT_EQ(t.scene->theme, "themeA");
}

TEST_F(LevelFrame, ThePhysicsWorldStartsOneSecondIntoTheLevel) {
    start();
    frames(56);
    EXPECT_FALSE(t.physics->running);
    frames(4);
    EXPECT_TRUE(t.physics->running);
    EXPECT_GE(t.play().run.levelStartTimer, 10);
    // Bird 1 has hopped into the seat meanwhile.
    EXPECT_EQ(t.play().queue.currentBirdName, "Bird_1");
}

TEST_F(LevelFrame, ALaunchIsTracedAndFollowedInItsOwnFrameAndBirdTwoHopsInASecondLater) {
    start();
    frames(240);
    PlayState& p = t.play();
    ASSERT_EQ(p.queue.currentBirdName, "Bird_1");
    ASSERT_NEAR(p.view.worldScale, 0.409257, 1e-3);
    const Vec2 seat = p.band.levelStartPosition;
    const Vec2 press = screenOf({seat.x - 0.1, seat.y - 0.1});
    const Vec2 pulled = screenOf({seat.x - 2.7, seat.y});
    t.loopFrame({LevelPlayGame::down(press.x, press.y)});
    EXPECT_EQ(p.sling.selectedBird, "Bird_1");
    t.loopFrame({LevelPlayGame::move(pulled.x, pulled.y)});
    EXPECT_NEAR(p.band.rubberBandLength, 2.7, 0.01);
    const std::size_t trailsBefore = t.scene->trails.size();
    t.loopFrame({LevelPlayGame::up()});
    ASSERT_EQ(t.physics->impulses.size(), 1u);
    EXPECT_NEAR(t.physics->impulses[0].x, 46.25 * 2 * 0.5, 0.2);
    EXPECT_NEAR(t.physics->impulses[0].y, 0, 0.05);
    EXPECT_EQ(t.g().settings["birdsShooted"].numberOr(0), 1);
    // Steps 21, 25 and 30 of one frame: launched, its first trail point, the camera on it.
    EXPECT_EQ(t.scene->trails.size(), trailsBefore + 1);
    EXPECT_EQ(p.camera.cameraTargetObject, "Bird_1");
    EXPECT_NEAR(t.scene->left, p.view.screen.left + p.cameraRig.cameraShakeX, 1e-9);
    frames(58);
    EXPECT_FALSE(p.queue.birdToSlingshotBirdName);
    frames(3);
    EXPECT_EQ(p.queue.birdToSlingshotBirdName, "Bird_2");
    frames(62);
    EXPECT_EQ(p.queue.currentBirdName, "Bird_2");
    EXPECT_TRUE(p.queue.birdReady);
}

TEST_F(LevelFrame, APopupFreezesTheLevelWhileTheAchievementNoticeLetsItRun) {
    start();
    PlayState& p = t.play();
    Game& game = t.g();
    game.frame.popupPage = &game.menu.goldenEggAchievedPage;
    const double hop = p.queue.birdToSlingshotAnimationTimer;
    const double clock = p.run.levelStartTimer;
    const std::size_t mark = t.drawn->size();
    frames(10);
    EXPECT_EQ(p.queue.birdToSlingshotAnimationTimer, hop);
    EXPECT_EQ(p.run.levelStartTimer, clock);
    EXPECT_EQ(drawnSince(mark, "world"), 10u);

    MenuPage& notice = game.menu.achievementPopUpPage;
    MenuItem box;
    box.name = "achievementBox";
    notice.items.push_back(box);
    notice.animationTimer = 2.7;
    game.frame.popupPage = &notice;
    auto boxY = [&] { return *notice.items.back().y; };
    frames(9); // 2.55 left: rising
    EXPECT_NEAR(boxY(), 320 - 190 * (2.7 - notice.animationTimer), 1e-9);
    EXPECT_GT(p.queue.birdToSlingshotAnimationTimer, hop);
    frames(60); // 1.55 left: up
    EXPECT_NEAR(boxY(), 320 - 57, 1e-9);
    frames(80); // 0.22 left: going down
    EXPECT_NEAR(boxY(), 320 - 190 * (notice.animationTimer - 0.1), 1e-9);
    frames(14);
    EXPECT_EQ(game.frame.popupPage, nullptr);
}

TEST_F(LevelFrame, ATutorialPictureHoldsTheLevelUntilItsOkButton) {
    start("TutorBird");
    PlayState& p = t.play();
    Game& game = t.g();
    ASSERT_EQ(p.tutorials.birdTutorialPopups, std::vector<std::string>{"TUTORIAL_9"});
    t.sprites().sizes["TUTORIAL_OK"] = {48, 30, 24, 15};
    game.menu.tutorials.okButtonX = 240;
    game.menu.tutorials.okButtonY = 250;
    game.menu.pauseButtonW = game.menu.pauseButtonH = 40;
    // The level start (step 9) ran before the picture (step 11) ended the frame.
    EXPECT_EQ(t.audio().playsOf("level_start_military"), 1);
    EXPECT_TRUE(p.queue.fillInNextBird);
    EXPECT_FALSE(p.queue.birdToSlingshotBirdName);
    frames(90);
    EXPECT_FALSE(t.physics->running);
    EXPECT_FALSE(p.queue.birdToSlingshotBirdName);
    EXPECT_NEAR(p.run.levelStartTimer, 0.01, 1e-12);
    // The pause hot spot (step 12) is not reached while the picture shows.
    t.loopFrame({LevelPlayGame::down(10, 10)});
    t.loopFrame({LevelPlayGame::up()});
    EXPECT_EQ(game.frame.currentGameMode, &updateGame);
    // OK: the picture goes and the physics world starts at once.
    t.loopFrame({LevelPlayGame::down(240, 250)});
    t.loopFrame({LevelPlayGame::up()});
    EXPECT_TRUE(p.tutorials.birdTutorialPopups.empty());
    EXPECT_TRUE(t.physics->running);
    EXPECT_EQ(p.queue.birdToSlingshotBirdName, "Bird_1");
}

TEST_F(LevelFrame, TheBaitsPictureIsDroppedUnseen) {
    start();
    PlayState& p = t.play();
    Game& game = t.g();
    DataValue entry = DataValue::table();
    entry.set("sprite", "TUTORIAL_8");
    game.settings["tutorials"].set("BAIT_SARDINE", entry);
    p.tutorials.birdTutorialPopups = {"TUTORIAL_8"};
    const double hop = p.queue.birdToSlingshotAnimationTimer;
    t.loopFrame();
    EXPECT_TRUE(p.tutorials.birdTutorialPopups.empty());
    EXPECT_TRUE(t.physics->running);
    EXPECT_GT(p.queue.birdToSlingshotAnimationTimer, hop);
}

TEST_F(LevelFrame, EscapeEndsTheFrameUndrawnBeforeTheLevelKeysAreRead) {
    start();
    Game& game = t.g();
    t.physics->running = true;
    const std::size_t mark = t.drawn->size();
    t.loopFrame({LevelPlayGame::key("ESCAPE"), LevelPlayGame::key("F5")});
    EXPECT_EQ(game.frame.currentGameMode, static_cast<GameMode>(&showPauseMenu));
    EXPECT_FALSE(t.physics->running);
    EXPECT_EQ(drawnSince(mark, "world"), 0u);
    EXPECT_FALSE(game.menu.loading);
    EXPECT_NE(std::find(t.audio().stopped.begin(), t.audio().stopped.end(), "a_music"),
              t.audio().stopped.end());
    EXPECT_EQ(game.menu.pausePage.offsetX, -game.menu.pauseBGw);
}

TEST_F(LevelFrame, TheLastLevelKeyOfAFrameWinsAndTheFrameGoesOn) {
    struct Case {
        std::vector<std::string> keys;
        GameMode mode;
        // The arrow keys step through levels only in a tester run; in a player's they do nothing.
        bool tester = true;
    };
    const Case cases[] = {
        {{"RIGHT", "F5"}, &updateLoading},
        {{"LEFT", "RIGHT"}, static_cast<GameMode>(&loadNextLevel)},
        {{"LEFT"}, static_cast<GameMode>(&loadPreviousLevel)},
        {{"R"}, &updateLoading},
        {{"RIGHT", "F5"}, &updateLoading, false},
        {{"LEFT"}, &updateGame, false},
        {{"RIGHT"}, &updateGame, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys.front() + (c.tester ? " (tester)" : " (player)"));
        LevelSession fresh;
        fresh.start();
        fresh.t.g().config.releaseBuild = !c.tester;
        std::vector<InputEvent> events;
        for (const std::string& key : c.keys) {
            events.push_back(LevelPlayGame::key(key));
        }
        const std::size_t mark = fresh.t.drawn->size();
        fresh.t.frame(events);
        EXPECT_EQ(fresh.t.g().frame.currentGameMode, c.mode);
        EXPECT_EQ(fresh.t.g().menu.levelRestartedFrom, c.mode == &updateGame ? "" : "keyboard command");
        EXPECT_EQ(fresh.drawnSince(mark, "world"), 1u);
    }
}

TEST_F(LevelFrame, APlayTestRestartsFromItsCopyAndEscapeGoesBackToTheEditor) {
    start();
    Game& game = t.g();
    t.levels->files["levels/test/temp/Level.temp.playtest"] = level("TestBird");
    game.play.run.startedFromEditor = true;
    game.editor.currentThemeIndex = 3;
    game.menu.currentThemeNumber = 7;
    // The arrow keys do nothing in a play-test; F5 reloads the copy and play goes on.
    t.frame({LevelPlayGame::key("RIGHT"), LevelPlayGame::key("F5")});
    EXPECT_EQ(t.levels->reads.back(), "levels/test/temp/Level.temp.playtest");
    EXPECT_EQ(game.frame.currentGameMode, &updateGame);
    EXPECT_TRUE(game.play.run.startedFromEditor);
    // The theme number follows the reloaded level's theme.
    EXPECT_EQ(game.menu.currentThemeNumber, game.editor.currentThemeIndex);
    EXPECT_EQ(game.editor.currentThemeIndex, 1);
    // The reloaded level had its first frame at once.
    EXPECT_EQ(game.play.queue.birdToSlingshotBirdName, "Bird_1");
    const std::size_t reads = t.levels->reads.size();
    t.frame({LevelPlayGame::key("ESCAPE")});
    EXPECT_EQ(t.levels->reads.size(), reads + 1);
    EXPECT_EQ(game.frame.currentGameMode, &updateEditor);
    EXPECT_FALSE(t.physics->running);
}

TEST_F(LevelFrame, TheWheelZoomsOutFromThePresetButNeverInBeyondIt) {
    start();
    frames(240);
    PlayState& p = t.play();
    ASSERT_NEAR(p.view.worldScale, 0.409257, 1e-3);
    // The zoom starts from the larger preset scale (the structure's 0.55) and is held to the
    // slingshot's: the first notch out is not yet seen, the second is.
    t.loopFrame({LevelPlayGame::wheel(-1)});
    EXPECT_NEAR(*p.cameraRig.currentZoomedScale, 0.409257, 1e-9);
    t.loopFrame({LevelPlayGame::wheel(-1)});
    EXPECT_NEAR(*p.cameraRig.currentZoomedScale, 0.309257, 1e-9);
    EXPECT_NEAR(p.view.worldScale, 0.309257, 1e-6);
    EXPECT_EQ(t.input->zoom(), 0);
    // Never out beyond the whole width between the limits.
    t.loopFrame({LevelPlayGame::wheel(-5)});
    EXPECT_NEAR(*p.cameraRig.currentZoomedScale, p.cameraRig.minWorldScale, 1e-12);
    t.loopFrame({LevelPlayGame::wheel(9)});
    EXPECT_NEAR(*p.cameraRig.currentZoomedScale, 0.409257, 1e-9);
    frames(120);
    EXPECT_NEAR(p.view.worldScale, 0.409257, 1e-4);
}

TEST_F(LevelFrame, ThePauseHotSpotAndTheMenuKeyPauseAndDraw) {
    for (const std::vector<InputEvent>& events : {std::vector<InputEvent>{LevelPlayGame::down(10, 10)},
                                                  std::vector<InputEvent>{LevelPlayGame::key("P")},
                                                  std::vector<InputEvent>{LevelPlayGame::key("KEY_MENU")}}) {
        LevelSession fresh;
        fresh.start();
        Game& game = fresh.t.g();
        game.menu.pauseButtonW = game.menu.pauseButtonH = 40;
        fresh.t.physics->running = true;
        const std::size_t mark = fresh.t.drawn->size();
        fresh.t.frame(events);
        EXPECT_EQ(game.frame.currentGameMode, static_cast<GameMode>(&showPauseMenu));
        EXPECT_FALSE(fresh.t.physics->running);
        EXPECT_EQ(fresh.drawnSince(mark, "world"), 1u);
    }
    // A press beside the hot spot does not pause.
    LevelSession fresh;
    fresh.start();
    fresh.t.g().menu.pauseButtonW = fresh.t.g().menu.pauseButtonH = 40;
    fresh.t.frame({LevelPlayGame::down(41, 10)});
    EXPECT_EQ(fresh.t.g().frame.currentGameMode, &updateGame);
}

TEST_F(LevelFrame, FourTapsInTheCornerCompleteTheLevelOnlyOutsideAReleaseBuild) {
    for (bool release : {false, true}) {
        SCOPED_TRACE(release);
        LevelSession fresh;
        fresh.start();
        fresh.t.g().config.releaseBuild = release;
        auto tapAt = [&](double x, double y) {
            fresh.t.frame({LevelPlayGame::down(x, y)});
            fresh.t.frame({LevelPlayGame::up()});
        };
        tapAt(200, 200);
        for (int i = 0; i < 3; ++i) {
            tapAt(470, 10);
        }
        EXPECT_EQ(fresh.t.play().taps.quadClick, !release);
    }
    // Too slow between the taps: the count starts again.
    LevelSession slow;
    slow.start();
    slow.t.g().config.releaseBuild = false;
    for (int i = 0; i < 4; ++i) {
        slow.t.frame({LevelPlayGame::down(470, 10)});
        slow.t.frame({LevelPlayGame::up()}, 0.6);
    }
    EXPECT_FALSE(slow.t.play().taps.quadClick);
}

TEST(LevelPicture, TheSlingshotWrapsTheBodiesAndItsBandsNarrowAsTheyStretch) {
    LevelPlayGame t;
    t.sprites().sizes["SLING_HOLDER"] = {14, 10, 7, 5};
    PlayState& p = t.play();
    p.band.levelStartPosition = {0, -3};
    t.addBird("Bird_1", -0.1, -3.1, 1);
    p.queue.currentBirdName = "Bird_1";
    p.queue.birdReady = true;
    p.band.rubberBandPos = {-0.1, -3.1};
    p.band.rubberBandLength = std::hypot(0.1, 0.1);
    p.band.rubberBandAngle = std::atan2(0.1, 0.1);
    p.view.worldScale = 0.5;
    p.view.screen = {0, 0, -200, -200, 760, 440};
    drawGame(t.g());
    const std::vector<std::string>& log = *t.drawn;
    auto at = [&](const std::string& what, std::size_t from = 0) {
        return static_cast<std::size_t>(std::find(log.begin() + static_cast<long>(from), log.end(), what) -
                                        log.begin());
    };
    const std::size_t back = at("SLING_SHOT_01_BACK");
    const std::size_t world = at("world");
    const std::size_t front = at("SLING_SHOT_01_FRONT");
    ASSERT_LT(at("background"), back);
    EXPECT_LT(at("line", back), world);
    EXPECT_LT(at("SLING_HOLDER", back), world);
    EXPECT_LT(world, at("foreground"));
    EXPECT_LT(at("foreground"), at("line", world));
    EXPECT_LT(at("line", world), front);
    // Each band is two strands along its edges, so the seated bird shows between them.
    ASSERT_EQ(t.sprites().lines.size(), 4u);
    struct Band {
        double x1, y1, x2, y2, width;
    };
    // The band the two strands span, in world units, drawn at the view's scale 0.5.
    auto bandOf = [&](std::size_t first) {
        const auto& a = t.sprites().lines[first];
        const auto& b = t.sprites().lines[first + 1];
        EXPECT_EQ(a.width, b.width);
        EXPECT_EQ(a.r, 48);
        EXPECT_EQ(a.g, 23);
        EXPECT_EQ(a.b, 8);
        const double apart = std::hypot(a.x1 - b.x1, a.y1 - b.y1);
        return Band{(a.x1 + b.x1) / 2, (a.y1 + b.y1) / 2, (a.x2 + b.x2) / 2, (a.y2 + b.y2) / 2,
                    apart + a.width / 0.5};
    };
    // At rest: 25 wide, dark brown, from the two prongs to the pouch behind the seated bird.
    const Band backBand = bandOf(0);
    EXPECT_NEAR(backBand.width, 25, 1e-9);
    EXPECT_LT(t.sprites().lines[0].width, 0.25 * 25 * 0.5) << "strands, not a solid band";
    EXPECT_NEAR(backBand.x1, 20, 1e-9);
    EXPECT_NEAR(backBand.y1, -60, 1e-9);
    const double behind = (0.5 + 0.05) * 20 / std::sqrt(2.0);
    EXPECT_NEAR(backBand.x2, -2 - behind, 1e-9);
    EXPECT_NEAR(backBand.y2, -62 - behind, 1e-9);
    const Band frontBand = bandOf(2);
    EXPECT_NEAR(frontBand.x1, -21, 1e-9);
    EXPECT_NEAR(frontBand.y1, -63, 1e-9);
    EXPECT_NEAR(frontBand.width, 25, 1e-9);

    // Pulled to the full length: 10 wide, the pouch turned with the band, in front of the bird.
    t.drawn->clear();
    t.sprites().lines.clear();
    t.sprites().draws.clear();
    p.sling.selectedBird = "Bird_1";
    p.band.rubberBandPos = {-5.4, -3};
    p.band.rubberBandLength = 5.4;
    p.band.rubberBandAngle = 0.3;
    drawGame(t.g());
    ASSERT_EQ(t.sprites().lines.size(), 4u);
    EXPECT_NEAR(bandOf(0).width, 10, 1e-9);
    // The pouch still sits behind the bird, along the band.
    EXPECT_NEAR(bandOf(0).x2, -108 - 11 * std::cos(0.3), 1e-9);
    const std::size_t worldPass = at("world");
    const std::size_t pouch = at("SLING_HOLDER");
    EXPECT_GT(pouch, worldPass);
    EXPECT_LT(pouch, at("SLING_SHOT_01_FRONT"));
    for (std::size_t i = 0; i < t.sprites().draws.size(); ++i) {
        if (t.sprites().draws[i].key == "SLING_HOLDER") {
            EXPECT_NEAR(t.sprites().draws[i].transform.rotation, 0.3, 1e-12);
        }
    }
}

} // namespace
} // namespace nf
