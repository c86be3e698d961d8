// Every asset name the game's data and code use resolves to something the asset tools generated:
// sprite keys, sheets and composites in the 480x320 sheet indexes, fonts, text keys, load-list
// groups and clip ids. A name the art or the sound lacks draws or plays nothing at run time, so
// each test lists every missing name with where it comes from.
#include "base/data_file.h"
#include "frame/audio.h"
#include "platform/common/file_data_loader.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace nf {
namespace {

namespace fs = std::filesystem;

// Both roots come from the build as macros: the folder the asset tools write to, and the source
// tree whose literals are scanned.
const fs::path kAssets = NF_ASSET_DIR;
const fs::path kSource = NF_SOURCE_DIR;
// Serves both as a folder name under images and fonts and as the key into the load list. Names are
// checked against this one profile.
const char* kProfile = "480x320";

// Upper-case literals in the source that name no asset.
const std::set<std::string> kNotAssetNames = {
    // Key names of the input state.
    "KEY_BACK",
    "KEY_MENU",
    // Bird specialties, compared with the catalogue's values.
    "CLUSTER_BOMB",
    "SUMMON_SKY_WARDEN",
    // A bonus screen's id, named by its item on the bonus page.
    "SKY_WARDEN",
};

// Sound names the catalogue uses that play nothing on purpose (the sound generator makes no clip).
const std::set<std::string> kSilentSounds = {"ground_collision"};
// Catalogue fields that nothing in the game plays, so they need no clip.
const std::set<std::string> kUnplayedSoundFields = {"unselectionSound"};

// Reads in binary so the bytes arrive unchanged. A file that cannot be opened gives empty text and
// no error, so callers have to notice the emptiness themselves.
std::string readText(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// A name and where it was found, for the failure message.
struct Named {
    std::string name;
    std::string origin;
};

// Puts each name on a line of its own after the message that introduces it; an empty list gives an
// empty string.
std::string listOf(const std::vector<Named>& missing) {
    std::string out;
    for (const Named& n : missing) {
        out += "\n  " + n.name + "  (" + n.origin + ")";
    }
    return out;
}

// What the asset tools wrote for the profile.
struct Generated {
    // File names of the sheet indexes without their extension, so the load list's names can be
    // compared after dropping ".dat".
    std::set<std::string> sheets;
    std::set<std::string> sprites;
    std::set<std::string> composites;
    std::set<std::string> fonts;
    DataValue texts;
    // Clip id -> file under the audio folder.
    std::map<std::string, std::string> clips;
    // Empty when everything could be read.
    std::vector<std::string> problems;

    // Answers for sprites, composites and sheets alike, because the data and the code name all
    // three by plain strings. A numbered prefix is looked for among the sprites alone.
    bool isSprite(const std::string& name) const {
        if (name.ends_with('_')) {
            // A prefix the code numbers: some sprite must carry it.
            auto it = sprites.lower_bound(name);
            // The names that carry a prefix sort together, starting at its lower bound, so one
            // look is enough. "SMOKE_CLOUD_" lands on "SMOKE_CLOUD_1" if that exists; otherwise it
            // lands on some other name or the end, and the answer is no.
            return it != sprites.end() && it->starts_with(name);
        }
        return sprites.count(name) || composites.count(name) || sheets.count(name);
    }
    bool isText(const std::string& key) const { return texts[key].isString(); }
};

// A read error is added to the problems and an empty value is returned. The caller goes on and
// finds nothing in it, so a single run collects the errors of several files.
DataValue readAsset(const fs::path& path, std::vector<std::string>& problems) {
    Result<DataValue> read = readDataFile(readText(path), path.string());
    if (!read) {
        problems.push_back(read.error);
        return {};
    }
    return std::move(*read.value);
}

// Fills the sets from the generated folders and notes what is absent as a problem instead of
// throwing. The tests look at the problems before they use the sets.
Generated readGenerated() {
    Generated g;
    const fs::path images = kAssets / "images" / kProfile;
    // With an error code a missing folder gives an empty loop and no exception; the emptiness
    // checks further down then report it in words that say what to build.
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(images, ec)) {
        if (entry.path().extension() != ".dat") {
            continue;
        }
        const DataValue index = readAsset(entry.path(), g.problems);
        g.sheets.insert(entry.path().stem().string());
        for (const char* part : {"sprites", "composites"}) {
            // Null when the index has no such part, which is simply skipped: a sheet need not have
            // composites.
            if (const DataTable* table = index[part].asTable()) {
                for (const auto& [key, value] : table->named()) {
                    (std::string(part) == "sprites" ? g.sprites : g.composites).insert(key);
                }
            }
        }
    }
    // Checked once for all sheets together, so it catches a folder that is absent or empty, not a
    // single sheet without sprites.
    if (g.sprites.empty()) {
        g.problems.push_back("no sprite sheet indexes under " + images.string() +
                             ": build the `assets` target first");
    }
    for (const auto& entry : fs::directory_iterator(kAssets / "fonts" / kProfile, ec)) {
        if (entry.path().extension() == ".dat") {
            g.fonts.insert(entry.path().stem().string());
        }
    }
    const fs::path texts = kAssets / "localisation" / "TEXTS_BASIC.dat";
    const fs::path catalogue = kAssets / "audio" / "catalogue.tbl";
    if (!fs::exists(texts) || !fs::exists(catalogue) || g.fonts.empty()) {
        g.problems.push_back("no texts, fonts or clip catalogue under " + kAssets.string() +
                             ": build the `assets` target first");
        // Leaves texts and clips empty. That does no harm because the problem just added stops
        // each test that would use them.
        return g;
    }
    g.texts = readAsset(texts, g.problems)["TEXTS_BASIC"];
    const DataValue clips = readAsset(catalogue, g.problems)["clips"];
    // Lists in the data files count from 1, hence the start at 1 and the <= in this and the other
    // list loops.
    for (std::size_t i = 1; i <= clips.listSize(); ++i) {
        // A clip without an id is filed under the empty string, and of two clips with the same id
        // the later one wins.
        g.clips[clips.at(i)["id"].stringOr("")] = clips.at(i)["file"].stringOr("");
    }
    return g;
}

// Read once: the generators' output does not change while the tests run.
const Generated& generated() {
    // Built on the first call, and the problems found then are kept with it, so each later test
    // sees the same result.
    static const Generated g = readGenerated();
    return g;
}

// The shipped tables, loaded once from the source data folder and shared by the tests, which only
// read them.
const GameData& shippedData() {
    static const GameData data = FileDataLoader(NF_SOURCE_DATA_DIR, nullptr).load();
    return data;
}

// Whether the generated assets are there to check against, with the reasons when not.
::testing::AssertionResult generatedAssetsReadable() {
    if (generated().problems.empty()) {
        return ::testing::AssertionSuccess();
    }
    ::testing::AssertionResult failure = ::testing::AssertionFailure();
    failure << "the generated assets cannot be read:";
    for (const std::string& p : generated().problems) {
        failure << "\n  " << p;
    }
    return failure;
}

// Every non-empty string under a key naming a sprite ("sprite", "blinkSprite", "spriteYell", ...),
// at any depth. (A bird's tutorialInfo names a tutorial page item, not a sprite.)
void collectSpriteFields(const DataValue& value, const std::string& where, std::vector<Named>& out) {
    const DataTable* table = value.asTable();
    if (!table) {
        return;
    }
    for (const auto& [key, child] : table->named()) {
        const std::string at = where + "." + key;
        std::string lower = key;
        for (char& c : lower) {
            // The cast matters because std::tolower is undefined for negative values, which a
            // plain char can hold.
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        // Lowering the key lets one search match "sprite", "blinkSprite" and "spriteYell". A key
        // such as "sprites" that holds a table is no string, so it falls through to the descent
        // below.
        if (const std::string* s = child.string();
            s && lower.find("sprite") != std::string::npos && !s->empty()) {
            out.push_back({*s, at});
        }
        // Called for strings and numbers too; those are no tables, so the call returns at once.
        collectSpriteFields(child, at, out);
    }
}

// Gathers names from three shapes of data: sprite fields by key, background layers by position,
// and the particles' lists and sheets. The origins are built along the way so that a missing name
// can be found in its table.
std::vector<Named> dataSpriteNames(const GameData& data) {
    std::vector<Named> names;
    collectSpriteFields(data.blockTable["blocks"], "blocks.tbl blocks", names);
    if (const DataTable* themes = data.blockTable["themes"].asTable()) {
        for (const auto& [theme, def] : themes->named()) {
            collectSpriteFields(def, "blocks.tbl themes." + theme, names);
            const DataValue& layers = def["bgLayers"];
            for (std::size_t i = 1; i <= layers.listSize(); ++i) {
                // A layer keeps its sprite as its first positional item, where the search by key
                // cannot see it.
                if (const std::string* s = layers.at(i).at(1).string()) {
                    names.push_back(
                        {*s, "blocks.tbl themes." + theme + ".bgLayers[" + std::to_string(i) + "]"});
                }
            }
        }
    }
    if (const DataTable* particles = data.particleTable["particles"].asTable()) {
        for (const auto& [name, def] : particles->named()) {
            const std::string where = "particles.tbl particles." + name;
            const DataValue& sprites = def["sprites"];
            for (std::size_t i = 1; i <= sprites.listSize(); ++i) {
                // An entry that is no string becomes a text no sprite is called, so it is reported
                // as missing instead of being passed over.
                names.push_back({sprites.at(i).stringOr("(not a string)"), where + ".sprites"});
            }
            if (const std::string* sheet = def["sheet"].string()) {
                names.push_back({*sheet, where + ".sheet"});
            }
        }
    }
    return names;
}

// A string literal of the source with the file and line it is on.
struct Literal {
    std::string text;
    std::string origin;
};

// The string literals of one C++ file, comments skipped (they may name things loosely).
void scanLiterals(const std::string& code, const std::string& file, std::vector<Literal>& out) {
    int line = 1;
    for (std::size_t i = 0; i < code.size(); ++i) {
        const char c = code[i];
        const char next = i + 1 < code.size() ? code[i + 1] : '\0';
        if (c == '\n') {
            ++line;
        } else if (c == '/' && next == '/') {
            while (i < code.size() && code[i] != '\n') {
                ++i;
            }
            // Steps back so that the loop meets the newline itself and counts it.
            --i;
        } else if (c == '/' && next == '*') {
            for (i += 2; i + 1 < code.size() && !(code[i] == '*' && code[i + 1] == '/'); ++i) {
                line += code[i] == '\n' ? 1 : 0;
            }
            // The inner loop stops on the closing star; this moves to the slash, which would
            // otherwise be read as the start of something new.
            ++i;
        } else if (c == 'R' && next == '"') {
            // A raw string names no asset here; skip to its closing delimiter.
            const std::size_t open = code.find('(', i);
            // Rebuilds the closing mark from the delimiter between the quote and the bracket. For
            // R"x( that is the one character x, giving )x" as the end to look for, so a plain
            // quote inside the raw text does not end it.
            const std::string close = ")" + code.substr(i + 2, open - i - 2) + "\"";
            const std::size_t end = code.find(close, open);
            for (std::size_t k = i; k < end && k < code.size(); ++k) {
                line += code[k] == '\n' ? 1 : 0;
            }
            // A raw string that never closes uses up the rest of the file; otherwise i rests on
            // the final quote.
            i = end == std::string::npos ? code.size() : end + close.size() - 1;
        } else if (c == '"' || c == '\'') {
            std::string text;
            // Character literals take the same path as strings, so that the quote in '"' does not
            // open a string. They are dropped afterwards.
            for (++i; i < code.size() && code[i] != c && code[i] != '\n'; ++i) {
                // Drops the backslash and keeps the character after it, so an escaped quote does
                // not end the literal. Escapes are not decoded: \n leaves the letter n.
                if (code[i] == '\\' && i + 1 < code.size()) {
                    ++i;
                }
                text += code[i];
            }
            if (c == '"') {
                out.push_back({text, file + ":" + std::to_string(line)});
            }
        }
    }
}

// Collects from the .cpp and .h files under the source root. Two adjacent literals that the
// compiler would join stay two entries here.
std::vector<Literal> sourceLiterals() {
    std::vector<Literal> literals;
    std::error_code ec;
    // An error ends the walk early without an exception, leaving a short list; the scanner test's
    // minimum count is there to notice that.
    for (auto it = fs::recursive_directory_iterator(kSource, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        const fs::path& path = it->path();
        if (it->is_regular_file() && (path.extension() == ".cpp" || path.extension() == ".h")) {
            // The generic form uses forward slashes, so the origins read the same on each
            // platform.
            scanLiterals(readText(path), fs::relative(path, kSource).generic_string(), literals);
        }
    }
    return literals;
}

// Upper-case words joined by underscores ("MENU_BUTTON", "BIRD_GREY_1", a prefix "SMOKE_CLOUD_").
bool looksLikeAssetName(const std::string& text) {
    static const std::regex pattern("[A-Z][A-Z0-9]*(_[A-Z0-9]+)+_?|[A-Z][A-Z0-9]*_");
    return std::regex_match(text, pattern);
}

TEST(AssetNames, TheScannersFindTheNamesTheyLookFor) {
    std::vector<Literal> found;
    // Sets traps on four lines: names in both kinds of comment, a quote as a character literal, an
    // escaped quote, and a raw string with quotes inside. A wrong step at one of them would
    // swallow or invent a name further on.
    scanLiterals("// \"IN_COMMENT\"\n/* \"ALSO_COMMENT\"\n */ f(\"A_KEY\", '\"', \"esc\\\"aped\");\n"
                 "auto r = R\"x(\"RAW_TEXT\")x\"; g(\"AFTER_RAW\");",
                 "sample.cpp", found);
    // Asserted, not expected, because the lines below index into the list.
    ASSERT_EQ(found.size(), 3u);
    EXPECT_EQ(found[0].text, "A_KEY");
    EXPECT_EQ(found[0].origin, "sample.cpp:3");
    EXPECT_EQ(found[1].text, "esc\"aped");
    EXPECT_EQ(found[2].text, "AFTER_RAW");
    EXPECT_EQ(found[2].origin, "sample.cpp:4");
    for (const char* yes : {"MENU_BUTTON", "BIRD_GREY_1", "SMOKE_CLOUD_", "TEXT_PLAY_SPRITE"}) {
        EXPECT_TRUE(looksLikeAssetName(yes)) << yes;
    }
    for (const char* no : {"LBUTTON", "F1", "A", "Menu_Button", "_X", "A__B", "levels/pack12", ""}) {
        EXPECT_FALSE(looksLikeAssetName(no)) << no;
    }
    // The real tree and data give plenty to check, so an emptied scan cannot pass quietly.
    EXPECT_GT(sourceLiterals().size(), 100u);
    EXPECT_GT(dataSpriteNames(shippedData()).size(), 200u);
}

TEST(AssetNames, EverySpriteAndSheetTheDataNamesIsGenerated) {
    ASSERT_TRUE(generatedAssetsReadable());
    const Generated& g = generated();
    std::vector<Named> missing;
    for (const Named& n : dataSpriteNames(shippedData())) {
        if (!g.isSprite(n.name)) {
            missing.push_back(n);
        }
    }
    EXPECT_TRUE(missing.empty()) << missing.size()
                                 << " names in data/scripts have no generated sprite:" << listOf(missing);
}

// Checks two links: each file in the profile's groups has a generated sheet index, and each group
// named in a load or release call exists in the profile.
TEST(AssetNames, TheLoadListAndTheGroupsTheCodeLoadsNameGeneratedFiles) {
    ASSERT_TRUE(generatedAssetsReadable());
    const Generated& g = generated();
    const DataValue& profile = shippedData().assetLoadList[kProfile];
    std::vector<Named> missing;
    // If the profile itself were absent this loop would check nothing, but the groups found in the
    // source would then be reported below.
    if (const DataTable* groups = profile.asTable()) {
        for (const auto& [group, files] : groups->named()) {
            for (std::size_t i = 1; i <= files.listSize(); ++i) {
                const std::string file = files.at(i).stringOr("(not a string)");
                // The extension is tested first, so the name is known to hold at least four
                // characters before four are cut off. "BUTTONS_SHEET_1.dat" is looked up as
                // "BUTTONS_SHEET_1".
                if (!file.ends_with(".dat") || !g.sheets.count(file.substr(0, file.size() - 4))) {
                    missing.push_back(
                        {file, std::string("loadlist.tbl assetLoadList.") + kProfile + "." + group});
                }
            }
        }
    }
    // The groups handed to the load and release calls must be in the profile's list.
    static const std::regex call(
        R"((loadImages|loadCompoSprites|releaseImages)\s*\(\s*\w+\s*,\s*\{([^}]*)\})");
    // Applied to the text between the braces of a matched call. The call pattern expects a plain
    // identifier and then a braced list, so a group passed through a variable is not seen.
    static const std::regex quotedName("\"([A-Z0-9_]+)\"");
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(kSource, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (it->path().extension() != ".cpp") {
            continue;
        }
        const std::string code = readText(it->path());
        // From loadImages(game, {"MENU", "OTHER"}) the second capture is the list and the inner
        // loop takes out MENU and OTHER. The default-built end serves both loops.
        for (std::sregex_iterator c(code.begin(), code.end(), call), end; c != end; ++c) {
            // Kept in a named string because the inner iterator points into it; iterating over a
            // temporary would leave it dangling.
            const std::string names = (*c)[2];
            for (std::sregex_iterator q(names.begin(), names.end(), quotedName); q != end; ++q) {
                const std::string group = (*q)[1];
                // An absent group and an empty one both have size 0, and both would load nothing.
                if (profile[group].listSize() == 0) {
                    missing.push_back({group, "group loaded by " +
                                                  fs::relative(it->path(), kSource).string() +
                                                  ", absent or empty in loadlist.tbl " + kProfile});
                }
            }
        }
    }
    EXPECT_TRUE(missing.empty()) << missing.size()
                                 << " load-list names resolve to no generated file:" << listOf(missing);
}

// Picks the place to look from the name's prefix. A name that belongs to no asset has to be listed
// in kNotAssetNames, or it fails here.
TEST(AssetNames, EveryUpperCaseNameInTheSourceResolves) {
    ASSERT_TRUE(generatedAssetsReadable());
    const Generated& g = generated();
    std::vector<Named> missing;
    std::set<std::string> seen;
    for (const Literal& literal : sourceLiterals()) {
        const std::string& name = literal.text;
        // The insert comes last, so a name is marked as seen when it is about to be checked. A
        // repeated name is reported once, with the first place it was found.
        if (!looksLikeAssetName(name) || kNotAssetNames.count(name) || !seen.insert(name).second) {
            continue;
        }
        bool found = false;
        // "TEXTS_BASIC" does not start with "TEXT_", since its fifth character is an S, so table
        // names still reach their own branch below.
        if (name.starts_with("TEXT_") || name.starts_with("MI_")) {
            found = g.isText(name);
        } else if (name.starts_with("FONT_")) {
            found = g.fonts.count(name) > 0;
        } else if (name.starts_with("TEXTS_")) {
            found = fs::exists(kAssets / "localisation" / (name + ".dat"));
        } else {
            found = g.isSprite(name);
        }
        if (!found) {
            missing.push_back({name, literal.origin});
        }
    }
    EXPECT_TRUE(missing.empty())
        << missing.size()
        << " names in src/ resolve to no generated sprite, sheet, composite, font or "
           "text (or belong in kNotAssetNames):"
        << listOf(missing);
}

// Follows the second step of an indirect name: the source test proves that a key such as
// "TEXT_PLAY_SPRITE" has a text, and this one that the text names a generated sprite.
TEST(AssetNames, TextsNamingSpritesAndFontsResolve) {
    ASSERT_TRUE(generatedAssetsReadable());
    const Generated& g = generated();
    const DataTable* texts = g.texts.asTable();
    ASSERT_NE(texts, nullptr) << "TEXTS_BASIC.dat holds no TEXTS_BASIC group";
    std::vector<Named> missing;
    for (const auto& [key, value] : texts->named()) {
        // A value that is no string turns into an empty name, which matches no sprite or font and
        // so is reported.
        const std::string text = value.stringOr("");
        const std::string origin = "TEXTS_BASIC." + key;
        if (key.ends_with("_SPRITE") && !g.isSprite(text)) {
            missing.push_back({text, origin});
        } else if (key.starts_with("FONT_") && !g.fonts.count(text)) {
            missing.push_back({text, origin + ", a font"});
        }
    }
    EXPECT_TRUE(missing.empty()) << missing.size()
                                 << " texts name a sprite or font that is not generated:" << listOf(missing);
}

// Checks the code's clip list against the generated catalogue and the files on disk, then the
// sound fields of the block table against the code's clips and groups. A generated clip that the
// code does not list is not reported.
TEST(AssetNames, EveryClipAndSoundNameResolvesToAGeneratedClip) {
    ASSERT_TRUE(generatedAssetsReadable());
    const Generated& g = generated();
    std::vector<Named> missing;
    for (const AudioClip& clip : audioCatalogue()) {
        auto it = g.clips.find(clip.id);
        if (it == g.clips.end()) {
            missing.push_back({clip.id, "audioCatalogue(), not in audio/catalogue.tbl"});
        } else if (it->second != clip.file) {
            missing.push_back(
                {clip.id, "audioCatalogue() loads " + clip.file + ", catalogue.tbl has " + it->second});
        } else if (!fs::exists(kAssets / "audio" / clip.file)) {
            missing.push_back({clip.id, "audio/" + clip.file + " is not there"});
        }
    }
    // The catalogue's sound names are audio groups or clip ids of the code's catalogue.
    std::set<std::string> playable;
    for (const AudioGroup& group : audioGroupTable()) {
        playable.insert(group.name);
    }
    for (const AudioClip& clip : audioCatalogue()) {
        playable.insert(clip.id);
    }
    // Held in a std::function captured by reference, so that the lambda can call itself for nested
    // tables.
    std::function<void(const DataValue&, const std::string&)> sounds = [&](const DataValue& value,
                                                                           const std::string& where) {
        const DataTable* table = value.asTable();
        if (!table) {
            return;
        }
        for (const auto& [key, child] : table->named()) {
            const std::string at = where + "." + key;
            const std::string* s = child.string();
            // Takes keys that end in a capital-S "Sound" and the exact key "music". A name on
            // either exception list is left out before it can count as missing.
            if (s && !s->empty() && (key.ends_with("Sound") || key == "music") &&
                !kUnplayedSoundFields.count(key) && !playable.count(*s) && !kSilentSounds.count(*s)) {
                missing.push_back({*s, at});
            }
            // Goes down after the check whatever the child was; anything that is no table returns
            // at once.
            sounds(child, at);
        }
    };
    sounds(shippedData().blockTable, "blocks.tbl");
    EXPECT_TRUE(missing.empty()) << missing.size()
                                 << " clip or sound names resolve to no generated clip:" << listOf(missing);
}

} // namespace
} // namespace nf
