// Result bookkeeping of a finished attempt, step by step in the order the level end relies on.
#include "progress/result_bookkeeping.h"

#include "base/number_format.h"
#include "frame/device_models.h"
#include "frame/game.h"
#include "frame/pause.h"
#include "progress/progress.h"

#include <utility>

namespace nf {

namespace {

// World 12 with level 5 in it gives "1-5": the label subtracts 11 from the stored world number and
// takes the level as it is.
std::string levelLabel(const LevelResult& r) {
    return std::to_string(r.worldNumber - 11) + "-" + std::to_string(r.levelNumberInTheme);
}

bool postsTotalsOnThisModel(const Game& game) {
    return deviceModelOf(game).storeBuild;
}

// A WardenUse names the world and the level within it.
bool isUseOf(const DataValue& use, const LevelResult& r) {
    // Both sides are compared through readNumber, so a use stored as text still matches. An absent
    // or unreadable field gives an empty optional, which equals no number, so such a use belongs
    // to no level.
    return readNumber(use["world"]) == r.worldNumber && readNumber(use["level"]) == r.levelNumberInTheme;
}

// Works on r.score, the strike's raw score, before recordLevelResult replaces the run's score by
// 0. `changed` is raised here but never cleared, so the caller can gather these edits and its own
// into one save.
void recordWardenRun(Game& game, const LevelResult& r, LevelOutcome& out, bool& changed) {
    SettingsRecord settings(game.settings);
    // Without a target the percentage says why in its own log line.
    const int percent = skyWardenPercentage(game, r.levelName, r.score);
    const std::optional<StarLimits> limits = starLimitsFor(game, r.levelName);
    if (limits && limits->wardenScore && *limits->wardenScore > 0) {
        game.log("skyWardenScore = " + formatLogNumber(r.score) + " / " +
                 formatLogNumber(*limits->wardenScore) + " = " + std::to_string(percent));
    }
    out.wardenRun = true;
    out.skyWardenScore = percent;
    game.progress.skyWardenScore = percent;

    const HighscoreEntryView before = highscoreEntry(game.highscores, r.levelName);
    // A strike on a level without a score spends the episode's use; a normal win gives it back.
    if (before.scoreOrZero() == 0 && !r.wardenCounter.empty()) {
        // The counter and the list move together: one use is taken off the count and one entry
        // naming this level is added. giveBackWardenUses later finds the entry by the same two
        // fields.
        settings.addToMapCount("wardensAvailable", r.wardenCounter, -1);
        DataValue use = DataValue::table();
        use.set("world", r.worldNumber);
        use.set("level", r.levelNumberInTheme);
        settings.editList("wardensUsedIn").push(std::move(use));
    }
    DataValue& entry = game.highscores[r.levelName];
    // Reads go through std::as_const because the writable indexer would add an absent field as
    // nil. A first strike of 4000 sets both the maximum and the minimum; a later one of 2500
    // lowers only the minimum.
    const std::optional<double> highest = readNumber(std::as_const(entry)["wardenScoreMax"]);
    if (!highest || *highest < r.score) {
        entry.set("wardenScoreMax", r.score);
        changed = true;
    }
    const std::optional<double> lowest = readNumber(std::as_const(entry)["wardenScoreMin"]);
    if (!lowest || *lowest > r.score) {
        entry.set("wardenScoreMin", r.score);
        changed = true;
    }
    const std::optional<double> best = readNumber(std::as_const(entry)["wardenScore"]);
    // Taken before the new percentage may overwrite it, so the outcome can show old and new side
    // by side. No stored best reports as 0, yet a first strike of 0 percent is still stored
    // because absence is tested separately.
    out.previousWardenScore = best.value_or(0);
    if (!best || *best < percent) {
        entry.set("wardenScore", percent);
        changed = true;
    }
}

// Runs for a win without a strike. All uses naming this level leave the list and their number goes
// back to the counter: two uses and a counter of 1 end as no uses and a counter of 3.
void giveBackWardenUses(Game& game, const LevelResult& r) {
    SettingsRecord settings(game.settings);
    const DataValue* uses = settings.map("wardensUsedIn");
    if (!uses) {
        return;
    }
    DataValue kept = DataValue::table();
    int returned = 0;
    // List positions start at 1, so the loop includes listSize() itself.
    for (std::size_t i = 1; i <= uses->listSize(); ++i) {
        if (isUseOf(uses->at(i), r)) {
            ++returned;
        } else {
            kept.push(uses->at(i));
        }
    }
    if (returned == 0) {
        return;
    }
    // Named fields of the list, should an older save hold any, stay with it.
    DataValue& list = settings.editList("wardensUsedIn");
    // `uses` points into the very list replaced here, so the entries to keep were copied out first
    // and `uses` is not read again.
    list.asTable()->list() = std::move(kept.asTable()->list());
    if (!r.wardenCounter.empty()) {
        settings.addToMapCount("wardensAvailable", r.wardenCounter, returned);
    }
}

// World completion, the episode's all-gold reward and its open level; never for a golden-egg level.
void worldAndEpisodeStep(Game& game, const LevelResult& r, LevelOutcome& out) {
    SettingsRecord settings(game.settings);
    const EpisodeInfo* episode = episodeOfWorld(r.worldNumber);
    if (r.levelNumberInTheme == r.levelsPerPage) {
        out.lastLevelOfWorld = true;
        const char* flag = worldCompletionFlag(r.worldNumber);
        // The stored flag makes this block run once per world. A world without a flag gives null
        // and skips the block.
        if (flag && !settings.flag(flag)) {
            out.firstWorldCompletion = true;
            settings.setFlag(flag);
            addToAchievementUnlockQueue(game, worldAchievement(r.worldNumber));
            if (episode && r.worldNumber == episode->lastWorld) {
                out.pageToOpen = episode->endPage;
                // Setting the all-gold flag here makes the second all-gold check below fail, so
                // the page to open stays the episode's end page and the all-gold page comes after
                // it.
                if (out.episodeAllGold && !settings.flag(episode->allGoldFlag)) {
                    settings.setFlag(episode->allGoldFlag);
                    goldenEggAchieved(game, episode->goldenEggSlot,
                                      std::string_view(episode->goldenEggSlot) == "Level19");
                    out.endPageLeadsToAllGold = true;
                }
            }
        }
    }
    // A world outside the known episodes can still be completed above, but has no all-gold reward
    // and no open level.
    if (!episode) {
        return;
    }
    // Reached with the flag unset when the last gold came on any run other than the first
    // completion of the episode's last world. The all-gold page then replaces "levelComplete"
    // directly.
    if (out.episodeAllGold && !settings.flag(episode->allGoldFlag)) {
        settings.setFlag(episode->allGoldFlag);
        goldenEggAchieved(game, episode->goldenEggSlot,
                          std::string_view(episode->goldenEggSlot) == "Level19");
        out.pageToOpen = episode->allGoldPage;
    }
    // An absent open level counts as 1. With level 7 open, winning level 7 opens 8, while
    // replaying level 3 changes nothing.
    if (settings.whole(episode->openLevelField).value_or(1) <= r.levelNumber) {
        settings.setNumber(episode->openLevelField, r.levelNumber + 1);
        // recordLevelResult adds the stars and totals to the settings before this step, so they
        // are already in memory when this save runs.
        saveTblFileWrapper(game, "settings.tbl", "settings", true);
        out.openLevelAdvanced = true;
    }
}

void sendCompletedEvent(Game& game, const LevelResult& r, int runStars) {
    // A golden-egg level keeps the world number of the level played before, so a world-level label
    // would name the wrong level; its slot's content is sent instead.
    if (r.inExtraWorld) {
        game.services.analytics->logEvent("Golden egg level completed", "Level",
                                          goldenEggContent(game, goldenEggSlotOf(r.levelNumberInTheme)));
        return;
    }
    const AnalyticsParams params{{"Level", levelLabel(r)},
                                 {"Stars", std::to_string(runStars)},
                                 {"Attempts", std::to_string(r.attempts)},
                                 {"Birds used", std::to_string(r.birdsShot)},
                                 {"Birds available", std::to_string(r.birdsCounter)}};
    game.services.analytics->logEvent("Level complete", params);
}

void sendFailedEvent(Game& game, const LevelResult& r) {
    if (r.inExtraWorld) {
        game.services.analytics->logEvent("Golden egg level failed", "Level",
                                          goldenEggContent(game, goldenEggSlotOf(r.levelNumberInTheme)));
        return;
    }
    const AnalyticsParams params{{"Level", levelLabel(r)},
                                 {"Attempts", std::to_string(r.attempts)},
                                 {"Birds used", std::to_string(r.birdsShot)},
                                 {"Birds available", std::to_string(r.birdsCounter)}};
    game.services.analytics->logEvent("Level failed", params);
}

// A loss leaves scores, SkyWarden uses and statistics alone, even after a strike, and saves
// nothing. The outcome reports what earlier runs reached.
LevelOutcome recordLostLevel(Game& game, const LevelResult& r) {
    LevelOutcome out;
    out.pageToOpen = "levelFailed";
    sendFailedEvent(game, r);
    out.bestScore = highscoreEntry(game.highscores, r.levelName).scoreOrZero();
    out.bestStars = starsForScore(starLimitsFor(game, r.levelName), out.bestScore);
    return out;
}

} // namespace

LevelResult levelResultFromMenu(const MenuState& menu) {
    LevelResult result;
    result.levelName = menu.levelName;
    result.worldNumber = menu.currentWorldNumber;
    result.levelNumberInTheme = menu.currentLevelNumberInTheme;
    result.levelNumber = menu.currentLevelNumber;
    result.inExtraWorld = menu.inExtraWorld;
    // Outside any episode the counter name stays empty, which makes the SkyWarden steps leave
    // `wardensAvailable` alone.
    if (const EpisodeInfo* episode = episodeOfWorld(menu.currentWorldNumber)) {
        result.wardenCounter = episode->wardenCounter;
    }
    return result;
}

// The order of steps matters: the SkyWarden step looks at the level before this run's score is
// stored, and the episode's gold check comes after it is stored.
LevelOutcome recordLevelResult(Game& game, const LevelResult& r) {
    ensureHighscoreEntry(game.highscores, r.levelName);
    if (!r.won) {
        return recordLostLevel(game, r);
    }

    LevelOutcome out;
    out.won = true;
    bool changed = false;
    double runScore = r.score;
    if (r.wardenBaitLaunched) {
        recordWardenRun(game, r, out, changed);
        // From here on a strike counts as a run that scored nothing: it never sets the best score.
        runScore = 0;
    } else {
        giveBackWardenUses(game, r);
    }
    out.runScore = runScore;

    {
        DataValue& entry = game.highscores[r.levelName];
        // An equal score is no new best, and neither is a strike, whose run score of 0 can't
        // exceed a stored 0.
        if (readNumber(std::as_const(entry)["score"]).value_or(0) < runScore) {
            entry.set("score", runScore);
            entry.set("birds", r.birdsShot);
            out.newBest = true;
            changed = true;
            setPostedStatus(game, r.levelName);
        }
    }

    SettingsRecord settings(game.settings);
    const std::optional<StarLimits> limits = starLimitsFor(game, r.levelName);
    if (r.inExtraWorld && reachesGold(limits, runScore)) {
        const std::string slot = goldenEggSlotOf(r.levelNumberInTheme);
        // Only a slot in state 1 moves to 2. State 2 is reported as collected before, and a slot
        // in state 0 or not found keeps its state although the outcome still reports the gold win.
        const std::optional<int> state = settings.goldenEggSlot(slot);
        out.goldenEggStar = true;
        out.goldenEggStarCollectedBefore = state == 2;
        if (state == 1) {
            settings.setGoldenEggSlot(slot, 2);
        }
    }

    {
        DataValue& entry = game.highscores[r.levelName];
        const std::optional<double> low = readNumber(std::as_const(entry)["lowScore"]);
        if (!low || *low > runScore) {
            entry.set("lowScore", runScore);
            changed = true;
        }
        // This write needs no `changed` of its own: an entry without a lowScore, as on a first
        // win, has raised it just above.
        entry.set("completed", true);
        out.bestScore = readNumber(std::as_const(entry)["score"]).value_or(0);
    }
    if (changed) {
        saveTblFileWrapper(game, "highscores.tbl", "highscores", true);
    }
    if (postsTotalsOnThisModel(game)) {
        postTotalHighScores(game);
    }

    // A strike's run score of 0 still rates 1 star here, so every win adds 1 to 3 to
    // cumulativeStars.
    out.runStars = starsForWonRun(limits, runScore);
    out.bestStars = starsForWonRun(limits, out.bestScore);
    const EpisodeInfo* episode = episodeOfWorld(r.worldNumber);
    // The test of `episode` must stand before the last operand, which goes through it to pick the
    // episode's group in the progress state. This run itself has to reach gold, so a weaker replay
    // does not report the episode again.
    out.episodeAllGold = !r.inExtraWorld && episode && reachesGold(limits, runScore) &&
                         groupStandsAtGold(game, game.progress.*episode->group);

    const std::int64_t stars = settings.addToCount("cumulativeStars", out.runStars);
    // The ranges do not overlap: going from 748 to 751 stars queues the first achievement, and
    // reaching 1500 queues only the second.
    if (stars >= 750 && stars < 1500) {
        addToAchievementUnlockQueue(game, "Star Collector", true);
    }
    if (stars >= 1500) {
        addToAchievementUnlockQueue(game, "Star Gatherer", true);
    }
    // Kept as text and read back digit by digit, so the total is not limited to the whole numbers
    // a double holds exactly. A fraction in the run's score is dropped.
    settings.setWholeText("cumulativeScore",
                          settings.count("cumulativeScore") + wholeNumberOf(runScore).value_or(0));
    settings.addToCount("totalLevelsCompleted", 1);

    // Set before the world and episode step, which may replace it with an end page or all-gold
    // page.
    out.pageToOpen = "levelComplete";
    if (!r.inExtraWorld) {
        worldAndEpisodeStep(game, r, out);
    }
    sendCompletedEvent(game, r, out.runStars);
    queueEpisodeAchievements(game);
    return out;
}

} // namespace nf
