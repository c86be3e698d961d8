// Checks of what the sound generator wrote under the asset folder: every clip the game's audio
// groups and bonus screens name is there under the file the game loads, silent ids stay
// silent, every file is a playable, levelled WAV, and the texts and fonts read back complete.
#include "base/data_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace nf {
namespace {

namespace fs = std::filesystem;

// These tests only read: the assets must have been generated before they run. readAsset parses a
// table file, catalogueFiles turns the catalogue into a map from id to file, and readWav decodes a
// sound for measuring. The catalogue tests compare ids, file names and sound levels, and the last
// two follow the texts and font descriptions to the files they name. Each test reads the files
// afresh and shares nothing but this path, so they can run in any order.
const fs::path kAssets = NF_ASSET_DIR;

// Binary mode keeps line ends untouched, which matters because readWav compares the byte count
// with the header. A file that can't be opened gives an empty string.
std::string readText(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// Uses EXPECT because the ASSERT macros return without a value and would not compile in a function
// that returns one. After a failure the caller therefore goes on, with an empty DataValue if the
// text did not parse.
DataValue readAsset(const fs::path& relative) {
    fs::path path = kAssets / relative;
    EXPECT_TRUE(fs::exists(path)) << path << " is missing: build the `assets` target first";
    Result<DataValue> read = readDataFile(readText(path), path.string());
    EXPECT_TRUE(read.ok()) << read.error;
    return read.ok() ? *read.value : DataValue();
}

// Clip id -> file, from the generated catalogue.
std::map<std::string, std::string> catalogueFiles() {
    std::map<std::string, std::string> files;
    DataValue catalogue = readAsset("audio/catalogue.tbl");
    const DataValue& clips = catalogue["clips"];
    // Lists in a DataValue count from 1, so the last index is listSize() itself.
    for (std::size_t i = 1; i <= clips.listSize(); ++i) {
        // Entries without an id all fall under "?", and a repeated id overwrites the earlier one.
        // Either way the map ends up smaller than the list, which the total checked below can
        // reveal.
        files[clips.at(i)["id"].stringOr("?")] = clips.at(i)["file"].stringOr("");
    }
    return files;
}

// Both ends are included, and the suffix follows the number: takes("bird 01 collision a", 1, 4,
// "_low") runs from "bird 01 collision a1_low" to "bird 01 collision a4_low".
std::vector<std::string> takes(const std::string& stem, int first, int last, const std::string& suffix = "") {
    std::vector<std::string> ids;
    for (int k = first; k <= last; ++k) {
        ids.push_back(stem + std::to_string(k) + suffix);
    }
    return ids;
}

TEST(SoundgenCatalogue, EveryGroupMemberAndBonusClipResolves) {
    const auto files = catalogueFiles();
    // Stops here when the catalogue could not be read, instead of reporting each wanted id as
    // missing.
    ASSERT_FALSE(files.empty());
    // The audio groups' members, then the fixed ids, then the bonus screens'.
    std::vector<std::vector<std::string>> wanted = {
        takes("bird 01 collision a", 1, 4),
        takes("bird 02 collision a", 1, 5),
        takes("bird 03 collision a", 1, 5),
        takes("bird 04 collision a", 1, 4),
        takes("bird 05 collision a", 1, 5),
        takes("bird 01 collision a", 1, 4, "_low"),
        takes("bird next military a", 1, 3),
        takes("bird shot a", 1, 3),
        takes("level clear military a", 1, 2),
        takes("level failed piglets a", 1, 2),
        takes("level start military a", 1, 2),
        takes("light collision a", 1, 8),
        takes("light damage a", 1, 3),
        takes("light destroyed a", 1, 3),
        takes("piglette collision a", 1, 8),
        takes("piglette damage a", 1, 8),
        takes("rock collision a", 1, 5),
        takes("rock damage a", 1, 3),
        takes("rock destroyed a", 1, 3),
        takes("wood collision a", 1, 6),
        takes("wood damage a", 1, 3),
        takes("wood destroyed a", 1, 3),
        takes("bird_misc_a", 1, 12),
        takes("piglette_a", 1, 5),
        takes("piglette_a", 8, 12),
        takes("red_special_", 1, 3),
        {"big_brother_special_1"},
        takes("pumpkin_bats_laughter_2_a", 1, 2),
        takes("pumpkin_smash_a", 1, 3),
        {"menu_confirm",      "menu_back",
         "menu_select",       "star_collect",
         "goldenegg",         "wood_rolling",
         "rock_rolling",      "light_rolling",
         "special_explosion", "special_egg",
         "special_group",     "slingshot_stretched",
         "tnt_explodes",      "title_theme_halloween",
         "level_complete",    "birds_intro",
         "birds_boss",        "birds_outro",
         "game_complete",     "atmosphere_halloween",
         "button_radio",      "big_brother_flying",
         "lantern_break_a1"},
        {"noteC",        "noteCis",        "noteD",          "notedis",        "noteE",
         "noteF",        "noteFis",        "noteG",          "pig_bd",         "pig_hi-hat_1",
         "pig_hi-hat_2", "pig_snare_1",    "pig_snare_2",    "pig_snare_3",    "pig_snare_4",
         "title_theme",  "ambient_theme1", "ambient_theme2", "ambient_theme3", "funky_theme"},
    };
    // piglette_a is listed as 1 to 5 and 8 to 12 because SilentIdsHaveNoClip requires that 6 and 7
    // are absent. Filling the gap here would set the two tests against each other.
    for (const auto& group : wanted) {
        for (const std::string& id : group) {
            EXPECT_EQ(files.count(id), 1u) << "no clip for \"" << id << "\"";
        }
    }
    // The groups above name 166 ids, 146 for the game and 20 for the bonus screens. The total also
    // covers the other 24, and fails on an extra clip or on an id listed twice, which the map
    // would merge. Adding a clip means raising this number.
    EXPECT_EQ(files.size(), 190u) << "170 clips of the game's catalogue and 20 of the bonus screens";
}

TEST(SoundgenCatalogue, IdsWithOddFileNamesLoadTheFilesTheGameAsksFor) {
    const auto files = catalogueFiles();
    // The oddities are the requirement: special_egg and special_group each load the file named
    // after the other, and "streched" is spelt as the expected file is. Tidying a name in the
    // generator would break the match.
    const std::map<std::string, std::string> odd = {
        {"special_egg", "sfx/special group.wav"},
        {"special_group", "sfx/special egg.wav"},
        {"slingshot_stretched", "sfx/slingshot streched.wav"},
        {"bird shot a2", "sfx/bird shot-a2.wav"},
        {"light collision a8", "sfx/ice light collision a8.wav"},
        {"red_special_3", "sfx/redbird_yell03.wav"},
        {"piglette_a12", "sfx/piglette oink a12.wav"},
        {"big_brother_special_1", "sfx/bigbrother_yell.wav"},
        {"big_brother_flying", "sfx/bigbrother_fly.wav"},
        {"special_explosion", "sfx/special egg explosion.wav"},
        {"tnt_explodes", "sfx/tnt box explodes.wav"},
        {"title_theme_halloween", "music/halloween_theme.mp3"},
        {"bird_misc_a12", "sfx/bird misc a12.wav"},
        {"bird_06_flying", "sfx/bird_06_flying.wav"},
        {"bird 01 collision a4_low", "sfx/bird 01 collision a4_low.wav"},
        {"level start military a2", "sfx/level start military a2.mp3"},
        {"atmosphere_halloween", "music/atmosphere_halloween.mp3"},
        {"piglette_oink_story", "sfx/piglette oink story.wav"},
    };
    for (const auto& [id, file] : odd) {
        auto found = files.find(id);
        // Has to be an ASSERT, as the next line reads through the iterator. The first missing id
        // therefore ends the test.
        ASSERT_NE(found, files.end()) << id;
        EXPECT_EQ(found->second, file) << id;
    }
}

TEST(SoundgenCatalogue, SilentIdsHaveNoClip) {
    const auto files = catalogueFiles();
    // Some of these are near relatives of real ids: piglette_a6 and a7 sit in the gap of their
    // series, and "wood_collision" differs from "wood collision a1". A generator that filled in
    // whole series would be caught here.
    for (const char* id : {"", "ground_collision", "sky_warden_thump", "sky_warden_yell", "sky_warden_fly",
                           "piglette_a6", "piglette_a7", "piglette", "wood_collision"}) {
        EXPECT_EQ(files.count(id), 0u) << "\"" << id << "\" must play nothing";
    }
}

// When ok is false the other fields still hold their defaults, so check it before using them.
struct WavInfo {
    bool ok = false;
    int channels = 0;
    int rate = 0;
    int bits = 0;
    std::vector<std::int16_t> samples;
};

// Accepts only the plainest layout, a 44-byte header followed by samples up to the end of the
// file. A WAV with an extra chunk before or after the data is refused, even if a player would take
// it.
WavInfo readWav(const fs::path& path) {
    WavInfo info;
    std::string bytes = readText(path);
    auto byte = [&](std::size_t at) {
        // Goes through unsigned char because plain char may be signed: a byte 0xFF would otherwise
        // widen to 0xFFFFFFFF and swamp the bytes it is combined with.
        return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at]));
    };
    // Low byte first: 0x44 followed by 0xAC gives 0xAC44, which is 44100.
    auto u16 = [&](std::size_t at) { return static_cast<int>(byte(at) | byte(at + 1) << 8); };
    auto u32 = [&](std::size_t at) {
        return byte(at) | byte(at + 1) << 8 | byte(at + 2) << 16 | byte(at + 3) << 24;
    };
    // The size test must come first, since the readers below index the bytes unchecked and ||
    // stops at the first true condition. The last condition ties the data length to the file size,
    // so a truncated file fails.
    if (bytes.size() < 44 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 8, "WAVEfmt ") != 0 ||
        u16(20) != 1 || bytes.compare(36, 4, "data") != 0 || u32(40) + 44 != bytes.size()) {
        return info;
    }
    info.channels = u16(22);
    info.rate = static_cast<int>(u32(24));
    info.bits = u16(34);
    for (std::size_t at = 44; at + 1 < bytes.size(); at += 2) {
        // The cast restores the sign: 0xFFFF is read as 65535 and becomes -1. Samples are taken as
        // 16 bits wide whatever info.bits says, so callers check that field as well.
        info.samples.push_back(static_cast<std::int16_t>(u16(at)));
    }
    info.ok = true;
    return info;
}

TEST(SoundgenCatalogue, EveryClipIsALevelledMonoWav) {
    DataValue catalogue = readAsset("audio/catalogue.tbl");
    const DataValue& clips = catalogue["clips"];
    // With an empty list the loop below would run zero times and the test would pass without
    // checking anything.
    ASSERT_GT(clips.listSize(), 0u);
    for (std::size_t i = 1; i <= clips.listSize(); ++i) {
        const DataValue& clip = clips.at(i);
        const std::string id = clip["id"].stringOr("");
        const std::string file = clip["file"].stringOr("");
        SCOPED_TRACE(id);
        fs::path relative(file);
        // Exactly a folder and a file name: "sfx/a.wav" has two parts, "/sfx/a.wav" three and an
        // empty path none. The ASSERT also ensures that the next line has a first part to read.
        ASSERT_EQ(std::distance(relative.begin(), relative.end()), 2) << file;
        EXPECT_TRUE(*relative.begin() == "sfx" || *relative.begin() == "music") << file;
        WavInfo wav = readWav(kAssets / "audio" / relative);
        // Applies to names ending in .mp3 too: the catalogue gives music such names, but the
        // content has to be WAV.
        ASSERT_TRUE(wav.ok) << file << " is no 16-bit PCM WAV";
        EXPECT_EQ(wav.channels, 1);
        EXPECT_EQ(wav.bits, 16);
        EXPECT_TRUE(wav.rate == 22050 || wav.rate == 44100);
        int peak = 0;
        for (std::int16_t s : wav.samples) {
            // Works in int because the lowest sample, -32768, has a magnitude that 16 bits can't
            // hold.
            peak = std::max(peak, std::abs(static_cast<int>(s)));
        }
        // Together with the next check this allows peaks from 9831 to 24575. A file without
        // samples has peak 0 and fails the lower bound.
        EXPECT_LT(peak, 32767 * 0.75) << "headroom of at least 2.5 dB";
        EXPECT_GT(peak, 32767 * 0.3) << "not near silence";
        // Samples divided by rate is the length only because the clip is mono: 22050 samples at
        // 22050 Hz last one second.
        double seconds = static_cast<double>(wav.samples.size()) / wav.rate;
        // Both flags are needed for the 15 to 30 second range. A looped effect, or music played
        // once, falls under the wider limits below.
        if (clip["looped"].boolOr(false) && clip["music"].boolOr(false)) {
            EXPECT_GE(seconds, 15.0);
            EXPECT_LE(seconds, 30.0);
        } else {
            EXPECT_GT(seconds, 0.02);
            EXPECT_LT(seconds, 20.0);
        }
    }
}

TEST(SoundgenTexts, TextGroupHoldsTheKeysTheGameNamesAndItsFontsExist) {
    // The file wraps its texts in a table that bears the group's name, hence the second lookup.
    DataValue texts = readAsset("localisation/TEXTS_BASIC.dat")["TEXTS_BASIC"];
    ASSERT_TRUE(texts.isTable());
    for (const char* key :
         {"MI_LOADING", "MI_SCORE", "MI_HIGH_SCORE", "MI_EDIT", "TEXT_COMPLETE", "TEXT_PERFECT",
          "TEXT_LP_NAME_5", "TEXT_ABOUT_TAPWORKS", "TEXT_CREDITS_HALLOWEEN", "TEXT_CREDITS_ORIGINAL",
          "TEXT_CREDITS_ADDITIONAL", "TEXT_PLAY_SPRITE", "TEXT_SCORE_SPRITE", "TEXT_HIGHSCORE_SPRITE"}) {
        // A missing key reads as the fallback, so absent and empty texts fail alike.
        EXPECT_FALSE(texts[key].stringOr("").empty()) << key;
    }
    EXPECT_EQ(texts["TEXT_SPLASH_LOADING_SPRITE"].stringOr(""), "SPLASH_LOADING");
    for (const char* fontKey : {"FONT_BASIC", "FONT_MENU"}) {
        std::string font = texts[fontKey].stringOr("");
        // The text's value is a file name without its ending. One profile is enough here, since
        // the next test reads the font files of all four.
        EXPECT_TRUE(fs::exists(kAssets / "fonts" / "480x320" / (font + ".dat"))) << fontKey << " = " << font;
    }
}

TEST(SoundgenFonts, EveryProfileDescribesEveryFontWithAShippedFace) {
    for (const char* profile : {"480x320", "1024x768", "864x480", "640x360"}) {
        // Seven fonts in four profiles make 28 descriptions, each required to exist and to parse.
        for (const char* name : {"FONT_BASIC", "FONT_MENU", "FONT_SCORE", "FONT_BIG_NUMBERS", "FONT_LS_SMALL",
                                 "FONT_GAMECENTER_BASIC", "FONT_GAMECENTER_NUMBERS"}) {
            SCOPED_TRACE(std::string(profile) + "/" + name);
            DataValue font = readAsset(fs::path("fonts") / profile / (std::string(name) + ".dat"));
            std::string face = font["face"].stringOr("");
            // A face given with a folder fails: for "a/b.ttf" the file name is "b.ttf", which
            // differs from the whole. Faces lie directly in the fonts folder and are shared by the
            // profiles.
            EXPECT_EQ(fs::path(face).filename().string(), face) << "a single file name";
            EXPECT_TRUE(fs::exists(kAssets / "fonts" / face)) << face;
            // A description without a size reads as 0 and fails here.
            EXPECT_GE(font["size"].numberOr(0), 8);
            EXPECT_EQ(font["color"].listSize(), 3u);
            EXPECT_EQ(font["outlineColor"].listSize(), 3u);
        }
    }
}

} // namespace
} // namespace nf
