// functions/tests/arrays_whole_column_test.cpp — SORT, SORTBY, UNIQUE and
// FILTER over arrays that stand for whole columns or rows (a stored block
// plus a repeated rest): each result must be exactly the one the same call
// gives over the array with every element stored.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "functions/limits.h"
#include "functions/tests/fn_call.h"
#include "functions/tests/fn_test_values.h"

namespace calvix::functions {
namespace {

using testing::call_named;
using testing::cells;
using testing::num;
using testing::show;
using testing::txt;
using testing::written;

// `stored` as a column standing for `more` rows more of `rest`.
Value tall_column(std::vector<Value> stored, std::size_t more, Value rest = Value()) {
    // The whole is stored.size() + more rows high: three stored values with more = 2'000 stand for
    // 2,003 rows. Test arguments depend on this sum, since SORTBY, FILTER and HSTACK cases compare
    // whole heights and not stored ones. Left out, the rest is blank.
    return with_rest(Value::from_array(Array::column_of(std::move(stored))), more, 0,
                     std::move(rest));
}
// The same as a row standing for `more` columns more.
Value long_row(std::vector<Value> stored, std::size_t more, Value rest = Value()) {
    // The extra count goes in the column position and the row count is 0, so the rest continues to
    // the right of the stored values and the whole stays one row high.
    return with_rest(Value::from_array(Array::row_of(std::move(stored))), 0, more, std::move(rest));
}
// rows x cols values standing for `more` rows more.
Value tall_block(std::size_t rows, std::size_t cols, std::vector<Value> values, std::size_t more,
                 Value rest = Value()) {
    // The values are listed row by row and must number exactly rows * cols, because the array is
    // taken out of from_vec without a check. One rest value serves every column; different rests
    // per column are built later with HSTACK.
    return with_rest(Value::from_array(*Array::from_vec(rows, cols, std::move(values))), more, 0,
                     std::move(rest));
}

// The value with every element of the whole it stands for stored (#NUM!
// past the cap), as a function that reads stored elements receives it.
Value all_stored(const Value& v) {
    // Scalars and arrays without a rest pass through unchanged, so a call that mixes them with
    // whole columns differs between its two forms just in the arguments that carry a rest.
    if (!v.is_array() || !v.as_array().has_rest()) return v;
    std::optional<Array> whole = v.as_array().whole(kMaxStoredWholeCells);
    return whole ? Value::from_array(std::move(*whole)) : Value::error(ErrorKind::Num);
}

// Kinds and values alike at every position of the wholes; the first
// difference otherwise.
std::string whole_difference(const Value& got, const Value& want) {
    // When either side is a scalar or an error, the shown texts decide. This is how cases that end
    // in an error are compared, and an array met by an error is reported as a difference.
    if (!got.is_array() || !want.is_array())
        return show(got) == show(want) ? "" : show(got) + " vs " + show(want);
    const Array& g = got.as_array();
    const Array& w = want.as_array();
    // The full sizes count the rest as well as the stored rows and columns. Comparing them first
    // also keeps the element loop below within both arrays.
    if (g.full_rows() != w.full_rows() || g.full_cols() != w.full_cols())
        return "shape " + std::to_string(g.full_rows()) + "x" + std::to_string(g.full_cols()) +
               " vs " + std::to_string(w.full_rows()) + "x" + std::to_string(w.full_cols());
    // Positions in the rest are read through element() just as stored ones are, so two results
    // match even if one keeps a rest and the other stores everything. The loop visits the full
    // size, so its cost follows the whole and not the stored block.
    for (std::size_t r = 0; r < w.full_rows(); ++r)
        for (std::size_t c = 0; c < w.full_cols(); ++c)
            if (show(g.element(r, c)) != show(w.element(r, c)))
                return "at " + std::to_string(r) + "," + std::to_string(c) + ": " +
                       show(g.element(r, c)) + " vs " + show(w.element(r, c));
    return "";
}

// One call to be made in both forms. The name is a bare pointer, so it has to outlive the case;
// the tests pass string literals, directly or through a loop variable.
struct WholeCase {
    const char* name;
    // cells() marks an argument as coming from a reference and written() as a value in the
    // formula, a difference that functions can react to.
    std::vector<FunctionArg> args;
    // Whether the result keeps a rest of its own (the run was not stored).
    bool keeps_rest;
};

// Runs each call twice, once with its rests and once with every element stored, and compares the
// two results. The stored form is the reference, so a case needs no expected values, but an error
// made alike in both forms would go unseen here.
void expect_as_stored(const std::vector<WholeCase>& cases) {
    for (const WholeCase& c : cases) {
        std::vector<FunctionArg> plain = c.args;
        // Only the value is replaced in the copy, so the reference mark of each argument stays the
        // same in both calls and cannot cause a difference.
        for (FunctionArg& a : plain) a.value = all_stored(a.value);
        const Value got = call_named(c.name, c.args);
        std::string args;
        for (const FunctionArg& a : c.args) args += " " + show(a.value);
        // The trace carries the function name and the shown arguments, which is what identifies a
        // failing entry in a long table.
        SCOPED_TRACE(std::string(c.name) + args);
        EXPECT_EQ(whole_difference(got, call_named(c.name, plain)), "");
        // Equal elements do not tell whether the run was carried or written out, so this is
        // checked apart. A scalar or error result counts as keeping no rest, which is why error
        // cases expect false.
        EXPECT_EQ(got.is_array() && got.as_array().has_rest(), c.keeps_rest);
    }
}

// Blanks go to the end in both sort directions, so a blank rest can stay a rest: 3, 1, 2 and 2,000
// blanks become 1, 2, 3 and the same blanks. The blank stored between values in with_blank has to
// move down to join the run.
TEST(ArraysWholeColumn, SortKeepsTheBlankRunLast) {
    const Value numbers = tall_column({num(3), num(1), num(2)}, 2'000);
    const Value with_blank = tall_column({num(3), Value(), num(1), txt("b"), num(1)}, 500);
    // Sorting by column 2 gives (2, a), (2, x), (1, y). Sorting by column 1 descending and then
    // column 2 ascending gives the same rows, with the tie on 2 settled by the text.
    const Value pairs =
        tall_block(3, 2, {num(2), txt("x"), num(1), txt("y"), num(2), txt("a")}, 300);
    // The last argument of each entry is whether the result still has a rest. It is false for the
    // index 3, as pairs is two columns wide and the call has no such column to sort by.
    expect_as_stored({
        {"SORT", {cells(numbers)}, true},
        {"SORT", {cells(numbers), written(num(1)), written(num(-1))}, true},
        {"SORT", {cells(with_blank)}, true},
        {"SORT", {cells(with_blank), written(num(1)), written(num(-1))}, true},
        {"SORT", {cells(pairs), written(num(2))}, true},
        {"SORT",
         {cells(pairs), written(Value::from_array(Array::row_of({num(1), num(2)}))),
          written(Value::from_array(Array::row_of({num(-1), num(1)})))},
         true},
        // A run of one line.
        {"SORT", {cells(tall_column({num(2), num(1)}, 1))}, false},
        // The index is checked against the whole's width.
        {"SORT", {cells(pairs), written(num(3))}, false},
        // The columns of a whole column.
        {"SORT",
         {cells(numbers), written(num(1)), written(num(1)), written(Value::boolean(true))},
         false},
    });
}

// A rest that is a value takes its place by order. Ascending, 3, -1, 0, 2 and 400 zeros become -1,
// then 401 zeros, then 2 and 3, so the run ends up in the middle and has to be written out.
TEST(ArraysWholeColumn, SortPlacesARestThatIsAValueAmongTheValues) {
    // A column times a number: its rest is 0, which sorts among the numbers.
    const Value zeros = tall_column({num(3), num(-1), num(0), num(2)}, 400, num(0));
    // Ascending, "c" follows the run of "b"; descending, "a" follows it. Either way a value stands
    // below the run, so neither direction can keep it as a rest.
    const Value texts = tall_column({txt("c"), txt("a"), txt("B")}, 50, txt("b"));
    // The long row sorted descending by columns reads 3, 1, then 20 zeros, then -2, the same
    // situation turned on its side. In the last two entries text and #N/A sort after the numbers 1
    // and 2, so the run stays at the end.
    expect_as_stored({
        {"SORT", {written(zeros)}, false},
        {"SORT", {written(zeros), written(num(1)), written(num(-1))}, false},
        {"SORT", {written(texts)}, false},
        {"SORT", {written(texts), written(num(1)), written(num(-1))}, false},
        // Lines of several values: rows two wide, and columns two high
        // (each row of the result takes the run of its own column).
        {"SORT",
         {written(tall_block(3, 2, {num(2), txt("x"), num(-1), txt("y"), num(1), txt("a")}, 30,
                             num(0)))},
         false},
        {"SORT",
         {written(with_rest(Value::from_array(*Array::from_vec(
                                2, 3, {num(3), num(-1), num(2), txt("a"), txt("b"), txt("c")})),
                            0, 40, num(0))),
          written(num(1)), written(num(1)), written(Value::boolean(true))},
         false},
        {"SORT",
         {written(long_row({num(3), num(-2), num(1)}, 20, num(0))), written(num(1)),
          written(num(-1)), written(Value::boolean(true))},
         false},
        // A rest that sorts last stays the rest.
        {"SORT", {written(tall_column({num(1), num(2)}, 70, txt("z")))}, true},
        {"SORT", {written(tall_column({num(1), num(2)}, 70, Value::error(ErrorKind::NA)))}, true},
    });
}

// Keys and values are paired by position over their full heights, so a run can survive when the
// rest of the keys sorts last and lines up with the rest of the values.
TEST(ArraysWholeColumn, SortByWholeColumnsAndRows) {
    // Keys 3, 1, 2 beside c, a, b give a, b, c, and the 900 rows with blank keys follow in either
    // direction.
    const Value keys = tall_column({num(3), num(1), num(2)}, 900);
    const Value values = tall_column({txt("c"), txt("a"), txt("b")}, 900);
    // This whole is 902 rows high against 903 for the values. Both store three elements, so a
    // check of the stored sizes alone would miss the mismatch.
    const Value shorter = tall_column({num(1), num(2), num(3)}, 899);
    const Value whole_row = long_row({num(5), num(4), txt("q")}, 1'000);
    // In the third entry the key is 1 for the first row and 0 for the other 902. The zeros sort
    // first, so "c" moves from the top to below the blank run and the result keeps no rest.
    expect_as_stored({
        {"SORTBY", {cells(values), cells(keys)}, true},
        {"SORTBY", {cells(values), cells(keys), written(num(-1))}, true},
        {"SORTBY", {cells(values), written(tall_column({num(1)}, 902, num(0)))}, false},
        {"SORTBY",
         {cells(values), cells(keys), written(num(1)), cells(values), written(num(-1))},
         true},
        {"SORTBY", {cells(values), cells(shorter)}, false},
        {"SORTBY", {cells(whole_row), cells(whole_row)}, true},
        {"SORT",
         {cells(whole_row), written(num(1)), written(num(1)), written(Value::boolean(true))},
         true},
    });
}

// The run adds one distinct line, however long it is: 1, a, 1, 2 and 3,000 blanks give 1, a, 2 and
// one blank. The result is short, so it has no rest.
TEST(ArraysWholeColumn, UniqueMeetsTheRunOnce) {
    const Value distinct = tall_column({num(1), txt("a"), num(1), num(2)}, 3'000);
    // A stored blank and the blank run are the same value and must merge, giving 1, blank, 2.
    // Asked for values that occur exactly once, the call leaves 1 and 2.
    const Value stored_blank = tall_column({num(1), Value(), num(2)}, 20);
    // The row (1, 2) is stored twice and (0, 0) makes up the run, so the distinct rows are two and
    // no row occurs exactly once. The last of these calls therefore has nothing to return.
    const Value pairs = tall_block(2, 2, {num(1), num(2), num(1), num(2)}, 40, num(0));
    const Value yes = Value::boolean(true);
    const Value no = Value::boolean(false);
    // The second argument compares columns instead of rows and the third keeps what occurs exactly
    // once. With a run of one line, 1 and 1 drop out and the single blank remains; with a longer
    // run the blank drops out too.
    expect_as_stored({
        {"UNIQUE", {cells(distinct)}, false},
        {"UNIQUE", {cells(distinct), written(no), written(yes)}, false},
        {"UNIQUE", {cells(stored_blank)}, false},
        {"UNIQUE", {cells(stored_blank), written(no), written(yes)}, false},
        // A run of one line occurs once.
        {"UNIQUE", {cells(tall_column({num(1), num(1)}, 1)), written(no), written(yes)}, false},
        {"UNIQUE", {written(pairs)}, false},
        {"UNIQUE", {written(pairs), written(no), written(yes)}, false},
        {"UNIQUE", {cells(long_row({num(1), num(1), num(3)}, 60)), written(yes)}, false},
        {"UNIQUE",
         {cells(long_row({num(1), num(1), num(3)}, 60)), written(yes), written(yes)},
         false},
    });
}

// One flag in the rest of the mask decides for the whole run of the values, so the run is either
// carried over or left out in one step.
TEST(ArraysWholeColumn, FilterTakesOrLeavesTheWholeRun) {
    const Value values = tall_column({num(4), txt("x"), num(6)}, 5'000);
    // The mask keeps rows 1 and 3 and drops the run, leaving the plain array 4, 6.
    const Value flags_rest_false =
        tall_column({Value::boolean(true), Value::boolean(false), Value::boolean(true)}, 5'000,
                    Value::boolean(false));
    // The mask keeps row 2 and the run, leaving "x" above 5,000 blanks.
    const Value flags_rest_true = tall_column({num(0), num(1), num(0)}, 5'000, num(1));
    // The stored flags are all good here and the fault is in the rest, so a function that read
    // just the stored flags would return rows where the fully stored call gives an error. The text
    // mask below works the same way.
    const Value error_rest =
        tall_column({num(1), num(1), num(1)}, 5'000, Value::error(ErrorKind::Div0));
    const Value text_rest = tall_column({num(1), num(1), num(1)}, 5'000, txt("yes"));
    // No row is kept, so the result depends on the third argument: without it the call has nothing
    // to give, and with it the text "nothing" comes back.
    const Value none = tall_column({num(0), num(0), num(0)}, 5'000, num(0));
    expect_as_stored({
        {"FILTER", {cells(values), written(flags_rest_false)}, false},
        {"FILTER", {cells(values), written(flags_rest_true)}, true},
        {"FILTER", {cells(values), written(error_rest)}, false},
        {"FILTER", {cells(values), written(text_rest)}, false},
        {"FILTER", {cells(values), written(none)}, false},
        {"FILTER", {cells(values), written(none), written(txt("nothing"))}, false},
        // The whole rest kept alone.
        {"FILTER",
         {cells(values), written(tall_column({num(0), num(0), num(0)}, 5'000, num(1)))},
         true},
        // Shapes compare as the wholes.
        {"FILTER",
         {cells(values), written(tall_column({num(1), num(1), num(1)}, 4'999, num(1)))},
         false},
        {"FILTER",
         {cells(long_row({num(1), num(2)}, 300)),
          written(long_row({num(0), num(1)}, 300, Value::boolean(true)))},
         true},
    });
}

// Counts are measured against the whole, 1,003 rows for values, and negative ones from its last
// row and not from the last stored one. The cases sit on both sides of the border between row 3,
// the last stored, and row 4, the first of the rest.
TEST(ArraysWholeColumn, TakeDropAndChooseReadTheRestWhereItStands) {
    const Value values = tall_column({num(1), txt("a"), num(3)}, 1'000);
    // The whole is 702 rows. Dropping two rows and one column leaves 700 rows made of the rest
    // alone, which must still be carried as a rest.
    const Value pairs = tall_block(2, 2, {num(1), num(2), num(3), num(4)}, 700, num(0));
    // The whole is 92 columns wide, so column 92 asked of CHOOSECOLS below is the last one and
    // lies in the rest.
    const Value wide = long_row({num(1), num(2)}, 90);
    // TAKE 500 gives the three stored rows and 497 of the rest, while TAKE -1 gives a single row
    // and keeps no run. DROP -1'000 removes exactly the run, and DROP 1'003 removes everything.
    // CHOOSEROWS with 1'004 asks for one row past the end.
    expect_as_stored({
        {"TAKE", {cells(values), written(num(2))}, false},
        {"TAKE", {cells(values), written(num(500))}, true},
        {"TAKE", {cells(values), written(num(-5))}, true},
        {"TAKE", {cells(values), written(num(-1))}, false},
        {"TAKE", {cells(values), written(num(5'000))}, true},
        {"TAKE", {cells(pairs), written(Value()), written(num(-1))}, true},
        {"TAKE", {cells(wide), written(num(1)), written(num(50))}, true},
        {"DROP", {cells(values), written(num(1))}, true},
        {"DROP", {cells(values), written(num(10))}, true},
        {"DROP", {cells(values), written(num(-1'000))}, false},
        {"DROP", {cells(values), written(num(-2))}, true},
        {"DROP", {cells(values), written(num(1'003))}, false},
        {"DROP", {cells(pairs), written(num(2)), written(num(1))}, true},
        {"CHOOSEROWS",
         {cells(values), written(num(1)), written(num(-1)), written(num(500))},
         false},
        {"CHOOSEROWS", {cells(values), written(num(1'004))}, false},
        // Columns picked from whole columns keep their rests.
        {"CHOOSECOLS", {cells(pairs), written(num(-1))}, true},
        {"CHOOSECOLS", {cells(wide), written(num(92)), written(num(2))}, false},
    });
}

// The second argument selects what is skipped: 1 blanks, 2 errors, 3 both. Skipping removes the
// whole run or none of it, depending on the kind of the rest.
TEST(ArraysWholeColumn, FlattenKeepsOrDropsTheRestOnce) {
    const Value values = tall_column({num(1), Value(), num(3)}, 1'000);
    // Read row by row, the elements are 1, blank, c, 4 and then 600 zeros, so one run ends the
    // result. Read by column they are 1, c, 300 zeros, blank, 4, 300 zeros, and the first run
    // stands in the middle.
    const Value pairs = tall_block(2, 2, {num(1), Value(), txt("c"), num(4)}, 300, num(0));
    // Skipping errors leaves 1 and a blank with no run; skipping blanks leaves 1 above 400 #N/A.
    const Value errors = tall_column({num(1), Value()}, 400, Value::error(ErrorKind::NA));
    // Skipping blanks removes every stored element, so the result consists of the 400 sevens
    // alone.
    const Value blank_block = tall_column({Value(), Value()}, 400, num(7));
    // Both names read the elements in the same order and differ in the direction of the result, so
    // the expected flags are shared.
    for (const char* name : {"TOCOL", "TOROW"}) {
        expect_as_stored({
            {name, {cells(values)}, true},
            {name, {cells(values), written(num(1))}, false},
            {name, {cells(values), written(num(2))}, true},
            {name, {cells(values), written(num(3))}, false},
            {name, {cells(pairs)}, true},
            {name, {cells(pairs), written(num(1))}, true},
            // Column by column the rest of each column comes before the next.
            {name, {cells(pairs), written(num(0)), written(Value::boolean(true))}, false},
            {name, {cells(values), written(num(0)), written(Value::boolean(true))}, true},
            {name, {cells(errors), written(num(2))}, false},
            {name, {cells(errors), written(num(1))}, true},
            {name, {cells(blank_block), written(num(1))}, true},
            {name, {cells(tall_column({Value()}, 30)), written(num(1))}, false},
        });
    }
}

// The arrays are sized to meet: 3 + 800, 1 + 802, 1 + 802 and 2 + 801 rows all make 803, although
// their stored heights differ. HSTACK can then set the runs side by side even though they begin in
// different rows.
TEST(ArraysWholeColumn, StacksKeepARestThatEndsThem) {
    const Value values = tall_column({num(1), txt("a"), num(3)}, 800);
    const Value others = tall_column({num(9)}, 802);
    const Value pairs = tall_block(1, 2, {num(5), num(6)}, 802);
    // This run of zeros beside a blank one gives a result whose columns end in different values,
    // which the array has to hold as one rest per column.
    const Value zeros = tall_column({num(1), num(2)}, 801, num(0));
    // Two columns wide, it matches pairs but not values. Above values the second column has to be
    // filled down beside the blanks, so that stack keeps no run.
    const Value header = Value::from_array(Array::row_of({txt("h"), txt("i")}));
    // VSTACK can keep a run if the array carrying it comes last, as anything below would have to
    // follow it. HSTACK keeps runs if they end on the same row. In the three-row block beside
    // header, the last row reads blank, #N/A, #N/A, and that row is the rest.
    expect_as_stored({
        {"VSTACK", {cells(values)}, true},
        {"VSTACK", {written(txt("head")), cells(values)}, true},
        {"VSTACK", {written(header), cells(pairs)}, true},
        // A narrower whole is padded past its rest: no run.
        {"VSTACK", {written(header), cells(values)}, false},
        {"VSTACK", {cells(values), written(num(1))}, false},
        {"VSTACK", {cells(values), cells(others)}, false},
        {"VSTACK", {written(Value::error(ErrorKind::Ref)), cells(values)}, false},
        {"HSTACK", {cells(values), cells(others)}, true},
        {"HSTACK", {cells(values), cells(pairs), cells(others)}, true},
        {"HSTACK", {cells(others)}, true},
        // Another rest: a rest for each column.
        {"HSTACK", {cells(values), written(zeros)}, true},
        {"HSTACK", {written(zeros), cells(pairs), cells(values)}, true},
        // A value or a shorter array beside: #N/A under it.
        {"HSTACK", {cells(values), written(num(1))}, true},
        {"HSTACK", {written(header), cells(pairs), written(txt("t"))}, true},
        {"HSTACK", {cells(tall_block(2, 1, {num(1), num(2)}, 1)), written(header)}, true},
        // Another height, an error beside or a taller array: no run.
        {"HSTACK", {cells(values), cells(tall_column({num(1)}, 5))}, false},
        {"HSTACK", {cells(values), written(Value::error(ErrorKind::Ref))}, false},
        {"HSTACK",
         {cells(tall_column({num(1)}, 2)),
          written(Value::from_array(Array::column_of({num(1), num(2), num(3), num(4)})))},
         false},
    });
}

// The outcome turns on the padding. If the elements fill the last line, or the pad value equals
// the rest, the end of the result is still one run; any other pad value ends it.
TEST(ArraysWholeColumn, WrapAndExpandKeepARestTheyDoNotPad) {
    // The whole is exactly 1,000 elements. Lines of 2 or 8 divide it evenly, while lines of 7 need
    // 143 lines, which is 1,001 places and one pad.
    const Value values = tall_column({num(1), txt("a"), num(3), num(4), num(5)}, 995);
    // With 100 elements, lines of 4 come out even and lines of 3 leave two places to pad in the
    // 34th line.
    const Value wide = long_row({num(1), num(2), num(3)}, 97);
    // 1,000 elements, stored ones reaching into the last rows.
    const Value near_end = tall_column(std::vector<Value>(998, num(2)), 2);
    const Value near_end_zero = tall_column(std::vector<Value>(998, num(2)), 2, num(0));
    const Value zero = num(0);
    for (const char* name : {"WRAPROWS", "WRAPCOLS"}) {
        expect_as_stored({
            {name, {cells(values), written(num(2))}, true},
            {name, {cells(values), written(num(8))}, true},
            {name, {cells(values), written(num(7))}, false},
            {name, {cells(values), written(num(7)), cells(Value())}, true},
            {name, {cells(values), written(num(7)), written(zero)}, false},
            {name, {cells(wide), written(num(4))}, true},
            {name, {cells(wide), written(num(3))}, false},
            {name, {cells(near_end), written(num(3)), cells(Value())}, true},
            // The stored elements reach the last, padded row.
            {name, {cells(near_end), written(num(7)), cells(Value())}, false},
            {name, {written(near_end_zero), written(num(7)), written(zero)}, false},
            {name, {cells(tall_block(1, 2, {num(1), num(2)}, 5)), written(num(2))}, false},
        });
    }
    // A pad of #N/A or 0 beside a blank rest breaks the run, while a blank cell as pad extends it
    // to 1,002 rows and three columns. Asking for 999 rows is less than the array has, so that
    // call cannot expand anything.
    expect_as_stored({
        {"EXPAND", {cells(values), written(num(1'000))}, true},
        {"EXPAND", {cells(values), written(num(1'000)), written(num(3))}, false},
        {"EXPAND", {cells(values), written(num(1'002)), written(num(3)), cells(Value())}, true},
        {"EXPAND", {cells(values), written(num(1'000)), written(num(2)), written(zero)}, false},
        {"EXPAND", {cells(values), written(num(999))}, false},
        {"EXPAND", {cells(wide), written(num(2)), written(Value()), written(num(7))}, false},
    });
}

// Whole columns side by side whose rests differ: each column keeps its own
// rest below the stored rows, and every function reads them as it reads
// the stack with every element stored.
TEST(ArraysWholeColumn, RestsByColumnReadAsStored) {
    // The three wholes are 1,000 rows each, built from three, two and one stored values, so that
    // HSTACK can join them.
    const Value blank_rest = tall_column({num(1), Value(), num(3)}, 997);
    const Value zero_rest = tall_column({num(4), num(5)}, 998, num(0));
    const Value text_rest = tall_column({txt("a")}, 999, txt("z"));
    // The stacks under test come from HSTACK itself, so a failure in the HSTACK cases of this file
    // should be looked at before one found here.
    const Value pair = call_named("HSTACK", {cells(blank_rest), written(zero_rest)});
    const Value three =
        call_named("HSTACK", {written(zero_rest), cells(blank_rest), written(text_rest)});
    ASSERT_TRUE(pair.is_array() && three.is_array());
    // If HSTACK returned one shared rest or wrote everything out, the cases below would still pass
    // for results without a rest and no longer reach the code for rests by column.
    ASSERT_FALSE(pair.as_array().uniform_rest());
    const Value two = num(2);
    // SUM over pair is 13, and MATCH finds the first 0 of its second column at position 3, just
    // below 4 and 5. TOCOL over pair alternates blank and 0, so no single run remains until blanks
    // are skipped; over three it would still alternate 0 and "z".
    expect_as_stored({
        {"SUM", {written(pair)}, false},
        {"SUM", {written(three), written(pair)}, false},
        {"COUNT", {written(three)}, false},
        {"COUNTA", {written(three)}, false},
        {"COUNTBLANK", {written(pair)}, false},
        {"MAX", {written(pair)}, false},
        {"AVERAGE", {written(three)}, false},
        {"MEDIAN", {written(pair)}, false},
        {"TEXTJOIN",
         {written(txt(",")), written(Value::boolean(true)),
          written(call_named("TAKE", {written(three), written(num(3))}))},
         false},
        {"MATCH",
         {written(num(0)), written(call_named("CHOOSECOLS", {written(pair), written(two)})),
          written(num(0))},
         false},
        {"TAKE", {written(pair), written(num(500))}, true},
        {"TAKE", {written(pair), written(num(-5))}, true},
        {"TAKE", {written(three), written(Value()), written(num(-2))}, true},
        {"TAKE", {written(three), written(num(2))}, false},
        {"DROP", {written(pair), written(num(1))}, true},
        {"DROP", {written(three), written(num(2)), written(num(1))}, true},
        {"DROP", {written(pair), written(num(-999))}, false},
        {"CHOOSECOLS", {written(three), written(num(3)), written(num(1)), written(num(3))}, true},
        {"CHOOSECOLS", {written(three), written(num(2))}, true},
        {"CHOOSEROWS", {written(three), written(num(1)), written(num(-1))}, false},
        {"HSTACK", {written(pair), written(three)}, true},
        {"HSTACK", {written(pair), written(num(1))}, true},
        {"VSTACK", {written(txt("h")), written(pair)}, true},
        {"VSTACK", {written(pair), written(pair)}, false},
        {"TOCOL", {written(pair)}, false},
        {"TOCOL", {written(pair), written(num(1))}, true},
        {"TOROW", {written(pair), written(num(3))}, true},
        {"TOCOL", {written(pair), written(num(1)), written(Value::boolean(true))}, false},
        {"TOCOL", {written(three), written(num(1))}, false},
        {"TOCOL", {written(three), written(num(3))}, false},
        {"TOROW", {written(three), written(num(0)), written(Value::boolean(true))}, false},
        {"TRANSPOSE", {written(pair)}, false},
        {"WRAPROWS",
         {written(call_named("CHOOSECOLS", {written(pair), written(num(1))})), written(num(4))},
         true},
        {"EXPAND", {written(pair), written(num(1'000)), written(num(3)), written(num(7))}, false},
        {"SORT", {written(pair)}, false},
        {"UNIQUE", {written(three)}, false},
    });
}

// The extremes, order statistics, ranks and modes read rests by column as
// the stack with every element stored: rests of negative numbers, blanks,
// zeros, text and errors, the first error in reading order (stored row by
// row, then the rests left to right) winning.
TEST(ArraysWholeColumn, OrderStatisticsReadRestsByColumnAsStored) {
    // The wholes are again 1,000 rows high. With its blanks left out, signs holds 1,002 numbers:
    // 1, 3, -4, 6 and 998 times -1.
    const Value blank_rest = tall_column({num(1), Value(), num(3)}, 997);
    const Value zero_rest = tall_column({num(4), num(5)}, 998, num(0));
    const Value negative_rest = tall_column({num(-4), num(6)}, 998, num(-1));
    const Value text_rest = tall_column({txt("a")}, 999, txt("z"));
    const Value na_rest = tall_column({num(2)}, 999, Value::error(ErrorKind::NA));
    const Value div0_rest = tall_column({num(7)}, 999, Value::error(ErrorKind::Div0));
    const Value signs = call_named("HSTACK", {cells(blank_rest), written(negative_rest)});
    // This one holds 2,000 numbers: -4, 4, 6 and 5 from the stored rows, then 998 times -1 and 998
    // times 0. The two runs interleave row by row but are adjacent once sorted.
    const Value two_numbers = call_named("HSTACK", {written(negative_rest), written(zero_rest)});
    const Value texts = call_named("HSTACK", {written(negative_rest), written(text_rest)});
    // Both runs of errors are read in the same row, so the one further left, #DIV/0!, has to win
    // over #N/A.
    const Value errors =
        call_named("HSTACK", {written(zero_rest), written(div0_rest), written(na_rest)});
    // The #REF! stands in the second stored row, ahead of the #N/A beside it and of every rest, so
    // it has to be the error reported.
    const Value stored_error = call_named(
        "HSTACK", {written(zero_rest),
                   written(tall_column({num(1), Value::error(ErrorKind::Ref)}, 998, num(2))),
                   written(na_rest)});
    for (const Value* v : {&signs, &two_numbers, &texts, &errors, &stored_error}) {
        ASSERT_TRUE(v->is_array());
        // As in the test before, a shared rest here would let the cases pass without reaching the
        // code they are for.
        ASSERT_FALSE(v->as_array().uniform_rest());
    }
    std::vector<WholeCase> cases;
    // In two_numbers -1 and 0 tie at 998 occurrences each, so MODE.MULT has two values to return
    // and the single modes have to break the tie as the stored form does.
    for (const char* name :
         {"MAX", "MIN", "MAXA", "MINA", "MEDIAN", "MODE", "MODE.SNGL", "MODE.MULT"})
        for (const Value* v : {&signs, &two_numbers, &texts, &errors, &stored_error})
            cases.push_back({name, {written(*v)}, false});
    // k at the top, among the stored numbers, in the rests, at the last
    // element and past it.
    for (const char* name : {"LARGE", "SMALL"}) {
        // LARGE over two_numbers gives 6, 5, 4 for ranks 1 to 3, 0 for ranks 4 to 1,001, -1 for
        // 1,002 to 1,999 and -4 for 2,000. For signs, rank 1,500 is already past its 1,002
        // numbers, and 0 is below the first rank for both.
        for (const double k : {1.0, 3.0, 5.0, 500.0, 1'500.0, 1'997.0, 1'998.0, 1'999.0, 0.0})
            for (const Value* v : {&signs, &two_numbers})
                cases.push_back({name, {written(*v), written(num(k))}, false});
        // An error anywhere in the array has to come through even when rank 1 itself is a number.
        cases.push_back({name, {written(errors), written(num(1))}, false});
        cases.push_back({name, {written(stored_error), written(num(1))}, false});
    }
    // The exclusive form looks up rank k * (n + 1). For the 2,000 numbers k = 0.0005 gives 1.0005,
    // just inside, but for the 1,002 of signs it gives about 0.5, which is out of range. Both 0
    // and 1 are outside for any n.
    for (const char* name : {"PERCENTILE", "PERCENTILE.INC", "PERCENTILE.EXC"})
        for (const double k : {0.0, 0.0005, 0.25, 0.5, 0.9995, 1.0})
            for (const Value* v : {&signs, &two_numbers, &errors})
                cases.push_back({name, {written(*v), written(num(k))}, false});
    // Quartiles 0 and 4 are the minimum and maximum for the inclusive forms and out of range for
    // the exclusive one.
    for (const char* name : {"QUARTILE", "QUARTILE.INC", "QUARTILE.EXC"})
        for (const double q : {0.0, 1.0, 2.0, 3.0, 4.0})
            for (const Value* v : {&signs, &two_numbers})
                cases.push_back({name, {written(*v), written(num(q))}, false});
    for (const char* name : {"RANK", "RANK.EQ", "RANK.AVG"}) {
        // Ranked descending in two_numbers, 0 has three larger numbers and gets rank 4, while
        // RANK.AVG gives 502.5, the mean of ranks 4 to 1,001. The value 2 does not occur there, so
        // it has no rank.
        for (const double x : {-4.0, -1.0, 0.0, 6.0, 2.0})
            for (const double order : {0.0, 1.0})
                cases.push_back(
                    {name, {written(num(x)), written(two_numbers), written(num(order))}, false});
        cases.push_back({name, {written(num(0)), written(errors)}, false});
    }
    // The cases are gathered first and run here together, so a case added after this call would
    // not be checked.
    expect_as_stored(cases);
}

// Past the cap of a result or of a stored whole, a whole is #NUM! however it
// is read.
TEST(ArraysWholeColumn, PastTheResultCapIsNum) {
    // One stored row of 16 stands for 1,048,576 rows, or 16,777,216 elements, which cannot be
    // written out.
    const Value wide =
        with_rest(Value::from_array(*Array::from_vec(1, 16, std::vector<Value>(16, num(1)))),
                  1'048'575, 0, Value());
    // The same pair of arguments goes to every name, so the second is a sort index, a mask, a
    // count or a second block as the function takes it. The test asks for #NUM! whichever argument
    // is met first.
    for (const char* name : {"SORT", "UNIQUE", "FILTER", "TOCOL", "TAKE", "CHOOSEROWS", "VSTACK",
                             "EXPAND", "WRAPROWS"})
        EXPECT_EQ(show(call_named(name, {cells(wide), cells(wide)})), "#NUM!") << name;
    // HSTACK builds the stored rows alone and carries the rests below them:
    // what it builds is within the cap, however large the whole.
    const Value side_by_side = call_named("HSTACK", {cells(wide), cells(wide)});
    // as_array() below needs an array, so the test stops here and prints the value if an error
    // came back.
    ASSERT_TRUE(side_by_side.is_array()) << show(side_by_side);
    EXPECT_EQ(side_by_side.as_array().full_rows(), 1'048'576u);
    EXPECT_EQ(side_by_side.as_array().full_cols(), 32u);
    // One stored row of 32 elements stands for 33,554,432, which shows that the rows of the rest
    // were not written out.
    EXPECT_EQ(side_by_side.as_array().data.size(), 32u);
    // The key column is also 1,048,576 rows high, so the sizes match and the refusal comes from
    // the amount of data and not from a mismatch.
    EXPECT_EQ(show(call_named("SORTBY", {cells(wide), cells(tall_column({num(1)}, 1'048'575))})),
              "#NUM!");
}

}  // namespace
}  // namespace calvix::functions
