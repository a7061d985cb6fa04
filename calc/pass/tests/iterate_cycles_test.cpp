// calc/pass/tests/iterate_cycles_test.cpp — iteration passes over circular
// references: convergence, the pass budget, cells outside the cycle, and the
// test of settled values.
#include "calc/pass/iterate_cycles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "calc/pass/calc_host.h"
#include "calc/tests/eval_fixture.h"
#include "calc/tests/recalc_fixture.h"

namespace calvix::calc {
namespace {

using testing::at;
using testing::EvalBook;
using testing::show;

// A first pass over every formula in CellKey order, then the iteration.
struct Iteration {
    testing::Pass pass;
    std::vector<CellKey> order;
    std::uint32_t passes = 0;

    Iteration(EvalBook& book, std::uint32_t max_iterations, double max_change) : pass(book, true) {
        order = pass.formulas.sorted_keys();
        for (const CellKey& k : order) pass.host.evaluate_cell_deep(k);
        passes = iterate_cycles(pass.host, order, max_iterations, max_change);
    }
    std::string value(std::string_view a1) {
        const Value* v = pass.host.memo.find(at(a1));
        return v ? show(*v) : "<none>";
    }
};

TEST(IterateCyclesTest, HalvingCycleSettlesWithinMaxChange) {
    EvalBook book;
    book.set(0, 0, "=A1/2+1");
    // Pass k gives 2 - 2^(1-k); the step from pass 10 to 11 is 2^-10 < 0.001.
    Iteration it(book, 100, 0.001);
    EXPECT_EQ(it.passes, 11u);
    EXPECT_EQ(it.value("A1"), show(Value::number(2 - std::ldexp(1.0, -10))));

    Iteration once(book, 1, 0.001);
    EXPECT_EQ(once.passes, 1u);
    EXPECT_EQ(once.value("A1"), "1");

    Iteration none(book, 0, 0.001);
    EXPECT_EQ(none.passes, 1u);
}

TEST(IterateCyclesTest, TextCycleStopsWhenItRepeats) {
    EvalBook book;
    book.set(0, 0, "=B1&\"\"");  // A1
    book.set(0, 1, "=A1");       // B1
    // Pass 1: B1 reads A1 as 0, A1 = "0"; pass 2: B1 = "0" (was 0); pass 3:
    // nothing changes.
    Iteration it(book, 100, 0.001);
    EXPECT_EQ(it.passes, 3u);
    EXPECT_EQ(it.value("A1"), "\"0\"");
    EXPECT_EQ(it.value("B1"), "\"0\"");
}

TEST(IterateCyclesTest, OnlyCellsRestingOnTheCycleAreEvaluatedAgain) {
    EvalBook book;
    book.set(0, 0, "=A1/2+1");  // A1, the cycle
    book.set(0, 1, "=A1*10");   // B1 reads it
    book.set(0, 2, "=5+1");     // C1 reads nothing provisional
    Iteration it(book, 3, 0);
    EXPECT_EQ(it.passes, 3u);
    EXPECT_EQ(it.value("A1"), "1.75");
    EXPECT_EQ(it.value("B1"), "17.5");
    // C1 was not put back: its first value stands, and it never joined the
    // iterating cells.
    EXPECT_EQ(it.value("C1"), "6");
    EXPECT_FALSE(it.pass.host.provisional.contains(at("C1")));
}

// A summary of a large range is kept for the other readers of the range
// only when it read no provisional cell: one that read the cycle is worked
// out again in each round, one over constants alone stays.
TEST(IterateCyclesTest, SummariesOverACycleFollowItsRounds) {
    EvalBook book;
    constexpr std::uint32_t kRows = 2000;
    for (std::uint32_t r = 0; r + 1 < kRows; ++r) book.set(r, 0, "1");
    book.set(kRows - 1, 0, "=A2000/2+1");  // the cycle, at the range's end
    for (std::uint32_t r = 0; r < 3; ++r) {
        book.set(r, 1, "=SUM(A1:A2000)");      // reads the cycle
        book.set(r, 2, "=SUM(A1:A1999)+C10");  // constants alone, and a cell
    }
    book.set(9, 2, "=A2000");
    Iteration it(book, 3, 0);
    EXPECT_EQ(it.passes, 3u);
    EXPECT_EQ(it.value("A2000"), "1.75");
    for (const char* cell : {"B1", "B2", "B3", "C1", "C2", "C3"})
        EXPECT_EQ(it.value(cell), "2000.75") << cell;
}

TEST(IterateCyclesTest, PassBudget) {
    struct Case {
        std::size_t cells;
        std::uint32_t max_iterations;
        std::uint32_t budget;
    };
    const Case cases[] = {
        {20'000, 1'000, 500},
        {100'000, 1'000, 100},
        {1'000'000, 1'000, 10},
        {0, 100, 100},
        {1, 0, 0},
        {10'000'001, 100, 1},
        {10'000'000, 100, 1},
        {3, 100, 100},
        {6'000'000, 100, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(iteration_pass_budget(c.cells, c.max_iterations), c.budget)
            << c.cells << " cells";
}

TEST(IterateCyclesTest, SettledValues) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        Value current, previous;
        bool settled;
    };
    const Case cases[] = {
        {Value::number(1.0005), Value::number(1), true},
        {Value::number(1.0011), Value::number(1), false},
        {Value::number(5), Value::number(5), true},
        {Value::number(nan), Value::number(nan), false},
        {Value::text_from_str("a"), Value::text_from_str("a"), true},
        {Value::text_from_str("a"), Value::text_from_str("A"), false},
        {Value::boolean(true), Value::boolean(true), true},
        {Value::error(ErrorKind::NA), Value::error(ErrorKind::NA), true},
        {Value::error(ErrorKind::NA), Value::error(ErrorKind::Value), false},
        {Value::number(0), Value::boolean(false), false},
        {Value(), Value(), true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(iteration_settled(c.current, c.previous, 0.001), c.settled)
            << show(c.current) << " vs " << show(c.previous);
}

}  // namespace
}  // namespace calvix::calc
