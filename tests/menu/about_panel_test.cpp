// The title screen's small buttons: the credits panel (slide, layout, scroller), the sound
// switch's fade in every mode, the outside links and the game-service buttons with their spinners.
#include "menu/about_panel.h"

#include "frame/pause.h"
#include "frame/sound_switch.h"
#include "platform/common/local_game_service.h"
#include "platform/temp_folder.h"
#include "play/level_frame.h"
#include "progress/achievements.h"
#include "progress/leaderboards.h"
#include "support/menu_game.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace nf {
namespace {

using testing::MenuGame;

// Drives the title screen's small buttons through whole menu frames of a sixtieth of a second,
// with fake input, audio, host and text services. The credits panel is opened by its command and
// closed by taps or keys, and its slide, layout and scrolling are read from the page's items. The
// sound tests extend that fixture and follow the fade after changeAudio through menu and play. The
// game-service tests extend it as well: a button's command starts a request, the local service
// answers when polled, and a listener passes the answer back to the title's buttons.
constexpr double kFrame = 1.0 / 60;

struct AboutPanelTest : ::testing::Test {
    MenuGame m;
    Game& game = *m.game;
    MenuState& menu = game.menu;
    MenuPage& about = game.menu.about;

    // The layout is computed from these sizes and text lengths, so the numbers expected below
    // depend on them. A letter measures 6 here: the 40 letters of the introduction are 240 wide
    // and the 20 of the credits 120.
    AboutPanelTest() {
        m.sprite("ABOUT_PIG_1", 120, 70);
        m.sprite("ABOUT_PIG_2", 150, 76);
        m.sprite("ABOUT_PIG_3", 120, 70);
        m.sprite("ABOUT_BIRDS_1", 150, 76);
        m.sprite("ABOUT_BIRDS_2", 150, 76);
        m.sprite("ARROW_LEFT", 30, 30);
        texts("aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", "bbbbbbbbbbbbbbbbbbbb",
              "cccccccccccccccccccccccccccccc dddddddddddddddddddddddddddddd", "eeeeeeeeee");
    }
    void texts(const std::string& about, const std::string& credits, const std::string& original,
               const std::string& additional) {
        auto& entries = m.fakes->texts.entries;
        entries["TEXT_ABOUT_TAPWORKS"] = about;
        entries["TEXT_CREDITS_HALLOWEEN"] = credits;
        entries["TEXT_CREDITS_ORIGINAL"] = original;
        entries["TEXT_CREDITS_ADDITIONAL"] = additional;
    }
    const SlideAnimation& slide() const { return *game.animations.find("aboutPageScroll"); }
    double boxWidth() const { return about.backgroundBox->width; }
    // Positions count from 1 down the column. An item without a y gives -1, which no expected
    // position equals.
    double y(int position) const {
        return about.items[static_cast<std::size_t>(position - 1)].y.value_or(-1);
    }
    // The panel opened from the title screen and fully in.
    void open() {
        // Each frame slides 600 / 60 = 10 percent, so 100 is reached after ten frames and passed
        // on the next; twelve leave one to spare.
        showLeftMenu(game);
        m.frames(12);
        ASSERT_EQ(slide().state, "VISIBLE");
    }
};

TEST_F(AboutPanelTest, TheCreditsButtonSlidesThePanelInAndOnlyThenItTakesTaps) {
    EXPECT_EQ(itemNamed(menu.mainMenu, "credits").callFunction, showLeftMenu);
    showLeftMenu(game);
    EXPECT_EQ(m.eventsNamed("About menu viewed").size(), 1u);
    m.frame();
    EXPECT_EQ(game.frame.currentMenuPage, &about);
    EXPECT_EQ(about.state, "DISABLED");
    // This point lies right of the box, where a tap closes the panel once it is in. During the
    // slide it must do nothing, so the state stays ENTERING.
    m.tap(470, 100);
    EXPECT_EQ(slide().state, "ENTERING");
    m.frames(8);
    EXPECT_EQ(slide().state, "VISIBLE");
    EXPECT_EQ(about.state, "READY");
    // A quarter of the credits button's width, 8.5. Fully in, the panel still stands two quarters,
    // 17, left of the screen's edge.
    const double q = 34.0 / 4;
    EXPECT_DOUBLE_EQ(about.offsetX, -2 * q);
    EXPECT_DOUBLE_EQ(about.backgroundOverlay.shade, 0.6);
}

TEST_F(AboutPanelTest, TheArrowTheRestOfTheScreenAndTheKeysCloseIt) {
    struct Case {
        const char* what;
        // Takes the fixture as an argument, so the offset and box width are read when the tap is
        // made and not when the table is built.
        std::function<void(AboutPanelTest&)> close;
    };
    const Case cases[] = {
        {"arrow", [](AboutPanelTest& t) { t.m.tapItem(t.about, "arrow"); }},
        {"right of the box", [](AboutPanelTest& t) { t.m.tap(t.about.offsetX + t.boxWidth() + 10, 100); }},
        {"ESCAPE", [](AboutPanelTest& t) { t.m.key("ESCAPE"); }},
        {"KEY_BACK", [](AboutPanelTest& t) { t.m.key("KEY_BACK"); }},
        {"KEY_MENU", [](AboutPanelTest& t) { t.m.key("KEY_MENU"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Opening again for each case also shows that the close before it left the panel in a
        // state it can be opened from.
        open();
        c.close(*this);
        EXPECT_EQ(slide().state, "EXITING");
        m.frames(12);
        EXPECT_EQ(slide().state, "HIDDEN");
        EXPECT_EQ(about.state, "DISABLED");
        EXPECT_EQ(game.frame.currentMenuPage, &menu.mainMenu);
        // The key that closes the panel must not go on to the title screen and end the game there.
        EXPECT_FALSE(game.services.host->quitRequested());
        // Fully out: its right edge a quarter of the credits button left of the screen.
        EXPECT_DOUBLE_EQ(about.offsetX + boxWidth(), -34.0 / 4);
    }
}

TEST_F(AboutPanelTest, TheCreditsStandInOneColumnFromTheTopOfTheBox) {
    open();
    // The introduction is the wider text here, and the box is 1.4 times its 240, which makes 336.
    const double B = 1.4 * 240;
    EXPECT_DOUBLE_EQ(boxWidth(), B);
    EXPECT_DOUBLE_EQ(about.backgroundBox->height, 321);
    // Pictures and texts alternate, and a step is half the picture's height plus 35 for a text of
    // one line: 35 + 35 = 70, 38 + 35 = 73. The third text is too wide for one line and breaks
    // into two, which adds 5 on either side: 38 + 40 = 78.
    const double expected[] = {90, 160, 233, 306, 379, 457, 535, 608, 678};
    for (int i = 1; i <= 9; ++i) {
        SCOPED_TRACE(i);
        EXPECT_DOUBLE_EQ(y(i), expected[i - 1]);
        EXPECT_DOUBLE_EQ(about.items[static_cast<std::size_t>(i - 1)].x.value_or(-1), 0.53 * B);
    }
    const MenuItem& arrow = itemNamed(about, "arrow");
    EXPECT_DOUBLE_EQ(*arrow.x, B + 7);
    EXPECT_DOUBLE_EQ(*arrow.y, 290);
    // The area that closes the panel begins where the box ends and fills the rest of the screen,
    // 480 - 336 = 144, so no tap falls between the two.
    const MenuItem& rest = itemNamed(about, "hideArea");
    EXPECT_DOUBLE_EQ(*rest.x, B);
    EXPECT_DOUBLE_EQ(*rest.w, 480 - B);
    EXPECT_DOUBLE_EQ(*rest.h, 320);
}

TEST_F(AboutPanelTest, AShortIntroductionLeavesTheBoxAsWideAsTheCredits) {
    texts("Hi", "bbbbbbbbbbbbbbbbbbbb", "cc dd", "ee");
    open();
    // Now 1.1 times the credits' 120 is 132 and beats 1.4 times the introduction's 12. The wider
    // of the two results sets the box, and the other texts wrap at the credits' width.
    EXPECT_DOUBLE_EQ(boxWidth(), 1.1 * 120);
    for (const char* name : {"textAbout", "textCreditsOriginal", "textCreditsAdditional"}) {
        EXPECT_DOUBLE_EQ(*itemNamed(about, name).textBoxSize, 120) << name;
    }
}

TEST_F(AboutPanelTest, TheColumnWaitsThenScrollsStopsUnderAFingerAndComesBackFromBelow) {
    open();
    const double start = y(1);
    // With the 12 frames of open() this makes 88, just short of the 90 frames in 1.5 seconds.
    m.frames(90 - 14);
    EXPECT_DOUBLE_EQ(y(1), start) << "still waiting at 1.5 s";
    m.frames(60);
    // 148 frames have run and 90 of them were waiting, so 58 frames at 35 a second give about
    // 33.8. A frame moves little more than half a unit, so the tolerance of 1 allows for the wait
    // ending a frame earlier or later.
    EXPECT_NEAR(start - y(1), 35 * (12 + 76 + 60 - 90) * kFrame, 1);

    // Held inside the box the column stands; moved, it follows the finger.
    m.pressAt(100, 150);
    const double held = y(1);
    m.frames(20);
    EXPECT_DOUBLE_EQ(y(1), held);
    m.fakes->input.setCursor(100, 160);
    m.frame();
    EXPECT_DOUBLE_EQ(y(1), held + 10);
    m.releaseAt(100, 160);
    EXPECT_GT(y(1), held + 10) << "it glides on after the release";

    m.frames(60);
    EXPECT_DOUBLE_EQ(menu.screens.credits.dragSpeed, 0) << "the glide has died away";

    // The last item gone above the top: the first one returns from below the bottom edge.
    const double shift = 418 + 320 + 270;
    const double before = y(1);
    // The last picture is 70 high, so with its middle at -36 its lower edge is at -1, just above
    // the screen. Only this item is moved by hand; the first one must then jump by the whole
    // shift.
    about.items[8].y = -36.0;
    m.frame();
    EXPECT_NEAR(y(1) - before, shift, 2);
    EXPECT_GT(y(1), 320);
}

TEST_F(AboutPanelTest, APressRightOfTheBoxStartsNoDragAndClosesThePanel) {
    open();
    // Well past the 1.5 seconds of waiting, so the column is moving when the press comes. A drag
    // would have held it still.
    m.frames(120);
    const double before = y(1);
    m.pressAt(boxWidth() + 20, 150);
    EXPECT_LT(y(1), before) << "the column kept scrolling";
    EXPECT_EQ(slide().state, "EXITING");
}

TEST_F(AboutPanelTest, EachLinkRecordsItsEventAndOpensItsPage) {
    struct Case {
        ItemCallFunction command;
        const char* event;
        std::string link;
    };
    const OutboundLinks& links = game.startup.links;
    const Case cases[] = {
        {gotoFacebook, "Facebook link clicked", links.socialPage},
        {gotoTwitter, "Twitter link clicked", links.shortMessagePage},
        {gotoTumblewingTrailer, "Trailer link clicked", links.trailer},
        {gotoNewsLetter, "Newsletter link clicked", links.newsletter},
    };
    EXPECT_EQ(itemNamed(menu.mainMenu, "facebook").callFunction, gotoFacebook);
    EXPECT_EQ(itemNamed(menu.mainMenu, "twitter").callFunction, gotoTwitter);
    EXPECT_EQ(itemNamed(menu.mainMenu, "trailer").callFunction, gotoTumblewingTrailer);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.event);
        // Emptied for each case, so the comparison shows exactly one page opened by this command.
        // The events need no clearing because their names differ.
        m.fakes->host.links.clear();
        c.command(game, {});
        EXPECT_EQ(m.eventsNamed(c.event).size(), 1u);
        EXPECT_EQ(m.fakes->host.links, std::vector<std::string>{c.link});
    }
    EXPECT_EQ(game.frame.currentGameMode, updateMenu);
}

// The sound switch: its fade steps in the frame loop, whatever the game mode.
struct SoundFadeTest : AboutPanelTest {
    testing::FakeAudio& audio = m.fakes->audio;
    double music() const { return audio.trackVolume(kMusicTrack); }
    // Track 0 stands for the sound effects, which must fade together with the music.
    double effects() const { return audio.trackVolume(0); }
};

TEST_F(SoundFadeTest, SwitchedOffTheSoundFadesOutInHalfASecondThenStops) {
    audio.start();
    changeAudio(game);
    EXPECT_TRUE(itemNamed(menu.mainMenu, "buttonOff").visible);
    EXPECT_TRUE(itemNamed(menu.pausePage, "buttonOff").visible);
    // The setting is saved at the tap, not when the fade is over.
    EXPECT_EQ(m.fakes->saves.files["settings.tbl"]["audioEnabled"], DataValue(false));
    m.frames(15);
    // Half of the 30-frame fade is done, so v = 0.5 and the volume is its square, 0.25.
    const double v = 1 - 15 * kFrame / 0.5;
    EXPECT_NEAR(music(), v * v, 1e-9);
    EXPECT_NEAR(effects(), v * v, 1e-9);
    EXPECT_TRUE(audio.running());
    // 31 frames in all, one more than the fade lasts. Only then may the output stop, and the empty
    // ramp value shows that no fade is left running.
    m.frames(16);
    EXPECT_FALSE(audio.running());
    EXPECT_FALSE(menu.audioRampVolume.has_value());

    changeAudio(game);
    EXPECT_TRUE(audio.running()) << "the output starts at once";
    EXPECT_FALSE(itemNamed(menu.mainMenu, "buttonOff").visible);
    EXPECT_FALSE(itemNamed(menu.pausePage, "buttonOff").visible);
    m.frames(40);
    EXPECT_DOUBLE_EQ(music(), 1);
    EXPECT_DOUBLE_EQ(effects(), 1);
}

TEST_F(SoundFadeTest, SoundSwitchedOffOnThePausePanelIsOffInPlay) {
    audio.start();
    // Play has to be running first, because goToMenu opens the pause panel from there.
    setGameMode(game, updateGame);
    m.frame();
    goToMenu(game);
    m.frames(12);
    ASSERT_EQ(game.frame.currentMenuPage, &menu.pausePage);
    changeAudio(game);
    m.frame();
    // Resumed at once: the rest of the fade runs in play.
    setGameMode(game, updateGame);
    // One frame of the fade ran in the menu; 40 more are enough for the rest of its 30. A fade
    // stepped only by the menu would stop here and leave the sound on.
    m.frames(40);
    EXPECT_EQ(game.frame.currentGameMode, updateGame);
    EXPECT_FALSE(audio.running());
    EXPECT_LT(music(), 0.01);
}

// The game-service buttons with the local stand-in service, whose answers come at its next poll.
class ServiceForwarder : public GameServiceListener {
public:
    explicit ServiceForwarder(Game& game) : game_(game) {}
    // The nf:: is needed here and in the methods below: inside the class the plain name finds the
    // method itself, which takes no game.
    void enableGameCenter() override { nf::enableGameCenter(game_); }
    void disableGameCenter() override { nf::disableGameCenter(game_); }
    void showAchievementPopUp() override { nf::showAchievementPopUp(game_); }
    void hideLoadingInitGameCenter() override { nf::hideLoadingInitGameCenter(game_); }
    void hideLoadingLeaderboards() override { nf::hideLoadingLeaderboards(game_); }
    void hideLoadingAchievements() override { nf::hideLoadingAchievements(game_); }

private:
    Game& game_;
};

struct GameServiceButtonsTest : AboutPanelTest {
    // Declared before the service that works in it, so it is destroyed after it.
    test::TempFolder folder;
    std::unique_ptr<LocalGameService> service;
    ServiceForwarder forwarder{game};

    // Puts a new service in place of the last one, so a test can run through several set-ups. The
    // listener is set before the first poll, so that no answer is lost, and the title is laid out
    // after it, when the service has already reported.
    void useService(LocalGameService::Options options) {
        service = std::make_unique<LocalGameService>(folder.path(), nullptr, options);
        service->setListener(&forwarder);
        game.services.gameService = service.get();
        service->poll();
        prepareMenuPage(game, &menu.mainMenu);
    }
    MenuItem& title(const char* name) { return itemNamed(menu.mainMenu, name); }
    // Null when the button has no action at the moment.
    ItemCallFunction action(const char* name) { return title(name).callFunction; }
};

TEST_F(GameServiceButtonsTest, WithoutTheServiceBothButtonsSignInAndSpinUntilItAnswers) {
    for (bool succeeds : {false, true}) {
        SCOPED_TRACE(succeeds ? "sign-in succeeds" : "sign-in fails");
        LocalGameService::Options options;
        options.signInSucceeds = succeeds;
        useService(options);
        EXPECT_EQ(action("leaderboards"), showLoadingInitGameCenter);
        EXPECT_EQ(action("achievements"), showLoadingInitGameCenter);

        // Either button starts the same sign-in, so both are blocked and both spinners turn,
        // whichever was tapped.
        action("achievements")(game, {});
        for (const char* button : {"leaderboards", "achievements"}) {
            EXPECT_FALSE(title(button).selectable);
            EXPECT_EQ(title(button).sprite, "BUTTON_EMPTY");
            EXPECT_EQ(action(button), nullptr);
        }
        EXPECT_TRUE(title("loaderLB").show);
        EXPECT_TRUE(title("loaderAC").show);
        EXPECT_EQ(title("loaderAC").x, title("achievements").x);
        // Laid out again while the sign-in runs, the buttons stay without actions.
        prepareMenuPage(game, &menu.mainMenu);
        EXPECT_EQ(action("leaderboards"), nullptr);

        service->poll();
        EXPECT_TRUE(title("leaderboards").selectable);
        EXPECT_EQ(title("leaderboards").sprite, "BUTTON_LEADERBOARDS");
        EXPECT_EQ(title("achievements").sprite, "BUTTON_ACHIEVEMENTS");
        EXPECT_FALSE(title("loaderLB").show);
        EXPECT_FALSE(title("loaderAC").show);
        // After a failed sign-in the buttons offer it again, so the player can retry; after a
        // success each opens its own view. The answer sets this by itself, without a new layout of
        // the page.
        EXPECT_EQ(action("leaderboards"), succeeds ? showLoadingLeaderboards : showLoadingInitGameCenter);
        EXPECT_EQ(action("achievements"), succeeds ? showLoadingAchievements : showLoadingInitGameCenter);
    }
}

TEST_F(GameServiceButtonsTest, AnOpenViewDisablesTheOtherButtonUntilTheServiceReportsItClosed) {
    LocalGameService::Options options;
    options.available = true;
    useService(options);
    struct Case {
        const char* button;
        const char* other;
        const char* spinner;
        const char* disabled;
        const char* picture;
        const char* otherPicture;
    };
    const Case cases[] = {
        {"leaderboards", "achievements", "loaderLB", "BUTTON_ACHIEVEMENTS_DISABLED", "BUTTON_LEADERBOARDS",
         "BUTTON_ACHIEVEMENTS"},
        {"achievements", "leaderboards", "loaderAC", "BUTTON_LEADERBOARDS_DISABLED", "BUTTON_ACHIEVEMENTS",
         "BUTTON_LEADERBOARDS"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        ASSERT_NE(action(c.button), nullptr);
        action(c.button)(game, {});
        EXPECT_FALSE(title(c.other).selectable);
        EXPECT_EQ(title(c.other).sprite, c.disabled);
        EXPECT_TRUE(title(c.button).selectable);
        // The tapped button still looks normal but has lost its action, so a second tap cannot ask
        // for the view twice.
        EXPECT_EQ(action(c.button), nullptr);
        EXPECT_TRUE(title(c.spinner).show);
        prepareMenuPage(game, &menu.mainMenu);
        EXPECT_EQ(action(c.other), nullptr) << "no actions while a view is open";

        // The service's view opens at the next poll and stays until the player closes it.
        service->poll();
        // This poll opened the view and did not close it, so the other button has to stay
        // disabled.
        EXPECT_FALSE(title(c.other).selectable);
        InputEvent click;
        click.type = InputEventType::Down;
        // True means the service used the click itself. It closes the view, but the game hears of
        // that only at the next poll.
        EXPECT_TRUE(service->takeInput(click));
        service->poll();
        EXPECT_TRUE(title(c.other).selectable);
        EXPECT_EQ(title(c.other).sprite, c.otherPicture);
        EXPECT_EQ(title(c.button).sprite, c.picture);
        EXPECT_FALSE(title(c.spinner).show);
        // Laid out afresh, both buttons must have their actions back, or the second case could not
        // start.
        prepareMenuPage(game, &menu.mainMenu);
        EXPECT_EQ(action("leaderboards"), showLoadingLeaderboards);
        EXPECT_EQ(action("achievements"), showLoadingAchievements);
    }
}

} // namespace
} // namespace nf
