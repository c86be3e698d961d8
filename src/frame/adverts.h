// Advert hooks of the frame loop. Adverts run only on the "android" model and their scheduling
// is not built yet: on every model these do nothing.
#pragma once

namespace nf {

struct Game;

// After a level start: the ready video advert, else the banner.
void levelStartAdvertHook(Game& game);
// Every frame, after the clocks.
void advertClockHook(Game& game);

} // namespace nf
