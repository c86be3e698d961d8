// The result of a finished attempt written into the saved progress before the result panel
// opens: the level's highscore entry, the SkyWarden result and uses, the golden-egg star, the
// leaderboard totals, the stars and statistics, world and episode completion with their rewards,
// the open level, the analytics event and the achievements. The level end calls it once per
// attempt that reaches a panel (never in an editor play-test) and fills the panel from the outcome.
#pragma once

#include <string>

namespace nf {

struct Game;
struct MenuState;

struct LevelResult {
    bool won = false;
    // The level score of the attempt; after a SkyWarden strike, the strike's raw score.
    double score = 0;
    int birdsShot = 0;
    // Birds of the level, the SkyWarden bait included.
    int birdsCounter = 0;
    bool wardenBaitLaunched = false;
    // Attempts at the level in this run (`numberOfAttemptsInLevel`).
    int attempts = 0;

    // The level identity the launch recorded.
    std::string levelName;
    int worldNumber = -1;
    int levelNumberInTheme = -1;
    int levelNumber = -1;
    // A golden-egg level is played; it keeps the world number of the level played before.
    bool inExtraWorld = false;

    // Of the level-selection set the level was started from: its SkyWarden counter in
    // `wardensAvailable` (empty for a set without one) and its levels per page (a world's length).
    std::string wardenCounter;
    int levelsPerPage = 15;
};

// A result with the menu's level identity, the SkyWarden counter of the world's episode and
// 15 levels per page; the level end adds the attempt's own values.
LevelResult levelResultFromMenu(const MenuState& menu);

// What the result panel shows and which page opens.
struct LevelOutcome {
    bool won = false;
    // This run's score; 0 after a SkyWarden run.
    double runScore = 0;
    // The level's best score after the run.
    double bestScore = 0;
    bool newBest = false;
    // A won run: 1 to 3. The best score's stars: at least 1 after a win, 0 for a best of 0 after a loss.
    int runStars = 0;
    int bestStars = 0;

    bool wardenRun = false;
    int skyWardenScore = 0;
    // The level's best SkyWarden percentage before this run.
    double previousWardenScore = 0;

    // A golden-egg level won at gold, and whether its slot's star had been collected before.
    bool goldenEggStar = false;
    bool goldenEggStarCollectedBefore = false;

    bool lastLevelOfWorld = false;
    // The world's first completion: the panel offers only the cut-scene button.
    bool firstWorldCompletion = false;
    // The run brought every level of its episode to gold.
    bool episodeAllGold = false;
    // "levelComplete", "levelFailed", or an episode's end or all-gold page ("gameFinishedLPH").
    std::string pageToOpen;
    // The end page's confirm button leads to the episode's all-gold page.
    bool endPageLeadsToAllGold = false;
    bool openLevelAdvanced = false;
};

LevelOutcome recordLevelResult(Game& game, const LevelResult& result);

} // namespace nf
