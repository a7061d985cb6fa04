// functions/tests/aggregate_test.cpp — the aggregate worker of SUBTOTAL and
// AGGREGATE: the nineteen operations, their empty cases and the order of
// errors.
#include "functions/stats/aggregate.h"

#include <gtest/gtest.h>

#include "functions/tests/stats_values.h"

namespace calvix::functions {
namespace {

using namespace testing;
using stats::aggregate_values;
using stats::aggregate_values_k;

TEST(Aggregate, EveryOperationOverOneList) {
    // The numeric operations see 4, 1, 3 and 3, because the row is opened while the text, the
    // blank and TRUE are skipped. Operation 3 counts whatever is not blank, hence 6.
    const std::vector<Value> values = {num(4),         txt("t"),      Value(),
                                       row_of({1, 3}), boolean(true), num(3)};
    struct Case {
        std::uint32_t number;
        std::string expected;
    };
    // The four numbers sum to 11 with mean 2.75, and their squared deviations sum to 4.75.
    // Operation 10 divides that by 3, operation 11 by 4. Numbers from 101 repeat the results of 1,
    // 5, 9 and 11.
    const Case cases[] = {
        {1, "2.75"},
        {2, "4"},
        {3, "6"},
        {4, "4"},
        {5, "1"},
        {6, "36"},
        {7, "1.2583057392117916"},
        {8, "1.0897247358851685"},
        {9, "11"},
        {10, "1.5833333333333333"},
        {11, "1.1875"},
        {12, "3"},
        {13, "3"},
        {101, "2.75"},
        {105, "1"},
        {109, "11"},
        {111, "1.1875"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        const Value v = aggregate_values(c.number, values);
        // Leaves the test before as_number is asked of an error value.
        ASSERT_TRUE(v.is_number()) << show(v);
        EXPECT_DOUBLE_EQ(v.as_number(), std::stod(c.expected));
    }
}

TEST(Aggregate, OperationsWithK) {
    const std::vector<Value> values = {num(4), num(1), num(3), num(2)};
    struct Case {
        std::uint32_t number;
        Value k;
        std::string expected;
    };
    // Sorted, the values are 1, 2, 3, 4. Operation 17 cuts k = 1.9 to 1 and gives 1 + 0.25 * 3 =
    // 1.75. Operation 18 looks at position k * 5, so 0.2 lands on the first value and 0.1 falls
    // before it. k itself is read like an argument: TRUE is 1, an array gives its first element, a
    // blank is 0.
    const Case cases[] = {
        {14, num(2), "3"},       {14, txt("2"), "3"},         {15, num(1), "1"},
        {16, num(0.5), "2.5"},   {17, num(1.9), "1.75"},      {18, num(0.2), "1"},
        {19, num(2), "2.5"},     {14, boolean(true), "4"},    {14, row_of({2, 3}), "3"},
        {15, Value(), "#NUM!"},  {14, txt("two"), "#VALUE!"}, {14, err(ErrorKind::Ref), "#REF!"},
        {18, num(0.1), "#NUM!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.number) + " " + show(c.k));
        EXPECT_EQ(show(aggregate_values_k(c.number, values, c.k)), c.expected);
    }
}

TEST(Aggregate, EmptyListsAndErrorOrder) {
    // This list holds no number but is not empty to operation 3, which counts the text and gives 1
    // below.
    const std::vector<Value> none = {txt("a"), Value()};
    EXPECT_EQ(show(aggregate_values(9, none)), "0");
    EXPECT_EQ(show(aggregate_values(6, none)), "0");
    EXPECT_EQ(show(aggregate_values(1, none)), "#DIV/0!");
    EXPECT_EQ(show(aggregate_values(4, none)), "0");
    // A sample deviation divides by n - 1, which is zero for one value.
    EXPECT_EQ(show(aggregate_values(7, std::vector<Value>{num(1)})), "#DIV/0!");
    EXPECT_EQ(show(aggregate_values(12, none)), "#NUM!");
    // No value occurs twice, so there is no mode.
    EXPECT_EQ(show(aggregate_values(13, std::vector<Value>{num(1), num(2)})), "#N/A");
    EXPECT_EQ(show(aggregate_values(3, none)), "1");
    // An error among the values comes first, whatever the operation.
    const std::vector<Value> with_error = {num(1), row_of({2}), err(ErrorKind::Div0)};
    // Operation 2 only counts numbers, yet it does not skip the error.
    EXPECT_EQ(show(aggregate_values(2, with_error)), "#DIV/0!");
    // Even an unknown function number gives way to the error in the list.
    EXPECT_EQ(show(aggregate_values(20, with_error)), "#DIV/0!");
    EXPECT_EQ(show(aggregate_values(14, with_error)), "#DIV/0!");
    // Then a missing k, then the function number.
    EXPECT_EQ(show(aggregate_values(14, std::vector<Value>{num(1)})), "#VALUE!");
    // 112 is refused although 12 and 111 both work.
    EXPECT_EQ(show(aggregate_values(112, std::vector<Value>{num(1)})), "#VALUE!");
    EXPECT_EQ(show(aggregate_values(20, std::vector<Value>{num(1)})), "#VALUE!");
    EXPECT_EQ(show(aggregate_values(0, std::vector<Value>{num(1)})), "#VALUE!");
    // Non-finite results are #NUM!.
    EXPECT_EQ(show(aggregate_values(6, std::vector<Value>{num(1e200), num(1e200)})), "#NUM!");
}

}  // namespace
}  // namespace calvix::functions
