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

struct FactoryTest : ::testing::Test {
    FactoryTest() : t(dataWithCatalogue()) {
        t.sprites().sizes["SLAB"] = {100, 40, 50, 20};
        t.sprites().sizes["BALL"] = {40, 40, 20, 20};
        t.sprites().sizes["B_1"] = {40, 20, 20, 10};
        t.sprites().sizes["BIRD"] = {24, 24, 12, 13};
    }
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
    std::string create(const char* definitionName, std::optional<std::string_view> name = std::nullopt,
                       double x = 1, double y = -2) {
        Result<std::string> made = createObject(game(), definitionName, name, x, y);
        EXPECT_TRUE(made.ok()) << made.error;
        return made.value.value_or("");
    }
    WorldObject& object(const std::string& name) { return game().play.objects.world.at(name); }

    PlayTestGame t;
};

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
    object(banded).strength = 30;
    EXPECT_EQ(getDamageSprite(game(), object(banded)).sprite, "B_2");
}

TEST_F(FactoryTest, ObjectsWithoutANameTakeTheNextCounterValue) {
    WorldState& level = game().play.objects;
    level.counts["Plank"] = 3;
    EXPECT_EQ(create("Plank"), "Plank_4");
    EXPECT_EQ(level.counts["Plank"], 4);
    EXPECT_EQ(create("Plank", "Plank_9"), "Plank_9");
    EXPECT_EQ(level.counts["Plank"], 4);
    // A counter behind a name in use skips it.
    create("Plank", "Plank_5");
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
    const Case cases[] = {
        {"NoSuchBlock", 0, 0, "not in the object catalogue"},
        {"Hexagon", 0, 0, "hexagon"},
        {"Flat", 0, 0, "degenerate"},
        {"Unsized", 0, 0, "\"MISSING\" has no size"},
        {"Tiny", 0, 0, "no usable size"},
        {"Plank", nan, 0, "not finite"},
        {"Plank", 0, inf, "not finite"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.definition);
        Result<std::string> made = createObject(game(), c.definition, std::nullopt, c.x, c.y);
        EXPECT_FALSE(made.ok());
        EXPECT_NE(made.error.find(c.why), std::string::npos) << made.error;
    }
    EXPECT_TRUE(t.physics->bodies.empty());
    EXPECT_TRUE(game().play.objects.world.empty());

    // A taken name, and a body the physics world turns down, leave nothing behind either.
    create("Plank", "Plank_1");
    EXPECT_FALSE(createObject(game(), "Ball", "Plank_1", 0, 0).ok());
    t.physics->refuse.insert("Ball_7");
    EXPECT_FALSE(createObject(game(), "Ball", "Ball_7", 0, 0).ok());
    EXPECT_EQ(game().play.objects.world.size(), 1u);
}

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
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strength);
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
            EXPECT_EQ(o.restitution, 0.2);
            EXPECT_EQ(o.sprite, game.data.blockTable["blocks"][c.definition]["sprite"].stringOr(""));
            EXPECT_EQ(o.zOrder, std::string(c.definition) == "Textured" ? 3 : 0);
            if (simulated) {
                EXPECT_NEAR(o.mass, 1.5 * c.area, 1e-4 * c.area);
            }
        }
        world->setWorldState(nullptr);
    }
}

} // namespace
} // namespace nf
