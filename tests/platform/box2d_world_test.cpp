// Calibration and contract tests of the Box2D physics world: resting stacks, bird impacts,
// settling joints, level limits, the seat, joints by name, bad input, determinism and the
// order of step, callbacks and sync.
#include "platform/box2d/box2d_world.h"

#include "base/data_file.h"
#include "platform/temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <numbers>
#include <random>
#include <string>
#include <vector>

namespace nf {
namespace {

// One frame of game time in seconds. By the frame-time test near the end, passing this twice gives
// the same fall as passing double the time once.
constexpr double kFrame = 1.0 / 60;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
// A full pull: 925 x 0.05 per unit of mass.
constexpr double kLaunchSpeed = 46.25;

// The first two numbers go into the game's entry through tag(), the other three into the BodyDef
// before creation. Some tests fill this by position, so changing the field order would silently
// change their bodies.
struct Material {
    std::string name;
    double strength, defence, friction, restitution, density;
};

// The shipped object catalogue, read once.
const DataValue& shippedCatalogue() {
    // The local static is filled on first use, which lets the material constants below call this
    // during static initialisation without depending on another global. When reading fails the
    // catalogue is an empty table, and number() then turns the gaps into NaN.
    static const DataValue catalogue = [] {
        const std::string path = std::string(NF_SOURCE_DATA_DIR) + "/scripts/blocks.tbl";
        Result<DataValue> read = readDataFile(test::readText(path), path);
        EXPECT_TRUE(read) << read.error;
        return read ? std::move(*read.value) : DataValue::table();
    }();
    return catalogue;
}

// A record's number; NaN when the catalogue lacks it, so that no calibration passes on a gap.
double number(const DataValue& record, const char* field) {
    return record[field].numberOr(std::numeric_limits<double>::quiet_NaN());
}

// A material as the shipped catalogue has it.
Material shippedMaterial(const std::string& name) {
    const DataValue& m = shippedCatalogue()["materials"][name];
    return {name,
            number(m, "strength"),
            number(m, "defence"),
            number(m, "friction"),
            number(m, "restitution"),
            number(m, "density")};
}

// These are set before main runs, and the first one triggers the reading of the catalogue. Tests
// can therefore put them straight into their case tables.
const Material kWood = shippedMaterial("wood");
const Material kRock = shippedMaterial("rock");
const Material kLight = shippedMaterial("light");
const Material kPiglette = shippedMaterial("piglette");
const Material kGround = shippedMaterial("staticGround");

// One report in a form that both collision callbacks share. Block reports carry no amount, so
// their damage stays 0 and just the flag tells of harm; for bird reports the flag is derived from
// damage > 0.
struct Call {
    std::string kind; // "bird" or "block"
    std::string a, b;
    double force = 0;
    double damage = 0;
    bool damaged = false;
};

// Keeps the reports in the order they arrive. Each is stored before the hook runs, so a hook that
// changes the world finds its own report already counted.
class Recorder : public PhysicsListener {
public:
    void birdCollision(const std::string& a, const std::string& b, double force, double damage) override {
        calls.push_back({"bird", a, b, force, damage, damage > 0});
        if (onCall) {
            // The hook gets a reference into the vector. A hook that caused a further report could
            // make the vector grow and leave that reference dangling.
            onCall(calls.back());
        }
    }
    void blockCollision(const std::string& a, const std::string& b, double force, bool damaged) override {
        calls.push_back({"block", a, b, force, 0, damaged});
        if (onCall) {
            onCall(calls.back());
        }
    }
    void removeBlocks() override {
        ++removeBlocksCalls;
        if (onRemoveBlocks) {
            onRemoveBlocks();
        }
    }

    std::vector<Call> calls;
    int removeBlocksCalls = 0;
    // Both hooks are empty unless a test sets them. The ones set below capture locals of the test
    // body, which die before the fixture does, so the world must not be stepped after the body
    // ends.
    std::function<void(const Call&)> onCall;
    std::function<void()> onRemoveBlocks;
};

// The helpers are public because scene lambdas and the free shoot functions drive the fixture from
// outside. Each test starts with a fresh fixture, but loops inside a test have to clear the world
// and the recorder themselves.
class Box2dWorldTest : public ::testing::Test {
public:
    // The log callback writes into logs, which is declared before world and so exists already. The
    // world has to be set running here, because a paused one ignores step().
    Box2dWorldTest() : world([this](std::string_view line) { logs.emplace_back(line); }) {
        world.setWorldState(&state);
        world.setListener(&recorder);
        world.setSimulationScale(20);
        world.run();
    }

    WorldObject& at(const std::string& name) { return state.world.at(name); }

    // Fills the game's side of an entry, so it must come after the create call that makes the
    // entry. Damage is taken from the strength set here, not from anything in the BodyDef.
    void tag(const std::string& name, const std::string& definition, const Material& m) {
        WorldObject& o = at(name);
        o.definition = definition;
        o.material = m.name;
        o.strength = m.strength;
        o.defence = m.defence;
    }

    void addGround() {
        BodyDef d;
        d.name = "ground";
        // Positions are centres and y grows downwards. A centre at 5 with height 10 puts the
        // surface at y = 0, so a cube of 1.84 rests with its centre at -0.92 and a pig of radius
        // 0.5 at -0.5.
        d.y = 5;
        d.width = 2000;
        d.height = 10;
        d.friction = kGround.friction;
        ASSERT_TRUE(world.createBox(d));
        tag("ground", "Ground", kGround);
    }

    bool addBlock(const std::string& name, const Material& m, double x, double y, double w, double h) {
        BodyDef d;
        d.name = name;
        d.x = x;
        d.y = y;
        d.width = w;
        d.height = h;
        d.density = m.density;
        d.friction = m.friction;
        d.restitution = m.restitution;
        // A refused body must not be tagged, because tag() looks up an entry that creation would
        // have made.
        if (!world.createBox(d)) {
            return false;
        }
        tag(name, std::string(m.name) + "Block", m);
        return true;
    }

    void addPig(const std::string& name, double x, double y, double radius = 0.5) {
        BodyDef d;
        d.name = name;
        d.x = x;
        d.y = y;
        d.radius = radius;
        d.density = kPiglette.density;
        d.friction = kPiglette.friction;
        d.restitution = kPiglette.restitution;
        ASSERT_TRUE(world.createCircle(d));
        tag(name, "SmallPiglette", kPiglette);
        // Parameter 1 with value 1 sets levelGoal on the entry, as the creation test below checks.
        world.setObjectParameter(name, 1, 1);
    }

    // SmallBlueBird's body as the catalogue has it: radius 0.6, density 4.5, mass about 5.1.
    void addBird(const std::string& name, double x, double y, DataValue damageFactors = DataValue::table()) {
        const DataValue& bird = shippedCatalogue()["blocks"]["SmallBlueBird"];
        BodyDef d;
        d.name = name;
        d.x = x;
        d.y = y;
        d.radius = number(bird, "radius");
        d.density = number(bird, "density");
        d.friction = number(bird, "friction");
        d.restitution = number(bird, "restitution");
        d.controllable = true;
        ASSERT_TRUE(world.createCircle(d));
        // Defence comes from the bird's material, but strength is then replaced by the bird's own
        // figure. Density, friction and restitution in this Material go unused, since the body
        // above already took the bird's own.
        Material body = shippedMaterial(bird["material"].stringOr(""));
        body.strength = number(bird, "strength");
        tag(name, "SmallBlueBird", body);
        at(name).damageFactors = std::move(damageFactors);
    }

    // The launch as the slingshot makes it: stopped, then a full-power impulse at the centre.
    void launch(const std::string& name, double angle) {
        WorldObject& o = at(name);
        // Clearing the velocity first makes the impulse alone decide the speed. An impulse of
        // 46.25 times the mass gives 46.25 whatever the bird weighs. The sine is negated because
        // up is negative y, so a positive angle shoots upwards.
        world.setVelocity(name, 0, 0);
        const double j = kLaunchSpeed * o.mass;
        world.applyImpulse(name, j * std::cos(angle), -j * std::sin(angle), o.x, o.y);
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            world.step(kFrame);
        }
    }

    // Frames until nothing moves, or -1 within the limit.
    int framesUntilRest(int limit) {
        // Steps first and looks afterwards, so a scene already at rest yields 1 and not 0. Callers
        // test for a result above 0, which also rules out the -1.
        for (int i = 1; i <= limit; ++i) {
            world.step(kFrame);
            if (!world.anyBodyMoving()) {
                return i;
            }
        }
        return -1;
    }

    // The first report naming both bodies, or null.
    const Call* firstCall(const std::string& a, const std::string& b) const {
        // Takes the names in either order, since two blocks may be reported either way round. The
        // pointer leads into recorder.calls, so it must not be used after more steps or after the
        // list is cleared.
        for (const Call& c : recorder.calls) {
            if ((c.a == a && c.b == b) || (c.a == b && c.b == a)) {
                return &c;
            }
        }
        return nullptr;
    }

    // Gives 0 when nothing was reported, so a silent scene passes an upper bound.
    double loudest() const {
        double force = 0;
        for (const Call& c : recorder.calls) {
            force = std::max(force, c.force);
        }
        return force;
    }

    bool logged(const std::string& part) const {
        for (const std::string& line : logs) {
            if (line.find(part) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

    std::vector<std::string> logs;
    WorldState state;
    Recorder recorder;
    // Declared last so that it is destroyed first, while the state, the recorder and the logs it
    // was given still exist.
    Box2dWorld world;
};

// --- Resting stacks -------------------------------------------------------------------------

struct StackScene {
    const char* name;
    // Gap left between neighbours when placing, as an editor leaves it.
    double gap;
    // Places the bodies on ground that is already there, leaving the given gap between neighbours.
    std::function<void(Box2dWorldTest&, double)> build;
};

TEST_F(Box2dWorldTest, StacksLeftAloneComeToRestWithoutDamageOrSound) {
    const std::vector<StackScene> scenes = {
        {"column of eight wood cubes", 0,
         [](Box2dWorldTest& t, double gap) {
             for (int i = 0; i < 8; ++i) {
                 // The centres climb by one cube and one gap at a time. With gap 0 they run from
                 // -0.92 for cube 0 to -13.8 for cube 7.
                 t.addBlock("wood" + std::to_string(i), kWood, 0, -0.92 - i * (1.84 + gap), 1.84, 1.84);
             }
         }},
        {"rock on a light frame with a pig", 0.02,
         [](Box2dWorldTest& t, double gap) {
             // The heights add up from the ground: posts of 3.68 centred at -1.84, the beam at
             // -3.91, the cube at -5.06 and the pig at -6.48. Each tier adds one more gap, so the
             // pig starts 4 x 0.02 = 0.08 too high.
             t.addBlock("postL", kLight, -1.6, -1.84 - gap, 0.46, 3.68);
             t.addBlock("postR", kLight, 1.6, -1.84 - gap, 0.46, 3.68);
             t.addBlock("beam", kRock, 0, -3.68 - 0.23 - 2 * gap, 3.68, 0.46);
             t.addBlock("cube", kRock, 0, -4.14 - 0.92 - 3 * gap, 1.84, 1.84);
             t.addPig("pig", 0, -5.98 - 0.5 - 4 * gap);
         }},
        {"wood pyramid with pigs between", 0.01,
         [](Box2dWorldTest& t, double gap) {
             int n = 0;
             for (int row = 0; row < 4; ++row) {
                 for (int i = 0; i < 4 - row; ++i) {
                     // Centres each row over the one below. Row 0 has its cubes at x = -3, -1, 1
                     // and 3, and row 3 has a single one at 0.
                     const double x = (i - (3 - row) / 2.0) * 2.0;
                     t.addBlock("w" + std::to_string(n++), kWood, x, -0.92 - row * (1.84 + gap), 1.84, 1.84);
                 }
             }
             t.addPig("pigL", -5, -0.5);
             t.addPig("pigR", 5, -0.5);
         }},
    };
    for (const StackScene& scene : scenes) {
        SCOPED_TRACE(scene.name);
        world.clear();
        // Names repeat between scenes and the recorder keeps its reports when the world is
        // cleared, so the list has to be emptied by hand.
        recorder.calls.clear();
        addGround();
        scene.build(*this, scene.gap);
        std::map<std::string, double> before;
        // Taken before the first step, so the later comparison measures from where the bodies were
        // placed, including the gaps that close as they settle.
        for (const auto& [name, o] : state.world) {
            before[name] = o.y;
        }
        EXPECT_GT(framesUntilRest(300), 0);
        frames(180); // and it stays quiet
        EXPECT_FALSE(world.anyBodyMoving());
        EXPECT_LT(loudest(), 3.0);
        for (const auto& [name, o] : state.world) {
            SCOPED_TRACE(name);
            // Chooses the strength a body began with. The ground goes by name, the three block
            // materials by the entry's material, and what remains in these scenes is a pig.
            const Material& m = name == "ground"        ? kGround
                                : o.material == "wood"  ? kWood
                                : o.material == "rock"  ? kRock
                                : o.material == "light" ? kLight
                                                        : kPiglette;
            EXPECT_EQ(o.strength, m.strength);
            // The limit has to leave room for the gaps closing. The pig on the frame sinks by
            // about 0.08, which still passes, while a stack that leans or collapses does not.
            EXPECT_NEAR(o.y, before[name], 0.1);
            EXPECT_FALSE(std::isnan(o.angle));
        }
        for (const Call& c : recorder.calls) {
            EXPECT_FALSE(c.damaged) << c.a << " / " << c.b;
        }
    }
}

// --- Bird impacts ---------------------------------------------------------------------------

struct ImpactCase {
    const char* name;
    Material material;
    DataValue factors; // the bird's damageFactors field
    // Bounds on the block's strength after the hit, both inclusive. A pair of zeros demands that
    // the hit used up all of it.
    double minLeft, maxLeft;
};

TEST_F(Box2dWorldTest, AFullPowerBirdBreaksLightCracksWoodAndBarelyHurtsRock) {
    DataValue sets = DataValue::table();
    // A named set keeps its factors under "damageMultiplier", and a bird refers to it by a plain
    // string. The other form, used for "light", is a table on the bird itself that maps the
    // material straight to its factor.
    sets["WoodCrusher"]["damageMultiplier"].set("wood", 2.0);
    DataValue direct = DataValue::table();
    direct.set("light", 0.1);
    const std::vector<ImpactCase> cases = {
        {"light breaks", kLight, DataValue::table(), 0, 0},
        {"wood cracks", kWood, DataValue::table(), 1, 59},
        {"rock resists", kRock, DataValue::table(), 60, 119},
        {"a set doubling wood breaks it", kWood, DataValue("WoodCrusher"), 0, 0},
        {"a factor of 0.1 only scratches light", kLight, direct, 30, 39.9},
    };
    for (const ImpactCase& c : cases) {
        SCOPED_TRACE(c.name);
        world.clear();
        recorder.calls.clear();
        // Given again on each pass, so that no case depends on what clearing the world does to the
        // sets.
        world.setDamageFactorSets(sets);
        addGround();
        // The block first, so Box2D may well name it first: the report must still put the bird first.
        ASSERT_TRUE(addBlock("block", c.material, 10, -1.84, 0.92, 3.68));
        addBird("bird", 8.0, -2.2, c.factors);
        launch("bird", 0);
        // Stops at the first report, so that later knocks cannot add to the damage being measured.
        // The bird's edge starts at 8.6 and the block's face is at 9.54, a gap that takes about
        // two frames at 46.25 units per second.
        for (int i = 0; i < 30 && !firstCall("bird", "block"); ++i) {
            world.step(kFrame);
        }
        const Call* hit = firstCall("bird", "block");
        // The pointer is dereferenced below, so a miss has to end the test here.
        ASSERT_NE(hit, nullptr);
        EXPECT_EQ(hit->kind, "bird");
        EXPECT_EQ(hit->a, "bird");
        EXPECT_EQ(hit->b, "block");
        EXPECT_GT(hit->force, 10);
        const double left = at("block").strength;
        // The reported damage is the strength really lost, not what the hit could have done. A
        // block that breaks thus reports exactly the strength it had.
        EXPECT_NEAR(hit->damage, c.material.strength - left, 1e-9);
        EXPECT_GE(left, c.minLeft); // never below 0: capped at the strength there was
        EXPECT_LE(left, c.maxLeft);
    }
}

TEST_F(Box2dWorldTest, APigPopsFromAGoodHitIsHurtByADropAndShrugsOffANudge) {
    addGround();
    // Three separate scenes share one run. They stand 20 units apart, so that one pig's fate does
    // not touch another's.
    addPig("hit", 0, -0.5);
    addBird("bird", -3, -0.6);
    world.setVelocity("bird", 12, 0);
    // The pig's lower edge starts 11.5 above the ground. That fall must hurt it without using up
    // its 10 points of strength.
    addPig("dropped", 20, -12);
    addPig("nudged", 40, -0.5);
    // The wall's near face is at 40.58 and the pig's edge at 40.5. At speed 1.5 the gap of 0.08
    // closes within a few frames, so the contact is sure to be a gentle one.
    addBlock("wall", kWood, 41.5, -0.92, 1.84, 1.84);
    world.setVelocity("nudged", 1.5, 0);
    frames(120);
    EXPECT_LE(at("hit").strength, 0);
    EXPECT_LT(at("dropped").strength, 10);
    EXPECT_GT(at("dropped").strength, 0);
    EXPECT_EQ(at("nudged").strength, 10);
    // Without this check the unhurt pig could simply have missed the wall.
    EXPECT_NE(firstCall("nudged", "wall"), nullptr);
}

TEST_F(Box2dWorldTest, EditingModeDealsNoDamage) {
    addGround();
    addBlock("block", kLight, 10, -1.84, 0.92, 3.68);
    addBird("bird", 8.0, -2.2);
    world.setEditingMode(true);
    launch("bird", 0);
    frames(20);
    EXPECT_EQ(at("block").strength, 40);
    ASSERT_NE(firstCall("bird", "block"), nullptr);
    // In editing mode the hit is still reported, but with no damage. The sound of a collision can
    // therefore depend on its force alone.
    EXPECT_EQ(firstCall("bird", "block")->damage, 0);
}

TEST_F(Box2dWorldTest, TheGamesOwnDamageCountsAndNothingGoesBelowZero) {
    addGround();
    addBlock("block", kWood, 10, -1.84, 0.92, 3.68);
    at("block").strength = 5; // lowered by an explosion before the hit
    addBird("bird", 8.0, -2.2);
    launch("bird", 0);
    frames(10);
    ASSERT_NE(firstCall("bird", "block"), nullptr);
    // The damage has to be worked out from the entry as it stands at the hit. A strength
    // remembered from creation would be 60 and could give a figure above the 5 that are left.
    EXPECT_DOUBLE_EQ(firstCall("bird", "block")->damage, 5);
    EXPECT_EQ(at("block").strength, 0);
    // The world never removes a body itself.
    EXPECT_TRUE(world.hasBody("block"));
}

// --- Settling -------------------------------------------------------------------------------

TEST_F(Box2dWorldTest, SwingingAndRollingBodiesComeToRest) {
    struct Scene {
        const char* name;
        std::function<void(Box2dWorldTest&)> build;
        // The latest frame at which the scene may still show movement.
        int withinFrames;
    };
    const std::vector<Scene> scenes = {
        {"lantern released level with its hook",
         [](Box2dWorldTest& t) {
             // The braces fill Material by position, so the final 0 is the density. It leaves the
             // hook without mass, and the hook stays in place while the lantern swings.
             t.addBlock("hook", {"wood", 60, 2.5, 4, 0.2, 0}, 0, -20, 0.5, 0.5);
             t.addBlock("lantern", kLight, 3, -20, 0.8, 1.2);
             // The value 2 is coordType, for which anchors are offsets from each body's own
             // centre, so four zeros join the two centres. The next scene uses 0 and passes the
             // same kind of anchors as points in the world.
             JointEntry j{"hooklantern", "hook", "lantern", 1, 2, 0, 0, 0, 0};
             ASSERT_TRUE(t.world.createJoint(j));
         },
         420},
        {"lantern knocked sideways",
         [](Box2dWorldTest& t) {
             t.addBlock("hook", {"wood", 60, 2.5, 4, 0.2, 0}, 0, -20, 0.5, 0.5);
             t.addBlock("lantern", kLight, 0, -17, 0.8, 1.2);
             ASSERT_TRUE(t.world.createJoint({"hooklantern", "hook", "lantern", 1, 0, 0, -20, 0, -17}));
             t.world.setVelocity("lantern", 8, 0);
         },
         420},
        {"pig rolling on flat ground",
         [](Box2dWorldTest& t) {
             t.addGround();
             t.addPig("pig", 0, -0.5);
             t.world.setVelocity("pig", 8, 0);
             // A spin of 16 is the speed of 8 divided by the radius of 0.5, so the pig rolls from
             // the start and does not lose its speed by sliding.
             t.world.setAngularVelocity("pig", 16);
         },
         300},
    };
    for (const Scene& scene : scenes) {
        SCOPED_TRACE(scene.name);
        world.clear();
        scene.build(*this);
        int lastMoving = 0;
        // Runs 600 frames past the deadline and remembers the last frame with movement. Stopping
        // at the first quiet frame would be fooled by a lantern that pauses at the end of a swing
        // and then moves again.
        for (int frame = 1; frame <= scene.withinFrames + 600; ++frame) {
            world.step(kFrame);
            if (world.anyBodyMoving()) {
                lastMoving = frame;
            }
        }
        // The lower bound makes sure the scene really moved for a while; a body frozen from the
        // start would otherwise pass.
        EXPECT_GT(lastMoving, 30);
        EXPECT_LT(lastMoving, scene.withinFrames);
    }
}

TEST_F(Box2dWorldTest, ARodKeepsTheAnchorDistanceOfItsCreation) {
    addBlock("hook", {"wood", 60, 2.5, 4, 0.2, 0}, 0, -20, 0.5, 0.5);
    addBlock("lantern", kLight, 3, -20, 0.8, 1.2);
    ASSERT_TRUE(world.createJoint({"hooklantern", "hook", "lantern", 1, 2, 0, 0, 0, 0}));
    frames(600);
    // The hook is at (0, -20), so adding 20 to y gives the height relative to it. The lantern
    // starts 3 units to the side, and the rod must keep that length while it swings down.
    EXPECT_NEAR(std::hypot(at("lantern").x - 0, at("lantern").y + 20), 3.0, 0.02);
    EXPECT_NEAR(at("lantern").x, 0, 0.05);
    // Larger y is lower, so this excludes a lantern balanced straight above its hook, which the
    // two checks before would accept.
    EXPECT_GT(at("lantern").y, -20);
}

// --- Level limits ---------------------------------------------------------------------------

TEST_F(Box2dWorldTest, ABodyKnockedOutOfTheLevelStopsScoresAndNoLongerMoves) {
    addGround();
    // The limits are left, top, right and bottom: x from -50 to 50 and y from -150 to 10. The
    // crate is sent out to the right, the pig to the left and the bird over the top, so three
    // sides are tried.
    world.setLevelLimits(-50, -150, 50, 10);
    addBlock("crate", kWood, 0, -0.92, 1.84, 1.84);
    addPig("pig", 10, -0.5);
    addBird("bird", -10, -0.6);
    world.setVelocity("crate", 100, -20);
    world.setVelocity("pig", -100, -20);
    world.setVelocity("bird", 0, -150);
    frames(120);
    for (const char* name : {"crate", "pig", "bird"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(world.isStopped(name));
        EXPECT_EQ(at(name).xVel, 0);
        EXPECT_EQ(at(name).yVel, 0);
    }
    // Leaving the level empties the strength of blocks and pigs, which is how the game gets to
    // count them as destroyed.
    EXPECT_EQ(at("crate").strength, 0);
    EXPECT_EQ(at("pig").strength, 0);
    EXPECT_EQ(at("bird").strength, 60); // birds leave by the resting rule instead
    EXPECT_FALSE(world.anyBodyMoving());
    EXPECT_TRUE(logged("left the level"));

    // Pushes are ignored until the body is placed.
    const double x = at("crate").x;
    world.setVelocity("crate", -30, 0);
    world.applyImpulse("crate", -300, 0, x, at("crate").y);
    world.applyForce("crate", -3000, 0, x, at("crate").y);
    world.setAngularVelocity("crate", 5);
    frames(5);
    EXPECT_EQ(at("crate").x, x);
    EXPECT_FALSE(world.anyBodyMoving());

    // Placing the body back inside the limits is what lifts the stop; the four pushes above could
    // not.
    world.placeBody("crate", 0, -10);
    EXPECT_FALSE(world.isStopped("crate"));
    frames(10);
    EXPECT_GT(at("crate").y, -10); // falling again
    EXPECT_TRUE(world.anyBodyMoving());
}

TEST_F(Box2dWorldTest, ADrivenStrikeBodyIsCaughtByTheLimitsAndEndsTheMotion) {
    addGround();
    world.setLevelLimits(-20, -100, 100, 10);
    // At this speed the body covers the full 5 units each frame, which is 4 to the right and 3 up.
    // From (-19, -40) it passes the top limit of -100 after about 20 frames, long before it could
    // reach the right one.
    world.setMaxDistancePerStep(5);
    addBird("strike", -19, -40);
    int frame = 0;
    for (; frame < 240; ++frame) {
        if (!world.isStopped("strike")) {
            // Driven at 10000 times its direction every frame, as the strike does.
            world.setVelocity("strike", 10000 * 0.8, -10000 * 0.6);
        }
        world.step(kFrame);
        if (world.isStopped("strike")) {
            break;
        }
    }
    // The loop ends at 240 only if the body was never caught.
    EXPECT_LT(frame, 240);
    // One more drive after the stop, as a caller unaware of it would give. It must not make the
    // world count as moving again.
    world.setVelocity("strike", 8000, -6000);
    frames(2);
    EXPECT_FALSE(world.anyBodyMoving());
}

// --- Distance per step and forces ------------------------------------------------------------

TEST_F(Box2dWorldTest, TheLargestDistancePerStepIsMetBySubSteps) {
    struct Case {
        double setting; // 0: the default
        int subSteps;
        double perFrame;
    };
    // The body is given 10000 units per second, about 167 per frame and far above each cap, so the
    // distance it covers is the cap itself. One sub-step covers 2 units, so a cap of 5 needs 3 of
    // them, since two would reach just 4.
    for (const Case& c : {Case{0, 1, 2.0}, Case{5, 3, 5.0}, Case{0.5, 1, 0.5}}) {
        SCOPED_TRACE(c.setting);
        // A new world for each case, so that the setting 0 really meets the default and not the
        // value left by the case before.
        Box2dWorld w(nullptr);
        WorldState s;
        w.setWorldState(&s);
        w.run();
        if (c.setting > 0) {
            w.setMaxDistancePerStep(c.setting);
        }
        EXPECT_EQ(w.subStepsPerStep(), c.subSteps);
        BodyDef d;
        d.name = "fast";
        d.radius = 1;
        d.density = 1;
        ASSERT_TRUE(w.createCircle(d));
        w.setVelocity("fast", 10000, 0);
        w.step(kFrame);
        EXPECT_NEAR(s.world.at("fast").x, c.perFrame, 0.01 * c.perFrame);
    }
}

TEST_F(Box2dWorldTest, ALargestDistanceOfOneBodyLastsAsLongAsTheBody) {
    for (const char* name : {"strike", "other"}) {
        BodyDef d;
        d.name = name;
        d.radius = 1;
        d.density = 1;
        // The two bodies fly the same way at heights 10 apart, so with a radius of 1 they cannot
        // touch and slow each other.
        d.y = name == std::string("strike") ? -10 : -20;
        ASSERT_TRUE(world.createCircle(d));
    }
    // This overload names one body. The whole world then runs 3 sub-steps, yet the other body must
    // still cover 2 units per frame and not 2 per sub-step.
    world.setMaxDistancePerStep("strike", 5);
    EXPECT_EQ(world.subStepsPerStep(), 3);
    world.setVelocity("strike", 10000, 0);
    world.setVelocity("other", 10000, 0);
    world.step(kFrame);
    EXPECT_NEAR(at("strike").x, 5, 0.05);
    EXPECT_NEAR(at("other").x, 2, 0.02) << "the rest keep the world's own";
    // The body's own limit goes with it, so the world returns to one sub-step without a further
    // call.
    world.removeBody("strike");
    EXPECT_EQ(world.subStepsPerStep(), 1);
    world.clear();
    EXPECT_EQ(world.subStepsPerStep(), 1);
    EXPECT_EQ(world.maxDistancePerStep(), Box2dWorld::kDefaultMaxDistancePerStep);
}

TEST_F(Box2dWorldTest, AForceActsOverTheWholeNextFrameHoweverManySubSteps) {
    for (double setting : {2.0, 5.0, 9.0}) {
        SCOPED_TRACE(setting);
        world.clear();
        world.setMaxDistancePerStep(setting);
        BodyDef d;
        d.name = "box";
        d.width = d.height = 1;
        d.density = 2; // mass 2
        ASSERT_TRUE(world.createBox(d));
        // A force of 120 on a mass of 2 accelerates by 60, which over 1/60 s gives a speed of 1. A
        // force lost after the first of three sub-steps would give a third of that. Gravity does
        // not disturb the check, since it acts along y.
        world.applyForce("box", 120, 0, 0, 0);
        world.step(kFrame);
        EXPECT_NEAR(at("box").xVel, 120.0 / 2 * kFrame, 1e-4);
        // Gone after the frame it was given for.
        world.step(kFrame);
        EXPECT_NEAR(at("box").xVel, 120.0 / 2 * kFrame, 1e-4);
    }
}

TEST_F(Box2dWorldTest, AFullPullAtFortyFiveDegreesCarriesPastTheFarthestStructure) {
    addBird("bird", 0, 0);
    launch("bird", std::numbers::pi / 4);
    double lastX = 0;
    for (int i = 0; i < 1200; ++i) {
        world.step(kFrame);
        // Up is negative, so y above 0 with a downward speed means the bird has come back through
        // the height it was launched from. If that never happens lastX stays 0 and the lower bound
        // fails.
        if (at("bird").y > 0 && at("bird").yVel > 0) {
            lastX = at("bird").x;
            break;
        }
    }
    EXPECT_GT(lastX, 159);
    EXPECT_LT(lastX, 170);
}

// --- The seat --------------------------------------------------------------------------------

TEST_F(Box2dWorldTest, ASeatedBirdNeverMovesNorTakesDamageUntilAnImpulseLaunchesIt) {
    addGround();
    addBird("bird", 0, -3);
    // Parameter 2 is the seat: 1 puts the bird on it, and 0, used in the tests below, makes it a
    // waiting bird.
    world.setObjectParameter("bird", 2, 1);
    // A heavy block falls on it while it sits.
    addBlock("rock", kRock, 0, -6, 1.84, 1.84);
    for (int i = 0; i < 90; ++i) {
        // The hold: placed at the band end and stopped every frame.
        world.placeBody("bird", 0, -3 + 0.01 * (i % 3));
        world.setVelocity("bird", 0, 0);
        world.step(kFrame);
        if (i > 60) {
            // In the last 29 frames the rock is held aside at x = 10, so that it no longer lies on
            // the bird when the launch comes.
            world.setVelocity("rock", 0, 0);
            world.placeBody("rock", 10, -0.92);
        }
    }
    EXPECT_EQ(at("bird").strength, 60);
    bool hitBird = false;
    for (const Call& c : recorder.calls) {
        hitBird = hitBird || c.a == "bird" || c.b == "bird";
    }
    EXPECT_TRUE(hitBird);
    // No one holds the bird during these frames; the seat alone has to keep it still.
    frames(120);
    EXPECT_FALSE(world.anyBodyMoving());

    launch("bird", std::numbers::pi / 4);
    // The flag is raised by the caller and falls by itself: it must still be up while the bird
    // flies, and be down some time after everything has come to rest.
    world.raiseStrictMoving();
    world.step(kFrame);
    EXPECT_TRUE(world.anyBodyMoving());
    EXPECT_TRUE(world.strictMoving());
    ASSERT_GT(framesUntilRest(1200), 0);
    frames(120);
    EXPECT_FALSE(world.strictMoving());
    // Launched, it lands hard enough to be hurt.
    EXPECT_LT(at("bird").strength, 60);
}

TEST_F(Box2dWorldTest, AVelocityAlsoLaunchesTheSeatedBirdButTheHoldsZeroDoesNot) {
    addBird("bird", 0, -3);
    world.setObjectParameter("bird", 2, 1);
    // The hold sends this zero every frame, so it must leave the bird seated. The non-zero
    // velocity further down does launch it.
    world.setVelocity("bird", 0, 0);
    frames(30);
    EXPECT_EQ(at("bird").y, -3); // no sagging in the seat either
    EXPECT_FALSE(world.anyBodyMoving());
    world.setVelocity("bird", 20, -5);
    world.step(kFrame);
    EXPECT_TRUE(world.anyBodyMoving());
    // The bird was sent upwards at -5. A greater value after one step shows that gravity acts on
    // it again.
    EXPECT_GT(at("bird").yVel, -5); // falling again
}

TEST_F(Box2dWorldTest, AWaitingBirdTakesNoDamageEvenWhenItHops) {
    addGround();
    addBird("waiting", 0, -0.6);
    world.setObjectParameter("waiting", 2, 0);
    world.applyImpulse("waiting", 0, -10, 0, -0.6); // pushed as by a blast
    addBlock("rock", kRock, 0, -15, 1.84, 1.84);
    frames(120);
    EXPECT_EQ(at("waiting").strength, 60);
    // Compared as floats, because -0.6 has no exact binary form and Box2D keeps positions as
    // float. An unchanged height also shows that the impulse was ignored.
    EXPECT_FLOAT_EQ(at("waiting").y, -0.6);
}

// Waiting birds hop at random; nothing may meet them, or a shot would depend on it.
TEST_F(Box2dWorldTest, AWaitingBirdMeetsNothingAndStandsWherePlaced) {
    addGround();
    addBird("waiting", 0, -12);
    world.setObjectParameter("waiting", 2, 0);
    // Another waiting bird, a crate and a pig fall onto it or through it.
    addBird("other", 0.2, -16);
    world.setObjectParameter("other", 2, 0);
    addBlock("crate", kWood, -0.3, -20, 1, 1);
    addPig("pig", 0.4, -24);
    frames(240);
    EXPECT_FLOAT_EQ(at("waiting").y, -12) << "no gravity while it waits";
    for (const char* name : {"ground", "other", "crate", "pig"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(firstCall("waiting", name), nullptr);
    }
    // The crate started at -20, above the bird at -12. Its landing proves that it went past the
    // bird, so the missing reports do not come from a crate that stayed up.
    EXPECT_NE(firstCall("crate", "ground"), nullptr);

    // A shot passes straight through it and keeps its speed.
    addBird("shot", -10, -12);
    world.setObjectParameter("shot", 2, 1);
    launch("shot", 0.1);
    // Set back to waiting once launched, it stays an ordinary body.
    world.setObjectParameter("shot", 2, 0);
    world.step(kFrame);
    // Read after one step, so the entry already holds the launched speed. The tolerance of 1
    // further down would not hide a collision.
    const double speed = at("shot").xVel;
    frames(20);
    EXPECT_EQ(firstCall("waiting", "shot"), nullptr);
    EXPECT_EQ(at("waiting").x, 0);
    EXPECT_GT(at("shot").x, 1);
    EXPECT_NEAR(at("shot").xVel, speed, 1);
    // The wall stands 3 units ahead of the bird and reaches from the ground up to -30, so the bird
    // must meet it at whatever height it then flies.
    addBlock("wall", kWood, at("shot").x + 3, -15, 1, 30);
    frames(30);
    EXPECT_NE(firstCall("shot", "wall"), nullptr);

    // Seated, it is a body again: launched, it falls and lands.
    world.setObjectParameter("waiting", 2, 1);
    // An angle of pi sends the bird to the left, away from the wall just built.
    launch("waiting", std::numbers::pi);
    frames(120);
    EXPECT_GT(at("waiting").y, -2);
    EXPECT_NE(firstCall("waiting", "ground"), nullptr);
}

TEST_F(Box2dWorldTest, AHoppingWaitingBirdNeverCountsAsMoving) {
    addGround();
    addBird("waiting", 0, -0.6);
    world.setObjectParameter("waiting", 2, 0);
    // Raised with nothing but a waiting bird and the ground in the world, the flag must be gone
    // after the first step and stay down.
    world.raiseStrictMoving();
    for (int hop = 0; hop < 3; ++hop) {
        for (int i = 0; i < 40; ++i) {
            // A hop is half a sine wave over 40 frames: from -0.6 it peaks at -1.6 in frame 20 and
            // then comes back down.
            world.placeBody("waiting", 0, -0.6 - std::sin(i * std::numbers::pi / 40));
            world.step(kFrame);
            EXPECT_FALSE(world.anyBodyMoving());
            EXPECT_FALSE(world.strictMoving());
        }
    }
    // Seated and launched, the same bird counts.
    world.setObjectParameter("waiting", 2, 1);
    launch("waiting", 1);
    world.step(kFrame);
    EXPECT_TRUE(world.anyBodyMoving());
}

TEST_F(Box2dWorldTest, BirdsOfTheLegacyPathDealDamageButTakeNone) {
    addGround();
    addBird("bird", 0, -30);
    // Both birds drop from the same height, 10 units apart, and differ in nothing but this flag.
    // The difference in strength can therefore only come from it.
    at("bird").useLegacyCollisionPath = true;
    addBird("plain", 10, -30);
    frames(200);
    EXPECT_EQ(at("bird").strength, 60);
    EXPECT_LT(at("plain").strength, 60);
}

// --- Joints by name --------------------------------------------------------------------------

TEST_F(Box2dWorldTest, JointsAreKeptByNameAndGoWithTheirBodies) {
    addGround();
    addBlock("a", kWood, 0, -0.92, 1.84, 1.84);
    addBlock("b", kWood, 3, -0.92, 1.84, 1.84);
    addBlock("c", kWood, 6, -0.92, 1.84, 1.84);
    // The three joints form a triangle, so that removing one body takes away two joints and leaves
    // the third. They also cover centre anchors, world anchors and offset anchors.
    ASSERT_TRUE(world.createJoint({"ab", "a", "b", 1, 2, 0, 0, 0, 0}));
    ASSERT_TRUE(world.createJoint({"bc", "b", "c", 1, 0, 3, -0.92, 6, -0.92}));
    ASSERT_TRUE(world.createJoint({"ac", "a", "c", 1, 2, 0.5, 0.5, -0.5, -0.5}));
    EXPECT_EQ(state.joints.size(), 3u);
    EXPECT_EQ(state.joints.at("bc").coordType, 0);

    // A refused joint must leave a line in the log and no entry in the state; a leftover entry
    // would describe a joint that the world does not have.
    EXPECT_FALSE(world.createJoint({"ax", "a", "missing", 1, 2, 0, 0, 0, 0}));
    EXPECT_TRUE(logged("joint \"ax\" skipped"));
    EXPECT_FALSE(state.joints.count("ax"));
    EXPECT_FALSE(world.createJoint({"aa", "a", "a", 1, 2, 0, 0, 0, 0}));

    // The joints of a removed body have to vanish from both the world and the game's state, or the
    // two would disagree.
    world.removeBody("b");
    EXPECT_EQ(world.jointCount(), 1u);
    EXPECT_FALSE(state.joints.count("ab"));
    EXPECT_FALSE(state.joints.count("bc"));
    EXPECT_TRUE(state.joints.count("ac"));

    world.destroyJoint("ac");
    // Removing what is gone or was never there must do nothing, so that callers need not keep
    // track.
    world.destroyJoint("ac"); // already gone
    world.destroyJoint("never");
    EXPECT_EQ(world.jointCount(), 0u);
    EXPECT_TRUE(state.joints.empty());
    world.removeBody("b"); // already gone
    frames(10);

    world.clear();
    EXPECT_EQ(world.bodyCount(), 0u);
    EXPECT_TRUE(state.world.empty());
    EXPECT_TRUE(state.joints.empty());
}

TEST_F(Box2dWorldTest, CreationFillsTheEntryAndKeepsWhatTheGameAdded) {
    BodyDef d;
    d.name = "box";
    d.sprite = "WOOD_1";
    d.x = 3;
    d.y = -2;
    d.width = 2;
    d.height = 0.5;
    d.density = 1.5;
    d.zOrder = 4;
    ASSERT_TRUE(world.createBox(d));
    // The reference is kept over the setters that follow, which shows that they change this same
    // entry. After the body is replaced the entry is looked up anew.
    WorldObject& o = at("box");
    EXPECT_EQ(o.name, "box");
    EXPECT_EQ(o.sprite, "WOOD_1");
    EXPECT_EQ(o.x, 3);
    EXPECT_EQ(o.y, -2);
    EXPECT_EQ(o.width, 2);
    EXPECT_EQ(o.height, 0.5);
    EXPECT_EQ(o.zOrder, 4);
    // Density times area: 1.5 x 2 x 0.5 = 1.5. The tolerance allows for Box2D working in float.
    EXPECT_NEAR(o.mass, 1.5, 1e-5);
    EXPECT_EQ(o.type, "box");
    o.definition = "WoodBlock1";
    o.strength = 33;

    world.setSprite("box", "WOOD_1_CRACKED");
    world.setMaterial("box", "wood");
    world.setTexture("box", "grain");
    world.setObjectParameter("box", 1, 1);
    EXPECT_EQ(o.sprite, "WOOD_1_CRACKED");
    EXPECT_EQ(o.material, "wood");
    EXPECT_EQ(o.texture, "grain");
    EXPECT_TRUE(o.levelGoal);

    d.density = 0;
    d.radius = 0.7;
    ASSERT_TRUE(world.createCircle(d)); // the same name again: replaced
    EXPECT_EQ(world.bodyCount(), 1u);
    // Density 0 gives a body without mass. Replacing the body refreshes what the BodyDef says, but
    // the definition and strength that the game had added must survive.
    EXPECT_EQ(at("box").mass, 0);
    EXPECT_EQ(at("box").radius, 0.7);
    EXPECT_EQ(at("box").definition, "WoodBlock1");
    EXPECT_EQ(at("box").strength, 33);

    // The body is not rotated, so the local point (1, 0) is simply added to its centre at (3, -2).
    const Vertex p = world.localToWorld("box", 1, 0);
    EXPECT_NEAR(p.x, 4, 1e-6);
    EXPECT_NEAR(p.y, -2, 1e-6);
}

TEST_F(Box2dWorldTest, ABodyWithoutCollisionTouchesNothing) {
    addGround();
    BodyDef d;
    d.name = "ghost";
    d.y = -3;
    d.width = d.height = 1;
    d.density = 1;
    d.collision = false;
    ASSERT_TRUE(world.createBox(d));
    at("ghost").definition = "Decoration";
    frames(90);
    // The ground reaches from 0 down to 10, so a centre below 5 is already past its middle.
    EXPECT_GT(at("ghost").y, 5); // fell through the ground
    EXPECT_TRUE(recorder.calls.empty());
}

// --- Bad input -------------------------------------------------------------------------------

TEST_F(Box2dWorldTest, DegeneratePolygonsAreRefusedOrMadeValid) {
    struct Case {
        const char* name;
        std::vector<Vertex> vertices;
        bool created;
        // How many convex pieces the body is expected to consist of.
        int fixtures;
    };
    std::vector<Vertex> twelve;
    for (int i = 0; i < 12; ++i) {
        const double a = 2 * std::numbers::pi * i / 12;
        twelve.push_back({std::cos(a), std::sin(a)});
    }
    // Box2D polygons are convex and by default have at most 8 corners, so the concave L becomes a
    // single convex piece and the twelve corners have to be split in two. That case must stay
    // last, since the mass check after the loop reads the body it leaves.
    const std::vector<Case> cases = {
        {"two vertices", {{0, 0}, {1, 0}}, false, 0},
        {"three collinear", {{0, 0}, {1, 0}, {2, 0}}, false, 0},
        {"one point four times", {{1, 1}, {1, 1}, {1, 1}, {1, 1}}, false, 0},
        {"a sliver", {{0, 0}, {4, 0}, {2, 0.001}}, false, 0},
        {"a NaN corner", {{0, 0}, {1, 0}, {kNaN, 1}}, false, 0},
        {"an infinite corner", {{0, 0}, {kInf, 0}, {0, 1}}, false, 0},
        {"a triangle either way round", {{-2, -1}, {-2, 1}, {2, -1}}, true, 1},
        {"a concave L", {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}, true, 1},
        {"repeated corners", {{0, 0}, {0, 0}, {1, 0}, {1, 1}, {1, 1}, {0, 1}}, true, 1},
        {"twelve corners", twelve, true, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        world.clear();
        logs.clear();
        // The corners gather in the world and not in the BodyDef, so the list is emptied first;
        // otherwise corners from a refused case could end up in the next one.
        world.clearPolygon();
        for (const Vertex& v : c.vertices) {
            world.addPolygonVertex(v.x, v.y);
        }
        BodyDef d;
        d.name = "poly";
        d.y = -10;
        d.width = 2;
        d.height = 2;
        d.density = 1;
        EXPECT_EQ(world.createPolygon(d), c.created);
        EXPECT_EQ(world.bodyCount(), c.created ? 1u : 0u);
        // The world and the game's state have to agree: a refused polygon may leave neither a body
        // nor an entry.
        EXPECT_EQ(state.world.count("poly"), c.created ? 1u : 0u);
        EXPECT_EQ(world.fixtureCount("poly"), c.fixtures);
        if (!c.created) {
            EXPECT_TRUE(logged("polygon \"poly\" not created"));
        }
        frames(5);
    }
    // The twelve-cornered body weighs what its outline covers: 6 sin(30 deg) = 3.
    EXPECT_NEAR(at("poly").mass, 3.0, 1e-3);
}

TEST_F(Box2dWorldTest, NonFiniteNumbersNeverReachBox2D) {
    addGround();
    BodyDef d;
    d.name = "bad";
    d.width = d.height = 1;
    d.density = 1;
    // Each function spoils a single field of a definition that is otherwise valid, so a refusal
    // can only be due to that field.
    for (auto spoil : std::vector<std::function<void(BodyDef&)>>{
             [](BodyDef& b) { b.x = kNaN; },
             [](BodyDef& b) { b.y = kInf; },
             [](BodyDef& b) { b.width = kNaN; },
             [](BodyDef& b) { b.height = -1; },
             [](BodyDef& b) { b.density = kNaN; },
             [](BodyDef& b) { b.density = -1; },
             [](BodyDef& b) { b.friction = kInf; },
             [](BodyDef& b) { b.restitution = kNaN; },
         }) {
        BodyDef bad = d;
        spoil(bad);
        EXPECT_FALSE(world.createBox(bad));
    }
    for (double radius : {kNaN, kInf, -1.0, 0.0}) {
        BodyDef bad = d;
        bad.radius = radius;
        EXPECT_FALSE(world.createCircle(bad));
    }
    BodyDef farAway = d;
    farAway.radius = 1;
    // This number is finite as a double but overflows a float, so a check for NaN and infinity
    // before the conversion would let it through.
    farAway.x = 1e300;
    EXPECT_FALSE(world.createCircle(farAway));
    EXPECT_EQ(world.bodyCount(), 1u); // the ground

    addBlock("box", kWood, 0, -0.92, 1.84, 1.84);
    frames(30);
    // A copy and not a reference, since the entry keeps changing. The box has had 30 frames to
    // settle, so later movement would come from the bad calls.
    const WorldObject before = at("box");
    world.placeBody("box", kNaN, 0);
    world.setRotation("box", kInf);
    world.setVelocity("box", kNaN, 0);
    world.setAngularVelocity("box", kInf);
    world.applyImpulse("box", 1, 1, kNaN, 0);
    world.applyForce("box", kInf, 0, 0, 0);
    world.setObjectParameter("box", 2, kNaN);
    world.setLevelLimits(kNaN, 0, 1, 1);
    world.setMaxDistancePerStep(kInf);
    world.setSimulationScale(kNaN);
    EXPECT_FALSE(world.createJoint({"j", "ground", "box", 1, 0, kNaN, 0, 0, 0}));
    // A time that is NaN or negative must be dropped at once. If it were added to the time carried
    // between frames, the good steps below would suffer from it.
    world.step(kNaN);
    world.step(-1);
    frames(30);
    const WorldObject& after = at("box");
    EXPECT_NEAR(after.x, before.x, 1e-3);
    EXPECT_NEAR(after.y, before.y, 1e-3);
    EXPECT_NEAR(after.angle, before.angle, 1e-3);
    EXPECT_EQ(world.maxDistancePerStep(), Box2dWorld::kDefaultMaxDistancePerStep);
    EXPECT_EQ(world.simulationScale(), 20);
    // Refusing silently is not enough; bad calls have to show up in the log.
    EXPECT_GE(logs.size(), 10u);
}

// --- Angles, determinism, ordering -----------------------------------------------------------

TEST_F(Box2dWorldTest, AnglesStayWithinOneTurn) {
    addBird("spinner", 0, -50);
    // At 40 radians per second the four seconds make about 25 turns if nothing slows the spin, so
    // the angle has to wrap many times.
    world.setAngularVelocity("spinner", 40);
    for (int i = 0; i < 240; ++i) {
        world.step(kFrame);
        const double a = at("spinner").angle;
        ASSERT_GT(a, -std::numbers::pi);
        ASSERT_LE(a, std::numbers::pi);
    }
    // The range leaves out -pi and includes pi, so -pi itself must turn into pi. Others move by
    // whole turns: 7 becomes about 0.72, and -20 needs three turns to reach about -1.15.
    for (const auto& [given, wrapped] :
         std::vector<std::pair<double, double>>{{7.0, 7.0 - 2 * std::numbers::pi},
                                                {-std::numbers::pi, std::numbers::pi},
                                                {3 * std::numbers::pi / 2, -std::numbers::pi / 2},
                                                {-20.0, -20.0 + 6 * std::numbers::pi}}) {
        world.setRotation("spinner", given);
        EXPECT_NEAR(at("spinner").angle, wrapped, 1e-9);
    }
}

// A small shot into a tower; returns every number the game would read.
std::vector<double> shootTower(Box2dWorldTest& t, Box2dWorld& world, WorldState& state) {
    world.clear();
    t.addGround();
    for (int i = 0; i < 5; ++i) {
        // Wood and light take turns from the bottom, starting with wood.
        t.addBlock("w" + std::to_string(i), i % 2 ? kLight : kWood, 20, -0.92 - i * 1.84, 1.84, 1.84);
    }
    // Five cubes of 1.84 reach up to -9.2, so the pig starts half a unit above the tower and drops
    // onto it.
    t.addPig("pig", 20, -9.7 - 0.5);
    t.addBird("bird", 0, -5);
    t.launch("bird", 0.3);
    for (int i = 0; i < 400; ++i) {
        world.step(kFrame);
    }
    std::vector<double> numbers;
    for (const auto& [name, o] : state.world) {
        numbers.insert(numbers.end(), {o.x, o.y, o.angle, o.xVel, o.yVel, o.strength});
    }
    return numbers;
}

// Two towers shot at while birds wait beside the slingshot, hopping as a seed says; returns
// every number the game would read of the rest.
std::vector<double> shootTowersBesideHops(Box2dWorldTest& t, Box2dWorld& world, WorldState& state,
                                          double angle, unsigned seed) {
    world.clear();
    t.addGround();
    for (int tower = 0; tower < 3; ++tower) {
        for (int i = 0; i < 6; ++i) {
            // Three columns at x = 16, 18.2 and 20.4. The cubes are 0.9 high but set 1.0 apart, so
            // each column first settles and there are many contacts whose order could change.
            t.addBlock("t" + std::to_string(tower) + "_" + std::to_string(i), i % 2 ? kLight : kWood,
                       16 + tower * 2.2, -0.5 - i * 1.0, 0.9, 0.9);
        }
    }
    // The plank spans x from 15.2 to 21.2 and so lies over all three columns, which ties their
    // movement together. Its top is at -6.5, exactly where the pig's lower edge is.
    t.addBlock("plank", kWood, 18.2, -6.3, 6, 0.4);
    t.addPig("pig", 18.2, -7);
    const std::vector<std::string> waiting{"w1", "w2", "w3", "w4"};
    for (std::size_t i = 0; i < waiting.size(); ++i) {
        t.addBird(waiting[i], -2.0 - 1.5 * i, -0.6);
        world.setObjectParameter(waiting[i], 2, 0);
    }
    t.addBird("bird", 0, -5);
    world.setObjectParameter("bird", 2, 1);
    t.launch("bird", angle);
    std::mt19937 random(seed);
    for (int i = 0; i < 400; ++i) {
        for (const std::string& name : waiting) {
            // One random number serves as both height and angle, so a different seed changes where
            // the birds are as well as how they are turned.
            const double height = std::uniform_real_distribution<double>(0, 3)(random);
            world.placeBody(name, state.world.at(name).x, -0.6 - height);
            world.setRotation(name, height);
        }
        world.step(kFrame);
    }
    std::vector<double> numbers;
    for (const auto& [name, o] : state.world) {
        // The waiting birds are left out because their places follow the seed; everything else has
        // to be the same for all seeds.
        if (std::find(waiting.begin(), waiting.end(), name) == waiting.end()) {
            numbers.insert(numbers.end(), {o.x, o.y, o.angle, o.xVel, o.yVel, o.strength});
        }
    }
    return numbers;
}

TEST_F(Box2dWorldTest, WaitingBirdsHopsNeverChangeAShot) {
    // Into the towers, and over them while they settle: the hops once reordered the contacts
    // of both.
    for (double angle : {0.05, 0.2, 0.35}) {
        SCOPED_TRACE(angle);
        const std::vector<double> first = shootTowersBesideHops(*this, world, state, angle, 1);
        for (unsigned seed : {2u, 3u, 4u}) {
            SCOPED_TRACE(seed);
            // Compared without tolerance: a changed contact order often shows first in the last
            // bits of a few numbers, and a tolerance would hide that.
            EXPECT_EQ(shootTowersBesideHops(*this, world, state, angle, seed), first);
        }
    }
    // Run once more because the state still holds the last scene, shot at a different angle.
    shootTowersBesideHops(*this, world, state, 0.05, 1);
    double left = 0, full = 0;
    for (const auto& [name, o] : state.world) {
        // Counts just the column cubes, whose names begin with t. The last digit is the cube's
        // place in its column, so an odd one is light and an even one is wood, as they were built.
        if (name[0] == 't') {
            left += o.strength;
            full += (name.back() - '0') % 2 ? kLight.strength : kWood.strength;
        }
    }
    EXPECT_LT(left, full - 50) << "the shot broke into the towers";
}

TEST_F(Box2dWorldTest, TheSameSceneRunsTheSameEveryTime) {
    // Both runs use the same world, so this also shows that clear() leaves nothing behind that
    // affects the next scene.
    const std::vector<double> first = shootTower(*this, world, state);
    const std::vector<double> second = shootTower(*this, world, state);
    EXPECT_EQ(first, second);
    // Something really happened.
    EXPECT_LT(at("w4").strength + at("w3").strength + at("pig").strength, 40 + 60 + 10);
}

TEST_F(Box2dWorldTest, ContactsAreReportedAfterTheStepWithPreStepEntries) {
    addGround();
    addPig("pig", 0, -8);
    std::vector<std::string> order;
    double yBefore = 0, yVelBefore = 0;
    double seenY = 0, seenYVel = 0;
    recorder.onCall = [&](const Call& c) {
        order.push_back("callback");
        seenY = at("pig").y;
        seenYVel = at("pig").yVel;
    };
    recorder.onRemoveBlocks = [&] { order.push_back("remove"); };
    for (int i = 0; i < 120 && recorder.calls.empty(); ++i) {
        // The values before each step are kept and the order list is emptied, so after the loop
        // they belong to the step in which the pig landed.
        yBefore = at("pig").y;
        yVelBefore = at("pig").yVel;
        order.clear();
        world.step(kFrame);
    }
    ASSERT_FALSE(recorder.calls.empty());
    EXPECT_EQ(order, (std::vector<std::string>{"callback", "remove"}));
    // During the callback the entry must still hold the place and speed from before the step.
    // Listeners thus see how fast a body came in, not what the contact left of it.
    EXPECT_EQ(seenY, yBefore);
    EXPECT_EQ(seenYVel, yVelBefore);
    EXPECT_GT(seenYVel, 5); // the landing is seen at its speed
    // The entry is brought up to date once the callbacks are done, so after step() it differs from
    // what the listener saw.
    EXPECT_NE(at("pig").y, yBefore);
    EXPECT_EQ(recorder.calls.front().kind, "block");
    EXPECT_GT(recorder.calls.front().force, 3);
}

TEST_F(Box2dWorldTest, BodiesRemovedInACallbackGetNoFurtherReports) {
    addGround();
    addBlock("left", kWood, -2, -0.92, 1.84, 1.84);
    addBlock("right", kWood, 2, -0.92, 1.84, 1.84);
    // Falls flat onto both supports in the same step.
    addBlock("plank", kRock, 0, -6, 6, 0.46);
    // The plank is 6 wide and lies over both supports at -2 and 2, so one step can yield two
    // contacts for it. The first report removes it, and the one still waiting must then be
    // dropped.
    recorder.onCall = [&](const Call& c) {
        if (c.a == "plank" || c.b == "plank") {
            world.removeBody("plank");
            state.world.erase("plank");
        }
    };
    frames(90);
    int named = 0;
    for (const Call& c : recorder.calls) {
        named += c.a == "plank" || c.b == "plank";
    }
    // The report that triggered the removal was stored before the hook ran, so exactly one
    // remains.
    EXPECT_EQ(named, 1);
    EXPECT_FALSE(world.hasBody("plank"));
    EXPECT_EQ(state.world.count("plank"), 0u);
}

TEST_F(Box2dWorldTest, FrameTimeIsCutIntoFixedStepsAndAStallIsNotCaughtUp) {
    // Returns how far a ball falls for a list of frame times, in a world of its own each time, so
    // that no leftover time passes from one call to the next.
    const auto fallAfter = [](std::vector<double> frameTimes) {
        Box2dWorld w(nullptr);
        WorldState s;
        w.setWorldState(&s);
        w.run();
        BodyDef d;
        d.name = "ball";
        d.radius = 1;
        d.density = 1;
        w.createCircle(d);
        for (double t : frameTimes) {
            w.step(t);
        }
        return s.world.at("ball").y;
    };
    EXPECT_EQ(fallAfter({kFrame, kFrame}), fallAfter({2 * kFrame}));
    // Half a frame is too short for a step, so it has to be carried over and added to the next.
    // Dropping it would leave the ball where it was.
    EXPECT_EQ(fallAfter({kFrame / 2, kFrame / 2}), fallAfter({kFrame}));
    // Ten seconds would be 600 steps. They must be cut to kMaxStepsPerFrame, or one long stall
    // would make the next frame slower still.
    EXPECT_EQ(fallAfter({10.0}), fallAfter(std::vector<double>(Box2dWorld::kMaxStepsPerFrame, kFrame)));
}

TEST_F(Box2dWorldTest, APausedWorldNeitherStepsNorCallsBack) {
    addGround();
    addPig("pig", 0, -5);
    world.pause();
    EXPECT_FALSE(world.isRunning());
    frames(60);
    EXPECT_EQ(at("pig").y, -5);
    // While paused, step() must not reach the listener at all, not even for the call that normally
    // ends a step.
    EXPECT_EQ(recorder.removeBlocksCalls, 0);
    world.run();
    frames(1);
    // One frame after run() gives one call, so the 60 frames passed during the pause are not made
    // up for.
    EXPECT_EQ(recorder.removeBlocksCalls, 1);
    EXPECT_GT(at("pig").y, -5);
}

} // namespace
} // namespace nf
