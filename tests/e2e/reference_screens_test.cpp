// The screens a player meets, as the real program draws them headless on the reference screen,
// against their reference pictures (tests/fixtures/screens/screens.tbl lists them): the level
// views of three themes at the slingshot, the structure and fully zoomed out, the won panel with a
// six-digit new highscore, the SkyWarden result, a golden-egg win, the strip's first and
// golden-egg pages and the game service's achievements after 1-1. `make reference-screens`
// writes the pictures anew; a screen fails when more than 0.5 % of its pixels are off by more
// than 16 in a channel.
#include "base/data_file.h"
#include "platform/temp_folder.h"
#include "support/reference_picture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace nf {
namespace {

const std::string kScreens = std::string(NF_TEST_FIXTURES) + "/screens";

struct Screen {
    std::string name;
    std::string level;
    std::string user;
    std::vector<std::string> scripts;
    int frame = 0;
};

// Names the screen in test names and messages.
void PrintTo(const Screen& screen, std::ostream* out) {
    *out << screen.name;
}

std::string fileText(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<Screen> screens() {
    const std::string path = kScreens + "/screens.tbl";
    Result<DataValue> read = readDataFile(fileText(path), path);
    std::vector<Screen> list;
    if (!read) {
        ADD_FAILURE() << read.error;
        return list;
    }
    const DataValue& all = (*read.value)["screens"];
    for (std::size_t i = 1; i <= all.listSize(); ++i) {
        const DataValue& entry = all.at(i);
        Screen s;
        s.name = entry["name"].stringOr("");
        s.level = entry["level"].stringOr("");
        s.user = entry["user"].stringOr("");
        s.frame = static_cast<int>(entry["frame"].numberOr(0));
        for (std::size_t k = 1; k <= entry["scripts"].listSize(); ++k) {
            s.scripts.push_back(entry["scripts"].at(k).stringOr(""));
        }
        list.push_back(std::move(s));
    }
    return list;
}

class ReferenceScreens : public ::testing::TestWithParam<Screen> {};

TEST_P(ReferenceScreens, LooksAsItsPicture) {
    namespace fs = std::filesystem;
    const Screen& screen = GetParam();
    test::TempFolder folder;
    const std::string user = folder / "user";
    fs::create_directories(user);
    if (screen.user.empty()) {
        fs::copy_file(std::string(NF_TEST_FIXTURES) + "/wins/settings.tbl", user + "/settings.tbl");
    } else {
        for (const auto& file : fs::directory_iterator(kScreens + "/" + screen.user)) {
            fs::copy_file(file.path(), user + "/" + file.path().filename().string());
        }
    }
    std::string script;
    for (const std::string& part : screen.scripts) {
        script += fileText(kScreens + "/" + part) + "\n";
    }
    test::writeText(folder / "script.txt", script);
    std::string command = std::string(NF_NIGHTFLING_EXE) + " --headless --seed 1 --user-dir " + user +
                          " --input " + (folder / "script.txt") + " --frames " +
                          std::to_string(screen.frame + 1) + " --screenshot-at " +
                          std::to_string(screen.frame) + " --screenshot-dir " + folder.path();
    if (!screen.level.empty()) {
        command += " --level " + screen.level;
    }
    command += " > " + (folder / "log.txt") + " 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << test::readText(folder / "log.txt");
    test::expectLooksLikeReference(folder / ("frame_" + std::to_string(screen.frame) + ".png"),
                                   kScreens + "/" + screen.name + ".png");
}

std::string screenName(const ::testing::TestParamInfo<Screen>& info) {
    return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(, ReferenceScreens, ::testing::ValuesIn(screens()), screenName);

} // namespace
} // namespace nf
