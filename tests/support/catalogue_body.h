// Small hand-made levels for tests that drive contacts, removals and specialties by hand: a
// Game on a catalogue text of their own with one particle table for all of them, on the
// recording physics world and particle recorder, and bodies of a catalogue definition entered
// in the live level table the way the factory does it, without a physics world.
#pragma once

#include "frame/game.h"
#include "support/test_game.h"

#include <string>
#include <string_view>

namespace nf::testing {

inline constexpr const char* kTestParticles = R"(
particles = {
    woodenBuff = { sprites = {"W"}, lifeTime = 1, },
    rockBuff = { sprites = {"R"}, lifeTime = 1, },
    smokeBuff = { sprites = {"S"}, lifeTime = 1, },
    pumpkinBuff = { sprites = {"P"}, lifeTime = 1, },
    batBuff = { sprites = {"B"}, lifeTime = 1, },
    redBuff = { sprites = {"F"}, lifeTime = 1, },
    blueBuff = { sprites = {"F"}, lifeTime = 1, },
    yellowBuff = { sprites = {"F"}, lifeTime = 1, },
    blackBuff = { sprites = {"F"}, lifeTime = 1, },
    whiteBuff = { sprites = {"F"}, lifeTime = 1, },
    bigExplosionBuff = { sprites = {"E"}, lifeTime = 1, },
    explosion = { sprites = {"E"}, lifeTime = 1, },
    explosionBuff = { sprites = {"E"}, lifeTime = 1, },
    eggShells = { sprites = {"G"}, lifeTime = 1, },
    skyWardenParticles = { sprites = {"K"}, lifeTime = 1, },
}
)";

// A level on the catalogue text `blocks` (definitions and damage factors) and the shipped
// materials, so that the strengths and defences the tests calibrate against are the game's.
struct CatalogueLevel : TestGame {
    explicit CatalogueLevel(std::string_view blocks, DataValue achievements = DataValue())
        : TestGame(catalogueData(blocks, std::move(achievements)), [](Services& s, TestServices& f) {
              s.physics = &f.recordingPhysics;
              s.particles = &f.particleRecorder;
          }) {
        game->play.scoring.scoreTable = {{"blocks", 0}, {"birds", 0}};
    }

    RecordingPhysics& physics = fakes->recordingPhysics;
    ParticleRecorder& particles = fakes->particleRecorder;

private:
    static GameData catalogueData(std::string_view blocks, DataValue achievements) {
        GameData data;
        data.blockTable = parseTable(blocks);
        data.blockTable.set("materials", shippedData().blockTable["materials"]);
        data.particleTable = parseTable(kTestParticles);
        data.achievements = std::move(achievements);
        return data;
    }
};

inline WorldObject& enterCatalogueBody(Game& game, const std::string& name, const std::string& definition,
                                       double x, double y) {
    const DataValue& def = game.data.blockTable["blocks"][definition];
    const std::string material = def["material"].stringOr("");
    const DataValue& mat = game.data.blockTable["materials"][material];
    WorldObject& o = game.play.objects.world[name];
    o.name = name;
    o.definition = definition;
    o.x = x;
    o.y = y;
    o.material = material;
    o.strength = def["strength"].numberOr(mat["strength"].numberOr(1));
    o.defence = def["defence"].numberOr(mat["defence"].numberOr(0));
    o.controllable = def["controllable"].boolOr(false);
    o.levelGoal = def["levelGoal"].boolOr(false);
    o.mass = 1;
    const std::string type = def["type"].stringOr("box");
    o.type = type;
    if (type == "circle") {
        o.radius = def["radius"].numberOr(1);
    } else {
        o.width = def["width"].numberOr(1);
        o.height = def["height"].numberOr(1);
    }
    if (o.controllable) {
        o.damageFactors = def["damageFactors"];
        game.play.cast.birds.insert(name);
    }
    if (o.levelGoal) {
        game.play.cast.levelGoals.insert(name);
    }
    return o;
}

} // namespace nf::testing
