// Level loader: scaling and angles, the ground, birds and the seat, the maximum score,
// tutorials, the hidden-prize filter, themes, and bad input left out with a log line.
#include "play/level_loader.h"

#include "support/level_games.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace nf {
namespace {

using testing::PlayTestGame;

// Definitions of the shipped materials.
constexpr const char* kCatalogue = R"(
blocks = {
    BlueBird = { type = "circle", material = "light", radius = 0.5, sprite = "BIRD_BLUE", controllable = true,
                 tutorialInfo = "TUTORIAL_2", damageFactors = "F", },
    YellowBird = { type = "circle", material = "light", radius = 0.5, sprite = "BIRD_YELLOW", controllable = true,
                   tutorialInfo = "TUTORIAL_3", damageFactors = "F", },
    PlainBird = { type = "circle", material = "light", radius = 0.5, sprite = "BIRD_PLAIN", controllable = true,
                  damageFactors = "F", },
    Pig = { type = "circle", material = "piglette", radius = 1, levelGoal = true, damageSprites = {
        damage1 = { min = 0, max = 100, sprite = "PIG", blinkSprite = "PIG_BLINK", smileSprite = "PIG_SMILE", }, }, },
    Wood = { type = "box", material = "wood", width = 2, height = 1, },
    Crate = { type = "box", material = "wood", width = 1, height = 1, strength = 20, destroyedScoreInc = 800, },
    Ball = { type = "circle", material = "wood", radius = 0.5, },
    Stage = { type = "box", material = "immovable", width = 8, height = 2, },
    ExtraGoldenEgg = { type = "circle", material = "wood", radius = 0.4, },
}
themes = {
    themeA = { index = 1, color = { r = 1, g = 2, b = 3, }, music = "a_music", },
    themeB = { index = 2, color = { r = 10, g = 20, b = 30, }, music = "b_music", },
    themeC = { index = 2, color = { r = 7, g = 7, b = 7, }, music = "c_music", },
    settings = { keyCode = "T", themeAmount = 2, },
}
)";

// Each test gets a fresh game with the small catalogue above, so block sizes and strengths in the
// expectations can be read from this document. The defaults set in the constructor place play at
// world 12, level 1; tests that depend on another slot change the menu fields before loading.
struct LoaderTest : ::testing::Test {
    LoaderTest() : t(dataWithCatalogue()) {
        // The seat depends on the slingshot's size: 100 minus 20 leaves the 80 px below the pivot
        // that the seat test puts into its expected height.
        t.sprites().sizes["SLING_SHOT_01_BACK"] = {40, 100, 20, 20};
        game().menu.currentWorldNumber = 12;
        game().menu.currentLevelNumberInTheme = 1;
        // The position starts at zero so that the birds test can tell that the loader moved this
        // entry to where bird 1 stands.
        game().play.session.baitSardine = WorldEntry{"BaitSardine_1", "BaitSardine", 0, 0, 0, std::nullopt};
    }
    // Static because it runs in the member initialiser list, before the fixture's members exist.
    // The catalogue text defines blocks and themes but no materials, so those are taken from the
    // shipped data; without them the strengths behind the expected scores would be absent.
    static GameData dataWithCatalogue() {
        GameData data;
        data.blockTable = testing::parseTable(kCatalogue);
        data.blockTable.set("materials", testing::shippedData().blockTable["materials"]);
        return data;
    }
    Game& game() { return *t.game; }
    WorldState& level() { return game().play.objects; }
    // Uses at(), which throws for a name that was not built, so a missing object fails the test
    // instead of being created empty as operator[] would do.
    WorldObject& object(const std::string& name) { return level().world.at(name); }

    // A level file whose `world` holds the given records; `more` adds top-level statements.
    LevelLoadReport load(const std::string& name, const std::string& world, const std::string& more = "") {
        // The file is stored without an extension, while the loader's messages name it with .tbl.
        // Loading the same name again replaces the earlier text, which lets a test reload a
        // changed level within one game. The scale is written as 20 here; the test of a file
        // without its scale writes its own text.
        t.levels->files["levels/test/" + name] = "physicsToWorld = 20\nworld = {\n" + world + "\n}\n" + more;
        return loadLevelInternal(game(), "levels/test/" + name);
    }

    PlayTestGame t;
};

// Builds one record, ending in a comma and newline so that calls can be joined with +. Text passed
// in `extra` goes in after the angle and must be complete fields, such as "startNumber = 2,".
// Coordinates pass through std::to_string, which keeps six decimals, so values needing more would
// be rounded.
std::string entry(const std::string& name, const std::string& definition, double x, double y,
                  const std::string& extra = "") {
    return name + " = { name = \"" + name + "\", definition = \"" + definition +
           "\", x = " + std::to_string(x) + ", y = " + std::to_string(y) + ", angle = 0, " + extra + " },\n";
}

// What play needs of a level, far from the objects under test: a pig and a bird (not the first).
std::string players() {
    // Start number 9 keeps this bird from fixing the seat. These two also count towards the world
    // size, which matters where a test compares that number.
    return entry("Pig_9", "Pig", 90, -1) + entry("PlainBird_9", "PlainBird", -90, -0.5, "startNumber = 9,");
}

// Positions are multiplied by five as they are read: Wood_1 at (1, -1) gets its body at (5, -5)
// and Ball_1 at x = 2 goes to 10. The joint's anchors must come through exactly as written, so
// they are given values that would show a multiplication at once.
TEST_F(LoaderTest, AFileWithoutItsScaleIsReadAtFiveTimesWithJointAnchorsUnscaled) {
    t.levels->files["levels/test/Scaled"] = R"(
world = {
    Wood_1 = { name = "Wood_1", definition = "Wood", x = 1, y = -1, angle = 0, },
    Ball_1 = { name = "Ball_1", definition = "Ball", x = 2, y = -0.5, angle = 0, },
    Pig_1 = { name = "Pig_1", definition = "Pig", x = 4, y = -1, angle = 0, },
    PlainBird_1 = { name = "PlainBird_1", definition = "PlainBird", x = -4, y = -0.5, angle = 0, },
}
joints = {
    Wood_1Ball_1 = { name = "Wood_1Ball_1", end1 = "Wood_1", end2 = "Ball_1", type = 1, coordType = 0,
                     x1 = 1.5, y1 = -2, x2 = 3, y2 = 4, },
}
)";
    ASSERT_TRUE(loadLevelInternal(game(), "levels/test/Scaled").loaded());
    EXPECT_EQ(game().play.run.scaleFactor, 5);
    EXPECT_EQ(t.physics->body("Wood_1")->def.x, 5);
    EXPECT_EQ(t.physics->body("Wood_1")->def.y, -5);
    EXPECT_EQ(t.physics->body("Ball_1")->def.x, 10);
    ASSERT_EQ(t.physics->joints.size(), 1u);
    const JointEntry& joint = t.physics->joints[0];
    EXPECT_EQ(joint.end1, "Wood_1");
    EXPECT_EQ(joint.end2, "Ball_1");
    EXPECT_EQ(joint.coordType, 0);
    EXPECT_EQ(joint.x1, 1.5);
    EXPECT_EQ(joint.y1, -2);
    EXPECT_EQ(joint.x2, 3);
    EXPECT_EQ(joint.y2, 4);
    // The file names no scale, yet the level ends up holding 20. The factor of five lives apart,
    // in the run state, so both values have to be checked.
    EXPECT_EQ(level().physicsToWorld, 20);
    EXPECT_EQ(level().joints.count("Wood_1Ball_1"), 1u);
}

// The result must lie within one turn from zero, whichever side the stored angle is on. The value
// 7 loses one turn and becomes about 0.717, while -7 needs two turns added and becomes about
// 5.566; a single addition would leave it negative.
TEST_F(LoaderTest, AnglesAreTakenIntoOneTurn) {
    constexpr double kTurn = 2 * std::numbers::pi;
    struct Case {
        double stored, expected;
    };
    const Case cases[] = {{-0.5, kTurn - 0.5}, {7, 7 - kTurn}, {0, 0}, {3, 3}, {-7, 2 * kTurn - 7}};
    std::string world;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        // These records carry no `name` field, so the lookups below also show that an object can
        // be found under its key in the world table. A spacing of 3 keeps the blocks, each 2 wide,
        // from overlapping.
        world += "Wood_" + std::to_string(i + 1) +
                 " = { definition = \"Wood\", x = " + std::to_string(3 * i) +
                 ", y = -1, angle = " + std::to_string(cases[i].stored) + ", },\n";
    }
    ASSERT_TRUE(load("Angles", world + players()).loaded());
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const std::string name = "Wood_" + std::to_string(i + 1);
        SCOPED_TRACE(name);
        EXPECT_NEAR(t.physics->rotations.at(name), cases[i].expected, 1e-9);
        EXPECT_NEAR(object(name).angle, cases[i].expected, 1e-9);
    }
}

// The stored ground at (99, 5) must influence nothing: its position is not used and it does not
// stretch the level. Only the wood and the ball set the middle. With no pig or bird the level is
// not playable, so the test looks at the built world and leaves the outcome alone.
TEST_F(LoaderTest, TheGroundIsRebuiltUnderTheMiddleOfTheObjects) {
    const std::string world = entry("ground", "Ground", 99, 5) + entry("Wood_1", "Wood", 0, -0.5) +
                              entry("Ball_1", "Ball", 10, -0.5);
    const LevelLoadReport report = load("Ground", world);
    // "Ground" is not in the catalogue, yet the record raises no complaint, unlike another unknown
    // definition, because the loader makes the ground itself.
    EXPECT_TRUE(report.problems.empty());
    ASSERT_EQ(level().world.size(), 3u);
    // The box reaches its full width (2) beyond its centre, the circle its radius (0.5); the
    // camera may widen the edges further to its view.
    EXPECT_LE(game().play.cast.levelLeftEdge, -2);
    EXPECT_GE(game().play.cast.levelRightEdge, 10.5);
    const testing::RecordingPhysics::Body* ground = t.physics->body("ground");
    ASSERT_NE(ground, nullptr);
    EXPECT_EQ(ground->kind, "box");
    // The middle of the object edges: from 0 - 2 = -2 to 10 + 0.5 = 10.5, so (-2 + 10.5) / 2 =
    // 4.25. Any widening by the camera must not shift it.
    EXPECT_EQ(ground->def.x, 4.25);
    // Half the height of 10, which puts the top surface at y = 0. Heights above the ground are
    // negative, so a wood block 1 high rests on it at y = -0.5.
    EXPECT_EQ(ground->def.y, 5);
    EXPECT_EQ(ground->def.width, 2000);
    EXPECT_EQ(ground->def.height, 10);
    EXPECT_EQ(ground->def.density, 0);
    EXPECT_EQ(ground->def.friction, 0.8);
    EXPECT_TRUE(ground->def.collision);
    const WorldObject& g = object("ground");
    EXPECT_EQ(g.definition, "Ground");
    EXPECT_EQ(g.material, "staticGround");
    EXPECT_EQ(g.strength, 30);
    EXPECT_EQ(g.defence, 1000000);
}

// The start number, not the name or the place in the file, decides which bird is first:
// PlainBird_2 holds number 1, so the seat belongs over x = 4. The third bird has no number, to
// exercise the fallback.
TEST_F(LoaderTest, BirdsGetStartNumbersAndTheFirstOneFixesTheSeat) {
    const std::string world = entry("PlainBird_1", "PlainBird", 1, -0.5, "startNumber = 2,") +
                              entry("PlainBird_2", "PlainBird", 4, -0.5, "startNumber = 1,") +
                              entry("PlainBird_3", "PlainBird", -2, -0.5) + entry("Pig_1", "Pig", 30, -1);
    ASSERT_TRUE(load("Birds", world).loaded());
    const PlayState& play = game().play;
    EXPECT_EQ(play.cast.birdsCounter, 3);
    EXPECT_EQ(object("PlainBird_1").startNumber, 2);
    EXPECT_EQ(object("PlainBird_2").startNumber, 1);
    // Without a start number a bird takes the count of birds built so far, itself included.
    EXPECT_EQ(object("PlainBird_3").startNumber, 3);
    EXPECT_EQ(play.cast.birds, (std::set<std::string>{"PlainBird_1", "PlainBird_2", "PlainBird_3"}));
    EXPECT_EQ(play.cast.levelGoals, std::set<std::string>{"Pig_1"});

    // Seat: above bird 1 by the slingshot's height below its pivot (80 px), plus radius and 0.2.
    EXPECT_NEAR(play.band.levelStartPosition.x, 4, 1e-12);
    // The factor 0.05 turns pixels into physics units at 20 pixels per unit, so 80 px are 4 units:
    // -0.5 - 4 + 0.5 + 0.2 = -3.8. The rubber band then lies 0.1 to the left and 0.1 higher, at
    // (3.9, -3.9).
    EXPECT_NEAR(play.band.levelStartPosition.y, -0.5 - 80 * 0.05 + 0.5 + 0.2, 1e-12);
    EXPECT_NEAR(play.band.rubberBandPos.x, 3.9, 1e-12);
    EXPECT_NEAR(play.band.rubberBandPos.y, play.band.levelStartPosition.y - 0.1, 1e-12);
    ASSERT_TRUE(play.session.baitSardine);
    // The entry takes the stored position of bird 1, on the ground at y = -0.5, and not the raised
    // seat.
    EXPECT_EQ(play.session.baitSardine->x, 4);
    EXPECT_EQ(play.session.baitSardine->y, -0.5);

    // Parameter 2 is 1 just for the bird with start number 1; the waiting birds keep 0. Parameter
    // 1 is set on the pig, the level goal here.
    EXPECT_EQ(t.physics->parameter("PlainBird_2", 2), 1);
    EXPECT_EQ(t.physics->parameter("PlainBird_1", 2), 0);
    EXPECT_EQ(t.physics->parameter("PlainBird_3", 2), 0);
    EXPECT_EQ(t.physics->parameter("Pig_1", 1), 1);
    EXPECT_EQ(t.physics->rotations.at("PlainBird_1"), 0);
    for (const char* bird : {"PlainBird_1", "PlainBird_2", "PlainBird_3"}) {
        // The starting value of this timer may differ from bird to bird, so the test holds it to a
        // range. The same goes for the pig's blink timer below.
        const double anim = object(bird).state.animTimer;
        EXPECT_GE(anim, 1.0);
        EXPECT_LE(anim, 3.0);
    }
    const double blink = object("Pig_1").state.blinkTimer;
    EXPECT_GE(blink, 0.5);
    EXPECT_LE(blink, 3.0);
    EXPECT_EQ(object("Pig_1").state.smileSprite, "PIG_SMILE");
    EXPECT_EQ(object("Pig_1").state.frozen, false);
    // Loading prepares the queue at index 1 but puts no bird in the sling yet, so the current name
    // must still be empty.
    EXPECT_EQ(play.queue.currentBirdIndex, 1);
    EXPECT_FALSE(play.queue.currentBirdName);
}

// A bird is present, so the level is playable, but its number is 2. The loader must not promote it
// to first: the seat stays at the origin and the bird's parameter 2 stays 0.
TEST_F(LoaderTest, ALevelWithoutBirdOneHasNoSeat) {
    ASSERT_TRUE(load("NoFirst", entry("PlainBird_1", "PlainBird", 4, -0.5, "startNumber = 2,") +
                                    entry("Pig_1", "Pig", 30, -1))
                    .loaded());
    EXPECT_EQ(game().play.band.levelStartPosition, (Vec2{0, 0}));
    EXPECT_EQ(t.physics->parameter("PlainBird_1", 2), 0);
}

// The label comes from the menu position: world 12 reads as 1 and world 14 as 3. The crate brings
// its own 800 points, and with ten for each of its 20 points of strength that makes the 1000 in
// the sum below.
TEST_F(LoaderTest, TheMaximumScoreIsLoggedWithTheLevelsLabel) {
    // One bird, a pig of strength 10, a wood block of 60 and a crate with its own score; the
    // static stage scores nothing: 10000 + 5100 + 1100 + 1000 - 10000.
    const std::string world = entry("PlainBird_1", "PlainBird", 0, -0.5, "startNumber = 1,") +
                              entry("Pig_1", "Pig", 30, -1) + entry("Wood_1", "Wood", 20, -0.5) +
                              entry("Crate_1", "Crate", 24, -0.5) + entry("Stage_1", "Stage", 40, -1);
    ASSERT_TRUE(load("Score", world).loaded());
    EXPECT_EQ(game().play.scoring.maxScore, 7200);
    EXPECT_TRUE(t.logged("Max score for 1-1: 7200"));

    game().menu.currentWorldNumber = 14;
    game().menu.currentLevelNumberInTheme = 15;
    // Without the crate the total falls by its 1000, from 7200 to 6200. The label also differs, so
    // the line logged by the first load cannot satisfy the check.
    load("Score", entry("PlainBird_1", "PlainBird", 0, -0.5, "startNumber = 1,") +
                      entry("Pig_1", "Pig", 30, -1) + entry("Wood_1", "Wood", 20, -0.5));
    EXPECT_TRUE(t.logged("Max score for 3-15: 6200"));
}

// Two birds of the same kind must queue one popup, and PlainBird, which has no tutorialInfo, none.
// What has been met is kept in the settings, which outlive a level load, so the three loads here
// build on each other.
TEST_F(LoaderTest, ABirdKindMetForTheFirstTimeQueuesItsTutorialOnce) {
    const std::string world = entry("BlueBird_1", "BlueBird", 0, -0.5, "startNumber = 1,") +
                              entry("BlueBird_2", "BlueBird", -2, -0.5, "startNumber = 2,") +
                              entry("PlainBird_1", "PlainBird", -4, -0.5, "startNumber = 3,") +
                              entry("Pig_1", "Pig", 30, -1);
    load("Tutorial", world);
    EXPECT_EQ(game().play.tutorials.birdTutorialPopups, std::vector<std::string>{"TUTORIAL_2"});
    // The record is filed under the bird's sprite, not its block name, and is a table holding the
    // tutorial's sprite.
    EXPECT_EQ(game().settings["tutorials"]["BIRD_BLUE"]["sprite"].stringOr(""), "TUTORIAL_2");

    // The same level again: the queue from the first load is emptied and the settings already know
    // BIRD_BLUE, so nothing is queued.
    load("Tutorial", world);
    EXPECT_TRUE(game().play.tutorials.birdTutorialPopups.empty());

    // An older save holds true for a kind met; it is shown once more and stored in today's form.
    game().settings["tutorials"].set("BIRD_BLUE", true);
    load("Tutorial", world + entry("YellowBird_1", "YellowBird", -6, -0.5, "startNumber = 4,"));
    std::vector<std::string> queued = game().play.tutorials.birdTutorialPopups;
    // The test fixes which popups are queued but not their order, so the list is sorted before
    // comparing.
    std::sort(queued.begin(), queued.end());
    EXPECT_EQ(queued, (std::vector<std::string>{"TUTORIAL_2", "TUTORIAL_3"}));
    EXPECT_TRUE(game().settings["tutorials"]["BIRD_BLUE"].isTable());
}

// The filter applies to one slot, world 14 level 2, and depends on "Level18" in the settings. The
// level has no bird, so the outcome is not asserted; the world and the joints are filled in even
// so, and they are what counts here.
TEST_F(LoaderTest, AFoundGoldenEggIsLeftOutWithItsJoints) {
    const std::string world = entry("ExtraGoldenEgg_1", "ExtraGoldenEgg", 10, -3) +
                              entry("Pig_1", "Pig", 10, -1) + entry("Wood_1", "Wood", 14, -0.5);
    const std::string joints = R"(joints = {
    ExtraGoldenEgg_1Pig_1 = { name = "ExtraGoldenEgg_1Pig_1", end1 = "ExtraGoldenEgg_1", end2 = "Pig_1", type = 1, coordType = 2, },
    Pig_1Wood_1 = { name = "Pig_1Wood_1", end1 = "Pig_1", end2 = "Wood_1", type = 1, coordType = 2, },
}
)";
    game().menu.currentWorldNumber = 14;
    game().menu.currentLevelNumberInTheme = 2;
    load("Egg", world, joints);
    EXPECT_EQ(level().world.count("ExtraGoldenEgg_1"), 1u);
    EXPECT_EQ(level().joints.size(), 2u);
    const std::vector<std::string>& lines = t.logLines();
    // Compares complete log lines, so a longer line that merely contains 14 does not match.
    EXPECT_NE(std::find(lines.begin(), lines.end(), "14"), lines.end());

    // The presence of the entry marks the egg as found; its value of 0 does not mean "not found".
    game().settings["openGoldenEggLevels"].set("Level18", 0);
    const LevelLoadReport report = load("Egg", world, joints);
    // Leaving out a found egg is normal play, so neither the egg nor the joint that hung on it may
    // appear as a problem. Of the two joints, the one between pig and wood remains.
    EXPECT_TRUE(report.problems.empty());
    EXPECT_EQ(level().world.count("ExtraGoldenEgg_1"), 0u);
    EXPECT_EQ(level().joints.size(), 1u);
    EXPECT_EQ(level().joints.count("Pig_1Wood_1"), 1u);

    // The same slot means nothing elsewhere.
    game().menu.currentLevelNumberInTheme = 3;
    load("Egg", world, joints);
    EXPECT_EQ(level().world.count("ExtraGoldenEgg_1"), 1u);

    // While the editor holds the level, its play-test included, what was placed stays.
    game().menu.currentLevelNumberInTheme = 2;
    // Level18 is still set and the slot is the filtered one again, so it is the editor session
    // alone that keeps the egg and both joints.
    for (EditorSession session : {EditorSession::Editing, EditorSession::PlayTest}) {
        game().editor.session = session;
        load("Egg", world, joints);
        EXPECT_EQ(level().world.count("ExtraGoldenEgg_1"), 1u);
        EXPECT_EQ(level().joints.size(), 2u);
    }
}

TEST_F(LoaderTest, TheLevelsThemeBecomesCurrent) {
    ASSERT_TRUE(
        load("Themed", entry("Wood_1", "Wood", 0, -0.5) + players(), "theme = \"themeB\"\n").loaded());
    EXPECT_EQ(level().theme, "themeB");
    EXPECT_EQ(game().editor.currentThemeIndex, 2);
    // themeC shares the index; the level's own theme is the one left current.
    EXPECT_EQ(game().editor.currentTheme, "themeB");
    EXPECT_EQ(game().settings["currentMainMenuTheme"].stringOr(""), "themeB");
    EXPECT_EQ(game().play.run.currentMusic, "b_music");
    // The background must be themeB's 10, 20, 30. Had the theme been picked back from the shared
    // index 2, themeC's 7, 7, 7 could show up instead.
    EXPECT_EQ(t.fakes->sprites.clearColor(0), 10);
    EXPECT_EQ(t.fakes->sprites.clearColor(1), 20);
    EXPECT_EQ(t.fakes->sprites.clearColor(2), 30);
}

TEST_F(LoaderTest, BadEntriesAreLeftOutWithALineNamingFileAndEntry) {
    // Four ways for a world record to fail: an unknown definition, a coordinate that is text, a
    // missing coordinate, and a record that is no table. Good records stand on both sides of them,
    // so stopping at the first failure would be noticed.
    const std::string world = entry("Wood_1", "Wood", 0, -0.5) + entry("Dragon_1", "Dragon", 3, -1) +
                              "Wood_2 = { definition = \"Wood\", x = \"far\", y = -1, angle = 0, },\n"
                              "Wood_3 = { definition = \"Wood\", y = -1, },\n"
                              "Wood_4 = \"plank\",\n" +
                              entry("Ball_1", "Ball", 6, -0.5) + players();
    // A joint falls out when an end was never in the file, when its end was itself left out
    // (Dragon_1), or when an anchor is not a number. The last joint gives no anchors at all and
    // must load: absent is allowed, the wrong type is not.
    const std::string more = R"(theme = "themeZ"
joints = {
    Wood_1Nope_1 = { name = "Wood_1Nope_1", end1 = "Wood_1", end2 = "Nope_1", type = 1, coordType = 2, },
    Wood_1Dragon_1 = { name = "Wood_1Dragon_1", end1 = "Wood_1", end2 = "Dragon_1", type = 1, coordType = 2, },
    Wood_1Ball_1 = { name = "Wood_1Ball_1", end1 = "Wood_1", end2 = "Ball_1", type = 1, coordType = 2, x1 = "left", },
    Ball_1Wood_1 = { name = "Ball_1Wood_1", end1 = "Ball_1", end2 = "Wood_1", type = 1, coordType = 2, },
}
)";
    // Set beforehand to something other than the default, so that keeping the current theme can be
    // told from resetting it.
    game().editor.currentTheme = "themeB";
    const LevelLoadReport report = load("Bad", world, more);
    ASSERT_TRUE(report.loaded());

    const char* expected[] = {"\"Dragon_1\"",     "\"Wood_2\"",         "\"Wood_3\"",       "\"Wood_4\"",
                              "\"Wood_1Nope_1\"", "\"Wood_1Dragon_1\"", "\"Wood_1Ball_1\"", "\"themeZ\""};
    // The exact count rules out extra lines, such as one object reported twice. The quotes in the
    // expected names matter too: they keep "Dragon_1" from matching inside "Wood_1Dragon_1".
    ASSERT_EQ(report.problems.size(), std::size(expected));
    for (const char* what : expected) {
        bool found = false;
        for (const std::string& line : report.problems) {
            if (line.find(what) != std::string::npos) {
                EXPECT_NE(line.find("levels/test/Bad.tbl"), std::string::npos) << line;
                found = true;
            }
        }
        EXPECT_TRUE(found) << what;
        EXPECT_TRUE(t.logged(what)) << what;
    }
    // What was good loads; an unknown theme keeps the current one.
    EXPECT_EQ(level().world.size(), 5u);
    // These three plus Pig_9 and PlainBird_9 make up the five objects counted above.
    EXPECT_EQ(level().world.count("Wood_1") + level().world.count("Ball_1") + level().world.count("ground"),
              3u);
    EXPECT_EQ(t.physics->joints.size(), 1u);
    EXPECT_EQ(level().joints.count("Ball_1Wood_1"), 1u);
    EXPECT_EQ(level().theme, "theme1");
    EXPECT_EQ(game().editor.currentTheme, "themeB");
    // A coordinate that could not be read must not reach the physics as NaN or infinity.
    for (const auto& [name, body] : t.physics->bodies) {
        EXPECT_TRUE(std::isfinite(body.def.x) && std::isfinite(body.def.y)) << name;
    }
}

// A full level is loaded first so that leftovers would show. The broken text lacks the comma
// between x and y. A file that cannot be parsed and one that does not exist give different
// outcomes but the same world: the ground alone, centred on 0 because no object sets any edges.
TEST_F(LoaderTest, AMissingOrUnreadableFileLeavesTheGroundAlone) {
    load("Full", entry("Wood_1", "Wood", 0, -0.5));
    t.levels->files["levels/test/Broken"] = "world = { Wood_1 = { definition = \"Wood\", x = 1 y = 2 } }";
    const LevelLoadReport broken = loadLevelInternal(game(), "levels/test/Broken");
    EXPECT_EQ(broken.outcome, LevelLoadOutcome::Unreadable);
    EXPECT_NE(broken.error.find("levels/test/Broken.tbl"), std::string::npos) << broken.error;
    EXPECT_TRUE(t.logged("levels/test/Broken.tbl could not be read"));
    ASSERT_EQ(level().world.size(), 1u);
    EXPECT_EQ(t.physics->body("ground")->def.x, 0);

    // These three are moved off their resting values first; otherwise the checks after the failed
    // load would pass without the loader doing anything.
    game().play.run.startedFromEditor = true;
    game().menu.loading = true;
    game().play.view.worldScale = 3;
    const LevelLoadReport missing = loadLevelInternal(game(), "levels/test/Nowhere");
    EXPECT_EQ(missing.outcome, LevelLoadOutcome::NoFile);
    ASSERT_EQ(level().world.size(), 1u);
    EXPECT_EQ(level().world.count("ground"), 1u);
    // It ends as every load does: the flags cleared, the view on the origin at scale 1, no presets.
    EXPECT_FALSE(game().play.run.startedFromEditor);
    EXPECT_FALSE(game().menu.loading);
    EXPECT_EQ(game().play.view.worldScale, 1);
    EXPECT_EQ(game().play.view.screen.left, -240);
    EXPECT_EQ(game().play.view.screen.top, -160);
    EXPECT_FALSE(level().castleCameraData.isTable());
    EXPECT_FALSE(level().birdCameraData.isTable());
    // The editor's new level shows the theme of index 1.
    EXPECT_EQ(game().editor.currentTheme, "themeA");
    EXPECT_EQ(t.fakes->scene.themes.back(), "themeA");
}

// The first level and the assignments after it fill the play state with values a leftover would
// reveal. The second level is nearly empty, so what is found afterwards must come from the reset
// and not from its own contents.
TEST_F(LoaderTest, NothingOfThePreviousLevelSurvives) {
    load("First",
         entry("PlainBird_1", "PlainBird", 0, -0.5, "startNumber = 1,") + entry("Pig_1", "Pig", 30, -1),
         "theme = \"themeB\"\ncounts = { PlainBird = 4, Pig = 2, }\n");
    // The count is taken from the file as written: it says 4 although the level holds a single
    // PlainBird.
    EXPECT_EQ(level().counts["PlainBird"], 4);
    PlayState& play = game().play;
    play.scoring.score = 1234;
    play.scoring.scoreTable["PlainBird_1"] = 99;
    play.levelEnd.levelCompleted = true;
    play.shot.flyingBird = "PlainBird_1";
    play.camera.cameraTargetObject = "PlainBird_1";
    play.scoring.floatingScores.push_back({});
    play.tutorials.birdTutorialPopups.push_back("TUTORIAL_2");
    // operator[] creates the entry on purpose, putting an object into the world that the level
    // file never mentioned.
    level().world["SkyWarden_a"].name = "SkyWarden_a";

    const int clearsBefore = t.fakes->scene.trailClears;
    load("Second", entry("Wood_1", "Wood", 0, -0.5));
    // The last shot's trails of the first level are gone before anything of the second is drawn.
    EXPECT_EQ(t.fakes->scene.trailClears, clearsBefore + 1);
    // This object is removed by name, and it is the only one; the bodies of the level's own
    // objects go when the physics is cleared as a whole.
    EXPECT_EQ(t.physics->removed, std::vector<std::string>{"SkyWarden_a"});
    EXPECT_GE(t.physics->clears, 2);
    EXPECT_EQ(level().world.size(), 2u);
    EXPECT_TRUE(level().counts.empty());
    EXPECT_TRUE(play.cast.birds.empty());
    EXPECT_TRUE(play.cast.levelGoals.empty());
    EXPECT_EQ(play.scoring.score, 0);
    // The table is not left empty: it starts again with its two totals at zero, and the entry for
    // the single bird is gone.
    EXPECT_EQ(play.scoring.scoreTable, (std::map<std::string, double>{{"birds", 0}, {"blocks", 0}}));
    EXPECT_FALSE(play.levelEnd.levelCompleted);
    EXPECT_FALSE(play.shot.flyingBird);
    EXPECT_FALSE(play.camera.cameraTargetObject);
    EXPECT_TRUE(play.scoring.floatingScores.empty());
    EXPECT_TRUE(play.tutorials.birdTutorialPopups.empty());
    EXPECT_EQ(play.queue.nextBirdTimer, 0.5);
    // A level without a theme is stored as theme1 and leaves the current theme as it was.
    EXPECT_EQ(level().theme, "theme1");
    EXPECT_EQ(game().editor.currentTheme, "themeB");
    // The index goes back to 1 although the current theme keeps its name, so the two need not
    // agree after such a load.
    EXPECT_EQ(game().editor.currentThemeIndex, 1);
}

// Having something to build is not enough for play: a pig and a bird are both required. Where both
// are missing the pig is named, so that check comes first. In the last case the records exist but
// their definitions are unknown, which leaves nothing to play either.
TEST_F(LoaderTest, PlayRefusesALevelWithNothingToPlayWhereTheEditorTakesIt) {
    const struct {
        const char* name;
        std::string file;
        const char* why;
    } cases[] = {
        {"no pig", "world = {\n" + entry("BlueBird_1", "BlueBird", 0, -0.5, "startNumber = 1,") + "}\n",
         "the level holds no pig"},
        {"no bird", "world = {\n" + entry("Pig_1", "Pig", 10, -1) + "}\n", "the level holds no bird"},
        {"an emptied file", "", "the level holds no pig"},
        {"nothing the catalogue knows",
         "world = {\n" + entry("Dragon_1", "Dragon", 0, -1) + entry("Dragon_2", "Dragon", 5, -1) + "}\n",
         "the level holds no pig"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Copied anew for each case, since the edit load that ends a pass may itself write to the
        // settings.
        const DataValue settingsBefore = game().settings;
        // The added theme, and the BlueBird in the first case, give the loader something it would
        // record if it went on past the refusal.
        t.levels->files["levels/test/Empty"] = c.file + "theme = \"themeB\"\n";
        const LevelLoadReport played = loadLevelInternal(game(), "levels/test/Empty");
        EXPECT_EQ(played.outcome, LevelLoadOutcome::Unplayable);
        EXPECT_EQ(played.error, c.why);
        // Refused before the theme and the birds reach the settings: nothing is recorded.
        EXPECT_EQ(game().settings, settingsBefore);
        EXPECT_TRUE(game().play.tutorials.birdTutorialPopups.empty());
        // The same file, read for editing, must load: an unfinished level has to be open to
        // further work.
        EXPECT_EQ(loadLevelInternal(game(), "levels/test/Empty", LevelUse::Edit).outcome,
                  LevelLoadOutcome::Loaded);
    }
}

// The level itself has a pig and a bird, so the refusal can only come from the catalogue. Three
// forms count as none: an empty table, a `blocks` table with no entries, and materials without
// blocks.
TEST_F(LoaderTest, WithoutACatalogueNoLevelIsBuiltForPlay) {
    const std::string world = entry("PlainBird_1", "PlainBird", 0, -0.5, "startNumber = 1,") +
                              entry("Pig_1", "Pig", 30, -1) + entry("Wood_1", "Wood", 20, -0.5);
    for (const char* catalogue : {"", "blocks = { }", "materials = { wood = { strength = 60, }, }"}) {
        SCOPED_TRACE(catalogue);
        // Replaced in the running game, after the fixture was built, so the loader must look at
        // the table at the time of each load.
        game().data.blockTable = testing::parseTable(catalogue);
        const LevelLoadReport report = load("Level", world);
        EXPECT_EQ(report.outcome, LevelLoadOutcome::Unplayable);
        EXPECT_NE(report.error.find("scripts/blocks.tbl"), std::string::npos) << report.error;
        // One reason, not a line for every object left out.
        EXPECT_TRUE(report.problems.empty());
        // The log is kept across the three passes, so a line naming an object in an earlier pass
        // would fail here as well.
        for (const char* object : {"\"PlainBird_1\"", "\"Pig_1\"", "\"Wood_1\""}) {
            EXPECT_FALSE(t.logged(object)) << object;
        }
    }
}

} // namespace
} // namespace nf
