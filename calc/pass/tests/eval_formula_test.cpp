// calc/pass/tests/eval_formula_test.cpp — evaluating a formula at a cell without
// writing: texts with and without "=", cells read as stored, arrays returned
// unspilled, and the current serial.
#include "calc/pass/eval_formula.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "calc/tests/eval_fixture.h"
#include "formula/parser.h"
#include "model/workbook.h"

namespace calvix::calc {
namespace {

using testing::EvalBook;
using testing::show;

TEST(EvalFormulaTest, TextsAndCells) {
    EvalBook book;
    book.set(0, 0, "4");  // A1
    model::Cell stale;    // B1: a formula whose inputs moved on
    stale.value = Value::number(100);
    stale.formula = model::FormulaPtr::make(model::Formula::from_text("=A1*2"));
    EXPECT_TRUE(book.wb.sheet_mut(0).set_cell(0, 1, stale));
    struct Case {
        const char* text;
        std::uint32_t row, col;
        const char* expected;
    };
    const Case cases[] = {
        {"=A1*2", 0, 0, "8"},        {"A1*2", 0, 0, "8"},           {"==A1*2", 0, 0, "8"},
        {"=B1", 0, 0, "100"},  // as stored, not evaluated again
        {"=A1:B1", 5, 5, "{4,100}"}, {"=(A1,B1)", 0, 0, "#VALUE!"}, {"=1+", 0, 0, "#NAME?"},
        {"", 0, 0, "#NAME?"},        {"=Nope", 0, 0, "#NAME?"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(show(eval_formula_text(book.wb, 0, c.row, c.col, c.text)), c.expected) << c.text;
}

TEST(EvalFormulaTest, WritesNothing) {
    EvalBook book;
    const model::Workbook before = book.wb;
    const auto tree = formula::parse_formula("={1;2;3}");
    ASSERT_TRUE(tree.has_value());
    EXPECT_EQ(show(eval_formula(book.wb, 0, 0, 0, *tree)), "{1;2;3}");
    EXPECT_TRUE(book.wb.shares_sheet(0, before));
    EXPECT_TRUE(book.wb.sheet(0).spill_ranges->empty());
}

TEST(EvalFormulaTest, CurrentSerial) {
    EXPECT_EQ(current_serial(FixedClock(std::nullopt)), 46302.5);
    EXPECT_EQ(current_serial(FixedClock(0.0)), 25569.0);
    EXPECT_EQ(current_serial(FixedClock(86'400'000.0 * 1.5)), 25570.5);
}

// One session serves many calls: each must give what a session of its own
// gives, whatever the calls before it bound, nested or spent.
TEST(EvalFormulaTest, OneSessionGivesEachCallItsOwnValue) {
    EvalBook book;
    book.set(0, 0, "4");  // A1
    book.set(1, 0, "6");  // A2
    struct Case {
        const char* text;
        std::vector<std::pair<std::string, double>> bindings;
        std::uint32_t row = 0, col = 0;
    };
    const std::vector<Case> cases = {
        {"=x/y", {{"x", 6}, {"y", 3}}},
        {"=x+Y", {{"x", 1}, {"y", 2}}},  // names ignore case
        {"=x", {}},                      // bound before, not now: #NAME?
        {"=a+b+c", {{"a", 1}, {"b", 2}, {"c", 3}}},
        {"=b", {{"a", 10}}},
        {"=LET(x, 5, x*y)", {{"x", 1}, {"y", 2}}},  // LET shadows a binding
        {"=LAMBDA(n, n*x)(3)", {{"x", 7}}},
        {"=MAP(SEQUENCE(3), LAMBDA(v, v*k))", {{"k", 2}}},
        {"=RAND()=RAND()", {}},
        {"=RAND()", {}},
        {"=A1+A2", {}, 5, 5},
        {"=x/0", {{"x", 1}}},
        {"=ROW()+x", {{"x", 1}}, 9, 2},
        {"=x", {{"X", 8}}},
    };
    // Each case after every other, so every case follows calls that bound
    // more names, fewer, or others.
    std::uint64_t budget = 1000;
    EvalOnlySession session(book.wb, budget);
    for (std::size_t pass = 0; pass < cases.size(); ++pass)
        for (std::size_t i = 0; i < cases.size(); ++i) {
            const Case& c = cases[(i * (pass + 1)) % cases.size()];
            auto tree = formula::parse_formula(c.text + 1);
            ASSERT_TRUE(tree) << c.text;
            std::vector<EvalBinding> bindings;
            for (const auto& [name, x] : c.bindings) bindings.push_back({name, Value::number(x)});
            const Value want =
                eval_formula_on_budget(book.wb, 0, c.row, c.col, *tree, budget, bindings);
            EXPECT_EQ(show(session.eval(*tree, bindings, 0, c.row, c.col)), show(want))
                << c.text << " in pass " << pass;
            EXPECT_EQ(session.budget(), budget) << c.text;
        }
}

}  // namespace
}  // namespace calvix::calc
