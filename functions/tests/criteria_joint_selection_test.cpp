// functions/tests/criteria_joint_selection_test.cpp — the selection of a
// joint walk whose cells come out of reading order within a row (ranges that
// start at different columns), in a narrow shape and in one wide enough that
// a row is decided by the positions the walk met in it: the same numbers in
// reading order, the first error in reading order, and every blank position
// counted.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "core/value.h"
#include "functions/criteria/criterion.h"
#include "functions/criteria/joint_selection.h"

namespace calvix::functions {
namespace {

struct Placed {
    std::uint32_t row;
    std::uint32_t col;
    std::uint32_t range;
    Value value;
};

struct SelectionCase {
    const char* name;
    const char* criterion;  // on range 1, or on range 0 without a value range
    bool values;            // range 0 is the value range
    std::vector<Placed> cells;
    // What a selection over 4 rows of `cols` positions gives: the count
    // from the positions the cells decide and those blank in every range.
    std::size_t met_count;
    bool blanks_selected;
    std::vector<double> numbers;
    std::optional<ErrorKind> error;
};

TEST(JointSelection, RowsOutOfOrderNarrowAndWide) {
    const Value big = Value::number(1e16);
    const std::vector<SelectionCase> cases = {
        // Added in reading order 1e16 + 1 - 1e16 is 0; in the walk's order 1.
        {"order",
         "<>x",
         true,
         {{1, 2, 0, Value::number(-1e16)},
          {1, 0, 0, big},
          {1, 1, 0, Value::number(1)},
          {1, 2, 1, Value::text_from_str("b")},
          {1, 0, 1, Value::text_from_str("a")}},
         3,
         true,
         {1e16, 1, -1e16},
         std::nullopt},
        {"first error",
         "<>x",
         true,
         {{2, 2, 0, Value::error(ErrorKind::Div0)}, {2, 1, 0, Value::error(ErrorKind::NA)}},
         0,
         true,
         {},
         ErrorKind::NA},
        {"blanks refused",
         ">0",
         true,
         {{0, 2, 0, Value::number(3)},
          {0, 0, 0, Value::number(1)},
          {0, 1, 0, Value::number(2)},
          {0, 2, 1, Value::number(7)},
          {0, 0, 1, Value::number(5)}},
         2,
         false,
         {1, 3},
         std::nullopt},
        {"count of blanks",
         "",
         false,
         {{3, 2, 0, Value::number(1)}, {3, 0, 0, Value::text_from_str("")}},
         1,
         true,
         {},
         std::nullopt},
    };
    for (const SelectionCase& c : cases)
        for (const std::size_t cols : {std::size_t{3}, std::size_t{100}, std::size_t{16384}}) {
            const Criterion criterion = *criterion_from_value(Value::text_from_str(c.criterion));
            const JointCriterion joint{c.values ? 1u : 0u, &criterion};
            std::vector<JointCell> cells;
            for (const Placed& p : c.cells)
                cells.push_back(JointCell{p.row, p.col, p.range, &p.value});
            const auto feed = [&](JointVisitor visit) { visit(std::span<const JointCell>(cells)); };
            const JointFilledCells walk = feed;
            const auto got = joint_selection(
                std::span<const JointCriterion>(&joint, 1),
                c.values ? std::optional<std::uint32_t>(0) : std::nullopt, 4, cols, walk);
            if (c.error) {
                ASSERT_FALSE(got.has_value()) << c.name << ", " << cols;
                EXPECT_EQ(got.error(), *c.error) << c.name << ", " << cols;
                continue;
            }
            ASSERT_TRUE(got.has_value()) << c.name << ", " << cols;
            // Positions no cell lies at are blank in every range.
            std::vector<std::pair<std::uint32_t, std::uint32_t>> met;
            for (const Placed& p : c.cells)
                if (std::find(met.begin(), met.end(), std::pair(p.row, p.col)) == met.end())
                    met.emplace_back(p.row, p.col);
            const std::size_t blanks = c.blanks_selected ? 4 * cols - met.size() : 0;
            EXPECT_EQ(got->count, c.met_count + blanks) << c.name << ", " << cols;
            EXPECT_EQ(got->numbers, c.numbers) << c.name << ", " << cols;
        }
}

}  // namespace
}  // namespace calvix::functions
