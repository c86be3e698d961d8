// A Game on the test fakes with the shipped star limits and id maps, the catalogue built, and a
// journal in which the saves, the score posts and the unlocks land in the order they happen.
#pragma once

#include "frame/game.h"
#include "platform/common/file_data_loader.h"
#include "progress/progress.h"
#include "support/test_game.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace nf::testing {

// The shipped catalogues, read once.
inline const GameData& shippedData() {
    // A local static is filled on the first call and shared by the whole test program. It is
    // const, and ProgressGame takes its data by value, so a test that edits game.data changes its
    // own copy.
    static const GameData data = FileDataLoader(NF_SOURCE_DATA_DIR, {}).load();
    return data;
}

class JournalSaveStore : public MemorySaveStore {
public:
    explicit JournalSaveStore(std::vector<std::string>& journal) : journal_(journal) {}
    bool save(std::string_view fileName, const DataValue& record, bool flag) override {
        // The line is written before the base class stores the record, so the journal shows the
        // order in which saves were asked for.
        journal_.push_back("save " + std::string(fileName));
        return MemorySaveStore::save(fileName, record, flag);
    }

private:
    // Refers to a journal owned elsewhere, shared with the game service so that saves and posts
    // interleave in one list. The journal has to outlive this store.
    std::vector<std::string>& journal_;
};

class JournalGameService : public FakeGameService {
public:
    explicit JournalGameService(std::vector<std::string>& journal) : journal_(journal) {}
    void postScore(std::string_view id, double score, bool flag) override {
        // Notes the id alone. The score is kept by the base class, whose posts list the tests read
        // as id and value.
        journal_.push_back("post " + std::string(id));
        FakeGameService::postScore(id, score, flag);
    }

private:
    std::vector<std::string>& journal_;
};

// Events with their parameters, "Level complete | Level=1-1 | Stars=3".
class RecordingAnalytics : public AnalyticsService {
public:
    // Both short forms end in the overload that takes a parameter list, so one place builds the
    // text and an event reads the same however it was sent.
    void logEvent(std::string_view name) override { logEvent(name, AnalyticsParams{}); }
    void logEvent(std::string_view name, std::string_view key, std::string_view value) override {
        logEvent(name, AnalyticsParams{{std::string(key), std::string(value)}});
    }
    void logEvent(std::string_view name, const AnalyticsParams& params) override {
        std::string line(name);
        for (const auto& [key, value] : params) {
            line += " | " + key + "=" + value;
        }
        events.push_back(line);
    }
    std::vector<std::string> events;
};

struct ProgressGame {
    explicit ProgressGame(DataValue settings = DataValue::table(), DataValue highscores = DataValue::table(),
                          GameData data = shippedData())
        : fakes(std::make_unique<TestServices>()), saves(journal), gameService(journal) {
        Services services = fakes->table();
        // Starts from the table of plain fakes and swaps in three recording services. The game is
        // given their addresses, so a ProgressGame must stay where it was constructed for as long
        // as its game is in use.
        services.saves = &saves;
        services.gameService = &gameService;
        services.analytics = &analytics;
        game = std::make_unique<Game>(services, std::move(data), std::move(settings), std::move(highscores));
        // The level names, pack numbers and Halloween groups come from this catalogue, so it has
        // to be built before a test or a helper such as setHalloweenBest asks for a level.
        buildLevelCatalogue(game->progress);
    }

    std::vector<std::string> queueNames() const {
        std::vector<std::string> names;
        for (const auto& entry : game->progress.achievementUnlockQueue) {
            names.push_back(entry.desc);
        }
        return names;
    }
    // Counts lines that contain the text anywhere, so a short part may match more than one kind of
    // message.
    int logLinesWith(std::string_view part) const {
        const auto& lines = fakes->host.logLines;
        return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const std::string& line) {
            return line.find(part) != std::string::npos;
        }));
    }
    // Every Halloween level completed with this score as its best, world 12 first.
    void setHalloweenBest(const std::function<double(const std::string& level)>& score) {
        // Replaces each entry as a whole; fields such as birds or lowScore from an earlier result
        // are lost.
        for (int n = 1; n <= 45; ++n) {
            const std::string level = halloweenLevelName(*game, n);
            DataValue entry = DataValue::table();
            entry.set("score", score(level));
            entry.set("completed", true);
            game->highscores.set(level, entry);
        }
    }
    // Dereferences the row and its gold limit without a check, so it may be called only for a
    // level that has both.
    double goldOf(const std::string& level) const { return *starLimitsFor(*game, level)->goldScore; }

    // The order of these members matters. The journal comes first because two services keep
    // references to it, and the game comes last so that it is destroyed before the services it
    // points to.
    std::vector<std::string> journal;
    std::unique_ptr<TestServices> fakes;
    JournalSaveStore saves;
    JournalGameService gameService;
    RecordingAnalytics analytics;
    std::unique_ptr<Game> game;
};

// An id map that knows every name the game queues, so the rules that queue dropped names show.
inline DataValue everyAchievementName() {
    DataValue map = DataValue::table();
    // These names get made-up ids from 100 upward. The shipped map is copied over them afterwards,
    // so a name found in both ends with its shipped id.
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
