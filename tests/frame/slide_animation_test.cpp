// Slide animations: the transition table, the sliding, and the pause panel's resume.
#include "frame/slide_animation.h"

#include "frame/frame_loop.h"
#include "frame/game.h"
#include "frame/menu_mode.h"
#include "play/level_frame.h"
#include "support/test_game.h"

#include <gtest/gtest.h>

namespace nf {
namespace {

using testing::TestGame;

// Checks how a slide animation moves a menu page in and out. A test makes an animation, asks for a
// state by name and then steps time with updateAnimations, reading back the percentage, the
// animation's state and the state of its page. The fixture's references point into one test game,
// so requests made through the game show up in them. The last test follows the effect further, to
// the game mode and the physics that the pause panel's slide sets going again.
struct SlideTest : ::testing::Test {
    TestGame t;
    Game& game = *t.game;
    MenuPage& page = game.menu.about;

    SlideAnimation& make(double speed) {
        newAnimation(game, "aboutPageScroll", "HIDDEN", &page, speed, speed);
        return *game.animations.find("aboutPageScroll");
    }
};

TEST_F(SlideTest, EnteringStepsUntilAbove100) {
    struct Case {
        double speed;
        std::vector<double> percentages;
        int visibleOnFrame;
    };
    // A sixteenth of a second is exact in binary, so the steps are too: 400 / 16 = 25 and 600 / 16
    // = 37.5. Landing on 100 does not finish the slide: at 400 the fourth frame gives 100 and is
    // still ENTERING, the fifth goes past and is held at 100. At 600 the third step would give
    // 112.5, so it finishes there.
    for (const Case& c : {Case{400, {25, 50, 75, 100, 100}, 5}, Case{600, {37.5, 75, 100}, 3}}) {
        SlideAnimation& a = make(c.speed);
        setAnimationState(game, "aboutPageScroll", "ENTERING");
        EXPECT_EQ(page.state, "DISABLED");
        for (std::size_t f = 0; f < c.percentages.size(); ++f) {
            updateAnimations(game, 1.0 / 16);
            EXPECT_DOUBLE_EQ(a.percentage, c.percentages[f]) << c.speed << " frame " << f + 1;
            const bool visible = static_cast<int>(f + 1) >= c.visibleOnFrame;
            EXPECT_EQ(a.state, visible ? "VISIBLE" : "ENTERING") << c.speed << " frame " << f + 1;
        }
        EXPECT_EQ(page.state, "READY");
    }
}

TEST_F(SlideTest, SlidesReverseWhereTheyAre) {
    SlideAnimation& a = make(400);
    setAnimationState(game, "aboutPageScroll", "ENTERING");
    a.percentage = 40;
    setAnimationState(game, "aboutPageScroll", "EXITING");
    EXPECT_EQ(a.state, "EXITING");
    EXPECT_DOUBLE_EQ(a.percentage, 40);
    EXPECT_EQ(page.state, "DISABLED");
    updateAnimations(game, 0.05);
    EXPECT_DOUBLE_EQ(a.percentage, 20);
    setAnimationState(game, "aboutPageScroll", "ENTERING");
    updateAnimations(game, 0.05);
    EXPECT_DOUBLE_EQ(a.percentage, 40);
    setAnimationState(game, "aboutPageScroll", "EXITING");
    // From 40, steps of 20 reach 0 in two frames; the third would go below and leaves the slide
    // hidden at 0.
    for (int f = 0; f < 3; ++f) {
        updateAnimations(game, 0.05);
    }
    EXPECT_EQ(a.state, "HIDDEN");
    EXPECT_EQ(a.percentage, 0);
}

TEST_F(SlideTest, RequestsThatDoNotApplyChangeNothing) {
    SlideAnimation& a = make(600);
    setAnimationState(game, "aboutPageScroll", "EXITING");
    EXPECT_EQ(a.state, "HIDDEN");
    setAnimationState(game, "aboutPageScroll", "VISIBLE");
    setAnimationState(game, "aboutPageScroll", "ENTERING");
    EXPECT_EQ(a.state, "VISIBLE");
    EXPECT_EQ(a.percentage, 100);
    updateAnimations(game, 0);
    EXPECT_EQ(a.percentage, 100);
    setAnimationState(game, "aboutPageScroll", "EXITING");
    EXPECT_EQ(page.state, "READY");
    updateAnimations(game, 0);
    EXPECT_EQ(a.percentage, 100);
    EXPECT_EQ(a.state, "EXITING");
}

TEST_F(SlideTest, ThePausePanelResumesPlayOnlyWhenItSlidesOut) {
    newAnimation(game, "ingamePausePageScroll", "HIDDEN", &game.menu.pausePage, 600, 600);
    setGameMode(game, updateMenu);
    game.frame.currentMenuPage = &game.menu.pausePage;
    setAnimationState(game, "ingamePausePageScroll", "VISIBLE");
    // Setting HIDDEN directly skips the slide out, so play has to stay paused.
    setAnimationState(game, "ingamePausePageScroll", "HIDDEN");
    updateAnimations(game, 1.0 / 60);
    EXPECT_EQ(game.frame.currentGameMode, updateMenu);
    EXPECT_FALSE(t.fakes->physics.isRunning());

    setAnimationState(game, "ingamePausePageScroll", "VISIBLE");
    setAnimationState(game, "ingamePausePageScroll", "EXITING");
    // At 10 per frame the way from 100 to below 0 takes eleven frames; the limit keeps a failure
    // from looping forever.
    for (int f = 0; f < 12 && game.frame.currentGameMode != updateGame; ++f) {
        updateAnimations(game, 1.0 / 60);
    }
    EXPECT_EQ(game.frame.currentGameMode, updateGame);
    EXPECT_TRUE(t.fakes->physics.isRunning());
    EXPECT_EQ(game.menu.pausePage.state, "DISABLED");
}

} // namespace
} // namespace nf
