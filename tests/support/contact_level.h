// A small level for the contact, destruction and HUD tests: a few definitions of the shipped
// materials, bodies entered straight into the live level table, on the recording physics world
// (pushes, removals, sprites), the particle recorder and fonts that measure six pixels a
// character and record the text drawn.
#pragma once

#include "frame/game.h"
#include "support/catalogue_body.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace nf::testing {

inline constexpr const char* kContactCatalogue = R"(
blocks = {
    Ground = { type = "box", material = "staticGround", width = 100, height = 10, },
    Wood = { type = "box", material = "wood", width = 2, height = 1, strength = 60, damageSound = "wood_crack",
             damageSprites = { damage1 = { min = 50, max = 100, sprite = "WOOD_1", },
                               damage2 = { min = 0, max = 50, sprite = "WOOD_2", blinkSprite = "WOOD_2B", }, }, },
    Rock = { type = "box", material = "rock", width = 2, height = 1, },
    Pig = { type = "circle", material = "piglette", radius = 1, levelGoal = true, },
    Pumpkin = { type = "circle", material = "pumpkin", radius = 1, },
    Ghost = { type = "circle", material = "halloween", radius = 1, particles = "batBuff", },
    Prize = { type = "box", material = "wood", width = 1, height = 1, spriteScore = "PRIZE_SCORE",
              destroyedScoreInc = 3000, },
    Tnt = { type = "box", material = "wood", width = 1, height = 1, specialty = "BOMB", explosionForce = 3000,
            explosionRadius = 8, explosionDamage = 100, explosionDamageRadius = 6, particles = "bigExplosionBuff", },
    Bird = { type = "circle", material = "light", radius = 0.5, controllable = true, strength = 60,
             collisionSound = "bird_hit", particles = "redBuff", damageFactors = "Feathers",
             spriteCollision = "BIRD_HIT", spriteScore = "10K_RED", },
    BombBird = { type = "circle", material = "light", radius = 0.5, controllable = true, specialty = "BOMB",
                 damageFactors = "Feathers", },
    Egg = { type = "circle", material = "light", radius = 0.3, controllable = true, damageFactors = "Feathers", },
    ExtraGoldenEgg = { type = "circle", material = "wood", radius = 0.4, },
}
damageFactors = {
    Feathers = { damageMultiplier = { wood = 1, rock = 2, }, },
}
)";

inline constexpr const char* kContactAchievements = R"(
achievements = { Woodpecker = "7", ["Pig Popper"] = "10", ["Block Smasher"] = "12", ["Bird Slinger"] = "11", }
)";

struct ContactLevel : CatalogueLevel {
    ContactLevel() : CatalogueLevel(kContactCatalogue, parseTable(kContactAchievements)["achievements"]) {
        // Fixed-width text: every character 6 pixels, leading 12.
        fonts.measure(6, 12);
    }

    // A body of a catalogue definition, entered as the factory would.
    WorldObject& add(const std::string& name, const std::string& definition, double x = 0, double y = 0) {
        return enterCatalogueBody(*game, name, definition, x, y);
    }

    FakeAudio& audio() { return fakes->audio; }
    // Plays of one clip, in order.
    std::vector<FakeAudio::Play> playsOf(std::string_view id) const { return fakes->audio.playsNamed(id); }

    FakeFonts& fonts = fakes->fonts;
};

} // namespace nf::testing
