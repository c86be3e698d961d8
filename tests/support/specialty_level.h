// A small level for the specialty, SkyWarden and idle-animation tests: a catalogue with one bird
// of each specialty, the bait, the strike body and the egg; bodies entered straight into the
// live level table; the recording physics world (pushes, forces, velocities, spins, placements,
// joints), the particle recorder and the scene's trail puffs.
#pragma once

#include "frame/game.h"
#include "support/catalogue_body.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace nf::testing {

// The catalogue text goes to the base class, which builds the game, and the constructor then
// starts the fake mixer and sets the camera limits and level edges. Tests place bodies with add,
// or with launch, which calls add and then fills the shot and camera state that marks a bird as in
// flight. Afterwards they read what the fakes recorded through playsOf, lastPlayOf and scene.
// Bodies are referred to by name throughout, so the name given to add is the one the rest of the
// game state has to carry.
inline constexpr const char* kSpecialtyCatalogue = R"(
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

struct SpecialtyLevel : CatalogueLevel {
    SpecialtyLevel() : CatalogueLevel(kSpecialtyCatalogue) {
        // A play sounds only on a running mixer with the clip loaded. Without this call plays
        // would still be recorded, but each with sounded false and no handle returned.
        fakes->audio.start();
        // The camera limits run from -50 to 150 and the level edges below from -10 to 100, so a
        // body at x = 120 is past the right edge but still within the camera limits.
        game->play.cameraRig.levelLimitMinX = -50;
        game->play.cameraRig.levelLimitMaxX = 150;
        game->play.cast.levelLeftEdge = -10;
        game->play.cast.levelRightEdge = 100;
    }

    // A body of a catalogue definition, entered as the factory and the loader would.
    WorldObject& add(const std::string& name, const std::string& definition, double x = 0, double y = 0) {
        WorldObject& o = enterCatalogueBody(*game, name, definition, x, y);
        // A definition without a sprite gets one made from the body's name: add("red", "RedBird")
        // yields "red_SPRITE", while a BaitSardine keeps "BAIT_SARDINE" whatever its name.
        o.sprite = game->data.blockTable["blocks"][definition]["sprite"].stringOr(name + "_SPRITE");
        // Both fields start out equal, so a later difference between them shows that the game
        // changed one.
        o.state.damageSprite = o.sprite;
        return o;
    }

    // A bird launched with this velocity: it flies, and the next press goes to its specialty.
    WorldObject& launch(const std::string& name, const std::string& definition, double x, double y, double vx,
                        double vy) {
        // The body has to be entered first, as the steps below write into the object that add
        // returns.
        WorldObject& bird = add(name, definition, x, y);
        bird.xVel = vx;
        bird.yVel = vy;
        bird.state.shot = true;
        // The shot and the camera hold the bird's name, not a pointer, so both must match the name
        // it was entered under. A second launch takes both over from the first bird.
        game->play.shot.flyingBird = name;
        game->play.camera.cameraTargetObject = name;
        // Set again on each launch, so a bird launched after another has used its specialty can
        // still use its own.
        game->play.shot.birdSpecialtyAvailable = true;
        return bird;
    }

    // Counts every request to play, including those that made no sound.
    int playsOf(std::string_view id) const { return fakes->audio.playsOf(id); }
    // Walks the whole record and keeps the latest match, or null when the id was never played. The
    // pointer leads into the mixer's vector, so use it before the game plays anything else: a
    // further play may move the elements.
    const FakeAudio::Play* lastPlayOf(std::string_view id) const {
        const FakeAudio::Play* found = nullptr;
        for (const FakeAudio::Play& p : fakes->audio.plays) {
            if (p.id == id) {
                found = &p;
            }
        }
        return found;
    }

    FakeScene& scene = fakes->scene;
};

} // namespace nf::testing
