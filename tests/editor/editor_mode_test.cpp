// The editor mode: the selection by click and rectangle, the anchoring of the view, the nudge's
// timing and steps, placing, turning, joining and deleting, and which edits leave the level saved.
#include "editor/editor_camera.h"
#include "support/editor_game.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace nf {
namespace {

using testing::editorEntry;
using testing::EditorGame;
using testing::editorLevel;

// A plank and a crate overlapping at screen (248, 140), a bird, a pig.
const std::string kLevel = editorLevel(
    editorEntry("Plank_1", "Plank", 0, -1) + editorEntry("Crate_1", "Crate", 0.5, -1) +
    editorEntry("Bird_1", "Bird", -5, -1, "startNumber = 1,") + editorEntry("Pig_1", "Pig", 5, -2));

using Names = std::vector<std::string>;

Names sorted(Names names) {
    std::sort(names.begin(), names.end());
    return names;
}

TEST(EditorSelection, ARightClickTogglesEveryObjectUnderThePointer) {
    EditorGame t;
    t.open(kLevel);
    t.rightClick(248, 140);
    EXPECT_EQ(sorted(t.selection()), (Names{"Crate_1", "Plank_1"}));
    // Again without a modifier: cleared first, so selected again.
    t.rightClick(248, 140);
    EXPECT_EQ(sorted(t.selection()), (Names{"Crate_1", "Plank_1"}));
    // With SHIFT the selection stays and both toggle out; ALT does the same.
    t.rightClick(248, 140, {"SHIFT"});
    EXPECT_TRUE(t.selection().empty());
    t.rightClick(140, 140);
    t.rightClick(248, 140, {"ALT"});
    EXPECT_EQ(t.selection(), (Names{"Bird_1", "Crate_1", "Plank_1"}));
    // The ground can be picked; nothing under the pointer leaves a fresh selection empty.
    t.rightClick(300, 220);
    EXPECT_EQ(t.selection(), Names{"ground"});
    t.rightClick(300, 20);
    EXPECT_TRUE(t.selection().empty());
}

TEST(EditorSelection, TheRectangleTakesAnEmptySelectionAndOtherwiseGoesByShiftAndAlt) {
    // From screen (150, 140) to (360, 90): the plank, the crate and the pig, not the bird or the ground.
    // From the bird's centre the bird is on the rectangle's low edge, so it is not inside either.
    const Names inside{"Crate_1", "Pig_1", "Plank_1"};
    const struct {
        std::vector<std::string> held;
        bool startOnBird;
        Names selected;
    } cases[] = {
        {{}, false, inside},
        {{"SHIFT", "ALT"}, false, inside},
        // A drag that starts on the bird selects it on the press; the release then needs a modifier.
        {{}, true, {"Bird_1"}},
        {{"SHIFT"}, true, {"Bird_1", "Crate_1", "Pig_1", "Plank_1"}},
        {{"SHIFT", "ALT"}, true, {"Bird_1"}},
    };
    for (const auto& c : cases) {
        EditorGame t;
        t.open(kLevel);
        t.frame({EditorGame::move(c.startOnBird ? 140 : 150, 140)});
        std::vector<InputEvent> press;
        for (const std::string& h : c.held) {
            press.push_back(EditorGame::key(h));
        }
        press.push_back(EditorGame::key("RBUTTON"));
        t.frame(press);
        t.frame({EditorGame::move(360, 90)});
        EXPECT_TRUE(t.game->editor.selectionRectActive);
        t.frame({EditorGame::keyUp("RBUTTON")});
        EXPECT_EQ(sorted(t.selection()), c.selected) << c.held.size() << " " << c.startOnBird;
        EXPECT_FALSE(t.game->editor.selectionRectActive);
    }
}

TEST(EditorSelection, ARightClickEndsPlacingAndDropsTheClipboard) {
    EditorGame t;
    t.open(kLevel);
    t.rightClick(248, 140);
    t.tapKey("C", {"CONTROL"});
    ASSERT_TRUE(t.game->editor.copiedObjects);
    EXPECT_EQ(t.game->editor.copiedObjects->size(), 2u);
    EXPECT_TRUE(t.selection().empty());
    t.tapKey("E");
    EXPECT_EQ(t.game->editor.objectToAdd, "Plank");
    t.rightClick(248, 140);
    EXPECT_FALSE(t.game->editor.objectToAdd);
    EXPECT_FALSE(t.game->editor.copiedObjects);
    // Placing ended and nothing else: the objects under the pointer were not picked.
    EXPECT_TRUE(t.selection().empty());
}

TEST(EditorView, AScaleChangeKeepsThePointUnderThePointer) {
    EditorGame t;
    t.open();
    const ViewTransform& view = t.game->play.view;
    auto worldUnderPointer = [&] { return screenToWorldTransform(view, 300, 100); };
    const Vec2 before = worldUnderPointer();
    ASSERT_EQ(before, (Vec2{60, -60}));
    t.frame({EditorGame::move(300, 100), EditorGame::wheel(3)});
    EXPECT_NEAR(view.worldScale, 1.3, 1e-9);
    EXPECT_NEAR(worldUnderPointer().x, before.x, 1e-9);
    EXPECT_NEAR(worldUnderPointer().y, before.y, 1e-9);
    // Shift and the middle button: back to scale 1 about the pointer, at once.
    t.tapKey("MBUTTON", {"SHIFT"});
    EXPECT_EQ(view.worldScale, 1);
    EXPECT_NEAR(worldUnderPointer().x, before.x, 1e-9);
    EXPECT_NEAR(worldUnderPointer().y, before.y, 1e-9);
    // The plain middle button centres the origin.
    t.frame({EditorGame::wheel(5)});
    t.tapKey("MBUTTON");
    EXPECT_EQ(view.worldScale, 1);
    EXPECT_EQ(view.screen.x, 0);
    EXPECT_EQ(view.screen.y, 0);
    // The wheel stays within the scale's bounds both ways.
    t.frame({EditorGame::wheel(500)});
    EXPECT_EQ(view.worldScale, kEditorMaxScale);
    t.frame({EditorGame::wheel(-1000)});
    EXPECT_EQ(view.worldScale, kEditorMinScale);
}

TEST(EditorView, AStoredPresetIsJumpedToAsItWasStored) {
    EditorGame t;
    t.open();
    t.frame({EditorGame::move(300, 100), EditorGame::wheel(10)});
    t.tapKey("C", {"SHIFT"});
    const DataValue& stored = t.level().castleCameraData["iphone"];
    ASSERT_TRUE(stored.isTable());
    const double x = stored["px"].numberOr(0), y = stored["py"].numberOr(0);
    EXPECT_EQ(stored["sx"].numberOr(0), 2);
    EXPECT_EQ(t.level().castleCameraData["version"].stringOr(""), "0.02");
    t.tapKey("MBUTTON");
    t.frame({EditorGame::move(10, 10)});
    t.tapKey("END", {"SHIFT", "CONTROL"});
    const ViewTransform& view = t.game->play.view;
    EXPECT_EQ(view.worldScale, 2);
    EXPECT_EQ(view.screen.x, x);
    EXPECT_EQ(view.screen.y, y);
    // A bird preset this level lacks leaves the view.
    t.tapKey("HOME", {"SHIFT", "CONTROL"});
    EXPECT_EQ(view.screen.x, x);
}

TEST(EditorNudge, MovesOnceThenEveryFrameAfterThreeTenths) {
    EditorGame t;
    t.open(kLevel);
    t.rightClick(340, 120); // the pig alone
    ASSERT_EQ(t.selection(), Names{"Pig_1"});
    const double start = t.level().world.at("Pig_1").x;
    auto moved = [&] { return std::round((t.level().world.at("Pig_1").x - start) * 20); };
    t.frame({EditorGame::key("RIGHT")});
    EXPECT_EQ(moved(), 1);
    // Held: nothing more until the timer is past 0.3 seconds (the 19th frame after the press).
    for (int i = 1; i < 19; ++i) {
        t.frame();
    }
    EXPECT_EQ(moved(), 1);
    t.frame();
    EXPECT_EQ(moved(), 2);
    t.frame();
    EXPECT_EQ(moved(), 3);
    // Let go: the next press moves once again.
    t.frame({EditorGame::keyUp("RIGHT")});
    t.frame({EditorGame::key("RIGHT")});
    EXPECT_EQ(moved(), 4);
}

TEST(EditorNudge, TheStepGoesByTheModifiers) {
    const struct {
        std::vector<std::string> held;
        double step;
    } cases[] = {{{}, 1}, {{"SHIFT"}, 10}, {{"SHIFT", "CONTROL"}, 100}, {{"CONTROL"}, 0}};
    for (const auto& c : cases) {
        EditorGame t;
        t.open(kLevel);
        t.rightClick(340, 120);
        const WorldObject& pig = t.level().world.at("Pig_1");
        const double y = pig.y;
        t.tapKey("DOWN", c.held);
        EXPECT_NEAR((pig.y - y) * 20, c.step, 1e-9) << c.step;
    }
}

TEST(EditorEdits, PlacingSelectsTheNewObjectAndPastingKeepsTheSelection) {
    EditorGame t;
    t.open();
    t.tapKey("E");
    t.tapKey("E");
    EXPECT_EQ(t.game->editor.objectToAdd, "Crate");
    t.tapKey("R", {"SHIFT"});
    t.leftClick(260, 140);
    ASSERT_EQ(t.selection(), Names{"Crate_1"});
    const WorldObject& crate = t.level().world.at("Crate_1");
    EXPECT_EQ(crate.x, 1);
    EXPECT_EQ(crate.y, -1);
    EXPECT_NEAR(crate.angle, std::numbers::pi / 4, 1e-9);
    EXPECT_FALSE(t.game->editor.levelSaved);

    // Placing off, the crate copied and pasted twice: two more crates around the pointer.
    t.rightClick(20, 20);
    t.rightClick(260, 140);
    t.tapKey("C", {"CONTROL"});
    t.leftClick(300, 100);
    t.leftClick(200, 100);
    EXPECT_EQ(t.level().world.at("Crate_2").x, 3);
    EXPECT_EQ(t.level().world.at("Crate_3").x, -2);
    EXPECT_NEAR(t.level().world.at("Crate_3").angle, std::numbers::pi / 4, 1e-9);
    EXPECT_TRUE(t.selection().empty());
}

TEST(EditorEdits, DeletingDropsTheJointsThatEndAtTheObjects) {
    EditorGame t;
    t.open(kLevel + R"(joints = {
    Pig_1Plank_1 = { name = "Pig_1Plank_1", end1 = "Pig_1", end2 = "Plank_1", type = 1, coordType = 2, },
}
)");
    t.rightClick(140, 140);
    t.rightClick(248, 140, {"SHIFT"});
    ASSERT_EQ(t.selection().size(), 3u);
    // The bird and the two overlapping boxes: three, so no joint.
    t.tapKey("J", {"SHIFT"});
    EXPECT_EQ(t.level().joints.size(), 1u);
    t.rightClick(140, 140);
    t.rightClick(340, 120, {"SHIFT"});
    t.tapKey("J", {"SHIFT"});
    ASSERT_EQ(t.level().joints.count("Bird_1Pig_1"), 1u);
    const JointEntry& joint = t.level().joints.at("Bird_1Pig_1");
    EXPECT_EQ(joint.end1, "Bird_1");
    EXPECT_EQ(joint.coordType, 2);
    EXPECT_EQ(joint.x1, 0);
    EXPECT_EQ(t.physics->joints.back().name, "Bird_1Pig_1");

    // The pig goes, and both joints that end at it with it.
    t.rightClick(340, 120);
    t.frame({EditorGame::key("DELETE")});
    EXPECT_EQ(t.level().world.count("Pig_1"), 1u) << "deletes on the release";
    t.frame({EditorGame::keyUp("DELETE")});
    EXPECT_EQ(t.level().world.count("Pig_1"), 0u);
    EXPECT_TRUE(t.level().joints.empty());
    EXPECT_TRUE(t.selection().empty());
    t.tapKey("S", {"CONTROL"});
    const DataValue saved = testing::parseTable(t.levels->files.at(EditorGame::path()));
    EXPECT_FALSE(saved["world"].has("Pig_1"));
    EXPECT_TRUE(saved["joints"].isTable());
    EXPECT_FALSE(saved["joints"].has("Bird_1Pig_1"));
    EXPECT_FALSE(saved["joints"].has("Pig_1Plank_1"));
}

TEST(EditorEdits, MirroringTwiceReturnsEveryObjectAndKeepsTheAngles) {
    EditorGame t;
    t.open(kLevel);
    t.rightClick(248, 140);
    t.rightClick(340, 120, {"SHIFT"});
    t.tapKey("R", {"SHIFT"});
    const double plankX = t.level().world.at("Plank_1").x, pigY = t.level().world.at("Pig_1").y;
    t.tapKey("LEFT", {"CONTROL"});
    // Box around the plank (-1 to 1), the crate (0 to 1) and the pig (4 to 6): centre 2.5.
    EXPECT_NEAR(t.level().world.at("Plank_1").x, 5 - plankX, 1e-9);
    t.tapKey("LEFT", {"CONTROL"});
    EXPECT_NEAR(t.level().world.at("Plank_1").x, plankX, 1e-9);
    t.tapKey("UP", {"CONTROL"});
    t.tapKey("DOWN", {"CONTROL"});
    EXPECT_NEAR(t.level().world.at("Pig_1").y, pigY, 1e-9);
    EXPECT_NEAR(t.level().world.at("Plank_1").angle, std::numbers::pi / 4, 1e-9);
}

TEST(EditorEdits, OnlyTheEditsOfTheTableMarkTheLevelUnsaved) {
    const struct {
        const char* what;
        void (*act)(EditorGame&);
        bool unsaved;
    } cases[] = {
        {"launch order",
         [](EditorGame& t) {
             t.rightClick(140, 140);
             t.tapKey("4");
         },
         false},
        {"quick end", [](EditorGame& t) { t.tapKey("END"); }, false},
        {"copy",
         [](EditorGame& t) {
             t.rightClick(248, 140);
             t.tapKey("C", {"CONTROL"});
         },
         false},
        {"palette", [](EditorGame& t) { t.tapKey("E"); }, false},
        {"view reset", [](EditorGame& t) { t.tapKey("MBUTTON"); }, false},
        {"theme with nothing themed", [](EditorGame& t) { t.tapKey("T", {"SHIFT"}); }, false},
        {"castle preset", [](EditorGame& t) { t.tapKey("C", {"SHIFT"}); }, true},
        {"bird preset", [](EditorGame& t) { t.tapKey("B", {"SHIFT"}); }, true},
        {"turn",
         [](EditorGame& t) {
             t.rightClick(248, 140);
             t.tapKey("R", {"SHIFT"});
         },
         true},
        {"delete",
         [](EditorGame& t) {
             t.rightClick(248, 140);
             t.tapKey("DELETE");
         },
         true},
    };
    for (const auto& c : cases) {
        EditorGame t;
        t.open(kLevel);
        ASSERT_TRUE(t.game->editor.levelSaved);
        c.act(t);
        EXPECT_EQ(t.game->editor.levelSaved, !c.unsaved) << c.what;
    }
}

TEST(EditorEdits, TheThemeSwitchDressesThemedObjectsAndTheLastPaletteMatchWins) {
    EditorGame t;
    t.open(editorLevel(editorEntry("NightRock_1", "NightRock", 0, -1) + editorEntry("Lamp_1", "Lamp", 3, -1),
                       "theme = \"themeA\"\n"));
    t.tapKey("Y");
    EXPECT_EQ(t.game->editor.objectToAdd, "NightRock");
    t.tapKey("T", {"SHIFT"});
    EXPECT_EQ(t.game->editor.currentTheme, "themeB");
    EXPECT_EQ(t.level().theme, "themeB");
    const WorldObject& rock = t.level().world.at("NightRock_1");
    EXPECT_EQ(rock.definition, "DayRock");
    EXPECT_EQ(rock.sprite, "DAY_ROCK");
    EXPECT_EQ(t.level().world.at("Lamp_1").definition, "Lamp");
    EXPECT_EQ(t.game->editor.objectToAdd, "DayRock");
    EXPECT_FALSE(t.game->editor.levelSaved);
    // Past the theme amount the index wraps to 1.
    t.tapKey("T", {"SHIFT"});
    EXPECT_EQ(t.game->editor.currentThemeIndex, 1);
    EXPECT_EQ(rock.definition, "NightRock");
}

} // namespace
} // namespace nf
