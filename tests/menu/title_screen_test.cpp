// The title screen: its slide-out columns, the flying birds of the night scene and the exit key.
#include "menu/title_screen.h"
#include "support/menu_game.h"

#include <gtest/gtest.h>

namespace nf {
namespace {

using testing::MenuGame;

// Holds a game on its title page and gives access to the page's items by name; column states are
// read from those items.
struct TitleTest : ::testing::Test {
    MenuGame m;
    Game& game = *m.game;
    MenuPage& title = game.menu.mainMenu;

    MenuItem& item(std::string_view name) { return itemNamed(title, name); }
    void runUntilState(MenuItem& group, const char* state) {
        // Waits at most 120 frames and does not report a miss, so a caller that depends on the
        // state should assert it.
        for (int f = 0; f < 120 && group.state != state; ++f) {
            m.frame();
        }
    }
};

TEST_F(TitleTest, AColumnSlidesOutOnATapIgnoresTapsWhileMovingAndSlidesBack) {
    MenuItem& options = item("buttonSliderBGOptions");
    ASSERT_EQ(options.state, "closed");
    EXPECT_FALSE(item("sfx").visible);
    m.tapItem(title, "buttonSliderBGOptions");
    EXPECT_EQ(options.state, "opening");
    // A tap on a moving column must change nothing; had it counted, the column would have left the
    // opening state.
    m.tapItem(title, "buttonSliderBGOptions");
    EXPECT_EQ(options.state, "opening");
    runUntilState(options, "open");
    ASSERT_EQ(options.state, "open");
    for (const char* name : {"sfx", "credits"}) {
        EXPECT_TRUE(item(name).visible) << name;
        EXPECT_TRUE(item(name).selectable) << name;
    }
    // The first element stands lowest; the sound-off mark shows only while sound is off.
    EXPECT_GT(*item("sfx").y, *item("credits").y);
    EXPECT_FALSE(item("buttonOff").visible);
    // The arrow is set to the literal 3.14, half a turn, so the value is compared exactly.
    EXPECT_EQ(item("buttonSliderOptions").angle, 3.14);
    m.tapItem(title, "buttonSliderBGOptions");
    EXPECT_EQ(options.state, "closing");
    runUntilState(options, "closed");
    EXPECT_FALSE(item("sfx").visible);
    EXPECT_FALSE(item("sliderBGLeft").visible);
    EXPECT_EQ(item("buttonSliderOptions").angle, 0);

    MenuItem& links = item("buttonSliderBG");
    m.tapItem(title, "buttonSliderBG");
    runUntilState(links, "open");
    // The same stacking as in the options column: y grows downwards, so twitter is lowest and
    // trailer highest.
    EXPECT_GT(*item("twitter").y, *item("facebook").y);
    EXPECT_GT(*item("facebook").y, *item("trailer").y);
}

TEST_F(TitleTest, TheSoundButtonSwitchesSoundOffUnderItsMark) {
    m.tapItem(title, "buttonSliderBGOptions");
    runUntilState(item("buttonSliderBGOptions"), "open");
    m.tapItem(title, "sfx");
    EXPECT_EQ(game.settings["audioEnabled"], DataValue(false));
    EXPECT_TRUE(item("buttonOff").visible);
    EXPECT_EQ(item("buttonOff").y, item("sfx").y);
    // The tap also writes the setting to the save file, so sound stays off after a restart of the
    // game.
    EXPECT_EQ(m.fakes->saves.files["settings.tbl"]["audioEnabled"], DataValue(false));
}

TEST_F(TitleTest, BirdsInFlightStayBelowThreeQuartersOfTheKindsMet) {
    struct Case {
        std::vector<const char*> kinds;
        std::size_t most;
    };
    // The case without kinds must come first, because the kinds written to the settings stay
    // there. With none met one bird may still fly; with four, three quarters gives 3.
    for (const Case& c : {Case{{}, 1}, Case{{"BIRD_RED", "BIRD_BLUE", "BIRD_YELLOW", "BIRD_GREY"}, 3}}) {
        for (const char* kind : c.kinds) {
            game.settings["tutorials"][kind].set("sprite", "TUTORIAL_1");
        }
        prepareMenuPage(game, &title);
        game.menu.birdAnimations.clear();
        std::size_t most = 0;
        // Covers 40 seconds of game time, long enough for the flock to fill up. The largest count
        // must equal the limit, so too few birds fail as well as too many.
        for (int f = 0; f < 1200; ++f) {
            m.frame(1.0 / 30);
            most = std::max(most, game.menu.birdAnimations.size());
        }
        EXPECT_EQ(most, c.most) << c.kinds.size();
    }
}

TEST_F(TitleTest, OnlyAFrontBirdYellsWhenTappedAndOnlyOnce) {
    m.sprite("BIRD_RED", 24, 24);
    m.sprite("REWARD_5", 64, 64);
    m.fakes->audio.plays.clear();
    game.menu.birdSprites.clear();
    auto bird = [](const char* sprite, int layer, double x) {
        FlyingMenuBird b;
        b.sprite = sprite;
        b.sheet = "INGAME_BIRDS_1";
        b.layer = layer;
        b.x = x;
        b.y = 100;
        return b;
    };
    // Only the first passes both conditions: it is a bird and flies in layer 5. The second is a
    // layer behind, and the third is in front but is a reward picture.
    game.menu.birdAnimations = {bird("BIRD_RED", 5, 100), bird("BIRD_RED", 4, 200), bird("REWARD_5", 5, 300)};
    // The last tap hits the first bird again, so a single flying sound proves that a yelling bird
    // does not yell twice.
    for (double x : {100.0, 200.0, 300.0, 100.0}) {
        m.tap(x, 100);
    }
    const auto& birds = game.menu.birdAnimations;
    EXPECT_TRUE(birds[0].yelling);
    EXPECT_FALSE(birds[1].yelling);
    EXPECT_FALSE(birds[2].yelling);
    EXPECT_EQ(m.fakes->audio.playsOf("bird_01_flying"), 1);
    for (const auto& play : m.fakes->audio.plays) {
        if (play.id == "bird_01_flying") {
            EXPECT_EQ(play.track, 0);
        }
    }
}

// The same key is pressed twice and only the popup differs: with the notice open the game stays,
// without it the host is told to quit.
TEST_F(TitleTest, TheBackKeyQuitsFromTheTitleButNotUnderTheAchievementNotice) {
    game.frame.popupPage = &game.menu.achievementPopUpPage;
    m.key("ESCAPE");
    EXPECT_FALSE(m.fakes->host.quit);
    game.frame.popupPage = nullptr;
    m.key("ESCAPE");
    EXPECT_TRUE(m.fakes->host.quit);
}

} // namespace
} // namespace nf
