// A fixed list of table keys, and which of them a key is: read often from small tables, so a key
// is compared only with the names as long as it.
#pragma once

#include "base/names.h"

#include <array>
#include <cstddef>
#include <string_view>

namespace nf {

template <std::size_t N> class FieldNames {
public:
    static constexpr std::size_t kLongest = 31;

    constexpr explicit FieldNames(const std::string_view (&names)[N]) {
        for (std::size_t i = 0; i < N; ++i) {
            names_[i] = names[i];
        }
        std::size_t next = 0;
        for (std::size_t length = 0; length <= kLongest; ++length) {
            start_[length] = next;
            for (std::size_t i = 0; i < N; ++i) {
                if (names[i].size() == length) {
                    byLength_[next++] = i;
                }
            }
        }
        start_[kLongest + 1] = next;
        // Fails the constant evaluation when a name is longer than kLongest.
        if (next != N) {
            throw "a field name is too long";
        }
    }

    // The place of `key` in the list; N for a key that is none of them.
    constexpr std::size_t find(std::string_view key) const {
        if (key.size() > kLongest) {
            return N;
        }
        for (std::size_t i = start_[key.size()]; i < start_[key.size() + 1]; ++i) {
            const std::string_view name = names_[byLength_[i]];
            // Names of one length mostly differ in their first byte ("px", "py", "sx").
            if (key.empty() || (key[0] == name[0] && sameName(key, name))) {
                return byLength_[i];
            }
        }
        return N;
    }
    constexpr std::string_view name(std::size_t i) const { return names_[i]; }
    static constexpr std::size_t size() { return N; }

private:
    std::array<std::string_view, N> names_{};
    std::array<std::size_t, N> byLength_{};
    std::array<std::size_t, kLongest + 2> start_{};
};

} // namespace nf
