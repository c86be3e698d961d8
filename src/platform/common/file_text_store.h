// FileTextStore: the text group set read from a data file ("TEXTS_BASIC = { KEY = "text" }"),
// looked up by group and key. A text that is no key comes back unchanged, so a store that could
// not read its file still answers every lookup.
#pragma once

#include "base/names.h"
#include "platform/text_store.h"

#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace nf {

class FileTextStore : public TextStore {
public:
    using Log = std::function<void(std::string_view)>;

    explicit FileTextStore(Log log = {});

    // Adds every top-level table of the file as a group (a group loaded before under the same
    // name is replaced). A missing or broken file is logged once and leaves the store as it was.
    bool loadGroups(const std::string& path) override;
    std::string text(std::string_view group, std::string_view key) const override;

    bool hasGroup(std::string_view group) const { return groups_.find(group) != groups_.end(); }

private:
    using Group = std::map<std::string, std::string, NameOrder>;

    Log log_;
    std::map<std::string, Group, NameOrder> groups_;
};

} // namespace nf
