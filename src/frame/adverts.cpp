// Advert hooks; inert until advert scheduling exists.
#include "frame/adverts.h"

namespace nf {

void levelStartAdvertHook(Game&) {}

void advertClockHook(Game&) {}

} // namespace nf
