// The editor game mode (see editor_mode.h). The bindings run in the order of their table, so
// the comments number them: later rows rely on what earlier ones did in the same frame.
#include "editor/editor_mode.h"

#include "editor/editor_camera.h"
#include "editor/editor_edits.h"
#include "editor/editor_files.h"
#include "editor/editor_selection.h"
#include "editor/play_test.h"
#include "frame/game.h"
#include "menu/kit/dispatch.h"
#include "play/level_camera.h"
#include "play/level_frame.h"

#include <cmath>

namespace nf {

namespace {

struct Modifiers {
    bool shift = false;
    bool control = false;
};

void takePointer(Game& game) {
    PlayState& play = game.play;
    const InputState& input = *game.services.input;
    const double x = input.cursorX(), y = input.cursorY();
    if (std::isfinite(x) && std::isfinite(y)) {
        play.pointer.cursorPhysics = screenToPhysicsTransform(play.view, x, y);
        play.pointer.cursorWorld = screenToWorldTransform(play.view, x, y);
    }
}

bool themeKeyPressed(const Game& game) {
    const std::string* key = game.data.blockTable["themes"]["settings"]["keyCode"].string();
    return key && game.services.input->pressed(*key);
}

bool firstSelectedIsBird(const Game& game) {
    const std::vector<std::string>& selection = game.editor.selectedObjects;
    if (selection.empty()) {
        return false;
    }
    auto it = game.play.objects.world.find(selection.front());
    return it != game.play.objects.world.end() && it->second.controllable;
}

// Rows 1 to 8: the file actions, the view reset and the theme. True when the editor was left.
bool fileAndViewRows(Game& game, Modifiers m) {
    const InputState& input = *game.services.input;
    if (input.pressed("ESCAPE") || input.pressed("F1")) { // 1
        leaveEditor(game);
        drawMenu(game);
        return true;
    }
    if (input.pressed("S") && m.control) { // 2
        saveLevel(game);
    }
    if (input.pressed("C") && m.shift && !m.control) { // 3
        storeViewPreset(game, true);
    }
    if (input.pressed("B") && m.shift && !m.control) { // 4
        storeViewPreset(game, false);
    }
    if (input.pressed("P") && m.shift && startPlayTest(game)) { // 5
        drawGame(game);
        return true;
    }
    if (input.pressed("TAB")) { // 6
        toggleEditorPhysics(game);
    }
    if (input.pressed("MBUTTON")) { // 7
        resetView(game, m.shift);
    }
    if (themeKeyPressed(game) && m.shift) { // 8
        nextTheme(game);
    }
    return false;
}

// Rows 9 to 18: launch order, palette, selection, placing, panning, dragging, deleting, nudging.
void selectionRows(Game& game, Modifiers m, double frameTime) {
    const InputState& input = *game.services.input;
    EditorState& editor = game.editor;
    editor.birdSelected = firstSelectedIsBird(game);
    if (editor.birdSelected) { // 9
        setLaunchOrder(game);
    }
    if (!m.control && !m.shift && !editor.birdSelected) { // 10
        paletteStep(game);
    }
    if (input.pressed("RBUTTON")) { // 11
        clickSelection(game);
    }
    if (input.held("RBUTTON")) { // 12
        editor.selectionRectActive = true;
    }
    if (input.released("RBUTTON")) { // 13
        rectangleSelection(game);
    }
    if (input.pressed("LBUTTON")) { // 14
        placeAndPaste(game);
    }
    const bool space = input.held("SPACE");
    if (input.held("LBUTTON") && space) { // 15
        panView(game);
    }
    if (input.held("LBUTTON") && !space && !editor.objectToAdd && !editor.selectedObjects.empty()) { // 16
        dragSelection(game);
    }
    if (input.released("DELETE") && !editor.selectedObjects.empty()) { // 17
        deleteSelection(game);
    }
    nudgeSelection(game, frameTime); // 18
}

// Rows 19 to 26: turning, joining, mirroring, preset jumps, quick end, copying.
void shapeRows(Game& game, Modifiers m) {
    const InputState& input = *game.services.input;
    if (input.pressed("R") && m.shift) { // 19
        turnQuarter(game);
    }
    if (input.pressed("J") && m.shift) { // 20
        joinSelection(game);
    }
    if (m.control && !m.shift) { // 21, 22
        if (input.pressed("LEFT") || input.pressed("RIGHT")) {
            mirrorSelection(game, true);
        }
        if (input.pressed("UP") || input.pressed("DOWN")) {
            mirrorSelection(game, false);
        }
    }
    if (m.shift && m.control) { // 23, 24
        if (input.pressed("B") || input.pressed("HOME")) {
            jumpToPreset(game, false);
        }
        if (input.pressed("C") || input.pressed("END")) {
            jumpToPreset(game, true);
        }
    }
    if (input.pressed("END") && !m.shift && !m.control) { // 25
        toggleQuickEnd(game);
    }
    if (input.pressed("C") && m.control && !m.shift) { // 26
        copySelection(game);
    }
}

} // namespace

void updateEditor(Game& game, double frameTime, double) {
    PlayState& play = game.play;
    const InputState& input = *game.services.input;
    const double dt = std::isfinite(frameTime) && frameTime > 0 ? frameTime : 0;
    applyZoom(game);   // 1
    updateScale(game); // 2
    takePointer(game); // 3
    const Modifiers m{input.held("SHIFT"), input.held("CONTROL")};
    if (fileAndViewRows(game, m)) { // 4
        return;
    }
    selectionRows(game, m, dt);
    shapeRows(game, m);
    // While no button drags, the start of the next drag follows the pointer.
    if (!input.held("LBUTTON") && !input.held("RBUTTON")) {
        play.pointer.draggingStartPosWorld = play.pointer.cursorWorld;
    }
    defaultCamera(game);                                         // 5
    play.pointer.oldCursor = {input.cursorX(), input.cursorY()}; // 6
    // The effects a play-test or a run of the physics left fade out instead of hanging still.
    game.services.particles->update(dt);
    drawGame(game); // 7
}

} // namespace nf
