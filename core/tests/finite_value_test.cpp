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

// An array that stands for a larger one (a whole column) keeps its shape:
// a non-finite element or rest is mended, and the rest is never dropped.
TEST(FiniteValueTest, AnArrayWithARestKeepsItsShapeAndHasItsRestMended) {
    const Value block =
        Value::from_array(Array::column_of({Value::number(kNaN), Value::number(1)}));
    struct Case {
        const char* name;
        Value value;
        bool mended_block;
        bool rest_is_num;
    };
    const Case cases[] = {
        {"a NaN in the block", with_rest(block, 5, 0, Value::number(0)), true, false},
        {"an infinite rest",
         with_rest(Value::from_array(Array::column_of({Value::number(1)})), 5, 0,
                   Value::number(kInf)),
         false, true},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(holds_non_finite(c.value)) << c.name;
        const Value stored = finite_value(c.value);
        ASSERT_TRUE(stored.is_array()) << c.name;
        const Array& a = stored.as_array();
        EXPECT_EQ(a.full_rows(), c.value.as_array().full_rows()) << c.name;
        EXPECT_EQ(a.full_cols(), 1u) << c.name;
        EXPECT_EQ(is_num_error(a.element(0, 0)), c.mended_block) << c.name;
        EXPECT_EQ(is_num_error(a.element(a.full_rows() - 1, 0)), c.rest_is_num) << c.name;
        if (!c.rest_is_num) EXPECT_EQ(a.element(a.full_rows() - 1, 0).as_number(), 0) << c.name;
    }
    // Rests by column are mended each in its column.
    const Value by_column =
        with_column_rests(Value::from_array(Array::row_of({Value::number(1), Value::number(2)})), 4,
                          {Value::number(kInf), Value()});
    EXPECT_TRUE(holds_non_finite(by_column));
    const Value mended = finite_value(by_column);
    ASSERT_TRUE(mended.is_array());
    EXPECT_FALSE(mended.as_array().uniform_rest());
    EXPECT_TRUE(is_num_error(mended.as_array().element(4, 0)));
    EXPECT_TRUE(mended.as_array().element(4, 1).is_empty());
    // A finite array with a rest is the same storage.
    const Value finite =
        with_rest(Value::from_array(Array::single(Value::number(2))), 3, 0, Value());
    EXPECT_TRUE(finite_value(finite).same_storage(finite));
}

}  // namespace
}  // namespace calvix
