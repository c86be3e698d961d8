// Play time, the achievement queue and the leaderboard totals.
#include "progress/progress.h"

#include "frame/game.h"
#include "frame/number_format.h"

#include <cmath>
#include <cstdio>

namespace nf {

void calculatePlaytime(Game& game) {
    const double counter = game.frame.playtimeCounter.value_or(0);
    const DataValue& saved = game.settings["playtime"];
    if (saved.isNil()) {
        game.settings.set("playtime", counter);
    } else {
        // The total is kept as text once it has been banked twice, as older saves have it.
        double total = saved.isNumber() ? *saved.number() : std::atof(saved.stringOr("0").c_str());
        char text[64];
        std::snprintf(text, sizeof text, "%.0f", total + counter);
        game.settings.set("playtime", std::string(text));
    }
    game.frame.playtimeCounter = 0.0;
}

void addToAchievementUnlockQueue(Game& game, std::string_view name, bool front) {
    const DataValue& map = game.data.achievements;
    const std::string* id = map[name].string();
    if (!map.isTable() || !id) {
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

ScoreAndStars calculateTotalScoreAndStars(const Game& game, const DataValue& group) {
    ScoreAndStars totals;
    for (std::size_t i = 1; i <= group.listSize(); ++i) {
        const DataValue& levels = group.at(i);
        for (std::size_t j = 1; j <= levels.listSize(); ++j) {
            const std::string* level = levels.at(j).string();
            if (!level) {
                continue;
            }
            totals.maxStars += 3;
            const DataValue& entry = game.highscores[*level];
            if (!entry["completed"].boolOr(false)) {
                continue;
            }
            const double best = entry["score"].numberOr(0);
            totals.score += best;
            const DataValue& limits = game.data.starTable[*level];
            if (limits["goldScore"].isNumber() && best >= *limits["goldScore"].number()) {
                totals.stars += 3;
            } else if (limits["silverScore"].isNumber() && best >= *limits["silverScore"].number()) {
                totals.stars += 2;
            } else if (best > 0) {
                totals.stars += 1;
            }
        }
    }
    return totals;
}

namespace {

void postTotal(Game& game, const std::string& key, double score) {
    const std::string* id = game.data.leaderboards[key].string();
    if (!id) {
        game.log("Leaderboard id for level " + key + " not found!");
        return;
    }
    game.log("Posting highscore for level " + key + " (score = " + formatLogNumber(score) +
             " leaderboard = " + *id + ")");
    game.services.gameService->postScore(*id, score, false);
}

} // namespace

void postTotalHighScores(Game& game) {
    if (!game.config.postHighscores || !game.data.leaderboards.isTable()) {
        return;
    }
    const DataValue& halloween = game.progress.levelOrder_packHalloween;
    ScoreAndStars all = calculateTotalScoreAndStars(game, halloween);
    if (all.score > 0) {
        postTotal(game, "totalScore", all.score);
    }
    for (std::size_t world = 1; world <= halloween.listSize(); ++world) {
        DataValue single = DataValue::table();
        single.push(halloween.at(world));
        ScoreAndStars totals = calculateTotalScoreAndStars(game, single);
        if (totals.score > 0) {
            postTotal(game, "totalScoreHalloweenWorld" + std::to_string(world), totals.score);
        }
    }
}

} // namespace nf
