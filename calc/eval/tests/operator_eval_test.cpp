// calc/eval/tests/operator_eval_test.cpp — operator nodes evaluated in formulas:
// the reference operators (range, union, intersection, trim, @, #), value
// operators over references and arrays, left-to-right evaluation of long
// chains, and the date system passed to the value operators.
#include "calc/eval/operator_eval.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "calc/eval/evaluator.h"
#include "calc/eval/trim_operand.h"
#include "formula/expr_builder.h"
#include "formula/parser.h"
#include "model/sheet.h"
#include "model/workbook.h"

namespace calvix::calc {
namespace {

using formula::BinaryOp;
using formula::ExprBuilder;
using formula::UnaryOp;

Value num(double x) {
    return Value::number(x);
}
Value txt(std::string_view s) {
    return Value::text_from_str(s);
}
Value err(ErrorKind e) {
    return Value::error(e);
}

// A host over plain cell values on two sheets, counting the cells read.
class FakeHost final : public EvalHost {
  public:
    // Sheet2 is added second, so the areas expected further down name it as sheet 1, while
    // formulas are evaluated on sheet 0.
    FakeHost() : book_(model::Workbook::new_workbook()) { book_.add_sheet("Sheet2").value(); }

    // A second call for the same cell replaces its value. Even a blank value leaves an entry in
    // the map, and sheet_used_range goes by entries, not by what they hold.
    void set(std::uint64_t sheet, std::uint32_t row, std::uint32_t col, Value v) {
        cells_[{sheet, row, col}] = std::move(v);
    }
    // The key is the anchor on sheet 0. The range is stored as given, and no cell values are
    // filled in for it.
    void set_spill(std::uint32_t row, std::uint32_t col, RangeRef range) {
        spills_[{0, row, col}] = range;
    }
    model::Workbook& book() { return book_; }

    const model::Workbook& workbook() const override { return book_; }
    // The count goes up before the lookup, so reading a cell that was never set counts too; such a
    // cell reads as a blank Value.
    Value read_cell(std::uint64_t sheet, std::uint32_t row, std::uint32_t col) override {
        ++cells_read;
        auto it = cells_.find({sheet, row, col});
        return it == cells_.end() ? Value() : it->second;
    }
    double now_serial() const override { return 0; }
    // A constant keeps any formula that draws a random number repeatable.
    double random_unit() override { return 0.5; }
    void note_volatile() override {}
    std::optional<RangeRef> spill_range(std::uint64_t sheet, std::uint32_t row,
                                        std::uint32_t col) override {
        auto it = spills_.find({sheet, row, col});
        if (it == spills_.end()) return std::nullopt;
        return it->second;
    }
    // Values come out row by row with both ends included, and unset cells become blanks, so the
    // result always has rows times columns elements: A1:B2 gives A1, B1, A2, B2. These reads leave
    // cells_read alone.
    std::vector<Value> read_range(std::uint64_t sheet, const RangeRef& range) override {
        std::vector<Value> out;
        for (std::uint32_t r = range.start.row; r <= range.end.row; ++r)
            for (std::uint32_t c = range.start.col; c <= range.end.col; ++c) {
                auto it = cells_.find({sheet, r, c});
                out.push_back(it == cells_.end() ? Value() : it->second);
            }
        return out;
    }
    // The range is anchored at A1 however far in the first value lies: values in B3 and C5 give
    // A1:C5. A sheet with no entries gives nullopt rather than an empty range.
    std::optional<RangeRef> sheet_used_range(std::uint64_t sheet) override {
        std::optional<RangeRef> used;
        for (const auto& [key, value] : cells_) {
            const auto& [s, r, c] = key;
            if (s != sheet) continue;
            // The first entry found on the sheet sets the end corner; later ones can only push it
            // down or to the right.
            if (!used) used = RangeRef{{0, 0}, {r, c}};
            used->end.row = std::max(used->end.row, r);
            used->end.col = std::max(used->end.col, c);
        }
        return used;
    }
    bool visit_range_values(std::uint64_t, const RangeRef&, ValueVisitor) override { return false; }
    std::optional<std::uintptr_t> stack_base() const override { return std::nullopt; }
    void note_stack_overflow() override {}

    // Counts calls of read_cell alone; a test that wants to see reads must use operands that are
    // read cell by cell.
    int cells_read = 0;

  private:
    model::Workbook book_;
    std::map<std::tuple<std::uint64_t, std::uint32_t, std::uint32_t>, Value> cells_;
    // Keyed by sheet, row and column of the anchor. A cell inside a spilled range but not its
    // anchor finds nothing here.
    std::map<std::tuple<std::uint64_t, std::uint32_t, std::uint32_t>, RangeRef> spills_;
};

// GoogleTest builds a new fixture for each test, so cells, spills, the read count and the date
// system never carry over from one test to the next.
class OperatorNodes : public ::testing::Test {
  protected:
    // The formula evaluated on the first sheet at (row, col), 0-based.
    Operand eval(std::string_view text, std::uint32_t row = 0, std::uint32_t col = 0) {
        auto tree = formula::parse_formula(text);
        EXPECT_TRUE(tree.has_value()) << text;
        // EXPECT_TRUE does not stop the function, so this return keeps an empty parse result from
        // being dereferenced below.
        if (!tree) return Operand::error(ErrorKind::Name);
        EvalState ctx(host, 0, row, col);
        Operand out = eval_expr(ctx, tree->root());
        // The depth must be back at zero after each evaluation, including those that end in an
        // error; a path that raises it without lowering it again fails here.
        EXPECT_EQ(ctx.depth, 0u);
        return out;
    }
    // Goes through eval_value, so the result is a Value where eval may hand back a reference.
    // Tests also use it on array constants to build the arrays they expect.
    Value eval_to_value(std::string_view text, std::uint32_t row = 0, std::uint32_t col = 0) {
        auto tree = formula::parse_formula(text);
        EXPECT_TRUE(tree.has_value()) << text;
        if (!tree) return err(ErrorKind::Name);
        EvalState ctx(host, 0, row, col);
        return eval_value(ctx, tree->root());
    }
    // The unary operator applied to the parsed operand (for operands that
    // the formula text would not put under the operator).
    Operand eval_unary(UnaryOp op, std::string_view operand) {
        auto inner = formula::parse_formula(operand);
        EXPECT_TRUE(inner.has_value()) << operand;
        if (!inner) return Operand::error(ErrorKind::Name);
        ExprBuilder b;
        return eval_tree(b.finish(b.unary(op, b.copy(inner->root()))));
    }
    Operand eval_tree(const formula::Expr& tree) {
        EvalState ctx(host, 0, 0, 0);
        return eval_expr(ctx, tree.root());
    }

    FakeHost host;
};

// Corners are 0-based and inclusive, row before column: area(1, 1, 2, 2) is B2:C3.
Area area(std::uint32_t r0, std::uint32_t c0, std::uint32_t r1, std::uint32_t c1,
          std::uint64_t sheet = 0) {
    return Area{r0, c0, r1, c1, sheet};
}

// Lambdas and values are dealt with first, so what remains is a reference. A1:B2 on the first
// sheet shows as "ref [0!0,0:1,1]".
std::string operator_eval_show(const Operand& o) {
    if (o.is_lambda()) return "<lambda>";
    if (o.is_value()) return o.value().display_text();
    std::string out = "ref";
    for (const Area& a : o.areas())
        out += " [" + std::to_string(a.sheet) + "!" + std::to_string(a.start_row) + "," +
               std::to_string(a.start_col) + ":" + std::to_string(a.end_row) + "," +
               std::to_string(a.end_col) + "]";
    return out;
}

// A failed ASSERT leaves this helper but not the calling test, so the remaining cases still run.
// It also keeps areas() from being asked of something that is not a reference.
void expect_ref(const Operand& got, const AreaList& want, std::string_view what) {
    ASSERT_TRUE(got.is_ref()) << what << ": got " << operator_eval_show(got);
    EXPECT_TRUE(got.areas() == want) << what << ": got " << operator_eval_show(got);
}

void expect_value(const Operand& got, const Value& want, std::string_view what) {
    ASSERT_TRUE(got.is_value()) << what << ": got " << operator_eval_show(got);
    EXPECT_TRUE(got.value().eq(want))
        << what << ": got " << operator_eval_show(got) << ", want " << want.display_text();
}

TEST_F(OperatorNodes, ReferenceOperatorsCombineAreasWithoutReadingCells) {
    struct Case {
        const char* formula;
        AreaList want;
    };
    // A range gives the box around all areas on both sides, so (A1,C3):B2 is A1:C3. An
    // intersection pairs each left area with each right one, left first, drops empty overlaps and
    // keeps repeats: in the last case A1:B2 gives B1:B2 and A2:B2, then B2:C3 gives B2:B3 and
    // B2:C2, with B2 in all four.
    const std::vector<Case> cases = {
        {"A1:B2:C3", {area(0, 0, 2, 2)}},
        {"(A1,C3):B2", {area(0, 0, 2, 2)}},
        {"C3:A1:B2", {area(0, 0, 2, 2)}},
        {"(A1:C3 B2:D4)", {area(1, 1, 2, 2)}},
        {"(A1:B2,C1:D2) C1:C2", {area(0, 2, 1, 2)}},
        {"(A1:A2,C1:C2)", {area(0, 0, 1, 0), area(0, 2, 1, 2)}},
        {"(A1,Sheet2!B2)", {area(0, 0, 0, 0), area(1, 1, 1, 1, 1)}},
        {"(A1:B2,B2:C3) (B1:B9,A2:C2)",
         {area(0, 1, 1, 1), area(1, 0, 1, 1), area(1, 1, 2, 1), area(1, 1, 1, 2)}},
    };
    for (const auto& c : cases) expect_ref(eval(c.formula), c.want, c.formula);
    EXPECT_EQ(host.cells_read, 0);
}

TEST_F(OperatorNodes, ReferenceOperatorFailures) {
    expect_value(eval("(A1:B2 C3:D4)"), err(ErrorKind::Null), "no overlap");
    expect_value(eval("(A1 Sheet2!A1)"), err(ErrorKind::Null), "overlap on different sheets");
    expect_value(eval("(A1,Sheet2!B2):C3"), err(ErrorKind::Value), "range over two sheets");

    // Operands that are not references, built directly.
    struct Case {
        BinaryOp op;
        Value left;
        Value right;
        Value want;
    };
    // The left error wins, then the right one; two plain numbers give #VALUE!.
    const std::vector<Case> cases = {
        {BinaryOp::Range, err(ErrorKind::NA), err(ErrorKind::Div0), err(ErrorKind::NA)},
        {BinaryOp::Range, num(1), err(ErrorKind::Div0), err(ErrorKind::Div0)},
        {BinaryOp::Range, num(1), num(2), err(ErrorKind::Value)},
        {BinaryOp::Union, err(ErrorKind::NA), err(ErrorKind::Div0), err(ErrorKind::NA)},
        {BinaryOp::Union, num(1), err(ErrorKind::Div0), err(ErrorKind::Div0)},
        {BinaryOp::Intersect, num(1), num(2), err(ErrorKind::Value)},
        {BinaryOp::Intersect, err(ErrorKind::Ref), num(2), err(ErrorKind::Ref)},
    };
    for (const auto& c : cases) {
        // Each case runs a second time with A1 in place of its left operand. The left error is
        // then gone: #N/A:#DIV/0! gives #N/A, but A1:#DIV/0! gives #DIV/0!.
        for (bool left_is_ref : {false, true}) {
            ExprBuilder b;
            // Handles errors and numbers alone, which is all the table holds; a text or logical
            // added there would need a branch of its own.
            auto side = [&b](const Value& v) {
                return v.is_error() ? b.error(v.as_error()) : b.number(v.as_number());
            };
            const formula::NodeId l =
                left_is_ref ? b.ref(formula::SheetTarget::current(), formula::RefArea::cell({}))
                            : side(c.left);
            const formula::Expr tree = b.finish(b.binary(c.op, l, side(c.right)));
            // With a reference on the left only the right side can fail.
            const Value want =
                left_is_ref ? (c.right.is_error() ? c.right : err(ErrorKind::Value)) : c.want;
            expect_value(eval_tree(tree), want, formula::binary_op_text(c.op));
        }
    }
}

TEST_F(OperatorNodes, ImplicitIntersection) {
    // Filling down to row 12 puts a value beside the formula evaluated there, so its #VALUE! comes
    // from lying outside A1:A10 and not from a blank cell.
    for (std::uint32_t r = 0; r < 12; ++r) host.set(0, r, 0, num(r + 1));
    host.set(0, 1, 1, txt("B2"));
    host.set(0, 1, 2, txt("C2"));
    host.set(0, 1, 3, txt("D2"));
    // The position is 0-based, so 4 is row 5 and the result is A5.
    expect_value(eval("@A1:A10", 4, 5), num(5), "column at row 5");
    expect_value(eval("@A1:A10", 11, 5), err(ErrorKind::Value), "column at row 12");
    // For a single row the formula's column decides; that it sits in row 8, outside the range,
    // does not matter.
    expect_value(eval("@B2:D2", 7, 2), txt("C2"), "row at column C");
    expect_value(eval("@B2:D2", 7, 4), err(ErrorKind::Value), "row at column E");
    // A single cell is taken wherever the formula stands.
    expect_value(eval("@A3", 9, 9), num(3), "single cell");
    expect_value(eval("@A1:B2", 0, 0), err(ErrorKind::Value), "two-dimensional");
    expect_value(eval("@(A1,A2)", 0, 0), err(ErrorKind::Value), "two areas");
    expect_value(eval("@{1,2,3}"), num(1), "array constant");
    expect_value(eval("@\"x\""), txt("x"), "scalar unchanged");
    expect_value(eval("@#N/A"), err(ErrorKind::NA), "error unchanged");
}

TEST_F(OperatorNodes, SpillReference) {
    host.set_spill(0, 0, RangeRef{{0, 0}, {4, 0}});
    expect_ref(eval("A1#"), {area(0, 0, 4, 0)}, "anchor");
    expect_value(eval("B1#"), err(ErrorKind::Ref), "no spill");
    // A1 does anchor a spill here, yet a range starting at it is still refused.
    expect_value(eval_unary(UnaryOp::Spill, "A1:A2"), err(ErrorKind::Ref), "a range");
    // Naming the same cell twice still makes two areas.
    expect_value(eval_unary(UnaryOp::Spill, "(A1,A1)"), err(ErrorKind::Ref), "two areas");
    expect_value(eval_unary(UnaryOp::Spill, "#DIV/0!"), err(ErrorKind::Div0), "an error");
    expect_value(eval_unary(UnaryOp::Spill, "1"), err(ErrorKind::Ref), "a number");
}

TEST_F(OperatorNodes, TrimOperators) {
    // Values in B3:C5 of an otherwise empty column block A1:D9.
    host.set(0, 2, 1, num(1));
    // An empty text is content, not a blank. C5 therefore sets the last row and column of the
    // block, and B3:C5 is what trimming both ends must leave.
    host.set(0, 4, 2, txt(""));
    host.set(0, 3, 1, num(2));
    expect_ref(eval("A1.:.D9"), {area(2, 1, 4, 2)}, "both ends");
    // The leading trim moves the start to B3 and leaves the end at D9; the trailing one below
    // keeps A1 and moves the end to C5.
    expect_ref(eval("A1.:D9"), {area(2, 1, 8, 3)}, "leading only");
    expect_ref(eval("A1:.D9"), {area(0, 0, 4, 2)}, "trailing only");
    expect_ref(eval("_TRO_ALL(A:D)"), {area(2, 1, 4, 2)}, "whole columns");
    expect_value(eval("D7.:.D9"), err(ErrorKind::Calc), "nothing to keep");
    expect_value(eval_unary(UnaryOp::TrimAll, "(A1,B2)"), err(ErrorKind::Value), "two areas");
    expect_value(eval_unary(UnaryOp::TrimAll, "{0,1;2,3}"), eval_to_value("{0,1;2,3}"),
                 "array without blanks");
    expect_value(eval_unary(UnaryOp::TrimLeading, "{\"\",\"\";0,1}"),
                 eval_to_value("{\"\",\"\";0,1}"), "empty texts are kept");
    expect_value(eval_unary(UnaryOp::TrimAll, "#REF!"), err(ErrorKind::Ref), "error");
    expect_value(eval_unary(UnaryOp::TrimAll, "5"), num(5), "a number");
}

TEST_F(OperatorNodes, TrimOfArrayValues) {
    // A default Value is a blank, which trimming removes, unlike the empty texts above.
    const Value e;
    const Value one = num(1);
    const auto array = [](std::size_t rows, std::size_t cols, std::vector<Value> v) {
        return Value::from_array(*Array::from_vec(rows, cols, std::move(v)));
    };
    // Elements run row by row, so the single 1 sits in the middle row, second column.
    const Value block = array(3, 2, {e, e, e, one, e, e});
    struct Case {
        const char* what;
        Value operand;
        TrimEdges edges;
        Value want;
    };
    // The edge flags are leading rows, trailing rows, leading columns, trailing columns. Leading
    // alone drops the first row and first column, leaving 1 above a blank; trailing alone drops
    // the last row but no column, since the 1 is in the last one.
    const std::vector<Case> cases = {
        {"both ends", block, {true, true, true, true}, array(1, 1, {one})},
        {"leading", block, {true, false, true, false}, array(2, 1, {one, e})},
        {"trailing", block, {false, true, false, true}, array(2, 2, {e, e, e, one})},
        {"rows only", block, {true, true, false, false}, array(1, 2, {e, one})},
        {"nothing to trim", block, {}, block},
        {"all blank", array(1, 2, {e, e}), {true, true, true, true}, err(ErrorKind::Calc)},
        {"empty scalar", e, {false, true, false, false}, err(ErrorKind::Calc)},
    };
    for (const auto& c : cases) {
        EvalState ctx(host, 0, 0, 0);
        expect_value(trim_operand(ctx, c.operand, c.edges), c.want, c.what);
    }
}

TEST_F(OperatorNodes, ValueOperators) {
    host.set(0, 0, 0, num(10));
    host.set(0, 1, 0, num(20));
    host.set(0, 2, 0, txt("abc"));
    struct Case {
        const char* formula;
        Value want;
    };
    // Powers fold from the left, so 2^3^2 is 8^2 = 64, and & binds looser than +, giving "a"&2.
    // Unary plus leaves a text as it is while minus needs a number, and the blank A4 counts as 0.
    const std::vector<Case> cases = {
        {"1+\"2\"", num(3)},
        {"-\"abc\"", err(ErrorKind::Value)},
        {"+\"abc\"", txt("abc")},
        {"50%", num(0.5)},
        {"-A4", num(0)},
        {"A1*2-A2", num(0)},
        {"2^3^2", num(64)},
        {"1<2=TRUE", Value::boolean(true)},
        {"\"a\"&1+1", txt("a2")},
        {"A3&\"!\"", txt("abc!")},
        {"#N/A+#DIV/0!", err(ErrorKind::NA)},
        {"(1/0)+A1", err(ErrorKind::Div0)},
        {"A3+1", err(ErrorKind::Value)},
        {"(A1,A2)+1", err(ErrorKind::Value)},
    };
    for (const auto& c : cases) expect_value(eval(c.formula), c.want, c.formula);
}

TEST_F(OperatorNodes, OperandsAreEvaluatedEvenAfterAnError) {
    // A1 is never set, which is enough here because the host counts reads of blank cells too.
    const int before = host.cells_read;
    expect_value(eval("1/0+A1"), err(ErrorKind::Div0), "1/0+A1");
    EXPECT_GT(host.cells_read, before);
}

TEST_F(OperatorNodes, ReferencesBroadcastAsArrays) {
    host.set(0, 0, 0, num(1));
    host.set(0, 1, 0, num(2));
    host.set(0, 2, 0, num(3));
    const Value doubled = eval_to_value("A1:A3*2");
    ASSERT_TRUE(doubled.is_array());
    EXPECT_TRUE(doubled.eq(eval_to_value("{2;4;6}")));
    // Three rows by one column meet one row by two columns, giving three by two: the second row is
    // 2+10 and 2+20.
    EXPECT_TRUE(eval_to_value("A1:A3+{10,20}").eq(eval_to_value("{11,21;12,22;13,23}")));
    EXPECT_TRUE(eval_to_value("-A1:A2").eq(eval_to_value("{-1;-2}")));
    EXPECT_TRUE(eval_to_value("{1,2,3}+{10;20}").eq(eval_to_value("{11,12,13;21,22,23}")));
}

TEST_F(OperatorNodes, LongChainsDoNotNest) {
    std::string sum = "1";
    // Starting at 1 makes 1,999 links and 2,000 ones, in a text of 3,999 characters.
    for (int i = 1; i < 2000; ++i) sum += "+1";
    ASSERT_LT(sum.size(), 8192u);
    expect_value(eval(sum), num(2000), "2,000 additions");

    std::string mixed = "A1";
    host.set(0, 0, 0, num(3));
    // The running value goes 3, 6, 3 and so on, so it stays small and exact, and a step skipped or
    // repeated would show in the result.
    for (int i = 0; i < 1000; ++i) mixed += i % 2 == 0 ? "*2" : "/2";
    expect_value(eval(mixed), num(3), "1,000 alternating products");
    // Evaluated strictly left to right: the error of the first failing step
    // travels, later ones do not replace it.
    expect_value(eval("1/0+\"x\"+#N/A&\"a\""), err(ErrorKind::Div0), "first error kept");
    // Chains round the length kept without an allocation fold in order too.
    for (int links : {2, 15, 16, 17, 40}) {
        // Joining text depends on order, so a link folded out of turn changes the result: two
        // links give "a01".
        std::string text = "\"a\"", want = "a";
        for (int i = 0; i < links; ++i) {
            text += "&" + std::to_string(i % 10);
            want += std::to_string(i % 10);
        }
        expect_value(eval(text), txt(want), text);
    }
}

TEST_F(OperatorNodes, DateSystemReachesValueOperators) {
    // In the 1900 system 1 January 1904 is serial 1462, so the next day is 1463; in the 1904
    // system that first day is 0 and the next is 1.
    expect_value(eval("\"1904-01-02\"+0"), num(1463), "1900 system");
    expect_value(eval("-\"1904-01-02\""), num(-1463), "1900 system, unary");
    // The change takes effect at the next eval, which builds a new EvalState over the same host.
    host.book().date_system = model::DateSystem::D1904;
    expect_value(eval("\"1904-01-02\"+0"), num(1), "1904 system");
    expect_value(eval("-\"1904-01-02\""), num(-1), "1904 system, unary");
}

}  // namespace
}  // namespace calvix::calc
