// The shipped object catalogue and the first level, LevelP5_515, as the game reads them from
// data/: every placed definition buildable, the materials as the game needs them, and level 1-1
// holding what the level designer promised.
#include "platform/common/file_data_loader.h"
#include "platform/common/file_level_store.h"
#include "play/command_line_level.h"
#include "play/level_loader.h"
#include "play/object_catalogue.h"
#include "play/object_factory.h"

#include "support/level_games.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <utility>

namespace nf {
namespace {

// Every sprite the level uses measures the same, so the test does not hang on the art; the
// layout against real sprite sizes is the physics calibration's to check.
class EverySpriteSized : public testing::FakeSprites {
public:
    // Sizes known to the base class win, such as the slingshot's in ShippedLevel; a key without
    // one gets 40 by 40 with a centred pivot. An empty key keeps the base answer, so a definition
    // that names no sprite is not given a size it would lack in the game.
    SpriteSize spriteSize(std::string_view sheet, std::string_view key) const override {
        SpriteSize known = FakeSprites::spriteSize(sheet, key);
        return known.width > 0 || key.empty() ? known : SpriteSize{40, 40, 20, 20};
    }
};

// Loads the real data directory. Only problems that mention blocks.tbl fail the test that calls
// this; others are passed over, as the checks here are about the catalogue.
GameData shippedData() {
    GameData data = FileDataLoader(NF_SOURCE_DATA_DIR, nullptr).load();
    for (const std::string& problem : data.problems) {
        EXPECT_EQ(problem.find("blocks.tbl"), std::string::npos) << problem;
    }
    return data;
}

const DataValue& blocks(const GameData& data) {
    return data.blockTable["blocks"];
}

TEST(ShippedCatalogue, HoldsTheSixteenMaterials) {
    const GameData data = shippedData();
    struct Row {
        const char* name;
        double strength, defence, friction, restitution, density;
        const char* particles;
        const char* destroyedSound; // "-" absent
    };
    // An empty string means the key is there with an empty value, as for the sound of extras,
    // while a dash means it is missing, as for rubber.
    const Row rows[] = {
        {"wood", 60, 2.5, 4, 0.2, 1.5, "woodenBuff", "wood_destroyed"},
        {"rock", 120, 15, 4, 0.1, 4, "rockBuff", "rock_destroyed"},
        {"light", 40, 2, 0.7, 0.2, 0.75, "lightBuff", "light_destroyed"},
        {"piglette", 10, 1, 0.7, 0.05, 2, "smokeBuff", "piglette_destroyed"},
        {"staticGround", 30, 100000, 0.8, 0, 0, "smokeBuff", "-"},
        {"immovable", 30, 100000, 0.8, 0, 0, "smokeBuff", "-"},
        {"immovableFragile", 2, 1, 0.8, 0, 0, "", "-"},
        {"clouds", 0.1, 1, 0.8, 0, 0, "smokeBuff", "balloon_pop"},
        {"immovableRubber", 30, 100000, 0.8, 0, 0, "smokeBuff", "-"},
        {"extras", 40, 5, 0.7, 0.4, 0.75, "smokeBuff", ""},
        {"halloween", 40, 5, 0.7, 0.4, 1, "pumpkinBuff", "halloween_destroyed"},
        {"pumpkin", 40, 5, 0.7, 0.4, 1, "pumpkinBuff", "pumpkin_destroyed"},
        {"lantern", 20, 5, 0.7, 0.4, 0.75, "flameBuff", "lantern_break_a1"},
        {"rubber", 40, 5, 0.7, 0.4, 0.75, "smokeBuff", "-"},
        {"decoration", 30, 100000, 0.8, 0, 0, "-", "-"},
        {"common", 1, 1, 0.7, 0.2, 0.75, "lightBuff", ""},
    };
    const DataValue& materials = data.blockTable["materials"];
    ASSERT_TRUE(materials.isTable());
    // Sixteen rows against the table's size: a material added to the data without a row here
    // fails, as does one removed.
    EXPECT_EQ(materials.asTable()->named().size(), std::size(rows));
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const DataValue& m = materials[row.name];
        // number() yields an empty optional for a missing value, which is not equal to 0. So the
        // zero densities and restitutions in the rows must be written in the data.
        EXPECT_EQ(m["strength"].number(), row.strength);
        EXPECT_EQ(m["defence"].number(), row.defence);
        EXPECT_EQ(m["friction"].number(), row.friction);
        EXPECT_EQ(m["restitution"].number(), row.restitution);
        EXPECT_EQ(m["density"].number(), row.density);
        EXPECT_EQ(m["particles"].stringOr("-"), row.particles);
        EXPECT_EQ(m["destroyedSound"].stringOr("-"), row.destroyedSound);
        // Only birds are controllable; "common" says nothing either way.
        EXPECT_EQ(m.has("controllable"), std::string(row.name) != "common");
        EXPECT_FALSE(m["controllable"].boolOr(false));
    }
    EXPECT_EQ(materials["halloween"]["forcePlaying"].boolean(), true);
    EXPECT_FALSE(materials["pumpkin"].has("forcePlaying"));
}

TEST(ShippedCatalogue, EveryDefinitionIsBuildable) {
    EverySpriteSized sprites;
    testing::PlayTestGame t(shippedData(), nullptr, &sprites);
    Game& game = *t.game;
    const DataTable* all = blocks(game.data).asTable();
    ASSERT_NE(all, nullptr);
    // The 138 definitions the shipped levels place and the three the game makes itself.
    EXPECT_EQ(all->named().size(), 141u);
    for (const char* required : {"Ground", "EggGranade", "BaitSardine", "SkyWardenBird", "BoomerangBird",
                                 "BasicBird2", "SmallBlueBird", "RedBird", "ExtraBlockTNT"}) {
        EXPECT_TRUE(findBlockDefinition(std::as_const(game), required)) << required;
    }
    EXPECT_EQ(blocks(game.data)["Ground"]["material"].stringOr(""), "staticGround");
    // The names are copied out first, because createObject writes material values into the
    // definitions of this same table, and the loop should not walk a table while it is being
    // changed.
    std::vector<std::string> names;
    for (const auto& [name, definition] : all->named()) {
        names.push_back(name);
    }
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const DataValue& definition = blocks(game.data)[name];
        // Checked apart from the build, since the factory also builds an object whose material is
        // unknown; a misspelt material would otherwise slip through.
        EXPECT_TRUE(findMaterial(game, definition["material"].stringOr(""))) << "material";
        if (definition["controllable"].boolOr(false)) {
            EXPECT_TRUE(
                game.data.blockTable["damageFactors"][definition["damageFactors"].stringOr("")].isTable());
        }
        if (definition.has("theme")) {
            EXPECT_TRUE(findTheme(game, definition["theme"].stringOr(""))) << "theme";
        }
        Result<std::string> made = createObject(game, name, std::nullopt, 0, -1);
        EXPECT_TRUE(made.ok()) << made.error;
    }
    // SmallBlueBird in the game's own form of a bird.
    const DataValue& blue = blocks(game.data)["SmallBlueBird"];
    // createObject has filled in material values by now, but no material has a density of 4.5, so
    // that one is the definition's own.
    EXPECT_EQ(blue["radius"].number(), 0.6);
    EXPECT_EQ(blue["density"].number(), 4.5);
    EXPECT_EQ(blue["specialty"].stringOr(""), "CLUSTER_BOMB");
    EXPECT_EQ(blue["tutorialInfo"].stringOr(""), "TUTORIAL_2");
    EXPECT_EQ(blue["damageFactors"].stringOr(""), "BlueBirdDamageFactors");
}

TEST(ShippedCatalogue, HoldsTheThemesTheLevelsUse) {
    const GameData data = shippedData();
    const DataValue& themes = data.blockTable["themes"];
    std::set<double> indexes;
    for (const char* name :
         {"theme1", "theme4", "theme6", "theme7", "theme8", "theme10", "theme15", "theme16"}) {
        SCOPED_TRACE(name);
        const DataValue& theme = themes[name];
        ASSERT_TRUE(theme["index"].isNumber());
        indexes.insert(*theme["index"].number());
        EXPECT_TRUE(theme["color"]["r"].isNumber());
        EXPECT_TRUE(theme["music"].isString());
        EXPECT_GE(theme["bgLayers"].listSize(), 1u);
        std::set<std::string> fills;
        // Lists in this data count from 1, so the loop runs up to and including listSize().
        for (std::size_t i = 1; i <= theme["bgLayers"].listSize(); ++i) {
            const DataValue& layer = theme["bgLayers"].at(i);
            // A layer is a list by position: a string, two numbers, a boolean and an optional
            // fill. A layer without a fill adds an empty string to the set, which does not affect
            // the two lookups below.
            EXPECT_TRUE(layer.at(1).isString() && layer.at(2).isNumber() && layer.at(3).isNumber() &&
                        layer.at(4).isBoolean());
            fills.insert(layer.at(5).stringOr(""));
        }
        // A sky that reaches the top and a ground that reaches the bottom of every view.
        EXPECT_TRUE(fills.count("sky") && fills.count("down")) << name;
    }
    EXPECT_EQ(*indexes.begin(), 1);
    // The amount is held against the largest index, not the number of themes: eight are listed
    // here, while their names run up to theme16.
    EXPECT_EQ(themes["settings"]["themeAmount"].number(), static_cast<double>(*indexes.rbegin()));
    EXPECT_TRUE(themes["settings"]["keyCode"].isString());
    EXPECT_FALSE(themes["settings"].has("index"));
}

// Fixture that loads real levels through the file store into a game with recorded physics. Members
// are built in the order they are declared, so store and sprites exist before t takes their
// addresses and outlive it afterwards; game is a shortcut into t.
struct ShippedLevel : ::testing::Test {
    ShippedLevel()
        : store(NF_SOURCE_DATA_DIR, nullptr), t(shippedData(), &store, &sprites), game(t.game.get()) {
        sprites.sizes["SLING_SHOT_01_BACK"] = {40, 100, 20, 20};
        game->play.session.baitSardine = WorldEntry{"BaitSardine_1", "BaitSardine", 0, 0, 0, std::nullopt};
    }

    std::map<std::string, int> definitionCounts() const {
        std::map<std::string, int> counts;
        for (const auto& [name, object] : game->play.objects.world) {
            ++counts[object.definition];
        }
        return counts;
    }

    FileLevelStore store;
    EverySpriteSized sprites;
    testing::PlayTestGame t;
    Game* game;
};

TEST_F(ShippedLevel, LevelP5_515HoldsWhatLevelOneOnePromises) {
    // The load is called directly here, so the test sets the world and level numbers that
    // startLevelFromCommandLine works out by itself in the last test.
    game->menu.currentWorldNumber = 12;
    game->menu.currentLevelNumberInTheme = 1;
    const LevelLoadReport report = loadLevelInternal(*game, "levels/pack12/LevelP5_515");
    ASSERT_TRUE(report.loaded()) << report.error;
    // The message is evaluated only when the expectation fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(report.problems.empty()) << report.problems.front();

    const WorldState& level = game->play.objects;
    EXPECT_EQ(level.world.size(), 24u); // 23 bodies and the loader's ground
    const std::map<std::string, int> expected = {
        {"RedBird", 4},       {"MediumPiglette", 1}, {"Estrade02", 2},
        {"ExtraPumpkin3", 2}, {"ExtraLantern1", 2},  {"Ground", 1},
    };
    std::map<std::string, int> counts = definitionCounts();
    int wood = 0;
    for (const char* block : {"WoodBlock3", "WoodBlock6", "WoodBlock10", "WoodBlock11"}) {
        EXPECT_GE(counts[block], 1) << block;
        wood += counts[block];
        counts.erase(block);
    }
    // Twelve wooden blocks and the twelve objects in expected make up the 24 above. How the wood
    // divides among the four kinds is left open, as long as each occurs; erasing them leaves a map
    // that must match exactly.
    EXPECT_EQ(wood, 12);
    EXPECT_EQ(counts, expected);

    std::set<int> startNumbers;
    for (const std::string& bird : game->play.cast.birds) {
        // A bird without a start number adds 0, and two with the same number leave the set short,
        // so either fails the comparison with 1 to 4.
        startNumbers.insert(level.world.at(bird).startNumber.value_or(0));
    }
    EXPECT_EQ(startNumbers, (std::set<int>{1, 2, 3, 4}));
    EXPECT_EQ(game->play.cast.levelGoals.size(), 1u);
    EXPECT_EQ(level.world.at(*game->play.cast.levelGoals.begin()).definition, "MediumPiglette");
    EXPECT_EQ(level.world.at("ground").definition, "Ground");

    // Two joints, each an ExtraLantern1 held at the centre of its own WoodBlock3.
    ASSERT_EQ(level.joints.size(), 2u);
    std::set<std::string> lanterns, posts;
    for (const auto& [name, joint] : level.joints) {
        SCOPED_TRACE(name);
        EXPECT_EQ(name, joint.end1 + joint.end2);
        EXPECT_EQ(joint.type, 1);
        EXPECT_EQ(joint.coordType, 2);
        EXPECT_EQ(joint.x1, 0);
        EXPECT_EQ(joint.y1, 0);
        EXPECT_EQ(joint.x2, 0);
        EXPECT_EQ(joint.y2, 0);
        const std::string a = level.world.at(joint.end1).definition,
                          b = level.world.at(joint.end2).definition;
        // The set accepts the two ends in either order but turns down a joint between two objects
        // of one definition, which would leave a single element.
        EXPECT_EQ(std::set<std::string>({a, b}), (std::set<std::string>{"ExtraLantern1", "WoodBlock3"}));
        (a == "ExtraLantern1" ? lanterns : posts).insert(joint.end1);
        (a == "ExtraLantern1" ? posts : lanterns).insert(joint.end2);
    }
    // Two of each over two joints means that no lantern or block is shared.
    EXPECT_EQ(lanterns.size(), 2u);
    EXPECT_EQ(posts.size(), 2u);

    EXPECT_EQ(level.theme, "theme16");
    EXPECT_FALSE(level.doNotWaitForMovingObjects);
    // The naming counter names ExtraPumpkin4, of which the level holds none, and RedBird at 5.
    EXPECT_EQ(level.counts.size(), 10u);
    EXPECT_EQ(level.counts.count("ExtraPumpkin4"), 1u);
    EXPECT_EQ(level.counts.at("RedBird"), 5);
    for (const auto& [name, object] : level.world) {
        if (name != "ground") {
            // The name is split at its last underscore: RedBird_4 would give RedBird and 4, and 4
            // must not exceed the counter of 5. A counter that lagged behind would propose names
            // already in use.
            const std::size_t underscore = name.rfind('_');
            ASSERT_NE(underscore, std::string::npos) << name;
            EXPECT_LE(std::stod(name.substr(underscore + 1)), level.counts.at(name.substr(0, underscore)))
                << name;
        }
    }
    for (const DataValue* camera : {&level.birdCameraData, &level.castleCameraData}) {
        EXPECT_EQ((*camera)["version"].stringOr(""), "0.02");
        for (const char* model : {"iphone", "ipad"}) {
            SCOPED_TRACE(model);
            const DataValue& preset = (*camera)[model];
            ASSERT_TRUE(preset.isTable());
            EXPECT_EQ(preset["sx"], preset["sy"]);
            EXPECT_EQ(preset["screenWidth"].number(), std::string(model) == "iphone" ? 480 : 1024);
            EXPECT_EQ(preset["screenHeight"].number(), std::string(model) == "iphone" ? 320 : 768);
        }
    }
    EXPECT_EQ(level.birdCameraData["iphone"]["sx"].number(), 0.409257);
    EXPECT_TRUE(t.logged("Max score for 1-1: "));
    // Still at (0, 0), the start position would show that the load had not set up the slingshot.
    EXPECT_NE(game->play.band.levelStartPosition, (Vec2{0, 0}));
}

TEST_F(ShippedLevel, TheFileCarriesItsOwnNameAndTheGroundTheEditorSaved) {
    // Reads the file through the store alone, before a loader has worked on it, so these are the
    // values as saved.
    LevelRead read = store.readLevel("levels/pack12/LevelP5_515");
    ASSERT_TRUE(read.loadedObjects) << read.error;
    const DataValue& file = *read.loadedObjects;
    EXPECT_EQ(file["filename"].stringOr(""), "LevelP5_515.tbl");
    EXPECT_EQ(file["physicsToWorld"].number(), 20);
    EXPECT_EQ(file["world"]["ground"]["definition"].stringOr(""), "Ground");
    EXPECT_EQ(file["world"]["ground"]["y"].number(), 5);
    EXPECT_FALSE(file.has("doNotWaitForMovingObjects"));
    EXPECT_EQ(file.asTable()->named().size(), 8u);
}

TEST_F(ShippedLevel, ALevelStartedFromTheCommandLineStartsOnTheNextFrame) {
    // The position in this list gives the level number: LevelP5_515 comes first and becomes 1
    // below.
    DataValue pack12 = DataValue::table();
    for (const char* name : {"LevelP5_515", "LevelP5_518"}) {
        pack12.push(name);
    }
    game->progress.levelOrder = DataValue::table();
    game->progress.levelOrder.set("pack12", pack12);
    const LevelLoadReport report = startLevelFromCommandLine(*game, "levels/pack12/LevelP5_515");
    ASSERT_TRUE(report.loaded());
    // The path is left for the frame loop to pick up on its next turn, so this test, which runs no
    // frame, can still see it.
    EXPECT_EQ(game->frame.loadLevelDelayed, "levels/pack12/LevelP5_515");
    EXPECT_EQ(game->menu.levelName, "LevelP5_515");
    EXPECT_EQ(game->menu.currentWorldNumber, 12);
    EXPECT_EQ(game->menu.currentLevelNumberInTheme, 1);
    EXPECT_EQ(game->menu.currentLevelNumber, 1);
    EXPECT_FALSE(game->menu.loading);
    EXPECT_TRUE(t.logged("Max score for 1-1: "));

    // The first path is cleared so that the check below shows whether the failed start queued
    // anything.
    game->frame.loadLevelDelayed.reset();
    const LevelLoadReport missing = startLevelFromCommandLine(*game, "levels/pack12/LevelP5_999");
    EXPECT_EQ(missing.outcome, LevelLoadOutcome::NoFile);
    EXPECT_FALSE(game->frame.loadLevelDelayed);
    EXPECT_TRUE(t.logged("levels/pack12/LevelP5_999 not started"));
}

} // namespace
} // namespace nf
