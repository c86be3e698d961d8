// Physics world on Box2D (see box2d_world.h).
#include "platform/box2d/box2d_world.h"

#include "base/finite.h"
#include "base/quoted.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <bit>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <utility>

namespace nf {
namespace {

// Positions and sizes beyond this are bad data, not a level.
constexpr double kMaxCoordinate = 1.0e6;
// Smallest box side, circle radius and polygon width Box2D handles without degenerate contacts.
constexpr double kMinSize = 2.0 * b2_linearSlop;
constexpr double kMinArea = 1.0e-4;
// Vertices closer than this are one (Box2D itself welds at half of it).
constexpr double kWeld = b2_linearSlop;

bool usable(double v) {
    return std::isfinite(v) && std::fabs(v) <= kMaxCoordinate;
}

std::string text(double v) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.14g", v);
    return buffer;
}

double wrapAngle(double a) {
    // Most bodies turn less than half a turn either way: no division for them.
    if (a > -std::numbers::pi && a <= std::numbers::pi) {
        return a;
    }
    double w = std::remainder(a, 2.0 * std::numbers::pi);
    if (w <= -std::numbers::pi) {
        w += 2.0 * std::numbers::pi;
    }
    return w;
}

struct Point {
    double x = 0, y = 0;
};

double cross(const Point& o, const Point& a, const Point& b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

double signedArea(const std::vector<Point>& poly) {
    double twice = 0;
    for (std::size_t i = 0; i < poly.size(); ++i) {
        const Point& p = poly[i];
        const Point& q = poly[(i + 1) % poly.size()];
        twice += p.x * q.y - q.x * p.y;
    }
    return twice / 2;
}

// Narrowest extent of a convex polygon: over its edges, the farthest vertex from the edge line.
double minWidth(const std::vector<Point>& poly) {
    double narrowest = INFINITY;
    for (std::size_t i = 0; i < poly.size(); ++i) {
        const Point& p = poly[i];
        const Point& q = poly[(i + 1) % poly.size()];
        const double length = std::hypot(q.x - p.x, q.y - p.y);
        if (length <= 0) {
            return 0;
        }
        double farthest = 0;
        for (const Point& r : poly) {
            farthest = std::max(farthest, std::fabs(cross(p, q, r)) / length);
        }
        narrowest = std::min(narrowest, farthest);
    }
    return narrowest;
}

// Counter-clockwise hull without repeated or collinear vertices (monotone chain).
std::vector<Point> convexHull(const std::vector<Point>& input) {
    std::vector<Point> points;
    for (const Point& p : input) {
        const bool repeated = std::any_of(points.begin(), points.end(), [&](const Point& q) {
            return std::hypot(p.x - q.x, p.y - q.y) < kWeld;
        });
        if (!repeated) {
            points.push_back(p);
        }
    }
    if (points.size() < 3) {
        return {};
    }
    std::sort(points.begin(), points.end(),
              [](const Point& a, const Point& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    std::vector<Point> hull(2 * points.size());
    std::size_t k = 0;
    for (const Point& p : points) {
        while (k >= 2 && cross(hull[k - 2], hull[k - 1], p) <= 0) {
            --k;
        }
        hull[k++] = p;
    }
    for (std::size_t i = points.size() - 1, lower = k + 1; i-- > 0;) {
        while (k >= lower && cross(hull[k - 2], hull[k - 1], points[i]) <= 0) {
            --k;
        }
        hull[k++] = points[i];
    }
    hull.resize(k - 1);
    return hull;
}

bool acceptable(const std::vector<Point>& piece) {
    return piece.size() >= 3 && signedArea(piece) >= kMinArea && minWidth(piece) >= kMinSize;
}

// Box2D polygons for a vertex list: its convex hull, fanned into pieces of at most
// b2_maxPolygonVertices. Empty, with the reason in `why`, when nothing usable is left.
std::vector<b2PolygonShape> polygonShapes(const std::vector<Vertex>& vertices, std::string& why,
                                          std::string& note) {
    std::vector<Point> points;
    for (const Vertex& v : vertices) {
        if (!usable(v.x) || !usable(v.y)) {
            why = "a vertex is not a finite number";
            return {};
        }
        points.push_back({v.x, v.y});
    }
    const std::vector<Point> hull = convexHull(points);
    if (!acceptable(hull)) {
        why = "fewer than 3 distinct vertices or no area (" + std::to_string(vertices.size()) + " given)";
        return {};
    }
    if (std::fabs(signedArea(points)) < signedArea(hull) * 0.999) {
        note = "not convex (or out of order), its convex hull is used";
    }
    std::vector<std::vector<Point>> pieces;
    if (hull.size() <= static_cast<std::size_t>(b2_maxPolygonVertices)) {
        pieces.push_back(hull);
    } else {
        note = std::to_string(hull.size()) + " corners, split into convex pieces";
        const std::size_t span = b2_maxPolygonVertices - 2;
        for (std::size_t i = 1; i + 1 < hull.size(); i += span) {
            std::vector<Point> piece{hull[0]};
            for (std::size_t j = i; j <= std::min(i + span, hull.size() - 1); ++j) {
                piece.push_back(hull[j]);
            }
            pieces.push_back(std::move(piece));
        }
    }
    std::vector<b2PolygonShape> shapes;
    for (const std::vector<Point>& piece : pieces) {
        if (!acceptable(piece)) {
            continue; // a sliver at the end of a fan; the rest of the outline stands
        }
        b2Vec2 corners[b2_maxPolygonVertices];
        for (std::size_t i = 0; i < piece.size(); ++i) {
            corners[i].Set(static_cast<float>(piece[i].x), static_cast<float>(piece[i].y));
        }
        b2PolygonShape shape;
        shape.Set(corners, static_cast<int32>(piece.size()));
        // Box2D falls back to a unit box on input it cannot hull; make sure it took ours.
        b2MassData mass;
        shape.ComputeMass(&mass, 1.0f);
        const double area = signedArea(piece);
        if (std::fabs(mass.mass - area) > 0.01 * area + 1e-6) {
            continue;
        }
        shapes.push_back(shape);
    }
    if (shapes.empty()) {
        why = "Box2D rejects its outline";
    }
    return shapes;
}

} // namespace

struct Box2dWorld::Body {
    enum class Seat : std::uint8_t { None, Waiting, Held };

    // A waiting bird is out of the world altogether: no contacts, and no entry in the broad
    // phase, whose tree its idle hops would otherwise reshape at random moments, changing the
    // order in which the shot's own contacts arise and so the shot itself.
    void setSeat(Seat to) {
        seat = to;
        const bool enabled = !stopped && seat != Seat::Waiting;
        if (body->IsEnabled() != enabled) {
            body->SetEnabled(enabled);
            body->SetLinearVelocity(b2Vec2(0, 0));
            body->SetAngularVelocity(0);
        }
    }

    // The first two cache lines hold what the walks over every body each step read.
    b2Body* body = nullptr;
    // Rolling resistance of a dynamic circle, tied to the world's anchor.
    b2FrictionJoint* rolling = nullptr;
    // The key of the entry the last copy into the level table wrote to, compared by address only.
    const std::string* entryKey = nullptr;
    // The level limits it was last found within (their count of changes).
    std::uint64_t limitsCheckedAt = 0;
    // World clock when it last went faster than the moving and the still thresholds.
    double lastMoving = -1e9;
    double lastStirring = -1e9;
    // The largest movement in one step for this body alone; 0 for the world's.
    double maxDistance = 0;
    // Made with mass; the type never changes, and the per-step walks skip the rest without
    // reaching into Box2D's body.
    bool dynamic = false;
    // Past the level limits: disabled until placed.
    bool stopped = false;
    // Reached through a change since that copy (every change finds the body by name first), and
    // asleep at that copy: a body asleep since, and left alone, has nothing new to copy.
    bool touched = true;
    bool asleepAtCopy = false;
    Seat seat = Seat::None;
    std::string name;
    // Forces acting over the next frame step: (force, world point).
    std::vector<std::pair<b2Vec2, b2Vec2>> forces;

    std::uint64_t serial = 0;
    // The world's steps when it was made: until the next, nothing has moved it from where it was
    // made or last placed.
    std::uint64_t madeAtStep = 0;
    bool bird = false;
    bool circle = false;
    // Launched from the seat: never waits again, whatever its parameter 2 says.
    bool shot = false;
};

struct Box2dWorld::Joint {
    std::string name;
    b2Joint* joint = nullptr;
};

namespace {

struct ContactReport {
    std::uint64_t serialA = 0, serialB = 0;
    std::string nameA, nameB;
    // Fastest approach along the normal seen in the frame (units/s).
    double approach = 0;
};

} // namespace

// Collects the frame's contacts, one report per pair of bodies in the order they arose. Runs
// inside Box2D's step, so it only reads.
class Box2dWorld::Contacts : public b2ContactListener {
public:
    void BeginContact(b2Contact* contact) override { report(contact); }

    void PreSolve(b2Contact* contact, const b2Manifold*) override {
        const double approach = approachSpeed(contact);
        ContactReport* found = approach >= kReportSpeed ? report(contact) : existing(contact);
        if (found) {
            found->approach = std::max(found->approach, approach);
        }
    }

    std::vector<ContactReport> take() {
        index_.clear();
        return std::exchange(reports_, {});
    }

private:
    static Body* owner(b2Fixture* fixture) {
        return reinterpret_cast<Body*>(fixture->GetBody()->GetUserData().pointer);
    }

    static std::pair<std::uint64_t, std::uint64_t> key(const Body* a, const Body* b) {
        return std::minmax(a->serial, b->serial);
    }

    ContactReport* existing(b2Contact* contact) {
        const auto it = index_.find(key(owner(contact->GetFixtureA()), owner(contact->GetFixtureB())));
        return it == index_.end() ? nullptr : &reports_[it->second];
    }

    ContactReport* report(b2Contact* contact) {
        const Body* a = owner(contact->GetFixtureA());
        const Body* b = owner(contact->GetFixtureB());
        const auto [it, added] = index_.try_emplace(key(a, b), reports_.size());
        if (added) {
            reports_.push_back({a->serial, b->serial, a->name, b->name, 0});
        }
        return &reports_[it->second];
    }

    static double approachSpeed(b2Contact* contact) {
        const b2Manifold* manifold = contact->GetManifold();
        if (manifold->pointCount == 0) {
            return 0;
        }
        b2WorldManifold world;
        contact->GetWorldManifold(&world);
        const b2Body* a = contact->GetFixtureA()->GetBody();
        const b2Body* b = contact->GetFixtureB()->GetBody();
        double fastest = 0;
        for (int i = 0; i < manifold->pointCount; ++i) {
            const b2Vec2 relative = a->GetLinearVelocityFromWorldPoint(world.points[i]) -
                                    b->GetLinearVelocityFromWorldPoint(world.points[i]);
            // The normal points from A to B.
            fastest = std::max(fastest, static_cast<double>(b2Dot(relative, world.normal)));
        }
        return fastest;
    }

    std::vector<ContactReport> reports_;
    std::map<std::pair<std::uint64_t, std::uint64_t>, std::size_t> index_;
};

Box2dWorld::Box2dWorld(Log log) : log_(std::move(log)), contacts_(std::make_unique<Contacts>()) {
    makeWorld();
}

void Box2dWorld::makeWorld() {
    world_ = std::make_unique<b2World>(b2Vec2(0.0f, static_cast<float>(kGravity)));
    world_->SetAllowSleeping(true);
    world_->SetContactListener(contacts_.get());
    b2BodyDef anchor;
    anchor.type = b2_staticBody;
    anchor_ = world_->CreateBody(&anchor);
}

Box2dWorld::~Box2dWorld() = default;

void Box2dWorld::log(const std::string& line) const {
    if (log_) {
        log_("physics: " + line);
    }
}

Box2dWorld::Body* Box2dWorld::find(std::string_view name) {
    Body* const* body = bodyIndex_.find(name);
    if (!body) {
        return nullptr;
    }
    (*body)->touched = true;
    return *body;
}

// The per-step walks go over a plain list in name order, not the map's nodes.
const std::vector<Box2dWorld::Body*>& Box2dWorld::ordered() const {
    if (orderStale_) {
        ordered_.clear();
        ordered_.reserve(bodies_.size());
        largestBodyDistance_ = 0;
        for (const auto& named : bodies_) {
            ordered_.push_back(named.second.get());
            largestBodyDistance_ = std::max(largestBodyDistance_, named.second->maxDistance);
        }
        orderStale_ = false;
    }
    return ordered_;
}

const Box2dWorld::Body* Box2dWorld::find(std::string_view name) const {
    Body* const* body = bodyIndex_.find(name);
    return body ? *body : nullptr;
}

WorldObject* Box2dWorld::entry(std::string_view name) {
    if (!state_) {
        return nullptr;
    }
    const auto it = state_->world.find(name);
    return it == state_->world.end() ? nullptr : &it->second;
}

void Box2dWorld::setListener(PhysicsListener* listener) {
    movingNow_.reset();
    listener_ = listener;
}

void Box2dWorld::setWorldState(WorldState* state) {
    movingNow_.reset();
    state_ = state;
}

bool Box2dWorld::createBox(const BodyDef& def) {
    movingNow_.reset();
    return createBody(def, Shape::Box);
}

void Box2dWorld::clearPolygon() {
    movingNow_.reset();
    polygon_.clear();
}

void Box2dWorld::addPolygonVertex(double x, double y) {
    movingNow_.reset();
    polygon_.push_back({x, y});
}

bool Box2dWorld::createPolygon(const BodyDef& def) {
    movingNow_.reset();
    return createBody(def, Shape::Polygon);
}

bool Box2dWorld::createCircle(const BodyDef& def) {
    movingNow_.reset();
    return createBody(def, Shape::Circle);
}

bool Box2dWorld::createBody(const BodyDef& def, Shape shape) {
    const std::string kind = shape == Shape::Box ? "box" : shape == Shape::Polygon ? "polygon" : "circle";
    const auto refuse = [&](const std::string& why) {
        log(kind + " " + inQuotes(def.name) + " not created: " + why);
        return false;
    };
    if (def.name.empty()) {
        return refuse("no name");
    }
    if (!usable(def.x) || !usable(def.y)) {
        return refuse("position " + text(def.x) + ", " + text(def.y) + " is not usable");
    }
    if (!usable(def.density) || def.density < 0 || !usable(def.friction) || def.friction < 0 ||
        !usable(def.restitution) || def.restitution < 0) {
        return refuse("density " + text(def.density) + ", friction " + text(def.friction) + ", restitution " +
                      text(def.restitution) + " are not usable");
    }

    std::vector<b2PolygonShape> polygons;
    b2CircleShape circle;
    if (shape == Shape::Box) {
        if (!usable(def.width) || !usable(def.height) || def.width < kMinSize || def.height < kMinSize) {
            return refuse("size " + text(def.width) + " x " + text(def.height) + " is not usable");
        }
        polygons.emplace_back();
        polygons.back().SetAsBox(static_cast<float>(def.width / 2), static_cast<float>(def.height / 2));
    } else if (shape == Shape::Polygon) {
        if (!usable(def.width) || !usable(def.height)) {
            return refuse("size " + text(def.width) + " x " + text(def.height) + " is not usable");
        }
        std::string why, note;
        polygons = polygonShapes(polygon_, why, note);
        if (polygons.empty()) {
            return refuse(why);
        }
        if (!note.empty()) {
            log("polygon " + inQuotes(def.name) + ": " + note);
        }
    } else {
        if (!usable(def.radius) || def.radius < kMinSize) {
            return refuse("radius " + text(def.radius) + " is not usable");
        }
        circle.m_radius = static_cast<float>(def.radius);
    }

    // One walk down the map finds both a body of the name and where the new one goes.
    auto place = bodies_.lower_bound(def.name);
    if (place != bodies_.end() && place->first == def.name) {
        log("body " + inQuotes(def.name) + " replaced");
        destroyBody(*place->second);
        bodyIndex_.erase(place->first);
        place = bodies_.erase(place);
        orderStale_ = true;
    }

    auto record = std::make_unique<Body>();
    record->name = def.name;
    record->serial = nextSerial_++;
    record->madeAtStep = steps_;
    record->bird = def.controllable;
    record->circle = shape == Shape::Circle;
    record->dynamic = def.density > 0;

    const bool dynamic = def.density > 0;
    b2BodyDef bodyDef;
    bodyDef.type = dynamic ? b2_dynamicBody : b2_staticBody;
    bodyDef.position.Set(static_cast<float>(def.x), static_cast<float>(def.y));
    // Birds cross thin blocks within one step at full speed.
    bodyDef.bullet = dynamic && def.controllable;
    bodyDef.userData.pointer = reinterpret_cast<uintptr_t>(record.get());
    b2Body* body = world_->CreateBody(&bodyDef);

    b2FixtureDef fixture;
    fixture.density = static_cast<float>(def.density);
    fixture.friction = static_cast<float>(def.friction);
    fixture.restitution = static_cast<float>(def.restitution);
    if (!def.collision) {
        fixture.filter.maskBits = 0;
    }
    if (shape == Shape::Circle) {
        fixture.shape = &circle;
        body->CreateFixture(&fixture);
    }
    for (const b2PolygonShape& polygon : polygons) {
        fixture.shape = &polygon;
        body->CreateFixture(&fixture);
    }
    if (shape == Shape::Circle && dynamic) {
        b2FrictionJointDef rolling;
        rolling.bodyA = anchor_;
        rolling.bodyB = body;
        rolling.localAnchorA = body->GetPosition();
        record->rolling = static_cast<b2FrictionJoint*>(world_->CreateJoint(&rolling));
    }
    record->body = body;
    Body& added = *record;
    const auto made = bodies_.emplace_hint(place, def.name, std::move(record));
    bodyIndex_.set(made->first, &added);
    orderStale_ = true;
    updateDamping(added);

    if (state_) {
        enterBody(*state_, def, kind, body->GetMass(), !body->IsAwake());
    }
    return true;
}

void Box2dWorld::destroyJointsOf(const Body& body) {
    std::vector<Body*> others;
    for (auto it = joints_.begin(); it != joints_.end();) {
        b2Joint* joint = it->second->joint;
        if (joint->GetBodyA() != body.body && joint->GetBodyB() != body.body) {
            ++it;
            continue;
        }
        b2Body* other = joint->GetBodyA() == body.body ? joint->GetBodyB() : joint->GetBodyA();
        world_->DestroyJoint(joint);
        other->SetAwake(true);
        others.push_back(reinterpret_cast<Body*>(other->GetUserData().pointer));
        if (state_) {
            state_->joints.erase(it->first);
        }
        it = joints_.erase(it);
    }
    for (Body* other : others) {
        updateDamping(*other);
    }
}

namespace {

// Box2D leaves sleeping neighbours asleep when a body goes, so a block could hang in the air.
void wakeTouching(b2Body* body) {
    for (b2ContactEdge* edge = body->GetContactList(); edge; edge = edge->next) {
        if (edge->contact->IsTouching()) {
            edge->other->SetAwake(true);
        }
    }
}

} // namespace

void Box2dWorld::destroyBody(Body& body) {
    destroyJointsOf(body);
    wakeTouching(body.body);
    world_->DestroyBody(body.body);
    body.body = nullptr;
}

void Box2dWorld::removeBody(std::string_view name) {
    movingNow_.reset();
    const auto it = bodies_.find(name);
    if (it == bodies_.end()) {
        return;
    }
    destroyBody(*it->second);
    bodyIndex_.erase(it->first);
    bodies_.erase(it);
    orderStale_ = true;
}

void Box2dWorld::clear() {
    movingNow_.reset();
    joints_.clear();
    bodyIndex_.clear();
    bodies_.clear();
    orderStale_ = true;
    // A fresh Box2D world: the next level starts exactly as a first one would.
    makeWorld();
    contacts_->take();
    accumulator_ = 0;
    strict_ = false;
    if (state_) {
        state_->world.clear();
        state_->joints.clear();
    }
}

void Box2dWorld::updateDamping(Body& body) {
    bool jointed = false;
    for (const b2JointEdge* edge = body.body->GetJointList(); edge; edge = edge->next) {
        jointed = jointed || edge->joint != body.rolling;
    }
    body.body->SetLinearDamping(static_cast<float>(jointed ? kJointedLinearDamping : kLinearDamping));
    body.body->SetAngularDamping(static_cast<float>(jointed ? kJointedAngularDamping : kAngularDamping));
}

bool Box2dWorld::createJoint(const JointEntry& joint) {
    movingNow_.reset();
    const auto skip = [&](const std::string& why) {
        log("joint " + inQuotes(joint.name) + " skipped: " + why);
        return false;
    };
    if (joint.name.empty()) {
        return skip("no name");
    }
    if (!usable(joint.x1) || !usable(joint.y1) || !usable(joint.x2) || !usable(joint.y2)) {
        return skip("an anchor is not a finite number");
    }
    Body* a = find(joint.end1);
    Body* b = find(joint.end2);
    if (!a || !b) {
        return skip("no body " + inQuotes(!a ? joint.end1 : joint.end2));
    }
    if (a == b) {
        return skip("both ends are " + inQuotes(joint.end1));
    }
    if (joint.type != 1) {
        log("joint " + inQuotes(joint.name) + ": type " + std::to_string(joint.type) + " is made a rod");
    }
    b2Vec2 anchorA(static_cast<float>(joint.x1), static_cast<float>(joint.y1));
    b2Vec2 anchorB(static_cast<float>(joint.x2), static_cast<float>(joint.y2));
    if (joint.coordType != 0) {
        if (joint.coordType != 2) {
            log("joint " + inQuotes(joint.name) + ": coordType " + std::to_string(joint.coordType) +
                " is read as body-local");
        }
        anchorA = a->body->GetWorldPoint(anchorA);
        anchorB = b->body->GetWorldPoint(anchorB);
    }
    if (joints_.count(joint.name)) {
        log("joint " + inQuotes(joint.name) + " replaced");
        destroyJoint(joint.name);
    }

    b2Joint* made = nullptr;
    if ((anchorB - anchorA).Length() < kPinLength) {
        b2RevoluteJointDef pin;
        pin.Initialize(a->body, b->body, anchorA);
        made = world_->CreateJoint(&pin);
    } else {
        // Stiffness 0 with equal min and max length: a rigid rod.
        b2DistanceJointDef rod;
        rod.Initialize(a->body, b->body, anchorA, anchorB);
        rod.stiffness = 0;
        rod.damping = 0;
        made = world_->CreateJoint(&rod);
    }
    auto record = std::make_unique<Joint>();
    record->name = joint.name;
    record->joint = made;
    joints_.emplace(joint.name, std::move(record));
    if (state_) {
        state_->joints[joint.name] = joint;
    }
    updateDamping(*a);
    updateDamping(*b);
    return true;
}

void Box2dWorld::destroyJoint(std::string_view name) {
    movingNow_.reset();
    const auto it = joints_.find(name);
    if (it == joints_.end()) {
        return;
    }
    b2Joint* joint = it->second->joint;
    Body* a = reinterpret_cast<Body*>(joint->GetBodyA()->GetUserData().pointer);
    Body* b = reinterpret_cast<Body*>(joint->GetBodyB()->GetUserData().pointer);
    world_->DestroyJoint(joint);
    if (state_) {
        state_->joints.erase(it->first);
    }
    joints_.erase(it);
    a->body->SetAwake(true);
    b->body->SetAwake(true);
    updateDamping(*a);
    updateDamping(*b);
}

void Box2dWorld::placeBody(std::string_view name, double x, double y) {
    Body* body = find(name);
    if (!body) {
        return;
    }
    changed(*body);
    if (!usable(x) || !usable(y)) {
        log("placing " + inQuotes(name) + " at " + text(x) + ", " + text(y) + " refused");
        return;
    }
    if (body->stopped) {
        body->stopped = false;
        body->body->SetEnabled(body->seat != Body::Seat::Waiting);
    }
    body->body->SetTransform(b2Vec2(static_cast<float>(x), static_cast<float>(y)), body->body->GetAngle());
    body->body->SetLinearVelocity(b2Vec2(0, 0));
    body->body->SetAngularVelocity(0);
    body->body->SetAwake(true);
    if (WorldObject* object = entry(name)) {
        object->x = x;
        object->y = y;
        object->xVel = object->yVel = object->angularVel = 0;
        object->sleeping = !body->body->IsAwake();
    }
}

void Box2dWorld::setRotation(std::string_view name, double angle) {
    Body* body = find(name);
    if (!body) {
        return;
    }
    changed(*body);
    if (!std::isfinite(angle)) {
        log("rotating " + inQuotes(name) + " to " + text(angle) + " refused");
        return;
    }
    const double wrapped = wrapAngle(angle);
    const float turned = static_cast<float>(wrapped);
    // Turning a body that no step has moved yet to the angle it has would leave every part of
    // Box2D as it is (its broad-phase box included), so the turn is left out.
    const bool asItStands =
        body->madeAtStep == steps_ &&
        std::bit_cast<std::uint32_t>(body->body->GetAngle()) == std::bit_cast<std::uint32_t>(turned);
    if (!asItStands) {
        body->body->SetTransform(body->body->GetPosition(), turned);
    }
    if (!body->stopped) {
        body->body->SetAwake(true);
    }
    if (WorldObject* object = entry(name)) {
        object->angle = wrapped;
    }
}

void Box2dWorld::launch(Body& body) {
    body.shot = true;
    body.setSeat(Body::Seat::None);
    body.body->SetGravityScale(1.0f);
}

void Box2dWorld::setVelocity(std::string_view name, double vx, double vy) {
    Body* body = find(name);
    if (!body || body->stopped) {
        return;
    }
    if (!usable(vx) || !usable(vy)) {
        log("velocity " + text(vx) + ", " + text(vy) + " of " + inQuotes(name) + " refused");
        return;
    }
    if (body->seat == Body::Seat::Held && (vx != 0 || vy != 0)) {
        launch(*body);
    }
    changed(*body);
    body->body->SetLinearVelocity(b2Vec2(static_cast<float>(vx), static_cast<float>(vy)));
    if (WorldObject* object = entry(name)) {
        object->xVel = vx;
        object->yVel = vy;
    }
}

void Box2dWorld::setAngularVelocity(std::string_view name, double w) {
    movingNow_.reset();
    Body* body = find(name);
    if (!body || body->stopped) {
        return;
    }
    if (!usable(w)) {
        log("angular velocity " + text(w) + " of " + inQuotes(name) + " refused");
        return;
    }
    body->body->SetAngularVelocity(static_cast<float>(w));
    if (WorldObject* object = entry(name)) {
        object->angularVel = w;
    }
}

void Box2dWorld::applyImpulse(std::string_view name, double ix, double iy, double px, double py) {
    movingNow_.reset();
    Body* body = find(name);
    if (!body || body->stopped || body->seat == Body::Seat::Waiting) {
        return;
    }
    if (!usable(ix) || !usable(iy) || !usable(px) || !usable(py)) {
        log("impulse " + text(ix) + ", " + text(iy) + " at " + text(px) + ", " + text(py) + " on " +
            inQuotes(name) + " refused");
        return;
    }
    if (body->seat == Body::Seat::Held && (ix != 0 || iy != 0)) {
        launch(*body);
    }
    body->body->ApplyLinearImpulse(b2Vec2(static_cast<float>(ix), static_cast<float>(iy)),
                                   b2Vec2(static_cast<float>(px), static_cast<float>(py)), true);
}

void Box2dWorld::applyForce(std::string_view name, double fx, double fy, double px, double py) {
    movingNow_.reset();
    Body* body = find(name);
    if (!body || body->stopped || body->seat == Body::Seat::Waiting) {
        return;
    }
    if (!usable(fx) || !usable(fy) || !usable(px) || !usable(py)) {
        log("force " + text(fx) + ", " + text(fy) + " at " + text(px) + ", " + text(py) + " on " +
            inQuotes(name) + " refused");
        return;
    }
    body->forces.emplace_back(b2Vec2(static_cast<float>(fx), static_cast<float>(fy)),
                              b2Vec2(static_cast<float>(px), static_cast<float>(py)));
    forcesPending_ = true;
}

void Box2dWorld::wake(std::string_view name) {
    movingNow_.reset();
    Body* body = find(name);
    if (body && !body->stopped) {
        body->body->SetAwake(true);
    }
}

Vertex Box2dWorld::localToWorld(std::string_view name, double lx, double ly) const {
    const Body* body = find(name);
    if (!body || !usable(lx) || !usable(ly)) {
        return {lx, ly};
    }
    const b2Vec2 p = body->body->GetWorldPoint(b2Vec2(static_cast<float>(lx), static_cast<float>(ly)));
    return {p.x, p.y};
}

void Box2dWorld::setSprite(std::string_view name, std::string_view sprite) {
    movingNow_.reset();
    if (WorldObject* object = entry(name)) {
        object->sprite = sprite;
    }
}

void Box2dWorld::setMaterial(std::string_view name, std::string_view material) {
    movingNow_.reset();
    if (WorldObject* object = entry(name)) {
        object->material = material;
    }
}

void Box2dWorld::setTexture(std::string_view name, std::string_view texture) {
    movingNow_.reset();
    if (WorldObject* object = entry(name)) {
        object->texture = texture;
    }
}

void Box2dWorld::setObjectParameter(std::string_view name, int index, double value) {
    movingNow_.reset();
    if (!std::isfinite(value)) {
        log("parameter " + std::to_string(index) + " of " + inQuotes(name) + " refused: " + text(value));
        return;
    }
    if (index == 1) {
        if (WorldObject* object = entry(name)) {
            object->levelGoal = value != 0;
        }
        return;
    }
    if (index != 2) {
        log("parameter " + std::to_string(index) + " of " + inQuotes(name) + " ignored");
        return;
    }
    Body* body = find(name);
    if (!body) {
        return;
    }
    if (value == 1) {
        // Held at the band end by the game every frame; gravity would only make it sag.
        body->setSeat(Body::Seat::Held);
        body->body->SetGravityScale(0.0f);
    } else {
        body->setSeat(value == 0 && !body->shot ? Body::Seat::Waiting : Body::Seat::None);
        body->body->SetGravityScale(1.0f);
    }
}

void Box2dWorld::setDamageFactorSets(const DataValue& sets) {
    movingNow_.reset();
    damageFactorSets_ = sets.isTable() ? sets : DataValue::table();
}

void Box2dWorld::run() {
    movingNow_.reset();
    running_ = true;
}

void Box2dWorld::pause() {
    movingNow_.reset();
    running_ = false;
}

bool Box2dWorld::isRunning() const {
    return running_;
}

void Box2dWorld::setEditingMode(bool on) {
    movingNow_.reset();
    editing_ = on;
}

void Box2dWorld::setSimulationScale(double scale) {
    movingNow_.reset();
    if (!usable(scale) || scale <= 0) {
        log("simulation scale " + text(scale) + " refused");
        return;
    }
    simulationScale_ = scale;
}

void Box2dWorld::setLevelLimits(double minX, double minY, double maxX, double maxY) {
    movingNow_.reset();
    if (!usable(minX) || !usable(minY) || !usable(maxX) || !usable(maxY) || minX >= maxX || minY >= maxY) {
        log("level limits " + text(minX) + ", " + text(minY) + ", " + text(maxX) + ", " + text(maxY) +
            " refused");
        return;
    }
    hasLimits_ = true;
    ++limitsEpoch_;
    minX_ = minX;
    minY_ = minY;
    maxX_ = maxX;
    maxY_ = maxY;
}

void Box2dWorld::setMaxDistancePerStep(double distance) {
    movingNow_.reset();
    if (!usable(distance) || distance <= 0 || distance > 1000) {
        log("largest distance per step " + text(distance) + " refused");
        return;
    }
    maxDistance_ = distance;
}

void Box2dWorld::setMaxDistancePerStep(std::string_view name, double distance) {
    movingNow_.reset();
    if (!usable(distance) || distance <= 0 || distance > 1000) {
        log("largest distance per step " + text(distance) + " of " + inQuotes(name) + " refused");
        return;
    }
    if (Body* body = find(name)) {
        body->maxDistance = distance;
        // The largest of the bodies' distances is found again with the order.
        orderStale_ = true;
    }
}

int Box2dWorld::subStepsPerStep() const {
    ordered();
    const double largest = std::max(maxDistance_, largestBodyDistance_);
    return std::max(1, static_cast<int>(std::ceil(largest / b2_maxTranslation - 1e-9)));
}

// Birds in the seat or waiting for it and bodies stopped at the limits never count; sleeping ones
// are at rest.
// Only a body out of the slingshot counts toward "any body moving": the birds waiting and held
// are placed every frame and leave the answer as it stands.
void Box2dWorld::changed(const Body& body) {
    if (body.seat == Body::Seat::None) {
        movingNow_.reset();
    }
}

bool Box2dWorld::counts(const Body& body) const {
    const b2Body* b = body.body;
    return body.dynamic && !body.stopped && body.seat == Body::Seat::None && b->IsAwake();
}

// What anyBodyMoving and the strict flag ask, noted for one body after the step.
void Box2dWorld::noteMotion(Body& body, bool& moving, bool& stirring) {
    if (!counts(body)) {
        return;
    }
    const double speed = body.body->GetLinearVelocity().Length();
    const double spin = std::fabs(body.body->GetAngularVelocity());
    if (speed > kMovingSpeed || spin > kMovingSpin) {
        body.lastMoving = clock_;
    }
    if (speed > kStillSpeed || spin > kStillSpin) {
        body.lastStirring = clock_;
    }
    moving = moving || clock_ - body.lastMoving < kMovingHold - 1e-9;
    stirring = stirring || clock_ - body.lastStirring < kMovingHold - 1e-9;
}

bool Box2dWorld::anyBodyMoving() const {
    // Asked several times a frame; the answer holds until a step or any change to a body.
    if (movingNow_) {
        return *movingNow_;
    }
    movingNow_ = false;
    for (Body* body : ordered()) {
        if (!counts(*body)) {
            continue;
        }
        const b2Body* b = body->body;
        if (clock_ - body->lastMoving < kMovingHold - 1e-9 ||
            b->GetLinearVelocity().Length() > kMovingSpeed ||
            std::fabs(b->GetAngularVelocity()) > kMovingSpin) {
            movingNow_ = true;
            break;
        }
    }
    return *movingNow_;
}

void Box2dWorld::raiseStrictMoving() {
    movingNow_.reset();
    strict_ = true;
}

bool Box2dWorld::strictMoving() const {
    return strict_;
}

void Box2dWorld::stopAtLimits(Body& body) {
    body.touched = true;
    body.stopped = true;
    body.forces.clear();
    body.body->SetLinearVelocity(b2Vec2(0, 0));
    body.body->SetAngularVelocity(0);
    wakeTouching(body.body);
    body.body->SetEnabled(false);
    WorldObject* object = entry(body.name);
    const bool bird = object ? object->controllable : body.bird;
    if (object && !bird) {
        object->strength = 0;
    }
    const b2Vec2 p = body.body->GetPosition();
    log(inQuotes(body.name) + " left the level at " + text(p.x) + ", " + text(p.y) + " and stopped");
}

void Box2dWorld::simulate(double dt) {
    const int subSteps = subStepsPerStep();
    const double h = dt / subSteps;
    // Each sub-step then moves a body at most its largest distance / subSteps, within Box2D's own
    // limit.
    for (int i = 0; i < subSteps; ++i) {
        for (Body* body : ordered()) {
            b2Body* b = body->body;
            // A sleeping body has no speed to clamp; a force would wake it, and a rolling circle
            // gets its torque limit for when it wakes.
            if (body->stopped || !body->dynamic || (body->forces.empty() && !body->rolling && !b->IsAwake())) {
                continue;
            }
            const double fastest = (body->maxDistance > 0 ? body->maxDistance : maxDistance_) / dt * 0.999;
            for (const auto& [force, point] : body->forces) {
                b->ApplyForce(force, point, true);
            }
            const b2Vec2 v = b->GetLinearVelocity();
            const double speed = v.Length();
            if (speed > fastest) {
                b->SetLinearVelocity(static_cast<float>(fastest / speed) * v);
            }
            if (body->rolling) {
                bool touching = false;
                for (const b2ContactEdge* edge = b->GetContactList(); edge && !touching; edge = edge->next) {
                    touching = edge->contact->IsTouching() && edge->contact->IsEnabled();
                }
                const double radius = b->GetFixtureList()->GetShape()->m_radius;
                const double torque = kRollingFriction * b->GetMass() * kGravity * radius;
                body->rolling->SetMaxTorque(touching ? static_cast<float>(torque) : 0.0f);
            }
        }
        const auto stepStart = std::chrono::steady_clock::now();
        world_->Step(static_cast<float>(h), kVelocityIterations, kPositionIterations);
        ++steps_;
        box2dSeconds_ += std::chrono::duration<double>(std::chrono::steady_clock::now() - stepStart).count();
        if (hasLimits_) {
            for (Body* body : ordered()) {
                const b2Body* b = body->body;
                // A static body is never stopped; one asleep since the last copy and left alone
                // is where it was when last found inside.
                if (!body->dynamic || (body->limitsCheckedAt == limitsEpoch_ && body->asleepAtCopy &&
                                       !body->touched && !b->IsAwake())) {
                    continue;
                }
                const b2Vec2 p = b->GetPosition();
                if (!body->stopped && (p.x < minX_ || p.x > maxX_ || p.y < minY_ || p.y > maxY_)) {
                    stopAtLimits(*body);
                }
                body->limitsCheckedAt = limitsEpoch_;
            }
        }
    }
}

double Box2dWorld::damageFactor(const WorldObject& bird, const std::string& material) const {
    const DataValue& named = bird.damageFactors;
    const DataValue* set = nullptr;
    if (const std::string* setName = named.string()) {
        set = &damageFactorSets_[*setName];
    } else if (named.isTable()) {
        set = &named;
    }
    if (!set || !set->isTable()) {
        return 1;
    }
    const DataValue& multipliers = (*set)["damageMultiplier"].isTable() ? (*set)["damageMultiplier"] : *set;
    const std::optional<double> factor = finiteNumber(multipliers[material]);
    return factor && *factor >= 0 ? *factor : 1;
}

double Box2dWorld::damageTo(const Body& target, const WorldObject& targetEntry, const Body& other,
                            const WorldObject& otherEntry, double approach) const {
    const double strength = targetEntry.strength;
    if (!(strength > 0) || !std::isfinite(strength) || target.stopped || target.seat != Body::Seat::None ||
        other.seat == Body::Seat::Waiting) {
        return 0;
    }
    const bool targetBird = targetEntry.controllable;
    // Birds of the older kind only deal damage.
    if (targetBird && targetEntry.useLegacyCollisionPath) {
        return 0;
    }
    const double own = target.body->GetMass();
    const double hitter = other.body->GetMass();
    double striking = hitter > 0 ? hitter : own;
    if (targetBird && hitter > 0 && own > 0) {
        striking = std::min(hitter, own);
    }
    double raw = kDamagePerMomentum * approach * striking;
    if (otherEntry.controllable && !targetBird) {
        raw *= damageFactor(otherEntry, targetEntry.material);
    }
    const double defence = std::isfinite(targetEntry.defence) ? targetEntry.defence : 0;
    // Tenths of a unit, so the ten points a unit that a bird's hit scores are whole points.
    const double damage = std::round((raw - defence) * 10) / 10;
    return damage > 0 ? std::min(damage, strength) : 0;
}

void Box2dWorld::reportContacts() {
    for (const ContactReport& report : contacts_->take()) {
        Body* a = find(report.nameA);
        Body* b = find(report.nameB);
        // Gone, or replaced under the same name, since the contact arose.
        if (!a || !b || a->serial != report.serialA || b->serial != report.serialB) {
            continue;
        }
        WorldObject* entryA = entry(a->name);
        WorldObject* entryB = entry(b->name);
        if (!entryA || !entryB || entryA->definition.empty() || entryB->definition.empty()) {
            continue;
        }
        // The bird first; of two birds the faster one before the step.
        const auto speed = [](const WorldObject& o) { return std::hypot(o.xVel, o.yVel); };
        if ((entryB->controllable && !entryA->controllable) ||
            (entryA->controllable && entryB->controllable && speed(*entryB) > speed(*entryA))) {
            std::swap(a, b);
            std::swap(entryA, entryB);
        }
        double damageA = 0, damageB = 0;
        if (!editing_ && report.approach >= kImpactSpeed) {
            damageA = damageTo(*a, *entryA, *b, *entryB, report.approach);
            damageB = damageTo(*b, *entryB, *a, *entryA, report.approach);
            entryA->strength -= damageA;
            entryB->strength -= damageB;
        }
        const double massA = a->body->GetMass();
        const double massB = b->body->GetMass();
        const double mass = massA > 0 && massB > 0 ? massA * massB / (massA + massB) : std::max(massA, massB);
        const double force = kForcePerMomentum * report.approach * mass;
        if (!listener_) {
            continue;
        }
        // Copies: the listener may remove either body.
        const std::string nameA = a->name;
        const std::string nameB = b->name;
        if (entryA->controllable || entryB->controllable) {
            listener_->birdCollision(nameA, nameB, force, damageB);
        } else {
            listener_->blockCollision(nameA, nameB, force, damageA > 0 || damageB > 0);
        }
    }
}

// One walk after the step copies the bodies into the level table and notes their motion; the
// answers then hold until the next change.
void Box2dWorld::syncAndNoteMotion() {
    bool moving = false, stirring = false;
    // Both maps are in name order: one walk over the two, no lookups.
    std::span<WorldMap::value_type* const> entries;
    if (state_) {
        entries = state_->world.ordered();
    }
    auto object = entries.begin();
    const auto end = entries.end();
    for (Body* body : ordered()) {
        noteMotion(*body, moving, stirring);
        int order = -1;
        // Bodies and entries mostly pair up in step: the entry met last time needs no comparing.
        if (object != end && &(*object)->first == body->entryKey &&
            (*object)->first.size() == body->name.size()) {
            order = 0;
        }
        while (order != 0 && object != end &&
               (order = NameOrder::compare((*object)->first, body->name)) < 0) {
            ++object;
        }
        if (object == end || order != 0) {
            continue;
        }
        const bool sameEntry = body->entryKey == &(*object)->first;
        body->entryKey = &(*object)->first;
        // Names are unique and in order: this entry can be no later body's.
        WorldObject& o = (*object++)->second;
        const b2Body* b = body->body;
        const bool asleep = !b->IsAwake();
        if (asleep && body->asleepAtCopy && !body->touched && sameEntry) {
            continue;
        }
        body->touched = false;
        body->asleepAtCopy = asleep;
        o.x = b->GetPosition().x;
        o.y = b->GetPosition().y;
        o.angle = wrapAngle(b->GetAngle());
        o.xVel = b->GetLinearVelocity().x;
        o.yVel = b->GetLinearVelocity().y;
        o.angularVel = b->GetAngularVelocity();
        o.mass = b->GetMass();
        o.sleeping = body->stopped || asleep;
    }
    movingNow_ = moving;
    strict_ = strict_ && stirring;
}

void Box2dWorld::step(double frameTime) {
    movingNow_.reset();
    if (!running_ || stepping_) {
        return;
    }
    if (!std::isfinite(frameTime) || frameTime < 0) {
        log("frame time " + text(frameTime) + " refused");
        return;
    }
    stepping_ = true;
    accumulator_ += frameTime;
    int steps = 0;
    while (accumulator_ + 1e-9 >= kStepTime && steps < kMaxStepsPerFrame) {
        accumulator_ -= kStepTime;
        ++steps;
    }
    if (accumulator_ >= kStepTime || accumulator_ < 0) {
        accumulator_ = 0;
    }
    for (int i = 0; i < steps; ++i) {
        simulate(kStepTime);
    }
    if (steps > 0 && forcesPending_) {
        for (Body* body : ordered()) {
            body->forces.clear();
        }
        forcesPending_ = false;
    }
    clock_ += steps * kStepTime;
    reportContacts();
    syncAndNoteMotion();
    if (listener_) {
        listener_->removeBlocks();
    }
    stepping_ = false;
}

bool Box2dWorld::hasBody(std::string_view name) const {
    return find(name) != nullptr;
}

bool Box2dWorld::hasJoint(std::string_view name) const {
    return joints_.find(name) != joints_.end();
}

// Box2D's own counts, less the anchor and the rolling joints, so a leak would show.
std::size_t Box2dWorld::bodyCount() const {
    return static_cast<std::size_t>(world_->GetBodyCount() - 1);
}

std::size_t Box2dWorld::jointCount() const {
    std::size_t rolling = 0;
    for (Body* body : ordered()) {
        rolling += body->rolling != nullptr;
    }
    return static_cast<std::size_t>(world_->GetJointCount()) - rolling;
}

int Box2dWorld::fixtureCount(std::string_view name) const {
    const Body* body = find(name);
    int count = 0;
    for (const b2Fixture* f = body ? body->body->GetFixtureList() : nullptr; f; f = f->GetNext()) {
        ++count;
    }
    return count;
}

bool Box2dWorld::isStopped(std::string_view name) const {
    const Body* body = find(name);
    return body && body->stopped;
}

} // namespace nf
