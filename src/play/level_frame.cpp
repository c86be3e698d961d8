// The play mode as far as the frame needs it: it draws the level for the current view. Aiming,
// launching, contacts and the camera come with level play.
#include "play/level_frame.h"

#include "frame/game.h"

namespace nf {

void updateGame(Game& game, double, double) { drawGame(game); }

void drawGame(Game& game) {
    SceneRenderer& scene = *game.services.scene;
    const ViewTransform& view = game.play.view;
    scene.setWorldScale(view.worldScale);
    scene.setViewTopLeft(view.screen.left, view.screen.top);
    if (game.frame.showBG) {
        scene.drawBackground();
    }
    scene.drawWorld();
    if (game.frame.showBG) {
        scene.drawForeground();
    }
}

void initCameras(Game&) {}

void resetCameras(Game&) {}

} // namespace nf
