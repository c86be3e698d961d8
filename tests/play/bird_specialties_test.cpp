// Bird specialties: what a press sets off for each kind, the fuse, the egg and the boomerang's
// flight, and the cases where the bird, its egg or its direction is gone.
#include "play/bird_specialties.h"

#include "play/contacts.h"
#include "play/destruction.h"
#include "support/specialty_level.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace nf {
namespace {

using testing::SpecialtyLevel;

// Launches one bird of a given kind into a level with fake services, presses its specialty through
// activateBirdSpecialty and reads the outcome from the world table, the shot and camera state and
// the recorded impulses, sprites and sounds. A press acts at once, but three effects go on in
// functions a test must call itself: updateBombFuses counts a lit fuse down, explodeMarkedEggs
// sets off eggs a contact has marked, and applyBoomerangForces turns and spins the boomerang.
// birdCollision lights the fuse, marks the egg or ends the turn, and removeBlocks takes out bodies
// destroyed in between.
TEST(SpecialtyPress, IsSpentByEveryBirdAndASecondPressFindsNothing) {
    for (const char* definition : {"PlainBird", "BaitSardine", "RedBird"}) {
        SCOPED_TRACE(definition);
        SpecialtyLevel t;
        t.launch("Bird_1", definition, 0, -5, 10, 0);
        activateBirdSpecialty(*t.game);
        EXPECT_FALSE(t.game->play.shot.birdSpecialtyAvailable);
        EXPECT_TRUE(t.exists("Bird_1"));
        // None of these three kinds is pushed, puffed or replaced: the press uses up the flag, and
        // the bird stays the flying one.
        EXPECT_TRUE(t.physics.impulses.empty());
        EXPECT_TRUE(t.scene.puffs.empty());
        EXPECT_EQ(t.game->play.shot.flyingBird, "Bird_1");
    }
    SpecialtyLevel red;
    red.launch("RedBird_1", "RedBird", 0, -5, 10, 0);
    activateBirdSpecialty(*red.game);
    EXPECT_EQ(red.playsOf("red_special"), 1);
}

// The push runs along the velocity: (30, -40) has length 50, so the direction is (0.6, -0.8) and
// the impulse of 92.5 splits into 55.5 and -74. It acts at the bird's own position.
TEST(SpecialtyPress, BoostAddsAFullLaunchAlongTheFlight) {
    SpecialtyLevel t;
    WorldObject& bird = t.launch("YellowBird_1", "YellowBird", 3, -4, 30, -40);
    bird.mass = 2;
    activateBirdSpecialty(*t.game);

    ASSERT_EQ(t.physics.impulses.size(), 1u);
    const auto& push = t.physics.impulses[0];
    EXPECT_NEAR(std::hypot(push.x, push.y), 92.5, 1e-9);
    EXPECT_NEAR(push.x / 92.5, 0.6, 1e-9);
    EXPECT_NEAR(push.y / 92.5, -0.8, 1e-9);
    EXPECT_EQ(push.px, 3);
    EXPECT_EQ(push.py, -4);
    EXPECT_EQ(t.physics.sprites.at("YellowBird_1"), "BIRD_YELLOW_SPECIAL");
    EXPECT_EQ(t.particles.countOf("yellowBuff"), 10);
    EXPECT_EQ(t.playsOf("special_boost"), 1);
    ASSERT_EQ(t.scene.puffs.size(), 1u);
    // The puff's place is the bird's position times 20: (3, -4) becomes (60, -80).
    EXPECT_EQ(t.scene.puffs[0], (Vec2{60, -80}));
}

// Both specialties need a direction of flight, and a speed of 0.01 is too small to give one. The
// press is still spent, but the bird stays whole and nothing is heard.
TEST(SpecialtyPress, BoostOrSplitOfABirdAtRestDoesNothing) {
    for (const char* definition : {"YellowBird", "SmallBlueBird"}) {
        SCOPED_TRACE(definition);
        SpecialtyLevel t;
        t.launch("Bird_1", definition, 0, -1, 0.01, 0);
        activateBirdSpecialty(*t.game);
        EXPECT_FALSE(t.game->play.shot.birdSpecialtyAvailable);
        EXPECT_TRUE(t.physics.impulses.empty());
        EXPECT_TRUE(t.exists("Bird_1"));
        EXPECT_FALSE(t.exists("Bird_1a"));
        EXPECT_TRUE(t.scene.puffs.empty());
        EXPECT_EQ(t.fakes->audio.plays.size(), 0u);
    }
}

TEST(SpecialtyPress, ABirdThatIsGoneDoesNothing) {
    SpecialtyLevel t;
    // One unit from the bird, so an explosion set off through the stale name would show up as an
    // impulse.
    t.add("Wood_1", "Wood", 1, 0);
    t.launch("BlackBird_1", "BlackBird", 0, 0, 10, 0);
    // Gone from the table without the removal path, so the turn state still names it.
    t.game->play.objects.world.erase("BlackBird_1");
    activateBirdSpecialty(*t.game);
    EXPECT_FALSE(t.game->play.shot.birdSpecialtyAvailable);
    EXPECT_TRUE(t.physics.impulses.empty());
    EXPECT_EQ(t.fakes->audio.plays.size(), 0u);
}

// The bird leaves the world during the press itself, with no call to removeBlocks, and flyingBird
// is emptied with it.
TEST(SpecialtyPress, BombExplodesAtOnceWithItsOwnSoundAndLeaves) {
    SpecialtyLevel t;
    WorldObject& wood = t.add("Wood_1", "Wood", 2, 0);
    // Damage counts in full once it exceeds the defence: 125 is above 5, so the wood goes from 60
    // to -65. It stays in the table, as nothing here removes destroyed blocks.
    wood.defence = 5;
    t.launch("BlackBird_1", "BlackBird", 0, 0, 10, 0);
    activateBirdSpecialty(*t.game);

    EXPECT_FALSE(t.exists("BlackBird_1"));
    EXPECT_FALSE(t.game->play.shot.flyingBird);
    EXPECT_EQ(t.playsOf("special_explosion_own"), 1);
    EXPECT_EQ(t.playsOf("bird_destroyed"), 1);
    // 250 / 2 at two units off.
    EXPECT_DOUBLE_EQ(t.object("Wood_1").strength, 60 - 125);
    EXPECT_EQ(t.physics.impulsesOn("Wood_1").size(), 1u);
}

// The fuse is lit by the bird's first contact and burns 1.5 seconds with two faces.
TEST(BombFuse, FirstContactLightsItAndTheBirdExplodesOneAndAHalfSecondsLater) {
    SpecialtyLevel t;
    t.add("Wood_1", "Wood", 2, 0).defence = 5;
    t.launch("BlackBird_1", "BlackBird", 0, 0, 10, 0);
    // Force 1 and damage 0 are enough: the fuse needs a touch, not a hard hit.
    birdCollision(*t.game, "BlackBird_1", "Wood_1", 1, 0);
    EXPECT_TRUE(t.game->play.shot.birdSpecialtyAvailable);
    EXPECT_EQ(t.object("BlackBird_1").state.bombTimer.value_or(-1), kBombFuse);
    birdCollision(*t.game, "BlackBird_1", "Wood_1", 1, 0);
    EXPECT_EQ(t.object("BlackBird_1").state.bombTimer.value_or(-1), kBombFuse)
        << "a later contact relit the fuse";

    // An exact step, so that the faces change on known frames.
    const double dt = 0.125;
    std::vector<std::string> faces;
    double explodedAt = -1;
    // The bound of 20 frames, 2.5 s, ends the loop if the bird never explodes; explodedAt then
    // stays -1 and the check below fails.
    for (int frame = 1; frame <= 20 && explodedAt < 0; ++frame) {
        updateBombFuses(*t.game, dt);
        if (!t.exists("BlackBird_1")) {
            explodedAt = frame * dt;
        } else {
            faces.push_back(t.physics.sprites.at("BlackBird_1"));
        }
    }
    // Twelve steps of 0.125 bring 1.5 to exactly 0, which does not explode yet; the thirteenth
    // goes below it, at 13 x 0.125 = 1.625.
    EXPECT_EQ(explodedAt, 1.625) << "the first frame below 0 after 1.5 s";
    ASSERT_EQ(faces.size(), 12u);
    EXPECT_EQ(faces.front(), "BIRD_GREY_2");
    // Frame 4 leaves exactly 1.0 s and still shows the first face; frame 5 leaves 0.875 s and
    // shows the second.
    EXPECT_EQ(faces[3], "BIRD_GREY_2");
    EXPECT_EQ(faces[4], "BIRD_GREY_3") << "the last second from 0.5 s on";
    EXPECT_EQ(faces.back(), "BIRD_GREY_3");
    EXPECT_EQ(t.playsOf("special_explosion"), 1);
    EXPECT_EQ(t.playsOf("special_explosion_own"), 0);
    EXPECT_LT(t.object("Wood_1").strength, 60);
}

// The press does not wait for the second still left on the fuse. The 2 seconds run afterwards
// would finish any fuse left behind, so a silent special_explosion shows that the timer went with
// the bird.
TEST(BombFuse, APressDuringTheFuseExplodesAtOnceWithTheBirdsOwnSound) {
    SpecialtyLevel t;
    t.add("Wood_1", "Wood", 2, 0);
    t.launch("BlackBird_1", "BlackBird", 0, 0, 10, 0);
    birdCollision(*t.game, "BlackBird_1", "Wood_1", 1, 0);
    updateBombFuses(*t.game, 0.5);
    activateBirdSpecialty(*t.game);
    EXPECT_FALSE(t.exists("BlackBird_1"));
    EXPECT_EQ(t.playsOf("special_explosion_own"), 1);
    updateBombFuses(*t.game, 2);
    EXPECT_EQ(t.playsOf("special_explosion"), 0);
}

TEST(BombFuse, ABirdDestroyedByTheContactThatLitItDoesNotExplodeLater) {
    SpecialtyLevel t;
    // Strong enough to outlast the explosion of the bird's destruction.
    t.add("Wood_1", "Wood", 2, 0).strength = 1000;
    WorldObject& bird = t.launch("BlackBird_1", "BlackBird", 0, 0, 10, 0);
    // With no strength left the bird is taken out by removeBlocks after the contact.
    bird.strength = 0;
    birdCollision(*t.game, "BlackBird_1", "Wood_1", 30, 60);
    removeBlocks(*t.game);
    ASSERT_FALSE(t.exists("BlackBird_1"));
    // The bird's destruction pushes and damages by itself, so the later state is compared with the
    // values after the removal, not with those at the start.
    const double strengthAfterRemoval = t.object("Wood_1").strength;
    const std::size_t impulsesAfterRemoval = t.physics.impulses.size();

    // 120 frames of 1/60 s make 2 s, longer than the fuse of 1.5 s.
    for (int frame = 0; frame < 120; ++frame) {
        updateBombFuses(*t.game, 1.0 / 60);
    }
    EXPECT_EQ(t.playsOf("special_explosion"), 0);
    EXPECT_EQ(t.object("Wood_1").strength, strengthAfterRemoval);
    EXPECT_EQ(t.physics.impulses.size(), impulsesAfterRemoval);
}

// The fan opens square to the flight of (20, 0): the outer parts start one unit to either side, at
// y -4 and -6, and get a speed of 7 across the flight, while the middle one keeps the parent's
// place and velocity. The parts also take over sprite, density, zOrder, angle and strength, so the
// parent is given particular values for these before the press.
TEST(SpecialtyPress, SplitFansThreeBirdsOutSquareToTheFlight) {
    SpecialtyLevel t;
    WorldObject& parent = t.launch("SmallBlueBird_2", "SmallBlueBird", 10, -5, 20, 0);
    parent.sprite = "BIRD_BLUE";
    parent.state.damageSprite = "BIRD_BLUE_DAMAGED";
    parent.density = 4.5;
    parent.zOrder = 3;
    parent.angle = 0.3;
    parent.strength = 42;
    activateBirdSpecialty(*t.game);

    EXPECT_FALSE(t.exists("SmallBlueBird_2"));
    struct Part {
        const char* name;
        double y, vy;
    } parts[] = {{"SmallBlueBird_2a", -4, 7}, {"SmallBlueBird_2b", -5, 0}, {"SmallBlueBird_2c", -6, -7}};
    for (const Part& part : parts) {
        SCOPED_TRACE(part.name);
        ASSERT_TRUE(t.exists(part.name));
        const WorldObject& body = t.object(part.name);
        const auto* made = t.physics.body(part.name);
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->kind, "circle");
        EXPECT_EQ(made->def.radius, 0.6);
        EXPECT_EQ(made->def.density, 4.5);
        EXPECT_EQ(made->def.zOrder, 3);
        // The body is made with the parent's plain sprite and then shows its damage sprite, so a
        // damaged bird splits into parts that look damaged.
        EXPECT_EQ(made->def.sprite, "BIRD_BLUE");
        EXPECT_EQ(made->def.x, 10);
        EXPECT_EQ(made->def.y, part.y);
        EXPECT_EQ(t.physics.velocities.at(part.name), (Vec2{20, part.vy}));
        EXPECT_EQ(t.physics.sprites.at(part.name), "BIRD_BLUE_DAMAGED");
        EXPECT_EQ(t.physics.rotations.at(part.name), 0.3);
        EXPECT_EQ(body.definition, "SmallBlueBird");
        EXPECT_EQ(body.strength, 42);
        EXPECT_TRUE(body.controllable);
        EXPECT_FALSE(body.startNumber);
        EXPECT_TRUE(body.state.shot);
        // The shared parentName is what tells birdCollision that two parts belong to one shot, as
        // the contact at the end of this test needs.
        EXPECT_EQ(body.state.parentName.value_or(""), "SmallBlueBird_2");
        EXPECT_EQ(body.damageFactors.stringOr(""), "Feathers");
        EXPECT_TRUE(t.game->play.cast.birds.count(part.name));
    }
    // Part c takes over as flying bird and camera target; the other two are handed to the trails.
    EXPECT_EQ(t.game->play.shot.flyingBird, "SmallBlueBird_2c");
    EXPECT_EQ(t.game->play.camera.cameraTargetObject, "SmallBlueBird_2c");
    EXPECT_EQ(t.game->play.trails.otherBirds,
              (std::vector<std::string>{"SmallBlueBird_2a", "SmallBlueBird_2b"}));
    EXPECT_EQ(t.playsOf("special_group"), 1);
    EXPECT_EQ(t.playsOf("bird_destroyed"), 1);
    EXPECT_EQ(t.scene.puffs.size(), 1u);
    // Two parts of one split meeting earn nothing.
    birdCollision(*t.game, "SmallBlueBird_2a", "SmallBlueBird_2b", 20, 0);
    EXPECT_FALSE(std::as_const(t.game->settings)["appleShot"].truthy());
}

// y grows downwards: with a radius of 0.5 the egg starts one diameter below the bird, at -10 + 1 =
// -9, and drops straight down at 100 without the bird's own velocity of (15, 2). The bird stays
// the flying one while the camera goes over to the egg.
TEST(SpecialtyPress, EggDropsOneDiameterBelowAndKicksTheBirdUp) {
    SpecialtyLevel t;
    // Must be known before the press, since the egg takes its pivot from here: the last number, 9,
    // comes back as spritePivotY.
    t.fakes->sprites.sizes["DROPPABLE_EGG"] = SpriteSize{14, 17, 7, 9};
    WorldObject& bird = t.launch("BasicBird2_1", "BasicBird2", 5, -10, 15, 2);
    bird.angle = 0.25;
    activateBirdSpecialty(*t.game);

    ASSERT_TRUE(t.exists("BasicBird2_1a"));
    const WorldObject& egg = t.object("BasicBird2_1a");
    const auto* made = t.physics.body("BasicBird2_1a");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->def.x, 5);
    EXPECT_EQ(made->def.y, -9);
    EXPECT_EQ(made->def.radius, 0.5);
    EXPECT_EQ(made->def.sprite, "DROPPABLE_EGG");
    EXPECT_EQ(t.physics.velocities.at("BasicBird2_1a"), (Vec2{0, 100}));
    EXPECT_EQ(t.physics.rotations.at("BasicBird2_1a"), 0.25);
    EXPECT_EQ(egg.definition, "EggGranade");
    EXPECT_EQ(egg.damageFactors.stringOr(""), "EggFactors");
    EXPECT_EQ(egg.spritePivotY.value_or(0), 9);
    // The egg does not count as a shot bird: it is missing from the birds and is tracked through
    // flyingGrenades instead.
    EXPECT_FALSE(egg.state.shot);
    EXPECT_FALSE(t.game->play.cast.birds.count("BasicBird2_1a"));
    ASSERT_EQ(t.game->play.shot.flyingGrenades.size(), 1u);
    EXPECT_EQ(t.game->play.shot.flyingGrenades[0].name, "BasicBird2_1a");
    EXPECT_EQ(t.game->play.camera.cameraTargetObject, "BasicBird2_1a");

    ASSERT_EQ(t.physics.impulsesOn("BasicBird2_1").size(), 1u);
    // The kick goes up and to the right and acts half a unit left of the bird's position at x 5.
    const auto kick = t.physics.impulsesOn("BasicBird2_1")[0];
    EXPECT_DOUBLE_EQ(kick.x, 37);
    EXPECT_DOUBLE_EQ(kick.y, -74);
    EXPECT_EQ(kick.px, 4.5);
    EXPECT_EQ(t.physics.sprites.at("BasicBird2_1"), "BIRD_GREEN_SPECIAL");
    EXPECT_EQ(t.playsOf("special_egg"), 1);
    EXPECT_EQ(t.game->play.shot.flyingBird, "BasicBird2_1");
}

// A contact only marks the egg. Its body stays in the world until explodeMarkedEggs runs, which
// keeps the removal out of the contact itself.
TEST(DroppedEgg, ExplodesTheFrameAfterItTouchesABlockButNotABird) {
    SpecialtyLevel t;
    t.add("Wood_1", "Wood", 5, 0).defence = 5;
    t.launch("BasicBird2_1", "BasicBird2", 5, -10, 15, 2);
    activateBirdSpecialty(*t.game);
    ASSERT_TRUE(t.exists("BasicBird2_1a"));
    // No physics step moves bodies here, so the egg is set by hand two units above the wood at (5,
    // 0).
    t.object("BasicBird2_1a").y = -2;

    birdCollision(*t.game, "BasicBird2_1a", "BasicBird2_1", 20, 0);
    explodeMarkedEggs(*t.game);
    EXPECT_TRUE(t.exists("BasicBird2_1a")) << "an egg meeting a bird is ignored";

    birdCollision(*t.game, "BasicBird2_1a", "Wood_1", 20, 0);
    EXPECT_TRUE(t.exists("BasicBird2_1a"));
    explodeMarkedEggs(*t.game);
    EXPECT_FALSE(t.exists("BasicBird2_1a"));
    EXPECT_TRUE(t.game->play.shot.flyingGrenades.empty());
    // The camera was following the egg and is left without a target; it does not go back to the
    // bird.
    EXPECT_FALSE(t.game->play.camera.cameraTargetObject);
    EXPECT_EQ(t.playsOf("special_explosion"), 1);
    EXPECT_EQ(t.particles.countOf("eggShells"), 5);
    EXPECT_EQ(t.particles.countOf("bigExplosionBuff"), 6);
    // 300 / 2 at two units.
    EXPECT_DOUBLE_EQ(t.object("Wood_1").strength, 60 - 150);
}

// The egg is marked first and destroyed afterwards, so its body is gone before the mark is acted
// on. After explodeMarkedEggs no entry may be left, and there may be no sound, push or damage.
TEST(DroppedEgg, AnEggDestroyedBeforeItExplodesIsDropped) {
    SpecialtyLevel t;
    t.add("Wood_1", "Wood", 5, 0);
    t.launch("BasicBird2_1", "BasicBird2", 5, -10, 15, 2);
    activateBirdSpecialty(*t.game);
    birdCollision(*t.game, "BasicBird2_1a", "Wood_1", 20, 0);
    t.object("BasicBird2_1a").strength = 0;
    removeBlocks(*t.game);
    const std::size_t impulses = t.physics.impulses.size();

    explodeMarkedEggs(*t.game);
    EXPECT_TRUE(t.game->play.shot.flyingGrenades.empty());
    EXPECT_EQ(t.playsOf("special_explosion"), 0);
    EXPECT_EQ(t.physics.impulses.size(), impulses);
    EXPECT_EQ(t.object("Wood_1").strength, 60);
}

// The lift factor is 2 minus the steepness |vy / vx|, but not below 0: (20, -10) gives 2 - 0.5 =
// 1.5, (10, 30) would give -1 and gets 0, and (0, 10), with no horizontal speed, gets 0 as well.
// For mass 2 a factor of 1.5 makes a force of 1.5 x 0.05 x 2 x -110 = -16.5, which is upwards. A
// vx of 20 makes a horizontal force of 20 x 0.05 x 2 x -12 = -24.
TEST(Boomerang, LiftAtThePressFollowsTheSlopeOfTheFlight) {
    struct Case {
        double vx, vy;
        double lift;
    } cases[] = {{20, 0, 2}, {20, -10, 1.5}, {-20, 10, 1.5}, {10, -20, 0}, {10, 30, 0}, {0, 10, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.vx << ", " << c.vy);
        SpecialtyLevel t;
        WorldObject& bird = t.launch("BoomerangBird_1", "BoomerangBird", 0, -5, c.vx, c.vy);
        bird.mass = 2;
        activateBirdSpecialty(*t.game);
        EXPECT_TRUE(bird.state.boomerangActive);
        EXPECT_DOUBLE_EQ(t.object("BoomerangBird_1").state.boomerangYForce, c.lift * 0.05 * 2 * -110);
        // Against the flight at the press.
        EXPECT_DOUBLE_EQ(t.object("BoomerangBird_1").state.boomerangXForce, c.vx * 0.05 * 2 * -12);
        EXPECT_EQ(t.object("BoomerangBird_1").state.boomerangMaxXVel, 50);
        EXPECT_EQ(t.object("BoomerangBird_1").state.boomerangMinXVel, -50);
        EXPECT_EQ(t.physics.sprites.at("BoomerangBird_1"), "BIRD_BOOMERANG_SPECIAL");
        EXPECT_EQ(t.playsOf("boomerang_activate"), 1);
    }
}

// Both forces are fixed at the press; the current velocity only decides whether they act. The
// horizontal one needs xVel within its limits, and -50 itself still counts while -51 does not. The
// lift needs a fast enough fall: 6 brings it, 5 does not.
TEST(Boomerang, TurnForcesActWithinTheirWindowsUntilAContact) {
    SpecialtyLevel t;
    t.add("Wood_1", "Wood", 30, 0);
    WorldObject& bird = t.launch("BoomerangBird_1", "BoomerangBird", 0, -5, 20, 0);
    activateBirdSpecialty(*t.game);
    const double xForce = t.object("BoomerangBird_1").state.boomerangXForce;
    const double yForce = t.object("BoomerangBird_1").state.boomerangYForce;

    struct Step {
        double xVel, yVel;
        bool horizontal, lift;
    } steps[] = {{20, 0, true, false}, {55, 6, false, true}, {-50, 5, true, false}, {-51, 20, false, true}};
    for (const Step& s : steps) {
        SCOPED_TRACE(::testing::Message() << s.xVel << ", " << s.yVel);
        t.physics.forces.clear();
        bird.xVel = s.xVel;
        bird.yVel = s.yVel;
        applyBoomerangForces(*t.game, 1.0 / 60);
        bool horizontal = false, lift = false;
        for (const auto& f : t.physics.forces) {
            // The forces arrive as separate calls, so each is looked for alone, with the other
            // axis at 0.
            horizontal = horizontal || (f.x == xForce && f.y == 0);
            lift = lift || (f.x == 0 && f.y == yForce);
        }
        EXPECT_EQ(horizontal, s.horizontal);
        EXPECT_EQ(lift, s.lift);
    }
    birdCollision(*t.game, "BoomerangBird_1", "Wood_1", 1, 0);
    t.physics.forces.clear();
    // Emptied after the contact, so that any entry found below comes from the last call.
    t.physics.spins.clear();
    applyBoomerangForces(*t.game, 1.0 / 60);
    EXPECT_TRUE(t.physics.forces.empty());
    EXPECT_TRUE(t.physics.spins.empty()) << "after a contact the bird keeps the spin it had";
}

TEST(Boomerang, SpinsUpBeforeAndFasterAfterThePress) {
    SpecialtyLevel t;
    t.launch("BoomerangBird_1", "BoomerangBird", 0, -5, 20, 0);
    const double dt = 1.0 / 60;
    int frames = 0;
    while (t.physics.spins["BoomerangBird_1"] < 6.28 && frames < 1000) {
        applyBoomerangForces(*t.game, dt);
        ++frames;
    }
    // About 25 frames to reach 6.28, a gain of some 15 a second for each second.
    EXPECT_NEAR(frames * dt, 0.42, 0.02);
    EXPECT_EQ(t.physics.forces.back().y, -6) << "the definition's lift before the press";
    // One more frame shows that 6.28 is a ceiling before the press, not just a value passed on the
    // way up.
    applyBoomerangForces(*t.game, dt);
    EXPECT_EQ(t.physics.spins["BoomerangBird_1"], 6.28);

    activateBirdSpecialty(*t.game);
    frames = 0;
    while (t.physics.spins["BoomerangBird_1"] < 20 && frames < 1000) {
        applyBoomerangForces(*t.game, dt);
        ++frames;
    }
    // From 6.28 to 20 within a second takes a gain of at least 13.72; the tiny margin allows for
    // rounding in frames x dt.
    EXPECT_LE(frames * dt, 1.0 + 1e-9);
}

// The physics world keeps angles within one turn (-pi, pi]: the swish comes once a turn.
TEST(Boomerang, SwishSoundsOnceATurnAtAVolumeFadingOutsideTheLevel) {
    SpecialtyLevel t;
    WorldObject& bird = t.launch("BoomerangBird_1", "BoomerangBird", 50, -5, 20, 0);
    activateBirdSpecialty(*t.game);
    const double dt = 1.0 / 60;
    const double spin = 20;
    double angle = 0;
    // Each frame turns the bird by 20 / 60, a third of a radian, so 57 frames make 19 radians, or
    // 3.02 turns: three swishes.
    for (int frame = 0; frame < 3 * 19; ++frame) {
        // Folds the angle back by whole turns, giving the jump from near pi to near -pi that the
        // swish has to cope with.
        angle = std::remainder(angle + spin * dt, 2 * std::numbers::pi);
        bird.angle = angle;
        applyBoomerangForces(*t.game, dt);
    }
    const double turns = 3 * 19 * spin * dt / (2 * std::numbers::pi);
    EXPECT_EQ(t.playsOf("boomerang_swish"), static_cast<int>(turns));
    EXPECT_EQ(t.lastPlayOf("boomerang_swish")->volume, 1);

    // Full volume holds from -10 to 100 and then falls evenly to 0 over 100 units: -60 and 150 are
    // both 50 outside and give 0.5, and farther out it stays at 0.
    struct Case {
        double x, volume;
    } cases[] = {{-10, 1}, {100, 1}, {-60, 0.5}, {150, 0.5}, {200, 0}, {-500, 0}};
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(boomerangSwishVolume(*t.game, c.x), c.volume) << c.x;
    }
}

} // namespace
} // namespace nf
