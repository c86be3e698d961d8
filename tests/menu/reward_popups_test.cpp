// Reward popups over play and menus, the achievement notice and the episode-finished popups:
// the fade's timetable, when physics comes back, the notice's box and slide, and who waits.
#include "menu/reward_popups.h"

#include "frame/adverts.h"
#include "frame/pause.h"
#include "play/level_frame.h"
#include "progress/achievements.h"
#include "progress/golden_eggs.h"
#include "support/menu_game.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

namespace nf {
namespace {

using testing::MenuGame;

// The step one m.frame() is counted as; the timing checks also use it as their tolerance.
constexpr double kFrame = 1.0 / 60;

// Drives popups through a whole fake game and times them by counting frames. The references point
// into m, so m has to stay the first member.
struct RewardPopupTest : ::testing::Test {
    MenuGame m;
    Game& game = *m.game;
    MenuState& menu = game.menu;
    PhysicsWorld& physics = *game.services.physics;
    MenuPage& egg = game.menu.goldenEggAchievedPage;
    MenuPage& star = game.menu.goldenEggStarAchievedPage;
    MenuPage& notice = game.menu.achievementPopUpPage;

    RewardPopupTest() {
        // The sizes feed the layout checks: the 16 pixel right edge sets the notice's x, its 44
        // pixel height the box height, and the 32 pixel icon widens the box.
        m.sprite("GOLDEN_EGG_5", 60, 80);
        m.sprite("ACHIEVEMENT_BG_RIGHT", 16, 44);
        m.sprite("ACHIEVEMENT_SMASH_5000_WOOD_BLOCKS", 32, 32);
    }

    // Play with the physics running, as in the middle of a level.
    void play() {
        setGameMode(game, updateGame);
        physics.run();
        m.frame();
    }
    // Frames while the condition holds; the seconds they took.
    double secondsWhile(const std::function<bool()>& condition, double limit = 10) {
        // The condition is tested before each frame, so one that is already false costs no frame
        // and returns 0. With a condition that is always true this simply runs the game for limit
        // seconds.
        double t = 0;
        while (condition() && t < limit) {
            m.frame();
            t += kFrame;
        }
        return t;
    }
    double pictureY(MenuPage& page) { return page.items.front().y.value_or(-1); }
    // Counts over all draws recorded so far, so callers clear the list and run one frame to get a
    // count per frame.
    int drawsOf(const std::string& key) const {
        const auto& draws = m.fakes->sprites.draws;
        return static_cast<int>(
            std::count_if(draws.begin(), draws.end(), [&](const auto& d) { return d.key == key; }));
    }
    // The game service has one achievement to show.
    void serviceShows(const std::string& title, const std::string& text) {
        // The show entry holds the key of the achievement to display, here 7, and the title and
        // text are stored under that same key.
        game.progress.gameCenterEnabled = true;
        DataValue& list = m.fakes->gameService.status()["achievements"];
        list.set("show", "7");
        list["7"].set("title", title);
        list["7"].set("achievedText", text);
    }
    // Screen y grows downwards, so a smaller value means the notice has risen further.
    double noticeTop() { return itemNamed(notice, "achievementBox").y.value_or(-1); }
};

TEST_F(RewardPopupTest, AFoundEggFreezesPlayWhileItRisesSpinsAndLeavesThenPlayRunsOn) {
    play();
    goldenEggAchieved(game, "Level2", false);
    m.frame();
    EXPECT_EQ(game.frame.popupPage, nullptr) << "the egg popup is held back one frame more";
    m.frame();
    ASSERT_EQ(game.frame.popupPage, &egg);
    EXPECT_FALSE(physics.isRunning());
    EXPECT_EQ(m.fakes->audio.playsOf("goldenegg"), 1);
    EXPECT_TRUE(m.logged("popup delayed: goldenEggAchievedPage"));

    const double H = 320;
    EXPECT_GT(pictureY(egg), H / 2);
    // Starts at one frame because the frame that opened the popup has already been shown.
    double shown = kFrame;
    shown += secondsWhile([&] { return egg.animationState == "FADEIN"; });
    EXPECT_NEAR(shown, 0.8, 2 * kFrame);
    // Half a second past the fade-in the picture rests exactly at mid-screen, y 160, so this is an
    // exact comparison.
    shown += secondsWhile([] { return true; }, 0.5);
    EXPECT_DOUBLE_EQ(pictureY(egg), H / 2);
    EXPECT_DOUBLE_EQ(egg.backgroundOverlay.shade, 0.75);
    // The spin follows the total time shown, not the time in this state: after about 1.3 seconds
    // the angle is near 2.08 radians.
    EXPECT_NEAR(egg.items.front().angle, 1.6 * shown, 0.01);
    shown += secondsWhile([&] { return egg.animationState == "FADED"; });
    // Looks 0.4 seconds into the leaving phase, when the picture is above the middle but the popup
    // is still open and must still hold physics.
    shown += secondsWhile([] { return true; }, 0.4);
    EXPECT_LT(pictureY(egg), H / 2);
    EXPECT_FALSE(physics.isRunning());

    shown += secondsWhile([&] { return game.frame.popupPage == &egg; });
    // The whole popup lasts 3.1 seconds. The tolerance is wider than for the fade-in because the
    // sum was gathered over several waits.
    EXPECT_NEAR(shown, 3.1, 4 * kFrame);
    EXPECT_TRUE(physics.isRunning());
    EXPECT_EQ(game.frame.currentGameMode, updateGame);
}

// Each case interferes half a second into the egg popup, lets it close, and then looks at physics.
// Closing may start physics again only if neither the pause panel nor a queued tutorial picture
// holds the level.
TEST_F(RewardPopupTest, PhysicsComesBackOnlyToPlayThatNothingElseHolds) {
    struct Case {
        const char* what;
        std::function<void(RewardPopupTest&)> during;
        bool running;
    };
    const Case cases[] = {
        {"nothing", [](RewardPopupTest&) {}, true},
        {"the app left the foreground", [](RewardPopupTest& t) { gamePaused(t.game); }, false},
        {"a tutorial picture is queued",
         [](RewardPopupTest& t) { t.game.play.tutorials.birdTutorialPopups.push_back("x"); }, false},
        {"the menus were laid out again after an advert",
         [](RewardPopupTest& t) {
             fullScreenAdDismissed(t.game);
             // One more frame with the freshly laid out menus; the open popup must still close
             // normally and give physics back.
             t.m.frame();
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Undoes what earlier cases leave behind, the queued picture and the open pause panel,
        // either of which would hold physics in the next case.
        game.play.tutorials.birdTutorialPopups.clear();
        setAnimationState(game, "ingamePausePageScroll", "HIDDEN");
        play();
        // The index gives Level3 to Level6, so no case awards an egg that an earlier one has
        // already found.
        goldenEggAchieved(game, "Level" + std::to_string(3 + (&c - cases)), false);
        m.frames(2);
        ASSERT_EQ(game.frame.popupPage, &egg);
        m.frames(30);
        c.during(*this);
        secondsWhile([&] { return game.frame.popupPage == &egg; });
        EXPECT_EQ(game.frame.popupPage, nullptr);
        EXPECT_EQ(physics.isRunning(), c.running);
    }
}

// Physics was already off and a menu page is showing when the popup opens, so its closing must
// neither start physics nor change the page underneath.
TEST_F(RewardPopupTest, ThePumpkinOverTheEpisodeEndLeavesThePhysicsOff) {
    physics.pause();
    setActiveMenuPage(game, &menu.gameFinishedLPH);
    m.frame();
    goldenEggAchieved(game, "Level19", true);
    m.frames(2);
    ASSERT_EQ(game.frame.popupPage, &egg);
    EXPECT_EQ(egg.items.front().sprite, "GOLDEN_PUMPKIN");
    secondsWhile([&] { return game.frame.popupPage == &egg; });
    EXPECT_FALSE(physics.isRunning());
    EXPECT_EQ(game.frame.currentMenuPage, &menu.gameFinishedLPH);
}

TEST_F(RewardPopupTest, APopupOverAPanelDrawnWithTheLevelIsDrawnOnce) {
    setActiveMenuPage(game, &menu.gameFinishedLPH);
    m.frame();
    goldenEggAchieved(game, "Level19", true);
    m.frames(20);
    // Clearing after the popup is up leaves exactly one frame's draws to count; a second drawing
    // pass over the same popup would give 2.
    m.fakes->sprites.draws.clear();
    m.frame();
    EXPECT_EQ(drawsOf("GOLDEN_PUMPKIN"), 1);
}

TEST_F(RewardPopupTest, AStarWonAgainShowsTheCollectedStarWithoutItsGlow) {
    for (bool again : {false, true}) {
        SCOPED_TRACE(again ? "won again" : "new star");
        openGoldenEggStarPopup(game, GoldenEggStarAward{again});
        m.frames(10);
        ASSERT_EQ(game.frame.popupPage, &star);
        EXPECT_EQ(star.items[0].sprite, again ? "GOLDEN_EGG_STAR_COLLECTED" : "GOLDEN_EGG_STAR");
        m.fakes->sprites.draws.clear();
        m.frame();
        EXPECT_EQ(drawsOf("GOLDEN_EGG_STAR_EFFECT"), again ? 0 : 1);
        // Runs the popup to its end so that the second pass opens its star with no other popup in
        // the way.
        secondsWhile([&] { return game.frame.popupPage == &star; });
    }
}

// The width is 1.2 times the wider of the title and the text plus icon, at 6 pixels a character
// here. Forty title letters give 240 and a box of 288; fifty text letters with the 32 pixel icon
// give 332 and a box of 398.4. Empty strings fall back to default wording, whose 22 character text
// gives 158.4.
TEST_F(RewardPopupTest, TheNoticeBoxFitsItsTitleOrItsTextBesideTheIcon) {
    struct Case {
        std::string title, text;
        std::string shownTitle, shownText, icon;
        double width;
    };
    const std::string longTitle(40, 'T');
    const Case cases[] = {
        {longTitle, "Short", longTitle, "Short", "", 1.2 * 240},
        {"Woodpecker", std::string(50, 'x'), "Woodpecker", std::string(50, 'x'),
         "ACHIEVEMENT_SMASH_5000_WOOD_BLOCKS", 1.2 * (300 + 32)},
        {"", "", "Achievement Title", "Earned an achievement.", "", 1.2 * 22 * 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shownTitle);
        serviceShows(c.title, c.text);
        prepareMenuPage(game, &notice);
        const MenuItem& box = itemNamed(notice, "achievementBox");
        EXPECT_EQ(*itemNamed(notice, "achievementTitle").text, c.shownTitle);
        EXPECT_EQ(*itemNamed(notice, "achievementText").text, c.shownText);
        EXPECT_EQ(itemNamed(notice, "achievementIcon").sprite, c.icon);
        EXPECT_DOUBLE_EQ(*box.width, c.width);
        EXPECT_DOUBLE_EQ(*box.height, 44);
        // The box is placed at 464, the screen width of 480 less the right edge sprite.
        EXPECT_DOUBLE_EQ(*box.x, 480 - 16);
        // The icon's offset scales with the box: -259.2 for a width of 288.
        EXPECT_DOUBLE_EQ(*itemNamed(notice, "achievementIcon").x, -0.9 * c.width);
    }
}

TEST_F(RewardPopupTest, TheNoticePeeksUpWhileTheStripUnderItFollowsADrag) {
    m.openStrip();
    serviceShows("Pumpkin Smasher", "Smashed them all");
    showAchievementPopUp(game);
    m.frame();
    ASSERT_EQ(game.frame.popupPage, &notice);
    // After its first frame the notice is still below its resting top of 263, which it must have
    // reached by the check after the wait.
    EXPECT_GT(noticeTop(), 320 - 57);
    double shown = kFrame + secondsWhile([] { return true; }, 0.35);
    EXPECT_DOUBLE_EQ(noticeTop(), 320 - 57);

    // The strip under the notice follows a finger dragged across it.
    const double rest = m.strip().currentOffset;
    m.pressAt(400, 160);
    for (int i = 1; i <= 10; ++i) {
        // Moves the finger left 15 pixels a frame, from 400 to 250, which is where the release
        // below happens.
        m.fakes->input.setCursor(400 - 15 * i, 160);
        m.frame();
    }
    // The tally counts the press as one frame and the drag as ten; the release adds one more.
    shown += 11 * kFrame;
    EXPECT_NE(m.strip().currentOffset, rest);
    EXPECT_DOUBLE_EQ(noticeTop(), 320 - 57);
    m.releaseAt(250, 160);
    shown += kFrame;

    shown += secondsWhile([&] { return game.frame.popupPage == &notice; });
    // Dragging must not stretch or cut short the notice's 2.7 seconds.
    EXPECT_NEAR(shown, 2.7, 3 * kFrame);
}

TEST_F(RewardPopupTest, ANoticeAskedForDuringAnEggPopupWaitsForItToClose) {
    play();
    goldenEggAchieved(game, "Level5", false);
    m.frames(2);
    ASSERT_EQ(game.frame.popupPage, &egg);
    serviceShows("Pumpkin Smasher", "Smashed them all");
    showAchievementPopUp(game);
    // Five frames show that the request neither replaces the egg popup nor is lost; the notice
    // opens on the frame after the egg popup closes.
    m.frames(5);
    EXPECT_EQ(game.frame.popupPage, &egg);
    secondsWhile([&] { return game.frame.popupPage == &egg; });
    EXPECT_TRUE(physics.isRunning()) << "the egg popup ran to its end";
    m.frame();
    ASSERT_EQ(game.frame.popupPage, &notice);
    // Timed from its own opening, so the wait behind the egg popup takes nothing off the notice's
    // 2.7 seconds.
    const double shown = secondsWhile([&] { return game.frame.popupPage == &notice; });
    EXPECT_NEAR(shown, 2.7, 3 * kFrame);
}

TEST_F(RewardPopupTest, TheEpisodeEndPopupsWrapTheirTitleAtMost395PixelsWideAndTurnTheirGlow) {
    // A width of 480 gives 0.6 * 480 = 288, under the limit, while 1024 would give 614.4 and is
    // held at 395. The host width is set before the page opens because the layout depends on it.
    for (int width : {480, 1024}) {
        SCOPED_TRACE(width);
        m.fakes->host.width = width;
        setActiveMenuPage(game, &menu.gameFinishedThreeStarsLPH, true);
        m.frame();
        MenuPage& page = menu.gameFinishedThreeStarsLPH;
        EXPECT_DOUBLE_EQ(*itemNamed(page, "title").textBoxSize, std::min(0.6 * width, 395.0));
        EXPECT_DOUBLE_EQ(page.backgroundBox->width, std::min(0.6 * width, 395.0));
    }
    MenuPage& page = menu.gameFinishedThreeStarsLPH;
    const double before = page.items[0].angle;
    secondsWhile([] { return true; }, 1);
    // The glow turns 0.8 radians in one second; the difference is taken because the earlier frames
    // have already turned it.
    EXPECT_NEAR(page.items[0].angle - before, 0.8, 0.02);
    EXPECT_EQ(itemNamed(page, "buttonYes").page, &menu.levelComplete);
}

// When the flag is true, the first end page leads on to the three-star page and only that one to
// the level panel. The last call passes false, and the same page's button then goes straight to
// the level panel.
TEST_F(RewardPopupTest, AnEpisodeWonAllGoldAtItsFirstEndShowsBothEndPagesThenTheLevelPanel) {
    MenuPage* first = episodeFinishedPage(game, "gameFinishedLPH", true);
    ASSERT_EQ(first, &menu.gameFinishedLPH);
    // Any other page name is not shown to be an end page: levelComplete yields null, so callers
    // must allow for no page.
    EXPECT_EQ(episodeFinishedPage(game, "levelComplete", false), nullptr);
    setActiveMenuPage(game, first);
    m.frame();
    m.tapItem(*first, "buttonYes");
    m.frame();
    ASSERT_EQ(game.frame.currentMenuPage, &menu.gameFinishedThreeStarsLPH);
    EXPECT_GE(m.fakes->audio.playsOf("menu_confirm"), 1);
    m.tapItem(menu.gameFinishedThreeStarsLPH, "buttonYes");
    m.frame();
    EXPECT_EQ(game.frame.currentMenuPage, &menu.levelComplete);

    EXPECT_EQ(episodeFinishedPage(game, "gameFinishedLPH", false), &menu.gameFinishedLPH);
    EXPECT_EQ(itemNamed(menu.gameFinishedLPH, "buttonYes").page, &menu.levelComplete);
}

} // namespace
} // namespace nf
