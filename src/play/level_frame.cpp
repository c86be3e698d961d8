// The play game mode and the level picture (see level_frame.h). The steps of updateGame run in
// a fixed order and several end the frame early; the comments number the steps, since later
// steps rely on what earlier ones did in the same frame.
#include "play/level_frame.h"

#include "editor/play_test.h"
#include "frame/audio.h"
#include "frame/device_models.h"
#include "frame/frame_loop.h"
#include "frame/game.h"
#include "frame/hit_tests.h"
#include "frame/level_switches.h"
#include "menu/kit/dispatch.h"
#include "menu/kit/draw.h"
#include "menu/kit/page.h"
#include "play/bird_specialties.h"
#include "play/destruction.h"
#include "play/hud.h"
#include "play/idle_animations.h"
#include "play/level_end.h"
#include "play/object_catalogue.h"
#include "play/sky_warden.h"
#include "play/slingshot.h"
#include "progress/golden_eggs.h"

#include <algorithm>
#include <cmath>

namespace nf {

namespace {

// Runs one frame of a playing level and paints it. updateGame turns raw input into shared
// PlayState and lets popups, tutorials, pausing and the level end cut the frame short. It then
// passes the pointer to the camera and slingshot code, steps birds, warden and effects, moves the
// camera and calls drawGame. drawGame changes almost nothing in the play state, so the early exits
// can call it to show a frozen level. The level start is latched by levelStartTimer: 0 means not
// started, below 1 means the bodies still wait.
constexpr const char* kBirdsSheet = "INGAME_BIRDS_1";
constexpr const char* kKeyboardCommand = "keyboard command";
// The tester's four-tap corner, in pixels from the top-right.
constexpr double kQuadClickCorner = 40;
// In seconds, and renewed by each tap that counts, so four taps may spread over almost 1.5 s as
// long as no single gap reaches 0.5 s.
constexpr double kQuadClickWindow = 0.5;

Vec2 cursorOf(const Game& game) {
    return {game.services.input->cursorX(), game.services.input->cursorY()};
}

// The tutorial page is laid out again because showQueuedTutorial hit-tests its OK button at the
// stored okButtonX and okButtonY. Of the popups only a passive one is laid out again here.
void prepareAfterSizeChange(Game& game) {
    if (!screenSizeChanged(game)) {
        return;
    }
    if (!game.play.tutorials.birdTutorialPopups.empty()) {
        prepareMenuPage(game, &game.menu.tutorials);
    }
    MenuPage* popup = game.frame.popupPage;
    if (popup && popup->passive) {
        relayOutMenuPage(game, popup);
    }
}

// True when the frame ends: a popup freezes the level, a passive one (the achievement
// notice) runs beside it.
bool updatePopup(Game& game, double frameTime) {
    MenuPage* popup = game.frame.popupPage;
    if (!popup) {
        return false;
    }
    // A popup that is not passive still needs the level painted beneath it, so the frame is drawn
    // here before it ends. drawGame puts the popup on top.
    if (!popup->passive) {
        updateMenuPage(game, popup, frameTime);
        drawGame(game);
        return true;
    }
    updateGameMenuPage(game, *popup, frameTime);
    return false;
}

// Must run before the steps that read cursorPhysics or the zoom level in this frame, such as the
// treasure test and the drag start.
void takePointer(Game& game, double frameTime) {
    PlayState& p = game.play;
    InputState& input = *game.services.input;
    const Vec2 cursor = cursorOf(game);
    // With a cursor that is not finite the last good physics and world positions stay in place, so
    // no NaN spreads into distances or the band.
    if (std::isfinite(cursor.x) && std::isfinite(cursor.y)) {
        p.pointer.cursorPhysics = screenToPhysicsTransform(p.view, cursor.x, cursor.y);
        p.pointer.cursorWorld = screenToWorldTransform(p.view, cursor.x, cursor.y);
    }
    p.cameraRig.rightSweep = false;
    p.cameraRig.leftSweep = false;
    p.pointer.quadClickTimer -= frameTime;
    // The wheel's zoom is the level's from here on.
    if (const double zoom = input.zoom(); zoom != 0 && std::isfinite(zoom)) {
        p.camera.zoomLevel += zoom;
    }
    // The wheel's amount is consumed here; left in place it would be added again on the next
    // frame. An amount that is not finite is dropped the same way.
    input.setZoom(0);
}

// The level keys; the new game mode runs from the next frame.
void handleLevelKeys(Game& game) {
    const InputState& input = *game.services.input;
    MenuState& menu = game.menu;
    const bool restart = input.pressed("F5") || input.pressed("R");
    if (!game.play.run.startedFromEditor) {
        // Stepping by key skips the unlock rules, so it is a tester's shortcut; the panels'
        // own next and previous buttons stay for everyone.
        const bool tester = !game.config.releaseBuild;
        if (tester && input.pressed("LEFT")) {
            menu.levelRestartedFrom = kKeyboardCommand;
            requestPreviousLevel(game);
        }
        if (tester && input.pressed("RIGHT")) {
            menu.levelRestartedFrom = kKeyboardCommand;
            requestNextLevel(game);
        }
        if (restart) {
            menu.levelRestartedFrom = kKeyboardCommand;
            menu.loading = true;
            requestLevelLoad(game);
        }
        return;
    }
    if (!restart) {
        return;
    }
    // A play-test restarts from its own copy and stays a play-test.
    menu.levelRestartedFrom = kKeyboardCommand;
    restartPlayTest(game);
}

void startLevel(Game& game) {
    PlayState& p = game.play;
    if (p.run.levelStartTimer != 0) {
        return;
    }
    p.run.levelStartTimer = 0.01;
    AudioMixer& audio = *game.services.audio;
    audio.play(getAudioName(game, "level_start_military"), 1, false);
    if (!game.audio.currentMainMenuSong.empty()) {
        audio.stopClip(game.audio.currentMainMenuSong);
    }
    p.queue.currentBirdIndex = 0;
    p.queue.fillInNextBird = true;
    p.sling.allowTrajectoryClearing = false;
    offerSkyWardenLaunches(game);
}

// Called on each frame that gets this far. A level without currentMusic stays without music.
void keepMusicPlaying(Game& game) {
    if (const std::optional<std::string>& music = game.play.run.currentMusic) {
        loopMusic(game, *music);
    }
}

// A missing entry or one without a sprite gives nullopt, so the callers' comparisons with the
// front of the queue cannot match by accident.
std::optional<std::string> tutorialPictureOf(const Game& game, const char* bird) {
    const DataValue& entry = game.settings["tutorials"][bird];
    if (const std::string* picture = entry["sprite"].string()) {
        return *picture;
    }
    return std::nullopt;
}

// True when the frame ends: while a picture shows, nothing of the level moves.
bool showQueuedTutorial(Game& game) {
    PlayState& p = game.play;
    std::vector<std::string>& queue = p.tutorials.birdTutorialPopups;
    if (queue.empty()) {
        return false;
    }
    PhysicsWorld& physics = *game.services.physics;
    const bool fullResolutionModel = deviceModelOf(game).switchableResolution;
    const std::optional<std::string> bait = tutorialPictureOf(game, "BAIT_SARDINE");
    // The bait's picture is taken off the queue without being shown, and the level goes on in this
    // frame. If another picture follows it, that one shows from the next frame.
    if (bait && queue.front() == *bait) {
        queue.erase(queue.begin());
        if (queue.empty()) {
            physics.run();
            if (fullResolutionModel) {
                game.services.host->requestResolution("FULL");
            }
        }
        return false;
    }
    // Repeated on each frame a picture shows, so the bodies stand still until the press that
    // empties the queue runs them again.
    physics.pause();
    const Vec2 cursor = cursorOf(game);
    if (game.services.input->pressed("LBUTTON")) {
        const std::optional<std::string> green = tutorialPictureOf(game, "BIRD_GREEN");
        const TutorialGoldenEggPosition& egg = game.menu.tutorialGoldenEggPosition;
        // The egg's area counts only while the green bird's picture is in front. The box is half
        // open: its minimum edges belong to it, its maximum edges do not.
        if (p.tutorials.showTutorialGoldenEgg && green && queue.front() == *green &&
            cursor.x >= egg.hitBoxMinX && cursor.x < egg.hitBoxMaxX && cursor.y >= egg.hitBoxMinY &&
            cursor.y < egg.hitBoxMaxY) {
            goldenEggAchieved(game, "Level1", false);
        }
        const MenuPage& page = game.menu.tutorials;
        if (checkSpriteBounds(*game.services.sprites, "", "TUTORIAL_OK", page.okButtonX, page.okButtonY,
                              cursor.x, cursor.y)) {
            // One press closes one picture. With two queued, the first OK leaves one and physics
            // stays paused; the second empties the queue, and only then do the bodies run.
            queue.erase(queue.begin());
            if (queue.empty()) {
                if (fullResolutionModel) {
                    game.services.host->requestResolution("FULL");
                }
                physics.run();
            }
        }
    }
    // Kept current although the frame ends here, so the first drag step after the tutorial does
    // not see the whole distance the cursor travelled meanwhile as one movement.
    p.pointer.oldCursor = cursor;
    drawGame(game);
    game.menu.pausePage.backgroundOverlay.shade = 0;
    return true;
}

// The pause hot spot in the top-left corner; measured from the button's sprite when the pages
// have not measured it.
bool onPauseHotSpot(const Game& game, Vec2 cursor) {
    double w = game.menu.pauseButtonW;
    double h = game.menu.pauseButtonH;
    // Written as a negated test so that NaN counts as unmeasured too. If either side is missing,
    // both are taken from the sprite, which keeps width and height on the same scale.
    if (!(w > 0) || !(h > 0)) {
        const SpriteSize size = game.services.sprites->spriteSize("BUTTONS_SHEET_1", "MENU_BUTTON");
        const double factor = deviceModelOf(game).pauseHotSpotScale;
        w = size.width * factor;
        h = size.height * factor;
    }
    return cursor.x < w && cursor.y < h;
}

// Needs a double click within 2.5 physics units of the chest, in this one level only. The
// comparison is negated so that a NaN distance counts as too far. The frame goes on afterwards
// either way.
void findHiddenTreasure(Game& game) {
    const PlayState& p = game.play;
    if (!game.frame.doubleClick || game.menu.currentWorldNumber != 1 ||
        game.menu.currentLevelNumberInTheme != 8) {
        return;
    }
    auto chest = p.objects.world.find("ExtraTreasureChest_1");
    if (chest == p.objects.world.end() ||
        !(distance(chest->second.x, chest->second.y, p.pointer.cursorPhysics.x, p.pointer.cursorPhysics.y) <
          2.5)) {
        return;
    }
    goldenEggAchieved(game, "Level6", false);
    game.frame.additionalPopupPageDelay = false;
}

// The bodies stay still for the first second of the level.
void startPhysicsAfterOneSecond(Game& game, double frameTime) {
    PlayState& p = game.play;
    // With steps of 0.5 s the timer goes 0.01, 0.51, 1.01; the last one runs the bodies and sets
    // it to 10. The jump keeps it well past 1, so this branch does not start physics a second
    // time. Later frames just keep adding time.
    if (p.run.levelStartTimer < 1) {
        p.run.levelStartTimer += frameTime;
        if (p.run.levelStartTimer >= 1) {
            game.services.physics->run();
            p.run.levelStartTimer = 10;
        }
        return;
    }
    p.run.levelStartTimer += frameTime;
}

// Press, drag and release.
void handlePointer(Game& game, double frameTime) {
    PlayState& p = game.play;
    const InputState& input = *game.services.input;
    if (input.pressed("LBUTTON") && !p.levelEnd.levelCompleted) {
        cameraPress(game);
        p.pointer.draggingStartPosPhysics = p.pointer.cursorPhysics;
        // A press while the specialty is available is spent on the flying bird and starts no drag,
        // so it cannot also pull the band or move the view.
        if (p.shot.birdSpecialtyAvailable) {
            activateBirdSpecialty(game);
        } else {
            beginDrag(game, frameTime);
            pickSeatedBird(game);
        }
    }
    const bool held = input.held("LBUTTON");
    if (held && p.band.dragStarted && !p.levelEnd.levelCompleted) {
        const Vec2 cursor = cursorOf(game);
        const Vec2 movement{cursor.x - p.pointer.oldCursor.x, cursor.y - p.pointer.oldCursor.y};
        // Recorded for both kinds of drag, before it is known whether the release will launch a
        // bird or count as a swipe.
        recordDragSample(game, movement, frameTime);
        if (p.sling.selectedBird) {
            pullBand(game);
        } else {
            cameraDragStep(game, movement);
        }
    }
    // A drag also ends when the button is simply up, in case the release itself was not seen on
    // this frame, for instance while a popup held the level. Clearing dragStarted first makes the
    // end run once per drag.
    if ((input.released("LBUTTON") || !held) && p.band.dragStarted) {
        p.band.dragStarted = false;
        bool launched = false;
        if (p.sling.selectedBird && !p.levelEnd.levelCompleted) {
            launched = launchSelectedBird(game);
            // Only a real release counts; a button that is simply no longer held does not.
            if (launched && input.released("LBUTTON")) {
                countLaunch(game);
            }
        }
        // Covers a drag of the view, a pull that launched nothing and a drag still open when the
        // level was won. cameraReleaseEnd must follow in all cases, launched or not.
        if (!launched) {
            cameraSwipe(game);
        }
        cameraReleaseEnd(game);
    }
}

// A press outside the corner, or after the window has run out, starts the count again at 1 and
// drops quadClick. Corner presses in time raise it to 2, 3 and 4. On a screen 1680 pixels wide the
// corner is x above 1640 and y below 40. The flag is read by the level end on the next frame,
// because updateLevelEnd runs before this step.
void countTesterTaps(Game& game) {
    PlayState& p = game.play;
    if (game.config.releaseBuild || !game.services.input->pressed("LBUTTON")) {
        return;
    }
    const Vec2 cursor = cursorOf(game);
    const bool corner =
        cursor.x > game.services.host->screenWidth() - kQuadClickCorner && cursor.y < kQuadClickCorner;
    if (p.pointer.quadClickTimer > 0 && corner) {
        p.taps.quadClickCounter += 1;
        p.pointer.quadClickTimer = kQuadClickWindow;
        if (p.taps.quadClickCounter >= 4) {
            p.taps.quadClick = true;
        }
    } else {
        p.taps.quadClick = false;
        p.pointer.quadClickTimer = kQuadClickWindow;
        p.taps.quadClickCounter = 1;
    }
}

// While the pause panel slides out over a level that already plays again.
void drawPausePanelOverPlay(Game& game) {
    MenuPage& pause = game.menu.pausePage;
    const SlideAnimation* slide = game.animations.find("ingamePausePageScroll");
    if (game.frame.currentMenuPage != &pause || !slide || slide->state == "HIDDEN" ||
        !game.play.tutorials.birdTutorialPopups.empty()) {
        return;
    }
    const double bgw = game.menu.pauseBGw;
    // The panel slides in from the left. With bgw 400, 100 percent gives offset 0 and shade 0.65,
    // 50 percent gives -200 and 0.325, and 0 percent gives -400 and no shade.
    pause.offsetX = slide->percentage / 100 * bgw - bgw;
    pause.backgroundOverlay.shade = slide->percentage / 100 * 0.65;
    drawMenuPage(game, &pause);
}

// The slingshot, drawn in the level's transform with the shake.
DrawTransform shakenWorldTransform(const Game& game, double scale) {
    const PlayState& p = game.play;
    DrawTransform t;
    t.tx = -p.view.screen.left - p.cameraRig.cameraShakeX;
    t.ty = -p.view.screen.top - p.cameraRig.cameraShakeY;
    t.sx = t.sy = scale;
    return t;
}

// Computed once per drawGame and shared by the back and front halves, so both bands meet at the
// same end point.
struct BandPicture {
    Vec2 seat;
    Vec2 end;
    // World units: lines are as wide in pixels as they are given, so the drawing scales them
    // with the view to keep the band in proportion to the slingshot at every zoom.
    double width = 0;
};

// The band's end in world units; with a bird seated and none flying the pouch sits behind it.
BandPicture bandPicture(const Game& game) {
    const PlayState& p = game.play;
    const double toWorld = p.view.physicsToWorld;
    BandPicture band;
    band.seat = {p.band.levelStartPosition.x * toWorld, p.band.levelStartPosition.y * toWorld};
    band.end = {p.band.rubberBandPos.x * toWorld, p.band.rubberBandPos.y * toWorld};
    if (p.queue.currentBirdName && !p.shot.flyingBird) {
        auto it = p.objects.world.find(*p.queue.currentBirdName);
        if (it != p.objects.world.end()) {
            const WorldObject& bird = it->second;
            // A bird without a radius goes by half its width. The 0.05 is a small gap in physics
            // units. With radius 0.5 and 20 world units per physics unit the end moves back 0.55 *
            // 20 = 11 units along the band's angle.
            const double back = ((bird.radius > 0 ? bird.radius : bird.width / 2) + 0.05) * toWorld;
            band.end.x -= std::cos(p.band.rubberBandAngle) * back;
            band.end.y -= std::sin(p.band.rubberBandAngle) * back;
        }
    }
    band.width = rubberBandWidth(p.band.rubberBandLength);
    return band;
}

constexpr int kBandRed = 48, kBandGreen = 23, kBandBlue = 8;
// Each strand's share of the band's width.
constexpr double kStrandShare = 0.22;

// A band is a loop of rubber seen edge on: two strands along its edges, so the seated bird shows
// between them however wide the band is.
void drawBand(SpriteRenderer& sprites, Vec2 from, Vec2 to, double width, double scale) {
    const double length = std::hypot(to.x - from.x, to.y - from.y);
    // Guards the division by length below: a band whose two ends coincide has no direction and is
    // not drawn.
    if (!(length > 0)) {
        return;
    }
    const double strand = width * kStrandShare;
    // Puts each strand's outer edge on the band's edge. For width 20 a strand is 4.4 wide and its
    // centre lies 7.8 off the middle, so it reaches 7.8 + 2.2 = 10, half the width.
    const double off = (width - strand) / 2;
    // The band's direction turned by a quarter and scaled to the offset; the loop's side of -1 or
    // 1 picks the strand.
    const double nx = -(to.y - from.y) / length * off;
    const double ny = (to.x - from.x) / length * off;
    for (const double side : {-1.0, 1.0}) {
        sprites.drawLine(from.x + side * nx, from.y + side * ny, to.x + side * nx, to.y + side * ny,
                         strand * scale, kBandRed, kBandGreen, kBandBlue, 255);
    }
}

// Drawn before the world, so the seated bird covers this band. The pouch belongs here only while
// no bird is selected; otherwise drawSlingshotFront draws it, and exactly one of the two does so.
void drawSlingshotBack(Game& game, const BandPicture& band, double scale) {
    SpriteRenderer& sprites = *game.services.sprites;
    sprites.setTransform(shakenWorldTransform(game, scale));
    sprites.drawSprite(kBirdsSheet, "SLING_SHOT_01_BACK", band.seat.x, band.seat.y);
    drawBand(sprites, {band.seat.x + 20, band.seat.y}, band.end, band.width, scale);
    if (!game.play.sling.selectedBird) {
        sprites.drawSprite(kBirdsSheet, "SLING_HOLDER", band.end.x, band.end.y);
    }
}

void drawSlingshotFront(Game& game, const BandPicture& band, double scale) {
    SpriteRenderer& sprites = *game.services.sprites;
    const DrawTransform world = shakenWorldTransform(game, scale);
    sprites.setTransform(world);
    drawBand(sprites, {band.seat.x - 21, band.seat.y - 3}, band.end, band.width, scale);
    if (game.play.sling.selectedBird) {
        // The pouch turns with the band and lies in front of the pulled bird.
        const SpriteSize pouch = sprites.spriteSize(kBirdsSheet, "SLING_HOLDER");
        // The rotation goes into a copy, and the plain transform is set again afterwards, since
        // the front post must not turn with the pouch.
        DrawTransform turned = world;
        turned.rotation = game.play.band.rubberBandAngle;
        turned.pivotX = pouch.pivotX;
        turned.pivotY = pouch.pivotY;
        sprites.setTransform(turned);
        sprites.drawSprite(kBirdsSheet, "SLING_HOLDER", band.end.x, band.end.y);
        sprites.setTransform(world);
    }
    sprites.drawSprite(kBirdsSheet, "SLING_SHOT_01_FRONT", band.seat.x, band.seat.y);
}

// The theme table is searched only when the theme's name changes; the result, even an empty one,
// is kept. A theme that is unknown or has no colour table sets nothing, so the renderer keeps the
// clear colour it had.
void setThemeClearColour(Game& game) {
    PlayState::ThemeColour& known = game.play.themeColour;
    if (known.theme != game.play.objects.theme) {
        known.theme = game.play.objects.theme;
        known.colour.reset();
        const DataValue* theme = findTheme(game, game.play.objects.theme);
        if (theme && (*theme)["color"].isTable()) {
            auto channel = [&](const char* name) {
                const double v = (*theme)["color"][name].numberOr(0);
                // Channels are forced into 0 to 255 before the cast: 300 becomes 255, -5 becomes
                // 0. NaN is replaced first, because clamp would pass it through and converting it
                // to int is undefined.
                return static_cast<int>(std::clamp(std::isfinite(v) ? v : 0.0, 0.0, 255.0));
            };
            known.colour = {channel("r"), channel("g"), channel("b")};
        }
    }
    if (known.colour) {
        const auto [r, g, b] = *known.colour;
        game.services.sprites->setClearColor(r, g, b);
    }
}

} // namespace

// The panel is placed one full width off to the left, where its slide starts. This does not end
// the frame by itself; the callers in updateGame return after it.
void goToMenu(Game& game) {
    game.menu.pausePage.offsetX = -game.menu.pauseBGw;
    requestPauseMenu(game);
    game.services.physics->pause();
}

// Steps that return early skip everything below them, including the refresh of oldCursor, so a
// step's place decides what still runs under a popup, a tutorial or a pause.
void updateGame(Game& game, double frameTime, double) {
    PlayState& p = game.play;
    const InputState& input = *game.services.input;
    // A negative, NaN or infinite frame time becomes 0. Otherwise it would stay in every timer
    // that adds or subtracts it.
    const double dt = std::isfinite(frameTime) && frameTime > 0 ? frameTime : 0;

    prepareAfterSizeChange(game);
    updateCameraShake(game);
    if (updatePopup(game, dt)) {
        return;
    }
    if (game.frame.currentMenuPage != &game.menu.pausePage) {
        setActiveMenuPage(game, &game.menu.pausePage);
    }
    updateAnimations(game, dt);
    takePointer(game, dt);
    if (input.pressed("ESCAPE")) {
        if (p.run.currentMusic) {
            game.services.audio->stopClip(*p.run.currentMusic);
        }
        if (p.run.startedFromEditor) {
            returnToEditor(game);
        } else {
            goToMenu(game);
        }
        return;
    }
    handleLevelKeys(game);
    startLevel(game);
    keepMusicPlaying(game);
    if (showQueuedTutorial(game)) {
        return;
    }
    // Tested before handlePointer, so a press on the pause button never reaches the slingshot or
    // starts a drag.
    if (input.pressed("LBUTTON") && onPauseHotSpot(game, cursorOf(game))) {
        if (p.run.startedFromEditor) {
            returnToEditor(game);
            return;
        }
        goToMenu(game);
        drawGame(game);
        return;
    }
    if (input.pressed("KEY_MENU") || input.pressed("P")) {
        goToMenu(game);
        drawGame(game);
        return;
    }
    if (input.pressed("MBUTTON")) {
        resetWorldScale(game);
    }
    findHiddenTreasure(game);
    startPhysicsAfterOneSecond(game, dt);
    // Must come before updateLevelEnd, which picks up the request; that way the key wins the level
    // in this same frame.
    if (!game.config.releaseBuild && input.pressed("C")) {
        levelCompleteCommand(game);
    }
    if (updateLevelEnd(game, dt)) {
        return;
    }
    evaluateCameraTaps(game, dt);
    handlePointer(game, dt);
    countTesterTaps(game);
    cameraRestAndTapHint(game, dt);
    animateBirdToSlingShot(game, dt);
    recordShotTrails(game);
    holdSeatedBird(game);
    springBandBack(game, dt);
    explodeMarkedEggs(game);
    updateWardenClock(game, dt);
    updateBombFuses(game, dt);
    updateWardenObjects(game, dt);
    removeRestingBirds(game, dt);
    updateStrikeSequence(game, dt);
    // The camera step follows the launch, the bird and the warden steps, so it works on what they
    // left in this frame, and drawGame then uses the resulting view.
    runCameraStep(game, dt);
    applyBoomerangForces(game, dt);
    spinWardenBait(game, dt);
    updateCharacterAnimations(game, dt);
    updateFloatingScores(game, dt);
    updateScore(game);
    p.pointer.oldCursor = cursorOf(game);
    drawGame(game);
    drawPausePanelOverPlay(game);
    // The temporary scale serves the drawing above and is then dropped, so the next frame uses
    // view.worldScale again. Frames that returned earlier leave it set.
    if (p.cameraRig.tempWorldScale) {
        p.cameraRig.tempWorldScale.reset();
        game.log("tempWorldScale = nil");
    }
}

// Paints from back to front: background, rear half of the slingshot, world, foreground, front
// half, overlay, popup. The sprite transform is reset after each slingshot half and after the
// overlay, so that the slingshot's world transform does not carry over into what is drawn next.
void drawGame(Game& game) {
    PlayState& p = game.play;
    SpriteRenderer& sprites = *game.services.sprites;
    SceneRenderer& scene = *game.services.scene;
    const bool showBG = game.frame.showBG;
    const double scale = p.cameraRig.tempWorldScale.value_or(p.view.worldScale);

    setThemeClearColour(game);
    setFont(game, game.frame.fontBasic);
    // The scene draws for the view the camera handed it; handing it again keeps the level and
    // the slingshot on one view whoever moved it last.
    scene.setWorldScale(scale);
    scene.setViewTopLeft(p.view.screen.left + p.cameraRig.cameraShakeX,
                         p.view.screen.top + p.cameraRig.cameraShakeY);
    if (showBG) {
        scene.drawBackground();
    }
    const BandPicture band = bandPicture(game);
    drawSlingshotBack(game, band, scale);
    sprites.resetTransform();
    scene.drawWorld();
    if (showBG) {
        scene.drawForeground();
    }
    drawSlingshotFront(game, band, scale);
    sprites.resetTransform();
    drawLevelOverlay(game);
    sprites.resetTransform();
    // Remembers the zoom this picture was drawn with, so a later change of zoomLevel can be told
    // from it.
    p.camera.oldZoomLevel = p.camera.zoomLevel;
    if (game.frame.popupPage) {
        drawMenuPage(game, game.frame.popupPage);
    }
}

} // namespace nf
