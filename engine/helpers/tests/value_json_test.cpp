// Cell values as command results show them.
#include "engine/helpers/value_json.h"

#include <gtest/gtest.h>

#include <limits>
#include <nlohmann/json.hpp>

namespace calvix::engine {
namespace {

using Json = nlohmann::json;

TEST(ValueJsonTest, EveryKind) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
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
    };
    for (const auto& [value, text] : cases) EXPECT_EQ(value_to_json(value).dump(), text) << text;
}

}  // namespace
}  // namespace calvix::engine
