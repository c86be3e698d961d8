// The one game builder of the tests: a Game on the fakes of fakes.h, with the physics world
// handed the live level table as the program does. The physics world, the particle system and
// the input are inert unless a game stands the recording ones (or the real event input) in; the
// level, menu, contact, specialty and progress games of this folder are this builder with a few
// services swapped.
#pragma once

#include "base/data_file.h"
#include "frame/game.h"
#include "platform/common/event_input.h"
#include "platform/common/file_data_loader.h"
#include "support/fakes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace nf::testing {

struct TestServices {
    // The sprites and the scene log their draws here, in order.
    DrawLog drawn;
    FakeSprites sprites{drawn};
    FakeTexts texts;
    FakeFonts fonts;
    FakeAudio audio;
    AcceptingPhysics physics;
    FakeScene scene{drawn};
    InertParticleSystem particles;
    MemoryLevelStore levels;
    MemorySaveStore saves;
    FakeGameService gameService;
    FakeAdverts adverts;
    RecordingAnalytics analytics;
    InertDeviceHost host;
    FakeInput input;

    // Stand-ins a game may choose instead of the ones above.
    RecordingPhysics recordingPhysics;
    ParticleRecorder particleRecorder;
    EventInput events;
    std::vector<std::string> journal;
    JournalSaveStore journalSaves{journal};
    JournalGameService journalGameService{journal};

    Services table() {
        return Services{&sprites, &texts, &fonts,       &audio,   &physics,   &scene, &particles,
                        &levels,  &saves, &gameService, &adverts, &analytics, &host,  &input};
    }
};

// Stands other services in for some of the fakes before the Game is built; it may also set the
// fakes up (the screen size, say), since the Game reads some of them when it is made.
using ServiceSwap = std::function<void(Services&, TestServices&)>;

// Owns the fakes and a Game built on them.
struct TestGame {
    explicit TestGame(GameData data = {}, DataValue settings = DataValue::table(),
                      DataValue highscores = DataValue::table(), const ServiceSwap& swap = {})
        : fakes(std::make_unique<TestServices>()) {
        Services services = fakes->table();
        if (swap) {
            swap(services, *fakes);
        }
        game = std::make_unique<Game>(services, std::move(data), std::move(settings), std::move(highscores));
        game->services.physics->setWorldState(&game->play.objects);
    }
    TestGame(GameData data, const ServiceSwap& swap)
        : TestGame(std::move(data), DataValue::table(), DataValue::table(), swap) {}

    Game& g() { return *game; }
    WorldObject& object(const std::string& name) { return game->play.objects.world.at(name); }
    bool exists(const std::string& name) const { return game->play.objects.world.count(name) > 0; }

    const std::vector<std::string>& logLines() const { return fakes->host.logLines; }
    int logLinesWith(std::string_view part) const {
        return static_cast<int>(
            std::count_if(logLines().begin(), logLines().end(),
                          [&](const std::string& line) { return line.find(part) != std::string::npos; }));
    }
    bool logged(std::string_view part) const { return logLinesWith(part) > 0; }

    std::unique_ptr<TestServices> fakes;
    std::unique_ptr<Game> game;
};

// The top-level table of a data-file text; fails the test when it does not parse.
inline DataValue parseTable(std::string_view text) {
    Result<DataValue> parsed = readDataFile(text, "inline.tbl");
    if (!parsed) {
        ADD_FAILURE() << parsed.error;
        return DataValue::table();
    }
    return std::move(*parsed.value);
}

// The shipped catalogues, read once.
inline const GameData& shippedData() {
    static const GameData data = FileDataLoader(NF_SOURCE_DATA_DIR, {}).load();
    return data;
}

} // namespace nf::testing
