// Item lookup shared by every page.
#include "menu/menu_state.h"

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

} // namespace nf
