// functions/tests/results_test.cpp — finish_result, the array builder and
// text pieces.
#include "functions/results.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "functions/tests/fn_test_values.h"

namespace calvix::functions {
namespace {

using namespace testing;

std::string repeat(std::string_view piece, std::size_t times) {
    std::string s;
    for (std::size_t i = 0; i < times; ++i) s += piece;
    return s;
}

TEST(FinishResult, Normalises) {
    const double inf = std::numeric_limits<double>::infinity();
    const Value long_array = arr(1, 2, {num(std::nan("")), txt(repeat("a", 40000))});
    struct Case {
        const char* what;
        FnResult in;
        Value out;
    };
    const Case cases[] = {
        {"NaN", num(std::nan("")), err(ErrorKind::Num)},
        {"infinity", num(inf), err(ErrorKind::Num)},
        {"minus infinity", -inf, err(ErrorKind::Num)},
        {"ordinary number", num(-1.5), num(-1.5)},
        {"largest double", std::numeric_limits<double>::max(),
         num(std::numeric_limits<double>::max())},
        {"an error kind", ErrorKind::Div0, err(ErrorKind::Div0)},
        {"a reader's failure", std::unexpected(ErrorKind::NA), err(ErrorKind::NA)},
        {"error value", err(ErrorKind::Spill), err(ErrorKind::Spill)},
        {"empty", Value(), Value()},
        {"logical", boolean(false), boolean(false)},
        {"32,767 characters", txt(repeat("a", 32767)), txt(repeat("a", 32767))},
        {"32,768 characters", txt(repeat("a", 32768)), err(ErrorKind::Value)},
        {"20,000 two-byte characters", txt(repeat("\xC3\xA9", 20000)),
         txt(repeat("\xC3\xA9", 20000))},
        {"32,768 two-byte characters", txt(repeat("\xC3\xA9", 32768)), err(ErrorKind::Value)},
        {"array elements are not inspected", long_array, long_array},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Value got = finish_result(c.in);
        if (c.out.is_array()) {
            EXPECT_TRUE(got.same_storage(c.out));
        } else {
            EXPECT_TRUE(got.eq(c.out)) << got.display_text().substr(0, 20);
        }
    }
    const Value zero = finish_result(-0.0);
    ASSERT_TRUE(zero.is_number());
    EXPECT_FALSE(std::signbit(zero.as_number()));
}

TEST(MakeArray, ShapeCapAndFill) {
    struct Case {
        std::size_t rows, cols, values;
        std::optional<ErrorKind> error;
    };
    const Case cases[] = {
        {2, 3, 6, std::nullopt},
        {1, 1, 1, std::nullopt},
        {2, 3, 5, ErrorKind::Calc},
        {2, 3, 7, ErrorKind::Calc},
        {0, 3, 0, ErrorKind::Calc},
        {4000, 2501, 0, ErrorKind::Num},
        {10'000'001, 1, 0, ErrorKind::Num},
        {std::numeric_limits<std::size_t>::max(), 2, 0, ErrorKind::Num},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.rows) + "x" + std::to_string(c.cols));
        std::vector<Value> values;
        for (std::size_t i = 0; i < c.values; ++i) values.push_back(num(static_cast<double>(i)));
        const Value v = finish_result(make_array(c.rows, c.cols, std::move(values)));
        if (c.error) {
            ASSERT_TRUE(v.is_error());
            EXPECT_EQ(v.as_error(), *c.error);
        } else {
            ASSERT_TRUE(v.is_array());
            EXPECT_EQ(v.as_array().rows, c.rows);
            EXPECT_EQ(v.as_array().cols, c.cols);
            EXPECT_TRUE(
                v.as_array().at(c.rows - 1, c.cols - 1).eq(num(static_cast<double>(c.values - 1))));
        }
    }
}

TEST(PiecesToValues, KeepsOrDropsEmptyPieces) {
    const std::vector<std::string_view> pieces{"a", "", "b c", ""};
    const std::vector<Value> kept = pieces_to_values(pieces, false);
    ASSERT_EQ(kept.size(), 4u);
    EXPECT_TRUE(kept[1].is_text());
    EXPECT_EQ(kept[1].as_text(), "");
    const std::vector<Value> dropped = pieces_to_values(pieces, true);
    ASSERT_EQ(dropped.size(), 2u);
    EXPECT_EQ(dropped[0].as_text(), "a");
    EXPECT_EQ(dropped[1].as_text(), "b c");
}

}  // namespace
}  // namespace calvix::functions
