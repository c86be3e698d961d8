// The world map's name order: the same order as std::string's, whatever the names' lengths and bytes.
#include "platform/world_state.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace nf {
namespace {

TEST(NameOrder, OrdersNamesAsStringsDo) {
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
        }
    }
    std::vector<std::string> sorted = names;
    std::sort(sorted.begin(), sorted.end(), NameOrder());
    EXPECT_TRUE(std::is_sorted(sorted.begin(), sorted.end()));
}

std::vector<std::string> namesInOrder(const WorldMap& world) {
    std::vector<std::string> names;
    for (const auto* entry : world.ordered()) {
        names.push_back(entry->first);
    }
    return names;
}

TEST(WorldMap, LookupsAndTheOrderedListFollowEveryChange) {
    WorldMap world;
    world["b"].x = 2;
    world["a"].x = 1;
    world.try_emplace("c");
    EXPECT_EQ(namesInOrder(world), (std::vector<std::string>{"a", "b", "c"}));
    world.erase("b");
    world["d"].x = 4;
    EXPECT_EQ(namesInOrder(world), (std::vector<std::string>{"a", "c", "d"}));
    EXPECT_EQ(world.count("b"), 0u);
    EXPECT_EQ(world.find("b"), world.end());

    // A copy and a move each look up in their own entries, never in the ones they came from.
    WorldMap copy = world;
    copy.at("a").x = 10;
    EXPECT_EQ(world.at("a").x, 1);
    WorldMap moved = std::move(copy);
    EXPECT_EQ(moved.at("a").x, 10);
    EXPECT_EQ(&moved.find("d")->second, &moved.at("d"));
    EXPECT_EQ(namesInOrder(moved), (std::vector<std::string>{"a", "c", "d"}));
    copy = moved;
    moved = WorldMap{};
    EXPECT_TRUE(namesInOrder(moved).empty());
    EXPECT_EQ(copy.at("d").x, 4);
    EXPECT_EQ(namesInOrder(copy), (std::vector<std::string>{"a", "c", "d"}));

    auto next = copy.erase(copy.find("a"));
    EXPECT_EQ(next->first, "c");
    copy.clear();
    EXPECT_TRUE(namesInOrder(copy).empty());
    EXPECT_EQ(copy.count("c"), 0u);
}

} // namespace
} // namespace nf
