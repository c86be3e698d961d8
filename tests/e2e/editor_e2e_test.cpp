// The level editor tried as a new designer would, on the real program run headless by an input
// script on a copy of the data folder with a fresh user folder: from the title screen to page 16,
// a bird and a pig placed on the bare ground, selected, nudged, turned, mirrored, copied and
// pasted, joined, the copies deleted, the theme switched, both views stored, the quick end set,
// the level saved; the physics run and restored; a play-test shot and left; back on page 16.
#include "support/program_run.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace nf {
namespace {

struct Script {
    std::string text;
    int f = 0;

    // The last frame before the next event: a dump there shows what the events so far did.
    int frameBefore() const { return f - 1; }

    void ev(int at, const std::string& event) { text += std::to_string(at) + " " + event + "\n"; }
    void click(int x, int y) {
        ev(f, "move " + std::to_string(x) + " " + std::to_string(y));
        ev(f, "down " + std::to_string(x) + " " + std::to_string(y));
        ev(f + 2, "up");
        f += 6;
    }
    void key(const std::string& name, const std::vector<std::string>& held = {}) {
        for (const std::string& h : held) {
            ev(f, "key " + h);
        }
        ev(f, "key " + name);
        ev(f + 1, "keyup " + name);
        for (const std::string& h : held) {
            ev(f + 1, "keyup " + h);
        }
        f += 4;
    }
    void rightClick(int x, int y, const std::vector<std::string>& held = {}) {
        ev(f, "move " + std::to_string(x) + " " + std::to_string(y));
        ++f;
        key("RBUTTON", held);
    }
    void rightDrag(int x0, int y0, int x1, int y1) {
        ev(f, "move " + std::to_string(x0) + " " + std::to_string(y0));
        ev(f + 1, "key RBUTTON");
        ev(f + 3, "move " + std::to_string(x1) + " " + std::to_string(y1));
        ev(f + 5, "keyup RBUTTON");
        f += 8;
    }
};

// The object a dump or a level file holds under `name`.
const DataValue& object(const DataValue& table, const std::string& name) {
    return table["world"][name];
}

TEST(EditorEndToEnd, ANewLevelIsBuiltSavedRestoredPlayTestedAndGetsItsTile) {
    test::TempFolder folder;
    const std::string data = folder / "data";
    std::filesystem::copy(NF_SOURCE_DATA_DIR, data, std::filesystem::copy_options::recursive);
    const std::string level = data + "/levels/pack16/Level316.tbl";
    ASSERT_FALSE(test::exists(level));

    Script s;
    // The title's editor item, fifteen times the next button, slot 1 of page 16.
    s.f = 300;
    s.click(360, 240);
    s.f = 312;
    for (int i = 0; i < 15; ++i) {
        s.click(395, 305);
        s.f += 2;
    }
    s.click(36, 80);
    s.f += 4;
    const int opened = s.frameBefore();
    // A bird and a pig over the ground: placing selects the new bird, which holds the palette keys
    // back, so two right clicks end placing and clear the selection.
    s.key("Q");
    s.click(150, 100);
    s.rightClick(240, 40);
    s.rightClick(240, 40);
    s.key("W");
    s.click(330, 100);
    s.rightClick(240, 40);
    s.rightClick(240, 40);
    const int placed = s.frameBefore();
    s.rightDrag(120, 60, 360, 130);
    s.key("RIGHT", {"SHIFT"});
    s.key("R", {"SHIFT"});
    s.key("LEFT", {"CONTROL"});
    const int shaped = s.frameBefore();
    s.key("C", {"CONTROL"});
    s.ev(s.f, "move 240 60");
    ++s.f;
    s.click(240, 60);
    const int pasted = s.frameBefore();
    // The originals, mirrored to (338, 100) and (158, 100), joined; the bird first gets launch order 2.
    s.rightClick(338, 100);
    s.rightClick(158, 100, {"SHIFT"});
    s.key("J", {"SHIFT"});
    s.key("2");
    // The copies go.
    s.rightClick(328, 58);
    s.rightClick(148, 58, {"SHIFT"});
    s.key("DELETE");
    s.key("T", {"SHIFT"});
    s.key("C", {"SHIFT"});
    s.key("B", {"SHIFT"});
    s.key("END");
    s.ev(s.f, "wheel 1");
    s.f += 3;
    const int zoomed = s.frameBefore();
    s.key("S", {"CONTROL"});
    const int saved = s.frameBefore();
    s.key("TAB");
    s.f += 86;
    const int dropped = s.frameBefore();
    s.key("TAB");
    s.f += 2;
    const int restored = s.frameBefore();
    s.key("P", {"SHIFT"});
    s.f += 116;
    const int testing = s.frameBefore();
    // The bird in the seat pulled back and let go, then the test is left.
    s.ev(s.f, "move 337 55");
    s.ev(s.f + 1, "down 337 55");
    s.ev(s.f + 8, "move 300 80");
    s.ev(s.f + 16, "up");
    s.f += 170;
    const int shot = s.frameBefore();
    s.key("ESCAPE");
    s.f += 2;
    const int back = s.frameBefore();
    s.key("ESCAPE");
    s.f += 4;
    const int page = s.frameBefore();

    testing::ProgramRun run;
    run.editor = true;
    run.dataDir = data;
    run.userDir = folder / "user";
    run.input = folder / "script.txt";
    test::writeText(run.input, s.text);
    run.frames = page + 1;
    run.log = folder / "log.txt";
    const std::vector<int> dumps{opened,  placed,   shaped,  pasted, zoomed, saved,
                                 dropped, restored, testing, shot,   back,   page};
    for (int d : dumps) {
        run.dumpAt(d, folder / ("dump_" + std::to_string(d) + ".tbl"));
    }
    ASSERT_EQ(testing::runProgram(run), 0) << test::readText(run.log);
    auto dump = [&](int frame) {
        return testing::readDump(folder / ("dump_" + std::to_string(frame) + ".tbl"));
    };
    auto mode = [](const DataValue& d) { return d["frame"]["currentGameMode"].stringOr(""); };

    const DataValue atOpen = dump(opened);
    ASSERT_EQ(mode(atOpen), "updateEditor") << test::readText(run.log);
    EXPECT_EQ(atOpen["editor"]["levelFolder"].stringOr(""), "levels/pack16/");
    EXPECT_EQ(atOpen["editor"]["levelName"].stringOr(""), "Level316");
    EXPECT_EQ(atOpen["world"].asTable()->named().size(), 1u);
    const std::string startTheme = atOpen["editor"]["theme"].stringOr("");

    // The pointer's points on the bare ground's view: the origin at the screen's centre, scale 1.
    const DataValue atPlace = dump(placed);
    EXPECT_DOUBLE_EQ(object(atPlace, "RedBird_1")["x"].numberOr(0), -4.5);
    EXPECT_DOUBLE_EQ(object(atPlace, "SmallPiglette_1")["x"].numberOr(0), 4.5);
    EXPECT_FALSE(atPlace["editor"]["levelSaved"].boolOr(true));

    // Nudged half a unit right, turned an eighth of a turn, mirrored about the pair's box.
    const DataValue atShape = dump(shaped);
    const double birdX = object(atShape, "RedBird_1")["x"].numberOr(0);
    const double pigX = object(atShape, "SmallPiglette_1")["x"].numberOr(0);
    EXPECT_GT(birdX, 4);
    EXPECT_LT(pigX, -3.5);
    EXPECT_NEAR(object(atShape, "SmallPiglette_1")["angle"].numberOr(0), 0.785398, 1e-5);
    EXPECT_EQ(atShape["editor"]["selectedObjects"].listSize(), 2u);

    // The copy took the selection away; the paste made one of each and left it empty.
    const DataValue atPaste = dump(pasted);
    EXPECT_TRUE(object(atPaste, "RedBird_2").isTable());
    EXPECT_TRUE(object(atPaste, "SmallPiglette_2").isTable());
    EXPECT_EQ(atPaste["editor"]["selectedObjects"].listSize(), 0u);

    // The file as saved: the two originals where they were shaped, joined, the copies gone, the new
    // theme, both views, the quick end; its backup beside it.
    ASSERT_TRUE(test::exists(level)) << test::readText(run.log);
    EXPECT_TRUE(test::exists(data + "/levels/pack16/temp/Level316.temp.tbl"));
    const DataValue file = testing::readDump(level);
    ASSERT_EQ(file["world"].asTable()->named().size(), 3u) << test::readText(level);
    EXPECT_NEAR(object(file, "RedBird_1")["x"].numberOr(0), birdX, 1e-4);
    EXPECT_NEAR(object(file, "SmallPiglette_1")["x"].numberOr(0), pigX, 1e-4);
    EXPECT_NEAR(object(file, "RedBird_1")["y"].numberOr(0), -3, 1e-9);
    EXPECT_NEAR(object(file, "SmallPiglette_1")["angle"].numberOr(0), 0.785398, 1e-5);
    EXPECT_EQ(object(file, "RedBird_1")["startNumber"].numberOr(0), 2);
    const DataValue& joint = file["joints"]["RedBird_1SmallPiglette_1"];
    EXPECT_EQ(joint["end1"].stringOr(""), "RedBird_1");
    EXPECT_EQ(joint["end2"].stringOr(""), "SmallPiglette_1");
    EXPECT_EQ(joint["coordType"].numberOr(0), 2);
    EXPECT_EQ(file["counts"]["RedBird"].numberOr(0), 2);
    EXPECT_EQ(file["counts"]["SmallPiglette"].numberOr(0), 2);
    EXPECT_NE(file["theme"].stringOr(""), startTheme);
    EXPECT_EQ(file["theme"].stringOr(""), dump(zoomed)["editor"]["theme"].stringOr(""));
    EXPECT_EQ(file["castleCameraData"]["version"].stringOr(""), "0.02");
    EXPECT_TRUE(file["castleCameraData"]["iphone"].isTable());
    EXPECT_TRUE(file["birdCameraData"]["iphone"].isTable());
    EXPECT_TRUE(file["doNotWaitForMovingObjects"].boolOr(false));
    EXPECT_GT(dump(zoomed)["play"]["view"]["worldScale"].numberOr(1), 1);
    EXPECT_TRUE(dump(saved)["editor"]["levelSaved"].boolOr(false));

    // The physics drops the pair to the ground; switched off, the snapshot puts it back.
    const DataValue atDrop = dump(dropped);
    EXPECT_TRUE(atDrop["editor"]["physicsEnabled"].boolOr(false));
    EXPECT_GT(object(atDrop, "SmallPiglette_1")["y"].numberOr(-3), -2);
    const DataValue atRestore = dump(restored);
    EXPECT_FALSE(atRestore["editor"]["physicsEnabled"].boolOr(true));
    EXPECT_NEAR(object(atRestore, "SmallPiglette_1")["y"].numberOr(0), -3, 1e-4);

    // The play-test runs as play and comes back to the layout it started from.
    const DataValue atTest = dump(testing);
    EXPECT_EQ(mode(atTest), "updateGame");
    EXPECT_EQ(atTest["editor"]["session"].stringOr(""), "playTest");
    EXPECT_TRUE(atTest["editor"]["startedFromEditor"].boolOr(false));
    EXPECT_EQ(mode(dump(shot)), "updateGame");
    const DataValue atBack = dump(back);
    EXPECT_EQ(mode(atBack), "updateEditor");
    EXPECT_EQ(atBack["editor"]["session"].stringOr(""), "editing");
    EXPECT_NEAR(object(atBack, "SmallPiglette_1")["x"].numberOr(0), pigX, 1e-4);
    EXPECT_NEAR(object(atBack, "SmallPiglette_1")["y"].numberOr(0), -3, 1e-4);
    EXPECT_NEAR(object(atBack, "RedBird_1")["x"].numberOr(0), birdX, 1e-4);
    EXPECT_EQ(atBack["editor"]["currentThemeNumber"].numberOr(0), 16);

    // Escape: page 16, and the level file untouched by the test.
    const DataValue atPage = dump(page);
    EXPECT_EQ(mode(atPage), "updateMenu");
    EXPECT_EQ(atPage["frame"]["currentMenuPage"].stringOr(""), "levelSelectionEdit16");
    EXPECT_EQ(testing::readDump(level)["world"].asTable()->named().size(), 3u);
}

} // namespace
} // namespace nf
