// Which of a fixed list of keys a key is.
#include "base/field_names.h"

#include <gtest/gtest.h>

namespace nf {
namespace {

constexpr std::string_view kNames[] = {"px", "py", "top", "left", "screenWidth", "z"};
constexpr FieldNames kFields(kNames);

TEST(FieldNames, FindsEachNameAndNothingElse) {
    for (std::size_t i = 0; i < std::size(kNames); ++i) {
        EXPECT_EQ(kFields.find(kNames[i]), i) << kNames[i];
    }
    // Keys of a listed length but other letters, of a length no name has, empty and over-long.
    for (std::string_view other : {"pz", "xp", "tops", "lefts", "screenwidth", "", "y",
                                   "a key far longer than any name in the list"}) {
        EXPECT_EQ(kFields.find(other), kFields.size()) << other;
    }
    static_assert(kFields.find("left") == 3);
}

} // namespace
} // namespace nf
