// The SkyWarden strike (see sky_warden.h).
#include "play/sky_warden.h"

#include "base/quoted.h"
#include "frame/audio.h"
#include "frame/frame_loop.h"
#include "frame/game.h"
#include "frame/slide_animation.h"
#include "play/contacts.h"
#include "play/destruction.h"
#include "play/level_camera.h"
#include "play/level_frame.h"
#include "play/object_catalogue.h"
#include "play/object_factory.h"
#include "play/slingshot.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>
#include <vector>

namespace nf {

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;
// The lost test would have to hold this long, plus its 1.5 seconds, while a strike runs.
constexpr double kFailedTimerDuringStrike = -200;
constexpr double kBaitIdleTimer = 3;
// The bait's spin in flight (radians per second) and how fast it spins up.
constexpr double kBaitSpin = 20;
constexpr double kBaitSpinUp = 10;
// The strike body is driven at this many times its unit direction; the world's largest step
// movement bounds it.
constexpr double kStrikeSpeed = 10000;
constexpr double kStrikeMaxStepMovement = 5;
constexpr double kStrikeSpinAfterThump = 4 * std::numbers::pi;
constexpr double kStrikeParticleInterval = 0.025;
constexpr int kStrikeParticleHardLimit = 250;
constexpr double kStrikeParticleSoftLow = 0;
constexpr double kStrikeParticleSoftHigh = 0.2;
// No idle life for the strike body.
constexpr double kNeverIdle = 9999;
constexpr double kShakeDecay = 2.2;
// The camera's top limit (physics units); the strike body leaves upward past it.
constexpr double kTopLimit = -10000;
constexpr const char* kStrikeDefinition = "SkyWardenBird";
constexpr const char* kStrikeSheet = "INGAME_BIRDS_2";

WorldObject* live(Game& game, const std::string& name) {
    auto it = game.play.objects.world.find(name);
    return it == game.play.objects.world.end() ? nullptr : &it->second;
}

// The names of the bait and the strike bodies first, so that removals and the strike body made
// while walking change nothing of the walk.
std::vector<std::string> wardenObjectNames(const Game& game) {
    std::vector<std::string> names;
    for (const auto* entry : game.play.objects.world.ordered()) {
        if (entry->second.state.isWardenBait || entry->second.state.isSkyWarden) {
            names.push_back(entry->first);
        }
    }
    return names;
}

// The bait of this attempt, when it is still in the level.
WorldObject* liveBait(Game& game) {
    for (auto* entry : game.play.objects.world.ordered()) {
        if (entry->second.state.isWardenBait) {
            return &entry->second;
        }
    }
    return nullptr;
}

void clearTheQueue(Game& game) {
    PlayState& play = game.play;
    int index = play.queue.currentBirdIndex.value_or(0);
    const WorldObject* seated =
        play.queue.currentBirdName ? live(game, *play.queue.currentBirdName) : nullptr;
    if (seated && !seated->state.shot) {
        removeBird(game, seated->name);
    } else if (play.queue.birdToSlingshotBirdName && live(game, *play.queue.birdToSlingshotBirdName)) {
        // The hopping bird counts as having sat.
        removeBird(game, *play.queue.birdToSlingshotBirdName);
        index += 1;
    }
    // Every waiting bird after it goes; the queue then stands at the last of them.
    std::vector<std::pair<int, std::string>> waiting;
    for (const std::string& name : play.cast.birds) {
        const WorldObject* bird = live(game, name);
        if (bird && bird->controllable && bird->startNumber && *bird->startNumber > index &&
            !bird->state.shot) {
            waiting.emplace_back(*bird->startNumber, name);
        }
    }
    for (const auto& [number, name] : waiting) {
        removeBird(game, name);
        index = std::max(index, number);
    }
    play.queue.currentBirdIndex = index;
    play.queue.birdToSlingshotBirdName.reset();
    play.queue.birdToSlingshotAnimationTimer = 0;
    play.queue.currentBirdName.reset();
    play.queue.birdReady = false;
    play.sling.selectedBird.reset();
    play.queue.fillInNextBird = false;
}

// The bait's picture is kept for the pause panel's tutorial replay; play never shows it.
void meetTheBait(Game& game, const WorldObject& bait) {
    const std::string* picture = getObjectDefinition(game, bait.name)["tutorialInfo"].string();
    DataValue& tutorials = game.settings["tutorials"];
    if (!tutorials.isTable()) {
        tutorials = DataValue::table();
    }
    if (!picture || picture->empty() || tutorials.has(bait.sprite)) {
        return;
    }
    DataValue record = DataValue::table();
    record.set("sprite", *picture);
    tutorials.set(bait.sprite, std::move(record));
    game.play.tutorials.birdTutorialPopups.push_back(*picture);
}

bool outsideLevelLimits(const Game& game, const WorldObject& body) {
    const PlayState& play = game.play;
    return body.x < play.cameraRig.levelLimitMinX || body.x > play.cameraRig.levelLimitMaxX ||
           body.y < kTopLimit;
}

// Returns false when the body left the level in this step.
bool driveStrikeBody(Game& game, WorldObject& body, double frameTime) {
    PlayState& play = game.play;
    PhysicsWorld& physics = *game.services.physics;
    const std::string name = body.name;
    // It has done its work once it thumped and flew off; the clock's end takes it at the latest.
    if ((body.state.hitGround && outsideLevelLimits(game, body)) ||
        (play.warden.wardenTimer && *play.warden.wardenTimer < 0)) {
        removeWorldObject(game, name);
        return false;
    }
    if (const WorldObject* ground = live(game, "ground"); ground && ground->y - body.y < 0) {
        body.state.lowerThanGround = true;
    }
    const double limit = body.state.particleTimerLimit.value_or(kStrikeParticleInterval);
    double timer = body.state.particleTimer + frameTime;
    if (limit > 0) {
        const int particles = static_cast<int>(std::floor(timer / limit));
        if (particles > 0) {
            timer = std::fmod(timer, limit);
            addParticles(game, name, "skyWardenParticles", particles, false);
        }
    }
    body.state.particleTimer = timer;
    const double ux = body.state.initVelX, uy = body.state.initVelY;
    if (!body.state.hitGround) {
        physics.setVelocity(name, ux * kStrikeSpeed, uy * kStrikeSpeed);
        physics.setRotation(name, std::atan2(uy, ux));
    } else {
        // The dive mirrored upward, turning twice a second.
        physics.setVelocity(name, ux * kStrikeSpeed, -uy * kStrikeSpeed);
        physics.setAngularVelocity(name, kStrikeSpinAfterThump);
    }
    return true;
}

} // namespace

void launchWardenBaitFromPauseMenu(Game& game, double frameTime, double gameTime) {
    PlayState& play = game.play;
    play.warden.wardenSoundPlayed = false;
    // The panel slides out over the level, which already plays again.
    setAnimationState(game, "ingamePausePageScroll", "EXITING");
    setActiveMenuPage(game, &game.menu.pausePage, false);
    play.band.rubberBandPos = play.band.levelStartPosition;
    play.band.rubberBandSpeed = 0;
    clearTheQueue(game);
    launchWardenBait(game, frameTime, gameTime);
    // The bait hops into the seat from the next play frame.
    play.queue.fillInNextBird = true;
}

void launchWardenBait(Game& game, double, double) {
    PlayState& play = game.play;
    // The slider's target alone would be set back to the nearer end at once; the sweep carries
    // the view from the structure to the bait.
    sweepToSlingshot(game);
    play.warden.wardenBaitLaunched = true;
    play.levelEnd.levelCompleteTimer = 0;
    play.levelEnd.levelFailedTimer = kFailedTimerDuringStrike;
    play.warden.wardenSoundPlayed = false;
    // Nothing of an earlier strike aims this one or breaks this level's joints.
    play.warden.wardenAim.reset();
    play.warden.destroyJoints = false;

    WorldEntry entry =
        play.session.baitSardine.value_or(WorldEntry{"BaitSardine_1", "BaitSardine", 0, 0, 0, std::nullopt});
    // A bait left from an earlier call in this attempt makes way for the new one.
    removeWorldObject(game, entry.name);
    Result<std::string> made = createObject(game, entry.definition, entry.name, entry.x, entry.y);
    if (made) {
        const std::string& name = *made.value;
        PhysicsWorld& physics = *game.services.physics;
        double angle = std::fmod(entry.angle, kTwoPi);
        if (angle < 0) {
            angle += kTwoPi;
        }
        entry.angle = angle;
        if (play.session.baitSardine) {
            play.session.baitSardine->angle = angle;
        }
        WorldObject& bait = play.objects.world.at(name);
        bait.angle = angle;
        physics.setRotation(name, angle);
        physics.setMaterial(name, bait.material);
        if (!bait.texture.empty()) {
            physics.setTexture(name, bait.texture);
        }
        if (bait.controllable) {
            play.cast.birdsCounter += 1;
            bait.startNumber = play.cast.birdsCounter;
        }
        bait.state.animTimer = kBaitIdleTimer;
        bait.state.jumpTimer = kBaitIdleTimer;
        play.cast.birds.insert(name);
        const DamageSprites sprites = getDamageSprite(game, bait);
        bait.state.damageSprite = sprites.sprite;
        bait.state.blinkSprite = sprites.blink;
        bait.state.smileSprite = sprites.smile;
        bait.state.frozen = false;
        bait.state.isWardenBait = true;
        bait.state.recordTrajectory = false;
        meetTheBait(game, bait);
    } else {
        game.log("SkyWarden bait: " + made.error);
    }
    game.services.host->requestResolution("FULL");
    setGameMode(game, updateGame);
    game.services.physics->run();
    play.queue.nextBirdTimer = 0.1;
}

void createSkyWarden(Game& game, double targetX, double targetY) {
    PlayState& play = game.play;
    play.levelEnd.levelCompleteTimer = 0;
    play.levelEnd.levelFailedTimer = kFailedTimerDuringStrike;
    play.warden.wardenAim.reset();
    const DataValue* found = findBlockDefinition(std::as_const(game), kStrikeDefinition);
    if (!found) {
        game.log("SkyWarden: the catalogue has no " + inQuotes(kStrikeDefinition));
        return;
    }
    const DataValue& definition = *found;
    removeWorldObject(game, kStrikeBodyName);

    BodyDef body;
    body.name = kStrikeBodyName;
    body.sprite = definition["sprite"].stringOr("");
    // A little steeper than one in two: half the way from the start plus one unit above the target.
    body.x = play.cameraRig.levelLimitMinX + 1;
    body.y = targetY - (targetX - play.cameraRig.levelLimitMinX + 1) / 2;
    body.radius = definition["radius"].numberOr(1);
    body.density = definition["density"].numberOr(0);
    body.friction = definition["friction"].numberOr(BodyDef{}.friction);
    body.restitution = definition["restitution"].numberOr(0);
    body.controllable = definition["controllable"].boolOr(true);
    body.zOrder = static_cast<int>(definition["z_order"].numberOr(0));
    PhysicsWorld& physics = *game.services.physics;
    WorldObject* entered = std::isfinite(body.x) && std::isfinite(body.y) && physics.createCircle(body)
                               ? enteredBody(game, body.name)
                               : nullptr;
    if (!entered) {
        game.log("SkyWarden: the physics world refused the strike body");
        return;
    }
    WorldObject& warden = *entered;
    const Vec2 direction = vNormalize(targetX - body.x, targetY - body.y);
    warden.state.targetX = targetX;
    warden.state.targetY = targetY;
    warden.state.initVelX = direction.x;
    warden.state.initVelY = direction.y;
    warden.definition = kStrikeDefinition;
    warden.strength = definition["strength"].numberOr(0);
    warden.defence = definition["defence"].numberOr(0);
    warden.material = definition["material"].stringOr("");
    warden.levelGoal = false;
    warden.damageFactors = definition["damageFactors"];
    warden.useLegacyCollisionPath = definition["useLegacyCollisionPath"].truthy();
    const SpriteSize size = game.services.sprites->spriteSize(kStrikeSheet, body.sprite);
    warden.spritePivotX = size.pivotX;
    warden.spritePivotY = size.pivotY;
    warden.state.damageSprite = body.sprite;
    physics.setMaterial(body.name, warden.material);
    physics.setSprite(body.name, body.sprite);
    physics.setRotation(body.name, 0);
    physics.setVelocity(body.name, 0, 0);
    warden.state.animTimer = kNeverIdle;
    warden.state.jumpTimer = kNeverIdle;
    warden.state.animOn = false;
    warden.state.isSkyWarden = true;
    warden.state.shot = true;
    warden.state.particleTimer = 0;
    warden.state.particleTimerLimit = kStrikeParticleInterval;
    warden.state.recordTrajectory = false;
    play.cast.birds.insert(body.name);

    if (const std::string* sound = definition["specialSound"].string(); sound && !sound->empty()) {
        playClip(game, getAudioName(game, *sound));
    }
    play.cast.birdsCounter += 1;
    play.cameraRig.currentZoomedScale = castlePreset(game).sx;
    play.cameraRig.cameraAnimationSliderTarget = 1;
    play.shot.flyingBird = body.name;
    // For this body alone, so the levels played after a strike run as they would without it.
    physics.setMaxDistancePerStep(body.name, kStrikeMaxStepMovement);
    game.services.particles->setLimits(kStrikeParticleHardLimit, kStrikeParticleSoftLow,
                                       kStrikeParticleSoftHigh);
}

void updateWardenClock(Game& game, double frameTime) {
    PlayState& play = game.play;
    if (play.warden.wardenTimer) {
        *play.warden.wardenTimer -= frameTime;
    }
    if (play.session.wardenDarkness) {
        play.session.wardenDarkness = std::clamp(*play.session.wardenDarkness - 0.4 * frameTime, 0.0, 0.5);
    }
}

void updateWardenObjects(Game& game, double frameTime) {
    PlayState& play = game.play;
    for (const std::string& name : wardenObjectNames(game)) {
        WorldObject* object = live(game, name);
        if (!object) {
            continue;
        }
        if (object->state.isWardenBait) {
            // Kept every frame, so the strike still lands where the bait was once it has gone.
            play.warden.wardenAim = Vec2{object->x, object->y};
            if (play.warden.wardenTimer && *play.warden.wardenTimer < kStrikeBodyArrives &&
                play.warden.wardenMoving) {
                play.shot.birdSpecialtyAvailable = false;
                play.warden.wardenMoving = false;
                createSkyWarden(game, object->x, object->y);
                object = live(game, name);
            }
        } else if (object->state.isSkyWarden) {
            if (!driveStrikeBody(game, *object, frameTime)) {
                continue;
            }
        }
        if (object && object->state.isWardenBait && object->state.frozen) {
            play.warden.wardenAim = Vec2{object->x, object->y};
            removeBird(game, name);
        }
    }
}

void updateStrikeSequence(Game& game, double frameTime) {
    PlayState& play = game.play;
    if (!play.warden.wardenTimer) {
        return;
    }
    bool soundsWait = false;
    // The bait went before the body came: the body dives at where the bait was last.
    if (play.warden.wardenMoving && *play.warden.wardenTimer < kStrikeBodyArrives && !liveBait(game)) {
        play.warden.wardenMoving = false;
        if (play.warden.wardenAim) {
            const Vec2 aim = *play.warden.wardenAim;
            play.shot.birdSpecialtyAvailable = false;
            createSkyWarden(game, aim.x, aim.y);
            soundsWait = true;
        }
    }
    if (!soundsWait && *play.warden.wardenTimer < kStrikeArrivalSounds && !play.warden.wardenSoundPlayed) {
        playClip(game, "sky_warden_yell");
        playClip(game, "sky_warden_fly");
        play.warden.wardenSoundPlayed = true;
    }
    if (play.warden.cameraShake && *play.warden.cameraShake > 0) {
        play.warden.cameraShake =
            std::max(0.0, *play.warden.cameraShake - *play.warden.cameraShake * frameTime * kShakeDecay);
    }
    if (*play.warden.wardenTimer < 0) {
        for (auto& [name, object] : play.objects.world) {
            if (object.levelGoal) {
                object.strength = 0;
            }
        }
    }
    if (play.warden.destroyJoints) {
        play.warden.destroyJoints = false;
        // Only joints still in the level: those that went with a body are not destroyed again.
        std::vector<std::string> joints;
        for (const auto& [name, joint] : play.objects.joints) {
            joints.push_back(name);
        }
        for (const std::string& name : joints) {
            if (play.objects.joints.erase(name) > 0) {
                game.services.physics->destroyJoint(name);
            }
        }
    }
}

void spinWardenBait(Game& game, double frameTime) {
    // Spins only: no entry comes or goes in this walk.
    for (auto* entry : game.play.objects.world.ordered()) {
        const std::string& name = entry->first;
        WorldObject& object = entry->second;
        if (!object.state.isWardenBait || !object.state.shot || object.state.hasCollided) {
            continue;
        }
        const double spin = std::min(object.state.angularVelocity + kBaitSpinUp * frameTime, kBaitSpin);
        object.state.angularVelocity = spin;
        game.services.physics->setAngularVelocity(name, spin);
    }
}

void offerSkyWardenLaunches(Game& game) {
    game.menu.wardenFromPauseMode = launchWardenBaitFromPauseMenu;
    game.menu.wardenIntoFailedLevelMode = launchWardenBait;
}

void resetSkyWardenForLevelLoad(Game& game) {
    offerSkyWardenLaunches(game);
    removeWorldObject(game, kStrikeBodyName);
}

} // namespace nf
