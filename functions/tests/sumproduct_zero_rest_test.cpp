// functions/tests/sumproduct_zero_rest_test.cpp — SUMPRODUCT beside an
// argument whose rest counts as 0 walks only the terms of the rows (columns)
// that argument stores: it must give, bit for bit, what the walk over every
// term gives (the same arguments stored whole), the first error past those
// rows included, with the other arguments read element by element or
// judged by the bounds a pass keeps with them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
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
namespace zero_rest {

using namespace testing;

// More rows than the stored elements from which a kept array is judged by
// its bounds.
constexpr std::size_t kRows = 6'000;
static_assert(kRows > kMinSharedBoundsCells);
// The columns of a whole row.
constexpr std::size_t kCols = 16'384;

const Value kNA = err(ErrorKind::NA);
const Value kDiv0 = err(ErrorKind::Div0);

// A column of kRows: `stored`, then `rest`.
Value zero_col(std::vector<Value> stored, Value rest = num(0)) {
    return rest_column(std::move(stored), kRows, std::move(rest));
}

// Every element stored: scale * (1…count) down a column (across a row when
// `across`), with the elements `changed` names replaced.
Value numbers(std::size_t count, double scale = 1,
              std::vector<std::pair<std::size_t, Value>> changed = {}, bool across = false) {
    std::vector<Value> values;
    for (std::size_t i = 0; i < count; ++i) values.push_back(num(scale * double(i + 1)));
    for (auto& [at, v] : changed) values[at] = std::move(v);
    return Value::from_array(across ? Array::row_of(std::move(values))
                                    : Array::column_of(std::move(values)));
}
Value lines(std::vector<std::pair<std::size_t, Value>> changed = {}) {
    return numbers(kRows, 1, std::move(changed));
}

// A kRows x cols whole storing the block `stored` (rows x cols values),
// its other elements `rest`.
Value block(std::size_t rows, std::size_t cols, std::vector<Value> stored, std::size_t whole_cols,
            Value rest) {
    return with_rest(arr(rows, cols, std::move(stored)), kRows - rows, whole_cols - cols,
                     std::move(rest));
}

// kRows x cols, every element stored: numbers, with some replaced.
Value full_block(std::size_t cols, std::vector<std::pair<std::size_t, Value>> changed = {}) {
    std::vector<Value> values;
    for (std::size_t i = 0; i < kRows * cols; ++i) values.push_back(num(double(i % 97) - 40));
    for (auto& [at, v] : changed) values[at] = std::move(v);
    return arr(kRows, cols, std::move(values));
}

struct ZeroRestCase {
    const char* label;
    std::vector<Value> args;
    const char* expected;
};

std::vector<FunctionArg> as_args(const std::vector<Value>& values) {
    std::vector<FunctionArg> args;
    for (const Value& v : values) args.push_back(written(v));
    return args;
}

TEST(SumproductZeroRest, SameAsTheWalkOverEveryTerm) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Value zero3 = zero_col({num(1), num(2), num(3)});
    const ZeroRestCase cases[] = {
        {"zero rest first", {zero3, lines()}, "14"},
        {"zero rest second", {lines(), zero3}, "14"},
        {"zero rest third", {lines(), numbers(kRows, -0.5), zero3}, "-18"},
        {"two zero rests, the shorter kept",
         {zero_col({num(1), num(1), num(1), num(1)}), zero3, lines()},
         "14"},
        {"another argument's own rest past the rows", {zero3, zero_col({num(1)}, num(5))}, "26"},
        {"error in the stored rows", {zero_col({num(1), kNA, num(3)}), lines()}, "#N/A"},
        {"error past the stored rows", {zero3, lines({{4'000, kDiv0}})}, "#DIV/0!"},
        {"error in the last row", {lines({{kRows - 1, kDiv0}}), zero3}, "#DIV/0!"},
        // At one place the first argument's error wins; else the first place.
        {"errors at one place past the rows",
         {lines({{4'000, kNA}}), zero3, lines({{4'000, kDiv0}})},
         "#N/A"},
        {"errors at one place, other order",
         {lines({{4'000, kDiv0}}), zero3, lines({{4'000, kNA}})},
         "#DIV/0!"},
        {"the earlier of two errors",
         {lines({{4'001, kDiv0}}), zero3, lines({{4'000, kNA}})},
         "#N/A"},
        {"error rest of another argument",
         {zero3, zero_col({num(1), num(2), num(3), num(4)}, kDiv0)},
         "#DIV/0!"},
        {"error rest within the stored rows",
         {zero_col({num(1), num(2), num(3), num(4), num(5)}),
          zero_col({num(1)}, err(ErrorKind::Num))},
         "#NUM!"},
        {"error rest of the only argument", {zero_col({num(1)}, kDiv0)}, "#DIV/0!"},
        // Row-major order across two columns: a place past the stored
        // column in row 1 comes before the stored column's row 2.
        {"error right of the stored column first",
         {block(3, 1, {num(1), kNA, num(3)}, 2, num(0)), full_block(2, {{1, kDiv0}})},
         "#DIV/0!"},
        {"error in the stored column first",
         {block(3, 1, {num(1), kNA, num(3)}, 2, num(0)), full_block(2, {{5, kDiv0}})},
         "#N/A"},
        {"a block of two columns",
         {block(2, 2, {num(1), num(2), num(3), num(4)}, 3, num(0)), full_block(3)},
         "-373"},
        {"text rest", {zero_col({num(1), num(2), num(3)}, txt("")), lines()}, "14"},
        {"logical rests",
         {zero_col({num(1), num(2), num(3)}, boolean(true)),
          zero_col({num(1), num(2), num(3)}, boolean(false)), lines()},
         "36"},
        {"blank rest", {zero_col({num(1), num(2), num(3)}, Value()), lines()}, "14"},
        {"text and logical elements",
         {zero_col({txt("a"), boolean(true), num(3), Value()}),
          lines({{3, txt("x")}, {4'000, boolean(true)}, {4'001, txt("y")}})},
         "9"},
        {"negative zeros", {zero_col({num(-0.0), num(-0.0)}, num(-0.0)), lines()}, "0"},
        {"negative zero rest", {zero_col({num(-1)}, num(-0.0)), numbers(kRows, -1)}, "1"},
        {"products that cancel",
         {zero_col({num(1), num(-1)}, num(-0.0)), numbers(kRows, 1e17, {{1, num(1e17)}})},
         "0"},
        {"longer line", {zero3, numbers(kRows + 1)}, "#VALUE!"},
        {"a row beside a column", {zero3, numbers(kRows, 1, {}, true)}, "#VALUE!"},
        {"row across",
         {with_rest(numbers(3, 1, {}, true), 0, kCols - 3, num(0)), numbers(kCols, 1, {}, true)},
         "14"},
        {"row across, error past",
         {numbers(kCols, 1, {{9'000, kNA}}, true),
          with_rest(numbers(3, 1, {}, true), 0, kCols - 3, num(0))},
         "#N/A"},
        {"one argument", {zero3}, "6"},
        {"one argument stored whole", {lines()}, "18003000"},
        // 1e200 * 1e200 is infinite before the 0 meets it: 0 times that is
        // NaN, and the sum #NUM!; the 0 first keeps every product 0.
        {"overflow before the zero",
         {numbers(kRows, 1e200, {{0, num(1)}, {1, num(1)}, {2, num(1)}}),
          numbers(kRows, 1e200, {{0, num(1)}, {1, num(1)}, {2, num(1)}}), zero3},
         "#NUM!"},
        {"zero before the large numbers",
         {zero3, numbers(kRows, 1e200, {{0, num(1)}, {1, num(1)}, {2, num(1)}}),
          numbers(kRows, 1e200, {{0, num(1)}, {1, num(1)}, {2, num(1)}})},
         "6"},
        {"large numbers without overflow",
         {zero3, numbers(kRows, 1e150), numbers(kRows, 1e150)},
         "3.6E+301"},
        {"infinity past the rows", {zero3, lines({{4'000, num(inf)}})}, "#NUM!"},
        {"NaN past the rows", {lines({{4'000, num(nan)}}), zero3}, "#NUM!"},
        {"NaN and a later error",
         {lines({{4'000, num(nan)}}), zero3, lines({{4'500, kNA}})},
         "#N/A"},
    };
    for (const ZeroRestCase& c : cases) {
        const std::vector<FunctionArg> args = as_args(c.args);
        std::vector<FunctionArg> whole = args;
        for (FunctionArg& a : whole) a.value = stored_whole(a.value, 200'000'000);
        const Value want = call_named("SUMPRODUCT", whole);
        EXPECT_EQ(show(want), c.expected) << c.label;
        const Value plain = call_named("SUMPRODUCT", args);
        EXPECT_TRUE(same_bits(plain, want)) << c.label << ": " << show(plain);
        SharingContext sharing;
        const Value shared = call_named_in("SUMPRODUCT", args, sharing);
        EXPECT_TRUE(same_bits(shared, want)) << c.label << ", shared: " << show(shared);
    }
}

}  // namespace zero_rest
}  // namespace
}  // namespace calvix::functions
