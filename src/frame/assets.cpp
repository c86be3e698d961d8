// Asset profiles, sprite sheets, composite sprite sets and fonts, and the heavy start-up load.
#include "frame/assets.h"

#include "base/quoted.h"
#include "frame/audio.h"
#include "frame/device_models.h"
#include "frame/frame_loop.h"
#include "frame/game.h"

namespace nf {

namespace {

// Names from the load list and the texts end up in paths: one component, nothing more.
bool isSingleFileName(std::string_view name) {
    // The two dot names hold no separator, so the loop below would let them through, yet they name
    // the folder itself and its parent.
    if (name.empty() || name == "." || name == "..") {
        return false;
    }
    for (char c : name) {
        // Both slashes are refused on every platform. A zero character is refused too, because a C
        // file function would end the path there.
        if (c == '/' || c == '\\' || c == '\0') {
            return false;
        }
    }
    return true;
}

// The checked file names of a group under a profile; empty when the list lacks either. A bad
// entry is reported when loading only, so it is named once however often the group is swapped.
std::vector<std::string> groupFiles(Game& game, const std::string& profile, const std::string& group,
                                    bool report) {
    std::vector<std::string> files;
    const DataValue& list = game.data.assetLoadList[profile][group];
    // List positions count from 1 and the last one is included.
    for (std::size_t i = 1; i <= list.listSize(); ++i) {
        const std::string* file = list.at(i).string();
        // An entry that is no string gives a null pointer, which has to be tested before the name
        // is read. The message below then gives the entry's position instead of its name.
        if (!file || !isSingleFileName(*file)) {
            if (report) {
                game.log("asset load list: " + (file ? inQuotes(*file) : "entry " + std::to_string(i)) +
                         " of " + profile + "/" + group + " is not a plain file name; skipped");
            }
            // A bad entry costs only itself; the rest of the group is still used.
            continue;
        }
        files.push_back(*file);
    }
    return files;
}

// Preparing, loading and releasing a sheet all build its path here, so a release names the sheet
// exactly as the load did.
std::string imagePath(const Game& game, const std::string& profile, const std::string& file) {
    return game.services.host->imageFolder() + "/" + profile + "/" + file;
}

void loadFont(Game& game, const std::string& profile, const std::string& name) {
    if (!isSingleFileName(name)) {
        game.log("font name \"" + name + "\" is not a plain file name; skipped");
        return;
    }
    game.services.fonts->loadFont(game.services.host->fontFolder() + "/" + profile + "/" + name + ".dat");
}

} // namespace

// The rules are tried in order and the first match wins; an empty profile name in the device model
// switches its rule off. On a 400 x 400 screen with both small profiles set, "MENU" takes the
// short menu profile and every other group the narrow one.
std::string selectAssetProfile(const Game& game, std::string_view group) {
    const DeviceModel& device = deviceModelOf(game);
    const int width = game.services.host->screenWidth();
    const int height = game.services.host->screenHeight();
    if (!device.tallAssetProfile.empty() && game.config.android1280x800assets && height >= 800) {
        return std::string(device.tallAssetProfile);
    }
    if (!device.shortMenuProfile.empty() && group == "MENU" && height < 480) {
        return std::string(device.shortMenuProfile);
    }
    if (!device.narrowAssetProfile.empty() && width < 480) {
        return std::string(device.narrowAssetProfile);
    }
    return std::string(device.assetProfile);
}

// Only the height counts here, not the width or a group, so fonts can come from a differently
// named folder than the sheets.
std::string selectFontProfile(const Game& game) {
    const DeviceModel& device = deviceModelOf(game);
    if (!device.shortFontProfile.empty() && game.services.host->screenHeight() < 480) {
        return std::string(device.shortFontProfile);
    }
    return std::string(device.fontProfile);
}

namespace {

// The heavy load's groups, named once for the load and for the decoding started before it.
const std::vector<std::string> kHeavyLoadGroups = {"INGAME", "OTHER", "ACHIEVEMENTS", "MENU"};

// The profile is chosen anew for each group, since "MENU" may differ from the others. Paths come
// out in group order, then in list order. Without `log`, neither the group lines nor the bad
// entries are written, so decoding ahead does not report what the load itself will report.
std::vector<std::string> sheetPaths(Game& game, const std::vector<std::string>& groups, bool log) {
    std::vector<std::string> paths;
    for (const std::string& group : groups) {
        const std::string profile = selectAssetProfile(game, group);
        if (log) {
            game.log("group: " + group + ", profileName: " + profile);
        }
        for (const std::string& file : groupFiles(game, profile, group, log)) {
            paths.push_back(imagePath(game, profile, file));
        }
    }
    return paths;
}

} // namespace

void loadImages(Game& game, const std::vector<std::string>& groups) {
    const std::vector<std::string> paths = sheetPaths(game, groups, true);
    // Named together first, so that all the groups' pictures are decoded at once.
    game.services.sprites->prepareSheets(paths);
    for (const std::string& path : paths) {
        game.services.sprites->loadSheet(path);
    }
}

// This helps only when called before createAssets. Both use the same groups and the same path
// building, so the paths agree as long as the screen size and the asset settings stay the same in
// between.
void prepareHeavyLoad(Game& game) {
    game.services.sprites->prepareSheets(sheetPaths(game, kHeavyLoadGroups, false));
}

void loadCompoSprites(Game& game, const std::vector<std::string>& groups) {
    for (const std::string& group : groups) {
        const std::string profile = selectAssetProfile(game, group);
        for (const std::string& file : groupFiles(game, profile, group, true)) {
            game.services.sprites->loadComposites(imagePath(game, profile, file));
        }
    }
}

// The profile is worked out again rather than remembered, so the paths match the loaded sheets
// only while the screen size and settings are those of the load.
void releaseImages(Game& game, const std::vector<std::string>& groups) {
    for (const std::string& group : groups) {
        const std::string profile = selectAssetProfile(game, group);
        for (const std::string& file : groupFiles(game, profile, group, false)) {
            game.services.sprites->releaseSheet(imagePath(game, profile, file));
        }
    }
}

void loadCutScenes(Game& game) {
    // The old sheets go first, so that the two sets need not be held at the same time. "INGAME"
    // and "ACHIEVEMENTS" stay loaded. releaseCutScenes mirrors these two steps, and a group added
    // to one has to be added to the other.
    releaseImages(game, {"OTHER", "MENU"});
    loadImages(game, {"CUTSCENES"});
}

void releaseCutScenes(Game& game) {
    releaseImages(game, {"CUTSCENES"});
    loadImages(game, {"OTHER", "MENU"});
}

void loadFonts(Game& game) {
    FrameState& f = game.frame;
    const TextStore& texts = *game.services.texts;
    // The two names come from the texts and are kept in the frame state, where createAssets picks
    // the default menu font from them.
    f.fontBasic = texts.text("TEXTS_BASIC", "FONT_BASIC");
    f.fontMenu = texts.text("TEXTS_BASIC", "FONT_MENU");
    const std::string profile = selectFontProfile(game);
    for (const std::string& name : {f.fontBasic, f.fontMenu, std::string("FONT_SCORE"),
                                    std::string("FONT_BIG_NUMBERS"), std::string("FONT_LS_SMALL")}) {
        loadFont(game, profile, name);
    }
    if (game.data.gameCenterSupported) {
        loadFont(game, profile, "FONT_GAMECENTER_BASIC");
        loadFont(game, profile, "FONT_GAMECENTER_NUMBERS");
    }
}

void createAssets(Game& game) {
    loadImages(game, kHeavyLoadGroups);
    loadCompoSprites(game, {"COMPOSPRITES"});
    loadFonts(game);
    // This has to follow loadFonts, which fills in fontBasic and loads that font.
    game.frame.defaultMenuFont = game.frame.fontBasic;
    setFont(game, game.frame.defaultMenuFont);
    loadAudio(game);
    // Set last, so the flag is true only after every step above has run.
    game.frame.assetsCreated = true;
}

} // namespace nf
