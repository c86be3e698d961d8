// Data loader: the catalogues under data/scripts, read before the game logic starts.
#pragma once

#include "base/data_value.h"

#include <string>
#include <vector>

namespace nf {

struct GameData {
    DataValue blockTable = DataValue::table();
    DataValue particleTable = DataValue::table();
    DataValue starTable = DataValue::table();
    std::string deviceModel = "iphone";
    bool gameCenterSupported = false;
    DataValue assetLoadList = DataValue::table();
    // Absent (nil) when their files are missing.
    DataValue achievements;
    DataValue leaderboards;
    // One line per file that was missing or broken.
    std::vector<std::string> problems;
};

class DataLoader {
public:
    virtual ~DataLoader() = default;
    virtual GameData load() = 0;
};

} // namespace nf
