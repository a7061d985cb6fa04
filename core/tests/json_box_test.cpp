// core/tests/json_box_test.cpp — owned JSON data: copies that never share
// what is written through them, nothing apart from the JSON null, and
// equality.
#include "core/json_box.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <utility>

namespace calvix {
namespace {

using nlohmann::json;

TEST(JsonBoxTest, CopiesOwnTheirDatum) {
    JsonBox a = JsonBox::object();
    (*a)["text"] = "first";
    // Copy construction must duplicate the datum, or the writes through b below would show up in
    // a.
    JsonBox b = a;
    (*b)["text"] = "second";
    (*b)["more"] = 1;
    EXPECT_EQ(*a, (json{{"text", "first"}}));
    EXPECT_EQ(*b, (json{{"text", "second"}, {"more", 1}}));

    JsonBox c;
    c = a;
    // Erasing from the source after the assignment shows that c holds its own datum.
    a->erase("text");
    EXPECT_EQ(*c, (json{{"text", "first"}}));
    c = c;  // a self-copy keeps the datum
    EXPECT_EQ(*c, (json{{"text", "first"}}));
}

// The test for truth asks whether a datum is held, not what it is: a box holding JSON null is
// true, an empty box false.
TEST(JsonBoxTest, NothingIsNotTheNullDatum) {
    const JsonBox none;
    const JsonBox null_datum{json(nullptr)};
    EXPECT_FALSE(none);
    EXPECT_TRUE(null_datum);
    EXPECT_TRUE(null_datum->is_null());
    EXPECT_NE(none, null_datum);
    EXPECT_EQ(none, JsonBox());
    EXPECT_TRUE(JsonBox::object()->is_object());

    JsonBox copy_of_none = none;
    EXPECT_FALSE(copy_of_none);
    JsonBox held{json::array({1, 2})};
    // Assigning an empty box drops the array held before, and a plain json value then fills the
    // box again.
    held = none;
    EXPECT_FALSE(held);
    held = json(3);
    EXPECT_EQ(*held, json(3));
    held.reset();
    EXPECT_FALSE(held);
}

TEST(JsonBoxTest, MovingHandsOverTheDatum) {
    JsonBox a{json{{"k", "v"}}};
    // The address is kept to show that a move passes on the same object instead of copying it, and
    // leaves the source empty.
    const json* datum = &*a;
    JsonBox b = std::move(a);
    EXPECT_EQ(&*b, datum);
    EXPECT_FALSE(a);  // NOLINT: moved from on purpose
    a = std::move(b);
    EXPECT_EQ(&*a, datum);
}

TEST(JsonBoxTest, EqualityFollowsTheJsonLibrary) {
    // The library compares numbers across integer and floating types, so 1 equals 1.0, while an
    // empty object and an empty array differ by type.
    EXPECT_EQ(JsonBox(json(1)), JsonBox(json(1.0)));
    EXPECT_EQ(JsonBox(json{{"a", {1, 2}}}), JsonBox(json{{"a", {1, 2}}}));
    EXPECT_NE(JsonBox(json{{"a", 1}}), JsonBox(json{{"a", 2}}));
    EXPECT_NE(JsonBox(json::object()), JsonBox(json::array()));
}

}  // namespace
}  // namespace calvix
