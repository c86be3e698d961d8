// Names as keys: their byte order, a quick hash, equality, and a flat index of values by name,
// for the tables looked up by name many times a frame.
#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace nf {

// Whether two names are the same, without a call out to memcmp: names are compared many times
// a frame and most are short.
constexpr bool sameName(std::string_view a, std::string_view b) {
    const std::size_t n = a.size();
    if (n != b.size()) {
        return false;
    }
    if (std::is_constant_evaluated()) {
        return a == b;
    }
    if (n >= 8) {
        auto word = [](const char* p) {
            std::uint64_t w;
            std::memcpy(&w, p, 8);
            return w;
        };
        for (std::size_t i = 0; i + 8 <= n; i += 8) {
            if (word(a.data() + i) != word(b.data() + i)) {
                return false;
            }
        }
        return word(a.data() + n - 8) == word(b.data() + n - 8);
    }
    for (std::size_t i = 0; i < n; ++i) {
        if (a[i] != b[i]) {
            return false;
        }
    }
    return true;
}

// Byte order of names, the same order as std::string's, compared eight bytes at a time: the world
// is looked up by name many times a frame.
struct NameOrder {
    using is_transparent = void;
    static int compare(std::string_view a, std::string_view b) {
        const std::size_t n = std::min(a.size(), b.size());
        auto order = [](const char* x, const char* y) {
            std::uint64_t u, v;
            std::memcpy(&u, x, 8);
            std::memcpy(&v, y, 8);
            if constexpr (std::endian::native == std::endian::little) {
                u = __builtin_bswap64(u);
                v = __builtin_bswap64(v);
            }
            return u < v ? -1 : u > v ? 1 : 0;
        };
        if (n >= 8) {
            std::size_t i = 0;
            for (; i + 8 <= n; i += 8) {
                if (const int o = order(a.data() + i, b.data() + i)) {
                    return o;
                }
            }
            // The last eight bytes overlap bytes already found equal.
            if (i < n) {
                if (const int o = order(a.data() + n - 8, b.data() + n - 8)) {
                    return o;
                }
            }
        } else {
            for (std::size_t i = 0; i < n; ++i) {
                if (a[i] != b[i]) {
                    return static_cast<unsigned char>(a[i]) < static_cast<unsigned char>(b[i]) ? -1 : 1;
                }
            }
        }
        return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
    }
    bool operator()(std::string_view a, std::string_view b) const { return compare(a, b) < 0; }
};

// A quick hash of a name: its length and its first and last eight bytes, mixed.
struct NameHash {
    std::size_t operator()(std::string_view name) const {
        const std::size_t n = name.size();
        std::uint64_t first = 0, last = 0;
        if (n >= 8) {
            std::memcpy(&first, name.data(), 8);
            std::memcpy(&last, name.data() + n - 8, 8);
        } else {
            std::memcpy(&first, name.data(), n);
        }
        std::uint64_t h = (first * 0x9E3779B97F4A7C15ull) ^ (last + n) * 0xC2B2AE3D27D4EB4Full;
        h ^= h >> 29;
        h *= 0x165667B19E3779F9ull;
        return static_cast<std::size_t>(h ^ (h >> 32));
    }
};

// Values by name in one flat table, for lookups made many times a frame: no bucket lists to
// chase and no division. A lookup probes a dense list of hashes and then compares with the
// index's own copy of the name, so it reaches no memory but the index's.
template <class Value> class NameIndex {
public:
    const Value* find(std::string_view name) const {
        if (hashes_.empty()) {
            return nullptr;
        }
        const std::size_t i = slotOf(name, hashOf(name));
        return hashes_[i] == kEmpty ? nullptr : &slots_[i].value;
    }
    Value* find(std::string_view name) { return const_cast<Value*>(std::as_const(*this).find(name)); }
    std::size_t size() const { return size_; }

    // A name already here takes the new value.
    void set(std::string_view name, Value value) {
        if ((size_ + 1) * 2 > hashes_.size()) {
            grow();
        }
        const std::uint64_t hash = hashOf(name);
        const std::size_t i = slotOf(name, hash);
        if (hashes_[i] == kEmpty) {
            ++size_;
            hashes_[i] = hash;
            slots_[i].name.assign(name);
        }
        slots_[i].value = std::move(value);
    }
    bool erase(std::string_view name) {
        if (hashes_.empty()) {
            return false;
        }
        std::size_t i = slotOf(name, hashOf(name));
        if (hashes_[i] == kEmpty) {
            return false;
        }
        // Later names of the same run move up into the hole, so no lookup meets a gap before
        // its name.
        for (std::size_t j = (i + 1) & mask(); hashes_[j] != kEmpty; j = (j + 1) & mask()) {
            const std::size_t home = hashes_[j] & mask();
            if (((j - home) & mask()) >= ((j - i) & mask())) {
                hashes_[i] = hashes_[j];
                slots_[i] = std::move(slots_[j]);
                i = j;
            }
        }
        hashes_[i] = kEmpty;
        slots_[i] = Slot{};
        --size_;
        return true;
    }
    void clear() {
        hashes_.clear();
        slots_.clear();
        size_ = 0;
    }
    void reserve(std::size_t count) {
        while (count * 2 > hashes_.size()) {
            grow();
        }
    }

private:
    struct Slot {
        std::string name;
        Value value{};
    };
    static constexpr std::uint64_t kEmpty = 0;
    // Never the empty mark.
    static std::uint64_t hashOf(std::string_view name) { return NameHash()(name) | 1; }
    std::size_t mask() const { return hashes_.size() - 1; }
    // The slot holding `name`, or the free slot that ends its run when it is not here.
    std::size_t slotOf(std::string_view name, std::uint64_t hash) const {
        std::size_t i = hash & mask();
        while (hashes_[i] != kEmpty && !(hashes_[i] == hash && sameName(slots_[i].name, name))) {
            i = (i + 1) & mask();
        }
        return i;
    }
    void grow() {
        const std::size_t capacity = std::max<std::size_t>(16, hashes_.size() * 2);
        std::vector<std::uint64_t> oldHashes = std::exchange(hashes_, std::vector<std::uint64_t>(capacity, kEmpty));
        std::vector<Slot> oldSlots = std::exchange(slots_, std::vector<Slot>(capacity));
        // The names are all different: each moves to the first free slot of its run.
        for (std::size_t i = 0; i < oldHashes.size(); ++i) {
            if (oldHashes[i] != kEmpty) {
                std::size_t j = oldHashes[i] & mask();
                while (hashes_[j] != kEmpty) {
                    j = (j + 1) & mask();
                }
                hashes_[j] = oldHashes[i];
                slots_[j] = std::move(oldSlots[i]);
            }
        }
    }

    std::vector<std::uint64_t> hashes_;
    std::vector<Slot> slots_;
    std::size_t size_ = 0;
};

} // namespace nf
