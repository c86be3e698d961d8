// The physics world on Box2D 2.4: bodies and joints by name, a fixed 60 Hz step with sub-steps
// for fast bodies, our own contact damage rule, level limits, the moving reports, and the
// contact callbacks called after the step.
#pragma once

#include "platform/physics_world.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class b2Body;
class b2Joint;
class b2World;

namespace nf {

class Box2dWorld : public PhysicsWorld {
public:
    using Log = std::function<void(std::string_view)>;

    // A full pull launches at 925 x 0.05 = 46.25 units/s whatever the bird's mass. At 45
    // degrees that carries v^2 / g = 164.5 units at gravity 13, enough for the farthest
    // structure (about 159 units right of the slingshot), and the arc still looks heavy.
    static constexpr double kGravity = 13.0;
    static constexpr double kStepTime = 1.0 / 60.0;
    // A long stall is dropped rather than caught up with a burst of steps.
    static constexpr int kMaxStepsPerFrame = 4;
    static constexpr int kVelocityIterations = 10;
    static constexpr int kPositionIterations = 4;
    // Box2D's own limit per step is 2 units; larger settings are met with sub-steps.
    static constexpr double kDefaultMaxDistancePerStep = 2.0;

    // Above these a body counts as moving.
    static constexpr double kMovingSpeed = 0.05;
    static constexpr double kMovingSpin = 0.05;
    // At or below these nothing moves at all (clears the strict moving flag).
    static constexpr double kStillSpeed = 0.01;
    static constexpr double kStillSpin = 0.035;
    // A body counts as moving this long after it last went faster than a threshold, so a
    // pendulum at the top of its swing is not taken for one at rest.
    static constexpr double kMovingHold = 0.25;

    // Loose bodies carry no linear damping, so a bird's flight follows the ballistic range above.
    static constexpr double kLinearDamping = 0.0;
    static constexpr double kAngularDamping = 0.1;
    // Bodies hanging on a joint swing out within a few seconds.
    static constexpr double kJointedLinearDamping = 2.0;
    static constexpr double kJointedAngularDamping = 2.0;
    // Rolling resistance of a touching circle, as a torque of this times m g r: pigs and birds
    // stop rolling on flat ground (about 2.6 units/s^2) and stay put on slopes under 17 degrees.
    static constexpr double kRollingFriction = 0.3;
    // Anchors closer than this are pinned together rather than held by a rod.
    static constexpr double kPinLength = 0.05;

    // Contact damage (units/s, mass, strength points). Only an approach along the contact
    // normal faster than kImpactSpeed hurts, so settling and resting stacks take nothing.
    // A body X hit by body O takes
    //     kDamagePerMomentum x approach speed x striking mass x bird factor - X's defence,
    // at least 0 and at most X's strength left. The striking mass is O's mass, X's own mass
    // when O is static (a fall), and for a bird X at most its own mass. The bird factor is the
    // hitting bird's multiplier for X's material, from its `damageFactors` field: the name of a
    // set given to setDamageFactorSets, or a table itself; either holds `damageMultiplier`
    // (material -> factor) or is that map; 1 when absent. A full-speed bird of mass 5 deals
    // about 58: light (strength 40, defence 2) breaks, wood (60, 2.5) cracks, rock (120, 15)
    // loses a third. Seated and waiting birds, bodies stopped at the limits, editing mode and
    // birds with `useLegacyCollisionPath` take no damage (the last still deal it). A waiting
    // bird (parameter 2 = 0 and not shot yet) is out of the world: it meets nothing and stands
    // where it is placed.
    static constexpr double kImpactSpeed = 2.0;
    static constexpr double kDamagePerMomentum = 0.25;
    // Reported force = kForcePerMomentum x approach speed x reduced mass of the pair: a resting
    // contact stays near 0, a wood cube (mass 5) dropped half a unit onto the ground passes 3,
    // a bird (mass 5) meeting a wall at 10 units/s passes 10.
    static constexpr double kForcePerMomentum = 0.2;
    // A contact that goes on is reported again only when it hits at least this hard.
    static constexpr double kReportSpeed = 0.5;

    explicit Box2dWorld(Log log);
    ~Box2dWorld() override;
    Box2dWorld(const Box2dWorld&) = delete;
    Box2dWorld& operator=(const Box2dWorld&) = delete;

    void setListener(PhysicsListener* listener) override;
    void setWorldState(WorldState* state) override;

    bool createBox(const BodyDef& def) override;
    void clearPolygon() override;
    void addPolygonVertex(double x, double y) override;
    bool createPolygon(const BodyDef& def) override;
    bool createCircle(const BodyDef& def) override;
    void removeBody(std::string_view name) override;
    void clear() override;

    bool createJoint(const JointEntry& joint) override;
    void destroyJoint(std::string_view name) override;

    void placeBody(std::string_view name, double x, double y) override;
    void setRotation(std::string_view name, double angle) override;
    void setVelocity(std::string_view name, double vx, double vy) override;
    void setAngularVelocity(std::string_view name, double w) override;
    void applyImpulse(std::string_view name, double ix, double iy, double px, double py) override;
    void applyForce(std::string_view name, double fx, double fy, double px, double py) override;
    void wake(std::string_view name) override;
    Vertex localToWorld(std::string_view name, double lx, double ly) const override;

    void setSprite(std::string_view name, std::string_view sprite) override;
    void setMaterial(std::string_view name, std::string_view material) override;
    void setTexture(std::string_view name, std::string_view texture) override;
    void setObjectParameter(std::string_view name, int index, double value) override;
    void setDamageFactorSets(const DataValue& sets) override;

    void run() override;
    void pause() override;
    bool isRunning() const override;
    void setEditingMode(bool on) override;
    void setSimulationScale(double scale) override;
    void setLevelLimits(double minX, double minY, double maxX, double maxY) override;
    void setMaxDistancePerStep(double distance) override;
    void setMaxDistancePerStep(std::string_view name, double distance) override;

    bool anyBodyMoving() const override;
    void raiseStrictMoving() override;
    bool strictMoving() const override;

    void step(double frameTime) override;

    // Read-outs for tests, tools and the bench.
    bool hasBody(std::string_view name) const;
    bool hasJoint(std::string_view name) const;
    std::size_t bodyCount() const;
    std::size_t jointCount() const;
    // Fixtures (convex pieces) of a body; 0 when there is no such body.
    int fixtureCount(std::string_view name) const;
    // Stopped at the level limits and waiting to be placed.
    bool isStopped(std::string_view name) const;
    bool editingMode() const { return editing_; }
    double simulationScale() const { return simulationScale_; }
    double maxDistancePerStep() const { return maxDistance_; }
    // Wall seconds spent inside Box2D's own step so far, for the bench's bare-step baseline.
    double box2dSeconds() const { return box2dSeconds_; }
    // Enough for the largest distance of the world or of any one body.
    int subStepsPerStep() const;

private:
    struct Body;
    struct Joint;
    class Contacts;
    enum class Shape { Box, Polygon, Circle };

    void log(const std::string& line) const;
    Body* find(std::string_view name);
    const Body* find(std::string_view name) const;
    WorldObject* entry(std::string_view name);
    bool createBody(const BodyDef& def, Shape shape);
    void destroyBody(Body& body);
    void destroyJointsOf(const Body& body);
    void updateDamping(Body& body);
    void makeWorld();
    void stopAtLimits(Body& body);
    void launch(Body& body);
    void simulate(double dt);
    void reportContacts();
    double damageTo(const Body& target, const WorldObject& targetEntry, const Body& other,
                    const WorldObject& otherEntry, double approach) const;
    double damageFactor(const WorldObject& bird, const std::string& material) const;
    void syncAndNoteMotion();
    const std::vector<Body*>& ordered() const;
    bool counts(const Body& body) const;
    // Forgets the kept "any body moving" answer when the change can alter it.
    void changed(const Body& body);
    void noteMotion(Body& body, bool& moving, bool& stirring);

    Log log_;
    std::unique_ptr<b2World> world_;
    // Bodyless static body that the circles' rolling resistance holds on to.
    b2Body* anchor_ = nullptr;
    std::unique_ptr<Contacts> contacts_;
    std::map<std::string, std::unique_ptr<Body>, NameOrder> bodies_;
    // The bodies by name, for the lookups.
    NameIndex<Body*> bodyIndex_;
    mutable std::vector<Body*> ordered_;
    mutable bool orderStale_ = true;
    // The largest of the bodies' own distances per step, found with the order.
    mutable double largestBodyDistance_ = 0;
    // Counts the changes of the level limits.
    std::uint64_t limitsEpoch_ = 1;
    // Some body holds forces for the next step.
    bool forcesPending_ = false;
    // anyBodyMoving's answer since the last step or change; empty when it must be found again.
    mutable std::optional<bool> movingNow_;
    std::map<std::string, std::unique_ptr<Joint>, std::less<>> joints_;
    std::vector<Vertex> polygon_;
    PhysicsListener* listener_ = nullptr;
    WorldState* state_ = nullptr;
    DataValue damageFactorSets_ = DataValue::table();
    std::uint64_t nextSerial_ = 1;
    // Box2D steps taken so far.
    std::uint64_t steps_ = 0;
    bool running_ = false;
    bool editing_ = false;
    bool strict_ = false;
    bool stepping_ = false;
    double simulationScale_ = 20;
    double maxDistance_ = kDefaultMaxDistancePerStep;
    double accumulator_ = 0;
    // Simulated seconds since the world was made.
    double clock_ = 0;
    double box2dSeconds_ = 0;
    bool hasLimits_ = false;
    double minX_ = 0, minY_ = 0, maxX_ = 0, maxY_ = 0;
};

} // namespace nf
