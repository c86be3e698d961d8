// Coordinate transforms between physics units, world units and screen pixels, vector helpers,
// the band's spring law and the pure hit tests (boxes, turned boxes, polygons). Nothing here
// keeps state or reaches a service.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nf {

// A polygon corner, in whatever frame the caller keeps its shape.
struct Vertex {
    double x = 0;
    double y = 0;
};

struct Vec2 {
    double x = 0;
    double y = 0;
    bool operator==(const Vec2&) const = default;
};

// The level view: its centre and edges in world units.
struct ScreenRect {
    double x = 0, y = 0;
    double left = 0, top = 0, right = 0, bottom = 0;
};

// What the transforms read: set once (physicsToWorld, physicsScale) or by the camera.
struct ViewTransform {
    double physicsToWorld = 20;
    double physicsScale = 1.0 / 20;
    ScreenRect screen;
    double worldScale = 1;
};

Vec2 physicsToWorldTransform(const ViewTransform& view, double x, double y);
Vec2 worldToPhysicsTransform(const ViewTransform& view, double x, double y);
Vec2 worldToScreenTransform(const ViewTransform& view, double x, double y);
Vec2 screenToWorldTransform(const ViewTransform& view, double x, double y);
Vec2 physicsToScreenTransform(const ViewTransform& view, double x, double y);
Vec2 screenToPhysicsTransform(const ViewTransform& view, double x, double y);

double distance(double x1, double y1, double x2, double y2);
double vLength(double x, double y);
// The zero vector stays (0, 0): callers pass offsets and velocities that can vanish.
Vec2 vNormalize(double x, double y);
double dampedSpring(double k, double c, double extension, double speed);

bool checkObjectBounds(double cx, double cy, double width, double height, double angle, double px, double py);
bool checkPolygonObjectBounds(double cx, double cy, double width, double height, double angle,
                              const std::vector<Vertex>& unitVertices, double px, double py);
bool testPointInPolygon(double px, double py, const std::vector<Vertex>& vertices);
bool checkBounds(double x, double y, double width, double height, double px, double py,
                 std::optional<std::string_view> hAnchor = std::nullopt,
                 std::optional<std::string_view> vAnchor = std::nullopt);

} // namespace nf
