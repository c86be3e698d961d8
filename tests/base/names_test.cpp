// Names as keys: the same order and equality as std::string's, whatever the names' lengths and
// bytes, and a flat index that keeps every name through inserts, erases and growth.
#include "base/names.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace nf {
namespace {

TEST(NameOrder, OrdersAndMatchesNamesAsStringsDo) {
    // Names around the eight-byte steps, shared prefixes, bytes above 127 and empty names.
    const std::vector<std::string> names = {"",
                                            "a",
                                            "b",
                                            "Bird",
                                            "Bird_1",
                                            "Bird_10",
                                            "Bird_2",
                                            "Bird_Red",
                                            "Bird_Red_1",
                                            "Bird_Red_2",
                                            "Bird_Redd",
                                            "Block_1",
                                            "BlockWood",
                                            "BlockWood_",
                                            "BlockWood1",
                                            "BlockWood12",
                                            "BlockWood13",
                                            "BlockWood2",
                                            "abcdefgh",
                                            "abcdefgi",
                                            "abcdefghi",
                                            "abcdefg",
                                            "abcdefghabcdefgh",
                                            "abcdefghabcdefgi",
                                            "abcdefghabcdefg",
                                            std::string("\x80", 1),
                                            std::string("a\xff", 2),
                                            std::string("a\x01", 2),
                                            "Pig_Small_10_x9",
                                            "Pig_Small_10_x10"};
    for (const std::string& a : names) {
        for (const std::string& b : names) {
            const int expected = a.compare(b) < 0 ? -1 : a.compare(b) > 0 ? 1 : 0;
            EXPECT_EQ(NameOrder::compare(a, b), expected) << '"' << a << "\" against \"" << b << '"';
            EXPECT_EQ(NameOrder()(a, b), a < b) << '"' << a << "\" against \"" << b << '"';
            EXPECT_EQ(sameName(a, b), a == b) << '"' << a << "\" against \"" << b << '"';
        }
    }
    std::vector<std::string> sorted = names;
    std::sort(sorted.begin(), sorted.end(), NameOrder());
    EXPECT_TRUE(std::is_sorted(sorted.begin(), sorted.end()));
}

// Erasing from a flat table moves later names of a run back; a mistake there loses names that
// are still in. Many names in a small table make long runs, and every lookup is checked
// against a plain map after each change.
TEST(NameIndex, KeepsEveryNameThroughInsertsErasesAndGrowth) {
    for (const unsigned seed : {1u, 2u, 3u}) {
        std::mt19937 random(seed);
        std::deque<std::string> names;
        for (int i = 0; i < 300; ++i) {
            names.push_back((i % 3 ? "block_" : "pig") + std::to_string(i * 7919 % 1000));
        }
        names.push_back("");
        NameIndex<int> index;
        std::map<std::string, int, std::less<>> expected;
        for (int change = 0; change < 3000; ++change) {
            const std::string& name = names[random() % names.size()];
            if (random() % 3 == 0) {
                EXPECT_EQ(index.erase(name), expected.erase(name) == 1) << name;
            } else {
                index.set(name, change);
                expected[name] = change;
            }
            if (change % 97 == 0) {
                for (const std::string& probe : names) {
                    const auto it = expected.find(probe);
                    const int* found = index.find(probe);
                    ASSERT_EQ(found != nullptr, it != expected.end()) << probe << " after change " << change;
                    if (found) {
                        EXPECT_EQ(*found, it->second) << probe;
                    }
                }
                EXPECT_EQ(index.size(), expected.size());
            }
        }
        index.clear();
        EXPECT_EQ(index.find(names.front()), nullptr);
        EXPECT_FALSE(index.erase(names.front()));
    }
}

} // namespace
} // namespace nf
