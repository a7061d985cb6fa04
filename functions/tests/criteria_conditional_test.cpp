// functions/tests/criteria_conditional_test.cpp — SUMIF, SUMIFS, COUNTIF,
// COUNTIFS, AVERAGEIF, AVERAGEIFS, MAXIFS and MINIFS through the catalogue.
#include <gtest/gtest.h>

#include <string>

#include "functions/tests/fn_call.h"
#include "functions/tests/fn_test_values.h"

namespace calvix::functions {
namespace {

using namespace testing;

// Builds an n by 1 array, so the list position of a value is its row. The tables below depend on
// that to line up keys, amounts and second keys.
Value criteria_conditional_column(std::vector<Value> values) {
    // The size is read before the call because arguments are evaluated in no fixed order: a size()
    // written beside std::move(values) could see a vector already emptied.
    const std::size_t n = values.size();
    return arr(n, 1, std::move(values));
}

// These two stay above the tables: namespace-scope constants in one file are initialised from top
// to bottom, and kC copies kDiv0 while it is being built.
const Value kNA = err(ErrorKind::NA);
const Value kDiv0 = err(ErrorKind::Div0);

// Keys in A, amounts in B, a second key in C, nine rows.
const Value kA = criteria_conditional_column(
    {txt("x"), txt("y"), txt("x"), txt("z"), txt("X"), Value(), txt("y"), txt("x"), txt("")});
// The numbers are distinct powers of two, so a sum names the rows that made it: 21 is 16 + 4 + 1,
// rows 5, 3 and 1. Row 8 holds "5" as text under the key x, which shows whether numeric text gets
// added; it would turn 21 into 26.
const Value kB = criteria_conditional_column(
    {num(1), num(2), num(4), num(8), num(16), num(32), num(64), txt("5"), num(256)});
// The error sits in row 7, whose key is y and whose amount is 64. It can therefore be tested as a
// criteria cell, or selected as an amount through the key y.
const Value kC = criteria_conditional_column(
    {num(1), num(1), num(2), num(2), num(1), num(1), kDiv0, num(2), num(1)});

// The key x selects rows 1, 3, 5 and 8, since case is ignored, which gives COUNTIF 4. Only three
// of those amounts are numbers, so AVERAGEIF divides 21 by 3 and gets 7. An empty criterion takes
// the blank row 6 and the empty text in row 9, 32 + 256 = 288, while "=" takes the blank row
// alone, 32.
TEST(ConditionalAggregates, SingleCriterion) {
    expect_calls({
        {"SUMIF", {cells(kA), written(txt("x")), cells(kB)}, "21"},
        {"SUMIF", {cells(kB), written(txt(">10"))}, "368"},
        {"SUMIF", {cells(kA), written(txt("")), cells(kB)}, "288"},
        {"SUMIF", {cells(kA), written(txt("=")), cells(kB)}, "32"},
        // Omitted between commas: the range itself is summed.
        {"SUMIF", {cells(kB), written(txt("<5")), written(Value())}, "7"},
        // A selected error in the sum range passes; one not selected does not.
        {"SUMIF",
         {cells(criteria_conditional_column({txt("x"), txt("y"), txt("x")})), written(txt("x")),
          cells(criteria_conditional_column({num(1), kDiv0, num(2)}))},
         "3"},
        {"SUMIF",
         {cells(criteria_conditional_column({txt("x"), txt("y"), txt("x")})), written(txt("y")),
          cells(criteria_conditional_column({num(1), kDiv0, num(2)}))},
         "#DIV/0!"},
        {"SUMIF",
         {cells(criteria_conditional_column({num(1), kNA, num(2)})), written(txt("#N/A"))},
         "#N/A"},
        // A shorter sum range contributes only where it reaches.
        {"SUMIF",
         {cells(criteria_conditional_column({num(1), num(2), num(3)})), written(txt(">0")),
          written(arr(1, 1, {num(10)}))},
         "10"},
        {"SUMIF",
         {cells(criteria_conditional_column({num(1), num(2), num(3)})), written(txt(">1")),
          written(arr(1, 1, {num(10)}))},
         "0"},
        {"COUNTIF",
         {cells(criteria_conditional_column({num(1), kNA, num(2)})), written(txt("#N/A"))},
         "1"},
        {"COUNTIF", {cells(kA), written(txt("x"))}, "4"},
        {"COUNTIF", {cells(kA), written(txt(""))}, "2"},
        {"COUNTIF", {cells(kA), written(txt("="))}, "1"},
        {"COUNTIF", {cells(kC), written(num(2))}, "3"},
        {"COUNTIF", {written(num(5)), written(num(5))}, "1"},
        {"COUNTIF", {cells(kA), written(txt(std::string(300, 'x')))}, "#VALUE!"},
        {"AVERAGEIF", {cells(kA), written(txt("y")), cells(kB)}, "33"},
        {"AVERAGEIF", {cells(kA), written(txt("none")), cells(kB)}, "#DIV/0!"},
        // Numeric text in the sum range is not added.
        {"AVERAGEIF", {cells(kA), written(txt("x")), cells(kB)}, "7"},
    });
}

// A row counts only where each pair holds: x with 2 leaves rows 3 and 8, and row 8 has text for
// its amount, so the sum is 4. "<>x" keeps the blank and empty-text keys too, 383 - 21 = 362.
// Where no row is selected MAXIFS and MINIFS give 0 but AVERAGEIFS gives #DIV/0!. A range without
// its criterion, or ranges of unequal length, give #VALUE!.
TEST(ConditionalAggregates, SeveralCriteria) {
    expect_calls({
        {"SUMIFS", {cells(kB), cells(kA), written(txt("x")), cells(kC), written(num(2))}, "4"},
        {"SUMIFS", {cells(kB), cells(kA), written(txt("<>x"))}, "362"},
        {"SUMIFS", {cells(kB), cells(kA)}, "#VALUE!"},
        {"SUMIFS",
         {cells(criteria_conditional_column({num(1), num(2), num(3)})),
          cells(criteria_conditional_column({num(1), num(2), num(3), num(4)})), written(num(1))},
         "#VALUE!"},
        {"COUNTIFS", {cells(kA), written(txt("x")), cells(kC), written(txt(">1"))}, "2"},
        // An error in a criteria range is only tested, never passed on.
        {"COUNTIFS", {cells(kC), written(txt(">0"))}, "8"},
        {"COUNTIFS", {cells(kC), written(txt(">0")), cells(kA)}, "#VALUE!"},
        {"MAXIFS", {cells(kB), cells(kA), written(txt("y"))}, "64"},
        {"MINIFS", {cells(kB), cells(kC), written(num(1))}, "1"},
        {"MAXIFS", {cells(kB), cells(kA), written(txt("none"))}, "0"},
        {"MINIFS", {cells(kB), cells(kA), written(txt("none"))}, "0"},
        {"AVERAGEIFS", {cells(kB), cells(kA), written(txt("none"))}, "#DIV/0!"},
        {"AVERAGEIFS", {cells(kB), cells(kC), written(num(1))}, "61.4"},
        // A selected error in the aggregated range ends the function.
        {"SUMIFS", {cells(kC), cells(kA), written(txt("y"))}, "#DIV/0!"},
        // One pair refuses a long criterion; several pairs cut it.
        {"SUMIFS", {cells(kB), cells(kA), written(txt(std::string(300, 'x')))}, "#VALUE!"},
        {"SUMIFS",
         {cells(kB), cells(kA), written(txt(std::string(300, 'x'))), cells(kC), written(num(1))},
         "0"},
    });
    // The cut keeps the first 255 characters, which a 255-character cell meets.
    const Value long_keys = criteria_conditional_column({txt(std::string(255, 'x')), txt("x")});
    // The second pair is there to reach the several-pair path, where a long criterion is cut and
    // not refused. Its "<>" accepts both cells, so the count of 1 comes from the first pair alone:
    // the cell of 255 letters matches and the single "x" does not.
    expect_calls({
        {"COUNTIFS",
         {cells(long_keys), written(txt(std::string(300, 'x'))), cells(long_keys),
          written(txt("<>"))},
         "1"},
    });
}

// The function runs once for each element of the criterion, and the result takes the criterion's
// shape: a row gives {21,66}, a column gives {4;1;0}. An element that matches nothing still holds
// its place, as the 0 for "q" shows.
TEST(ConditionalAggregates, ArrayCriterionLifts) {
    expect_calls({
        {"SUMIFS", {cells(kB), cells(kA), written(arr(1, 2, {txt("x"), txt("y")}))}, "{21,66}"},
        {"COUNTIF",
         {cells(kA), cells(criteria_conditional_column({txt("x"), txt("z"), txt("q")}))},
         "{4;1;0}"},
        {"SUMIF", {cells(kA), written(arr(2, 1, {txt("y"), txt("z")})), cells(kB)}, "{66;8}"},
    });
}

// "?" needs exactly one character, so it passes over the blank and "xa" and sums 351; "x*" takes
// "xa" as well, 1 + 4 + 16 + 5 = 26. "<y" compares as text without regard to case, giving 1 + 4 +
// 16 + 5 + 256 = 282, and the blank key is not below "y". "<>x" does count the blank, 9 - 3 = 6.
TEST(ConditionalAggregates, WildcardsAndTextOrderOnAMixedColumn) {
    const Value a = criteria_conditional_column(
        {txt("x"), txt("y"), txt("x"), txt("z"), txt("X"), Value(), txt("y"), txt("xa"), txt("b")});
    // Row 8 is a real number here, unlike in kB, so its 5 does enter the sums.
    const Value b = criteria_conditional_column(
        {num(1), num(2), num(4), num(8), num(16), num(32), num(64), num(5), num(256)});
    const Value c = criteria_conditional_column(
        {num(1), num(1), num(2), num(2), num(1), num(1), num(3), num(2), num(1)});
    expect_calls({
        {"COUNTIF", {cells(a), written(txt("<>x"))}, "6"},
        {"SUMIF", {cells(a), written(txt("?")), cells(b)}, "351"},
        {"COUNTIF", {cells(a), written(txt("*"))}, "8"},
        {"SUMIF", {cells(a), written(txt("<y")), cells(b)}, "282"},
        {"COUNTIF", {cells(c), written(txt("2"))}, "3"},
        {"COUNTIF", {cells(a), written(txt(">"))}, "8"},
        {"SUMIF", {cells(a), written(txt("x*")), cells(b)}, "26"},
        {"AVERAGEIFS", {cells(b), cells(c), written(num(1))}, "61.4"},
        {"COUNTIF", {cells(b), written(txt(">=16"))}, "4"},
        {"COUNTIFS", {cells(a), written(txt("x")), cells(c), written(txt(">1"))}, "1"},
    });
}

}  // namespace
}  // namespace calvix::functions
