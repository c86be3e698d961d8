// Saved progress for the runs of the real program: the episode's levels in play order, the
// shipped star limits, and the two save files written into a user folder or read back from it.
#pragma once

#include "base/data_file.h"
#include "platform/temp_folder.h"
#include "progress/level_catalogue.h"

#include <filesystem>
#include <string>
#include <vector>

namespace nf::test {

// The names of the episode's 45 levels in play order.
inline std::vector<std::string> halloweenLevels() {
    ProgressState progress;
    buildLevelCatalogue(progress);
    std::vector<std::string> names;
    for (const char* pack : {"pack12", "pack13", "pack14"}) {
        const DataValue& list = progress.levelOrder[pack];
        for (std::size_t i = 1; i <= list.listSize(); ++i) {
            names.push_back(list.at(i).stringOr(""));
        }
    }
    return names;
}

// The top-level table of a data file; nil when it is missing or does not read.
inline DataValue readTableFile(const std::string& path) {
    Result<DataValue> read = readDataFile(readText(path), path);
    return read ? *read.value : DataValue();
}

inline const DataValue& shippedStarLimits() {
    static const DataValue table = readTableFile(std::string(NF_SOURCE_DATA_DIR) + "/scripts/starLimits.tbl");
    return table;
}

// The settings of the recorded wins: every bird kind met, so no tutorial picture holds play.
inline DataValue settingsWithEveryBirdMet() {
    return readTableFile(std::string(NF_TEST_FIXTURES) + "/wins/settings.tbl")["settings"];
}

// A won entry of the highscores at this score.
inline DataValue wonEntry(double score) {
    DataValue entry = DataValue::table();
    entry.set("score", score);
    entry.set("birds", 1);
    entry.set("lowScore", score);
    entry.set("completed", true);
    return entry;
}

// "settings.tbl" and "highscores.tbl" of these records, as the game writes them.
inline void writeSaves(const std::string& userDir, const DataValue& settings, const DataValue& highscores) {
    std::filesystem::create_directories(userDir);
    for (const auto& [name, record] :
         {std::pair{"settings", &settings}, std::pair{"highscores", &highscores}}) {
        DataValue top = DataValue::table();
        top.set(name, *record);
        Result<std::string> text = writeDataFile(top, saveFileOptions());
        writeText(userDir + "/" + name + ".tbl", text ? *text.value : "");
    }
}

} // namespace nf::test
