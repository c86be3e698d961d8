// Starting a level named on the command line (see command_line_level.h).
#include "play/command_line_level.h"

#include "frame/game.h"
#include "progress/level_catalogue.h"

#include <cctype>
#include <string>

namespace nf {

namespace {

// The world number of an episode folder ("pack12" gives 12).
std::optional<int> packWorld(std::string_view pack) {
    constexpr std::string_view prefix = "pack";
    // Between one and four digits must follow the prefix, so "pack" alone is refused and the
    // number can't pass 9999, which keeps the sum below from overflowing.
    if (pack.size() <= prefix.size() || pack.size() > prefix.size() + 4 ||
        pack.substr(0, prefix.size()) != prefix) {
        return std::nullopt;
    }
    int world = 0;
    for (char c : pack.substr(prefix.size())) {
        // The cast is needed because isdigit is undefined for negative char values, which bytes
        // outside ASCII can be.
        if (!std::isdigit(static_cast<unsigned char>(c))) {
            return std::nullopt;
        }
        world = world * 10 + (c - '0');
    }
    return world;
}

// Position of a level in its folder's list of the level catalogue, 1 first.
std::optional<int> catalogueIndex(const Game& game, std::string_view pack, std::string_view name) {
    const DataValue& list = game.progress.levelOrder[pack];
    for (std::size_t i = 1; i <= list.listSize(); ++i) {
        // An entry that isn't a string is passed over but still counts, so later levels keep their
        // own positions.
        if (const std::string* entry = list.at(i).string(); entry && *entry == name) {
            return static_cast<int>(i);
        }
    }
    return std::nullopt;
}

} // namespace

LevelLoadReport startLevelFromCommandLine(Game& game, std::string_view levelPath) {
    // "levels/pack12/LevelP5_515" splits into the folder "levels/pack12", the name "LevelP5_515"
    // and the pack "pack12". A path without a slash is all name, with an empty folder and pack.
    const std::size_t slash = levelPath.rfind('/');
    const std::string_view folder = slash == std::string_view::npos ? "" : levelPath.substr(0, slash);
    const std::string_view name = slash == std::string_view::npos ? levelPath : levelPath.substr(slash + 1);
    const std::size_t folderSlash = folder.rfind('/');
    const std::string_view pack =
        folderSlash == std::string_view::npos ? folder : folder.substr(folderSlash + 1);

    MenuState& menu = game.menu;
    menu.levelName = std::string(name);
    // Restarts and play-tests rebuild the path from the folder, as a level button sets it.
    menu.levelFolder = folder.empty() ? std::string() : std::string(folder) + "/";
    const std::optional<int> position = catalogueIndex(game, pack, name);
    // A folder that is neither a numbered pack nor the golden egg one applies no identity. The
    // position may be empty when the catalogue doesn't list the level.
    if (std::optional<int> world = packWorld(pack)) {
        applyLevelIdentity(menu, worldLevelIdentity(*world, position));
    } else if (pack == "goldeneggs1") {
        applyLevelIdentity(menu, goldenEggLevelIdentity(position));
    }

    game.services.physics->pause();
    game.services.physics->setEditingMode(false);
    // Set before the load and taken back only when it fails; after a successful load it is still
    // set on return.
    menu.loading = true;
    LevelLoadReport report = loadLevelInternal(game, levelPath);
    if (report.loaded()) {
        game.frame.loadLevelDelayed = std::string(levelPath);
    } else {
        menu.loading = false;
        game.log("level " + std::string(levelPath) + " not started: " +
                 (report.outcome == LevelLoadOutcome::NoFile ? std::string("there is no such level file")
                                                             : report.error));
    }
    return report;
}

} // namespace nf
