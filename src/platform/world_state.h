// The live level table: every body of the running level by name, its joints, naming counters,
// theme and camera tables. The platform owns it; the game changes it in place and reaches
// bodies by name, never by a pointer kept across frames.
#pragma once

#include "base/data_value.h"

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
    // Faces of the damage band the body is in; a split bird's parts take the bird's own sprite when
    // it has no damage face.
    std::optional<std::string> damageSprite;
    std::string blinkSprite;
    std::string smileSprite;

    // The shot and its contacts.
    bool shot = false;
    bool hasCollided = false;
    bool collision = false;
    // Cleared when the bird's trail stops.
    bool recordTrajectory = true;
    // Resting time left of a shot bird; absent until the resting rule first counts it.
    std::optional<double> isReadyForRemoveTimer;
    // The spin the flight rules give a bird (radians per second), and its angle a frame ago.
    double angularVelocity = 0;
    std::optional<double> prevAngle;
    bool frozen = false;

    // Specialties: the bird a part of a split came from, a lit fuse, the boomerang's turn.
    std::optional<std::string> parentName;
    std::optional<double> bombTimer;
    bool boomerangActive = false;
    double boomerangXForce = 0;
    double boomerangYForce = 0;
    double boomerangMinXVel = 0;
    double boomerangMaxXVel = 0;

    // The SkyWarden strike: the bait, and the strike body's dive (physics units).
    bool isWardenBait = false;
    bool isSkyWarden = false;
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
    double width = 0, height = 0, radius = 0;
    // The shape ("box", "polygon" or "circle") and the physical values it was made with.
    std::string type;
    double density = 0;
    double friction = kDefaultFriction;
    double restitution = 0;
    std::string sprite;
    std::string material;
    std::string texture;
    double strength = 0;
    double defence = 0;
    bool controllable = false;
    bool levelGoal = false;
    int zOrder = 0;
    std::optional<int> startNumber;
    // The sprite's pivot, when its definition's sprite has one.
    std::optional<double> spritePivotX;
    std::optional<double> spritePivotY;
    // A bird's damage factors (a set name of the catalogue or a set of its own; nil for none) and
    // whether it only deals damage, as the physics world's contact damage reads them.
    DataValue damageFactors;
    bool useLegacyCollisionPath = false;
    BodyState state;
};

struct JointEntry {
    std::string name;
    std::string end1;
    std::string end2;
    int type = 1;
    int coordType = 0;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

// Byte order of names, the same order as std::string's, compared eight bytes at a time: the world
// is looked up by name many times a frame.
struct NameOrder {
    using is_transparent = void;
    static int compare(std::string_view a, std::string_view b) {
        const std::size_t n = std::min(a.size(), b.size());
        auto order = [](const char* x, const char* y) {
            std::uint64_t u, v;
            std::memcpy(&u, x, 8);
            std::memcpy(&v, y, 8);
            if constexpr (std::endian::native == std::endian::little) {
                u = __builtin_bswap64(u);
                v = __builtin_bswap64(v);
            }
            return u < v ? -1 : u > v ? 1 : 0;
        };
        if (n >= 8) {
            std::size_t i = 0;
            for (; i + 8 <= n; i += 8) {
                if (const int o = order(a.data() + i, b.data() + i)) {
                    return o;
                }
            }
            // The last eight bytes overlap bytes already found equal.
            if (i < n) {
                if (const int o = order(a.data() + n - 8, b.data() + n - 8)) {
                    return o;
                }
            }
        } else {
            for (std::size_t i = 0; i < n; ++i) {
                if (a[i] != b[i]) {
                    return static_cast<unsigned char>(a[i]) < static_cast<unsigned char>(b[i]) ? -1 : 1;
                }
            }
        }
        return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
    }
    bool operator()(std::string_view a, std::string_view b) const { return compare(a, b) < 0; }
};

// A quick hash of a name: its length and its first and last eight bytes, mixed.
struct NameHash {
    std::size_t operator()(std::string_view name) const {
        const std::size_t n = name.size();
        std::uint64_t first = 0, last = 0;
        if (n >= 8) {
            std::memcpy(&first, name.data(), 8);
            std::memcpy(&last, name.data() + n - 8, 8);
        } else {
            std::memcpy(&first, name.data(), n);
        }
        std::uint64_t h = (first * 0x9E3779B97F4A7C15ull) ^ (last + n) * 0xC2B2AE3D27D4EB4Full;
        h ^= h >> 29;
        h *= 0x165667B19E3779F9ull;
        return static_cast<std::size_t>(h ^ (h >> 32));
    }
};

// Values by name in one flat table, for lookups made many times a frame: no bucket lists to
// chase and no division. The names are views of strings the owner keeps alive and in place
// while their value is here.
template <class Value> class NameIndex {
public:
    const Value* find(std::string_view name) const {
        if (slots_.empty()) {
            return nullptr;
        }
        const std::size_t hash = NameHash()(name);
        for (std::size_t i = hash & mask();; i = (i + 1) & mask()) {
            const Slot& slot = slots_[i];
            if (!slot.used) {
                return nullptr;
            }
            if (slot.hash == hash && slot.name == name) {
                return &slot.value;
            }
        }
    }
    Value* find(std::string_view name) { return const_cast<Value*>(std::as_const(*this).find(name)); }
    std::size_t size() const { return size_; }

    // A name already here takes the new value.
    void set(std::string_view name, Value value) {
        if ((size_ + 1) * 2 > slots_.size()) {
            grow();
        }
        const std::size_t hash = NameHash()(name);
        std::size_t i = hash & mask();
        while (slots_[i].used && !(slots_[i].hash == hash && slots_[i].name == name)) {
            i = (i + 1) & mask();
        }
        size_ += slots_[i].used ? 0 : 1;
        slots_[i] = Slot{name, hash, std::move(value), true};
    }
    bool erase(std::string_view name) {
        if (slots_.empty()) {
            return false;
        }
        const std::size_t hash = NameHash()(name);
        std::size_t i = hash & mask();
        for (;; i = (i + 1) & mask()) {
            if (!slots_[i].used) {
                return false;
            }
            if (slots_[i].hash == hash && slots_[i].name == name) {
                break;
            }
        }
        // Later names of the same run move up into the hole, so no lookup meets a gap before
        // its name.
        for (std::size_t j = (i + 1) & mask(); slots_[j].used; j = (j + 1) & mask()) {
            const std::size_t home = slots_[j].hash & mask();
            if (((j - home) & mask()) >= ((j - i) & mask())) {
                slots_[i] = std::move(slots_[j]);
                i = j;
            }
        }
        slots_[i] = Slot{};
        --size_;
        return true;
    }
    void clear() {
        slots_.clear();
        size_ = 0;
    }
    void reserve(std::size_t count) {
        while (count * 2 > slots_.size()) {
            grow();
        }
    }

private:
    struct Slot {
        std::string_view name;
        std::size_t hash = 0;
        Value value{};
        bool used = false;
    };
    std::size_t mask() const { return slots_.size() - 1; }
    void grow() {
        std::vector<Slot> old = std::exchange(slots_, std::vector<Slot>(std::max<std::size_t>(16, slots_.size() * 2)));
        size_ = 0;
        for (Slot& slot : old) {
            if (slot.used) {
                set(slot.name, std::move(slot.value));
            }
        }
    }

    std::vector<Slot> slots_;
    std::size_t size_ = 0;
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
    // Keyed by views of the entries' own names, which stay put while their entry lives.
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
