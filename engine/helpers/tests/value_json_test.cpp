// Cell values as command results show them.
#include "engine/helpers/value_json.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <vector>

namespace calvix::engine {
namespace {

using Json = nlohmann::json;

TEST(ValueJsonTest, EveryKind) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Comparing printed text pins the number form too: a whole double prints as 1.0, not 1, and
    // negative zero keeps its sign.
    const std::pair<Value, const char*> cases[] = {
        {Value(), "null"},
        {Value::number(1.5), "1.5"},
        {Value::number(-0.0), "-0.0"},
        {Value::number(nan), "null"},
        {Value::number(-inf), "null"},
        {Value::text_from_str("a\"b"), R"("a\"b")"},
        {Value::boolean(false), "false"},
        {Value::error(ErrorKind::Div0), R"({"error":"#DIV/0!"})"},
        {Value::error(ErrorKind::GettingData), R"({"error":"#GETTING_DATA"})"},
        {Value::error(ErrorKind::Circ), R"({"error":"#CIRC!"})"},
        {Value::from_array(Array::row_of({Value::number(1), Value::number(inf)})), "[[1.0,null]]"},
        {Value::from_array(Array::column_of({Value::text_from_str("x"), Value()})),
         R"([["x"],[null]])"},
        {Value::from_array(*Array::from_vec(2, 2,
                                            {Value::number(1), Value::text_from_str("b"),
                                             Value::boolean(true), Value::error(ErrorKind::NA)})),
         R"([[1.0,"b"],[true,{"error":"#N/A"}]])"},
        // Data shorter than the array's shape: the missing places are null.
        {Value::from_array(Array{2, 1, {Value::number(1)}}), "[[1.0],[null]]"},
    };
    for (const auto& [value, text] : cases) EXPECT_EQ(value_to_json(value).dump(), text) << text;
}

// The plain conversion, one temporary per element and per row: what the
// built-in-place rows must equal, text for text.
Json plain_json(const Value& value) {
    // Each kind but Array returns from inside the switch; Array breaks out to the row loops below.
    switch (value.kind()) {
        case ValueKind::Empty:
            return nullptr;
        case ValueKind::Number:
            // Both branches are wrapped in Json because a double and nullptr share no common type
            // for the conditional.
            return std::isfinite(value.as_number()) ? Json(value.as_number()) : Json(nullptr);
        case ValueKind::Text:
            return std::string(value.as_text());
        case ValueKind::Bool:
            return value.as_bool();
        case ValueKind::Error:
            // nlohmann reads a braced list made up of pairs that start with a string as an object,
            // here one with a single member.
            return Json{{"error", std::string(error_literal(value.as_error()))}};
        case ValueKind::Array:
            break;
    }
    const Array& array = value.as_array();
    Json rows = Json::array();
    // Element (r, c) lies at r * cols + c, so with 3 columns (1, 2) is element 5. The data must
    // fill the whole shape, since nothing here checks for a shorter vector.
    for (std::size_t r = 0; r < array.rows; ++r) {
        Json row = Json::array();
        for (std::size_t c = 0; c < array.cols; ++c)
            row.push_back(plain_json(array.data[r * array.cols + c]));
        // Pushing a Json array adds it as one nested element, so the result stays a list of rows
        // rather than one flat list.
        rows.push_back(row);
    }
    return rows;
}

TEST(ValueJsonTest, ArraysAsThePlainConversion) {
    // The fixed seed gives the same sequence on each run, so the round number in a failure message
    // is enough to find the array again.
    std::mt19937 random(20261228);
    // Numbers whose printing is delicate: both zeros, whole values, a very large and the smallest
    // positive double, and two that are not finite and must come out as null.
    const double specials[] = {0.0,
                               -0.0,
                               1.0,
                               -2.5,
                               1e300,
                               5e-324,
                               123456789012.0,
                               std::numeric_limits<double>::quiet_NaN(),
                               std::numeric_limits<double>::infinity()};
    // Covers characters that JSON must escape, multi-byte UTF-8 and a long text.
    const char* texts[] = {"",
                           "a",
                           "say \"hi\"\n",
                           "tab\there",
                           "\xC3\xA9\xE2\x82\xAC",
                           "a text long enough to be kept outside the string itself"};
    const auto any_value = [&]() -> Value {
        switch (random() % 6) {
            case 0:
                return Value();
            case 1:
                return Value::number(specials[random() % std::size(specials)]);
            case 2:
                return Value::number(static_cast<double>(random()) / 7.0);
            case 3:
                return Value::text_from_str(texts[random() % std::size(texts)]);
            case 4:
                return Value::boolean(random() % 2 == 0);
            // Takes the remaining remainder, 5. The cast relies on error kinds being numbered from
            // 0 up to kErrorKindCount - 1.
            default:
                return Value::error(static_cast<ErrorKind>(random() % kErrorKindCount));
        }
    };
    for (int round = 0; round < 200; ++round) {
        // Adding 1 keeps both sizes above zero: 1 to 30 rows and 1 to 4 columns.
        const std::size_t rows = 1 + random() % 30;
        const std::size_t cols = 1 + random() % 4;
        std::vector<Value> data;
        // Exactly rows * cols values are made, because the result of from_vec is dereferenced
        // below without a test.
        for (std::size_t i = 0; i < rows * cols; ++i) data.push_back(any_value());
        const Value value = Value::from_array(*Array::from_vec(rows, cols, std::move(data)));
        // Text is compared because 0.0 and -0.0 are equal as numbers, so tree equality would miss
        // a lost sign. ASSERT ends the test at the first differing round.
        ASSERT_EQ(value_to_json(value).dump(), plain_json(value).dump()) << "round " << round;
    }
}

// Not only the text: a number that is not finite is null in the tree too,
// where a caller reads it without printing, and every other kind keeps its
// JSON type.
TEST(ValueJsonTest, ArrayElementsHoldThePlainConversionsValues) {
    const double inf = std::numeric_limits<double>::infinity();
    // Row 0 holds the three numbers that are not finite, row 1 a number, a boolean and an empty
    // cell, row 2 a text, an error and negative zero.
    const Value value = Value::from_array(
        *Array::from_vec(3, 3,
                         {Value::number(inf), Value::number(-inf),
                          Value::number(std::numeric_limits<double>::quiet_NaN()), Value::number(2),
                          Value::boolean(true), Value(), Value::text_from_str("t"),
                          Value::error(ErrorKind::Value), Value::number(-0.0)}));
    const Json got = value_to_json(value);
    EXPECT_EQ(got, plain_json(value));
    // dump prints a number that is not finite as null anyway, so only the type in the tree shows
    // that it was really replaced.
    for (std::size_t c = 0; c < 3; ++c) EXPECT_TRUE(got[0][c].is_null()) << c;
    // A JSON integer 2 equals a float 2.0 in the comparison above, so the float type needs its own
    // check.
    EXPECT_TRUE(got[1][0].is_number_float());
    EXPECT_TRUE(got[1][1].is_boolean());
    EXPECT_TRUE(got[1][2].is_null());
}

}  // namespace
}  // namespace calvix::engine
