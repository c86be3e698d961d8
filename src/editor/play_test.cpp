// The editor's play-test (see play_test.h).
#include "editor/play_test.h"

#include "editor/editor_files.h"
#include "editor/editor_mode.h"
#include "frame/frame_loop.h"
#include "frame/game.h"
#include "play/level_frame.h"

#include <utility>

namespace nf {

namespace {

// The copy is played as a normal level from its first frame.
void playCopy(Game& game, LevelRead read) {
    PhysicsWorld& physics = *game.services.physics;
    physics.setEditingMode(false);
    physics.pause();
    loadEditorFile(game, EditorFile::PlayTest, std::move(read));
    // The loader clears the mark at the end of every load.
    game.play.run.startedFromEditor = true;
    setGameMode(game, updateGame);
    game.menu.currentThemeNumber = game.editor.currentThemeIndex;
}

} // namespace

bool startPlayTest(Game& game) {
    EditorState& editor = game.editor;
    const std::string copy = editorFilePath(game, EditorFile::PlayTest);
    if (Result<void> folders = checkDirectories(game); !folders) {
        editorMessage(game, "no play-test: " + folders.error);
        return false;
    }
    if (Result<void> written = game.services.levels->writeLevel(copy, game.play.objects); !written) {
        editorMessage(game, "no play-test: " + copy + ".tbl could not be written: " + written.error);
        return false;
    }
    Result<LevelRead> read = readEditorFile(game, EditorFile::PlayTest);
    if (!read) {
        editorMessage(game, "no play-test: " + read.error);
        return false;
    }
    editor.message.clear();
    editor.session = EditorSession::PlayTest;
    const int editorPage = game.menu.currentThemeNumber;
    playCopy(game, std::move(*read.value));
    // The page the editor came from, for the way back.
    game.play.session.levelSelectionPageNumber = editorPage;
    return true;
}

bool restartPlayTest(Game& game) {
    Result<LevelRead> read = readEditorFile(game, EditorFile::PlayTest);
    if (!read) {
        game.log("editor: the play-test was not restarted: " + read.error);
        return false;
    }
    playCopy(game, std::move(*read.value));
    return true;
}

void returnToEditor(Game& game) {
    EditorState& editor = game.editor;
    PhysicsWorld& physics = *game.services.physics;
    physics.setEditingMode(true);
    game.menu.currentThemeNumber = game.play.session.levelSelectionPageNumber;
    if (Result<void> loaded = reloadEditorFile(game, EditorFile::PlayTest); !loaded) {
        game.play.run.startedFromEditor = false;
        editorMessage(game, "the level of the play-test's start could not be read back: " + loaded.error +
                                "; this is the level as the play-test left it");
    }
    editor.session = EditorSession::Editing;
    setGameMode(game, updateEditor);
    physics.pause();
    // A later TAB starts a run from the level shown, not a restore of an older snapshot.
    editor.physicsEnabled = false;
}

void returnFromPlayTest(Game& game, double, double) {
    returnToEditor(game);
    drawGame(game);
}

} // namespace nf
