// Destruction and scoring: what a spent body scores and shows, its sounds and tracks, the
// statistics with their achievements, golden eggs, explosive chains, the one removal path, the
// floating-score sizes and the score sum.
#include "play/destruction.h"

#include "support/contact_level.h"

#include <gtest/gtest.h>

namespace nf {
namespace {

using testing::ContactLevel;

// A block at strength 0 is spent and goes, while its neighbour with its strength left untouched
// stays. The test follows that one removal through the score, the floating text, the particles,
// the sound and the statistics.
TEST(RemoveBlocks, WoodBlockScoresFiveHundredWithSplintersAndItsSound) {
    ContactLevel t;
    // With a single name in the group, the sound picked for the break is known beforehand and can
    // be looked up by that name.
    t.game->audio.audioGroups["wood_destroyed"] = {"wood destroyed a1"};
    t.add("Wood_1", "Wood", 30, -2).strength = 0;
    t.add("Wood_2", "Wood", 32, -2);
    removeBlocks(*t.game);

    EXPECT_FALSE(t.exists("Wood_1"));
    EXPECT_TRUE(t.exists("Wood_2"));
    EXPECT_EQ(t.physics.removed, (std::vector<std::string>{"Wood_1"}));
    EXPECT_EQ(t.game->play.scoring.scoreTable.at("blocks"), 500);
    ASSERT_EQ(t.game->play.scoring.floatingScores.size(), 1u);
    const FloatingScore& score = t.game->play.scoring.floatingScores[0];
    EXPECT_EQ(score.text, "500");
    EXPECT_TRUE(score.sprite.empty());
    EXPECT_EQ(score.lifetime, 0.6);
    // The text grows with the points it shows: 500 gives 0.25 + 0.1667, about 0.417 of full scale.
    EXPECT_DOUBLE_EQ(score.maxScale, 0.25 + 500.0 / 3000);
    EXPECT_EQ(score.x, 30);
    ASSERT_EQ(t.particles.spawns.size(), 1u);
    EXPECT_EQ(t.particles.spawns[0].effect, "woodenBuff");
    EXPECT_EQ(t.particles.spawns[0].count, 12);
    // Over the body, in world units.
    EXPECT_EQ(t.particles.spawns[0].x, 600);
    // The block stands at physics x 30, and at 20 world units to one physics unit the particles
    // appear at 600.
    EXPECT_EQ(t.particles.spawns[0].width, 40);
    const auto plays = t.playsOf("wood destroyed a1");
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(plays[0].volume, 0.7);
    EXPECT_EQ(plays[0].track, 3);
    EXPECT_EQ(t.game->settings["woodBlocksDestroyed"].numberOr(0), 1);
}

// The strength here is -3, so a body driven below zero counts as spent just like one that stops at
// zero.
TEST(RemoveBlocks, PigScoresFiveThousandWithItsBadgeAndOnePuff) {
    ContactLevel t;
    t.add("Pig_1", "Pig").strength = -3;
    removeBlocks(*t.game);
    EXPECT_EQ(t.game->play.scoring.scoreTable.at("blocks"), 5000);
    ASSERT_EQ(t.game->play.scoring.floatingScores.size(), 1u);
    EXPECT_EQ(t.game->play.scoring.floatingScores[0].sprite, "5K_GREEN");
    EXPECT_EQ(t.game->play.scoring.floatingScores[0].lifetime, 0.9);
    // A sprite score reaches full scale, unlike a text score, whose top scale depends on its
    // points. It also lives longer, 0.9 seconds against 0.6.
    EXPECT_EQ(t.game->play.scoring.floatingScores[0].maxScale, 1);
    EXPECT_EQ(t.particles.countOf("smokeBuff"), 1);
    const auto oink = t.playsOf("piglette_damage");
    ASSERT_EQ(oink.size(), 1u);
    EXPECT_EQ(oink[0].volume, 1);
    EXPECT_FALSE(oink[0].track.has_value());
    // The removed pig must also leave the set of level goals, which is empty once the only pig is
    // gone.
    EXPECT_TRUE(t.game->play.cast.levelGoals.empty());
    EXPECT_EQ(t.game->settings["pigsDestroyed"].numberOr(0), 1);
}

// This definition brings its own points, 3000, and its own sprite, which replace both the 500 with
// plain text of a wood block and the 5000 with the green badge of a pig.
TEST(RemoveBlocks, OwnScoreAndScoreSpriteOfADefinition) {
    ContactLevel t;
    t.add("Prize_1", "Prize").strength = 0;
    removeBlocks(*t.game);
    EXPECT_EQ(t.game->play.scoring.scoreTable.at("blocks"), 3000);
    ASSERT_EQ(t.game->play.scoring.floatingScores.size(), 1u);
    EXPECT_EQ(t.game->play.scoring.floatingScores[0].sprite, "PRIZE_SCORE");
}

// Two definitions that differ in the track of their destroyed sound, 4 for the one and 3 for the
// other, yet add to the same pumpkin statistic.
TEST(RemoveBlocks, DestroyedSoundTrackFollowsForcePlaying) {
    struct Case {
        const char* definition;
        const char* sound;
        int track;
    } cases[] = {{"Ghost", "halloween_destroyed", 4}, {"Pumpkin", "pumpkin_destroyed", 3}};
    for (const Case& c : cases) {
        // Each case gets a fresh level, so the statistic starts from nothing and must read exactly
        // 1 afterwards.
        ContactLevel t;
        t.add("Thing_1", c.definition).strength = 0;
        removeBlocks(*t.game);
        const auto plays = t.playsOf(c.sound);
        ASSERT_EQ(plays.size(), 1u) << c.definition;
        EXPECT_EQ(plays[0].track, c.track) << c.definition;
        EXPECT_EQ(t.game->settings["pumpkinsDestroyed"].numberOr(0), 1) << c.definition;
    }
}

TEST(RemoveBlocks, ParticleCountsByEffect) {
    ContactLevel t;
    t.add("Ghost_1", "Ghost").strength = 0;
    removeBlocks(*t.game);
    ASSERT_EQ(t.particles.spawns.size(), 1u);
    EXPECT_EQ(t.particles.spawns[0].effect, "batBuff");
    // The number of bats is not fixed, so the test accepts 12 to 20, both ends included. The wood
    // block's splinters, by contrast, are exactly 12.
    EXPECT_GE(t.particles.spawns[0].count, 12);
    EXPECT_LE(t.particles.spawns[0].count, 20);
}

TEST(RemoveBlocks, ThousandthWoodBlockQueuesWoodpeckerAtTheFront) {
    ContactLevel t;
    // Starting from 998, the first block makes 999 and must add nothing to the queue; the second
    // makes 1000 and earns the achievement.
    t.game->settings.set("woodBlocksDestroyed", 998);
    // An entry already waiting lets the test tell insertion at the front from insertion at the
    // back.
    t.game->progress.achievementUnlockQueue.push_back({"11", "Bird Slinger"});
    t.add("Wood_1", "Wood").strength = 0;
    removeBlocks(*t.game);
    EXPECT_EQ(t.game->progress.achievementUnlockQueue.size(), 1u) << "the 999th is no milestone";
    t.add("Wood_2", "Wood").strength = 0;
    removeBlocks(*t.game);
    ASSERT_EQ(t.game->progress.achievementUnlockQueue.size(), 2u);
    EXPECT_EQ(t.game->progress.achievementUnlockQueue.front().desc, "Woodpecker");
}

TEST(RemoveBlocks, DuringAStrikeAttemptPigsScoreButCountNothingAndEggsStayHidden) {
    ContactLevel t;
    // World 14, level 2 is the place where this egg does open its level, as the next test shows.
    // The launched bait is therefore what keeps it hidden here.
    t.game->menu.currentWorldNumber = 14;
    t.game->menu.currentLevelNumberInTheme = 2;
    t.game->play.warden.wardenBaitLaunched = true;
    t.add("Pig_1", "Pig").strength = 0;
    t.add("ExtraGoldenEgg_1", "ExtraGoldenEgg").strength = 0;
    removeBlocks(*t.game);
    // Points still count during the attempt: 5000 for the pig and 500 for the egg.
    EXPECT_EQ(t.game->play.scoring.scoreTable.at("blocks"), 5500);
    // Asking whether the key exists is stricter than reading it as 0: the statistic must not even
    // be created.
    EXPECT_FALSE(t.game->settings.has("pigsDestroyed"));
    EXPECT_FALSE(t.game->settings["openGoldenEggLevels"].has("Level18"));
}

TEST(RemoveBlocks, HiddenEggIsFoundInItsLevelOnly) {
    // The same egg is destroyed in levels 2 and 3 of world 14, and only the first may open the
    // golden egg level.
    for (auto [level, found] : {std::pair{2, true}, std::pair{3, false}}) {
        ContactLevel t;
        t.game->menu.currentWorldNumber = 14;
        t.game->menu.currentLevelNumberInTheme = level;
        t.add("ExtraGoldenEgg_1", "ExtraGoldenEgg").strength = 0;
        removeBlocks(*t.game);
        EXPECT_EQ(t.game->settings["openGoldenEggLevels"].has("Level18"), found) << level;
    }
}

TEST(RemoveBlocks, ExplosiveBlockChainsThroughTheWalk) {
    ContactLevel t;
    // Names sort A... < Tnt... < Z...: the walk reaches the first before the explosion.
    t.add("Tnt_1", "Tnt", 0, -1).strength = 0;
    // Tnt_2 stands 2 units from the blast on one side, A_Wood 2 units away on the other side and
    // Z_Wood 3 units away, so distance does not explain why A_Wood stays longer. Only the order of
    // names does.
    t.add("Tnt_2", "Tnt", 2, -1);
    t.add("A_Wood", "Wood", -2, -1);
    t.add("Z_Wood", "Wood", 3, -1);
    // Little strength and no defence make sure that the blast spends all three, whatever their
    // definitions would give them.
    for (const char* name : {"Tnt_2", "A_Wood", "Z_Wood"}) {
        t.object(name).strength = 10;
        t.object(name).defence = 0;
    }
    // The walk passes A_Wood while it still has strength 10, then removes Tnt_1, whose blast
    // spends the others. It comes to Tnt_2 and Z_Wood afterwards and finds them spent, so both go
    // in the same call.
    removeBlocks(*t.game);
    EXPECT_FALSE(t.exists("Tnt_1"));
    EXPECT_FALSE(t.exists("Tnt_2")) << "set off by the first and reached later in the same walk";
    EXPECT_FALSE(t.exists("Z_Wood"));
    EXPECT_TRUE(t.exists("A_Wood")) << "already passed; it goes at the next call";
    // The blast did reach the block behind the walk. It has no strength left but remains in the
    // world until blocks are removed again.
    EXPECT_LE(t.object("A_Wood").strength, 0);
    EXPECT_EQ(t.playsOf("tnt_explodes").size(), 2u);

    removeBlocks(*t.game);
    EXPECT_FALSE(t.exists("A_Wood"));
    // Each of the four bodies scores 500 once, 2000 in all. A_Wood scores in the second call, when
    // it is removed, and not when the blast spends it.
    EXPECT_EQ(t.game->play.scoring.scoreTable.at("blocks"), 4 * 500);
}

TEST(RemoveBlocks, NothingWithoutALevel) {
    ContactLevel t;
    removeBlocks(*t.game);
    EXPECT_TRUE(t.physics.removed.empty());
    // The blocks entry is read with at(), so it has to be there with 0 even when no block was ever
    // destroyed.
    EXPECT_EQ(t.game->play.scoring.scoreTable.at("blocks"), 0);
}

// Every place that can hold a bird's name is filled with Bird_1 first. A name left behind in one
// of them would later refer to a body that no longer exists.
TEST(RemoveWorldObject, LeavesNoReferenceToTheRemovedBird) {
    ContactLevel t;
    PlayState& play = t.game->play;
    t.add("Bird_1", "Bird");
    t.add("Bird_2", "Bird");
    t.add("Wood_1", "Wood");
    play.shot.flyingBird = "Bird_1";
    play.shot.birdSpecialtyAvailable = true;
    play.camera.cameraTargetObject = "Bird_1";
    play.queue.currentBirdName = "Bird_1";
    play.sling.selectedBird = "Bird_1";
    play.trails.otherBirds = {"Bird_1", "Bird_2"};
    play.shot.flyingGrenades.push_back({"Bird_1", true});
    t.game->editor.selectedObjects = {"Wood_1", "Bird_1"};
    // The joint hangs on the bird as one of its two ends. Removing the bird must take the joint
    // along although Wood_1, the other end, stays.
    play.objects.joints["Bird_1Wood_1"] = JointEntry{"Bird_1Wood_1", "Bird_1", "Wood_1"};

    removeWorldObject(*t.game, "Bird_1");
    EXPECT_FALSE(t.exists("Bird_1"));
    EXPECT_FALSE(play.shot.flyingBird);
    EXPECT_FALSE(play.shot.birdSpecialtyAvailable);
    EXPECT_FALSE(play.camera.cameraTargetObject);
    EXPECT_FALSE(play.queue.currentBirdName);
    EXPECT_FALSE(play.sling.selectedBird);
    EXPECT_EQ(play.cast.birds, (std::set<std::string>{"Bird_2"}));
    // The removed bird's place is blanked, not erased, so Bird_2 stays at index 1. The editor's
    // selection below has no such need and simply gets shorter.
    EXPECT_EQ(play.trails.otherBirds, (std::vector<std::string>{"", "Bird_2"})) << "trail positions are kept";
    EXPECT_TRUE(play.shot.flyingGrenades.empty());
    EXPECT_EQ(t.game->editor.selectedObjects, (std::vector<std::string>{"Wood_1"}));
    EXPECT_TRUE(play.objects.joints.empty());
    EXPECT_EQ(t.physics.removed, (std::vector<std::string>{"Bird_1"}));

    // A second removal, or one of a name never there, touches nothing.
    play.shot.flyingBird = "Bird_2";
    // Bird_2 is in flight by now, so a repeated removal that cleared the shot without checking the
    // name would show here. The physics world must not be asked a second time either.
    removeWorldObject(*t.game, "Bird_1");
    removeWorldObject(*t.game, "Nobody_1");
    EXPECT_EQ(t.physics.removed.size(), 1u);
    EXPECT_EQ(play.shot.flyingBird, "Bird_2");
}

// The same cleanup has to happen when the bird is destroyed through the block walk instead of
// being removed by name.
TEST(RemoveWorldObject, DestroyedFlyingBirdIsDroppedEverywhere) {
    ContactLevel t;
    PlayState& play = t.game->play;
    t.add("Bird_1", "Bird").strength = 0;
    play.shot.flyingBird = "Bird_1";
    play.camera.cameraTargetObject = "Bird_1";
    removeBlocks(*t.game);
    EXPECT_FALSE(t.exists("Bird_1"));
    EXPECT_FALSE(play.shot.flyingBird);
    EXPECT_FALSE(play.camera.cameraTargetObject);
    EXPECT_TRUE(play.cast.birds.empty());
}

TEST(FloatingScores, TextGrowsHoldsShrinksAndGoes) {
    ContactLevel t;
    addTextFloatingScore(*t.game, 0, 0, 500);
    const double full = 0.25 + 500.0 / 3000;
    std::vector<FloatingScore>& scores = t.game->play.scoring.floatingScores;
    struct Step {
        double to, size;
    } steps[] = {{0.1, 0.4}, {0.3, 1}, {0.5, 0.4}};
    double now = 0;
    for (const Step& s : steps) {
        // The update takes the time passed since the last call, so the absolute times in the table
        // turn into steps of 0.1, 0.2 and 0.2.
        updateFloatingScores(*t.game, s.to - now);
        now = s.to;
        ASSERT_EQ(scores.size(), 1u) << s.to;
        EXPECT_NEAR(scores[0].xs, s.size * full, 1e-9) << s.to;
    }
    updateFloatingScores(*t.game, 0.1);
    EXPECT_EQ(scores.size(), 1u) << "at 0.6 exactly it is not yet past its life";
    updateFloatingScores(*t.game, 0.01);
    EXPECT_TRUE(scores.empty());
}

TEST(FloatingScores, RemovalKeepsTheOrderOfTheRest) {
    ContactLevel t;
    addTextFloatingScore(*t.game, 0, 0, 10);
    addSpriteFloatingScore(*t.game, 0, 0, "5K_GREEN", 5000);
    addTextFloatingScore(*t.game, 0, 0, 20);
    // After 0.7 seconds both texts are past their 0.6, while the badge still has 0.2 of its 0.9
    // left. The expired entries lie on either side of it, so removal must cope with one at the
    // front and one at the end.
    updateFloatingScores(*t.game, 0.7);
    std::vector<FloatingScore>& scores = t.game->play.scoring.floatingScores;
    ASSERT_EQ(scores.size(), 1u);
    EXPECT_EQ(scores[0].sprite, "5K_GREEN");
}

TEST(Score, IsTheSumOfTheScoreTable) {
    ContactLevel t;
    t.game->play.scoring.scoreTable = {{"blocks", 1500}, {"birds", 0}, {"RedBird_1", 230}};
    updateScore(*t.game);
    EXPECT_EQ(t.game->play.scoring.score, 1730);
    // Hits score fractions; the level's score is whole points, rounded down.
    t.game->play.scoring.scoreTable = {{"blocks", 1500}, {"RedBird_1", 230.72}, {"RedBird_2", 0.9}};
    // The sum is 1731.62 and gives 1731. Rounding each entry down before adding would lose a point
    // and give 1730.
    updateScore(*t.game);
    EXPECT_EQ(t.game->play.scoring.score, 1731);
    t.game->play.scoring.scoreTable.clear();
    // Added one after another in doubles, ten times 0.1 comes to slightly less than 1. Cutting
    // that off directly would give 0, so the rounding has to allow for the tiny error.
    for (int i = 0; i < 10; ++i) {
        t.game->play.scoring.scoreTable["RedBird_" + std::to_string(i)] = 0.1;
    }
    updateScore(*t.game);
    EXPECT_EQ(t.game->play.scoring.score, 1) << "ten tenths are one point";
}

TEST(NewParticles, UnknownOrEmptyEffectSpawnsNothing) {
    ContactLevel t;
    newParticles(*t.game, "noSuchBuff", 12, 0, 0, 10, 10, 0, false);
    newParticles(*t.game, "", 12, 0, 0, 10, 10, 0, false);
    EXPECT_TRUE(t.particles.spawns.empty());
    // The same arguments with a known effect do spawn, which shows that the name alone stopped the
    // two calls before.
    newParticles(*t.game, "woodenBuff", 12, 0, 0, 10, 10, 0, false);
    EXPECT_EQ(t.particles.countOf("woodenBuff"), 12);
}

} // namespace
} // namespace nf
