// A small level for the contact, destruction and HUD tests: a catalogue of a few materials and
// definitions, bodies entered straight into the live level table, and fakes that record the
// pushes, removals and sprites the physics world is asked for, the particle spawns and the text
// drawn.
#pragma once

#include "frame/game.h"
#include "support/catalogue_body.h"
#include "support/play_fakes.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace nf::testing {

inline constexpr const char* kContactCatalogue = R"(
materials = {
    wood = { strength = 60, defence = 2.5, particles = "woodenBuff", collisionSound = "wood_collision",
             damageSound = "wood_damage", destroyedSound = "wood_destroyed", },
    rock = { strength = 120, defence = 15, particles = "rockBuff", collisionSound = "rock_collision",
             destroyedSound = "rock_destroyed", },
    light = { strength = 40, defence = 2, particles = "lightBuff", collisionSound = "light_collision", },
    piglette = { strength = 10, defence = 1, particles = "smokeBuff", collisionSound = "piglette_collision",
                 destroyedSound = "piglette_destroyed", },
    staticGround = { strength = 30, defence = 100000, particles = "smokeBuff", collisionSound = "ground_collision", },
    halloween = { strength = 40, defence = 5, particles = "pumpkinBuff", collisionSound = "ground_collision",
                  destroyedSound = "halloween_destroyed", forcePlaying = true, },
    pumpkin = { strength = 40, defence = 5, particles = "pumpkinBuff", collisionSound = "ground_collision",
                destroyedSound = "pumpkin_destroyed", },
}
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

// SpawnRecorder notes only the name and numbers of a spawn, so one sprite and a life of 1 are
// enough for each effect.
inline constexpr const char* kContactParticles = R"(
particles = {
    woodenBuff = { sprites = {"W"}, lifeTime = 1, },
    rockBuff = { sprites = {"R"}, lifeTime = 1, },
    smokeBuff = { sprites = {"S"}, lifeTime = 1, },
    pumpkinBuff = { sprites = {"P"}, lifeTime = 1, },
    batBuff = { sprites = {"B"}, lifeTime = 1, },
    redBuff = { sprites = {"F"}, lifeTime = 1, },
    bigExplosionBuff = { sprites = {"E"}, lifeTime = 1, },
    explosion = { sprites = {"E"}, lifeTime = 1, },
    explosionBuff = { sprites = {"E"}, lifeTime = 1, },
}
)";

// Names with a space need the bracketed form of a key. The outer table is a wrapper for parsing;
// the constructor takes the inner one out.
inline constexpr const char* kContactAchievements = R"(
achievements = { Woodpecker = "7", ["Pig Popper"] = "10", ["Block Smasher"] = "12", ["Bird Slinger"] = "11", }
)";

// Keeps the impulses in call order in its own list and does not pass them on to RecordingPhysics.
class PushingPhysics : public RecordingPhysics {
public:
    struct Push {
        // An owned copy, because the view given to applyImpulse need not outlive the call.
        std::string name;
        double ix, iy, px, py;
    };
    void applyImpulse(std::string_view name, double ix, double iy, double px, double py) override {
        pushes.push_back({std::string(name), ix, iy, px, py});
    }
    // Gives the first push on a body; later ones are found in pushes itself. Null means it was
    // never pushed. The pointer leads into the vector, so it holds only until the next push is
    // recorded.
    const Push* pushOf(const std::string& name) const {
        for (const Push& push : pushes) {
            if (push.name == name) {
                return &push;
            }
        }
        return nullptr;
    }
    std::vector<Push> pushes;
};

class SpawnRecorder : public InertParticleSystem {
public:
    struct Spawn {
        std::string effect;
        int count;
        double x, y, width, height, angle;
        bool explosion;
    };
    void spawn(std::string_view effect, int count, double x, double y, double width, double height,
               double angle, bool explosion) override {
        spawns.push_back({std::string(effect), count, x, y, width, height, angle, explosion});
    }
    // Adds up the particles asked for, not the calls: spawns of 12 and 5 of one effect give 17,
    // and an effect that was never spawned gives 0.
    int countOf(std::string_view effect) const {
        int n = 0;
        for (const Spawn& s : spawns) {
            n += s.effect == effect ? s.count : 0;
        }
        return n;
    }
    std::vector<Spawn> spawns;
};

// Fixed-width text: every character 6 pixels, leading 12; records what is drawn where.
class HudMeasuringFonts : public InertFontRenderer {
public:
    struct Text {
        std::string font, text;
        double x, y;
        HAnchor h;
        VAnchor v;
    };
    void drawText(std::string_view text, double x, double y, HAnchor h, VAnchor v) override {
        // The font is noted at the moment of drawing, so a later change of font does not touch
        // earlier entries.
        texts.push_back({currentFont(), std::string(text), x, y, h, v});
    }
    // Counts bytes: "1234" is 24 wide, but a character that takes two bytes in UTF-8 would count
    // as 12.
    double textWidth(std::string_view text) const override { return 6.0 * text.size(); }
    double leading() const override { return 12; }
    // Matches the whole text, not a part of it, and gives the first drawing of it or null. The
    // next drawText may move the entries and end the pointer.
    const Text* find(std::string_view text) const {
        for (const Text& t : texts) {
            if (t.text == text) {
                return &t;
            }
        }
        return nullptr;
    }
    std::vector<Text> texts;
};

struct ContactLevel {
    ContactLevel() : fakes(std::make_unique<TestServices>()) {
        Services services = fakes->table();
        // These three are swapped before the game is made from the table, so it works with the
        // recorders from its first call.
        services.physics = &physics;
        services.particles = &particles;
        services.fonts = &fonts;
        GameData data;
        // Kept whole, so materials, blocks and damageFactors are keys below blockTable, and a
        // definition is read as blockTable["blocks"]["Tnt"].
        data.blockTable = parseTable(kContactCatalogue);
        data.particleTable = parseTable(kContactParticles);
        data.achievements = parseTable(kContactAchievements)["achievements"];
        game = std::make_unique<Game>(services, std::move(data), DataValue::table(), DataValue::table());
        // Has to wait until the game exists, as the game owns the objects; from then on the
        // physics sees the same table that add fills.
        physics.setWorldState(&game->play.objects);
        game->play.scoreTable = {{"blocks", 0}, {"birds", 0}};
    }

    // A body of a catalogue definition, entered as the factory would.
    WorldObject& add(const std::string& name, const std::string& definition, double x = 0, double y = 0) {
        // The definition must be a key under blocks in the catalogue, such as Wood. The result is
        // the live object, so a test can go on with add(...).strength = 20.
        return enterCatalogueBody(*game, name, definition, x, y);
    }

    // For names that are live; exists is the one to ask about a body that may be gone.
    WorldObject& object(const std::string& name) { return game->play.objects.world.at(name); }
    bool exists(const std::string& name) const { return game->play.objects.world.count(name) > 0; }
    FakeAudio& audio() { return fakes->audio; }
    // Plays of one clip, in order.
    std::vector<FakeAudio::Play> playsOf(std::string_view id) const {
        // Copies, so a result stays as it was when more clips are played.
        std::vector<FakeAudio::Play> found;
        for (const FakeAudio::Play& p : fakes->audio.plays) {
            if (p.id == id) {
                found.push_back(p);
            }
        }
        return found;
    }

    std::unique_ptr<TestServices> fakes;
    PushingPhysics physics;
    SpawnRecorder particles;
    HudMeasuringFonts fonts;
    // Declared last and so destroyed first, while the fakes and recorders it was built on still
    // exist.
    std::unique_ptr<Game> game;
};

} // namespace nf::testing
