// ui/grid_cell/tests/grid_cell_text_test.cpp — what a cell shows: formula
// view, hidden zeros, General fitting, check boxes, formats and colours.
#include "ui/grid_cell/grid_cell_text.h"

#include <gtest/gtest.h>

#include "ui/grid_cell/tests/cell_fixture.h"

namespace calvix::ui::grid {
namespace {

using testing::CellFixture;

// Checks what text, numeric flag, colour and fill grid_cell_text gives for a value, a format code
// and a column width. Most cases go through text_of, which asks about cell 0, 0 of the fixture's
// sheet with a style made from the code; the formula cases call grid_cell_text directly because
// they need a second cell. Flags set on the sheet stay in force for later calls in the same test,
// so the order of statements matters.
CellText text_of(CellFixture& f, const Value& v, std::string_view code, float width = 200,
                 float digit = 7) {
    return grid_cell_text(f.wb, f.csheet(), 0, 0, v, CellFixture::with_format(code), width, digit);
}

TEST(GridCellText, FormulaViewShowsTheFormulaUnlessHidden) {
    CellFixture f;
    model::Style hidden;
    hidden.protection.hidden = true;
    // The hidden flag reaches grid_cell_text only through the style id stored with the second
    // formula. The style passed in below is the plain one, so the answer has to come from the cell
    // itself.
    const std::uint32_t hidden_id = f.style(hidden);
    f.put_formula(0, 0, "=1+2", Value::number(3));
    f.put_formula(1, 0, "=4+5", Value::number(9), hidden_id);
    f.sheet().show_formulas = true;
    const model::Style general;
    CellText a = grid_cell_text(f.wb, f.csheet(), 0, 0, Value::number(3), general, 200, 7);
    EXPECT_EQ(a.text, "=1+2");
    EXPECT_FALSE(a.numeric);
    EXPECT_FALSE(a.has_color);

    // Hidden counts only while the sheet is protected.
    CellText b = grid_cell_text(f.wb, f.csheet(), 1, 0, Value::number(9), general, 200, 7);
    EXPECT_EQ(b.text, "=4+5");
    // Writing a default protection record is what makes the sheet protected. Cell and arguments
    // stay the same, so the change from the formula to its value comes from protection alone.
    f.sheet().protection.write() = model::SheetProtection{};
    b = grid_cell_text(f.wb, f.csheet(), 1, 0, Value::number(9), general, 200, 7);
    EXPECT_EQ(b.text, "9");
    EXPECT_TRUE(b.numeric);
}

TEST(GridCellText, HiddenZerosShowNothing) {
    CellFixture f;
    f.sheet().show_zeros = false;
    EXPECT_EQ(text_of(f, Value::number(0), "General").text, "");
    // Negative zero compares equal to zero, so it is hidden as well, even with a format that would
    // print decimals.
    EXPECT_EQ(text_of(f, Value::number(-0.0), "0.00").text, "");
    // Only numbers are hidden: a text made of the digit 0 stays.
    EXPECT_EQ(text_of(f, Value::text_from_str("0"), "General").text, "0");
    EXPECT_EQ(text_of(f, Value::number(0.5), "0.0").text, "0.5");
    f.sheet().show_zeros = true;
    EXPECT_EQ(text_of(f, Value::number(0), "0.00").text, "0.00");
}

TEST(GridCellText, GeneralNumbersFitTheColumn) {
    CellFixture f;
    // The character budget is floor((width − 4) / digit), held between 1 and 11. At width 40 and
    // digit 7 that is 5: 12345 fills it exactly, while −123456 needs seven characters and becomes
    // five hash marks.
    const struct {
        double x;
        float width, digit;
        const char* text;
    } cases[] = {
        {12345, 40, 7, "12345"},    // budget floor(36 / 7) = 5
        {-123456, 40, 7, "#####"},  // nothing fits in 5 characters
        {3.14159, 40, 7, "3.142"},  // rounded into the budget
        {7, 1, 7, "7"},             // the narrowest cell still gets one character
        {12, 1, 7, "#"},
        {1.0 / 3.0, 5000, 7, "0.333333333"},  // never more than 11 characters
        {42, 40, 0, "42"},                    // a digit width below 1 counts as 1
    };
    for (const auto& c : cases) {
        const CellText t = text_of(f, Value::number(c.x), "General", c.width, c.digit);
        EXPECT_EQ(t.text, c.text) << c.x << " in " << c.width;
        EXPECT_TRUE(t.numeric);
        // The hash marks are ordinary text, not a repeated fill character.
        EXPECT_FALSE(t.has_fill());
    }
}

TEST(GridCellText, CheckboxHidesBooleansAndBlanksOnly) {
    CellFixture f;
    EXPECT_EQ(text_of(f, Value::boolean(true), "checkbox").text, "");
    EXPECT_EQ(text_of(f, Value::empty(), "checkbox").text, "");
    EXPECT_NE(text_of(f, Value::number(2), "checkbox").text, "");
    EXPECT_EQ(text_of(f, Value::boolean(true), "General").text, "TRUE");
}

TEST(GridCellText, FormattedValuesCarryColourFillAndNumericFlag) {
    CellFixture f;
    // A negative number takes the second section, where the minus is a literal, so the result has
    // one sign and not two.
    const CellText red = text_of(f, Value::number(-5), "0;[Red]-0");
    EXPECT_EQ(red.text, "-5");
    ASSERT_TRUE(red.has_color);
    EXPECT_EQ(red.color, opaque_hex(0xFF0000));
    EXPECT_TRUE(red.numeric);

    // Indexed colours start at palette entry 8, so Color10 is entry 17.
    const CellText indexed = text_of(f, Value::number(1), "[Color10]0");
    ASSERT_TRUE(indexed.has_color);
    EXPECT_EQ(indexed.color, opaque_hex(0x008000));

    const CellText fill = text_of(f, Value::number(5), "0*x");
    EXPECT_EQ(fill.text, "5");
    // The fill character stays out of the text; position 1 marks the place just after the 5.
    EXPECT_EQ(fill.fill_char, U'x');
    EXPECT_EQ(fill.fill_pos, 1u);

    const CellText text = text_of(f, Value::text_from_str("abc"), "@");
    EXPECT_EQ(text.text, "abc");
    EXPECT_FALSE(text.numeric);
    EXPECT_FALSE(text.has_color);
    EXPECT_FALSE(text.has_fill());
}

TEST(GridCellText, SectionColourTable) {
    using numfmt::FormatColor;
    EXPECT_EQ(section_color(FormatColor::none()), std::nullopt);
    EXPECT_EQ(section_color(FormatColor::named(FormatColor::kCyan)), opaque_hex(0x00FFFF));
    EXPECT_EQ(section_color(FormatColor::named(FormatColor::kYellow)), opaque_hex(0xFFFF00));
    EXPECT_EQ(section_color(FormatColor::indexed(1)), opaque_hex(0x000000));   // entry 8
    EXPECT_EQ(section_color(FormatColor::indexed(3)), opaque_hex(0xFF0000));   // entry 10
    EXPECT_EQ(section_color(FormatColor::indexed(56)), opaque_hex(0x333333));  // entry 63
    // Indices outside 1 to 56 give black, whereas a section without a colour gives no value at
    // all.
    EXPECT_EQ(section_color(FormatColor::indexed(57)), opaque_hex(0x000000));
    EXPECT_EQ(section_color(FormatColor::indexed(0)), opaque_hex(0x000000));
}

}  // namespace
}  // namespace calvix::ui::grid
