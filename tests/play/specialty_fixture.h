// A small level for the specialty, SkyWarden and idle-animation tests: a catalogue with one bird
// of each specialty, the bait, the strike body and the egg; bodies entered straight into the
// live level table; a physics world that records every push, force, velocity, spin, placement
// and joint it is asked for, as well as the particle spawns and the trail puffs.
#pragma once

#include "frame/game.h"
#include "support/catalogue_body.h"
#include "support/play_fakes.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace nf::testing {

// In a block, material names an entry of materials and damageFactors an entry of the table of that
// name, so a renamed entry has to be changed in both places. PlainBird is the case without a
// specialty. EggGranade's blast is stronger than BlackBird's, 5000 over radius 10 against 4000
// over 8, so recorded pushes can tell the two apart.
inline constexpr const char* kSpecialtyCatalogue = R"(
materials = {
    wood = { strength = 60, defence = 2.5, particles = "woodenBuff", },
    light = { strength = 40, defence = 2, particles = "lightBuff", },
    piglette = { strength = 10, defence = 1, particles = "smokeBuff", },
    staticGround = { strength = 30, defence = 100000, },
}
blocks = {
    Ground = { type = "box", material = "staticGround", width = 100, height = 10, },
    Wood = { type = "box", material = "wood", width = 2, height = 1, },
    Pig = { type = "circle", material = "piglette", radius = 1, levelGoal = true, },
    RedBird = { type = "circle", material = "light", radius = 0.5, controllable = true, strength = 60,
        particles = "redBuff", specialty = "SOUND", specialSound = "red_special",
        spriteYell = "RED_YELL", spriteBlink = "RED_BLINK", allowRoll = true, },
    PlainBird = { type = "circle", material = "light", radius = 0.5, controllable = true,
        particles = "redBuff", allowRoll = false, },
    SmallBlueBird = { type = "circle", material = "light", radius = 0.6, controllable = true, strength = 60,
        particles = "blueBuff", specialty = "CLUSTER_BOMB", specialSound = "special_group",
        damageFactors = "Feathers", },
    YellowBird = { type = "circle", material = "light", radius = 0.6, controllable = true,
        particles = "yellowBuff", specialty = "BOOST", specialSound = "special_boost", },
    BlackBird = { type = "circle", material = "light", radius = 0.6, controllable = true,
        particles = "blackBuff", specialty = "BOMB", specialSound = "special_explosion_own",
        explosionForce = 4000, explosionRadius = 8, explosionDamage = 250, explosionDamageRadius = 6, },
    BasicBird2 = { type = "circle", material = "light", radius = 0.5, controllable = true, strength = 60,
        particles = "whiteBuff", specialty = "GRENADE", specialSound = "special_egg",
        spriteCollision = "GREEN_HIT", },
    BoomerangBird = { type = "circle", material = "light", radius = 0.65, controllable = true,
        particles = "boomerangBuff", specialty = "BOOMERANG", specialSound = "boomerang_activate",
        boomerangHorizontalForce = -12, boomerangVerticalForce = -110,
        boomerangMaxHorizontalSpeed = 50, flyVerticalForce = -6, },
    BaitSardine = { type = "circle", material = "light", radius = 0.45, controllable = true,
        strength = 10000, sprite = "BAIT_SARDINE", particles = "smokeBuff",
        specialty = "SUMMON_SKY_WARDEN", tutorialInfo = "TUTORIAL_8", },
    SkyWardenBird = { type = "circle", sprite = "BIRD_SKY_WARDEN", radius = 2.2, density = 20,
        friction = 0.5, restitution = 0, z_order = 10, controllable = true, strength = 1000000,
        defence = 1000000, material = "light", damageFactors = "Feathers",
        specialSound = "warden_arrives", spriteCollision = "BIRD_SKY_WARDEN", },
    EggGranade = { type = "circle", sprite = "DROPPABLE_EGG", radius = 0.35, material = "light",
        strength = 60, controllable = true, damageFactors = "EggFactors", particles = "bigExplosionBuff",
        explosionForce = 5000, explosionRadius = 10, explosionDamage = 300, explosionDamageRadius = 7, },
}
damageFactors = {
    Feathers = { damageMultiplier = { wood = 1, }, },
    EggFactors = { damageMultiplier = { wood = 3, }, },
}
)";

inline constexpr const char* kSpecialtyParticles = R"(
particles = {
    woodenBuff = { sprites = {"W"}, lifeTime = 1, },
    smokeBuff = { sprites = {"S"}, lifeTime = 1, },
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

// The overrides only write down what they are asked: no body moves and no WorldObject changes
// here, so a test that needs the result of a push has to set the object's position or velocity
// itself.
class MotionPhysics : public RecordingPhysics {
public:
    // Serves impulses and forces alike: (x, y) is the vector, (px, py) the point it is applied at.
    // The name is copied, as the string_view passed in may not outlive the call.
    struct Push {
        std::string name;
        double x, y, px, py;
    };
    void applyImpulse(std::string_view name, double ix, double iy, double px, double py) override {
        impulses.push_back({std::string(name), ix, iy, px, py});
    }
    void applyForce(std::string_view name, double fx, double fy, double px, double py) override {
        forces.push_back({std::string(name), fx, fy, px, py});
    }
    void setVelocity(std::string_view name, double vx, double vy) override {
        // One value per body, the latest: a second call for the same name overwrites the first,
        // whereas impulses and forces keep every call in order.
        velocities[std::string(name)] = {vx, vy};
    }
    void setAngularVelocity(std::string_view name, double w) override { spins[std::string(name)] = w; }
    void placeBody(std::string_view name, double x, double y) override { placed[std::string(name)] = {x, y}; }
    void destroyJoint(std::string_view name) override { destroyedJoints.push_back(std::string(name)); }
    void setMaxDistancePerStep(double distance) override { maxDistance = distance; }
    // Answers with the test's own flag, not from the bodies; false, the default, reports a level
    // at rest.
    bool anyBodyMoving() const override { return moving; }

    // Copies of the impulses on one body, in call order, empty if there were none; forces are left
    // out.
    std::vector<Push> impulsesOn(const std::string& name) const {
        std::vector<Push> found;
        for (const Push& p : impulses) {
            if (p.name == name) {
                found.push_back(p);
            }
        }
        return found;
    }

    std::vector<Push> impulses, forces;
    std::map<std::string, Vec2> velocities, placed;
    std::map<std::string, double> spins;
    std::vector<std::string> destroyedJoints;
    double maxDistance = 0;
    bool moving = false;
};

class ParticleRecorder : public InertParticleSystem {
public:
    void spawn(std::string_view effect, int count, double, double, double, double, double, bool) override {
        // Adds up the counts per effect, as a missing entry starts at 0: spawns of 3 and then 5
        // under one name leave 8. Where and how they were spawned is not kept.
        spawned[std::string(effect)] += count;
    }
    void setLimits(int hard, double low, double high) override { limits = {double(hard), low, high}; }
    std::map<std::string, int> spawned;
    std::vector<double> limits;
};

class PuffScene : public FakeScene {
public:
    void addPuff(double x, double y) override { puffs.push_back({x, y}); }
    std::vector<Vec2> puffs;
};

struct SpecialtyLevel {
    // The order matters: the three recorders replace the stock fakes in the service table before
    // the Game is built from it, and the physics can be given the world table only once the Game
    // that owns it exists. The service table holds addresses of members, so a level must stay
    // where it was built.
    SpecialtyLevel() : fakes(std::make_unique<TestServices>()) {
        Services services = fakes->table();
        services.physics = &physics;
        services.particles = &particles;
        services.scene = &scene;
        GameData data;
        data.blockTable = parseTable(kSpecialtyCatalogue);
        data.particleTable = parseTable(kSpecialtyParticles);
        game = std::make_unique<Game>(services, std::move(data), DataValue::table(), DataValue::table());
        physics.setWorldState(&game->play.objects);
        fakes->audio.start();
        game->play.scoreTable = {{"blocks", 0}, {"birds", 0}};
        game->play.levelLimitMinX = -50;
        game->play.levelLimitMaxX = 150;
        game->play.levelLeftEdge = -10;
        game->play.levelRightEdge = 100;
    }

    // A body of a catalogue definition, entered as the factory and the loader would.
    WorldObject& add(const std::string& name, const std::string& definition, double x = 0, double y = 0) {
        WorldObject& o = enterCatalogueBody(*game, name, definition, x, y);
        // A definition without a sprite gets one made from the body's name: Bird_1 as a RedBird
        // has Bird_1_SPRITE, while a BaitSardine has BAIT_SARDINE. The damage sprite starts out
        // the same.
        o.sprite = game->data.blockTable["blocks"][definition]["sprite"].stringOr(name + "_SPRITE");
        o.fields.set("damageSprite", o.sprite);
        return o;
    }

    // A bird launched with this velocity: it flies, and the next press goes to its specialty.
    WorldObject& launch(const std::string& name, const std::string& definition, double x, double y, double vx,
                        double vy) {
        // Only the object's own velocity is written below, not MotionPhysics::velocities, so what
        // is found there does not come from these lines. A second launch takes over flyingBird and
        // the camera target, while the earlier bird stays in the level with its shot flag.
        WorldObject& bird = add(name, definition, x, y);
        bird.xVel = vx;
        bird.yVel = vy;
        bird.fields.set("shot", true);
        game->play.flyingBird = name;
        game->play.cameraTargetObject = name;
        game->play.birdSpecialtyAvailable = true;
        return bird;
    }

    // at() throws for a name that is not in the level, so ask exists() first about a body that may
    // be gone.
    WorldObject& object(const std::string& name) { return game->play.objects.world.at(name); }
    bool exists(const std::string& name) const { return game->play.objects.world.count(name) > 0; }
    int playsOf(std::string_view id) const { return fakes->audio.playsOf(id); }
    // Runs through to the end to get the latest match; null if the sound was not played. The
    // pointer leads into the recorder's own list, so use it before more sounds are played.
    const FakeAudio::Play* lastPlayOf(std::string_view id) const {
        const FakeAudio::Play* found = nullptr;
        for (const FakeAudio::Play& p : fakes->audio.plays) {
            if (p.id == id) {
                found = &p;
            }
        }
        return found;
    }
    double field(const std::string& name, std::string_view key) {
        // as_const picks the reading lookup, which cannot add the key to the object. A missing or
        // non-numeric field gives -1, so a field that may really be -1 needs another check.
        return std::as_const(object(name).fields)[key].numberOr(-1);
    }

    // Members are destroyed in reverse order: the Game goes first, while the recorders and fakes
    // it was given pointers to are still alive. Declaring game further up would break that.
    std::unique_ptr<TestServices> fakes;
    MotionPhysics physics;
    ParticleRecorder particles;
    PuffScene scene;
    std::unique_ptr<Game> game;
};

} // namespace nf::testing
