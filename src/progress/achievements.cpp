// The achievement queue, the catch-up pass and the notice.
#include "progress/achievements.h"

#include "frame/frame_loop.h"
#include "frame/game.h"
#include "menu/kit/dispatch.h"
#include "menu/kit/page.h"
#include "progress/golden_eggs.h"
#include "progress/level_catalogue.h"
#include "progress/progress.h"
#include "progress/saved_records.h"

#include <array>
#include <utility>

namespace nf {

namespace {

using FlagAchievement = std::pair<const char*, const char*>;

// Earned in play by a bird's contact; the catch-up pass queues them after world 1's.
constexpr std::array<FlagAchievement, 2> kContactAchievements{{
    {"appleShot", "Apple Shot"},
    {"bullsEye", "Bull's Eye"},
}};
// The one world whose completion the catch-up pass does not queue again.
constexpr int kWorldNotCaughtUp = 11;

constexpr CountAchievement kCounterAchievements[] = {
    {"woodBlocksDestroyed", 1000, "Woodpecker"},   {"iceBlocksDestroyed", 1000, "Icepicker"},
    {"rockBlocksDestroyed", 1000, "Stonecutter"},  {"pigsDestroyed", 300, "Pig Popper"},
    {"pumpkinsDestroyed", 500, "Pumpkin Smasher"},
};
constexpr CountAchievement kBlockTotalAchievements[] = {
    {"", 10000, "Block Smasher"},
    {"", 50000, "Smash Maniac"},
};

constexpr std::array<FlagAchievement, 6> kBirdKindAchievements{{
    {"BIRD_BLUE", "Split it!"},
    {"BIRD_YELLOW", "Speed is the Essence"},
    {"BIRD_GREY", "Boom Boom!"},
    {"BIRD_GREEN", "Mother of all Bombs"},
    {"BIRD_BOOMERANG", "Return to Sender"},
    {"BIRD_BIG_BROTHER", "Seeing Red"},
}};

// These go to the tail, so the order of the loop is the order in the queue: world 1, the two
// contact achievements, then the later worlds.
void queueFlagAchievements(Game& game, const SettingsView& settings) {
    for (int world = 1; world <= 14; ++world) {
        if (world != kWorldNotCaughtUp && settings.flag(worldCompletionFlag(world))) {
            addToAchievementUnlockQueue(game, worldAchievement(world));
        }
        if (world != 1) {
            continue;
        }
        for (const auto& [flag, name] : kContactAchievements) {
            if (settings.flag(flag)) {
                addToAchievementUnlockQueue(game, name);
            }
        }
    }
}

} // namespace

// The span points at a constant table that lives as long as the program, so callers may keep it.
std::span<const CountAchievement> counterAchievements() {
    return kCounterAchievements;
}

std::span<const CountAchievement> blockTotalAchievements() {
    return kBlockTotalAchievements;
}

std::int64_t blocksDestroyed(const SettingsView& settings) {
    return settings.count("woodBlocksDestroyed") + settings.count("iceBlocksDestroyed") +
           settings.count("rockBlocksDestroyed");
}

// The name is turned into the id that is reported, and a name without one is dropped silently.
// Callers may ask as often as they like while an entry waits, but nothing here remembers
// achievements that have already left the queue.
void addToAchievementUnlockQueue(Game& game, std::string_view name, bool front) {
    const std::string* id = game.data.achievements[name].string();
    if (!game.data.achievements.isTable() || !id) {
        return;
    }
    auto& queue = game.progress.achievementUnlockQueue;
    for (const auto& entry : queue) {
        // Compared by id, so two names that share an id give one entry. An entry already queued
        // keeps its place even when the head is asked for.
        if (entry.id == *id) {
            return;
        }
    }
    // The name is copied because the view may point at text that does not outlive this call.
    AchievementQueueEntry entry{*id, std::string(name)};
    if (front) {
        queue.push_front(std::move(entry));
    } else {
        queue.push_back(std::move(entry));
    }
}

void queueEpisodeAchievements(Game& game) {
    for (const EpisodeInfo& episode : episodes()) {
        const ScoreAndStars totals = calculateTotalScoreAndStars(game, game.progress.*episode.group);
        // An episode without stars to win would otherwise pass as complete with 0 of 0.
        if (totals.maxStars > 0 && totals.stars >= totals.maxStars) {
            addToAchievementUnlockQueue(game, episode.totalDestruction);
        }
        // Independent of the stars: an episode can earn this one, the other, both or neither in
        // the same pass.
        if (totals.score >= episode.scoreThreshold) {
            addToAchievementUnlockQueue(game, episode.scoreAddict);
        }
    }
}

// Safe to repeat in the sense that it only reads the counters and leaves duplicates to the queue.
// The tests use "at least" where play often tests for the exact count, so an achievement missed at
// its moment is still picked up here.
void checkForAchievements(Game& game) {
    calculatePlaytime(game);
    const SettingsView settings(game.settings);
    queueFlagAchievements(game, settings);
    queueEpisodeAchievements(game);
    if (const DataValue* tutorials = settings.map("tutorials")) {
        for (const auto& [kind, name] : kBirdKindAchievements) {
            // Having the bird's key in the map is enough; the value stored under it is not looked
            // at.
            if (tutorials->has(kind)) {
                addToAchievementUnlockQueue(game, name);
            }
        }
    }

    // Each of these goes to the head, so the last one queued here is reported first.
    if (settings.count("backwardsBirdCount") >= 10) {
        addToAchievementUnlockQueue(game, "Backward Compatibility", true);
    }
    for (const CountAchievement& row : kBlockTotalAchievements) {
        // With 60000 blocks both rows pass, and since each goes to the head, Smash Maniac ends up
        // in front of Block Smasher.
        if (blocksDestroyed(settings) >= row.count) {
            addToAchievementUnlockQueue(game, row.name, true);
        }
    }
    for (const CountAchievement& row : kCounterAchievements) {
        if (settings.count(row.counter) >= row.count) {
            addToAchievementUnlockQueue(game, row.name, true);
        }
    }

    // The two egg achievements go to the tail, behind everything queued above, and do not disturb
    // the order at the head.
    if (calculateOpenGoldenEggLevels(game) >= 10) {
        addToAchievementUnlockQueue(game, "Egg Hunter");
    }
    if (calculateStarsFromGoldenEggLevels(game) >= 10) {
        addToAchievementUnlockQueue(game, "Egg Cracker");
    }

    const std::int64_t stars = settings.count("cumulativeStars");
    // With 1600 stars both tests pass and Star Gatherer lands ahead of Star Collector; the test
    // for 1000 launches then puts Bird Slinger ahead of both.
    if (stars >= 750) {
        addToAchievementUnlockQueue(game, "Star Collector", true);
    }
    if (stars >= 1500) {
        addToAchievementUnlockQueue(game, "Star Gatherer", true);
    }
    if (settings.count("birdsShooted") >= 1000) {
        addToAchievementUnlockQueue(game, "Bird Slinger", true);
    }
}

void showAchievementPopUp(Game& game) {
    if (!game.progress.gameCenterEnabled) {
        return;
    }
    const DataValue& list = game.services.gameService->status()["achievements"];
    const std::string* id = list["show"].string();
    // The service names one id under "show", and the notice opens only if the same list also holds
    // a table for that id.
    if (!id || !list[*id].isTable()) {
        return;
    }
    MenuPage* notice = &game.menu.achievementPopUpPage;
    // The page is prepared before it becomes the active popup, and its timer and box position are
    // set after both, so they are the last values written.
    prepareMenuPage(game, notice);
    setActivePopupPage(game, notice);
    notice->animationTimer = 2.7;
    // The notice slides in from the bottom edge.
    if (auto box = getItemByName(notice->items, "achievementBox")) {
        box->item->y = game.services.host->screenHeight();
    }
}

} // namespace nf
