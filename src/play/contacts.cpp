// Contacts and damage (see contacts.h).
#include "play/contacts.h"

#include "base/finite.h"
#include "base/number_format.h"
#include "frame/audio.h"
#include "frame/game.h"
#include "frame/random.h"
#include "play/bird_specialties.h"
#include "play/destruction.h"
#include "play/object_catalogue.h"
#include "play/sky_warden.h"
#include "progress/achievements.h"
#include "progress/saved_records.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace nf {

namespace {

// Audio tracks of the contact sounds.
constexpr int kImpactTrack = 2;
constexpr int kExplosionTrack = 1;
// Also the volume of explosions and of the struck material's sound in a bird's impact.
constexpr double kBirdImpactVolume = 0.7;
constexpr double kBlockImpactVolume = 0.5;
// A bird's own impact sound is never quieter than this.
constexpr double kQuietestBirdImpact = 0.2;
// Damage above this makes a bird's impact play the material's damage sound.
constexpr double kLoudDamage = 10;
// A pig this far right of the seat (physics units) earns the long-shot achievement.
constexpr double kBullsEyeDistance = 75;
// These two bounds hold unless the bird's definition brings its own particlesAmountLimits.
constexpr int kFewestImpactParticles = 12;
constexpr int kMostImpactParticles = 20;
// The strike clock after the thump.
constexpr double kClockAfterThump = 4;
constexpr double kThumpShake = 100;

// The pointer leads into the world container itself, so it holds only while the object stays in
// the level. Null means that the object is gone.
WorldObject* live(Game& game, const std::string& name) {
    auto it = game.play.objects.world.find(name);
    return it == game.play.objects.world.end() ? nullptr : &it->second;
}

// Null when the definition names no material, so callers must test it before reading sounds.
const DataValue* materialOf(const Game& game, const DataValue& definition) {
    const std::string* name = definition["material"].string();
    return name ? findMaterial(game, *name) : nullptr;
}

// A sound or sprite name of a record, or none for an absent or empty one.
std::optional<std::string> nameOf(const DataValue& record, std::string_view field) {
    const std::string* name = record[field].string();
    if (!name || name->empty()) {
        return std::nullopt;
    }
    return *name;
}

// Updates the three sprite names in the state only; the sprite on show and the sounds are left
// alone. Call it after strength has changed, since getDamageSprite works from the object as it is
// now.
void renewDamageSprites(Game& game, WorldObject& object) {
    const DamageSprites sprites = getDamageSprite(game, object);
    object.state.damageSprite = sprites.sprite;
    object.state.blinkSprite = sprites.blink;
    object.state.smileSprite = sprites.smile;
}

// The flag is set along with the queueing because contactAchievements tests it first, so an
// achievement already earned isn't queued again.
void queueAchievement(Game& game, std::string_view settingsFlag, std::string_view achievement) {
    game.settings.set(settingsFlag, true);
    addToAchievementUnlockQueue(game, achievement);
}

bool settingsFlag(const Game& game, std::string_view name) {
    return SettingsView(game.settings).flag(name);
}

// A shot bird's first contact with a pig far right of the seat.
bool bullsEye(Game& game, WorldObject& bird, const WorldObject& pig) {
    // The distance must be strictly greater: with the seat at x 10, a pig at 85 doesn't count and
    // one at 86 does. Writing the test as a negated "greater than" also turns away a NaN position.
    if (bird.state.hasCollided || !(pig.x - game.play.band.levelStartPosition.x > kBullsEyeDistance)) {
        return false;
    }
    bird.state.hasCollided = true;
    queueAchievement(game, "bullsEye", "Bull's Eye");
    return true;
}

void contactAchievements(Game& game, WorldObject& a, WorldObject& b) {
    // The branches go from the special pair to the plain one: two shot birds, a shot bird on a pig
    // while the long shot is still unearned, then a shot bird on anything else, which just uses up
    // its first contact.
    const bool shotA = a.state.shot, shotB = b.state.shot;
    if (shotA && shotB) {
        // Both birds must still be on their first contact. A pair with bait in it fails this test
        // and so reaches the warden branches below.
        if (!a.state.hasCollided && !b.state.hasCollided && !settingsFlag(game, "appleShot") &&
            !a.state.isWardenBait && !b.state.isWardenBait) {
            const std::optional<std::string>& parentA = a.state.parentName;
            const std::optional<std::string>& parentB = b.state.parentName;
            // Birds with the same parent come from one split and don't count as hitting each
            // other. A bird without a parent never matches, so two separately launched birds do
            // count.
            if (!(parentA && parentB && *parentA == *parentB)) {
                a.state.hasCollided = true;
                b.state.hasCollided = true;
                queueAchievement(game, "appleShot", "Apple Shot");
            }
        } else if (a.state.isSkyWarden && b.state.isWardenBait) {
            b.state.frozen = true;
        } else if (b.state.isSkyWarden && a.state.isWardenBait) {
            a.state.frozen = true;
        }
    } else if (shotA && b.levelGoal && !settingsFlag(game, "bullsEye")) {
        bullsEye(game, a, b);
    } else if (shotB && a.levelGoal && !settingsFlag(game, "bullsEye")) {
        bullsEye(game, b, a);
    } else if (shotA) {
        a.state.hasCollided = true;
    } else if (shotB) {
        b.state.hasCollided = true;
    }
}

void flyingBirdContact(Game& game, WorldObject& a, WorldObject& b) {
    PlayState& play = game.play;
    // Contacts of birds that aren't the one in flight end here, so they can't use up its specialty
    // or release the camera.
    if (!play.shot.flyingBird || (*play.shot.flyingBird != a.name && *play.shot.flyingBird != b.name)) {
        return;
    }
    // The camera lets go only when the body it follows meets something other than a bird. The
    // present screen position and scale are stored in cameraRig at the same moment, so they
    // describe the view at the release.
    if ((!a.controllable || !b.controllable) && play.camera.cameraTargetObject &&
        (*play.camera.cameraTargetObject == a.name || *play.camera.cameraTargetObject == b.name)) {
        play.camera.cameraTargetObject.reset();
        play.cameraRig.animationScreen = {play.view.screen.x, play.view.screen.y};
        play.cameraRig.animationWorldScale = play.view.worldScale;
    }
    WorldObject& bird = *play.shot.flyingBird == a.name ? a : b;
    const DataValue& definition = getObjectDefinition(game, bird.name);
    const std::string specialty = definition["specialty"].stringOr("");
    if (specialty != "BOMB") {
        const std::optional<std::string> collisionSprite = nameOf(definition, "spriteCollision");
        // A GRENADE bird takes its collision sprite only if the press is still unspent; after the
        // press it keeps the sprite it has. This has to be read before the availability is cleared
        // below.
        if (collisionSprite && (specialty != "GRENADE" || play.shot.birdSpecialtyAvailable)) {
            bird.sprite = *collisionSprite;
            game.services.physics->setSprite(bird.name, bird.sprite);
        }
        play.shot.birdSpecialtyAvailable = false;
        // The clock starts only when none is running, so further contacts of the same flight don't
        // set it back.
        if (specialty == "SUMMON_SKY_WARDEN" && !play.warden.wardenTimer) {
            play.warden.wardenTimer = kStrikeClockStart;
            play.warden.wardenMoving = true;
        }
    } else if (!bird.state.collision) {
        // The bomb's fuse: a press before it burns down still sets it off.
        bird.state.bombTimer = kBombFuse;
        bird.sprite = "BIRD_GREY_1";
        // The damage sprite is set to the same name, so both fields agree while the fuse burns.
        bird.state.damageSprite = bird.sprite;
        game.services.physics->setSprite(bird.name, bird.sprite);
        play.shot.birdSpecialtyAvailable = true;
    }
    // Set last, because the bomb branch reads it to recognise the first contact. Set any earlier,
    // the fuse would never be lit; set not at all, each contact would start it afresh.
    bird.state.collision = true;
}

void strikeContact(Game& game, WorldObject& a, WorldObject& b) {
    // The bait loses all its strength, and the return keeps this contact from counting as the
    // strike on the ground.
    if (a.definition == "SkyWardenBird" && b.definition == "BaitSardine") {
        b.strength = 0;
        return;
    }
    // The strike happens when a is already marked as below the ground, or when the warden bird
    // touches the ground body itself. The order of the pair matters: b is never tried as the
    // striking body.
    if (!a.state.lowerThanGround && !(a.definition == "SkyWardenBird" && b.name == "ground")) {
        return;
    }
    PlayState& play = game.play;
    a.state.hitGround = true;
    play.warden.cameraShake = kThumpShake;
    // This changes the definition and not just this object, so whatever reads it later gets the
    // radial sprite as its collision sprite.
    if (DataValue* definition = findBlockDefinition(game, a.definition)) {
        definition->set("spriteCollision", "BIRD_SKY_WARDEN_RADIAL");
    }
    a.sprite = "BIRD_SKY_WARDEN_RADIAL";
    game.services.physics->setSprite(a.name, a.sprite);
    game.services.audio->play("sky_warden_thump", 1, false);
    for (auto& [name, object] : play.objects.world) {
        if (object.levelGoal) {
            // Scaling by mass gives light and heavy pigs the same change of speed, 15 upwards,
            // since negative y is up: a mass of 2 gets an impulse of -30. The tiny strength and
            // zero defence then leave a pig almost nothing to withstand the next damage with.
            game.services.physics->applyImpulse(name, 0, -15 * object.mass, object.x, object.y);
            object.strength = 0.0001;
            object.defence = 0;
        } else if (object.state.isWardenBait) {
            object.strength = 0;
        }
    }
    play.warden.destroyJoints = true;
    play.warden.wardenTimer = kClockAfterThump;
}

double impactMultiplier(const Game& game, const WorldObject& bird, const DataValue& birdDefinition,
                        const std::string& material) {
    // The object's own factors win over those of its definition. Either may be a table or the name
    // of a set in the block table, and a missing set, material or number gives 1, which changes
    // nothing.
    const DataValue& own = bird.damageFactors;
    const DataValue& setName = own.isNil() ? birdDefinition["damageFactors"] : own;
    const DataValue& set =
        setName.isTable() ? setName : game.data.blockTable["damageFactors"][setName.stringOr("")];
    return finiteNumber(set["damageMultiplier"][material]).value_or(1);
}

void impactEffects(Game& game, WorldObject& a, const DataValue& defA, const DataValue& defB, double force,
                   double damage) {
    const PlayState& play = game.play;
    const std::string materialB = defB["material"].stringOr("");
    double impact = 0;
    // Only birds of the cast hitting fixed ground get this second measure, from speed and mass:
    // velocity (3, 4) with mass 2 gives 5 * 2 / 10 = 1. It can pass the threshold when the contact
    // force doesn't.
    if ((materialB == "immovable" || materialB == "staticGround") && play.cast.birds.count(a.name)) {
        impact = std::hypot(a.xVel, a.yVel) * a.mass / 10;
    }
    const double threshold = game.tuning.collisionParticleForceThreshold;
    if (!(force > threshold || impact > threshold)) {
        return;
    }
    if (const DataValue* material = findMaterial(game, materialB)) {
        // Damage of exactly 10 still takes the ordinary sound. A material without a damage sound
        // falls back to its collision sound, so a hard hit isn't silent for lack of one.
        std::optional<std::string> sound =
            damage > kLoudDamage ? nameOf(*material, "damageSound") : std::nullopt;
        if (!sound) {
            sound = nameOf(*material, "collisionSound");
        }
        if (sound) {
            playFromGroup(game, *sound, kBirdImpactVolume, kImpactTrack);
        }
    }

    int lo = kFewestImpactParticles, hi = kMostImpactParticles;
    const DataValue& limits = defA["particlesAmountLimits"];
    const double first = limits.at(1).numberOr(NAN), second = limits.at(2).numberOr(NAN);
    // Both limits must be finite numbers, or the defaults stay. Clamping comes before the cast
    // because converting a double outside the range of int is undefined.
    if (std::isfinite(first) && std::isfinite(second)) {
        lo = static_cast<int>(std::clamp(first, 0.0, 1000.0));
        hi = static_cast<int>(std::clamp(second, 0.0, 1000.0));
    }
    if (const std::string* effect = defA["particles"].string()) {
        addParticles(game, a.name, *effect, randomInt(game, lo, hi), false);
    }

    double volume = kBirdImpactVolume;
    if (play.cast.birds.count(a.name)) {
        // The volume is relative to the bird's mass: with mass 2 the base is 12, so a force of 6
        // plays at 0.5 and a force of 1 is raised to 0.2. A multiplier of 3 makes the base 36, so
        // the same force sounds quieter; one below 1 is ignored.
        double base = 6 * a.mass;
        const double multiplier = impactMultiplier(game, a, defA, materialB);
        if (multiplier > 1) {
            base *= multiplier;
        }
        // A body without mass has no scale to be quiet against; it plays at full volume.
        volume = base > 0 ? std::max(std::max(force, impact) / base, kQuietestBirdImpact) : 1;
    }
    if (const std::optional<std::string> sound = nameOf(defA, "collisionSound")) {
        playFromGroup(game, *sound, volume, kImpactTrack);
    }
}

} // namespace

void birdCollision(Game& game, const std::string& nameA, const std::string& nameB, double force,
                   double damage) {
    WorldObject* a = live(game, nameA);
    WorldObject* b = live(game, nameB);
    // An object may have left the level by the time its contact is handled, and a body paired with
    // itself isn't a hit.
    if (!a || !b || a == b) {
        return;
    }
    const DataValue& defA = getObjectDefinition(game, nameA);
    const DataValue& defB = getObjectDefinition(game, nameB);
    if (!defA.isTable() || !defB.isTable()) {
        return;
    }
    PlayState& play = game.play;
    // Replaced before use, so that a NaN or infinity can't get into the score total or the volume.
    if (!std::isfinite(force)) {
        force = 0;
    }
    if (!std::isfinite(damage)) {
        damage = 0;
    }

    // The bird's hit score.
    if (a->controllable && damage > 0) {
        // Only a is credited, so the scoring bird must be passed first. Damage of 7 gives 70
        // points, shown at the bird and added to its total.
        const double points = damage * 10;
        addTextFloatingScore(game, a->x, a->y, points);
        play.scoring.scoreTable[a->name] += points;
    }
    // Both calls must come before the loop that sets state.collision, since flyingBirdContact
    // lights the bomb's fuse only while that is still false.
    contactAchievements(game, *a, *b);
    flyingBirdContact(game, *a, *b);
    for (WorldObject* bird : {a, b}) {
        if (getObjectDefinition(game, bird->name)["specialty"].stringOr("") == "BOOMERANG") {
            bird->state.boomerangActive = false;
        }
    }
    // Runs for both orders of the pair, so it doesn't matter which side is the shot bird. Touching
    // another bird leaves the trajectory recording on.
    for (auto [bird, other] : {std::pair{a, b}, std::pair{b, a}}) {
        if (bird->state.shot) {
            bird->state.collision = true;
            if (!other->controllable) {
                bird->state.recordTrajectory = false;
            }
        }
    }
    // Eggs go off at the next frame when they touch anything but a bird.
    bool eggIsA = false;
    for (auto it = play.shot.flyingGrenades.rbegin(); it != play.shot.flyingGrenades.rend(); ++it) {
        const bool isA = it->name == a->name, isB = it->name == b->name;
        if (!isA && !isB) {
            continue;
        }
        const WorldObject& other = isA ? *b : *a;
        // An egg against a bird ends the whole contact: no mark, strike, impact effects or new
        // damage sprite. The score and the flags set above stay.
        if (other.controllable) {
            return;
        }
        // The egg is only marked, so no object leaves the level while a and b are still in use
        // here. explodeMarkedEggs does the rest.
        it->explode = true;
        eggIsA = eggIsA || isA;
    }
    // An egg as a skips its impact effects. When the egg is b, the effects of a still play.
    if (eggIsA) {
        return;
    }
    // Goes before the damage sprites are renewed, because it can set b's strength to 0 and the
    // sprite should show that.
    strikeContact(game, *a, *b);
    impactEffects(game, *a, defA, defB, force, damage);
    // The hit body shows the damage band it is in now.
    if (!b->controllable) {
        renewDamageSprites(game, *b);
    }
}

void blockCollision(Game& game, const std::string& nameA, const std::string& nameB, double force,
                    bool damaged) {
    WorldObject* a = live(game, nameA);
    WorldObject* b = live(game, nameB);
    if (!a || !b) {
        return;
    }
    const DataValue& defA = getObjectDefinition(game, nameA);
    const DataValue& defB = getObjectDefinition(game, nameB);
    if (damaged) {
        for (auto [object, definition] : {std::pair{a, &defA}, std::pair{b, &defB}}) {
            const DamageSprites sprites = getDamageSprite(game, *object);
            // Damage within the same band changes nothing and stays silent; the sound marks the
            // step into a new sprite. An object with no damage sprite yet compares as an empty
            // name.
            if (sprites.sprite == object->state.damageSprite.value_or("")) {
                continue;
            }
            object->state.damageSprite = sprites.sprite;
            object->state.blinkSprite = sprites.blink;
            object->state.smileSprite = sprites.smile;
            if (const std::optional<std::string> sound = nameOf(*definition, "damageSound")) {
                playFromGroup(game, *sound, kBlockImpactVolume, kImpactTrack);
            }
        }
    }
    // The threshold governs only the knocks below; the damage sounds above have already played
    // whatever the force.
    if (!(force > game.tuning.collisionSoundForceThreshold)) {
        return;
    }
    // These pointers are compared further down to tell whether both bodies share one material, so
    // they must point at the stored materials and not at copies.
    const DataValue* materialA = materialOf(game, defA);
    const DataValue* materialB = materialOf(game, defB);
    if (materialA) {
        if (const std::optional<std::string> sound = nameOf(*materialA, "collisionSound")) {
            playFromGroup(game, *sound, kBlockImpactVolume, kImpactTrack);
        }
    }
    // Wood on wood is one knock, not two.
    if (materialB && materialB != materialA) {
        if (const std::optional<std::string> sound = nameOf(*materialB, "collisionSound")) {
            playFromGroup(game, *sound, kBlockImpactVolume, kImpactTrack);
        }
    }
}

void makeExplosion(Game& game, std::string_view objectName, const DataValue& definition,
                   std::optional<std::string_view> sound) {
    // Without a finite explosionForce there is no explosion at all, not even sound, particles or
    // damage.
    const std::optional<double> force = definition["explosionForce"].number();
    if (!force || !std::isfinite(*force)) {
        return;
    }
    // The object must still be in the level, as it gives the centre here and the place of the
    // particles. Callers should remove it only afterwards.
    auto centre = game.play.objects.world.find(objectName);
    if (centre == game.play.objects.world.end()) {
        return;
    }
    if (sound && !sound->empty()) {
        game.services.audio->play(*sound, kBirdImpactVolume, false, kExplosionTrack);
    }
    addParticles(game, objectName, "explosion", 1, true);
    addParticles(game, objectName, "explosionBuff", 1, true);

    // An absent radius counts as 0, and since no distance is below 0, that part of the explosion
    // then reaches nothing. Push and damage have separate radii, so an object can get either one
    // alone.
    const double radius = definition["explosionRadius"].numberOr(0);
    const double damage = definition["explosionDamage"].numberOr(0);
    const double damageRadius = definition["explosionDamageRadius"].numberOr(0);
    const double physicsScale = game.play.view.physicsScale;
    const double cx = centre->second.x, cy = centre->second.y;
    for (auto& [name, object] : game.play.objects.world) {
        // The exploding object and all birds are spared both push and damage.
        if (name == centre->first || object.controllable) {
            continue;
        }
        const double dx = object.x - cx, dy = object.y - cy;
        const double d = std::hypot(dx, dy);
        if (!std::isfinite(d)) {
            continue;
        }
        // At the very centre the push goes straight up, away from the ground.
        const Vec2 direction = d > 0 ? Vec2{dx / d, dy / d} : Vec2{0, -1};
        // The floor keeps the divisions below finite at the centre and limits push and damage
        // close to it.
        const double reach = std::max(d, kNearestExplosionDistance);
        if (d < radius) {
            // The push falls with distance: with force 100, physicsScale 1 and a reach of 5, the
            // impulse is 20, and an object at offset (3, 4) gets (12, 16).
            const double impulse = physicsScale * *force / reach;
            game.services.physics->applyImpulse(name, direction.x * impulse, direction.y * impulse, object.x,
                                                object.y);
        }
        const double hurt = damage / reach;
        // Defence is a threshold and isn't subtracted: a hurt of 20 takes the full 20 from an
        // object with defence 15 and nothing from one with defence 20. Strength may drop below 0,
        // but nothing is erased here, so the loop over the world stays valid.
        if (d < damageRadius && object.defence < hurt) {
            object.strength -= hurt;
            renewDamageSprites(game, object);
        }
    }
}

void addParticles(Game& game, std::string_view objectName, std::string_view effect, int count,
                  bool explosion) {
    // A vanished object, an empty effect name or a count of 0 or less adds nothing, so callers
    // needn't check first.
    auto it = game.play.objects.world.find(objectName);
    if (it == game.play.objects.world.end() || effect.empty() || count <= 0) {
        return;
    }
    const WorldObject& object = it->second;
    // Position and size are turned from physics into world units. A circle is measured by its
    // diameter: radius 3 at a factor of 20 gives an area 120 wide and high.
    const double toWorld = game.play.view.physicsToWorld;
    const bool circle = object.type == "circle";
    const double width = (circle ? 2 * object.radius : object.width) * toWorld;
    const double height = (circle ? 2 * object.radius : object.height) * toWorld;
    newParticles(game, effect, count, object.x * toWorld, object.y * toWorld, width, height, object.angle,
                 explosion);
}

} // namespace nf
