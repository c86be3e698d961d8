// The story cut-scenes: the picture's scale and scroll, the timetables, the tap rules, the strip
// page each one leads to, the eye sequence of the finale and the sheet swaps.
#include "menu/cut_scenes.h"

#include "support/menu_game.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>

namespace nf {
namespace {

using testing::MenuGame;

// secondsUntil adds this value once per m.frame() call, so the durations measured here are frame
// counts divided by 60, and a tolerance such as 4 * kFrame reads as four frames.
constexpr double kFrame = 1.0 / 60;

// Members are initialised in the order they are declared: m has to stay first, because game and
// menu are references into it.
struct CutSceneTest : ::testing::Test {
    MenuGame m;
    Game& game = *m.game;
    MenuState& menu = game.menu;
    // Its own renderer from here on, so the loads and releases counted are the scenes' own.
    testing::FakeSprites sprites;

    // The item sizes are copied from the harness's renderer before the pointer is swapped, so
    // pages laid out later find the same sizes. The picture sizes decide the scroll: on a 480 by
    // 320 screen the 1200 wide intro travels 720, the 640 wide scenes 160.
    CutSceneTest() {
        sprites.sizes = m.fakes->sprites.sizes;
        game.services.sprites = &sprites;
        picture("CUTSCENE_THEME12_START", 1200, 320);
        picture("CUTSCENE_THEME12_COMPLETE", 640, 320);
        picture("CUTSCENE_THEME13_COMPLETE", 640, 320);
        picture("CUTSCENE_THEME14_COMPLETE", 640, 320);
    }
    // Calling this again for the same key replaces the earlier size, so a test can override the
    // constructor's choice as long as it does so before opening the page.
    void picture(const std::string& key, double w, double h) { sprites.composites[key] = Bounds{0, 0, w, h}; }

    // Returns with one frame already run on the new page; sums of elapsed time have to include it.
    void open(MenuPage& page) {
        setActiveMenuPage(game, &page);
        m.frame();
    }
    // Frames until the condition holds; the seconds they took (from the frame after the opening).
    double secondsUntil(const std::function<bool()>& done, double limit = 40) {
        // The condition is tested before each frame, so one that already holds gives 0. Running
        // into the limit is no failure here: the caller has to check the outcome afterwards. A
        // condition that is always false turns this into a plain wait of the given length.
        double t = 0;
        while (!done() && t < limit) {
            m.frame();
            t += kFrame;
        }
        return t;
    }
    bool handedOverTo(GameMode mode) const { return game.frame.currentGameMode == mode; }
    int levelStarts() const { return static_cast<int>(m.eventsNamed("Level started").size()); }
    // game is a reference, so this method being const does not make the settings const; as_const
    // picks the reading overload. Without a stored number the result is -1, which matches no
    // expected page.
    int savedStripPage() const {
        return static_cast<int>(
            std::as_const(game.settings)["currentLevelSelectionPages"]["packH"].numberOr(-1));
    }
    void setSavedStripPage(int page) { game.settings["currentLevelSelectionPages"].set("packH", page); }
    MenuItem& item(MenuPage& page, const char* name) { return itemNamed(page, name); }
};

TEST_F(CutSceneTest, ThePictureIsScaledToTheScreenHeightAndCentredWhenNarrower) {
    struct Case {
        double w, h;
        bool scale;
        double factor;
        double x;
        bool dontScroll;
    };
    // The factor is 320 divided by the picture's height, and x is half of the width left over: 200
    // * 2 = 400 leaves 80, so x is 40. A picture at least as wide as the screen starts at 0.
    const Case cases[] = {
        {1200, 320, false, 1, 0, false},  // exactly as high as the screen: unscaled, scrolls
        {2400, 640, true, 0.5, 0, false}, // scaled down
        {300, 160, true, 2, 0, false},    // scaled up to 600 wide, still wider than the screen
        {200, 160, true, 2, 40, true},    // scaled up to 400 wide: centred, never moves
        {480, 320, false, 1, 0, true},    // exactly as wide: stands still
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.w << "x" << c.h);
        picture("CUTSCENE_THEME12_COMPLETE", c.w, c.h);
        open(menu.theme12Complete);
        EXPECT_EQ(menu.theme12Complete.scale, c.scale);
        EXPECT_DOUBLE_EQ(*menu.theme12Complete.xs, c.factor);
        EXPECT_DOUBLE_EQ(*menu.theme12Complete.ys, c.factor);
        EXPECT_DOUBLE_EQ(item(menu.theme12Complete, "storyHalloween").x.value_or(-1), c.x);
        EXPECT_EQ(menu.screens.theme12Complete.dontScroll, c.dontScroll);
        // Going to the main menu in between makes the next open a real change of page, not a
        // repeat of the page already showing.
        setActiveMenuPage(game, &menu.mainMenu);
        m.frame();
    }
}

TEST_F(CutSceneTest, APictureWithoutHeightDrawsNothingAndKeepsTheTimetable) {
    picture("CUTSCENE_THEME13_COMPLETE", 640, 0);
    open(menu.theme13Complete);
    EXPECT_FALSE(menu.theme13Complete.scale);
    m.frames(3);
    EXPECT_TRUE(sprites.compositeDraws.empty());
    const double seconds = secondsUntil([&] { return handedOverTo(gotoLevelSelectionPackH); });
    // 3.5 s of hold, 1.002 s of scrolling and 3 s of closing hold make 7.502 s. The opening frame
    // and the three frames above ran before the measuring began, which the tolerance of four
    // frames covers.
    EXPECT_NEAR(seconds, 3.5 + 1.002 + 3, 4 * kFrame);
}

TEST_F(CutSceneTest, TheIntroHoldsScrollsToItsRightEdgeHoldsAndStartsTheFirstLevel) {
    open(menu.theme12Start);
    const auto& cue = m.fakes->audio.plays.back();
    EXPECT_EQ(cue.id, "birds_intro");
    EXPECT_EQ(cue.track, kMusicTrack);
    EXPECT_FALSE(cue.looped);
    m.frame();
    sprites.compositeDraws.clear();
    m.frame();
    ASSERT_FALSE(sprites.compositeDraws.empty());
    EXPECT_DOUBLE_EQ(sprites.compositeDraws.back().x, 0);

    // Still holding at 4.4 s, scrolling at 6 s, at its right edge once the scroll time is up.
    secondsUntil([] { return false; }, 4.4 - 2 * kFrame);
    // The opening frame, two more frames and the wait come to about 4.4 s, just short of the 4.5 s
    // hold.
    EXPECT_DOUBLE_EQ(menu.theme12Start.offsetX, 0);
    secondsUntil([] { return false; }, 1.6);
    // At 6 s the scroll has run for about 1.5 s at 720 / 8.62, or 83.5 units a second, which puts
    // the offset near -125.
    EXPECT_LT(menu.theme12Start.offsetX, -100);
    EXPECT_GT(menu.theme12Start.offsetX, -480);
    const double scrolled = secondsUntil([&] { return menu.theme12Start.animationState != "SCROLL"; });
    // The right edge is reached at -720; the tolerance is the distance covered in a single frame,
    // about 1.4.
    EXPECT_NEAR(menu.theme12Start.offsetX, 480 - 1200, 720 / 8.62 * kFrame);
    EXPECT_NEAR(4.4 + 1.6 + scrolled, 4.5 + 8.62, 0.1);

    const double held = secondsUntil([&] { return handedOverTo(gotoFirstLevelLPH); });
    EXPECT_NEAR(held, 3, 0.1);
    EXPECT_EQ(std::as_const(game.settings)["lpHStarted"], DataValue(true));
    // Reaching gotoFirstLevelLPH only hands over; the level start is logged after that mode has
    // had its own frame.
    m.frame();
    EXPECT_EQ(levelStarts(), 1);
}

TEST_F(CutSceneTest, BeforeTheIntroHasEverEndedATapDoesNothing) {
    open(menu.theme12Start);
    m.pressAt(100, 100);
    m.releaseAt(100, 100);
    EXPECT_EQ(game.frame.currentMenuPage, &menu.theme12Start);
    EXPECT_EQ(game.frame.currentGameMode, updateMenu);
    EXPECT_EQ(levelStarts(), 0);
}

TEST_F(CutSceneTest, OnceSeenATapSkipsTheIntroAndStartsTheLevelOnce) {
    game.settings.set("lpHStarted", true);
    open(menu.theme12Start);
    // The tap lands in the very frame the closing hold runs out: the level starts once only.
    secondsUntil([&] { return menu.theme12Start.animationState == "END"; });
    secondsUntil([&] { return menu.screens.theme12Start.timer < kFrame; });
    // The hold must still be running here. If it had already ended, the tap would no longer
    // compete with the timer and the test would prove nothing.
    ASSERT_GT(menu.screens.theme12Start.timer, 0);
    m.pressAt(10, 10);
    EXPECT_EQ(levelStarts(), 1);
    m.frames(3);
    // A second start queued by the timer would show up within these extra frames.
    EXPECT_EQ(levelStarts(), 1);
    EXPECT_NE(game.frame.currentGameMode, gotoFirstLevelLPH);
}

TEST_F(CutSceneTest, AWorldSceneLeadsToTheNextWorldsPageOrTheLastShownWhenSkipped) {
    struct Case {
        MenuPage* page;
        int saved;
        bool tap;
        int expected;
    };
    // Watched to the end, a scene sets its own page whatever was saved: saved 5 becomes 2 after
    // theme12Complete. Tapped away, the saved page stays, so 4 remains 4. theme14Complete gives 5
    // either way.
    const Case cases[] = {
        {&menu.theme12Complete, 1, false, 2}, {&menu.theme12Complete, 5, false, 2},
        {&menu.theme13Complete, 2, false, 3}, {&menu.theme12Complete, 1, true, 1},
        {&menu.theme13Complete, 4, true, 4},  {&menu.theme14Complete, 2, false, 5},
        {&menu.theme14Complete, 1, true, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.page->name << " saved " << c.saved << (c.tap ? " tap" : ""));
        setSavedStripPage(c.saved);
        open(*c.page);
        // Half a second in, the scene is still in its opening hold, so a tap here cuts it short.
        m.frames(30);
        if (c.tap) {
            // Only the press: a release would fall on the strip once it shows.
            m.pressAt(200, 200);
            m.fakes->input.release("LBUTTON");
        }
        secondsUntil([&] { return game.frame.currentMenuPage == &menu.levelSelectionPagesPackH; });
        EXPECT_EQ(game.frame.currentMenuPage, &menu.levelSelectionPagesPackH);
        EXPECT_EQ(savedStripPage(), c.expected);
        setActiveMenuPage(game, &menu.mainMenu);
        m.frames(2);
    }
}

TEST_F(CutSceneTest, TheFinaleBlinksItsEyeBeforeItEnds) {
    open(menu.theme14Complete);
    MenuPage& page = menu.theme14Complete;
    // Gives one slot per eye picture, its name or a dash, so a single string comparison catches
    // both a missing picture and two shown at once.
    auto shown = [&] {
        std::string s;
        for (const char* eye : {"kingEyeOpen", "kingEyePeak", "kingEyeBlink"}) {
            s += item(page, eye).visible ? eye : "-";
            s += " ";
        }
        return s;
    };
    std::vector<std::pair<double, std::string>> phases;
    // Starts at one frame because open has already run it.
    double t = kFrame;
    std::string last = shown();
    while (!handedOverTo(gotoLevelSelectionPackH) && t < 20) {
        m.frame();
        t += kFrame;
        // Changes alone are recorded. The state right after opening is therefore not among the
        // five expected phases.
        if (shown() != last) {
            last = shown();
            phases.push_back({t, last});
        }
    }
    const std::vector<std::string> expected = {"kingEyeOpen - - ", "- kingEyePeak - ", "kingEyeOpen - - ",
                                               "- - kingEyeBlink ", "kingEyeOpen - - "};
    ASSERT_EQ(phases.size(), expected.size());
    // Each start adds the previous phase's length to the start before it: 5.102 + 1.3 = 6.402, and
    // so on up to 8.702 + 0.15. The tolerance below grows by one frame per phase, since each
    // change can land up to a frame late and the delays add up.
    const double starts[] = {3.5 + 1.002 + 0.6, 5.102 + 1.3, 6.402 + 0.8, 7.202 + 1.5, 8.702 + 0.15};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(phases[i].second, expected[i]);
        EXPECT_NEAR(phases[i].first, starts[i], (i + 3) * kFrame);
    }
    EXPECT_EQ(m.fakes->audio.playsOf("piglette_oink_story"), 1);
    EXPECT_NEAR(t, 8.852 + 2, 10 * kFrame);
}

TEST_F(CutSceneTest, TheStorySheetsReplaceTheMenuSheetsUntilTheStripOrALevelLoad) {
    auto count = [](const std::vector<std::string>& paths, const char* part) {
        return std::count_if(paths.begin(), paths.end(),
                             [&](const std::string& p) { return p.find(part) != std::string::npos; });
    };
    open(menu.theme12Complete);
    EXPECT_GT(count(sprites.loads, "CUTSCENES_BACKGROUNDS_1"), 0);
    EXPECT_GT(count(sprites.releases, "MENU_ELEMENTS_1"), 0);
    EXPECT_GT(count(sprites.releases, "POPUPS_SHEET_1"), 0);
    // The lists of loads and releases keep growing, so the swap back is proved by comparing with
    // counts taken just before the tap.
    auto released = count(sprites.releases, "CUTSCENES_BACKGROUNDS_1");
    auto menuLoads = count(sprites.loads, "MENU_ELEMENTS_1");
    m.pressAt(200, 200);
    m.fakes->input.release("LBUTTON");
    EXPECT_GT(count(sprites.releases, "CUTSCENES_BACKGROUNDS_1"), released);
    EXPECT_GT(count(sprites.loads, "MENU_ELEMENTS_1"), menuLoads);

    // The level loader swaps them back too.
    open(menu.theme12Start);
    released = count(sprites.releases, "CUTSCENES_BACKGROUNDS_1");
    menuLoads = count(sprites.loads, "MENU_ELEMENTS_1");
    // Set after the scene has opened, so the tap rule has to read the flag when the tap comes, not
    // when the page opens.
    game.settings.set("lpHStarted", true);
    m.pressAt(200, 200);
    m.fakes->input.release("LBUTTON");
    m.frames(2);
    EXPECT_GT(count(sprites.releases, "CUTSCENES_BACKGROUNDS_1"), released);
    EXPECT_GT(count(sprites.loads, "MENU_ELEMENTS_1"), menuLoads);
}

TEST_F(CutSceneTest, AScreenSizeChangeStartsTheSceneAgainWithItsMusic) {
    open(menu.theme13Complete);
    m.frames(300);
    // After about 5 s the scroll, which ends at 4.502 s, has moved the picture, so the return to 0
    // below is a real change.
    ASSERT_LT(menu.theme13Complete.offsetX, 0);
    const int cues = m.fakes->audio.playsOf("birds_boss");
    m.fakes->host.width = 560;
    m.frame();
    EXPECT_DOUBLE_EQ(menu.theme13Complete.offsetX, 0);
    // The state already reads SCROLL straight after the restart, so that name covers the opening
    // hold as well.
    EXPECT_EQ(menu.theme13Complete.animationState, "SCROLL");
    EXPECT_EQ(m.fakes->audio.playsOf("birds_boss"), cues + 1);
}

} // namespace
} // namespace nf
