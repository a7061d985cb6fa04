// model/tests/enum_text_test.cpp — converting enumerations between variant,
// number and name, the checks of a name table, and the kind of a record with
// data-carrying variants.
#include "model/enum_text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace calvix::model {
namespace {

enum class Fruit : std::uint8_t { Apple, Pear, Quince };
constexpr EnumNames<3> enum_names(Fruit) noexcept {
    return {"Apple", "Pear", "Quince"};
}
static_assert(names_cover(Fruit::Quince));

// A second enumeration sharing one name with the first.
enum class Tree : std::uint8_t { Oak, Pear };
constexpr EnumNames<2> enum_names(Tree) noexcept {
    return {"Oak", "Pear"};
}

// Faulty tables that names_cover must refuse.
enum class Short : std::uint8_t { A, B, C };
constexpr EnumNames<2> enum_names(Short) noexcept {
    return {"A", "B"};
}
enum class Twice : std::uint8_t { A, B };
constexpr EnumNames<2> enum_names(Twice) noexcept {
    return {"A", "A"};
}
enum class Blank : std::uint8_t { A, B };
constexpr EnumNames<2> enum_names(Blank) noexcept {
    return {"A", ""};
}
enum class Unnamed : std::uint8_t { A };

static_assert(!names_cover(Short::C), "a missing name");
static_assert(!names_cover(Twice::B), "a repeated name");
static_assert(!names_cover(Blank::B), "an empty name");
static_assert(NamedEnum<Fruit> && !NamedEnum<Unnamed> && !NamedEnum<int>);
// The conversions work at compile time too.
static_assert(enum_text(Fruit::Pear) == "Pear");
static_assert(enum_from_text<Fruit>("Quince") == Fruit::Quince);

TEST(EnumTextTest, NamesAndNumbersBothWays) {
    EXPECT_EQ(enum_count<Fruit>(), 3u);
    EXPECT_EQ(enum_index(Fruit::Quince), 2u);
    EXPECT_EQ(enum_text(Fruit::Apple), "Apple");
    EXPECT_EQ(enum_from_text<Fruit>("Pear"), Fruit::Pear);
    EXPECT_EQ(enum_from_index<Fruit>(1), Fruit::Pear);
    EXPECT_EQ(enum_from_index<Fruit>(3), std::nullopt);
    // A number outside the enumeration has no name.
    EXPECT_EQ(enum_text(static_cast<Fruit>(3)), "");
    EXPECT_EQ(enum_text(static_cast<Fruit>(255)), "");
}

TEST(EnumTextTest, NamesMatchExactly) {
    const std::string_view refused[] = {"apple",  "APPLE", "Apple ", " Apple", "App",
                                        "Apples", "",      "0",      "Oak"};
    for (const std::string_view text : refused) {
        EXPECT_EQ(enum_from_text<Fruit>(text), std::nullopt) << '"' << text << '"';
    }
    // A name embedded in a longer buffer matches only by its own bytes.
    const std::string buffer = "PearTree";
    EXPECT_EQ(enum_from_text<Fruit>(std::string_view(buffer).substr(0, 4)), Fruit::Pear);
}

TEST(EnumTextTest, AShownNameBelongsToEachEnumerationSeparately) {
    EXPECT_EQ(enum_from_text<Fruit>("Pear"), Fruit::Pear);
    EXPECT_EQ(enum_from_text<Tree>("Pear"), Tree::Pear);
    EXPECT_EQ(enum_index(*enum_from_text<Fruit>("Pear")), 1u);
    EXPECT_EQ(enum_index(*enum_from_text<Tree>("Pear")), 1u);
    EXPECT_EQ(enum_from_text<Tree>("Apple"), std::nullopt);
}

enum class Shape : std::uint8_t { Dot, Box };
constexpr EnumNames<2> enum_names(Shape) noexcept {
    return {"Dot", "Box"};
}
struct Box {
    int side = 0;
};

TEST(EnumTextTest, VariantKindFollowsTheAlternative) {
    std::variant<std::monostate, Box> v;
    EXPECT_EQ(variant_kind<Shape>(v), Shape::Dot);
    v = Box{3};
    EXPECT_EQ(variant_kind<Shape>(v), Shape::Box);
    EXPECT_EQ(enum_text(variant_kind<Shape>(v)), "Box");
}

}  // namespace
}  // namespace calvix::model
