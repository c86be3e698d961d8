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

constexpr std::array<FlagAchievement, 15> kFlagAchievements{{
    {"theme1Completed", "Herr Helmet"},
    {"appleShot", "Apple Shot"},
    {"bullsEye", "Bull's Eye"},
    {"theme2Completed", "Mr Moustache"},
    {"gameCompleted", "Defeat of The King"},
    {"theme4Completed", "The Imposter"},
    {"theme5Completed", "The Mysterious Escape"},
    {"theme6Completed", "Hovering Helmet"},
    {"theme7Completed", "Mounting Moustache"},
    {"theme8Completed", "Green Baron"},
    {"theme9Completed", "Hardhat Hidalgo"},
    {"theme10Completed", "Mason Moustache"},
    {"theme12Completed", "Pork O'Lantern"},
    {"theme13Completed", "Ominous Oinker"},
    {"theme14Completed", "Haunted Ham"},
}};

constexpr std::array<FlagAchievement, 6> kBirdKindAchievements{{
    {"BIRD_BLUE", "Split it!"},
    {"BIRD_YELLOW", "Speed is the Essence"},
    {"BIRD_GREY", "Boom Boom!"},
    {"BIRD_GREEN", "Mother of all Bombs"},
    {"BIRD_BOOMERANG", "Return to Sender"},
    {"BIRD_BIG_BROTHER", "Seeing Red"},
}};

} // namespace

void addToAchievementUnlockQueue(Game& game, std::string_view name, bool front) {
    const std::string* id = game.data.achievements[name].string();
    if (!game.data.achievements.isTable() || !id) {
        return;
    }
    auto& queue = game.progress.achievementUnlockQueue;
    for (const auto& entry : queue) {
        if (entry.id == *id) {
            return;
        }
    }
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
        if (totals.maxStars > 0 && totals.stars >= totals.maxStars) {
            addToAchievementUnlockQueue(game, episode.totalDestruction);
        }
        if (totals.score >= episode.scoreThreshold) {
            addToAchievementUnlockQueue(game, episode.scoreAddict);
        }
    }
}

void checkForAchievements(Game& game) {
    calculatePlaytime(game);
    const SettingsView settings(game.settings);
    const std::int64_t wood = settings.count("woodBlocksDestroyed");
    const std::int64_t ice = settings.count("iceBlocksDestroyed");
    const std::int64_t rock = settings.count("rockBlocksDestroyed");
    const std::int64_t blocks = wood + ice + rock;

    for (const auto& [flag, name] : kFlagAchievements) {
        if (settings.flag(flag)) {
            addToAchievementUnlockQueue(game, name);
        }
    }
    queueEpisodeAchievements(game);
    if (const DataValue* tutorials = settings.map("tutorials")) {
        for (const auto& [kind, name] : kBirdKindAchievements) {
            if (tutorials->has(kind)) {
                addToAchievementUnlockQueue(game, name);
            }
        }
    }

    // Each of these goes to the head, so the last one queued here is reported first.
    if (settings.count("backwardsBirdCount") >= 10) {
        addToAchievementUnlockQueue(game, "Backward Compatibility", true);
    }
    if (blocks >= 10000) {
        addToAchievementUnlockQueue(game, "Block Smasher", true);
    }
    if (blocks >= 50000) {
        addToAchievementUnlockQueue(game, "Smash Maniac", true);
    }
    if (wood >= 1000) {
        addToAchievementUnlockQueue(game, "Woodpecker", true);
    }
    if (ice >= 1000) {
        addToAchievementUnlockQueue(game, "Icepicker", true);
    }
    if (rock >= 1000) {
        addToAchievementUnlockQueue(game, "Stonecutter", true);
    }
    if (settings.count("pigsDestroyed") >= 300) {
        addToAchievementUnlockQueue(game, "Pig Popper", true);
    }
    if (settings.count("pumpkinsDestroyed") >= 500) {
        addToAchievementUnlockQueue(game, "Pumpkin Smasher", true);
    }

    if (calculateOpenGoldenEggLevels(game) >= 10) {
        addToAchievementUnlockQueue(game, "Egg Hunter");
    }
    if (calculateStarsFromGoldenEggLevels(game) >= 10) {
        addToAchievementUnlockQueue(game, "Egg Cracker");
    }

    const std::int64_t stars = settings.count("cumulativeStars");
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
    if (!id || !list[*id].isTable()) {
        return;
    }
    MenuPage* notice = &game.menu.achievementPopUpPage;
    prepareMenuPage(game, notice);
    setActivePopupPage(game, notice);
    notice->animationTimer = 2.7;
    // The notice slides in from the bottom edge.
    if (auto box = getItemByName(notice->items, "achievementBox")) {
        box->item->y = game.services.host->screenHeight();
    }
}

} // namespace nf
