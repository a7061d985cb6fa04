// The Series fill: linear, growth and date steps, the stop value, and lines
// that do not start with a number.
#include "engine/fill/fill_series.h"

#include <gtest/gtest.h>

#include "core/date_serial.h"
#include "engine/fill/tests/fill_fixture.h"
#include "model/objects/table.h"

namespace calvix::engine {
namespace {

using namespace test;

// The optional from date_to_serial is dereferenced unchecked, so a case may only name a date that
// converts.
double date(int y, int m, int d) {
    return *date_to_serial(false, y, m, d);
}

// One row of the table. The shape of range also decides the direction of the fill, and what is the
// text printed when the case fails.
struct SeriesCase {
    const char* what;
    double start;
    const char* range;
    std::string type;
    double step;
    std::optional<double> stop;
    std::string unit;
    std::vector<std::string> expected;  // the cells after the first
};

class SeriesCases : public ::testing::TestWithParam<SeriesCase> {};

TEST_P(SeriesCases, Fills) {
    const SeriesCase& c = GetParam();
    model::Workbook book;
    const RangeRef r = range(c.range);
    put(book, r.start.to_a1(), c.start);
    // The second member is true when the range spans more than one column: A1:E1 fills along the
    // row, A1:A4 down the column.
    SeriesParams params{r, r.end.col > r.start.col, c.type, c.step, c.stop, c.unit};
    std::vector<calc::CellKey> changed;
    ASSERT_TRUE(fill_series(book, changed, 0, params));
    std::vector<std::string> got = shown_line(book, c.range);
    // The start value was put there by the test itself, so it is dropped before the comparison.
    got.erase(got.begin());
    EXPECT_EQ(got, c.expected) << c.what;
}

// With a stop, cells past it stay empty: 1 by 2 up to 6 gives 3 and 5, as 7 is beyond it. Month
// and year steps count from the start, not from the previous cell: 31 January gives 29 February
// and then 31 March, where stepping on from 29 February would give 29 March.
const SeriesCase kSeries[] = {
    {"linear by 2", 1, "A1:E1", "linear", 2, {}, "day", {"3", "5", "7", "9"}},
    {"linear up to a stop", 1, "A1:E1", "linear", 2, 6, "day", {"3", "5", "", ""}},
    {"linear down to a stop", 10, "A1:A4", "linear", -3, 2, "day", {"7", "4", ""}},
    {"growth", 2, "A1:A4", "growth", 3, {}, "day", {"6", "18", "54"}},
    {"growth rounds to 15 digits", 1, "A1:A3", "growth", 0.1, {}, "day", {"0.1", "0.01"}},
    {"autofill steps as linear", 1, "A1:A3", "autofill", 1, {}, "day", {"2", "3"}},
    {"an unknown type steps as linear", 1, "A1:A3", "Linear", 4, {}, "day", {"5", "9"}},
    {"months keep the day where they can",
     date(2024, 1, 31),
     "A1:A4",
     "date",
     1,
     {},
     "month",
     {date_text(2024, 2, 29), date_text(2024, 3, 31), date_text(2024, 4, 30)}},
    {"years from 29 February",
     date(2024, 2, 29),
     "A1:A5",
     "date",
     1,
     {},
     "year",
     {date_text(2025, 2, 28), date_text(2026, 2, 28), date_text(2027, 2, 28),
      date_text(2028, 2, 29)}},
    {"months before 1900 repeat the last value",
     date(1900, 2, 15),
     "A1:A4",
     "date",
     -1,
     {},
     "month",
     {date_text(1900, 1, 15), date_text(1900, 1, 15), date_text(1900, 1, 15)}},
    {"weekdays from a Friday",
     date(2024, 3, 1),
     "A1:A3",
     "date",
     1,
     {},
     "weekday",
     {date_text(2024, 3, 4), date_text(2024, 3, 5)}},
    {"weekdays back from a Monday",
     date(2024, 3, 4),
     "A1:A3",
     "date",
     -1,
     {},
     "weekday",
     {date_text(2024, 3, 1), date_text(2024, 2, 29)}},
    {"days by a week",
     date(2024, 3, 4),
     "A1:A3",
     "date",
     7,
     {},
     "day",
     {date_text(2024, 3, 11), date_text(2024, 3, 18)}},
    {"a start outside the dates adds the step", -5, "A1:A3", "date", 1, {}, "month", {"-4", "-3"}},
};

INSTANTIATE_TEST_SUITE_P(Table, SeriesCases, ::testing::ValuesIn(kSeries));

// The fill runs down, so A1:B3 holds two lines. Column A starts with text and is skipped, without
// making the call fail; column B starts with a formula and continues from its value: 2, then 3 and
// 4.
TEST(FillSeries, LinesWithoutANumberAreLeftAloneAndFormulasGiveTheirValue) {
    model::Workbook book;
    put_text(book, "A1", "text");
    put_text(book, "A2", "keep");
    model::Cell formula;
    formula.formula = model::FormulaPtr::make(model::Formula::from_text("=1+1"));
    // The value is set by hand because nothing in this test calculates the formula.
    formula.value = Value::number(2);
    ASSERT_TRUE(book.sheet_mut(0).set_cell(0, 1, formula));
    const std::uint32_t style = format_style(book, "0.00");
    ASSERT_TRUE(book.sheet_mut(0).set_cell_style(0, 1, style));
    std::vector<calc::CellKey> changed;
    ASSERT_TRUE(fill_series(book, changed, 0, {range("A1:B3"), false, "linear", 1, {}, "day"}));
    EXPECT_EQ(shown(book, "A2"), "keep");
    EXPECT_EQ(shown_line(book, "B2:B3"), (std::vector<std::string>{"3", "4"}));
    // The last cell takes the style of the line's first cell but not its formula.
    EXPECT_EQ(cell_at(book, "B3")->style, style);
    EXPECT_FALSE(cell_at(book, "B3")->has_formula());
    // These are B2 and B3 as sheet, row and column from zero. The start cell B1 and the skipped
    // column A are not reported.
    const std::vector<calc::CellKey> expected = {{0, 1, 1}, {0, 2, 1}};
    EXPECT_EQ(changed, expected);
}

// Column A alone could be filled, but column B passes the end of year 9999 after one more weekday.
// The failure of one line must keep the other from being written too.
TEST(FillSeries, AWeekdaySeriesPastTheLastDateFailsWithoutWriting) {
    model::Workbook book;
    put(book, "A1", 5);
    put(book, "B1", date(9999, 12, 30));
    // Taken after the two puts, so that the comparison below covers only what the fill does.
    const model::SheetPtr before = book.sheets[0];
    std::vector<calc::CellKey> changed;
    auto r = fill_series(book, changed, 0, {range("A1:B9"), false, "date", 1, {}, "weekday"});
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error(), "The weekday series runs past the supported date range.");
    EXPECT_TRUE(book.sheets[0].same(before));
    EXPECT_TRUE(changed.empty());
}

}  // namespace
}  // namespace calvix::engine
