// The credits panel, the settings panel record, the outside links and the game-service buttons.
#include "menu/about_panel.h"

#include "frame/frame_loop.h"
#include "frame/game.h"
#include "menu/kit/layout.h"
#include "menu/kit/text.h"

#include <algorithm>
#include <cmath>

namespace nf {

namespace {

// Builds the credits and settings pages and gives the title screen's small buttons their actions.
// createAboutPanel fills the records once the title items exist; prepareAboutPanel then wraps the
// texts, sizes the box and stacks the column, updateAboutPanel scrolls and drags that column, and
// placeAboutPanel turns the slide's percentage into an offset and a dim. showLeftMenu and
// hideLeftMenu start the slide and switch the active page. The game-service functions keep their
// progress in the title items themselves: a loader's show flag marks a request under way, and the
// button concerned has a null callFunction meanwhile.
constexpr const char* kSlide = "aboutPageScroll";
// Column speed in pixels per second, and the wait before it moves.
constexpr double kScrollSpeed = 35;
constexpr double kScrollWait = 1.5;
// The drag's glide keeps this share of its speed per second.
constexpr double kGlideKeptPerSecond = 0.002;

MenuItem pictureItem(const char* name, const char* sprite, bool selectable) {
    MenuItem item{name};
    item.sprite = sprite;
    item.selectable = selectable;
    return item;
}

// The text starts as a key with no wrap width; prepareAboutPanel sets textBoxSize and lays it out
// before the column is stacked.
MenuItem creditsText(const char* name, const char* key) {
    MenuItem item{name};
    item.text = key;
    item.hanchor = "HCENTER";
    item.vanchor = "VCENTER";
    item.selectable = false;
    return item;
}

// Null when the title page has no item of that name. The pointer leads into mainMenu's own items,
// so look it up again after that list has been rebuilt instead of keeping it.
MenuItem* titleItem(Game& game, std::string_view name) {
    auto found = getItemByName(game.menu.mainMenu.items, name);
    return found ? found->item : nullptr;
}

double boxWidth(const MenuPage& about) {
    return about.backgroundBox ? about.backgroundBox->width : 0;
}

// Items scrollStart to scrollEnd of the panel, by position from 1.
template <typename F> void forColumn(Game& game, F&& f) {
    // The end is cut to the item count, so a short or empty list is not overrun. The start is not
    // cut: it has to be at least 1, because i - 1 is the index.
    const CreditsScrollerState& s = game.menu.screens.credits;
    auto& items = game.menu.about.items;
    for (int i = s.scrollStart; i <= s.scrollEnd && i <= static_cast<int>(items.size()); ++i) {
        f(items[static_cast<std::size_t>(i - 1)]);
    }
}

// Also used to hide a spinner: the position is copied either way, and the angle goes back to 0 so
// that the next showing starts unturned.
void placeOn(MenuItem& spinner, const MenuItem& button, bool show) {
    spinner.x = button.x;
    spinner.y = button.y;
    spinner.show = show;
    spinner.angle = 0;
}

void openLink(Game& game, const char* event, const std::string& link) {
    game.services.analytics->logEvent(event);
    game.services.host->openLink(link);
}

} // namespace

void createAboutPanel(Game& game) {
    MenuState& menu = game.menu;
    MenuPage& about = menu.about;
    about.name = "about";
    about.items.clear();
    // Back and the menu key slide the panel away again.
    about.back = {nullptr, hideLeftMenu};
    about.menuButton = {nullptr, hideLeftMenu};
    about.hooks.prepare = [](Game& g, MenuPage&) { prepareAboutPanel(g); };
    about.hooks.update = [](Game& g, MenuPage&, double frameTime) { updateAboutPanel(g, frameTime); };
    about.sound = "menu_confirm";
    about.state = "READY";
    about.font = game.frame.fontBasic;
    BackgroundBox box;
    box.name = "aboutbg";
    box.sprites.right = "MAIN_SETTINGS_LEFT";
    box.sprites.center = "MAIN_CENTER";
    box.sheet = "POPUPS_SHEET_1";
    box.hanchor = "LEFT";
    box.vanchor = "TOP";
    about.backgroundBox = box;
    about.backgroundOverlay = {"DIM_BLOCK", true, 0};

    // Order matters: forColumn finds the column's items by position and prepareAboutPanel stacks
    // them as they stand here. The arrow and hideArea come last, after the column, because they
    // are placed by name and must not scroll.
    about.items.push_back(pictureItem("birds1", "ABOUT_PIG_1", true));
    about.items.push_back(creditsText("textAbout", "TEXT_ABOUT_TAPWORKS"));
    about.items.push_back(pictureItem("birds2", "ABOUT_PIG_2", false));
    about.items.push_back(creditsText("textCredits", "TEXT_CREDITS_HALLOWEEN"));
    about.items.push_back(pictureItem("goldenEgg", "ABOUT_BIRDS_1", true));
    about.items.push_back(creditsText("textCreditsOriginal", "TEXT_CREDITS_ORIGINAL"));
    about.items.push_back(pictureItem("birds3", "ABOUT_BIRDS_2", true));
    about.items.push_back(creditsText("textCreditsAdditional", "TEXT_CREDITS_ADDITIONAL"));
    about.items.push_back(pictureItem("birds4", "ABOUT_PIG_3", true));
    MenuItem arrow = pictureItem("arrow", "ARROW_LEFT", true);
    arrow.callFunction = hideLeftMenu;
    about.items.push_back(std::move(arrow));
    // Has no size until prepareAboutPanel stretches it over the part of the screen right of the
    // box, where a tap then closes the panel.
    MenuItem hideArea{"hideArea"};
    hideArea.w = 0;
    hideArea.h = 0;
    hideArea.callFunction = hideLeftMenu;
    about.items.push_back(std::move(hideArea));
    menu.screens.credits = {};

    MenuPage& settings = menu.settingsPage;
    settings.name = "settingsPage";
    settings.items.clear();
    settings.back = {};
    settings.sound = "menu_confirm";
    settings.backgroundSprite = BackgroundSprite{"SETTINGS_BG", screenWidth(game), 0};
    settings.backgroundOverlay = {"DIM_BLOCK", true, 0};
    settings.state = "READY";
    settings.hooks.prepare = [](Game& g, MenuPage&) { prepareSettingsPage(g); };

    struct TitleAction {
        const char* item;
        ItemCallFunction action;
    };
    for (const TitleAction& a :
         {TitleAction{"credits", showLeftMenu}, TitleAction{"facebook", gotoFacebook},
          TitleAction{"twitter", gotoTwitter}, TitleAction{"trailer", gotoTumblewingTrailer}}) {
        // A title screen built without one of these buttons is accepted; the others still get
        // their actions.
        if (MenuItem* button = titleItem(game, a.item)) {
            button->callFunction = a.action;
        }
    }
    setGameServiceButtonActions(game);
}

// Lays the panel out afresh and puts the column back at its start. The order is fixed: texts are
// wrapped first, the box takes its width from them, the column and arrow take their x from the
// box, and the heights come last because a changed wrap changes the line counts.
void prepareAboutPanel(Game& game) {
    MenuState& menu = game.menu;
    MenuPage& about = menu.about;
    CreditsScrollerState& s = menu.screens.credits;
    const double W = screenWidth(game);
    const double H = screenHeight(game);
    about.menuButton = {nullptr, hideLeftMenu};
    s.aboutDragStartX.reset();
    s.aboutDragStartY.reset();
    s.dragSpeed = 0;
    s.scrollTimer = kScrollWait;

    MenuItem& textAbout = itemNamed(about, "textAbout");
    MenuItem& textCredits = itemNamed(about, "textCredits");
    MenuItem& textOriginal = itemNamed(about, "textCreditsOriginal");
    MenuItem& textAdditional = itemNamed(about, "textCreditsAdditional");
    // The wrap width grows with the screen but never falls below the width of the ABOUT_PIG_2
    // picture: a 960 wide screen gives 500, unless that picture is wider.
    const double wrapWidth = std::max(spriteSize(game, "ABOUT_PIG_2").width, 250 * W / 480);
    for (MenuItem* text : {&textAbout, &textCredits, &textOriginal, &textAdditional}) {
        text->textBoxSize = wrapWidth;
        prepareTextItem(game, about, *text);
    }

    BackgroundBox& box = *about.backgroundBox;
    box.x = 0;
    box.y = 0;
    box.width = 1.4 * textAbout.w.value_or(0);
    box.height = H + 1;
    const double creditsWidth = textCredits.w.value_or(0);
    // The box follows the first text unless the credits need more room. With textAbout 200 wide
    // and textCredits 300 wide, the box starts at 280, is below 330, and so becomes 330, and the
    // other three texts get 300 as their wrap width.
    if (box.width < 1.1 * creditsWidth) {
        box.width = 1.1 * creditsWidth;
        for (MenuItem* text : {&textAbout, &textOriginal, &textAdditional}) {
            text->textBoxSize = creditsWidth;
        }
        // The other two are wrapped again by the layout's closing text step.
        prepareTextItem(game, about, textAbout);
    }
    const double B = box.width;

    forColumn(game, [&](MenuItem& item) { item.x = 0.53 * B; });
    MenuItem& arrow = itemNamed(about, "arrow");
    arrow.x = B + spriteSize(game, "MAIN_SETTINGS_LEFT").width / 2;
    arrow.y = H - 30 * H / 320;
    MenuItem& hideArea = itemNamed(about, "hideArea");
    hideArea.x = B;
    hideArea.y = 0;
    hideArea.w = W - B;
    hideArea.h = H;

    const double L = fontLeading(game, game.frame.fontBasic);
    // Here top is the upper edge of the next item, while an item's y is its centre. On a 640 high
    // screen top starts at 110; items 40 and 100 high then get y 130 and 230, with 30 pixels
    // between them.
    double top = 55 * H / 320;
    forColumn(game, [&](MenuItem& item) {
        const double h =
            item.text ? static_cast<double>(item.lines.size()) * L : spriteSize(game, item.sprite).height;
        // Pictures keep their height where texts keep theirs, for the scroller's wrap.
        if (!item.text) {
            item.h = h;
        }
        item.y = top + h / 2;
        top += h + 30;
    });
}

void prepareSettingsPage(Game& game) {
    MenuPage& settings = game.menu.settingsPage;
    if (settings.backgroundSprite) {
        // The width is read again here, so the position set in createAboutPanel does not outlast a
        // change of screen size.
        settings.backgroundSprite->x = screenWidth(game);
        settings.backgroundSprite->y = 0;
    }
}

// Moves the column by two separate amounts: the automatic scroll in pixels per second, and
// dragSpeed, which is in pixels per frame and is therefore not multiplied by frameTime. Both
// change the items' y, so no scroll position is stored elsewhere.
void updateAboutPanel(Game& game, double frameTime) {
    MenuPage& about = game.menu.about;
    CreditsScrollerState& s = game.menu.screens.credits;
    const InputState& input = *game.services.input;
    const double H = screenHeight(game);
    const double B = boxWidth(about);
    const double px = input.cursorX();
    const double py = input.cursorY();

    s.scrollTimer -= frameTime;
    double speed = kScrollSpeed;
    // Taken before the branches below, so that the frame of the press does not count as a drag
    // yet.
    const bool dragging = s.aboutDragStartX.has_value();
    // A drag can begin only over the box; once begun it goes on even if the cursor leaves the box,
    // since the later branches do not test px.
    if (input.pressed("LBUTTON") && px < B) {
        s.aboutDragStartX = px;
        s.aboutDragStartY = py;
        speed = 0;
    } else if (input.released("LBUTTON") && dragging) {
        s.aboutDragStartX.reset();
        s.aboutDragStartY.reset();
    } else if (input.held("LBUTTON") && dragging) {
        speed = 0;
        // The start point is moved along every frame, so this is the cursor's travel since the
        // last frame and not since the press. On release the last value stays and becomes the
        // glide.
        s.dragSpeed = py - *s.aboutDragStartY;
        s.aboutDragStartX = px;
        s.aboutDragStartY = py;
    }

    // The wait holds back the automatic scroll alone; a drag moves the column from the first
    // frame.
    if (s.scrollTimer < 0) {
        forColumn(game, [&](MenuItem& item) { item.y = item.y.value_or(0) - speed * frameTime; });
    }
    forColumn(game, [&](MenuItem& item) { item.y = item.y.value_or(0) + s.dragSpeed; });

    const auto& items = about.items;
    if (s.scrollStart >= 1 && s.scrollEnd <= static_cast<int>(items.size()) && s.scrollStart <= s.scrollEnd) {
        // S adds up the heights without the gaps, and the constants below make up for those. For a
        // column of nine items the eight gaps take 240, so once the last item has just left the
        // top, a shift of S + H + 270 puts the first item's upper edge about 30 below the screen.
        double S = 0;
        forColumn(game, [&](MenuItem& item) { S += item.h.value_or(0); });
        const MenuItem& first = items[static_cast<std::size_t>(s.scrollStart - 1)];
        const MenuItem& last = items[static_cast<std::size_t>(s.scrollEnd - 1)];
        if (last.y.value_or(0) < -last.h.value_or(0) / 2) {
            forColumn(game, [&](MenuItem& item) { item.y = item.y.value_or(0) + S + H + 270; });
        } else if (first.y.value_or(0) > first.h.value_or(0) + H + 30) {
            forColumn(game, [&](MenuItem& item) { item.y = item.y.value_or(0) - (S + H + 320); });
        }
    }

    // The power makes the slowing independent of the frame rate. At 60 frames per second the
    // factor is about 0.90, so a glide of 10 pixels per frame falls to about 9 on the next one.
    // Under 0.1 it is cut to 0, which the power alone would not reach.
    s.dragSpeed *= std::pow(kGlideKeptPerSecond, frameTime);
    if (std::abs(s.dragSpeed) < 0.1) {
        s.dragSpeed = 0;
    }
}

// Without a slide the percentage counts as 0, which is the closed position. With a box 400 wide
// and a button 80 wide, q is 20: the offset is -420 at 0 percent, -230 at 50 and -40 at 100, while
// the shade goes from 0 through 0.3 to 0.6.
void placeAboutPanel(Game& game) {
    MenuPage& about = game.menu.about;
    const SlideAnimation* slide = game.animations.find(kSlide);
    const double p = slide ? slide->percentage : 0;
    const double q = spriteSize(game, "BUTTON_ABOUT_SMALL").width / 4;
    const double B = boxWidth(about);
    about.offsetX = p / 100 * (B - q) - B - q;
    about.backgroundOverlay.shade = 0.6 * p / 100;
}

void showLeftMenu(Game& game, const DataValue&) {
    MenuPage& about = game.menu.about;
    game.services.analytics->logEvent("About menu viewed");
    for (MenuItem& item : about.items) {
        item.visible = true;
    }
    setAnimationState(game, kSlide, "ENTERING");
    setActiveMenuPage(game, &about, true);
}

// The items are switched off at once, while the slide still has to run out; showLeftMenu must
// therefore switch them on again.
void hideLeftMenu(Game& game, const DataValue&) {
    for (MenuItem& item : game.menu.about.items) {
        item.visible = false;
    }
    setAnimationState(game, kSlide, "EXITING");
    setActiveMenuPage(game, &game.menu.mainMenu, false);
}

void gotoFacebook(Game& game, const DataValue&) {
    openLink(game, "Facebook link clicked", game.startup.links.socialPage);
}

void gotoTwitter(Game& game, const DataValue&) {
    openLink(game, "Twitter link clicked", game.startup.links.shortMessagePage);
}

void gotoTumblewingTrailer(Game& game, const DataValue&) {
    openLink(game, "Trailer link clicked", game.startup.links.trailer);
}

void gotoNewsLetter(Game& game, const DataValue&) {
    openLink(game, "Newsletter link clicked", game.startup.links.newsletter);
}

// Chooses the actions from the present state, so it can be called repeatedly. An available service
// gives each button its view, or nothing while either spinner shows; otherwise both buttons start
// the sign-in, or do nothing while one is running. If the platform has no support or an item is
// absent, the actions stay as they were.
void setGameServiceButtonActions(Game& game) {
    if (!game.data.gameCenterSupported) {
        return;
    }
    MenuItem* leaderboards = titleItem(game, "leaderboards");
    MenuItem* achievements = titleItem(game, "achievements");
    MenuItem* loaderLB = titleItem(game, "loaderLB");
    MenuItem* loaderAC = titleItem(game, "loaderAC");
    if (!leaderboards || !achievements || !loaderLB || !loaderAC) {
        return;
    }
    GameService& service = *game.services.gameService;
    if (service.available()) {
        const bool busy = loaderLB->show || loaderAC->show;
        leaderboards->callFunction = busy ? nullptr : showLoadingLeaderboards;
        achievements->callFunction = busy ? nullptr : showLoadingAchievements;
        return;
    }
    const bool signingIn = std::as_const(service.status())["signingIn"].boolOr(false);
    leaderboards->callFunction = signingIn ? nullptr : showLoadingInitGameCenter;
    achievements->callFunction = signingIn ? nullptr : showLoadingInitGameCenter;
}

// Blanks both buttons, since a single sign-in serves the two of them. hideLoadingInitGameCenter is
// the counterpart that restores pictures, selection and actions.
void showLoadingInitGameCenter(Game& game, const DataValue&) {
    MenuItem* leaderboards = titleItem(game, "leaderboards");
    MenuItem* achievements = titleItem(game, "achievements");
    MenuItem* loaderLB = titleItem(game, "loaderLB");
    MenuItem* loaderAC = titleItem(game, "loaderAC");
    if (!leaderboards || !achievements || !loaderLB || !loaderAC) {
        return;
    }
    for (MenuItem* button : {leaderboards, achievements}) {
        button->selectable = false;
        button->sprite = "BUTTON_EMPTY";
    }
    placeOn(*loaderLB, *leaderboards, true);
    placeOn(*loaderAC, *achievements, true);
    game.services.gameService->startSignIn();
    leaderboards->callFunction = nullptr;
    achievements->callFunction = nullptr;
}

void hideLoadingInitGameCenter(Game& game) {
    MenuItem* leaderboards = titleItem(game, "leaderboards");
    MenuItem* achievements = titleItem(game, "achievements");
    MenuItem* loaderLB = titleItem(game, "loaderLB");
    MenuItem* loaderAC = titleItem(game, "loaderAC");
    if (!leaderboards || !achievements || !loaderLB || !loaderAC) {
        return;
    }
    leaderboards->selectable = true;
    leaderboards->sprite = "BUTTON_LEADERBOARDS";
    achievements->selectable = true;
    achievements->sprite = "BUTTON_ACHIEVEMENTS";
    placeOn(*loaderLB, *leaderboards, false);
    placeOn(*loaderAC, *achievements, false);
    // An ended sign-in may have failed, so the service is asked again: if it is still not
    // available, both buttons offer the sign-in once more.
    const bool available = game.services.gameService->available();
    leaderboards->callFunction = available ? showLoadingLeaderboards : showLoadingInitGameCenter;
    achievements->callFunction = available ? showLoadingAchievements : showLoadingInitGameCenter;
}

namespace {

// Item names, pictures and action for one view. The two records below swap the roles of button and
// other, so openView and closeView serve both.
struct ServiceView {
    const char* button;
    const char* other;
    const char* spinner;
    const char* picture;
    const char* otherPicture;
    const char* otherDisabled;
    ItemCallFunction show;
};

constexpr ServiceView kLeaderboardView{
    "leaderboards",         "achievements",        "loaderLB",
    "BUTTON_LEADERBOARDS",  "BUTTON_ACHIEVEMENTS", "BUTTON_ACHIEVEMENTS_DISABLED",
    showLoadingLeaderboards};
constexpr ServiceView kAchievementView{
    "achievements",         "leaderboards",        "loaderAC",
    "BUTTON_ACHIEVEMENTS",  "BUTTON_LEADERBOARDS", "BUTTON_LEADERBOARDS_DISABLED",
    showLoadingAchievements};

// The view's button shows a spinner and keeps no action; the other button is disabled.
bool openView(Game& game, const ServiceView& view) {
    MenuItem* button = titleItem(game, view.button);
    MenuItem* other = titleItem(game, view.other);
    MenuItem* spinner = titleItem(game, view.spinner);
    // Checked before anything is changed, so a false return leaves the title items untouched and
    // the caller does not ask the service for a view.
    if (!button || !other || !spinner) {
        return false;
    }
    other->selectable = false;
    other->sprite = view.otherDisabled;
    placeOn(*spinner, *button, true);
    button->sprite = "BUTTON_EMPTY";
    return true;
}

// Reverses openView and gives the button its action back, which the show function had cleared.
// openView leaves the other button's action alone, so here only its picture and selection are
// restored.
void closeView(Game& game, const ServiceView& view) {
    MenuItem* button = titleItem(game, view.button);
    MenuItem* other = titleItem(game, view.other);
    MenuItem* spinner = titleItem(game, view.spinner);
    if (!button || !other || !spinner) {
        return;
    }
    other->selectable = true;
    other->sprite = view.otherPicture;
    placeOn(*spinner, *button, false);
    button->sprite = view.picture;
    button->callFunction = view.show;
}

} // namespace

void showLoadingLeaderboards(Game& game, const DataValue&) {
    if (!openView(game, kLeaderboardView)) {
        return;
    }
    game.services.gameService->showLeaderboards();
    // openView found this button before it returned true. Clearing the action keeps a second tap
    // from asking for the view again until closeView restores it.
    titleItem(game, kLeaderboardView.button)->callFunction = nullptr;
}

void showLoadingAchievements(Game& game, const DataValue&) {
    if (!openView(game, kAchievementView)) {
        return;
    }
    game.services.gameService->showAchievements();
    titleItem(game, kAchievementView.button)->callFunction = nullptr;
}

void hideLoadingLeaderboards(Game& game) {
    closeView(game, kLeaderboardView);
}

void hideLoadingAchievements(Game& game) {
    closeView(game, kAchievementView);
}

} // namespace nf
