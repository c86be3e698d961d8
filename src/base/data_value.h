// DataValue: the one value type of every ".tbl" file (catalogues, levels, saves) and of the
// records the game keeps from them. Tables keep their entries in insertion order, with a list
// part (positions 1..n) and a named part. Values are copied deeply; code changes a record in
// place through references.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace nf {

class DataTable;

class DataValue {
public:
    enum class Kind { Nil, Boolean, Number, String, Table };

    DataValue() = default;
    DataValue(bool b) : kind_(Kind::Boolean), number_(b ? 1.0 : 0.0) {}
    DataValue(double n) : kind_(Kind::Number), number_(n) {}
    DataValue(int n) : kind_(Kind::Number), number_(n) {}
    DataValue(long n) : kind_(Kind::Number), number_(static_cast<double>(n)) {}
    DataValue(long long n) : kind_(Kind::Number), number_(static_cast<double>(n)) {}
    DataValue(unsigned n) : kind_(Kind::Number), number_(n) {}
    DataValue(unsigned long n) : kind_(Kind::Number), number_(static_cast<double>(n)) {}
    DataValue(const char* s) : kind_(Kind::String), string_(s) {}
    DataValue(std::string s) : kind_(Kind::String), string_(std::move(s)) {}
    DataValue(std::string_view s) : kind_(Kind::String), string_(s) {}
    DataValue(DataTable t);

    DataValue(const DataValue& other);
    // A moved-from value is nil.
    DataValue(DataValue&& other) noexcept;
    DataValue& operator=(const DataValue& other);
    DataValue& operator=(DataValue&& other) noexcept;
    ~DataValue();

    // An empty table value.
    static DataValue table();

    Kind kind() const { return kind_; }
    bool isNil() const { return kind_ == Kind::Nil; }
    bool isBoolean() const { return kind_ == Kind::Boolean; }
    bool isNumber() const { return kind_ == Kind::Number; }
    bool isString() const { return kind_ == Kind::String; }
    bool isTable() const { return kind_ == Kind::Table; }

    // Typed reads: absent when the value is of another kind.
    std::optional<double> number() const {
        return kind_ == Kind::Number ? std::optional<double>(number_) : std::nullopt;
    }
    std::optional<bool> boolean() const;
    const std::string* string() const;
    const DataTable* asTable() const;
    DataTable* asTable();

    double numberOr(double fallback) const { return kind_ == Kind::Number ? number_ : fallback; }
    bool boolOr(bool fallback) const;
    std::string stringOr(std::string_view fallback) const;
    // Lua-like truth: everything but nil and false.
    bool truthy() const { return !(isNil() || (isBoolean() && !boolean().value())); }

    // Named entry; a shared nil when absent or when this is no table.
    const DataValue& operator[](std::string_view key) const;
    // Named entry, created nil when absent; a value that is no table (nil included) first
    // becomes an empty table. A nil entry counts as absent everywhere (has, size, writer).
    // The reference is good until the next entry is added to the same table.
    DataValue& operator[](std::string_view key);
    DataValue& operator[](const char* key) { return (*this)[std::string_view(key)]; }
    const DataValue& operator[](const char* key) const { return (*this)[std::string_view(key)]; }
    // Positional entry, 1-based; a shared nil when out of range or no table.
    const DataValue& at(std::size_t position) const;

    bool has(std::string_view key) const;
    // Setting nil removes the entry; setting anything else first makes a value that is no
    // table an empty table, as operator[] does.
    void set(std::string_view key, DataValue value);
    void erase(std::string_view key);
    // Appends at the next position; a value that is no table first becomes an empty table.
    // Pushing nil adds nothing.
    void push(DataValue value);
    // Number of positional entries (nil entries at the end of the list do not count).
    std::size_t listSize() const;

    bool operator==(const DataValue& other) const;
    bool operator!=(const DataValue& other) const { return !(*this == other); }

private:
    Kind kind_ = Kind::Nil;
    double number_ = 0.0;
    std::string string_;
    std::unique_ptr<DataTable> table_;
};

// Entries of one table: positions 1..n in `list`, named entries in insertion order. `named`
// may hold nil entries that operator[] created and nobody filled; they count as absent.
class DataTable {
public:
    using Entry = std::pair<std::string, DataValue>;

    DataTable() = default;
    // A copy or a move is a table of its own, with an identity of its own.
    DataTable(const DataTable& other);
    DataTable(DataTable&& other) noexcept;
    DataTable& operator=(const DataTable& other);
    DataTable& operator=(DataTable&& other) noexcept;

    // Which table this is, and how many times it was reached for a change: while both stay the
    // same, so do the entries, so a value worked out from them can be kept. Every write goes
    // through the non-const members below, which count as a change when called.
    std::uint64_t identity() const { return identity_; }
    std::uint64_t changes() const { return changes_; }

    std::vector<DataValue>& list() {
        ++changes_;
        return list_;
    }
    const std::vector<DataValue>& list() const { return list_; }
    const std::vector<Entry>& named() const { return named_; }

    const DataValue* find(std::string_view key) const;
    DataValue* find(std::string_view key);
    // The entry, created nil at the end when absent.
    DataValue& slot(std::string_view key);
    void set(std::string_view key, DataValue value);
    void erase(std::string_view key);

    bool operator==(const DataTable& other) const;

private:
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view key) const noexcept {
            return std::hash<std::string_view>{}(key);
        }
    };
    void indexFrom(std::size_t first);

    static std::uint64_t newIdentity();

    std::uint64_t identity_ = newIdentity();
    std::uint64_t changes_ = 0;
    std::vector<DataValue> list_;
    std::vector<Entry> named_;
    // Key to place in named_, kept once a table grows past a handful of entries, so a level's
    // few hundred records are not found by scanning.
    std::unordered_map<std::string, std::size_t, KeyHash, std::equal_to<>> index_;
};

} // namespace nf
