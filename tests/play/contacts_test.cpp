// Contacts and damage: hit scores, the impact thresholds and volumes, material sounds, damage
// sprites, the contact achievements, the flying bird's hand-over and explosions by distance.
#include "play/contacts.h"

#include "support/contact_level.h"

#include <gtest/gtest.h>

#include <cmath>

namespace nf {
namespace {

using testing::ContactLevel;

// Calls birdCollision, blockCollision and makeExplosion directly with chosen forces and damage,
// and reads the outcome from scores, body and camera state and the recorded sprites, pushes,
// spawns and sounds. In a bird's contact the force decides how the impact is heard, while the
// damage decides the score. The damage sprite follows the strength a body has left, so tests set
// that by hand first. Marks such as hasCollided and bombTimer last from one contact to the next,
// so separate cases need separate levels. Here damage of 2.5 and 1 earns 25 and 10 points, 35 in
// all.
TEST(BirdContact, DamageScoresTenPointsAUnitForTheBirdWithAGrowingText) {
    ContactLevel t;
    t.add("Bird_1", "Bird", 3, -1);
    t.add("Wood_1", "Wood", 4, -1);
    birdCollision(*t.game, "Bird_1", "Wood_1", 5, 2.5);
    birdCollision(*t.game, "Bird_1", "Wood_1", 5, 1);

    EXPECT_EQ(t.game->play.scoring.scoreTable.at("Bird_1"), 35);
    ASSERT_EQ(t.game->play.scoring.floatingScores.size(), 2u);
    const FloatingScore& first = t.game->play.scoring.floatingScores[0];
    EXPECT_EQ(first.text, "25");
    EXPECT_EQ(first.score, 25);
    // The text grows with its points from a base of 0.25: 25 / 3000 adds about 0.0083.
    EXPECT_DOUBLE_EQ(first.maxScale, 0.25 + 25.0 / 3000);
    EXPECT_EQ(first.lifetime, 0.6);
    EXPECT_EQ(first.xs, 0);
    EXPECT_EQ(first.x, 3);
    EXPECT_EQ(first.y, -1);
    // No damage, no score.
    birdCollision(*t.game, "Bird_1", "Wood_1", 5, 0);
    EXPECT_EQ(t.game->play.scoring.floatingScores.size(), 2u);
}

// The force must be above 10; 10 itself is silent. On the ground a fast landing is enough without
// force: mass 1 at 120 is loud, at 90 it is not, and the same 120 against wood counts for nothing.
// The sound and the particles come together or not at all.
TEST(BirdContact, ImpactsAreHeardAndSeenOnlyAboveTheThreshold) {
    struct Case {
        const char* what;
        const char* target;
        double mass, speed, force;
        bool loud;
    } cases[] = {
        {"force exactly 10", "Wood", 1, 0, 10, false},
        {"force just above 10", "Wood", 1, 0, 10.01, true},
        {"landing of mass 1 at 120", "Ground", 1, 120, 0, true},
        {"landing at 90 with force 5", "Ground", 1, 90, 5, false},
        {"speed counts only on the ground", "Wood", 1, 120, 5, false},
    };
    for (const Case& c : cases) {
        ContactLevel t;
        WorldObject& bird = t.add("Bird_1", "Bird");
        bird.mass = c.mass;
        bird.xVel = c.speed;
        t.add("Target_1", c.target, 1, 0);
        birdCollision(*t.game, "Bird_1", "Target_1", c.force, 0);
        EXPECT_EQ(t.playsOf("bird_hit").size(), c.loud ? 1u : 0u) << c.what;
        EXPECT_EQ(t.particles.spawns.size(), c.loud ? 1u : 0u) << c.what;
        // A failed EXPECT does not end the test, so the list is checked before its first entry is
        // read.
        if (c.loud && !t.particles.spawns.empty()) {
            EXPECT_EQ(t.particles.spawns[0].effect, "redBuff");
            EXPECT_GE(t.particles.spawns[0].count, 12);
            EXPECT_LE(t.particles.spawns[0].count, 20);
        }
    }
}

// The volume is force / (6 x mass x multiplier), but at least 0.2. Mass 2 at force 30 gives 30 /
// 12 = 2.5 against wood and 30 / 24 = 1.25 against rock; mass 10 at force 11 gives about 0.18 and
// is raised to 0.2.
TEST(BirdContact, OwnSoundVolumeFollowsForceOverMassWithAFloor) {
    struct Case {
        const char* target;
        double mass, force, volume;
    } cases[] = {
        {"Wood", 2, 30, 2.5},  // passed on above 1: the mixer clamps
        {"Wood", 10, 11, 0.2}, // 11 / 60 is below the floor
        {"Rock", 2, 30, 1.25}, // rock's multiplier 2 doubles the base
    };
    for (const Case& c : cases) {
        ContactLevel t;
        t.add("Bird_1", "Bird").mass = c.mass;
        t.add("Target_1", c.target, 1, 0);
        birdCollision(*t.game, "Bird_1", "Target_1", c.force, 0);
        const auto plays = t.playsOf("bird_hit");
        ASSERT_EQ(plays.size(), 1u) << c.target << " " << c.mass;
        EXPECT_DOUBLE_EQ(plays[0].volume, c.volume) << c.target << " " << c.mass;
        EXPECT_EQ(plays[0].track, 2);
    }
}

// The damage sound takes the place of the collision sound: damage 5 plays wood_collision, damage
// 11 plays wood_damage, and after both contacts each has been heard once.
TEST(BirdContact, MaterialSoundOfTheHitBodyTurnsToItsDamageSoundAboveTenDamage) {
    ContactLevel t;
    t.add("Bird_1", "Bird");
    t.add("Wood_1", "Wood", 1, 0);
    birdCollision(*t.game, "Bird_1", "Wood_1", 20, 5);
    birdCollision(*t.game, "Bird_1", "Wood_1", 20, 11);
    ASSERT_EQ(t.playsOf("wood_collision").size(), 1u);
    ASSERT_EQ(t.playsOf("wood_damage").size(), 1u);
    EXPECT_EQ(t.playsOf("wood_damage")[0].volume, 0.7);
    EXPECT_EQ(t.playsOf("wood_damage")[0].track, 2);
}

TEST(BirdContact, HitBodyShowsItsDamageBand) {
    ContactLevel t;
    t.add("Bird_1", "Bird");
    // 20 of 60 is a third, which falls in Wood's band from 0 to 50 per cent. The contact brings no
    // damage of its own: the sprite follows the strength that is left.
    t.add("Wood_1", "Wood", 1, 0).strength = 20;
    birdCollision(*t.game, "Bird_1", "Wood_1", 1, 0);
    EXPECT_EQ(t.object("Wood_1").state.damageSprite.value_or(""), "WOOD_2");
    EXPECT_EQ(t.object("Wood_1").state.blinkSprite, "WOOD_2B");
    EXPECT_EQ(t.physics.sprites["Wood_1"], "WOOD_2");
}

// The force must exceed 3; 3 itself is silent. Two wood bodies sound once between them, while wood
// on rock sounds once for each material.
TEST(BlockContact, MaterialSoundsOncePerMaterialAboveThree) {
    struct Case {
        const char* other;
        double force;
        int wood, rock;
    } cases[] = {{"Wood", 4, 1, 0}, {"Rock", 4, 1, 1}, {"Rock", 3, 0, 0}};
    for (const Case& c : cases) {
        ContactLevel t;
        t.add("Wood_1", "Wood");
        t.add("Other_1", c.other, 2, 0);
        blockCollision(*t.game, "Wood_1", "Other_1", c.force, false);
        EXPECT_EQ(static_cast<int>(t.playsOf("wood_collision").size()), c.wood) << c.other << " " << c.force;
        EXPECT_EQ(static_cast<int>(t.playsOf("rock_collision").size()), c.rock) << c.other << " " << c.force;
        for (const auto& play : t.audio().plays) {
            EXPECT_EQ(play.volume, 0.5);
            EXPECT_EQ(play.track, 2);
        }
    }
}

// 50 of 60 is 83 per cent, still in the band of WOOD_1, so the first contact is silent. 25 is 42
// per cent and brings in WOOD_2 with one crack; the third contact finds WOOD_2 already shown and
// adds nothing.
TEST(BlockContact, DamageSoundOnlyWhenTheBandChanges) {
    ContactLevel t;
    // Set beforehand because the sound depends on a change from the sprite last shown; without it
    // the first contact would already be a change.
    t.add("Wood_1", "Wood").state.damageSprite = "WOOD_1";
    t.add("Rock_1", "Rock", 2, 0);
    t.object("Wood_1").strength = 50;
    blockCollision(*t.game, "Wood_1", "Rock_1", 1, true);
    EXPECT_TRUE(t.playsOf("wood_crack").empty());
    t.object("Wood_1").strength = 25;
    blockCollision(*t.game, "Wood_1", "Rock_1", 1, true);
    blockCollision(*t.game, "Wood_1", "Rock_1", 1, true);
    // A block contact plays wood_crack, the sound of the Wood definition, where a bird's contact
    // plays wood_damage, the sound of the material.
    ASSERT_EQ(t.playsOf("wood_crack").size(), 1u);
    EXPECT_EQ(t.playsOf("wood_crack")[0].volume, 0.5);
    EXPECT_EQ(t.object("Wood_1").state.damageSprite.value_or(""), "WOOD_2");
}

// Two parts of one split bird share a parentName, so their meeting earns nothing and leaves
// hasCollided unset. That keeps Bird_1's first contact open for Bird_3, a shot of its own, and
// that meeting counts.
TEST(BirdContact, AppleShotNeedsTwoSeparateShotsMeetingFirst) {
    ContactLevel t;
    for (const char* name : {"Bird_1", "Bird_2", "Bird_3"}) {
        t.add(name, "Bird").state.shot = true;
    }
    t.object("Bird_1").state.parentName = "Bird_9";
    t.object("Bird_2").state.parentName = "Bird_9";
    birdCollision(*t.game, "Bird_1", "Bird_2", 1, 0);
    EXPECT_FALSE(t.game->settings["appleShot"].truthy()) << "two parts of one split bird";
    EXPECT_FALSE(t.object("Bird_1").state.hasCollided);

    birdCollision(*t.game, "Bird_1", "Bird_3", 1, 0);
    EXPECT_EQ(t.game->settings["appleShot"], DataValue(true));
    EXPECT_TRUE(t.object("Bird_1").state.hasCollided);
    EXPECT_TRUE(t.object("Bird_3").state.hasCollided);
}

// With the seat at x 0 a pig at 75.0 is not far enough and one at 75.1 is. The contact that earns
// nothing also leaves hasCollided unset.
TEST(BirdContact, BullsEyeForAPigMoreThan75RightOfTheSeatOnTheFirstContact) {
    for (auto [pigX, earned] : {std::pair{75.0, false}, std::pair{75.1, true}}) {
        ContactLevel t;
        t.game->play.band.levelStartPosition = {0, -2};
        t.add("Bird_1", "Bird").state.shot = true;
        t.add("Pig_1", "Pig", pigX, 0);
        birdCollision(*t.game, "Bird_1", "Pig_1", 1, 0);
        EXPECT_EQ(t.game->settings["bullsEye"].truthy(), earned) << pigX;
        EXPECT_EQ(t.object("Bird_1").state.hasCollided, earned) << pigX;
    }
}

TEST(BirdContact, FlyingBirdLetsTheCameraGoAndSpendsItsSpecialty) {
    ContactLevel t;
    PlayState& play = t.game->play;
    t.add("Bird_1", "Bird").state.shot = true;
    t.add("Wood_1", "Wood", 1, 0);
    play.shot.flyingBird = "Bird_1";
    play.camera.cameraTargetObject = "Bird_1";
    play.shot.birdSpecialtyAvailable = true;
    // The view at the moment of contact is copied into the camera rig, so that its animation can
    // start from the picture on screen.
    play.view.screen.x = 120;
    play.view.screen.y = -40;
    play.view.worldScale = 0.5;
    birdCollision(*t.game, "Bird_1", "Wood_1", 1, 0);
    EXPECT_FALSE(play.camera.cameraTargetObject);
    EXPECT_EQ(play.cameraRig.animationScreen, (Vec2{120, -40}));
    EXPECT_EQ(play.cameraRig.animationWorldScale, 0.5);
    // The first contact ends the chance to use the specialty; the bomb bird in the next test is
    // the exception.
    EXPECT_FALSE(play.shot.birdSpecialtyAvailable);
    EXPECT_EQ(t.physics.sprites["Bird_1"], "BIRD_HIT");
    const BodyState& bird = t.object("Bird_1").state;
    EXPECT_TRUE(bird.collision);
    EXPECT_FALSE(bird.recordTrajectory);
}

// For this bird the contact gives the press back: the flag goes from false to true along with the
// fuse, so the bomb can still be set off before the 1.5 s are over.
TEST(BirdContact, BombBirdLightsItsFuseOnTheFirstContactOnly) {
    ContactLevel t;
    PlayState& play = t.game->play;
    t.add("BombBird_1", "BombBird").state.shot = true;
    t.add("Wood_1", "Wood", 1, 0);
    play.shot.flyingBird = "BombBird_1";
    play.shot.birdSpecialtyAvailable = false;
    birdCollision(*t.game, "BombBird_1", "Wood_1", 1, 0);
    EXPECT_EQ(t.object("BombBird_1").state.bombTimer.value_or(0), 1.5);
    EXPECT_EQ(t.physics.sprites["BombBird_1"], "BIRD_GREY_1");
    EXPECT_TRUE(play.shot.birdSpecialtyAvailable);

    // A value other than 1.5 tells a fuse left running from one that was lit again.
    t.object("BombBird_1").state.bombTimer = 0.7;
    birdCollision(*t.game, "BombBird_1", "Wood_1", 1, 0);
    EXPECT_EQ(t.object("BombBird_1").state.bombTimer.value_or(0), 0.7);
}

// The egg is tried as the second body against a bird and as the first against a block. The contact
// only sets its explode flag. Force 20 is above the threshold of 10, so an ordinary bird would
// have been heard.
TEST(BirdContact, EggTouchingABlockGoesOffSilentlyAndIgnoresBirds) {
    ContactLevel t;
    t.add("Egg_1", "Egg");
    t.add("Bird_1", "Bird", 2, 0);
    t.add("Wood_1", "Wood", 1, 0);
    t.game->play.shot.flyingGrenades.push_back({"Egg_1", false});
    birdCollision(*t.game, "Bird_1", "Egg_1", 20, 0);
    EXPECT_FALSE(t.game->play.shot.flyingGrenades[0].explode);
    EXPECT_TRUE(t.audio().plays.empty());

    birdCollision(*t.game, "Egg_1", "Wood_1", 20, 0);
    EXPECT_TRUE(t.game->play.shot.flyingGrenades[0].explode);
    EXPECT_TRUE(t.audio().plays.empty()) << "the egg's own impact is skipped";
}

// The missing name is tried in either place. Damage 20 would otherwise score 200 points and force
// 50 would be heard, so the empty lists show that both contacts were dropped.
TEST(BirdContact, NamesThatAreNotLiveAreIgnored) {
    ContactLevel t;
    t.add("Bird_1", "Bird");
    birdCollision(*t.game, "Bird_1", "Gone_1", 50, 20);
    blockCollision(*t.game, "Gone_1", "Bird_1", 50, true);
    EXPECT_TRUE(t.game->play.scoring.floatingScores.empty());
    EXPECT_TRUE(t.audio().plays.empty());
}

// Puts the exploding body at (10, -1), from which the tests below measure their distances. The
// test framework makes a new fixture, and with it a new level, for each test.
struct ExplosionTest : ::testing::Test {
    ExplosionTest() {
        t.add("Tnt_1", "Tnt", 10, -1);
        // Points into the level's own block table, so it holds only while t lives and that table
        // is left alone.
        definition = &t.game->data.blockTable["blocks"]["Tnt"];
    }
    void explode() { makeExplosion(*t.game, "Tnt_1", *definition, "tnt_explodes"); }
    ContactLevel t;
    const DataValue* definition = nullptr;
};

// Damage is 100 / distance, so 50 at two units. It is compared with the defence but not reduced by
// it: Soft_1 goes from 60 to 10, while Hard_1, with a defence of 60, loses nothing. The bird is
// nearest, one unit away, and is neither hurt nor pushed.
TEST_F(ExplosionTest, DamageIsByDistanceAboveTheDefenceAndSparesBirds) {
    t.add("Soft_1", "Wood", 12, -1).defence = 5;
    t.add("Hard_1", "Wood", 8, -1).defence = 60;
    t.add("Bird_1", "Bird", 11, -1);
    t.object("Soft_1").strength = 60;
    t.object("Hard_1").strength = 60;
    explode();
    EXPECT_DOUBLE_EQ(t.object("Soft_1").strength, 10);
    EXPECT_EQ(t.object("Hard_1").strength, 60);
    EXPECT_EQ(t.object("Bird_1").strength, 60);
    EXPECT_EQ(t.physics.pushOf("Bird_1"), nullptr);
    EXPECT_EQ(t.object("Soft_1").state.damageSprite.value_or(""), "WOOD_2");
    // 0.05 x 3000 / 2 along the direction away from the centre.
    const auto* push = t.physics.pushOf("Soft_1");
    ASSERT_NE(push, nullptr);
    EXPECT_DOUBLE_EQ(push->x, 75);
    EXPECT_DOUBLE_EQ(push->y, 0);
    EXPECT_EQ(push->px, 12);
    ASSERT_EQ(t.playsOf("tnt_explodes").size(), 1u);
    EXPECT_EQ(t.playsOf("tnt_explodes")[0].track, 1);
    EXPECT_EQ(t.particles.countOf("explosion"), 1);
    EXPECT_EQ(t.particles.countOf("explosionBuff"), 1);
    EXPECT_TRUE(t.particles.spawns[0].explosion);
}

// A body at the centre offers no distance to divide by and no direction. kNearestExplosionDistance
// takes the place of 0 for both push and damage, and the push goes straight up, which is negative
// y.
TEST_F(ExplosionTest, BodyAtTheCentreIsPushedUpWithoutNaN) {
    t.add("Under_1", "Wood", 10, -1).defence = 0;
    t.object("Under_1").strength = 1000;
    explode();
    const auto* push = t.physics.pushOf("Under_1");
    ASSERT_NE(push, nullptr);
    EXPECT_EQ(push->x, 0);
    EXPECT_LT(push->y, 0);
    EXPECT_TRUE(std::isfinite(push->y));
    EXPECT_DOUBLE_EQ(push->y, -0.05 * 3000 / kNearestExplosionDistance);
    EXPECT_DOUBLE_EQ(t.object("Under_1").strength, 1000 - 100 / kNearestExplosionDistance);
}

TEST_F(ExplosionTest, NothingBeyondTheRadii) {
    t.add("Far_1", "Wood", 18, -1).defence = 0; // 8 away: the push radius is 8
    t.add("Mid_1", "Wood", 3, -1).defence = 0;  // 7 away: pushed, beyond the damage radius 6
    t.object("Far_1").strength = 60;
    t.object("Mid_1").strength = 60;
    explode();
    // A distance equal to the radius is already out of reach.
    EXPECT_EQ(t.physics.pushOf("Far_1"), nullptr);
    EXPECT_EQ(t.object("Far_1").strength, 60);
    EXPECT_NE(t.physics.pushOf("Mid_1"), nullptr);
    EXPECT_EQ(t.object("Mid_1").strength, 60);
}

// The Wood definition has no explosionForce, and without one the call ends before any effect.
// Soft_1 is two units away and has no defence, so an explosion would have left an impulse.
TEST_F(ExplosionTest, DefinitionWithoutForceDoesNothing) {
    t.add("Soft_1", "Wood", 12, -1).defence = 0;
    makeExplosion(*t.game, "Tnt_1", t.game->data.blockTable["blocks"]["Wood"], "tnt_explodes");
    EXPECT_TRUE(t.physics.impulses.empty());
    EXPECT_TRUE(t.audio().plays.empty());
    EXPECT_TRUE(t.particles.spawns.empty());
}

} // namespace
} // namespace nf
