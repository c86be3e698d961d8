// The live level table (see world_state.h).
#include "platform/world_state.h"

#include "platform/physics_world.h"

namespace nf {

// Finds or makes the entry under the body's name and overwrites the fields the physics world
// knows, so a body entered again starts with zero angle and velocity. The rest, such as state,
// definition and strength, is untouched. A circle keeps only its radius, other shapes only width
// and height.
WorldObject& enterBody(WorldState& state, const BodyDef& body, std::string_view shape, double mass,
                       bool sleeping) {
    const bool circle = shape == "circle";
    WorldObject& object = state.world[body.name];
    object.name = body.name;
    object.x = body.x;
    object.y = body.y;
    object.angle = 0;
    object.xVel = object.yVel = object.angularVel = 0;
    object.mass = mass;
    object.sleeping = sleeping;
    object.width = circle ? 0 : body.width;
    object.height = circle ? 0 : body.height;
    object.radius = circle ? body.radius : 0;
    object.sprite = body.sprite;
    object.zOrder = body.zOrder;
    object.controllable = body.controllable;
    object.type = shape;
    object.density = body.density;
    object.friction = body.friction;
    object.restitution = body.restitution;
    return object;
}

} // namespace nf
