// The shipped level set against its manifest: every file loads through the real loader on the
// Box2D world, states what its level must state and comes to rest untouched; the checker itself
// notices the faults it is there to find.
#include "base/data_file.h"
#include "frame/game.h"
#include "levels/level_checker.h"
#include "platform/box2d/box2d_world.h"
#include "platform/common/atomic_file.h"
#include "platform/common/file_data_loader.h"
#include "platform/common/file_level_store.h"
#include "platform/standin/art_manifest_sprites.h"
#include "play/level_loader.h"
#include "progress/level_catalogue.h"

#include "support/level_games.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace nf {
namespace {

// Both paths rely on adjacent string literals being joined, so NF_SOURCE_DATA_DIR has to expand to
// a literal. The "/.." steps from the data directory to the tools directory beside it.
const std::string kLevelManifest = NF_SOURCE_DATA_DIR "/../tools/levels/manifest.tbl";
const std::string kArtManifest = NF_SOURCE_DATA_DIR "/../tools/assetgen/manifest.tbl";

// A file that does not parse is recorded as a non-fatal failure and an empty table is returned, so
// the caller runs on and the report still names the path and the parser's error.
DataValue readTable(const std::string& path) {
    const FileText file = readWholeFile(path);
    Result<DataValue> table = readDataFile(file.text, path);
    if (!table) {
        ADD_FAILURE() << "cannot read " << path << ": " << table.error;
        return DataValue::table();
    }
    return std::move(*table.value);
}

// Returns a reference into the manifest, so the manifest has to outlive the result; the tests keep
// it in a named local for that reason. An unknown level records a failure and returns the whole
// list, merely to have something valid to refer to.
const DataValue& factsOf(const DataValue& manifest, std::string_view level) {
    const DataValue& levels = manifest["levels"];
    // Lists count from 1, so the loop includes listSize() itself; starting at 0 would miss the
    // last entry.
    for (std::size_t i = 1; i <= levels.listSize(); ++i) {
        if (levels.at(i)["name"].stringOr("") == level) {
            return levels.at(i);
        }
    }
    ADD_FAILURE() << "no manifest entry for " << level;
    return levels;
}

// Matches on a substring, so a test needs to quote only the telling part of a message and further
// problems in the list do no harm. An empty part would match any non-empty list.
bool mentions(const std::vector<std::string>& problems, std::string_view part) {
    for (const std::string& p : problems) {
        if (p.find(part) != std::string::npos) {
            return true;
        }
    }
    return false;
}

// Puts each line on a row of its own, indented below the failure message; an empty list adds
// nothing.
std::string listed(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& l : lines) {
        out += "\n  " + l;
    }
    return out;
}

// A game on the real catalogue, level files and physics world; sizes from the art manifest.
struct LevelBench {
    // A store that is passed in replaces the shipped files but is held only as a pointer, so the
    // caller must keep it alive as long as the bench. The settings are moved into the game at
    // construction, which lets a test state saved progress before anything is loaded.
    explicit LevelBench(LevelStore* store = nullptr, DataValue settings = DataValue::table())
        : files(NF_SOURCE_DATA_DIR, nullptr), physics(nullptr), sprites(manifestSprites()),
          t(FileDataLoader(NF_SOURCE_DATA_DIR, nullptr).load(), std::move(settings), DataValue::table(),
            [&](Services& s, testing::TestServices&) {
                // Without a readable art manifest the service keeps whatever the test game gave
                // it; the failure has already been recorded by manifestSprites.
                if (sprites) {
                    s.sprites = sprites.get();
                }
                s.levels = store ? store : &files;
                s.physics = &physics;
            }),
          game(t.game) {
        // The damage factors come from the block table the game has loaded, so this can happen
        // only in the body, once t has been built.
        physics.setDamageFactorSets(game->data.blockTable["damageFactors"]);
        buildLevelCatalogue(game->progress);
    }
    // Members are destroyed in reverse order, so t and its game go before physics. Detaching the
    // world state first keeps physics from pointing at state that no longer exists.
    ~LevelBench() { physics.setWorldState(nullptr); }

    // Static because it runs in the initialiser list, before the bench is complete. A load error
    // gives null plus a recorded failure instead of ending the test.
    static std::unique_ptr<ArtManifestSprites> manifestSprites() {
        Result<ArtManifestSprites> loaded = ArtManifestSprites::load(kArtManifest);
        if (!loaded) {
            ADD_FAILURE() << loaded.error;
            return nullptr;
        }
        return std::make_unique<ArtManifestSprites>(std::move(*loaded.value));
    }

    // The declaration order matters: the hook given to t takes the addresses of files, physics and
    // the sprites, so these three have to be built before t and outlive it.
    FileLevelStore files;
    Box2dWorld physics;
    std::unique_ptr<ArtManifestSprites> sprites;
    testing::TestGame t;
    // Another name for the pointer inside t, so that tests can write bench.game; ownership stays
    // with t.
    std::unique_ptr<Game>& game;
};

TEST(ShippedLevels, EveryFileMeetsItsManifestAndComesToRest) {
    const DataValue manifest = readTable(kLevelManifest);
    LevelBench bench;
    const SetCheck result = checkShippedLevels(*bench.game, manifest, RestOptions{});
    // The count is asserted before the loop, since a loop over an empty or short result would pass
    // without checking anything.
    ASSERT_EQ(result.levels.size(), 60u);
    for (const LevelCheck& level : result.levels) {
        EXPECT_TRUE(level.problems.empty()) << level.level << ":" << listed(level.problems);
        // Zero is accepted, for a level that is at rest from the start; a negative time fails.
        EXPECT_GE(level.restSeconds, 0) << level.level;
        EXPECT_GT(level.maxScore, 0) << level.level;
    }
    EXPECT_TRUE(result.problems.empty()) << listed(result.problems);
}

TEST(ShippedLevels, TheGoldenEggOfLevel3_2StaysOnlyUntilItsSlotIsFound) {
    // Each pass builds its own bench, because the found slot has to be in the settings the game is
    // constructed with.
    for (bool found : {false, true}) {
        SCOPED_TRACE(found ? "slot found" : "slot not found");
        DataValue settings = DataValue::table();
        if (found) {
            // The stored value is 0 and the egg is still expected to be gone, so it is the
            // presence of the entry that counts, not its value.
            settings["openGoldenEggLevels"].set("Level18", 0);
        }
        LevelBench bench(nullptr, std::move(settings));
        Game& game = *bench.game;
        // The loader is called directly rather than through the menu, so the test sets the menu's
        // world and level itself.
        game.menu.currentWorldNumber = 14;
        game.menu.currentLevelNumberInTheme = 2;
        const LevelLoadReport report = loadLevelInternal(game, "levels/pack14/LevelP5_380");
        ASSERT_TRUE(report.loaded() && report.problems.empty()) << listed(report.problems);
        const auto& level = game.play.objects;
        EXPECT_EQ(level.world.count("ExtraGoldenEgg_1"), found ? 0u : 1u);
        EXPECT_EQ(level.joints.count("ExtraPumpkin5_2ExtraGoldenEgg_1"), found ? 0u : 1u);
        // Only the egg's own joint goes with it: four joints become three, and the pumpkin it hung
        // on stays in the world.
        EXPECT_EQ(level.joints.size(), found ? 3u : 4u);
        EXPECT_EQ(level.world.count("ExtraPumpkin5_2"), 1u);
    }
}

// Faults put into LevelP5_515's file one at a time; each must be reported.
TEST(LevelChecker, ReportsWhatALevelFileGetsWrong) {
    const DataValue manifest = readTable(kLevelManifest);
    const DataValue& facts = factsOf(manifest, "LevelP5_515");
    LevelBench bench;
    const DataValue original = readTable(NF_SOURCE_DATA_DIR "/levels/pack12/LevelP5_515.tbl");
    const DataValue& catalogue = bench.game->data.blockTable;
    const DataValue& stars = bench.game->data.starTable;
    // The unbroken file has to pass first; otherwise a message expected below might come from the
    // file itself and not from the fault.
    ASSERT_TRUE(checkLevelFile(original, facts, catalogue, stars).empty())
        << listed(checkLevelFile(original, facts, catalogue, stars));

    // The member apply is a plain function pointer, so the lambdas in the table can capture
    // nothing; expected is a part of the message, not the whole of it.
    struct Fault {
        const char* what;
        void (*apply)(DataValue&);
        const char* expected;
    };
    // Each entry makes a single edit and names one message it must cause. An edit may cause others
    // too: erasing WoodBlock3_2 is listed for the joint that still names it, whatever else the
    // checker says about the loss.
    const Fault faults[] = {
        {"a bird without a start number", [](DataValue& f) { f["world"]["RedBird_2"].erase("startNumber"); },
         "a bird without startNumber"},
        {"a gap in the start numbers", [](DataValue& f) { f["world"]["RedBird_5"].set("startNumber", 6); },
         "start numbers do not run"},
        {"no pig", [](DataValue& f) { f["world"].erase("MediumPiglette_1"); }, "no pig"},
        {"a counter below a name's number", [](DataValue& f) { f["counts"].set("WoodBlock6", 3); },
         "below the name number"},
        {"a definition the catalogue lacks",
         [](DataValue& f) { f["world"]["WoodBlock6_1"].set("definition", "Pine"); },
         "is not in the catalogue"},
        {"a joint to a missing object", [](DataValue& f) { f["world"].erase("WoodBlock3_2"); },
         "no object \"WoodBlock3_2\""},
        {"a joint away from the centres",
         [](DataValue& f) { f["joints"]["ExtraLantern1_1WoodBlock3_1"].set("x1", 1); },
         "does not join the two centres"},
        {"no iphone preset", [](DataValue& f) { f["castleCameraData"].erase("iphone"); },
         "castleCameraData presets"},
        {"a stated bird scale changed", [](DataValue& f) { f["birdCameraData"]["iphone"].set("sx", 0.5); },
         "sx is 0.5"},
        {"an extra no longer named", [](DataValue& f) { f["counts"].erase("ExtraPumpkin4"); },
         "extras named"},
        {"a kind of bird not stated", [](DataValue& f) { f["counts"].set("YellowBird", 1); }, "birds named"},
        {"the quick-end flag set", [](DataValue& f) { f.set("doNotWaitForMovingObjects", true); },
         "the quick-end flag is set"},
        {"another scale", [](DataValue& f) { f.set("physicsToWorld", 100); }, "physicsToWorld is not 20"},
        {"a stated counter changed", [](DataValue& f) { f["counts"].set("RedBird", 4); },
         "RedBird is 4, not 5"},
    };
    for (const Fault& fault : faults) {
        SCOPED_TRACE(fault.what);
        // This copy has to be independent of original, or the faults of earlier rounds would pile
        // up in later ones.
        DataValue broken = original;
        fault.apply(broken);
        const std::vector<std::string> problems = checkLevelFile(broken, facts, catalogue, stars);
        EXPECT_TRUE(mentions(problems, fault.expected)) << listed(problems);
    }
}

TEST(LevelChecker, ReportsALevelThatDoesNotStandByItself) {
    // A wooden plank left in the air falls and takes damage; a pig on a slope rolls away.
    testing::MemoryLevelStore store;
    // The key is the level's path without ".tbl", the same one the shipped file has, so the real
    // manifest entry leads the checker to this text. Negative y is up: the plank at -6 starts in
    // the air, while the bird at -0.56 is meant to rest where it is.
    store.files["levels/pack12/LevelP5_515"] = R"(
        theme = "theme16"
        physicsToWorld = 20
        world = {
            RedBird_1 = {name = "RedBird_1", definition = "RedBird", x = 0, y = -0.56, angle = 0,
                startNumber = 1},
            WoodBlock6_1 = {name = "WoodBlock6_1", definition = "WoodBlock6", x = 30, y = -6, angle = 0},
            StaticBlockTheme16_05_1 = {name = "StaticBlockTheme16_05_1", definition = "StaticBlockTheme16_05",
                x = 40, y = -1.5, angle = 0},
            MediumPiglette_1 = {name = "MediumPiglette_1", definition = "MediumPiglette", x = 40.5, y = -2.2,
                angle = 0},
        }
    )";
    const DataValue manifest = readTable(kLevelManifest);
    LevelBench bench(&store);
    const LevelCheck check = checkLevelInGame(*bench.game, factsOf(manifest, "LevelP5_515"), RestOptions{});
    EXPECT_TRUE(mentions(check.problems, "WoodBlock6_1 lost strength")) << listed(check.problems);
    EXPECT_TRUE(mentions(check.problems, "MediumPiglette_1 moved")) << listed(check.problems);
    // The bird is the control: it stands by itself, so a checker that reported every object would
    // fail here.
    EXPECT_FALSE(mentions(check.problems, "RedBird_1")) << listed(check.problems);
}

TEST(LevelChecker, ReportsWhatTheSetGetsWrong) {
    const DataValue manifest = readTable(kLevelManifest);
    LevelBench bench;
    std::vector<DataValue> files;
    const DataValue& levels = manifest["levels"];
    for (std::size_t i = 1; i <= levels.listSize(); ++i) {
        // The files are kept in manifest order, entry i at files[i - 1], because checkLevelSet
        // gets them without their names. That also makes broken[0] the first level, LevelP5_515.
        files.push_back(
            readTable(std::string(NF_SOURCE_DATA_DIR) + "/" + manifestLevelPath(levels.at(i)) + ".tbl"));
    }
    ASSERT_TRUE(checkLevelSet(*bench.game, manifest, files).empty())
        << listed(checkLevelSet(*bench.game, manifest, files));

    // A second golden egg, in the first level; and a bird kind brought in a level too early.
    std::vector<DataValue> broken = files;
    // The egg has a name and a definition but no position, which is enough for the report expected
    // below.
    DataValue egg = DataValue::table();
    egg.set("name", "ExtraGoldenEgg_1");
    egg.set("definition", "ExtraGoldenEgg");
    broken[0]["world"].set("ExtraGoldenEgg_1", egg);
    // One counter causes two reports: the kind now appears first in LevelP5_515, and the number of
    // files naming it becomes 11, the ten intact ones and this one.
    broken[0]["counts"].set("BoomerangBird", 1);
    const std::vector<std::string> problems = checkLevelSet(*bench.game, manifest, broken);
    EXPECT_TRUE(mentions(problems, "LevelP5_515: a golden egg")) << listed(problems);
    EXPECT_TRUE(mentions(problems, "BoomerangBird is first named in LevelP5_515")) << listed(problems);
    EXPECT_TRUE(mentions(problems, "BoomerangBird is named in 11 files")) << listed(problems);
}

} // namespace
} // namespace nf
