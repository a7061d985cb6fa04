// functions/tests/kept_extremes_test.cpp — MAX, MIN, LARGE(…, 1) and
// SMALL(…, 1) over an array whose bounds a pass keeps read their result
// there: bit for bit what the walk over its elements gives, 0 and -0 where
// they tie, errors, numbers that are not finite, rests, no number at all,
// arrays too small to ask for their bounds and calls that read more than one
// array included.
#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "functions/limits.h"
#include "functions/tests/fn_call.h"
#include "functions/tests/fn_test_values.h"
#include "functions/tests/rest_twin.h"
#include "functions/tests/sharing_context.h"

namespace calvix::functions {
namespace {
// Named apart from the helpers of the tests built in one unit with these.
namespace kept_extremes {

using namespace testing;

constexpr std::size_t kRows = 6'000;
static_assert(kRows > kMinSharedBoundsCells);

// kRows numbers down a column, `number(i)` at row i, with the elements
// `changed` names replaced.
Value column(const std::function<double(std::size_t)>& number,
             std::vector<std::pair<std::size_t, Value>> changed = {}, std::size_t rows = kRows) {
    std::vector<Value> values;
    for (std::size_t i = 0; i < rows; ++i) values.push_back(num(number(i)));
    for (auto& [at, v] : changed) values[at] = std::move(v);
    return Value::from_array(Array::column_of(std::move(values)));
}
double rising(std::size_t i) {
    return double(i + 1);
}
double falling_below_zero(std::size_t i) {
    return -double(i + 1);
}

struct ExtremeCase {
    const char* label;
    Value array;
    const char* max;  // as MAX shows it
    const char* min;
};

TEST(KeptExtremes, SameAsTheWalkOverTheElements) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Value stored = column(rising, {}, 5'000);
    std::vector<Value> texts(kRows, txt("a"));
    std::vector<Value> block(4'000 * 2);
    for (std::size_t i = 0; i < block.size(); ++i) block[i] = num(double(i % 97) - 40);
    const ExtremeCase cases[] = {
        {"rising", column(rising), "6000", "1"},
        {"rising from 0", column([](std::size_t i) { return double(i); }), "5999", "0"},
        {"below 0", column(falling_below_zero), "-1", "-6000"},
        {"-0 before 0 at the top", column(falling_below_zero, {{10, num(-0.0)}, {20, num(0)}}), "0",
         "-6000"},
        {"0 before -0 at the top", column(falling_below_zero, {{10, num(0)}, {20, num(-0.0)}}), "0",
         "-6000"},
        {"-0 alone at the top", column(falling_below_zero, {{10, num(-0.0)}}), "0", "-6000"},
        {"-0 before 0 at the bottom", column(rising, {{10, num(-0.0)}, {20, num(0)}}), "6000", "0"},
        {"0 alone at the bottom", column(rising, {{4'000, num(0)}}), "6000", "0"},
        {"error", column(rising, {{3'000, err(ErrorKind::NA)}}), "#N/A", "#N/A"},
        {"error rest", with_rest(stored, 2'000, 0, err(ErrorKind::Div0)), "#DIV/0!", "#DIV/0!"},
        {"rest above", with_rest(stored, 2'000, 0, num(9'999)), "9999", "1"},
        {"rest below", with_rest(stored, 2'000, 0, num(-5)), "5000", "-5"},
        {"-0 rest after 0", with_rest(column(rising, {{7, num(0)}}), 9, 0, num(-0.0)), "6000", "0"},
        {"text rest", with_rest(stored, 2'000, 0, txt("x")), "5000", "1"},
        {"texts and logicals",
         column(rising, {{kRows - 1, boolean(true)}, {0, txt("0")}, {1, boolean(false)}}), "5999",
         "3"},
        {"no numbers", Value::from_array(Array::column_of(texts)), "0", "0"},
        {"infinity", column(rising, {{5, num(inf)}}), "#NUM!", "1"},
        {"minus infinity", column(rising, {{5, num(-inf)}}), "6000", "#NUM!"},
        {"NaN", column(rising, {{5, num(nan)}}), "6000", "1"},
        {"too few to ask", column(rising, {{10, num(-0.0)}}, 100), "100", "0"},
        {"a row", Value::from_array(Array::row_of(std::vector<Value>(16'384, num(-0.0)))), "0",
         "0"},
        {"a block with a rest across", with_rest(arr(4'000, 2, std::move(block)), 10, 3, num(57)),
         "57", "-40"},
    };
    const Value nums[] = {num(1), num(0.5), num(2), txt("x"), err(ErrorKind::NA)};
    for (const ExtremeCase& c : cases) {
        SharingContext sharing;
        const auto check = [&](const char* name, std::vector<FunctionArg> args) {
            const Value want = call_named(name, args);
            // Twice: the bounds are made by the first call, read by the next.
            for (int round = 0; round < 2; ++round) {
                const Value got = call_named_in(name, args, sharing);
                EXPECT_TRUE(same_bits(got, want))
                    << c.label << ", " << name << " over " << args.size()
                    << " arguments: " << show(got) << ", not " << show(want);
            }
            return want;
        };
        EXPECT_EQ(show(check("MAX", {written(c.array)})), c.max) << c.label;
        EXPECT_EQ(show(check("MIN", {written(c.array)})), c.min) << c.label;
        for (const Value& k : nums) {
            check("LARGE", {written(c.array), written(k)});
            check("SMALL", {written(c.array), written(k)});
        }
        // More than the one array: the walk, as before.
        check("MAX", {written(c.array), written(num(1))});
        check("MIN", {written(c.array), written(err(ErrorKind::Div0))});
    }
}

}  // namespace kept_extremes
}  // namespace
}  // namespace calvix::functions
