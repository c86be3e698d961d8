// The menu and progress set-up run once after the splashes: settings completed and saved, the
// title page requested, the sliding panels and the SkyWarden bait made.
#pragma once

namespace nf {

struct Game;

void initializeMenu(Game& game);

} // namespace nf
