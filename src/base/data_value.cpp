// DataValue and DataTable: the value tree every ".tbl" file reads into and writes from.
#include "base/data_value.h"

#include "base/names.h"

#include <atomic>

namespace nf {

namespace {

// Below this many named entries a scan is as quick as hashing; above it the index takes over.
constexpr std::size_t kScanLimit = 16;
// The largest std::size_t, a value no index into named_ can reach, so a search can return a plain
// place without a separate flag.
constexpr std::size_t kNotFound = static_cast<std::size_t>(-1);

// One nil for failed const reads to refer to. Being static, it outlives the call, so the returned
// reference stays good.
const DataValue& sharedNil() {
    static const DataValue nil;
    return nil;
}

// Nil entries at the end of a list are no positions at all.
std::size_t trimmedSize(const std::vector<DataValue>& list) {
    // Only the tail is trimmed: {1, nil, 2, nil} has size 3, and the hole at position 2 still
    // counts.
    std::size_t n = list.size();
    while (n > 0 && list[n - 1].isNil()) {
        --n;
    }
    return n;
}

// named_ may hold slots that were created and never filled, so its size() can exceed the number of
// entries that count.
std::size_t presentCount(const std::vector<DataTable::Entry>& named) {
    std::size_t count = 0;
    for (const auto& entry : named) {
        count += entry.second.isNil() ? 0 : 1;
    }
    return count;
}

} // namespace

// ---- DataValue ----

DataValue::DataValue(DataTable t) : kind_(Kind::Table), table_(std::make_unique<DataTable>(std::move(t))) {}

// The copy owns its own DataTable, made recursively, so changing one tree cannot reach the other.
DataValue::DataValue(const DataValue& other)
    : kind_(other.kind_), number_(other.number_), string_(other.string_),
      table_(other.table_ ? std::make_unique<DataTable>(*other.table_) : nullptr) {}

DataValue::DataValue(DataValue&& other) noexcept
    : kind_(other.kind_), number_(other.number_), string_(std::move(other.string_)),
      table_(std::move(other.table_)) {
    // table_ is already null here, so the kind must stop saying Table: operator== dereferences
    // table_ on the strength of the kind alone. The string is cleared because a moved-from
    // std::string has unspecified contents.
    other.kind_ = Kind::Nil;
    other.number_ = 0.0;
    other.string_.clear();
}

DataValue& DataValue::operator=(const DataValue& other) {
    if (this != &other) {
        // Copy first: `other` may live inside the table this value is about to drop.
        DataValue copy(other);
        *this = std::move(copy);
    }
    return *this;
}

DataValue& DataValue::operator=(DataValue&& other) noexcept {
    if (this != &other) {
        // `other` may live inside our old table, so that table dies only after `other` is read.
        std::unique_ptr<DataTable> old = std::move(table_);
        kind_ = other.kind_;
        number_ = other.number_;
        string_ = std::move(other.string_);
        table_ = std::move(other.table_);
        // These writes still touch `other`, which may sit inside `old`; that is why `old` is
        // released only at the end of this block.
        other.kind_ = Kind::Nil;
        other.number_ = 0.0;
        other.string_.clear();
    }
    return *this;
}

// Defined here because unique_ptr needs the complete DataTable to destroy it, and the header only
// has it declared where DataValue is defined.
DataValue::~DataValue() = default;

DataValue DataValue::table() {
    return DataValue(DataTable{});
}

// A boolean is kept in number_ as 1.0 or 0.0, so the kind has to be checked before the number
// means anything.
std::optional<bool> DataValue::boolean() const {
    if (kind_ != Kind::Boolean) {
        return std::nullopt;
    }
    return number_ != 0.0;
}

const std::string* DataValue::string() const {
    return kind_ == Kind::String ? &string_ : nullptr;
}

const DataTable* DataValue::asTable() const {
    return kind_ == Kind::Table ? table_.get() : nullptr;
}

DataTable* DataValue::asTable() {
    return kind_ == Kind::Table ? table_.get() : nullptr;
}

bool DataValue::boolOr(bool fallback) const {
    return kind_ == Kind::Boolean ? number_ != 0.0 : fallback;
}

std::string DataValue::stringOr(std::string_view fallback) const {
    return kind_ == Kind::String ? string_ : std::string(fallback);
}

// Creates nothing. As a miss gives nil, and nil looked up gives nil again, chained reads such as
// v["a"]["b"] need no checks between steps.
const DataValue& DataValue::operator[](std::string_view key) const {
    if (const DataTable* t = asTable()) {
        if (const DataValue* v = t->find(key)) {
            return *v;
        }
    }
    return sharedNil();
}

// On a non-const value even a plain read adds a nil slot, and a number or string is dropped for an
// empty table. Read through a const reference or has() to leave the value as it is.
DataValue& DataValue::operator[](std::string_view key) {
    if (!isTable()) {
        *this = table();
    }
    return table_->slot(key);
}

const DataValue& DataValue::at(std::size_t position) const {
    if (const DataTable* t = asTable()) {
        // Position 0 must be turned away before the subtraction, which would wrap round in an
        // unsigned type.
        if (position >= 1 && position <= t->list().size()) {
            return t->list()[position - 1];
        }
    }
    return sharedNil();
}

bool DataValue::has(std::string_view key) const {
    const DataTable* t = asTable();
    return t != nullptr && t->find(key) != nullptr;
}

void DataValue::set(std::string_view key, DataValue value) {
    // Tested before the conversion below, so setting nil on a value that is no table leaves it
    // untouched.
    if (value.isNil()) {
        erase(key);
        return;
    }
    if (!isTable()) {
        *this = table();
    }
    table_->set(key, std::move(value));
}

void DataValue::erase(std::string_view key) {
    if (DataTable* t = asTable()) {
        t->erase(key);
    }
}

void DataValue::push(DataValue value) {
    // The conversion comes before the nil test, so pushing nil onto a nil value still leaves an
    // empty table.
    if (!isTable()) {
        *this = table();
    }
    if (value.isNil()) {
        return;
    }
    // Trailing nils are no positions, so the new value goes right after the last real one.
    auto& list = table_->list();
    // With {1, nil, nil} the list is cut to {1}, and a pushed 5 lands at position 2, not 4.
    list.resize(trimmedSize(list));
    list.push_back(std::move(value));
}

std::size_t DataValue::listSize() const {
    const DataTable* t = asTable();
    return t ? trimmedSize(t->list()) : 0;
}

bool DataValue::operator==(const DataValue& other) const {
    // Kinds are compared first, so true and the number 1 differ although both store 1.0. A NaN
    // number is unequal even to itself.
    if (kind_ != other.kind_) {
        return false;
    }
    switch (kind_) {
    case Kind::Nil:
        return true;
    case Kind::Boolean:
    case Kind::Number:
        return number_ == other.number_;
    case Kind::String:
        return string_ == other.string_;
    case Kind::Table:
        return *table_ == *other.table_;
    }
    return false;
}

// ---- DataTable ----

namespace {

std::size_t scan(const std::vector<DataTable::Entry>& named, std::string_view key) {
    for (std::size_t i = 0; i < named.size(); ++i) {
        if (sameName(named[i].first, key)) {
            return i;
        }
    }
    return kNotFound;
}

} // namespace

// Rewrites the stored places from `first` on. Existing keys are overwritten, which is what erase()
// needs after later entries have moved down.
void DataTable::indexFrom(std::size_t first) {
    for (std::size_t i = first; i < named_.size(); ++i) {
        index_.insert_or_assign(named_[i].first, i);
    }
}

std::uint64_t DataTable::newIdentity() {
    // Tables are read into on worker threads as well.
    static std::atomic<std::uint64_t> next{1};
    // Relaxed order is enough: the numbers only have to differ, and no other memory is published
    // through them.
    return next.fetch_add(1, std::memory_order_relaxed);
}

// identity_ and changes_ are left out on purpose: their default initialisers give the copy a fresh
// identity and a count of 0.
DataTable::DataTable(const DataTable& other) : list_(other.list_), named_(other.named_), index_(other.index_) {}

DataTable::DataTable(DataTable&& other) noexcept
    : list_(std::move(other.list_)), named_(std::move(other.named_)), index_(std::move(other.index_)) {
    // The source keeps its identity but has lost its entries, so its count must move or a result
    // kept for it would look current.
    ++other.changes_;
}

// Assignment keeps this table's identity and raises its count, unlike construction, which takes a
// new identity.
DataTable& DataTable::operator=(const DataTable& other) {
    if (this != &other) {
        list_ = other.list_;
        named_ = other.named_;
        index_ = other.index_;
        ++changes_;
    }
    return *this;
}

DataTable& DataTable::operator=(DataTable&& other) noexcept {
    if (this != &other) {
        list_ = std::move(other.list_);
        named_ = std::move(other.named_);
        index_ = std::move(other.index_);
        ++changes_;
        ++other.changes_;
    }
    return *this;
}

const DataValue* DataTable::find(std::string_view key) const {
    std::size_t at = kNotFound;
    // index_ is either empty or holds every key of named_, so a miss in a filled index is final
    // and needs no scan.
    if (!index_.empty()) {
        auto it = index_.find(key);
        at = it == index_.end() ? kNotFound : it->second;
    } else {
        at = scan(named_, key);
    }
    if (at == kNotFound || named_[at].second.isNil()) {
        return nullptr;
    }
    return &named_[at].second;
}

DataValue* DataTable::find(std::string_view key) {
    // Counted even on a miss, and before any write, because the caller can change the entry
    // through the pointer unseen.
    ++changes_;
    return const_cast<DataValue*>(static_cast<const DataTable*>(this)->find(key));
}

DataValue& DataTable::slot(std::string_view key) {
    ++changes_;
    if (!index_.empty()) {
        auto it = index_.find(key);
        // A nil slot is handed back as well, so filling it later keeps its original place in the
        // order.
        if (it != index_.end()) {
            return named_[it->second].second;
        }
    } else if (std::size_t at = scan(named_, key); at != kNotFound) {
        return named_[at].second;
    }
    named_.emplace_back(std::string(key), DataValue());
    if (!index_.empty()) {
        // The 17th entry is the first to exceed kScanLimit and indexes all 17 at once; later ones
        // are added singly.
        index_.emplace(named_.back().first, named_.size() - 1);
    } else if (named_.size() > kScanLimit) {
        indexFrom(0);
    }
    return named_.back().second;
}

void DataTable::set(std::string_view key, DataValue value) {
    if (value.isNil()) {
        erase(key);
        return;
    }
    // `value` is the function's own object, so it survives if slot() reallocates named_.
    slot(key) = std::move(value);
}

void DataTable::erase(std::string_view key) {
    ++changes_;
    std::size_t at = kNotFound;
    if (!index_.empty()) {
        auto it = index_.find(key);
        if (it == index_.end()) {
            return;
        }
        at = it->second;
        index_.erase(it);
    } else {
        at = scan(named_, key);
        if (at == kNotFound) {
            return;
        }
    }
    named_.erase(named_.begin() + static_cast<std::ptrdiff_t>(at));
    // Dropping from 17 entries to 16 goes back to scanning. With 20 entries, erasing place 5 moves
    // places 6 to 19 down by one, so indexing restarts at 5.
    if (named_.size() <= kScanLimit) {
        index_.clear();
    } else if (!index_.empty()) {
        indexFrom(at);
    }
}

bool DataTable::operator==(const DataTable& other) const {
    const std::size_t n = trimmedSize(list_);
    if (n != trimmedSize(other.list_)) {
        return false;
    }
    for (std::size_t i = 0; i < n; ++i) {
        if (list_[i] != other.list_[i]) {
            return false;
        }
    }
    // Named parts are sets: order of insertion does not matter, nil entries are absent.
    std::size_t present = 0;
    for (const auto& [key, value] : named_) {
        if (value.isNil()) {
            continue;
        }
        ++present;
        const DataValue* theirs = other.find(key);
        if (theirs == nullptr || *theirs != value) {
            return false;
        }
    }
    // The loop shows that our entries are all in `other`; equal counts then rule out extras there,
    // as with {a=1} against {a=1, b=2}.
    return present == presentCount(other.named_);
}

} // namespace nf
