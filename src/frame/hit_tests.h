// The hit tests that measure through a service (a text in the current font, a sprite's size) or
// search the live level table; the pure ones are in base/geometry.h.
#pragma once

#include "base/geometry.h"
#include "platform/font_renderer.h"
#include "platform/sprite_renderer.h"
#include "platform/text_store.h"
#include "platform/world_state.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nf {

// Measured in the current font, so the caller makes the item's font current first.
bool checkTextBounds(const TextStore& texts, const FontRenderer& fonts, std::string_view group,
                     std::string_view key, std::optional<std::string_view> hAnchor,
                     std::optional<std::string_view> vAnchor, double x, double y, double px, double py);
bool checkSpriteBounds(const SpriteRenderer& sprites, std::string_view sheet, std::string_view key, double x,
                       double y, double px, double py);
// Names of the live level's objects whose centres lie in the rectangle (world units); never "ground".
std::vector<std::string> getObjectsInsideRect(const ViewTransform& view, const WorldState& level, double x1,
                                              double y1, double x2, double y2);

} // namespace nf
