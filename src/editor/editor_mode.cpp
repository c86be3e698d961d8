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
    if (input.pressed("ESCAPE") || input.pressed("F1")) {
        leaveEditor(game);
        drawMenu(game);
        return true;
    }
    if (input.pressed("S") && m.control) {
        saveLevel(game);
    }
    if (input.pressed("C") && m.shift && !m.control) {
        storeViewPreset(game, true);
    }
    if (input.pressed("B") && m.shift && !m.control) {
        storeViewPreset(game, false);
    }
    if (input.pressed("P") && m.shift && startPlayTest(game)) {
        drawGame(game);
        return true;
    }
    if (input.pressed("TAB")) {
        toggleEditorPhysics(game);
    }
    if (input.pressed("MBUTTON")) {
        resetView(game, m.shift);
    }
    if (themeKeyPressed(game) && m.shift) {
        nextTheme(game);
    }
    return false;
}

// Rows 9 to 18: launch order, palette, selection, placing, panning, dragging, deleting, nudging.
void selectionRows(Game& game, Modifiers m, double frameTime) {
    const InputState& input = *game.services.input;
    EditorState& editor = game.editor;
    editor.birdSelected = firstSelectedIsBird(game);
    if (editor.birdSelected) {
        setLaunchOrder(game);
    }
    if (!m.control && !m.shift && !editor.birdSelected) {
        paletteStep(game);
    }
    if (input.pressed("RBUTTON")) {
        clickSelection(game);
    }
    if (input.held("RBUTTON")) {
        editor.selectionRectActive = true;
    }
    if (input.released("RBUTTON")) {
        rectangleSelection(game);
    }
    if (input.pressed("LBUTTON")) {
        placeAndPaste(game);
    }
    const bool space = input.held("SPACE");
    if (input.held("LBUTTON") && space) {
        panView(game);
    }
    if (input.held("LBUTTON") && !space && !editor.objectToAdd && !editor.selectedObjects.empty()) {
        dragSelection(game);
    }
    if (input.released("DELETE") && !editor.selectedObjects.empty()) {
        deleteSelection(game);
    }
    nudgeSelection(game, frameTime);
}

// Rows 19 to 26: turning, joining, mirroring, preset jumps, quick end, copying.
void shapeRows(Game& game, Modifiers m) {
    const InputState& input = *game.services.input;
    if (input.pressed("R") && m.shift) {
        turnQuarter(game);
    }
    if (input.pressed("J") && m.shift) {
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
    if (input.pressed("END") && !m.shift && !m.control) {
        toggleQuickEnd(game);
    }
    if (input.pressed("C") && m.control && !m.shift) {
        copySelection(game);
    }
}

} // namespace

void updateEditor(Game& game, double frameTime, double) {
    PlayState& play = game.play;
    const InputState& input = *game.services.input;
    const double dt = std::isfinite(frameTime) && frameTime > 0 ? frameTime : 0;
    applyZoom(game);
    updateScale(game);
    takePointer(game);
    const Modifiers m{input.held("SHIFT"), input.held("CONTROL")};
    if (fileAndViewRows(game, m)) {
        return;
    }
    selectionRows(game, m, dt);
    shapeRows(game, m);
    // While no button drags, the start of the next drag follows the pointer.
    if (!input.held("LBUTTON") && !input.held("RBUTTON")) {
        play.pointer.draggingStartPosWorld = play.pointer.cursorWorld;
    }
    defaultCamera(game);
    play.pointer.oldCursor = {input.cursorX(), input.cursorY()};
    // The effects a play-test or a run of the physics left fade out instead of hanging still.
    game.services.particles->update(dt);
    drawGame(game);
}

} // namespace nf
