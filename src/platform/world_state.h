// The live level table: every body of the running level by name, its joints, naming counters,
// theme and camera tables. The platform owns it; the game changes it in place and reaches
// bodies by name, never by a pointer kept across frames.
#pragma once

#include "base/data_value.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nf {

struct BodyDef;

struct WorldObject {
    std::string name;
    std::string definition;
    // Kept current by the physics world after every step (physics units, radians).
    double x = 0, y = 0, angle = 0;
    double xVel = 0, yVel = 0, angularVel = 0;
    double mass = 0;
    bool sleeping = false;
    double width = 0, height = 0, radius = 0;
    std::string sprite;
    std::string material;
    std::string texture;
    double strength = 0;
    double defence = 0;
    bool controllable = false;
    bool levelGoal = false;
    int zOrder = 0;
    std::optional<int> startNumber;
    // Everything else the game keeps per body (copied definition fields, per-level state).
    DataValue fields = DataValue::table();
};

struct JointEntry {
    std::string name;
    std::string end1;
    std::string end2;
    int type = 1;
    int coordType = 0;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

struct WorldState {
    std::map<std::string, WorldObject> world;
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
