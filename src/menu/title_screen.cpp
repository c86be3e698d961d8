// The title screen and its night scene.
#include "menu/title_screen.h"

#include "base/geometry.h"
#include "frame/assets.h"
#include "frame/audio.h"
#include "frame/game.h"
#include "frame/menu_mode.h"
#include "frame/random.h"
#include "frame/slide_animation.h"
#include "frame/sound_switch.h"
#include "menu/about_panel.h"
#include "menu/kit/dispatch.h"
#include "menu/kit/draw.h"
#include "menu/kit/layout.h"
#include "menu/kit/text.h"
#include "menu/level_selection.h"
#include "menu/menu_support.h"
#include "progress/achievements.h"

#include <cmath>
#include <numbers>
#include <utility>

namespace nf {

namespace {

// Pixels per second for both the column's height and the buttons' travel, so they move together: a
// frame of 1/60 s moves each by 10 pixels.
constexpr double kSliderSpeed = 600;
// Radians, about half a turn. At 20 radians per second the arrow gets there in roughly 0.16 s,
// independently of how long the column is.
constexpr double kArrowTurned = 3.14;

// Hands out a reference into the main menu's item list, so it must not be held across
// createTitleScreen, which clears that list.
MenuItem& item(Game& game, std::string_view name) {
    return itemNamed(game.menu.mainMenu, name);
}

BoxSpriteSet sliderBox() {
    BoxSpriteSet set;
    set.topLeft = "MENU_SLIDER_BG_TOP_LEFT";
    set.left = "MENU_SLIDER_BG_LEFT";
    set.bottomLeft = "MENU_SLIDER_BG_BOTTOM_LEFT";
    set.bottomMiddle = "MENU_SLIDER_BG_BOTTOM_MIDDLE";
    set.bottomRight = "MENU_SLIDER_BG_BOTTOM_RIGHT";
    set.right = "MENU_SLIDER_BG_RIGHT";
    set.topRight = "MENU_SLIDER_BG_TOP_RIGHT";
    set.topMiddle = "MENU_SLIDER_BG_TOP_MIDDLE";
    set.center = "MENU_SLIDER_BG_CENTER";
    return set;
}

MenuItem spriteItem(const char* name, const char* sprite, bool visible, bool selectable) {
    MenuItem it{name};
    it.sprite = sprite;
    it.visible = visible;
    it.selectable = selectable;
    return it;
}

// One slide-out group: its button, background column, turning arrow and, for the options
// group, the sound-off mark that rides on the sound button.
struct SliderGroup {
    MenuItem& button;
    MenuItem& background;
    MenuItem& arrow;
    // Null for the link group, so each helper tests it before touching the mark.
    MenuItem* offMark;
};

SliderGroup linkGroup(Game& game) {
    return {item(game, "buttonSliderBG"), item(game, "sliderBGRight"), item(game, "buttonSlider"), nullptr};
}

SliderGroup optionsGroup(Game& game) {
    return {item(game, "buttonSliderBGOptions"), item(game, "sliderBGLeft"),
            item(game, "buttonSliderOptions"), &item(game, "buttonOff")};
}

// Copies only the height and visibility, since placeGroup has already set x. It must run after the
// sound button has moved in the same step, or the mark would trail it by a frame.
void followSoundButton(Game& game, SliderGroup& g) {
    if (!g.offMark) {
        return;
    }
    const MenuItem& sfx = item(game, "sfx");
    g.offMark->y = sfx.y;
    g.offMark->visible = sfx.visible && soundSwitchedOff(game);
}

// Advances one group by a frame through closed, opening, open and closing. The group is passed by
// value but holds references, so the writes reach the page's items. An open group matches no
// branch and stays as it is.
void stepGroup(Game& game, SliderGroup g, double dt) {
    const double v = kSliderSpeed;
    const double buttonY = g.button.y.value_or(0);
    if (g.button.state == "closed") {
        for (const SliderElement& e : g.button.elements) {
            item(game, e.name).visible = false;
        }
        if (g.offMark) {
            g.offMark->visible = false;
        }
    } else if (g.button.state == "opening") {
        g.arrow.angle = g.arrow.angle < kArrowTurned ? g.arrow.angle + 20 * dt : kArrowTurned;
        const double height = g.background.height.value_or(0);
        if (height < g.background.maxHeight) {
            for (const SliderElement& e : g.button.elements) {
                MenuItem& it = item(game, e.name);
                // Up is smaller y. The buttons start together at the group's button and rise at
                // one speed, staying hidden until they reach their own yPos; the nearest one
                // therefore appears first.
                if (it.y.value_or(0) > e.yPos) {
                    it.y = it.y.value_or(0) - v * dt;
                }
                if (it.y.value_or(0) <= e.yPos) {
                    it.y = e.yPos;
                    it.visible = true;
                }
            }
            g.background.height = height + v * dt;
            // The last step usually overshoots, so the height is cut to its maximum and each
            // button is put exactly in place. Only here do the buttons become selectable, so one
            // that is still sliding cannot be chosen.
            if (*g.background.height >= g.background.maxHeight) {
                g.background.height = g.background.maxHeight;
                for (const SliderElement& e : g.button.elements) {
                    MenuItem& it = item(game, e.name);
                    it.selectable = true;
                    it.y = e.yPos;
                    it.visible = true;
                }
                g.button.state = "open";
                // The arrow may have turned past its end on the last step; it rests square.
                g.arrow.angle = kArrowTurned;
            }
            followSoundButton(game, g);
        }
    } else if (g.button.state == "closing") {
        g.arrow.angle = g.arrow.angle > 0 ? g.arrow.angle - 20 * dt : 0;
        const double height = g.background.height.value_or(0);
        if (height > 0) {
            for (const SliderElement& e : g.button.elements) {
                MenuItem& it = item(game, e.name);
                // Taken away on the first closing step, before the button has moved.
                it.selectable = false;
                // Looks one step ahead so that a button does not slide past its home. With the
                // home at 300 and a step of 10, a button at 285 goes to 295; on the next step 295
                // is not below 290, so it lands on 300 and hides.
                if (it.y.value_or(0) < buttonY - v * dt) {
                    it.y = it.y.value_or(0) + v * dt;
                } else {
                    it.y = buttonY;
                    it.visible = false;
                }
            }
            followSoundButton(game, g);
            // May fall below zero, for example from 4 to -6. The next step then takes the other
            // branch, which resets the height to 0, hides the column and marks the group closed.
            g.background.height = height - v * dt;
        } else {
            g.background.height = 0;
            g.background.visible = false;
            g.button.state = "closed";
            g.arrow.angle = 0;
        }
    }
}

// Only changes the state; stepGroup does the moving. A tap while the group is opening or closing
// is ignored, so a slide runs to its end before it can be reversed.
void tapGroup(SliderGroup g) {
    if (g.button.state == "closed") {
        g.background.visible = true;
        g.button.state = "opening";
    } else if (g.button.state == "open") {
        g.button.state = "closing";
    }
}

// Settles a half-done slide by its state alone. Positions and column height are not touched here;
// the next layout sets them to match through placeGroup and openPlacedGroup.
void finishGroup(MenuItem& button) {
    if (button.state == "opening") {
        button.state = "open";
    } else if (button.state == "closing") {
        button.state = "closed";
    }
}

// Folds the whole group onto its button with a column of zero height, whatever its state.
// buildColumn reads the button's y set here, so this must come first; openPlacedGroup afterwards
// unfolds a group that is open.
void placeGroup(Game& game, SliderGroup g, double x, double y, double wE) {
    g.button.x = x;
    g.button.y = y;
    g.arrow.x = x;
    g.arrow.y = y;
    g.background.x = x;
    g.background.y = y;
    g.background.width = 0.5 * wE;
    g.background.height = 0;
    for (const SliderElement& e : g.button.elements) {
        MenuItem& it = item(game, e.name);
        it.x = x;
        it.y = y;
    }
    if (g.offMark) {
        g.offMark->x = x;
        g.offMark->y = y;
    }
}

// Stacks the buttons upwards and stores each resting place. With hE 80 and two sprites 60 high,
// the sum starts at 20, the first button rests 80 above the group's button, the second 140 above
// it, and the column's maximum is 140.
void buildColumn(Game& game, SliderGroup g, double hE) {
    g.background.maxHeight = hE / 4;
    for (SliderElement& e : g.button.elements) {
        g.background.maxHeight += spriteSize(game, e.sprite).height;
        e.yPos = g.button.y.value_or(0) - g.background.maxHeight;
    }
}

// Puts an open group straight into its final position, so a screen change does not replay the
// slide. It needs the yPos and maxHeight values that buildColumn has worked out.
void openPlacedGroup(Game& game, SliderGroup g) {
    if (g.button.state != "open") {
        return;
    }
    for (const SliderElement& e : g.button.elements) {
        MenuItem& it = item(game, e.name);
        it.y = e.yPos;
        it.visible = true;
    }
    g.background.height = g.background.maxHeight;
    g.background.visible = true;
    if (g.offMark) {
        g.offMark->y = item(game, "sfx").y;
        g.offMark->visible = soundSwitchedOff(game);
    }
}

// Puts a bat at a random x from half a screen left of the view to half a screen right of it, such
// as -240 to 720 on a width of 480. The wing beat is random too, 0.06 to 0.085 s per picture, so
// the bats do not flap in step.
void resetBat(Game& game, MenuBat& bat, double y) {
    const double W = screenWidth(game);
    bat.x = randomInt(game, static_cast<int>(std::floor(-W / 2)), static_cast<int>(std::floor(1.5 * W)));
    bat.y = y;
    bat.currentAnimFrame = randomInt(game, 1, 3);
    bat.timerAnim = 0;
    bat.timerWings = 0.06 + 0.025 * randomUnit(game);
}

void createBats(Game& game) {
    const double H = screenHeight(game);
    const double steps[] = {100, 200, 300, 350};
    game.menu.bats.clear();
    for (int i = 0; i < 4; ++i) {
        MenuBat bat;
        // Each bat starts 100 pixels lower than the one before, so they rise into view one after
        // another.
        resetBat(game, bat, H + 50 + 100 * i);
        bat.animationSteps = steps[i];
        game.menu.bats.push_back(bat);
    }
}

// Lists the pictures that animateBirds draws from at random: one for each kind recorded under the
// tutorials setting, plus the episode rewards. The setting's key serves directly as the sprite
// name.
void buildBirdSprites(Game& game) {
    MenuState& menu = game.menu;
    menu.birdSprites.clear();
    if (const DataTable* met = std::as_const(game.settings)["tutorials"].asTable()) {
        for (const auto& [kind, record] : met->named()) {
            if (!record.isNil()) {
                menu.birdSprites.push_back({kind, "INGAME_BIRDS_1", 0});
            }
        }
    }
    // The list must not stay empty, because animateBirds picks an index from 0 to size - 1.
    if (menu.birdSprites.empty()) {
        menu.birdSprites.push_back({"BIRD_RED", "INGAME_BIRDS_1", 0});
    }
    if (std::as_const(game.settings)["theme13Completed"].boolOr(false)) {
        const char* reward =
            std::as_const(game.settings)["threeStarsLPH"].boolOr(false) ? "REWARD_5_STAR" : "REWARD_5";
        // Entered twice to double its odds. With one bird kind in the list, two picks out of three
        // are a reward. The two entries also raise the number of birds allowed in the air.
        menu.birdSprites.push_back({reward, "", 1});
        menu.birdSprites.push_back({reward, "", 1});
    }
}

void placeGameServiceButtons(Game& game, double W, double groupY, double wE) {
    MenuItem& leaderboards = item(game, "leaderboards");
    MenuItem& achievements = item(game, "achievements");
    // drawSpinner goes by the item's show flag, not by visible.
    item(game, "loaderLB").visible = false;
    item(game, "loaderAC").visible = false;
    leaderboards.x = 0.5 * W - 0.5 * wE;
    leaderboards.y = groupY;
    achievements.x = 0.5 * W + 0.5 * wE;
    achievements.y = groupY;
    leaderboards.visible = true;
    achievements.visible = true;
}

// Draws a sprite scaled by (sx, sy) about the origin with its chosen point landing at (x, y).
void drawScaled(Game& game, std::string_view sheet, std::string_view key, double x, double y,
                SpritePlacement placement, double sx, double sy) {
    // A zero scale would divide by zero below. It does occur: drawBats passes 0 for a bat right at
    // the moon's centre.
    if (sx == 0 || sy == 0) {
        return;
    }
    SpriteRenderer& sprites = *game.services.sprites;
    DrawTransform t;
    t.sx = sx;
    t.sy = sy;
    sprites.setTransform(t);
    // The transform scales positions as well as the picture, so the point is divided first: x 300
    // at scale 2 is passed as 150 and lands on 300. A negative sx mirrors the picture and still
    // lands at the same place.
    sprites.drawSprite(sheet, key, x / sx, y / sy, placement);
    sprites.resetTransform();
}

// Scrolls a repeating strip to the left. A bottom layer stands on the lower edge at the given
// scale; any other is stretched to the screen's height and ignores that argument.
void drawLayer(Game& game, const char* key, double scale, double rate, bool bottom) {
    const SpriteSize size = spriteSize(game, key);
    // A size of zero would break both the division for the scale and the fmod.
    if (size.width <= 0 || size.height <= 0) {
        return;
    }
    const double W = screenWidth(game);
    const double H = screenHeight(game);
    const double s = bottom ? scale : H / size.height;
    // The shift is in unscaled sprite pixels and wraps at one picture width, where the next copy
    // takes over without a jump. With rate 10, width 500 and time 63, 630 wraps to 130.
    const double m = std::fmod(rate * game.frame.time.value_or(0), size.width);
    for (int k = -2; k <= 2; ++k) {
        const double x = s * (k * size.width + W / 2 - m);
        drawScaled(game, "", key, x, bottom ? H : 0,
                   bottom ? SpritePlacement::BottomLeft : SpritePlacement::TopLeft, s, s);
    }
}

// Moves and draws the bats, which ease towards the moon's centre and shrink as they near it.
// Without a frame time they are drawn where they are, with no movement, wing beat or restart.
void drawBats(Game& game, std::optional<double> frameTime) {
    MenuState& menu = game.menu;
    const double W = screenWidth(game);
    const double H = screenHeight(game);
    const double xM = W / 2;
    const double yM = H / 1.8;
    for (MenuBat& bat : menu.bats) {
        const double d = std::floor(distance(bat.x, bat.y, xM, yM));
        // Size follows distance: 1.5 at half the screen's diagonal, 0.75 at half of that, 0 at the
        // centre. A maximum of zero, as before the first full layout, gives size 0 and draws
        // nothing.
        const double b = menu.maxDistanceToMoon > 0 ? 1.5 * d / menu.maxDistanceToMoon : 0;
        if (frameTime && *frameTime > 0) {
            // The bat covers one part in animationSteps of the remaining way each frame. Dividing
            // by the frame time keeps the speed about even: a frame of 0.017 s gives 190 to 240
            // steps, one of 0.034 s half as many.
            bat.animationSteps = randomInt(game, 190, 240) * 0.017 / *frameTime;
            bat.timerAnim += *frameTime;
            bat.y += (yM - bat.y) / bat.animationSteps;
            bat.x += (xM - bat.x) / bat.animationSteps;
        }
        const std::string key = "BAT_FRAME_" + std::to_string(bat.currentAnimFrame);
        // The sign of the horizontal scale mirrors bats left of the moon, so bats on either side
        // face opposite ways.
        drawScaled(game, "", key, bat.x, bat.y, SpritePlacement::Center, xM < bat.x ? b : -b, b);
        if (!frameTime) {
            continue;
        }
        // Easing covers a smaller distance each frame and would not truly arrive, so within 20
        // pixels counts as there. By then the bat is tiny, and it starts again below the screen.
        if (d <= 20) {
            resetBat(game, bat, H + 50);
        }
        if (bat.timerAnim >= bat.timerWings) {
            bat.timerAnim = 0;
            bat.currentAnimFrame = bat.currentAnimFrame % 3 + 1;
        }
    }
}

// Draws layers 3 to 5 in order, so the nearer, larger birds cover the farther ones. The factor f
// multiplies the bird's own scale, giving about 0.27, 0.48 and 0.75. The two far layers are also
// lifted by 9 and 7.5 percent of the screen's height.
void drawFlyingBirds(Game& game) {
    const double H = screenHeight(game);
    for (int layer = 3; layer <= 5; ++layer) {
        const double f = layer == 3 ? 0.45 : layer == 4 ? 0.6 : 0.75;
        const double c = layer == 3 ? 0.2 * 0.45 : layer == 4 ? 0.125 * 0.6 : 0;
        for (const FlyingMenuBird& bird : game.menu.birdAnimations) {
            if (bird.layer != layer) {
                continue;
            }
            const std::string key = bird.yelling ? bird.sprite + "_YELL" : bird.sprite;
            drawSpriteTurned(game, bird.sheet, key, bird.x, bird.y - c * H, bird.angle, f * bird.scale);
        }
    }
}

// Turns at 10 radians per second and is drawn only on frames that carry a frame time.
void drawSpinner(Game& game, MenuItem& spinner, std::optional<double> frameTime) {
    if (!spinner.show || !frameTime) {
        return;
    }
    spinner.angle += 10 * *frameTime;
    drawSpriteTurned(game, "", "GC_LOADING", spinner.x.value_or(0), spinner.y.value_or(0), spinner.angle);
}

void prepareTitlePage(Game& game, MenuPage&) {
    prepareTitleScreen(game);
    if (game.menu.pagesCreated) {
        setGameServiceButtonActions(game);
    }
}

void keepTitleSongGoing(Game& game, MenuPage&, double) {
    playMenuSong(game);
}

void leaveTitlePage(Game& game, MenuPage&) {
    finishTitleSliders(game);
}

void drawTitleScenePage(Game& game, MenuPage&, std::optional<double> frameTime) {
    drawTitleScene(game, frameTime);
}

// The title screen and the credits panel over it are laid out together, the panel slid away.
void relayOutTitleScene(Game& game, MenuPage&) {
    prepareMenuPage(game, &game.menu.mainMenu);
    hideLeftMenu(game);
    prepareMenuPage(game, &game.menu.about);
}

} // namespace

// The credits and settings pages share the title scene's draw hook, because drawTitleScene draws
// both panels itself over the moving background.
void setTitleSceneHooks(MenuState& menu) {
    menu.mainMenu.hooks = {.prepare = prepareTitlePage,
                           .update = keepTitleSongGoing,
                           .leave = leaveTitlePage,
                           .draw = drawTitleScenePage,
                           .relayOut = relayOutTitleScene};
    menu.about.hooks.draw = drawTitleScenePage;
    menu.about.hooks.relayOut = relayOutTitleScene;
    menu.about.slidesOver = &menu.mainMenu;
    menu.settingsPage.hooks.draw = drawTitleScenePage;
}

// Builds the items from an empty list, so calling it again does not double them. The names are a
// contract: linkGroup, optionsGroup and the slider elements find their items by them. Places stay
// unset until prepareTitleScreen lays the page out.
void createTitleScreen(Game& game) {
    MenuState& menu = game.menu;
    MenuPage& page = menu.mainMenu;
    page.items.clear();
    page.back = {};
    page.menuButton = {nullptr, showLeftMenu};
    page.bgColor = Color{11, 101, 76};
    page.state = "READY";
    page.sound = "menu_confirm";

    MenuItem play{"play"};
    play.sprite = lookupText(game, "TEXT_PLAY_SPRITE");
    play.updateFunction = gotoLevelSelectionPackH;
    page.items.push_back(std::move(play));
    for (const char* name : {"sliderBGRight", "sliderBGLeft"}) {
        MenuItem bg{name};
        bg.box = sliderBox();
        bg.hanchor = "HCENTER";
        bg.vanchor = "BOTTOM";
        bg.visible = false;
        page.items.push_back(std::move(bg));
    }
    // The buttons in the columns begin hidden and unselectable; stepGroup reveals them and makes
    // them selectable as their group opens.
    MenuItem sfx = spriteItem("sfx", "BUTTON_SOUNDS_SMALL", false, false);
    sfx.callFunction = changeAudio;
    page.items.push_back(std::move(sfx));
    // The credits panel and the outside links come with their own screens; the buttons show.
    page.items.push_back(spriteItem("credits", "BUTTON_ABOUT_SMALL", false, false));
    page.items.push_back(spriteItem("trailer", "BUTTON_TRAILER_SMALL", false, false));
    page.items.push_back(spriteItem("buttonOff", "BUTTON_SOUNDS_OFF_SMALL", false, false));
    page.items.push_back(spriteItem("menuLogo", "MENU_LOGO_HALLOWEEN", true, false));
    page.items.push_back(spriteItem("facebook", "BUTTON_FACEBOOK_SMALL", false, false));
    page.items.push_back(spriteItem("twitter", "BUTTON_TWITTER_SMALL", false, false));
    // Hidden until placeGameServiceButtons shows them, which happens only when the game service is
    // supported.
    page.items.push_back(spriteItem("leaderboards", "BUTTON_LEADERBOARDS", false, true));
    page.items.push_back(spriteItem("achievements", "BUTTON_ACHIEVEMENTS", false, true));
    page.items.push_back(spriteItem("loaderLB", "GC_LOADING", false, false));
    page.items.push_back(spriteItem("loaderAC", "GC_LOADING", false, false));

    MenuItem options = spriteItem("buttonSliderBGOptions", "BUTTON_EMPTY", true, true);
    options.callFunction = changeOptionSliderStatus;
    options.state = "closed";
    // Listed from the bottom of the column up. The sprite is repeated here because buildColumn
    // measures it, and the 0 is a yPos that buildColumn fills in.
    options.elements = {{"sfx", "BUTTON_SOUNDS_SMALL", 0}, {"credits", "BUTTON_ABOUT_SMALL", 0}};
    page.items.push_back(std::move(options));
    // The turning picture is a separate, unselectable item; taps go to the empty button beneath
    // it. It needs its own draw function to apply the angle.
    MenuItem optionsArrow = spriteItem("buttonSliderOptions", "BUTTON_OPTIONS", true, false);
    optionsArrow.itemDrawFunction = buttonSliderOptionsDraw;
    page.items.push_back(std::move(optionsArrow));
    MenuItem links = spriteItem("buttonSliderBG", "BUTTON_EMPTY", true, true);
    links.callFunction = changeSliderStatus;
    links.state = "closed";
    links.elements = {{"twitter", "BUTTON_TWITTER_SMALL", 0},
                      {"facebook", "BUTTON_FACEBOOK_SMALL", 0},
                      {"trailer", "BUTTON_TRAILER_SMALL", 0}};
    page.items.push_back(std::move(links));
    MenuItem linksArrow = spriteItem("buttonSlider", "BUTTON_SLIDER", true, false);
    linksArrow.itemDrawFunction = buttonSliderDraw;
    page.items.push_back(std::move(linksArrow));
    if (game.config.showEditor) {
        MenuItem editor{"editor"};
        editor.text = "MI_EDIT";
        editor.updateFunction = updateMenu;
        // levelSelectionEdit must already hold a page when the editor is switched on, and that
        // page must stay where it is, since its address is kept.
        editor.page = &menu.levelSelectionEdit.front();
        page.items.push_back(std::move(editor));
    }
}

// Lays out the whole page from the current screen size, and can be run again after a change.
// Besides placing items it restarts the bats and rereads the settings that decide which birds fly.
void prepareTitleScreen(Game& game) {
    MenuState& menu = game.menu;
    MenuPage& page = menu.mainMenu;
    if (!menu.splashesReleased) {
        releaseImages(game, {"SPLASHES"});
        menu.splashesReleased = true;
    }
    page.menuButton = {nullptr, showLeftMenu};
    page.state = "READY";
    // Until the pages are made there are no items to look up, so an early call stops after the
    // image release and the page's own fields.
    if (!menu.pagesCreated) {
        return;
    }
    const double W = screenWidth(game);
    const double H = screenHeight(game);
    item(game, "menuLogo").sprite = "MENU_LOGO_HALLOWEEN";
    createBats(game);
    // Half the screen's diagonal, the distance at which drawBats reaches size 1.5. A screen of 480
    // by 320 gives 288.
    menu.maxDistanceToMoon = std::floor(std::sqrt((W / 2) * (W / 2) + (H / 2) * (H / 2)));

    const SpriteSize empty = spriteSize(game, "BUTTON_EMPTY");
    const double wE = empty.width;
    const double hE = empty.height;
    const double groupY = H - 0.55 * hE;
    MenuItem& play = item(game, "play");
    play.x = 0.5 * W;
    play.y = H / 1.8;
    MenuItem& logo = item(game, "menuLogo");
    logo.x = 0.5 * W;
    logo.y = 0.021875 * H;
    // Order matters from here: placing sets the button's y, building the column reads it, and
    // opening uses the column's results.
    placeGroup(game, optionsGroup(game), 0.55 * wE, groupY, wE);
    placeGroup(game, linkGroup(game), W - 0.55 * wE, groupY, wE);
    buildColumn(game, linkGroup(game), hE);
    buildColumn(game, optionsGroup(game), hE);
    const double aboutHalf = spriteSize(game, "BUTTON_ABOUT_SMALL").height / 2;
    // Lengthens the column past its topmost button without moving any button, since the yPos
    // values are already fixed. It does not add up over repeated layouts, because buildColumn
    // starts maxHeight afresh each time.
    item(game, "sliderBGRight").maxHeight += aboutHalf;
    item(game, "sliderBGLeft").maxHeight += aboutHalf;
    openPlacedGroup(game, linkGroup(game));
    openPlacedGroup(game, optionsGroup(game));
    if (game.data.gameCenterSupported) {
        placeGameServiceButtons(game, W, groupY, wE);
    }
    // Looked up as optional because the item exists only when the editor is configured.
    if (std::optional<ItemLookup> editor = getItemByName(page.items, "editor")) {
        editor->item->x = 0.75 * W;
        editor->item->y = 0.75 * H;
        editor->item->visible = true;
    }
    buildBirdSprites(game);
    checkForAchievements(game);
    menu.birdSpriteSoundMapping = {
        {"BIRD_RED", "bird_01_flying"},      {"BIRD_BLUE", "bird_02_flying"},
        {"BIRD_YELLOW", "bird_03_flying"},   {"BIRD_GREY", "bird_04_flying"},
        {"BIRD_GREEN", "bird_05_flying"},    {"BIRD_BIG_BROTHER", "big_brother_flying"},
        {"BIRD_BOOMERANG", "bird_06_flying"}};
}

// Called when the page is left, so that a slide cut off midway does not remain in a moving state.
void finishTitleSliders(Game& game) {
    if (!game.menu.pagesCreated) {
        return;
    }
    finishGroup(item(game, "buttonSliderBG"));
    finishGroup(item(game, "buttonSliderBGOptions"));
}

void stepTitleSliders(Game& game, double frameTime) {
    if (!game.menu.pagesCreated) {
        return;
    }
    stepGroup(game, linkGroup(game), frameTime);
    stepGroup(game, optionsGroup(game), frameTime);
}

void changeSliderStatus(Game& game, const DataValue&) {
    tapGroup(linkGroup(game));
}

void changeOptionSliderStatus(Game& game, const DataValue&) {
    tapGroup(optionsGroup(game));
}

// Ignores the position passed in and draws at the item's own x and y, turned by the angle
// stepGroup keeps.
void buttonSliderDraw(Game& game, MenuPage&, MenuItem& it, double, double, bool, bool) {
    drawSpriteTurned(game, "", it.sprite.empty() ? "BUTTON_SLIDER" : it.sprite, it.x.value_or(0),
                     it.y.value_or(0), it.angle);
}

void buttonSliderOptionsDraw(Game& game, MenuPage& page, MenuItem& it, double x, double y, bool drawSprites,
                             bool drawText) {
    buttonSliderDraw(game, page, it, x, y, drawSprites, drawText);
}

// Runs the birds for one frame: perhaps launches one, moves them all and drops those that have
// fallen out, then lets a press make near birds yell.
void animateBirds(Game& game, double dt) {
    MenuState& menu = game.menu;
    const double W = screenWidth(game);
    const double H = screenHeight(game);
    auto& birds = menu.birdAnimations;
    // Launches while the birds number less than three quarters of the list, with a one in five
    // chance per call. A list of 1 allows one bird; a list of 7 allows six, since 5 is still below
    // 5.25.
    if (static_cast<double>(menu.birdSprites.size()) * 0.75 > static_cast<double>(birds.size()) &&
        randomInt(game, 1, 5) == 1) {
        FlyingMenuBird bird;
        bird.layer = randomInt(game, 3, 5);
        bird.scale = 0.2 * bird.layer;
        bird.x =
            randomInt(game, static_cast<int>(std::floor(-0.75 * W)), static_cast<int>(std::floor(0.75 * W)));
        // Starts below the visible edge but above the removal line further down, which sits at 50
        // rather than 30 on a height of 320. A start beyond that line could be removed on its
        // first step.
        bird.y = H + 30 * H / 320;
        // Speed grows with the screen, but only half as fast: twice the base width of 480 gives a
        // factor of 1.5. The value is positive, so birds fly to the right.
        bird.xVel = randomInt(game, 100, 350) * bird.scale * (W / 480 + 1) / 2;
        // Negative is upwards, and the pull of 150 per second squared below bends the path back
        // down. On a height of 320, a layer 5 bird launched at -150 rises 75 pixels, at -400 about
        // 533.
        bird.yVel = randomInt(game, -400, -150) * bird.scale * (H / 320 + 1) / 2;
        const BirdSpriteEntry& entry = menu.birdSprites[static_cast<std::size_t>(
            randomInt(game, 0, static_cast<int>(menu.birdSprites.size()) - 1))];
        bird.sprite = entry.sprite;
        bird.sheet = entry.sheet;
        bird.reward = entry.reward;
        bird.angle = 0;
        // Rewards tumble at up to 1.5 pi radians per second; birds keep upright.
        bird.angleSpeed = entry.reward ? randomUnit(game) * 1.5 * std::numbers::pi : 0;
        birds.push_back(std::move(bird));
    }
    // Goes backwards so that erasing one bird does not make the loop skip the next. The reference
    // is dead after the erase, so nothing may use it past that point.
    for (std::size_t i = birds.size(); i-- > 0;) {
        FlyingMenuBird& bird = birds[i];
        bird.yVel += 150 * dt;
        bird.angle += bird.angleSpeed * dt;
        bird.x += bird.xVel * dt;
        bird.y += bird.yVel * dt;
        if (bird.y > H + 50 * H / 320) {
            birds.erase(birds.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    const InputState& input = *game.services.input;
    // Presses belong to the credits panel while it is the current page, though the birds behind it
    // keep flying.
    if (!input.pressed("LBUTTON") || game.frame.currentMenuPage == &menu.about) {
        return;
    }
    const double px = input.cursorX();
    const double py = input.cursorY();
    for (FlyingMenuBird& bird : birds) {
        // Only the nearest layer reacts, and each bird once, as yelling is not reset. The prefix
        // test leaves out the rewards. The loop does not stop at a hit, so one press can set off
        // several overlapping birds.
        if (bird.layer != 5 || bird.yelling || bird.sprite.rfind("BIRD", 0) != 0) {
            continue;
        }
        const SpriteSize size = spriteSize(game, bird.sprite, bird.sheet);
        // The box is taken at the picture's full size around its pivot, while the bird is drawn at
        // 0.75, so a press slightly outside the picture still counts.
        const double left = bird.x - size.pivotX;
        const double top = bird.y - size.pivotY;
        if (px < left || px > left + size.width || py < top || py > top + size.height) {
            continue;
        }
        bird.yelling = true;
        auto clip = menu.birdSpriteSoundMapping.find(bird.sprite);
        // A kind with no entry in the mapping still changes its picture, but silently.
        if (clip != menu.birdSpriteSoundMapping.end()) {
            game.services.audio->play(clip->second, 1, false, 0);
        }
    }
}

// Paints from back to front: sky, moon, bats, birds, foreground, then the menu pages. The
// foreground comes after the birds so that they rise from behind it, and it scrolls at three times
// the sky's rate, which gives depth.
void drawTitleScene(Game& game, std::optional<double> frameTime) {
    MenuState& menu = game.menu;
    const double W = screenWidth(game);
    const double H = screenHeight(game);
    // The scale of 0 is not used, because a layer that does not stand on the bottom takes its
    // scale from the screen's height.
    drawLayer(game, "BACKGROUND_9_LAYER_1", 0, 10, false);
    const double moonScale = 0.8 * H / 320;
    drawScaled(game, "", "MENU_MOON", W / 2, H / 1.8, SpritePlacement::Center, moonScale, moonScale);
    drawBats(game, frameTime);
    drawFlyingBirds(game);
    drawLayer(game, "BACKGROUND_9_LAYER_2", 0.7 * H / 320, 30, true);
    drawMenuPage(game, &menu.mainMenu);
    if (menu.pagesCreated) {
        drawSpinner(game, item(game, "loaderLB"), frameTime);
        drawSpinner(game, item(game, "loaderAC"), frameTime);
    }
    const SlideAnimation* credits = game.animations.find("aboutPageScroll");
    // The credits panel is drawn only while it is at least partly slid in. The transform is reset
    // afterwards so that none left from the panel carries over to the settings page, which is
    // drawn last and lies on top.
    if (credits && credits->percentage > 0) {
        drawMenuPage(game, &menu.about);
        game.services.sprites->resetTransform();
    }
    drawMenuPage(game, &menu.settingsPage);
}

} // namespace nf
