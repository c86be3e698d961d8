// The level-selection strip: locks and stars from progress, the saved page, swipe paging with
// its thresholds and ends, when a release may start a level, the blended clear colour and the
// golden-egg page.
#include "progress/level_catalogue.h"
#include "progress/star_limits.h"
#include "support/menu_game.h"

#include <gtest/gtest.h>

namespace nf {
namespace {

using testing::MenuGame;

// The width of one strip page. Page p rests at offset -(p - 1) * W, so page 3 rests at -960.
constexpr double W = 480;

DataValue settingsWith(const char* field, DataValue value) {
    DataValue settings = DataValue::table();
    settings.set(field, std::move(value));
    return settings;
}

// Takes a DataValue and not an int, so that a fraction or a string can be saved as well.
DataValue savedPage(DataValue page) {
    DataValue pages = DataValue::table();
    pages.set("packH", std::move(page));
    return settingsWith("currentLevelSelectionPages", pages);
}

// The entry of a won level. The completed flag matters apart from the score, since a win may have
// 0 points and a lost attempt has an entry too.
DataValue entryWith(double score) {
    DataValue entry = DataValue::table();
    entry.set("score", score);
    entry.set("completed", true);
    return entry;
}

// Badges are found by the position of their button in the strip's items, counted from 0, and not
// by level number. Null means that the button has no badge in the list.
const LevelBadge* badgeOf(Game& game, std::size_t itemIndex) {
    for (const LevelBadge& b : game.menu.levelSelectionButtonIndeces) {
        if (b.index == itemIndex) {
            return &b;
        }
    }
    return nullptr;
}

// With no saved progress the open level defaults to the first and the strip to page 1.
TEST(LevelSelection, AFreshPlayerSeesPageOneWithOnlyTheFirstLevelOpen) {
    MenuGame m;
    m.openStrip();
    Game& game = *m.game;
    ASSERT_EQ(game.frame.currentMenuPage, &m.strip());
    EXPECT_EQ(m.strip().currentPage, 1);
    EXPECT_EQ(game.menu.levelSelectionPages, &m.strip());
    const MenuItem& first = m.levelButton(1);
    EXPECT_TRUE(first.selectable);
    EXPECT_EQ(first.sprite, "LS_LEVEL_BG_NORMAL_OPEN_7");
    EXPECT_EQ(first.lines, std::vector<std::string>{"1"});
    // The samples are the neighbour of the open level, both sides of the first page break and the
    // very last level.
    for (int n : {2, 15, 16, 45}) {
        const MenuItem& b = m.levelButton(n);
        EXPECT_FALSE(b.selectable) << n;
        EXPECT_EQ(b.sprite, "LS_LEVEL_BG_NORMAL_CLOSED") << n;
        // A closed button carries no number at all, so the text has to be absent and not just
        // empty.
        EXPECT_FALSE(b.text.has_value()) << n;
    }
    EXPECT_TRUE(itemNamed(m.strip(), "text_1").visible);
    EXPECT_FALSE(itemNamed(m.strip(), "text_2").visible);
    EXPECT_EQ(itemNamed(m.strip(), "dot1").sprite, "LS_DOT_WHITE");
    EXPECT_EQ(itemNamed(m.strip(), "dot2").sprite, "LS_DOT_BLACK");
    // The total is 45 levels with three stars each, 135.
    EXPECT_EQ(itemNamed(m.strip(), "episodeHStars").lines, std::vector<std::string>{"0/135"});
}

// Either condition is enough: levels 1 to 3 are open by the saved number, level 20 by its entry
// alone. 4 and 21 lie just past each and stay closed.
TEST(LevelSelection, ALevelIsOpenUpToTheOpenLevelOrWithAHighscoreEntry) {
    DataValue settings = settingsWith("lastOpenLevelLPH", 3);
    DataValue highscores = DataValue::table();
    // Highscores are keyed by level name and must exist before the game under test is built, so a
    // second game is used just to look the name up.
    MenuGame probe;
    // A lost attempt's entry: a won level would open the one after it at the start.
    DataValue attempted = DataValue::table();
    attempted.set("score", 0);
    highscores.set(halloweenLevelName(*probe.game, 20), attempted);
    MenuGame m(settings, highscores);
    m.openStrip();
    for (auto [n, open] :
         {std::pair{3, true}, std::pair{4, false}, std::pair{20, true}, std::pair{21, false}}) {
        EXPECT_EQ(m.levelButton(n).selectable, open) << n;
    }
    // Pages 2 and 3 have their own open tiles.
    EXPECT_EQ(m.levelButton(20).sprite, "LS_LEVEL_BG_NORMAL_OPEN_8");
}

// The scores sit exactly on the limits, which shows that reaching a limit is enough: the gold
// score gives three stars, the silver score two.
TEST(LevelSelection, StarsFeathersAndTheEpisodeMeterFollowTheBestScores) {
    MenuGame probe;
    Game& p = *probe.game;
    const std::string first = halloweenLevelName(p, 1);
    const std::string second = halloweenLevelName(p, 2);
    const std::string third = halloweenLevelName(p, 3);
    const StarLimits one = *starLimitsFor(p, first);
    const StarLimits two = *starLimitsFor(p, second);
    DataValue highscores = DataValue::table();
    DataValue gold = entryWith(*one.goldScore);
    // A warden score in the entry is what earns the feather; it is separate from the mark for
    // having used the warden.
    gold.set("wardenScore", 100);
    highscores.set(first, gold);
    highscores.set(second, entryWith(*two.silverScore));
    highscores.set(third, entryWith(0));
    DataValue settings = settingsWith("lastOpenLevelLPH", 4);
    // The use is stored by world and place, so world 12, level 2 has to be matched to the second
    // button.
    DataValue use = DataValue::table();
    use.set("world", 12);
    use.set("level", 2);
    DataValue uses = DataValue::table();
    uses.push(use);
    settings.set("wardensUsedIn", uses);
    MenuGame m(settings, highscores);
    m.openStrip();
    Game& game = *m.game;
    // firstLevelIndex counts from 1 while badges use positions from 0, hence the 1 taken off.
    const std::size_t base = static_cast<std::size_t>(m.strip().firstLevelIndex - 1);
    const LevelBadge* b1 = badgeOf(game, base);
    const LevelBadge* b2 = badgeOf(game, base + 1);
    const LevelBadge* b3 = badgeOf(game, base + 2);
    // The pointers are read below, so a missing badge has to end the test here.
    ASSERT_TRUE(b1 && b2 && b3);
    EXPECT_EQ(b1->starSprite, "LS_STARS_3");
    EXPECT_EQ(b1->featherSprite, "LS_WARDEN_FEATHER");
    EXPECT_EQ(b2->starSprite, "LS_STARS_2");
    EXPECT_TRUE(b2->wardenUsed);
    EXPECT_FALSE(b1->wardenUsed);
    // A won level without points earns no badge.
    EXPECT_EQ(b3->starSprite, "");
    // The third level adds nothing. The cast drops the decimals that to_string would print for a
    // double.
    const auto expectedScore = static_cast<long long>(*one.goldScore + *two.silverScore);
    EXPECT_EQ(itemNamed(m.strip(), "episodeHScore").lines,
              std::vector<std::string>{std::to_string(expectedScore)});
    EXPECT_EQ(itemNamed(m.strip(), "episodeHStars").lines, std::vector<std::string>{"5/135"});
    // The marked level shows the SkyWarden mark in place of its number.
    m.fonts.drawn.clear();
    // Both records are emptied so the checks see one frame's drawing only.
    m.fakes->sprites.draws.clear();
    m.frame();
    // Compares whole texts, so a button such as 12 does not count as the text 2.
    auto drewText = [&](const std::string& text) {
        return std::any_of(m.fonts.drawn.begin(), m.fonts.drawn.end(),
                           [&](const auto& d) { return d.text == text; });
    };
    // The unmarked first level is the control: its number is drawn, so the missing 2 is not just a
    // frame without texts.
    EXPECT_TRUE(drewText("1"));
    EXPECT_FALSE(drewText("2"));
    const auto& draws = m.fakes->sprites.draws;
    EXPECT_TRUE(
        std::any_of(draws.begin(), draws.end(), [](const auto& d) { return d.key == "LS_WARDEN_BUTTON"; }));
}

// The bad values are zero, a negative, a fraction, one past the end and a string. 3 and 5 are
// kept, 5 being the last page.
TEST(LevelSelection, ASavedPageOutsideOneToFiveOpensPageOne) {
    struct Case {
        DataValue saved;
        int page;
    };
    for (const Case& c :
         {Case{0, 1}, Case{-2, 1}, Case{2.5, 1}, Case{6, 1}, Case{"x", 1}, Case{3, 3}, Case{5, 5}}) {
        MenuGame m(savedPage(c.saved));
        m.openStrip();
        EXPECT_EQ(m.strip().currentPage, c.page);
        EXPECT_DOUBLE_EQ(m.strip().currentOffset, -(c.page - 1) * W);
        // The page actually opened is also written back, so a bad saved value is gone after the
        // first visit.
        EXPECT_EQ(std::as_const(m.game->settings)["currentLevelSelectionPages"]["packH"], DataValue(c.page));
    }
}

// A drag from x to x + dx over `seconds`, released there.
void swipe(MenuGame& m, double x, double dx, double seconds) {
    m.pressAt(x, 160);
    m.fakes->input.setCursor(x + dx, 160);
    // The whole drag time passes in this frame, and the releasing frame adds none, so the speed is
    // the distance divided by seconds.
    m.frame(seconds);
    m.fakes->input.release("LBUTTON");
    m.frame(0);
}

// Two ways to turn a page show in the cases. A fast swipe needs more than 30 units: 31 at speed
// 101 turns, 30 at 500 does not. A slow one needs more than 90: 91 at 21 turns, 90 at 21 does not.
// 80 at 50 is too short for the one and too slow for the other.
TEST(LevelSelection, ASwipeTurnsThePageOnlyPastItsDistanceAndSpeed) {
    struct Case {
        double dx;
        double speed;
        int page;
    };
    // From page 2: left goes to 3, right to 1.
    const std::vector<Case> cases = {
        {-40, 150, 3}, {-100, 30, 3}, {-80, 50, 2}, {-31, 101, 3}, {-30, 500, 2},
        {-91, 21, 3},  {-90, 21, 2},  {40, 150, 1}, {100, 30, 1},  {80, 50, 2},
    };
    for (const Case& c : cases) {
        MenuGame m(savedPage(2));
        m.openStrip();
        // The drag time follows from the wanted speed: 40 units at 150 take about 0.27 seconds.
        swipe(m, 240, c.dx, std::abs(c.dx) / c.speed);
        EXPECT_EQ(m.strip().currentPage, c.page) << c.dx << " at " << c.speed;
        // The new page is saved on the turn itself, before the strip has glided there.
        EXPECT_EQ(std::as_const(m.game->settings)["currentLevelSelectionPages"]["packH"], DataValue(c.page));
        m.frames(60);
        EXPECT_DOUBLE_EQ(m.strip().currentOffset, -(c.page - 1) * W);
    }
}

TEST(LevelSelection, TheEndsKeepTheirPageAndGiveWayAtHalfSpeed) {
    // Each end is pulled away from its neighbour: page 1 to the right, page 5 to the left.
    for (auto [page, dx] : {std::pair{1, 200.0}, std::pair{5, -200.0}}) {
        MenuGame m(savedPage(page));
        m.openStrip();
        const double rest = -(page - 1) * W;
        m.pressAt(240, 160);
        m.fakes->input.setCursor(240 + dx, 160);
        m.frame();
        m.frame();
        // Half of 200 is 100, so page 1 stands at 100 and page 5 at -1920 - 100 = -2020.
        EXPECT_DOUBLE_EQ(m.strip().currentOffset, rest + dx / 2) << page;
        // A pull of 4000 would give 2000 at half speed; the strip stops at one page width, 480,
        // from its rest.
        m.fakes->input.setCursor(240 + 20 * dx, 160);
        m.frame();
        EXPECT_DOUBLE_EQ(std::abs(m.strip().currentOffset - rest), W) << page;
        m.fakes->input.release("LBUTTON");
        m.frame(0.05);
        EXPECT_EQ(m.strip().currentPage, page);
        // After the release the strip glides back to where it was.
        m.frames(40);
        EXPECT_DOUBLE_EQ(m.strip().currentOffset, rest) << page;
    }
}

TEST(LevelSelection, OnlyAReleaseOnTheRestingStripStartsALevel) {
    MenuGame m(settingsWith("lastOpenLevelLPH", 45));
    Game& game = *m.game;
    // The press that opened the strip lies on level 13; its release starts nothing.
    const MenuItem& play = itemNamed(game.menu.mainMenu, "play");
    m.pressAt(*play.x, *play.y);
    // The finger stays down while the strip opens beneath it, so the release arrives on a page
    // that never saw the press.
    m.frames(3);
    m.releaseAt(*play.x, *play.y);
    ASSERT_EQ(game.frame.currentMenuPage, &m.strip());
    EXPECT_EQ(game.frame.currentGameMode, updateMenu);

    // While it glides nothing starts, though the tile is still under the finger.
    const MenuItem& two = m.levelButton(2);
    const double x = *two.x;
    const double y = *two.y;
    // Moves the strip a little off its rest by hand, close enough that the tap still lands on the
    // tile.
    m.strip().currentOffset = -20;
    m.tap(x, y);
    EXPECT_EQ(game.frame.currentGameMode, updateMenu);
    // The glide has to end at exactly 0 before the next tap can count.
    m.frames(30);
    ASSERT_DOUBLE_EQ(m.strip().currentOffset, 0);

    // The press alone changes nothing; the level starts on the release.
    m.pressAt(x, y);
    EXPECT_EQ(game.frame.currentGameMode, updateMenu);
    m.releaseAt(x, y);
    EXPECT_EQ(game.frame.currentGameMode, updateLoading);
    EXPECT_EQ(game.menu.levelName, halloweenLevelName(game, 2));
}

// The weights follow from the offset in page widths. At -1.25 W the mix is three quarters page 2
// and one quarter page 3: red is 0.75 * 114 + 0.25 * 14 = 89. Past the first page, as at 200, its
// own colour holds.
TEST(LevelSelection, TheClearColourBlendsThePagesItLiesBetween) {
    MenuGame m;
    m.openStrip();
    MenuPage& strip = m.strip();
    struct Case {
        double offset;
        Color colour;
    };
    for (const Case& c :
         {Case{-W / 2, Color{64, 34, 33.5}}, Case{0, Color{14, 31, 56}}, Case{200, Color{14, 31, 56}},
          Case{-4 * W, Color{14, 31, 56}}, Case{-1.25 * W, Color{89, 35.5, 22.25}}}) {
        strip.currentOffset = c.offset;
        strip.currentPage = 1;
        m.game->menu.levelSelectionScrollStartTimer = 1;
        // Called directly with no time passing, so the colour belongs to the offset just set.
        updateLevelSelection(*m.game, strip, 0);
        ASSERT_TRUE(strip.bgColor.has_value());
        EXPECT_DOUBLE_EQ(strip.bgColor->red, c.colour.red) << c.offset;
        EXPECT_DOUBLE_EQ(strip.bgColor->green, c.colour.green) << c.offset;
        EXPECT_DOUBLE_EQ(strip.bgColor->blue, c.colour.blue) << c.offset;
    }
}

// No entry hides the egg. Slot 0 shows it glowing, 1 shows it plain and 2 shows it with its star,
// so the glow marks an egg still to be started.
TEST(LevelSelection, TheGoldenEggAndThePumpkinShowByTheirSlotsAndTheAllGoldFlag) {
    struct Case {
        std::optional<int> slot;
        bool eggShown;
        bool glow;
        bool star;
    };
    for (const Case& c : {Case{std::nullopt, false, false, false}, Case{0, true, true, false},
                          Case{1, true, false, false}, Case{2, true, false, true}}) {
        DataValue settings = savedPage(4);
        // Without a slot the whole table is left out, which is what a player who has not found the
        // egg has.
        if (c.slot) {
            DataValue slots = DataValue::table();
            slots.set("Level18", *c.slot);
            settings.set("openGoldenEggLevels", slots);
        }
        MenuGame m(settings);
        m.openStrip();
        MenuPage& strip = m.strip();
        EXPECT_EQ(itemNamed(strip, "goldenEgg").visible, c.eggShown);
        EXPECT_EQ(itemNamed(strip, "goldenEgg").selectable, c.eggShown);
        EXPECT_EQ(itemNamed(strip, "goldenEggStar").visible, c.star);
        // The star is decoration and must not take the tap meant for the egg.
        EXPECT_FALSE(itemNamed(strip, "goldenEggStar").selectable);
        m.fakes->sprites.draws.clear();
        m.frame();
        const auto& draws = m.fakes->sprites.draws;
        const bool glowed = std::any_of(draws.begin(), draws.end(),
                                        [](const auto& d) { return d.key == "GOLDEN_EGG_STAR_EFFECT"; });
        EXPECT_EQ(glowed, c.glow);
        // The pumpkin does not depend on the egg's slot: without the all-gold flag it stays a
        // silhouette in every case.
        EXPECT_EQ(itemNamed(strip, "pumpkin").sprite, "MENU_PUMPKIN_SILHOUETTE");
        EXPECT_FALSE(itemNamed(strip, "pumpkin").selectable);
    }
    MenuGame allGold(settingsWith("threeStarsLPH", true));
    allGold.openStrip();
    EXPECT_EQ(itemNamed(allGold.strip(), "pumpkin").sprite, "MENU_PUMPKIN");
    EXPECT_TRUE(itemNamed(allGold.strip(), "pumpkin").selectable);
}

TEST(LevelSelection, TheBackButtonReturnsToTheTitleScreen) {
    MenuGame m;
    m.openStrip();
    // The button stands in the bottom-left corner.
    m.tap(10, 300);
    // The switch is deferred, so the title screen becomes the current page only in a later frame
    // than the request.
    m.frame();
    EXPECT_EQ(m.game->frame.currentMenuPage, &m.game->menu.mainMenu);
    m.openStrip();
    m.key("ESCAPE");
    m.frame();
    EXPECT_EQ(m.game->frame.currentMenuPage, &m.game->menu.mainMenu);
}

} // namespace
} // namespace nf
