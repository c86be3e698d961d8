// The level catalogue and its totals.
#include "progress/level_catalogue.h"

#include "frame/game.h"
#include "progress/saved_records.h"
#include "progress/star_limits.h"

#include <array>
#include <initializer_list>

namespace nf {

namespace {

// The strip's two golden-egg items: the slot position each plays at and its entry of the
// golden-egg list.
struct StripGoldenEgg {
    int position;
    int entry;
};
// These pairs must agree with the golden-egg list and the slot mapping: entry 13 of the list is
// LevelGE_13, which the mapping puts in "Level18", and entry 12 is LevelGE_12 in "Level19".
constexpr std::array<StripGoldenEgg, 2> kStripGoldenEggs{{{18, 13}, {19, 12}}};

DataValue namesList(const char* prefix, std::initializer_list<int> numbers) {
    DataValue list = DataValue::table();
    for (int n : numbers) {
        list.push(std::string(prefix) + std::to_string(n));
    }
    return list;
}

DataValue numberRun(const char* prefix, int first, int last) {
    DataValue list = DataValue::table();
    for (int n = first; n <= last; ++n) {
        list.push(std::string(prefix) + std::to_string(n));
    }
    return list;
}

// Builds one table that holds each pack's level list under its key and, under "packs", the list of
// those keys in pack order. Worlds 1 to 14 use the pack of the same number.
DataValue packsCatalogue() {
    DataValue order = DataValue::table();
    // List order is play order, not numeric order. The last name matters most: `deriveWorldFlags`
    // takes it as the level that completes the world, so a win of Level44 completes world 1.
    order.set("pack1", namesList("Level", {1,  57, 53, 3,  6,  2,  4,  5,  7,  8, 9,
                                           13, 10, 39, 12, 15, 17, 14, 16, 23, 44}));
    order.set("pack2", namesList("Level", {52, 34, 42, 24, 88, 36, 31, 21, 41, 76, 38,
                                           35, 20, 26, 66, 85, 27, 32, 72, 90, 96}));
    order.set("pack3", namesList("Level", {43, 77, 28, 29, 87, 18, 91, 49, 45, 75, 51,
                                           30, 79, 40, 59, 58, 95, 82, 22, 89, 81}));
    order.set("pack4", namesList("LevelP2_", {103, 91,  65,  96, 69, 88, 64,  80, 108, 85, 82,
                                              66,  104, 210, 83, 79, 77, 114, 81, 68,  95}));
    order.set("pack5", namesList("LevelP2_", {78, 100, 92, 94, 89, 73, 76, 122, 99, 84, 86,
                                              74, 115, 98, 71, 72, 87, 93, 67,  97, 90}));
    order.set("pack6", namesList("LevelP3_", {212, 134, 162, 271, 224, 253, 225, 232, 150, 211, 223, 226, 215,
                                              220, 231}));
    order.set("pack7", namesList("LevelP3_", {166, 237, 216, 298, 303, 214, 159, 164, 299, 302, 219, 163, 160,
                                              161, 304}));
    order.set("pack8", namesList("LevelP3_", {297, 221, 306, 301, 312, 309, 168, 311, 308, 310, 217, 307, 296,
                                              149, 313}));
    order.set("pack9", namesList("LevelP4_", {421, 423, 424, 425, 426, 427, 428, 429, 431, 432, 433, 436, 439,
                                              440, 441}));
    order.set("pack10", namesList("LevelP4_", {442, 443, 444, 445, 448, 449, 451, 452, 453, 454, 455, 457,
                                               458, 459, 462}));
    // The run gives 13 names and the two pushed after it bring the pack to 15; 476 is left out, so
    // the run cannot simply be extended to 478.
    DataValue pack11 = numberRun("LevelP4_", 463, 475);
    pack11.push("LevelP4_477");
    pack11.push("LevelP4_478");
    order.set("pack11", std::move(pack11));
    // Packs 12 to 14 must keep exactly 15 levels each, because the Halloween numbering converts
    // between level number and position in blocks of 15.
    order.set("pack12", namesList("LevelP5_", {515, 518, 516, 598, 517, 597, 589, 590, 591, 592, 593, 594,
                                               595, 523, 596}));
    order.set("pack13", namesList("LevelP5_", {383, 389, 411, 407, 390, 398, 414, 506, 416, 388, 395, 513,
                                               399, 379, 393}));
    order.set("pack14", namesList("LevelP5_", {381, 380, 392, 404, 406, 387, 409, 391, 386, 400, 394, 382,
                                               384, 385, 396}));
    // The first four entries run backwards (entry 1 is LevelGE_4); from entry 5 on, entry n is
    // LevelGE_n. `kStripGoldenEggs` refers to entries by these positions, so reordering the list
    // would break it.
    DataValue goldenEggs = namesList("LevelGE_", {4, 3, 2, 1});
    for (int n = 5; n <= 15; ++n) {
        goldenEggs.push("LevelGE_" + std::to_string(n));
    }
    order.set("goldeneggs1", std::move(goldenEggs));

    // A key's position here is the pack number `getLevelPackNumber` returns. The golden eggs must
    // stay last, as number 15, so that numbers 1 to 14 remain equal to the worlds.
    DataValue packs = DataValue::table();
    for (int n = 1; n <= 14; ++n) {
        packs.push("pack" + std::to_string(n));
    }
    packs.push("goldeneggs1");
    order.set("packs", std::move(packs));
    return order;
}

// Both ends are included and the result is a list of level lists, the shape the totals functions
// walk: packs 6 to 8 give three lists of 15 names.
DataValue groupOf(const DataValue& order, int firstPack, int lastPack) {
    DataValue group = DataValue::table();
    for (int n = firstPack; n <= lastPack; ++n) {
        group.push(order["pack" + std::to_string(n)]);
    }
    return group;
}

// Fifteen slots hold a level of the golden-egg list and four hold a screen that is in no pack:
// SOUNDBOARD1, RADIO, KEYBOARD and SEQUENCER. Slot numbers differ from level numbers, as with
// "Level1" and LevelGE_4, so content has to be looked up here.
DataValue goldenEggMapping() {
    // Slot 18 holds the level the hidden egg of world 14 opens, slot 19 the pumpkin's level.
    static constexpr std::array<std::pair<const char*, const char*>, 19> kSlots{{
        {"Level1", "LevelGE_4"},   {"Level2", "LevelGE_3"},  {"Level3", "LevelGE_2"},
        {"Level4", "SOUNDBOARD1"}, {"Level5", "LevelGE_14"}, {"Level6", "LevelGE_15"},
        {"Level7", "RADIO"},       {"Level8", "LevelGE_1"},  {"Level9", "LevelGE_5"},
        {"Level10", "LevelGE_6"},  {"Level11", "LevelGE_7"}, {"Level12", "KEYBOARD"},
        {"Level13", "LevelGE_8"},  {"Level14", "LevelGE_9"}, {"Level15", "LevelGE_10"},
        {"Level16", "LevelGE_11"}, {"Level17", "SEQUENCER"}, {"Level18", "LevelGE_13"},
        {"Level19", "LevelGE_12"},
    }};
    DataValue mapping = DataValue::table();
    for (const auto& [slot, content] : kSlots) {
        mapping.set(slot, content);
    }
    return mapping;
}

// List positions start at 1, and items that are not strings are passed over. The visitor cannot
// end the walk early; one that has its answer must ignore the remaining calls itself.
template <class Visit> void forEachListedLevel(const DataValue& group, Visit visit) {
    for (std::size_t i = 1; i <= group.listSize(); ++i) {
        const DataValue& levels = group.at(i);
        for (std::size_t j = 1; j <= levels.listSize(); ++j) {
            if (const std::string* level = levels.at(j).string()) {
                visit(*level);
            }
        }
    }
}

// The world ranges follow each other without gap or overlap, so a world matches one episode at
// most. Row order matters too: `seedTotals` takes the first four rows as the older episodes, so
// Halloween must stay fifth. The group is a member pointer, which lets this constant table refer
// to lists that are built at run time.
constexpr std::array<EpisodeInfo, 5> kEpisodes{{
    {1, 3, &ProgressState::levelOrder_packBasic, "gameFinished", "gameFinishedThreeStars", "threeStars",
     "Level4", "lastOpenLevel", "basic", "Episode 1 - Total Destruction", "Episode 1 - Score Addict",
     4000000},
    {4, 5, &ProgressState::levelOrder_packOne, "gameFinishedLP2", "gameFinishedThreeStarsLP2",
     "threeStarsLP2", "Level7", "lastOpenLevelLP2", "extra", "Episode 2 - Total Destruction",
     "Episode 2 - Score Addict", 3300000},
    {6, 8, &ProgressState::levelOrder_packThree, "gameFinishedLP3", "gameFinishedThreeStarsLP3",
     "threeStarsLP3", "Level12", "lastOpenLevelLP3", "pack3", "Episode 3 - Total Destruction",
     "Episode 3 - Score Addict", 4800000},
    {9, 11, &ProgressState::levelOrder_packFour, "gameFinishedLP4", "gameFinishedThreeStarsLP4",
     "threeStarsLP4", "Level17", "lastOpenLevelLP4", "pack4", "Episode 4 - Total Destruction",
     "Episode 4 - Score Addict", 3900000},
    {12, 14, &ProgressState::levelOrder_packHalloween, "gameFinishedLPH", "gameFinishedThreeStarsLPH",
     "threeStarsLPH", "Level19", "lastOpenLevelLPH", "packH", "Halloween - Total Destruction",
     "Halloween - Score Addict", 4100000},
}};

// Row i belongs to world i + 1. World 3's flag is "gameCompleted", which breaks the pattern of the
// others, so a flag must be looked up here and not put together from the world number.
constexpr std::array<std::pair<const char*, const char*>, 14> kWorlds{{
    {"theme1Completed", "Herr Helmet"},
    {"theme2Completed", "Mr Moustache"},
    {"gameCompleted", "Defeat of The King"},
    {"theme4Completed", "The Imposter"},
    {"theme5Completed", "The Mysterious Escape"},
    {"theme6Completed", "Hovering Helmet"},
    {"theme7Completed", "Mounting Moustache"},
    {"theme8Completed", "Green Baron"},
    {"theme9Completed", "Hardhat Hidalgo"},
    {"theme10Completed", "Mason Moustache"},
    {"theme11Completed", "Royal Ringleader"},
    {"theme12Completed", "Pork O'Lantern"},
    {"theme13Completed", "Ominous Oinker"},
    {"theme14Completed", "Haunted Ham"},
}};

} // namespace

// The level order has to be stored first, since the groups and the golden-egg list are read back
// out of it. The pack ranges repeat the episodes' world ranges in `kEpisodes` and must change with
// them. The golden-egg pack is kept out of `levelOrder_allLevels`.
void buildLevelCatalogue(ProgressState& progress) {
    progress.levelOrder = packsCatalogue();
    const DataValue& order = progress.levelOrder;
    progress.levelOrder_packBasic = groupOf(order, 1, 3);
    progress.levelOrder_packOne = groupOf(order, 4, 5);
    progress.levelOrder_packThree = groupOf(order, 6, 8);
    progress.levelOrder_packFour = groupOf(order, 9, 11);
    progress.levelOrder_packHalloween = groupOf(order, 12, 14);
    progress.levelOrder_allLevels = groupOf(order, 1, 14);
    progress.levelOrder_goldenEggs = order["goldeneggs1"];
    progress.goldenEggLevelMapping = goldenEggMapping();
}

std::optional<int> getLevelPackNumber(const Game& game, std::string_view level) {
    const DataValue& order = game.progress.levelOrder;
    const DataValue& packs = order["packs"];
    for (std::size_t p = 1; p <= packs.listSize(); ++p) {
        const std::string* key = packs.at(p).string();
        if (!key) {
            continue;
        }
        const DataValue& levels = order[*key];
        for (std::size_t j = 1; j <= levels.listSize(); ++j) {
            if (const std::string* name = levels.at(j).string(); name && *name == level) {
                // The position in "packs" is itself the answer, so LevelGE_12 gives 15.
                return static_cast<int>(p);
            }
        }
    }
    return std::nullopt;
}

ScoreAndStars calculateTotalScoreAndStars(const Game& game, const DataValue& group) {
    ScoreAndStars totals;
    forEachListedLevel(group, [&](const std::string& level) {
        // Counted before the completion test, so unplayed levels still raise the maximum: the 45
        // Halloween levels always give 135. `deriveAllGoldFlags` relies on this to refuse gold for
        // an episode that is only partly won.
        totals.maxStars += 3;
        const HighscoreEntryView entry = highscoreEntry(game.highscores, level);
        if (!entry.completed()) {
            return;
        }
        const double best = entry.scoreOrZero();
        totals.score += entry.whole("score").value_or(0);
        // Stars are worked out afresh from the best score and the level's limits, not read from a
        // stored star count.
        totals.stars += starsForScore(starLimitsFor(game, level), best);
    });
    return totals;
}

int calculateTotalLevelsCompleted(const Game& game, const DataValue& group) {
    int count = 0;
    forEachListedLevel(group, [&](const std::string& level) {
        // An entry is enough here, completed or not, so this count can be higher than the number
        // of levels that add to the score and star totals.
        count += highscoreEntry(game.highscores, level).exists() ? 1 : 0;
    });
    return count;
}

bool groupStandsAtGold(const Game& game, const DataValue& group) {
    // Starting from the list size keeps an empty group from passing as all gold merely because no
    // level failed.
    bool allGold = group.listSize() > 0;
    forEachListedLevel(group, [&](const std::string& level) {
        // The walk cannot be stopped, so after the first level short of gold the remaining ones
        // are skipped here and cannot turn the result back to true.
        if (!allGold) {
            return;
        }
        const HighscoreEntryView entry = highscoreEntry(game.highscores, level);
        allGold = entry.exists() && reachesGold(starLimitsFor(game, level), entry.scoreOrZero());
    });
    return allGold;
}

LevelIdentity worldLevelIdentity(int world, std::optional<int> position) {
    LevelIdentity identity{world, position, std::nullopt, false};
    // World 13 at position 4 becomes level 15 * 1 + 4 = 19. For other worlds, or without a
    // position, the number stays absent and the menu keeps the one it had.
    if (position && world >= 12 && world <= 14) {
        identity.levelNumber = halloweenLevelNumber(world, *position);
    }
    return identity;
}

LevelIdentity goldenEggLevelIdentity(std::optional<int> entry) {
    std::optional<int> position = entry;
    for (const auto& [slotPosition, slotEntry] : kStripGoldenEggs) {
        // The comparison uses the entry passed in, not the position being changed. Entry 13
        // becomes 18, entry 5 stays 5, and an absent entry matches nothing and stays absent.
        if (entry == slotEntry) {
            position = slotPosition;
        }
    }
    // The position doubles as the level number, and the world is left out so that
    // `applyLevelIdentity` does not overwrite the menu's current one.
    return LevelIdentity{std::nullopt, position, position, true};
}

void applyLevelIdentity(MenuState& menu, const LevelIdentity& identity) {
    if (identity.world) {
        menu.currentWorldNumber = *identity.world;
    }
    if (identity.positionInWorld) {
        menu.currentLevelNumberInTheme = *identity.positionInWorld;
    }
    if (identity.levelNumber) {
        menu.currentLevelNumber = *identity.levelNumber;
    }
    // Written every time, unlike the three numbers above, so that an ordinary level clears the
    // mark a golden-egg level left behind.
    menu.inExtraWorld = identity.inExtraWorld;
}

std::string goldenEggSlotOf(int positionInWorld) {
    // Must match the keys of `goldenEggMapping`. The same text can also name an ordinary level,
    // such as "Level4" in pack 1, so the result is a slot key and not a level name.
    return "Level" + std::to_string(positionInWorld);
}

std::string halloweenLevelName(const Game& game, int levelNumber) {
    // The empty name past 45 is also what ends the loop in `catchUpHalloweenOpenLevel`, which
    // counts upwards until it gets one.
    if (levelNumber < 1 || levelNumber > 45) {
        return {};
    }
    // The reverse of `halloweenLevelNumber`. Level 20 gives pack 12 + 19 / 15 = 13 and position 19
    // % 15 + 1 = 5; taking 1 off first keeps level 15 in pack 12.
    const DataValue& pack = game.progress.levelOrder["pack" + std::to_string(12 + (levelNumber - 1) / 15)];
    return pack.at(static_cast<std::size_t>((levelNumber - 1) % 15 + 1)).stringOr("");
}

bool isHalloweenLevelOpen(const Game& game, int levelNumber) {
    // Without a readable stored number the limit is 1, so the first level is open on a new save.
    if (levelNumber <= SettingsView(game.settings).whole("lastOpenLevelLPH").value_or(1)) {
        return true;
    }
    const std::string name = halloweenLevelName(game, levelNumber);
    // A level that already has an entry stays open even when the stored limit is below it. The
    // name test keeps numbers outside the catalogue from being looked up under an empty key.
    return !name.empty() && highscoreEntry(game.highscores, name).exists();
}

std::span<const EpisodeInfo> episodes() {
    return kEpisodes;
}

// The pointer leads into the constant table, so it stays valid and needs no release. Callers with
// an arbitrary world must test for null; `catchUpHalloweenOpenLevel` can skip that only because
// world 12 is in the table.
const EpisodeInfo* episodeOfWorld(int world) {
    for (const EpisodeInfo& episode : kEpisodes) {
        if (world >= episode.firstWorld && world <= episode.lastWorld) {
            return &episode;
        }
    }
    return nullptr;
}

const char* worldCompletionFlag(int world) {
    // The range test comes before the subtraction and cast, so world 0 or -1 gives null and never
    // becomes a huge index.
    return world >= 1 && world <= 14 ? kWorlds[static_cast<std::size_t>(world - 1)].first : nullptr;
}

const char* worldAchievement(int world) {
    return world >= 1 && world <= 14 ? kWorlds[static_cast<std::size_t>(world - 1)].second : nullptr;
}

} // namespace nf
