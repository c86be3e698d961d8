// The editor on shipped levels read from and written to a copy of the level files: a level opened,
// one object moved and saved reads back as it was in every other entry, and the hidden egg of a
// level whose golden egg is found survives a play-test, the return and a save.
#include "base/data_file.h"
#include "editor/play_test.h"
#include "platform/common/file_level_store.h"
#include "platform/temp_folder.h"
#include "support/editor_game.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

namespace nf {
namespace {

using testing::EditorGame;

struct ShippedLevels {
    test::TempFolder root;
    FileLevelStore store{root.path(), [](std::string_view) {}};
    ShippedLevels() {
        std::filesystem::copy(std::string(NF_SOURCE_DATA_DIR) + "/levels", root / "levels",
                              std::filesystem::copy_options::recursive);
    }
    DataValue read(const std::string& path) {
        LevelRead read = store.readLevel(path);
        EXPECT_TRUE(read.loadedObjects) << path << ": " << read.error;
        return read.loadedObjects ? *read.loadedObjects : DataValue::table();
    }
};

MenuItem slotFor(const std::string& folder, const std::string& name) {
    return EditorGame::slot(folder, name, 1, 12);
}

// Numbers as the writer rounds them.
bool sameNumber(const DataValue& a, const DataValue& b) {
    if (!a.number() || !b.number()) {
        return a == b;
    }
    return std::abs(*a.number() - *b.number()) <= 1e-5 * std::max(1.0, std::abs(*a.number()));
}

// Every field of `want` has the same value in `got`, tables field by field.
void expectContains(const DataValue& got, const DataValue& want, const std::string& where) {
    if (!want.isTable()) {
        EXPECT_TRUE(sameNumber(got, want)) << where;
        return;
    }
    ASSERT_TRUE(got.isTable()) << where;
    for (const auto& [key, value] : want.asTable()->named()) {
        expectContains(got[key], value, where + "." + key);
    }
}

TEST(EditorOnShippedLevels, AMovedObjectIsTheOnlyChangeASaveMakes) {
    ShippedLevels files;
    EditorGame t(testing::shippedData(), &files.store);
    const std::string path = "levels/pack12/LevelP5_515";
    const DataValue original = files.read(path);
    MenuPage page;
    setGameMode(*t.game, updateEditor);
    ASSERT_TRUE(openEditorLevel(*t.game, page, slotFor("levels/pack12/", "LevelP5_515")).ok());
    EXPECT_TRUE(t.game->editor.message.empty()) << t.game->editor.message;

    // A block of the structure, chosen outright, nudged ten world units (half a physics unit) right.
    std::string moved;
    for (const auto& [name, entry] : original["world"].asTable()->named()) {
        if (name != "ground" && !t.level().world.at(name).controllable) {
            moved = name;
            break;
        }
    }
    ASSERT_FALSE(moved.empty());
    t.game->editor.selectedObjects = {moved};
    t.tapKey("RIGHT", {"SHIFT"});
    t.tapKey("S", {"CONTROL"});
    ASSERT_TRUE(t.game->editor.levelSaved) << t.game->editor.message;

    const DataValue saved = files.read(path);
    for (const auto& [name, entry] : original["world"].asTable()->named()) {
        if (name == "ground") {
            continue;
        }
        DataValue want = entry;
        if (name == moved) {
            want.set("x", *entry["x"].number() + 0.5);
        }
        expectContains(saved["world"][name], want, name);
    }
    EXPECT_EQ(saved["world"].asTable()->named().size(), original["world"].asTable()->named().size());
    for (const char* table : {"joints", "counts", "theme", "physicsToWorld"}) {
        expectContains(saved[table], original[table], table);
    }
    EXPECT_EQ(saved["joints"].asTable()->named().size(), original["joints"].asTable()->named().size());
    // The views hold what the file held; the camera set-up may have completed them.
    expectContains(saved["birdCameraData"], original["birdCameraData"], "birdCameraData");
    expectContains(saved["castleCameraData"], original["castleCameraData"], "castleCameraData");
    EXPECT_EQ(saved.has("doNotWaitForMovingObjects"), original.has("doNotWaitForMovingObjects"));
}

TEST(EditorOnShippedLevels, AFoundEggsHiddenPrizeSurvivesAPlayTestTheReturnAndASave) {
    ShippedLevels files;
    EditorGame t(testing::shippedData(), &files.store);
    // The golden egg of 3-2 is found: a player's load of the level leaves it out with its joints.
    t.game->settings["openGoldenEggLevels"].set("Level18", 0);
    const std::string path = "levels/pack14/LevelP5_380";
    const DataValue original = files.read(path);
    ASSERT_TRUE(original["world"]["ExtraGoldenEgg_1"].isTable());
    MenuPage page;
    setGameMode(*t.game, updateEditor);
    ASSERT_TRUE(openEditorLevel(*t.game, page, slotFor("levels/pack14/", "LevelP5_380")).ok());
    t.game->menu.currentWorldNumber = 14;
    t.game->menu.currentLevelNumberInTheme = 2;
    const std::size_t joints = t.level().joints.size();
    EXPECT_EQ(joints, original["joints"].asTable()->named().size());

    t.tapKey("P", {"SHIFT"});
    ASSERT_EQ(t.game->editor.session, EditorSession::PlayTest) << t.game->editor.message;
    EXPECT_EQ(t.level().world.count("ExtraGoldenEgg_1"), 1u);
    EXPECT_EQ(t.level().joints.size(), joints);
    returnToEditor(*t.game);
    EXPECT_EQ(t.level().world.count("ExtraGoldenEgg_1"), 1u);
    EXPECT_EQ(t.level().joints.size(), joints);
    t.tapKey("S", {"CONTROL"});
    const DataValue saved = files.read(path);
    EXPECT_TRUE(saved["world"]["ExtraGoldenEgg_1"].isTable());
    EXPECT_EQ(saved["joints"].asTable()->named().size(), joints);
}

} // namespace
} // namespace nf
