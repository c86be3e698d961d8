// A table's identity and its count of changes: what a value worked out from a table is kept by.
#include "base/data_value.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace nf {
namespace {

// Every way of reaching a table for a change counts, and reading does not.
TEST(DataTableStamp, EveryWayOfChangingATableCountsAndReadingDoesNot) {
    DataValue value = DataValue::table();
    value.set("a", 1);
    const DataTable& table = *std::as_const(value).asTable();
    auto changesAfter = [&](auto&& step) {
        const auto before = table.changes();
        step();
        return table.changes() != before;
    };
    EXPECT_FALSE(changesAfter([&] { (void)std::as_const(value)["a"].number(); }));
    EXPECT_FALSE(changesAfter([&] { (void)table.find("a"); }));
    EXPECT_TRUE(changesAfter([&] { value.set("b", 2); }));
    EXPECT_TRUE(changesAfter([&] { value["a"] = DataValue(3); }));
    EXPECT_TRUE(changesAfter([&] { value.erase("b"); }));
    EXPECT_TRUE(changesAfter([&] { value.push(4); }));
    EXPECT_TRUE(changesAfter([&] { value.asTable()->list().clear(); }));
    EXPECT_TRUE(changesAfter([&] { *value.asTable()->find("a") = DataValue(5); }));
    DataTable other;
    EXPECT_TRUE(changesAfter([&] { *value.asTable() = other; }));
    EXPECT_TRUE(changesAfter([&] { *value.asTable() = std::move(other); }));
}

// Two tables alive at once never share an identity, whether made, copied or moved.
TEST(DataTableStamp, CopiesAndMovesAreTablesOfTheirOwn) {
    DataValue first = DataValue::table();
    first.set("a", 1);
    const DataValue copy = first;
    EXPECT_NE(std::as_const(first).asTable()->identity(), copy.asTable()->identity());
    DataTable moved(std::move(*first.asTable()));
    EXPECT_NE(moved.identity(), std::as_const(first).asTable()->identity());
    EXPECT_EQ(moved.find("a")->number(), 1);
    EXPECT_NE(DataTable().identity(), DataTable().identity());
}

} // namespace
} // namespace nf
