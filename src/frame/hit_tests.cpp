// Hit tests through the text store, the font renderer, the sprite renderer and the live level.
#include "frame/hit_tests.h"

#include <utility>

namespace nf {

// Tests whether a point falls on a text or a sprite, and collects the level objects inside a
// rectangle. The first two turn an anchored position into a top-left corner and leave the
// comparison to checkBounds. Sizes are asked of the services on each call, and nothing is kept
// between calls.
bool checkTextBounds(const TextStore& texts, const FontRenderer& fonts, std::string_view group,
                     std::string_view key, std::optional<std::string_view> hAnchor,
                     std::optional<std::string_view> vAnchor, double x, double y, double px, double py) {
    std::string text = texts.text(group, key);
    double width = fonts.textWidth(text);
    double height = fonts.leading();
    // A missing anchor counts as centred, and an unlisted value leaves x as the left edge. For a
    // text 100 wide at x 200, the left edge becomes 150 when centred and 100 for RIGHT.
    if (!hAnchor || *hAnchor == "HCENTER") {
        x -= width / 2;
    } else if (*hAnchor == "RIGHT") {
        x -= width;
    }
    if (!vAnchor || *vAnchor == "VCENTER") {
        y -= height / 2;
    } else if (*vAnchor == "BOTTOM") {
        y -= height;
    }
    return checkBounds(x, y, width, height, px, py);
}

bool checkSpriteBounds(const SpriteRenderer& sprites, std::string_view sheet, std::string_view key, double x,
                       double y, double px, double py) {
    SpriteSize size = sprites.spriteSize(sheet, key);
    return checkBounds(x - size.pivotX, y - size.pivotY, size.width, size.height, px, py);
}

std::vector<std::string> getObjectsInsideRect(const ViewTransform& view, const WorldState& level, double x1,
                                              double y1, double x2, double y2) {
    if (x2 < x1) {
        std::swap(x1, x2);
    }
    if (y2 < y1) {
        std::swap(y1, y2);
    }
    std::vector<std::string> inside;
    for (const auto& [name, object] : level.world) {
        if (object.name == "ground") {
            continue;
        }
        Vec2 w = physicsToWorldTransform(view, object.x, object.y);
        // The lower edges are exclusive and the upper ones inclusive, so a rectangle without width
        // or height finds nothing.
        if (x1 < w.x && w.x <= x2 && y1 < w.y && w.y <= y2) {
            inside.push_back(name);
        }
    }
    return inside;
}

} // namespace nf
