// The menu mode's touch dispatch (nearest hit item, backwards scan, ties), a page's own hooks,
// the deferred page switches, popups (passive ones too) and their keys, and the swipe record.
#include "menu/title_screen.h"
#include "support/menu_game.h"

#include <gtest/gtest.h>

namespace nf {
namespace {

using testing::MenuGame;

// Items report themselves by pushing their parameter onto the settings' "chosen" list.
void record(Game& game, const DataValue& param) {
    // The list is created on the first push, so a test can erase the field to start over.
    game.settings["chosen"].push(param);
}

// An item that acts on the press. Its name is also its callback parameter, so the chosen list
// shows which items fired and in what order.
MenuItem probe(const char* name, double x, double y) {
    MenuItem it{name};
    it.sprite = "BUTTON_SFX";
    it.x = x;
    it.y = y;
    it.callFunction = record;
    it.callParam1 = name;
    return it;
}

// The game reference is taken from m, so m has to be declared before it.
struct DispatchTest : ::testing::Test {
    MenuGame m;
    Game& game = *m.game;
    MenuPage page{"probe"};

    DispatchTest() {
        // Only a page in the READY state takes input.
        page.state = "READY";
        page.sound = "menu_confirm";
        // The switch is only requested here, and the frame after it makes the page current before
        // a test body begins.
        setActiveMenuPage(game, &page);
        m.frame();
    }
    std::vector<std::string> chosen() const {
        std::vector<std::string> names;
        // Read through the const lookup, so asking does not create the list; a missing one counts
        // as having no entries.
        const DataValue& list = std::as_const(game.settings)["chosen"];
        for (std::size_t i = 1; i <= list.listSize(); ++i) {
            names.push_back(list.at(i).stringOr(""));
        }
        return names;
    }
};

// The pair at 100 and 110 overlaps, so both are hit and the distance decides: at 108 it is 8
// against 2, at 101 it is 1 against 9, at 105 it is 5 each. Scanning from the back, an earlier
// item has to be strictly nearer to take over, which gives ties to the later one.
TEST_F(DispatchTest, TheNearestHitItemWinsAndATieGoesToTheLaterItem) {
    struct Case {
        const char* name;
        std::vector<MenuItem> items;
        double px, py;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {"nearer second", {probe("a", 100, 100), probe("b", 110, 100)}, 108, 100, "b"},
        {"nearer first", {probe("a", 100, 100), probe("b", 110, 100)}, 101, 100, "a"},
        {"same point: later wins", {probe("a", 100, 100), probe("b", 100, 100)}, 104, 103, "b"},
        {"equal distance: later wins", {probe("a", 100, 100), probe("b", 110, 100)}, 105, 100, "b"},
        {"only one hit", {probe("a", 100, 100), probe("b", 200, 100)}, 118, 100, "a"},
    };
    for (const Case& c : cases) {
        game.settings.erase("chosen");
        page.items = c.items;
        m.pressAt(c.px, c.py);
        m.fakes->input.release("LBUTTON");
        m.frame();
        EXPECT_EQ(chosen(), std::vector<std::string>{c.expected}) << c.name;
    }
}

// At 109 the near item is 1 away and the far one 9, so the near one would win if it were not ruled
// out.
TEST_F(DispatchTest, ItemsThatCannotBeChosenAreSkippedButDoNotBlockOthers) {
    struct Case {
        const char* name;
        void (*change)(MenuItem& nearer);
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"disabled selection", [](MenuItem& it) { it.disableSelection = true; }, {"far"}},
        {"hidden", [](MenuItem& it) { it.visible = false; }, {"far"}},
        {"not selectable", [](MenuItem& it) { it.selectable = false; }, {"far"}},
        {"fires on release", [](MenuItem& it) { it.activateOnRelease = true; }, {"far", "near"}},
    };
    for (const Case& c : cases) {
        game.settings.erase("chosen");
        // The items are built anew for each case, so a change does not carry over to the next.
        page.items = {probe("far", 100, 100), probe("near", 110, 100)};
        c.change(page.items[1]);
        m.tap(109, 100);
        EXPECT_EQ(chosen(), c.expected) << c.name;
    }
}

// The release is matched by its own position alone; where the press began plays no part.
TEST_F(DispatchTest, AReleaseItemFiresOnReleaseEvenWhenThePressBeganElsewhere) {
    MenuItem it = probe("release", 100, 100);
    it.activateOnRelease = true;
    page.items = {it};
    m.pressAt(300, 300);
    EXPECT_TRUE(chosen().empty());
    m.releaseAt(100, 100);
    EXPECT_EQ(chosen(), std::vector<std::string>{"release"});
}

TEST_F(DispatchTest, APageThatIsNotReadyTakesNoInputButKeepsItsBehaviour) {
    page.items = {probe("a", 100, 100)};
    page.backgroundOverlay = BackgroundOverlay{"DIM_BLOCK", true, 0};
    for (const char* state : {"DISABLED", "NOTREADY", ""}) {
        page.state = state;
        // Set back to 0 each time, so a shade above 0 comes from this state's frames.
        page.backgroundOverlay.shade = 0;
        m.tap(100, 100);
        EXPECT_TRUE(chosen().empty()) << state;
        EXPECT_GT(page.backgroundOverlay.shade, 0) << state;
    }
}

// A text item is hit in either of two boxes. 220, 108 lies only in the laid-out one and 188, 95
// only in the centred one. Left and top edges count as inside, right edges do not: 212, 95 and
// 224, 109 both miss.
TEST_F(DispatchTest, ATextItemIsHitInItsCentredBoxAndInItsLaidOutRectangle) {
    MenuItem text{"text"};
    text.text = "PLAY"; // 24 x 10 with the measuring font
    text.x = 200;
    text.y = 100;
    text.callFunction = record;
    text.callParam1 = "text";
    page.items = {text};
    // The items were put in after the page was opened, so the text has to be measured and laid out
    // here.
    prepareMenuPage(game, &page);
    struct Case {
        double px, py;
        bool hit;
    };
    // The centred box spans 188..212 x 95..105, the rectangle from the point 200..224 x 100..110.
    for (Case c : {Case{188, 95, true}, Case{211, 104, true}, Case{220, 108, true}, Case{212, 95, false},
                   Case{187, 100, false}, Case{224, 109, false}}) {
        game.settings.erase("chosen");
        m.tap(c.px, c.py);
        EXPECT_EQ(!chosen().empty(), c.hit) << c.px << "," << c.py;
    }
}

TEST_F(DispatchTest, OnlyAnItemThatChangesTheModePlaysASoundItsOwnBeforeThePages) {
    // Has a callback but no update function, so it runs silently.
    MenuItem callOnly = probe("call", 100, 100);
    MenuItem ownSound = probe("own", 200, 100);
    ownSound.updateFunction = updateMenu;
    // Leads back to the same page, so the items stay on screen for the next tap.
    ownSound.page = &page;
    ownSound.sound = "menu_back";
    MenuItem pageSound = probe("page", 300, 100);
    pageSound.updateFunction = updateMenu;
    pageSound.page = &page;
    page.items = {callOnly, ownSound, pageSound};
    auto& plays = m.fakes->audio.plays;
    for (auto [x, sound] :
         {std::pair{100.0, ""}, std::pair{200.0, "menu_back"}, std::pair{300.0, "menu_confirm"}}) {
        plays.clear();
        m.tap(x, 100);
        std::vector<std::string> ids;
        for (const auto& p : plays) {
            // Keeps only ids that begin with this prefix, so any other sound started in these
            // frames is not counted.
            if (p.id.rfind("menu_", 0) == 0) {
                ids.push_back(p.id);
            }
        }
        EXPECT_EQ(ids,
                  std::string(sound).empty() ? std::vector<std::string>{} : std::vector<std::string>{sound})
            << x;
    }
    // The callbacks ran for all three, whatever was played.
    EXPECT_EQ(chosen(), (std::vector<std::string>{"call", "own", "page"}));
}

// The title's leave hook finishes a slide-out that is under way, so the slider's state shows
// whether the hook ran: open if it did, still opening if not.
TEST_F(DispatchTest, APageRequestSwitchesNextFrameAndRunsTheLeaveHookOnlyOnARealChange) {
    MenuPage& title = game.menu.mainMenu;
    setActiveMenuPage(game, &title);
    m.frame();
    ASSERT_EQ(game.frame.currentMenuPage, &title);
    MenuItem& links = itemNamed(title, "buttonSliderBG");
    changeSliderStatus(game);
    ASSERT_EQ(links.state, "opening");
    // Asking for the page already shown, even with preparation, is no leave.
    setActiveMenuPage(game, &title, true);
    m.frame();
    EXPECT_NE(links.state, "open");
    MenuItem go = probe("go", 100, 100);
    go.updateFunction = updateMenu;
    go.page = &page;
    title.items.push_back(go);
    // Looked up again because push_back may move the items, after which the earlier reference is
    // no longer valid.
    itemNamed(title, "buttonSliderBG").state = "opening";
    m.pressAt(100, 100);
    // The press has chosen the item, but the switch waits for the next frame, so the title is
    // still current here.
    EXPECT_EQ(game.frame.currentMenuPage, &title);
    m.releaseAt(100, 100);
    EXPECT_EQ(game.frame.currentMenuPage, &page);
    EXPECT_EQ(game.frame.oldMenuPage, &title);
    // Leaving the title completes its running slide-out at once.
    EXPECT_EQ(itemNamed(title, "buttonSliderBG").state, "open");
    // Takes the probe out again, which points at this test's own page.
    title.items.pop_back();
}

// Opening and closing differ in timing: the popup is requested like a page and shows a frame
// later, while the back key removes it within the frame that sees the key.
TEST_F(DispatchTest, APopupOpensNextFrameOverThePageAndItsBackKeyClosesItAtOnce) {
    MenuPage popup{"popup"};
    popup.popup = true;
    popup.state = "READY";
    popup.back = {&page};
    popup.items = {probe("inPopup", 100, 100)};
    MenuItem open = probe("open", 100, 100);
    open.updateFunction = updateMenu;
    open.page = &popup;
    page.items = {open};
    m.tap(100, 100);
    m.frame();
    ASSERT_EQ(game.frame.popupPage, &popup);
    EXPECT_EQ(game.frame.currentMenuPage, &page);
    // The page under the popup takes no input.
    game.settings.erase("chosen");
    // Both pages have an item at this point, so the list shows which of them got the tap.
    m.tap(100, 100);
    EXPECT_EQ(chosen(), std::vector<std::string>{"inPopup"});
    m.fakes->input.press("ESCAPE");
    m.frame();
    EXPECT_EQ(game.frame.popupPage, nullptr);
    EXPECT_EQ(game.frame.currentMenuPage, &page);
}

// The removal function sits where an item names its next mode, but it must not become the mode:
// the menu keeps running after the popup has gone.
TEST_F(DispatchTest, TheRemovePopupTokenClosesThePopupAndKeepsTheMenuMode) {
    MenuPage popup{"popup"};
    popup.popup = true;
    popup.state = "READY";
    MenuItem close = probe("close", 100, 100);
    close.updateFunction = removePopupMenu;
    popup.items = {close};
    // Put in place directly, which skips the request and its frame of delay.
    game.frame.popupPage = &popup;
    m.tap(100, 100);
    EXPECT_EQ(game.frame.popupPage, nullptr);
    EXPECT_EQ(game.frame.currentGameMode, updateMenu);
}

// Writes to the same list as the probes, so the order of hooks and chosen items can be compared.
void note(Game& game, const char* what) {
    game.settings["chosen"].push(what);
}

// The steps share one page and run in order. The replaced case has to come last, since after it
// the page is no longer shown and its hooks stop.
TEST_F(DispatchTest, APageRunsItsOwnHooksWhereTheMenuFrameNeedsThem) {
    page.hooks = {.prepare = [](Game& g, MenuPage&) { note(g, "prepare"); },
                  .update = [](Game& g, MenuPage&, double) { note(g, "update"); },
                  .leave = [](Game& g, MenuPage&) { note(g, "leave"); },
                  .draw = [](Game& g, MenuPage&, std::optional<double> t) { note(g, t ? "draw" : "still"); },
                  .relayOut = [](Game& g, MenuPage&) { note(g, "relayOut"); }};
    struct Case {
        const char* name;
        void (*step)(MenuGame& m, MenuPage& page);
        // False for the one-shot case, where a following frame would add an update and a draw to
        // the list.
        bool thenAFrame;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"switched to",
         [](MenuGame& m, MenuPage& page) { setActiveMenuPage(*m.game, &page, true); },
         true,
         {"prepare", "update", "draw"}},
        {"a new screen size",
         [](MenuGame& m, MenuPage&) { m.fakes->host.width = 500; },
         true,
         {"relayOut", "update", "draw"}},
        {"drawn by a one-shot mode", [](MenuGame& m, MenuPage&) { drawMenu(*m.game); }, false, {"still"}},
        {"replaced",
         [](MenuGame& m, MenuPage&) { setActiveMenuPage(*m.game, &m.game->menu.about); },
         true,
         {"leave"}},
    };
    for (const Case& c : cases) {
        game.settings.erase("chosen");
        c.step(m, page);
        if (c.thenAFrame) {
            m.frame();
        }
        EXPECT_EQ(chosen(), c.expected) << c.name;
    }
}

// The item on the notice lies at the same point and is not chosen, since a passive popup takes no
// input. The order in the list shows the page dispatched first and the popup's update after it.
TEST_F(DispatchTest, APassivePopupLeavesThePageUnderItDispatchedAndRunsItsOwnUpdateAfter) {
    MenuPage notice{"notice"};
    notice.popup = true;
    notice.passive = true;
    notice.state = "READY";
    notice.items = {probe("onNotice", 100, 100)};
    notice.hooks.update = [](Game& g, MenuPage&, double) { note(g, "notice"); };
    page.items = {probe("onPage", 100, 100)};
    game.frame.popupPage = &notice;
    m.pressAt(100, 100);
    EXPECT_EQ(chosen(), (std::vector<std::string>{"onPage", "notice"}));
}

TEST_F(DispatchTest, ASwipeLivesFromPressToReleaseOnOnePage) {
    MenuState& menu = game.menu;
    m.pressAt(100, 100);
    m.frames(5);
    m.fakes->input.setCursor(200, 130);
    m.fakes->input.release("LBUTTON");
    // Run by hand because the record lasts for one frame only: it is there after the releasing
    // update and gone after the next.
    update(game, 1.0 / 60, 1.0 / 60);
    ASSERT_TRUE(menu.menuDrag.has_value());
    // Only the sideways travel is 100; the speed uses the full length, about 104.4 over 0.1
    // seconds, or roughly 1044.
    EXPECT_DOUBLE_EQ(menu.menuDrag->endX - menu.menuDrag->startX, 100);
    // Six frames of 1/60 s between press and release.
    EXPECT_NEAR(menu.menuDrag->speed, std::hypot(100, 30) / 0.1, 1e-6);
    m.fakes->input.nextFrame();
    m.frame();
    EXPECT_FALSE(menu.menuDrag.has_value());

    // A switch between press and release makes no swipe.
    m.pressAt(100, 100);
    // The press belongs to the page it was made on, so a switch before the release drops the
    // swipe.
    setActiveMenuPage(game, &game.menu.mainMenu);
    m.frame();
    m.releaseAt(200, 100);
    EXPECT_FALSE(menu.menuDrag.has_value());
}

// No time passes between press and release, so a plain division by the elapsed time would be by
// zero. The swipe is still recorded, with speed 0.
TEST_F(DispatchTest, APressAndReleaseOnOneClockValueGiveASwipeWithoutSpeed) {
    m.pressAt(100, 100);
    m.fakes->input.setCursor(300, 100);
    m.fakes->input.release("LBUTTON");
    update(game, 0, 0);
    ASSERT_TRUE(game.menu.menuDrag.has_value());
    EXPECT_EQ(game.menu.menuDrag->speed, 0);
}

} // namespace
} // namespace nf
