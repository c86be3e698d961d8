// Tests of the file level store: path checks, reads that never give a partial table, and the
// live level table written as a level file and read back.
#include "platform/common/file_level_store.h"

#include "base/data_file.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <set>
#include <string>
#include <vector>

namespace nf {
namespace {

using test::TempFolder;

// Gives each test a store rooted in its own temp folder and gathers what the store logs. The
// members are built in the order they stand here: the store takes its path from root, and its
// callback appends to logLines through this, so both must come before store. The callback points
// at this very object, so a copy of the fixture would still log into the original.
struct LevelFixture {
    TempFolder root;
    std::vector<std::string> logLines;
    FileLevelStore store{root.path(), [this](std::string_view line) { logLines.emplace_back(line); }};
};

const char* kSmallLevel = R"(theme = "theme5"
physicsToWorld = 20
world = {
    RedBird_1 = {
        name = "RedBird_1",
        definition = "RedBird",
        x = -30.5,
        y = 4.29153e-06,
        angle = 0,
        startNumber = 1,

    },

}
joints = {
    WoodBlock_1WoodBlock_2 = {
        name = "WoodBlock_1WoodBlock_2",
        end1 = "WoodBlock_1",
        end2 = "WoodBlock_2",
        type = 1,
        coordType = 2,
        x1 = 0, y1 = 0.5, x2 = 0, y2 = -0.5,
    },

}
)";

// Each path goes through a store of its own, so the log checks count only what that path caused. A
// good path whose file is missing gives no table and an empty error, while a refused path gives no
// table and an error text; a caller tells the two apart by the error alone.
TEST(FileLevelStore, PathsAreCheckedComponentByComponent) {
    const char* good[] = {"levels/pack12/LevelP5_515", "levels/goldeneggs1/LevelGE_4", "levels/a-b/c.d"};
    // One way to fail per entry: a parent step, an absolute path, a space, an empty component, a
    // single dot, backslashes, a wrong first folder. "levelsX/pack12/x" begins with the letters of
    // "levels", so comparing a text prefix without the slash would let it through.
    const char* bad[] = {"../x",
                         "levels/../../etc/passwd",
                         "/etc/passwd",
                         "levels/pack12/a b",
                         "levels//x",
                         "levels/pack12/..",
                         "levels/./pack12/x",
                         "levels\\pack12\\x",
                         "pack12/LevelP5_515",
                         "levelsX/pack12/x",
                         ""};
    for (const char* path : good) {
        SCOPED_TRACE(path);
        LevelFixture f;
        const std::optional<std::string> resolved = f.store.resolve(path);
        ASSERT_TRUE(resolved.has_value());
        // resolve joins the root and the path and adds no extension; it also answers for a file
        // that does not exist.
        EXPECT_EQ(*resolved, f.root / path);
        const LevelRead read = f.store.readLevel(path);
        EXPECT_FALSE(read.loadedObjects.has_value());
        EXPECT_EQ(read.error, "") << "a missing file is no failure";
        EXPECT_TRUE(f.logLines.empty());
    }
    for (const char* path : bad) {
        SCOPED_TRACE(path);
        LevelFixture f;
        const LevelRead read = f.store.readLevel(path);
        EXPECT_FALSE(read.loadedObjects.has_value());
        EXPECT_NE(read.error, "");
        // Counted before the calls below, which may add log lines of their own.
        ASSERT_EQ(f.logLines.size(), 1u);
        // rfind with position 0 can match only at the start of the line, so this is a "starts
        // with" check.
        EXPECT_EQ(f.logLines[0].rfind("level store: refused path", 0), 0u) << f.logLines[0];
        // Writing, looking up and making folders must refuse the same paths as reading, or a bad
        // path could still reach the disk through one of them.
        EXPECT_FALSE(f.store.writeLevel(path, WorldState{}).ok());
        EXPECT_FALSE(f.store.fileExists(std::string(path) + ".tbl"));
        EXPECT_FALSE(f.store.createFolder(path));
    }
}

TEST(FileLevelStore, ReadGivesTheTopLevelTable) {
    LevelFixture f;
    test::writeText(f.root / "levels/pack12/LevelP5_515.tbl", kSmallLevel);
    // Callers name a level without its extension; the store adds ".tbl", as the file written above
    // shows.
    const LevelRead read = f.store.readLevel("levels/pack12/LevelP5_515");
    ASSERT_TRUE(read.loadedObjects.has_value()) << read.error;
    const DataValue& level = *read.loadedObjects;
    // The assignments at the top of the file become the keys of one table, so theme, world and
    // joints sit side by side in it.
    EXPECT_EQ(level["theme"].stringOr(""), "theme5");
    EXPECT_EQ(level["world"]["RedBird_1"]["startNumber"].number(), 1.0);
    EXPECT_EQ(level["world"]["RedBird_1"]["y"].number(), 4.29153e-06);
    EXPECT_EQ(level["joints"]["WoodBlock_1WoodBlock_2"]["end2"].stringOr(""), "WoodBlock_2");
}

TEST(FileLevelStore, BrokenFileFailsNamingFileAndLineWithNoPartialTable) {
    LevelFixture f;
    std::string broken = kSmallLevel;
    broken.replace(broken.find("x = -30.5"), 9, "x = -");
    test::writeText(f.root / "levels/pack12/Broken.tbl", broken);
    const LevelRead read = f.store.readLevel("levels/pack12/Broken");
    EXPECT_FALSE(read.loadedObjects.has_value());
    // The error opens with the path below the root, extension included, then the line number, so a
    // level's author can go straight to the spot.
    EXPECT_EQ(read.error.rfind("levels/pack12/Broken.tbl:7:", 0), 0u) << read.error;
    ASSERT_EQ(f.logLines.size(), 1u);
}

// Builds a live level whose values each show something about the writer: numbers with more digits
// than the file keeps, fields that must not be written, a body with no start number, and an absent
// camera table. Several tests compare against these values, so a change here changes their
// expected results.
WorldState sampleLevel() {
    WorldState level;
    WorldObject bird;
    bird.name = "RedBird_3";
    bird.definition = "RedBird";
    bird.x = 12.3456789;
    bird.y = -0.000001234567;
    bird.angle = 6.1234567;
    bird.startNumber = 2;
    // Mass, sprite and animation state belong to the running game. The read back test expects none
    // of them among the bird's keys.
    bird.mass = 5;
    bird.sprite = "BIRD_RED";
    bird.state.animTimer = 1.5;
    WorldObject ground;
    ground.name = "ground";
    ground.definition = "Ground";
    ground.y = 5;
    // The map key repeats the object's name, and the file uses that key as the name of the entry.
    level.world = {{bird.name, bird}, {ground.name, ground}};
    JointEntry joint;
    joint.name = "RedBird_3ground";
    joint.end1 = "RedBird_3";
    joint.end2 = "ground";
    joint.coordType = 2;
    joint.x1 = 0.25;
    joint.y2 = -1234567.0;
    level.joints = {{joint.name, joint}};
    level.counts = {{"RedBird", 3}, {"WoodBlock", 12}};
    level.theme = "theme4";
    level.birdCameraData.set("version", "0.02");
    level.birdCameraData["iphone"].set("px", 240.5);
    level.birdCameraData["iphone"].set("sx", 0.8);
    level.castleCameraData = DataValue(); // absent
    level.doNotWaitForMovingObjects = true;
    return level;
}

// Collects the names of a table's entries in a set, so tests compare them whatever their order in
// the file. A nil value counts as absent, and positional entries are not looked at. The argument
// must be a table, since asTable() is dereferenced without a check.
std::set<std::string> keysOf(const DataValue& table) {
    std::set<std::string> keys;
    for (const auto& [key, value] : table.asTable()->named()) {
        if (!value.isNil()) {
            keys.insert(key);
        }
    }
    return keys;
}

TEST(FileLevelStore, WrittenLevelReadsBackInTheLoadersShape) {
    LevelFixture f;
    // The folder has to exist first: writeLevel does not make it, as the last test shows with
    // "levels/absent".
    ASSERT_TRUE(f.store.createFolder("levels/custom"));
    EXPECT_TRUE(f.store.folderExists("levels/custom/"));
    const Result<void> written = f.store.writeLevel("levels/custom/MyLevel_1", sampleLevel());
    ASSERT_TRUE(written.ok()) << written.error;
    EXPECT_TRUE(f.store.fileExists("levels/custom/MyLevel_1.tbl"));
    EXPECT_FALSE(f.store.fileExists("levels/custom/MyLevel_1"));

    const LevelRead read = f.store.readLevel("levels/custom/MyLevel_1");
    ASSERT_TRUE(read.loadedObjects.has_value()) << read.error;
    const DataValue& level = *read.loadedObjects;
    // sampleLevel sets neither filename nor physicsToWorld, yet both must be in the file.
    // Comparing the whole key set also catches a key too many.
    EXPECT_EQ(keysOf(level),
              (std::set<std::string>{"filename", "physicsToWorld", "theme", "world", "joints", "counts",
                                     "birdCameraData", "doNotWaitForMovingObjects"}));
    // Only the last component of the path plus the extension, without the folders.
    EXPECT_EQ(level["filename"].stringOr(""), "MyLevel_1.tbl");
    EXPECT_EQ(level["physicsToWorld"].number(), 20.0);
    EXPECT_EQ(level["theme"].stringOr(""), "theme4");
    EXPECT_EQ(level["doNotWaitForMovingObjects"].boolean(), true);
    EXPECT_EQ(level["counts"]["WoodBlock"].number(), 12.0);

    const DataValue& bird = level["world"]["RedBird_3"];
    EXPECT_EQ(keysOf(bird), (std::set<std::string>{"name", "definition", "x", "y", "angle", "startNumber"}));
    EXPECT_EQ(bird["definition"].stringOr(""), "RedBird");
    EXPECT_EQ(bird["x"].number(), 12.3457) << "six significant digits";
    EXPECT_EQ(bird["y"].number(), -1.23457e-06);
    // 6.1234567 is below a full turn of about 6.28319, so it is only rounded, not wrapped.
    EXPECT_EQ(bird["angle"].number(), 6.12346);
    EXPECT_EQ(bird["startNumber"].number(), 2.0);
    EXPECT_FALSE(level["world"]["ground"].has("startNumber"));
    EXPECT_EQ(level["world"]["ground"]["y"].number(), 5.0);

    const DataValue& joint = level["joints"]["RedBird_3ground"];
    // All four coordinates are written even though the sample leaves y1 and x2 unset; zeros are
    // not dropped.
    EXPECT_EQ(keysOf(joint),
              (std::set<std::string>{"name", "end1", "end2", "type", "coordType", "x1", "y1", "x2", "y2"}));
    EXPECT_EQ(joint["end1"].stringOr(""), "RedBird_3");
    EXPECT_EQ(joint["type"].number(), 1.0);
    EXPECT_EQ(joint["coordType"].number(), 2.0);
    // -1234567 has seven digits, so rounding to six gives -1234570.
    EXPECT_EQ(joint["y2"].number(), -1.23457e+06);

    // 240.5 and 0.8 fit in six digits and come back exact, and the version "0.02" has to stay a
    // string for the tables to be equal.
    EXPECT_EQ(level["birdCameraData"], sampleLevel().birdCameraData);
    EXPECT_FALSE(level.has("castleCameraData")) << "an absent camera table stays absent";

    const std::string text = test::readText(f.root / "levels/custom/MyLevel_1.tbl");
    // Checks the raw text too: eight spaces for an entry two tables deep, and a whole number
    // without a decimal point.
    EXPECT_NE(text.find("        startNumber = 2,\n"), std::string::npos) << text;
    EXPECT_TRUE(test::namesStartingWith(f.root / "levels/custom", "MyLevel_1.tbl.tmp").empty());
}

TEST(FileLevelStore, AnglesStayWithinOneTurnAndAnUnsetQuickEndIsLeftOut) {
    LevelFixture f;
    ASSERT_TRUE(f.store.createFolder("levels/custom"));
    WorldState level = sampleLevel();
    // The physics world keeps a turn of three quarters as minus one quarter.
    level.world.at("RedBird_3").angle = -std::numbers::pi / 2;
    level.doNotWaitForMovingObjects = false;
    ASSERT_TRUE(f.store.writeLevel("levels/custom/L", level).ok());
    const LevelRead read = f.store.readLevel("levels/custom/L");
    ASSERT_TRUE(read.loadedObjects);
    // -pi/2 plus a full turn is 3*pi/2 = 4.712389, which six digits make 4.71239.
    EXPECT_EQ((*read.loadedObjects)["world"]["RedBird_3"]["angle"].number(), 4.71239);
    // A false flag is left out, not written as false, so whoever reads the level must take a
    // missing key as false.
    EXPECT_FALSE(read.loadedObjects->has("doNotWaitForMovingObjects"));
}

TEST(FileLevelStore, AFileKeptAsideKeepsItsNameUntilAWriteReplacesIt) {
    LevelFixture f;
    ASSERT_TRUE(f.store.createFolder("levels/custom"));
    ASSERT_TRUE(f.store.writeLevel("levels/custom/L", sampleLevel()).ok());
    const std::string before = test::readText(f.root / "levels/custom/L.tbl");
    const Result<std::string> aside = f.store.keepAside("levels/custom/L");
    ASSERT_TRUE(aside.ok()) << aside.error;
    EXPECT_NE(aside.value->find("L.tbl.bad-"), std::string::npos) << *aside.value;
    // The returned name is opened as it stands, without joining it to the root.
    EXPECT_EQ(test::readText(*aside.value), before);
    // An empty level is valid to write, and its text differs from the sample, which shows below
    // which of the two files changed.
    ASSERT_TRUE(f.store.writeLevel("levels/custom/L", WorldState{}).ok());
    EXPECT_EQ(test::readText(*aside.value), before);
    EXPECT_NE(test::readText(f.root / "levels/custom/L.tbl"), before);
    // A second time, a name of its own: nothing kept aside is replaced.
    const Result<std::string> again = f.store.keepAside("levels/custom/L");
    ASSERT_TRUE(again.ok());
    EXPECT_NE(*again.value, *aside.value);
    // With no file to keep there is nothing to name, so the call fails instead of returning a
    // path.
    EXPECT_FALSE(f.store.keepAside("levels/custom/Missing").ok());
    EXPECT_FALSE(f.store.keepAside("../L").ok());
}

TEST(FileLevelStore, WriteRefusingAStringKeepsTheOldFile) {
    LevelFixture f;
    ASSERT_TRUE(f.store.createFolder("levels/custom"));
    ASSERT_TRUE(f.store.writeLevel("levels/custom/L", sampleLevel()).ok());
    const std::string before = test::readText(f.root / "levels/custom/L.tbl");
    WorldState level = sampleLevel();
    // A double quote inside a string cannot be carried by the file's syntax, so the whole write is
    // refused and the error names the field.
    level.theme = "theme\"4";
    const Result<void> written = f.store.writeLevel("levels/custom/L", level);
    EXPECT_FALSE(written.ok());
    EXPECT_NE(written.error.find("theme"), std::string::npos) << written.error;
    EXPECT_EQ(test::readText(f.root / "levels/custom/L.tbl"), before);
    // The line comes from the refused write; the successful one before it logged nothing.
    EXPECT_EQ(f.logLines.size(), 1u);
}

TEST(FileLevelStore, FoldersAreMadeOnlyInsideTheLevelFolder) {
    LevelFixture f;
    EXPECT_FALSE(f.store.folderExists("levels/new"));
    // Makes the missing parent as well: "levels/new" did not exist one line earlier.
    EXPECT_TRUE(f.store.createFolder("levels/new/deeper"));
    EXPECT_TRUE(f.store.folderExists("levels/new/deeper"));
    EXPECT_FALSE(f.store.fileExists("levels/new/deeper")) << "a folder is no file";
    EXPECT_FALSE(f.store.createFolder("levels/../outside"));
    const Result<void> noFolder = f.store.writeLevel("levels/absent/L", WorldState{});
    EXPECT_FALSE(noFolder.ok());
    EXPECT_NE(noFolder.error.find("levels/absent/L.tbl"), std::string::npos) << noFolder.error;
    // "levels/../outside" would end up beside the level folder in the temp root, so that is the
    // place to look.
    EXPECT_FALSE(test::exists(f.root / "outside"));
}

} // namespace
} // namespace nf
