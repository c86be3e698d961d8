// Typed reads and writes of the saved records.
#include "progress/saved_records.h"

#include <charconv>
#include <cmath>
#include <string>
#include <utility>

namespace nf {

namespace {

// Strips only blanks and tabs; a line break stays and makes the text unreadable as a number.
std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) {
        text.remove_suffix(1);
    }
    return text;
}

// std::from_chars ignores the locale but accepts neither leading blanks nor a plus sign, so both
// are removed first. " +12.5 " gives 12.5.
std::optional<double> parseNumber(std::string_view text) {
    text = trimmed(text);
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
    }
    double value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be used up, so "12abc" is refused. The finite check is needed because
    // from_chars also reads "inf" and "nan".
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

// Doubles at or beyond 2^63 do not fit; the bound itself is exact in a double.
constexpr double kInt64Bound = 9223372036854775808.0;

} // namespace

std::optional<std::int64_t> wholeNumberOf(double value) {
    // Converting a double outside the 64-bit range is undefined, so it is refused before the cast.
    // The lower bound is allowed because -2^63 itself fits.
    if (!std::isfinite(value) || value >= kInt64Bound || value < -kInt64Bound) {
        return std::nullopt;
    }
    // The cast cuts toward zero: 2.7 gives 2 and -2.7 gives -2.
    return static_cast<std::int64_t>(value);
}

std::optional<double> readNumber(const DataValue& value) {
    // A stored number is passed on as it is, even when not finite; only text is checked for that.
    if (value.isNumber()) {
        return value.number();
    }
    if (const std::string* text = value.string()) {
        return parseNumber(*text);
    }
    return std::nullopt;
}

std::optional<std::int64_t> readWholeNumber(const DataValue& value) {
    if (value.isNumber()) {
        return wholeNumberOf(*value.number());
    }
    const std::string* text = value.string();
    if (!text) {
        return std::nullopt;
    }
    // Digits alone are read exactly, beyond the 53 bits a double keeps.
    std::string_view digits = trimmed(*text);
    if (!digits.empty() && digits.front() == '+') {
        digits.remove_prefix(1);
    }
    std::int64_t whole = 0;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), whole);
    // "9007199254740993" is returned exactly here, where a double would turn it into ...992. Text
    // such as "12.9" stops at the point, falls through to the double reading and gives 12.
    if (!digits.empty() && ec == std::errc() && end == digits.data() + digits.size()) {
        return whole;
    }
    if (std::optional<double> number = parseNumber(*text)) {
        return wholeNumberOf(*number);
    }
    return std::nullopt;
}

std::optional<bool> readFlag(const DataValue& value) {
    return value.boolean();
}

bool SettingsView::flag(std::string_view name) const {
    return readFlag(field(name)).value_or(false);
}

std::optional<double> SettingsView::number(std::string_view name) const {
    return readNumber(field(name));
}

std::optional<std::int64_t> SettingsView::whole(std::string_view name) const {
    return readWholeNumber(field(name));
}

const DataValue* SettingsView::map(std::string_view name) const {
    const DataValue& value = field(name);
    // The pointer leads into the record itself, so don't rely on it after a write that may replace
    // the field.
    return value.isTable() ? &value : nullptr;
}

std::optional<std::int64_t> SettingsView::mapCount(std::string_view mapName, std::string_view key) const {
    const DataValue* m = map(mapName);
    return m ? readWholeNumber((*m)[key]) : std::nullopt;
}

std::optional<int> SettingsView::goldenEggSlot(std::string_view slot) const {
    const DataValue* slots = map("openGoldenEggLevels");
    // has() separates a slot that was not found from one that was found but holds an unexpected
    // value.
    if (!slots || !slots->has(slot)) {
        return std::nullopt;
    }
    // Started and starred are 1 and 2; any other value an older edition stored means found.
    const std::optional<double> state = readNumber((*slots)[slot]);
    // The text "2" reads as 2, while 1.5 or unreadable text reads as 0.
    return state && (*state == 1 || *state == 2) ? static_cast<int>(*state) : 0;
}

void SettingsRecord::setWholeText(std::string_view name, std::int64_t value) {
    writable_->set(name, std::to_string(value));
}

std::int64_t SettingsRecord::addToCount(std::string_view name, std::int64_t delta) {
    const std::int64_t count = this->count(name) + delta;
    // The count is stored as a number even if it was text before, so it stays exact up to 2^53.
    writable_->set(name, static_cast<double>(count));
    return count;
}

DataValue& SettingsRecord::editMap(std::string_view name) {
    DataValue& value = (*writable_)[name];
    // A value of another kind is dropped for an empty table. The returned reference writes
    // straight into the record.
    if (!value.isTable()) {
        value = DataValue::table();
    }
    return value;
}

std::int64_t SettingsRecord::addToMapCount(std::string_view mapName, std::string_view key,
                                           std::int64_t delta) {
    // A missing map, a missing key and an unreadable count all start from 0; editMap then creates
    // the map if needed.
    const std::int64_t count = mapCount(mapName, key).value_or(0) + delta;
    editMap(mapName).set(key, static_cast<double>(count));
    return count;
}

void SettingsRecord::setGoldenEggSlot(std::string_view slot, int state) {
    editMap("openGoldenEggLevels").set(slot, state);
}

std::optional<double> HighscoreEntryView::score() const {
    const std::optional<double> stored = number("score");
    // Rounds down, so 1234.9 reads as 1234 and a stored 0.5 counts as no score.
    return stored ? std::optional<double>(std::floor(*stored)) : std::nullopt;
}

bool wholeStoredScores(DataValue& highscores) {
    DataTable* entries = highscores.asTable();
    if (!entries) {
        return false;
    }
    bool changed = false;
    for (const auto& [level, entry] : entries->named()) {
        const std::optional<double> stored = readNumber(entry["score"]);
        // Only a score with a fraction is rewritten, so a second call changes nothing. The text
        // "1234.5" becomes the number 1234, while the text "1234" stays text.
        if (stored && std::isfinite(*stored) && std::floor(*stored) != *stored) {
            // The level is already a key, so writing inside its entry adds nothing to the table
            // being walked.
            highscores[level].set("score", std::floor(*stored));
            changed = true;
        }
    }
    return changed;
}

DataValue& ensureHighscoreEntry(DataValue& highscores, std::string_view level) {
    DataValue& entry = highscores[level];
    if (!entry.isTable()) {
        entry = DataValue::table();
    }
    // The const read avoids adding a nil "score" field. A score kept as readable text is left as
    // it is.
    if (!readNumber(std::as_const(entry)["score"])) {
        entry.set("score", 0);
    }
    return entry;
}

} // namespace nf
