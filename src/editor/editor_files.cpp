// The editor's files, the launch of a slot and the way out (see editor_files.h).
#include "editor/editor_files.h"

#include "editor/editor_slots.h"
#include "frame/frame_loop.h"
#include "frame/game.h"
#include "frame/menu_mode.h"
#include "menu/kit/page.h"
#include "play/level_loader.h"

#include <algorithm>
#include <utility>

namespace nf {

namespace {

// Reads, saves and reloads the level being edited, and moves the game into and out of editing it.
// Level paths are kept without the ".tbl" ending, which is added only for messages and for asking
// whether a file exists. A save writes the live objects to the level file and then to the backup;
// starting the physics writes that same backup as its snapshot, and stopping it loads the snapshot
// again. Reads and folder checks hand their failures back as results, and the save and the physics
// switch turn them into the editor's message.
std::string fileName(const std::string& path) {
    return path + ".tbl";
}

// The view a load sets is shown as it is: the anchoring starts from its scale.
void takeLoadedView(Game& game) {
    game.play.cameraRig.oldScale = game.play.view.worldScale;
}

} // namespace

// The parts are joined without a separator, so the folder must end in a slash: "levels/a/" and
// "Level3" give "levels/a/temp/Level3.temp" for the backup.
std::string editorFilePath(const Game& game, EditorFile file) {
    const MenuState& menu = game.menu;
    switch (file) {
    case EditorFile::Level:
        return menu.levelFolder + menu.levelName;
    case EditorFile::Backup:
        return menu.levelFolder + "temp/" + menu.levelName + ".temp";
    case EditorFile::PlayTest:
        return menu.levelFolder + "temp/" + menu.levelName + ".temp.playtest";
    }
    // Only a value outside the enumerators gets here; it is treated as the level file so that the
    // function returns on every path.
    return menu.levelFolder + menu.levelName;
}

void editorMessage(Game& game, std::string message) {
    // The log line is built first, because the next line moves the text away.
    game.log("editor: " + message);
    game.editor.message = std::move(message);
}

Result<void> checkDirectories(Game& game) {
    LevelStore& levels = *game.services.levels;
    const std::string folder = game.menu.levelFolder;
    // The level folder comes first, so "temp/" is made inside a folder that already exists. The
    // first failure ends the loop.
    for (const std::string& path : {folder, folder + "temp/"}) {
        if (!levels.folderExists(path) && !levels.createFolder(path)) {
            return Result<void>::failure("the folder " + path + " could not be made");
        }
    }
    return Result<void>::success();
}

Result<LevelRead> readEditorFile(Game& game, EditorFile file) {
    const std::string path = editorFilePath(game, file);
    LevelRead read = game.services.levels->readLevel(path);
    // The error is tested before the objects, so a file that is there but cannot be read is not
    // reported as missing.
    if (!read.error.empty()) {
        return Result<LevelRead>::failure(fileName(path) + " could not be read: " + read.error);
    }
    if (!read.loadedObjects) {
        return Result<LevelRead>::failure(fileName(path) + " is not there");
    }
    return Result<LevelRead>::success(std::move(read));
}

void loadEditorFile(Game& game, EditorFile file, LevelRead read) {
    loadReadLevel(game, editorFilePath(game, file), std::move(read), LevelUse::Edit);
    // Has to follow the load, which is what sets the scale copied here.
    takeLoadedView(game);
}

Result<void> reloadEditorFile(Game& game, EditorFile file) {
    Result<LevelRead> read = readEditorFile(game, file);
    if (!read) {
        return Result<void>::failure(read.error);
    }
    loadEditorFile(game, file, std::move(*read.value));
    return Result<void>::success();
}

Result<void> openEditorLevel(Game& game, const MenuPage& page, const MenuItem& slot) {
    const std::string path = slot.folder + slot.filename;
    LevelRead read = game.services.levels->readLevel(path);
    // Unlike readEditorFile, only an error stops the launch; a read without objects goes on. Menu,
    // audio and physics are first touched below this check.
    if (!read.error.empty()) {
        game.log("editor: " + fileName(path) + " could not be read: " + read.error);
        return Result<void>::failure(fileName(path) + " could not be read: " + read.error);
    }
    MenuState& menu = game.menu;
    EditorState& editor = game.editor;
    PhysicsWorld& physics = *game.services.physics;
    if (!game.audio.currentMainMenuSong.empty()) {
        game.services.audio->stopClip(game.audio.currentMainMenuSong);
    }
    menu.levelName = slot.filename;
    menu.levelFolder = slot.folder;
    physics.setEditingMode(true);
    // The physics world is brought in line with the editor's flag before the level is loaded.
    // leaveEditor clears the flag, so an opening after it starts paused.
    if (editor.physicsEnabled) {
        physics.run();
    } else {
        physics.pause();
    }
    // An index the slot does not carry leaves the earlier number standing. The theme number
    // matters later: leaveEditor picks the page to return to from it.
    if (slot.pageLevelIndex) {
        menu.currentLevelNumberInTheme = *slot.pageLevelIndex;
    }
    if (slot.levelIndex) {
        menu.currentLevelNumber = *slot.levelIndex;
    }
    if (slot.themeIndex) {
        menu.currentThemeNumber = *slot.themeIndex;
    }
    if (page.pageNumber) {
        menu.currentPageNumber = *page.pageNumber;
    }
    // An edited level belongs to no world, so no rule of a shipped level applies to it.
    menu.currentWorldNumber = -1;
    menu.inExtraWorld = false;
    editor.session = EditorSession::Editing;
    // Cleared before the load, so a message seen afterwards is about this level and not the last
    // one.
    editor.message.clear();
    const LevelLoadReport report = loadReadLevel(game, path, std::move(read), LevelUse::Edit);
    takeLoadedView(game);
    // Set anew at each opening, so the problems of one level never put another level's file aside.
    editor.keepOldFileAside = !report.problems.empty();
    if (editor.keepOldFileAside) {
        editorMessage(game, std::to_string(report.problems.size()) + " entries of " + fileName(path) +
                                " could not be used as they stand (see the log); the first save keeps the "
                                "file aside as " +
                                fileName(path) + ".bad-<time>");
    }
    return Result<void>::success();
}

void saveLevel(Game& game) {
    EditorState& editor = game.editor;
    LevelStore& levels = *game.services.levels;
    const std::string level = editorFilePath(game, EditorFile::Level);
    // Both folders are needed, since the level file and its backup are written below. A failure
    // here leaves the flags of the editor as they were.
    if (Result<void> folders = checkDirectories(game); !folders) {
        editorMessage(game, "not saved: " + folders.error);
        return;
    }
    // The old file is put aside before anything is written over it. If that fails the save stops
    // with the flag still set, so the next save tries again; if there is no old file, there is
    // nothing to keep.
    if (editor.keepOldFileAside && levels.fileExists(fileName(level))) {
        Result<std::string> aside = levels.keepAside(level);
        if (!aside) {
            editorMessage(game, "not saved: " + fileName(level) + " could not be kept aside: " + aside.error);
            return;
        }
    }
    // Dropped before the write, as the old file has been dealt with by now: a second try after a
    // failed write does not put a file aside again.
    editor.keepOldFileAside = false;
    if (Result<void> written = levels.writeLevel(level, game.play.objects); !written) {
        editorMessage(game, "not saved: " + fileName(level) + ": " + written.error);
        return;
    }
    // Set before the backup is tried, so a failed backup still leaves the level counted as saved.
    editor.levelSaved = true;
    const std::string backup = editorFilePath(game, EditorFile::Backup);
    if (Result<void> written = levels.writeLevel(backup, game.play.objects); !written) {
        editorMessage(game, "saved " + fileName(level) + ", but not its backup " + fileName(backup) + ": " +
                                written.error);
        return;
    }
    editorMessage(game, "saved " + fileName(level));
}

void toggleEditorPhysics(Game& game) {
    EditorState& editor = game.editor;
    PhysicsWorld& physics = *game.services.physics;
    const std::string backup = editorFilePath(game, EditorFile::Backup);
    if (!editor.physicsEnabled) {
        if (Result<void> folders = checkDirectories(game); !folders) {
            editorMessage(game, "physics not started: " + folders.error);
            return;
        }
        // The snapshot holds the objects as they are now, unsaved edits included, and takes the
        // place of the last save's backup.
        if (Result<void> written = game.services.levels->writeLevel(backup, game.play.objects); !written) {
            editorMessage(game, "physics not started: the snapshot " + fileName(backup) +
                                    " could not be written: " + written.error);
            return;
        }
        editor.message.clear();
        // Raised only once the snapshot is written, because the stop depends on having a file to
        // restore.
        editor.physicsEnabled = true;
        physics.run();
        return;
    }
    Result<void> restored = reloadEditorFile(game, EditorFile::Backup);
    // Pausing and clearing the flag do not depend on the restore, so a snapshot that cannot be
    // read never keeps the physics running.
    physics.pause();
    editor.physicsEnabled = false;
    if (!restored) {
        editorMessage(game, "the snapshot was not restored: " + restored.error +
                                "; the level stays as the physics left it");
        return;
    }
    editor.message.clear();
}

void leaveEditor(Game& game) {
    EditorState& editor = game.editor;
    setGameMode(game, updateMenu);
    game.services.physics->pause();
    editor.physicsEnabled = false;
    editor.session = EditorSession::None;
    editor.message.clear();
    // A theme number of 0 gives page 1, and one past the last page gives the last. Pages count
    // from 1 and the list from 0, hence the minus one below.
    const int page = std::clamp(game.menu.currentThemeNumber, 1, kEditorPageCount);
    // Prepared again even when it is the page still current, so a first save shows its tile.
    setActiveMenuPage(game, &game.menu.levelSelectionEdit[static_cast<std::size_t>(page - 1)], true);
}

} // namespace nf
