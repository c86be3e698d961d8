// The editor's view (see editor_camera.h).
#include "editor/editor_camera.h"

#include "frame/game.h"
#include "play/level_camera.h"

#include <algorithm>
#include <cmath>

namespace nf {

namespace {

double clampScale(double scale) {
    // A scale that is not finite becomes 1 first, since std::clamp would let NaN through; an
    // infinite scale therefore also gives 1, not the maximum.
    return std::isfinite(scale) ? std::clamp(scale, kEditorMinScale, kEditorMaxScale) : 1.0;
}

// The view and the scene get the same clamped value. cameraRig.oldScale stays as it was, and that
// difference is how updateScale notices a change to anchor.
void handScale(Game& game, double scale) {
    game.play.view.worldScale = clampScale(scale);
    game.services.scene->setWorldScale(game.play.view.worldScale);
}

// A view set outright is shown as it is.
void setViewOutright(Game& game, double x, double y, double scale) {
    PlayState& play = game.play;
    handScale(game, scale);
    play.view.screen.x = x;
    play.view.screen.y = y;
    // With both scales equal the next updateScale returns at once; otherwise it would shift this
    // view towards the pointer.
    play.cameraRig.oldScale = play.view.worldScale;
    defaultCamera(game);
}

} // namespace

void applyZoom(Game& game) {
    PlayState& play = game.play;
    InputState& input = *game.services.input;
    if (const double zoom = input.zoom(); zoom != 0 && std::isfinite(zoom)) {
        play.camera.zoomLevel += zoom;
    }
    // Cleared even when the value was not finite, so no wheel movement is counted twice.
    input.setZoom(0);
    if (play.camera.zoomLevel != play.camera.oldZoomLevel) {
        // The change is added, not multiplied: a level going from 2 to 2.5 takes scale 1 to 1.5.
        // Whatever the clamp cuts off is lost, as the old level catches up regardless.
        handScale(game, play.view.worldScale + (play.camera.zoomLevel - play.camera.oldZoomLevel));
        play.camera.oldZoomLevel = play.camera.zoomLevel;
    }
}

void updateScale(Game& game) {
    PlayState& play = game.play;
    ViewTransform& view = play.view;
    if (view.worldScale == play.cameraRig.oldScale) {
        return;
    }
    const InputState& input = *game.services.input;
    const double px = input.cursorX();
    const double py = input.cursorY();
    const double w = game.services.host->screenWidth();
    const double h = game.services.host->screenHeight();
    if (std::isfinite(px) && std::isfinite(py) && play.cameraRig.oldScale > 0) {
        // The pointer's world position at the old scale, less its distance from the edge at the
        // new one. With px 400, left 0 and scale 1 to 2, the new left is 200, and 200 + 400 / 2 is
        // again 400.
        const double left = px / play.cameraRig.oldScale + view.screen.left - px / view.worldScale;
        const double top = py / play.cameraRig.oldScale + view.screen.top - py / view.worldScale;
        view.screen.x = left + w / 2 / view.worldScale;
        view.screen.y = top + h / 2 / view.worldScale;
    }
    play.cameraRig.oldScale = view.worldScale;
    defaultCamera(game);
}

void resetView(Game& game, bool aboutPointer) {
    if (aboutPointer) {
        // At once, so the point under the pointer stays where it is.
        handScale(game, 1);
        updateScale(game);
        return;
    }
    setViewOutright(game, 0, 0, 1);
}

void panView(Game& game) {
    PlayState& play = game.play;
    // Half the gap is closed per call: 10 units off moves the view by 5.
    play.view.screen.x -= (play.pointer.cursorWorld.x - play.pointer.draggingStartPosWorld.x) / 2;
    play.view.screen.y -= (play.pointer.cursorWorld.y - play.pointer.draggingStartPosWorld.y) / 2;
    defaultCamera(game);
}

void jumpToPreset(Game& game, bool castle) {
    const WorldState& level = game.play.objects;
    const DataValue& preset = (castle ? level.castleCameraData : level.birdCameraData)[game.deviceModel()];
    if (!preset.isTable()) {
        return;
    }
    const double x = preset["px"].numberOr(0);
    const double y = preset["py"].numberOr(0);
    if (!std::isfinite(x) || !std::isfinite(y)) {
        return;
    }
    setViewOutright(game, x, y, preset["sx"].numberOr(1));
}

} // namespace nf
