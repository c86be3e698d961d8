// Destruction and scoring (see destruction.h).
#include "play/destruction.h"

#include "base/number_format.h"
#include "frame/audio.h"
#include "frame/device_models.h"
#include "frame/game.h"
#include "frame/random.h"
#include "play/contacts.h"
#include "play/object_catalogue.h"
#include "progress/achievements.h"
#include "progress/golden_eggs.h"
#include "progress/saved_records.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

namespace nf {

namespace {

constexpr double kTextLifetime = 0.6;
constexpr double kSpriteLifetime = 0.9;
// Floating scores grow for this long and shrink for this long before their end.
constexpr double kGrowTime = 0.25;
constexpr int kDestroyedTrack = 3;
constexpr int kForcedDestroyedTrack = 4;
constexpr double kDestroyedVolume = 0.7;
constexpr int kBlockParticles = 12;

// Golden eggs hidden in levels: by world, level number within the world and object name.
struct HiddenEgg {
    int world;
    int level;
    const char* object;
    const char* slot;
};
constexpr HiddenEgg kHiddenEggs[] = {
    {2, 2, "ExtraBeachBall_1", "Level3"},    {6, 14, "StaticBalloon03_2", "Level10"},
    {4, 7, "ExtraGoldenEgg_1", "Level9"},    {5, 19, "ExtraGoldenEgg_1", "Level2"},
    {8, 15, "ExtraGoldenEgg_1", "Level13"},  {9, 14, "ExtraGoldenEgg_1", "Level14"},
    {10, 3, "ExtraRubberDuck_1", "Level15"}, {11, 15, "ExtraGoldenEgg_1", "Level16"},
    {14, 2, "ExtraGoldenEgg_1", "Level18"},
};

// The statistics counter of each material.
struct MaterialCount {
    const char* material;
    const char* counter;
    // Not counted while the SkyWarden bait was launched in the attempt.
    bool outsideStrikeOnly;
};
constexpr MaterialCount kMaterialCounts[] = {
    {"wood", "woodBlocksDestroyed", false}, {"light", "iceBlocksDestroyed", false},
    {"rock", "rockBlocksDestroyed", false}, {"piglette", "pigsDestroyed", true},
    {"pumpkin", "pumpkinsDestroyed", true}, {"halloween", "pumpkinsDestroyed", true},
};

// Queues the achievement whose count `count` has just reached.
void queueReachedCount(Game& game, std::string_view counter, std::int64_t count) {
    const auto rows = counter.empty() ? blockTotalAchievements() : counterAchievements();
    for (const CountAchievement& row : rows) {
        if (counter == row.counter && count == row.count) {
            addToAchievementUnlockQueue(game, row.name, true);
        }
    }
}

bool keepsStatistics(const Game& game) {
    return deviceModelOf(game).storeBuild;
}

void countDestruction(Game& game, const std::string& material) {
    if (!keepsStatistics(game) || material.empty()) {
        return;
    }
    SettingsRecord settings(game.settings);
    for (const MaterialCount& row : kMaterialCounts) {
        if (material != row.material || (row.outsideStrikeOnly && game.play.warden.wardenBaitLaunched)) {
            continue;
        }
        queueReachedCount(game, row.counter, settings.addToCount(row.counter, 1));
    }
    queueReachedCount(game, "", blocksDestroyed(settings));
}

void awardHiddenEgg(Game& game, const std::string& name) {
    if (game.play.warden.wardenBaitLaunched) {
        return;
    }
    for (const HiddenEgg& egg : kHiddenEggs) {
        if (egg.world == game.menu.currentWorldNumber && egg.level == game.menu.currentLevelNumberInTheme &&
            name == egg.object) {
            goldenEggAchieved(game, egg.slot, false);
        }
    }
}

int destructionParticleCount(Game& game, const std::string& effect) {
    if (effect == "smokeBuff" || effect == "flameBuff") {
        return 1;
    }
    if (effect == "batBuff") {
        return randomInt(game, 12, 20);
    }
    return kBlockParticles;
}

void destroyObject(Game& game, const std::string& name) {
    PlayState& play = game.play;
    const WorldObject& object = play.objects.world.at(name);
    const DataValue& definition = getObjectDefinition(game, name);
    const double x = object.x, y = object.y;

    double points = definition["destroyedScoreInc"].numberOr(game.tuning.blockDestroyedScoreIncrement);
    if (!std::isfinite(points)) {
        points = game.tuning.blockDestroyedScoreIncrement;
    }
    const std::string* spriteScore = definition["spriteScore"].string();
    if (object.levelGoal) {
        points = game.tuning.pigletteDestroyedScoreIncrement;
        playFromGroup(game, "piglette_damage");
        addSpriteFloatingScore(game, x, y, "5K_GREEN", points);
    } else if (spriteScore && !spriteScore->empty()) {
        addSpriteFloatingScore(game, x, y, *spriteScore, points);
    } else {
        addTextFloatingScore(game, x, y, points);
    }
    play.scoring.scoreTable["blocks"] += points;

    const DataValue* material = findMaterial(game, object.material);
    std::string effect;
    if (const std::string* own = definition["particles"].string()) {
        effect = *own;
    } else if (material) {
        effect = (*material)["particles"].stringOr("");
    }
    const int particles = destructionParticleCount(game, effect);

    if (definition["specialty"].stringOr("") == "BOMB") {
        makeExplosion(game, name, definition, "tnt_explodes");
    }
    if (material) {
        if (const std::string* sound = (*material)["destroyedSound"].string(); sound && !sound->empty()) {
            const int track = (*material)["forcePlaying"].truthy() ? kForcedDestroyedTrack : kDestroyedTrack;
            playFromGroup(game, *sound, kDestroyedVolume, track);
        }
    }
    countDestruction(game, object.material);
    awardHiddenEgg(game, name);
    addParticles(game, name, effect, particles, false);
    removeWorldObject(game, name);
}

void dropName(std::optional<std::string>& slot, std::string_view name) {
    if (slot && *slot == name) {
        slot.reset();
    }
}

} // namespace

void removeBlocks(Game& game) {
    WorldMap& world = game.play.objects.world;
    // In name order, each body's strength read when it is reached, so an explosion's damage to a
    // later body counts in this pass. Most steps destroy nothing: the plain list serves the walk
    // up to the first destroyed body, which it cannot outlive.
    std::optional<std::string> first;
    for (const auto* entry : std::as_const(world).ordered()) {
        if (entry->second.strength <= 0) {
            first = entry->first;
            break;
        }
    }
    if (!first) {
        return;
    }
    destroyObject(game, *first);
    // Destroying removes bodies (never adds any), so the walk goes on after the destroyed name;
    // only the destroyed names are copied.
    for (auto it = world.upper_bound(*first); it != world.end();) {
        if (!(it->second.strength <= 0)) {
            ++it;
            continue;
        }
        const std::string name = it->first;
        destroyObject(game, name);
        it = world.upper_bound(name);
    }
}

void removeWorldObject(Game& game, std::string_view nameView) {
    PlayState& play = game.play;
    WorldState& level = play.objects;
    const std::string name(nameView);
    if (!level.world.count(name)) {
        return;
    }
    dropName(play.camera.cameraTargetObject, name);
    if (play.shot.flyingBird && *play.shot.flyingBird == name) {
        play.shot.flyingBird.reset();
        play.shot.birdSpecialtyAvailable = false;
    }
    dropName(play.queue.currentBirdName, name);
    dropName(play.sling.selectedBird, name);
    std::erase(game.editor.selectedObjects, name);
    play.cast.birds.erase(name);
    play.cast.levelGoals.erase(name);
    std::erase_if(play.shot.flyingGrenades,
                  [&](const PlayState::FlyingGrenade& egg) { return egg.name == name; });
    // A split bird's trails are kept by position, so its name is blanked, not erased.
    for (std::string& other : play.trails.otherBirds) {
        if (other == name) {
            other.clear();
        }
    }
    std::erase_if(level.joints,
                  [&](const auto& joint) { return joint.second.end1 == name || joint.second.end2 == name; });
    game.services.physics->removeBody(name);
    level.world.erase(name);
}

void addTextFloatingScore(Game& game, double x, double y, double points) {
    FloatingScore score;
    score.x = x;
    score.y = y;
    score.text = formatLogNumber(points);
    score.score = points;
    score.lifetime = kTextLifetime;
    score.maxScale = game.play.session.floatingScoreScaling * (0.25 + points / 3000);
    game.play.scoring.floatingScores.push_back(std::move(score));
}

void addSpriteFloatingScore(Game& game, double x, double y, std::string_view sprite, double points) {
    FloatingScore score;
    score.x = x;
    score.y = y;
    score.sprite = std::string(sprite);
    score.score = points;
    score.lifetime = kSpriteLifetime;
    score.maxScale = game.play.session.floatingScoreScaling;
    game.play.scoring.floatingScores.push_back(std::move(score));
}

void updateFloatingScores(Game& game, double frameTime) {
    std::vector<FloatingScore>& scores = game.play.scoring.floatingScores;
    for (FloatingScore& score : scores) {
        score.time += frameTime;
        if (score.time < kGrowTime) {
            score.xs = score.maxScale * score.time / kGrowTime;
        } else if (score.time < score.lifetime - kGrowTime) {
            score.xs = score.maxScale;
        } else {
            score.xs = score.maxScale * (score.lifetime - score.time) / kGrowTime;
        }
    }
    std::erase_if(scores, [](const FloatingScore& score) { return score.time > score.lifetime; });
    // Particles live on the same clock: they stand still whenever play does.
    game.services.particles->update(frameTime);
}

void updateScore(Game& game) {
    double sum = 0;
    for (const auto& [source, points] : game.play.scoring.scoreTable) {
        sum += points;
    }
    // Hits score fractions of a point; the level's score is whole points, rounded down (the
    // small allowance keeps a sum of tenths that lands just below a whole number on it).
    game.play.scoring.score = std::floor(sum + 1e-6);
}

void newParticles(Game& game, std::string_view effect, int count, double x, double y, double width,
                  double height, double angle, bool explosion) {
    if (effect.empty() || count <= 0 || !game.data.particleTable["particles"][effect].isTable()) {
        return;
    }
    game.services.particles->spawn(effect, count, x, y, width, height, angle, explosion);
}

} // namespace nf
