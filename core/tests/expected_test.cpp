// core/tests/expected_test.cpp — results compare and convert as the
// std::expected they derive from.
#include "core/expected.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <type_traits>

namespace calvix {
namespace {

using Number = Expected<int, std::string>;
using Status = Expected<void, std::string>;

// Results are passed around by value: deriving costs neither room nor a
// non-trivial copy.
static_assert(sizeof(Number) == sizeof(Number::Base));
// Uses int for both sides because the std::string error in Number has a non-trivial copy of its
// own.
static_assert(std::is_trivially_copy_constructible_v<Expected<int, int>> &&
              std::is_trivially_destructible_v<Expected<int, int>>);

// The error starts as a const char pointer and becomes a std::string on conversion to Number, so
// comparisons go by text rather than by pointer.
Number failed(const char* why) {
    return std::unexpected(why);
}

// A value never equals an error, even where they look alike, as 0 and "0" do.
TEST(Expected, TwoResultsAreEqualOnlyWithTheSameValueOrTheSameError) {
    struct Case {
        Number a, b;
        bool equal;
    };
    const Case cases[] = {
        {1, 1, true},
        {1, 2, false},
        {failed("x"), failed("x"), true},
        {failed("x"), failed("y"), false},
        {0, failed("0"), false},
        {failed("0"), 0, false},
    };
    for (const Case& c : cases) {
        // The message asks for error() only when a holds no value, as reading it otherwise is
        // undefined.
        EXPECT_EQ(c.a == c.b, c.equal) << (c.a ? "value" : c.a.error());
        EXPECT_EQ(c.a != c.b, !c.equal);
    }
    // With no value to compare, two successes are equal by being successes.
    EXPECT_TRUE(Status() == Status());
    EXPECT_FALSE(Status() == Status(std::unexpected("no")));
    EXPECT_TRUE(Status(std::unexpected("no")) == Status(std::unexpected("no")));
}

// Base is the plain std::expected, so these initialisations go through the conversion into the
// derived type, once holding a value and once an error.
TEST(Expected, AStandardResultKeepsItsValueOrErrorWhenConverted) {
    const Number::Base value = 7;
    const Number::Base error = std::unexpected("no such sheet");
    const Number from_value = value;
    const Number from_error = error;
    ASSERT_TRUE(from_value);
    EXPECT_EQ(*from_value, 7);
    ASSERT_FALSE(from_error);
    EXPECT_EQ(from_error.error(), "no such sheet");

    // A value that can only move moves through the conversion.
    Expected<std::unique_ptr<int>, std::string>::Base owned = std::make_unique<int>(3);
    const Expected<std::unique_ptr<int>, std::string> moved = std::move(owned);
    // Checks the result and then the pointer inside it, since the next line dereferences both.
    ASSERT_TRUE(moved && *moved);
    EXPECT_EQ(**moved, 3);
}

// One object goes from value to error and back, so each assignment has to switch which of the two
// is held.
TEST(Expected, AssigningAnErrorOrAValueReplacesWhatWasHeld) {
    Number n = 1;
    n = std::unexpected("gone");
    ASSERT_FALSE(n);
    EXPECT_EQ(n.error(), "gone");
    n = 5;
    ASSERT_TRUE(n);
    EXPECT_EQ(*n, 5);
}

}  // namespace
}  // namespace calvix
