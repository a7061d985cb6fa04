// The tab-separated text of a range: the cut of large ranges, hidden rows,
// empty cells, quoting, number formats and the formula view.
#include "engine/display/range_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/cells/formula.h"
#include "model/workbook.h"

namespace calvix::engine {
namespace {

// Checks the tab-separated clipboard text of a range: how far a large range is cut, which rows and
// columns give output, when a field is quoted, and what the formula view writes. The first test
// works on coordinates alone; the others fill sheet 0 of a fresh workbook and compare the whole
// output of range_to_tsv, so separators and line ends are checked along with the cell texts. One
// test also rebuilds the expected line from ClipboardCellText::text, to hold the two ways of
// writing a field together.
TEST(RangeTextTest, LargeRangesAreCutToTheirFirstRowsAndColumns) {
    struct Case {
        RangeRef range;
        RangeRef written;
    };
    // Both corners are inclusive. The limit counts cells, not rows: 400,000 rows of 5 columns make
    // 2,000,000 cells and pass whole. A cut counts from the start corner, so from (5, 7) the last
    // row is 5 + 2000 - 1 = 2004 and the last column 7 + 1000 - 1 = 1006.
    const Case cases[] = {
        // exactly 2,000,000 cells: whole
        {{{0, 0}, {1999, 999}}, {{0, 0}, {1999, 999}}},
        {{{0, 0}, {399'999, 4}}, {{0, 0}, {399'999, 4}}},
        // 2,000,001 cells and more: the first 2000 rows and 1000 columns
        {{{0, 0}, {kLastRow, kLastCol}}, {{0, 0}, {1999, 999}}},
        {{{5, 7}, {kLastRow, kLastCol}}, {{5, 7}, {2004, 1006}}},
        // of the range's own columns and rows, never past them
        {{{0, 0}, {2'000'000, 0}}, {{0, 0}, {1999, 0}}},
        {{{0, 1}, {999'999, 3}}, {{0, 1}, {1999, 3}}},
        {{{0, 0}, {kLastRow, 1}}, {{0, 0}, {1999, 1}}},
        {{{10, 0}, {1009, kLastCol}}, {{10, 0}, {1009, 999}}},
        {{{kLastRow - 999, 0}, {kLastRow, kLastCol}}, {{kLastRow - 999, 0}, {kLastRow, 999}}},
        {{{0, kLastCol - 5}, {kLastRow, kLastCol}}, {{0, kLastCol - 5}, {1999, kLastCol}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(clipboard_text_range(c.range), c.written) << c.range.to_a1();
}

TEST(RangeTextTest, RowsFieldsAndQuoting) {
    model::Workbook book;
    model::Sheet& s = book.sheet_mut(0);
    (void)s.set_value(0, 0, Value::number(1.5));
    (void)s.set_value(0, 2, Value::text_from_str("tab\there"));
    (void)s.set_value(1, 0, Value::text_from_str("hidden"));
    model::LineInfo hidden;
    hidden.hidden = true;
    // The hidden row is left out altogether, without an empty line in its place, so the five rows
    // of the range give four lines.
    s.rows.write()[1] = hidden;
    s.cols.write()[1] = hidden;  // hidden columns still give their field
    (void)s.set_value(2, 1, Value::text_from_str("q\"uote"));
    (void)s.set_value(3, 2, Value::text_from_str("cr\ronly"));
    const std::uint32_t pct = book.styles.write().with_num_fmt_text(0, "0%");
    (void)s.set_cell(4, 0, model::Cell{Value::number(0.25), {}, pct});
    // Each line has two tabs for its three columns, even where cells are empty. A tab or a double
    // quote brings quotes, but a lone carriage return does not and goes out as it is.
    EXPECT_EQ(range_to_tsv(book, 0, RangeRef{{0, 0}, {4, 2}}),
              "1.5\t\t\"tab\there\"\n"
              "\t\"q\"\"uote\"\t\n"
              "\t\tcr\ronly\n"
              "25%\t\t\n");
    EXPECT_EQ(range_to_tsv(book, 7, RangeRef{{0, 0}, {0, 0}}), "");
}

TEST(RangeTextTest, EachFieldIsTheCellsOwnText) {
    // Numbers in General (short, long, tiny, huge, negative, rounded) go in
    // by a shorter way than other cells; every field must still be the text
    // the cell shows.
    model::Workbook book;
    model::Sheet& s = book.sheet_mut(0);
    const std::uint32_t two_places = book.styles.write().with_num_fmt_text(0, "0.00");
    const std::uint32_t date = book.styles.write().with_num_fmt_text(0, "yyyy-mm-dd");
    // After the numbers in General come cells that need the longer way: other number formats, a
    // boolean, an error, a text with a quote, a styled empty cell and a value below a formula.
    const std::vector<model::Cell> cells = {
        {Value::number(12345.5), {}, 0},
        {Value::number(-3), {}, 0},
        {Value::number(0.0001234), {}, 0},
        {Value::number(1.0 / 3), {}, 0},
        {Value::number(1234567890.5), {}, 0},
        {Value::number(123456789012), {}, 0},
        {Value::number(-1e-300), {}, 0},
        {Value::number(5e-324), {}, 0},
        {Value::number(1e308), {}, 0},
        {Value::number(0), {}, 0},
        {Value::number(2.5), {}, two_places},
        {Value::number(45000), {}, date},
        {Value::boolean(true), {}, 0},
        {Value::error(ErrorKind::Div0), {}, 0},
        {Value::text_from_str("a\"b"), {}, 0},
        {Value(), {}, two_places},
        {Value::number(7), model::FormulaPtr::make(model::Formula::from_text("3+4")), 0},
    };
    // The cells start at column 1, so column 0 is empty and the line must begin with a tab.
    for (std::uint32_t c = 0; c < cells.size(); ++c) (void)s.set_cell(0, c + 1, cells[c]);
    // With 17 cells the spill value lands in column 19 and the range ends at column 20, so a value
    // without a stored cell is read between two empty fields.
    s.spill_values.write()[CellRef{0, static_cast<std::uint32_t>(cells.size()) + 2}] =
        Value::number(0.75);
    const RangeRef row{{0, 0}, {0, static_cast<std::uint32_t>(cells.size()) + 3}};
    ClipboardCellText texts(book, s);
    std::string expected;
    for (std::uint32_t c = row.start.col; c <= row.end.col; ++c) {
        if (c) expected += '\t';
        const std::string text = texts.text(0, c, s.cells().get(0, c));
        // None of these cells holds a tab or a line feed, so the double quote alone decides on
        // quoting here: a"b becomes "a""b".
        expected += text.find('"') == std::string::npos ? text : '"' + double_quotes(text) + '"';
    }
    const std::string tsv = range_to_tsv(book, 0, row);
    EXPECT_EQ(tsv, expected + "\n");
    // The comparison above would also hold if both ways were wrong alike, so some texts are pinned
    // by hand: 1/3 keeps nine decimals, 1234567890.5 rounds to 1234567891 and the twelve-digit
    // number turns to an exponent.
    EXPECT_NE(tsv.find("\t12345.5\t-3\t0.0001234\t0.333333333\t1234567891\t1.23457E+11\t"),
              std::string::npos)
        << tsv;
}

TEST(RangeTextTest, FormulaViewShowsFormulasUnlessHidden) {
    model::Workbook book;
    model::Sheet& s = book.sheet_mut(0);
    model::Cell f;
    f.formula = model::FormulaPtr::make(model::Formula::from_text("1+1"));
    f.value = Value::number(2);
    (void)s.set_cell(0, 0, f);
    s.show_formulas = true;
    // The formula was given without "=", and the output has exactly one in front.
    EXPECT_EQ(range_to_tsv(book, 0, RangeRef{{0, 0}, {0, 0}}), "=1+1\n");
    model::Style hide;
    hide.protection.hidden = true;
    f.style = book.styles.write().intern(hide);
    (void)book.sheet_mut(0).set_cell(0, 0, f);
    // The hidden style needs the sheet's protection to take effect; with both in place the field
    // falls back to the value 2, although show_formulas is still on.
    book.sheet_mut(0).protection.write() = model::SheetProtection{};
    EXPECT_EQ(range_to_tsv(book, 0, RangeRef{{0, 0}, {0, 0}}), "2\n");
}

}  // namespace
}  // namespace calvix::engine
