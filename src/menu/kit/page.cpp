// Item lookup shared by every page.
#include "menu/kit/page.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace nf {

std::optional<ItemLookup> getItemByName(std::vector<MenuItem>& items, std::string_view name) {
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (items[i].name == name) {
            return ItemLookup{&items[i], i, std::nullopt};
        }
    }
    for (std::size_t i = 0; i < items.size(); ++i) {
        auto& children = items[i].children;
        for (std::size_t c = 0; c < children.size(); ++c) {
            if (children[c].name == name) {
                return ItemLookup{&children[c], i, c};
            }
        }
    }
    return std::nullopt;
}

MenuItem& itemNamed(MenuPage& page, std::string_view name) {
    if (auto found = getItemByName(page.items, name)) {
        return *found->item;
    }
    // A page record without an item its own code names is a fault in the records themselves.
    std::fprintf(stderr, "nightfling: page %s has no item %s\n", page.name.c_str(),
                 std::string(name).c_str());
    std::abort();
}

} // namespace nf
