// Coordinate transforms, vector helpers and hit tests.
#include "base/geometry.h"
#include "frame/hit_tests.h"

#include "support/fakes.h"

#include <gtest/gtest.h>

#include <cmath>

namespace nf {
namespace {

// The two transforms must undo each other. A negative left edge and fractional scales bring out a
// wrong sign or a swapped order of scaling and shifting; the tolerance covers rounding.
TEST(Transforms, RoundTripForAnyViewAndScale) {
    for (double scale : {0.25, 1.0, 2.0, 3.7}) {
        ViewTransform view;
        view.worldScale = scale;
        view.screen.left = -130.5;
        view.screen.top = 42;
        for (Vec2 p : {Vec2{0, 0}, Vec2{12.5, -3}, Vec2{-400, 77.25}}) {
            Vec2 s = physicsToScreenTransform(view, p.x, p.y);
            Vec2 back = screenToPhysicsTransform(view, s.x, s.y);
            EXPECT_NEAR(back.x, p.x, 1e-9);
            EXPECT_NEAR(back.y, p.y, 1e-9);
        }
    }
}

TEST(Transforms, WorldPointLandsOnTheScreen) {
    ViewTransform view;
    view.worldScale = 2;
    view.screen.left = 100;
    view.screen.top = 50;
    // The screen corner is subtracted first and the result scaled: (110 - 100) * 2 = 20 and (60 -
    // 50) * 2 = 20.
    EXPECT_EQ(worldToScreenTransform(view, 110, 60), (Vec2{20, 20}));
    // One physics unit is 20 world units. Neither the scale of 2 nor the screen corner enters into
    // it.
    EXPECT_EQ(physicsToWorldTransform(view, 1, -2), (Vec2{20, -40}));
}

TEST(Vectors, ZeroVectorNormalisesToZeroAndSpringFollowsHookesLaw) {
    // A vector of length 0 has no direction; the result is zero instead of the NaN that dividing 0
    // by 0 would give.
    EXPECT_EQ(vNormalize(0, 0), (Vec2{0, 0}));
    Vec2 n = vNormalize(3, -4);
    EXPECT_DOUBLE_EQ(n.x, 0.6);
    EXPECT_DOUBLE_EQ(n.y, -0.8);
    EXPECT_DOUBLE_EQ(vLength(3, 4), 5);
    EXPECT_DOUBLE_EQ(distance(1, 1, 4, 5), 5);
    // The stretch pulls and the speed damps: 1500 * 0.1 - 50 * 2 = 150 - 100 = 50.
    EXPECT_DOUBLE_EQ(dampedSpring(1500, 50, 0.1, 2), 50);
}

TEST(HitTests, BoxWithAnchors) {
    struct Case {
        std::optional<std::string_view> h, v;
        Vec2 point;
        bool inside;
    };
    // The box is 20 by 10 placed at (10, 10). Without anchors it spans x 10 to 30 and y 10 to 20,
    // with the left and top edges inside and the right and bottom ones outside. Centred both ways
    // it spans 0 to 20 and 5 to 15; with RIGHT and BOTTOM, -10 to 10 and 0 to 10. HCENTER alone
    // leaves the top at 10, so y 5 misses.
    const Case cases[] = {
        {{}, {}, {10, 10}, true},
        {{}, {}, {30, 15}, false},
        {{}, {}, {15, 20}, false},
        {"HCENTER", "VCENTER", {0, 5}, true},
        {"HCENTER", "VCENTER", {20, 10}, false},
        {"HCENTER", "VCENTER", {19.9, 14.9}, true},
        {"LEFT", "TOP", {29.9, 19.9}, true},
        {"LEFT", "TOP", {30, 10}, false},
        {"HCENTER", {}, {0, 5}, false},
        {"HCENTER", {}, {10, 10}, true},
        {"RIGHT", "BOTTOM", {-10, 0}, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(checkBounds(10, 10, 20, 10, c.point.x, c.point.y, c.h, c.v), c.inside)
            << c.h.value_or("-") << "/" << c.v.value_or("-") << " at " << c.point.x << "," << c.point.y;
    }
    // With no width, the included left edge and the excluded right edge coincide, so not even a
    // point at x 10 is a hit.
    EXPECT_FALSE(checkBounds(10, 10, 0, 10, 10, 12));
}

TEST(HitTests, TextBoxIsCentredUnlessAnchored) {
    InertTextStore texts;
    testing::FakeFonts fonts;
    fonts.measure(10, 10);
    // "PLAY" is 40 by 10.
    EXPECT_TRUE(checkTextBounds(texts, fonts, "TEXTS_BASIC", "PLAY", {}, {}, 100, 100, 81, 96));
    // Centred on (100, 100) the text reaches from x 80 to 120, so 121 is just past it. With LEFT
    // and TOP it runs from 100 to 140 instead, and 99 falls short.
    EXPECT_FALSE(checkTextBounds(texts, fonts, "TEXTS_BASIC", "PLAY", {}, {}, 100, 100, 121, 96));
    EXPECT_TRUE(checkTextBounds(texts, fonts, "TEXTS_BASIC", "PLAY", "LEFT", "TOP", 100, 100, 139, 109));
    EXPECT_FALSE(checkTextBounds(texts, fonts, "TEXTS_BASIC", "PLAY", "LEFT", "TOP", 100, 100, 99, 100));
}

TEST(HitTests, SpriteBoxSitsAroundItsPivot) {
    testing::FakeSprites sprites;
    // The size is 20 by 10 with the pivot at (10, 5), so drawn at (50, 50) the box runs from 40 to
    // 60 and from 45 to 55. The corner (40, 45) is inside, the right edge at 60 is not.
    sprites.sizes["BUTTON"] = {20, 10, 10, 5};
    EXPECT_TRUE(checkSpriteBounds(sprites, "", "BUTTON", 50, 50, 40, 45));
    EXPECT_FALSE(checkSpriteBounds(sprites, "", "BUTTON", 50, 50, 60, 50));
    // A sprite without a known size has no box, so even its own position is no hit.
    EXPECT_FALSE(checkSpriteBounds(sprites, "", "UNKNOWN", 50, 50, 50, 50));
}

TEST(HitTests, RotatedBoxAndPolygon) {
    // A 4 by 2 box turned a quarter turn is 2 wide and 4 tall.
    EXPECT_TRUE(checkObjectBounds(0, 0, 4, 2, M_PI / 2, 0, 1.5));
    // Half the turned width is 1, so 1.5 to the side misses. Without the turn the two answers
    // would be the other way round.
    EXPECT_FALSE(checkObjectBounds(0, 0, 4, 2, M_PI / 2, 1.5, 0));

    const std::vector<Vertex> unitSquare = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    struct Case {
        Vec2 point;
        bool inside;
    };
    for (Case c : {Case{{5, 5}, true}, Case{{6, 5}, true}, Case{{5, 6}, true}, Case{{4, 5}, false},
                   Case{{5, 4}, false}}) {
        EXPECT_EQ(checkPolygonObjectBounds(5, 5, 2, 2, 0, unitSquare, c.point.x, c.point.y), c.inside)
            << c.point.x << "," << c.point.y;
    }
    const std::vector<Vertex> triangle = {{0, 0}, {4, 0}, {0, 4}};
    EXPECT_TRUE(testPointInPolygon(1, 1, triangle));
    // (3, 3) lies within the triangle's bounding square but beyond its slanted side, where x + y =
    // 4, so a test of the extents alone would get it wrong.
    EXPECT_FALSE(testPointInPolygon(3, 3, triangle));
    // A polygon without vertices contains nothing.
    EXPECT_FALSE(testPointInPolygon(1, 1, {}));
}

TEST(HitTests, RubberBandSelectionIsHalfOpenAndSkipsTheGround) {
    WorldState level;
    auto add = [&](const std::string& name, double x, double y) {
        WorldObject o;
        o.name = name;
        o.x = x;
        o.y = y;
        level.world[name] = o;
    };
    // Shares its position with WoodBlock_1, so only the name can keep it out of the selection.
    add("ground", 1, -1);
    add("WoodBlock_1", 1, -1); // world (20, -20)
    add("WoodBlock_2", 0, -1); // world (0, -20): on the smaller x edge
    add("WoodBlock_3", 5, -1); // world (100, -20): on the larger x edge
    add("WoodBlock_4", 9, -1);
    ViewTransform view;
    auto names = [&](double x1, double y1, double x2, double y2) {
        auto found = getObjectsInsideRect(view, level, x1, y1, x2, y2);
        // Sorted so that the test does not depend on the order in which the objects are found.
        std::sort(found.begin(), found.end());
        return found;
    };
    // For x 0 to 100 the object on the edge at 0 is left out and the one on the edge at 100 is
    // taken. WoodBlock_4 at 180 is outside.
    const std::vector<std::string> expected = {"WoodBlock_1", "WoodBlock_3"};
    EXPECT_EQ(names(0, -40, 100, 0), expected);
    // The same rectangle dragged from the opposite corner must select the same objects, including
    // which edge counts.
    EXPECT_EQ(names(100, 0, 0, -40), expected);
}

} // namespace
} // namespace nf
