// calc/eval/tests/reference_functions_test.cpp — OFFSET, INDEX and the reference
// form of XLOOKUP evaluated on parsed calls over a small workbook, with the
// readers of optional number and trim-mode arguments.
#include "calc/eval/reference_functions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <span>
#include <string>
#include <vector>

#include "calc/eval/eval_state.h"
#include "calc/eval/evaluator.h"
#include "calc/tests/eval_fixture.h"
#include "calc/tests/range_fixture.h"
#include "functions/catalogue_entry.h"

namespace calvix::calc {
namespace {

using range_testing::Parsed;
using range_testing::put;

// Forwards to a pass's host and counts what the evaluation asks of it.
class CountingHost final : public EvalHost {
  public:
    // The wrapped host is borrowed, not owned, so it has to outlive each forwarded call.
    explicit CountingHost(EvalHost& inner) : inner_(&inner) {}

    const model::Workbook& workbook() const override { return inner_->workbook(); }
    Value read_cell(std::uint64_t sheet, std::uint32_t row, std::uint32_t col) override {
        // A single cell is recorded as a range with equal corners, so tests can inspect both lists
        // in the same way. It is noted before forwarding, so the read counts whatever it returns.
        cells_read.push_back(RangeRef{{row, col}, {row, col}});
        return inner_->read_cell(sheet, row, col);
    }
    double now_serial() const override { return inner_->now_serial(); }
    double random_unit() override { return inner_->random_unit(); }
    // Unlike the other notifications, this one stops here: it is counted and the inner host is not
    // told.
    void note_volatile() override { ++volatile_notes; }
    std::optional<RangeRef> spill_range(std::uint64_t sheet, std::uint32_t row,
                                        std::uint32_t col) override {
        return inner_->spill_range(sheet, row, col);
    }
    std::vector<Value> read_range(std::uint64_t sheet, const RangeRef& range) override {
        ranges_read.push_back(range);
        return inner_->read_range(sheet, range);
    }
    std::optional<RangeRef> sheet_used_range(std::uint64_t sheet) override {
        return inner_->sheet_used_range(sheet);
    }
    // Visiting a range goes into the same list as read_range, so a test that counts range reads
    // holds whichever of the two routes the evaluation takes.
    bool visit_range_values(std::uint64_t sheet, const RangeRef& range,
                            ValueVisitor visitor) override {
        ranges_read.push_back(range);
        return inner_->visit_range_values(sheet, range, visitor);
    }
    std::optional<std::uintptr_t> stack_base() const override { return inner_->stack_base(); }
    void note_stack_overflow() override { inner_->note_stack_overflow(); }

    std::vector<RangeRef> cells_read;
    std::vector<RangeRef> ranges_read;
    int volatile_notes = 0;

  private:
    EvalHost* inner_;
};

using Form = Operand (*)(EvalState&, formula::Node);

// A1:C3 holds 1 to 9 row by row; Sheet2 exists for references that carry
// their sheet along.
class ReferenceForms : public ::testing::Test {
  protected:
    ReferenceForms() : book(range_testing::book({"Sheet1", "Sheet2"})) {
        const char* cells[] = {"A1", "B1", "C1", "A2", "B2", "C2", "A3", "B3", "C3"};
        for (int i = 0; i < 9; ++i) put(book, 0, cells[i], double(i + 1));
    }

    // The form applied to the parsed call at A1 of the first sheet, through a
    // counting host.
    std::string run(Form form, std::string_view text) {
        range_testing::Pass pass(book);
        // The host is a member so that its counters can be read after run returns. The pass it
        // forwards to is a local and is gone by then, so a test may look at the counters but must
        // not call the host's forwarding methods. Each run starts with fresh counters.
        host = std::make_unique<CountingHost>(pass.host);
        EvalState ctx(*host, 0, 0, 0);
        const Parsed call(text);
        const Operand result = form(ctx, call.root());
        // The nesting depth must be back at zero on failing calls too. A form that returned early
        // without unwinding it would be caught here even if its result were right.
        EXPECT_EQ(ctx.depth, 0u) << text;
        return testing::show(result);
    }

    // The value of a whole formula at E10 (the forms reached through calls).
    std::string value_of(std::string_view text) {
        range_testing::Pass pass(book);
        // Row 9 and column 4 are the zero-based form of E10, which lies outside the filled block,
        // so a formula reading A1:C3 does not include its own cell.
        EvalState ctx(pass.host, 0, 9, 4);
        const Parsed f(text);
        const Value result = eval_value(ctx, f.root());
        EXPECT_EQ(ctx.depth, 0u) << text;
        return testing::show(result);
    }

    model::Workbook book;
    std::unique_ptr<CountingHost> host;
};

struct FormCase {
    const char* formula;
    const char* expected;
};

// ---------------------------------------------------------------------------
// OFFSET

TEST_F(ReferenceForms, OffsetMovesAndResizes) {
    // The corner moves first and the size is applied from there, a negative size running up or
    // left. OFFSET(C5,-1,1,-2,3) moves to D4, takes rows 4 and 3 and columns D to F, and gives
    // D3:F4. An omitted size keeps that of the base. Fractions are cut toward zero, so 1.9 and
    // -0.9 become 1 and 0, and an array argument counts by its first element.
    const FormCase cases[] = {
        {"=OFFSET(A1,2,3)", "0!D3"},
        {"=OFFSET(A1:B2,1,1,3,1)", "0!B2:B4"},
        {"=OFFSET(C5,0,0,-2,-2)", "0!B4:C5"},
        {"=OFFSET(C5,-1,1,-2,3)", "0!D3:F4"},
        {"=OFFSET(A1:B2,0,0,,3)", "0!A1:C2"},
        {"=OFFSET(A1:B2,1,1)", "0!B2:C3"},
        {"=OFFSET(A1,1.9,-0.9)", "0!A2"},
        {"=OFFSET(A1,\" 2 \",TRUE)", "0!B3"},
        {"=OFFSET(A1,{1,2},0)", "0!A2"},
        {"=OFFSET(A1,A1,B1)", "0!C2"},
        {"=OFFSET(Sheet2!B2,1,1)", "1!C3"},
        {"=OFFSET(A1,1048575,16383)", "0!XFD1048576"},
        {"=OFFSET(XFD1048576,-1048575,-16383,1048576,16384)", "0!A1:XFD1048576"},
    };
    for (const FormCase& c : cases) EXPECT_EQ(run(eval_offset, c.formula), c.expected) << c.formula;
}

TEST_F(ReferenceForms, OffsetFailures) {
    // Moves and sizes that leave the grid, and sizes of zero, give #REF!, whereas a wrong argument
    // count or a base that is not one single area gives #VALUE!. Arguments are judged in order, so
    // #DIV/0! wins over a later #N/A, and an error in the height is reported before the zero width
    // is considered.
    const FormCase cases[] = {
        {"=OFFSET(A1,-1,0)", "#REF!"},
        {"=OFFSET(A1,0,-1)", "#REF!"},
        {"=OFFSET(A1,0,0,0)", "#REF!"},
        {"=OFFSET(A1,0,0,1,0)", "#REF!"},
        {"=OFFSET(A1,1048576,0)", "#REF!"},
        {"=OFFSET(XFD1,0,1)", "#REF!"},
        {"=OFFSET(A1,0,0,1048577)", "#REF!"},
        {"=OFFSET(A2,0,0,-3)", "#REF!"},
        // Huge numbers saturate instead of wrapping round into the grid.
        {"=OFFSET(A1,1E+300,0)", "#REF!"},
        {"=OFFSET(C3,-1E+300,0,1E+300)", "#REF!"},
        {"=OFFSET(C3,18446744073709551616,0)", "#REF!"},
        {"=OFFSET(A1,1)", "#VALUE!"},
        {"=OFFSET(A1,1,1,1,1,1)", "#VALUE!"},
        {"=OFFSET(5,1,1)", "#VALUE!"},
        {"=OFFSET({1,2},1,1)", "#VALUE!"},
        {"=OFFSET((A1,B2),1,1)", "#VALUE!"},
        {"=OFFSET(#N/A,1,1)", "#N/A"},
        {"=OFFSET(A1,\"x\",1)", "#VALUE!"},
        {"=OFFSET(A1,#DIV/0!,#N/A)", "#DIV/0!"},
        {"=OFFSET(A1,1,#N/A,0)", "#N/A"},
    };
    for (const FormCase& c : cases) EXPECT_EQ(run(eval_offset, c.formula), c.expected) << c.formula;
}

TEST_F(ReferenceForms, OffsetIsVolatileAndReadsNoCell) {
    // The base cells hold numbers, yet the result follows from coordinates alone, so both read
    // lists must stay empty.
    EXPECT_EQ(run(eval_offset, "=OFFSET(A1:C3,1,1,2,2)"), "0!B2:C3");
    EXPECT_EQ(host->volatile_notes, 1);
    EXPECT_TRUE(host->cells_read.empty());
    EXPECT_TRUE(host->ranges_read.empty());

    // Also when the call is refused before anything is evaluated.
    EXPECT_EQ(run(eval_offset, "=OFFSET(A1)"), "#VALUE!");
    // This is 1 and not 2 because the second run built a new host. It shows that the volatile note
    // comes before the argument count is checked.
    EXPECT_EQ(host->volatile_notes, 1);
}

// ---------------------------------------------------------------------------
// INDEX

TEST_F(ReferenceForms, IndexOnReferences) {
    // Zero or an omitted index selects a whole row or column. With one index, a range of a single
    // row counts along its columns, so INDEX(A1:C1,2) is B1, but a block of several rows and
    // columns gives #REF!. A negative row or column is #VALUE!, while a negative area number is
    // #REF! and area 0 means the first.
    const FormCase cases[] = {
        {"=INDEX(A1:C3,2,3)", "0!C2"},
        {"=INDEX(A1:C3,0,2)", "0!B1:B3"},
        {"=INDEX(A1:C3,2,0)", "0!A2:C2"},
        {"=INDEX(A1:C3,,2)", "0!B1:B3"},
        {"=INDEX(A1:C3,0,0)", "0!A1:C3"},
        {"=INDEX(A1:C3,2)", "#REF!"},
        {"=INDEX(A1:C1,2)", "0!B1"},
        {"=INDEX(A1:C1,0)", "0!A1:C1"},
        {"=INDEX(A1:C1,4)", "#REF!"},
        {"=INDEX(A1:A3,2)", "0!A2"},
        {"=INDEX(A1:C1,1,2)", "0!B1"},
        {"=INDEX(A1:C3,4,1)", "#REF!"},
        {"=INDEX(A1:C3,1,4)", "#REF!"},
        {"=INDEX(A1:C3,-1,1)", "#VALUE!"},
        {"=INDEX(A1:C3,1,-1)", "#VALUE!"},
        {"=INDEX(A1:C3,\"2\",\"3\")", "0!C2"},
        {"=INDEX(A1:C3,TRUE,2.9)", "0!B1"},
        {"=INDEX(A1:C3,\"x\",1)", "#VALUE!"},
        {"=INDEX(A1:C3,B1,A1)", "0!A2"},
        {"=INDEX(Sheet2!A1:B2,2,2)", "1!B2"},
        {"=INDEX((A1:B2,D1:E2),1,1,2)", "0!D1"},
        {"=INDEX((A1:B2,D1:E2),2,2,2)", "0!E2"},
        {"=INDEX((A1:B2,D1:E2),1,1,3)", "#REF!"},
        {"=INDEX((A1:B2,D1:E2),1,1,0)", "0!A1"},
        {"=INDEX((A1:B2,D1:E2),1,1,-1)", "#REF!"},
        {"=INDEX(A1:C3,1,1,\"x\")", "#VALUE!"},
        {"=INDEX(A1,1,1,1,1)", "#VALUE!"},
    };
    for (const FormCase& c : cases) EXPECT_EQ(run(eval_index, c.formula), c.expected) << c.formula;
}

TEST_F(ReferenceForms, IndexOnReferencesReadsNoCell) {
    // Whole columns make a stray read costly, and the answer needs none: row 1000 and column 2 of
    // A:C are enough to name B1000.
    EXPECT_EQ(run(eval_index, "=INDEX(A:C,1000,2)"), "0!B1000");
    EXPECT_TRUE(host->cells_read.empty());
    EXPECT_TRUE(host->ranges_read.empty());
    EXPECT_EQ(host->volatile_notes, 0);
}

TEST_F(ReferenceForms, IndexOnValues) {
    // Arrays differ from references in two ways shown here. One index on a block returns the whole
    // row, so INDEX({1,2;3,4},2) is {3,4} where a range gives #REF!, and the area number 5 has no
    // effect. Errors are reported in argument order, so an error in the source comes before the
    // complaint about a row of -1.
    const FormCase cases[] = {
        {"=INDEX({1,2;3,4},2,1)", "3"},
        {"=INDEX({1,2;3,4},2)", "{3,4}"},
        {"=INDEX({1,2;3,4},0,2)", "{2;4}"},
        {"=INDEX({1,2;3,4},0,0)", "{1,2;3,4}"},
        {"=INDEX({1,2;3,4},3,1)", "#REF!"},
        {"=INDEX({1,2;3,4},1,3)", "#REF!"},
        {"=INDEX({1,2;3,4},1,1,5)", "1"},
        {"=INDEX({1,2,3},2)", "2"},
        {"=INDEX({1,2,3},0)", "{1,2,3}"},
        {"=INDEX({1,2,3},4)", "#REF!"},
        // One element is a value, as one cell of a range is.
        {"=INDEX({1;2;3},2)", "2"},
        {"=INDEX({1;2;3},2,0)", "2"},
        {"=INDEX({1,2,3},0,2)", "2"},
        {"=INDEX({1;2;3},0,1)", "{1;2;3}"},
        {"=INDEX({1,\"a\";TRUE,#N/A},2,2)", "#N/A"},
        {"=INDEX(5,1,1)", "5"},
        {"=INDEX(5)", "5"},
        {"=INDEX(5,2)", "#REF!"},
        {"=INDEX(5,1,2)", "#REF!"},
        {"=INDEX(#N/A,1)", "#N/A"},
        // The first failing argument decides.
        {"=INDEX(#N/A,-1)", "#N/A"},
        {"=INDEX(A1:C3,1/0,#N/A)", "#DIV/0!"},
        {"=INDEX(A1:C3,1,#N/A,1/0)", "#N/A"},
    };
    for (const FormCase& c : cases) EXPECT_EQ(run(eval_index, c.formula), c.expected) << c.formula;
}

TEST_F(ReferenceForms, IndexLiftedOverNumberArrays) {
    // Index arrays are paired element by element, and a row array against a column array spreads
    // into a grid: {1,2} with {1;3} reads rows 1 and 2 across and columns 1 and 3 down, giving
    // {1,4;3,6}. An element without a partner is #N/A. A zero index would need a whole row inside
    // one element, hence #CALC!. Failures stay in their own element, but an error in the area
    // argument fails the entire call.
    const FormCase cases[] = {
        {"=INDEX(A1:C3,{1;3},2)", "{2;8}"},
        {"=INDEX(A1:C3,{1,2},0)", "{#CALC!,#CALC!}"},
        {"=INDEX(A1:C3,{1,2},{1;3})", "{1,4;3,6}"},
        {"=INDEX(A1:C3,{1,2,3},{1,2})", "{1,5,#N/A}"},
        {"=INDEX(A1:C3,{1,\"x\",-1,4},1)", "{1,#VALUE!,#VALUE!,#REF!}"},
        {"=INDEX(A1:C3,{1,#N/A},{#DIV/0!,#DIV/0!})", "{#DIV/0!,#N/A}"},
        {"=INDEX(A1:C1,{3,1})", "{3,1}"},
        {"=INDEX(A1:C3,{2})", "{#REF!}"},
        {"=INDEX(E1:E2,{1;2},1)", "{<empty>;<empty>}"},
        {"=INDEX((A1:B2,B2:C3),{1,2},2,2)", "{6,9}"},
        {"=INDEX({1,2;3,4},{1,2},{2,1})", "{2,3}"},
        {"=INDEX({1,2;3,4},{1;2},0)", "{#CALC!;#CALC!}"},
        {"=INDEX({1;2;3},{3;1})", "{3;1}"},
        {"=INDEX(A1:C3,{1,2},,1/0)", "#DIV/0!"},
    };
    for (const FormCase& c : cases) EXPECT_EQ(run(eval_index, c.formula), c.expected) << c.formula;
}

TEST_F(ReferenceForms, ResultsStandWhereRangesAreExpected) {
    // The range operator and a nested OFFSET need a reference on their operands, so these cases
    // fail if a form hands back values too early. A1:INDEX(A1:C3,2,2) becomes A1:B2 and reads
    // {1,2;4,5}. Elsewhere the reference is read into values at the end, and a blank cell negated
    // gives 0.
    const FormCase cases[] = {
        {"=OFFSET(A1,0,0,3)", "{1;4;7}"},
        {"=A1:INDEX(A1:C3,2,2)", "{1,2;4,5}"},
        {"=INDEX(A1:C3,1,3):OFFSET(A1,1,0)", "{1,2,3;4,5,6}"},
        {"=INDEX((A1:B2,B2:C3),0,0,2)", "{5,6;8,9}"},
        {"=OFFSET(INDEX(A1:C3,2,2),1,1)", "9"},
        {"=OFFSET(A1,1,1)", "5"},
        {"=INDEX(A1:C3,0,2)", "{2;5;8}"},
        {"=INDEX(A1:C3,2,2)*10", "50"},
        {"=OFFSET(A1:A2,1,0,-2)", "{1;4}"},
        {"=-OFFSET(A1:A2,2,1)", "{-8;0}"},
        {"=OFFSET(A1,0,0,0)", "#REF!"},
    };
    for (const FormCase& c : cases) EXPECT_EQ(value_of(c.formula), c.expected) << c.formula;
}

// ---------------------------------------------------------------------------
// XLOOKUP

// A stand-in for the catalogue's match function: exact matches of numbers
// and texts, searched from the first element (search mode 1 or absent) or
// the last (-1); a match mode other than 0 answers #NUM!, so that the tests
// see which modes arrive. A lookup value of 1000 answers the position 0, one
// of 2000 the text "x", one of 3000 a position past the end.
Value fake_match(std::span<const functions::FunctionArg> args, functions::EvalContext&) {
    if (args.size() < 2 || args.size() > 4) return Value::error(ErrorKind::Value);
    const Value& wanted = args[0].value;
    if (wanted.is_error()) return wanted;
    // This checks how the caller passes its arguments: the lookup value must arrive as a plain
    // value, even when the formula names a cell such as A2, and the lookup range must arrive as an
    // array marked as coming from a reference.
    if (args[0].from_reference || !args[1].from_reference || !args[1].value.is_array())
        return Value::error(ErrorKind::Value);
    if (wanted.is_number() && wanted.as_number() == 1000) return Value::number(0);
    if (wanted.is_number() && wanted.as_number() == 2000) return Value::text_from_str("x");
    if (wanted.is_number() && wanted.as_number() == 3000) return Value::number(1e12);
    // An omitted match mode must reach this function as the number 0 whenever a third argument is
    // passed, as in the call that sets just the search mode.
    if (args.size() > 2 && !(args[2].value.is_number() && args[2].value.as_number() == 0))
        return Value::error(ErrorKind::Num);
    const bool backward =
        args.size() > 3 && args[3].value.is_number() && args[3].value.as_number() == -1;
    const std::vector<Value>& data = args[1].value.as_array().data;
    for (std::size_t k = 0; k < data.size(); ++k) {
        // Searching backward changes the visiting order, not the numbering: the position returned
        // still counts from the first element.
        const std::size_t i = backward ? data.size() - 1 - k : k;
        // The added 0.75 makes the caller cut the position to a whole number. The first 5 in
        // A1:A10 is the fourth element, answered as 4.75, and must select row 4; rounding would
        // select row 5.
        if (data[i].eq(wanted)) return Value::number(double(i + 1) + 0.75);
    }
    // #N/A is the answer that lets the caller turn to its not-found argument. Other errors are
    // passed through unchanged.
    return Value::error(ErrorKind::NA);
}

// The argument limits agree with the count check in fake_match. The entry is given directly to the
// evaluation, so the expected positions depend on fake_match alone.
functions::FunctionEntry fake_match_row() {
    functions::FunctionEntry match_row;
    match_row.name = "XMATCH";
    match_row.arg_kinds = {functions::ArgKind::Scalar, functions::ArgKind::Whole};
    match_row.min_args = 2;
    match_row.max_args = 4;
    match_row.implementation = fake_match;
    match_row.category = functions::FunctionCategory::Lookup;
    return match_row;
}

// A1:A10 (2, 3, 4, 5, … 10, then 5 again) is the lookup column; A12:J12 (1
// to 10) the lookup row. C and D, rows 14 and 15 hold formulas that must not
// be evaluated by a lookup.
class Xlookup : public ReferenceForms {
  protected:
    // The base constructor has already put 1 to 9 into A1:C3. This one replaces column A, while
    // B1:B3 keep their old values.
    Xlookup() {
        for (std::uint32_t r = 0; r < 9; ++r)
            EXPECT_TRUE(book.sheet_mut(0).set_value(r, 0, Value::number(r + 2)));
        // The second 5 makes the search direction visible: a forward search stops at row 4 and a
        // backward one at row 10.
        put(book, 0, "A10", 5);
        for (std::uint32_t c = 0; c < 10; ++c)
            EXPECT_TRUE(book.sheet_mut(0).set_value(11, c, Value::number(c + 1)));
        for (const char* at : {"C1", "D4", "C10", "C14", "J15"})
            range_testing::put_formula(book, 0, at, "=1/0");
    }

    std::string lookup(std::string_view text) {
        range_testing::Pass pass(book);
        host = std::make_unique<CountingHost>(pass.host);
        EvalState ctx(*host, 0, 0, 0);
        const Parsed call(text);
        const Operand result = eval_xlookup_reference_with(ctx, call.root(), &match_row);
        EXPECT_EQ(ctx.depth, 0u) << text;
        return testing::show(result);
    }

    functions::FunctionEntry match_row = fake_match_row();
};

TEST_F(Xlookup, ReferenceToTheMatchingRowOrColumn) {
    // The position is applied along the lookup range, and the full extent of the return range is
    // kept the other way: 3 is the third element of A12:J12, so A14:J15 yields C14:C15. The text
    // "3" does not equal the number 3. The #NUM! case proves that the match mode is passed on.
    const FormCase cases[] = {
        {"=XLOOKUP(5,A1:A10,C1:D10)", "0!C4:D4"},
        {"=XLOOKUP(5,A1:A10,C1:D10,,,-1)", "0!C10:D10"},
        {"=XLOOKUP(5,A1:A10,C1:D10,\"none\",0,-1)", "0!C10:D10"},
        {"=XLOOKUP(5,A1:A10,C1:D10,,1)", "#NUM!"},
        {"=XLOOKUP(2,A1:A10,Sheet2!B1:B10)", "1!B1"},
        {"=XLOOKUP(3,A12:J12,A14:J15)", "0!C14:C15"},
        {"=XLOOKUP(\"3\",A12:J12,A14:J15)", "#N/A"},
        {"=XLOOKUP(A2,A12:J12,A14:J15)", "0!C14:C15"},
    };
    for (const FormCase& c : cases) EXPECT_EQ(lookup(c.formula), c.expected) << c.formula;
}

TEST_F(Xlookup, NotFoundAndOddAnswers) {
    // The not-found argument is returned as it evaluates, so E1 stays a reference, and an empty
    // one counts as absent. It does not hide an error in the lookup value: #REF! wins over "none".
    // Positions of zero, past the end or of text type become #VALUE!.
    const FormCase cases[] = {
        {"=XLOOKUP(99,A1:A10,C1:C10,\"none\")", "\"none\""},
        {"=XLOOKUP(99,A1:A10,C1:C10,E1)", "0!E1"},
        {"=XLOOKUP(99,A1:A10,C1:C10,1/0)", "#DIV/0!"},
        {"=XLOOKUP(99,A1:A10,C1:C10)", "#N/A"},
        {"=XLOOKUP(99,A1:A10,C1:C10,)", "#N/A"},
        {"=XLOOKUP(#REF!,A1:A10,C1:C10,\"none\")", "#REF!"},
        {"=XLOOKUP(1000,A1:A10,C1:C10)", "#VALUE!"},
        {"=XLOOKUP(2000,A1:A10,C1:C10)", "#VALUE!"},
        {"=XLOOKUP(3000,A1:A10,C1:C10)", "#VALUE!"},
    };
    for (const FormCase& c : cases) EXPECT_EQ(lookup(c.formula), c.expected) << c.formula;
}

TEST_F(Xlookup, ReadsTheLookupRangeOnceAndNeverTheReturnRange) {
    EXPECT_EQ(lookup("=XLOOKUP(5,A1:A10,C1:D10)"), "0!C4:D4");
    ASSERT_EQ(host->ranges_read.size(), 1u);
    EXPECT_EQ(host->ranges_read.front(), range_testing::range("A1:A10"));
    // Reading single cells is allowed as long as they lie left of column C, where the return range
    // begins. Column index 2 is C.
    for (const RangeRef& r : host->cells_read) EXPECT_LT(r.start.col, 2u) << r.to_a1();
}

// The reference form needs three to six arguments, a single lookup value, and a lookup range that
// is one area of one row or one column, longer than one cell, with a return range of matching
// length. Each text breaks one of these conditions.
TEST_F(Xlookup, OtherShapesGoToTheCatalogue) {
    // None of these is answered by the match function with a reference.
    const char* cases[] = {
        "=XLOOKUP(5,A1:B10,C1:C10)",          // two lookup columns
        "=XLOOKUP(5,A1:A10,C1:C9)",           // return range shorter
        "=XLOOKUP(5,A1,C1)",                  // one cell
        "=XLOOKUP(3,A12:J12,A14:I15)",        // return range narrower
        "=XLOOKUP({5,6},A1:A10,C1:C10)",      // several lookup values
        "=XLOOKUP(5,{2,5},C1:C10)",           // lookup values not a range
        "=XLOOKUP(5,(A1:A5,A6:A10),C1:C10)",  // lookup range of two areas
        "=XLOOKUP(5,A1:A10)",
        "=XLOOKUP(5,A1:A10,C1:C10,,0,1,1)",
    };
    for (const char* text : cases) {
        // A reference shows as sheet!area; an error literal such as #VALUE!
        // begins with '#'.
        const std::string got = lookup(text);
        EXPECT_TRUE(got.starts_with('#') || got.find('!') == std::string::npos)
            << text << " gave " << got;
    }
}

TEST_F(Xlookup, WithoutAMatchFunctionTheCatalogueAnswers) {
    range_testing::Pass pass(book);
    EvalState ctx(pass.host, 0, 0, 0);
    const Parsed call("=XLOOKUP(5,A1:A10,C1:D10)");
    // The same call gives C4:D4 when a match entry is supplied, so the missing entry alone causes
    // the change of route.
    EXPECT_FALSE(eval_xlookup_reference_with(ctx, call.root(), nullptr).is_ref());
}

// ---------------------------------------------------------------------------
// Argument readers

// Arguments of a call for the readers: A1 holds 4, A2 is blank.
TEST_F(ReferenceForms, NumberArgOr) {
    // E1 is the argument at index 7. E2, at index 8, is left unset to serve as the blank cell.
    put(book, 0, "E1", 4);
    range_testing::Pass pass(book);
    EvalState ctx(pass.host, 0, 0, 0);
    // The call is only parsed and its arguments read one at a time by zero-based index, so the
    // function name F need not exist. Index 12 lies past the last argument.
    const Parsed call("=F(5,,\"  3 \",TRUE,{7,8},#N/A,\"x\",E1,E2,FALSE,\"50%\",{\"\"})");
    struct ArgCase {
        std::uint32_t index;
        calvix::Expected<double, ErrorKind> expected;
    };
    const ArgCase cases[] = {
        {0, 5},
        {1, -1},
        {2, 3},
        {3, 1},
        {4, 7},
        {5, std::unexpected(ErrorKind::NA)},
        {6, std::unexpected(ErrorKind::Value)},
        {7, 4},
        {8, 0},
        {9, 0},
        {10, 0.5},
        {11, std::unexpected(ErrorKind::Value)},
        {12, -1},
    };
    // The fallback -1 replaces an argument that is empty or absent, not one that refers to a blank
    // cell, which reads as 0. Using -1 keeps the two apart.
    for (const ArgCase& c : cases)
        EXPECT_EQ(number_arg_or(ctx, call.root(), c.index, -1), c.expected) << c.index;
}

TEST_F(ReferenceForms, TrimModeArg) {
    range_testing::Pass pass(book);
    EvalState ctx(pass.host, 0, 0, 0);
    // The number acts as two flags: 1 sets the first, 2 the second and 3 both, which is also the
    // result when the argument is omitted. It is cut to a whole number before the range check, so
    // 2.9 counts as 2 and -0.5 as 0, while -1 and 4 are refused.
    const Parsed call("=F(0,1,2,3,4,-1,\"2\",,2.9,#REF!,\"x\",-0.5)");
    struct ModeCase {
        std::uint32_t index;
        calvix::Expected<TrimMode, ErrorKind> expected;
    };
    const ModeCase cases[] = {
        {0, TrimMode{false, false}},
        {1, TrimMode{true, false}},
        {2, TrimMode{false, true}},
        {3, TrimMode{true, true}},
        {4, std::unexpected(ErrorKind::Value)},
        {5, std::unexpected(ErrorKind::Value)},
        {6, TrimMode{false, true}},
        {7, TrimMode{true, true}},
        {8, TrimMode{false, true}},
        {9, std::unexpected(ErrorKind::Ref)},
        {10, std::unexpected(ErrorKind::Value)},
        {11, TrimMode{false, false}},
        {12, TrimMode{true, true}},
    };
    for (const ModeCase& c : cases)
        EXPECT_EQ(trim_mode_arg(ctx, call.root(), c.index), c.expected) << c.index;
}

TEST(WholeNumber, TruncatesAndSaturates) {
    // Converting a double outside the 64-bit range is undefined in C++, so the limits have to be
    // tested before the cast. The largest 64-bit integer has no exact double; the nearest is
    // 9223372036854775808.0, one too many, and must already saturate. The lower limit is exact and
    // converts to itself.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        double x;
        std::int64_t expected;
    } cases[] = {
        {2.9, 2},
        {-2.9, -2},
        {nan, 0},
        {1e300, std::numeric_limits<std::int64_t>::max()},
        {9223372036854775808.0, std::numeric_limits<std::int64_t>::max()},
        {-1e300, std::numeric_limits<std::int64_t>::min()},
        {-9223372036854775808.0, std::numeric_limits<std::int64_t>::min()},
        {INFINITY, std::numeric_limits<std::int64_t>::max()},
    };
    for (const auto& c : cases) EXPECT_EQ(whole_number(c.x), c.expected) << c.x;
}

}  // namespace
}  // namespace calvix::calc
