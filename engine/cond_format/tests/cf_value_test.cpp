// Conditional-format thresholds resolved to numbers.
#include "engine/cond_format/cf_value.h"

#include <gtest/gtest.h>

#include <vector>

#include "model/workbook.h"

namespace calvix::engine {
namespace {

using K = model::CfValueKind;

// Percent measures along the span from smallest to largest, so 50 gives 10 + 0.5 × 30 = 25 and 150
// runs past the maximum to 55. Percentile goes by rank: 0.5 × 3 = 1.5, halfway between 20 and 30,
// with 150 and -5 held to the ends 40 and 10. With no numbers, Min and Percentile give 0, while a
// fixed Number keeps its own value.
TEST(CfValue, RankedThresholds) {
    const model::Workbook wb;
    const std::vector<double> four = {10, 20, 30, 40};
    const std::vector<double> one = {7};
    const std::vector<double> none;
    struct Case {
        const std::vector<double>& numbers;
        K threshold;
        double expected;
    };
    const Case cases[] = {
        {four, {K::Min{}}, 10},           {four, {K::Max{}}, 40},
        {four, {K::Percent{50}}, 25},     {four, {K::Percentile{50}}, 25},
        {four, {K::Percentile{100}}, 40}, {four, {K::Percentile{150}}, 40},
        {four, {K::Percentile{-5}}, 10},  {four, {K::Percent{150}}, 55},
        {four, {K::Percentile{0}}, 10},   {one, {K::Percent{30}}, 7},
        {one, {K::Percentile{90}}, 7},    {none, {K::Min{}}, 0},
        {none, {K::Percentile{50}}, 0},   {none, {K::Number{5}}, 5},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(resolve_cf_value(wb, 0, 0, 0, c.numbers, c.threshold), c.expected)
            << static_cast<int>(c.threshold.kind());
}

TEST(CfValue, FormulaThresholdsAtTheCell) {
    model::Workbook wb;
    model::Sheet& s = wb.sheet_mut(0);
    for (std::uint32_t r = 0; r < 9; ++r) ASSERT_TRUE(s.set_value(r, 0, Value::number(r + 1.0)));
    ASSERT_TRUE(s.set_value(0, 1, Value::text_from_str(" 12 ")));
    ASSERT_TRUE(s.set_value(0, 2, Value::text_from_str("abc")));
    struct Case {
        const char* text;
        double expected;
    };
    // A threshold must come out as a number whatever the formula gives: padded text " 12 " reads
    // as 12, TRUE as 1, an array as its first element, and plain text, an error or a formula that
    // does not parse as 0. The leading "=" may be left out.
    const Case cases[] = {
        {"=MAX($A$1:$A$9)/2", 4.5},
        {"B1", 12},
        {"=C1", 0},
        {"TRUE", 1},
        {"=1/0", 0},
        {"=(", 0},
        {"={3,4}", 3},
        {"=A1*10", 10},
    };
    const std::vector<double> none;
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(resolve_cf_value(wb, 0, 0, 5, none, K{K::Formula{c.text}}), c.expected)
            << c.text;
}

}  // namespace
}  // namespace calvix::engine
