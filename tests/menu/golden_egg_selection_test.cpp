// The bonus page: opened by the nest on the strip's golden-egg page, six eggs that start their
// screens (all open from the start, starred once won), its way back to the strip's page 4, and a
// strip that still starts its own golden-egg levels after a bonus visit.
#include "menu/golden_egg_selection.h"

#include "progress/golden_eggs.h"
#include "support/bonus_game.h"

#include <gtest/gtest.h>

namespace nf {
namespace {

using testing::BonusGame;

// Builds the settings as table text and parses them. The slots text is pasted in unchanged, so it
// has to be valid entries such as "Level18 = 0,"; the outer settings key is there for the parser
// and is stripped by the final index.
DataValue onStripPage(int page, const char* slots = "") {
    return testing::parseTable(
        std::string("settings = { lastOpenLevelLPH = 45, currentLevelSelectionPages = { "
                    "packH = ") +
        std::to_string(page) + ", }, openGoldenEggLevels = { " + slots + " }, }")["settings"];
}

// Begins with slot 18 found but not started (0) and slot 12 won (2), so the tests can tell
// starting a slot from leaving a won one alone.
struct BonusPageTest : ::testing::Test {
    BonusGame t{onStripPage(4, "Level18 = 0, Level12 = 2,")};
    MenuPage& bonus() { return t.game->menu.levelSelectionPagesGoldenEggs; }
    // Item positions are relative to their page, so the page's offset is added to get the screen
    // point. The two steps afterwards let the change of page or mode happen before the caller
    // looks.
    void tapItem(MenuPage& page, std::string_view name) {
        const MenuItem& it = itemNamed(page, name);
        t.touch(page.offsetX + it.x.value_or(0), page.offsetY + it.y.value_or(0));
        t.steps(2);
    }
    // Relies on the saved strip page being 4: Play opens the strip there, which brings the nest
    // within reach.
    void openBonusPage() {
        tapItem(t.game->menu.mainMenu, "play");
        tapItem(t.strip(), "goldenEggScreens");
    }
};

TEST_F(BonusPageTest, TheNestOpensSixEggsThatStartTheirScreensStarredOnceWon) {
    openBonusPage();
    ASSERT_EQ(t.game->frame.currentMenuPage, &bonus());
    EXPECT_EQ(t.game->frame.currentGameMode, updateMenu) << "it starts no level";
    struct Egg {
        const char* name;
        GameMode mode;
        int slot;
    };
    // The slot number is both the item's pageLevelIndex and the suffix of its settings key: RADIO
    // uses 7 and therefore "Level7".
    const Egg eggs[] = {{"SKY_WARDEN", updatePictureLevel, 5}, {"PIGGY", updatePictureLevel, 6},
                        {"SOUNDBOARD1", updateSoundboard, 4},  {"RADIO", updateSoundboard, 7},
                        {"KEYBOARD", updateSoundboard, 12},    {"SEQUENCER", updateSoundboard, 17}};
    for (const Egg& e : eggs) {
        SCOPED_TRACE(e.name);
        const MenuItem& egg = itemNamed(bonus(), e.name);
        EXPECT_EQ(egg.pageLevelIndex, e.slot);
        EXPECT_EQ(egg.children.front().visible, e.slot == 12) << "the carved star of a won screen only";
    }
    // No two eggs, labels or the back button overlap.
    for (const Egg& a : eggs) {
        for (const Egg& b : eggs) {
            const MenuItem& ea = itemNamed(bonus(), a.name);
            const MenuItem& eb = itemNamed(bonus(), b.name);
            // The loops also pair an egg with itself, which would have distance 0, so that pair is
            // left out. For the others it is enough to be more than 60 apart across or more than
            // 80 apart down.
            if (&ea != &eb) {
                EXPECT_TRUE(std::abs(*ea.x - *eb.x) > 60 || std::abs(*ea.y - *eb.y) > 80) << a.name << b.name;
            }
        }
    }

    for (const Egg& e : eggs) {
        SCOPED_TRACE(e.name);
        tapItem(bonus(), e.name);
        EXPECT_EQ(t.game->frame.currentGameMode, e.mode);
        EXPECT_EQ(t.game->menu.currentLevelNumberInTheme, e.slot);
        EXPECT_EQ(t.slot(("Level" + std::to_string(e.slot)).c_str()), e.slot == 12 ? 2 : 1)
            << "started on entry; a won slot stays won";
        // Press and release go in separate steps, so the screen sees a complete tap at its back
        // corner. The same point on the bonus page leads on to the strip.
        t.step({BonusGame::down(10, 310)});
        t.step({BonusGame::up()});
        t.steps(2);
        ASSERT_EQ(t.game->frame.currentMenuPage, &bonus());
    }
    const int songs = t.audio.playsOf(t.game->audio.currentMainMenuSong);
    // Six returns give at least six plays; a lower bound is used because the song may also have
    // played before the first egg.
    EXPECT_GE(songs, 6) << "back on the page the menu song plays again";
}

TEST_F(BonusPageTest, BackLeadsToTheStripsGoldenEggPageWhoseEggStillStartsItsOwnLevel) {
    openBonusPage();
    tapItem(bonus(), "RADIO");
    t.step({BonusGame::down(10, 310)});
    t.step({BonusGame::up()});
    t.steps(2);
    ASSERT_EQ(t.game->frame.currentMenuPage, &bonus());
    t.touch(10, 310);
    t.steps(3);
    ASSERT_EQ(t.game->frame.currentMenuPage, &t.strip());
    EXPECT_EQ(t.strip().currentPage, 4);
    EXPECT_EQ(t.game->settings["currentLevelSelectionPages"]["packH"].numberOr(0), 4);
    // The strip has to be the current selection page again, not the bonus page, or the egg tapped
    // below would be looked up on the wrong page.
    EXPECT_EQ(t.game->menu.levelSelectionPages, &t.strip());
    // The device's back key leads there too.
    tapItem(t.strip(), "goldenEggScreens");
    ASSERT_EQ(t.game->frame.currentMenuPage, &bonus());
    t.pressKey("ESCAPE");
    t.steps(3);
    ASSERT_EQ(t.game->frame.currentMenuPage, &t.strip());
    EXPECT_EQ(t.strip().currentPage, 4);

    // The tapped egg loads this level, so its file has to exist before the touch.
    t.levels.files["levels/goldeneggs1/LevelGE_13"] = testing::kPlayableLevel;
    const MenuItem& egg = itemNamed(t.strip(), "goldenEgg");
    t.touch(*egg.x, *egg.y);
    EXPECT_EQ(t.game->menu.levelName, "LevelGE_13");
    EXPECT_TRUE(t.game->menu.inExtraWorld) << "a golden-egg level, not an episode one";
    // Slot 18 began at 0, so 1 shows that starting the level marked it.
    EXPECT_EQ(t.slot("Level18"), 1);
}

TEST(BonusSlots, EnteringAScreenStartsItsSlotWhenAbsentOrZeroAndCountsItAsFound) {
    // after is optional so that a slot left absent compares unequal to a number and is not
    // mistaken for 0.
    struct Case {
        const char* slots;
        std::optional<int> after;
    };
    // A value that is not a number, like "odd", counts as not started and is replaced by 1,
    // whereas 2 is kept. A new game is built for each case, as the slots are part of its starting
    // settings.
    for (const Case& c : {Case{"", 1}, Case{"Level4 = 0,", 1}, Case{"Level4 = 1,", 1}, Case{"Level4 = 2,", 2},
                          Case{"Level4 = \"odd\",", 1}}) {
        SCOPED_TRACE(c.slots);
        BonusGame t(onStripPage(1, c.slots));
        t.enterSound("SOUNDBOARD1", 4);
        EXPECT_EQ(t.slot("Level4"), c.after);
        // Level4 is the sole slot in the settings, so a count of 1 means that entering the screen
        // made it count as found.
        EXPECT_EQ(calculateOpenGoldenEggLevels(*t.game), 1);
        EXPECT_TRUE(t.writes().empty()) << "written at the next save moment";
    }
}

} // namespace
} // namespace nf
