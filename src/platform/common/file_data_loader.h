// Data loader on files: reads the catalogues under "<dataRoot>/scripts" into GameData. Each
// file contributes only its expected names; a missing or broken file is one problem line and
// leaves its values at their defaults.
#pragma once

#include "platform/data_loader.h"

#include <functional>
#include <string>
#include <string_view>

namespace nf {

class FileDataLoader : public DataLoader {
public:
    using Log = std::function<void(std::string_view)>;

    FileDataLoader(std::string dataRoot, Log log);

    GameData load() override;

private:
    std::string dataRoot_;
    Log log_;
};

} // namespace nf
