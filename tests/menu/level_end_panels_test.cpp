// The won and lost panels as the level end opens them from a bookkept result: what they show
// (score, stars, best score, the new-highscore mark, the label), which buttons they offer on a
// world's last level, in a golden-egg level and for the SkyWarden, the SkyWarden meter, the
// layout on the reference screen, and the way back to the strip.
#include "menu/level_end_panels.h"
#include "progress/level_catalogue.h"
#include "progress/result_bookkeeping.h"
#include "progress/star_limits.h"
#include "support/menu_game.h"

#include <gtest/gtest.h>

namespace nf {
namespace {

using testing::MenuGame;

// Does nothing when run. Its address is what matters: the fixture installs it as
// wardenIntoFailedLevelMode, and the loss test checks that buttonWarden carries it.
void strikeIntoFailedLevel(Game&, double, double) {}

// The settings are made in a lambda because they must be complete when m is constructed, and the
// references below bind into m, so m stays the first member.
struct LevelEndTest : ::testing::Test {
    MenuGame m{[] {
        DataValue settings = DataValue::table();
        settings.set("lastOpenLevelLPH", 15);
        return settings;
    }()};
    Game& game = *m.game;
    MenuPage& won = game.menu.levelComplete;
    MenuPage& lost = game.menu.levelFailed;

    LevelEndTest() {
        m.openStrip();
        game.menu.wardenIntoFailedLevelMode = strikeIntoFailedLevel;
    }
    // The identity a launch of world w, level k records.
    void playing(int world, int k) {
        MenuState& menu = game.menu;
        menu.currentWorldNumber = world;
        menu.currentLevelNumberInTheme = k;
        // The order matters: the level name is looked up from currentLevelNumber, so the number
        // has to be set first. World 12 level 1 is labelled "1-1", world 14 level 15 "3-15".
        menu.currentLevelNumber = halloweenLevelNumber(world, k);
        menu.levelName = halloweenLevelName(game, menu.currentLevelNumber);
        menu.levelFolder = "levels/pack" + std::to_string(world) + "/";
        menu.inExtraWorld = false;
        // One attempt and the updateGame mode are set so that the panel's own changes, to 0
        // attempts and to updateMenu, can be seen.
        menu.numberOfAttemptsInLevel = 1;
        setGameMode(game, updateGame);
    }
    void playingGoldenEgg(int slot, const char* level) {
        // Fills in the common fields first; the lines below then overwrite those that differ, so
        // this call cannot move down. The level name is passed in because it does not follow from
        // the slot: slot 18 goes with LevelGE_13, slot 19 with LevelGE_12.
        playing(12, slot);
        game.menu.currentLevelNumber = slot;
        game.menu.levelName = level;
        game.menu.levelFolder = "levels/goldeneggs1/";
        game.menu.inExtraWorld = true;
    }
    // Records the result first, because the outcome of that is what the panel is filled from, then
    // runs one frame. Call playing or playingGoldenEgg beforehand: the result's identity is taken
    // from the menu state.
    LevelOutcome end(bool wonLevel, double score, bool strike = false) {
        LevelResult r = levelResultFromMenu(game.menu);
        r.won = wonLevel;
        r.score = score;
        r.birdsShot = 2;
        r.birdsCounter = 3;
        r.wardenBaitLaunched = strike;
        // The strike is noted in the running play as well as in the result, so the two agree.
        game.play.warden.wardenBaitLaunched = strike;
        const LevelOutcome outcome = recordLevelResult(game, r);
        wonLevel ? showLevelCompletePanel(game, outcome) : showLevelFailedPanel(game, outcome);
        m.frame();
        return outcome;
    }
    // Looks up whatever level the menu currently names, so it is valid only after playing, and for
    // a level that has limits, since the result is dereferenced unchecked.
    StarLimits limits() const { return *starLimitsFor(game, game.menu.levelName); }
    const MenuItem& item(MenuPage& page, std::string_view name) { return itemNamed(page, name); }
    // Returns the names in the page's item order, not by position on the screen, so the expected
    // lists depend on that order. rfind with position 0 tests for the prefix.
    std::vector<std::string> shownButtons(MenuPage& page) {
        std::vector<std::string> names;
        for (const MenuItem& it : page.items) {
            // The not-available picture is no button; it is checked on its own.
            if (it.visible && it.name.rfind("button", 0) == 0 && it.name != "buttonWardenLost") {
                names.push_back(it.name);
            }
        }
        return names;
    }
    // Gives the first line of text, or an empty string for an item without lines, so an expected
    // "" also matches an item that was never filled.
    std::string textOf(MenuPage& page, std::string_view name) {
        const MenuItem& it = item(page, name);
        return it.lines.empty() ? "" : it.lines.front();
    }
};

TEST_F(LevelEndTest, AWinShowsTheScoreItsStarsAndTheNewBestOverTheFrozenLevel) {
    playing(12, 1);
    // Being above the gold limit gives three stars, and the odd amount makes the number on the
    // panel recognisable.
    const double score = *limits().goldScore + 1234;
    end(true, score);
    EXPECT_EQ(game.frame.currentMenuPage, &won);
    EXPECT_EQ(game.frame.currentGameMode, updateMenu);
    EXPECT_FALSE(m.fakes->physics.isRunning());
    EXPECT_EQ(game.menu.levelRestartedFrom, "complete menu");
    EXPECT_EQ(game.menu.numberOfAttemptsInLevel, 0);
    EXPECT_EQ(m.fakes->host.resolutions.back(), "HALF");
    EXPECT_EQ(m.fakes->audio.plays.back().id, "level_complete");
    EXPECT_EQ(m.fakes->audio.plays.back().track, 7);
    EXPECT_EQ(textOf(won, "levelNumber"), "1-1");
    EXPECT_EQ(textOf(won, "scoreNumber"), std::to_string(static_cast<long long>(score)));
    // The level had no earlier result, so this win is also the best score.
    EXPECT_EQ(textOf(won, "highScoreNumber"), std::to_string(static_cast<long long>(score)));
    EXPECT_EQ(item(won, "stars").sprite, "RESULT_STARS_3");
    EXPECT_EQ(item(won, "starsCurrent").sprite, "STARS_BIG_3");
    EXPECT_TRUE(item(won, "newHighScore").visible);
    EXPECT_EQ(item(won, "newHighScore").sprite, "NEW_HIGHSCORE_BG");
    for (const char* shown : {"levelComplete", "score", "scoreNumber", "highScoreText", "highScoreNumber",
                              "stars", "starsCurrent"}) {
        EXPECT_TRUE(item(won, shown).visible) << shown;
    }
    for (const char* hidden :
         {"wardenFeatherEmpty", "wardenFeatherFill", "wardenScoreNumber", "totalDestruction"}) {
        EXPECT_FALSE(item(won, hidden).visible) << hidden;
    }
    EXPECT_EQ(shownButtons(won),
              (std::vector<std::string>{"buttonMenu", "buttonRestart", "buttonNextLevel"}));
    // The tilted label goes over the badge.
    m.fakes->sprites.draws.clear();
    m.frame();
    const auto& draws = m.fakes->sprites.draws;
    EXPECT_TRUE(
        std::any_of(draws.begin(), draws.end(), [](const auto& d) { return d.key == "NEW_HIGHSCORE_TEXT"; }));

    // A weaker win later keeps the best and its stars, and shows no new best.
    playing(12, 1);
    // A silver win after a gold one separates the two star pictures: starsCurrent follows this
    // attempt with 2, while stars follows the saved best with 3.
    end(true, *limits().silverScore);
    EXPECT_FALSE(item(won, "newHighScore").visible);
    EXPECT_EQ(textOf(won, "scoreNumber"), std::to_string(static_cast<long long>(*limits().silverScore)));
    EXPECT_EQ(textOf(won, "highScoreNumber"), std::to_string(static_cast<long long>(score)));
    EXPECT_EQ(item(won, "stars").sprite, "RESULT_STARS_3");
    EXPECT_EQ(item(won, "starsCurrent").sprite, "STARS_BIG_2");
}

TEST_F(LevelEndTest, AWorldsLastLevelLeadsToItsSceneAndOnlyThereTheFirstTime) {
    playing(12, 15);
    end(true, 1000);
    // On the first completion the scene's button is offered alone, so the player cannot pass it by
    // through the menu or restart button.
    EXPECT_EQ(shownButtons(won), std::vector<std::string>{"buttonCutscene12"});
    EXPECT_EQ(item(won, "buttonCutscene12").page, &game.menu.theme12Complete);
    // Alone, it stands in the middle of the panel's bottom edge.
    EXPECT_EQ(item(won, "buttonCutscene12").x, item(won, "buttonRestart").x);
    // Hidden items keep their coordinates, so the place of the hidden restart button can still be
    // compared.
    EXPECT_EQ(item(won, "buttonCutscene12").y, item(won, "buttonRestart").y);
    playing(12, 15);
    end(true, 1000);
    EXPECT_EQ(shownButtons(won),
              (std::vector<std::string>{"buttonMenu", "buttonRestart", "buttonCutscene12"}));
    // On a repeat the restart button is back in the middle, so the scene's button takes the
    // next-level button's place.
    EXPECT_EQ(item(won, "buttonCutscene12").x, item(won, "buttonNextLevel").x);
}

TEST_F(LevelEndTest, TheEpisodesFirstCompletionOpensItsEndPageWhichLeadsToTheFilledPanel) {
    playing(14, 15);
    end(true, 1000);
    EXPECT_EQ(game.frame.currentMenuPage, &game.menu.gameFinishedLPH);
    EXPECT_EQ(item(game.menu.gameFinishedLPH, "buttonYes").page, &won);
    // The won panel is filled although the end page is in front, so buttonYes can lead to it
    // without any further work.
    EXPECT_EQ(shownButtons(won), std::vector<std::string>{"buttonCutscene14"});
    EXPECT_EQ(textOf(won, "levelNumber"), "3-15");
}

TEST_F(LevelEndTest, AGoldenEggLevelShowsItsStarInPlaceOfStarsBestAndNextLevel) {
    // Slot 18 starts as begun but not won. The first pass of the loop wins it, so the second pass
    // meets a won slot and expects the collected star.
    SettingsRecord(game.settings).setGoldenEggSlot("Level18", 1);
    const double gold = *starLimitsFor(game, "LevelGE_13")->goldScore;
    for (const char* star : {"GOLDEN_EGG_STAR", "GOLDEN_EGG_STAR_COLLECTED"}) {
        playingGoldenEgg(18, "LevelGE_13");
        end(true, gold);
        // This level's label is the single character "^" and its number sprite stays hidden;
        // LevelGE_12 below does the opposite, with empty text and a sprite.
        EXPECT_EQ(textOf(won, "levelNumber"), "^") << star;
        EXPECT_TRUE(item(won, "newHighScore").visible) << star;
        EXPECT_EQ(item(won, "newHighScore").sprite, star);
        for (const char* hidden : {"stars", "starsCurrent", "highScoreText", "highScoreNumber",
                                   "buttonNextLevel", "levelNumberSprite"}) {
            EXPECT_FALSE(item(won, hidden).visible) << hidden;
        }
    }
    playingGoldenEgg(19, "LevelGE_12");
    end(true, 10);
    EXPECT_EQ(textOf(won, "levelNumber"), "");
    EXPECT_TRUE(item(won, "levelNumberSprite").visible);
    EXPECT_EQ(item(won, "levelNumberSprite").sprite, "GOLDEN_PUMPKIN");
    EXPECT_FALSE(item(won, "newHighScore").visible);
}

TEST_F(LevelEndTest, TheLostPanelKeepsItsItemPlacesForLevelPlay) {
    // Inserting or moving an item on the lost page shifts these indexes and fails here, even if
    // the panel still looks right.
    const std::vector<std::pair<std::size_t, const char*>> places = {
        {1, "levelNumber"}, {4, "highScoreNumber"}, {5, "buttonMenu"}, {7, "stars"}, {10, "buttonNextLevel"}};
    for (auto [index, name] : places) {
        EXPECT_EQ(lost.items[index].name, name);
    }
    EXPECT_EQ(won.items[1].name, "levelNumber");
}

TEST_F(LevelEndTest, ALossOffersTheSkyWardenTheNextLevelOrNeitherByTheBestScoreAndTheUseLeft) {
    struct Case {
        const char* name;
        int world, k;
        bool extra;
        double best;
        int uses;
        std::vector<std::string> buttons;
        const char* stars;
    };
    // Taken from level 3, the level of the case that uses it, so that its saved best earns exactly
    // two stars.
    const double silver = *starLimitsFor(game, halloweenLevelName(game, 3))->silverScore;
    // A saved best comes first: it brings the next-level button, or the scene's button on the last
    // level, even with a use left. Without one, a use left brings buttonWarden and a spent one
    // neither. A golden-egg level that was never won gets neither, although a use is left.
    const std::vector<Case> cases = {
        {"never won, use left",
         12,
         3,
         false,
         0,
         1,
         {"buttonMenu", "buttonRestart", "buttonWarden"},
         "RESULT_STARS_0"},
        {"never won, use spent", 12, 3, false, 0, 0, {"buttonMenu", "buttonRestart"}, "RESULT_STARS_0"},
        {"won before",
         12,
         3,
         false,
         silver,
         0,
         {"buttonMenu", "buttonRestart", "buttonNextLevel"},
         "RESULT_STARS_2"},
        {"won before, last of its world",
         12,
         15,
         false,
         10,
         1,
         {"buttonMenu", "buttonRestart", "buttonCutscene12"},
         "RESULT_STARS_1"},
        {"golden egg, never won", 12, 18, true, 0, 1, {"buttonMenu", "buttonRestart"}, nullptr},
    };
    for (const Case& c : cases) {
        if (c.extra) {
            playingGoldenEgg(c.k, "LevelGE_13");
        } else {
            playing(c.world, c.k);
        }
        // The first three cases share one level, so an earlier case's best has to be removed. With
        // best at 0 no entry is written, which stands for never won.
        game.highscores.erase(game.menu.levelName);
        if (c.best > 0) {
            game.highscores[game.menu.levelName].set("score", c.best);
        }
        game.settings["wardensAvailable"].set("packH", c.uses);
        end(false, 0);
        EXPECT_EQ(game.frame.currentMenuPage, &lost) << c.name;
        EXPECT_EQ(game.menu.levelRestartedFrom, "failed menu") << c.name;
        EXPECT_EQ(shownButtons(lost), c.buttons) << c.name;
        // The picture replaces the missing button: it shows when the level was never won and the
        // SkyWarden cannot be used, either because the uses are spent or because it is a
        // golden-egg level.
        const bool wardenLost = c.best == 0 && (c.extra || c.uses == 0);
        EXPECT_EQ(item(lost, "buttonWardenLost").visible, wardenLost) << c.name;
        EXPECT_EQ(textOf(lost, "highScoreNumber"), std::to_string(static_cast<long long>(c.best))) << c.name;
        // A null stars entry marks the golden-egg case, which hides the stars and has "^" as its
        // label.
        if (c.stars) {
            EXPECT_TRUE(item(lost, "stars").visible) << c.name;
            EXPECT_EQ(item(lost, "stars").sprite, c.stars) << c.name;
            EXPECT_EQ(textOf(lost, "levelNumber"), "1-" + std::to_string(c.k)) << c.name;
        } else {
            EXPECT_FALSE(item(lost, "stars").visible) << c.name;
            EXPECT_EQ(textOf(lost, "levelNumber"), "^") << c.name;
        }
    }
    EXPECT_EQ(item(lost, "buttonWarden").updateFunction, strikeIntoFailedLevel);
}

TEST_F(LevelEndTest, TheSkyWardenMeterCountsUpToTheStrikesResult) {
    struct Case {
        double share;
        double bestBefore;
        double stopsAt;
        bool full;
    };
    // The three cases are a full strike with no earlier best, a strike below the earlier best, and
    // a weak strike on a level whose best is already 100.
    for (const Case& c : {Case{1.0, 0, 100, true}, Case{0.4, 60, 40, false}, Case{0.2, 100, 20, false}}) {
        playing(12, 4);
        game.highscores[game.menu.levelName].set("score", 5000);
        // Written before the level ends, so the earlier best is in place when the outcome is
        // worked out.
        game.highscores[game.menu.levelName].set("wardenScore", c.bestBefore);
        // The score is a share of the level's wardenScore limit, so 0.4 of it should read as 40
        // percent.
        end(true, c.share * *limits().wardenScore, true);
        const MenuItem& fill = item(won, "wardenFeatherFill");
        EXPECT_TRUE(fill.visible);
        EXPECT_EQ(textOf(won, "wardenScoreNumber"), "0%");
        EXPECT_FALSE(item(won, "stars").visible);
        EXPECT_FALSE(item(won, "scoreNumber").visible);
        // The panel's first frame has run; the fill waits until its glow has turned 0.8 radians
        // (frame 31 at 1.6 radians a second), then rises 50 percent a second.
        m.frames(25);
        // 26 frames have run by now, fewer than the 31 that the glow needs.
        EXPECT_EQ(fill.fill, 0) << c.share;
        m.frames(60);
        // After 86 frames the fill has been rising for 56 of them: 56 * 50 / 60 is about 46.7. The
        // full case is still on its way there, while the other two have already stopped at 40 and
        // 20.
        EXPECT_NEAR(fill.fill, std::min(c.stopsAt, 56 * 50.0 / 60), 1e-6) << c.share;
        m.frames(120);
        // Another 120 frames are more than enough for the full case, which needs 120 frames of
        // rising in all.
        EXPECT_DOUBLE_EQ(fill.fill, c.stopsAt) << c.share;
        EXPECT_EQ(textOf(won, "wardenHighScoreNumber"), wholeText(std::max(c.bestBefore, c.stopsAt)) + "%");
        EXPECT_EQ(item(won, "totalDestruction").visible, c.full) << c.share;
        EXPECT_EQ(item(won, "wardenFeatherFull").visible, c.full) << c.share;
        EXPECT_EQ(item(won, "starEffect").visible, c.full) << c.share;
        EXPECT_EQ(item(won, "wardenScoreNumber").visible, !c.full) << c.share;
        if (!c.full) {
            EXPECT_EQ(textOf(won, "wardenScoreNumber"), wholeText(c.stopsAt) + "%");
        }
        // The small feather follows the best result and the large one this strike. With 20 percent
        // now and 100 before, the small feather is full while the large effects stay hidden.
        const bool smallFull = c.full || c.bestBefore >= 100;
        EXPECT_EQ(item(won, "wardenHighScoreFeatherFull").visible, smallFull) << c.share;
        EXPECT_EQ(item(won, "wardenHighScoreFeatherEmpty").visible, !smallFull) << c.share;
    }
}

TEST_F(LevelEndTest, BothPanelsFitTheReferenceScreenWithTheirButtonsApart) {
    auto check = [&](MenuPage& page, const char* what) {
        const double W = 480, H = 320;
        std::vector<double> buttonXs;
        for (const MenuItem& it : page.items) {
            if (!it.visible) {
                continue;
            }
            // A missing coordinate becomes -1 and so fails the bounds check instead of passing as
            // 0.
            const double x = it.x.value_or(-1);
            const double y = it.y.value_or(-1);
            EXPECT_TRUE(x >= 0 && x <= W && y >= 0 && y <= H)
                << what << " " << it.name << " at " << x << "," << y;
            // Unlike shownButtons, this also counts buttonWardenLost when it is visible, since the
            // picture takes up room in the same row.
            if (it.name.rfind("button", 0) == 0) {
                buttonXs.push_back(x);
            }
        }
        // Once sorted, comparing neighbours is enough to prove that all pairs are at least 48
        // apart.
        std::sort(buttonXs.begin(), buttonXs.end());
        for (std::size_t i = 1; i < buttonXs.size(); ++i) {
            EXPECT_GE(buttonXs[i] - buttonXs[i - 1], 48) << what;
        }
        const BackgroundBox& header = *page.backgroundBox;
        EXPECT_GT(header.y - header.height, 0) << what;
        // The won title, one line or two, stays clear of the panel's borders.
        for (const MenuItem& title : page.items) {
            // A page without an item of this name passes through the loop unchecked.
            if (title.name != "levelComplete") {
                continue;
            }
            const MenuItem& body = item(page, "background");
            // The item's y is its centre, so half the height on either side gives the edges. The
            // title is measured the same way, with 2 units of extra room at the top.
            const double top = body.y.value_or(0) - body.height.value_or(0) / 2;
            const double bottom = body.y.value_or(0) + body.height.value_or(0) / 2;
            EXPECT_GT(title.y.value_or(0) - title.h.value_or(0) / 2, top + 2) << what;
            EXPECT_LT(title.y.value_or(0) + title.h.value_or(0) / 2, bottom) << what;
        }
    };
    playing(12, 2);
    end(true, 40000);
    check(won, "won");
    playing(12, 5);
    end(true, 40000, true);
    check(won, "strike");
    playing(12, 6);
    end(false, 0);
    check(lost, "lost");
}

TEST_F(LevelEndTest, TheMenuButtonLeadsToTheStripWhereTheWonLevelShowsItsStarsAndTheNextIsOpen) {
    // The fixture's own game starts with lastOpenLevelLPH at 15, where levels 2 and 3 would not
    // show the difference. A game with default settings lets the win open level 2.
    MenuGame fresh;
    Game& g = *fresh.game;
    fresh.openStrip();
    g.menu.currentWorldNumber = 12;
    g.menu.currentLevelNumberInTheme = 1;
    g.menu.currentLevelNumber = 1;
    g.menu.levelName = halloweenLevelName(g, 1);
    setGameMode(g, updateGame);
    LevelResult r = levelResultFromMenu(g.menu);
    r.won = true;
    r.score = *starLimitsFor(g, g.menu.levelName)->goldScore;
    showLevelCompletePanel(g, recordLevelResult(g, r));
    fresh.frames(20);
    fresh.tapItem(g.menu.levelComplete, "buttonMenu");
    fresh.frame();
    ASSERT_EQ(g.frame.currentMenuPage, &fresh.strip());
    EXPECT_EQ(g.menu.levelRestartedFrom, "");
    EXPECT_TRUE(fresh.levelButton(2).selectable);
    // Exactly one further level may open, so level 3 has to stay closed.
    EXPECT_FALSE(fresh.levelButton(3).selectable);
    // Guards the front() call below, which is undefined on an empty list.
    ASSERT_FALSE(g.menu.levelSelectionButtonIndeces.empty());
    EXPECT_EQ(g.menu.levelSelectionButtonIndeces.front().starSprite, "LS_STARS_3");
}

TEST_F(LevelEndTest, TheNextLevelButtonStartsTheWorldsNextLevel) {
    playing(12, 4);
    // The button loads the next level, so level 5 needs a file before the tap.
    m.levelFile(5);
    game.menu.levelSelectionPages = &m.strip();
    end(true, 1000);
    m.frames(20);
    m.tapItem(won, "buttonNextLevel");
    EXPECT_EQ(game.menu.currentLevelNumberInTheme, 5);
    EXPECT_EQ(game.menu.levelName, halloweenLevelName(game, 5));
    // The From part equals the "complete menu" that the won panel stored in levelRestartedFrom, so
    // the start is logged as coming from this panel.
    EXPECT_EQ(m.eventsNamed("Level started").back(), "Level started | Level=1-5 | From=complete menu");
}

} // namespace
} // namespace nf
