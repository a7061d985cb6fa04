// engine/helpers/tests/value_json_test.cpp — cell values as JSON: each kind
// alone, and arrays, whose elements are placed in their rows directly, checked
// against the JSON of each element made alone.
#include "engine/helpers/value_json.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <vector>

namespace calvix::engine {
namespace {

using Json = nlohmann::json;

constexpr double kInf = std::numeric_limits<double>::infinity();

// One of every kind an array element can hold, the awkward numbers included.
std::vector<Value> every_kind() {
    return {Value::number(1),
            Value::number(-0.125),
            Value::number(-0.0),
            Value::number(1e300),
            Value::number(kInf),
            Value::number(-kInf),
            Value::number(std::nan("")),
            Value::boolean(true),
            Value::boolean(false),
            Value(),
            Value::text_from_str(""),
            Value::text_from_str("say \"hi\"\n\xC3\xA9"),
            Value::error(ErrorKind::Div0),
            Value::error(ErrorKind::NA)};
}

TEST(ValueJson, EachKindAlone) {
    const struct {
        Value value;
        const char* text;
    } cases[] = {
        {Value::number(2.5), "2.5"},
        {Value::number(3), "3.0"},
        {Value::number(kInf), "null"},
        {Value::number(std::nan("")), "null"},
        {Value::boolean(false), "false"},
        {Value(), "null"},
        {Value::text_from_str("a\tb"), R"("a\tb")"},
        {Value::error(ErrorKind::Value), R"({"error":"#VALUE!"})"},
    };
    for (const auto& c : cases) EXPECT_EQ(value_to_json(c.value).dump(), c.text) << c.text;
    EXPECT_TRUE(value_to_json(Value::number(kInf)).is_null());
}

// The rows of an array as the JSON of each element made alone would give.
Json rows_one_by_one(const Array& array) {
    Json rows = Json::array();
    for (std::size_t r = 0; r < array.rows; ++r) {
        Json row = Json::array();
        for (std::size_t c = 0; c < array.cols; ++c) {
            const std::size_t at = r * array.cols + c;
            row.push_back(at < array.data.size() ? value_to_json(array.data[at]) : Json());
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

TEST(ValueJson, ArrayElementsAsEachAlone) {
    const std::vector<Value> kinds = every_kind();
    // Every kind in a column, a row and a block, each shifted so every kind
    // meets every column.
    for (const auto& [rows, cols] :
         std::vector<std::pair<std::size_t, std::size_t>>{{14, 1}, {1, 14}, {7, 2}, {2, 7}}) {
        for (std::size_t shift = 0; shift < kinds.size(); ++shift) {
            std::vector<Value> data;
            for (std::size_t i = 0; i < rows * cols; ++i)
                data.push_back(kinds[(i + shift) % kinds.size()]);
            const std::optional<Array> array = Array::from_vec(rows, cols, std::move(data));
            ASSERT_TRUE(array);
            const Json got = value_to_json(Value::from_array(*array));
            const Json want = rows_one_by_one(*array);
            EXPECT_EQ(got, want) << rows << "x" << cols << " shift " << shift;
            EXPECT_EQ(got.dump(), want.dump()) << rows << "x" << cols << " shift " << shift;
        }
    }
}

TEST(ValueJson, ArrayTextAndShortData) {
    const std::optional<Array> mixed =
        Array::from_vec(2, 3,
                        {Value::number(1), Value::boolean(true), Value::number(kInf), Value(),
                         Value::text_from_str("x"), Value::error(ErrorKind::NA)});
    ASSERT_TRUE(mixed);
    EXPECT_EQ(value_to_json(Value::from_array(*mixed)).dump(),
              R"([[1.0,true,null],[null,"x",{"error":"#N/A"}]])");
    // Positions past the data an array holds give null.
    Array short_data;
    short_data.rows = 2;
    short_data.cols = 2;
    short_data.data = {Value::number(4), Value::boolean(false), Value::number(5)};
    EXPECT_EQ(value_to_json(Value::from_array(std::move(short_data))).dump(),
              "[[4.0,false],[5.0,null]]");
}

}  // namespace
}  // namespace calvix::engine
