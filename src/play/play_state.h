// State of level play: the live level table and the view, the start-up values, and the per-level
// state that every level load resets (birds and pigs, the bird queue, the slingshot band, the
// camera, scoring, the level end).
#pragma once

#include "base/geometry.h"
#include "platform/world_state.h"
#include "play/world_entry.h"

#include <array>
#include <map>
#include <numbers>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace nf {

struct Game;

// A score that pops up where it was earned (physics units), grows, holds and shrinks.
struct FloatingScore {
    double x = 0;
    double y = 0;
    // Exactly one is set: the points as text, or a sprite key of the sheet "MENU_ELEMENTS_1".
    std::string text;
    std::string sprite;
    double score = 0;
    double time = 0;
    double lifetime = 0.6;
    double maxScale = 1;
    // Current scale, grown and shrunk while the score floats; nothing is drawn at 0.
    double xs = 0;
};

struct PlayState {
    WorldState objects;
    ViewTransform view;

    // The slingshot band (physics units).
    Vec2 rubberBandPos;
    Vec2 levelStartPosition;
    double rubberBandLength = 0;
    bool dragStarted = false;
    std::optional<int> currentBirdIndex;

    std::vector<std::string> birdTutorialPopups;
    std::vector<FloatingScore> floatingScores;

    // ---- Start-up values (set by initialize after the splashes) ----
    // Cursor in physics and world units, and where it was last frame.
    Vec2 cursorPhysics;
    Vec2 cursorWorld;
    Vec2 oldCursor;
    // The tester four-tap.
    double quadClickTimer = 0;
    int quadClickCounter = 0;
    // Zoom input gathered from the wheel, in world-scale units.
    double zoomLevel = 0;
    // Camera.
    double cameraShakeX = 0;
    double cameraShakeY = 0;
    std::optional<std::string> cameraTargetObject;
    double castleCameraTimer = 0;
    double oldScale = 1;
    Vec2 animationScreen;
    double animationWorldScale = 1;
    // Slingshot and birds.
    double rubberBandSpeed = 0;
    Vec2 draggingStartPosPhysics{-1, -1};
    Vec2 draggingStartPosWorld{-1, -1};
    Vec2 draggingStartPosScreen{-1, -1};
    std::optional<std::string> selectedBird;
    std::optional<std::string> currentBirdName;
    std::optional<std::string> flyingBird;
    bool birdSpecialtyAvailable = false;
    bool birdFired = false;
    // Scoring and level flow; the score table sums its sources (blocks, birds) into the score.
    std::map<std::string, double> scoreTable;
    double score = 0;
    double floatingScoreScaling = 1;
    double levelCompleteTimer = 0;
    double levelStartTimer = 0;
    double birdBuffTimer = 0;
    // Slingshot spring and launch range (physics units).
    double springConstant = 1500;
    double springDampening = 50;
    double shootRange = 2.2;
    // The SkyWarden bait, made once at start-up; the loader moves it to the first bird.
    std::optional<WorldEntry> baitSardine;

    // ---- Per level (reset by every level load) ----
    // Names of the level's birds and of the pigs still present; bodies are reached by name.
    std::set<std::string> birds;
    std::set<std::string> levelGoals;
    // Birds placed by the loader; a bird without a start number takes this count.
    int birdsCounter = 0;
    // Extent of the level's objects (physics units): a box reaches its full width beyond its
    // centre on each side, a circle its radius. The camera widens it to its limits.
    double levelLeftEdge = 100000;
    double levelRightEdge = -100000;
    // The file's physicsToWorld divided by the game's 20.
    double scaleFactor = 1;
    // The most a level can score, as the loader logs it.
    double maxScore = 0;
    // Clip id of the level's music, from its theme.
    std::optional<std::string> currentMusic;
    // The level runs as a play-test of the level editor.
    bool startedFromEditor = false;

    // The tester four-tap completion.
    bool quadClick = false;
    // The SkyWarden strike.
    bool wardenBaitLaunched = false;
    std::optional<double> wardenTimer;
    std::optional<double> cameraShake;

    // The hop of the next bird into the seat.
    double birdToSlingshotAnimationTimer = 0;
    double birdToSlingshotAnimationAngle = 0.75 * std::numbers::pi;
    double birdToSlingshotAnimationSurplusAngle = 0.25 * std::numbers::pi;
    double birdToSlingshotAnimationHeight = 0;
    double birdToSlingshotAnimationStartX = 0;
    double birdToSlingshotAnimationStartY = 0;
    std::optional<std::string> birdToSlingshotBirdName;
    // The bird queue.
    bool birdReady = false;
    bool fillInNextBird = false;
    bool birdSelected = false;
    int birdsShot = 0;
    double nextBirdTimer = 0.5;
    double rubberBandAngle = 0;
    double oldRubberBandLength = 0;

    // Taps on the level (camera gestures).
    bool tapStarted = false;
    int tapCount = 0;
    double tapTimer = 0;
    Vec2 tapPosition;
    bool showTapIcon = true;
    double showTapTimer = 0;

    // The level end.
    bool levelCompleted = false;
    double levelFailedTimer = 0;
    double birdsLeftCountTimer = 0;

    // The level camera.
    struct DragSample {
        double dx = 0;
        double dy = 0;
        double dt = 1;
    };
    std::vector<DragSample> dragSamples{DragSample{}};
    int dragSampleIndex = 1;
    double cameraResetTimer = 0;
    double oldZoomLevel = 0;
    double sweepSpeed = 0;
    bool allowResetToBirdCamera = false;

    // Score display.
    int oldScoreTextLength = 0;
    // Shot trails: list 1 follows the flying bird, 2 and 3 the extra bodies of a split bird.
    std::array<std::vector<Vec2>, 3> birdTrajectory;
    std::vector<std::string> otherBirds;
    struct FlyingGrenade {
        std::string name;
        bool explode = false;
    };
    std::vector<FlyingGrenade> flyingGrenades;
    // The hidden egg of the green bird's tutorial picture may be found (set by the replay only).
    bool showTutorialGoldenEgg = false;

    // ---- Contacts, destruction and the HUD (contacts.h, destruction.h, hud.h) ----
    // The SkyWarden veil over the screen, alpha 0 to 0.5; absent until a strike first raises it.
    std::optional<double> wardenDarkness;
    // Set by the bait's first contact: the strike body is still to appear.
    bool wardenMoving = false;
    // Set at the strike's thump: every joint goes in the next frame the strike clock runs.
    bool destroyJoints = false;

    // ---- Level frame, camera and slingshot (level_frame.h, level_camera.h, slingshot.h) ----
    // The camera step run once per play frame; none means the default step.
    using CameraStep = void (*)(Game& game, double frameTime);
    CameraStep cameraFunction = nullptr;
    // The slider between the two views (0 slingshot, 1 structure; beyond is an overshoot) and
    // the end it springs to.
    double cameraAnimationSlider = 1;
    int cameraAnimationSliderTarget = 1;
    bool forceSprings = false;
    bool animateScale = true;
    // The player's zoom, kept across restarts of a level; absent before the first set-up.
    std::optional<double> currentZoomedScale;
    double animationWorldScale2 = 1;
    // Camera limits (world units) and the zoom they allow.
    double leftLimit = 0;
    double rightLimit = 0;
    double groundLimit = 0;
    double maxLevelWidth = 0;
    double minWorldScale = 0;
    // The horizontal limits handed to the physics world (physics units).
    double levelLimitMinX = 0;
    double levelLimitMaxX = 0;
    // The structure view's fitted scale, for a refit after a screen-size change.
    struct PresetScale {
        double sx = 1;
        double sy = 1;
    };
    std::optional<PresetScale> originalCcd;
    // Overrides the drawing scale for the one frame after a screen-size change.
    std::optional<double> tempWorldScale;
    // This frame's drag ended as a sweep to the left or to the right.
    bool leftSweep = false;
    bool rightSweep = false;
    // Longest band (physics units), set again at every pull step.
    double shootMaxLength = 5.4;
    // A launch asked the scene renderer to start a new set of trails once the shot stops recording.
    bool allowTrajectoryClearing = false;
    // The flying bird's y in the previous frame, for the height achievement; never reset.
    std::optional<double> previousSpaceInvaderY;
    // The editor page to return to after a play-test; the editor sets it when it starts one.
    int levelSelectionPageNumber = 1;

    // ---- Specialties and the SkyWarden strike (bird_specialties.h, sky_warden.h) ----
    // The strike's arrival sounds have played.
    bool wardenSoundPlayed = false;
    // Where the strike body dives: the bait's last position in this attempt, kept when the bait
    // goes. Cleared at every bait launch and level load, so it never comes from an earlier strike.
    std::optional<Vec2> wardenAim;

    // ---- Level end (level_end.h) ----
    // Key C asked for the win; taken by the level end's next step.
    bool levelCompleteRequested = false;
    // Start number of the next bird left to count after a win.
    int birdsLeftCounter = 0;
    // The bonus-bird popup is due at the end of the won countdown.
    bool showBoomerangBirdPopup = false;
    // The page the result asked for at the end of the countdown: "levelComplete", "levelFailed" or
    // an episode page.
    std::string levelEndMenuPage;
};

} // namespace nf
