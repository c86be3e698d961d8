// Each bird's specialty and the SkyWarden strike as a player sets them off, by the real program
// headless on level 1-1 with its birds made of one kind: the seated bird is pulled and let go,
// a click in flight fires the specialty, and the program's dumps show what it did. The waiting
// birds stand further back than in the shipped level, out of the way of the pull.
#include "support/program_run.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace nf {
namespace {

// Every kind met before, so that no tutorial picture holds play.
const std::string kSettings = testing::settingsRecord(
    {"BIRD_RED", "BIRD_BLUE", "BIRD_YELLOW", "BIRD_GREY", "BIRD_GREEN", "BIRD_BOOMERANG", "BAIT_SARDINE"});
constexpr const char* kLevel = "levels/pack12/LevelP5_515";
// The camera has come to the slingshot by then.
constexpr int kProbe = 410;
constexpr int kPress = 420;
// The pull ends back and a little below the seat (physics units): a lob at the structure, which
// it reaches some 80 frames after the release.
constexpr double kPullX = -3.0;
constexpr double kPullY = 1.4;
constexpr int kRelease = kPress + 12;
// A click in flight, away from the pause button.
constexpr double kClickX = 300;
constexpr double kClickY = 160;
// The click in the level's frames, for the bird that flies first.
constexpr const char* kBird = "RedBird_1";
constexpr double kFullLaunch = 46.25;

using testing::readDump;
using Point = Vec2;
constexpr auto toScreen = testing::dumpToScreen;

const DataValue& object(const DataValue& dump, const std::string& name) {
    return dump["world"][name];
}
bool exists(const DataValue& dump, const std::string& name) {
    return dump["world"][name].isTable();
}
double number(const DataValue& value, const char* key) {
    return value[key].numberOr(NAN);
}
double speedOf(const DataValue& body) {
    return std::hypot(number(body, "xVel"), number(body, "yVel"));
}

// Level 1-1 with every bird of one kind, in a data folder of its own.
class HeadlessLevel {
public:
    explicit HeadlessLevel(const std::string& birdKind) {
        const std::filesystem::path root = folder_.path();
        std::filesystem::create_directories(root / "data/levels/pack12");
        std::filesystem::create_directories(root / "user");
        std::filesystem::create_directory_symlink(std::filesystem::path(NF_SOURCE_DATA_DIR) / "scripts",
                                                  root / "data/scripts");
        std::string level = test::readText(std::string(NF_SOURCE_DATA_DIR) + "/" + kLevel + ".tbl");
        level = std::regex_replace(level, std::regex(R"(definition = "RedBird")"),
                                   "definition = \"" + birdKind + "\"");
        for (auto [name, x] : {std::pair{"RedBird_2", "-8"}, {"RedBird_3", "-9.6"}, {"RedBird_5", "-11.2"}}) {
            level = std::regex_replace(level,
                                       std::regex("(name = \"" + std::string(name) +
                                                  R"(",\s*definition = "[^"]*",\s*x = )[-0-9.]+)"),
                                       "$1" + std::string(x));
        }
        std::ofstream(root / "data" / (std::string(kLevel) + ".tbl")) << level;
        testing::writeUserSettings(root / "user", kSettings);
    }

    // A tester run (--developer): key C completes the level.
    bool tester = false;

    // Runs the program to `frames` with the script; the dumps of the frames asked for are kept.
    bool run(const std::string& script, int frames, const std::vector<int>& dumpFrames) {
        const std::filesystem::path root = folder_.path();
        std::ofstream(root / "input.txt") << script;
        testing::ProgramRun run;
        run.dataDir = root / "data";
        run.level = kLevel;
        run.userDir = root / "user";
        run.input = root / "input.txt";
        run.frames = frames + 1;
        for (int frame : dumpFrames) {
            run.dumpAt(frame, dumpPath(frame));
        }
        run.log = root / "log.txt";
        run.developer = tester;
        if (testing::runProgram(run) != 0) {
            ADD_FAILURE() << "the program failed; see " << run.log;
            return false;
        }
        dumps_.clear();
        for (int frame : dumpFrames) {
            dumps_[frame] = readDump(dumpPath(frame));
        }
        return true;
    }

    // The press on the seated bird, the pull and the release, from where a first run shows them.
    std::string shot(int press = kPress, const std::string& before = "") {
        const int probe = press - (kPress - kProbe);
        if (!run(before, probe, {probe})) {
            return "";
        }
        const DataValue& seen = dumps_.begin()->second;
        const std::string seated = seen["play"]["currentBirdName"].stringOr("");
        EXPECT_FALSE(seated.empty()) << "no bird in the seat";
        const DataValue& bird = object(seen, seated);
        const Point from = toScreen(seen, number(bird, "x"), number(bird, "y"));
        const DataValue& seat = seen["play"]["seat"];
        const Point to = toScreen(seen, number(seat, "x") + kPullX, number(seat, "y") + kPullY);
        std::ostringstream script;
        script << before << press << " down " << from.x << " " << from.y << "\n";
        for (int step = 1; step <= 4; ++step) {
            script << press + 2 * step << " move " << from.x + (to.x - from.x) * step / 4 << " "
                   << from.y + (to.y - from.y) * step / 4 << "\n";
        }
        script << press + 12 << " up\n";
        return script.str();
    }

    static std::string click(int frame) {
        return std::to_string(frame) + " down " + std::to_string(kClickX) + " " + std::to_string(kClickY) +
               "\n" + std::to_string(frame + 2) + " up\n";
    }

    const DataValue& at(int frame) { return dumps_.at(frame); }
    std::filesystem::path path() const { return folder_.path(); }

private:
    std::filesystem::path dumpPath(int frame) const {
        return std::filesystem::path(folder_.path()) / ("dump" + std::to_string(frame) + ".tbl");
    }

    test::TempFolder folder_;
    std::map<int, DataValue> dumps_;
};

std::vector<int> framesFrom(int first, int last, int step = 1) {
    std::vector<int> frames;
    for (int f = first; f <= last; f += step) {
        frames.push_back(f);
    }
    return frames;
}

// Strength left in the level's blocks and pigs.
double structureStrength(const DataValue& dump) {
    double sum = 0;
    for (const auto& [name, body] : dump["world"].asTable()->named()) {
        if (name != "ground" && name.rfind("RedBird", 0) != 0) {
            sum += std::max(0.0, number(body, "strength"));
        }
    }
    return sum;
}

TEST(HeadlessSpecialty, TheBlueBirdSplitsIntoThreeThatFanOut) {
    HeadlessLevel t("SmallBlueBird");
    const int click = 480;
    ASSERT_TRUE(t.run(t.shot() + HeadlessLevel::click(click), click + 30, {click - 1, click, click + 30}));
    ASSERT_TRUE(exists(t.at(click - 1), kBird));
    EXPECT_GT(number(object(t.at(click - 1), kBird), "xVel"), 5) << "in flight before the click";

    const DataValue& split = t.at(click);
    EXPECT_FALSE(exists(split, kBird));
    for (const char* part : {"RedBird_1a", "RedBird_1b", "RedBird_1c"}) {
        ASSERT_TRUE(exists(split, part)) << part;
        EXPECT_EQ(object(split, part)["definition"].stringOr(""), "SmallBlueBird");
    }
    EXPECT_EQ(split["play"]["flyingBird"].stringOr(""), "RedBird_1c");
    EXPECT_EQ(split["play"]["cameraTargetObject"].stringOr(""), "RedBird_1c");
    // One unit apart square to the flight, drifting further apart at 7 units a second.
    auto spread = [&](const DataValue& dump) {
        return number(object(dump, "RedBird_1a"), "y") - number(object(dump, "RedBird_1c"), "y");
    };
    EXPECT_NEAR(spread(split), 2, 0.5);
    EXPECT_NEAR(spread(t.at(click + 30)), 2 + 14 * 0.5, 1.5);
    EXPECT_GT(number(object(t.at(click + 30), "RedBird_1a"), "y"),
              number(object(t.at(click + 30), "RedBird_1b"), "y"));
}

TEST(HeadlessSpecialty, TheYellowBirdSpeedsUpAlongItsFlight) {
    HeadlessLevel t("YellowBird");
    const int click = 480;
    ASSERT_TRUE(t.run(t.shot() + HeadlessLevel::click(click), click + 1, {click - 1, click + 1}));
    const DataValue& before = object(t.at(click - 1), kBird);
    const DataValue& after = object(t.at(click + 1), kBird);
    ASSERT_TRUE(before.isTable() && after.isTable());
    EXPECT_NEAR(speedOf(after) - speedOf(before), kFullLaunch, 3);
    const double turn = std::atan2(number(after, "yVel"), number(after, "xVel")) -
                        std::atan2(number(before, "yVel"), number(before, "xVel"));
    EXPECT_LT(std::abs(turn), 0.05) << "along the direction of flight";
    EXPECT_EQ(after["sprite"].stringOr(""), "BIRD_YELLOW_SPECIAL");
}

TEST(HeadlessSpecialty, TheBlackBirdExplodesAtTheClickAndDamagesTheStructure) {
    HeadlessLevel t("BlackBird");
    const int click = 508;
    ASSERT_TRUE(t.run(t.shot() + HeadlessLevel::click(click), click, {click - 1, click}));
    ASSERT_TRUE(exists(t.at(click - 1), kBird));
    EXPECT_FALSE(exists(t.at(click), kBird));
    EXPECT_LT(structureStrength(t.at(click)), structureStrength(t.at(click - 1)) - 50);
}

TEST(HeadlessSpecialty, TheBlackBirdLeftAloneExplodesOneAndAHalfSecondsAfterItsFirstContact) {
    HeadlessLevel t("BlackBird");
    const std::vector<int> frames = framesFrom(480, 700);
    ASSERT_TRUE(t.run(t.shot(), 700, frames));
    int lit = -1, gone = -1;
    for (int frame : frames) {
        const DataValue& bird = object(t.at(frame), kBird);
        const std::string face = bird["sprite"].stringOr("");
        if (lit < 0 && (face == "BIRD_GREY_1" || face == "BIRD_GREY_2" || face == "BIRD_GREY_3")) {
            lit = frame;
        }
        if (lit >= 0 && !bird.isTable()) {
            gone = frame;
            break;
        }
    }
    ASSERT_GT(lit, 0) << "the fuse was never lit";
    ASSERT_GT(gone, 0) << "the bird never went";
    EXPECT_NEAR(gone - lit, 90, 2);
    EXPECT_LT(structureStrength(t.at(gone)), structureStrength(t.at(gone - 1)) - 50);
}

TEST(HeadlessSpecialty, TheGreenBirdDropsAnEggThatExplodesWhileTheBirdShootsUp) {
    HeadlessLevel t("BasicBird2");
    const int click = 480;
    const std::vector<int> frames = framesFrom(click - 1, click + 40);
    ASSERT_TRUE(t.run(t.shot() + HeadlessLevel::click(click), click + 40, frames));
    const DataValue& dropped = t.at(click);
    ASSERT_TRUE(exists(dropped, "RedBird_1a"));
    const DataValue& egg = object(dropped, "RedBird_1a");
    const DataValue& bird = object(dropped, kBird);
    EXPECT_EQ(egg["definition"].stringOr(""), "EggGranade");
    EXPECT_NEAR(number(egg, "y") - number(bird, "y"), 2 * 0.7, 0.3) << "one bird diameter below";
    EXPECT_GT(number(egg, "yVel"), 50);
    EXPECT_LT(number(object(t.at(click + 1), kBird), "yVel"),
              number(object(t.at(click - 1), kBird), "yVel") - 50)
        << "kicked upward";
    int exploded = -1;
    for (int frame : frames) {
        if (frame > click && !exists(t.at(frame), "RedBird_1a")) {
            exploded = frame;
            break;
        }
    }
    ASSERT_GT(exploded, 0) << "the egg never went off";
    const DataValue& climbing = object(t.at(exploded), kBird);
    ASSERT_TRUE(climbing.isTable());
    EXPECT_LT(number(climbing, "yVel"), 0) << "the bird still climbs as the egg goes off";
}

TEST(HeadlessSpecialty, TheBoomerangBirdTurnsBack) {
    HeadlessLevel t("BoomerangBird");
    const int click = 440;
    const std::vector<int> frames = framesFrom(click, click + 150, 5);
    ASSERT_TRUE(t.run(t.shot() + HeadlessLevel::click(click), click + 150, frames));
    EXPECT_EQ(object(t.at(click), kBird)["sprite"].stringOr(""), "BIRD_BOOMERANG_SPECIAL");
    double farthest = -1e9;
    double last = 0;
    bool flewBack = false;
    for (int frame : frames) {
        const DataValue& bird = object(t.at(frame), kBird);
        if (!bird.isTable()) {
            break;
        }
        last = number(bird, "x");
        farthest = std::max(farthest, last);
        flewBack = flewBack || number(bird, "xVel") < -5;
    }
    EXPECT_TRUE(flewBack);
    EXPECT_LT(last, farthest - 5) << "it came back from " << farthest;
    EXPECT_LT(farthest, 30) << "it turned before the structure";
}

// The pause panel's SkyWarden button, then the bait launched like a bird.
constexpr int kPause = 420;
constexpr double kPauseX = 15, kPauseY = 15;
// The feather button of the panel in its three-button layout, once the panel is in.
constexpr int kCallWarden = 500;
constexpr double kWardenButtonX = 118, kWardenButtonY = 292;
// The bait has hopped into the seat by then.
constexpr int kBaitPress = 590;

std::string callWarden() {
    std::ostringstream script;
    script << kPause << " down " << kPauseX << " " << kPauseY << "\n" << kPause + 2 << " up\n";
    script << kCallWarden << " down " << kWardenButtonX << " " << kWardenButtonY << "\n"
           << kCallWarden + 2 << " up\n";
    return script.str();
}

TEST(HeadlessSkyWarden, ClearsEveryPigScoresAPercentageAndSpendsTheEpisodesUseUntilANormalWin) {
    HeadlessLevel t("RedBird");
    const std::string script = t.shot(kBaitPress, callWarden());
    const int end = 1500;
    ASSERT_TRUE(t.run(script, end, {kBaitPress - 1, end}));
    const DataValue& seated = t.at(kBaitPress - 1);
    EXPECT_EQ(seated["play"]["currentBirdName"].stringOr(""), "BaitSardine_1");
    for (const char* bird : {"RedBird_1", "RedBird_2", "RedBird_3", "RedBird_5"}) {
        EXPECT_FALSE(exists(seated, bird)) << bird << " was to make way for the bait";
    }

    const DataValue& won = t.at(end);
    EXPECT_EQ(won["frame"]["currentGameMode"].stringOr(""), "updateMenu");
    EXPECT_EQ(won["frame"]["currentMenuPage"].stringOr(""), "levelComplete");
    for (const auto& [name, body] : won["world"].asTable()->named()) {
        EXPECT_EQ(body["definition"].stringOr("").find("Piglette"), std::string::npos) << name << " is left";
    }
    EXPECT_FALSE(exists(won, "SkyWarden_a")) << "the strike body left the level";
    const DataValue& entry = won["highscores"]["LevelP5_515"];
    EXPECT_EQ(entry["score"].numberOr(-1), 0) << "a strike never counts as the level's score";
    EXPECT_GT(entry["wardenScore"].numberOr(0), 0);
    EXPECT_LE(entry["wardenScore"].numberOr(0), 100);
    EXPECT_EQ(won["settings"]["wardensAvailable"]["packH"].numberOr(-1), 0);
    ASSERT_EQ(won["settings"]["wardensUsedIn"].listSize(), 1u);
    EXPECT_EQ(won["settings"]["wardensUsedIn"].at(1)["world"].numberOr(0), 12);
    EXPECT_EQ(won["settings"]["wardensUsedIn"].at(1)["level"].numberOr(0), 1);
    // The strike body arrives with its own sound (the arrival clips are silent in our catalogue).
    int arrivals = 0;
    for (std::size_t i = 1; i <= won["sounds"].listSize(); ++i) {
        arrivals += won["sounds"].at(i)["id"].stringOr("") == "big_brother_special_1";
    }
    EXPECT_EQ(arrivals, 1);

    // The same player wins the level without the strike (key C, in a tester run): the use comes back.
    t.tester = true;
    ASSERT_TRUE(t.run("300 key C\n301 keyup C\n", 700, {700}));
    const DataValue& normal = t.at(700);
    EXPECT_EQ(normal["frame"]["currentMenuPage"].stringOr(""), "levelComplete");
    EXPECT_EQ(normal["settings"]["wardensAvailable"]["packH"].numberOr(-1), 1);
    EXPECT_EQ(normal["settings"]["wardensUsedIn"].listSize(), 0u);
    EXPECT_GT(normal["highscores"]["LevelP5_515"]["score"].numberOr(0), 0);
}

} // namespace
} // namespace nf
