// The world map: its lookups and its name-ordered list follow every change.
#include "platform/world_state.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace nf {
namespace {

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
