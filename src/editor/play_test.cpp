// The editor's side of a play-test (see play_test.h).
#include "editor/play_test.h"

#include "frame/frame_loop.h"
#include "frame/game.h"
#include "play/level_camera.h"
#include "play/level_frame.h"
#include "play/level_loader.h"

namespace nf {

void updateEditor(Game& game, double frameTime, double) {
    defaultCamera(game, frameTime);
    drawGame(game);
}

std::string playTestPath(const Game& game) {
    return game.menu.levelFolder + "temp/" + game.menu.levelName + ".temp.playtest";
}

void returnToEditor(Game& game) {
    PhysicsWorld& physics = *game.services.physics;
    physics.setEditingMode(true);
    game.menu.currentThemeNumber = game.play.session.levelSelectionPageNumber;
    loadLevelInternal(game, playTestPath(game), LevelUse::Edit);
    setGameMode(game, updateEditor);
    physics.pause();
}

void checkDirectories(Game& game) {
    LevelStore& levels = *game.services.levels;
    const std::string folder = game.menu.levelFolder;
    for (const std::string& path : {folder, folder + "temp/"}) {
        if (!levels.folderExists(path) && !levels.createFolder(path)) {
            game.log("level folder " + path + " could not be made");
        }
    }
}

} // namespace nf
