// One shot on level 1-1, played by the real program headless: a full-power flat shot into the
// tower breaks wood, tips the pig off and pops it. Checked from the program's dumps (what is
// gone, the score against its table), from the recording mixer's record in the dump (destroyed
// sounds on their tracks) and against a reference picture, with the reference screens' tolerance.
#include "support/program_run.h"
#include "support/reference_picture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

namespace nf {
namespace {

// The seated bird sits at (81, 271) on the slingshot view from frame 650 on; the pull goes to
// the band's full length, 12 degrees below the seat's level.
constexpr const char* kShot = R"(650 down 81 271
654 move 59.79 276.12
658 move 38.59 281.24
662 move 38.59 281.24
664 up
)";
// Met before, so no tutorial picture holds play.
const std::string kSettings = testing::settingsRecord({"BIRD_RED"});
constexpr int kBeforeShot = 640;
constexpr int kAfterShot = 1199;
// The pig's badge has grown to full size over the broken tower.
constexpr int kPictureFrame = 772;

using testing::readDump;

int countDefinitions(const DataValue& dump, std::string_view prefix) {
    int n = 0;
    if (const DataTable* world = dump["world"].asTable()) {
        for (const auto& [name, object] : world->named()) {
            n += object["definition"].stringOr("").starts_with(prefix);
        }
    }
    return n;
}

class LevelShot : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        folder = std::make_unique<test::TempFolder>();
        testing::ProgramRun run;
        run.level = "levels/pack12/LevelP5_515";
        run.userDir = *folder / "user";
        testing::writeUserSettings(run.userDir, kSettings);
        run.input = *folder / "shot.txt";
        test::writeText(run.input, kShot);
        run.frames = kAfterShot + 1;
        run.dumpAt(kBeforeShot, *folder / "before.tbl");
        run.dumpAt(kAfterShot, *folder / "after.tbl");
        run.screenshots = {kPictureFrame};
        run.screenshotDir = folder->path();
        run.log = *folder / "log.txt";
        status = testing::runProgram(run);
        before = readDump(*folder / "before.tbl");
        after = readDump(*folder / "after.tbl");
    }
    static void TearDownTestSuite() { folder.reset(); }

    void SetUp() override { ASSERT_EQ(status, 0) << "see " << (*folder / "log.txt"); }

    static inline std::unique_ptr<test::TempFolder> folder;
    static inline int status = -1;
    static inline DataValue before;
    static inline DataValue after;
};

TEST_F(LevelShot, BreaksWoodPopsThePigAndScoresItsTable) {
    ASSERT_TRUE(before["world"].has("MediumPiglette_1"));
    EXPECT_FALSE(after["world"].has("MediumPiglette_1"));
    EXPECT_LT(countDefinitions(after, "WoodBlock"), countDefinitions(before, "WoodBlock"));

    const DataValue& play = after["play"];
    const DataTable* table = play["scoreTable"].asTable();
    ASSERT_NE(table, nullptr);
    double sum = 0;
    for (const auto& [source, points] : table->named()) {
        sum += points.numberOr(0);
    }
    EXPECT_NEAR(play["score"].numberOr(-1), sum, 1e-6);
    const double blocks = play["scoreTable"]["blocks"].numberOr(0);
    EXPECT_GE(blocks, 5000 + 500);
    EXPECT_EQ(std::fmod(blocks, 500), 0);
    EXPECT_GT(play["scoreTable"]["RedBird_1"].numberOr(0), 0) << "the bird's hits score for it";
    EXPECT_EQ(before["play"]["score"].numberOr(-1), 0);
}

TEST_F(LevelShot, DestroyedSoundsPlayOnTheirTracks) {
    const DataValue& sounds = after["sounds"];
    if (!sounds.isTable()) {
        GTEST_SKIP() << "the program's dumps carry no record of the mixer";
    }
    bool woodDestroyed = false, woodCollision = false, pigDestroyed = false, pigOink = false;
    for (std::size_t i = 1; i <= sounds.listSize(); ++i) {
        const DataValue& play = sounds.at(i);
        const std::string id = play["id"].stringOr("");
        const DataValue& track = play["track"];
        if (id.starts_with("wood destroyed")) {
            woodDestroyed = true;
            EXPECT_EQ(track, DataValue(3)) << id;
        } else if (id.starts_with("wood collision")) {
            woodCollision = true;
            EXPECT_EQ(track, DataValue(2)) << id;
        } else if (id == "piglette_destroyed") {
            pigDestroyed = true;
            EXPECT_EQ(track, DataValue(3)) << id;
        } else if (id.starts_with("piglette damage")) {
            pigOink = true;
            EXPECT_TRUE(track.isNil()) << id << " goes to the default track";
        }
    }
    EXPECT_TRUE(woodDestroyed);
    EXPECT_TRUE(woodCollision);
    EXPECT_TRUE(pigDestroyed);
    EXPECT_TRUE(pigOink);
}

TEST_F(LevelShot, PictureMatchesTheReference) {
    test::expectLooksLikeReference(*folder / ("frame_" + std::to_string(kPictureFrame) + ".png"),
                                   std::string(NF_TEST_FIXTURES) + "/screenshots/LevelP5_515_pig_pops.png");
}

} // namespace
} // namespace nf
