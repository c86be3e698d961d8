// A quick picture of a level as built, for the designer: every body as a flat shape coloured by
// its material, the joints as lines, the ground and the reach of the two camera views.
#pragma once

#include "level_builder.h"

#include <string>

namespace nf::levels {

// Writes a PNG; false when the file cannot be written.
bool sketchLevel(const LevelBuilder& level, const std::string& pngPath);

} // namespace nf::levels
