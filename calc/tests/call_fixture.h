// calc/tests/call_fixture.h — evaluating calls in a small workbook through a
// host that counts what the evaluation asked of it (cell reads, range reads,
// walks over stored cells, volatile notes), so tests can tell which
// arguments were evaluated and which path a call took.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "calc/eval/catalogue_call.h"
#include "calc/eval/eval_host.h"
#include "calc/eval/evaluator.h"
#include "calc/tests/eval_fixture.h"
#include "core/cell_ref.h"
#include "formula/parser.h"

namespace calvix::calc::call_testing {

using testing::EvalBook;
using testing::Pass;
using testing::show;

// Every operation forwarded to the pass's host, counted.
class CountingHost final : public EvalHost {
  public:
    explicit CountingHost(EvalHost& inner) noexcept : inner_(inner) {}

    const model::Workbook& workbook() const override { return inner_.workbook(); }
    Value read_cell(std::uint64_t sheet, std::uint32_t row, std::uint32_t col) override {
        ++cell_reads;
        return inner_.read_cell(sheet, row, col);
    }
    double now_serial() const override { return inner_.now_serial(); }
    double random_unit() override { return inner_.random_unit(); }
    void note_volatile() override { ++volatile_notes; }
    std::optional<RangeRef> spill_range(std::uint64_t sheet, std::uint32_t row,
                                        std::uint32_t col) override {
        return inner_.spill_range(sheet, row, col);
    }
    std::vector<Value> read_range(std::uint64_t sheet, const RangeRef& range) override {
        ++range_reads;
        return inner_.read_range(sheet, range);
    }
    std::optional<RangeRef> sheet_used_range(std::uint64_t sheet) override {
        return inner_.sheet_used_range(sheet);
    }
    bool visit_range_values(std::uint64_t sheet, const RangeRef& range,
                            ValueVisitor visitor) override {
        const bool walked = inner_.visit_range_values(sheet, range, visitor);
        if (walked) ++walks;
        return walked;
    }
    std::optional<std::uintptr_t> stack_base() const override { return inner_.stack_base(); }
    void note_stack_overflow() override { inner_.note_stack_overflow(); }

    int cell_reads = 0;
    int range_reads = 0;
    int walks = 0;
    int volatile_notes = 0;

  private:
    EvalHost& inner_;
};

// Sets a cell by its A1 address: "=…" a formula, else a number, TRUE/FALSE
// or text.
inline void set(EvalBook& book, std::string_view a1, std::string_view text,
                std::uint64_t sheet = 0) {
    const std::optional<CellRef> at = parse_cell_ref(a1);
    ASSERT_TRUE(at.has_value()) << a1;
    book.set(sheet, at->row, at->col, text);
}

// Sets several cells: {{"A1", "1"}, {"B1", "=A1+1"}}.
inline void set_all(EvalBook& book,
                    std::initializer_list<std::pair<const char*, const char*>> cells) {
    for (const auto& [a1, text] : cells) set(book, a1, text);
}

// One evaluation of formula text at a cell: its operand, the value a cell
// would take from it, and the counts of both steps.
struct Run {
    Operand result;
    Value result_value;
    int cell_reads = 0;
    int range_reads = 0;
    int walks = 0;
    int volatile_notes = 0;
    std::uint64_t lambda_budget = 0;

    std::string shown() const { return show(result_value); }
};

// Evaluates the formula's root with `evaluate(ctx, root)` in a pass over the
// book, at (sheet, row, col).
template <class F>
Run run_with(EvalBook& book, std::string_view text, F&& evaluate, std::uint64_t sheet = 0,
             std::uint32_t row = 0, std::uint32_t col = 0) {
    Run run;
    auto tree = formula::parse_formula(text);
    EXPECT_TRUE(tree.has_value()) << text;
    if (!tree) {
        run.result = Operand::error(ErrorKind::GettingData);
        return run;
    }
    Pass pass(book);
    CountingHost host(pass.host);
    EvalState ctx(host, sheet, row, col);
    run.result = evaluate(ctx, tree->root());
    EXPECT_EQ(ctx.depth, 0u) << text;
    run.result_value = Operand::to_value(ctx, run.result);
    run.cell_reads = host.cell_reads;
    run.range_reads = host.range_reads;
    run.walks = host.walks;
    run.volatile_notes = host.volatile_notes;
    run.lambda_budget = ctx.lambda_budget;
    return run;
}

// The formula evaluated as a cell would be (its operand, not turned into a
// value).
inline Run run(EvalBook& book, std::string_view text, std::uint64_t sheet = 0,
               std::uint32_t row = 0, std::uint32_t col = 0) {
    return run_with(
        book, text, [](EvalState& ctx, formula::Node root) { return eval_expr(ctx, root); }, sheet,
        row, col);
}

// The root call of the formula made through `catalogue` instead of the
// process-wide one (nested calls still use the process-wide one).
inline Run run_in(EvalBook& book, const functions::FunctionCatalogue& catalogue,
                  std::string_view text) {
    return run_with(book, text, [&](EvalState& ctx, formula::Node root) {
        EXPECT_TRUE(root.is(formula::ExprKind::Func)) << text;
        return call_catalogue_function(ctx, catalogue, root.name(), ArgExprs(root));
    });
}

// A formula and the result it should show (show() of eval_fixture.h).
struct Case {
    const char* formula;
    const char* expected;
};

// Checks each case's result as `evaluate(formula)` (a Run) shows it.
template <class F>
void expect_shown(std::initializer_list<Case> cases, F&& evaluate) {
    for (const Case& c : cases) EXPECT_EQ(evaluate(c.formula).shown(), c.expected) << c.formula;
}

inline void expect_shown(EvalBook& book, std::initializer_list<Case> cases) {
    expect_shown(cases, [&](const char* formula) { return run(book, formula); });
}

// The book most call tests start from: A1:A3 = 1, 2, 3; A4 = #N/A (a
// formula); B1:B3 = 10, 20, 30; C1 = "x"; A9 is blank; a second, empty
// sheet "Sheet2".
inline EvalBook call_book() {
    EvalBook book;
    set_all(book, {{"A1", "1"},
                   {"A2", "2"},
                   {"A3", "3"},
                   {"A4", "=#N/A"},
                   {"B1", "10"},
                   {"B2", "20"},
                   {"B3", "30"},
                   {"C1", "x"}});
    book.add_sheet("Sheet2");
    return book;
}

}  // namespace calvix::calc::call_testing
