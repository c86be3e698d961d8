// The screens tried as a new player would, on the real program run headless by input scripts:
// the credits panel slides in and scrolls; sound switched off fades out and stays off after a
// restart; the intro plays in full before the first level the first time and a click skips it
// afterwards; winning the last level of the first Halloween world plays its story scene and lands
// on the strip's next page; the golden egg hidden in a tutorial picture, found from the pause
// panel's tutorials, shows its popup over the frozen level. Each run leaves dumps and screenshots
// in its own folder.
#include "support/program_run.h"

#include <SDL.h>
#include <SDL_image.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace nf {
namespace {

// Title screen after the splashes: the options button, its credits and sound buttons, play.
constexpr const char* kOpenOptions = "260 down 24 296\n262 up\n";
constexpr int kCreditsX = 24, kCreditsY = 215;
constexpr int kSoundX = 24, kSoundY = 250;
constexpr int kPlayX = 240, kPlayY = 176;
// The strip's first level button.
constexpr int kFirstLevelX = 62, kFirstLevelY = 48;

std::string click(int frame, int x, int y) {
    return std::to_string(frame) + " down " + std::to_string(x) + " " + std::to_string(y) + "\n" +
           std::to_string(frame + 2) + " up\n";
}

struct Picture {
    std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> surface{nullptr, SDL_FreeSurface};

    explicit Picture(const std::string& path) {
        SDL_Surface* loaded = IMG_Load(path.c_str());
        if (!loaded) {
            ADD_FAILURE() << path << ": " << IMG_GetError();
            return;
        }
        surface.reset(SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0));
        SDL_FreeSurface(loaded);
    }
    bool ok() const { return surface != nullptr; }
    std::vector<int> at(int x, int y) const {
        const auto* p = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch + x * 4;
        return {p[0], p[1], p[2]};
    }
};

// Share of the pixels of a rectangle that differ between two pictures.
double changed(const Picture& a, const Picture& b, int x0, int y0, int x1, int y1) {
    int differing = 0, all = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            ++all;
            differing += a.at(x, y) != b.at(x, y) ? 1 : 0;
        }
    }
    return all ? static_cast<double>(differing) / all : 0;
}

// Share of the pixels of a rectangle that have the given colour.
double coloured(const Picture& p, const std::vector<int>& colour, int x0, int y0, int x1, int y1) {
    int matching = 0, all = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            ++all;
            matching += p.at(x, y) == colour ? 1 : 0;
        }
    }
    return all ? static_cast<double>(matching) / all : 0;
}

struct ScreensEndToEnd : ::testing::Test {
    test::TempFolder folder;
    std::string userDir = folder / "user";
    // A level to start straight after the start-up, as `levels/<pack>/<name>`; none when empty.
    std::string level;
    // A tester run (--developer): key C completes the level.
    bool developer = false;

    // Runs the program on a script; screenshots and dumps land in `runName`'s folder.
    void run(const std::string& runName, const std::string& script, int frames, const std::vector<int>& shots,
             const std::vector<int>& dumps) {
        const std::string dir = folder / runName;
        testing::ProgramRun run;
        run.seed = 7;
        run.level = level;
        run.userDir = userDir;
        run.input = dir + "/script.txt";
        test::writeText(run.input, script);
        run.frames = frames;
        run.screenshots = shots;
        run.screenshotDir = dir;
        for (int d : dumps) {
            run.dumpAt(d, dir + "/dump_" + std::to_string(d) + ".tbl");
        }
        run.log = dir + "/log.txt";
        run.developer = developer;
        ASSERT_EQ(testing::runProgram(run), 0) << test::readText(run.log);
    }
    DataValue dump(const std::string& runName, int frame) {
        return testing::readDump(folder / (runName + "/dump_" + std::to_string(frame) + ".tbl"));
    }
    Picture shot(const std::string& runName, int frame) {
        return Picture(folder / (runName + "/frame_" + std::to_string(frame) + ".png"));
    }
    static std::string page(const DataValue& d) { return d["frame"]["currentMenuPage"].stringOr(""); }
    static std::string mode(const DataValue& d) { return d["frame"]["currentGameMode"].stringOr(""); }
    DataValue savedSettings() { return testing::readDump(userDir + "/settings.tbl")["settings"]; }
};

TEST_F(ScreensEndToEnd, TheCreditsSlideInOverTheTitleAndScrollAfterAWait) {
    run("credits", std::string(kOpenOptions) + click(300, kCreditsX, kCreditsY), 720, {304, 330, 380, 700},
        {330, 700});
    EXPECT_EQ(page(dump("credits", 330)), "about");
    EXPECT_EQ(page(dump("credits", 700)), "about");

    const Picture sliding = shot("credits", 304), in = shot("credits", 330), waiting = shot("credits", 380),
                  scrolled = shot("credits", 700);
    ASSERT_TRUE(sliding.ok() && in.ok() && waiting.ok() && scrolled.ok());
    // The panel's fill, taken at its top-left corner, covers a band that the sliding panel had
    // not reached yet.
    const std::vector<int> fill = in.at(3, 3);
    EXPECT_GT(coloured(in, fill, 260, 0, 300, 40), 0.9);
    EXPECT_LT(coloured(sliding, fill, 260, 0, 300, 40), 0.5);
    // Still for the first 1.5 seconds, then the column has moved.
    EXPECT_LT(changed(in, waiting, 0, 0, 300, 320), 0.01);
    EXPECT_GT(changed(waiting, scrolled, 0, 0, 300, 320), 0.05);
}

TEST_F(ScreensEndToEnd, SoundSwitchedOffFadesOutAndStaysOffAfterARestart) {
    // Sound off at frame 300; the play button's click sound ten frames into the fade, the strip's
    // back button's once the fade is over.
    run("first",
        std::string(kOpenOptions) + click(300, kSoundX, kSoundY) + click(310, kPlayX, kPlayY) +
            click(400, 30, 295),
        480, {470}, {470});
    const DataValue first = dump("first", 470);
    EXPECT_EQ(first["settings"]["audioEnabled"], DataValue(false));
    const DataValue& sounds = first["sounds"];
    bool confirmHeard = false;
    for (std::size_t i = 1; i <= sounds.listSize(); ++i) {
        const DataValue& s = sounds.at(i);
        const double frame = s["frame"].numberOr(0);
        if (s["id"].stringOr("") == "menu_confirm" && frame > 300) {
            confirmHeard = true;
            EXPECT_GT(s["volume"].numberOr(0), 0.2) << "ten frames into the half-second fade";
            EXPECT_LT(s["volume"].numberOr(1), 0.7);
        }
        EXPECT_LT(frame, 331) << s["id"].stringOr("") << " sounded after the fade";
    }
    EXPECT_TRUE(confirmHeard);
    EXPECT_EQ(savedSettings()["audioEnabled"], DataValue(false));

    run("second", click(260, kPlayX, kPlayY) + click(300, 30, 295), 400, {}, {390});
    const DataValue second = dump("second", 390);
    EXPECT_EQ(second["settings"]["audioEnabled"], DataValue(false));
    EXPECT_EQ(second["sounds"].listSize(), 0u) << "not the menu song, not a click";
    EXPECT_EQ(page(second), "mainMenu") << "the clicks went through";
}

TEST_F(ScreensEndToEnd, TheIntroPlaysInFullTheFirstTimeAndAClickSkipsItAfterwards) {
    const std::string toFirstLevel = click(260, kPlayX, kPlayY) + click(300, kFirstLevelX, kFirstLevelY);
    run("first", toFirstLevel + click(420, 240, 160), 1400, {330, 1350}, {600, 1350});
    EXPECT_EQ(page(dump("first", 600)), "theme12Start") << "a click does not skip the unseen intro";
    const DataValue played = dump("first", 1350);
    EXPECT_EQ(mode(played), "updateGame");
    EXPECT_EQ(played["settings"]["lpHStarted"], DataValue(true));
    EXPECT_EQ(savedSettings()["lpHStarted"], DataValue(true));

    run("second", toFirstLevel + click(340, 240, 160), 420, {330, 400}, {330, 400});
    EXPECT_EQ(page(dump("second", 330)), "theme12Start");
    EXPECT_EQ(mode(dump("second", 400)), "updateGame");
    const Picture intro = shot("second", 330), level = shot("second", 400);
    ASSERT_TRUE(intro.ok() && level.ok());
    EXPECT_GT(changed(intro, level, 0, 0, 480, 320), 0.3);
}

// World 1 of the Halloween strip, 1-1 to 1-14 in strip order; 1-15 is LevelP5_596.
constexpr const char* kWorldOneBefore[] = {"515", "518", "516", "598", "517", "597", "589",
                                           "590", "591", "592", "593", "594", "595", "523"};
// On the won panel of a world's first completion the story button stands alone in the middle.
constexpr int kCutSceneX = 240, kCutSceneY = 245;

TEST_F(ScreensEndToEnd, WinningTheWorldsLastLevelPlaysItsStorySceneAndOpensTheNextStripPage) {
    std::string scores = "highscores = {\n";
    for (const char* n : kWorldOneBefore) {
        scores += std::string("    LevelP5_") + n + " = { completed = true, birds = 1, score = 40000, },\n";
    }
    test::writeText(userDir + "/highscores.tbl", scores + "}\n");
    // Every bird kind met, so no tutorial picture holds up play; the strip last showed page 1.
    testing::writeUserSettings(
        userDir, testing::settingsRecord({"BIRD_RED", "BIRD_BLUE", "BIRD_YELLOW", "BIRD_GREY", "BIRD_GREEN",
                                          "BIRD_BOOMERANG", "BIRD_BIG_BROTHER", "BAIT_SARDINE"},
                                         R"(    lastOpenLevelLPH = 15,
    lpHStarted = true,
    currentLevelSelectionPages = { packH = 1, },)"));
    level = "levels/pack12/LevelP5_596";
    // C wins once play runs (a tester run); the birds left are counted before the panel comes up.
    developer = true;
    run("world", "400 key C\n402 keyup C\n" + click(1000, kCutSceneX, kCutSceneY), 1660, {1000, 1100, 1650},
        {1000, 1100, 1400, 1650});

    const DataValue panel = dump("world", 1000);
    EXPECT_EQ(page(panel), "levelComplete");
    EXPECT_EQ(panel["settings"]["theme12Completed"], DataValue(true));
    EXPECT_EQ(panel["settings"]["currentLevelSelectionPages"]["packH"].numberOr(0), 1);
    EXPECT_EQ(page(dump("world", 1100)), "theme12Complete");
    // Hold, scroll and closing hold take about seven and a half seconds.
    EXPECT_EQ(page(dump("world", 1400)), "theme12Complete") << "the scene ended early";
    const DataValue strip = dump("world", 1650);
    EXPECT_EQ(mode(strip), "updateMenu");
    EXPECT_EQ(page(strip), "levelSelectionPagesPackH");
    EXPECT_EQ(strip["settings"]["currentLevelSelectionPages"]["packH"].numberOr(0), 2);
    EXPECT_EQ(savedSettings()["currentLevelSelectionPages"]["packH"].numberOr(0), 2);

    const Picture won = shot("world", 1000), scene = shot("world", 1100), pages = shot("world", 1650);
    ASSERT_TRUE(won.ok() && scene.ok() && pages.ok());
    EXPECT_GT(changed(won, scene, 0, 0, 480, 320), 0.5);
    EXPECT_GT(changed(scene, pages, 0, 0, 480, 320), 0.5);
    // The page dots under the strip: the light one is the second of five.
    double sumX = 0;
    int white = 0;
    for (int y = 302; y < 318; ++y) {
        for (int x = 195; x < 285; ++x) {
            const std::vector<int> c = pages.at(x, y);
            if (c[0] + c[1] + c[2] > 600) {
                sumX += x;
                ++white;
            }
        }
    }
    ASSERT_GT(white, 0);
    EXPECT_NEAR(sumX / white, 224, 4);
}

// Opens the pause panel by its top-left hot spot and the panel's tutorials button.
constexpr const char* kOpenTutorials = "400 down 10 10\n402 up\n470 down 75 292\n472 up\n";
// The tutorial picture's OK button and, in the green bird's picture, the egg's hit box.
constexpr int kTutorialOkX = 363, kTutorialOkY = 254;
constexpr int kTutorialEggX = 287, kTutorialEggY = 136;

TEST_F(ScreensEndToEnd, TheEggInTheGreenBirdsTutorialShowsItsPopupOverTheFrozenLevel) {
    // The red bird's picture comes first in the replay and is closed by its OK button.
    testing::writeUserSettings(userDir, testing::settingsRecord({"BIRD_RED", "BIRD_GREEN"}));
    level = "levels/pack12/LevelP5_515";
    run("egg",
        std::string(kOpenTutorials) + click(530, kTutorialOkX, kTutorialOkY) +
            click(570, kTutorialEggX, kTutorialEggY),
        660, {560, 650}, {560, 620, 650});

    const DataValue picture = dump("egg", 560);
    EXPECT_EQ(picture["frame"]["popupPage"].stringOr("?"), "");
    EXPECT_FALSE(picture["settings"]["openGoldenEggLevels"].has("Level1"));
    const DataValue found = dump("egg", 620), later = dump("egg", 650);
    for (const DataValue* d : {&found, &later}) {
        EXPECT_EQ((*d)["frame"]["popupPage"].stringOr(""), "goldenEggAchievedPage");
        EXPECT_EQ((*d)["frame"]["physicsRunning"], DataValue(false));
        EXPECT_EQ(mode(*d), "updateGame") << "the popup sits over the level, not a menu";
    }
    // Nothing of the level moves under the popup.
    const DataTable* bodies = found["world"].asTable();
    ASSERT_TRUE(bodies != nullptr);
    ASSERT_FALSE(bodies->named().empty());
    for (const auto& [name, body] : bodies->named()) {
        EXPECT_EQ(body["x"], later["world"][name]["x"]) << name;
        EXPECT_EQ(body["y"], later["world"][name]["y"]) << name;
    }
    EXPECT_EQ(later["settings"]["openGoldenEggLevels"]["Level1"].numberOr(-1), 0);
    EXPECT_EQ(savedSettings()["openGoldenEggLevels"]["Level1"].numberOr(-1), 0);

    const Picture before = shot("egg", 560), popup = shot("egg", 650);
    ASSERT_TRUE(before.ok() && popup.ok());
    // The big egg over the middle of the picture, the rest dimmed behind it.
    EXPECT_GT(changed(before, popup, 220, 130, 260, 180), 0.8);
    EXPECT_GT(changed(before, popup, 0, 0, 480, 320), 0.5);
}

} // namespace
} // namespace nf
