// The story cut-scenes (see cut_scenes.h).
#include "menu/cut_scenes.h"

#include "frame/assets.h"
#include "frame/audio.h"
#include "frame/frame_loop.h"
#include "frame/game.h"
#include "menu/kit/layout.h"
#include "menu/level_launch.h"
#include "menu/level_selection.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>
#include <vector>

namespace nf {

namespace {

// Plays four story scenes through one shared set of functions, with a constant SceneSpec for what
// differs between them. createCutScenePages fills the pages and hooks, prepareCutScene starts the
// sound, fits the picture to the screen height and sets the clocks, and updateCutScene steps
// page.animationState from SCROLL through STATE1 to END. The finale passes through further eye
// states on the way. At the end timedEnd picks the next game mode, while tapSkip can leave
// earlier. The clocks live in a separate CutSceneTiming for each page, and an empty animationState
// means that the scene is over.
constexpr const char* kPicture = "storyHalloween";
constexpr std::array<const char*, 3> kEyes = {"kingEyeOpen", "kingEyePeak", "kingEyeBlink"};
constexpr std::array<const char*, 3> kEyeSprites = {"CUTSCENE_KING_EYE_OPEN", "CUTSCENE_KING_EYE_PEAK",
                                                    "CUTSCENE_KING_EYE_BLINK"};
// The hold after the scroll of the intro and the two world scenes.
constexpr double kClosingHold = 3;

enum class SceneKind { Intro, World, Finale };

// holdTime is the still time before the scroll, and scrollTime is the length of the scroll. With
// the closing hold the intro lasts about 4.5 + 8.62 + 3 = 16.12 seconds.
struct SceneSpec {
    SceneKind kind;
    const char* name;
    const char* picture;
    const char* cue;
    double holdTime;
    double scrollTime;
    // The world the scene follows; 0 for the intro.
    int world;
};

constexpr SceneSpec kIntro{
    SceneKind::Intro, "theme12Start", "CUTSCENE_THEME12_START", "birds_intro", 4.5, 8.62, 0};
constexpr SceneSpec kWorld12{
    SceneKind::World, "theme12Complete", "CUTSCENE_THEME12_COMPLETE", "birds_boss", 3.5, 1.002, 12};
constexpr SceneSpec kWorld13{
    SceneKind::World, "theme13Complete", "CUTSCENE_THEME13_COMPLETE", "birds_boss", 3.5, 1.002, 13};
constexpr SceneSpec kFinale{
    SceneKind::Finale, "theme14Complete", "CUTSCENE_THEME14_COMPLETE", "birds_outro", 3.5, 1.002, 14};

// Pages are told apart by address, not by name. Null means that the page is no cut-scene, and the
// hooks then do nothing.
const SceneSpec* specOf(const Game& game, const MenuPage& page) {
    const MenuState& menu = game.menu;
    if (&page == &menu.theme12Start) {
        return &kIntro;
    }
    if (&page == &menu.theme12Complete) {
        return &kWorld12;
    }
    if (&page == &menu.theme13Complete) {
        return &kWorld13;
    }
    if (&page == &menu.theme14Complete) {
        return &kFinale;
    }
    return nullptr;
}

// Any page not matched gets the finale's timing, so call this only after specOf has accepted the
// page.
CutSceneTiming& timingOf(Game& game, const MenuPage& page) {
    ScreenState& s = game.menu.screens;
    const MenuState& menu = game.menu;
    if (&page == &menu.theme12Start) {
        return s.theme12Start;
    }
    if (&page == &menu.theme12Complete) {
        return s.theme12Complete;
    }
    if (&page == &menu.theme13Complete) {
        return s.theme13Complete;
    }
    return s.theme14Complete;
}

double pictureHeight(const Bounds& b) {
    return b.bottom - b.top;
}

// The story picture is a composite sprite, drawn with the page's scale; one that measures no
// height (its sheets not in) draws nothing.
void storyPictureDraw(Game& game, MenuPage& page, MenuItem& item, double x, double y, bool drawSprites,
                      bool) {
    if (!drawSprites || item.sprite.empty()) {
        return;
    }
    SpriteRenderer& sprites = *game.services.sprites;
    if (pictureHeight(sprites.compositeBounds(item.sprite)) <= 0) {
        return;
    }
    // The position is divided by the scale because the transform multiplies it again: x 40 at
    // scale 0.5 is passed as 80 and lands at 40.
    if (page.scale && page.xs && page.ys && *page.xs > 0 && *page.ys > 0) {
        DrawTransform t;
        t.sx = *page.xs;
        t.sy = *page.ys;
        sprites.setTransform(t);
        sprites.drawComposite(item.sprite, x / *page.xs, y / *page.ys);
        sprites.resetTransform();
        return;
    }
    sprites.drawComposite(item.sprite, std::floor(x), std::floor(y));
}

// The arguments follow the order of kEyes. Pages without eye items are left unchanged.
void setEyes(MenuPage& page, bool open, bool peak, bool blink) {
    const bool shown[] = {open, peak, blink};
    for (std::size_t i = 0; i < kEyes.size(); ++i) {
        if (auto eye = getItemByName(page.items, kEyes[i])) {
            eye->item->visible = shown[i];
        }
    }
}

void fillPage(MenuPage& page, const SceneSpec& spec) {
    page.name = spec.name;
    page.items.clear();
    page.back = {};
    page.menuButton = {};
    page.popup = false;
    // Taps are the scene's own rule; nothing on it is dispatched.
    page.state = "NOTREADY";
    page.bgColor = Color{0, 0, 0};
    page.hooks.prepare = prepareCutScene;
    page.hooks.update = updateCutScene;
    MenuItem picture{kPicture};
    picture.sprite = spec.picture;
    picture.isCompoSprite = true;
    picture.selectable = false;
    picture.x = 0;
    picture.y = 0;
    picture.itemDrawFunction = storyPictureDraw;
    page.items.push_back(std::move(picture));
    if (spec.kind == SceneKind::Finale) {
        for (std::size_t i = 0; i < kEyes.size(); ++i) {
            MenuItem eye{kEyes[i]};
            eye.sprite = kEyeSprites[i];
            eye.selectable = false;
            eye.visible = false;
            eye.x = 0;
            eye.y = 0;
            page.items.push_back(std::move(eye));
        }
    }
}

// The hand-over once the scene has run its course.
void timedEnd(Game& game, const SceneSpec& spec) {
    if (spec.kind == SceneKind::Intro) {
        // Set only when the intro has run to its end; from then on tapSkip lets a tap end it.
        game.settings.set("lpHStarted", true);
        setGameMode(game, gotoFirstLevelLPH);
        return;
    }
    // A world's scene leads to the next world's page whatever page the strip last showed.
    saveStripPage(game, spec.kind == SceneKind::Finale ? 5 : std::min(spec.world - 10, 5));
    setGameMode(game, gotoLevelSelectionPackH);
}

// True when the tap skipped the scene.
bool tapSkip(Game& game, const SceneSpec& spec, double frameTime) {
    if (!game.services.input->pressed("LBUTTON")) {
        return false;
    }
    switch (spec.kind) {
    case SceneKind::Intro:
        // A setting that is absent counts as not started, so the first showing of the intro cannot
        // be skipped.
        if (std::as_const(game.settings)["lpHStarted"].boolean() != true) {
            return false;
        }
        gotoFirstLevelLPH(game, frameTime, game.frame.time.value_or(0));
        return true;
    case SceneKind::World:
        gotoLevelSelectionPackH(game, frameTime, game.frame.time.value_or(0));
        return true;
    case SceneKind::Finale:
        return false;
    }
    return false;
}

struct EyeStep {
    const char* state;
    bool open, peak, blink;
    bool oink;
    double wait;
    const char* next;
};

constexpr EyeStep kEyeSequence[] = {
    {"STATE1", false, false, false, false, 0.6, "STATE2"},
    {"STATE2", true, false, false, false, 1.3, "STATE3"},
    {"STATE3", false, true, false, false, 0.8, "STATE4"},
    {"STATE4", true, false, false, false, 1.5, "STATE5"},
    {"STATE5", false, false, true, true, 0.15, "STATE6"},
    {"STATE6", true, false, false, false, 2, "END"},
};

} // namespace

void createCutScenePages(Game& game) {
    MenuState& menu = game.menu;
    fillPage(menu.theme12Start, kIntro);
    fillPage(menu.theme12Complete, kWorld12);
    fillPage(menu.theme13Complete, kWorld13);
    fillPage(menu.theme14Complete, kFinale);
}

void prepareCutScene(Game& game, MenuPage& page) {
    const SceneSpec* spec = specOf(game, page);
    auto picture = getItemByName(page.items, kPicture);
    if (!spec || !picture) {
        return;
    }
    CutSceneTiming& t = timingOf(game, page);
    AudioMixer& audio = *game.services.audio;
    // Must come before the cue is played, or it would silence that too. The sheets are loaded
    // before compositeBounds is asked below, because a picture without them has no height to scale
    // by.
    audio.stopAll();
    loadCutScenes(game);
    audio.play(spec->cue, 1, false, kMusicTrack);

    t.timer = spec->holdTime;
    page.offsetX = 0;
    page.animationState = "SCROLL";
    t.tuneTimer = spec->scrollTime;
    t.dontScroll = false;
    page.scale = false;
    page.xs = 1;
    page.ys = 1;

    MenuItem& story = *picture->item;
    const Bounds bounds = game.services.sprites->compositeBounds(story.sprite);
    const double w = bounds.right - bounds.left;
    const double h = pictureHeight(bounds);
    const double W = screenWidth(game);
    const double H = screenHeight(game);
    story.x = 0;
    story.y = 0;
    std::vector<MenuItem*> eyes;
    for (const char* name : kEyes) {
        if (auto eye = getItemByName(page.items, name)) {
            eyes.push_back(eye->item);
        }
    }
    for (MenuItem* eye : eyes) {
        eye->x = 0;
        eye->y = 0;
        eye->visible = false;
    }
    // A picture without height has nothing to scale; the scene keeps its timetable.
    if (h > 0 && h != H) {
        page.scale = true;
        // Both axes use the height's ratio, so the picture keeps its shape. On a 480 by 320 screen
        // a 1280 by 640 picture gets scale 0.5 and is 640 wide; an 800 by 640 one is 400 wide and
        // is centred at x 40, and the eyes move with it.
        page.xs = H / h;
        page.ys = H / h;
        if (w * *page.xs < W) {
            story.x = (W - w * *page.xs) / 2;
            for (MenuItem* eye : eyes) {
                eye->x = story.x;
            }
        }
    }
    t.backgroundWidth = w * *page.xs;
    if (t.backgroundWidth <= W) {
        t.dontScroll = true;
    } else {
        // The part wider than the screen is spread over the scroll time: 640 on a 480 screen
        // leaves 160, which makes about 18.6 pixels per second in the intro. A picture that fits
        // still waits out tuneTimer without moving.
        t.scrollSpeed = (t.backgroundWidth - W) / t.tuneTimer;
    }
}

void updateCutScene(Game& game, MenuPage& page, double frameTime) {
    const SceneSpec* spec = specOf(game, page);
    if (!spec || !page.animationState) {
        return;
    }
    // After a skip the scene is done: its timed end must not start the same road again.
    if (tapSkip(game, *spec, frameTime)) {
        page.animationState.reset();
        return;
    }
    CutSceneTiming& t = timingOf(game, page);
    std::string& state = *page.animationState;
    // One timer serves every hold: nothing below runs until it is used up. During the scroll it is
    // not set again, so it stays at or below 0 and each frame gets through.
    t.timer -= frameTime;
    if (t.timer > 0) {
        return;
    }
    if (state == "SCROLL") {
        if (spec->kind == SceneKind::Finale) {
            setEyes(page, false, false, false);
        }
        if (!t.dontScroll) {
            page.offsetX -= frameTime * t.scrollSpeed;
        }
        t.tuneTimer -= frameTime;
        const double W = screenWidth(game);
        // Ends on the clock or when the picture's right edge would come inside the screen,
        // whichever is first. The code then falls through, so STATE1 is handled in this same
        // frame.
        if (t.tuneTimer <= 0 || (!t.dontScroll && page.offsetX < W - t.backgroundWidth)) {
            state = "STATE1";
        } else {
            return;
        }
    }
    if (state == "END") {
        // Cleared before the hand-over so that a further update finds the scene finished. The
        // reference named state points into this optional and must not be used after the reset.
        page.animationState.reset();
        timedEnd(game, *spec);
        return;
    }
    if (spec->kind != SceneKind::Finale) {
        if (state == "STATE1") {
            t.timer = kClosingHold;
            state = "END";
        }
        return;
    }
    for (const EyeStep& step : kEyeSequence) {
        if (state != step.state) {
            continue;
        }
        if (step.oink) {
            game.services.audio->play("piglette_oink_story", 1, false, 0);
        }
        setEyes(page, step.open, step.peak, step.blink);
        t.timer = step.wait;
        state = step.next;
        // Leaving the loop here is essential: state already names the next row, so going on would
        // run all remaining steps in one frame.
        return;
    }
}

} // namespace nf
