// The first shot of level 1-1 as a player makes it, by the real program headless: the camera
// has come to the slingshot, the seated bird is pulled back with the mouse and let go. From the
// program's dumps and log: the bird leaves with the velocity its pull gives, the camera follows
// it, its trail grows, and a second after the launch bird 2 hops into the seat.
#include "base/data_file.h"
#include "platform/temp_folder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <sstream>
#include <string>

namespace nf {
namespace {

// Met before, so no tutorial picture holds play.
constexpr const char* kSettings = R"(settings = {
    tutorials = {
        BIRD_RED = { sprite = "TUTORIAL_1", },
    },
}
)";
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

DataValue readDump(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    Result<DataValue> read = readDataFile(text.str(), path);
    if (!read) {
        ADD_FAILURE() << read.error;
        return DataValue::table();
    }
    return std::move(*read.value);
}

std::string readText(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

struct Point {
    double x = 0, y = 0;
};

// A physics point on the screen of a dumped view.
Point toScreen(const DataValue& dump, double x, double y) {
    const DataValue& view = dump["play"]["view"];
    const double scale = view["worldScale"].numberOr(1);
    return {(x * 20 - view["left"].numberOr(0)) * scale, (y * 20 - view["top"].numberOr(0)) * scale};
}

Point toPhysics(const DataValue& dump, Point screen) {
    const DataValue& view = dump["play"]["view"];
    const double scale = view["worldScale"].numberOr(1);
    return {(screen.x / scale + view["left"].numberOr(0)) / 20,
            (screen.y / scale + view["top"].numberOr(0)) / 20};
}

class FirstShot : public ::testing::Test {
protected:
    static int run(const std::string& extra, const std::string& log) {
        const std::string command = std::string(NF_NIGHTFLING_EXE) +
                                    " --headless --level levels/pack12/LevelP5_515 --seed 1 --user-dir " +
                                    (*folder / "user") + " " + extra + " > " + (*folder / log) + " 2>&1";
        return std::system(command.c_str());
    }

    static void SetUpTestSuite() {
        folder = std::make_unique<test::TempFolder>();
        std::filesystem::create_directories(*folder / "user");
        std::ofstream(*folder / "user/settings.tbl") << kSettings;
        // First where the seated bird shows on the screen, then the shot itself.
        status = run("--frames " + std::to_string(kProbe + 1) + " --dump-at " + std::to_string(kProbe) + " " +
                         (*folder / "probe.tbl"),
                     "probe.txt");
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
        status =
            run("--frames " + std::to_string(kSeated + 1) + " --input " + (*folder / "shot.txt") +
                    " --dump-at " + std::to_string(kRelease - 1) + " " + (*folder / "pulled.tbl") +
                    " --dump-at " + std::to_string(kRelease + 1) + " " + (*folder / "launched.tbl") +
                    " --dump-at " + std::to_string(kMidFlight) + " " + (*folder / "flying.tbl") +
                    " --dump-at " + std::to_string(kSeated) + " " + (*folder / "seated.tbl") +
                    " --screenshot-at " + std::to_string(kMidFlight) + " --screenshot-dir " + folder->path(),
                "shot.log");
        pulled = readDump(*folder / "pulled.tbl");
        launched = readDump(*folder / "launched.tbl");
        flying = readDump(*folder / "flying.tbl");
        seated = readDump(*folder / "seated.tbl");
        log = readText(*folder / "shot.log");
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

} // namespace
} // namespace nf
