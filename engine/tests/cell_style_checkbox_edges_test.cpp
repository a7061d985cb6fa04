// The edge cases of saving a cell's format as a named style and of checkbox
// cells, run against the one "home.newCellStyle", "insert.checkbox" and
// "cell.toggleCheckbox" there are: replaced names, row and column styles as
// sources, range limits, formulas, pictures and repeated inserts.
#include "engine/tests/format_fixture.h"
#include "model/sheet.h"

namespace calvix::engine::test {
namespace {

// Style names are matched without regard to letter case. Saving "mINE" over "Mine" removes the old
// entry and appends the new one, so the list stays at two and reads Other, mINE.
TEST_F(FormatTest, NewCellStyleReplacesAnyLetterCaseAndMovesToTheEnd) {
    ok("home.newCellStyle", Json{{"name", "Mine"}});
    ok("home.newCellStyle", Json{{"name", "Other"}});
    EXPECT_EQ(ok("home.newCellStyle", Json{{"name", "mINE"}}), (Json{{"name", "mINE"}}));
    ASSERT_EQ(wb().cell_styles->size(), 2u);
    EXPECT_EQ((*wb().cell_styles)[0].first, "Other");
    EXPECT_EQ((*wb().cell_styles)[1].first, "mINE");
    // An empty name is accepted as a name of its own and lands at the end like the others.
    EXPECT_EQ(ok("home.newCellStyle", Json{{"name", ""}}), (Json{{"name", ""}}));
    EXPECT_EQ(wb().cell_styles->back().first, "");
}

TEST_F(FormatTest, NewCellStyleTakesTheRowStyleThenTheColumnStyle) {
    // B3 lies only in the filled row, D7 only in the bold column and F9 in neither, so each saved
    // style can have just one source. None of the three has a stored cell.
    ok("home.fillColor", Json{{"range", "3:3"}, {"color", "#FFFF00"}});
    ok("home.bold", Json{{"range", "D:D"}});
    ok("home.newCellStyle", Json{{"name", "FromRow"}, {"fromCell", "B3"}});
    ok("home.newCellStyle", Json{{"name", "FromColumn"}, {"fromCell", "D7"}});
    ok("home.newCellStyle", Json{{"name", "Plain"}, {"fromCell", "F9"}});
    const auto& styles = *wb().cell_styles;
    ASSERT_EQ(styles.size(), 3u);
    EXPECT_EQ(styles[0].second.fill.fg, model::Color::rgb(0xFFFF00));
    EXPECT_TRUE(styles[1].second.font.bold);
    // The column's style must come through alone, without the fill given to row 3.
    EXPECT_EQ(styles[1].second.fill.pattern, model::PatternType::None);
    // Index 0 is the workbook's default style, which a cell with no row or column style falls back
    // to.
    EXPECT_TRUE(styles[2].second == wb().styles->get(0));
}

TEST_F(FormatTest, InsertCheckboxLimitsAndTwoLargeRanges) {
    // One area of 100000 cells passes, while the whole of column C, 1048576 cells, is refused.
    ok("insert.checkbox", Json{{"range", "A1:A100000"}});
    EXPECT_EQ(num_fmt("A100000"), "checkbox");
    EXPECT_EQ(fails("insert.checkbox", Json{{"range", "C:C"}}),
              "invalid parameters for `insert.checkbox`: range too large");
    // The refusal comes before any cell is formatted.
    EXPECT_EQ(num_fmt("C1"), "General");
    // Together the two areas hold 120000 cells, more than the 100000 above, and still pass.
    // Reading F60000 shows that the last cell of the second area was reached.
    ok("insert.checkbox", Json{{"range", "E1:E60000,F1:F60000"}});
    EXPECT_EQ(shown("F60000"), "FALSE");
}

TEST_F(FormatTest, InsertCheckboxKeepsValuesAndFormulasAndTakesTheRowStyle) {
    set("A1", true);
    set("A2", "text");
    set("A3", "=1+1");
    // A5 has no cell of its own, so its checkbox style has to be built on the row's. The green
    // fill must survive next to the checkbox format and the centring.
    ok("home.fillColor", Json{{"range", "5:5"}, {"color", "#00FF00"}});
    ok("insert.checkbox", Json{{"range", "A1:A5"}});
    EXPECT_EQ(shown("A1"), "TRUE");
    EXPECT_EQ(shown("A2"), "text");
    EXPECT_EQ(formula_of("A3"), "1+1");
    EXPECT_EQ(shown("A3"), "2");
    for (const char* a1 : {"A1", "A2", "A3", "A4", "A5"}) EXPECT_EQ(num_fmt(a1), "checkbox") << a1;
    EXPECT_EQ(style("A5").fill.fg, model::Color::rgb(0x00FF00));
    EXPECT_EQ(style("A5").align.h, model::HAlign::Center);
    EXPECT_EQ(style("B5").num_fmt.view(), "General") << "the row's own style stays";
    // A second insert interns the same style and keeps FALSE.
    const std::uint32_t id = sheet().style_at(3, 0);
    // Taken before the second insert, so that a style added needlessly would show as a longer
    // list. Row 3, column 0 counts from zero and is A4.
    const std::size_t styles = wb().styles->styles.size();
    ok("insert.checkbox", Json{{"range", "A1:A5"}});
    EXPECT_EQ(shown("A4"), "FALSE");
    EXPECT_EQ(sheet().style_at(3, 0), id);
    EXPECT_EQ(wb().styles->styles.size(), styles);
}

TEST_F(FormatTest, ToggleFlipsOnlyStoredCheckboxCells) {
    // Formatting a single cell stores it even though it is empty. The toggle reads that empty
    // value as unchecked and so writes TRUE.
    ok("home.numberFormat", Json{{"range", "A2"}, {"code", "checkbox"}});
    ASSERT_NE(cell("A2"), nullptr) << "a styled empty checkbox cell";
    ASSERT_TRUE(cell("A2")->value.is_empty());
    ok("cell.toggleCheckbox", Json{{"cell", "A2"}});
    EXPECT_EQ(shown("A2"), "TRUE");
    // A column formatted as checkboxes: no stored cell, nothing to flip.
    ok("home.numberFormat", Json{{"range", "C:C"}, {"code", "checkbox"}});
    // The command succeeds without effect and must not create the cell it was pointed at.
    ok("cell.toggleCheckbox", Json{{"cell", "C4"}});
    EXPECT_EQ(cell("C4"), nullptr);
    set("C5", 7);
    // A number is not a checkbox state, so 7 is neither flipped nor turned into TRUE or FALSE.
    ok("cell.toggleCheckbox", Json{{"cell", "C5"}});
    EXPECT_EQ(shown("C5"), "7");
}

}  // namespace
}  // namespace calvix::engine::test
