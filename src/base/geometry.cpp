// Coordinate transforms, vector helpers and the pure hit tests.
#include "base/geometry.h"

#include <algorithm>
#include <cmath>

namespace nf {

Vec2 physicsToWorldTransform(const ViewTransform& view, double x, double y) {
    return {x * view.physicsToWorld, y * view.physicsToWorld};
}

// Uses its own factor, not a division by physicsToWorld, so the two undo each other only while
// physicsScale is 1 / physicsToWorld, as the defaults 1/20 and 20 are.
Vec2 worldToPhysicsTransform(const ViewTransform& view, double x, double y) {
    return {x * view.physicsScale, y * view.physicsScale};
}

// With left 100 and worldScale 2, world x 150 lands on pixel 100.
Vec2 worldToScreenTransform(const ViewTransform& view, double x, double y) {
    return {(x - view.screen.left) * view.worldScale, (y - view.screen.top) * view.worldScale};
}

// Undoes the steps in reverse order: pixel 100 / 2 + 100 is 150 again. worldScale must not be 0.
Vec2 screenToWorldTransform(const ViewTransform& view, double x, double y) {
    return {x / view.worldScale + view.screen.left, y / view.worldScale + view.screen.top};
}

Vec2 physicsToScreenTransform(const ViewTransform& view, double x, double y) {
    Vec2 w = physicsToWorldTransform(view, x, y);
    return worldToScreenTransform(view, w.x, w.y);
}

Vec2 screenToPhysicsTransform(const ViewTransform& view, double x, double y) {
    Vec2 w = screenToWorldTransform(view, x, y);
    return worldToPhysicsTransform(view, w.x, w.y);
}

double distance(double x1, double y1, double x2, double y2) {
    return std::hypot(x2 - x1, y2 - y1);
}

double vLength(double x, double y) {
    return std::hypot(x, y);
}

Vec2 vNormalize(double x, double y) {
    double length = vLength(x, y);
    // Dividing by a zero, infinite or NaN length would spread NaN or lose the direction, so these
    // give (0, 0) too.
    if (length == 0 || !std::isfinite(length)) {
        return {0, 0};
    }
    return {x / length, y / length};
}

// The damping term works against the pull: k 10, extension 2, c 1 and speed 3 give 20 - 3 = 17.
double dampedSpring(double k, double c, double extension, double speed) {
    return k * extension - c * speed;
}

namespace {

// Turns the offset from the centre back by `angle` (radians), so the shape can be tested as if
// unturned. At a quarter turn, the offset (0, 1) becomes (1, 0).
Vec2 toLocal(double cx, double cy, double angle, double px, double py) {
    double dx = px - cx;
    double dy = py - cy;
    double c = std::cos(angle);
    double s = std::sin(angle);
    return {dx * c + dy * s, -dx * s + dy * c};
}

// Leaving out the high end means a point on the edge shared by two adjoining boxes hits only one.
// NaN fails both comparisons.
bool halfOpen(double low, double value, double high) {
    return low <= value && value < high;
}

} // namespace

bool checkObjectBounds(double cx, double cy, double width, double height, double angle, double px,
                       double py) {
    Vec2 local = toLocal(cx, cy, angle, px, py);
    return halfOpen(-width / 2, local.x, width / 2) && halfOpen(-height / 2, local.y, height / 2);
}

bool checkPolygonObjectBounds(double cx, double cy, double width, double height, double angle,
                              const std::vector<Vertex>& unitVertices, double px, double py) {
    Vec2 local = toLocal(cx, cy, angle, px, py);
    std::vector<Vertex> scaled;
    scaled.reserve(unitVertices.size());
    for (const Vertex& v : unitVertices) {
        // Corners are fractions of the box, moved so its centre is the origin, to match `local`:
        // 0.25 of width 40 gives 10 - 20 = -10.
        scaled.push_back({v.x * width - width / 2, v.y * height - height / 2});
    }
    return testPointInPolygon(local.x, local.y, scaled);
}

bool testPointInPolygon(double px, double py, const std::vector<Vertex>& vertices) {
    const std::size_t n = vertices.size();
    if (n == 0) {
        return false;
    }
    bool inside = false;
    // Counts edges crossed by a ray towards +x; an odd count means inside. j trails i and starts
    // at the last corner, which closes the outline.
    for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
        const Vertex& a = vertices[i];
        const Vertex& b = vertices[j];
        // A level edge is no crossing, and skipping it keeps the division below from having a zero
        // divisor.
        if (a.y == b.y) {
            continue;
        }
        // The lower end is excluded and the upper included, so a corner at y 5 joining edges 0..5
        // and 5..9 is counted once.
        if (!(std::min(a.y, b.y) < py && py <= std::max(a.y, b.y))) {
            continue;
        }
        if (!(px <= std::max(a.x, b.x))) {
            continue;
        }
        // On the edge (0,0) to (10,10) at py 4 the crossing is at x 4: px 3 flips the result, px 4
        // does not.
        if (a.x == b.x || px < (py - b.y) * (a.x - b.x) / (a.y - b.y) + b.x) {
            inside = !inside;
        }
    }
    return inside;
}

bool checkBounds(double x, double y, double width, double height, double px, double py,
                 std::optional<std::string_view> hAnchor, std::optional<std::string_view> vAnchor) {
    // One anchor alone is ignored. With both, x and y become the left and top edges: RIGHT with x
    // 100 and width 40 covers 60 up to 100. Other words leave the coordinate unchanged.
    if (hAnchor && vAnchor) {
        if (*hAnchor == "HCENTER") {
            x -= width / 2;
        } else if (*hAnchor == "RIGHT") {
            x -= width;
        }
        if (*vAnchor == "VCENTER") {
            y -= height / 2;
        } else if (*vAnchor == "BOTTOM") {
            y -= height;
        }
    }
    return halfOpen(x, px, x + width) && halfOpen(y, py, y + height);
}

} // namespace nf
