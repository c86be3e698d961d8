// The slingshot and the bird queue (see slingshot.h).
#include "play/slingshot.h"

#include "frame/audio.h"
#include "frame/game.h"
#include "play/contacts.h"
#include "play/destruction.h"
#include "play/level_camera.h"
#include "play/object_catalogue.h"
#include "progress/achievements.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <vector>

namespace nf {

namespace {

constexpr double kPi = std::numbers::pi;
// The sine arc ends at start + sin(angle) * 1.33 * rise, so it meets the seat's height at t = 1
// only when sin(angle) is about 0.75. Change this factor and the arc's angle together, or the bird
// snaps vertically as it sits.
constexpr double kHopHeightFactor = 1.33;
// Where a bird sits in the seat, from the band's anchor.
constexpr double kSeatOffset = 0.1;
constexpr double kTrailSpacing = 20;
// Longest step of the band's position, and also the fixed factor in its speed update, so changing
// it retunes the spring as well as its precision.
constexpr double kSpringSubStep = 0.05;
constexpr double kRestSpeed = 0.05;

// Null when no object has the name. Names are kept across frames in the play state and may outlive
// their object, so callers test the result.
WorldObject* findObject(Game& game, const std::string& name) {
    auto it = game.play.objects.world.find(name);
    return it == game.play.objects.world.end() ? nullptr : &it->second;
}

// The factor that shortens a pull with the pointer almost straight below the seat.
double steepPullFactor(double angle) {
    double f = 1;
    if (angle >= -1.9 && angle < -1.75) {
        f = -(angle + 1.75) / 0.15;
    } else if (angle >= -1.75 && angle < -1.5) {
        f = 0.25;
    } else if (angle >= -1.5 && angle < -1.35) {
        f = (1.5 + angle) / 0.15;
    }
    return std::max(f, 0.25);
}

void placeAtRest(Game& game) {
    PlayState& p = game.play;
    p.band.rubberBandPos = {p.band.levelStartPosition.x - kSeatOffset,
                            p.band.levelStartPosition.y - kSeatOffset};
    p.band.rubberBandAngle = std::atan2(-kSeatOffset, kSeatOffset);
    p.band.rubberBandLength = distance(p.band.levelStartPosition.x, p.band.levelStartPosition.y,
                                       p.band.rubberBandPos.x, p.band.rubberBandPos.y);
}

// A missing, non-numeric or non-finite counter reads as 0, so one bad saved value cannot turn
// later increments into NaN.
double settingsCount(const Game& game, const char* key) {
    const double n = game.settings[key].numberOr(0);
    return std::isfinite(n) ? n : 0;
}

// A trail point when the trail is empty or the point lies more than 20 world units from its last.
void extendTrail(Game& game, int trail, const WorldObject& body) {
    std::vector<Vec2>& points = game.play.trails.birdTrajectory[static_cast<std::size_t>(trail - 1)];
    const Vec2 point = physicsToWorldTransform(game.play.view, body.x, body.y);
    if (points.empty() || distance(point.x, point.y, points.back().x, points.back().y) > kTrailSpacing) {
        points.push_back(point);
        game.services.scene->addTrailPoint(trail, point.x, point.y);
    }
}

} // namespace

std::optional<std::string> getNextBird(const Game& game, int startNumber) {
    for (const std::string& name : game.play.cast.birds) {
        auto it = game.play.objects.world.find(name);
        if (it != game.play.objects.world.end() && it->second.controllable &&
            it->second.startNumber == startNumber) {
            return name;
        }
    }
    return std::nullopt;
}

// The cast may still name birds that have left the world, so each name is looked up again. With
// birds 2 and 3 and a start of 1 the answer is 2; of two birds sharing a number, the earlier in
// the cast wins.
std::optional<std::string> nextBirdInQueue(const Game& game, int startNumber) {
    std::optional<std::string> best;
    int bestNumber = 0;
    for (const std::string& name : game.play.cast.birds) {
        auto it = game.play.objects.world.find(name);
        if (it == game.play.objects.world.end() || !it->second.controllable || !it->second.startNumber) {
            continue;
        }
        const int number = *it->second.startNumber;
        if (number >= startNumber && (!best || number < bestNumber)) {
            best = name;
            bestNumber = number;
        }
    }
    return best;
}

void removeBird(Game& game, const std::string& name) {
    if (!findObject(game, name)) {
        return;
    }
    // The definition and the particles are both asked for by the bird's name, so they come before
    // the removal takes that name out of the world.
    const std::string effect = getObjectDefinition(game, name)["particles"].stringOr("");
    addParticles(game, name, effect, 10, false);
    removeWorldObject(game, name);
    playFromGroup(game, "bird_destroyed");
}

double nextBirdVolume(const Game& game) {
    const CameraPreset bird = birdPreset(game);
    const CameraPreset castle = castlePreset(game);
    const double b = distance(bird.px, bird.py, castle.px, castle.py);
    // Written as a negation so that a NaN distance is caught along with zero, before the division
    // below.
    if (!(b > 0)) {
        return 0.25;
    }
    // The volume falls in a straight line with the view's distance from the slingshot: halfway to
    // the structure gives 0.5, and the floor takes over at 0.75 of the way.
    const double a = distance(game.play.view.screen.x, game.play.view.screen.y, bird.px, bird.py);
    return std::min(1.0, std::max(0.25, 1 - a / b));
}

void animateBirdToSlingShot(Game& game, double frameTime) {
    PlayState& p = game.play;
    PhysicsWorld& physics = *game.services.physics;
    // The search starts one above the last seated number, or at 1 when no bird has been seated
    // yet.
    const int n = p.queue.currentBirdIndex.value_or(0) + 1;

    // The launch sets this timer to 1. It is tested only while positive, so its expiry acts in a
    // single frame.
    if (p.queue.nextBirdTimer > 0) {
        p.queue.nextBirdTimer -= frameTime;
        if (p.queue.nextBirdTimer <= 0) {
            if (nextBirdInQueue(game, n)) {
                if (p.shot.birdFired) {
                    // Clearing this also stops springBandBack, leaving the band to placeAtRest
                    // when the next bird sits. With no bird left the flag stays set and the band
                    // goes on springing.
                    p.shot.birdFired = false;
                    p.queue.fillInNextBird = true;
                    p.sling.selectedBird.reset();
                }
            } else {
                // After the last bird the camera stays where it is.
                p.camera.allowResetToBirdCamera = false;
            }
        }
    }
    if (!p.queue.fillInNextBird) {
        return;
    }

    // The bird is chosen once, on the hop's first frame; its name then marks the hop as running,
    // so later frames carry the same bird on.
    if (!p.queue.birdToSlingshotBirdName) {
        const std::optional<std::string> next = nextBirdInQueue(game, n);
        if (!next) {
            // Nobody left to take the seat: the request lapses.
            p.queue.fillInNextBird = false;
            return;
        }
        // The search has just found this name in the world, so the pointer needs no test here.
        WorldObject& bird = *findObject(game, *next);
        p.queue.birdToSlingshotAnimationTimer = 0;
        p.queue.birdToSlingshotBirdName = *next;
        bird.state.jumpTimer = 10000;
        // A bird caught in a jump is first put back to its remembered height, since the arc below
        // is measured from where the bird stands.
        if (bird.state.jumpOn) {
            bird.y = bird.state.oldY.value_or(bird.y);
            bird.state.jumpOn = false;
        }
        p.queue.birdToSlingshotAnimationStartX = bird.x;
        p.queue.birdToSlingshotAnimationStartY = bird.y;
        p.queue.birdToSlingshotAnimationHeight = (p.band.levelStartPosition.y - bird.y) * kHopHeightFactor;
    }

    // The timer is the arc's parameter itself, so a hop lasts one second. The last frame may
    // overshoot 1, which does no harm because the seating code replaces the position.
    p.queue.birdToSlingshotAnimationTimer += frameTime;
    const double t = p.queue.birdToSlingshotAnimationTimer;
    WorldObject* bird = findObject(game, *p.queue.birdToSlingshotBirdName);
    if (!bird) {
        return;
    }
    // Sideways the hop is a straight blend from start to seat, vertically a sine. Body and object
    // get the same position, so the two stay in step.
    const double x = p.queue.birdToSlingshotAnimationStartX * (1 - t) + p.band.levelStartPosition.x * t;
    const double y =
        p.queue.birdToSlingshotAnimationStartY +
        std::sin(p.queue.birdToSlingshotAnimationAngle * t) * p.queue.birdToSlingshotAnimationHeight;
    physics.placeBody(bird->name, x, y);
    bird->x = x;
    bird->y = y;
    const double angle = bird->angle + 2 * kPi * frameTime;
    physics.setRotation(bird->name, angle);
    bird->angle = angle;
    if (t < 1) {
        return;
    }

    // Seated.
    const std::string name = bird->name;
    p.queue.birdToSlingshotBirdName.reset();
    p.queue.birdToSlingshotAnimationTimer = 0;
    p.queue.fillInNextBird = false;
    p.queue.birdReady = true;
    // The bird's own number is kept, not n, so gaps are passed for good: with birds 1 and 3,
    // seating 3 makes the next search start at 4.
    p.queue.currentBirdIndex = bird->startNumber.value_or(n);
    p.queue.currentBirdName = name;
    // The band must be at rest before the bird is placed, because the bird takes its position from
    // the band's end.
    placeAtRest(game);
    physics.placeBody(name, p.band.rubberBandPos.x, p.band.rubberBandPos.y);
    bird->x = p.band.rubberBandPos.x;
    bird->y = p.band.rubberBandPos.y;
    playFromGroup(game, "bird_next_military", nextBirdVolume(game));
    physics.setObjectParameter(name, 2, 1);
    physics.setRotation(name, 0);
    bird->angle = 0;
}

// Only the selection is made here; pullBand then moves the band and holdSeatedBird moves the body.
// A second finger on the screen, or an empty seat, picks nothing.
void pickSeatedBird(Game& game) {
    PlayState& p = game.play;
    if (game.services.input->touches().size() != 1 || !p.queue.currentBirdName) {
        return;
    }
    const WorldObject* bird = findObject(game, *p.queue.currentBirdName);
    if (!bird) {
        return;
    }
    // 44 pixels on the reference width, whatever the zoom.
    const double radius = p.sling.shootRange / p.view.worldScale * game.services.host->screenWidth() / 480;
    if (distance(bird->x, bird->y, p.pointer.cursorPhysics.x, p.pointer.cursorPhysics.y) < radius) {
        p.sling.selectedBird = bird->name;
    }
}

// Turns the pointer into the band's angle, end point and length. The body is not touched:
// holdSeatedBird moves it to the band's end, and launchSelectedBird later reads the length as
// power.
void pullBand(Game& game) {
    PlayState& p = game.play;
    AudioMixer& audio = *game.services.audio;
    const Vec2 seat = p.band.levelStartPosition;
    const Vec2 pointer = p.pointer.cursorPhysics;
    // Set ahead of the early return because launchSelectedBird measures the direction of the shot
    // from this point.
    p.pointer.draggingStartPosPhysics = seat;
    if (!p.queue.birdReady || !std::isfinite(pointer.x) || !std::isfinite(pointer.y)) {
        return;
    }
    const std::string selection =
        p.sling.selectedBird ? getObjectDefinition(game, *p.sling.selectedBird)["selectionSound"].stringOr("")
                             : "";
    const double d = distance(seat.x, seat.y, pointer.x, pointer.y);
    const Vec2 u{seat.x - pointer.x, seat.y - pointer.y};
    p.band.rubberBandAngle = std::atan2(u.y, u.x);
    // This length is also the divisor for the launch power, so a pull to the limit gives exactly
    // 1.
    p.sling.shootMaxLength = p.sling.shootRange + 3.2;
    const double longest = p.sling.shootMaxLength;
    if (d < longest) {
        p.band.rubberBandPos = pointer;
        p.band.rubberBandLength = d;
        // The stretch sound needs a change of more than 0.1 since the last frame and no copy
        // already playing, so a band held still stays quiet.
        if (std::abs(d - p.band.oldRubberBandLength) > 0.1 && !audio.isPlaying("slingshot_stretched")) {
            playClip(game, "slingshot_stretched");
        }
        p.band.oldRubberBandLength = d;
        // The flag limits the selection sound to once per pull; the launch, or a release on the
        // seat, clears it.
        if (!p.band.birdSelected) {
            playClip(game, selection);
            p.band.birdSelected = true;
        }
    } else {
        // Beyond the limit the end point stays on a circle round the seat: with a limit of 5 and
        // the pointer 10 away, half the pull vector is used.
        p.band.rubberBandPos = {seat.x - u.x * longest / d, seat.y - u.y * longest / d};
        p.band.rubberBandLength = longest;
        p.band.rubberBandSpeed = 0;
        if (!p.band.birdSelected) {
            playClip(game, "slingshot_stretched");
            playClip(game, selection);
            p.band.birdSelected = true;
        }
    }
    const double f = steepPullFactor(p.band.rubberBandAngle);
    // Only the vertical part is shortened, then the length is measured again. With a limit of 8
    // and the pointer 8 straight below, the factor 0.25 leaves the bird 2 below the seat and the
    // shot at a quarter of its power. A zero pull cannot pass this test, so d is never 0 in the
    // division.
    if (p.band.rubberBandLength > f * longest) {
        p.band.rubberBandPos.y = seat.y - longest * f * u.y / d;
        p.band.rubberBandLength = distance(seat.x, seat.y, p.band.rubberBandPos.x, p.band.rubberBandPos.y);
    }
}

void countLaunch(Game& game) {
    const double shots = settingsCount(game, "birdsShooted") + 1;
    game.settings.set("birdsShooted", shots);
    // From the 1000th launch on, each counted launch asks again; the queue ignores the request
    // while the achievement is waiting in it.
    if (shots >= 1000) {
        addToAchievementUnlockQueue(game, "Bird Slinger", true);
    }
}

bool launchSelectedBird(Game& game) {
    PlayState& p = game.play;
    PhysicsWorld& physics = *game.services.physics;
    WorldObject* bird = p.sling.selectedBird ? findObject(game, *p.sling.selectedBird) : nullptr;
    if (!bird) {
        p.sling.selectedBird.reset();
        return false;
    }
    const Vec2 origin = p.pointer.draggingStartPosPhysics;
    const Vec2 pointer = p.pointer.cursorPhysics;
    const double d = distance(origin.x, origin.y, pointer.x, pointer.y);
    // The negated comparison also refuses NaN, which would otherwise reach the impulse through the
    // divisions by d.
    if (!(d > 1e-9) || !std::isfinite(d)) {
        // A release on the seat itself gives no direction: nothing flies, the bird sits again.
        p.sling.selectedBird.reset();
        p.band.birdSelected = false;
        if (p.queue.birdReady) {
            placeAtRest(game);
        }
        return false;
    }
    const Vec2 u{origin.x - pointer.x, origin.y - pointer.y};
    // Power comes from the band's length, direction from the pointer. A steep pull that pullBand
    // shortened is therefore weaker but still aimed by the pointer.
    const double power = std::clamp(p.band.rubberBandLength / p.sling.shootMaxLength, 0.0, 1.0);
    // The mass factor cancels in the resulting speed, so heavy and light birds leave equally fast
    // at the same power.
    const double impulse = -game.tuning.defaultForce * p.view.physicsScale * bird->mass;
    const Vec2 push{u.x / d * impulse * power, u.y / d * impulse * power};
    const std::string name = bird->name;

    physics.placeBody(name, p.band.rubberBandPos.x, p.band.rubberBandPos.y);
    bird->x = p.band.rubberBandPos.x;
    bird->y = p.band.rubberBandPos.y;
    // Any speed left over is cleared first, so the impulse alone decides the launch.
    physics.setVelocity(name, 0, 0);
    physics.applyImpulse(name, push.x, push.y, bird->x, bird->y);
    char line[160];
    std::snprintf(line, sizeof line, "launch %s: power %.4f, impulse %.4f, %.4f", name.c_str(), power, push.x,
                  push.y);
    game.log(line);

    p.shot.flyingBird = name;
    followLaunchedBird(game, name, u.x > 0);

    bird->state.shot = true;
    bird->state.hasCollided = false;
    const DataValue& definition = getObjectDefinition(game, name);
    if (const std::string* flying = definition["spriteFlying"].string()) {
        bird->sprite = *flying;
        physics.setSprite(name, *flying);
    }

    p.shot.birdSpecialtyAvailable = true;
    p.sling.allowTrajectoryClearing = true;
    p.band.birdSelected = false;
    // Without this holdSeatedBird would pin the flying body to the band again on its next call.
    p.queue.birdReady = false;
    // Starts the band's spring and lets the queue timer call the next bird. The seated number is
    // left as it is, since the queue counts on from it.
    p.shot.birdFired = true;
    p.queue.birdsShot += 1;
    p.queue.nextBirdTimer = 1;
    p.queue.currentBirdName.reset();
    p.trails.otherBirds.clear();
    for (std::vector<Vec2>& trail : p.trails.birdTrajectory) {
        trail.clear();
    }

    if (const std::string* launch = definition["launchSound"].string()) {
        playFromGroup(game, "bird_shot");
        playClip(game, *launch);
    }
    p.sling.selectedBird.reset();

    if (u.x < 0) {
        const double backwards = settingsCount(game, "backwardsBirdCount") + 1;
        game.settings.set("backwardsBirdCount", backwards);
        // Tested for exactly 10, so later backward shots do not queue it again; the catch-up pass
        // tests for 10 or more.
        if (backwards == 10) {
            addToAchievementUnlockQueue(game, "Backward Compatibility", true);
        }
    }
    return true;
}

void recordShotTrails(Game& game) {
    PlayState& p = game.play;
    bool recorded = false;
    WorldObject* flying = p.shot.flyingBird ? findObject(game, *p.shot.flyingBird) : nullptr;
    if (flying && flying->state.recordTrajectory) {
        recorded = true;
        extendTrail(game, 1, *flying);
    }
    if (flying && flying->definition != "BasicBird2") {
        // Looks for the crossing, not the height: going from -120 to -130 counts, staying beyond
        // -125 does not. Smaller y is higher up.
        const double before = p.session.previousSpaceInvaderY.value_or(0);
        if (before > -125 && flying->y <= -125) {
            addToAchievementUnlockQueue(game, "Space Invader", true);
        }
        p.session.previousSpaceInvaderY = flying->y;
    }
    for (std::size_t i = 0; i < 2 && i < p.trails.otherBirds.size(); ++i) {
        const WorldObject* other =
            p.trails.otherBirds[i].empty() ? nullptr : findObject(game, p.trails.otherBirds[i]);
        if (other && other->state.recordTrajectory) {
            recorded = true;
            extendTrail(game, static_cast<int>(i) + 2, *other);
        }
    }
    // The launch arms this flag, so the scene is told once per shot, in the first frame in which
    // no bird records.
    if (!recorded && p.sling.allowTrajectoryClearing) {
        game.services.scene->newTrails();
        p.sling.allowTrajectoryClearing = false;
    }
}

// Repeated while a bird is seated, because the physics would otherwise move the body between
// frames. Position and speed are written to both the body and the object.
void holdSeatedBird(Game& game) {
    PlayState& p = game.play;
    if (!p.queue.birdReady || !p.queue.currentBirdName) {
        return;
    }
    WorldObject* bird = findObject(game, *p.queue.currentBirdName);
    if (!bird) {
        return;
    }
    PhysicsWorld& physics = *game.services.physics;
    physics.placeBody(bird->name, p.band.rubberBandPos.x, p.band.rubberBandPos.y);
    physics.setVelocity(bird->name, 0, 0);
    bird->x = p.band.rubberBandPos.x;
    bird->y = p.band.rubberBandPos.y;
    bird->xVel = bird->yVel = 0;
}

void springBandBack(Game& game, double frameTime) {
    PlayState& p = game.play;
    if (!p.shot.birdFired || !std::isfinite(frameTime) || frameTime <= 0) {
        return;
    }
    const Vec2 seat = p.band.levelStartPosition;
    // A frame of 0.12 is taken as 0.05, 0.05 and 0.02, so a slow frame cannot throw the band far
    // past the seat. Only the movement uses the short last step; the speed changes by the full
    // factor each time.
    for (double left = frameTime; left > 0; left -= kSpringSubStep) {
        const double h = std::min(kSpringSubStep, left);
        const double d = distance(p.band.rubberBandPos.x, p.band.rubberBandPos.y, seat.x, seat.y);
        const Vec2 u{seat.x - p.band.rubberBandPos.x, seat.y - p.band.rubberBandPos.y};
        p.band.rubberBandAngle = std::atan2(u.y, u.x);
        p.band.rubberBandLength = d;
        // The fixed factor, not the sub-step's length, is how the band has always been tuned.
        p.band.rubberBandSpeed +=
            dampedSpring(p.sling.springConstant, p.sling.springDampening, d, p.band.rubberBandSpeed) *
            kSpringSubStep * p.view.physicsScale;
        // At the seat itself there is no direction to move in, and dividing by d would give NaN.
        if (d > 0) {
            p.band.rubberBandPos.x += u.x / d * p.band.rubberBandSpeed * h;
            p.band.rubberBandPos.y += u.y / d * p.band.rubberBandSpeed * h;
            p.band.rubberBandLength =
                distance(p.band.rubberBandPos.x, p.band.rubberBandPos.y, seat.x, seat.y);
        }
    }
}

void removeRestingBirds(Game& game, double frameTime) {
    PlayState& p = game.play;
    std::vector<std::string> resting;
    // Timers only: no entry comes or goes in this walk.
    for (auto* entry : p.objects.world.ordered()) {
        const std::string& name = entry->first;
        WorldObject& object = entry->second;
        // Left out are birds not yet shot, birds with a bomb timer, the strike body, and the bait
        // while the strike clock runs.
        if (!object.controllable || !object.state.shot || object.state.bombTimer.has_value() ||
            object.state.isSkyWarden || (object.state.isWardenBait && p.warden.wardenTimer)) {
            continue;
        }
        const std::optional<double> timer = object.state.isReadyForRemoveTimer;
        // The first pass and any movement set the wait back to 1 second; only a resting bird
        // counts down. With frames of 0.25 the fifth resting frame gives -0.25, the first value
        // below 0.
        double left = 1;
        if (timer && vLength(object.xVel, object.yVel) < kRestSpeed) {
            left = *timer - frameTime;
        }
        object.state.isReadyForRemoveTimer = left;
        // The countdown goes on while the camera follows something, so a bird that is overdue
        // leaves in the first frame after the camera lets go.
        if (left < 0 && !p.camera.cameraTargetObject) {
            resting.push_back(name);
        }
    }
    // Removal changes the world's entries, so it waits until the walk over them is done.
    for (const std::string& name : resting) {
        removeBird(game, name);
    }
}

} // namespace nf
