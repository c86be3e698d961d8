// Text store: localised strings by group and key; a text that is no key comes back unchanged.
#pragma once

#include <string>
#include <string_view>

namespace nf {

class TextStore {
public:
    virtual ~TextStore() = default;
    virtual bool loadGroups(const std::string& path) = 0;
    virtual std::string text(std::string_view group, std::string_view key) const = 0;
};

} // namespace nf
