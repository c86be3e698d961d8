// The two saved records, `settings` and `highscores`, read and written through typed accessors
// over their value trees: fields this version does not know stay in the tree and are written back,
// and a field of an unexpected kind reads as absent until a rule writes it anew.
#pragma once

#include "base/data_value.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace nf {

// A number, or a text holding one: older saves keep some whole numbers as decimal text.
std::optional<double> readNumber(const DataValue& value);
// A whole number: a finite number (its fraction dropped) or a text holding one, exact to 64 bits.
std::optional<std::int64_t> readWholeNumber(const DataValue& value);
// A finite number without its fraction, when it fits in 64 bits.
std::optional<std::int64_t> wholeNumberOf(double value);
// Only a stored true or false.
std::optional<bool> readFlag(const DataValue& value);

class SettingsView {
public:
    explicit SettingsView(const DataValue& record) : record_(&record) {}

    const DataValue& field(std::string_view name) const { return (*record_)[name]; }
    // True only for a stored true.
    bool flag(std::string_view name) const;
    std::optional<double> number(std::string_view name) const;
    std::optional<std::int64_t> whole(std::string_view name) const;
    // A whole-number counter; absent (or unreadable) counts 0.
    std::int64_t count(std::string_view name) const { return whole(name).value_or(0); }
    // A map field; null when absent or no table.
    const DataValue* map(std::string_view name) const;
    std::optional<std::int64_t> mapCount(std::string_view mapName, std::string_view key) const;
    // State 0, 1 or 2 of a golden-egg slot of `openGoldenEggLevels`; absent when not found. A
    // present slot holding anything but 1 or 2 is found (0).
    std::optional<int> goldenEggSlot(std::string_view slot) const;

protected:
    const DataValue* record_;
};

class SettingsRecord : public SettingsView {
public:
    explicit SettingsRecord(DataValue& record) : SettingsView(record), writable_(&record) {}

    void setFlag(std::string_view name, bool value = true) { writable_->set(name, value); }
    void setNumber(std::string_view name, double value) { writable_->set(name, value); }
    // A whole number kept as decimal text ("%d" of older editions, without their 32-bit limit).
    void setWholeText(std::string_view name, std::int64_t value);
    // Adds to a counter (absent or unreadable as 0) and returns the new count.
    std::int64_t addToCount(std::string_view name, std::int64_t delta);
    // A map field to change; one that is absent or no table becomes an empty map first.
    DataValue& editMap(std::string_view name);
    // A list field to change, as editMap.
    DataValue& editList(std::string_view name) { return editMap(name); }
    std::int64_t addToMapCount(std::string_view mapName, std::string_view key, std::int64_t delta);
    void setGoldenEggSlot(std::string_view slot, int state);

private:
    DataValue* writable_;
};

// One level's entry of `highscores`, read-only. An entry is any table; another kind reads as none.
class HighscoreEntryView {
public:
    explicit HighscoreEntryView(const DataValue& entry) : entry_(&entry) {}

    bool exists() const { return entry_->isTable(); }
    // Whole points: an older save's fractional score reads as its whole part.
    std::optional<double> score() const;
    double scoreOrZero() const { return score().value_or(0); }
    bool completed() const { return readFlag((*entry_)["completed"]).value_or(false); }
    std::optional<double> number(std::string_view field) const { return readNumber((*entry_)[field]); }
    std::optional<std::int64_t> whole(std::string_view field) const {
        return readWholeNumber((*entry_)[field]);
    }

private:
    const DataValue* entry_;
};

inline HighscoreEntryView highscoreEntry(const DataValue& highscores, std::string_view level) {
    return HighscoreEntryView(highscores[level]);
}

// Every entry's fractional score written as its whole part; whether any changed.
bool wholeStoredScores(DataValue& highscores);

// The level's entry, made sure to hold a score: a missing or unreadable entry becomes {score 0};
// an entry without a readable score gets score 0 and keeps its other fields.
DataValue& ensureHighscoreEntry(DataValue& highscores, std::string_view level);

} // namespace nf
