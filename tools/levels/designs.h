// The shipped levels as designs: each a function that builds one level on the workbench. The
// generator (make_levels) runs them and writes the level files; LevelP5_515, the first level, is
// kept as it was drawn by hand.
#pragma once

#include "level_builder.h"

#include <functional>
#include <string>
#include <vector>

namespace nf::levels {

struct Design {
    std::string name;
    std::string folder;
    std::string theme;
    // Birds a skilled player needs, for the score estimate the generator prints.
    int expertBirds = 1;
    std::function<void(LevelBuilder&)> build;
};

std::vector<Design> worldOneDesigns();
std::vector<Design> worldTwoDesigns();
std::vector<Design> worldThreeDesigns();
std::vector<Design> goldenEggDesigns();

} // namespace nf::levels
