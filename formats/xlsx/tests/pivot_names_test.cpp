// formats/xlsx/tests/pivot_names_test.cpp — pivot item texts, aggregation names and
// the show-as setting of a data field.
#include "formats/xlsx/pivot_names.h"

#include <gtest/gtest.h>

namespace calvix::xlsx {
namespace {

// Pins down the conversions between pivot XML and the model with literal inputs and exact results;
// the tests share no state. A blank and an empty array both read "(blank)", an empty text stays
// empty, and an array shows its first element.
TEST(PivotValueText, EachKind) {
    const struct {
        Value value;
        std::string text;
    } cases[] = {
        {Value::empty(), "(blank)"},
        {Value::number(0.1), "0.1"},
        {Value::number(1e15), "1E+15"},
        {Value::number(-2.5), "-2.5"},
        {Value::text_from_str(""), ""},
        {Value::text_from_str("East"), "East"},
        {Value::boolean(true), "TRUE"},
        {Value::boolean(false), "FALSE"},
        {Value::error(ErrorKind::Div0), "#DIV/0!"},
        {Value::error(ErrorKind::NA), "#N/A"},
        {Value::from_array(Array::row_of({Value::text_from_str("first"), Value::number(2)})),
         "first"},
        {Value::from_array(Array{}), "(blank)"},
    };
    for (const auto& c : cases) EXPECT_EQ(pivot_value_text(c.value), c.text) << c.text;
}

// The position in this list is the code expected, so "sum" gives 0 and "varp" gives 10; reordering
// the list breaks the test.
TEST(AggregationFromName, ExactNamesInOrder) {
    const char* names[] = {"sum",       "count",  "average", "max", "min", "product",
                           "countNums", "stdDev", "stdDevp", "var", "varp"};
    for (int i = 0; i < 11; ++i) EXPECT_EQ(aggregation_from_name(names[i]), i) << names[i];
    // Matching is by exact spelling: another letter case, a trailing space or a longer word gives
    // the unknown code.
    for (const char* other : {"Sum", "", "countnums", "sum ", "stddevp", "average2"}) {
        EXPECT_EQ(aggregation_from_name(other), kUnknownAggregation) << other;
    }
}

// Children with another name are passed over, and the second dataField is not reached.
TEST(PivotShowAs, FirstDataFieldChildDecides) {
    const XmlElement with{"ext",
                          {},
                          {XmlElement{"other", {{"pivotShowAs", "no"}}, {}, {}},
                           XmlElement{"dataField", {{"pivotShowAs", "percentOfParent"}}, {}, {}},
                           XmlElement{"dataField", {{"pivotShowAs", "index"}}, {}, {}}},
                          {}};
    EXPECT_EQ(pivot_show_as(with), "percentOfParent");
    const XmlElement bare{"ext", {}, {XmlElement{"dataField", {}, {}, {}}}, {}};
    EXPECT_EQ(pivot_show_as(bare), std::nullopt);
    // The attribute on the ext element itself does not count.
    const XmlElement none{"ext", {{"pivotShowAs", "index"}}, {}, {}};
    EXPECT_EQ(pivot_show_as(none), std::nullopt);
}

}  // namespace
}  // namespace calvix::xlsx
