// End to end through the real `nightfling` program, headless: the first Halloween level is won by
// a scripted slingshot shot and its result lands in the save files and the analytics log, a lost
// attempt leaves the best score alone, and killing the program at random moments never leaves a
// save file unreadable nor loses progress that was saved before.
#include "support/program_run.h"

#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace nf {
namespace {

using test::TempFolder;

constexpr const char* kLevel = "levels/pack12/LevelP5_515";
constexpr const char* kLevelName = "LevelP5_515";
// The red bird's tutorial has been seen, so play starts at once; seven stars from earlier play.
const std::string kSeededSettings = testing::settingsRecord({"BIRD_RED"}, "    cumulativeStars = 7,");
// By then the first bird sits in the slingshot and the view has come to rest on it.
constexpr int kAimFrame = 520;
// Birds are seated and the view is back at the slingshot this many frames after a shot.
constexpr int kFramesPerShot = 600;

using testing::readSavedTable;

// The level from the user folder with the script; its output goes next to the script.
testing::ProgramRun levelRun(const std::string& userDir, const std::string& script) {
    testing::ProgramRun run;
    run.level = kLevel;
    run.userDir = userDir;
    run.input = script;
    run.log = script + ".log";
    return run;
}

// Runs the level headless for `frames` frames, with a dump at the last one when `dump` is named;
// false when the program failed.
bool playLevel(const std::string& userDir, const std::string& script, int frames,
               const std::string& dump = "") {
    testing::ProgramRun run = levelRun(userDir, script);
    run.frames = frames;
    if (!dump.empty()) {
        run.dumpAt(frames - 1, dump);
    }
    return testing::runProgram(run) == 0;
}

struct Seat {
    double x = 0;
    double y = 0;
};

std::string point(double x, double y) {
    char text[64];
    std::snprintf(text, sizeof text, "%.2f %.2f", x, y);
    return text;
}

// One shot per angle (degrees above the horizontal; below it goes into the ground), each pulling
// the seated bird `pull` pixels back from the seat, the next once the view is back at the slingshot.
std::string shotScript(Seat seat, const std::vector<double>& angles, double pull) {
    std::string script;
    int frame = kAimFrame;
    const double sx = std::round(seat.x * 100) / 100;
    const double sy = std::round(seat.y * 100) / 100;
    for (double degrees : angles) {
        const double a = degrees * 3.14159265358979323846 / 180;
        const double px = sx - pull * std::cos(a);
        const double py = sy + pull * std::sin(a);
        script += std::to_string(frame) + " down " + point(sx, sy) + "\n";
        script += std::to_string(frame + 2) + " move " + point((sx + px) / 2, (sy + py) / 2) + "\n";
        script += std::to_string(frame + 4) + " move " + point(px, py) + "\n";
        script += std::to_string(frame + 10) + " move " + point(px, py) + "\n";
        script += std::to_string(frame + 14) + " up\n";
        frame += kFramesPerShot;
    }
    return script;
}

double number(const DataValue& value) {
    return value.numberOr(std::nan(""));
}

// Stars of a won run by the shipped star table: 3 at gold, 2 at silver, else 1.
int starsFor(double score) {
    const std::string path = std::string(NF_SOURCE_DATA_DIR) + "/scripts/starLimits.tbl";
    const std::optional<DataValue> table = readSavedTable(path);
    if (!table) {
        return -1;
    }
    const DataValue& row = (*table)[kLevelName];
    return score >= number(row["goldScore"]) ? 3 : score >= number(row["silverScore"]) ? 2 : 1;
}

std::vector<std::string> linesStartingWith(const std::string& text, const std::string& start) {
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        end = end == std::string::npos ? text.size() : end;
        if (text.compare(at, start.size(), start) == 0) {
            lines.push_back(text.substr(at, end - at));
        }
        at = end + 1;
    }
    return lines;
}

// The level won once by the scripted shot, in a folder the tests copy from.
struct WonLevel {
    TempFolder folder;
    std::string userDir = folder / "user";
    Seat seat;
    DataValue settings;
    DataValue highscores;
    std::string analytics;
};

class LevelResultE2e : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        won_ = std::make_unique<WonLevel>();
        WonLevel& w = *won_;
        testing::writeUserSettings(w.userDir, kSeededSettings);

        // Where the seat shows once the view has settled on the slingshot.
        const std::string dumpFile = w.folder / "aim.tbl";
        const std::string noInput = w.folder / "none.txt";
        test::writeText(noInput, "");
        TempFolder scratch;
        testing::writeUserSettings(scratch.path(), kSeededSettings);
        ASSERT_TRUE(playLevel(scratch.path(), noInput, kAimFrame, dumpFile));
        const std::optional<DataValue> dump = readSavedTable(dumpFile);
        ASSERT_TRUE(dump);
        const DataValue& play = (*dump)["play"];
        ASSERT_EQ(play["currentBirdName"], DataValue("RedBird_1"));
        w.seat = {number(play["seat"]["screenX"]), number(play["seat"]["screenY"])};

        const std::string script = w.folder / "win.txt";
        test::writeText(script, shotScript(w.seat, {14}, 55));
        ASSERT_TRUE(playLevel(w.userDir, script, kAimFrame + 2 * kFramesPerShot));
        const std::optional<DataValue> settings = readSavedTable(w.userDir + "/settings.tbl");
        const std::optional<DataValue> highscores = readSavedTable(w.userDir + "/highscores.tbl");
        ASSERT_TRUE(settings && highscores);
        w.settings = (*settings)["settings"];
        w.highscores = (*highscores)["highscores"];
        w.analytics = test::readText(w.userDir + "/analytics.log");
    }
    static void TearDownTestSuite() { won_.reset(); }

    void SetUp() override {
        if (!won_ || won_->highscores[kLevelName].isNil()) {
            GTEST_SKIP() << "the scripted win did not run";
        }
    }

    static std::unique_ptr<WonLevel> won_;
};

std::unique_ptr<WonLevel> LevelResultE2e::won_;

TEST_F(LevelResultE2e, AScriptedShotWinsTheLevelAndItsResultIsSaved) {
    const WonLevel& w = *won_;
    // On screen, inside the view.
    EXPECT_GT(w.seat.x, 0);
    EXPECT_LT(w.seat.x, 480);
    EXPECT_GT(w.seat.y, 0);
    EXPECT_LT(w.seat.y, 320);

    const DataValue& entry = w.highscores[kLevelName];
    const double score = number(entry["score"]);
    // One bird shot; the three left earn 10,000 each and the shot itself scored.
    EXPECT_EQ(entry["birds"], DataValue(1));
    EXPECT_GT(score, 30000);
    EXPECT_EQ(number(entry["lowScore"]), score);
    EXPECT_EQ(entry["completed"], DataValue(true));

    const int stars = starsFor(score);
    EXPECT_EQ(w.settings["cumulativeStars"], DataValue(7 + stars));
    EXPECT_EQ(w.settings["lastOpenLevelLPH"], DataValue(2));
    EXPECT_EQ(w.settings["totalLevelsCompleted"], DataValue(1));
    EXPECT_EQ(w.settings["cumulativeScore"], DataValue(std::to_string(static_cast<long long>(score))));
    // The tutorial seen before is kept.
    EXPECT_EQ(w.settings["tutorials"]["BIRD_RED"]["sprite"], DataValue("TUTORIAL_1"));

    const std::vector<std::string> won = linesStartingWith(w.analytics, "Level complete | ");
    ASSERT_EQ(won.size(), 1u) << w.analytics;
    const std::string head = "Level complete | Level=1-1 | Stars=" + std::to_string(stars) + " | Attempts=";
    EXPECT_EQ(won[0].rfind(head, 0), 0u) << won[0];
    EXPECT_NE(won[0].find(" | Birds used=1 | Birds available=4"), std::string::npos) << won[0];
    EXPECT_TRUE(linesStartingWith(w.analytics, "Level failed").empty());
}

TEST_F(LevelResultE2e, ALostAttemptLeavesTheBestScoreAlone) {
    const WonLevel& w = *won_;
    TempFolder folder;
    const std::string userDir = folder / "user";
    std::filesystem::copy(w.userDir, userDir, std::filesystem::copy_options::recursive);
    const std::string script = folder / "lose.txt";
    // Every bird into the ground in front of the slingshot.
    test::writeText(script, shotScript(w.seat, {-30, -30, -30, -30}, 55));
    const std::string dumpFile = folder / "end.tbl";
    const int frames = kAimFrame + 4 * kFramesPerShot;
    ASSERT_TRUE(playLevel(userDir, script, frames, dumpFile));

    const std::optional<DataValue> dump = readSavedTable(dumpFile);
    ASSERT_TRUE(dump);
    EXPECT_EQ((*dump)["frame"]["currentMenuPage"], DataValue("levelFailed"));
    EXPECT_EQ((*dump)["play"]["birdsShot"], DataValue(4));

    const std::optional<DataValue> highscores = readSavedTable(userDir + "/highscores.tbl");
    const std::optional<DataValue> settings = readSavedTable(userDir + "/settings.tbl");
    ASSERT_TRUE(highscores && settings);
    EXPECT_EQ((*highscores)["highscores"][kLevelName], w.highscores[kLevelName]);
    EXPECT_EQ((*settings)["settings"]["cumulativeStars"], w.settings["cumulativeStars"]);
    EXPECT_EQ((*settings)["settings"]["lastOpenLevelLPH"], DataValue(2));
    const std::string analytics = test::readText(userDir + "/analytics.log");
    const std::vector<std::string> lost = linesStartingWith(analytics, "Level failed | Level=1-1 | ");
    ASSERT_EQ(lost.size(), 1u) << analytics;
    EXPECT_NE(lost[0].find(" | Birds used=4 | Birds available=4"), std::string::npos) << lost[0];
    EXPECT_EQ(linesStartingWith(analytics, "Level complete").size(), 1u);
}

// The progress a save must never fall below once it was written.
void expectProgressKept(const DataValue& settings, const DataValue& highscores, const WonLevel& before) {
    EXPECT_GE(number(settings["cumulativeStars"]), number(before.settings["cumulativeStars"]));
    EXPECT_GE(number(settings["lastOpenLevelLPH"]), 2);
    EXPECT_EQ(settings["tutorials"]["BIRD_RED"]["sprite"], DataValue("TUTORIAL_1"));
    const DataValue& entry = highscores[kLevelName];
    EXPECT_GE(number(entry["score"]), number(before.highscores[kLevelName]["score"]));
    EXPECT_EQ(entry["completed"], DataValue(true));
}

TEST_F(LevelResultE2e, KillingTheGameAtRandomMomentsNeverBreaksNorLosesASave) {
    const WonLevel& w = *won_;
    TempFolder folder;
    // Key C (a tester run's) wins at once with all four birds left, beating the shot, so the highscores are written
    // at the end of the countdown; the settings are written at the start-up and then, over the
    // result panel, every time the game leaves the foreground, which the script makes it do
    // every ten frames until it is killed.
    std::string keyC = "200 key C\n201 keyup C\n";
    for (int frame = 640; frame < 20000; frame += 10) {
        keyC += std::to_string(frame) + " focus-lost\n" + std::to_string(frame + 5) + " focus-gained\n";
    }
    const std::string script = folder / "keyC.txt";
    test::writeText(script, keyC);
    // Reaches from the start-up (its save after about 0.6 s) past the win's save (about 1.2 s)
    // into the saves over the panel.
    std::mt19937 random(20261227);
    std::uniform_int_distribution<int> delayMs(50, 2000);
    constexpr int kRuns = 20;
    for (int run = 0; run < kRuns; ++run) {
        // Every fourth run starts without any saved file.
        const bool fresh = run % 4 == 3;
        const std::string userDir = folder / ("run" + std::to_string(run));
        if (fresh) {
            std::filesystem::create_directories(userDir);
        } else {
            std::filesystem::copy(w.userDir, userDir, std::filesystem::copy_options::recursive);
        }
        const int delay = delayMs(random);
        SCOPED_TRACE("run " + std::to_string(run) + ", killed after " + std::to_string(delay) + " ms" +
                     (fresh ? ", fresh folder" : ""));
        testing::ProgramRun program = levelRun(userDir, script);
        program.developer = true;
        program.log = userDir + ".log";
        const pid_t pid = testing::startProgram(program);
        ASSERT_GT(pid, 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(delay));
        ::kill(pid, SIGKILL);
        testing::waitForProgram(pid);

        const std::string settingsFile = userDir + "/settings.tbl";
        const std::string highscoresFile = userDir + "/highscores.tbl";
        for (const std::string& file : {settingsFile, highscoresFile}) {
            if (test::exists(file)) {
                const std::optional<DataValue> read = readSavedTable(file);
                EXPECT_TRUE(read && !read->asTable()->named().empty()) << file << " is empty or unread";
            }
        }
        if (fresh) {
            continue;
        }
        const std::optional<DataValue> settings = readSavedTable(settingsFile);
        const std::optional<DataValue> highscores = readSavedTable(highscoresFile);
        ASSERT_TRUE(settings && highscores) << "a save file written before is gone";
        expectProgressKept((*settings)["settings"], (*highscores)["highscores"], w);
    }
}

// Key C completes a level only in a tester run, which keeps its saves in a folder of its own; in
// a player's run the key does nothing and nothing is recorded.
TEST(TesterRun, KeyCCompletesTheLevelAndTheRunSavesInItsOwnFolder) {
    TempFolder folder;
    const std::string home = folder / "data-home";
    const std::string players = home + "/nightfling";
    const std::string testers = players + "/developer";
    const std::string script = folder / "keyC.txt";
    test::writeText(script, "300 key C\n301 keyup C\n");
    testing::writeUserSettings(players, kSeededSettings);
    testing::writeUserSettings(testers, kSeededSettings);
    for (const bool developer : {false, true}) {
        SCOPED_TRACE(developer ? "tester run" : "player's run");
        std::vector<std::string> args{"--headless", "--seed", "1",      "--level", kLevel,
                                      "--input",    script,   "--frames", "1000"};
        if (developer) {
            args.push_back("--developer");
        }
        ASSERT_EQ(test::runProgram(test::nightfling(args), folder / "log.txt", 300, {"XDG_DATA_HOME=" + home}),
                  0)
            << test::readText(folder / "log.txt");
        const std::optional<DataValue> highscores =
            readSavedTable((developer ? testers : players) + "/highscores.tbl");
        const DataValue& entry = highscores ? (*highscores)["highscores"][kLevelName] : DataValue();
        EXPECT_EQ(entry["completed"].boolOr(false), developer);
    }
    // The player's own saves never saw the tester's win.
    const std::optional<DataValue> players_ = readSavedTable(players + "/highscores.tbl");
    EXPECT_FALSE(players_ && (*players_)["highscores"][kLevelName]["completed"].boolOr(false));
}

} // namespace
} // namespace nf
