// WorldEntry: one object as a level file lists it, before it is built into a body.
#pragma once

#include <optional>
#include <string>

namespace nf {

struct WorldEntry {
    std::string name;
    std::string definition;
    // Physics units and radians.
    double x = 0;
    double y = 0;
    double angle = 0;
    // Launch order of a bird; absent for everything else.
    std::optional<int> startNumber;
};

} // namespace nf
