// core/tests/finite_value_test.cpp — the stored form of a value: NaN and
// infinities become #NUM!, in arrays element by element, and everything else
// comes back untouched and still shared.
#include "core/finite_value.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace calvix {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

bool is_num_error(const Value& v) {
    return v.is_error() && v.as_error() == ErrorKind::Num;
}

TEST(FiniteValueTest, NonFiniteNumbersBecomeNumError) {
    for (const double x :
         {kNaN, -kNaN, kInf, -kInf, std::numeric_limits<double>::signaling_NaN()}) {
        EXPECT_TRUE(holds_non_finite(Value::number(x))) << x;
        EXPECT_TRUE(is_num_error(finite_value(Value::number(x)))) << x;
    }
}

TEST(FiniteValueTest, OtherValuesComeBackAsTheyWere) {
    const Value text = Value::text_from_str("inf");
    const Value cases[] = {
        Value::number(0),
        Value::number(-0.0),
        Value::number(std::numeric_limits<double>::max()),
        Value::number(-std::numeric_limits<double>::max()),
        Value::number(std::numeric_limits<double>::denorm_min()),
        Value(),
        Value::boolean(true),
        Value::error(ErrorKind::Div0),
        text,
    };
    for (const Value& v : cases) {
        EXPECT_FALSE(holds_non_finite(v)) << v.display_text();
        const Value stored = finite_value(v);
        EXPECT_EQ(stored.kind(), v.kind());
        EXPECT_TRUE(stored.eq(v) || (v.is_number() && stored.as_number() == v.as_number()))
            << v.display_text();
    }
    EXPECT_TRUE(finite_value(text).same_storage(text));
}

TEST(FiniteValueTest, ArraysAreMendedElementByElement) {
    const Value nested = Value::from_array(Array::row_of({Value::number(-kInf), Value::number(2)}));
    const Value array = Value::from_array(*Array::from_vec(
        2, 2, {Value::number(1), Value::number(kNaN), Value::text_from_str("x"), nested}));
    EXPECT_TRUE(holds_non_finite(array));

    const Value stored = finite_value(array);
    ASSERT_TRUE(stored.is_array());
    const Array& a = stored.as_array();
    ASSERT_EQ(a.rows, 2u);
    ASSERT_EQ(a.cols, 2u);
    EXPECT_EQ(a.at(0, 0).as_number(), 1);
    EXPECT_TRUE(is_num_error(a.at(0, 1)));
    EXPECT_EQ(a.at(1, 0).as_text(), "x");
    // An array inside an array is mended too.
    ASSERT_TRUE(a.at(1, 1).is_array());
    EXPECT_TRUE(is_num_error(a.at(1, 1).as_array().at(0, 0)));
    EXPECT_EQ(a.at(1, 1).as_array().at(0, 1).as_number(), 2);
    // The original storage is never written into.
    EXPECT_TRUE(std::isnan(array.as_array().at(0, 1).as_number()));

    // A finite array is not copied.
    const Value finite = Value::from_array(Array::row_of({Value::number(1), Value()}));
    EXPECT_FALSE(holds_non_finite(finite));
    EXPECT_TRUE(finite_value(finite).same_storage(finite));
}

}  // namespace
}  // namespace calvix
