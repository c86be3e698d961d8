// The first shot of level 1-1 as a player makes it, by the real program headless: the camera
// has come to the slingshot, the seated bird is pulled back with the mouse and let go. From the
// program's dumps and log: the bird leaves with the velocity its pull gives, the camera follows
// it, its trail grows, and a second after the launch bird 2 hops into the seat.
#include "support/program_run.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace nf {
namespace {

// Met before, so no tutorial picture holds play.
const std::string kSettings = testing::settingsRecord({"BIRD_RED"});
// By then the opening (two seconds on the structure) and the sweep to the slingshot are over.
constexpr int kProbe = 410;
constexpr int kPress = 420;
constexpr int kRelease = 432;
constexpr int kMidFlight = kRelease + 28;
// One second to the call of bird 2, one second of hop, and a little more.
constexpr int kSeated = kRelease + 130;
// Where the pull ends, from the seat (physics units): back and a little below, past the band's
// full length.
constexpr double kPullX = -5.6;
constexpr double kPullY = 0.6;

using testing::readDump;
using Point = Vec2;
constexpr auto toScreen = testing::dumpToScreen;
constexpr auto toPhysics = testing::dumpToPhysics;

class FirstShot : public ::testing::Test {
protected:
    // Level 1-1 from the test's user folder; the output goes to `log` there.
    static testing::ProgramRun levelRun(const std::string& log) {
        testing::ProgramRun run;
        run.level = "levels/pack12/LevelP5_515";
        run.userDir = *folder / "user";
        run.log = *folder / log;
        return run;
    }

    static void SetUpTestSuite() {
        folder = std::make_unique<test::TempFolder>();
        testing::writeUserSettings(*folder / "user", kSettings);
        // First where the seated bird shows on the screen, then the shot itself.
        testing::ProgramRun probeRun = levelRun("probe.txt");
        probeRun.frames = kProbe + 1;
        probeRun.dumpAt(kProbe, *folder / "probe.tbl");
        status = testing::runProgram(probeRun);
        if (status != 0) {
            return;
        }
        probe = readDump(*folder / "probe.tbl");
        const DataValue& bird = probe["world"]["RedBird_1"];
        const Point press = toScreen(probe, bird["x"].numberOr(0), bird["y"].numberOr(0));
        const DataValue& seat = probe["play"]["seat"];
        const Point end = toScreen(probe, seat["x"].numberOr(0) + kPullX, seat["y"].numberOr(0) + kPullY);
        std::ofstream script(*folder / "shot.txt");
        script << kPress << " down " << press.x << " " << press.y << "\n";
        for (int step = 1; step <= 4; ++step) {
            const double f = step / 4.0;
            script << kPress + 2 * step << " move " << press.x + (end.x - press.x) * f << " "
                   << press.y + (end.y - press.y) * f << "\n";
        }
        script << kRelease << " up\n";
        script.close();
        pullEnd = end;
        testing::ProgramRun shotRun = levelRun("shot.log");
        shotRun.frames = kSeated + 1;
        shotRun.input = *folder / "shot.txt";
        shotRun.dumpAt(kRelease - 1, *folder / "pulled.tbl");
        shotRun.dumpAt(kRelease + 1, *folder / "launched.tbl");
        shotRun.dumpAt(kMidFlight, *folder / "flying.tbl");
        shotRun.dumpAt(kSeated, *folder / "seated.tbl");
        shotRun.screenshots = {kMidFlight};
        shotRun.screenshotDir = folder->path();
        status = testing::runProgram(shotRun);
        pulled = readDump(*folder / "pulled.tbl");
        launched = readDump(*folder / "launched.tbl");
        flying = readDump(*folder / "flying.tbl");
        seated = readDump(*folder / "seated.tbl");
        log = test::readText(*folder / "shot.log");
    }
    static void TearDownTestSuite() { folder.reset(); }

    void SetUp() override { ASSERT_EQ(status, 0) << "see " << folder->path(); }

    static inline std::unique_ptr<test::TempFolder> folder;
    static inline int status = -1;
    static inline DataValue probe, pulled, launched, flying, seated;
    static inline Point pullEnd;
    static inline std::string log;
};

TEST_F(FirstShot, TheBirdLeavesWithTheVelocityOfItsPull) {
    ASSERT_EQ(probe["play"]["currentBirdName"].stringOr(""), "RedBird_1");
    ASSERT_TRUE(probe["play"]["birdReady"].boolOr(false));
    EXPECT_NEAR(probe["play"]["view"]["worldScale"].numberOr(0), 0.409257, 1e-3) << "the slingshot view";

    // Pulled past the band's length: it stops at 5.4 and launches at full power.
    EXPECT_NEAR(pulled["play"]["rubberBandLength"].numberOr(0), 5.4, 1e-6);
    const DataValue& seat = pulled["play"]["seat"];
    const Point pointer = toPhysics(pulled, pullEnd);
    const double ux = seat["x"].numberOr(0) - pointer.x;
    const double uy = seat["y"].numberOr(0) - pointer.y;
    const double d = std::hypot(ux, uy);
    const double mass = pulled["world"]["RedBird_1"]["mass"].numberOr(0);
    ASSERT_GT(mass, 0);

    std::smatch m;
    ASSERT_TRUE(std::regex_search(
        log, m, std::regex(R"(launch RedBird_1: power ([-0-9.]+), impulse ([-0-9.]+), ([-0-9.]+))")))
        << log;
    EXPECT_NEAR(std::stod(m[1]), 1, 1e-4);
    EXPECT_NEAR(std::stod(m[2]), 46.25 * mass * ux / d, 0.05);
    EXPECT_NEAR(std::stod(m[3]), 46.25 * mass * uy / d, 0.05);

    // One physics step after the launch: the impulse over the mass, give or take a step of
    // gravity.
    const DataValue& bird = launched["world"]["RedBird_1"];
    EXPECT_NEAR(bird["xVel"].numberOr(0), 46.25 * ux / d, 0.3);
    EXPECT_NEAR(bird["yVel"].numberOr(0), 46.25 * uy / d, 0.5);
    EXPECT_EQ(bird["sprite"].stringOr(""), "BIRD_RED_FLYING");
    EXPECT_EQ(launched["play"]["birdsShot"].numberOr(0), 1);
    EXPECT_EQ(launched["play"]["cameraTargetObject"].stringOr(""), "RedBird_1");
    EXPECT_EQ(launched["settings"]["birdsShooted"].numberOr(0), 1);
}

TEST_F(FirstShot, TheBirdFliesWithItsTrailAndBirdTwoTakesTheSeat) {
    const DataValue& bird = flying["world"]["RedBird_1"];
    EXPECT_GT(bird["x"].numberOr(0), launched["world"]["RedBird_1"]["x"].numberOr(0) + 5);
    EXPECT_LT(bird["y"].numberOr(0), -2) << "above the ground";
    EXPECT_GE(flying["play"]["trailPoints"].numberOr(0), 5);
    EXPECT_EQ(flying["play"]["flyingBird"].stringOr(""), "RedBird_1");
    EXPECT_TRUE(std::filesystem::exists(*folder / ("frame_" + std::to_string(kMidFlight) + ".png")));

    EXPECT_EQ(seated["play"]["currentBirdName"].stringOr(""), "RedBird_2");
    EXPECT_TRUE(seated["play"]["birdReady"].boolOr(false));
    EXPECT_EQ(seated["play"]["currentBirdIndex"].numberOr(0), 2);
    const DataValue& second = seated["world"]["RedBird_2"];
    EXPECT_NEAR(second["x"].numberOr(0), seated["play"]["seat"]["x"].numberOr(0) - 0.1, 1e-6);
    EXPECT_NEAR(second["y"].numberOr(0), seated["play"]["seat"]["y"].numberOr(0) - 0.1, 1e-6);
}

// The birds on the ground hop at random; the shot flies the same, frame by frame, whatever they
// do.
TEST_F(FirstShot, TheSameShotFliesTheSameWhateverTheSeed) {
    constexpr int kLast = kSeated;
    std::vector<std::vector<std::string>> flights;
    for (unsigned seed : {1u, 3u, 6u, 8u}) {
        SCOPED_TRACE(seed);
        const std::string dumps = "seed" + std::to_string(seed);
        std::filesystem::create_directories(*folder / dumps);
        testing::ProgramRun run = levelRun(dumps + ".log");
        run.seed = seed;
        run.frames = kLast + 1;
        run.input = *folder / "shot.txt";
        for (int frame = kRelease - 1; frame <= kLast; ++frame) {
            run.dumpAt(frame, *folder / (dumps + "/" + std::to_string(frame) + ".tbl"));
        }
        ASSERT_EQ(testing::runProgram(run), 0) << test::readText(*folder / (dumps + ".log"));
        std::vector<std::string> flight;
        for (int frame = kRelease - 1; frame <= kLast; ++frame) {
            const DataValue dump = readDump(*folder / (dumps + "/" + std::to_string(frame) + ".tbl"));
            const DataValue& bird = dump["world"]["RedBird_1"];
            std::ostringstream line;
            line.precision(17);
            line << frame;
            for (const char* field : {"x", "y", "angle", "xVel", "yVel", "strength"}) {
                line << " " << bird[field].numberOr(-1e9);
            }
            line << " " << dump["play"]["score"].numberOr(-1);
            flight.push_back(line.str());
        }
        flights.push_back(std::move(flight));
    }
    for (std::size_t run = 1; run < flights.size(); ++run) {
        ASSERT_EQ(flights[run].size(), flights[0].size());
        for (std::size_t i = 0; i < flights[0].size(); ++i) {
            ASSERT_EQ(flights[run][i], flights[0][i]) << "run " << run;
        }
    }
}

} // namespace
} // namespace nf
