// State of progress kept for the run: the achievement queue, the level catalogue with its episode
// groups and the golden-egg mapping, and the game service's availability.
#pragma once

#include "base/data_value.h"

#include <deque>
#include <set>
#include <string>

namespace nf {

struct AchievementQueueEntry {
    std::string id;
    std::string desc;
};

struct ProgressState {
    std::deque<AchievementQueueEntry> achievementUnlockQueue;
    // Follows the game service's enableGameCenter / disableGameCenter calls.
    bool gameCenterEnabled = false;

    // The level catalogue (`packs` and one list per pack key); nil until it is built.
    DataValue levelOrder;
    // Episode groups: lists of pack lists. The all-levels group also tells that the catalogue exists.
    DataValue levelOrder_packBasic;
    DataValue levelOrder_packOne;
    DataValue levelOrder_packThree;
    DataValue levelOrder_packFour;
    DataValue levelOrder_packHalloween;
    DataValue levelOrder_allLevels;
    // The plain list of the golden-egg pack.
    DataValue levelOrder_goldenEggs;
    // Golden-egg slot key ("Level18") to the level or bonus screen it holds.
    DataValue goldenEggLevelMapping;

    // The SkyWarden percentage of the last finished run, for the level-complete panel.
    int skyWardenScore = 0;
    // Levels whose missing star-limit row was already logged; the totals read them often, and
    // a read-only total still wants to say it once.
    mutable std::set<std::string> missingStarRowsLogged;
};

} // namespace nf
