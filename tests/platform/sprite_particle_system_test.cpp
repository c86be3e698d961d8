// The particle system: effects by name from the shipped catalogue, ageing, frames over the
// life, drawing through the level transform, and the hard and soft caps.
#include "platform/common/sprite_particle_system.h"

#include "base/data_file.h"
#include "support/test_game.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

namespace nf {
namespace {

// Checks a particle system built from the shipped particles.tbl against a fake sprite renderer
// that records what is drawn. Each test gets a fresh fixture, spawns effects by name, and then
// reads back the live particles or the recorded draws. The lifetime, gravity, scales and frame
// names expected here come from the shipped table, so an edit to that data can fail a test with
// the code unchanged. A table that cannot be read is reported as a test failure and replaced by an
// empty one, so the fixture can still be built.
DataValue shippedCatalogue() {
    std::ifstream in(NF_SOURCE_DATA_DIR "/scripts/particles.tbl");
    std::stringstream text;
    text << in.rdbuf();
    Result<DataValue> top = readDataFile(text.str(), "particles.tbl");
    if (!top) {
        ADD_FAILURE() << top.error;
        return DataValue::table();
    }
    return std::move(*top.value);
}

struct ParticleTest : ::testing::Test {
    ParticleTest() : system(sprites, shippedCatalogue()) { sprites.sizes["WOOD_PARTICLE_1"] = {10, 6, 5, 3}; }
    // Must stay declared before system: members are built in declaration order, and system's
    // constructor is handed sprites.
    testing::FakeSprites sprites;
    SpriteParticleSystem system;
};

TEST_F(ParticleTest, ShippedCatalogueKeepsItsNumbersAndEveryEffectTheGameNames) {
    const DataValue catalogue = shippedCatalogue();
    EXPECT_EQ(catalogue["scaleFactor"], DataValue(2));
    EXPECT_DOUBLE_EQ(*catalogue["featherSizeLarge"].number(), 2.7);
    EXPECT_DOUBLE_EQ(*catalogue["featherSizeMedium"].number(), 1);
    EXPECT_DOUBLE_EQ(*catalogue["featherSizeSmall"].number(), 0.2);
    const DataValue& wood = catalogue["particles"]["woodenBuff"];
    EXPECT_EQ(wood["lifeTime"], DataValue(1.7));
    EXPECT_EQ(wood["gravityY"], DataValue(120));
    EXPECT_TRUE(wood["animation"].isNil());
    for (const char* name :
         {"smokeBuff",   "bigSmokeBuff", "explosionBuff",      "bigExplosionBuff", "woodenBuff",
          "explosion",   "eggShells",    "skyWardenParticles", "rockBuff",         "lightBuff",
          "pumpkinBuff", "flameBuff",    "blueBuff",           "batBuff",          "redBuff",
          "yellowBuff",  "blackBuff",    "whiteBuff",          "boomerangBuff",    "bigBrotherBuff"}) {
        EXPECT_TRUE(system.knows(name)) << name;
    }
}

TEST_F(ParticleTest, UnknownOrEmptyEffectSpawnsNothing) {
    system.spawn("noSuchBuff", 10, 0, 0, 10, 10, 0, false);
    system.spawn("", 10, 0, 0, 10, 10, 0, false);
    // A known effect with a count of zero must spawn nothing either.
    system.spawn("woodenBuff", 0, 0, 0, 10, 10, 0, false);
    EXPECT_EQ(system.count(), 0);
}

TEST_F(ParticleTest, DebrisSpreadsOverTheBodyAndFallsUntilItsLifeEnds) {
    system.spawn("woodenBuff", 12, 100, 50, 40, 20, 0, false);
    ASSERT_EQ(system.count(), 12);
    // The body is 40 by 20 around (100, 50), so x may run from 80 to 120 and y from 40 to 60.
    for (const auto& p : system.particles()) {
        EXPECT_GE(p.x, 80);
        EXPECT_LE(p.x, 120);
        EXPECT_GE(p.y, 40);
        EXPECT_LE(p.y, 60);
        EXPECT_GE(p.scaleBegin, 1.8);
        EXPECT_LE(p.scaleBegin, 2.7);
    }
    const double vy = system.particles()[0].vy;
    system.update(0.5);
    EXPECT_NEAR(system.particles()[0].vy, vy + 60, 1e-9) << "gravity 120 down";
    // The ages add up to 1.69, just short of the life of 1.7; the next step of 0.02 makes 1.71 and
    // all twelve go at once.
    system.update(1.19);
    EXPECT_EQ(system.count(), 12);
    system.update(0.02);
    EXPECT_EQ(system.count(), 0);
}

TEST_F(ParticleTest, ExplosionBurstsFromTheCentreAndAnimatesOverItsLife) {
    system.spawn("explosionBuff", 1, 30, 40, 100, 100, 0, true);
    ASSERT_EQ(system.count(), 1);
    EXPECT_EQ(system.particles()[0].x, 30);
    EXPECT_EQ(system.particles()[0].y, 40);
    std::vector<std::string> frames;
    // Drawing comes before the update, so the samples fall at ages 0, 0.051, 0.102 and so on up to
    // 0.255, and each must show the next frame. The record is emptied every time so that the
    // single draw counted belongs to this step.
    for (int i = 0; i < 6; ++i) {
        sprites.draws.clear();
        system.draw();
        ASSERT_EQ(sprites.draws.size(), 1u);
        frames.push_back(sprites.draws[0].key);
        system.update(0.051);
    }
    EXPECT_EQ(frames,
              (std::vector<std::string>{"EXPLOSION_CLOUD_1", "EXPLOSION_CLOUD_2", "EXPLOSION_CLOUD_3",
                                        "EXPLOSION_CLOUD_4", "EXPLOSION_CLOUD_5", "EXPLOSION_CLOUD_6"}));
}

TEST_F(ParticleTest, DrawsThroughTheLevelTransformAndRestoresIt) {
    // A body of size 0 by 0 leaves no room for spread, so the particle starts exactly at (100,
    // 60).
    system.spawn("smokeBuff", 1, 100, 60, 0, 0, 0, true);
    DrawTransform world;
    world.tx = -40;
    world.ty = -10;
    world.sx = world.sy = 2;
    sprites.setTransform(world);
    system.draw();
    ASSERT_EQ(sprites.draws.size(), 1u);
    const auto& draw = sprites.draws[0];
    // The particle's scale 1.5 sits in the transform: the point times it lands at (p + t) * s.
    EXPECT_DOUBLE_EQ(draw.transform.sx, 3);
    // The products must be 120 and 100. With the combined scale of 2 * 1.5 = 3, the recorded x is
    // therefore 40 rather than 100.
    EXPECT_DOUBLE_EQ(draw.x * draw.transform.sx, (100 - 40) * 2);
    EXPECT_DOUBLE_EQ(draw.y * draw.transform.sx, (60 - 10) * 2);
    EXPECT_EQ(draw.placement, SpritePlacement::Center);
    EXPECT_EQ(sprites.transform().sx, 2);
    EXPECT_EQ(sprites.transform().tx, -40);
}

TEST_F(ParticleTest, HardLimitStopsDebrisAndExplosionsPushTheOldestOut) {
    // With both shares at 1 nothing is thinned, so the hard limit of 20 acts alone: 15 splinters
    // go in, then only 5 of the 15 rocks.
    system.setLimits(20, 1, 1);
    system.spawn("woodenBuff", 15, 0, 0, 10, 10, 0, false);
    system.spawn("rockBuff", 15, 0, 0, 10, 10, 0, false);
    EXPECT_EQ(system.count(), 20);
    system.spawn("woodenBuff", 5, 0, 0, 10, 10, 0, false);
    EXPECT_EQ(system.count(), 20);
    system.spawn("explosion", 1, 0, 0, 10, 10, 0, true);
    EXPECT_EQ(system.count(), 20);
    // Counting by first sprite shows which particle left: the total stays at 20 while the 15
    // splinters become 14.
    int wood = 0;
    for (const auto& p : system.particles()) {
        wood += p.effect->sprites[0] == "WOOD_PARTICLE_1";
    }
    EXPECT_EQ(wood, 14) << "the oldest splinter made room";
}

TEST_F(ParticleTest, SoftLimitThinsSpawnsAsTheCountNearsTheHardLimit) {
    // The strike's limits: thinning from the first particle, a fifth kept at the hard limit.
    system.setLimits(250, 0, 0.2);
    system.spawn("woodenBuff", 10, 0, 0, 10, 10, 0, false);
    EXPECT_EQ(system.count(), 10) << "nothing live yet: all kept";
    system.setLimits(100, 0.5, 0.2);
    system.spawn("woodenBuff", 40, 0, 0, 10, 10, 0, false);
    EXPECT_EQ(system.count(), 50);
    // At 50 of 100 with the soft limit from 50: all kept; at 75 the share is 0.6.
    system.spawn("woodenBuff", 25, 0, 0, 10, 10, 0, false);
    EXPECT_EQ(system.count(), 75);
    // The share falls in a line from 1 at 50 live to 0.2 at 100, so at 75 it is 1 - 0.8 * 25 / 50
    // = 0.6 and 6 of the 10 are kept. It is taken from the count before the spawn, which is why
    // the 25 above all got in.
    system.spawn("woodenBuff", 10, 0, 0, 10, 10, 0, false);
    EXPECT_EQ(system.count(), 81);
    // A lone puff still shows while there is room.
    system.setLimits(100, 0, 0);
    // At 81 of 100 the share is only 0.19, yet a spawn of one is not thinned down to nothing.
    system.spawn("smokeBuff", 1, 0, 0, 0, 0, 0, false);
    EXPECT_EQ(system.count(), 82);
}

TEST_F(ParticleTest, LoweringTheHardLimitDropsTheOldest) {
    system.spawn("woodenBuff", 30, 0, 0, 10, 10, 0, false);
    // The surplus goes within this call; no update or spawn is needed before the count is right.
    system.setLimits(10, 0.5, 0.25);
    EXPECT_EQ(system.count(), 10);
    EXPECT_EQ(system.hardLimit(), 10);
}

} // namespace
} // namespace nf
