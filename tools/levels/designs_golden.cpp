// The golden-egg levels.
#include "designs.h"

#include "structures.h"

namespace nf::levels {

std::vector<Design> goldenEggDesigns() { return {}; }

} // namespace nf::levels
