// The format painter: pick-up, the pattern repeated over the target, whole
// rows and columns, the cell cap, styles translated between workbooks,
// sticky and plain painters, and locked cells of protected sheets.
#include "engine/tests/edit_fixture.h"

namespace calvix::engine::test {
namespace {

// Runs `edit.formatPainter` as a two-call protocol and reads the outcome back as style ids. A call
// without a usable `apply` picks up the styles under the selection; a later call with `apply`
// paints them over a target range. The picked-up painter is held by the engine and not by a
// document, so it outlives edits and even a change of workbook, until a plain painter is used.
// `s1` and `s2` are 0 until two_styles() has run, and they are ids in the style table of the
// workbook that was open then.
class PainterTest : public EditTest {
  protected:
    // Styles 1 and 2 with distinct number formats, set on A1 and B1.
    void two_styles() {
        model::Workbook& w = doc().workbook_mut();
        // Both styles derive from style 0, so they differ from it and from each other in the
        // number format alone.
        s1 = w.styles.write().with_num_fmt_text(0, "0.0");
        s2 = w.styles.write().with_num_fmt_text(0, "0.00");
        (void)w.sheet_mut(0).set_cell_style(0, 0, s1);
        (void)w.sheet_mut(0).set_cell_style(0, 1, s2);
    }
    std::uint32_t style(const std::string& a1) {
        const CellRef at = *parse_cell_ref(a1);
        return sheet().style_at(at.row, at.col);
    }
    std::uint32_t s1 = 0, s2 = 0;
};

TEST_F(PainterTest, ApplyRepeatsThePatternAndSelectsTheTarget) {
    two_styles();
    ok("selection.set", Json{{"range", "A1:B1"}});
    // The cell edit after this pick-up must not drop the painter.
    ok("edit.formatPainter");
    set("C1", 5);
    // Two source columns over five target columns: the offset is taken modulo 2, so E3 (offset 4)
    // starts a third, cut-off repeat with s1.
    ok("edit.formatPainter", Json{{"apply", "A3:E3"}});
    EXPECT_EQ((std::vector{style("A3"), style("B3"), style("C3"), style("D3"), style("E3")}),
              (std::vector{s1, s2, s1, s2, s1}));
    EXPECT_EQ(doc().selection.ranges[0].to_a1(), "A3:E3");
    EXPECT_EQ(fails("edit.formatPainter", Json{{"apply", "A5"}}), "Pick up a format first.")
        << "a plain painter is used up";
}

TEST_F(PainterTest, SingleCellTargetGrowsToTheSourceSizeWithinTheSheet) {
    two_styles();
    ok("selection.set", Json{{"range", "A1:B2"}});
    // Sticky, because two applies follow and a plain painter would be gone after the first.
    ok("edit.formatPainter", Json{{"sticky", true}});
    ok("edit.formatPainter", Json{{"apply", "C3"}});
    EXPECT_EQ(doc().selection.ranges[0].to_a1(), "C3:D4");
    EXPECT_EQ(style("D3"), s2);
    // XFD is the last column, so the 2x2 source loses its second column there while both rows
    // still fit.
    ok("edit.formatPainter", Json{{"apply", "XFD1"}});
    EXPECT_EQ(doc().selection.ranges[0].to_a1(), "XFD1:XFD2");
    EXPECT_EQ(style("XFD1"), s1);
}

TEST_F(PainterTest, AnApplyThatDoesNotParseIsAPickUp) {
    two_styles();
    ok("selection.set", Json{{"range", "B1"}});
    // Nothing was picked up before this call, so the next apply can succeed only if this one took
    // the style of B1.
    ok("edit.formatPainter", Json{{"apply", "Sheet1!C3"}});
    ok("edit.formatPainter", Json{{"apply", "C3"}});
    EXPECT_EQ(style("C3"), s2);
}

TEST_F(PainterTest, WholeRowsTakeTheBandStyleAndPaintStoredCells) {
    two_styles();
    set("C5", 1);
    set("D5", 2);
    ok("selection.set", Json{{"range", "A1:B1"}});
    ok("edit.formatPainter");
    ok("edit.formatPainter", Json{{"apply", "5:6"}});
    // The row record can hold one style and takes the first of the pattern; C5 and D5, at offsets
    // 2 and 3, follow the pattern itself.
    EXPECT_EQ(sheet().rows->at(4).style, s1);
    EXPECT_EQ(style("C5"), s1);
    EXPECT_EQ(style("D5"), s2);
    EXPECT_EQ(style("Z6"), s1) << "the row's own style";
    // Writing both rows cell by cell would have stored 2 x 16,384 cells.
    EXPECT_TRUE(sheet().cells().len() < 10) << "only stored cells are written";
}

TEST_F(PainterTest, WholeColumnsWriteCellsOfStyledRows) {
    const std::uint32_t col_style = doc().workbook_mut().styles.write().with_num_fmt_text(0, "0%");
    doc().workbook_mut().sheet_mut(0).cols.write()[0].style = col_style;
    ok("selection.set", Json{{"range", "A:A"}});
    ok("edit.formatPainter");
    // Set after the pick-up, so the style of row 10 is met on the target side only.
    const std::uint32_t row_style = doc().workbook_mut().styles.write().with_num_fmt_text(0, "@");
    doc().workbook_mut().sheet_mut(0).rows.write()[9].style = row_style;
    ok("edit.formatPainter", Json{{"apply", "C:C"}});
    EXPECT_EQ(sheet().cols->at(2).style, col_style);
    EXPECT_EQ(style("C10"), col_style) << "written explicitly, or the row style would hide it";
}

TEST_F(PainterTest, CellModeStopsAtTwoMillionCells) {
    ok("selection.set", Json{{"range", "A1"}});
    ok("edit.formatPainter");
    two_styles();  // the painter keeps the version it picked up: style 0
    ok("selection.set", Json{{"range", "B1"}});
    ok("edit.formatPainter");
    ok("edit.formatPainter", Json{{"apply", "A1:XFD1048576"}});
    // Cells are painted row by row up to 2,000,000: 122 rows of 16,384 make 1,998,848, which
    // leaves 1,152 cells for row 123.
    EXPECT_EQ(style("A122"), s2);
    EXPECT_EQ(style("ARH123"), s2);  // the 1,152nd cell of row 123
    EXPECT_EQ(style("ARI123"), 0u);
    EXPECT_EQ(style("A124"), 0u);
}

TEST_F(PainterTest, StylesFromAnotherWorkbookAreInternedThere) {
    two_styles();
    ok("selection.set", Json{{"range", "B1"}});
    ok("edit.formatPainter");
    new_blank_workbook(engine);
    ok("edit.formatPainter", Json{{"apply", "A1"}});
    // Compared by format text, since s2 is an id of the first workbook's table and means nothing
    // in the new one.
    EXPECT_EQ(num_fmt("A1"), "0.00");
}

TEST_F(PainterTest, LockedCellsOfProtectedSheetsRefuseAndKeepThePainter) {
    two_styles();
    ok("selection.set", Json{{"range", "B1"}});
    ok("edit.formatPainter");
    doc().workbook_mut().sheet_mut(0).protection.write() = model::SheetProtection{};
    // Counted after the protection is written straight into the model, so the comparison below
    // sees only what the refused apply adds.
    const std::size_t steps = doc().undo.size();
    EXPECT_NE(fails("edit.formatPainter", Json{{"apply", "C1"}}).find("protected sheet"),
              std::string::npos);
    EXPECT_EQ(style("C1"), 0u);
    EXPECT_EQ(doc().undo.size(), steps);
    EXPECT_TRUE(engine.format_painter) << "a refused apply keeps the painter";
}

}  // namespace
}  // namespace calvix::engine::test
