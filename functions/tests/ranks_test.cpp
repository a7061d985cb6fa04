// functions/tests/ranks_test.cpp — LARGE, SMALL, RANK, percentiles,
// quartiles and percent ranks.
#include "functions/stats/ranks.h"

#include <gtest/gtest.h>

#include "functions/tests/stats_values.h"

namespace calvix::functions {
namespace {

using namespace testing;

const FunctionArg kFour = list({4, 1, 3, 2});

TEST(Ranks, SelectionRoundsKUp) {
    expect_calls({
        {"LARGE", {list({3, 1, 2}), n(1.2)}, "2"},
        {"LARGE", {list({3, 1, 2}), n(1)}, "3"},
        {"SMALL", {list({3, 1, 2}), n(3)}, "3"},
        {"SMALL", {list({3, 1, 2}), n(0)}, "#NUM!"},
        {"LARGE", {list({3, 1, 2}), n(4)}, "#NUM!"},
        {"LARGE", {cells(arr(1, 2, {txt("a"), Value()})), n(1)}, "#NUM!"},
        {"SMALL", {list({5, 1, 9, 1}), written(row_of({1, 2, 4}))}, "{1,1,9}"},
        {"LARGE", {written(err(ErrorKind::Div0)), written(txt("x"))}, "#DIV/0!"},
    });
}

TEST(Ranks, RankTiesAndOrder) {
    const FunctionArg ref = list({1, 3, 3, 5});
    expect_calls({
        {"RANK.EQ", {n(3), ref}, "2"},
        {"RANK.AVG", {n(3), ref}, "2.5"},
        {"RANK.EQ", {n(3), ref, n(1)}, "2"},
        {"RANK.AVG", {n(3), ref, n(1)}, "2.5"},
        {"RANK", {n(5), ref, n(1)}, "4"},
        {"RANK", {n(4), list({1, 3, 5})}, "#N/A"},
        {"RANK", {written(row_of({5, 1})), ref}, "{1,4}"},
        {"RANK", {written(txt("x")), written(err(ErrorKind::Ref))}, "#VALUE!"},
        // The list's error before the order's, the order's before #N/A.
        {"RANK", {n(3), written(err(ErrorKind::Div0)), written(txt("x"))}, "#DIV/0!"},
        {"RANK.AVG", {n(3), ref, written(txt("x"))}, "#VALUE!"},
        {"RANK.EQ", {n(4), ref, written(err(ErrorKind::Ref))}, "#REF!"},
    });
}

TEST(Ranks, InclusiveAndExclusivePercentiles) {
    expect_calls({
        {"PERCENTILE.INC", {kFour, n(0.5)}, "2.5"},
        {"PERCENTILE", {kFour, n(1)}, "4"},
        {"PERCENTILE.INC", {kFour, n(0)}, "1"},
        {"PERCENTILE.INC", {kFour, n(0.1)}, "1.3"},
        {"PERCENTILE.INC", {kFour, n(1.2)}, "#NUM!"},
        {"PERCENTILE.INC", {cells(arr(1, 1, {txt("a")})), n(0.5)}, "#NUM!"},
        {"PERCENTILE.EXC", {kFour, n(0.2)}, "1"},
        {"PERCENTILE.EXC", {kFour, n(0.8)}, "4"},
        {"PERCENTILE.EXC", {kFour, n(0.5)}, "2.5"},
        {"PERCENTILE.EXC", {kFour, n(0.1)}, "#NUM!"},
        {"PERCENTILE.EXC", {kFour, n(0.9)}, "#NUM!"},
        {"QUARTILE.INC", {kFour, n(1.9)}, "1.75"},
        {"QUARTILE", {kFour, n(4)}, "4"},
        {"QUARTILE", {kFour, n(5)}, "#NUM!"},
        {"QUARTILE.EXC", {kFour, n(0)}, "#NUM!"},
        {"QUARTILE.EXC", {kFour, n(4)}, "#NUM!"},
        {"QUARTILE.EXC", {list({1, 2, 3, 4, 5, 6, 7}), n(1)}, "2"},
        {"PERCENTILE", {kFour, written(txt("0.5"))}, "2.5"},
    });
}

TEST(Ranks, PercentRankTruncatesAndInterpolates) {
    expect_calls({
        {"PERCENTRANK.INC", {kFour, n(2)}, "0.333"},
        {"PERCENTRANK.INC", {kFour, n(2.5)}, "0.5"},
        {"PERCENTRANK.INC", {kFour, n(2), n(1)}, "0.3"},
        {"PERCENTRANK.EXC", {kFour, n(1)}, "0.2"},
        {"PERCENTRANK.INC", {list({5}), n(5)}, "1"},
        {"PERCENTRANK", {kFour, n(4.5)}, "#N/A"},
        {"PERCENTRANK", {kFour, n(0.5)}, "#N/A"},
        {"PERCENTRANK", {kFour, n(2), n(0.5)}, "#NUM!"},
        {"PERCENTRANK", {kFour, n(2), n(400)}, "0.333333333333333"},
        {"PERCENTRANK", {cells(arr(1, 1, {txt("a")})), n(2)}, "#NUM!"},
    });
}

}  // namespace
}  // namespace calvix::functions
