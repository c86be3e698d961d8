// Object factory and damage bands: body sizes from sprites, polygon corners, material fill-in,
// the naming counter, the fields of the live entry (as the physics world enters it, on Box2D and
// on the fake), and what is refused.
#include "platform/box2d/box2d_world.h"
#include "play/object_catalogue.h"
#include "play/object_factory.h"

#include "support/level_games.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <string>
#include <tuple>
#include <vector>

namespace nf {
namespace {

using testing::PlayTestGame;

// Definitions of the shipped wood and light and of two materials of the test's own.
constexpr const char* kCatalogue = R"(
materials = {
    ground = { strength = 30, defence = 100000, friction = 0.8, restitution = 0, density = 0, },
    odd = { strength = 5, density = 1, levelGoal = true, collision = false, damageFactors = "OddFactors", },
}
blocks = {
    StaticSlab = { type = "box", material = "ground", sprite = "SLAB", },
    MovableSlab = { type = "box", material = "wood", sprite = "SLAB", },
    Plank = { type = "box", material = "wood", width = 3, height = 0.5, },
    Ball = { type = "circle", material = "wood", radius = 0.6, sprite = "BALL", },
    SpriteBall = { type = "circle", material = "wood", sprite = "BALL", },
    BareBall = { type = "circle", material = "wood", },
    Wedge = { type = "polygon", material = "wood", width = 4, height = 2,
              vertices = { { x = 0, y = 0, }, { x = 1, y = 0, }, { x = 0, y = 1, }, }, },
    Banded = { type = "box", material = "wood", damageSprites = {
        damage1 = { min = 50, max = 100, sprite = "B_1", blinkSprite = "B_1_BLINK", },
        damage2 = { min = 0, max = 50, sprite = "B_2", smileSprite = "B_2_SMILE", }, }, },
    Bird = { type = "circle", material = "light", radius = 0.5, sprite = "BIRD", controllable = true, strength = 60,
             damageFactors = "BirdFactors", useLegacyCollisionPath = true, },
    Pig = { type = "circle", material = "light", radius = 1, levelGoal = true, damageFactors = "PigFactors", },
    Oddly = { type = "box", material = "odd", width = 1, height = 1, },
    Textured = { type = "box", material = "wood", width = 1, height = 1, texture = "BARK", z_order = 3, },
    Ghost = { type = "box", material = "nothing", width = 1, height = 1, },
    Hexagon = { type = "hexagon", material = "wood", width = 1, height = 1, },
    Flat = { type = "polygon", material = "wood", width = 2, height = 2,
             vertices = { { x = 0, y = 0, }, { x = 0.5, y = 0.5, }, { x = 1, y = 1, }, }, },
    Unsized = { type = "box", material = "wood", sprite = "MISSING", },
    Tiny = { type = "circle", material = "wood", radius = 0.001, },
}
)";

// Fixture whose game has the small catalogue above and a physics world that records the bodies it
// is given. Sprite sizes are in place before a test creates anything, as the factory measures
// bodies by them. MISSING gets no size, which is why Unsized is refused.
struct FactoryTest : ::testing::Test {
    FactoryTest() : t(dataWithCatalogue()) {
        t.sprites().sizes["SLAB"] = {100, 40, 50, 20};
        t.sprites().sizes["BALL"] = {40, 40, 20, 20};
        t.sprites().sizes["B_1"] = {40, 20, 20, 10};
        // The pivot's y is 13, not half the height of 24, so a pivot worked out from the size
        // instead of read from the sprite would show up as 12.
        t.sprites().sizes["BIRD"] = {24, 24, 12, 13};
    }
    // Static, since the constructor calls it before the fixture's members exist and BodyEntry
    // calls it with no fixture at all. It returns a new copy per call; games must not share one,
    // because the factory writes material values into the definitions.
    static GameData dataWithCatalogue() {
        GameData data;
        data.blockTable = testing::parseTable(kCatalogue);
        // The shipped wood and light beside the test's own two materials.
        DataValue& materials = data.blockTable["materials"];
        for (const char* name : {"wood", "light"}) {
            materials.set(name, testing::shippedData().blockTable["materials"][name]);
        }
        return data;
    }
    Game& game() { return *t.game; }
    const DataValue& definition(const char* name) { return game().data.blockTable["blocks"][name]; }
    // Creates an object that the test expects to succeed. A refusal is recorded as a failure with
    // its error text and gives an empty name, so the test goes on; a later object() call on that
    // name then throws.
    std::string create(const char* definitionName, std::optional<std::string_view> name = std::nullopt,
                       double x = 1, double y = -2) {
        Result<std::string> made = createObject(game(), definitionName, name, x, y);
        EXPECT_TRUE(made.ok()) << made.error;
        return made.value.value_or("");
    }
    WorldObject& object(const std::string& name) { return game().play.objects.world.at(name); }

    PlayTestGame t;
};

// StaticSlab and MovableSlab share the sprite SLAB and differ in material alone, so the step from
// 5 to 4.6 (100 x 0.05, then x 0.92) can only come from the material. Ball and SpriteBall share
// BALL in the same way: the sprite would give 20 x 0.05 x 0.92 = 0.92, and 0.6 shows that the
// definition's radius was used.
TEST_F(FactoryTest, BodySizesComeFromSpritesThenFromTheDefinition) {
    struct Case {
        const char* definition;
        const char* kind;
        double width, height, radius;
    };
    const Case cases[] = {
        {"StaticSlab", "box", 5, 2, 0},       // static: sprite size x 0.05
        {"MovableSlab", "box", 4.6, 1.84, 0}, // movable: x 0.92 more
        {"Plank", "box", 3, 0.5, 0},          // no sprite: the definition's size
        {"Banded", "box", 1.84, 0.92, 0},     // no sprite: the first damage band's
        {"Ball", "circle", 0, 0, 0.6},        // its own radius wins over the sprite
        {"SpriteBall", "circle", 0, 0, 0.92}, // half the sprite's width x 0.05 x 0.92
        {"BareBall", "circle", 0, 0, 1},      // neither
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.definition);
        const std::string name = create(c.definition);
        const testing::RecordingPhysics::Body* body = t.physics->body(name);
        ASSERT_NE(body, nullptr);
        EXPECT_EQ(body->kind, c.kind);
        EXPECT_NEAR(body->def.width, c.width, 1e-9);
        EXPECT_NEAR(body->def.height, c.height, 1e-9);
        EXPECT_NEAR(body->def.radius, c.radius, 1e-9);
        EXPECT_NEAR(body->def.x, 1, 1e-12);
        EXPECT_NEAR(body->def.y, -2, 1e-12);
        EXPECT_NEAR(object(name).width, c.width, 1e-9);
        EXPECT_NEAR(object(name).radius, c.radius, 1e-9);
        EXPECT_EQ(object(name).type, c.kind);
    }
    EXPECT_EQ(t.physics->body("Banded_1")->def.sprite, "B_1");
    EXPECT_EQ(object("Banded_1").state.damageSprite.value_or(""), "B_1");
    // The pivot comes with a measured sprite only.
    EXPECT_EQ(object("MovableSlab_1").spritePivotX.value_or(-1), 50);
    EXPECT_EQ(object("MovableSlab_1").spritePivotY.value_or(-1), 20);
    EXPECT_FALSE(object("Plank_1").spritePivotX.has_value());
}

// Corners run from 0 to 1 across the body and are moved so that the body's middle is the origin: a
// corner (fx, fy) lands at ((fx - 0.5) x width, (fy - 0.5) x height). For Wedge, 4 by 2, the
// corner (1, 0) becomes (2, -1).
TEST_F(FactoryTest, PolygonCornersAreFractionsOfTheBodySize) {
    const std::string name = create("Wedge");
    const testing::RecordingPhysics::Body* body = t.physics->body(name);
    ASSERT_NE(body, nullptr);
    ASSERT_EQ(body->vertices.size(), 3u);
    const Vertex expected[] = {{-2, -1}, {2, -1}, {-2, 1}};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_NEAR(body->vertices[i].x, expected[i].x, 1e-12) << i;
        EXPECT_NEAR(body->vertices[i].y, expected[i].y, 1e-12) << i;
    }
}

// The factory fills in the shared definition in the catalogue, not just the object it builds, so
// the test reads the definition after create. MovableSlab gives none of these values itself;
// except for z_order, which defaults to 0, they come from wood.
TEST_F(FactoryTest, MaterialValuesAreWrittenIntoTheDefinition) {
    create("MovableSlab");
    const DataValue& slab = definition("MovableSlab");
    EXPECT_EQ(slab["strength"].numberOr(0), 60);
    EXPECT_EQ(slab["defence"].numberOr(0), 2.5);
    EXPECT_EQ(slab["density"].numberOr(0), 1.5);
    EXPECT_EQ(slab["friction"].numberOr(0), 4);
    EXPECT_EQ(slab["restitution"].numberOr(0), 0.2);
    EXPECT_EQ(slab["controllable"].boolean(), false);
    EXPECT_EQ(slab["z_order"].numberOr(-1), 0);

    // Own values win; levelGoal, collision and damage factors never come from the material.
    create("Bird");
    EXPECT_EQ(definition("Bird")["strength"].numberOr(0), 60);
    EXPECT_EQ(definition("Bird")["controllable"].boolean(), true);
    const std::string odd = create("Oddly");
    // The odd material sets all three keys, with levelGoal true and collision false. Had they been
    // copied, the object would count as a goal and its body would not collide, which the two
    // checks after these would catch.
    EXPECT_FALSE(definition("Oddly").has("levelGoal"));
    EXPECT_FALSE(definition("Oddly").has("collision"));
    EXPECT_FALSE(definition("Oddly").has("damageFactors"));
    EXPECT_FALSE(object(odd).levelGoal);
    EXPECT_TRUE(t.physics->body(odd)->def.collision);

    // Without its material only the draw order is filled in.
    create("Ghost");
    EXPECT_FALSE(definition("Ghost").has("strength"));
    EXPECT_EQ(definition("Ghost")["z_order"].numberOr(-1), 0);

    // A later damage band choice measures against the filled-in strength.
    const std::string banded = create("Banded");
    // Banded has no strength of its own, so wood's 60 must have been written in for a share to be
    // worked out: 30 of 60 is 50 percent, which falls in the second band.
    object(banded).strength = 30;
    EXPECT_EQ(getDamageSprite(game(), object(banded)).sprite, "B_2");
}

// A factory kept over many objects, as over a level's load, reads each definition once; what it
// builds and refuses must be what a factory of each object's own would.
TEST_F(FactoryTest, AKeptFactoryBuildsAsAFreshOneDoes) {
    // A second game with its own copy of the catalogue. Sharing one would let the first factory's
    // fill-ins stand in for work the other has to do, and both would draw on the same name
    // counters.
    PlayTestGame fresh(dataWithCatalogue());
    fresh.sprites().sizes = t.sprites().sizes;
    ObjectFactory kept(game());
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* definition;
        double x;
    };
    // Definitions come back after others have been used in between, so the kept factory must
    // answer from what it read earlier. Refused ones return too: Hexagon at a bad and a good
    // position, Flat at two good ones. Plank at NaN follows two good Planks, which shows that the
    // position is checked for each object, not once per definition.
    const Case cases[] = {
        {"Plank", 1},   {"Wedge", 2},       {"Plank", 3}, {"Bird", 4},  {"Plank", nan}, {"Hexagon", nan},
        {"Hexagon", 1}, {"Wedge", 5},       {"Flat", 1},  {"Flat", 2},  {"Tiny", 1},    {"NoSuchBlock", 1},
        {"Bird", 6},    {"MovableSlab", 7}, {"Pig", 8},   {"Oddly", 9}, {"Ghost", 10},  {"Oddly", 11},
        {"Banded", 12}, {"Textured", 13},   {"Ball", 14}, {"Ball", 15}, {"Banded", 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.definition) + " at " + std::to_string(c.x));
        const Result<WorldObject*> made = kept.create(c.definition, std::nullopt, c.x, -1);
        const Result<std::string> alone = createObject(*fresh.game, c.definition, std::nullopt, c.x, -1);
        ASSERT_EQ(made.ok(), alone.ok());
        if (!made) {
            EXPECT_EQ(made.error, alone.error);
            continue;
        }
        const WorldObject& a = **made.value;
        const WorldObject& b = fresh.game->play.objects.world.at(*alone.value);
        EXPECT_EQ(a.name, b.name);
        EXPECT_EQ(a.definition, b.definition);
        EXPECT_EQ(a.type, b.type);
        EXPECT_EQ(a.sprite, b.sprite);
        EXPECT_EQ(a.state.damageSprite, b.state.damageSprite);
        EXPECT_EQ(a.material, b.material);
        EXPECT_EQ(a.texture, b.texture);
        EXPECT_EQ(a.strength, b.strength);
        EXPECT_EQ(a.defence, b.defence);
        EXPECT_EQ(a.levelGoal, b.levelGoal);
        EXPECT_EQ(a.spritePivotX, b.spritePivotX);
        EXPECT_EQ(a.spritePivotY, b.spritePivotY);
        EXPECT_EQ(a.damageFactors, b.damageFactors);
        EXPECT_EQ(a.useLegacyCollisionPath, b.useLegacyCollisionPath);
        const testing::RecordingPhysics::Body* keptBody = t.physics->body(a.name);
        const testing::RecordingPhysics::Body* freshBody = fresh.physics->body(b.name);
        ASSERT_TRUE(keptBody && freshBody);
        EXPECT_EQ(keptBody->kind, freshBody->kind);
        const BodyDef& k = keptBody->def;
        const BodyDef& f = freshBody->def;
        // Compared exactly, with no tolerance: the same inputs must go through the same
        // arithmetic. Objects at NaN were refused above, so no NaN reaches this point, where it
        // would differ even from itself.
        EXPECT_EQ(std::tie(k.sprite, k.x, k.y, k.width, k.height, k.radius),
                  std::tie(f.sprite, f.x, f.y, f.width, f.height, f.radius));
        EXPECT_EQ(std::tie(k.density, k.friction, k.restitution, k.collision, k.controllable, k.zOrder),
                  std::tie(f.density, f.friction, f.restitution, f.collision, f.controllable, f.zOrder));
        ASSERT_EQ(keptBody->vertices.size(), freshBody->vertices.size());
        for (std::size_t i = 0; i < keptBody->vertices.size(); ++i) {
            EXPECT_EQ(keptBody->vertices[i].x, freshBody->vertices[i].x) << i;
            EXPECT_EQ(keptBody->vertices[i].y, freshBody->vertices[i].y) << i;
        }
    }
    // Both catalogues took the same values from the materials, in the same order.
    const DataTable& keptBlocks = *game().data.blockTable["blocks"].asTable();
    const DataTable& freshBlocks = *fresh.game->data.blockTable["blocks"].asTable();
    ASSERT_EQ(keptBlocks.named().size(), freshBlocks.named().size());
    for (std::size_t i = 0; i < keptBlocks.named().size(); ++i) {
        const auto& [name, definition] = keptBlocks.named()[i];
        SCOPED_TRACE(name);
        EXPECT_EQ(definition, freshBlocks.named()[i].second);
        // The keys are listed apart from the values, so the order in which the fill-ins were added
        // is checked whatever the comparison of two tables looks at.
        std::vector<std::string> keptKeys, freshKeys;
        for (const auto& entry : definition.asTable()->named()) {
            keptKeys.push_back(entry.first);
        }
        for (const auto& entry : freshBlocks.named()[i].second.asTable()->named()) {
            freshKeys.push_back(entry.first);
        }
        EXPECT_EQ(keptKeys, freshKeys);
    }
}

// The counter holds the last number handed out: from 3 the next name is Plank_4. A name given by
// the caller leaves the counter alone, even a higher one such as Plank_9.
TEST_F(FactoryTest, ObjectsWithoutANameTakeTheNextCounterValue) {
    WorldState& level = game().play.objects;
    level.counts["Plank"] = 3;
    EXPECT_EQ(create("Plank"), "Plank_4");
    EXPECT_EQ(level.counts["Plank"], 4);
    EXPECT_EQ(create("Plank", "Plank_9"), "Plank_9");
    EXPECT_EQ(level.counts["Plank"], 4);
    // A counter behind a name in use skips it.
    create("Plank", "Plank_5");
    // From 4 the next number would be 5, but Plank_5 is taken, so the object becomes Plank_6. The
    // counter is left at 6, the number used, not at 5.
    EXPECT_EQ(create("Plank"), "Plank_6");
    EXPECT_EQ(level.counts["Plank"], 6);
    // A definition without a counter starts at 1.
    EXPECT_EQ(create("Ball"), "Ball_1");
}

TEST_F(FactoryTest, TheLiveEntryCarriesTheDefinitionsRoleAndValues) {
    const std::string bird = create("Bird", "Bird_1", 3, -0.5);
    const WorldObject& b = object(bird);
    EXPECT_EQ(b.definition, "Bird");
    EXPECT_TRUE(b.controllable);
    EXPECT_TRUE(t.physics->body(bird)->def.controllable);
    EXPECT_EQ(b.strength, 60);
    // The bird gives no defence, so 2 is light's; the strength of 60 beside it is the bird's own.
    EXPECT_EQ(b.defence, 2);
    EXPECT_EQ(b.material, "light");
    EXPECT_EQ(b.damageFactors.stringOr(""), "BirdFactors");
    EXPECT_EQ(b.useLegacyCollisionPath, true);
    EXPECT_EQ(b.spritePivotY.value_or(-1), 13);
    EXPECT_FALSE(b.levelGoal);

    // Damage factors are copied onto birds only.
    const WorldObject& pig = object(create("Pig"));
    EXPECT_TRUE(pig.levelGoal);
    EXPECT_FALSE(pig.controllable);
    EXPECT_TRUE(pig.damageFactors.isNil());

    const std::string textured = create("Textured");
    EXPECT_EQ(object(textured).texture, "BARK");
    EXPECT_EQ(t.physics->body(textured)->def.zOrder, 3);
    EXPECT_EQ(t.physics->body(textured)->def.friction, 4);
    EXPECT_EQ(t.physics->body(textured)->def.density, 1.5);
}

TEST_F(FactoryTest, RefusesWhatCannotBecomeABody) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* definition;
        double x, y;
        const char* why;
    };
    // Flat's three corners lie on one line and enclose no area, Unsized names a sprite with no
    // known size, and Tiny's radius of 0.001 is too small. Plank itself is sound, so its two rows
    // fail on the position alone.
    const Case cases[] = {
        {"NoSuchBlock", 0, 0, "not in the object catalogue"},
        {"Hexagon", 0, 0, "hexagon"},
        {"Flat", 0, 0, "degenerate"},
        {"Unsized", 0, 0, "\"MISSING\" has no size"},
        {"Tiny", 0, 0, "no usable size"},
        {"Plank", nan, 0, "not finite"},
        {"Plank", 0, inf, "not finite"},
        // A definition that cannot be built at all says so before a bad position is looked at.
        {"Hexagon", nan, 0, "hexagon"},
        {"NoSuchBlock", nan, 0, "not in the object catalogue"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.definition);
        Result<std::string> made = createObject(game(), c.definition, std::nullopt, c.x, c.y);
        EXPECT_FALSE(made.ok());
        EXPECT_NE(made.error.find(c.why), std::string::npos) << made.error;
    }
    // A refused object must leave neither a body nor an entry; one without the other would put the
    // simulation and the game out of step.
    EXPECT_TRUE(t.physics->bodies.empty());
    EXPECT_TRUE(game().play.objects.world.empty());

    // A taken name, and a body the physics world turns down, leave nothing behind either.
    create("Plank", "Plank_1");
    EXPECT_FALSE(createObject(game(), "Ball", "Plank_1", 0, 0).ok());
    // The recording world turns down a body under a name in this set, so the refusal comes after
    // the factory's own checks have passed.
    t.physics->refuse.insert("Ball_7");
    EXPECT_FALSE(createObject(game(), "Ball", "Ball_7", 0, 0).ok());
    EXPECT_EQ(game().play.objects.world.size(), 1u);
}

// The share is strength x 100 / 60. At 31 it is about 51.7 and falls in the first band; at 30 it
// is exactly 50, which the first band excludes as its min and the second includes as its max. At 0
// nothing matches, since the second band's min of 0 is excluded as well.
TEST_F(FactoryTest, DamageBandsFollowTheShareOfStrengthLeft) {
    const std::string name = create("Banded");
    WorldObject& banded = object(name);
    struct Case {
        double strength;
        const char* sprite;
        const char* blink;
        const char* smile;
    };
    // The definition's strength is its material's 60; a band holds min < percent <= max.
    const Case cases[] = {
        {60, "B_1", "B_1_BLINK", "B_1"},      {31, "B_1", "B_1_BLINK", "B_1"},
        {30, "B_2", "B_2", "B_2_SMILE"},      {1, "B_2", "B_2", "B_2_SMILE"},
        {0, "CURRENT", "CURRENT", "CURRENT"}, {-4, "CURRENT", "CURRENT", "CURRENT"},
    };
    // A band that lacks a blink or smile sprite gives its plain sprite in that place: the first
    // band has no smile and the second no blink. With no band the object's own sprite fills all
    // three.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strength);
        // Both are put back in every round, so a sprite left by the round before cannot pass for
        // this round's answer.
        banded.sprite = "CURRENT";
        t.physics->sprites.clear();
        banded.strength = c.strength;
        const DamageSprites s = getDamageSprite(game(), banded);
        EXPECT_EQ(s.sprite, c.sprite);
        EXPECT_EQ(s.blink, c.blink);
        EXPECT_EQ(s.smile, c.smile);
        // A matching band is shown on the body; without one the body keeps its sprite.
        if (std::string(c.sprite) == "CURRENT") {
            EXPECT_EQ(t.physics->sprites.count(name), 0u);
        } else {
            EXPECT_EQ(t.physics->sprites[name], c.sprite);
        }
    }
    WorldObject loose;
    loose.name = "loose";
    loose.sprite = "LOOSE";
    loose.strength = 1;
    EXPECT_EQ(getDamageSprite(game(), loose).sprite, "LOOSE");
    loose.definition = "Plank"; // no bands
    EXPECT_EQ(getDamageSprite(game(), loose).smile, "LOOSE");
}

// The factory leaves a body's place, size and make in the live entry as the physics world entered
// them, so a world that enters its bodies wrongly is seen here, on Box2D as on the test fake; on
// Box2D the mass shows that the entered size is the size of the body it built.
TEST(BodyEntry, EveryWorldEntersTheBodyItBuilt) {
    // The area is what the mass check needs. Wedge is a right triangle in a 4 by 2 box, so its
    // area is half of 8.
    struct Case {
        const char* definition;
        const char* kind;
        double width, height, radius, area;
    };
    const Case cases[] = {
        {"MovableSlab", "box", 4.6, 1.84, 0, 4.6 * 1.84},
        {"SpriteBall", "circle", 0, 0, 0.92, std::numbers::pi * 0.92 * 0.92},
        {"Ball", "circle", 0, 0, 0.6, std::numbers::pi * 0.6 * 0.6},
        {"Wedge", "polygon", 4, 2, 0, 4},
        {"Textured", "box", 1, 1, 0, 1},
    };
    Box2dWorld box2d(nullptr);
    testing::RecordingPhysics fake;
    for (PhysicsWorld* world : {static_cast<PhysicsWorld*>(&box2d), static_cast<PhysicsWorld*>(&fake)}) {
        const bool simulated = world == &box2d;
        SCOPED_TRACE(simulated ? "Box2D" : "fake");
        testing::TestServices fakes;
        fakes.sprites.sizes["SLAB"] = {100, 40, 50, 20};
        fakes.sprites.sizes["BALL"] = {40, 40, 20, 20};
        Services services = fakes.table();
        services.physics = world;
        Game game(services, FactoryTest::dataWithCatalogue(), DataValue::table(), DataValue::table());
        // The world enters bodies into this state, so it has to be set before the first object is
        // created.
        world->setWorldState(&game.play.objects);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.definition);
            Result<std::string> made = createObject(game, c.definition, std::nullopt, 3, -4);
            ASSERT_TRUE(made.ok()) << made.error;
            const WorldObject& o = game.play.objects.world.at(*made.value);
            EXPECT_EQ(o.name, *made.value);
            EXPECT_EQ(o.x, 3);
            EXPECT_EQ(o.y, -4);
            EXPECT_EQ(o.angle, 0);
            EXPECT_NEAR(o.width, c.width, 1e-9);
            EXPECT_NEAR(o.height, c.height, 1e-9);
            EXPECT_NEAR(o.radius, c.radius, 1e-9);
            EXPECT_EQ(o.type, c.kind);
            EXPECT_EQ(o.density, 1.5);
            EXPECT_EQ(o.friction, 4);
            // 0.2 has no exact float form, so this holds only if the entry keeps the double from
            // the definition and not a value read back from Box2D's floats. The tolerance of 1e-9
            // on the sizes asks the same.
            EXPECT_EQ(o.restitution, 0.2);
            EXPECT_EQ(o.sprite, game.data.blockTable["blocks"][c.definition]["sprite"].stringOr(""));
            EXPECT_EQ(o.zOrder, std::string(c.definition) == "Textured" ? 3 : 0);
            if (simulated) {
                // Mass is density times area: for MovableSlab 1.5 x 4.6 x 1.84 = 12.696. The
                // tolerance grows with the area, as Box2D computes in floats.
                EXPECT_NEAR(o.mass, 1.5 * c.area, 1e-4 * c.area);
            }
        }
        // The game ends with this round while both worlds outlive the loop, so the world must let
        // go of the state before it is destroyed.
        world->setWorldState(nullptr);
    }
}

} // namespace
} // namespace nf
