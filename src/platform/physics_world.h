// Physics world: named bodies and joints, stepping, contact damage and the contact callbacks.
// Units: physics units, y down, ground top at 0; radians; seconds.
#pragma once

#include "base/geometry.h"
#include "platform/world_state.h"

#include <string>
#include <string_view>
#include <vector>

namespace nf {

// The game's reactions, called by the world after its step, one at a time.
class PhysicsListener {
public:
    virtual ~PhysicsListener() = default;
    virtual void birdCollision(const std::string& a, const std::string& b, double force, double damage) = 0;
    virtual void blockCollision(const std::string& a, const std::string& b, double force, bool damaged) = 0;
    virtual void removeBlocks() = 0;
};

struct BodyDef {
    std::string name;
    std::string sprite;
    double x = 0, y = 0;
    double width = 0, height = 0;
    double radius = 0;
    double density = 0;
    double friction = kDefaultFriction;
    double restitution = 0;
    bool collision = true;
    bool controllable = false;
    int zOrder = 0;
};

class PhysicsWorld {
public:
    virtual ~PhysicsWorld() = default;

    virtual void setListener(PhysicsListener* listener) = 0;
    virtual void setWorldState(WorldState* state) = 0;

    virtual bool createBox(const BodyDef& def) = 0;
    virtual void clearPolygon() = 0;
    virtual void addPolygonVertex(double x, double y) = 0;
    virtual bool createPolygon(const BodyDef& def) = 0;
    virtual bool createCircle(const BodyDef& def) = 0;
    virtual void removeBody(std::string_view name) = 0;
    // Removes every body and joint.
    virtual void clear() = 0;

    virtual bool createJoint(const JointEntry& joint) = 0;
    virtual void destroyJoint(std::string_view name) = 0;

    virtual void placeBody(std::string_view name, double x, double y) = 0;
    virtual void setRotation(std::string_view name, double angle) = 0;
    virtual void setVelocity(std::string_view name, double vx, double vy) = 0;
    virtual void setAngularVelocity(std::string_view name, double w) = 0;
    virtual void applyImpulse(std::string_view name, double ix, double iy, double px, double py) = 0;
    virtual void applyForce(std::string_view name, double fx, double fy, double px, double py) = 0;
    virtual void wake(std::string_view name) = 0;
    virtual Vertex localToWorld(std::string_view name, double lx, double ly) const = 0;

    virtual void setSprite(std::string_view name, std::string_view sprite) = 0;
    virtual void setMaterial(std::string_view name, std::string_view material) = 0;
    virtual void setTexture(std::string_view name, std::string_view texture) = 0;
    virtual void setObjectParameter(std::string_view name, int index, double value) = 0;
    // The catalogue's damage-factor sets by name: a bird's `damageFactors` field names one of
    // them. A world without contact damage ignores it.
    virtual void setDamageFactorSets(const DataValue& sets) {}

    virtual void run() = 0;
    virtual void pause() = 0;
    virtual bool isRunning() const = 0;
    virtual void setEditingMode(bool on) = 0;
    virtual void setSimulationScale(double scale) = 0;
    virtual void setLevelLimits(double minX, double minY, double maxX, double maxY) = 0;
    virtual void setMaxDistancePerStep(double distance) = 0;
    // The same for one body alone, for as long as it exists.
    virtual void setMaxDistancePerStep(std::string_view name, double distance) = 0;

    virtual bool anyBodyMoving() const = 0;
    virtual void raiseStrictMoving() = 0;
    virtual bool strictMoving() const = 0;

    // One host frame: steps, calls the contact callbacks, syncs every entry, calls removeBlocks.
    virtual void step(double frameTime) = 0;
};

} // namespace nf
