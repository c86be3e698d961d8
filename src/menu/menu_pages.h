// The creation of every menu page, once per run after the splashes.
#pragma once

namespace nf {

struct Game;

// Creates every menu page once, after the splashes; later calls do nothing.
void createMenuPages(Game& game);
// The same, for the entry points that may run before the menus were set up.
void ensureMenuPages(Game& game);

} // namespace nf
