// A Game on the shipped star limits and id maps with the catalogue built, and a journal in which
// the saves, the score posts and the unlocks land in the order they happen.
#pragma once

#include "frame/game.h"
#include "progress/progress.h"
#include "support/test_game.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace nf::testing {

struct ProgressGame : TestGame {
    explicit ProgressGame(DataValue settings = DataValue::table(), DataValue highscores = DataValue::table(),
                          GameData data = shippedData())
        : TestGame(std::move(data), std::move(settings), std::move(highscores),
                   [](Services& s, TestServices& f) {
                       s.saves = &f.journalSaves;
                       s.gameService = &f.journalGameService;
                   }) {
        buildLevelCatalogue(game->progress);
    }

    std::vector<std::string> queueNames() const {
        std::vector<std::string> names;
        for (const auto& entry : game->progress.achievementUnlockQueue) {
            names.push_back(entry.desc);
        }
        return names;
    }
    // Every Halloween level completed with this score as its best, world 12 first.
    void setHalloweenBest(const std::function<double(const std::string& level)>& score) {
        for (int n = 1; n <= 45; ++n) {
            const std::string level = halloweenLevelName(*game, n);
            DataValue entry = DataValue::table();
            entry.set("score", score(level));
            entry.set("completed", true);
            game->highscores.set(level, entry);
        }
    }
    double goldOf(const std::string& level) const { return *starLimitsFor(*game, level)->goldScore; }

    std::vector<std::string>& journal = fakes->journal;
    JournalSaveStore& saves = fakes->journalSaves;
    JournalGameService& gameService = fakes->journalGameService;
    RecordingAnalytics& analytics = fakes->analytics;
};

// An id map that knows every name the game queues, so the rules that queue dropped names show.
inline DataValue everyAchievementName() {
    DataValue map = DataValue::table();
    int id = 100;
    for (const char* name :
         {"Egg Hunter", "Egg Cracker", "Star Collector", "Star Gatherer", "Backward Compatibility",
          "Split it!", "Seeing Red", "Episode 1 - Total Destruction", "Herr Helmet", "Apple Shot",
          "Bull's Eye", "Royal Ringleader"}) {
        map.set(name, std::to_string(id++));
    }
    for (const auto& [name, value] : shippedData().achievements.asTable()->named()) {
        map.set(name, value);
    }
    return map;
}

} // namespace nf::testing
