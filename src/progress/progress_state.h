// State of progress kept for the run: the achievement queue, the level catalogue and the
// game service's availability.
#pragma once

#include "frame/data_value.h"

#include <deque>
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
    // The level catalogue; nil until it is built.
    DataValue levelOrder;
    DataValue levelOrder_allLevels;
    DataValue levelOrder_packHalloween;
};

} // namespace nf
