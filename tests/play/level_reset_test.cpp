// A level load resets every per-level part of the play state: a level restarted after it was
// played (shots, a specialty, a strike, points, the camera moved, the tutorials replayed, the
// level won) starts like the same level loaded fresh, part by part and field by field.
#include "menu/level_launch.h"
#include "menu/pause_panel.h"
#include "play/contacts.h"
#include "play/destruction.h"
#include "play/level_end.h"
#include "play/level_loader.h"
#include "play/sky_warden.h"
#include "support/level_games.h"
#include "support/specialty_level.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace nf {
namespace {

using testing::LevelPlayGame;

constexpr const char* kLevel = R"(
physicsToWorld = 20
world = {
    Bird_1 = { name = "Bird_1", definition = "YellowBird", x = 0, y = -0.5, angle = 0, startNumber = 1, },
    Bird_2 = { name = "Bird_2", definition = "RedBird", x = -2, y = -0.5, angle = 0, startNumber = 2, },
    Bird_3 = { name = "Bird_3", definition = "RedBird", x = -4, y = -0.5, angle = 0, startNumber = 3, },
    Pig_1 = { name = "Pig_1", definition = "Pig", x = 40, y = -1, angle = 0, },
    Pig_2 = { name = "Pig_2", definition = "Pig", x = 44, y = -1, angle = 0, },
    Wood_1 = { name = "Wood_1", definition = "Wood", x = 42, y = -3, angle = 0, },
    Wood_2 = { name = "Wood_2", definition = "Wood", x = 42, y = -4, angle = 0, },
}
joints = {
    Joint_1 = { name = "Joint_1", end1 = "Wood_1", end2 = "Wood_2", type = 1, coordType = 0, },
}
birdCameraData = { version = "0.02", iphone = { px = 386.5, py = -330, sx = 0.409257, sy = 0.409257,
                   screenWidth = 480, screenHeight = 320, }, }
castleCameraData = { version = "0.02", iphone = { px = 840, py = -231, sx = 0.55, sy = 0.55,
                     screenWidth = 480, screenHeight = 320, }, }
)";

constexpr const char* kPath = "levels/test/Level";

// The level loaded from its file (the fresh load every row is held against); `start` has the
// frame loop start it and runs until the first bird sits in the slingshot.
struct Session {
    Session() : t(data()) {
        t.sprites().sizes["SLING_SHOT_01_BACK"] = {52, 72, 26, 12};
        t.sprites().sizes["SLING_HOLDER"] = {14, 10, 7, 5};
        t.levels->files[kPath] = kLevel;
        Game& game = t.g();
        game.menu.levelName = "Level";
        game.menu.levelFolder = "levels/test/";
        game.play.session.baitSardine = WorldEntry{"BaitSardine_1", "BaitSardine", 0, 0, 0, std::nullopt};
        EXPECT_TRUE(loadLevelInternal(game, kPath).loaded());
    }
    static GameData data() {
        GameData d;
        d.blockTable = testing::parseTable(testing::kSpecialtyCatalogue);
        d.blockTable.set("materials", testing::shippedData().blockTable["materials"]);
        return d;
    }

    void start() {
        t.g().frame.loadLevelDelayed = kPath;
        t.loopFrame();
        frames(240);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            t.loopFrame();
        }
    }
    Vec2 screenOf(Vec2 physics) { return physicsToScreenTransform(t.play().view, physics.x, physics.y); }

    // Pulls the seated bird back and lets it go; the world would give it this velocity.
    void shoot() {
        PlayState& p = t.play();
        const std::string bird = p.queue.currentBirdName.value_or("");
        const Vec2 seat = p.band.levelStartPosition;
        const Vec2 press = screenOf({seat.x - 0.1, seat.y - 0.1});
        const Vec2 pulled = screenOf({seat.x - 2.7, seat.y});
        t.loopFrame({LevelPlayGame::down(press.x, press.y)});
        t.loopFrame({LevelPlayGame::move(pulled.x, pulled.y)});
        t.loopFrame({LevelPlayGame::up()});
        if (t.g().play.objects.world.count(bird)) {
            t.object(bird).xVel = 20;
            t.object(bird).yVel = -3;
        }
        frames(30);
    }

    // A restart: the loading mode loads the level again from its file.
    void restart() {
        Game& game = t.g();
        game.menu.levelRestartedFrom = "pause menu";
        game.menu.loading = true;
        updateLoading(game, 0, 0);
    }

    LevelPlayGame t;
};

// Names of the per-level parts in which two play states differ.
std::vector<std::string> differingParts(const PlayState& a, const PlayState& b) {
    std::vector<std::string> differ;
    auto compare = [&](const char* part, bool same) {
        if (!same) {
            differ.push_back(part);
        }
    };
    compare("band", a.band == b.band);
    compare("queue", a.queue == b.queue);
    compare("shot", a.shot == b.shot);
    compare("cast", a.cast == b.cast);
    compare("camera", a.camera == b.camera);
    compare("taps", a.taps == b.taps);
    compare("warden", a.warden == b.warden);
    compare("scoring", a.scoring == b.scoring);
    compare("levelEnd", a.levelEnd == b.levelEnd);
    compare("trails", a.trails == b.trails);
    compare("tutorials", a.tutorials == b.tutorials);
    return differ;
}

void fireSpecialty(Session& s) {
    s.shoot();
    s.t.loopFrame({LevelPlayGame::down(300, 160)});
    s.t.loopFrame({LevelPlayGame::up()});
}

void scorePoints(Session& s) {
    Game& game = s.t.g();
    s.shoot();
    birdCollision(game, "Bird_1", "Wood_1", 20, 30);
    s.t.object("Wood_1").strength = 0;
    s.t.object("Pig_1").strength = 0;
    removeBlocks(game);
    s.frames(10);
}

void callTheStrike(Session& s) {
    Game& game = s.t.g();
    s.shoot();
    launchWardenBait(game, 0, 0);
    s.frames(120);
    s.shoot();
    // The bait's first contact starts the clock; the strike body dives in and thumps the ground.
    birdCollision(game, "BaitSardine_1", "Wood_2", 5, 0);
    s.frames(160);
    if (game.play.objects.world.count(kStrikeBodyName)) {
        birdCollision(game, kStrikeBodyName, "ground", 50, 0);
    }
    s.frames(2);
}

void moveTheCamera(Session& s) {
    s.t.loopFrame({LevelPlayGame::wheel(-2)});
    s.t.loopFrame({LevelPlayGame::down(400, 100)});
    s.t.loopFrame({LevelPlayGame::move(300, 110)});
    s.t.loopFrame({LevelPlayGame::move(200, 120)});
    s.t.loopFrame({LevelPlayGame::up()});
    s.t.loopFrame({LevelPlayGame::down(420, 60)});
    s.t.loopFrame({LevelPlayGame::up()});
    s.frames(5);
}

void replayTheTutorials(Session& s) {
    Game& game = s.t.g();
    DataValue met = DataValue::table();
    met.set("sprite", "TUTORIAL_5");
    game.settings.set("tutorials", DataValue::table());
    game.settings["tutorials"].set("BIRD_GREEN", met);
    showTutorials(game);
}

void winTheLevel(Session& s) {
    s.shoot();
    levelCompleteCommand(s.t.g());
    s.frames(90);
}

struct Played {
    const char* what;
    std::function<void(Session&)> play;
    // Parts the play leaves other than a fresh load does (so the row shows the reset).
    std::vector<std::string> changed;
};

TEST(LevelReset, ALevelRestartedAfterPlayStartsLikeAFreshLoadInEveryPerLevelPart) {
    const Played cases[] = {
        {"two birds shot",
         [](Session& s) {
             s.shoot();
             s.frames(90);
             s.shoot();
         },
         {"band", "queue", "shot", "camera", "trails"}},
        {"a specialty fired", fireSpecialty, {"queue", "shot"}},
        {"blocks broken, a pig popped, points floating", scorePoints, {"cast", "scoring"}},
        {"the SkyWarden called and striking", callTheStrike, {"cast", "warden", "levelEnd"}},
        {"the camera zoomed, dragged and tapped", moveTheCamera, {"camera", "taps"}},
        {"the tutorials replayed from the pause panel", replayTheTutorials, {"tutorials"}},
        {"the level won and counting down", winTheLevel, {"levelEnd"}},
        {"all of it",
         [](Session& s) {
             moveTheCamera(s);
             scorePoints(s);
             callTheStrike(s);
             winTheLevel(s);
         },
         {"band", "queue", "shot", "cast", "camera", "taps", "warden", "scoring", "levelEnd", "trails"}},
    };
    const Session fresh;
    for (const Played& c : cases) {
        SCOPED_TRACE(c.what);
        Session played;
        played.start();
        c.play(played);
        const std::vector<std::string> changed = differingParts(played.t.play(), fresh.t.game->play);
        for (const std::string& part : c.changed) {
            EXPECT_EQ(std::count(changed.begin(), changed.end(), part), 1)
                << "the play left " << part << " as a fresh load has it";
        }
        played.restart();
        ASSERT_EQ(played.t.levels->reads.size(), 2u);
        EXPECT_EQ(differingParts(played.t.play(), fresh.t.game->play), std::vector<std::string>{});
    }
}

} // namespace
} // namespace nf
