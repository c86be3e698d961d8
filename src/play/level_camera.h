// The level camera: fits the level's two authored views (the slingshot and the structure) to
// the screen, derives the limits, opens on the structure and sweeps to the slingshot, follows
// the flying bird, answers drags, swipes, taps and the zoom, shakes, and returns to the
// slingshot. Views, presets and limits are in world units; screen points in pixels.
#pragma once

#include "base/geometry.h"

#include <string>

namespace nf {

struct Game;

// One authored view of a camera table for the current device model, as the set-up left it.
struct CameraPreset {
    double px = 0, py = 0;
    double sx = 1, sy = 1;
    double screenWidth = 1680, screenHeight = 1050;
    double left = 0, top = 0, right = 0, bottom = 0;
};

// A view at the player's zoom: its scale and centre.
struct CameraView {
    double sx = 1;
    double px = 0;
    double py = 0;
};

// Sets up both presets, the view, the limits and the start zoom for the loaded level; the
// opening becomes the camera step. Safe to run twice for one level.
void initCameras(Game& game);
// After a screen-size change: the drawing scale for one frame that keeps the structure view.
void resetCameras(Game& game);

// The presets of the live level table for the current device model.
CameraPreset birdPreset(const Game& game);
CameraPreset castlePreset(const Game& game);
// The slingshot and the structure view at the player's zoom.
CameraView getTempBirdCamera(const Game& game);
CameraView getTempCastleCamera(const Game& game);

// Camera steps, one of them per play frame (`cameraFunction`); each ends with the default step.
void levelStartCamera(Game& game, double frameTime);
void doItAllCamera(Game& game, double frameTime);
void launchCamera(Game& game, double frameTime);
// Edges from the centre and the scale; hands the scene renderer the top-left with the shake.
void defaultCamera(Game& game, double frameTime = 0);
// Runs this frame's camera step.
void runCameraStep(Game& game, double frameTime);
// Raises the scale to the minimum and keeps the view above the ground limit and within the
// horizontal limits.
void repositionScreen(Game& game);

// This frame's shake offsets from `cameraShake`.
void updateCameraShake(Game& game);

// Gestures, in the level frame's order: the tap timer; the press; a drag step with no bird
// selected; the release of a drag that launched nothing (the swipe); the common end of a
// release, after a launch as after a swipe; the automatic return and the tap permission.
void evaluateCameraTaps(Game& game, double frameTime);
void cameraPress(Game& game);
// A drag starts: the ring of drag samples holds only (0, 0, frameTime).
void beginDrag(Game& game, double frameTime);
// Keeps the last five frames of a drag (cursor movement in pixels, frame time).
void recordDragSample(Game& game, Vec2 movement, double frameTime);
void cameraDragStep(Game& game, Vec2 movement);
void cameraSwipe(Game& game);
void cameraReleaseEnd(Game& game);
void cameraRestAndTapHint(Game& game, double frameTime);

// The sweep of a tap's return: the view travels to the slingshot, whatever it follows.
void sweepToSlingshot(Game& game);
// The view goes back to the slingshot, dropping what it followed.
void returnToSlingshotView(Game& game);
// The launch hands the camera the bird: it follows it toward the end it flies to.
void followLaunchedBird(Game& game, const std::string& bird, bool fliesRight);
// The middle button: scale 1, in the view and the scene renderer.
void resetWorldScale(Game& game);

} // namespace nf
