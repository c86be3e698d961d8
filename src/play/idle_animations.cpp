// Idle animations (see idle_animations.h).
#include "play/idle_animations.h"

#include "frame/audio.h"
#include "frame/game.h"
#include "frame/random.h"
#include "play/level_end.h"
#include "play/object_catalogue.h"

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace nf {

namespace {

constexpr double kPi = std::numbers::pi;
// Sounds fade out with the distance (world units) of the view centre.
constexpr double kHearingDistance = 1000;
constexpr int kIdleTrack = 0;
// Only hops higher than this (physics units) may roll.
constexpr double kLowestRollingHop = 0.9;
constexpr double kReboundHeight = 0.3;
constexpr double kReboundSpeedUp = 2;

// A whole number from lo to hi, divided: the game's way of drawing a time or a length.
double draw(Game& game, int lo, int hi, double divisor) {
    return randomInt(game, lo, hi) / divisor;
}

// One of the body's faces; a face it lacks leaves the sprite as it is.
void show(Game& game, WorldObject& object, const std::string& face) {
    if (!face.empty()) {
        object.sprite = face;
        game.services.physics->setSprite(object.name, face);
    }
}

void showDefinitionSprite(Game& game, WorldObject& bird, const DataValue& definition, std::string_view key) {
    const std::string* sprite = definition[key].string();
    if (sprite && !sprite->empty()) {
        bird.sprite = *sprite;
        game.services.physics->setSprite(bird.name, *sprite);
    }
}

// Volume of a sound heard from a physics point: full at the view centre, silent from
// 1000 world units on.
double heardVolume(const Game& game, double x, double y) {
    const Vec2 at = physicsToWorldTransform(game.play.view, x, y);
    const ScreenRect& view = game.play.view.screen;
    return 1 - distance(at.x, at.y, view.x, view.y) / kHearingDistance;
}

void playHeard(Game& game, std::string_view group, double volume) {
    if (volume > 0) {
        playFromGroup(game, group, volume, kIdleTrack);
    }
}

WorldObject* live(Game& game, const std::string& name) {
    auto it = game.play.objects.world.find(name);
    return it == game.play.objects.world.end() ? nullptr : &it->second;
}

void pigFaces(Game& game, const std::vector<WorldObject*>& pigs, double frameTime) {
    const bool lost = checkLevelFailed(game);
    for (WorldObject* pig : pigs) {
        if (lost) {
            show(game, *pig, pig->state.smileSprite);
            continue;
        }
        const double timer = pig->state.blinkTimer - frameTime;
        pig->state.blinkTimer = timer;
        if (timer >= 0) {
            continue;
        }
        if (pig->state.blinkOn) {
            pig->state.blinkOn = false;
            show(game, *pig, pig->state.damageSprite.value_or(""));
            pig->state.blinkTimer = draw(game, 1, 30, 10);
        } else {
            pig->state.blinkOn = true;
            show(game, *pig, pig->state.blinkSprite);
            pig->state.blinkTimer = draw(game, 1, 4, 10);
        }
    }
}

void pigGrunts(Game& game, const std::vector<WorldObject*>& pigs, double frameTime) {
    for (WorldObject* pig : pigs) {
        const double timer = pig->state.oinkTimer - frameTime;
        pig->state.oinkTimer = timer;
        if (timer < 0) {
            pig->state.oinkTimer = draw(game, 10, 60, 10);
            playHeard(game, "piglette", heardVolume(game, pig->x, pig->y));
        }
    }
}

void birdExpression(Game& game, WorldObject& bird, double frameTime) {
    const double timer = bird.state.animTimer - frameTime;
    bird.state.animTimer = timer;
    if (timer >= 0) {
        return;
    }
    if (bird.state.animOn) {
        show(game, bird, bird.state.damageSprite.value_or(""));
        bird.state.animOn = false;
        bird.state.animTimer = draw(game, 10, 150, 100);
        return;
    }
    bird.state.animTimer = draw(game, 10, 20, 100);
    if (randomInt(game, 1, 4) == 1) {
        showDefinitionSprite(game, bird, getObjectDefinition(game, bird.name), "spriteYell");
        const Vec2& seat = game.play.band.levelStartPosition;
        playHeard(game, "bird_misc", heardVolume(game, seat.x, seat.y));
    } else {
        showDefinitionSprite(game, bird, getObjectDefinition(game, bird.name), "spriteBlink");
    }
    // The expression counts as showing even for a bird without its sprite.
    bird.state.animOn = true;
}

void startHop(Game& game, WorldObject& bird) {
    double height = 0;
    double speed = 0;
    if (game.play.levelEnd.levelCompleted) {
        // After a win the birds hop high without pause.
        bird.state.jumpTimer = 0;
        height = draw(game, 25, 35, 10);
        speed = 7 / height * 1.6;
    } else {
        bird.state.jumpTimer = draw(game, 0, 35, 10);
        height = draw(game, 5, 15, 10);
        speed = 7 / height * 1.2;
    }
    int roll = 0;
    if (getObjectDefinition(game, bird.name)["allowRoll"].boolOr(false) && height > kLowestRollingHop) {
        roll = randomInt(game, 0, 4) - 1;
    }
    bird.state.jumpHeight = height;
    bird.state.jumpSpeed = speed;
    bird.state.jumpAngle = 0;
    bird.state.jumpOn = true;
    bird.state.jumpRebound = false;
    bird.state.jumpRoll = roll;
    bird.state.oldY = bird.y;
    bird.state.oldAngle = bird.angle;
}

void continueHop(Game& game, WorldObject& bird, double frameTime) {
    PhysicsWorld& physics = *game.services.physics;
    const double oldY = bird.state.oldY.value_or(bird.y);
    const double height = bird.state.jumpHeight;
    const double speed = bird.state.jumpSpeed;
    const double angle = bird.state.jumpAngle + frameTime * speed;
    const bool rebound = bird.state.jumpRebound;
    const int roll = bird.state.jumpRoll;
    bird.state.jumpAngle = angle;
    bird.y = oldY - std::sin(angle) * height;
    physics.placeBody(bird.name, bird.x, bird.y);
    if ((roll == -1 || roll == 1) && !rebound) {
        // One whole turn over the arc.
        bird.angle = angle * 2 * roll;
        physics.setRotation(bird.name, bird.angle);
    }
    if (angle <= kPi) {
        return;
    }
    if (rebound) {
        const double oldAngle = bird.state.oldAngle;
        bird.state.jumpOn = false;
        bird.y = oldY;
        bird.angle = oldAngle;
        physics.placeBody(bird.name, bird.x, oldY);
        physics.setRotation(bird.name, oldAngle);
        return;
    }
    // A small second bounce, in half the time and without rolling.
    bird.state.jumpRebound = true;
    bird.state.jumpAngle = 0;
    bird.state.jumpHeight = height * kReboundHeight;
    bird.state.jumpSpeed = speed * kReboundSpeedUp;
}

void birdHop(Game& game, WorldObject& bird, double frameTime) {
    if (!bird.state.jumpOn) {
        bird.state.jumpTimer -= frameTime;
    }
    if (bird.state.jumpTimer < 0) {
        startHop(game, bird);
    }
    if (bird.state.jumpOn) {
        continueHop(game, bird, frameTime);
    }
}

} // namespace

void updateCharacterAnimations(Game& game, double frameTime) {
    // Faces, sounds and hops remove nothing, so the pigs are looked up once for both walks.
    std::vector<WorldObject*> pigs;
    pigs.reserve(game.play.cast.levelGoals.size());
    for (const std::string& name : game.play.cast.levelGoals) {
        if (WorldObject* pig = live(game, name)) {
            pigs.push_back(pig);
        }
    }
    pigFaces(game, pigs, frameTime);
    pigGrunts(game, pigs, frameTime);
    const PlayState& play = game.play;
    for (const std::string& name : play.cast.birds) {
        WorldObject* bird = live(game, name);
        if (!bird || bird->state.shot) {
            continue;
        }
        // The definition is looked up only when an expression or a hop starts.
        birdExpression(game, *bird, frameTime);
        if (play.queue.currentBirdName != name) {
            birdHop(game, *bird, frameTime);
        }
    }
}

} // namespace nf
