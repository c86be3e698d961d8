// Golden-egg slots and their rewards.
#include "progress/golden_eggs.h"

#include "frame/device_models.h"
#include "frame/frame_loop.h"
#include "frame/game.h"
#include "frame/pause.h"
#include "progress/achievements.h"
#include "progress/saved_records.h"

namespace nf {

namespace {

// A slot's state is 0 when found, 1 once opened and 2 when starred. Slots in states 0, 1 and 2
// count as three open and one starred; an entry for which no state can be read counts as neither.
int countSlots(const Game& game, bool starredOnly) {
    const SettingsView settings(game.settings);
    const DataValue* slots = settings.map("openGoldenEggLevels");
    if (!slots) {
        return 0;
    }
    int count = 0;
    for (const auto& [slot, value] : slots->asTable()->named()) {
        const std::optional<int> state = settings.goldenEggSlot(slot);
        if (state && (!starredOnly || *state == 2)) {
            ++count;
        }
    }
    return count;
}

DataValue discoveryEntry(bool completed) {
    DataValue entry = DataValue::table();
    entry.set("completed", completed);
    entry.set("birds", 0);
    entry.set("score", 0);
    entry.set("lowScore", 0);
    return entry;
}

// An egg's state lives in the settings and its result in the highscores, so both are written
// together to keep them in agreement after a restart.
void saveBothRecords(Game& game) {
    saveTblFileWrapper(game, "highscores.tbl", "highscores", true);
    saveTblFileWrapper(game, "settings.tbl", "settings", true);
}

// A star keeps the content's other results (an old save may hold a level's score there).
void markContentCompleted(Game& game, const std::string& content) {
    if (highscoreEntry(game.highscores, content).exists()) {
        game.highscores[content].set("completed", true);
    } else {
        game.highscores.set(content, discoveryEntry(true));
    }
}

} // namespace

// Gives an empty string for a slot without a mapping; callers test for that before they touch the
// highscores.
std::string goldenEggContent(const Game& game, std::string_view slot) {
    return game.progress.goldenEggLevelMapping[slot].stringOr("");
}

void goldenEggAchieved(Game& game, std::string_view slot, bool pumpkin) {
    SettingsRecord settings(game.settings);
    // This tests whether a state exists, not its value, so 0 also counts as found. A second find
    // changes nothing, shows no popup and cannot take a star back to 0.
    if (settings.goldenEggSlot(slot)) {
        return;
    }
    settings.setGoldenEggSlot(slot, 0);
    // A result the content already has is kept: finding the egg never wipes it.
    const std::string content = goldenEggContent(game, slot);
    if (!content.empty() && !highscoreEntry(game.highscores, content).exists()) {
        game.highscores.set(content, discoveryEntry(false));
    }
    saveBothRecords(game);

    game.frame.additionalPopupPageDelay = true;
    MenuPage& popup = game.menu.goldenEggAchievedPage;
    if (auto egg = getItemByName(popup.items, "egg")) {
        egg->item->sprite = pumpkin ? "GOLDEN_PUMPKIN" : "GOLDEN_EGG_5";
    }
    setActivePopupPage(game, &popup);
    // The new slot is already stored, so the count includes it. Exactly 10 means that only the
    // tenth egg queues this.
    if (calculateOpenGoldenEggLevels(game) == 10) {
        addToAchievementUnlockQueue(game, "Egg Hunter");
    }
    if (deviceModelOf(game).switchableResolution) {
        game.services.host->requestResolution("HALF");
        game.log("change resolution to half");
    }
}

std::optional<GoldenEggStarAward> goldenEggStarAchieved(Game& game, std::string_view slot) {
    const std::string content = goldenEggContent(game, slot);
    // Checked before anything is written, so a slot without content leaves the settings and the
    // highscores as they were.
    if (content.empty()) {
        game.log("golden egg: no content for slot " + std::string(slot) + "; no star awarded");
        return std::nullopt;
    }
    SettingsRecord settings(game.settings);
    GoldenEggStarAward award;
    // Read before the state is overwritten below. A slot with no state compares unequal to 2, so a
    // star can be won on an egg that was never recorded as found.
    award.alreadyCollected = settings.goldenEggSlot(slot) == 2;
    if (!award.alreadyCollected) {
        game.services.audio->play("star_collect", 1, false, std::nullopt);
    }
    // A repeated win writes the same state again and still saves and logs its event; only the
    // sound is kept for the first time.
    settings.setGoldenEggSlot(slot, 2);
    markContentCompleted(game, content);
    saveBothRecords(game);
    if (calculateStarsFromGoldenEggLevels(game) == 10) {
        addToAchievementUnlockQueue(game, "Egg Cracker");
    }
    game.services.analytics->logEvent("Golden egg level completed", "Level", content);
    return award;
}

void goldenEggLevelStarted(Game& game, int slotNumber) {
    SettingsRecord settings(game.settings);
    const std::string slot = "Level" + std::to_string(slotNumber);
    // Only a found slot moves on to 1. A missing state is not equal to 0, so starting a level does
    // not open its slot, and a star at 2 is kept.
    if (settings.goldenEggSlot(slot) == 0) {
        settings.setGoldenEggSlot(slot, 1);
    }
}

bool goldenEggPictureStarRecorded(Game& game, std::string_view slot) {
    SettingsRecord settings(game.settings);
    // Needs the slot to be in state 1, which the step to 2 ends, so the sound and the true result
    // come once per slot. Unlike goldenEggStarAchieved, a slot without content still gets its
    // star.
    if (settings.goldenEggSlot(slot) != 1) {
        return false;
    }
    settings.setGoldenEggSlot(slot, 2);
    const std::string content = goldenEggContent(game, slot);
    if (!content.empty()) {
        markContentCompleted(game, content);
    }
    saveBothRecords(game);
    game.services.audio->play("star_collect", 1, false, std::nullopt);
    return true;
}

void goldenEggBonusScreenEntered(Game& game, std::string_view slot) {
    SettingsRecord settings(game.settings);
    const std::optional<int> state = settings.goldenEggSlot(slot);
    // A slot already opened or starred is left alone; a missing one and a found one both go on to
    // 1.
    if (state && *state != 0) {
        return;
    }
    settings.setGoldenEggSlot(slot, 1);
    // Only a slot that had no state raises the count. With nine open, entering a tenth queues the
    // achievement; moving one of ten from 0 to 1 leaves the count at 10 and queues nothing.
    if (!state && calculateOpenGoldenEggLevels(game) == 10) {
        addToAchievementUnlockQueue(game, "Egg Hunter");
    }
}

int calculateOpenGoldenEggLevels(const Game& game) {
    return countSlots(game, false);
}

int calculateStarsFromGoldenEggLevels(const Game& game) {
    return countSlots(game, true);
}

} // namespace nf
