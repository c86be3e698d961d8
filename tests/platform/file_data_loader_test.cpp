// Tests of the file data loader: small fixture folders for each catalogue, missing and broken
// files, and the shipped id maps and asset load list.
#include "platform/common/file_data_loader.h"

#include "temp_folder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace nf {
namespace {

using test::TempFolder;

// Each fixture has its own temporary data folder. A test fills it with writeAll, then overwrites
// or removes single files, and only then calls load, which collects the logged lines beside the
// returned data.
struct LoaderFixture {
    TempFolder root;
    std::vector<std::string> logLines;

    // The name may contain a subfolder, as in iphone/achievements.tbl. Writing a name a second
    // time replaces the file, which the tests of broken input rely on.
    void script(const std::string& name, const std::string& text) {
        test::writeText(root / ("scripts/" + name), text);
    }
    GameData load() {
        // The loader hands out a view of each line, so the callback stores its own copy.
        return FileDataLoader(root.path(), [this](std::string_view line) { logLines.emplace_back(line); })
            .load();
    }
    // A complete set that loads without a single problem, so a problem in another test comes from
    // what that test changed.
    void writeAll() {
        script("blocks.tbl",
               "materials = { wood = { strength = 60 } }\nblocks = { RedBird = { controllable = true } }\n"
               "themes = {}\ngroups = {}\ndamageFactors = {}\n");
        // The sizes are expressions over an earlier name: with scaleFactor 2 they become 2.7, 1.0
        // and 0.2.
        script("particles.tbl",
               "scaleFactor = 2\nfeatherSizeLarge = 1.35 * scaleFactor\n"
               "featherSizeMedium = 0.5 * scaleFactor\nfeatherSizeSmall = 0.1 * scaleFactor\n"
               "particles = { feather = { 12, 20 } }\n");
        script("starLimits.tbl", "LevelP5_515 = {silverScore = 34000, goldScore = 37000}\n");
        // The model is first set to android and then changed by the condition, so reading iphone
        // shows that the if line ran. The last name is unknown to the loader and must be passed
        // over without a problem.
        script("loadlist.tbl", "deviceModel = \"android\"\ngameCenterSupported = false\n"
                               "if deviceModel == \"android\" then deviceModel = \"iphone\" end\n"
                               "assetLoadList = { [\"1024X768\"] = { menu = { \"MENU.dat\" } } }\n"
                               "unexpected = 5\n");
        script("iphone/achievements.tbl", "achievements = { [\"Pork O'Lantern\"] = \"1\" }\nstray = 1\n");
        script("iphone/leaderboards.tbl", "totalScore = \"1\"\n");
    }
};

TEST(FileDataLoader, ReadsEveryCatalogueIntoItsPlace) {
    LoaderFixture f;
    f.writeAll();
    const GameData data = f.load();
    // The message after << is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(data.problems.empty()) << data.problems.front();
    EXPECT_TRUE(f.logLines.empty());

    EXPECT_EQ(data.blockTable["materials"]["wood"]["strength"].number(), 60.0);
    EXPECT_TRUE(data.blockTable["damageFactors"].isTable());
    // Exact comparison works because the test does the same double multiplication as the table.
    EXPECT_EQ(data.particleTable["featherSizeLarge"].number(), 1.35 * 2);
    EXPECT_EQ(data.particleTable["featherSizeMedium"].number(), 1.0);
    // List positions count from 1, so at(2) of { 12, 20 } is 20.
    EXPECT_EQ(data.particleTable["particles"]["feather"].at(2).number(), 20.0);
    EXPECT_EQ(data.starTable["LevelP5_515"]["goldScore"].number(), 37000.0);

    EXPECT_EQ(data.deviceModel, "iphone") << "the conditional form applies";
    EXPECT_FALSE(data.gameCenterSupported);
    EXPECT_EQ(data.assetLoadList["1024X768"]["menu"].at(1).stringOr(""), "MENU.dat");

    EXPECT_EQ(data.achievements["Pork O'Lantern"].stringOr(""), "1");
    EXPECT_FALSE(data.achievements.has("stray")) << "only the file's own name is taken";
    ASSERT_TRUE(data.leaderboards["totalScore"].isString());
}

TEST(FileDataLoader, MissingIdMapsStayNil) {
    LoaderFixture f;
    f.writeAll();
    std::filesystem::remove_all(f.root / "scripts/iphone");
    const GameData data = f.load();
    // A missing id map is nil, not an empty table, so callers can tell it from a map without
    // entries.
    EXPECT_TRUE(data.achievements.isNil());
    EXPECT_TRUE(data.leaderboards.isNil());
    // The order is part of the check: leaderboards are reported before achievements.
    EXPECT_EQ(data.problems, (std::vector<std::string>{"data: scripts/iphone/leaderboards.tbl: missing",
                                                       "data: scripts/iphone/achievements.tbl: missing"}));
    // Each problem is both logged and returned, with the same text and in the same order.
    EXPECT_EQ(f.logLines, data.problems);
    EXPECT_EQ(data.particleTable["featherSizeSmall"].number(), 0.1 * 2) << "the rest still loads";
}

TEST(FileDataLoader, BrokenFileIsOneProblemAndKeepsItsDefault) {
    LoaderFixture f;
    f.writeAll();
    f.script("blocks.tbl", "materials = {\n    wood = { strength = 60 \n");
    const GameData data = f.load();
    // Nothing half read is kept: the materials begun in the file are dropped and the table stays
    // empty.
    EXPECT_EQ(data.blockTable, DataValue::table());
    ASSERT_EQ(data.problems.size(), 1u);
    EXPECT_EQ(data.problems[0].rfind("data: scripts/blocks.tbl:2: ", 0), 0u) << data.problems[0];
    EXPECT_EQ(data.starTable["LevelP5_515"]["silverScore"].number(), 34000.0);
}

TEST(FileDataLoader, LoadListValuesOfTheWrongKindKeepTheirDefaults) {
    struct Case {
        const char* text;
        const char* deviceModel;
        bool gameCenter;
        bool assetListFilled;
        std::size_t problems;
    };
    // A missing value counts as a problem just like one of the wrong kind. The third text sets
    // only one of three names, which gives 2. In the last one deviceModel is unset when it is
    // compared, so the condition is false, nothing is assigned and all three are missing.
    const Case cases[] = {
        {"deviceModel = \"ipad\"\ngameCenterSupported = true\nassetLoadList = { a = {} }\n", "ipad", true,
         true, 0},
        {"deviceModel = 5\ngameCenterSupported = \"yes\"\nassetLoadList = true\n", "iphone", false, false, 3},
        {"gameCenterSupported = true\n", "iphone", true, false, 2},
        {"if deviceModel == \"android\" then deviceModel = \"ipad\" end\n", "iphone", false, false, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // A new fixture for each case, so no file or log line carries over to the next.
        LoaderFixture f;
        f.writeAll();
        f.script("loadlist.tbl", c.text);
        const GameData data = f.load();
        EXPECT_EQ(data.deviceModel, c.deviceModel);
        EXPECT_EQ(data.gameCenterSupported, c.gameCenter);
        // Filled means a table that differs from the empty one, which is the default.
        EXPECT_EQ(data.assetLoadList.isTable() && data.assetLoadList != DataValue::table(),
                  c.assetListFilled);
        // Holds for every case, even where the file says true, so users of the list can index it
        // without checking its kind.
        EXPECT_TRUE(data.assetLoadList.isTable());
        EXPECT_EQ(data.problems.size(), c.problems);
    }
}

TEST(FileDataLoader, ShippedIdMapsAndLoadList) {
    const GameData data = FileDataLoader(NF_SOURCE_DATA_DIR, nullptr).load();
    EXPECT_EQ(data.deviceModel, "iphone");
    // The default is false, as the cases above show, so true can only come from the shipped file.
    EXPECT_TRUE(data.gameCenterSupported);
    EXPECT_TRUE(data.assetLoadList.isTable());

    const std::vector<std::pair<const char*, const char*>> achievements = {
        {"Pork O'Lantern", "1"},
        {"Ominous Oinker", "2"},
        {"Haunted Ham", "3"},
        {"Halloween - Total Destruction", "4"},
        {"Halloween - Score Addict", "5"},
        {"Pumpkin Smasher", "6"},
        {"Woodpecker", "7"},
        {"Stonecutter", "8"},
        {"Icepicker", "9"},
        {"Pig Popper", "10"},
        {"Bird Slinger", "11"},
        {"Block Smasher", "12"},
        {"Smash Maniac", "13"},
    };
    ASSERT_TRUE(data.achievements.isTable());
    // The loop below finds missing or changed entries; comparing the sizes also catches an extra
    // one in the file.
    EXPECT_EQ(data.achievements.asTable()->named().size(), achievements.size());
    for (const auto& [name, id] : achievements) {
        // Has to stop the test when the name is absent, because the next line dereferences the
        // string.
        ASSERT_TRUE(data.achievements[name].isString()) << name;
        EXPECT_EQ(*data.achievements[name].string(), id);
    }
    ASSERT_TRUE(data.leaderboards.isTable());
    // The count together with the four lookups pins the map down completely. Ids are strings, not
    // numbers.
    EXPECT_EQ(data.leaderboards.asTable()->named().size(), 4u);
    EXPECT_EQ(data.leaderboards["totalScore"].stringOr(""), "1");
    EXPECT_EQ(data.leaderboards["totalScoreHalloweenWorld1"].stringOr(""), "2");
    EXPECT_EQ(data.leaderboards["totalScoreHalloweenWorld2"].stringOr(""), "3");
    EXPECT_EQ(data.leaderboards["totalScoreHalloweenWorld3"].stringOr(""), "4");
}

} // namespace
} // namespace nf
