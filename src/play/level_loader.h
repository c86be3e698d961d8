// The level loader: one level file becomes the running level (its objects built from the
// catalogue, the ground, joints, theme, cameras, birds and pigs, the slingshot seat), with every
// piece of per-level state reset.
#pragma once

#include "base/data_value.h"
#include "platform/level_store.h"

#include <string>
#include <string_view>
#include <vector>

namespace nf {

struct Game;

enum class LevelLoadOutcome {
    // The file was read; entries it could not use are listed in `problems`.
    Loaded,
    // There is no such file: the level holds only the ground (the editor's new level).
    NoFile,
    // The file exists but could not be read: the level holds only the ground, `error` says why.
    Unreadable,
    // Loaded for play, but nothing to play: the object catalogue could not be read, or the level
    // holds no pig or no bird. Set up no further than that; `error` says which.
    Unplayable,
};

// Who a level is loaded for. Play refuses a level that cannot be played, so a broken file never
// counts as a win; the editor and its play-test take whatever the file holds.
enum class LevelUse { Play, Edit };

struct LevelLoadReport {
    LevelLoadOutcome outcome = LevelLoadOutcome::Loaded;
    std::string error;
    // One line per entry left out (each also written to the log), naming the file and the entry.
    std::vector<std::string> problems;

    bool loaded() const { return outcome == LevelLoadOutcome::Loaded; }
};

// Loads the level file of `path`, a level folder with its slash and the level name without
// extension ("levels/pack12/LevelP5_515"). Entries the catalogue cannot build (an unknown
// definition, a bad shape, numbers that are not finite), joints to objects that are not there
// and an unknown theme are left out with a log line; the rest of the level loads.
LevelLoadReport loadLevelInternal(Game& game, std::string_view path, LevelUse use = LevelUse::Play);
// The same for a file the caller has read already: the editor reads first, so that a file it
// cannot read leaves the live level as it is.
LevelLoadReport loadReadLevel(Game& game, std::string_view path, LevelRead read, LevelUse use);

// Drops hidden prizes that were already won from a just-read level file, by the current world
// and level number; does nothing while an editor session holds the level.
void filterLoadedLevel(Game& game, DataValue& loadedObjects);

} // namespace nf
