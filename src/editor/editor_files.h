// The editor's files and the way into and out of the editor: opening a slot's level, saving it
// with its backup, running the physics from a snapshot and leaving to the editor page. Every
// path is built here from the level's folder and name, and every read comes before the live
// level is touched, so a file that cannot be read leaves the level as it was.
#pragma once

#include "base/result.h"
#include "platform/level_store.h"

#include <string>

namespace nf {

struct Game;
struct MenuItem;
struct MenuPage;

enum class EditorFile {
    // The level file itself.
    Level,
    // "temp/<name>.temp": the backup of the last save and the physics snapshot.
    Backup,
    // "temp/<name>.temp.playtest": the copy a play-test runs.
    PlayTest,
};

// The level path (without ".tbl") of one of the current level's files.
std::string editorFilePath(const Game& game, EditorFile file);

// Says a file action's outcome in the overlay and the log.
void editorMessage(Game& game, std::string message);

// Makes sure the level folder and its "temp/" folder exist; a failure says which.
Result<void> checkDirectories(Game& game);

// The editor launch of a slot, after the item switched to the editor mode: the slot's level is
// read and, unless the file exists and cannot be read (the error says why; nothing changed),
// loaded for editing. A slot without a file opens the bare ground.
Result<void> openEditorLevel(Game& game, const MenuPage& page, const MenuItem& slot);

// One of the level's files, read; a missing file is an error too, naming the file.
Result<LevelRead> readEditorFile(Game& game, EditorFile file);
// Loads a file read by readEditorFile for the session; the view the load sets is the one shown.
void loadEditorFile(Game& game, EditorFile file, LevelRead read);
// Both: without a readable file the live level stays and the error says why.
Result<void> reloadEditorFile(Game& game, EditorFile file);

// "CONTROL" + "S": the level file, then its backup. A failed write keeps `levelSaved` as it was
// and says so; the backup follows only a written level file.
void saveLevel(Game& game);
// "TAB": runs the physics from a snapshot written to the backup, or stops it and restores the
// snapshot. A snapshot that cannot be written leaves the physics off.
void toggleEditorPhysics(Game& game);
// "ESCAPE" / "F1": back to the editor page the level came from; the level stays loaded.
void leaveEditor(Game& game);

} // namespace nf
