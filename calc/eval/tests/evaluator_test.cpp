// calc/eval/tests/evaluator_test.cpp — the expression walk: literals, array
// constants, names (scope, defined, sheet-qualified, relative, tables),
// operands turned into values, materialising areas and both guards.
#include "calc/eval/evaluator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <utility>

#include "calc/base/eval_thread.h"
#include "calc/base/limits.h"
#include "calc/tests/eval_fixture.h"
#include "core/limits.h"
#include "core/sanitizer_build.h"
#include "formula/expr_builder.h"
#include "formula/parser.h"
#include "model/defined_name.h"
#include "model/objects/table.h"

namespace calvix::calc {
namespace {

using testing::eval_at;
using testing::eval_operand_at;
using testing::EvalBook;
using testing::show;

// A host that reads nothing and lets a test choose where the stack guard
// counts from.
class BareHost final : public EvalHost {
  public:
    model::Workbook wb = model::Workbook::new_workbook();
    std::optional<std::uintptr_t> base;
    int overflows = 0;

    const model::Workbook& workbook() const override { return wb; }
    Value read_cell(std::uint64_t, std::uint32_t, std::uint32_t) override { return Value(); }
    double now_serial() const override { return 0; }
    double random_unit() override { return 0; }
    void note_volatile() override {}
    std::optional<RangeRef> spill_range(std::uint64_t, std::uint32_t, std::uint32_t) override {
        return {};
    }
    std::vector<Value> read_range(std::uint64_t, const RangeRef&) override { return {}; }
    std::optional<RangeRef> sheet_used_range(std::uint64_t) override { return {}; }
    bool visit_range_values(std::uint64_t, const RangeRef&, ValueVisitor) override { return false; }
    std::optional<std::uintptr_t> stack_base() const override { return base; }
    void note_stack_overflow() override { ++overflows; }
};

Value eval_tree(EvalHost& host, const formula::Expr& tree) {
    EvalState ctx(host, 0, 0, 0);
    return eval_value(ctx, tree.root());
}

TEST(EvalLiteralTest, Table) {
    EvalBook book;
    const struct {
        const char* formula;
        const char* shown;
    } cases[] = {
        {"=1.5", "1.5"},
        {"=\"abc\"", "\"abc\""},
        {"=TRUE", "TRUE"},
        {"=#N/A", "#N/A"},
        {"=#GETTING_DATA", "#GETTING_DATA"},
        {"=(((2)))", "2"},
        {"={1,2;3,4}", "{1,2;3,4}"},
        {"={\"a\",TRUE,#DIV/0!}", "{\"a\",TRUE,#DIV/0!}"},
        {"={7}", "{7}"},
    };
    for (const auto& c : cases) EXPECT_EQ(show(eval_at(book, c.formula)), c.shown) << c.formula;
}

TEST(EvalLiteralTest, NonFiniteNumberIsNumErrorAndNegativeZeroIsZero) {
    BareHost host;
    for (double x :
         {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
          std::numeric_limits<double>::quiet_NaN()}) {
        formula::ExprBuilder b;
        const Value v = eval_tree(host, b.finish(b.number(x)));
        ASSERT_TRUE(v.is_error());
        EXPECT_EQ(v.as_error(), ErrorKind::Num);
    }
    formula::ExprBuilder b;
    const Value zero = eval_tree(host, b.finish(b.number(-0.0)));
    ASSERT_TRUE(zero.is_number());
    EXPECT_FALSE(std::signbit(zero.as_number()));
    // Inside an array constant too.
    formula::ExprBuilder ab;
    const formula::NodeId el[] = {ab.number(-0.0), ab.missing()};
    const Value arr = eval_tree(host, ab.finish(ab.array(1, 2, el)));
    ASSERT_TRUE(arr.is_array());
    EXPECT_FALSE(std::signbit(arr.as_array().at(0, 0).as_number()));
    EXPECT_TRUE(arr.as_array().at(0, 1).is_empty());
}

TEST(EvalApplyTest, CalleeThatIsNoLambda) {
    EvalBook book;
    EXPECT_EQ(show(eval_at(book, "=(1)(2)")), "#VALUE!");
    EXPECT_EQ(show(eval_at(book, "=(#N/A)(2)")), "#N/A");
    EXPECT_EQ(show(eval_at(book, "=(A1)(2)")), "#VALUE!");
}

TEST(EvalNameTest, ScopeVariablesComeFirstInnermostWins) {
    EvalBook book;
    book.name("Rate", "=5");
    auto tree = formula::parse_formula("=rate");
    ASSERT_TRUE(tree);
    testing::Pass pass(book);
    EvalState ctx(pass.host, 0, 0, 0);
    EXPECT_EQ(show(eval_value(ctx, tree->root())), "5");
    ctx.scopes.push_back(Binding{"RATE", Value::number(1)});
    ctx.scopes.push_back(Binding{"Rate", Value::number(2)});
    EXPECT_EQ(show(eval_value(ctx, tree->root())), "2");
    ctx.scopes.pop_back();
    EXPECT_EQ(show(eval_value(ctx, tree->root())), "1");
    // A reference stays a reference.
    ctx.scopes.push_back(Binding{"r", AreaList{Area{1, 1, 2, 2, 0}}});
    const Operand ref = resolve_name(ctx, "R");
    ASSERT_TRUE(ref.is_ref());
    EXPECT_EQ(ref.areas(), (AreaList{Area{1, 1, 2, 2, 0}}));
    EXPECT_EQ(ctx.scopes.size(), 2u);
}

TEST(EvalNameTest, DefinedNamesAndSheetQualifiers) {
    EvalBook book;
    const std::uint64_t s2 = book.add_sheet("Sheet2");
    book.set(0, 0, 0, "10");    // Sheet1!A1
    book.set(s2, 0, 0, "20");   // Sheet2!A1
    book.name("Total", "=A1");  // workbook-wide, relative
    book.name("Local", "=$A$1", s2);
    book.name("Local", "=99");  // workbook-wide twin
    book.name("Broken", "=1+");
    const struct {
        const char* formula;
        std::uint64_t sheet;
        const char* shown;
    } cases[] = {
        {"=Total", 0, "10"},
        {"=Total", s2, "20"},  // a workbook-wide name reads the formula's sheet
        {"=Local", 0, "99"},
        {"=Local", s2, "20"},
        {"=Sheet2!Local", 0, "20"},  // evaluated with Sheet2 as the current sheet
        {"='Sheet2'!Local", 0, "20"},
        {"=Nowhere!Local", 0, "#NAME?"},
        {"=Missing", 0, "#NAME?"},
        {"=Broken", 0, "#NAME?"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(show(eval_at(book, c.formula, c.sheet)), c.shown) << c.formula;
}

TEST(EvalNameTest, RelativeReferencesFollowTheCellAndWrap) {
    EvalBook book;
    book.set(4, 2, "35");  // C5
    book.set(1, 1, "22");  // B2
    book.set(0, 0, "11");  // A1
    book.set(0, 3, "14");  // D1
    book.name("Here", "=A1");
    book.name("Fixed", "=$A$1");
    book.name("Below", "=A2");
    book.name("Right", "=B1");
    EXPECT_EQ(show(eval_at(book, "=Here", 0, 4, 2)), "35");
    EXPECT_EQ(show(eval_at(book, "=Here", 0, 1, 1)), "22");
    EXPECT_EQ(show(eval_at(book, "=Fixed", 0, 4, 2)), "11");
    // Pushed past the last row or column, a relative part wraps to the start.
    EXPECT_EQ(show(eval_at(book, "=Below", 0, kLastRow, 0)), "11");
    EXPECT_EQ(show(eval_at(book, "=Right", 0, 0, kLastCol)), "11");
    EXPECT_EQ(show(eval_at(book, "=Below", 0, kLastRow, 3)), "14");
}

// A name evaluates the tree it keeps, not its text; a kept tree made from
// another text than the name's present one is left aside and the text read.
TEST(EvalNameTest, KeptTreeIsUsedOnlyForTheTextItWasMadeFrom) {
    EvalBook book;
    book.set(0, 0, "11");  // A1
    book.name("Kept", "=A1");
    book.name("Edited", "=A1");
    book.name("Unkept", "=A1*2");
    {
        std::vector<model::DefinedName>& names = book.wb.names.write();
        // The record says "=A1" but holds the tree of 5: evaluation must not
        // parse the text again.
        names[0].parsed = model::FormulaPtr::make(
            model::Formula::with_text(names[0].formula, *formula::parse_formula("=5")));
        names[1].formula = "=A1+1";  // changed without a new record
        names[2].parsed = model::FormulaPtr();
    }
    EXPECT_EQ(show(eval_at(book, "=Kept", 0)), "5");
    EXPECT_EQ(show(eval_at(book, "=Edited", 0)), "12");
    EXPECT_EQ(show(eval_at(book, "=Unkept", 0)), "22");
}

TEST(EvalNameTest, MultiAreaNameIsAReferenceButNoValue) {
    EvalBook book;
    book.name("Two", "=A1:A2,C1:C2");
    const Operand op = eval_operand_at(book, "=Two");
    ASSERT_TRUE(op.is_ref());
    EXPECT_EQ(op.areas(), (AreaList{Area{0, 0, 1, 0, 0}, Area{0, 2, 1, 2, 0}}));
    EXPECT_EQ(show(eval_at(book, "=Two")), "#VALUE!");
}

TEST(EvalNameTest, TableNamesGiveTheDataRows) {
    EvalBook book;
    auto& tables = book.wb.sheet_mut(0).tables.write();
    model::Table sales;
    sales.name = "Sales";
    sales.range = RangeRef{{1, 1}, {5, 3}};  // B2:D6
    sales.header_row = true;
    sales.totals_row = true;
    tables.push_back(sales);
    model::Table bare;
    bare.name = "Bare";
    bare.range = RangeRef{{10, 0}, {10, 1}};  // header only
    bare.header_row = true;
    tables.push_back(bare);
    const Operand op = eval_operand_at(book, "=sales");
    ASSERT_TRUE(op.is_ref());
    EXPECT_EQ(op.areas(), (AreaList{Area{2, 1, 4, 3, 0}}));
    EXPECT_EQ(show(eval_at(book, "=Bare")), "#NAME?");
}

TEST(EvalOperandTest, ToValue) {
    EvalBook book;
    book.set(0, 0, "1");
    book.set(1, 1, "x");
    testing::Pass pass(book);
    EvalState ctx(pass.host, 0, 0, 0);
    EXPECT_EQ(show(Operand::to_value(ctx, Value::number(3))), "3");
    EXPECT_EQ(show(Operand::to_value(ctx, AreaList{})), "#VALUE!");
    EXPECT_EQ(show(Operand::to_value(ctx, AreaList{Area{0, 0, 0, 0, 0}})), "1");
    EXPECT_EQ(show(Operand::to_value(ctx, AreaList{Area{0, 0, 1, 1, 0}})),
              "{1,<empty>;<empty>,\"x\"}");
    EXPECT_EQ(show(Operand::to_value(ctx, AreaList{Area{0, 0, 0, 0, 0}, Area{1, 1, 1, 1, 0}})),
              "#VALUE!");
    EXPECT_EQ(show(Operand::to_value(ctx, LambdaPtr{})), "#CALC!");
}

TEST(MaterialiseAreaTest, LargeAreasAreClippedToTheUsedRange) {
    EvalBook book;
    book.set(0, 0, "1");
    book.set(2, 0, "3");
    book.set(1, 1, "5");
    testing::Pass pass(book);
    EvalState ctx(pass.host, 0, 0, 0);
    // A:A reaches the last row: clipped to rows 1 to 3.
    EXPECT_EQ(show(materialise_area(ctx, Area{0, 0, kLastRow, 0, 0})), "{1;<empty>;3}");
    // 1:1 has 16,384 cells and does not reach the last row: read as it stands.
    const Value row = materialise_area(ctx, Area{0, 0, 0, kLastCol, 0});
    ASSERT_TRUE(row.is_array());
    EXPECT_EQ(row.as_array().cols, kMaxCols);
    // Rows 2 to 3, every column: 32,768 cells ending on the last column, clipped.
    EXPECT_EQ(show(materialise_area(ctx, Area{1, 0, 2, kLastCol, 0})), "{<empty>,5;3,<empty>}");
    // Clipping never moves the start: a start past the used range keeps one cell.
    EXPECT_EQ(show(materialise_area(ctx, Area{5, 5, kLastRow, 5, 0})), "{<empty>}");
    // An empty sheet shrinks the area to its start cell.
    const std::uint64_t empty = book.add_sheet("Empty");
    testing::Pass pass2(book);
    EvalState ctx2(pass2.host, 0, 0, 0);
    EXPECT_EQ(show(materialise_area(ctx2, Area{3, 0, kLastRow, 0, empty})), "{<empty>}");
}

TEST(MaterialiseAreaTest, TooManyValuesAfterClippingIsNumError) {
    EvalBook book;
    book.set(0, 0, "1");
    book.set(kLastRow, kLastCol, "2");
    testing::Pass pass(book);
    EvalState ctx(pass.host, 0, 0, 0);
    EXPECT_EQ(show(materialise_area(ctx, Area{0, 0, kLastRow, kLastCol, 0})), "#NUM!");
    // 4,000 x 4,001 cells does not reach the grid's edge and is over the
    // limit, but holds one value: it is read as far as that value, the
    // blank rest standing for the others.
    EXPECT_EQ(show(materialise_area(ctx, Area{0, 0, 3999, 4000, 0})), "{1}");
    const Value whole = materialise_whole(ctx, Area{0, 0, 3999, 4000, 0});
    ASSERT_TRUE(whole.is_array());
    EXPECT_EQ(whole.as_array().full_rows(), 4000u);
    EXPECT_EQ(whole.as_array().full_cols(), 4001u);
}

// A chain of defined names Step_1 -> Step_2 -> ... -> Step_k -> 1 needs
// k + 1 nested evaluations for the formula =Step_1.
void chain_names(EvalBook& book, int k) {
    for (int i = 1; i < k; ++i)
        book.name("Step_" + std::to_string(i), "=Step_" + std::to_string(i + 1));
    book.name("Step_" + std::to_string(k), "=1");
}

// Evaluates =Step_1 and says whether the stack guard tripped on the way.
std::pair<std::string, bool> eval_chain(EvalBook& book) {
    auto tree = formula::parse_formula("=Step_1");
    testing::Pass pass(book);
    EvalState ctx(pass.host, 0, 0, 0);
    const Value v = eval_value(ctx, tree->root());
    return {show(v), pass.host.stack_overflowed};
}

TEST(EvalGuardTest, AtMost400NestedEvaluations) {
    EvalBook fits;
    chain_names(fits, 399);
    EvalBook too_deep;
    chain_names(too_deep, 400);
    const auto [deep_value, deep_overflow] = eval_chain(too_deep);
    EXPECT_EQ(deep_value, "#NUM!");
#if defined(CALVIX_ADDRESS_SANITIZER)
    // The sanitizer inflates every frame several times over, so the byte
    // guard may stop the chain first; it must then say so.
    const auto [value, overflow] = eval_chain(fits);
    EXPECT_TRUE(value == "1" || (value == "#NUM!" && overflow)) << value;
#else
    EXPECT_EQ(eval_chain(fits), (std::pair<std::string, bool>{"1", false}));
    EXPECT_FALSE(deep_overflow);  // the depth guard, not the stack guard
#endif
}

TEST(EvalGuardTest, StackGuardCountsFromTheHostsBase) {
    formula::ExprBuilder b;
    const formula::Expr tree = b.finish(b.paren(b.number(4)));
    BareHost host;
    host.base = current_stack_position() - kStackGuardBytes - 4096;
    const Value v = eval_tree(host, tree);
    ASSERT_TRUE(v.is_error());
    EXPECT_EQ(v.as_error(), ErrorKind::Num);
    EXPECT_EQ(host.overflows, 1);
    // Within the bound the same tree evaluates.
    host.base = current_stack_position() + 4096;
    EXPECT_EQ(show(eval_tree(host, tree)), "4");
    host.base.reset();
    EXPECT_EQ(show(eval_tree(host, tree)), "4");
    EXPECT_EQ(host.overflows, 1);
}

TEST(EvalChainTest, LongOperatorChainsDoNotNest) {
    // 4,096 terms, the most the formula length allows: far past the 400
    // nested evaluations, on a stack of its own that is no larger than any
    // evaluation thread's.
    std::string text = "=1";
    for (int i = 1; i < 4096; ++i) text += i % 2 ? "+2" : "-1";
    EvalBook book;
    book.set(0, 0, "5");
    std::string with_refs = "=A1";
    for (int i = 1; i < 2000; ++i) with_refs += "+A1";
    ASSERT_TRUE(run_on_eval_stack([&] {
        EXPECT_EQ(show(eval_at(book, text)), "2050");  // 1 + 2,048 x 2 - 2,047
        EXPECT_EQ(show(eval_at(book, with_refs)), "10000");
    }));
}

}  // namespace
}  // namespace calvix::calc
