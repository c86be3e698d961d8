// Reward popups, the achievement notice and the episode-finished popups.
#include "menu/reward_popups.h"

#include "frame/frame_loop.h"
#include "frame/game.h"
#include "frame/menu_mode.h"
#include "menu/kit/draw.h"
#include "menu/kit/layout.h"
#include "menu/kit/page.h"
#include "menu/kit/text.h"
#include "menu/menu_support.h"
#include "play/level_frame.h"
#include "progress/golden_eggs.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace nf {

namespace {

constexpr const char* kStarGlow = "GOLDEN_EGG_STAR_EFFECT";
// The notice is drawn and measured in this font; if the two differed, the box would not fit its
// texts.
constexpr const char* kNoticeFont = "FONT_GAMECENTER_BASIC";
// The whole time the notice shows, in seconds. noticeTop measures the rise from this value, so its
// limits of 2.4 and 0.4 have to be changed along with it.
constexpr double kNoticeSeconds = 2.7;
// Radians per second of the reward picture's spin and of the episode-finished glow.
constexpr double kRewardSpin = 1.6;
// At 0.8 a full turn takes about 7.9 seconds, against about 3.9 for the reward picture.
constexpr double kGlowSpin = 0.8;

// Both pointers refer to string literals, so a row owns nothing and the table can be constant.
struct IconRow {
    const char* title;
    const char* sprite;
};

// Achievement title to notice icon. Only the first thirteen are ever reported by this episode.
constexpr IconRow kIcons[] = {
    {"Pork O'Lantern", "FINISH_WORLD_12"},
    {"Ominous Oinker", "FINISH_WORLD_13"},
    {"Haunted Ham", "FINISH_WORLD_14"},
    {"Halloween - Total Destruction", "ACHIEVEMENT_TOTAL_DESTRUCTION"},
    {"Halloween - Score Addict", "ACHIEVEMENT_GET_XXX_POINTS"},
    {"Pumpkin Smasher", "ACHIEVEMENT_PUMPKIN_SMASHER"},
    {"Woodpecker", "ACHIEVEMENT_SMASH_5000_WOOD_BLOCKS"},
    {"Stonecutter", "ACHIEVEMENT_SMASH_5000_ROCK_BLOCKS"},
    {"Icepecker", "ACHIEVEMENT_SMASH_5000_ICE_BLOCKS"},
    {"Pig Popper", "ACHIEVEMENT_SMASH_5000_PIGS"},
    {"Bird Slinger", "ACHIEVEMENT_BIRD_SLINGER"},
    {"Block Smasher", "ACHIEVEMENT_SMASH_50000_BLOCKS"},
    {"Smash Maniac", "ACHIEVEMENT_SMASH_1000000_BLOCKS"},
    {"Apple Shot", "ACHIEVEMENT_APPLE_SHOT"},
    {"Mr Moustache", "ACHIEVEMENT_FINISH_WORLD_1"},
    {"Defeat of The King", "ACHIEVEMENT_FINISH_WORLD_2"},
    {"The Imposter", "ACHIEVEMENT_FINISH_WORLD_3"},
    {"The Mysterious Escape", "ACHIEVEMENT_FINISH_WORLD_4"},
    {"Episode 1 - Total Destruction", "ACHIEVEMENT_TOTAL_DESTRUCTION"},
    {"Episode 1 - Score Addict", "ACHIEVEMENT_GET_XXX_POINTS"},
    {"Episode 2 - Total Destruction", "ACHIEVEMENT_TOTAL_DESTRUCTION"},
    {"Episode 2 - Score Addict", "ACHIEVEMENT_GET_XXX_POINTS"},
    {"Episode 3 - Total Destruction", "ACHIEVEMENT_TOTAL_DESTRUCTION"},
    {"Episode 3 - Score Addict", "ACHIEVEMENT_GET_XXX_POINTS"},
    {"Episode 4 - Total Destruction", "ACHIEVEMENT_TOTAL_DESTRUCTION"},
    {"Episode 4 - Score Addict", "ACHIEVEMENT_GET_XXX_POINTS"},
    {"Split it!", "ACHIEVEMENT_GET_BLUE_BIRD"},
    {"Speed is the Essence", "ACHIEVEMENT_GET_YELLOW_BIRD"},
    {"Boom Boom!", "ACHIEVEMENT_GET_BLACK_BIRD"},
    {"Mother of all Bombs", "ACHIEVEMENT_GET_WHITE_BIRD"},
    {"Backward Compatibility", "ACHIEVEMENT_BACKWARD"},
    {"Space Invader", "ACHIEVEMENT_SPACE_INVADER"},
    {"Return to Sender", "ACHIEVEMENT_GET_BOOMERANG_BIRD"},
    {"Egg Hunter", "ACHIEVEMENT_EGG_HUNTER"},
    {"Egg Cracker", "ACHIEVEMENT_EGG_CRACKER"},
    {"Hovering Helmet", "ACHIEVEMENT_FINISH_WORLD_5"},
    {"Mounting Moustache", "ACHIEVEMENT_FINISH_WORLD_6"},
    {"Green Baron", "ACHIEVEMENT_FINISH_WORLD_7"},
    {"Seeing Red", "ACHIEVEMENT_FINISH_WORLD_8"},
    {"Hardhat Hidalgo", "ACHIEVEMENT_FINISH_WORLD_9"},
    {"Mason Moustache", "ACHIEVEMENT_FINISH_WORLD_10"},
    {"Bull's Eye", "ACHIEVEMENT_BULLS_EYE"},
    {"Tumblewing Fan", "ACHIEVEMENT_FAN_1"},
    {"True Tumblewing Fan", "ACHIEVEMENT_FAN_2"},
    {"Tumblewing Addict", "ACHIEVEMENT_FAN_3"},
    {"Star Collector", "ACHIEVEMENT_STAR_COLLECTOR"},
    {"Star Gatherer", "ACHIEVEMENT_STAR_GATHERER"},
    {"Royal Ringleader", "ACHIEVEMENT_FINISH_WORLD_11"},
};

// Compares the whole title exactly and takes the first match. A title that is not in the table,
// such as the notice's default title, gives an empty sprite name, so a changed title loses its
// icon until its row is changed too.
std::string iconFor(std::string_view title) {
    for (const IconRow& row : kIcons) {
        if (title == row.title) {
            return row.sprite;
        }
    }
    return {};
}

// An item with a picture and no position; the prepare functions place it.
MenuItem plainItem(const char* name, const char* sprite, bool selectable) {
    MenuItem item{name};
    item.sprite = sprite;
    item.selectable = selectable;
    return item;
}

// Finds the popup's fade record by the address of its page. Whatever is not the golden-egg page
// gets the star popup's record, so pass just these two pages.
RewardPopupFade& fadeOf(Game& game, const MenuPage& page) {
    MenuState& menu = game.menu;
    return &page == &menu.goldenEggAchievedPage ? menu.screens.goldenEggFade : menu.screens.goldenEggStarFade;
}

// The mirror of fadeOf: the record of the popup that the given page may be replacing.
RewardPopupFade& otherFade(Game& game, const MenuPage& page) {
    MenuState& menu = game.menu;
    return &page == &menu.goldenEggAchievedPage ? menu.screens.goldenEggStarFade : menu.screens.goldenEggFade;
}

// The star glow behind the egg of the golden-egg popups.
void drawGoldenEggPopupGlow(Game& game, MenuPage& page) {
    const bool star = &page == &game.menu.goldenEggStarAchievedPage;
    // The picture stays hidden from the layout until the first update has placed it, and the glow
    // waits with it.
    if (page.items.empty() || !page.items[0].visible) {
        return;
    }
    // On the star popup the second item has no picture; its visible flag is a switch. It is off
    // for a star collected before, which then shows without a glow.
    if (star && (page.items.size() < 2 || !page.items[1].visible)) {
        return;
    }
    const MenuItem& first = page.items[0];
    // The glow takes the picture's own angle, so the two turn as one.
    drawSpriteTurned(game, "", "GOLDEN_EGG_STAR_EFFECT", first.x.value_or(0), first.y.value_or(0),
                     first.angle);
}

void drawRewardItems(Game& game, MenuPage& page) {
    // The glow goes first so that the picture is drawn over it.
    drawGoldenEggPopupGlow(game, page);
    drawPageItems(game, page);
}

// Sets up what the two reward popups have in common. They share the same hooks, which tell them
// apart by page address, so the page passed in must be the one kept in the menu state.
void createRewardPage(MenuPage& page, const char* name) {
    page.name = name;
    page.items.clear();
    page.popup = true;
    page.back = {};
    page.state = "READY";
    page.backgroundOverlay = {"DIM_BLOCK", true, 0};
    page.hooks = {.prepare = prepareRewardPopup, .update = updateRewardPopup, .drawItems = drawRewardItems};
}

// Play holds the physics world only while play runs with neither the pause panel nor a
// tutorial picture over it; anywhere else the physics stays as it is.
bool playMayRunPhysics(Game& game) {
    if (game.frame.currentGameMode != updateGame || !game.play.tutorials.birdTutorialPopups.empty()) {
        return false;
    }
    // The same slide name as the pause panel uses. Without a record there is no panel in the way;
    // with one, a panel still sliding out counts as covering play, since its state is not yet
    // "HIDDEN".
    const SlideAnimation* pause = game.animations.find("ingamePausePageScroll");
    return !pause || pause->state == "HIDDEN";
}

// Ends the popup once it has faded out. The physics starts again on two conditions: it ran before
// the popup opened, and play is on screen now.
void closeRewardPopup(Game& game, MenuPage& page) {
    RewardPopupFade& fade = fadeOf(game, page);
    fade.running = false;
    if (fade.enablePhysicsWhenDone && playMayRunPhysics(game)) {
        game.services.physics->run();
    }
    // The slot is cleared only if it still holds this page; otherwise a popup that has taken its
    // place would vanish.
    if (game.frame.popupPage == &page) {
        game.frame.popupPage = nullptr;
    }
}

// The notice's top edge for the time it has left.
double noticeTop(double H, double timer) {
    // The notice rises at 190 pixels a second for the first 0.3 seconds: at 2.7 the edge is at H,
    // at 2.4 it is at H - 57. The next step holds it there for 2 seconds.
    if (timer > 2.4) {
        return H - 190 * (kNoticeSeconds - timer);
    }
    if (timer > 0.4) {
        return H - 57;
    }
    if (timer > 0) {
        // The way down starts at 0.4 from H - 57, reaches H at 0.1 and goes on to H + 19 just
        // above 0, so the move joins the hold without a jump.
        return H - 190 * (timer - 0.1);
    }
    return H;
}

void starGlowDraw(Game& game, MenuPage&, MenuItem& item, double, double, bool drawSprites, bool) {
    // A call that does not ask for sprites must not draw the glow a second time.
    if (!drawSprites) {
        return;
    }
    const std::string sprite = item.sprite.empty() ? kStarGlow : item.sprite;
    drawSpriteTurned(game, "", sprite, item.x.value_or(0), item.y.value_or(0), item.angle);
}

// Builds one of the two episode-finished pages, which differ in name, reward picture and title.
// Unlike the reward popups they are full pages, not popups, and bring the frozen level along as
// their background.
void createEpisodeFinishedPage(Game& game, MenuPage& page, const char* name, const char* reward,
                               const char* title) {
    MenuState& menu = game.menu;
    page.name = name;
    page.items.clear();
    page.back = {};
    page.popup = false;
    page.state = "READY";
    page.sound = "menu_confirm";
    page.backgroundDrawFunction = drawLevelBehind;
    page.backgroundOverlay = {"DIM_BLOCK", true, 0};
    BackgroundBox box;
    box.name = "backgroundTop";
    box.sprites = menu.boxes.popupBoxSprites;
    box.sheet = "POPUPS_SHEET_1";
    box.hanchor = "HCENTER";
    box.vanchor = "VCENTER";
    page.backgroundBox = box;
    page.font = game.frame.fontBasic;
    page.hooks = {.prepare = prepareEpisodeFinishedPopup, .update = updateEpisodeFinishedPopup};

    // The order of the items from here on is fixed: glow, yes button, reward, title, episode name.
    // prepareEpisodeFinishedPopup and updateEpisodeFinishedPopup reach them by index, so a new
    // item belongs at the end.
    MenuItem glow = plainItem("starEffect", kStarGlow, false);
    glow.angle = 0;
    glow.itemDrawFunction = starGlowDraw;
    page.items.push_back(std::move(glow));
    MenuItem yes = plainItem("buttonYes", "MENU_YES", true);
    yes.updateFunction = updateMenu;
    // The usual way on; for the page without three stars, episodeFinishedPage may point this at
    // the all-gold page instead.
    yes.page = &menu.levelComplete;
    page.items.push_back(std::move(yes));
    page.items.push_back(plainItem("reward", reward, false));
    MenuItem titleText{"title"};
    titleText.text = title;
    titleText.hanchor = "LEFT";
    titleText.vanchor = "VCENTER";
    titleText.selectable = false;
    page.items.push_back(std::move(titleText));
    MenuItem episode{"episodeName"};
    episode.text = "TEXT_LP_NAME_5";
    episode.hanchor = "LEFT";
    episode.vanchor = "BASELINE";
    episode.selectable = false;
    page.items.push_back(std::move(episode));
}

} // namespace

// Set apart from the notice's content, which createRewardPopups fills only where Game Center is
// supported. The update hook is thus in place either way.
void setAchievementNoticeHooks(MenuState& menu) {
    menu.achievementPopUpPage.passive = true;
    menu.achievementPopUpPage.hooks.update = slideAchievementNotice;
}

void createRewardPopups(Game& game) {
    MenuState& menu = game.menu;
    if (game.data.gameCenterSupported) {
        MenuPage& notice = menu.achievementPopUpPage;
        notice.name = "achievementPopUpPage";
        notice.items.clear();
        notice.popup = true;
        notice.back = {};
        notice.state = "NOTREADY";
        // At 0 the notice lies at the screen's lower edge, out of sight.
        notice.animationTimer = 0;
        // Just this one hook is assigned. Replacing the whole set would drop the update hook that
        // setAchievementNoticeHooks puts there.
        notice.hooks.prepare = [](Game& g, MenuPage&) { prepareAchievementNotice(g); };
        MenuItem box{"achievementBox"};
        box.box = menu.boxes.achievementBoxSprites;
        box.sheet = "";
        box.hanchor = "RIGHT";
        box.vanchor = "TOP";
        box.selectable = false;
        box.width = 0;
        box.height = 0;
        MenuItem icon = plainItem("achievementIcon", "", false);
        icon.x = 0;
        icon.y = 0;
        MenuItem title{"achievementTitle"};
        title.text = "";
        title.font = kNoticeFont;
        title.hanchor = "HCENTER";
        title.vanchor = "TOP";
        title.selectable = false;
        title.x = 0;
        title.y = 0;
        MenuItem text{"achievementText"};
        text.text = "";
        text.font = kNoticeFont;
        text.hanchor = "LEFT";
        text.vanchor = "BOTTOM";
        text.selectable = false;
        text.x = 0;
        text.y = 0;
        // As children of the box the icon and the texts move with it: their positions count from
        // the box, and slideAchievementNotice has to move nothing but the box.
        box.children = {std::move(icon), std::move(title), std::move(text)};
        notice.items.push_back(std::move(box));
    }

    MenuPage& egg = menu.goldenEggAchievedPage;
    createRewardPage(egg, "goldenEggAchievedPage");
    // The picture has to be the first item, because the layout, the fade and the glow all take the
    // front of the list.
    egg.items.push_back(plainItem("egg", "GOLDEN_EGG_5", false));

    MenuPage& star = menu.goldenEggStarAchievedPage;
    createRewardPage(star, "goldenEggStarAchievedPage");
    star.items.push_back(plainItem("star", "GOLDEN_EGG_STAR", false));
    // Must stay the second item: openGoldenEggStarPopup sets its flag by index and the glow reads
    // it the same way.
    MenuItem marker = plainItem("newStar", "", false);
    marker.visible = false;
    star.items.push_back(std::move(marker));

    // Rebuilding the pages also puts both fade records back to their defaults.
    menu.screens.goldenEggFade = {};
    menu.screens.goldenEggStarFade = {};
}

void createEpisodeFinishedPopups(Game& game) {
    createEpisodeFinishedPage(game, game.menu.gameFinishedLPH, "gameFinishedLPH", "REWARD_5",
                              "TEXT_COMPLETE");
    createEpisodeFinishedPage(game, game.menu.gameFinishedThreeStarsLPH, "gameFinishedThreeStarsLPH",
                              "REWARD_5_STAR", "TEXT_PERFECT");
}

// Finds the page for a name and, for "gameFinishedLPH", also sets where its yes button leads. With
// leadsToAllGold the player goes on to the three-star page, and from there to levelComplete. Any
// other name gives null, which the caller must expect.
MenuPage* episodeFinishedPage(Game& game, std::string_view name, bool leadsToAllGold) {
    MenuState& menu = game.menu;
    if (name == "gameFinishedThreeStarsLPH") {
        return &menu.gameFinishedThreeStarsLPH;
    }
    if (name != "gameFinishedLPH") {
        return nullptr;
    }
    if (auto yes = getItemByName(menu.gameFinishedLPH.items, "buttonYes")) {
        // Both outcomes are written on each call, so a detour set for an earlier finish does not
        // linger.
        yes->item->page = leadsToAllGold ? &menu.gameFinishedThreeStarsLPH : &menu.levelComplete;
    }
    return &menu.gameFinishedLPH;
}

bool isRewardPopup(const Game& game, const MenuPage* page) {
    return page && (page == &game.menu.goldenEggAchievedPage || page == &game.menu.goldenEggStarAchievedPage);
}

// Starts the popup's fade from the beginning and stops the physics. It is also the layout step, so
// it can run while the popup already shows; the record of the physics has to survive that.
void prepareRewardPopup(Game& game, MenuPage& page) {
    MenuState& menu = game.menu;
    RewardPopupFade& fade = fadeOf(game, page);
    RewardPopupFade& other = otherFade(game, page);
    PhysicsWorld& physics = *game.services.physics;
    if (&page == &menu.goldenEggAchievedPage) {
        game.services.audio->play("goldenegg", 1, false, std::nullopt);
    }
    // Laid out again while it shows, the popup has itself stopped the physics: what ran before
    // it opened is its own record. Taking over from the other popup, it takes over that record.
    if (!fade.running) {
        // The star popup may open while the egg popup has the physics paused. Asking the physics
        // then would answer false, and play would stay frozen after the fade; the egg popup's
        // record still says true. The other fade is marked as ended, so that one popup at a time
        // answers for the physics.
        fade.enablePhysicsWhenDone = other.running ? other.enablePhysicsWhenDone : physics.isRunning();
        other.running = false;
    }
    fade.running = true;
    // Must come after the record above, which would otherwise read the pause made here.
    physics.pause();
    page.animationState = "FADEIN";
    fade.fadeInLength = 0.8;
    fade.fadedLength = 1.5;
    fade.fadeOutLength = 0.8;
    fade.fullyShaded = 0.75;
    // The timer counts down within each phase. The three phases of 0.8, 1.5 and 0.8 seconds add up
    // to 3.1.
    fade.timer = fade.fadeInLength;
    if (!page.items.empty()) {
        MenuItem& picture = page.items.front();
        picture.angle = 0;
        // Hidden until the first update, or the picture would show at the centre for a moment
        // before it enters from below.
        picture.visible = false;
        picture.x = screenWidth(game) / 2;
        picture.y = screenHeight(game) / 2;
    }
}

// Runs the phases FADEIN, FADED and FADEOUT and then closes the popup. The phases are tested one
// after another without else, so a change of phase takes effect in the same call.
void updateRewardPopup(Game& game, MenuPage& page, double frameTime) {
    // An empty animation state means that the fade has ended or never began.
    if (page.items.empty() || !page.animationState) {
        return;
    }
    RewardPopupFade& fade = fadeOf(game, page);
    MenuItem& picture = page.items.front();
    const double H = screenHeight(game);
    const double h = spriteSize(game, picture.sprite).height;
    double& shade = page.backgroundOverlay.shade;
    std::string& state = *page.animationState;

    fade.timer -= frameTime;
    picture.angle += kRewardSpin * frameTime;
    if (state == "FADEIN") {
        const double t = fade.timer / fade.fadeInLength;
        shade = (fade.fadeInLength - fade.timer) / fade.fadeInLength * fade.fullyShaded;
        picture.visible = true;
        // t falls from 1 to 0, and its square lets the picture slow down towards the middle. With
        // H 600 and a picture 100 high, y goes from 700 through 400 at half time to 300, while the
        // dim is at 0.375 halfway.
        picture.y = H / 2 + t * t * (H / 2 + h);
        if (fade.timer < 0) {
            fade.timer = fade.fadedLength;
            state = "FADED";
        }
    }
    if (state == "FADED") {
        // Sets the exact resting values, which also removes the small overshoot of the frame that
        // ended the fade-in.
        shade = fade.fullyShaded;
        picture.y = H / 2;
        if (fade.timer < 0) {
            fade.timer = fade.fadeOutLength;
            state = "FADEOUT";
        }
    }
    if (state == "FADEOUT") {
        const double t = (fade.fadeOutLength - fade.timer) / fade.fadeOutLength;
        shade = fade.timer / fade.fadeOutLength * fade.fullyShaded;
        // The same curve the other way round: for H 600 and height 100, y goes from 300 through
        // 200 at half time to -100, wholly above the screen.
        picture.y = H / 2 - t * t * (H / 2 + h);
        if (fade.timer < 0) {
            // The name state refers to the string inside this optional, so it must not be used
            // once the optional is reset.
            page.animationState.reset();
            closeRewardPopup(game, page);
        }
    }
}

// Fills the notice from the game service's status and sizes the box to its texts. Without Game
// Center, without items or without an achievements table it leaves the notice as it was.
void prepareAchievementNotice(Game& game) {
    MenuPage& notice = game.menu.achievementPopUpPage;
    if (!game.progress.gameCenterEnabled || notice.items.empty()) {
        return;
    }
    const DataValue& list = std::as_const(game.services.gameService->status())["achievements"];
    if (!list.isTable()) {
        return;
    }
    // Without a record of the one to show, the texts fall back to their defaults.
    static const DataValue kNoRecord;
    // "show" holds the key of another entry in the same table, and that entry is the record to
    // display.
    const std::string* id = list["show"].string();
    const DataValue& record = id ? list[*id] : kNoRecord;
    MenuItem& box = notice.items.front();
    MenuItem& icon = itemNamed(notice, "achievementIcon");
    MenuItem& title = itemNamed(notice, "achievementTitle");
    MenuItem& text = itemNamed(notice, "achievementText");
    const std::string* achieved = record["achievedText"].string();
    const std::string* name = record["title"].string();
    // A missing text and an empty one are treated alike, so the notice does not appear blank.
    text.text = achieved && !achieved->empty() ? *achieved : "Earned an achievement.";
    title.text = name && !name->empty() ? *name : "Achievement Title";
    icon.sprite = iconFor(*title.text);

    // The widths below are measured in the font in use, so it has to be selected first.
    useFont(game, kNoticeFont);
    const FontRenderer& fonts = *game.services.fonts;
    const double tw = fonts.textWidth(*title.text);
    const double xw = fonts.textWidth(*text.text);
    const SpriteSize right = spriteSize(game, "ACHIEVEMENT_BG_RIGHT");
    const double iw = spriteSize(game, icon.sprite).width;
    const double W = screenWidth(game);
    const double H = screenHeight(game);

    // The wider of the title and the line of icon plus text decides, with a fifth added as margin.
    // A title of 150, a text of 180 and an icon of 40 give 1.2 * 220 = 264.
    const double width = 1.2 * std::max(tw, xw + iw);
    box.width = width;
    box.height = right.height;
    box.x = W - right.width;
    // Taken from the running timer, so a new layout halfway through keeps the notice where it was.
    box.y = noticeTop(H, notice.animationTimer);
    // Offsets count leftwards from the box's right-hand anchor. For a width of 264 the icon stands
    // at -237.6, and the text after an icon of 40 starts at -197.6.
    icon.x = -0.9 * width;
    icon.y = 0.5 * right.height;
    title.x = -0.5 * width;
    title.y = 0.1 * right.height;
    text.x = *icon.x + iw;
    text.y = 0.63 * right.height;
}

void slideAchievementNotice(Game& game, MenuPage& notice, double frameTime) {
    // The time runs down only while the notice holds the popup slot, so it is not used up unseen.
    if (game.frame.popupPage != &notice) {
        return;
    }
    notice.animationTimer -= frameTime;
    if (auto box = getItemByName(notice.items, "achievementBox")) {
        box->item->y = noticeTop(screenHeight(game), notice.animationTimer);
    }
    if (notice.animationTimer <= 0) {
        game.frame.popupPage = nullptr;
    }
}

void prepareEpisodeFinishedPopup(Game& game, MenuPage& page) {
    // The items are taken by index below, so a page that has not been created must stop here.
    if (page.items.size() < 5 || !page.backgroundBox) {
        return;
    }
    MenuItem& glow = page.items[0];
    MenuItem& yes = page.items[1];
    MenuItem& reward = page.items[2];
    MenuItem& title = page.items[3];
    MenuItem& episode = page.items[4];
    const double W = screenWidth(game);
    const double H = screenHeight(game);

    // Wide screens stop at 395 pixels: a width of 600 gives 360, a width of 1000 gives 395.
    const double wrap = std::min(0.6 * W, 395.0);
    title.textBoxSize = wrap;
    // The wrap width has to be set before this, because the title's height depends on how its
    // lines break, and the box is built on that height.
    prepareTextItem(game, page, title);
    prepareTextItem(game, page, episode);
    const double titleHeight = title.h.value_or(0);

    const double tH = spriteSize(game, "POPUP_TOP_MIDDLE", "POPUPS_SHEET_1").height;
    const double bH = spriteSize(game, "POPUP_BOTTOM_MIDDLE", "POPUPS_SHEET_1").height;
    const SpriteSize rewardSize = spriteSize(game, reward.sprite);
    // Room for the part of the reward that hangs below its pivot, less 0.7 of the top border, and
    // at least 4. A reward 200 high with its pivot at 100 and a border of 50 gives 65.
    const double a = std::floor(std::max(4.0, rewardSize.height - rewardSize.pivotY - 0.7 * tH));
    // Room for the part of the yes button that reaches above the lower border. A pivot of 40 and a
    // border of 50 give 15; a small button needs none.
    const double b = std::max(0.0, spriteSize(game, "MENU_YES").pivotY - 0.5 * bH);

    BackgroundBox& box = *page.backgroundBox;
    box.x = W / 2;
    box.y = H / 2 + 0.1 * titleHeight;
    box.width = wrap;
    // With a title 100 high and the rooms of 65 and 15, the box becomes 175 high.
    box.height = 0.95 * titleHeight + a + b;

    glow.x = box.x + box.width / 2.5;
    glow.y = box.y - box.height / 2 - tH;
    reward.x = glow.x;
    reward.y = glow.y;
    yes.x = box.x + wrap / 2.75;
    yes.y = box.y + box.height / 2 + 0.5 * bH;
    title.x = box.x - wrap / 2;
    // Moves the title by half the difference of the two rooms, less a quarter of the top border:
    // 65, 15 and a border of 50 put it 12.5 below the box's centre.
    title.y = box.y - 0.5 * b - tH / 4 + 0.5 * a;
    episode.x = box.x - wrap / 2;
    episode.y = box.y - box.height / 2 - tH;
}

void updateEpisodeFinishedPopup(Game&, MenuPage& page, double frameTime) {
    if (!page.items.empty()) {
        page.items[0].angle += kGlowSpin * frameTime;
    }
}

// Chooses between a new star and one collected before, then opens the popup. The sprite and the
// marker are set first, because the popup's update measures the sprite and its glow depends on the
// marker.
void openGoldenEggStarPopup(Game& game, const GoldenEggStarAward& award) {
    MenuPage& page = game.menu.goldenEggStarAchievedPage;
    // Fewer than two items means that the popup was not created, and the award passes without one.
    if (page.items.size() < 2) {
        return;
    }
    page.items[0].sprite = award.alreadyCollected ? "GOLDEN_EGG_STAR_COLLECTED" : "GOLDEN_EGG_STAR";
    page.items[1].visible = !award.alreadyCollected;
    setActivePopupPage(game, &page);
}

// There is one popup slot. A notice put into it during a reward popup would cut the fade off
// before closeRewardPopup could start the physics again, so the notice waits. A reward popup never
// waits here; it takes over from whatever shows.
bool popupRequestWaits(const Game& game, const MenuPage* requested) {
    return requested == &game.menu.achievementPopUpPage && isRewardPopup(game, game.frame.popupPage);
}

} // namespace nf
