// The live level table: every body of the running level by name, its joints, naming counters,
// theme and camera tables. The platform owns it; the game changes it in place and reaches
// bodies by name, never by a pointer kept across frames.
#pragma once

#include "base/data_value.h"
#include "base/names.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <map>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace nf {

struct BodyDef;

// Shapes made without a friction of their own slide with this one.
inline constexpr double kDefaultFriction = 0.5;

// What the game keeps per body while its level runs: the damage faces, the shot and its contacts,
// the specialties, the SkyWarden strike and the idle animations. Absent (std::optional) where the
// game reads an absent value otherwise than false or 0.
struct BodyState {
    // First, side by side, what the rules walking every body each frame look at: the walks then
    // share a cache line or two per body.
    // The shot and its contacts.
    bool shot = false;
    bool hasCollided = false;
    bool collision = false;
    bool frozen = false;
    // The SkyWarden strike's bait and strike body.
    bool isWardenBait = false;
    bool isSkyWarden = false;
    // Resting time left of a shot bird; absent until the resting rule first counts it.
    std::optional<double> isReadyForRemoveTimer;
    // A lit fuse.
    std::optional<double> bombTimer;
    // Cleared when the bird's trail stops.
    bool recordTrajectory = true;

    // Faces of the damage band the body is in; a split bird's parts take the bird's own sprite when
    // it has no damage face.
    std::optional<std::string> damageSprite;
    std::string blinkSprite;
    std::string smileSprite;

    // The spin the flight rules give a bird (radians per second), and its angle a frame ago.
    double angularVelocity = 0;
    std::optional<double> prevAngle;

    // Specialties: the bird a part of a split came from, the boomerang's turn.
    std::optional<std::string> parentName;
    bool boomerangActive = false;
    double boomerangXForce = 0;
    double boomerangYForce = 0;
    double boomerangMinXVel = 0;
    double boomerangMaxXVel = 0;

    // The SkyWarden strike body's dive (physics units).
    std::optional<double> targetX;
    std::optional<double> targetY;
    double initVelX = 0;
    double initVelY = 0;
    double particleTimer = 0;
    std::optional<double> particleTimerLimit;
    bool lowerThanGround = false;
    bool hitGround = false;

    // Idle animations: pigs blink and grunt, waiting birds show expressions and hop.
    double animTimer = 0;
    bool animOn = false;
    double blinkTimer = 0;
    bool blinkOn = false;
    double oinkTimer = 0;
    double jumpTimer = 0;
    bool jumpOn = false;
    double jumpHeight = 0;
    double jumpSpeed = 0;
    double jumpAngle = 0;
    bool jumpRebound = false;
    int jumpRoll = 0;
    // Where the hop began; absent before the first hop, when the bird's own y stands for it.
    std::optional<double> oldY;
    double oldAngle = 0;
};

struct WorldObject {
    std::string name;
    std::string definition;
    // Kept current by the physics world after every step (physics units, radians).
    double x = 0, y = 0, angle = 0;
    double xVel = 0, yVel = 0, angularVel = 0;
    double mass = 0;
    bool sleeping = false;
    // Read by the walks over every body each frame, so kept beside the state's own flags.
    bool controllable = false;
    bool levelGoal = false;
    double strength = 0;
    BodyState state;
    double width = 0, height = 0, radius = 0;
    // The shape ("box", "polygon" or "circle") and the physical values it was made with.
    std::string type;
    double density = 0;
    double friction = kDefaultFriction;
    double restitution = 0;
    std::string sprite;
    std::string material;
    std::string texture;
    double defence = 0;
    int zOrder = 0;
    std::optional<int> startNumber;
    // The sprite's pivot, when its definition's sprite has one.
    std::optional<double> spritePivotX;
    std::optional<double> spritePivotY;
    // A bird's damage factors (a set name of the catalogue or a set of its own; nil for none) and
    // whether it only deals damage, as the physics world's contact damage reads them.
    DataValue damageFactors;
    bool useLegacyCollisionPath = false;
};

struct JointEntry {
    std::string name;
    std::string end1;
    std::string end2;
    int type = 1;
    int coordType = 0;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

// The level's bodies by name, walked in name order, with a hashed index for the many lookups by
// name each frame. Offers the parts of std::map the game uses.
class WorldMap {
public:
    using Entries = std::map<std::string, WorldObject, NameOrder>;
    using iterator = Entries::iterator;
    using const_iterator = Entries::const_iterator;
    using value_type = Entries::value_type;

    WorldMap() = default;
    WorldMap(std::initializer_list<value_type> entries) : entries_(entries) { reindex(); }
    WorldMap(const WorldMap& other) : entries_(other.entries_) { reindex(); }
    WorldMap(WorldMap&& other) noexcept : entries_(std::move(other.entries_)) {
        reindex();
        other.clear();
    }
    WorldMap& operator=(const WorldMap& other) {
        if (this != &other) {
            entries_ = other.entries_;
            reindex();
        }
        return *this;
    }
    WorldMap& operator=(WorldMap&& other) noexcept {
        if (this != &other) {
            entries_ = std::move(other.entries_);
            reindex();
            other.clear();
        }
        return *this;
    }

    iterator begin() { return entries_.begin(); }
    iterator end() { return entries_.end(); }
    const_iterator begin() const { return entries_.begin(); }
    const_iterator end() const { return entries_.end(); }
    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }

    iterator find(std::string_view name) {
        const iterator* it = index_.find(name);
        return it ? *it : entries_.end();
    }
    const_iterator find(std::string_view name) const {
        const iterator* it = index_.find(name);
        return it ? const_iterator(*it) : entries_.end();
    }
    std::size_t count(std::string_view name) const { return index_.find(name) ? 1 : 0; }
    bool contains(std::string_view name) const { return index_.find(name) != nullptr; }
    WorldObject& at(std::string_view name) {
        const iterator* it = index_.find(name);
        if (!it) {
            throw std::out_of_range("no world entry " + std::string(name));
        }
        return (*it)->second;
    }
    const WorldObject& at(std::string_view name) const { return const_cast<WorldMap&>(*this).at(name); }
    WorldObject& operator[](const std::string& name) { return try_emplace(name).first->second; }
    iterator upper_bound(std::string_view name) { return entries_.upper_bound(name); }
    const_iterator upper_bound(std::string_view name) const { return entries_.upper_bound(name); }

    // The entries in name order as a plain list, for walks during which no entry comes or goes:
    // cheaper than the tree's own walk. Made again after any entry came or went.
    std::span<value_type* const> ordered() {
        order();
        return ordered_;
    }
    std::span<const value_type* const> ordered() const {
        order();
        return {ordered_.data(), ordered_.size()};
    }

    template <class... Args> std::pair<iterator, bool> try_emplace(const std::string& name, Args&&... args) {
        if (const iterator* it = index_.find(name)) {
            return {*it, false};
        }
        const auto made = entries_.try_emplace(name, std::forward<Args>(args)...);
        index_.set(made.first->first, made.first);
        orderStale_ = true;
        return made;
    }
    std::pair<iterator, bool> insert_or_assign(const std::string& name, WorldObject object) {
        auto made = try_emplace(name);
        made.first->second = std::move(object);
        return made;
    }
    iterator erase(iterator at) {
        index_.erase(std::string_view(at->first));
        orderStale_ = true;
        return entries_.erase(at);
    }
    iterator erase(const_iterator at) { return erase(entries_.erase(at, at)); }
    std::size_t erase(std::string_view name) {
        const iterator* it = index_.find(name);
        if (!it) {
            return 0;
        }
        const iterator entry = *it;
        index_.erase(name);
        entries_.erase(entry);
        orderStale_ = true;
        return 1;
    }
    void clear() {
        index_.clear();
        entries_.clear();
        orderStale_ = true;
    }

private:
    void order() const {
        if (orderStale_) {
            ordered_.clear();
            ordered_.reserve(entries_.size());
            for (auto& entry : const_cast<Entries&>(entries_)) {
                ordered_.push_back(&entry);
            }
            orderStale_ = false;
        }
    }
    void reindex() {
        orderStale_ = true;
        index_.clear();
        index_.reserve(entries_.size());
        for (auto it = entries_.begin(); it != entries_.end(); ++it) {
            index_.set(it->first, it);
        }
    }

    Entries entries_;
    // The entries by name, for the lookups.
    NameIndex<iterator> index_;
    mutable std::vector<value_type*> ordered_;
    mutable bool orderStale_ = true;
};

struct WorldState {
    WorldMap world;
    std::map<std::string, JointEntry> joints;
    std::map<std::string, double> counts;
    double physicsToWorld = 20;
    std::string theme;
    DataValue birdCameraData = DataValue::table();
    DataValue castleCameraData = DataValue::table();
    bool doNotWaitForMovingObjects = false;
};

// Enters a body the physics world has just created from `body` ("box", "polygon" or "circle") in
// the live table: what the world knows of it (name, place at rest, size, sprite, draw order, make,
// mass). The one writer of these fields at creation, for the real world and every stand-in; the
// game adds only its own fields afterwards. An entry of the same name keeps the game's fields.
WorldObject& enterBody(WorldState& state, const BodyDef& body, std::string_view shape, double mass,
                       bool sleeping = false);

} // namespace nf
