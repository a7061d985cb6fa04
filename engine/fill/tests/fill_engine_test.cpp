// The fill engine: series detection and stepping through whole fills, formula
// moves, the modes that keep values or formats, and the limits.
#include "engine/fill/fill_engine.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "core/cell_input.h"
#include "core/date_serial.h"
#include "engine/fill/tests/fill_fixture.h"
#include "model/objects/chart.h"
#include "model/objects/table.h"

namespace calvix::engine {
namespace {

using namespace test;

// Cell contents of the table below: "d:YYYY-MM-DD" a date in m/d/yyyy,
// "t:0.25" a time of day in h:mm, "=…" a formula, a number, else a text.
void put_any(model::Workbook& book, const std::string& a1, const std::string& content) {
    int y = 0, m = 0, d = 0;
    // All three numbers must convert for the text to count as a date: "d:2024-03-30" gives 2024, 3
    // and 30. A text that merely starts with "d:" converts fewer and falls through to the later
    // branches.
    if (std::sscanf(content.c_str(), "d:%d-%d-%d", &y, &m, &d) == 3) {
        // The serial is taken without a check, so a date in the table must be one that
        // date_to_serial accepts. The date format matters as much as the number, since detection
        // looks at the format code of the run's first cell.
        put(book, a1, *date_to_serial(false, y, m, d), format_style(book, "m/d/yyyy"));
    } else if (content.starts_with("t:")) {
        // The two characters of "t:" are cut off and the rest must be a number, or std::stod
        // throws. 0.25 is a quarter of a day, 6:00.
        put(book, a1, std::stod(content.substr(2)), format_style(book, "h:mm"));
    } else if (content.starts_with("=")) {
        put_formula(book, a1, content);
    } else if (auto x = parse_plain_number(content)) {
        // A plain number keeps style 0, so it is not taken for a date: a lone 5 is copied in
        // Series mode, while a lone date steps by a day.
        put(book, a1, *x);
    } else {
        // Whatever is left is stored as text, including contents that only contain digits, such as
        // "Item 007" or "1st".
        put_text(book, a1, content);
    }
}

// shown() returns the raw number of a cell and not its formatted date, so an expected date is
// turned into its serial in the same "%.15g" form: "d:2024-03-31" becomes "45382". Times have no
// such form here and are written as fractions, 0.291666666666667 for 7:00.
std::string expected_text(const std::string& e) {
    int y = 0, m = 0, d = 0;
    if (std::sscanf(e.c_str(), "d:%d-%d-%d", &y, &m, &d) == 3) return date_text(y, m, d);
    return e;
}

// One fill on sheet 0 of an otherwise empty workbook, with the contents before it and the cells
// expected after it.
struct FillCase {
    const char* what;
    std::vector<std::pair<std::string, std::string>> cells;
    const char* source;
    // Includes the source: with source A1 and target A1:A4 the cells written are A2:A4. The side
    // on which it reaches past the source sets the direction, so source A3:A4 with target A1:A4
    // fills upwards.
    const char* target;
    // The same source can give opposite results by mode: a lone 5 is copied by Series and counted
    // up by Alternate, a lone date is stepped by Series and copied by Alternate.
    FillMode mode;
    const char* check;  // the range whose cells are compared
    // One entry per cell of `check`, row by row and left to right within a row, with "" for an
    // empty cell. In an upward fill the entry nearest the source therefore comes last: 1, 2 in
    // A3:A4 give {"-1", "0"} for A1:A2.
    std::vector<std::string> expected;
};

class FillCases : public ::testing::TestWithParam<FillCase> {};

TEST_P(FillCases, FillsAsExpected) {
    const FillCase& c = GetParam();
    model::Workbook book;
    for (const auto& [a1, content] : c.cells) put_any(book, a1, content);
    std::vector<calc::CellKey> changed;
    // Nothing is worth comparing after a refused fill, so the test ends here. The reported cells
    // are not looked at in these cases; their order has a test of its own below.
    ASSERT_TRUE(fill_engine(book, changed, 0, range(c.source), range(c.target), c.mode));
    std::vector<std::string> expected;
    for (const auto& e : c.expected) expected.push_back(expected_text(e));
    // Comparing whole vectors also catches a wrong number of entries. The case's description is
    // printed on failure because the test's name holds only its index in the table.
    EXPECT_EQ(shown_line(book, c.check), expected) << c.what;
}

// Some results worked out. The line fitted to 1, 2, 4 has slope 1.5 through 7/3 at the middle
// cell, so the next cell is 7/3 + 3 = 5.33. Friday 1 March to Tuesday 5 March is two weekdays,
// which leads to Thursday 7 and, over the weekend, Monday 11. One month back from 15 February 1900
// is 15 January; two months back is before 1900, so A1 gets a copy of the source. Months count
// from the source date and not from the previous result, so 31 January gives 29 February and then
// 31 March again.
const FillCase kCases[] = {
    {"a lone number is copied in Series mode",
     {{"A1", "5"}},
     "A1",
     "A1:A4",
     FillMode::Series,
     "A2:A4",
     {"5", "5", "5"}},
    {"a lone number counts up with Alternate",
     {{"A1", "5"}},
     "A1",
     "A1:A4",
     FillMode::Alternate,
     "A2:A4",
     {"6", "7", "8"}},
    {"a lone number counts up with Extend",
     {{"A1", "5"}},
     "A1",
     "A1:A4",
     FillMode::Extend,
     "A2:A4",
     {"6", "7", "8"}},
    {"1, 2 filled down",
     {{"A3", "1"}, {"A4", "2"}},
     "A3:A4",
     "A3:A6",
     FillMode::Series,
     "A5:A6",
     {"3", "4"}},
    {"1, 2 filled up",
     {{"A3", "1"}, {"A4", "2"}},
     "A3:A4",
     "A1:A4",
     FillMode::Series,
     "A1:A2",
     {"-1", "0"}},
    {"1, 2, 4 continue on the fitted line",
     {{"A1", "1"}, {"A2", "2"}, {"A3", "4"}},
     "A1:A3",
     "A1:A5",
     FillMode::Series,
     "A4:A5",
     {"5.33333333333333", "6.83333333333333"}},
    {"0.1, 0.2 continue exactly",
     {{"A1", "0.1"}, {"A2", "0.2"}},
     "A1:A2",
     "A1:A4",
     FillMode::Series,
     "A3:A4",
     {"0.3", "0.4"}},
    {"a lone date steps by a day",
     {{"A1", "d:2024-03-30"}},
     "A1",
     "A1:A3",
     FillMode::Series,
     "A2:A3",
     {"d:2024-03-31", "d:2024-04-01"}},
    {"a lone time steps by an hour",
     {{"A1", "t:0.25"}},
     "A1",
     "A1:A3",
     FillMode::Series,
     "A2:A3",
     {"0.291666666666667", "0.333333333333333"}},
    {"the same day of two months steps by months",
     {{"A1", "d:2024-01-15"}, {"A2", "d:2024-02-15"}},
     "A1:A2",
     "A1:A4",
     FillMode::Series,
     "A3:A4",
     {"d:2024-03-15", "d:2024-04-15"}},
    {"dates a week apart step by weeks",
     {{"A1", "d:2024-01-01"}, {"A2", "d:2024-01-08"}},
     "A1:A2",
     "A1:A4",
     FillMode::Series,
     "A3:A4",
     {"d:2024-01-15", "d:2024-01-22"}},
    {"months upwards stop before 1900",
     {{"A3", "d:1900-02-15"}},
     "A3",
     "A1:A3",
     FillMode::Months,
     "A1:A2",
     {"d:1900-02-15", "d:1900-01-15"}},
    {"Alternate copies a lone date",
     {{"A1", "d:2024-01-15"}},
     "A1",
     "A1:A3",
     FillMode::Alternate,
     "A2:A3",
     {"d:2024-01-15", "d:2024-01-15"}},
    {"weekdays from a Friday",
     {{"A1", "d:2024-03-01"}},
     "A1",
     "A1:A3",
     FillMode::Weekdays,
     "A2:A3",
     {"d:2024-03-04", "d:2024-03-05"}},
    {"weekdays by the step of two dates",
     {{"A1", "d:2024-03-01"}, {"A2", "d:2024-03-05"}},
     "A1:A2",
     "A1:A4",
     FillMode::Weekdays,
     "A3:A4",
     {"d:2024-03-07", "d:2024-03-11"}},
    {"years from 29 February",
     {{"A1", "d:2024-02-29"}},
     "A1",
     "A1:A3",
     FillMode::Years,
     "A2:A3",
     {"d:2025-02-28", "d:2026-02-28"}},
    {"months from 31 January keep the day where they can",
     {{"A1", "d:2024-01-31"}},
     "A1",
     "A1:A4",
     FillMode::Months,
     "A2:A4",
     {"d:2024-02-29", "d:2024-03-31", "d:2024-04-30"}},
    {"Days on a lone General number copies it",
     {{"A1", "7"}},
     "A1",
     "A1:A3",
     FillMode::Days,
     "A2:A3",
     {"7", "7"}},
    {"month names",
     {{"A1", "Nov"}},
     "A1",
     "A1:A4",
     FillMode::Series,
     "A2:A4",
     {"Dec", "Jan", "Feb"}},
    {"upper-case month names", {{"A1", "JAN"}}, "A1", "A1:A2", FillMode::Series, "A2", {"FEB"}},
    {"lower-case month names", {{"A1", "jan"}}, "A1", "A1:A2", FillMode::Series, "A2", {"feb"}},
    {"a lone May is a short month name",
     {{"A1", "May"}},
     "A1",
     "A1:A3",
     FillMode::Series,
     "A2:A3",
     {"Jun", "Jul"}},
    {"weekday names by two",
     {{"A1", "Mon"}, {"A2", "Wed"}},
     "A1:A2",
     "A1:A4",
     FillMode::Series,
     "A3:A4",
     {"Fri", "Sun"}},
    {"full weekday names backwards",
     {{"A3", "Monday"}},
     "A3",
     "A1:A3",
     FillMode::Series,
     "A1:A2",
     {"Saturday", "Sunday"}},
    {"quarters wrap", {{"A1", "Q3"}}, "A1", "A1:A3", FillMode::Series, "A2:A3", {"Q4", "Q1"}},
    {"Qtr quarters wrap",
     {{"A1", "Qtr 3"}},
     "A1",
     "A1:A3",
     FillMode::Series,
     "A2:A3",
     {"Qtr 4", "Qtr 1"}},
    {"a text with a number",
     {{"A1", "Item 9"}},
     "A1",
     "A1:A2",
     FillMode::Series,
     "A2",
     {"Item 10"}},
    {"leading zeros keep the width",
     {{"A1", "Item 007"}},
     "A1",
     "A1:A2",
     FillMode::Series,
     "A2",
     {"Item 008"}},
    {"numbers mirror at zero going up",
     {{"A3", "Item 1"}},
     "A3",
     "A1:A3",
     FillMode::Series,
     "A1:A2",
     {"Item 1", "Item 0"}},
    {"ordinals", {{"A1", "1st"}}, "A1", "A1:A4", FillMode::Series, "A2:A4", {"2nd", "3rd", "4th"}},
    {"ordinals past ten",
     {{"A1", "10th"}},
     "A1",
     "A1:A12",
     FillMode::Series,
     "A2:A12",
     {"11th", "12th", "13th", "14th", "15th", "16th", "17th", "18th", "19th", "20th", "21st"}},
    {"upper-case ordinals", {{"A1", "1ST"}}, "A1", "A1:A2", FillMode::Series, "A2", {"2ND"}},
    {"an ending that runs on is no ordinal",
     {{"A1", "1stly"}},
     "A1",
     "A1:A2",
     FillMode::Series,
     "A2",
     {"2stly"}},
    {"texts with different prefixes continue one by one",
     {{"A1", "A1"}, {"A2", "B2"}},
     "A1:A2",
     "A1:A6",
     FillMode::Series,
     "A3:A6",
     {"A2", "B3", "A3", "B4"}},
    {"texts with different prefixes are copied as such",
     {{"A1", "A1"}, {"A2", "B2"}},
     "A1:A2",
     "A1:A4",
     FillMode::Copy,
     "A3:A4",
     {"A1", "B2"}},
    {"a number and a text are copied",
     {{"A1", "3"}, {"A2", "x"}},
     "A1:A2",
     "A1:A4",
     FillMode::Series,
     "A3:A4",
     {"3", "x"}},
    {"mixed cells continue one by one",
     {{"A1", "Jan"}, {"A2", "5"}},
     "A1:A2",
     "A1:A6",
     FillMode::Series,
     "A3:A6",
     {"Feb", "5", "Mar", "5"}},
    {"a formula moves its relative references",
     {{"A1", "=A1+$B$1"}},
     "A1",
     "A1:A2",
     FillMode::Series,
     "A2",
     {"=A2+$B$1"}},
    {"a reference moved off the sheet becomes #REF!",
     {{"A2", "=A1"}},
     "A2",
     "A1:A2",
     FillMode::Copy,
     "A1",
     {"=#REF!"}},
    {"a formula filled right",
     {{"A1", "=B$1*2"}},
     "A1",
     "A1:C1",
     FillMode::Copy,
     "B1:C1",
     {"=C$1*2", "=D$1*2"}},
    {"Copy copies a series",
     {{"A1", "1"}, {"A2", "2"}},
     "A1:A2",
     "A1:A5",
     FillMode::Copy,
     "A3:A5",
     {"1", "2", "1"}},
    {"a backward copy walks the source from its end",
     {{"A4", "a"}, {"A5", "b"}},
     "A4:A5",
     "A1:A5",
     FillMode::Copy,
     "A1:A3",
     {"b", "a", "b"}},
    {"an empty source cell clears its targets",
     {{"A1", "1"}, {"A3", "old"}, {"A4", "old"}},
     "A1:A2",
     "A1:A4",
     FillMode::Copy,
     "A3:A4",
     {"1", ""}},
    {"a target wider than the source gets nothing beside it",
     {{"A1", "1"}, {"A2", "2"}},
     "A1:A2",
     "A1:C4",
     FillMode::Series,
     "A3:C4",
     {"3", "", "", "4", "", ""}},
    {"a horizontal series",
     {{"A1", "2"}, {"B1", "4"}},
     "A1:B1",
     "A1:D1",
     FillMode::Series,
     "C1:D1",
     {"6", "8"}},
    {"columns filled down keep their own series",
     {{"A1", "1"}, {"A2", "2"}, {"B1", "10"}, {"B2", "20"}},
     "A1:B2",
     "A1:B4",
     FillMode::Series,
     "A3:B4",
     {"3", "30", "4", "40"}},
    {"columns filled up run their series backwards",
     {{"A3", "3"}, {"A4", "4"}, {"B3", "30"}, {"B4", "40"}},
     "A3:B4",
     "A1:B4",
     FillMode::Series,
     "A1:B2",
     {"1", "10", "2", "20"}},
    {"rows filled left run their series backwards",
     {{"C1", "3"}, {"D1", "4"}, {"C2", "30"}, {"D2", "40"}},
     "C1:D2",
     "A1:D2",
     FillMode::Series,
     "A1:B2",
     {"1", "2", "10", "20"}},
    {"a target the size of the source changes nothing",
     {{"A1", "1"}},
     "A1",
     "A1",
     FillMode::Series,
     "A1",
     {"1"}},
};

// The cases are numbered by their position in the table, so a row inserted in the middle renumbers
// the tests after it.
INSTANTIATE_TEST_SUITE_P(Table, FillCases, ::testing::ValuesIn(kCases));

TEST(FillEngine, CustomListsComeBeforeTheBuiltInOnes) {
    model::Workbook book;
    // "Jan" is in this list and also among the month names. The built-in names would continue with
    // Feb and Mar; this list goes on to "Zed" and then wraps to its start, "Dec".
    book.custom_lists.write().push_back({"Dec", "Jan", "Zed"});
    put_text(book, "A1", "Jan");
    std::vector<calc::CellKey> changed;
    ASSERT_TRUE(fill_engine(book, changed, 0, range("A1"), range("A1:A3"), FillMode::Series));
    EXPECT_EQ(shown_line(book, "A2:A3"), (std::vector<std::string>{"Zed", "Dec"}));
}

TEST(FillEngine, ValuesModeKeepsTargetStylesAndFormatsModeKeepsTargetContent) {
    model::Workbook book;
    // Despite their names, the two styles differ only in number format. What counts is that their
    // indexes differ from each other and from the default 0.
    const std::uint32_t bold = format_style(book, "0.00");
    const std::uint32_t red = format_style(book, "0.0%");
    put(book, "A1", 1, red);
    put(book, "A2", 2, red);
    put_text(book, "A3", "keep", bold);
    std::vector<calc::CellKey> changed;
    ASSERT_TRUE(fill_engine(book, changed, 0, range("A1:A2"), range("A1:A4"), FillMode::Values));
    EXPECT_EQ(shown(book, "A3"), "3");
    EXPECT_EQ(cell_at(book, "A3")->style, bold);
    EXPECT_EQ(shown(book, "A4"), "4");
    // A4 had no cell before the fill, so it ends with the default style and not with the percent
    // style of the source.
    EXPECT_EQ(cell_at(book, "A4")->style, 0u);

    // Column C keeps this second fill apart from the first. C2 starts with a formula and C3 with
    // nothing, the two kinds of target checked below.
    put_text(book, "C1", "x", bold);
    put_formula(book, "C2", "=A1");
    ASSERT_TRUE(fill_engine(book, changed, 0, range("C1"), range("C1:C3"), FillMode::Formats));
    EXPECT_EQ(shown(book, "C2"), "=A1");
    EXPECT_EQ(cell_at(book, "C2")->style, bold);
    EXPECT_EQ(cell_at(book, "C3")->style, bold);
    // The fill has to create a cell in C3 just to hold the style, and the source's text "x" must
    // not come along with it.
    EXPECT_TRUE(cell_at(book, "C3")->value.is_empty());
}

TEST(FillEngine, ReportsEveryTargetInFillOrder) {
    model::Workbook book;
    put(book, "B5", 1);
    put(book, "C5", 2);
    std::vector<calc::CellKey> changed;
    ASSERT_TRUE(fill_engine(book, changed, 0, range("B5:C5"), range("B3:C5"), FillMode::Copy));
    // Keys are sheet, row and column, counted from 0. The order is column by column, and within a
    // column from the cell next to the source outwards: B4, B3, C4, C3. The source cells in row 5
    // are not reported.
    const std::vector<calc::CellKey> expected = {{0, 3, 1}, {0, 2, 1}, {0, 3, 2}, {0, 2, 2}};
    EXPECT_EQ(changed, expected);
}

TEST(FillEngine, RefusesTooLargeFillsWithoutWriting) {
    model::Workbook book;
    put(book, "A1", 1);
    // Kept so that the sheet after the refused fill can be compared with the one before it.
    const model::SheetPtr before = book.sheets[0];
    std::vector<calc::CellKey> changed;
    // Five columns of 1,048,575 cells each are more than 5,000,000.
    auto r = fill_engine(book, changed, 0, range("A1:E1"), range("A1:E1048576"), FillMode::Copy);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error(), "The fill is too large.");
    // The refusal has to come before the first target is recorded or written: 5 x 1,048,575 is
    // 5,242,875 cells.
    EXPECT_TRUE(changed.empty());
    EXPECT_TRUE(book.sheets[0].same(before));
    // A sheet that does not exist is no error.
    EXPECT_TRUE(fill_engine(book, changed, 3, range("A1"), range("A1:A2"), FillMode::Copy));
}

TEST(FillEngine, CarriesPicturesPlacedInCells) {
    model::Workbook book;
    auto picture = model::CellPicturePtr::make(model::CellPicture{});
    // A1 holds a picture and no value, so the fill must carry something that is not part of the
    // cell's content.
    ASSERT_TRUE(book.sheet_mut(0).set_cell_picture(0, 0, picture));
    put_text(book, "A3", "old");
    std::vector<calc::CellKey> changed;
    ASSERT_TRUE(fill_engine(book, changed, 0, range("A1"), range("A1:A3"), FillMode::Copy));
    const auto& pictures = book.sheet(0).cell_pictures.get();
    // Stops the test when the picture is absent, since the lookup on the next line needs the entry
    // to exist.
    ASSERT_TRUE(pictures.contains(at("A3")));
    // The target must hold the very same picture object as the source, not a second one with equal
    // content.
    EXPECT_TRUE(pictures.at(at("A3")).same(picture));
}

TEST(CellIsDate, OnlyPlainNumbersInADateFormatOfTheirOwn) {
    model::Workbook book;
    const std::uint32_t date = format_style(book, "d-mmm-yy");
    put(book, "A1", 45000, date);
    put(book, "A2", 45000);
    put_text(book, "A3", "45000", date);
    put_formula(book, "A4", "=A1");
    // The style is set after the formula because put_formula stores a whole new cell with style 0.
    // Row 3, column 0 is A4, which now differs from A1 only in that its content is a formula.
    ASSERT_TRUE(book.sheet_mut(0).set_cell_style(3, 0, date));
    put(book, "A5", 0.5, format_style(book, "h:mm"));
    EXPECT_TRUE(cell_is_date(book, 0, at("A1")));
    // The same 45000 as in A1, but without a date format.
    EXPECT_FALSE(cell_is_date(book, 0, at("A2")));
    EXPECT_FALSE(cell_is_date(book, 0, at("A3")));
    EXPECT_FALSE(cell_is_date(book, 0, at("A4")));
    // A format that shows only a time of day does not make a date.
    EXPECT_FALSE(cell_is_date(book, 0, at("A5")));
    // An empty cell, and below it a sheet index that the workbook does not have, both answer
    // false.
    EXPECT_FALSE(cell_is_date(book, 0, at("A9")));
    EXPECT_FALSE(cell_is_date(book, 7, at("A1")));
}

}  // namespace
}  // namespace calvix::engine
