// Bird specialties (see bird_specialties.h).
#include "play/bird_specialties.h"

#include "base/quoted.h"
#include "frame/audio.h"
#include "frame/game.h"
#include "play/contacts.h"
#include "play/destruction.h"
#include "play/object_catalogue.h"
#include "play/object_factory.h"
#include "play/slingshot.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace nf {

namespace {

// Below this speed (units per second) a bird counts as at rest, as for the resting rule: its
// flight has no direction to boost or split along.
constexpr double kRestingSpeed = 0.05;
// The count boost passes to addParticles; exploding eggs pass counts of their own.
constexpr int kSpecialtyParticles = 10;
// The side speed (units per second) with which the outer parts of a split fan out.
constexpr double kSplitFan = 7;
// Positive y is downward, so this speed sends the egg towards the ground.
constexpr double kEggDropSpeed = 100;
constexpr const char* kEggDefinition = "EggGranade";
constexpr const char* kEggSprite = "DROPPABLE_EGG";
constexpr const char* kBirdsSheet = "INGAME_BIRDS_1";
// The fuse shows its second face in its first half second and its last one for its last second.
constexpr double kFuseLastSecond = 1;
constexpr double kFuseSecondFace = 2;
// The boomerang's spin (radians per second) and how fast it spins up, before and after the press.
constexpr double kFlightSpin = 6.28;
constexpr double kFlightSpinUp = 15;
constexpr double kTurnSpin = 20;
constexpr double kTurnSpinUp = 20;
// The lift acts only while the bird falls faster than this (units per second).
constexpr double kTurnLiftFallSpeed = 5;
// The swish sounds each time the turning bird's angle passes this one upward.
constexpr double kSwishAngle = -1;
// Distance past a level edge at which the swish has faded to silence.
constexpr double kSwishFadeDistance = 100;

// Null when the name is no longer in the table. Callers look a body up again after calls that may
// create or remove bodies, instead of holding on to an older pointer.
WorldObject* live(Game& game, const std::string& name) {
    auto it = game.play.objects.world.find(name);
    return it == game.play.objects.world.end() ? nullptr : &it->second;
}

// A missing, non-text or empty specialSound gives none, which callers take as no sound of their
// own. Any other value is passed through getAudioName, so the result is ready for playClip.
std::optional<std::string> soundOf(Game& game, const DataValue& definition) {
    const std::string* sound = definition["specialSound"].string();
    if (!sound || sound->empty()) {
        return std::nullopt;
    }
    return getAudioName(game, *sound);
}

void playSpecialSound(Game& game, const DataValue& definition) {
    if (const std::optional<std::string> sound = soundOf(game, definition)) {
        playClip(game, *sound);
    }
}

// The sprite name is held both in the live table and by the physics world; changing it here keeps
// the two in step.
void showSprite(Game& game, WorldObject& object, const std::string& sprite) {
    object.sprite = sprite;
    game.services.physics->setSprite(object.name, sprite);
}

// Body positions are in physics units, so the point is converted before the scene gets it.
void puffAt(Game& game, const WorldObject& bird) {
    const Vec2 at = physicsToWorldTransform(game.play.view, bird.x, bird.y);
    game.services.scene->addPuff(at.x, at.y);
}

// The body's direction of flight, or none when it rests.
std::optional<Vec2> flightDirection(const WorldObject& bird) {
    const double speed = vLength(bird.xVel, bird.yVel);
    // Written as a negated comparison so that a NaN speed is turned away too; the second test
    // turns away infinity. The division below therefore never sees zero or an unusable speed.
    if (!(speed >= kRestingSpeed) || !std::isfinite(speed)) {
        return std::nullopt;
    }
    // A velocity of (3, 4) has speed 5 and gives the direction (0.6, 0.8).
    return Vec2{bird.xVel / speed, bird.yVel / speed};
}

// A circle the size and make of `bird`, entered in the live table. None when the world refuses it.
WorldObject* createCircleLike(Game& game, const WorldObject& bird, const std::string& name,
                              const std::string& sprite, Vec2 at) {
    // A taken name is refused before the physics world is asked, because entering a body under an
    // existing name would overwrite that entry's place, size and velocity.
    if (game.play.objects.world.count(name)) {
        game.log("specialty: \"" + name + "\" exists already; not made again");
        return nullptr;
    }
    BodyDef body;
    body.name = name;
    body.sprite = sprite;
    body.x = at.x;
    body.y = at.y;
    body.radius = bird.radius;
    body.density = bird.density;
    body.friction = bird.friction;
    body.restitution = bird.restitution;
    body.controllable = true;
    body.zOrder = bird.zOrder;
    // Success needs both the physics world's consent and an entry in the live table. Callers must
    // handle null, which also covers the taken name above.
    WorldObject* entered = game.services.physics->createCircle(body) ? enteredBody(game, name) : nullptr;
    if (!entered) {
        game.log("specialty: the physics world refused " + inQuotes(name));
    }
    return entered;
}

// Pushes the bird along its present flight. A resting bird gets no push, sound or new face, yet
// its specialty is already spent, because activateBirdSpecialty clears the flag first.
void boost(Game& game, WorldObject& bird, const DataValue& definition) {
    const std::optional<Vec2> direction = flightDirection(bird);
    if (!direction) {
        return;
    }
    // The minus means boostForce must be negative to push forward. With boostForce -2,
    // physicsScale 1 and mass 3 the impulse is 6 along the flight; multiplying by mass gives heavy
    // and light birds the same gain in speed.
    const double size = -game.tuning.boostForce * game.play.view.physicsScale * bird.mass;
    game.services.physics->applyImpulse(bird.name, direction->x * size, direction->y * size, bird.x, bird.y);
    addParticles(game, bird.name, definition["particles"].stringOr(""), kSpecialtyParticles, false);
    playSpecialSound(game, definition);
    showSprite(game, bird, "BIRD_YELLOW_SPECIAL");
    puffAt(game, bird);
}

void explodeNow(Game& game, WorldObject& bird, const DataValue& definition) {
    // Copied because the explosion or the removal may take away the entry that the bird reference
    // points into.
    const std::string name = bird.name;
    const std::optional<std::string> sound = soundOf(game, definition);
    // The view points into the local sound string, which lives until the call has returned. With
    // no sound in the definition, makeExplosion gets none.
    makeExplosion(game, name, definition, sound ? std::optional<std::string_view>(*sound) : std::nullopt);
    removeBird(game, name);
}

// Replaces the flying bird with three circles named after it with a, b and c added. The middle one
// keeps the parent's velocity and the outer two drift apart from it; c then takes over as the
// flying bird.
void split(Game& game, WorldObject& parent, const DataValue& definition) {
    PlayState& play = game.play;
    const std::optional<Vec2> direction = flightDirection(parent);
    if (!direction) {
        return;
    }
    puffAt(game, parent);
    // Square to the flight: up for a bird flying to the right.
    const Vec2 side{direction->y, -direction->x};
    // The parent leaves before the parts are used, so what they copy is taken now.
    const WorldObject copy = parent;
    PhysicsWorld& physics = *game.services.physics;
    // The parts show the parent's damage face, or its plain sprite when it has none.
    const std::string damageSprite = copy.state.damageSprite.value_or(copy.sprite);
    struct Part {
        const char* suffix;
        double sideways;
    };
    // For a bird flying right at (10, 0), side is (0, -1). Part a starts one unit below with
    // velocity (10, 7), b on the parent's spot with (10, 0), and c one unit above with (10, -7).
    for (const Part part : {Part{"a", -1}, Part{"b", 0}, Part{"c", 1}}) {
        const std::string name = copy.name + part.suffix;
        const Vec2 at{copy.x + side.x * part.sideways, copy.y + side.y * part.sideways};
        WorldObject* body = createCircleLike(game, copy, name, copy.sprite, at);
        if (!body) {
            // A refused part is left out and the remaining ones are still made.
            continue;
        }
        const Vec2 velocity{copy.xVel + side.x * part.sideways * kSplitFan,
                            copy.yVel + side.y * part.sideways * kSplitFan};
        // Creation fills only what the physics world knows, so the game's own fields are carried
        // over here. The parent's state is not copied whole: the parts start with a fresh one and
        // get just the values set below.
        body->definition = copy.definition;
        body->controllable = copy.controllable;
        body->strength = copy.strength;
        body->defence = copy.defence;
        body->material = copy.material;
        body->levelGoal = copy.levelGoal;
        body->damageFactors = copy.damageFactors;
        body->spritePivotX = copy.spritePivotX;
        body->spritePivotY = copy.spritePivotY;
        body->useLegacyCollisionPath = copy.useLegacyCollisionPath;
        body->state.damageSprite = damageSprite;
        body->state.shot = true;
        body->state.hasCollided = false;
        body->state.parentName = copy.name;
        body->sleeping = false;
        // Velocity and angle go into the table as well as to the physics world, because the table
        // is only brought up to date after a physics step and may be read before then.
        body->xVel = velocity.x;
        body->yVel = velocity.y;
        body->angle = copy.angle;
        physics.setMaterial(name, copy.material);
        showSprite(game, *body, damageSprite);
        physics.setRotation(name, copy.angle);
        physics.setVelocity(name, velocity.x, velocity.y);
        play.cast.birds.insert(name);
    }
    play.trails.otherBirds = {copy.name + "a", copy.name + "b"};
    // The parent reference must not be used from here on; the copy serves instead.
    removeBird(game, copy.name);
    const std::string lead = copy.name + "c";
    // If c was refused, the flying bird and the camera target stay as removeBird left them.
    if (live(game, lead)) {
        play.shot.flyingBird = lead;
        play.camera.cameraTargetObject = lead;
    }
    // The split's sound is a clip id of its own, not an audio group.
    playClip(game, definition["specialSound"].stringOr(""));
}

void dropEgg(Game& game, WorldObject& bird, const DataValue& definition) {
    PlayState& play = game.play;
    showSprite(game, bird, "BIRD_GREEN_SPECIAL");
    const std::string name = bird.name + "a";
    // The egg has the bird's radius, so two radii between the centres makes the circles just
    // touch: with radius 0.5 the egg starts 1 unit lower.
    const Vec2 at{bird.x, bird.y + 2 * bird.radius};
    // The egg's creation may move the live table; the bird is reached by name from here on.
    const std::string birdName = bird.name;
    const WorldObject copy = bird;
    WorldObject* egg = createCircleLike(game, copy, name, kEggSprite, at);
    if (egg) {
        egg->definition = kEggDefinition;
        egg->controllable = true;
        egg->strength = copy.strength;
        egg->defence = copy.defence;
        egg->material = copy.material;
        egg->levelGoal = false;
        egg->useLegacyCollisionPath = copy.useLegacyCollisionPath;
        // The damage factors come from the egg's own definition, not from the bird; without a
        // definition they are left as creation made them.
        if (const DataValue* eggDefinition = findBlockDefinition(std::as_const(game), kEggDefinition)) {
            egg->damageFactors = (*eggDefinition)["damageFactors"];
        }
        const SpriteSize size = game.services.sprites->spriteSize(kBirdsSheet, kEggSprite);
        egg->spritePivotX = size.pivotX;
        egg->spritePivotY = size.pivotY;
        egg->state.damageSprite = kEggSprite;
        egg->xVel = 0;
        // The egg falls straight down, taking over none of the bird's sideways speed.
        egg->yVel = kEggDropSpeed;
        egg->angle = copy.angle;
        PhysicsWorld& physics = *game.services.physics;
        physics.setMaterial(name, copy.material);
        physics.setSprite(name, kEggSprite);
        physics.setRotation(name, copy.angle);
        physics.setVelocity(name, 0, kEggDropSpeed);
        // Listed as not yet exploding; explodeMarkedEggs leaves it alone until its flag is set.
        play.shot.flyingGrenades.push_back({name, false});
        playSpecialSound(game, definition);
        play.camera.cameraTargetObject = name;
    }
    // Reached even when the egg was refused, so the bird is still kicked.
    WorldObject* kicked = live(game, birdName);
    if (!kicked) {
        return;
    }
    // Forward and up, half a unit behind the centre so that the bird also starts to turn.
    const double force = game.tuning.defaultForce * kicked->mass;
    // Up is negative y, so defaultForce has to be negative for a push forward and up: with -100
    // and mass 1 the impulse is (4, -8).
    game.services.physics->applyImpulse(birdName, -0.04 * force, 0.08 * force, kicked->x - 0.5, kicked->y);
    puffAt(game, *kicked);
}

// Applies no force itself. It works out the turn's forces from the velocity at the press and
// stores them on the bird, where applyBoomerangForces reads them each time it runs.
void startTurn(Game& game, WorldObject& bird, const DataValue& definition) {
    const double scale = game.play.view.physicsScale;
    const double vx = bird.xVel, vy = bird.yVel;
    // Full lift in level flight, none from a slope of 2 on.
    const double lift = vx == 0 ? 0 : 2 - std::min(std::abs(vy / vx), 2.0);
    const double widest = definition["boomerangMaxHorizontalSpeed"].numberOr(0);
    bird.state.boomerangActive = true;
    // The force takes its sign from the flight, so a negative factor pushes the bird back: speed
    // 10, scale 1, mass 2 and factor -0.5 give -10.
    bird.state.boomerangXForce = vx * scale * bird.mass * definition["boomerangHorizontalForce"].numberOr(0);
    // At velocity (10, 5) the slope is 0.5 and the lift 1.5; straight up or down it is 0.
    bird.state.boomerangYForce = lift * scale * bird.mass * definition["boomerangVerticalForce"].numberOr(0);
    // The sideways force acts only while the horizontal speed lies between these two limits.
    bird.state.boomerangMinXVel = -widest;
    bird.state.boomerangMaxXVel = widest;
    showSprite(game, bird, "BIRD_BOOMERANG_SPECIAL");
    playSpecialSound(game, definition);
    puffAt(game, bird);
}

// Raises the stored spin towards its limit and hands it to the physics world. From 6.28 with
// spinUp 20 and a frame of 0.05 seconds it becomes 7.28; a spin above the limit drops to it at
// once.
void setSpin(Game& game, WorldObject& bird, double spinUp, double most, double frameTime) {
    const double spin = std::min(bird.state.angularVelocity + spinUp * frameTime, most);
    bird.state.angularVelocity = spin;
    game.services.physics->setAngularVelocity(bird.name, spin);
}

} // namespace

void activateBirdSpecialty(Game& game) {
    PlayState& play = game.play;
    // Cleared before the bird is looked up, so the press is spent even when no bird is found. It
    // also ends the boomerang's ordinary flight lift in applyBoomerangForces.
    play.shot.birdSpecialtyAvailable = false;
    WorldObject* bird = play.shot.flyingBird ? live(game, *play.shot.flyingBird) : nullptr;
    if (!bird) {
        return;
    }
    const DataValue& definition = getObjectDefinition(game, bird->name);
    // A missing or unknown specialty matches no branch and does nothing further. BOMB and
    // CLUSTER_BOMB may remove the bird, so nothing after the branches may use the pointer.
    const std::string specialty = definition["specialty"].stringOr("");
    if (specialty == "BOOST") {
        boost(game, *bird, definition);
    } else if (specialty == "BOMB") {
        explodeNow(game, *bird, definition);
    } else if (specialty == "SOUND") {
        playSpecialSound(game, definition);
    } else if (specialty == "CLUSTER_BOMB") {
        split(game, *bird, definition);
    } else if (specialty == "GRENADE") {
        dropEgg(game, *bird, definition);
    } else if (specialty == "BOOMERANG") {
        startTurn(game, *bird, definition);
    }
}

void explodeMarkedEggs(Game& game) {
    std::vector<PlayState::FlyingGrenade>& eggs = game.play.shot.flyingGrenades;
    // Walked from the back, so erasing an entry does not shift those still to be visited. The test
    // comes before the decrement takes effect, which also makes an empty list end at once.
    for (std::size_t i = eggs.size(); i-- > 0;) {
        // Explosions and removals may shorten the list during the walk, so the index is checked
        // again before use.
        if (i >= eggs.size()) {
            continue;
        }
        const std::string name = eggs[i].name;
        if (!live(game, name)) {
            // Destroyed before it could go off: nothing is left to explode.
            eggs.erase(eggs.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        if (!eggs[i].explode) {
            continue;
        }
        const DataValue& definition = getObjectDefinition(game, name);
        addParticles(game, name, definition["particles"].stringOr(""), 6, false);
        makeExplosion(game, name, definition, getAudioName(game, "special_explosion"));
        addParticles(game, name, "eggShells", 5, false);
        // The camera lets go of the egg before its body leaves the world.
        if (game.play.camera.cameraTargetObject == name) {
            game.play.camera.cameraTargetObject.reset();
        }
        // The list entry is not erased here; if it is still there on the next call, the live check
        // above drops it.
        removeWorldObject(game, name);
    }
}

void updateBombFuses(Game& game, double frameTime) {
    // Names are gathered first because explosions can remove bodies, and the ordered list may only
    // be walked while no entry comes or goes.
    std::vector<std::string> burning;
    for (const auto* entry : std::as_const(game.play.objects.world).ordered()) {
        if (entry->second.state.bombTimer.has_value()) {
            burning.push_back(entry->first);
        }
    }
    for (const std::string& name : burning) {
        WorldObject* bird = live(game, name);
        // An earlier bomb in this same pass may have destroyed this one.
        if (!bird) {
            continue;
        }
        const double left = bird->state.bombTimer.value_or(0) - frameTime;
        bird->state.bombTimer = left;
        // A fuse at exactly 0 burns on for one more call. With 0.01 seconds left and a frame of
        // 0.016 the rest is -0.006 and the bird explodes.
        if (left < 0) {
            makeExplosion(game, name, getObjectDefinition(game, name),
                          getAudioName(game, "special_explosion"));
            removeBird(game, name);
        } else if (left < kFuseSecondFace) {
            // With 1.5 seconds left the face is BIRD_GREY_2, with 0.6 it is BIRD_GREY_3; from 2
            // seconds up the sprite is left alone.
            const std::string face = left < kFuseLastSecond ? "BIRD_GREY_3" : "BIRD_GREY_2";
            bird->state.damageSprite = face;
            showSprite(game, *bird, face);
        }
    }
}

double boomerangSwishVolume(const Game& game, double x) {
    const PlayState& play = game.play;
    double outside = 0;
    if (x < play.cast.levelLeftEdge) {
        outside = play.cast.levelLeftEdge - x;
    } else if (x > play.cast.levelRightEdge) {
        outside = x - play.cast.levelRightEdge;
    }
    // Full volume between the level edges, then a straight fade: 25 units outside gives 0.75, and
    // 100 or more gives 0 rather than a negative volume.
    return std::max(0.0, 1 - outside / kSwishFadeDistance);
}

void applyBoomerangForces(Game& game, double frameTime) {
    PlayState& play = game.play;
    PhysicsWorld& physics = *game.services.physics;
    // Forces and spins leave the cast as it is, so it is walked as it stands.
    for (const std::string& name : play.cast.birds) {
        WorldObject* bird = live(game, name);
        // The cast may name birds that are no longer in the table, and those still waiting to be
        // shot must not be pushed.
        if (!bird || bird->definition != std::string_view("BoomerangBird") || !bird->state.shot) {
            continue;
        }
        if (bird->state.boomerangActive) {
            // The world keeps angles within one turn, so the angle passes this one once a turn.
            const std::optional<double> previous = bird->state.prevAngle;
            // Going from -1.2 to -0.9 swishes; wrapping from 3.1 to -3.1 does not. The first pass
            // after the press has no earlier angle to compare unless one was already stored.
            if (previous && *previous < kSwishAngle && bird->angle >= kSwishAngle) {
                game.services.audio->play("boomerang_swish", boomerangSwishVolume(game, bird->x), false);
            }
            // Stored only after the comparison, or no crossing would ever be seen.
            bird->state.prevAngle = bird->angle;
            const double lowest = bird->state.boomerangMinXVel;
            const double highest = bird->state.boomerangMaxXVel;
            // Outside the limits the push pauses, so it cannot drive the bird ever faster
            // sideways.
            if (lowest <= bird->xVel && bird->xVel <= highest) {
                physics.applyForce(name, bird->state.boomerangXForce, 0, bird->x, bird->y);
            }
            if (bird->yVel > kTurnLiftFallSpeed) {
                physics.applyForce(name, 0, bird->state.boomerangYForce, bird->x, bird->y);
            }
            setSpin(game, *bird, kTurnSpinUp, kTurnSpin, frameTime);
        } else if (play.shot.flyingBird == name && play.shot.birdSpecialtyAvailable) {
            const double lift = getObjectDefinition(game, name)["flyVerticalForce"].numberOr(0);
            physics.applyForce(name, 0, lift, bird->x, bird->y);
            setSpin(game, *bird, kFlightSpinUp, kFlightSpin, frameTime);
        }
    }
}

} // namespace nf
