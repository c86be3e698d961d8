// The scene renderer on the sprite renderer: bodies in draw order turned about their pivots, the
// theme's layers tiled with parallax in their passes, the sky and the ground covering every view
// the camera allows, the trails kept until the next shot and dropped at a level load, the
// particles in the world pass, and the caller's transform left as it was.
#include "platform/common/sprite_scene_renderer.h"

#include "base/data_file.h"
#include "support/fakes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace nf {
namespace {

using Recorder = testing::FakeSprites;

class Particles : public InertParticleSystem {
public:
    explicit Particles(SpriteRenderer& sprites) : sprites_(sprites) {}
    void draw() override { transforms.push_back(sprites_.transform()); }
    std::vector<DrawTransform> transforms;

private:
    SpriteRenderer& sprites_;
};

DataValue catalogue() {
    Result<DataValue> parsed = readDataFile(R"(
themes = {
    night = { index = 1, bgLayers = {
        { "SKY", 0, 0, false, },
        { "HILLS", 1, 200, false, },
        { "GRASS", 1.2, 30, true, },
        { "MISSING", 0.5, 0, false, },
    }, },
    filled = { index = 2, bgLayers = {
        { "SKY", 0.1, 0, false, "sky", },
        { "DIRT", 1, 64, false, },
        { "DEEP", 1, 192, false, "down", },
    }, },
}
)",
                                            "catalogue.tbl");
    EXPECT_TRUE(parsed.ok()) << parsed.error;
    return parsed.ok() ? *parsed.value : DataValue::table();
}

struct SceneTest : ::testing::Test {
    SceneTest() : particles(sprites), scene(sprites, host, &particles), blockTable(catalogue()) {
        sprites.sizes["SKY"] = {480, 320, 0, 320};
        sprites.sizes["HILLS"] = {400, 64, 0, 0};
        sprites.sizes["GRASS"] = {256, 24, 0, 24};
        sprites.sizes["DIRT"] = {256, 64, 0, 0};
        sprites.sizes["DEEP"] = {256, 128, 0, 0};
        sprites.sizes["BIRD"] = {24, 24, 12, 12};
        sprites.sizes["PLANK"] = {80, 20, 40, 10};
        scene.setCatalogue(&blockTable);
        scene.setWorldState(&level);
        scene.setTheme("night");
        scene.setWorldScale(0.5);
        scene.setViewTopLeft(1000, -500);
    }
    WorldObject& body(const std::string& name, const std::string& sprite, double x, double y, int z,
                      double angle = 0) {
        WorldObject& o = level.world[name];
        o.name = name;
        o.sprite = sprite;
        o.x = x;
        o.y = y;
        o.zOrder = z;
        o.angle = angle;
        return o;
    }

    Recorder sprites;
    InertDeviceHost host;
    Particles particles;
    SpriteSceneRenderer scene;
    DataValue blockTable;
    WorldState level;
};

TEST_F(SceneTest, BodiesAreDrawnInDrawOrderTurnedAboutTheirPivots) {
    body("a_plank", "PLANK", 60, -2, 5, 0.4);
    body("b_bird", "BIRD", 55, -1, 1);
    body("c_unseen", "", 50, -1, 0);
    body("d_bird", "BIRD", 51, -1, 1);
    scene.drawWorld();
    ASSERT_EQ(sprites.keys(), (std::vector<std::string>{"BIRD", "BIRD", "PLANK"}));
    EXPECT_EQ(sprites.draws[0].x, 1100);
    EXPECT_EQ(sprites.draws[1].x, 1020);
    const Recorder::Draw& plank = sprites.draws[2];
    EXPECT_EQ(plank.x, 1200);
    EXPECT_EQ(plank.y, -40);
    EXPECT_EQ(plank.placement, SpritePlacement::Pivot);
    EXPECT_EQ(plank.transform.rotation, 0.4);
    EXPECT_EQ(plank.transform.pivotX, 40);
    EXPECT_EQ(plank.transform.pivotY, 10);
    EXPECT_EQ(plank.transform.tx, -1000);
    EXPECT_EQ(plank.transform.ty, 500);
    EXPECT_EQ(plank.transform.sx, 0.5);
    // The particles come last, in the world transform.
    ASSERT_EQ(particles.transforms.size(), 1u);
    EXPECT_EQ(particles.transforms[0].tx, -1000);
    EXPECT_EQ(particles.transforms[0].sx, 0.5);
    EXPECT_EQ(particles.transforms[0].rotation, 0);
    // The caller's transform is back.
    EXPECT_EQ(sprites.transform().sx, 1);
    EXPECT_EQ(sprites.transform().rotation, 0);
}

TEST_F(SceneTest, LayersTileTheViewAndMoveByTheirFactorInTheirOwnPass) {
    // The view spans world x 1000 to 1960 at scale 0.5 on a 480-pixel screen.
    scene.drawBackground();
    std::vector<double> sky, hills;
    for (const Recorder::Draw& d : sprites.draws) {
        EXPECT_EQ(d.placement, SpritePlacement::TopLeft);
        (d.key == "SKY" ? sky : hills).push_back(d.x);
        if (d.key == "SKY") {
            EXPECT_EQ(d.y, -320);
        } else {
            EXPECT_EQ(d.y, 200 - 64);
        }
    }
    // Factor 0 stays with the screen: its tiles start at the view's left edge.
    EXPECT_EQ(sky, (std::vector<double>{1000, 1480}));
    // Factor 1 is fixed in the world: tiles on multiples of its width.
    EXPECT_EQ(hills, (std::vector<double>{800, 1200, 1600}));
    EXPECT_EQ(sprites.draws[0].transform.tx, -1000);

    sprites.draws.clear();
    scene.drawForeground();
    ASSERT_FALSE(sprites.draws.empty());
    for (const Recorder::Draw& d : sprites.draws) {
        EXPECT_EQ(d.key, "GRASS");
        EXPECT_EQ(d.y, 30 - 24);
    }
    // Factor 1.2 runs ahead of the world: the origin lies at -0.2 times the view's left.
    EXPECT_EQ(sprites.draws[0].x, -200 + 4 * 256);

    sprites.draws.clear();
    scene.setTheme("unknown");
    scene.drawBackground();
    EXPECT_TRUE(sprites.draws.empty());
}

// Screen spans [from, to) covered without a gap by [start, end) pieces.
bool covers(std::vector<std::pair<double, double>> pieces, double from, double to) {
    std::sort(pieces.begin(), pieces.end());
    double reached = from;
    for (const auto& [start, end] : pieces) {
        if (start > reached + 1e-6) {
            return false;
        }
        reached = std::max(reached, end);
    }
    return reached >= to - 1e-6;
}

TEST_F(SceneTest, SkyAndGroundCoverEveryViewTheCameraAllows) {
    scene.setTheme("filled");
    struct View {
        const char* what;
        double scale, left, top;
    };
    // The screen is 480 x 320; the fully zoomed-out view has its bottom 673 units under the ground.
    const View views[] = {
        {"slingshot view", 0.4, -2500, -655},
        {"structure view", 0.22, 400, -1150},
        {"fully zoomed out", 0.095, -2630, 673 - 320 / 0.095},
        {"zoomed in past the presets", 1.5, 300, -100},
        {"ground at the very bottom", 0.4, 0, -800},
        {"following a bird high above", 0.1, 0, -9000},
        {"looking into the ground", 1, 0, 100},
    };
    for (const View& v : views) {
        SCOPED_TRACE(v.what);
        sprites.draws.clear();
        scene.setWorldScale(v.scale);
        scene.setViewTopLeft(v.left, v.top);
        scene.drawBackground();
        const double groundLine = -v.top * v.scale;
        const double viewBottom = v.top + 320 / v.scale;
        std::vector<std::pair<double, double>> skyX, skyY, groundY;
        for (const Recorder::Draw& d : sprites.draws) {
            if (d.key == "SKY") {
                // Drawn on the screen, not in the world.
                EXPECT_EQ(d.transform.sx, 1);
                EXPECT_EQ(d.transform.tx, 0);
                skyX.push_back({d.x, d.x + d.width});
                skyY.push_back({d.y, d.y + d.height});
            } else {
                EXPECT_EQ(d.transform.sx, v.scale);
                groundY.push_back({d.y, d.y + d.height});
            }
        }
        if (groundLine > 0) {
            ASSERT_FALSE(skyY.empty());
            EXPECT_TRUE(covers(skyX, 0, 480));
            EXPECT_TRUE(covers({skyY.front()}, 0, std::min(groundLine, 320.0)));
        } else {
            EXPECT_TRUE(skyY.empty());
        }
        if (viewBottom > 0) {
            EXPECT_TRUE(covers(groundY, std::max(0.0, v.top), viewBottom));
        }
    }
}

TEST_F(SceneTest, ALevelLoadDropsTheTrailsAtOnce) {
    scene.addTrailPoint(1, 10, 20);
    scene.addPuff(45, 20);
    scene.clearTrails();
    EXPECT_TRUE(scene.trail(1).empty());
    EXPECT_TRUE(scene.puffs().empty());
    scene.drawWorld();
    EXPECT_TRUE(sprites.draws.empty());
}

TEST_F(SceneTest, TrailsStayOnScreenUntilTheNextShotsFirstPoint) {
    scene.addTrailPoint(1, 10, 20);
    scene.addTrailPoint(1, 40, 20);
    scene.addTrailPoint(2, 50, 25);
    scene.addTrailPoint(4, 1, 1);
    scene.addPuff(45, 20);
    EXPECT_EQ(scene.trail(1).size(), 2u);
    EXPECT_EQ(scene.trail(2).size(), 1u);
    scene.newTrails();
    EXPECT_EQ(scene.trail(1).size(), 2u);
    scene.drawWorld();
    EXPECT_EQ(sprites.keys(), (std::vector<std::string>{"TRAIL_1", "TRAIL_2", "TRAIL_2", "TRAIL_PUFF"}));
    EXPECT_EQ(sprites.draws[0].placement, SpritePlacement::Center);
    scene.addTrailPoint(1, 500, 0);
    EXPECT_EQ(scene.trail(1).size(), 1u);
    EXPECT_TRUE(scene.trail(2).empty());
    EXPECT_TRUE(scene.puffs().empty());
}

TEST_F(SceneTest, NumbersThatAreNotFiniteAreRefused) {
    scene.setWorldScale(0);
    scene.setWorldScale(std::nan(""));
    scene.setViewTopLeft(std::nan(""), 0);
    EXPECT_EQ(scene.worldScale(), 0.5);
    EXPECT_EQ(scene.viewTopLeft().x, 1000);
    scene.addTrailPoint(1, std::nan(""), 0);
    EXPECT_TRUE(scene.trail(1).empty());
    body("bad", "BIRD", std::nan(""), 0, 0);
    scene.drawWorld();
    EXPECT_TRUE(sprites.draws.empty());
}

} // namespace
} // namespace nf
