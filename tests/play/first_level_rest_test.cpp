// Level 1-1 on the real physics world, sized by the sprites the art manifest draws: left alone
// it comes to rest by itself, nothing takes damage and nothing is loud enough to be heard.
#include "platform/box2d/box2d_world.h"
#include "platform/common/file_data_loader.h"
#include "platform/common/file_level_store.h"
#include "play/level_loader.h"

#include "support/level_games.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>

namespace nf {
namespace {

// The path starts at the data folder set by the build and steps out of it to the tools beside it.
const char* kManifest = NF_SOURCE_DATA_DIR "/../tools/assetgen/manifest.tbl";

// Sprite sizes and pivots as the art manifest gives them (its pivot defaults to the centre).
bool readManifestSizes(testing::FakeSprites& sprites) {
    // A missing manifest returns false and the test is skipped. One that is there but cannot be
    // parsed also records a failure, and the later skip does not undo that.
    std::ifstream in(kManifest);
    if (!in) {
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    Result<DataValue> top = readDataFile(text.str(), "manifest.tbl");
    if (!top) {
        ADD_FAILURE() << top.error;
        return false;
    }
    const DataValue& sheets = (*top.value)["sheets"];
    // Lists in these data files count from 1, so the loop includes listSize() itself.
    for (std::size_t i = 1; i <= sheets.listSize(); ++i) {
        const DataValue& list = sheets.at(i)["sprites"];
        for (std::size_t k = 1; k <= list.listSize(); ++k) {
            const DataValue& s = list.at(k);
            const double w = s["w"].numberOr(0), h = s["h"].numberOr(0);
            SpriteSize size{w, h, w / 2, h / 2};
            const std::string pivot = s["pivot"].stringOr("center");
            // A named edge moves only the vertical pivot; the horizontal one stays at the centre.
            // A sprite of 40 by 20 with a bottom pivot gets 20, 20.
            if (pivot.find("bottom") != std::string::npos) {
                size.pivotY = h;
            } else if (pivot.find("top") != std::string::npos) {
                size.pivotY = 0;
            }
            // Explicit px and py come last because they win over the named pivot, each on its own.
            // With px = 5 the sprite above gets 5, 20.
            size.pivotX = s["px"].numberOr(size.pivotX);
            size.pivotY = s["py"].numberOr(size.pivotY);
            sprites.sizes[s["key"].stringOr("")] = size;
        }
    }
    return true;
}

// Stands in for the game as the listener of the physics world and keeps the contacts that a player
// would hear or that do damage. Birds report damage as an amount and blocks as a flag, so both are
// reduced to one flag before note() judges them.
class Contacts : public PhysicsListener {
public:
    void birdCollision(const std::string& a, const std::string& b, double force, double damage) override {
        note(a, b, force, damage > 0);
    }
    void blockCollision(const std::string& a, const std::string& b, double force, bool damaged) override {
        note(a, b, force, damaged);
    }
    // Left empty on purpose of the check: this listener only notes contacts and takes no body out
    // of the world.
    void removeBlocks() override {}

    std::vector<std::string> loud;

private:
    void note(const std::string& a, const std::string& b, double force, bool damaged) {
        // Above 3 a contact plays a material sound.
        if (damaged || force > 3) {
            loud.push_back(a + " on " + b);
        }
    }
};

TEST(FirstLevel, ComesToRestByItselfWithoutDamage) {
    testing::FakeSprites sprites;
    if (!readManifestSizes(sprites)) {
        GTEST_SKIP() << "no art manifest at " << kManifest;
    }
    FileLevelStore store(NF_SOURCE_DATA_DIR, nullptr);
    Box2dWorld physics(nullptr);
    // The services hold plain pointers to these locals. They are declared before the game, so they
    // are destroyed after it.
    testing::TestGame t(FileDataLoader(NF_SOURCE_DATA_DIR, nullptr).load(),
                        [&](Services& s, testing::TestServices&) {
                            s.sprites = &sprites;
                            s.levels = &store;
                            s.physics = &physics;
                        });
    Game& game = *t.game;
    Contacts contacts;
    physics.setListener(&contacts);
    physics.setDamageFactorSets(game.data.blockTable["damageFactors"]);

    const LevelLoadReport report = loadLevelInternal(game, "levels/pack12/LevelP5_515");
    ASSERT_TRUE(report.loaded()) << report.error;
    // The streamed message is evaluated only when the assertion fails, so front() is not called on
    // an empty list.
    ASSERT_TRUE(report.problems.empty()) << report.problems.front();
    ASSERT_EQ(physics.bodyCount(), 24u);
    ASSERT_EQ(physics.jointCount(), 2u);
    // A copy, not a reference: the bodies in the game's own map move while the physics runs.
    const WorldMap before = game.play.objects.world;

    // Six seconds: long past the settling, long enough for a slow topple to show.
    physics.run();
    // 360 steps of a sixtieth of a second each.
    for (int frame = 0; frame < 6 * 60; ++frame) {
        physics.step(1.0 / 60);
    }
    EXPECT_FALSE(physics.anyBodyMoving());
    EXPECT_TRUE(contacts.loud.empty()) << contacts.loud.front();
    for (const auto& [name, object] : game.play.objects.world) {
        SCOPED_TRACE(name);
        const WorldObject& start = before.at(name);
        EXPECT_EQ(object.strength, start.strength);
        // Strength must be exactly unchanged, but a body may shift by less than 0.1 units while
        // the stack settles.
        EXPECT_LT(std::hypot(object.x - start.x, object.y - start.y), 0.1);
    }
    // The physics world was declared before the game and the listener and outlives both, so its
    // pointers to them are cleared while they still exist.
    physics.setWorldState(nullptr);
    physics.setListener(nullptr);
}

} // namespace
} // namespace nf
