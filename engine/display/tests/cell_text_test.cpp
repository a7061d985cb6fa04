// Display, view and edit texts of cells.
#include "engine/display/cell_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/protection/sheet_protection.h"
#include "model/workbook.h"
#include "numfmt/rendered_text.h"

namespace calvix::engine {
namespace {

using model::Cell;
using model::Formula;
using model::FormulaPtr;

// Checks the texts a cell gives for display, for editing and for the sheet view, by writing cells
// into sheet 0 of a fresh workbook and comparing strings. Each test builds its own Book, so
// styles, spill records and protection set in one test do not reach another. Style indexes come
// from interning into that same workbook's table, and the put helpers store them with the value or
// formula. The last test leaves the sheet out and works on a bare style table.
struct Book {
    model::Workbook wb;
    model::Sheet& sheet() { return wb.sheet_mut(0); }
    std::uint32_t style_with(std::string_view code) {
        return wb.styles.write().with_num_fmt_text(0, code);
    }
    void put(std::uint32_t r, std::uint32_t c, Value v, std::uint32_t style = 0) {
        // ASSERT_TRUE may only stand in a function that returns void, and a failure leaves only
        // this helper: the test itself goes on, with the cell as it was before.
        ASSERT_TRUE(sheet().set_cell(r, c, Cell{std::move(v), {}, style}));
    }
    void put_formula(std::uint32_t r, std::uint32_t c, std::string_view text, Value v,
                     std::uint32_t style = 0) {
        ASSERT_TRUE(sheet().set_cell(
            r, c, Cell{std::move(v), FormulaPtr::make(Formula::from_text(text)), style}));
    }
    std::string display(std::uint32_t r, std::uint32_t c) {
        return cell_display_text(wb, wb.sheet(0), r, c);
    }
    std::string edit(std::uint32_t r, std::uint32_t c) {
        return cell_edit_text(wb, wb.sheet(0), r, c);
    }
    std::string view(std::uint32_t r, std::uint32_t c) {
        return cell_view_text(wb, wb.sheet(0), r, c);
    }
};

TEST(CellDisplayText, EffectiveStyleFallsBackFromCellToRowToColumn) {
    Book b;
    const std::uint32_t pct = b.style_with("0%");
    const std::uint32_t two = b.style_with("0.00");
    // Row 3 and column 1 cross at (3, 1), where both styles could apply, while (4, 1) has only the
    // column's. The values go into spill_values because a stored cell would bring its own style
    // and the fallback would not be reached.
    b.sheet().rows.write()[3].style = pct;
    b.sheet().cols.write()[1].style = two;
    b.sheet().spill_values.write()[CellRef{3, 1}] = Value::number(0.5);
    b.sheet().spill_values.write()[CellRef{4, 1}] = Value::number(0.5);
    EXPECT_EQ(b.display(3, 1), "50%");   // row record wins over the column
    EXPECT_EQ(b.display(4, 1), "0.50");  // no row style: the column's
    // The spill value 0.5 stays recorded at (4, 1), so the expected 0.25 shows that a stored
    // cell's value is taken before it.
    b.put(4, 1, Value::number(0.25), 0);
    EXPECT_EQ(b.display(4, 1), "0.25");  // the stored cell's own style 0
    b.put(5, 5, Value::number(2), 999);  // index past the table: style 0
    EXPECT_EQ(b.display(5, 5), "2");
    EXPECT_EQ(b.display(100, 100), "");
}

TEST(FormatValueText, FillItemBecomesOneSpace) {
    Book b;
    EXPECT_EQ(format_value_text(b.wb, Value::number(5), "0*x\"kg\""), "5 kg");
    // The fill character is two bytes long in UTF-8, so it has to be skipped as a whole; skipping
    // one byte would leave a stray one in the text.
    EXPECT_EQ(format_value_text(b.wb, Value::number(5), "*é0"), " 5");
    EXPECT_EQ(format_value_text(b.wb, Value::text_from_str("ab"), "@*-"), "ab ");
    // A negative number takes the second section, which has no minus sign of its own, so -1 reads
    // "1".
    EXPECT_EQ(format_value_text(b.wb, Value::number(-1), "[Red]0;0"), "1");
}

TEST(FormatValueText, FollowsTheDateSystem) {
    Book b;
    // In the 1900 system serial 1 is January 1, so serial 0 shows as day 00; in the 1904 system
    // serial 0 is itself January 1.
    EXPECT_EQ(format_value_text(b.wb, Value::number(0), "yyyy-mm-dd"), "1900-01-00");
    b.wb.date_system = model::DateSystem::D1904;
    EXPECT_EQ(format_value_text(b.wb, Value::number(0), "yyyy-mm-dd"), "1904-01-01");
}

TEST(CellViewText, HiddenFormulaShowsItsValueOnlyWhileProtected) {
    Book b;
    model::Style hidden;
    hidden.protection.hidden = true;
    const std::uint32_t s = b.wb.styles.write().intern(hidden);
    b.put_formula(0, 0, "=1+2", Value::number(3), s);
    b.sheet().show_formulas = true;
    EXPECT_EQ(b.view(0, 0), "=1+2");
    // The style's hidden flag has no effect until the sheet carries a protection record; a default
    // one is enough.
    b.sheet().protection.set(model::SheetProtection{});
    EXPECT_EQ(b.view(0, 0), "3");
    b.sheet().show_formulas = false;
    EXPECT_EQ(b.view(0, 0), "3");
}

TEST(FormulaHidden, SpilledCellIsJudgedByItsAnchor) {
    Book b;
    model::Style hidden;
    hidden.protection.hidden = true;
    const std::uint32_t s = b.wb.styles.write().intern(hidden);
    b.sheet().protection.set(model::SheetProtection{});
    b.put_formula(0, 0, "=SEQUENCE(3)", Value::number(1), 0);
    // The record covers rows 0 to 2 of column 0 and names (0, 0) as anchor, which is how (1, 0) is
    // traced back to the formula's cell.
    b.sheet().spill_ranges.write()[RangeRef{{0, 0}, {2, 0}}] = CellRef{0, 0};
    b.put(1, 0, Value(), s);  // the spilled cell's own style hides, the anchor's does not
    EXPECT_FALSE(formula_hidden(b.wb, b.wb.sheet(0), 1, 0));
    (void)b.sheet().set_cell(
        0, 0, Cell{Value::number(1), FormulaPtr::make(Formula::from_text("=SEQUENCE(3)")), s});
    // Only the anchor's style has changed since the first check, so the turn from false to true at
    // (1, 0) comes from the anchor.
    EXPECT_TRUE(formula_hidden(b.wb, b.wb.sheet(0), 1, 0));
    EXPECT_TRUE(formula_hidden(b.wb, b.wb.sheet(0), 0, 0));
    EXPECT_FALSE(formula_hidden(b.wb, b.wb.sheet(0), 5, 0));
}

TEST(CellEditText, TextsThatWouldReadAsSomethingElseGetAnApostrophe) {
    struct Case {
        const char* text;
        const char* general;  // edit text in a General cell
    };
    // A mark is expected where typing the text back would give a formula, number, boolean, error
    // or date, and where it already starts with an apostrophe, so that one survives. "-abc" is
    // marked as a formula start, while a lone "-" and "- 1x" stay bare.
    const Case cases[] = {
        {"=A1", "'=A1"},    {"123", "'123"}, {"TRUE", "'TRUE"}, {"-abc", "'-abc"},
        {"+(1", "'+(1"},    {"'x", "''x"},   {"#N/A", "'#N/A"}, {"1/2/2024", "'1/2/2024"},
        {"hello", "hello"}, {"-", "-"},      {"- 1x", "- 1x"},  {"", ""},
        {"50%", "'50%"},    {"a b", "a b"},
    };
    Book b;
    // Under the text format "@" typed input stays text, so column 1 expects each string unchanged,
    // "=A1" and "123" included.
    const std::uint32_t at = b.style_with("@");
    std::uint32_t r = 0;
    for (const Case& c : cases) {
        b.put(r, 0, Value::text_from_str(c.text));
        b.put(r, 1, Value::text_from_str(c.text), at);
        EXPECT_EQ(b.edit(r, 0), c.general) << c.text;
        EXPECT_EQ(b.edit(r, 1), c.text) << c.text;
        ++r;
    }
}

TEST(CellEditText, NumbersUnderDateFormats) {
    struct Case {
        double value;
        const char* code;
        const char* edit;
    };
    // Serial 45000 is March 15, 2023, and .25 is a quarter of a day, 06:00. The format "yyyy"
    // shows only "2023", which would read back as the number 2023, so a full date, a time or both
    // is expected instead.
    const Case cases[] = {
        {45000, "m/d/yyyy", "3/15/2023"},           // reads back: the formatted text
        {45000.25, "yyyy", "2023-03-15 06:00:00"},  // year only: date and time
        {45000, "yyyy", "2023-03-15"},              // whole number: the date alone
        {0.75, "yyyy", "18:00:00"},                 // below 1: the time alone
        {45000.5, "0.00", "45000.5"},               // no date section: input text
        {1234.5, "General", "1234.5"},
    };
    Book b;
    std::uint32_t r = 0;
    for (const Case& c : cases) {
        b.put(r, 0, Value::number(c.value), b.style_with(c.code));
        EXPECT_EQ(b.edit(r, 0), c.edit) << c.value << " " << c.code;
        ++r;
    }
}

TEST(CellEditText, FormulasPicturesAndOtherKinds) {
    Book b;
    // The value alone, the text "123", would be edited as '123; the formula has to win over it.
    b.put_formula(0, 0, "=\"123\"", Value::text_from_str("123"));
    EXPECT_EQ(b.edit(0, 0), "=\"123\"");
    b.put(1, 0, Value::boolean(true));
    EXPECT_EQ(b.edit(1, 0), "TRUE");
    b.put(2, 0, Value::number(1));
    // The number 1 stays stored below the picture entry, yet the edit text is empty: a
    // default-made handle is enough to count as a picture.
    b.sheet().cell_pictures.write()[CellRef{2, 0}] = model::CellPicturePtr();
    EXPECT_EQ(b.edit(2, 0), "");
    EXPECT_EQ(b.edit(9, 9), "");
}

TEST(StyleTableNumFmt, DerivedStylesAreInterned) {
    model::StyleTable table = model::StyleTable::default_table();
    model::Style bold;
    bold.font.bold = true;
    const std::uint32_t b = table.intern(bold);
    const std::uint32_t pct = table.with_num_fmt_text(b, "0%");
    // The same base and format must give the same index, so formatting many cells alike does not
    // grow the table.
    EXPECT_EQ(table.with_num_fmt_text(b, "0%"), pct);
    EXPECT_TRUE(table.get(pct).font.bold);
    EXPECT_EQ(table.get(pct).num_fmt.view(), "0%");
    // Setting General on the percent style leaves a style equal to the plain bold one, so
    // interning finds index b again.
    EXPECT_EQ(table.with_num_fmt(pct, model::general_format_code()), b);
    // An index past the end starts from style 0.
    EXPECT_FALSE(table.get(table.with_num_fmt_text(77, "0%")).font.bold);
}

}  // namespace
}  // namespace calvix::engine
