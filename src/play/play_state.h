// State of level play: the live level table and the view, the per-level parts that every level
// load resets at once (each part's member initialisers are a level's start values), and the
// parts that live longer: start-up values, the camera set-up and what a level end decided.
#pragma once

#include "base/geometry.h"
#include "platform/world_state.h"
#include "play/level_camera.h"
#include "play/world_entry.h"

#include <array>
#include <cstdint>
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
    bool operator==(const FloatingScore&) const = default;
};

struct PlayState {
    WorldState objects;
    ViewTransform view;

    // One frame of a camera drag (pixels, seconds); the last five give the sweep speed at release.
    struct DragSample {
        double dx = 0;
        double dy = 0;
        double dt = 1;
        bool operator==(const DragSample&) const = default;
    };
    // A dropped egg, marked to explode by its first contact with anything but a bird.
    struct FlyingGrenade {
        std::string name;
        bool explode = false;
        bool operator==(const FlyingGrenade&) const = default;
    };
    // A camera preset's scale.
    struct PresetScale {
        double sx = 1;
        double sy = 1;
    };
    // The camera step run once per play frame; none means the default step.
    using CameraStep = void (*)(Game& game, double frameTime);

    // ---- Per level: every level load resets these parts to their start values ----
    // They compare field by field, so that a restarted level can be held against a fresh one.

    // The slingshot band (physics units).
    struct Band {
        // The seat above the first bird, and the band's end.
        Vec2 levelStartPosition;
        Vec2 rubberBandPos;
        double rubberBandSpeed = 0;
        double rubberBandLength = 0;
        double rubberBandAngle = 0;
        double oldRubberBandLength = 0;
        bool dragStarted = false;
        // The seated bird is being pulled.
        bool birdSelected = false;
        bool operator==(const Band&) const = default;
    };
    Band band;

    // The bird queue and the hop of the next bird into the seat.
    struct Queue {
        std::optional<int> currentBirdIndex = 1;
        std::optional<std::string> currentBirdName;
        bool birdReady = false;
        bool fillInNextBird = false;
        int birdsShot = 0;
        double nextBirdTimer = 0.5;
        double birdToSlingshotAnimationTimer = 0;
        double birdToSlingshotAnimationAngle = 0.75 * std::numbers::pi;
        double birdToSlingshotAnimationSurplusAngle = 0.25 * std::numbers::pi;
        double birdToSlingshotAnimationHeight = 0;
        double birdToSlingshotAnimationStartX = 0;
        double birdToSlingshotAnimationStartY = 0;
        std::optional<std::string> birdToSlingshotBirdName;
        bool operator==(const Queue&) const = default;
    };
    Queue queue;

    // The launched bird in flight, its specialty and the eggs it dropped.
    struct Shot {
        std::optional<std::string> flyingBird;
        bool birdFired = false;
        bool birdSpecialtyAvailable = false;
        std::vector<FlyingGrenade> flyingGrenades;
        bool operator==(const Shot&) const = default;
    };
    Shot shot;

    // Names of the level's birds and of the pigs still present (bodies are reached by name), and
    // the extent of the level's objects.
    struct Cast {
        std::set<std::string> birds;
        std::set<std::string> levelGoals;
        // Birds placed by the loader; a bird without a start number takes this count.
        int birdsCounter = 0;
        // Physics units: a box reaches its full width beyond its centre on each side, a circle its
        // radius. The camera widens it to its limits.
        double levelLeftEdge = 100000;
        double levelRightEdge = -100000;
        bool operator==(const Cast&) const = default;
    };
    Cast cast;

    // The level camera: the zoom gathered from the wheel (world-scale units), drags and sweeps,
    // the view's timers and the body it follows.
    struct Camera {
        double zoomLevel = 0;
        double oldZoomLevel = 0;
        double castleCameraTimer = 0;
        std::vector<DragSample> dragSamples{DragSample{}};
        int dragSampleIndex = 1;
        double cameraResetTimer = 0;
        double sweepSpeed = 0;
        std::optional<std::string> cameraTargetObject;
        bool allowResetToBirdCamera = false;
        bool operator==(const Camera&) const = default;
    };
    Camera camera;

    // Taps on the level (camera gestures) and the tester four-tap completion.
    struct Taps {
        bool tapStarted = false;
        int tapCount = 0;
        double tapTimer = 0;
        Vec2 tapPosition;
        bool showTapIcon = true;
        double showTapTimer = 0;
        bool quadClick = false;
        int quadClickCounter = 0;
        bool operator==(const Taps&) const = default;
    };
    Taps taps;

    // The SkyWarden strike.
    struct Warden {
        bool wardenBaitLaunched = false;
        std::optional<double> wardenTimer;
        // Set by the bait's first contact: the strike body is still to appear.
        bool wardenMoving = false;
        // Where the strike body dives: the bait's last position in this attempt, kept when the
        // bait goes. Cleared at every bait launch too, so it never comes from an earlier strike.
        std::optional<Vec2> wardenAim;
        // The strike's arrival sounds have played.
        bool wardenSoundPlayed = false;
        // Set at the strike's thump: every joint goes in the next frame the strike clock runs.
        bool destroyJoints = false;
        std::optional<double> cameraShake;
        bool operator==(const Warden&) const = default;
    };
    Warden warden;

    // Scoring; the score table sums its sources (blocks, birds) into the score.
    struct Scoring {
        double score = 0;
        std::map<std::string, double> scoreTable{{"blocks", 0}, {"birds", 0}};
        std::vector<FloatingScore> floatingScores;
        // The most a level can score, as the loader logs it.
        double maxScore = 0;
        int oldScoreTextLength = 0;
        // The score lines' texts as last measured in the score font, so a frame measures only a
        // text that changed.
        struct MeasuredText {
            std::string text;
            std::optional<double> width;
            bool operator==(const MeasuredText&) const = default;
        };
        MeasuredText scoreWidth;
        MeasuredText bestWidth;
        bool operator==(const Scoring&) const = default;
    };
    Scoring scoring;

    // The level end.
    struct LevelEnd {
        bool levelCompleted = false;
        double levelCompleteTimer = 0;
        double levelFailedTimer = 0;
        double birdsLeftCountTimer = 0;
        bool operator==(const LevelEnd&) const = default;
    };
    LevelEnd levelEnd;

    // Shot trails: list 1 follows the flying bird, 2 and 3 the extra bodies of a split bird.
    struct Trails {
        std::array<std::vector<Vec2>, 3> birdTrajectory;
        std::vector<std::string> otherBirds;
        bool operator==(const Trails&) const = default;
    };
    Trails trails;

    // Tutorial pictures to show.
    struct Tutorials {
        std::vector<std::string> birdTutorialPopups;
        // The hidden egg of the green bird's tutorial picture may be found (set by the replay only).
        bool showTutorialGoldenEgg = false;
        bool operator==(const Tutorials&) const = default;
    };
    Tutorials tutorials;

    // ---- Kept across level loads ----

    // The clear colour of the theme last drawn: the catalogue is read once at start-up, so a
    // theme's colour is looked up only when the theme changes.
    struct ThemeColour {
        std::optional<std::string> theme;
        std::optional<std::array<int, 3>> colour;
    };
    ThemeColour themeColour;

    // The pointer in physics and world units, where it was last frame and where a drag started;
    // the window of the tester four-tap. Set by initialize after the splashes.
    struct Pointer {
        Vec2 cursorPhysics;
        Vec2 cursorWorld;
        Vec2 oldCursor;
        Vec2 draggingStartPosPhysics{-1, -1};
        Vec2 draggingStartPosWorld{-1, -1};
        Vec2 draggingStartPosScreen{-1, -1};
        double quadClickTimer = 0;
    };
    Pointer pointer;

    // The slingshot's spring and launch range (physics units), set at start-up, the bird being
    // pulled, which only the load of a level file drops, and the launch's request for new trails.
    struct Sling {
        double springConstant = 1500;
        double springDampening = 50;
        double shootRange = 2.2;
        // Longest band, set again at every pull step.
        double shootMaxLength = 5.4;
        std::optional<std::string> selectedBird;
        // A launch asked the scene renderer to start a new set of trails once the shot stops
        // recording; the level start drops the request.
        bool allowTrajectoryClearing = false;
    };
    Sling sling;

    // The camera as the set-up of a loaded level left it and the camera steps keep it; a load
    // without a file keeps the previous one.
    struct CameraRig {
        CameraStep cameraFunction = nullptr;
        // The presets as last read from their camera tables, kept while the table's entry for
        // the device and the screen size stay the same.
        struct PresetMemo {
            std::uint64_t table = 0;
            std::uint64_t changes = 0;
            double screenWidth = 0, screenHeight = 0;
            CameraPreset preset;
        };
        mutable PresetMemo birdPresetMemo, castlePresetMemo;
        // The slider between the two views (0 slingshot, 1 structure; beyond is an overshoot) and
        // the end it springs to.
        double cameraAnimationSlider = 1;
        int cameraAnimationSliderTarget = 1;
        bool forceSprings = false;
        bool animateScale = true;
        // The player's zoom, kept across restarts of a level; absent before the first set-up.
        std::optional<double> currentZoomedScale;
        Vec2 animationScreen;
        double animationWorldScale = 1;
        double animationWorldScale2 = 1;
        double oldScale = 1;
        double cameraShakeX = 0;
        double cameraShakeY = 0;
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
        std::optional<PresetScale> originalCcd;
        // Overrides the drawing scale for the one frame after a screen-size change.
        std::optional<double> tempWorldScale;
        // This frame's drag ended as a sweep to the left or to the right.
        bool leftSweep = false;
        bool rightSweep = false;
    };
    CameraRig cameraRig;

    // The countdown after a level's end and what the end asked for; set when a level ends and
    // kept until the next end.
    struct Countdown {
        double birdBuffTimer = 0;
        // Start number of the next bird left to count after a win.
        int birdsLeftCounter = 0;
        // The bonus-bird popup is due at the end of the won countdown.
        bool showBoomerangBirdPopup = false;
        // The page the result asked for at the end of the countdown: "levelComplete",
        // "levelFailed" or an episode page.
        std::string levelEndMenuPage;
        // Key C asked for the win; taken by the level end's next step.
        bool levelCompleteRequested = false;
    };
    Countdown countdown;

    // The running level as the load of its file set it up; a load without a file keeps them.
    struct Run {
        // Seconds since the level started; 0 until its first frame.
        double levelStartTimer = 0;
        // The file's physicsToWorld divided by the game's 20.
        double scaleFactor = 1;
        // Clip id of the level's music, from its theme (a theme without music keeps the last).
        std::optional<std::string> currentMusic;
        // The level runs as a play-test of the level editor.
        bool startedFromEditor = false;
    };
    Run run;

    // Start-up values and values that only their own steps change.
    struct Session {
        double floatingScoreScaling = 1;
        // The SkyWarden bait, made once at start-up; the loader moves it to the first bird.
        std::optional<WorldEntry> baitSardine;
        // The SkyWarden veil over the screen, alpha 0 to 0.5; absent until a strike first raises
        // it, and dropped by the won countdown.
        std::optional<double> wardenDarkness;
        // The flying bird's y in the previous frame, for the height achievement; never reset.
        std::optional<double> previousSpaceInvaderY;
        // The editor page to return to after a play-test; the editor sets it when it starts one.
        int levelSelectionPageNumber = 1;
    };
    Session session;
};

} // namespace nf
