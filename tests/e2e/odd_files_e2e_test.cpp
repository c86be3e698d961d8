// The real program, headless, tried as a new player would with odd files: a folder, a named pipe,
// a device or a 2 GB file in place of the settings still gives a message and a game that plays and
// saves; an emptied object catalogue or level file refuses the level with the level-not-loaded
// message and records nothing; an input script that is no file stops the program with a message
// naming it.
#include "base/data_file.h"
#include "support/program_run.h"
#include "platform/odd_files.h"
#include "platform/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace nf {
namespace {

using test::TempFolder;

constexpr const char* kLevel = "levels/pack12/LevelP5_515";
constexpr const char* kLevelName = "LevelP5_515";
// A first player: the red bird's tutorial picture is up when the level starts; its OK, then the
// level-complete key.
// The message's OK, then 1-1 won by its recorded shots, as a player wins it.
std::string okThenWin() {
    return "400 down 363 253\n402 up\n" + test::readText(std::string(NF_TEST_FIXTURES) + "/wins/LevelP5_515.txt");
}
// Past the recorded win (frame 1559) and the panel's arrival.
constexpr int kFrames = 1900;
// Room for a sanitizer build on a busy machine; a pipe that blocks would never end.
constexpr double kSeconds = 240;

// A record of a save or dump file; nil when the file is missing or does not read.
DataValue readRecord(const std::string& path, const char* name) {
    Result<DataValue> read = readDataFile(test::readText(path), path);
    return read ? (*read.value)[name] : DataValue();
}

struct GameRun {
    TempFolder folder;
    std::string user = folder / "user";
    std::string log = folder / "log.txt";
    std::string dump = folder / "end.tbl";
    int status = -1;

    int play(std::vector<std::string> extra, int frames = kFrames) {
        std::filesystem::create_directories(user);
        test::writeText(folder / "script.txt", okThenWin());
        std::vector<std::string> args{"--headless",
                                      "--seed",
                                      "1",
                                      "--user-dir",
                                      user,
                                      "--input",
                                      folder / "script.txt",
                                      "--frames",
                                      std::to_string(frames),
                                      "--dump-at",
                                      std::to_string(frames - 1),
                                      dump};
        args.insert(args.end(), extra.begin(), extra.end());
        status = test::runProgram(test::nightfling(args), log, kSeconds);
        return status;
    }
    std::string logText() const { return test::readText(log); }
    DataValue end() const { return readRecord(dump, "frame"); }
};

TEST(OddFilesE2e, AnOddSettingsFileGivesAMessageAndAGameThatPlaysAndSaves) {
    for (const test::OddFile& odd : test::kOddFiles) {
        SCOPED_TRACE(odd.name);
        GameRun run;
        std::filesystem::create_directories(run.user);
        test::makeOddFile(run.user + "/settings.tbl", odd.kind);
        ASSERT_EQ(run.play({"--level", kLevel}), 0) << run.logText();
        EXPECT_NE(run.logText().find(run.user + "/settings.tbl " + odd.refusal), std::string::npos)
            << run.logText();
        EXPECT_EQ(run.end()["currentMenuPage"].stringOr(""), "levelComplete");
        const DataValue settings = readRecord(run.user + "/settings.tbl", "settings");
        const DataValue highscores = readRecord(run.user + "/highscores.tbl", "highscores");
        EXPECT_EQ(settings["lastOpenLevelLPH"], DataValue(2));
        EXPECT_EQ(highscores[kLevelName]["completed"], DataValue(true));
        EXPECT_EQ(test::namesStartingWith(run.user, "settings.tbl.bad-").size(), 1u);
    }
}

TEST(OddFilesE2e, AnEmptiedCatalogueOrLevelFileRefusesTheLevelAndRecordsNothing) {
    for (const char* emptied : {"scripts/blocks.tbl", "levels/pack12/LevelP5_515.tbl"}) {
        SCOPED_TRACE(emptied);
        GameRun run;
        const std::string data = run.folder / "data";
        std::filesystem::copy(NF_SOURCE_DATA_DIR, data, std::filesystem::copy_options::recursive);
        test::writeText(data + "/" + emptied, "");
        std::filesystem::create_directories(run.user);
        std::filesystem::copy_file(std::string(NF_TEST_FIXTURES) + "/wins/settings.tbl",
                                   run.user + "/settings.tbl");
        ASSERT_EQ(run.play({"--level", kLevel, "--data", data}, 400), 0) << run.logText();

        const DataValue end = run.end();
        EXPECT_EQ(end["currentGameMode"].stringOr(""), "updateMenu");
        EXPECT_EQ(end["currentMenuPage"].stringOr(""), "levelSelectionPagesPackH");
        EXPECT_EQ(end["popupPage"].stringOr(""), "levelLoadFailed");
        const std::string log = run.logText();
        EXPECT_EQ(log.find("not in the object catalogue"), std::string::npos) << log;
        EXPECT_TRUE(readRecord(run.user + "/highscores.tbl", "highscores")[kLevelName].isNil());
        EXPECT_EQ(readRecord(run.user + "/settings.tbl", "settings")["lastOpenLevelLPH"], DataValue(1));
        EXPECT_EQ(test::readText(run.user + "/analytics.log").find("Level complete"), std::string::npos);
    }
}

TEST(OddFilesE2e, AnInputScriptThatIsNoFileStopsTheProgramWithAMessageNamingIt) {
    for (const test::OddFile& odd : test::kOddFiles) {
        SCOPED_TRACE(odd.name);
        TempFolder folder;
        const std::string script = folder / "script.txt";
        test::makeOddFile(script, odd.kind);
        const std::string log = folder / "log.txt";
        const int status = test::runProgram(test::nightfling({"--headless", "--user-dir", folder / "user",
                                                              "--frames", "10", "--input", script}),
                                            log, kSeconds);
        EXPECT_EQ(status, 1);
        EXPECT_NE(test::readText(log).find(script + " " + odd.refusal), std::string::npos)
            << test::readText(log);
    }
}

} // namespace
} // namespace nf
