// The hit test of a page's items: which item a press or a release on the page chooses.
#pragma once

#include <cstddef>
#include <optional>

namespace nf {

struct Game;
struct MenuPage;

// Of the visible, selectable items that take this frame's press (or release, for an item that
// acts on release) and are hit at the pointer, the one nearest to it; scanned backwards, so of
// two at one distance the later one. Absent when none is hit.
std::optional<std::size_t> chooseItem(Game& game, MenuPage& page);

} // namespace nf
