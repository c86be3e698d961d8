// The level checker: holds the shipped level files against the level manifest
// (tools/levels/manifest.tbl: what each level must state) and against what the game requires of
// any level file, then loads each through the level loader and lets it stand in the physics
// world to see it come to rest by itself with nothing damaged.
#pragma once

#include "base/data_value.h"

#include <functional>
#include <string>
#include <vector>

namespace nf {

struct Game;

struct RestOptions {
    // Simulated time the level is left alone, and the step of the physics world.
    double seconds = 10;
    double stepTime = 1.0 / 60;
    // A body that ends farther than this from where it was placed (physics units), or turned
    // by more than this (radians), has not kept its place.
    double maxDrift = 0.3;
    double maxTurn = 0.15;
    // Called after every step with the simulated time, for tracing a body while designing.
    std::function<void(double, const Game&)> onStep;
};

struct LevelCheck {
    std::string level;
    std::vector<std::string> problems;
    // What the loader counts as the level's maximum score.
    double maxScore = 0;
    // Simulated seconds after which nothing moved any more; negative when it never came to rest.
    double restSeconds = -1;
};

// The level file on its own: the facts its manifest entry states and the rules of any level file
// (definitions in the catalogue, birds numbered 1, 2, 3... without gaps, at least one pig, names
// and counts that agree, joints between present objects, "iphone" presets, physicsToWorld 20,
// a row of the star-limit table).
std::vector<std::string> checkLevelFile(const DataValue& file, const DataValue& facts,
                                        const DataValue& blockTable, const DataValue& starTable);

// Loads the level as its level button would (world number, position), through the game's level
// store and physics world, expecting no logged problem, then lets it stand for `rest.seconds`
// with a contact listener of its own installed (none is left installed afterwards).
LevelCheck checkLevelInGame(Game& game, const DataValue& facts, const RestOptions& rest);

// Facts of the set as a whole: play order as the level catalogue lists it, how many files name
// each definition, where definitions are first named, the naming counters' ranges, the one
// golden egg, the golden-egg slots. `files` are the level files in manifest order.
std::vector<std::string> checkLevelSet(const Game& game, const DataValue& manifest,
                                       const std::vector<DataValue>& files);

struct SetCheck {
    std::vector<LevelCheck> levels;
    std::vector<std::string> problems;
    bool passed() const;
};

// Everything above for every level of the manifest (or only those named in `only`), reading the
// files through the game's level store. The game needs the real catalogue, the level
// catalogue built, and a physics world that simulates.
SetCheck checkShippedLevels(Game& game, const DataValue& manifest, const RestOptions& rest,
                            const std::vector<std::string>& only = {});

// The level path a level button gives the loader ("levels/pack12/LevelP5_515").
std::string manifestLevelPath(const DataValue& facts);

} // namespace nf
