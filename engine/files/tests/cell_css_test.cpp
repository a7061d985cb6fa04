// Cell text direction, style declarations and escaping of the HTML writers.
#include "engine/files/cell_css.h"

#include <gtest/gtest.h>

#include <string>

#include "model/cells/cell.h"

namespace calvix::engine {
namespace {

// The tests build a one-sheet workbook through this fixture and compare the writers' text exactly.
// A style must first be interned with style(), which returns the id that put() stores in a cell or
// that a row or column entry carries; id 0 is what a cell gets when no style is given. css() reads
// the sheet anew on each call, so flags set after the cells were stored still count.
struct Book {
    model::Workbook wb;
    model::Sheet& sheet() { return wb.sheet_mut(0); }
    void put(std::uint32_t r, std::uint32_t c, Value v, std::uint32_t style = 0) {
        ASSERT_TRUE(sheet().set_cell(r, c, model::Cell{std::move(v), {}, style}));
    }
    std::uint32_t style(const model::Style& s) { return wb.styles.write().intern(s); }
    std::string css(std::uint32_t r, std::uint32_t c, TextDirection d = TextDirection::None) {
        return cell_css_style(wb, wb.sheet(0), r, c, d);
    }
};

// The whole string is compared, so a change in the order of declarations fails here, as does a
// change of case: 0xabcdef must come out as #ABCDEF.
TEST(CellCss, DeclarationsInFixedOrder) {
    Book b;
    model::Style s;
    s.font.bold = true;
    s.font.italic = true;
    s.font.color = model::Color::rgb(0x1F4E79);
    s.fill.pattern = model::PatternType::Solid;
    s.fill.fg = model::Color::rgb(0xabcdef);
    s.align.h = model::HAlign::Center;
    b.put(0, 0, Value::text_from_str("x"), b.style(s));
    EXPECT_EQ(b.css(0, 0),
              "font-weight:bold;font-style:italic;color:#1F4E79;background:#ABCDEF;"
              "text-align:center;");
}

TEST(CellCss, FillWithoutPatternAndAutomaticColourWriteNothing) {
    Book b;
    model::Style s;
    s.fill.fg = model::Color::rgb(0xff0000);  // pattern None: no background
    b.put(0, 0, Value::text_from_str("x"), b.style(s));
    EXPECT_EQ(b.css(0, 0), "text-align:left;");
}

TEST(CellCss, ThemeColourTakesTheTint) {
    Book b;
    model::Style s;
    // The tint is held in thousandths: 400 here is the 0.4 given to apply_tint below. The expected
    // colour is computed from the workbook's own theme, so no theme value is fixed in the test.
    s.font.color = model::Color::theme(4, 400);
    b.put(0, 0, Value::number(1), b.style(s));
    const model::Rgb base = model::rgb_from_u32(b.wb.theme->colors[4]);
    const model::Rgb tinted = model::apply_tint(base, 0.4);
    // Eight bytes hold '#', six hex digits and the closing null.
    char want[8];
    std::snprintf(want, sizeof want, "#%02X%02X%02X", tinted.r, tinted.g, tinted.b);
    EXPECT_EQ(b.css(0, 0), std::string("color:") + want + ";text-align:right;");
    s.font.color = model::Color::theme(15);  // past the twelve slots: black
    b.put(0, 1, Value::number(1), b.style(s));
    EXPECT_EQ(b.css(0, 1), "color:#000000;text-align:right;");
}

TEST(CellCss, GeneralAlignmentFollowsValueAndDirection) {
    Book b;
    b.put(0, 0, Value::number(5));
    b.put(0, 1, Value::text_from_str("t"));
    EXPECT_EQ(b.css(0, 0), "text-align:right;");
    EXPECT_EQ(b.css(0, 1), "text-align:left;");
    // Auto leaves text-align out altogether, even for text that would otherwise go left.
    EXPECT_EQ(b.css(0, 1, TextDirection::Auto), "");
    EXPECT_EQ(b.css(9, 9), "text-align:left;");  // nothing stored: a non-number
    b.sheet().right_to_left = true;
    // The same number that went right above goes left in a right-to-left sheet, although its own
    // text direction is Ltr.
    EXPECT_EQ(b.css(0, 0, TextDirection::Ltr), "text-align:left;");
}

TEST(CellCss, RowThenColumnStyleWithoutStoredCell) {
    Book b;
    model::Style bold;
    bold.font.bold = true;
    model::Style italic;
    italic.font.italic = true;
    // Cell (2, 3) lies in both the bold row and the italic column. The row's style is taken whole
    // and not merged, so no italic appears; (4, 3) has no row style and falls back to the column.
    b.sheet().rows.write()[2].style = b.style(bold);
    b.sheet().cols.write()[3].style = b.style(italic);
    EXPECT_EQ(b.css(2, 3), "font-weight:bold;text-align:left;");
    EXPECT_EQ(b.css(4, 3), "font-style:italic;text-align:left;");
}

TEST(CellTextDirection, Cases) {
    Book b;
    b.put(0, 0, Value::number(5));
    const model::Sheet& ltr = b.wb.sheet(0);
    EXPECT_EQ(cell_text_direction(ltr, 0, 0, "5"), TextDirection::None);
    EXPECT_EQ(cell_text_direction(ltr, 1, 0, "abc"), TextDirection::None);
    // One right-to-left letter after Latin text is enough for Auto.
    EXPECT_EQ(cell_text_direction(ltr, 1, 0, "x \u0645"), TextDirection::Auto);  // Arabic meem
    EXPECT_EQ(cell_text_direction(ltr, 1, 0, "\u05D0"), TextDirection::Auto);    // Hebrew alef
    EXPECT_EQ(cell_text_direction(ltr, 1, 0, "\uFB1D"), TextDirection::Auto);
    EXPECT_EQ(cell_text_direction(ltr, 1, 0, "\u0900"), TextDirection::None);  // past the range
    b.sheet().right_to_left = true;
    const model::Sheet& rtl = b.wb.sheet(0);
    // In a right-to-left sheet a stored number is held to Ltr, while other text gets Auto even
    // when it is all Latin.
    EXPECT_EQ(cell_text_direction(rtl, 0, 0, "5"), TextDirection::Ltr);
    EXPECT_EQ(cell_text_direction(rtl, 1, 0, "abc"), TextDirection::Auto);
}

TEST(EscapeHtml, EntitiesAndApostrophe) {
    EXPECT_EQ(escape_html("a<b & c"), "a&lt;b &amp; c");
    EXPECT_EQ(escape_html("\"q\" 'a' >"), "&quot;q&quot; 'a' &gt;");
    // An ampersand is escaped even where it already begins an entity, so a cell holding the
    // characters &lt; shows them as typed.
    EXPECT_EQ(escape_html("&lt;"), "&amp;lt;");
}

}  // namespace
}  // namespace calvix::engine
