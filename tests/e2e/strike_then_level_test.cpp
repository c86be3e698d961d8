// A SkyWarden strike changes how far its body may move in one step; the level loaded after it
// must play as in a fresh session, body for body, as no strike had happened.
#include "support/program_run.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace nf {
namespace {

const std::string kLevel = "levels/pack12/LevelP5_515";
// Frames after the load at which the two runs are compared: the structure settling, then resting.
const std::vector<int> kAfterLoad{60, 61, 90, 240};

// The frames at which play started, in the order of the trace's lines.
std::vector<int> playStarts(const std::string& trace) {
    std::vector<int> starts;
    std::ifstream in(trace);
    std::string line, previous;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        int frame = 0;
        std::string mode;
        words >> frame >> mode;
        if (mode == "updateGame" && previous != "updateGame") {
            starts.push_back(frame);
        }
        previous = mode;
    }
    return starts;
}

// Every body that is no bird (the birds on the ground hop at random, and the strike's bait takes
// a bird's place in the queue): place and angle.
std::vector<std::string> structure(const DataValue& dump) {
    std::vector<std::string> bodies;
    for (const auto& [name, body] : dump["world"].asTable()->named()) {
        const std::string definition = body["definition"].stringOr("");
        if (definition.find("Bird") != std::string::npos || definition.find("Bait") != std::string::npos) {
            continue;
        }
        std::ostringstream line;
        line.precision(17);
        line << name << " " << body["x"].numberOr(-1e9) << " " << body["y"].numberOr(-1e9) << " "
             << body["angle"].numberOr(-1e9);
        bodies.push_back(line.str());
    }
    return bodies;
}

struct Session {
    std::string name;
    std::string input;
    // The last start of play is compared, or the first.
    bool last = false;
};

TEST(StrikeThenLevel, TheNextLoadPlaysLikeAFreshSession) {
    test::TempFolder folder;
    // 1-1: the bait called from the pause panel and shot, then the won panel's next button (which
    // loads 1-1 again for a level started by name).
    std::string strike = test::readText(std::string(NF_TEST_FIXTURES) + "/screens/warden_strike.txt");
    strike += "2100 down 342 245\n2102 up\n";
    test::writeText(folder / "strike.txt", strike);
    const std::vector<Session> sessions{{"fresh", "", false},
                                        {"after the strike", folder / "strike.txt", true}};
    std::vector<std::vector<std::vector<std::string>>> seen;
    for (const Session& session : sessions) {
        SCOPED_TRACE(session.name);
        const std::string user = folder / (session.input.empty() ? "fresh" : "strike");
        testing::writeUserSettings(user,
                                   test::readText(std::string(NF_TEST_FIXTURES) + "/wins/settings.tbl"));
        testing::ProgramRun run;
        run.level = kLevel;
        run.input = session.input;
        run.userDir = user;
        run.log = user + ".log";
        run.trace = user + ".trace";
        run.frames = 2600;
        ASSERT_EQ(testing::runProgram(run), 0) << test::readText(run.log);
        const std::vector<int> starts = playStarts(run.trace);
        ASSERT_FALSE(starts.empty()) << test::readText(run.trace);
        const int start = session.last ? starts.back() : starts.front();

        // Again, with dumps at the frames now known.
        std::filesystem::remove_all(user);
        testing::writeUserSettings(user,
                                   test::readText(std::string(NF_TEST_FIXTURES) + "/wins/settings.tbl"));
        run.frames = start + kAfterLoad.back() + 1;
        run.trace.clear();
        for (int after : kAfterLoad) {
            run.dumpAt(start + after, user + "." + std::to_string(after) + ".tbl");
        }
        ASSERT_EQ(testing::runProgram(run), 0) << test::readText(run.log);
        std::vector<std::vector<std::string>> dumps;
        for (int after : kAfterLoad) {
            dumps.push_back(structure(testing::readDump(user + "." + std::to_string(after) + ".tbl")));
        }
        seen.push_back(std::move(dumps));
    }
    for (std::size_t i = 0; i < kAfterLoad.size(); ++i) {
        SCOPED_TRACE(std::to_string(kAfterLoad[i]) + " frames after the load");
        ASSERT_FALSE(seen[0][i].empty());
        EXPECT_EQ(seen[1][i], seen[0][i]);
    }
}

} // namespace
} // namespace nf
