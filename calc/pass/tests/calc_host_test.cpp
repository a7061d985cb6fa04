// calc/pass/tests/calc_host_test.cpp — the evaluation host: cells evaluated on
// demand and remembered, circular references in both modes, deferral of deep
// chains (by depth and by the stack guard), array results, legacy array
// formulas, the random source and the formula map.
#include "calc/pass/calc_host.h"

#include <gtest/gtest.h>

#include <bit>
#include <string>
#include <vector>

#include "calc/base/eval_thread.h"
#include "calc/base/limits.h"
#include "calc/eval/broadcast.h"
#include "calc/tests/eval_fixture.h"
#include "core/limits.h"
#include "core/plain_evaluation.h"
#include "formula/expr_builder.h"
#include "model/objects/table.h"

namespace calvix::calc {
namespace {

using testing::EvalBook;
using testing::show;

std::string a1(std::uint32_t row) {
    return "A" + std::to_string(row + 1);
}

TEST(CalcHostTest, FormulaCellsAreEvaluatedOnDemandAndRemembered) {
    EvalBook book;
    book.set(0, 0, "=B1");  // A1
    book.set(0, 1, "=D1");  // B1
    book.set(0, 2, "=B1");  // C1
    book.set(0, 3, "8");    // D1
    testing::Pass pass(book);
    EXPECT_EQ(pass.host.pending.size(), 3u);
    EXPECT_EQ(show(pass.deep(0, 0, 0)), "8");
    EXPECT_TRUE(pass.host.memo.contains(CellKey{0, 0, 1}));  // B1 came first
    EXPECT_FALSE(pass.host.pending.contains(CellKey{0, 0, 1}));
    EXPECT_TRUE(pass.host.pending.contains(CellKey{0, 0, 2}));
    // C1 reads B1 from the memo rather than evaluating it again.
    *pass.host.memo.find(CellKey{0, 0, 1}) = Value::number(42);
    EXPECT_EQ(show(pass.deep(0, 0, 2)), "42");
    EXPECT_TRUE(pass.host.pending.empty());
    EXPECT_EQ(pass.host.depth, 0u);
    EXPECT_TRUE(pass.host.in_progress.empty());
}

TEST(CalcHostTest, ReadsOutsideThePass) {
    EvalBook book;
    book.set(2, 2, "x");
    book.set(0, 0, "=C3");
    book.set(1, 0, "=Z99");  // an empty cell: memoised as 0
    testing::Pass pass(book);
    EXPECT_EQ(show(pass.host.read_cell(0, 2, 2)), "\"x\"");
    EXPECT_EQ(show(pass.host.read_cell(7, 0, 0)), "<empty>");  // no such sheet
    EXPECT_EQ(show(pass.host.read_cell(0, 0, 0)), "\"x\"");
    EXPECT_EQ(show(pass.deep(0, 1, 0)), "0");
    // A cell outside the pass is read as stored, never memoised.
    EXPECT_EQ(show(pass.host.evaluate_cell(CellKey{0, 2, 2})), "\"x\"");
    EXPECT_FALSE(pass.host.memo.contains(CellKey{0, 2, 2}));
}

TEST(CalcHostTest, StoredReadsGiveWhatTheSheetHolds) {
    // Stored reads go through the host's small cache, where B and J (and
    // rows 8 apart) share entries; B holds numbers, text, a boolean, an
    // error, gaps, an empty cell showing a spilled value, and formula cells
    // (outside the pass: their stored values).
    EvalBook book;
    for (std::uint32_t r = 0; r < 40; ++r) {
        if (r % 7 == 3) continue;  // gaps
        book.set(r, 1, r % 11 == 5 ? "txt" : r % 13 == 6 ? "TRUE" : std::to_string(r));
        if (r % 3 == 0) book.set(r, 9, std::to_string(100 + r));
        if (r % 4 == 0) book.set(r, 2, std::to_string(200 + r));
    }
    book.set(20, 1, "=1/0");
    book.wb.sheet_mut(0).set_result(20, 1, Value::error(ErrorKind::Div0));
    book.set(21, 1, "=B1");  // a formula cell whose stored value is Empty
    book.set(23, 3, "5");
    model::Sheet& sheet = book.wb.sheet_mut(0);
    sheet.set_result(22, 1, Value());                                // an empty cell ...
    sheet.spill_values.write()[CellRef{22, 1}] = Value::number(99);  // ... showing a spill
    sheet.spill_values.write()[CellRef{24, 1}] = Value::number(98);  // a gap showing a spill
    sheet.spill_values.write()[CellRef{21, 1}] = Value::number(97);  // hidden by the formula
    sheet.spill_values.write()[CellRef{23, 2}] = Value::number(96);  // a gap beside
    sheet.set_result(23, 3, Value());                                // an empty cell beside
    sheet.spill_values.write()[CellRef{23, 3}] = Value::number(95);

    std::vector<std::pair<std::uint32_t, std::uint32_t>> orders[3];
    for (std::uint32_t r = 0; r < 45; ++r)
        for (std::uint32_t c = 0; c < 4; ++c) orders[0].push_back({r, c});
    for (std::uint32_t r = 45; r-- > 0;)
        for (std::uint32_t c = 4; c-- > 0;) orders[1].push_back({r, c});
    for (std::uint32_t r = 0; r < 45; r += 2) {
        orders[2].push_back({r, 9});
        orders[2].push_back({(r * 7) % 45, 1});
        orders[2].push_back({r + 1, 1});
        orders[2].push_back({r, 2});
        orders[2].push_back({r + 8, 3});
    }
    for (const auto& order : orders) {
        const FormulaMap none;
        std::uint64_t state = 1;
        CalcHost host(book.wb, none, state, 0);
        for (const auto& [row, col] : order)
            ASSERT_EQ(show(host.read_cell(0, row, col)), show(book.wb.sheet(0).value_at(row, col)))
                << "row " << row << " col " << col;
    }
}

TEST(CalcHostTest, CircularReadGivesCircError) {
    EvalBook book;
    book.set(0, 0, "=B1");  // A1
    book.set(0, 1, "=A1");  // B1
    book.set(0, 2, "=C1");  // C1, on itself
    testing::Pass pass(book);
    EXPECT_EQ(show(pass.deep(0, 0, 0)), "#CIRC!");
    EXPECT_EQ(show(*pass.host.memo.find(CellKey{0, 0, 1})), "#CIRC!");
    EXPECT_EQ(pass.host.circular_cells, (std::vector<CellKey>{{0, 0, 0}}));
    EXPECT_TRUE(pass.host.cycle_seen);
    EXPECT_EQ(show(pass.deep(0, 0, 2)), "#CIRC!");
    EXPECT_EQ(pass.host.circular_cells, (std::vector<CellKey>{{0, 0, 0}, {0, 0, 2}}));
}

TEST(CalcHostTest, CircularReadInIterativeModeReadsThePreviousValue) {
    EvalBook book;
    book.set(0, 0, "=B1");  // A1
    book.set(0, 1, "=A1");  // B1
    book.set(0, 2, "=D1");  // C1, on a cycle with D1
    book.set(0, 3, "=C1");  // D1
    testing::Pass pass(book, /*iterative=*/true);
    EXPECT_EQ(show(pass.deep(0, 0, 0)), "0");  // nothing stored: 0
    EXPECT_TRUE(pass.host.cycle_members.contains(CellKey{0, 0, 0}));
    EXPECT_TRUE(pass.host.cycle_members.contains(CellKey{0, 0, 1}));
    EXPECT_TRUE(pass.host.provisional.contains(CellKey{0, 0, 0}));
    EXPECT_TRUE(pass.host.provisional.contains(CellKey{0, 0, 1}));
    EXPECT_TRUE(pass.host.circular_cells.empty());
    // A previous pass's value is what the cycle reads.
    pass.host.previous.insert(CellKey{0, 0, 2}, Value::number(6));
    EXPECT_EQ(show(pass.deep(0, 0, 2)), "6");
    EXPECT_TRUE(pass.host.eval_stack.empty());
}

// A1 = 1, A(n) = A(n-1) + 1 down to row `rows`, so every cell holds its row
// number; with `down` the chain runs the other way: A(n) = A(n+1) + 1 and the
// last row holds 1.
EvalBook chain_book(std::uint32_t rows, bool down = false) {
    EvalBook book;
    for (std::uint32_t r = 0; r < rows; ++r) {
        const bool constant = down ? r + 1 == rows : r == 0;
        book.set(r, 0, constant ? "1" : "=" + a1(down ? r + 1 : r - 1) + "+1");
    }
    return book;
}

void expect_chain_done(const CalcHost& host, std::size_t formulas, std::uint32_t rows,
                       bool down = false) {
    EXPECT_EQ(host.memo.size(), formulas);
    std::size_t wrong = 0;
    host.memo.for_each([&](const CellKey& k, const Value& v) {
        const double want = down ? rows - k.row : k.row + 1;
        wrong += !(v.is_number() && v.as_number() == want);
    });
    EXPECT_EQ(wrong, 0u);
    EXPECT_TRUE(host.pending.empty());
    EXPECT_TRUE(host.waiting.empty());
    EXPECT_TRUE(host.in_progress.empty());
    EXPECT_FALSE(host.cycle_seen);
}

TEST(CalcHostDeepTest, TenThousandCellsDownFromTheTop) {
    EvalBook book = chain_book(10'000, /*down=*/true);
    ASSERT_TRUE(run_on_eval_stack([&] {
        testing::Pass pass(book);
        EXPECT_EQ(show(pass.deep(0, 0, 0)), "10000");
        expect_chain_done(pass.host, 9'999, 10'000, /*down=*/true);
    }));
}

// A chain of 100,000 cells: rows past what 16 bits count, and from its far
// end some 1,500 deferrals in a row, each retried from where the last was cut
// off. Nothing in the deferral depends on the length beyond that; how long a
// chain of a million cells takes is the benchmarks' matter
// (bench/calc_recalc_bench.cpp).
constexpr std::uint32_t kLongChainRows = 100'000;

TEST(CalcHostDeepTest, LongChainFromItsFarEnd) {
    constexpr std::uint32_t kRows = kLongChainRows;
    EvalBook book = chain_book(kRows);
    ASSERT_TRUE(run_on_eval_stack([&] {
        testing::Pass pass(book);
        EXPECT_EQ(show(pass.deep(0, kRows - 1, 0)), "100000");
        expect_chain_done(pass.host, kRows - 1, kRows);
    }));
}

TEST(CalcHostDeepTest, LongChainForward) {
    constexpr std::uint32_t kRows = kLongChainRows;
    EvalBook book = chain_book(kRows);
    ASSERT_TRUE(run_on_eval_stack([&] {
        testing::Pass pass(book);
        for (std::uint32_t r = 0; r < kRows; ++r) pass.host.evaluate_cell_deep(CellKey{0, r, 0});
        expect_chain_done(pass.host, kRows - 1, kRows);
    }));
}

TEST(CalcHostDeepTest, StackGuardDefersTheChainToo) {
    // Each cell nests 200 parentheses, so 64 nested cells need far more stack
    // than the guard allows: the guard trips first and the chain is deferred.
    EvalBook book;
    constexpr std::uint32_t kRows = 3'000;
    const std::string open(200, '('), close(200, ')');
    book.set(0, 0, "1");
    for (std::uint32_t r = 1; r < kRows; ++r) book.set(r, 0, "=" + open + a1(r - 1) + close + "+1");
    ASSERT_TRUE(run_on_eval_stack([&] {
        testing::Pass pass(book);
        EXPECT_EQ(show(pass.deep(0, kRows - 1, 0)), "3000");
        expect_chain_done(pass.host, kRows - 1, kRows);
        EXPECT_FALSE(pass.host.stack_overflowed);
    }));
}

TEST(CalcHostDeepTest, CycleThroughADeferredChainIsCircular) {
    // A1 = A(n), A(k) = A(k-1): a cycle longer than the nesting limit.
    EvalBook book;
    constexpr std::uint32_t kRows = 500;
    book.set(0, 0, "=" + a1(kRows - 1));
    for (std::uint32_t r = 1; r < kRows; ++r) book.set(r, 0, "=" + a1(r - 1));
    ASSERT_TRUE(run_on_eval_stack([&] {
        testing::Pass pass(book);
        EXPECT_EQ(show(pass.deep(0, kRows - 1, 0)), "#CIRC!");
        EXPECT_TRUE(pass.host.cycle_seen);
        std::size_t calc = 0;
        pass.host.memo.for_each([&](const CellKey&, const Value& v) {
            calc += v.is_error() && v.as_error() == ErrorKind::Calc;
        });
        EXPECT_EQ(calc, 0u);
        EXPECT_TRUE(pass.host.waiting.empty());
    }));
}

TEST(CalcHostArrayTest, ArrayResultsSpillFromTheirAnchor) {
    EvalBook book;
    book.set(0, 0, "={1,2;3,4}");
    // {5, <missing>}: an Empty element becomes 0 in the spilled array.
    formula::ExprBuilder b;
    const formula::NodeId el[] = {b.number(5), b.missing()};
    model::Cell cell;
    cell.formula = model::FormulaPtr::make(model::Formula::from_tree(b.finish(b.array(1, 2, el))));
    EXPECT_TRUE(book.wb.sheet_mut(0).set_cell(5, 0, cell));
    testing::Pass pass(book);
    EXPECT_EQ(show(pass.deep(0, 0, 0)), "1");
    EXPECT_EQ(show(pass.host.spills.at(CellKey{0, 0, 0})), "{1,2;3,4}");
    EXPECT_EQ(show(pass.deep(0, 5, 0)), "5");
    EXPECT_EQ(show(pass.host.spills.at(CellKey{0, 5, 0})), "{5,0}");
    // Cells under a spill read the array's elements.
    EXPECT_EQ(show(pass.host.read_cell(0, 1, 1)), "4");
    EXPECT_EQ(show(pass.host.read_cell(0, 5, 1)), "0");
    EXPECT_EQ(show(pass.host.read_cell(0, 2, 0)), "<empty>");
}

TEST(CalcHostArrayTest, LegacyArrayFormulaIsFittedToItsBlock) {
    EvalBook book;
    model::Formula f = model::Formula::from_text("={1,2,3}");
    f.set_array(RangeRef{{0, 0}, {1, 2}});
    model::Cell cell;
    cell.formula = model::FormulaPtr::make(std::move(f));
    EXPECT_TRUE(book.wb.sheet_mut(0).set_cell(0, 0, cell));
    testing::Pass pass(book);
    EXPECT_EQ(show(pass.deep(0, 0, 0)), "1");
    EXPECT_EQ(show(pass.host.spills.at(CellKey{0, 0, 0})), "{1,2,3;1,2,3}");
}

TEST(FitArrayResultTest, Table) {
    const auto arr = [](std::size_t rows, std::size_t cols, std::vector<double> xs) {
        std::vector<Value> vs;
        for (double x : xs) vs.push_back(Value::number(x));
        return Value::from_array(*Array::from_vec(rows, cols, std::move(vs)));
    };
    const RangeRef two_by_three{{0, 0}, {1, 2}};
    const RangeRef one{{4, 4}, {4, 4}};
    const struct {
        Value value;
        RangeRef range;
        const char* shown;
    } cases[] = {
        {arr(1, 3, {1, 2, 3}), two_by_three, "{1,2,3;1,2,3}"},
        {arr(2, 2, {1, 2, 3, 4}), two_by_three, "{1,2,#N/A;3,4,#N/A}"},
        {arr(2, 1, {1, 2}), two_by_three, "{1,1,1;2,2,2}"},
        {arr(3, 1, {1, 2, 3}), RangeRef{{0, 0}, {3, 0}}, "{1;2;3;#N/A}"},
        {Value::number(9), two_by_three, "{9,9,9;9,9,9}"},
        {arr(2, 2, {5, 6, 7, 8}), one, "5"},
        {Value::text_from_str("t"), one, "\"t\""},
        {Value::number(1), RangeRef{{0, 0}, {3999, 4000}}, "#NUM!"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(show(stored_whole(fit_array_result(c.value, c.range))), c.shown) << c.shown;
}

// A result that stands for a larger array (a whole column's used cells and
// its rest) fills the block with that rest, and keeps it compact where the
// block meets only the rest.
TEST(FitArrayResultTest, ARestFillsTheBlockAndStaysCompact) {
    const auto column = [](std::size_t stored, std::size_t more, Value rest) {
        std::vector<Value> vs;
        for (std::size_t i = 1; i <= stored; ++i) vs.push_back(Value::number(double(i)));
        return with_rest(Value::from_array(*Array::from_vec(stored, 1, std::move(vs))), more, 0,
                         std::move(rest));
    };
    const Value b = column(10, kLastRow + 1 - 10, Value::number(0));
    const struct {
        Value value;
        RangeRef range;
        std::size_t rows, cols, more_rows, more_cols;
        const char* last;  // the block's last element
    } cases[] = {
        // {=B:B*1} over E1:E1048576, and over two columns (the column repeats).
        {b, RangeRef{{0, 4}, {kLastRow, 4}}, 10, 1, kLastRow + 1 - 10, 0, "0"},
        {b, RangeRef{{0, 4}, {kLastRow, 5}}, 10, 2, kLastRow + 1 - 10, 0, "0"},
        // A block inside the stored part needs no rest.
        {b, RangeRef{{0, 4}, {4, 4}}, 5, 1, 0, 0, "5"},
        // A scalar over a whole column: one value.
        {Value::number(7), RangeRef{{0, 0}, {kLastRow, 0}}, 1, 1, kLastRow, 0, "7"},
        // Past the result's end the block holds #N/A, so it is stored whole.
        {column(2, 2, Value::text_from_str("r")), RangeRef{{0, 0}, {5, 0}}, 6, 1, 0, 0, "#N/A"},
    };
    for (const auto& c : cases) {
        const Value fitted = fit_array_result(c.value, c.range);
        ASSERT_TRUE(fitted.is_array());
        const Array& a = fitted.as_array();
        EXPECT_EQ(a.rows, c.rows);
        EXPECT_EQ(a.cols, c.cols);
        EXPECT_EQ(a.more_rows, c.more_rows);
        EXPECT_EQ(a.more_cols, c.more_cols);
        EXPECT_EQ(a.data.size(), c.rows * c.cols);
        EXPECT_EQ(show(a.element(a.full_rows() - 1, a.full_cols() - 1)), c.last);
    }
    const Value short_column =
        fit_array_result(column(2, 2, Value::text_from_str("r")), RangeRef{{0, 0}, {5, 0}});
    EXPECT_EQ(show(short_column), "{1;2;\"r\";\"r\";#N/A;#N/A}");
}

TEST(CalcHostTest, RandomSourceIsXorshiftStar) {
    EvalBook book;
    FormulaMap none;
    std::uint64_t state = 0x123456789ABCDEF0ull;
    CalcHost host(book.wb, none, state, 0);
    std::vector<double> first;
    for (int i = 0; i < 1000; ++i) {
        const double u = host.random_unit();
        ASSERT_GE(u, 0.0);
        ASSERT_LT(u, 1.0);
        first.push_back(u);
    }
    EXPECT_NE(state, 0x123456789ABCDEF0ull);  // the owner keeps the advanced state
    // One xorshift64* step by hand for the first draw.
    std::uint64_t x = 0x123456789ABCDEF0ull;
    x ^= x >> 12;
    x ^= x << 25;
    x ^= x >> 27;
    EXPECT_EQ(first[0], double((x * 0x2545F4914F6CDD1Dull) >> 11) / 9007199254740992.0);
    // The same seed gives the same sequence; a zero state always draws 0.
    std::uint64_t again = 0x123456789ABCDEF0ull;
    CalcHost replay(book.wb, none, again, 0);
    for (double u : first) EXPECT_EQ(replay.random_unit(), u);
    std::uint64_t zero = 0;
    CalcHost stuck(book.wb, none, zero, 0);
    EXPECT_EQ(stuck.random_unit(), 0.0);
    EXPECT_EQ(stuck.random_unit(), 0.0);
}

TEST(CalcHostTest, StackBaseOnlyForNestedCellEvaluations) {
    EvalBook book;
    FormulaMap none;
    std::uint64_t state = 1;
    CalcHost host(book.wb, none, state, 0);
    EXPECT_FALSE(host.stack_base());
    host.stack_mark = 12345;
    host.depth = 1;
    EXPECT_FALSE(host.stack_base());
    host.depth = 2;
    EXPECT_EQ(host.stack_base(), std::optional<std::uintptr_t>(12345));
}

TEST(CollectFormulasTest, EveryFormulaCellOfEverySheet) {
    EvalBook book;
    const std::uint64_t s2 = book.add_sheet("Two");
    book.set(0, 0, "=1");
    book.set(0, 1, "5");
    book.set(s2, 9, 3, "=A1");
    book.set(s2, 10, 3, "=1+");  // does not parse: no tree
    const FormulaMap map = collect_formulas(book.wb);
    EXPECT_EQ(map.sorted_keys(), (std::vector<CellKey>{{0, 0, 0}, {s2, 9, 3}, {s2, 10, 3}}));
    EXPECT_NE(map.find(CellKey{0, 0, 0})->tree, nullptr);
    EXPECT_EQ(map.find(CellKey{s2, 10, 3})->tree, nullptr);
    testing::Pass pass(book);
    EXPECT_EQ(show(pass.deep(s2, 10, 3)), "#NAME?");
}

}  // namespace
}  // namespace calvix::calc

namespace calvix::calc {
namespace {

// Formulas of value operators over literals and one-cell references take a
// short path in the host; it must give what the expression walk gives, with
// every kind of operand value, and in the same reading order (the first
// error from the left wins).
TEST(CalcHostPlainFormulaTest, ShortPathAgreesWithTheWalk) {
    testing::EvalBook book;
    book.set(0, 0, "4");           // A1
    book.set(0, 1, "x");           // B1
    book.set(0, 2, "0");           // C1
    book.set(0, 3, "TRUE");        // D1
    book.set(0, 4, "2024-01-01");  // E1: text read as a date
    // F1 stays empty.
    book.set(0, 6, "=1/0");     // G1: an error
    book.set(0, 7, "=H2*2+1");  // H1 and H2 read each other
    book.set(1, 7, "=H1*2-1");
    book.set(0, 8, "=\"ab\"&\"c\"");  // I1: text from a formula
    book.set(0, 9, "=NA()");          // J1: another error
    book.set(0, 10, "=A1*C1-D1");     // K1: a plain formula read by others
    const char* formulas[] = {
        // One operator.
        "=A1+1",
        "=A1-B1",
        "=A1*D1",
        "=A1/C1",
        "=C1^C1",
        "=A1^0.5",
        "=B1&A1",
        "=A1=4",
        "=B1<>\"x\"",
        "=A1<D1",
        "=F1+1",
        "=F1&F1",
        "=2*A1",
        "=E1+0",
        "=A1>=C1",
        // Several operators, unary operators and parentheses.
        "=A1*B1+C1",
        "=A1*C1+F1",
        "=A1*A1+K1",
        "=A1-C1*D1/2",
        "=(A1+1)*(C1-2)",
        "=-A1%",
        "=+B1&A1",
        "=-(A1+D1)*2",
        "=D1+D1*D1",
        "=F1&F1=\"\"",
        "=(A1<D1)+1",
        "=E1*1+0",
        "=I1&A1*2",
        "=-B1",
        "=5%",
        "=(((A1)))*2+1",
        "=-F1",
        "=+F1",
        "=F1%",
        "=A1^-C1+1",
        "=2^10-A1*A1",
        "=A1&-A1&A1%",
        "=A1=4=TRUE",
        // Errors: from cells, from operators, overflow; the leftmost one wins.
        "=G1*A1+1",
        "=A1+G1*B1",
        "=B1*G1+1",
        "=G1+J1",
        "=J1+G1",
        "=A1/C1+B1",
        "=B1+A1/C1",
        "=A1*1E308*10",
        "=-G1",
        "=G1%",
        "=G1&B1",
        "=B1&G1",
        // Circular reads.
        "=H1+1",
        "=H2*H1-1",
        // Shapes that go through the walk: sheet parts, ranges, @,
        // text and boolean literals, trees past the size limit.
        "=Sheet1!A1*2+1",
        "=A1:A1+1",
        "=@A1*2+1",
        "=\"a\"&A1&B1",
        "=TRUE+A1*2",
        "=(A1)+1",
        "=A1+A1+A1+A1+A1+A1+A1+A1",
        "=A1+A1+A1+A1+A1+A1+A1+A1+A1",
        "=A1+(A1+(A1+(A1+(A1+(A1+(A1+(A1+1)))))))",
    };
    std::uint32_t row = 10;
    for (const char* f : formulas) book.set(0, row++, 0, f);
    // A cell that reads itself.
    book.set(0, row, 0, "=A" + std::to_string(row + 1) + "*2+1");
    const std::uint32_t self_row = row;
    testing::Pass pass(book);
    row = 10;
    for (const char* f : formulas) {
        const std::string walked =
            testing::show(testing::eval_at(book, std::string(f).substr(1), 0, row, 0));
        EXPECT_EQ(testing::show(pass.deep(0, row, 0)), walked) << f;
        ++row;
    }
    EXPECT_EQ(testing::show(pass.deep(0, self_row, 0)), "#CIRC!");
    EXPECT_EQ(testing::show(pass.deep(0, 0, 7)), "#CIRC!");
    EXPECT_TRUE(pass.host.in_progress.empty());
    EXPECT_EQ(pass.host.depth, 0u);
}

// SUM, AVERAGE, MIN and MAX over references to a few cells, alone or inside
// a plain tree, take the short path too when every cell read is a number
// known already; every formula must give what the plain evaluation gives
// (the order of the additions included), and whatever the short path turns
// down must still come out right.
TEST(CalcHostPlainFormulaTest, ShortPathCallsAgreeWithThePlainEvaluation) {
    const auto fill = [](testing::EvalBook& book) {
        book.set(0, 0, "4");     // A1
        book.set(0, 1, "x");     // B1: text
        book.set(0, 2, "0");     // C1
        book.set(0, 3, "TRUE");  // D1
        // E1 stays empty.
        book.set(0, 5, "=1/0");     // F1: an error
        book.set(0, 8, "=\"ab\"");  // I1: text from a formula
        book.set(1, 0, "0.1");      // A2:C2 add up differently in each order
        book.set(1, 1, "0.2");
        book.set(1, 2, "-0.3");
        book.set(1, 3, "1E308");  // D2:E2 overflow when added
        book.set(1, 4, "1E308");
        book.set(1, 5, "=A2*3");  // F2: a formula read by calls
        book.set(1, 6, "=H2+1");  // G2 reads H2, which reads G2
        book.set(1, 7, "=G2*2");
        book.set(0, 9, "1E16");  // J1:K2 add up to 1 row by row, 2 column by column
        book.set(0, 10, "1");
        book.set(1, 9, "-1E16");
        book.set(1, 10, "1");
        for (std::uint32_t c = 0; c < 18; ++c)  // A3:R3
            book.set(2, c, std::to_string(c * 0.37 - 2.5));
        book.set(199, 25, "=A1*3");  // Z200: still pending when the calls above read it
    };
    const char* formulas[] = {
        "=SUM(A1)",
        "=SUM(A1,C1)",
        "=SUM(A2:C2)",
        "=SUM(C2,B2,A2)",
        "=SUM(A2,C2:C2,B2)",
        "=AVERAGE(A2:C2)",
        "=AVERAGE(A1,C1,A2)",
        "=MAX(A2:C2)",
        "=MIN(A2:C2)",
        "=MAX(C1)",
        "=MIN(C2,C1)",
        "=MAX(C1:C2)",
        "=SUM(A2:C3)",
        "=SUM(J1:K2)",
        "=AVERAGE(J1:K2)",
        "=SUM(K1,J1,J2)",
        "=SUM(J2,K1:K2,J1)",
        "=AVERAGE(B2:C3)",
        "=MIN(A2:C3)",
        "=SUM(A2:B2)-0.3",
        "=SUM(A1)*2+MAX(A2:C2)/MIN(A1,A2)",
        "=(SUM(A1:A2))*2",
        "=MAX(A1,A2)-MIN(A1:A2)+SUM(C1)",
        // Sixteen cells are folded, more go through the walk.
        "=SUM(A3:P3)",
        "=SUM(A3:Q3)",
        "=SUM(A3:R3)",
        "=AVERAGE(A3:P3)",
        "=MAX(A3:O3,A1)",
        "=MIN(A3:P3,A1)",
        "=SUM(A3:H3,A3:H3)",
        "=SUM(A3:H3,A3:I3)",
        // Formula cells read by calls.
        "=SUM(F2,A1)",
        "=MAX(F2:F2)",
        "=SUM(A10)+1",
        "=SUM(Z200,A1)",
        "=MAX(A1)+SUM(Z200)",
        // Cells the short path turns down: texts, logicals, empty cells,
        // errors, text from a formula, overflow, circular reads.
        "=SUM(A1:C1)",
        "=SUM(A1:E1)",
        "=AVERAGE(A1:E1)",
        "=MAX(B1:D1)",
        "=MIN(E1)",
        "=AVERAGE(E1)",
        "=SUM(F1)",
        "=MAX(A1,F1)",
        "=SUM(I1,A1)",
        "=SUM(D2:E2)",
        "=MAX(D2:E2)",
        "=AVERAGE(D2:E2)",
        "=SUM(G2)",
        "=MAX(G2:H2)+1",
        // Shapes that go through the walk: other calls, literal and
        // expression arguments, sheet parts, whole columns, names.
        "=COUNT(A1:C1)",
        "=SUMSQ(A1)",
        "=SUM(1,A1)",
        "=SUM(A1+1)",
        "=MAX(-A1)",
        "=SUM(Sheet1!A1)",
        "=SUM(C:C)",
        "=MAX(2:2)",
        "=SUM(A1:A2 A2:B2)",
        "=SUM((A1,C1))",
        "=SUM(nowhere)",
        "=ROUND(SUM(A2:C2),2)",
    };
    testing::EvalBook book;
    fill(book);
    std::uint32_t row = 9;
    for (const char* f : formulas) book.set(0, row++, 0, f);
    // A call that reads its own cell.
    book.set(0, row, 0, "=SUM(A" + std::to_string(row + 1) + ",A1)");
    const std::uint32_t self_row = row;
    // The pass's own walk, which tries the short path first.
    const auto value_at = [](testing::Pass& pass, std::uint32_t r) {
        const Value* v = pass.host.memo.find(CellKey{0, r, 0});
        return v != nullptr ? *v : Value::error(ErrorKind::GettingData);
    };
    std::vector<Value> plain;
    {
        PlainEvaluation on;
        testing::Pass pass(book);
        pass.host.evaluate_pending();
        for (std::uint32_t r = 9; r <= self_row; ++r) plain.push_back(value_at(pass, r));
    }
    testing::Pass pass(book);
    pass.host.evaluate_pending();
    for (std::uint32_t r = 9; r <= self_row; ++r) {
        const char* f = r < self_row ? formulas[r - 9] : "(itself)";
        const Value got = value_at(pass, r);
        const Value& want = plain[r - 9];
        EXPECT_EQ(testing::show(got), testing::show(want)) << f;
        // Bit for bit: the additions in the same order.
        if (got.is_number() && want.is_number())
            EXPECT_EQ(std::bit_cast<std::uint64_t>(got.as_number()),
                      std::bit_cast<std::uint64_t>(want.as_number()))
                << f;
    }
    EXPECT_EQ(testing::show(plain.back()), "#CIRC!");
    EXPECT_TRUE(pass.host.in_progress.empty());
}

// A long chain of plain formulas evaluated from its far end is deferred and
// retried like any other; plain formulas and walked ones mix in the chain,
// and an error met on the way travels to the end.
TEST(CalcHostPlainFormulaTest, DeferredChainsOfPlainFormulas) {
    constexpr std::uint32_t kRows = 1'000;
    testing::EvalBook book;
    book.set(0, 0, "1");  // A1
    book.set(0, 1, "2");  // B1
    book.set(0, 2, "1");  // C column: 1 everywhere but row 700, which holds text
    for (std::uint32_t r = 1; r < kRows; ++r) {
        const std::string prev = std::to_string(r);
        book.set(r, 0,
                 r % 10 == 0 ? "=Sheet1!A" + prev + "*$B$1-A" + prev
                             : "=A" + prev + "*$B$1-A" + prev + "+1");
        book.set(r, 2, r == 700 ? "one" : "1");
        book.set(r, 3, "=D" + prev + "*C" + std::to_string(r + 1) + "+0");
    }
    book.set(0, 3, "=C1");
    ASSERT_TRUE(run_on_eval_stack([&] {
        testing::Pass pass(book);
        // A(r) = A(r-1) + 1 but on every tenth row, where it stays.
        EXPECT_EQ(testing::show(pass.deep(0, kRows - 1, 0)),
                  std::to_string(kRows - (kRows - 1) / 10));
        EXPECT_EQ(testing::show(pass.deep(0, 698, 3)), "1");
        EXPECT_EQ(testing::show(pass.deep(0, kRows - 1, 3)), "#VALUE!");
        EXPECT_FALSE(pass.host.pending.contains(CellKey{0, 500, 3}));
        EXPECT_TRUE(pass.host.waiting.empty());
        EXPECT_TRUE(pass.host.in_progress.empty());
        EXPECT_FALSE(pass.host.cycle_seen);
        std::size_t calc = 0;
        pass.host.memo.for_each([&](const CellKey&, const Value& v) {
            calc += v.is_error() && v.as_error() == ErrorKind::Calc;
        });
        EXPECT_EQ(calc, 0u);
    }));
}

}  // namespace
}  // namespace calvix::calc
