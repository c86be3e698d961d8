// The level overlay: band widths, the score column with and without a best score, the SkyWarden
// best, hiding behind the end pages, floating scores, the off-screen arrow and the darkness.
#include "play/hud.h"

#include "frame/menu_mode.h"
#include "play/destruction.h"
#include "support/contact_level.h"

#include <gtest/gtest.h>

#include <cmath>

namespace nf {
namespace {

using testing::ContactLevel;

// The expected widths fit 50 divided by the length, held between 10 and 25: 4 gives 12.5, while
// 5.4 would give about 9.3 and is raised to 10. A zero, negative or NaN length must give the full
// 25 and not a broken width.
TEST(RubberBand, WidthFallsWithLengthBetweenTwentyFiveAndTen) {
    struct Case {
        double length, width;
    } cases[] = {{0, 25}, {1, 25}, {2, 25}, {4, 12.5}, {5, 10}, {5.4, 10}, {-1, 25}, {NAN, 25}};
    for (const Case& c : cases) {
        EXPECT_EQ(rubberBandWidth(c.length), c.width) << c.length;
    }
}

// Gives each test a level with a name, under which a best score can be filed, and a score with a
// fraction, which must be drawn as 1234.
struct HudTest : ::testing::Test {
    HudTest() {
        game().menu.levelName = "LevelP5_515";
        game().play.scoring.score = 1234.9;
        // 480 x 320 with the inert host.
    }
    Game& game() { return *t.game; }
    // The scores end 3 pixels from the right edge, at 477 on the 480 pixel screen.
    double right() const { return t.game->services.host->screenWidth() - 3; }
    ContactLevel t;
};

TEST_F(HudTest, FirstAttemptShowsTheScoreLineAtTheTop) {
    drawHud(game());
    const auto* label = t.fonts.find("MI_SCORE ");
    const auto* number = t.fonts.find("1234");
    ASSERT_NE(label, nullptr);
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(number->y, 0);
    EXPECT_EQ(number->x, right());
    EXPECT_EQ(number->h, HAnchor::Right);
    // The label ends where the number begins. The test font is 6 pixels wide per character, so
    // four digits take 24 and the label stands at 453.
    EXPECT_EQ(label->x, right() - 24);
    EXPECT_EQ(t.fonts.find("MI_HIGH_SCORE "), nullptr);
}

TEST_F(HudTest, BestScoreLineSitsAboveAndBothLabelsEndAtOneColumn) {
    DataValue entry = DataValue::table();
    entry.set("score", 123456);
    game().highscores.set("LevelP5_515", entry);
    drawHud(game());
    const auto* bestLabel = t.fonts.find("MI_HIGH_SCORE ");
    const auto* best = t.fonts.find("123456");
    const auto* label = t.fonts.find("MI_SCORE ");
    const auto* number = t.fonts.find("1234");
    ASSERT_TRUE(bestLabel && best && label && number);
    EXPECT_EQ(best->y, 0);
    // The best score takes the top line and pushes the current score down by a line of 12 and a
    // gap of 1.
    EXPECT_EQ(number->y, 12 + 1);
    EXPECT_EQ(best->x, right());
    EXPECT_EQ(number->x, right());
    // The wider number sets the column for both lines: six digits take 36 pixels, so both labels
    // stand at 441 although 1234 needs only 24.
    EXPECT_EQ(bestLabel->x, right() - 36);
    EXPECT_EQ(label->x, bestLabel->x);
}

// A column that followed the current digits would make the label jump about. After six digits were
// drawn once, a score of 5 keeps the 36 pixel column instead of shrinking to 6.
TEST_F(HudTest, ScoreColumnNeverNarrowsInALevel) {
    game().play.scoring.score = 123456;
    drawHud(game());
    game().play.scoring.score = 5;
    // Clearing the record makes find() return the label of the second drawing and not that of the
    // first.
    t.fonts.drawn.clear();
    drawHud(game());
    EXPECT_EQ(t.fonts.find("MI_SCORE ")->x, right() - 36);
}

TEST_F(HudTest, StrikeAttemptShowsOnlyAnEarlierStrikeBest) {
    game().play.warden.wardenBaitLaunched = true;
    addTextFloatingScore(game(), 0, 0, 500);
    // Given a size by hand, this floating score would be drawn in normal play, so the empty record
    // below shows that a strike attempt leaves it out too.
    game().play.scoring.floatingScores[0].xs = 1;
    drawHud(game());
    EXPECT_TRUE(t.fonts.drawn.empty()) << "no earlier strike result: the corner stays empty";

    DataValue entry = DataValue::table();
    entry.set("score", 9000);
    // The entry holds both kinds of result. Only the strike's 87 may appear; the ordinary 9000
    // stays out.
    entry.set("wardenScore", 87);
    game().highscores.set("LevelP5_515", entry);
    drawHud(game());
    ASSERT_EQ(t.fonts.drawn.size(), 2u);
    EXPECT_EQ(t.fonts.drawn[0].text, "Warden Highscore: ");
    // Three characters, 87 and the percent sign, take 18 pixels.
    EXPECT_EQ(t.fonts.drawn[0].x, right() - 18);
    EXPECT_EQ(t.fonts.drawn[1].text, "87%");
}

// The menu mode alone does not hide the overlay; the page that is open decides. The level complete
// page hides all of it, and the pause panel leaves the score and the menu button in view.
TEST_F(HudTest, EndPagesHideTheHudButThePausePanelDoesNot) {
    game().frame.currentGameMode = &updateMenu;
    game().frame.currentMenuPage = &game().menu.levelComplete;
    EXPECT_TRUE(hudHidden(game()));
    drawLevelOverlay(game());
    EXPECT_TRUE(t.fonts.drawn.empty());
    EXPECT_TRUE(t.fakes->sprites.draws.empty());

    game().frame.currentMenuPage = &game().menu.pausePage;
    EXPECT_FALSE(hudHidden(game()));
    drawLevelOverlay(game());
    EXPECT_NE(t.fonts.find("MI_SCORE "), nullptr);
    ASSERT_FALSE(t.fakes->sprites.draws.empty());
    EXPECT_EQ(t.fakes->sprites.draws.back().key, "MENU_BUTTON");
}

TEST_F(HudTest, FloatingScoresDrawAtTheirScaleAndNotBeforeTheyGrow) {
    ViewTransform& view = game().play.view;
    view.screen.left = 100;
    view.screen.top = -200;
    view.worldScale = 0.5;
    // Floating scores are placed in physics units: 10, -5 becomes 200, -100 in world units, the
    // numbers used in the sum further down.
    addTextFloatingScore(game(), 10, -5, 500);
    addSpriteFloatingScore(game(), 10, -5, "5K_GREEN", 5000);
    drawHud(game());
    EXPECT_EQ(t.fonts.find("500"), nullptr) << "a score of size 0 draws nothing";

    // A bird counted at the level end without a score sprite of its own: nothing to draw.
    addSpriteFloatingScore(game(), 10, -5, "", 10000);
    // The sizes are set by hand because no time passes here; a new score starts at size 0 and only
    // updateFloatingScores makes it grow.
    for (FloatingScore& score : game().play.scoring.floatingScores) {
        score.xs = 0.5;
    }
    t.fonts.drawn.clear();
    drawHud(game());
    const auto* text = t.fonts.find("500");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->font, "FONT_SCORE");
    // (200 - 100) x 0.5 = 50 and (-100 + 200) x 0.5 = 50 pixels, divided by the score's scale.
    EXPECT_DOUBLE_EQ(text->x, 100);
    EXPECT_DOUBLE_EQ(text->y, 100);
    EXPECT_EQ(text->v, VAnchor::Bottom);
    bool badge = false;
    for (const auto& draw : t.fakes->sprites.draws) {
        if (draw.key == "5K_GREEN") {
            badge = true;
            EXPECT_EQ(draw.x, 100);
            EXPECT_EQ(draw.transform.sx, 0.5);
            EXPECT_EQ(draw.placement, SpritePlacement::BottomCenter);
        }
    }
    EXPECT_TRUE(badge);
    // The two lines are the label and the number of the current score. Neither the badge nor the
    // score without a sprite may fall back to text.
    EXPECT_EQ(t.fonts.drawn.size(), 3u) << "two score lines and one floating text";
    for (const auto& draw : t.fakes->sprites.draws) {
        EXPECT_FALSE(draw.key.empty());
    }
}

TEST_F(HudTest, FollowedBodyAboveTheViewShowsTheArrowAtTheTopEdge) {
    ViewTransform& view = game().play.view;
    view.screen.left = -10;
    view.screen.top = -300;
    view.worldScale = 1;
    // A shaking camera must not shake the arrow: the expected position below contains nothing of
    // these 40 units.
    game().play.cameraRig.cameraShakeX = 40;
    t.add("Bird_1", "Bird", 12.37, -20);
    game().play.camera.cameraTargetObject = "Bird_1";
    drawOffscreenArrow(game());
    ASSERT_EQ(t.fakes->sprites.draws.size(), 1u);
    EXPECT_EQ(t.fakes->sprites.draws[0].key, "HUD_ARROW_UP");
    // Physics x 12.37 is 247.4 in world units, and 257.4 from the left edge at -10, rounded down
    // to 257. The bird's height of -400 lies above the view's top at -300.
    EXPECT_EQ(t.fakes->sprites.draws[0].x, 257);
    EXPECT_EQ(t.fakes->sprites.draws[0].y, 0);
    EXPECT_EQ(t.fakes->sprites.draws[0].transform.sx, 1);

    // Zoomed out, it keeps its place and a readable size on screen.
    t.fakes->sprites.sizes["HUD_ARROW_UP"] = {16, 16, 8, 0};
    view.worldScale = 0.25;
    t.fakes->sprites.draws.clear();
    drawOffscreenArrow(game());
    ASSERT_EQ(t.fakes->sprites.draws.size(), 1u);
    const auto& small = t.fakes->sprites.draws[0];
    // At a quarter of the zoom the 16 pixel arrow would shrink to 4 pixels, so its scale is held
    // at 0.75, which leaves 12.
    EXPECT_EQ(small.transform.sx, 0.75);
    // The draw position is multiplied by the sprite's own scale, so it has to be divided by 0.75
    // beforehand to land at 64.25 on the screen.
    EXPECT_DOUBLE_EQ(small.x * small.transform.sx, 257 * 0.25);
    EXPECT_DOUBLE_EQ(small.y * small.transform.sx, 0);

    // Now at -200 in world units, the bird is below the top edge and needs no arrow.
    t.object("Bird_1").y = -10;
    t.fakes->sprites.draws.clear();
    drawOffscreenArrow(game());
    EXPECT_TRUE(t.fakes->sprites.draws.empty()) << "inside the view";
}

TEST_F(HudTest, QueuedTutorialShowsItsPictureWithTheOkButtonWhereItIsTested) {
    MenuPage& page = game().menu.tutorials;
    MenuItem picture{"TUTORIAL_1"};
    picture.sprite = "TUTORIAL_RED";
    picture.x = 240;
    picture.y = 160;
    page.items.push_back(picture);
    // The button is drawn at whole pixels, rounded down from the position that the page stores:
    // 330.6 becomes 330 and 250.2 becomes 250.
    page.okButtonX = 330.6;
    page.okButtonY = 250.2;
    game().play.tutorials.birdTutorialPopups = {"TUTORIAL_1", "TUTORIAL_2"};
    drawTutorial(game());
    ASSERT_FALSE(t.fakes->sprites.draws.empty());
    // The button is the last thing drawn, so it lies over the picture.
    const auto& ok = t.fakes->sprites.draws.back();
    EXPECT_EQ(ok.key, "TUTORIAL_OK");
    EXPECT_EQ(ok.x, 330);
    EXPECT_EQ(ok.y, 250);
}

// A queued name without a matching item on the page makes the lookup return null, and drawing has
// to accept that quietly.
TEST_F(HudTest, TutorialNamingNoPictureDrawsNothing) {
    game().play.tutorials.birdTutorialPopups = {"TUTORIAL_9"};
    drawTutorial(game());
    EXPECT_TRUE(t.fakes->sprites.draws.empty());
    EXPECT_EQ(tutorialPicture(game(), "TUTORIAL_9"), nullptr);
}

TEST_F(HudTest, DarknessRisesAsTheStrikeNearsItsTarget) {
    WorldObject& strike = t.add("SkyWarden_a", "Bird", 40, -10);
    // The strike still has 60 units to go to its target, and one drawing call at that distance
    // sets the darkness to 0.2.
    strike.state.targetX = 100;
    drawWardenDarkness(game());
    EXPECT_EQ(game().play.session.wardenDarkness, 0.2);
    strike.x = 100;
    // A value other than the 0.2 from before makes any further write visible. Having reached its
    // target, the strike must leave it at 0.5, neither raising nor resetting it.
    game().play.session.wardenDarkness = 0.5;
    drawWardenDarkness(game());
    EXPECT_EQ(game().play.session.wardenDarkness, 0.5) << "past its target it no longer raises the veil";
}

} // namespace
} // namespace nf
