// Start-up: configuration flags, the start-up load, the two splashes with their timing, taps
// and fitting, the heavy load behind the product splash, and the state handed to the menus.
#include "frame/startup.h"

#include "frame/frame_loop.h"
#include "frame/game.h"
#include "frame/menu_mode.h"
#include "frame/random.h"
#include "support/asset_fixtures.h"
#include "support/test_game.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace nf {
namespace {

using testing::TestGame;

// Runs the start-up of a test game on fake services, from the first load through both splashes to
// the first menu frame. Game data with a chosen device model goes into the game,
// createStartUpAssets does the light load, and each update then moves the splashes on until the
// product splash has done the heavy load and handed over to updateMenu. Results are read from the
// game and from what the fakes recorded: loads, draws, plays, log lines and saved files. Taps
// count for one frame, so time and input are fed in together, frame by frame.
GameData dataFor(const std::string& model = "iphone") {
    GameData data;
    data.deviceModel = model;
    data.gameCenterSupported = true;
    data.assetLoadList = testing::sampleAssetLoadList();
    // A catalogue of one block: without any the title would say that no level can be played.
    data.blockTable["blocks"]["Wood"].set("type", "box");
    return data;
}

struct StartupTest : ::testing::Test {
    // Both arguments have defaults because TEST_F builds its fixture without any. The empty
    // settings table stands for a first start; LaterStartTest passes a filled one.
    explicit StartupTest(GameData data = dataFor(), DataValue settings = DataValue::table())
        : t(std::move(data), std::move(settings)) {}

    // Has to stay the first member: game and input refer into it, and members are built in the
    // order of their declaration.
    TestGame t;
    Game& game = *t.game;
    testing::FakeInput& input = t.fakes->input;

    // Moving the input on after the update ends a press with its frame. Otherwise one tap would
    // end the second splash as well as the first.
    void frame(double dt) {
        update(game, dt, dt);
        input.nextFrame();
    }
    void tapFrame(double dt) {
        input.press("LBUTTON");
        frame(dt);
    }
    // The start-up as the host runs it, both splashes tapped away, then the first menu frame.
    void startToMenu() {
        createStartUpAssets(game);
        tapFrame(0.25);
        tapFrame(0.25);
        frame(0.25);
    }
    // 1 is the maker's splash and 2 the product's.
    int current() const { return game.startup.splash.current; }
};

// Steps of 0.25 add up exactly, so the limits can be hit on the dot. The maker's splash lasts
// through frame 8 (2 seconds) and gives way on frame 9; the product's lasts through its frame 4 (1
// second) and gives way on its frame 5.
TEST_F(StartupTest, EachSplashEndsOnlyAfterStrictlyMoreThanItsTime) {
    createStartUpAssets(game);
    const double dt = 0.25;
    for (int f = 1; f <= 8; ++f) {
        frame(dt);
    }
    // 2 seconds exactly: the maker's splash is still on.
    EXPECT_EQ(current(), 1);
    frame(dt);
    EXPECT_EQ(current(), 2);
    for (int f = 1; f <= 4; ++f) {
        frame(dt);
    }
    EXPECT_EQ(game.frame.currentGameMode, updateSplashes);
    frame(dt);
    EXPECT_EQ(game.frame.currentGameMode, updateMenu);
    EXPECT_FALSE(t.fakes->host.playOn());
}

// The load blocks the frame it runs in, so the product splash has to be on screen before it
// starts. The tap only switches splashes; the next frame draws the product splash, and the one
// after that loads.
TEST_F(StartupTest, HeavyLoadWaitsForTheProductSplashsSecondFrame) {
    createStartUpAssets(game);
    tapFrame(0.25);
    ASSERT_EQ(current(), 2);
    EXPECT_FALSE(game.frame.assetsCreated);
    frame(0.25);
    // Its first frame is only shown.
    EXPECT_FALSE(game.frame.assetsCreated);
    EXPECT_TRUE(t.fakes->audio.clips.empty());
    frame(0.25);
    EXPECT_TRUE(game.frame.assetsCreated);
    EXPECT_FALSE(t.fakes->audio.clips.empty());
    // Loading does not end the splash by itself: only half of its second has passed.
    EXPECT_EQ(game.frame.currentGameMode, updateSplashes);
}

TEST_F(StartupTest, TapEndsTheSplashInThatFrame) {
    createStartUpAssets(game);
    frame(0.25);
    tapFrame(0.25);
    EXPECT_EQ(current(), 2);
    EXPECT_FALSE(game.frame.assetsCreated);
    // A tap on the product splash's first frame loads and hands over in that same frame.
    tapFrame(0.25);
    EXPECT_TRUE(game.frame.assetsCreated);
    EXPECT_EQ(game.frame.currentGameMode, updateMenu);
}

// One step of 1.5 seconds is past the product splash's single second, so the splash ends on the
// frame that would normally only show it. The load must not be skipped then, or the menus would
// come up without font, sounds and sprites.
TEST_F(StartupTest, AFirstProductFrameLongerThanTheSplashStillLoadsBeforeTheMenus) {
    createStartUpAssets(game);
    tapFrame(0.25);
    frame(1.5);
    EXPECT_EQ(game.frame.currentGameMode, updateMenu);
    EXPECT_TRUE(game.frame.assetsCreated);
    EXPECT_EQ(t.fakes->fonts.currentFont(), "FONT_BASIC");
    EXPECT_TRUE(t.fakes->audio.running());
}

TEST_F(StartupTest, LoadOrderOfTheStartUp) {
    startToMenu();
    std::vector<std::string> groupLines;
    for (const std::string& line : t.fakes->host.logLines) {
        // rfind with position 0 can match at the start of the line only, which makes it a test for
        // the prefix.
        if (line.rfind("group: ", 0) == 0) {
            groupLines.push_back(line);
        }
    }
    EXPECT_EQ(groupLines, (std::vector<std::string>{
                              "group: SPLASHES, profileName: 480x320",
                              "group: INGAME, profileName: 480x320",
                              "group: OTHER, profileName: 480x320",
                              "group: ACHIEVEMENTS, profileName: 480x320",
                              "group: MENU, profileName: 480x320",
                          }));
    const std::string dir = "data/images/480x320/";
    // Only the splash sheet belongs to the light load; the other five come with the heavy one. The
    // list is compared whole, so a sheet that is loaded twice or in another place fails too.
    EXPECT_EQ(t.fakes->sprites.loads,
              (std::vector<std::string>{dir + "SPLASHES_SHEET_1.dat", dir + "INGAME_BIRDS_1.dat",
                                        dir + "INGAME_BLOCKS_1.dat", dir + "POPUPS_SHEET_1.dat",
                                        dir + "BUTTONS_SHEET_1.dat", dir + "LEVELSELECTION_SHEET_1.dat"}));
    EXPECT_EQ(t.fakes->sprites.compositeLoads, std::vector<std::string>{dir + "TUTORIALS_composprites.dat"});
    // The first menu frame prepares the title page, which lets the splash pictures go.
    EXPECT_EQ(game.frame.currentMenuPage, &game.menu.mainMenu);
    EXPECT_EQ(t.fakes->sprites.releases, std::vector<std::string>{dir + "SPLASHES_SHEET_1.dat"});
}

// Only what the splashes need may be loaded here. The audio output is opened but does not run yet,
// and no clip is loaded before the product splash.
TEST_F(StartupTest, StartUpLoadOpensTextsSplashesAndTheAudioOutput) {
    createStartUpAssets(game);
    EXPECT_EQ(t.fakes->texts.loads, std::vector<std::string>{"data/localisation/TEXTS_BASIC.dat"});
    EXPECT_EQ(t.fakes->sprites.loads, std::vector<std::string>{"data/images/480x320/SPLASHES_SHEET_1.dat"});
    EXPECT_EQ(t.fakes->audio.output, (std::vector<int>{1, 16, 16000}));
    EXPECT_FALSE(t.fakes->audio.running());
    EXPECT_TRUE(t.fakes->audio.clips.empty());
}

// The model holds a space, a slash and an ampersand. Left as it is, the ampersand would end the
// device value and begin a new parameter, so it has to become %26.
TEST(StartupLinks, LinksCarryTheEncodedDeviceModel) {
    TestGame t(dataFor("pc build/7&x"));
    createStartUpAssets(*t.game);
    const OutboundLinks& links = t.game->startup.links;
    EXPECT_EQ(links.newsletter, "https://links.nightfling.example/redirect.php?device=pc%20build%2F7%26x"
                                "&product=nightfling-halloween&type=newsletter");
    EXPECT_EQ(links.trailer, "https://links.nightfling.example/redirect.php?device=pc%20build%2F7%26x"
                             "&product=nightfling-halloween&type=trailer");
    EXPECT_FALSE(links.socialPage.empty());
    EXPECT_FALSE(links.shortMessagePage.empty());
    // Letters, hyphen, underscore, dot and tilde are the characters a URL may carry unescaped, so
    // they come back unchanged.
    EXPECT_EQ(urlEncode("a-b_c.d~e"), "a-b_c.d~e");
    // Encoding goes byte by byte: the two UTF-8 bytes of one accented letter give two escapes.
    // Both are above 127, so they also show that a negative char value is written as two hex
    // digits.
    EXPECT_EQ(urlEncode("\xc3\xa9?="), "%C3%A9%3F%3D");
}

// One splash picture and the way it should be drawn. x and y are positions before scaling, so
// multiplied by scale they give the middle of the 480x320 screen, (240, 160).
struct FitCase {
    const char* name;
    const char* model;
    int splash;
    double spriteWidth, spriteHeight;
    double scale, x, y;
};

TEST(SplashFitting, SplashesAreFittedByTheirRules) {
    // The maker's splash is fitted only above 80 percent of the height, which is 256 of 320. A
    // height of 400 gives 320 / 400 = 0.8 and x = 240 / 0.8 = 300. At 960x400 that scale would
    // leave a width of 768, more than 480, so the width decides: 480 / 960 = 0.5. The product's
    // splash is fitted to the height in both directions, 320 / 160 = 2, except on ipad.
    const std::vector<FitCase> cases = {
        {"maker at 80 percent of the height stays unscaled", "iphone", 1, 300, 256, 1, 240, 160},
        {"maker taller than 80 percent fits the height", "iphone", 1, 500, 400, 0.8, 300, 200},
        {"maker too wide after the height fit fits the width", "iphone", 1, 960, 400, 0.5, 480, 320},
        {"maker is fitted on ipad too", "ipad", 1, 500, 400, 0.8, 300, 200},
        {"product as tall as the screen stays unscaled", "iphone", 2, 400, 320, 1, 240, 160},
        {"product smaller than the screen is scaled up", "iphone", 2, 200, 160, 2, 120, 80},
        {"product on ipad is never fitted", "ipad", 2, 200, 160, 1, 240, 160},
    };
    for (const FitCase& c : cases) {
        TestGame t(dataFor(c.model));
        Game& game = *t.game;
        auto& sprites = t.fakes->sprites;
        const char* key = c.splash == 1 ? "SPLASH_KORVANE" : "SPLASH_TUMBLEWING";
        sprites.sizes[key] = SpriteSize{c.spriteWidth, c.spriteHeight, 0, 0};
        // The loading picture's sprite name comes from the text table, so each language can have
        // its own picture.
        t.fakes->texts.entries["TEXT_SPLASH_LOADING_SPRITE"] = "SPLASH_LOADING_EN";
        // The product splash is reached by tapping the maker's away. The draws of that frame are
        // cleared below, which leaves the measured frame alone in the list.
        if (c.splash == 2) {
            t.fakes->input.press("LBUTTON");
            update(game, 0.25, 0.25);
            t.fakes->input.nextFrame();
        }
        sprites.draws.clear();
        update(game, 0.25, 0.25);
        ASSERT_FALSE(sprites.draws.empty()) << c.name;
        const auto& splash = sprites.draws[0];
        EXPECT_EQ(splash.key, key) << c.name;
        EXPECT_DOUBLE_EQ(splash.transform.sx, c.scale) << c.name;
        EXPECT_DOUBLE_EQ(splash.x, c.x) << c.name;
        EXPECT_DOUBLE_EQ(splash.y, c.y) << c.name;
        EXPECT_EQ(splash.placement, SpritePlacement::Center) << c.name;
        if (c.splash == 2) {
            ASSERT_EQ(sprites.draws.size(), 2u) << c.name;
            const auto& loading = sprites.draws[1];
            EXPECT_EQ(loading.key, "SPLASH_LOADING_EN") << c.name;
            EXPECT_DOUBLE_EQ(loading.transform.sx, c.scale) << c.name;
            // The loading picture shares the splash's scale, so its position is divided by it as
            // well: at scale 2 it is drawn at (240, 160) to end up in the corner at (480, 320).
            EXPECT_DOUBLE_EQ(loading.x * c.scale, 480) << c.name;
            EXPECT_DOUBLE_EQ(loading.y * c.scale, 320) << c.name;
            EXPECT_EQ(loading.placement, SpritePlacement::BottomRight) << c.name;
        } else {
            EXPECT_EQ(sprites.draws.size(), 1u) << c.name;
        }
        // The scale has to be taken back after drawing, or whatever is drawn next would inherit
        // it.
        EXPECT_DOUBLE_EQ(sprites.transform().sx, 1) << c.name;
    }
}

TEST_F(StartupTest, TuningValuesAreInForceAfterStartUp) {
    // Filled with other numbers first, so that the values below can only come from the start-up.
    game.tuning = Tuning{1, 2, 3, 4, 5, 6, 7};
    startToMenu();
    const Tuning& tuning = game.tuning;
    EXPECT_EQ(tuning.defaultForce, -925);
    EXPECT_EQ(tuning.boostForce, -925);
    EXPECT_EQ(tuning.collisionParticleForceThreshold, 10);
    EXPECT_EQ(tuning.collisionSoundForceThreshold, 3);
    EXPECT_EQ(tuning.blockDestroyedScoreIncrement, 500);
    EXPECT_EQ(tuning.pigletteDestroyedScoreIncrement, 5000);
    EXPECT_EQ(tuning.birdsLeftScoreIncrement, 10000);
}

TEST_F(StartupTest, TheHandOverFrameShowsTheWholeProductSplashNotTheBareScene) {
    // The scene's drawing goes into the same list as the sprites, to see what lies on top.
    struct SceneInTheDrawList : InertSceneRenderer {
        testing::FakeSprites* sprites = nullptr;
        std::vector<std::string> themes;
        void setTheme(std::string_view theme) override { themes.push_back(std::string(theme)); }
        // Only the key is filled in; it marks where the scenery falls among the sprites.
        void drawThemeBackground(std::string_view theme) override {
            sprites->draws.push_back({"scene " + std::string(theme)});
        }
    } scene;
    scene.sprites = &t.fakes->sprites;
    game.services.scene = &scene;
    createStartUpAssets(game);
    tapFrame(0.25);
    // Cleared so that the list holds the hand-over frame alone.
    t.fakes->sprites.draws.clear();
    tapFrame(0.25);
    // The local scene is gone when the test body ends, before the fixture and its game, so the
    // game gets the fixture's scene back.
    game.services.scene = &t.fakes->scene;
    ASSERT_EQ(game.frame.currentGameMode, updateMenu);
    // The title's scene is set for the next frame, which builds the title.
    EXPECT_EQ(scene.themes, std::vector<std::string>{"theme16"});
    // The splash and its loading picture are the last things drawn: no scenery over them.
    const std::vector<testing::FakeSprites::Draw>& draws = t.fakes->sprites.draws;
    ASSERT_GE(draws.size(), 2u);
    EXPECT_EQ(draws[draws.size() - 2].key, "SPLASH_TUMBLEWING");
    EXPECT_EQ(draws.back().placement, SpritePlacement::BottomRight);
}

TEST_F(StartupTest, HandOverResetsTheSharedStateAndSetsUpTheMenus) {
    // Leftovers in every area that the hand-over has to reset: play, menus, popup, animations and
    // physics. Each differs from the value expected below.
    game.play.scoring.score = 1234;
    game.play.queue.currentBirdIndex = 4;
    game.menu.currentLevelNumber = 12;
    game.menu.selectedMenuItem = 3;
    game.frame.popupPage = &game.menu.goldenEggAchievedPage;
    game.animations.elementAnimations["stale"] = SlideAnimation{};
    t.fakes->physics.run();
    startToMenu();

    EXPECT_EQ(game.play.scoring.score, 0);
    // Birds are counted from 1, so 1 is the first bird in the queue.
    EXPECT_EQ(game.play.queue.currentBirdIndex, 1);
    EXPECT_EQ(game.play.pointer.draggingStartPosScreen, (Vec2{-1, -1}));
    EXPECT_DOUBLE_EQ(game.play.view.screen.x, 240);
    EXPECT_DOUBLE_EQ(game.play.view.screen.bottom, 320);
    EXPECT_DOUBLE_EQ(game.play.view.physicsScale, 1.0 / 20);
    EXPECT_EQ(game.play.session.floatingScoreScaling, 1);
    EXPECT_EQ(game.menu.currentLevelNumber, -1);
    EXPECT_EQ(game.editor.numberKeys.size(), 10u);
    // The keys follow the keyboard's row, with 0 in the last place.
    EXPECT_EQ(game.editor.numberKeys.back(), "0");
    EXPECT_FALSE(t.fakes->physics.isRunning());

    EXPECT_EQ(game.menu.selectedMenuItem, -1);
    EXPECT_EQ(game.frame.popupPage, nullptr);
    // The animations are built anew, not added to, so an entry from before must be gone.
    EXPECT_EQ(game.animations.find("stale"), nullptr);
    // Both directions run at 600 percent a second, so a panel needs about a sixth of a second to
    // slide in or out.
    for (const char* name : {"settingsPageScroll", "aboutPageScroll", "ingamePausePageScroll"}) {
        const SlideAnimation* a = game.animations.find(name);
        ASSERT_NE(a, nullptr) << name;
        EXPECT_EQ(a->state, "HIDDEN") << name;
        EXPECT_EQ(a->speedIn, 600) << name;
        EXPECT_EQ(a->speedOut, 600) << name;
    }
    EXPECT_EQ(game.animations.find("ingamePausePageScroll")->page, &game.menu.pausePage);
    EXPECT_EQ(game.animations.find("aboutPageScroll")->page, &game.menu.about);
    ASSERT_TRUE(game.play.session.baitSardine.has_value());
    EXPECT_EQ(game.play.session.baitSardine->name, "BaitSardine_1");
    EXPECT_EQ(game.play.session.baitSardine->definition, "BaitSardine");
    // An empty optional, not a number such as 0, says that the sardine has no start number.
    EXPECT_FALSE(game.play.session.baitSardine->startNumber.has_value());

    // A first start fills in the sound switch, counts the start and writes the settings.
    const DataValue& saved = t.fakes->saves.files["settings.tbl"];
    EXPECT_EQ(saved["audioEnabled"], DataValue(true));
    EXPECT_EQ(saved["gameStarts"], DataValue(1));
    // On a first start there is no earlier start to divide the play time by, so no average is
    // written.
    EXPECT_FALSE(saved.has("averagePlaytime"));
    EXPECT_EQ(std::count(t.fakes->saves.writes.begin(), t.fakes->saves.writes.end(), "highscores.tbl"), 0);
}

struct LaterStartTest : StartupTest {
    // Static because it is called for the base constructor's argument, before the object itself
    // exists.
    static DataValue savedSettings() {
        DataValue settings = DataValue::table();
        settings.set("playtime", 600);
        settings.set("gameStarts", 1);
        settings.set("audioEnabled", false);
        return settings;
    }
    LaterStartTest() : StartupTest(dataFor("iphone4"), savedSettings()) {}
};

TEST_F(LaterStartTest, ASecondStartKeepsTheSwitchAndAveragesThePlayTime) {
    startToMenu();
    const DataValue& saved = t.fakes->saves.files["settings.tbl"];
    EXPECT_EQ(saved["audioEnabled"], DataValue(false));
    EXPECT_EQ(saved["gameStarts"], DataValue(2));
    // The average counts the starts before this one: 600 / 1 = 600, not 600 / 2. It is saved as
    // text.
    EXPECT_EQ(saved["averagePlaytime"], DataValue("600"));
    // On iphone4 floating scores are drawn at twice the size used for iphone.
    EXPECT_EQ(game.play.session.floatingScoreScaling, 2);
}

TEST(StartupTheme, HalloweenModelsAlwaysOpenOnTheHalloweenTitle) {
    struct Case {
        const char* model;
        const char* theme;
        const char* song;
        bool halloweenPack;
    };
    for (Case c : {Case{"iphone", "theme16", "title_theme_halloween", true},
                   Case{"ipad", "theme16", "title_theme_halloween", true},
                   Case{"iphone4", "theme16", "title_theme_halloween", true},
                   Case{"android", "theme3", "birds_intro", false}}) {
        // The settings name another theme and song, as an earlier run would have left them. Models
        // with the Halloween pack must replace both, in the settings too; android keeps them.
        DataValue settings = DataValue::table();
        settings.set("currentMainMenuTheme", "theme3");
        settings.set("currentMainMenuSong", "birds_intro");
        TestGame t(dataFor(c.model), settings);
        Game& game = *t.game;
        EXPECT_EQ(game.config.hasHalloweenPack, c.halloweenPack) << c.model;
        createStartUpAssets(game);
        // Two taps end the two splashes and the third frame is the first of the menu, the one that
        // prepares the title page.
        for (int f = 0; f < 3; ++f) {
            t.fakes->input.press("LBUTTON");
            update(game, 0.25, 0.25);
            t.fakes->input.nextFrame();
        }
        EXPECT_EQ(game.settings["currentMainMenuTheme"], DataValue(c.theme)) << c.model;
        EXPECT_EQ(t.fakes->scene.themes, std::vector<std::string>{c.theme}) << c.model;
        EXPECT_EQ(game.audio.currentMainMenuSong, c.song) << c.model;
        // The title page's first preparation starts the menu song on the music track.
        ASSERT_EQ(t.fakes->audio.plays.size(), 1u) << c.model;
        EXPECT_EQ(t.fakes->audio.plays[0].id, c.song) << c.model;
        EXPECT_EQ(t.fakes->audio.plays[0].track, 7) << c.model;
        EXPECT_TRUE(t.fakes->audio.plays[0].looped) << c.model;
        EXPECT_DOUBLE_EQ(t.fakes->audio.plays[0].volume, 0.8) << c.model;
    }
}

TEST(StartupConfiguration, FlagsAreSetWhenTheGameIsMade) {
    // The width has to be in place before the game is made, because the tap radius is worked out
    // then: 15 * 960 / 480 = 30.
    testing::TestGame t(dataFor("android"), [](Services&, testing::TestServices& f) { f.host.width = 960; });
    const Game& game = *t.game;
    EXPECT_TRUE(game.config.releaseBuild);
    EXPECT_FALSE(game.config.showEditor);
    EXPECT_TRUE(game.config.postHighscores);
    EXPECT_FALSE(game.config.android1280x800assets);
    EXPECT_FALSE(game.config.hasHalloweenPack);
    EXPECT_FALSE(game.config.lockLevelsButtonVisible);
    // 15 pixels on the reference width, scaled with the screen.
    EXPECT_DOUBLE_EQ(game.config.tapRadius, 30);
    EXPECT_FALSE(game.settings.has("currentMainMenuTheme"));
}

// The seed is taken at the hand-over, from the clock's whole seconds unless the host fixed it.
std::vector<int> drawsAfterStartUp(double clock, std::optional<unsigned> seedOverride) {
    TestGame t(dataFor());
    t.fakes->host.clock = clock;
    t.game->config.seedOverride = seedOverride;
    // Calls the hand-over directly, without the splashes. Clock and override must be set before
    // it, since the seed is taken inside.
    initialize(*t.game);
    std::vector<int> draws;
    // Eight numbers out of a thousand make it practically impossible for two different seeds to
    // give the same list.
    for (int i = 0; i < 8; ++i) {
        draws.push_back(randomInt(*t.game, 1, 1000));
    }
    return draws;
}

// 1234.1 and 1234.9 both count as second 1234, while 1235.0 begins a new one. With an override the
// clock plays no part: 99 and 5000 give the same draws for seed 7.
TEST(StartupRandom, SeededFromWholeSecondsOrTheOverride) {
    EXPECT_EQ(drawsAfterStartUp(1234.1, std::nullopt), drawsAfterStartUp(1234.9, std::nullopt));
    EXPECT_NE(drawsAfterStartUp(1234.9, std::nullopt), drawsAfterStartUp(1235.0, std::nullopt));
    EXPECT_EQ(drawsAfterStartUp(99, 7u), drawsAfterStartUp(5000, 7u));
    EXPECT_NE(drawsAfterStartUp(99, 7u), drawsAfterStartUp(99, 8u));
}

TEST_F(StartupTest, WithoutACatalogueTheTitleSaysNoLevelCanBePlayed) {
    // Takes away the one block dataFor puts in, before the start-up looks at the table.
    game.data.blockTable = DataValue::table();
    startToMenu();
    frame(0.25);
    EXPECT_EQ(game.frame.currentMenuPage, &game.menu.mainMenu);
    ASSERT_EQ(game.frame.popupPage, &game.menu.levelLoadFailedPage);
    EXPECT_EQ(itemNamed(game.menu.levelLoadFailedPage, "message").text, "TEXT_LEVELS_NOT_PLAYABLE");
    int lines = 0;
    for (const std::string& line : t.fakes->host.logLines) {
        lines += line.find("no level can be played") != std::string::npos ? 1 : 0;
    }
    // The title has run for two frames by now, yet the message is logged only once.
    EXPECT_EQ(lines, 1);
}

} // namespace
} // namespace nf
