// The road of a new player through the menus, by the real program headless and by clicks only:
// the title screen, its play button, the strip, level 1-1 through the loading screen and the
// intro, the tutorial picture's OK, the pause button, the sliding pause panel and back into play,
// one full-power shot that wins the level, the won panel and its menu button back to the strip.
// Checked from the program's dumps, its saved files and its screenshots.
#include "support/program_run.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace nf {
namespace {

// Frames of the walk. The splashes take about three seconds, the intro of a first visit about
// sixteen; the tutorial picture of the red bird waits for its OK.
constexpr int kTitle = 290, kPlay = 300, kStrip = 400, kFirstLevel = 420;
constexpr int kTutorialOk = 1600, kPause = 1650, kPanel = 1690, kResume = 1720, kPlaying = 1800;
// By then the opening view has swept to the slingshot; the shot pops the level's pig.
constexpr int kShot = 2100, kWon = 2900, kMenuButton = 2950, kBackOnStrip = 3050;

// Where a player taps on the 480 x 320 screen.
constexpr const char* kPlayButton = "240 178";
constexpr const char* kLevelOne = "62 48";
constexpr const char* kOk = "363 253";
constexpr const char* kPauseCorner = "20 20";
constexpr const char* kRightOfPanel = "400 160";
// The seated bird, pulled back to the band's full length 12 degrees below the seat's level.
constexpr const char* kShotScript = R"( down 81 271
+4 move 59.79 276.12
+8 move 38.59 281.24
+12 move 38.59 281.24
+14 up
)";
constexpr const char* kPanelMenuButton = "146 261";

// A dump or saved file of the walk.
DataValue readTable(const std::string& path) {
    return testing::readDump(path);
}

class MenuWalk : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        folder = std::make_unique<test::TempFolder>();
        std::filesystem::create_directories(*folder / "user");
        std::filesystem::create_directories(*folder / "shots");
        std::ofstream script(*folder / "walk.txt");
        auto tap = [&](int frame, const char* at) {
            script << frame << " down " << at << "\n" << frame + 2 << " up\n";
        };
        tap(kPlay, kPlayButton);
        tap(kFirstLevel, kLevelOne);
        tap(kTutorialOk, kOk);
        tap(kPause, kPauseCorner);
        tap(kResume, kRightOfPanel);
        std::istringstream shot(kShotScript);
        for (std::string line; std::getline(shot, line);) {
            const std::size_t space = line.find(' ');
            const int offset = line[0] == '+' ? std::stoi(line.substr(1, space - 1)) : 0;
            script << kShot + offset << line.substr(space) << "\n";
        }
        tap(kMenuButton, kPanelMenuButton);
        script.close();
        testing::ProgramRun run;
        run.seed = 3;
        run.frames = kBackOnStrip + 1;
        run.userDir = *folder / "user";
        run.input = *folder / "walk.txt";
        run.screenshots = {kTitle, kStrip, kPanel, kWon, kBackOnStrip};
        run.screenshotDir = *folder / "shots";
        for (int frame : {kTitle, kStrip, kPanel, kPlaying, kWon, kBackOnStrip}) {
            run.dumpAt(frame, *folder / ("dump_" + std::to_string(frame) + ".tbl"));
        }
        run.log = *folder / "walk.log";
        status = testing::runProgram(run);
    }
    static void TearDownTestSuite() { folder.reset(); }

    void SetUp() override { ASSERT_EQ(status, 0) << "see " << folder->path(); }

    static DataValue dumpAt(int frame) {
        return readTable(*folder / ("dump_" + std::to_string(frame) + ".tbl"));
    }
    static std::string pageAt(int frame) { return dumpAt(frame)["frame"]["currentMenuPage"].stringOr("?"); }
    static std::string modeAt(int frame) { return dumpAt(frame)["frame"]["currentGameMode"].stringOr("?"); }

    static inline std::unique_ptr<test::TempFolder> folder;
    static inline int status = -1;
};

TEST_F(MenuWalk, TheClicksLeadFromTheTitleThroughTheStripIntoTheLevelAndItsPausePanel) {
    EXPECT_EQ(pageAt(kTitle), "mainMenu");
    EXPECT_EQ(modeAt(kTitle), "updateMenu");
    EXPECT_EQ(pageAt(kStrip), "levelSelectionPagesPackH");
    EXPECT_EQ(pageAt(kPanel), "pause");
    EXPECT_EQ(modeAt(kPanel), "updateMenu");
    EXPECT_EQ(dumpAt(kPanel)["frame"]["physicsRunning"], DataValue(false));
    // The level behind the panel is 1-1's: its pigs and birds are there.
    EXPECT_FALSE(dumpAt(kPanel)["world"].asTable()->named().empty());
    EXPECT_EQ(modeAt(kPlaying), "updateGame");
    EXPECT_EQ(dumpAt(kPlaying)["frame"]["physicsRunning"], DataValue(true));
}

TEST_F(MenuWalk, TheWonPanelLeadsBackToTheStrip) {
    EXPECT_EQ(pageAt(kWon), "levelComplete");
    EXPECT_EQ(modeAt(kWon), "updateMenu");
    EXPECT_EQ(dumpAt(kWon)["frame"]["physicsRunning"], DataValue(false));
    EXPECT_EQ(pageAt(kBackOnStrip), "levelSelectionPagesPackH");
}

TEST_F(MenuWalk, TheSavedFilesHoldTheWinTheOpenedLevelAndTheBirdMet) {
    auto record = [](const DataValue& file, const char* name) -> DataValue {
        return file[name].isTable() ? file[name] : file;
    };
    const DataValue settings = record(readTable(*folder / "user/settings.tbl"), "settings");
    EXPECT_EQ(settings["currentLevelSelectionPages"]["packH"].numberOr(0), 1);
    EXPECT_EQ(settings["lastOpenLevelLPH"].numberOr(0), 2);
    EXPECT_EQ(settings["tutorials"]["BIRD_RED"]["sprite"].stringOr(""), "TUTORIAL_1");
    const DataValue highscores = record(readTable(*folder / "user/highscores.tbl"), "highscores");
    const DataValue& first = highscores["LevelP5_515"];
    EXPECT_EQ(first["completed"], DataValue(true));
    EXPECT_GT(first["score"].numberOr(0), 0);
    // What the strip shows: the score of the one level won.
    EXPECT_EQ(std::floor(first["score"].numberOr(0)),
              std::floor(dumpAt(kWon)["highscores"]["LevelP5_515"]["score"].numberOr(-1)));
}

TEST_F(MenuWalk, TheTitleStripPausePanelAndWonPanelWereDrawn) {
    for (int frame : {kTitle, kStrip, kPanel, kWon, kBackOnStrip}) {
        const std::string shot = *folder / ("shots/frame_" + std::to_string(frame) + ".png");
        ASSERT_TRUE(test::exists(shot)) << shot;
        // A picture with something on it, not an empty frame.
        EXPECT_GT(std::filesystem::file_size(shot), 20000u) << shot;
    }
}

} // namespace
} // namespace nf
