// The six golden-egg bonus screens played through the real program, headless, by input scripts
// from a fresh user folder: the strip's golden-egg page, its nest, the bonus page and one egg;
// each screen's gesture wins its slot's star (saved in both files), sends its analytics events and
// sounds its own clips with the star's once. Also the sound button's fade on a sound screen and
// key C in a player's run. The scripts are the reference screens' (tests/fixtures/screens).
#include "support/program_run.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace nf {
namespace {

const std::string kScreens = std::string(NF_TEST_FIXTURES) + "/screens/";

struct BonusRun {
    const char* screen;
    const char* script;
    const char* slot;
    const char* content;
    // The sequencer sends no start event.
    bool startEvent;
    // Clips of the screen that must have sounded.
    std::vector<std::string> clips;
    // A frame by which the star is won.
    int wonBy;
    const char* mode;
};

const BonusRun kRuns[] = {
    {"SkyWarden", "bonus_sky_warden.txt", "Level5", "LevelGE_14", true, {}, 900, "updatePictureLevel"},
    {"Pig", "bonus_piggy.txt", "Level6", "LevelGE_15", true, {}, 1000, "updatePictureLevel"},
    {"SoundBoard",
     "bonus_soundboard.txt",
     "Level4",
     "SOUNDBOARD1",
     true,
     {"slingshot_stretched", "bird_01_flying", "piglette_destroyed"},
     900,
     "updateSoundboard"},
    {"Radio",
     "bonus_radio.txt",
     "Level7",
     "RADIO",
     true,
     {"button_radio", "funky_theme"},
     900,
     "updateSoundboard"},
    {"Keyboard",
     "bonus_keyboard.txt",
     "Level12",
     "KEYBOARD",
     true,
     {"noteC", "noteE", "noteG", "notedis", "noteF"},
     1150,
     "updateSoundboard"},
    {"Sequencer",
     "bonus_sequencer.txt",
     "Level17",
     "SEQUENCER",
     false,
     {"big_brother_special_1", "pig_hi-hat_2", "pig_snare_2", "pig_bd"},
     1100,
     "updateSoundboard"},
};

void PrintTo(const BonusRun& run, std::ostream* out) {
    *out << run.screen;
}

struct BonusScreensEndToEnd : ::testing::TestWithParam<BonusRun> {
    test::TempFolder folder;
    // A fresh user folder for each run: the strip remembers its page.
    int runs = 0;
    std::string userDir;

    // The strip opened and turned to its golden-egg page, the nest, then the screen's own part.
    DataValue run(const std::string& screenPart, int frames, int dumpAt, bool developer = false) {
        userDir = folder / ("user" + std::to_string(++runs));
        testing::ProgramRun run;
        run.seed = 5;
        run.userDir = userDir;
        run.input = folder / "script.txt";
        test::writeText(run.input, test::readText(kScreens + "strip_page_4.txt") +
                                       test::readText(kScreens + "bonus_page.txt") + screenPart);
        run.frames = frames;
        run.dumpAt(dumpAt, folder / "dump.tbl");
        run.log = folder / "log.txt";
        run.developer = developer;
        EXPECT_EQ(testing::runProgram(run), 0) << test::readText(run.log);
        return testing::readDump(folder / "dump.tbl");
    }
    std::vector<std::string> analytics() {
        std::vector<std::string> lines;
        std::istringstream in(test::readText(userDir + "/analytics.log"));
        for (std::string line; std::getline(in, line);) {
            if (line.rfind("Golden egg", 0) == 0) {
                lines.push_back(line);
            }
        }
        return lines;
    }
};

int soundsNamed(const DataValue& dump, const std::string& id) {
    int n = 0;
    const DataValue& sounds = dump["sounds"];
    for (std::size_t i = 1; i <= sounds.listSize(); ++i) {
        n += sounds.at(i)["id"].stringOr("") == id ? 1 : 0;
    }
    return n;
}

TEST_P(BonusScreensEndToEnd, TheGestureWinsTheSlotsStarSavedInBothFiles) {
    const BonusRun& b = GetParam();
    const DataValue dump = run(test::readText(kScreens + b.script), b.wonBy + 10, b.wonBy);
    EXPECT_EQ(dump["frame"]["currentGameMode"].stringOr(""), b.mode);
    const DataValue settings = testing::readDump(userDir + "/settings.tbl")["settings"];
    EXPECT_EQ(settings["openGoldenEggLevels"][b.slot], DataValue(2));
    const DataValue scores = testing::readDump(userDir + "/highscores.tbl")["highscores"];
    EXPECT_EQ(scores[b.content]["completed"], DataValue(true));

    std::vector<std::string> events;
    if (b.startEvent) {
        events.push_back(std::string("Golden egg level started | Level=") + b.content);
    }
    events.push_back(std::string("Golden egg level completed | Level=") + b.content);
    EXPECT_EQ(analytics(), events);

    for (const std::string& clip : b.clips) {
        EXPECT_GT(soundsNamed(dump, clip), 0) << clip;
    }
    EXPECT_EQ(soundsNamed(dump, "star_collect"), 1);
}

std::string runName(const ::testing::TestParamInfo<BonusRun>& info) {
    return info.param.screen;
}

INSTANTIATE_TEST_SUITE_P(, BonusScreensEndToEnd, ::testing::ValuesIn(kRuns), runName);

struct BonusScreenEndToEnd : BonusScreensEndToEnd {};

TEST_F(BonusScreenEndToEnd, TheSoundButtonFadesEveryTrackOutAndStopsTheOutput) {
    // On the bird keys, with the first note sounding, the sound button in the top-left corner.
    const std::string keys = "720 down 240 221\n722 up\n810 down 40 213\n812 up\n820 down 10 10\n822 up\n";
    std::vector<std::vector<double>> volumes;
    bool runningAtEnd = true;
    for (int frame : {819, 830, 845, 870}) {
        const DataValue dump = run(keys, frame + 1, frame);
        std::vector<double> tracks;
        for (std::size_t t = 1; t <= dump["trackVolumes"].listSize(); ++t) {
            tracks.push_back(dump["trackVolumes"].at(t).numberOr(-1));
        }
        ASSERT_EQ(tracks.size(), 8u);
        volumes.push_back(tracks);
        runningAtEnd = dump["audioRunning"] == DataValue(true);
    }
    for (int track : {0, 4, 7}) {
        SCOPED_TRACE(track);
        EXPECT_DOUBLE_EQ(volumes[0][static_cast<std::size_t>(track)], 1);
        EXPECT_LT(volumes[1][static_cast<std::size_t>(track)], 1);
        EXPECT_LT(volumes[2][static_cast<std::size_t>(track)], volumes[1][static_cast<std::size_t>(track)]);
        EXPECT_LT(volumes[3][static_cast<std::size_t>(track)], 0.01);
    }
    EXPECT_FALSE(runningAtEnd) << "the fade ends with the output stopped";
    EXPECT_EQ(testing::readDump(userDir + "/settings.tbl")["settings"]["audioEnabled"], DataValue(false));
}

TEST_F(BonusScreenEndToEnd, KeyCTunesTheRadioToItsHiddenStationOnlyInATesterRun) {
    // The radio's egg, then C instead of the two presets.
    const std::string keyC = "720 down 120 221\n722 up\n810 key C\n812 keyup C\n";
    for (bool developer : {false, true}) {
        SCOPED_TRACE(developer ? "tester run" : "player's run");
        const DataValue dump = run(keyC, 900, 890, developer);
        EXPECT_EQ(soundsNamed(dump, "funky_theme"), developer ? 1 : 0);
        EXPECT_EQ(dump["settings"]["openGoldenEggLevels"]["Level7"], DataValue(developer ? 2 : 1));
    }
}

} // namespace
} // namespace nf
