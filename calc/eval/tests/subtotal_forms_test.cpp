// calc/eval/tests/subtotal_forms_test.cpp — SUBTOTAL and AGGREGATE through the
// evaluator: which rows and cells the walks leave out, the function numbers
// and options, the k value, the areas and the cell budget.
#include "calc/eval/subtotal_forms.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "calc/tests/eval_fixture.h"
#include "calc/tests/recalc_fixture.h"
#include "model/objects/auto_filter.h"

namespace calvix::calc {
namespace {

using testing::eval_at;
using testing::EvalBook;
using testing::show;

// One formula and the text its result must show. Both are views, which suits the string literals
// the tests pass: a view of a temporary string would dangle once the list is built.
struct SubtotalCase {
    std::string_view formula;
    std::string_view expected;
};

// Marks a row as hidden without touching its cells. The row is zero-based, so 2 is row 3 on the
// sheet, and the sheet defaults to the first one.
void hide_row(EvalBook& book, std::uint32_t row, std::uint64_t sheet = 0) {
    book.wb.sheet_mut(sheet).rows.write()[row].hidden = true;
}

// Stores an error as a constant in the first sheet, with no formula behind it. Tests pair it with
// =NA() cells to cover both sources of an error. A refused store fails the test here instead of
// leaving a cell that would make later sums look wrong.
void put_error(EvalBook& book, std::uint32_t row, std::uint32_t col, ErrorKind kind) {
    EXPECT_TRUE(book.wb.sheet_mut(0).set_value(row, col, Value::error(kind)));
}

// A value the sheet keeps as spilled from an earlier calculation: the walk
// can no longer trust the stored cells alone and reads cell by cell.
void put_spilled_text(EvalBook& book, std::uint32_t row, std::uint32_t col) {
    // Only the spill map is written, not a stored cell. The value is a text so that sums and
    // counts of numbers stay as they were, and one table of expected results serves both ways of
    // walking. COUNTA, function 3, would notice it.
    book.wb.sheet_mut(0).spill_values.write()[CellRef{row, col}] = Value::text_from_str("spilled");
}

// Evaluates each formula as if it stood in H1 of the first sheet (sheet 0, row 0, column 7) and
// compares the shown text, so numbers are checked only to the digits shown, as in
// 0.666666666666667 for 2/3.
void expect_cases(EvalBook& book, const std::vector<SubtotalCase>& cases,
                  std::string_view label = "") {
    // EXPECT_EQ lets the loop go on after a mismatch, so one run reports each failing formula of
    // the table by its own text.
    for (const SubtotalCase& c : cases)
        EXPECT_EQ(show(eval_at(book, c.formula, 0, 0, 7)), c.expected) << c.formula << label;
}

// A1:A10 hold 1, 2, 4 … 512, so every sum names the rows it took. An auto
// filter over A1:A6 (header A1) hides row 3; rows 1 (the filter's header)
// and 8 are hidden by hand.
class HiddenRowsTest : public ::testing::TestWithParam<bool> {
  protected:
    void SetUp() override {
        // Powers of two make each set of rows give a different sum: a result of 1019 is 1023 - 4,
        // which can only mean that row 3 alone was left out.
        for (std::uint32_t r = 0; r < 10; ++r) book.set(r, 0, std::to_string(1 << r));
        model::AutoFilter filter;
        // The corners are zero-based, so the filter spans rows 1 to 6. Row 8 lies outside it,
        // which is why its hidden flag counts as set by hand.
        filter.range = RangeRef{{0, 0}, {5, 0}};
        filter.criteria.push_back(
            {0, model::FilterCriterion{model::FilterCriterion::Values{{"1"}, false}}});
        book.wb.sheet_mut(0).autofilter.write() = filter;
        // The three hidden rows hold 1, 4 and 128, together 133. Leaving them all out gives 1023 -
        // 133 = 890, while leaving out only the filtered one gives 1019.
        hide_row(book, 0);
        hide_row(book, 2);
        hide_row(book, 7);
        // The spilled text goes to A12, inside A1:A12 but below the numbers, so the second run
        // takes the cell-by-cell walk with unchanged expected results.
        if (GetParam()) put_spilled_text(book, 11, 0);
    }
    EvalBook book;
};

// Function 9 drops only rows hidden by the filter, and 109 drops hand-hidden rows too. The counts
// follow the same split: 2 sees ten numbers less row 3, so 9, and 102 sees 7. AGGREGATE drops
// hidden rows only under options that ask for it, here 1 and 7.
TEST_P(HiddenRowsTest, FilteredAgainstHiddenByHand) {
    expect_cases(book, {
                           {"SUBTOTAL(9,A1:A12)", "1019"},   // the filtered row 3 only
                           {"SUBTOTAL(109,A1:A12)", "890"},  // rows 1, 3 and 8
                           {"SUBTOTAL(102,A1:A12)", "7"},
                           {"SUBTOTAL(2,A1:A12)", "9"},
                           {"AGGREGATE(9,0,A1:A12)", "1023"},  // AGGREGATE knows no filter
                           {"AGGREGATE(9,4,A1:A12)", "1023"},
                           {"AGGREGATE(9,1,A1:A12)", "890"},
                           {"AGGREGATE(9,7,A1:A12)", "890"},
                           {"SUBTOTAL(9,A:A)", "1019"},
                       });
}

// Bool() runs the test once with false, over stored cells alone, and once with true, with the
// spilled text added. Both runs must agree with the same table.
INSTANTIATE_TEST_SUITE_P(StoredAndCellByCell, HiddenRowsTest, ::testing::Bool());

// A1 1, A2 #N/A in a hidden row, A3 16 in a hidden row, A4 a subtotal of
// B1 (100), A5 8: each option leaves out its own mix.
class OptionsTest : public ::testing::TestWithParam<bool> {
  protected:
    void SetUp() override {
        book.set(0, 0, "1");
        // The error sits in a hidden row, so an option can avoid it in two ways: by leaving out
        // errors or by leaving out hidden rows. That is why option 5 gives 109 and not #N/A.
        put_error(book, 1, 0, ErrorKind::NA);
        book.set(2, 0, "16");
        // B1 lies outside A1:A6, so its 100 can reach a total only through this nested subtotal. A
        // result of 100 or more therefore shows that nested subtotals were counted.
        book.set(3, 0, "=SUBTOTAL(9,B1)");
        book.set(4, 0, "8");
        book.set(0, 1, "100");
        hide_row(book, 1);
        // Row 3 holds a plain number in a hidden row, which tells hidden rows from errors: option
        // 2 keeps the 16 and gives 1 + 16 + 8 = 25, while option 3 drops it and gives 9.
        hide_row(book, 2);
        if (GetParam()) put_spilled_text(book, 5, 0);
    }
    EvalBook book;
};

TEST_P(OptionsTest, EachOptionLeavesOutItsOwn) {
    expect_cases(book, {
                           {"AGGREGATE(9,0,A1:A6)", "#N/A"},
                           {"AGGREGATE(9,1,A1:A6)", "9"},
                           {"AGGREGATE(9,2,A1:A6)", "25"},
                           {"AGGREGATE(9,3,A1:A6)", "9"},
                           {"AGGREGATE(9,4,A1:A6)", "#N/A"},
                           {"AGGREGATE(9,5,A1:A6)", "109"},
                           {"AGGREGATE(9,6,A1:A6)", "125"},
                           {"AGGREGATE(9,7,A1:A6)", "109"},
                           {"AGGREGATE(9,99,A1:A6)", "#N/A"},  // as 4
                           {"AGGREGATE(9,-3,A1:A6)", "#N/A"},  // as 0
                           {"AGGREGATE(9,6.9,A1:A6)", "125"},
                           {"AGGREGATE(9,4294967302,A1:A6)", "#N/A"},
                           {"SUBTOTAL(109,A1:A6)", "9"},
                           {"SUBTOTAL(9,A1:A6)", "#N/A"},
                       });
}

INSTANTIATE_TEST_SUITE_P(StoredAndCellByCell, OptionsTest, ::testing::Bool());

// A cell is left out for the call in its formula, not for its value. A2, A3 and A4 go, leaving 10
// + 6 + 9 = 25 from three cells. A4 goes as a whole, including the 1 added outside its call. A5
// holds the same 6 as A2 but comes from SUM, so it stays. With nested results kept, the total is
// 10 + 6 + 6 + 7 + 6 + 9 = 44.
TEST(SubtotalNested, SubtotalFormulasInAnyCaseAreLeftOut) {
    EvalBook book;
    for (std::uint32_t r = 0; r < 3; ++r) book.set(r, 1, std::to_string(r + 1));
    book.set(0, 0, "10");
    book.set(1, 0, "=SUBTOTAL(9,B1:B3)");
    book.set(2, 0, "=subtotal(9,B1:B3)");
    book.set(3, 0, "=1+aggregate(9,4,B1:B3)");
    book.set(4, 0, "=SUM(B1:B3)");
    // The function's name in a text is no call: 9, counted.
    book.set(5, 0, "=LEN(\"SUBTOTAL(\")");
    expect_cases(book, {
                           {"SUBTOTAL(9,A1:A6)", "25"},
                           {"SUBTOTAL(2,A1:A6)", "3"},
                           {"AGGREGATE(9,0,A1:A6)", "25"},
                           {"AGGREGATE(9,3,A1:A6)", "25"},
                           {"AGGREGATE(9,4,A1:A6)", "44"},
                           {"AGGREGATE(9,6,A1:A6)", "44"},
                       });
}

// The function number is converted before it is checked: 9.9 is cut to 9, the text "9" is read as
// a number, TRUE is 1 (the average, 2), and of {4,1} the first element counts (the maximum, 3).
// SUBTOTAL takes 1 to 11 and 101 to 111, AGGREGATE 1 to 19. An error given as the number or the
// options is passed on in place of #VALUE!.
TEST(SubtotalNumbers, FunctionNumbersAndArgumentErrors) {
    EvalBook book;
    for (std::uint32_t r = 0; r < 3; ++r) book.set(r, 0, std::to_string(r + 1));
    expect_cases(book, {
                           {"SUBTOTAL(9.9,A1:A3)", "6"},
                           {"SUBTOTAL(\"9\",A1:A3)", "6"},
                           {"SUBTOTAL(TRUE,A1:A3)", "2"},
                           {"SUBTOTAL({4,1},A1:A3)", "3"},
                           {"SUBTOTAL(111,A1:A3)", "0.666666666666667"},
                           {"SUBTOTAL(12,A1:A3)", "#VALUE!"},
                           {"SUBTOTAL(0,A1:A3)", "#VALUE!"},
                           {"SUBTOTAL(100,A1:A3)", "#VALUE!"},
                           {"SUBTOTAL(112,A1:A3)", "#VALUE!"},
                           {"SUBTOTAL(-9,A1:A3)", "#VALUE!"},
                           {"SUBTOTAL(,A1:A3)", "#VALUE!"},
                           {"SUBTOTAL(\"nine\",A1:A3)", "#VALUE!"},
                           {"SUBTOTAL(1/0,A1:A3)", "#DIV/0!"},
                           {"SUBTOTAL(9)", "#VALUE!"},
                           {"AGGREGATE(19,0,A1:A3,2)", "2"},
                           {"AGGREGATE(20,0,A1:A3)", "#VALUE!"},
                           {"AGGREGATE(0,0,A1:A3)", "#VALUE!"},
                           {"AGGREGATE(109,0,A1:A3)", "#VALUE!"},
                           {"AGGREGATE(9,\"x\",A1:A3)", "#VALUE!"},
                           {"AGGREGATE(99,1/0,A1:A3)", "#DIV/0!"},  // the options error comes first
                           {"AGGREGATE(#N/A,1/0,A1:A3)", "#N/A"},
                           {"AGGREGATE(9,0)", "#VALUE!"},
                       });
}

// Option 6 skips errors among the elements of areas and arrays, but an argument that is itself an
// error is still the result. In the count, A1:A3 gives 2 cells and {"a",#N/A} gives 1, so 3 in
// all.
TEST(SubtotalErrors, ErrorsLeftOutOnlyFromAreasAndArrays) {
    EvalBook book;
    book.set(0, 0, "1");
    put_error(book, 1, 0, ErrorKind::Div0);
    book.set(2, 0, "3");
    expect_cases(book, {
                           {"AGGREGATE(9,6,A1:A3)", "4"},
                           {"AGGREGATE(9,4,A1:A3)", "#DIV/0!"},
                           {"AGGREGATE(9,6,1/0)", "#DIV/0!"},
                           {"AGGREGATE(9,6,A1:A3,1/0)", "#DIV/0!"},
                           {"AGGREGATE(9,6,{1,#N/A,2})", "3"},
                           {"AGGREGATE(9,4,{1,#N/A,2})", "#N/A"},
                           {"AGGREGATE(3,6,A1:A3,{\"a\",#N/A})", "3"},
                           {"SUBTOTAL(9,A1:A3)", "#DIV/0!"},
                           {"SUBTOTAL(9,#REF!)", "#REF!"},
                       });
}

// The first error in walk order is the result, whether it comes from a
// formula or a constant.
TEST(SubtotalErrors, FirstErrorInWalkOrder) {
    // D1 and E3 are formulas, while D2 and E2 are constants. A walk that took all constants before
    // formulas, or the reverse, would get one of the first two cases wrong. The third shows that
    // the order of arguments counts before the position on the sheet.
    EvalBook book;
    book.set(0, 3, "=NA()");
    put_error(book, 1, 3, ErrorKind::Div0);
    book.set(0, 4, "5");
    put_error(book, 1, 4, ErrorKind::Div0);
    book.set(2, 4, "=NA()");
    expect_cases(book, {
                           {"SUBTOTAL(9,D1:D2)", "#N/A"},
                           {"SUBTOTAL(9,E1:E3)", "#DIV/0!"},
                           {"SUBTOTAL(9,E3,D2)", "#N/A"},
                       });
}

// From function 14 on, the argument after the first area is k, given directly or through a cell
// such as B2. It must be present and numeric, otherwise the result is #VALUE!, and a k of 9 over
// five values gives #NUM!. For function 9 the same place holds data: 150 + 1002 = 1152.
TEST(AggregateK, SecondDataArgumentIsKForFourteenOn) {
    EvalBook book;
    for (std::uint32_t r = 0; r < 5; ++r) book.set(r, 0, std::to_string((r + 1) * 10));
    // The 1000 is larger than anything in column A, so reading B1:B2 as data for function 14 would
    // give 1000 instead of 50.
    book.set(0, 1, "1000");
    book.set(1, 1, "2");
    expect_cases(book,
                 {
                     {"AGGREGATE(14,6,A1:A5,2)", "40"},
                     {"AGGREGATE(15,6,A1:A5,B2)", "20"},
                     {"AGGREGATE(14,6,A1:A5,1,B1:B2)", "50"},  // B1:B2 is neither data nor k
                     {"AGGREGATE(16,6,A1:A5,0.25)", "20"},
                     {"AGGREGATE(17,6,A1:A5,3)", "40"},
                     {"AGGREGATE(14,6,A1:A5)", "#VALUE!"},
                     {"AGGREGATE(14,6,A1:A5,\"x\")", "#VALUE!"},
                     {"AGGREGATE(14,6,A1:A5,9)", "#NUM!"},
                     {"AGGREGATE(9,6,A1:A5,B1:B2)", "1152"},  // below 14 every argument is data
                 });
}

// Several arguments, a union in brackets and areas running far past the used cells must each add
// up: A4:C1048576 takes 4 + 5 + 40 + 50 = 99. An area with no cells gives 0, and a LAMBDA passed
// as data gives #VALUE!.
TEST(SubtotalAreas, ArgumentsAndAreasInOrder) {
    EvalBook book;
    const std::uint64_t other = book.add_sheet("Other");
    for (std::uint32_t r = 0; r < 5; ++r) {
        book.set(r, 0, std::to_string(r + 1));
        book.set(r, 1, std::to_string(10 * (r + 1)));
        book.set(other, r, 0, std::to_string(100 * (r + 1)));
    }
    // Row 2 is hidden on the other sheet only, so the 109 case gives 1500 - 200 = 1300. Looking up
    // hidden rows on the formula's own sheet would find none and give 1500.
    hide_row(book, 1, other);
    // Row-major within an area: 9, 1, 2, 2, 1 gives 1 as the first mode,
    // column by column (9, 2, 1, 1, 2) would give 2.
    book.set(0, 3, "9");
    book.set(0, 4, "1");
    book.set(1, 3, "2");
    book.set(1, 4, "2");
    // This second 1 makes the tie with the two 2s. The mode is then decided by which value the
    // walk meets first.
    book.set(2, 3, "1");
    expect_cases(book,
                 {
                     {"SUBTOTAL(9,A1:A5,B1:B5)", "165"},
                     {"SUBTOTAL(9,(A1:A2,B1))", "13"},
                     {"SUBTOTAL(109,Other!A1:A5)", "1300"},  // the hidden row of its own sheet
                     {"SUBTOTAL(9,A:A)", "15"},
                     {"SUBTOTAL(9,A4:C1048576)", "99"},
                     {"AGGREGATE(13,4,D1:E3)", "1"},
                     {"SUBTOTAL(9,Z100:Z200)", "0"},
                     // Text and logicals given directly add nothing to a sum.
                     {"SUBTOTAL(9,A1:A2,5,\"7\",TRUE)", "8"},
                     {"SUBTOTAL(9,LAMBDA(x,x))", "#VALUE!"},
                     {"AGGREGATE(9,0,A1:A2,LAMBDA(x,x))", "#VALUE!"},
                 });
}

// Sixteen whole columns make 16 x 1,048,576 = 16,777,216 cells. A:H and I:P hold half of that
// each, so the split case reaches the same total only if the arguments are added together. The
// sums must not depend on the way taken: 2 from A1, 3 with column P, and 2 + 10 = 12 with the
// array.
TEST(SubtotalBudget, CellsOfAllDataArgumentsCountTogether) {
    EvalBook book;
    // The indexes are zero-based: the last row and the sixteenth column. A:O stops one column
    // short of this cell, so its sum stays 2.
    book.set(1048575, 15, "1");  // the used range reaches P1048576
    book.set(0, 0, "2");
    // Past the budget, the areas count the cells that hold their values:
    // A1 and column P.
    expect_cases(book, {
                           {"SUBTOTAL(9,A:O)", "2"},  // 15,728,640 cells
                           {"SUBTOTAL(9,A:P)", "3"},  // 16,777,216
                           {"SUBTOTAL(9,A:H,I:P)", "3"},
                           {"AGGREGATE(9,6,A:O,{1,2,3,4})", "12"},
                       });
}

// An array spilled in the same pass over the walked area: the stored-cell
// walk finds it only after evaluating the anchor, and walks again cell by
// cell.
TEST(SubtotalSpill, ArrayOfThePassOverTheArea) {
    // A whole document is used here because the array must spill during the recalculation itself.
    // No spilled value is planted beforehand.
    testing::Document doc;
    doc.put("B1", "={10;20;30}");
    doc.put("A1", "=SUBTOTAL(109,B1:B3)");
    doc.put("A2", "=SUBTOTAL(9,B1:B3)");
    // Index 1 is row 2, where the spilled 20 lands. Function 109 must skip it and give 10 + 30 =
    // 40, while 9 keeps it and gives 60. A2 stands in the hidden row itself and is still
    // calculated.
    doc.wb().sheet_mut(0).rows.write()[1].hidden = true;
    doc.recalc_all();
    EXPECT_EQ(doc.shown("A1"), "40");
    EXPECT_EQ(doc.shown("A2"), "60");
}

// Every function number over one mixed column: numbers of both signs, a text
// cell (A5) and, in the copy in column B, an error that options 6 leaves out.
TEST(SubtotalNumbers, EveryFunctionNumberOverAMixedColumn) {
    EvalBook book;
    // Sorted, the numbers are -2, 0.25, 1.5, 3, 4, 4, 7, 8, 10. For k = 0.3, function 16 goes 0.3
    // x 8 = 2.4 steps past the first, giving 1.5 + 0.4 x 1.5 = 2.1. Function 18 takes place 0.3 x
    // 10 = 3, giving 1.5. Function 19 with k = 1 takes place 2.5, halfway from 0.25 to 1.5, giving
    // 0.875.
    const char* column[] = {"3", "1.5", "-2", "7", "x", "10", "4", "4", "0.25", "8"};
    for (std::uint32_t r = 0; r < 10; ++r) {
        book.set(r, 0, column[r]);
        book.set(r, 1, column[r]);
    }
    // Replaces the text copied into B5 with an error, so it must come after the loop that fills
    // the column.
    put_error(book, 4, 1, ErrorKind::Div0);
    expect_cases(book, {
                           {"SUBTOTAL(1,A1:A10)", "3.97222222222222"},
                           {"SUBTOTAL(2,A1:A10)", "9"},
                           {"SUBTOTAL(3,A1:A10)", "10"},
                           {"SUBTOTAL(4,A1:A10)", "10"},
                           {"SUBTOTAL(5,A1:A10)", "-2"},
                           {"SUBTOTAL(6,A1:A10)", "-20160"},
                           {"SUBTOTAL(7,A1:A10)", "3.84554215221267"},
                           {"SUBTOTAL(8,A1:A10)", "3.62561191089105"},
                           {"SUBTOTAL(9,A1:A10)", "35.75"},
                           {"SUBTOTAL(10,A1:A10)", "14.7881944444444"},
                           {"SUBTOTAL(11,A1:A10)", "13.1450617283951"},
                           {"SUBTOTAL(101,A1:A10)", "3.97222222222222"},
                           {"SUBTOTAL(102,A1:A10)", "9"},
                           {"SUBTOTAL(103,A1:A10)", "10"},
                           {"SUBTOTAL(104,A1:A10)", "10"},
                           {"SUBTOTAL(105,A1:A10)", "-2"},
                           {"SUBTOTAL(106,A1:A10)", "-20160"},
                           {"SUBTOTAL(107,A1:A10)", "3.84554215221267"},
                           {"SUBTOTAL(108,A1:A10)", "3.62561191089105"},
                           {"SUBTOTAL(109,A1:A10)", "35.75"},
                           {"SUBTOTAL(110,A1:A10)", "14.7881944444444"},
                           {"SUBTOTAL(111,A1:A10)", "13.1450617283951"},
                           {"AGGREGATE(1,6,B1:B10)", "3.97222222222222"},
                           {"AGGREGATE(2,6,B1:B10)", "9"},
                           {"AGGREGATE(3,6,B1:B10)", "9"},
                           {"AGGREGATE(4,6,B1:B10)", "10"},
                           {"AGGREGATE(5,6,B1:B10)", "-2"},
                           {"AGGREGATE(6,6,B1:B10)", "-20160"},
                           {"AGGREGATE(7,6,B1:B10)", "3.84554215221267"},
                           {"AGGREGATE(8,6,B1:B10)", "3.62561191089105"},
                           {"AGGREGATE(9,6,B1:B10)", "35.75"},
                           {"AGGREGATE(10,6,B1:B10)", "14.7881944444444"},
                           {"AGGREGATE(11,6,B1:B10)", "13.1450617283951"},
                           {"AGGREGATE(12,6,B1:B10)", "4"},
                           {"AGGREGATE(13,6,B1:B10)", "4"},
                           {"AGGREGATE(14,6,B1:B10,2)", "8"},
                           {"AGGREGATE(15,6,B1:B10,2)", "0.25"},
                           {"AGGREGATE(16,6,B1:B10,0.3)", "2.1"},
                           {"AGGREGATE(17,6,B1:B10,1)", "1.5"},
                           {"AGGREGATE(18,6,B1:B10,0.3)", "1.5"},
                           {"AGGREGATE(19,6,B1:B10,1)", "0.875"},
                           {"AGGREGATE(14,6,B1:B10,4)", "4"},
                           {"AGGREGATE(16,6,B1:B10,0.85)", "7.8"},
                           {"AGGREGATE(18,6,B1:B10,0.85)", "9"},
                           {"AGGREGATE(19,6,B1:B10,3)", "7.5"},
                           {"AGGREGATE(1,6,A1:A10)", "3.97222222222222"},
                           {"AGGREGATE(4,6,A1:A10)", "10"},
                           {"AGGREGATE(5,6,A1:A10)", "-2"},
                           {"AGGREGATE(9,6,A1:A10)", "35.75"},
                       });
}

}  // namespace
}  // namespace calvix::calc
