// Asset profiles by device and screen, group loads and releases, checked file names, fonts.
#include "frame/assets.h"

#include "frame/game.h"
#include "support/asset_fixtures.h"
#include "support/test_game.h"

#include <gtest/gtest.h>

namespace nf {
namespace {

using testing::fileList;

// The defaults describe a 480x320 screen with the game service, so {"iphone"} is a complete
// device. The tests fill it by position, so the order of the fields matters.
struct Device {
    std::string model;
    int width = 480;
    int height = 320;
    bool android1280x800 = false;
    bool gameCenter = true;
};

// A Game on a device of that model and screen, with the sample load list.
struct DeviceGame : testing::TestGame {
    explicit DeviceGame(const Device& device)
        : TestGame(dataOf(device), [&](Services&, testing::TestServices& f) {
              f.host.width = device.width;
              f.host.height = device.height;
          }) {
        // Set in the body because the config belongs to the Game, which exists once the base has
        // been built.
        game->config.android1280x800assets = device.android1280x800;
    }
    // Static because it supplies the base constructor's argument, before this object exists.
    static GameData dataOf(const Device& device) {
        GameData data;
        data.deviceModel = device.model;
        data.gameCenterSupported = device.gameCenter;
        data.assetLoadList = testing::sampleAssetLoadList();
        return data;
    }
};

TEST(AssetProfiles, ByDeviceModelScreenAndGroup) {
    struct Case {
        Device device;
        const char* group;
        const char* asset;
        const char* font;
    };
    // Images and fonts are chosen apart: a 400x320 "palm" has images of its own but the 480x320
    // fonts, and a small "android" takes MENU and INGAME from two profiles. The 1280x800 images
    // need both the flag and the screen, as the 1024x600 row with the flag shows. Names compare
    // exactly, including the capital X in the "ipad" images.
    const std::vector<Case> cases = {
        {{"iphone", 1920, 1080}, "INGAME", "480x320", "480x320"},
        {{"iphone4", 960, 640}, "MENU", "480x320", "480x320"},
        {{"ipad", 1024, 768}, "MENU", "1024X768", "1024x768"},
        {{"n900", 800, 480}, "INGAME", "864x480", "864x480"},
        {{"s60", 640, 360}, "INGAME", "640x360", "640x360"},
        {{"windows", 800, 600}, "INGAME", "", ""},
        {{"palm", 480, 320}, "INGAME", "480x320", "480x320"},
        {{"palm", 400, 320}, "INGAME", "400x320", "480x320"},
        {{"pc", 1280, 800}, "INGAME", "480x320", "480x320"},
        {{"android", 480, 320}, "MENU", "480x320_android_partial", "480x320"},
        {{"android", 480, 320}, "INGAME", "864x480", "480x320"},
        {{"android", 854, 480}, "MENU", "864x480", "864x480"},
        {{"android", 1280, 800, true}, "MENU", "1280x800", "864x480"},
        {{"android", 1280, 800, false}, "INGAME", "864x480", "864x480"},
        {{"android", 1024, 600, true}, "INGAME", "864x480", "864x480"},
    };
    for (const Case& c : cases) {
        DeviceGame d(c.device);
        // Names the row in a failure message, since the expectations are shared by all the cases.
        const std::string label = c.device.model + " " + std::to_string(c.device.width) + "x" +
                                  std::to_string(c.device.height) + " " + c.group;
        EXPECT_EQ(selectAssetProfile(*d.game, c.group), c.asset) << label;
        EXPECT_EQ(selectFontProfile(*d.game), c.font) << label;
    }
}

TEST(AssetGroups, AGroupIsReleasedFromTheProfileItWasLoadedFrom) {
    DeviceGame d({"android", 480, 320});
    // On this device MENU comes from the partial profile and OTHER from 864x480. Different files
    // in the two lists make a release from the wrong profile show up as a wrong path.
    d.game->data.assetLoadList["480x320_android_partial"].set("MENU", fileList({"BUTTONS_SHEET_1.dat"}));
    d.game->data.assetLoadList["864x480"].set("OTHER", fileList({"POPUPS_SHEET_1.dat"}));
    loadImages(*d.game, {"MENU", "OTHER"});
    releaseImages(*d.game, {"MENU", "OTHER"});
    const std::vector<std::string> paths = {"data/images/480x320_android_partial/BUTTONS_SHEET_1.dat",
                                            "data/images/864x480/POPUPS_SHEET_1.dat"};
    EXPECT_EQ(d.fakes->sprites.loads, paths);
    // The same list as for the loads, so the files and their order must agree; a mismatch would
    // leave a sheet loaded or release one that never was.
    EXPECT_EQ(d.fakes->sprites.releases, paths);
    // Releasing writes no log line.
    EXPECT_EQ(d.fakes->host.logLines,
              (std::vector<std::string>{"group: MENU, profileName: 480x320_android_partial",
                                        "group: OTHER, profileName: 864x480"}));
}

TEST(AssetGroups, AMissingProfileOrGroupLoadsNothingButIsLogged) {
    DeviceGame ipad({"ipad", 1024, 768});
    loadImages(*ipad.game, {"INGAME"});
    DeviceGame iphone({"iphone"});
    loadImages(*iphone.game, {"ACHIEVEMENTS"});
    loadCompoSprites(*iphone.game, {"ACHIEVEMENTS"});
    EXPECT_TRUE(ipad.fakes->sprites.loads.empty());
    EXPECT_TRUE(iphone.fakes->sprites.loads.empty());
    EXPECT_TRUE(iphone.fakes->sprites.compositeLoads.empty());
    EXPECT_EQ(ipad.fakes->host.logLines, std::vector<std::string>{"group: INGAME, profileName: 1024X768"});
    // Two calls but one line: the load of the composites adds none of its own.
    EXPECT_EQ(iphone.fakes->host.logLines,
              std::vector<std::string>{"group: ACHIEVEMENTS, profileName: 480x320"});
}

TEST(AssetGroups, FileNamesThatAreNoSingleComponentAreSkippedWithOneLine) {
    DeviceGame d({"iphone"});
    // One usable name among four bad ones: two with a path in them, a bare "..", and an empty
    // string. The good one stands in the middle to show that a bad entry does not end the loop.
    d.game->data.assetLoadList["480x320"].set(
        "OTHER", fileList({"../../secret.dat", "POPUPS_SHEET_1.dat", "sub/SHEET.dat", "..", ""}));
    loadImages(*d.game, {"OTHER"});
    releaseImages(*d.game, {"OTHER"});
    EXPECT_EQ(d.fakes->sprites.loads, std::vector<std::string>{"data/images/480x320/POPUPS_SHEET_1.dat"});
    EXPECT_EQ(d.fakes->sprites.releases, std::vector<std::string>{"data/images/480x320/POPUPS_SHEET_1.dat"});
    // The group line and one line for each bad entry, from the load only.
    EXPECT_EQ(d.fakes->host.logLines.size(), 5u);
    // Index 1, since index 0 holds the group line.
    EXPECT_NE(d.fakes->host.logLines[1].find("../../secret.dat"), std::string::npos);
}

TEST(AssetFonts, FiveFontsOrSevenWithTheGameService) {
    for (bool gameCenter : {false, true}) {
        DeviceGame d({"iphone", 480, 320, false, gameCenter});
        // The basic and menu fonts are named through the texts, here with names unlike their keys,
        // so a load by key would give a different path.
        d.fakes->texts.entries["FONT_BASIC"] = "FONT_BODY";
        d.fakes->texts.entries["FONT_MENU"] = "FONT_PANEL";
        createAssets(*d.game);
        std::vector<std::string> expected;
        for (const char* name :
             {"FONT_BODY", "FONT_PANEL", "FONT_SCORE", "FONT_BIG_NUMBERS", "FONT_LS_SMALL"}) {
            expected.push_back(std::string("data/fonts/480x320/") + name + ".dat");
        }
        if (gameCenter) {
            expected.push_back("data/fonts/480x320/FONT_GAMECENTER_BASIC.dat");
            expected.push_back("data/fonts/480x320/FONT_GAMECENTER_NUMBERS.dat");
        }
        EXPECT_EQ(d.fakes->fonts.loads, expected) << gameCenter;
        EXPECT_EQ(d.game->frame.fontBasic, "FONT_BODY");
        EXPECT_EQ(d.game->frame.fontMenu, "FONT_PANEL");
        EXPECT_EQ(d.game->frame.defaultMenuFont, "FONT_BODY");
        // The basic font is current although others were loaded after it, so the last load does
        // not decide.
        EXPECT_EQ(d.fakes->fonts.currentFont(), "FONT_BODY");
        EXPECT_TRUE(d.game->frame.assetsCreated);
    }
}

TEST(AssetFonts, AFontNameFromTheTextsMustBeAPlainName) {
    DeviceGame d({"iphone"});
    d.fakes->texts.entries["FONT_BASIC"] = "../FONT_BODY";
    loadFonts(*d.game);
    // Seven fonts with the game service, which the device has by default, less the one refused.
    EXPECT_EQ(d.fakes->fonts.loads.size(), 6u);
    // No text was given for FONT_MENU, and the key itself is then used as the file name.
    EXPECT_EQ(d.fakes->fonts.loads.front(), "data/fonts/480x320/FONT_MENU.dat");
    EXPECT_EQ(d.fakes->host.logLines.size(), 1u);
}

} // namespace
} // namespace nf
