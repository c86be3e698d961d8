// The settings' part of the set-up after the splashes. The fill gives every setting that reads as absent its
// default, one field and one map key at a time, and never touches a field that reads well: older saves keep
// what they hold, and fields this version does not know are carried along untouched.
#include "progress/initialize_menu.h"

#include "frame/game.h"
#include "progress/level_catalogue.h"
#include "progress/saved_records.h"

#include <cstdio>
#include <initializer_list>
#include <string>
#include <utility>

namespace nf {

namespace {

enum class Kind { Flag, Number, WholeText, Map };

bool readsAs(const DataValue& value, Kind kind) {
    switch (kind) {
    case Kind::Flag:
        return readFlag(value).has_value();
    case Kind::Number:
        return readNumber(value).has_value();
    case Kind::WholeText:
        return readWholeNumber(value).has_value();
    case Kind::Map:
        return value.isTable();
    }
    return false;
}

class Fill {
public:
    explicit Fill(Game& game) : game_(game) {}

    // True when the field was filled.
    bool field(std::string_view name, Kind kind, DataValue value) {
        const DataValue& stored = std::as_const(game_.settings)[name];
        if (readsAs(stored, kind)) {
            return false;
        }
        if (!stored.isNil()) {
            game_.log("settings: " + std::string(name) +
                      " holds a value of another kind; set to its default");
        }
        game_.settings.set(name, std::move(value));
        return true;
    }
    // Every listed key of a map that reads as absent gets 1.
    void mapKeys(std::string_view name, std::initializer_list<const char*> keys) {
        field(name, Kind::Map, DataValue::table());
        DataValue& map = game_.settings[name];
        for (const char* key : keys) {
            if (!readNumber(std::as_const(map)[key])) {
                map.set(key, 1);
            }
        }
    }

private:
    Game& game_;
};

void seedTotals(Game& game, Fill& fill) {
    int stars = 0;
    int levels = 0;
    std::int64_t score = 0;
    // The four older episodes; the Halloween one is counted by its own wins only.
    for (const EpisodeInfo& episode : episodes().first(4)) {
        const DataValue& group = game.progress.*episode.group;
        const ScoreAndStars totals = calculateTotalScoreAndStars(game, group);
        stars += totals.stars;
        score += totals.score;
        levels += calculateTotalLevelsCompleted(game, group);
    }
    fill.field("cumulativeStars", Kind::Number, stars);
    fill.field("totalLevelsCompleted", Kind::Number, levels);
    fill.field("cumulativeScore", Kind::WholeText, std::to_string(score));
}

// A world whose last level was won counts as completed; three of them also open their episode
// to its end, as older editions did.
void deriveWorldFlags(Game& game) {
    SettingsRecord settings(game.settings);
    for (int world = 1; world <= 14; ++world) {
        const char* flag = worldCompletionFlag(world);
        if (settings.flag(flag)) {
            continue;
        }
        const DataValue& pack = game.progress.levelOrder["pack" + std::to_string(world)];
        const std::string* last = pack.at(pack.listSize()).string();
        if (!last || !highscoreEntry(game.highscores, *last).completed()) {
            continue;
        }
        settings.setFlag(flag);
        if (world == 3) {
            settings.setNumber("lastOpenLevel", 64);
        } else if (world == 5) {
            settings.setNumber("lastOpenLevelLP2", 43);
        } else if (world == 8) {
            settings.setNumber("lastOpenLevelLP3", 46);
        }
    }
}

// The end of a won level saves the win before the level it opens; a kill between the two saves
// leaves the next level closed. So the open level is brought up to one past the highest level
// won, as the win itself would have set it, and never lowered.
void catchUpHalloweenOpenLevel(Game& game) {
    const EpisodeInfo& halloween = *episodeOfWorld(12);
    int highestWon = 0;
    for (int n = 1; !halloweenLevelName(game, n).empty(); ++n) {
        if (highscoreEntry(game.highscores, halloweenLevelName(game, n)).completed()) {
            highestWon = n;
        }
    }
    SettingsRecord settings(game.settings);
    if (highestWon > 0 && settings.whole(halloween.openLevelField).value_or(1) <= highestWon) {
        settings.setNumber(halloween.openLevelField, highestWon + 1);
    }
}

void deriveAllGoldFlags(Game& game) {
    SettingsRecord settings(game.settings);
    for (const EpisodeInfo& episode : episodes()) {
        if (settings.flag(episode.allGoldFlag)) {
            continue;
        }
        const ScoreAndStars totals = calculateTotalScoreAndStars(game, game.progress.*episode.group);
        if (totals.maxStars > 0 && totals.stars >= totals.maxStars) {
            settings.setFlag(episode.allGoldFlag);
        }
    }
}

// Slot states of a save older than the slots: found when the content has an entry, starred
// when that entry is completed.
void rebuildGoldenEggSlots(Game& game, Fill& fill) {
    if (!fill.field("openGoldenEggLevels", Kind::Map, DataValue::table())) {
        return;
    }
    SettingsRecord settings(game.settings);
    const DataTable* mapping = game.progress.goldenEggLevelMapping.asTable();
    for (const auto& [slot, content] : mapping->named()) {
        const HighscoreEntryView entry = highscoreEntry(game.highscores, content.stringOr(""));
        if (entry.exists()) {
            settings.setGoldenEggSlot(slot, entry.completed() ? 2 : 1);
        }
    }
}

// One reading of a slot everywhere: an odd value is written back as the found state it reads as.
// An all-gold flag without its slot (derived above, or by an edition that derived it without the
// slot) gets the slot as found, as the win that earns the flag grants it.
void settleGoldenEggSlots(Game& game) {
    SettingsRecord settings(game.settings);
    if (const DataValue* slots = settings.map("openGoldenEggLevels")) {
        std::vector<std::pair<std::string, int>> odd;
        for (const auto& [slot, value] : slots->asTable()->named()) {
            const std::optional<int> state = settings.goldenEggSlot(slot);
            if (!value.isNil() && state && value != DataValue(*state)) {
                odd.emplace_back(slot, *state);
            }
        }
        for (const auto& [slot, state] : odd) {
            settings.setGoldenEggSlot(slot, state);
        }
    }
    for (const EpisodeInfo& episode : episodes()) {
        if (settings.flag(episode.allGoldFlag) && !settings.goldenEggSlot(episode.goldenEggSlot)) {
            settings.setGoldenEggSlot(episode.goldenEggSlot, 0);
        }
    }
}

void countGameStart(Game& game) {
    SettingsRecord settings(game.settings);
    const std::optional<double> starts = settings.number("gameStarts");
    if (!starts) {
        settings.setNumber("gameStarts", 1);
        return;
    }
    const std::optional<double> playtime = settings.number("playtime");
    if (playtime && *starts > 0) {
        char text[64];
        std::snprintf(text, sizeof text, "%.0f", *playtime / *starts);
        game.settings.set("averagePlaytime", std::string(text));
    }
    settings.addToCount("gameStarts", 1);
}

} // namespace

void fillAndMigrateSettings(Game& game) {
    buildLevelCatalogue(game.progress);
    Fill fill(game);
    fill.field("audioEnabled", Kind::Flag, true);
    fill.field("appleShot", Kind::Flag, false);
    fill.field("bullsEye", Kind::Flag, false);
    seedTotals(game, fill);
    fill.field("gameRestarted", Kind::Number, 0);
    fill.field("birdsShooted", Kind::Number, 0);
    for (const char* open :
         {"lastOpenLevel", "lastOpenLevelLP2", "lastOpenLevelLP3", "lastOpenLevelLP4", "lastOpenLevelLPH"}) {
        fill.field(open, Kind::Number, 1);
    }
    deriveWorldFlags(game);
    catchUpHalloweenOpenLevel(game);
    deriveAllGoldFlags(game);
    fill.mapKeys("currentLevelSelectionPages", {"basic", "extra", "pack3", "pack4", "goldeneggs", "packH"});
    fill.mapKeys("wardensAvailable", {"basic", "extra", "pack3", "pack4", "packH"});
    fill.field("wardensUsedIn", Kind::Map, DataValue::table());
    rebuildGoldenEggSlots(game, fill);
    settleGoldenEggSlots(game);
    fill.field("selectedEpisode", Kind::Number, 1);
    fill.field("tutorials", Kind::Map, DataValue::table());
    countGameStart(game);
}

} // namespace nf
