// Borders, merging, row heights and column widths, hiding, AutoFit, cell
// styles and the registry rows of the formatting commands.
#include <algorithm>
#include <random>
#include <set>

#include "engine/command_families/command_families.h"
#include "engine/command_families/format/autofit.h"
#include "engine/command_families/format/cell_styles.h"
#include "engine/command_families/format/format_handlers.h"
#include "engine/display/cell_text.h"
#include "engine/tests/format_fixture.h"
#include "engine/text_metrics/estimate_text_width.h"

namespace calvix::engine::test {
namespace {

using model::BorderStyle;
using model::Color;

// -- The rows -------------------------------------------------------------------

TEST(FormatRows, EveryFormattingCommandHasItsHandler) {
    // These ids are looked up in the whole command table, while the first loop below walks the
    // formatting rows. The list therefore pins commands that must have a handler wherever their
    // row is kept.
    const std::vector<std::string_view> extra = {"insert.checkbox",
                                                 "cell.toggleCheckbox",
                                                 "pageLayout.themeColors",
                                                 "pageLayout.themeFonts",
                                                 "pageLayout.background",
                                                 "home.drawBorder",
                                                 "home.newCellStyle",
                                                 "home.addIns",
                                                 "formulas.recentlyUsed",
                                                 "formulas.useInFormula",
                                                 "draw.lasso"};
    // Counts table rows that match, so an id that has no row leaves the count short and the
    // comparison with `extra.size()` fails. Without it, an absent row would pass unnoticed.
    std::size_t found = 0;
    for (const CommandRow& row : format_commands()) {
        EXPECT_NE(row.run, nullptr) << row.id;
        EXPECT_FALSE(row.params.empty()) << row.id;
    }
    for (const CommandRow& row : command_rows())
        if (std::find(extra.begin(), extra.end(), row.id) != extra.end()) {
            ++found;
            EXPECT_NE(row.run, nullptr) << row.id;
        }
    // Pins the size of the formatting table: adding or dropping a row there means changing this
    // number too.
    EXPECT_EQ(format_commands().size(), 48u);
    EXPECT_EQ(found, extra.size());
}

// -- Borders ----------------------------------------------------------------------

TEST_F(FormatTest, BorderPresetsByTheCellsPlaceInTheRange) {
    // In this 3×3 range a corner cell gets two lines, an edge cell one and the middle cell C3
    // none. The checks below take one cell of each kind.
    ok("home.borders",
       Json{{"range", "B2:D4"}, {"preset", "outside"}, {"style", "medium"}, {"color", "#FF0000"}});
    const model::BorderLine red{BorderStyle::Medium, Color::rgb(0xFF0000)};
    const auto is = [](const model::BorderLine& l, const model::BorderLine& want) {
        return l.style == want.style && l.color.eq(want.color);
    };
    EXPECT_TRUE(is(style("B2").borders.top, red) && is(style("B2").borders.left, red));
    EXPECT_TRUE(is(style("C2").borders.top, red));
    EXPECT_EQ(style("C2").borders.left.style, BorderStyle::None);
    EXPECT_TRUE(is(style("D2").borders.right, red));
    EXPECT_EQ(style("C3").borders.top.style, BorderStyle::None);
    EXPECT_TRUE(is(style("B4").borders.bottom, red));
    EXPECT_EQ(style("B1").borders.bottom.style, BorderStyle::None) << "neighbours are not written";

    // Each case draws on the single column A1:A3, where the bottom of A1 is an inner line and the
    // bottom of A3 an outer one. The thick and double presets override the given style on their
    // own lines: `thickOutside` ignores `dotted`, and `topThickBottom` keeps `dashed` for the top
    // alone. Names are matched by exact case: the style `Thick` falls back to thin, and the preset
    // `Bottom` is accepted but draws none of the lines checked.
    const struct {
        const char* preset;
        const char* style;
        BorderStyle top_a1, bottom_a1, bottom_a3, left_a2;
    } cases[] = {
        {"inside", "thin", BorderStyle::None, BorderStyle::Thin, BorderStyle::None,
         BorderStyle::None},
        {"thickOutside", "dotted", BorderStyle::Thick, BorderStyle::None, BorderStyle::Thick,
         BorderStyle::Thick},
        {"topThickBottom", "dashed", BorderStyle::Dashed, BorderStyle::None, BorderStyle::Thick,
         BorderStyle::None},
        {"topDoubleBottom", "hair", BorderStyle::Hair, BorderStyle::None, BorderStyle::Double,
         BorderStyle::None},
        {"all", "mediumDashDotDot", BorderStyle::MediumDashDotDot, BorderStyle::MediumDashDotDot,
         BorderStyle::MediumDashDotDot, BorderStyle::MediumDashDotDot},
        {"all", "Thick", BorderStyle::Thin, BorderStyle::Thin, BorderStyle::Thin,
         BorderStyle::Thin},
        {"Bottom", "thick", BorderStyle::None, BorderStyle::None, BorderStyle::None,
         BorderStyle::None},
    };
    for (const auto& c : cases) {
        // Wipes the lines of the previous case, since all cases share the same three cells and a
        // None expectation would otherwise see old lines.
        ok("home.borders", Json{{"range", "A1:A3"}, {"preset", "none"}});
        ok("home.borders", Json{{"range", "A1:A3"}, {"preset", c.preset}, {"style", c.style}});
        EXPECT_EQ(style("A1").borders.top.style, c.top_a1) << c.preset << " " << c.style;
        EXPECT_EQ(style("A1").borders.bottom.style, c.bottom_a1) << c.preset << " " << c.style;
        EXPECT_EQ(style("A3").borders.bottom.style, c.bottom_a3) << c.preset << " " << c.style;
        EXPECT_EQ(style("A2").borders.left.style, c.left_a2) << c.preset << " " << c.style;
    }
    // With no parameters the range comes from the selection, and a thin line is drawn along the
    // bottom.
    select("F6");
    EXPECT_EQ(ok("home.borders"), Json());
    EXPECT_EQ(style("F6").borders.bottom.style, BorderStyle::Thin);
}

TEST_F(FormatTest, NoBordersAlsoClearsTheFacingLinesOfNeighbours) {
    // Gives each cell its own four lines, so the line between two cells is stored twice, once on
    // either side. Clearing a block has to remove the copy held by the neighbour as well, or the
    // line would still show.
    ok("home.borders", Json{{"range", "A1:D5"}, {"preset", "all"}});
    ok("home.borders", Json{{"range", "B2:C3"}, {"preset", "none"}});
    EXPECT_EQ(style("B1").borders.bottom.style, BorderStyle::None);
    // The top of B1 faces away from the cleared block B2:C3, so it stays; its bottom faces B2 and
    // goes.
    EXPECT_EQ(style("B1").borders.top.style, BorderStyle::Thin);
    EXPECT_EQ(style("C4").borders.top.style, BorderStyle::None);
    EXPECT_EQ(style("A2").borders.right.style, BorderStyle::None);
    EXPECT_EQ(style("D3").borders.left.style, BorderStyle::None);
    EXPECT_EQ(style("D4").borders.left.style, BorderStyle::Thin) << "diagonal neighbours stay";
    // The cell count is taken before clearing the sheet's last cell, which has no neighbour to the
    // right or below. An equal count afterwards shows that clearing creates no empty cell records.
    const std::uint64_t cells = sheet().cells().len();
    ok("home.borders", Json{{"range", "XFD1048576"}, {"preset", "none"}});
    EXPECT_EQ(sheet().cells().len(), cells)
        << "nothing beyond the sheet, nothing for unlined cells";
}

TEST_F(FormatTest, BordersRefuseRangesOverTwoMillionCells) {
    // A:B alone is 2 × 1,048,576 = 2,097,152 cells. D1 comes first in the list and still has no
    // border afterwards, so the size is checked for the whole selection before the first write.
    EXPECT_EQ(fails("home.borders", Json{{"range", "D1,A:B"}, {"preset", "all"}}),
              "invalid parameters for `home.borders`: selection too large");
    EXPECT_EQ(style("D1").borders.bottom.style, BorderStyle::None);
    // The protection here grants cell formatting, which is enough for the border command to go
    // through.
    protect([](model::SheetProtection& p) { p.format_cells = true; });
    ok("home.borders", Json{{"range", "A1"}});
    EXPECT_EQ(style("A1").borders.bottom.style, BorderStyle::Thin) << "locked cells too";
}

TEST_F(FormatTest, DrawBorderMapsItsEdgeToAPreset) {
    // `edge` decides over `preset`: with `all`, the bottom of B2 would be drawn as an inner line,
    // but `outline` leaves it empty and draws the bottom of B3.
    ok("home.drawBorder", Json{{"range", "B2:C3"}, {"edge", "outline"}, {"preset", "all"}});
    EXPECT_EQ(style("B2").borders.bottom.style, BorderStyle::None);
    EXPECT_EQ(style("B3").borders.bottom.style, BorderStyle::Thin);
    // The bottom of E2 lies inside E2:F3, so finding it drawn means this edge maps to a preset
    // that includes the inner lines.
    ok("home.drawBorder", Json{{"range", "E2:F3"}, {"edge", "diagonal"}});
    EXPECT_EQ(style("E2").borders.bottom.style, BorderStyle::Thin);
}

// -- Merging --------------------------------------------------------------------

TEST_F(FormatTest, MergeCellsDropsOverlappingAreasAndClearsAllButTheFirstCell) {
    set("B2", 1);
    set("C3", 2);
    set("D4", "=1+1");
    set("E5", 9);
    set("A9", "=C3+D4");
    // Puts formatting on a cell whose content the merge will clear, to tell clearing a value apart
    // from clearing the whole cell.
    ok("home.fillColor", Json{{"range", "C3"}, {"color", "#00FF00"}});
    // The areas are written straight into the model to set up two kinds of overlap with B2:D4:
    // B2:C3 lies wholly inside it, while D3:E5 shares just D3:D4. Both must go, because merged
    // areas may not overlap, and E5 outside the new area keeps its 9.
    doc().workbook_mut().sheet_mut(0).merges.write() = {*parse_range_arg("B2:C3"),
                                                        *parse_range_arg("D3:E5")};
    EXPECT_EQ(ok("home.mergeCells", Json{{"range", "B2:D4"}}), Json());
    ASSERT_EQ(sheet().merges->size(), 1u);
    EXPECT_EQ(sheet().merges->front().to_a1(), "B2:D4");
    EXPECT_EQ(shown("B2"), "1");
    EXPECT_EQ(shown("C3"), "");
    EXPECT_TRUE(style("C3").fill.fg.eq(Color::rgb(0x00FF00))) << "styles stay";
    EXPECT_EQ(formula_of("D4"), "");
    EXPECT_EQ(shown("E5"), "9");
    // A9 was C3+D4 = 2+2 = 4 before the merge. It reads 0 once both cells are empty, so the merge
    // must trigger recalculation as an ordinary edit does.
    EXPECT_EQ(shown("A9"), "0") << "readers of cleared cells recalculate";
}

TEST_F(FormatTest, MergeAcrossAndUnmerge) {
    // Makes one area per row: B2:D2, B3:D3 and B4:D4, stored from top to bottom.
    ok("home.mergeAcross", Json{{"range", "B2:D4"}});
    EXPECT_EQ(sheet().merges->size(), 3u);
    EXPECT_EQ((*sheet().merges)[2].to_a1(), "B4:D4");
    // C3 is in the middle of B3:D3, so touching an area anywhere is enough to unmerge it; the
    // other two remain.
    ok("home.unmergeCells", Json{{"range", "C3"}});
    EXPECT_EQ(sheet().merges->size(), 2u);
    // A range one column wide would give areas of a single cell, so no new ones are made. The
    // remaining B2:D2 and B4:D4 overlap B1:B9 and are still dropped, which leaves the list empty.
    ok("home.mergeAcross", Json{{"range", "B1:B9"}});
    EXPECT_TRUE(sheet().merges->empty());
}

TEST_F(FormatTest, MergeAndCenterIsOneStepAndARefusedCentringChangesNothing) {
    set("C2", 5);
    // The command is a merge followed by a format change. Both must land in one undo entry, and a
    // failure of the second must also take back the first.
    ok("home.mergeCenter", Json{{"range", "B2:D2"}});
    EXPECT_EQ(sheet().merges->size(), 1u);
    EXPECT_EQ(style("B2").align.h, model::HAlign::Center);
    EXPECT_EQ(shown("C2"), "");
    EXPECT_EQ(last_undo_label(), "Merge & Center");
    const std::size_t undo = doc().undo.size();
    ok("edit.undo");
    EXPECT_TRUE(sheet().merges->empty()) << "one undo takes merge and centring back";
    EXPECT_EQ(shown("C2"), "5");
    EXPECT_EQ(doc().undo.size(), undo - 1);

    // Over the cell-by-cell limit the centring fails, and so does the merge.
    EXPECT_EQ(fails("home.mergeCenter", Json{{"range", "A1:D1000001"}}),
              "invalid parameters for `format`: selection too large to format cell by cell");
    // The range holds 4 × 1,000,001 cells, and the error names `format`, the centring step. The
    // empty list shows that no merged area is left behind when that step refuses.
    EXPECT_TRUE(sheet().merges->empty());
    // Called without a callback, so cell formatting is not granted: centring is refused here,
    // while the plain merge of the same empty cells below goes through.
    protect();
    EXPECT_EQ(fails("home.mergeCenter", Json{{"range", "F1:G1"}}),
              "The cell or chart you're trying to change is on a protected sheet.");
    EXPECT_TRUE(sheet().merges->empty());
    ok("home.mergeCells", Json{{"range", "F1:G1"}});  // merging empty cells needs no permission
}

TEST_F(FormatTest, MergeAndCenterOnMergedAreasUnmerges) {
    ok("home.mergeCells", Json{{"range", "B2:D2"}});
    // The range is already merged, so the command works as a toggle: it unmerges and leaves the
    // alignment at General instead of centring.
    ok("home.mergeCenter", Json{{"range", "B2:D2"}});
    EXPECT_TRUE(sheet().merges->empty());
    EXPECT_EQ(style("B2").align.h, model::HAlign::General);
    ok("home.mergeCells", Json{{"range", "B2:D2"}});
    // One unmerged range in the list is enough to turn the toggle off. B2:D2 stays merged, F2:H2
    // is merged too, and both are centred, including the covered cell G2.
    ok("home.mergeCenter", Json{{"range", "B2:D2,F2:H2"}});
    EXPECT_EQ(sheet().merges->size(), 2u);
    EXPECT_EQ(style("G2").align.h, model::HAlign::Center);
}

// -- Row heights, column widths, hiding -------------------------------------------

TEST_F(FormatTest, LineSpansAndTheirErrors) {
    // Some of the cases below name this sheet, and `sheet(1)` reads it afterwards, so the test
    // stops here if it can't be added.
    ASSERT_TRUE(doc().workbook_mut().add_sheet("Sheet2"));
    // The part after a trailing comma counts as an empty range, which is why nothing follows `not
    // a range: `. The sheet name runs up to the last `!`, so a list that repeats the sheet is
    // taken as one long name. Without `rows` the selection is used, which is refused when `sheet`
    // names another sheet. A height given as a string counts as missing. The two limits agree: 546
    // pixels × 0.75 = 409.5 points.
    const struct {
        Json params;
        const char* error;
    } cases[] = {
        {{{"rows", "2:5,"}, {"height", 30}}, "invalid parameters for `rows`: not a range: "},
        {{{"rows", ""}, {"height", 30}}, "invalid parameters for `rows`: not a range: "},
        {{{"rows", "Nope!2:5"}, {"height", 30}},
         "invalid parameters for `rows`: no sheet named `Nope`"},
        {{{"rows", "Sheet2!2:5,Sheet2!7:9"}, {"height", 30}},
         "invalid parameters for `rows`: no sheet named `Sheet2!2:5,Sheet2`"},
        {{{"rows", "Sheet2!2:5"}, {"sheet", "Sheet1"}, {"height", 30}},
         "invalid parameters for `rows`: `Sheet2!2:5` names a sheet other than `sheet`"},
        {{{"sheet", "Sheet2"}, {"height", 30}},
         "invalid parameters for `rows`: missing `rows`: the selection is on the active sheet"},
        {{{"rows", "2:5"}, {"height", 546.5}},
         "Row height must be between 0 and 546 pixels (409.5 points)."},
        {{{"points", 410}}, "Row height must be between 0 and 409.5 points."},
        {{{"height", "20"}},
         "invalid parameters for `home.rowHeight`: missing `height` (pixels) or `points`"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fails("home.rowHeight", c.params), c.error) << c.params.dump();
    // Blanks around each part are ignored, and 15 points × 4/3 = 20 pixels. Rows are numbered from
    // 1 in the parameter and from 0 in the model, so row 7 is index 6.
    ok("home.rowHeight", Json{{"rows", " 2:3 , 7:7"}, {"points", 15}});
    EXPECT_EQ(sheet().row_height(1), 20.0f);
    EXPECT_EQ(sheet().row_height(6), 20.0f);
    // An untouched row is 20 pixels high as well, so the custom flag on the record is what shows
    // that the height was set.
    EXPECT_TRUE(sheet().rows->at(6).custom);
    // Sheet names match regardless of case, so the two names agree. `height` takes precedence over
    // `points`: 1000 points would be out of range, yet the command succeeds with 30 pixels.
    ok("home.rowHeight",
       Json{{"rows", "Sheet2!4"}, {"sheet", "sheet2"}, {"height", 30}, {"points", 1000}});
    EXPECT_EQ(sheet(1).row_height(3), 30.0f);
    // A cell range counts by the rows it covers, here 1 to 3, and the sheet name may be quoted.
    ok("home.rowHeight", Json{{"rows", "'Sheet2'!A1:C3"}, {"height", 31}});
    EXPECT_EQ(sheet(1).row_height(2), 31.0f);
    EXPECT_EQ(last_undo_label(), "Row Height");
}

TEST_F(FormatTest, ColumnWidthsInPixelsAndCharacters) {
    // From one character up the widths fit 7 pixels per character plus 5: 8.43 × 7 + 5 = 64.01
    // gives 64, and 255 × 7 + 5 = 1790. Below one character the width is that share of 12 pixels,
    // so 0.5 gives 6 and zero gives 0.
    const struct {
        double chars;
        float pixels;
    } cases[] = {{8.43, 64}, {0.5, 6}, {1, 12}, {255, 1790}};
    for (const auto& c : cases) {
        ok("home.columnWidth", Json{{"cols", "C"}, {"chars", c.chars}});
        EXPECT_EQ(sheet().col_width(2), c.pixels) << c.chars;
    }
    EXPECT_EQ(fails("home.columnWidth", Json{{"cols", "C"}, {"chars", 255.5}}),
              "Column width must be between 0 and 255 characters.");
    // The two units have separate limits: 255 characters come to 1790 pixels, while a width given
    // in pixels may go up to 1800.
    EXPECT_EQ(fails("home.columnWidth", Json{{"cols", "C"}, {"width", 1800.5}}),
              "Column width must be between 0 and 1800 pixels.");
    ok("home.columnWidth", Json{{"cols", "B:B,D:F"}, {"width", 64.5}});
    EXPECT_EQ(sheet().col_width(4), 64.5f);
    // Setting a width leaves the column's custom flag off, unlike a row height, which turns it on.
    EXPECT_FALSE(sheet().cols->at(4).custom);
    ok("home.columnWidth", Json{{"cols", "2:5"}, {"width", 70}});
    EXPECT_EQ(sheet().cols->size(), 16'384u) << "whole rows read as columns span every column";
    // A width of zero is stored as a hidden column.
    ok("home.columnWidth", Json{{"cols", "H"}, {"chars", 0}});
    EXPECT_TRUE(sheet().cols->at(7).hidden);
    // The default width is clamped to 0 to 1800 where `home.columnWidth` reports an error, so 5000
    // and -3 both succeed.
    ok("home.defaultWidth", Json{{"width", 5000}});
    EXPECT_EQ(sheet().default_col_width, 1800.0f);
    ok("home.defaultWidth", Json{{"width", -3}});
    EXPECT_EQ(sheet().default_col_width, 0.0f);
    EXPECT_EQ(fails("home.defaultWidth", Json{{"width", "64"}}),
              "invalid parameters for `home.defaultWidth`: missing `width`");
}

TEST_F(FormatTest, HidingKeepsTheSizeAndShowingWidensASingleLine) {
    // Row 5 needs a height other than the default, so that the checks can tell a restored size
    // from a reset one.
    ok("home.rowHeight", Json{{"rows", "5"}, {"height", 30}});
    ok("home.hideRows", Json{{"rows", "4:6"}});
    EXPECT_EQ(sheet().row_height(4), 0.0f);
    // With a single line selected, showing takes in the line on either side: A5 brings back rows
    // 4, 5 and 6. Otherwise hidden rows next to the selection could not be reached by selecting
    // one visible cell.
    select("A5");
    ok("home.unhideRows");
    EXPECT_EQ(sheet().row_height(4), 30.0f);
    EXPECT_EQ(sheet().row_height(3), 20.0f);
    EXPECT_FALSE(sheet().row_hidden(5)) << "the row below the selected one is shown too";
    EXPECT_TRUE(sheet().rows->at(4).custom);
    // A height of zero hides the row and leaves no earlier size to return to. Showing it must fall
    // back to the default 20, or the row would stay invisible at height 0.
    ok("home.rowHeight", Json{{"rows", "9"}, {"height", 0}});
    EXPECT_TRUE(sheet().row_hidden(8));
    ok("home.unhideRows", Json{{"rows", "9"}});
    EXPECT_EQ(sheet().row_height(8), 20.0f) << "a zero size goes when shown";
    // Rows 100 to 200 have no records and are visible already, so showing them should leave the
    // row table as it is.
    const std::size_t records = sheet().rows->size();
    ok("home.unhideRows", Json{{"rows", "100:200"}});
    EXPECT_EQ(sheet().rows->size(), records) << "showing creates no record";
    ok("home.hideColumns", Json{{"cols", "B:C"}});
    EXPECT_EQ(sheet().col_width(1), 0.0f);
    ok("home.unhideColumns", Json{{"cols", "A:D"}});
    EXPECT_EQ(sheet().col_width(1), 64.0f);
}

TEST_F(FormatTest, HidingEveryRowAndShowingThemAgain) {
    // Covers the full 1,048,576 rows, whose last index is 1,048,575, to check both ends of the
    // largest span.
    ok("home.hideRows", Json{{"rows", "1:1048576"}});
    EXPECT_TRUE(sheet().row_hidden(1'048'575));
    EXPECT_TRUE(sheet().row_hidden(0));
    ok("home.unhideRows", Json{{"rows", "1:1048576"}});
    EXPECT_FALSE(sheet().row_hidden(500'000));
    ok("home.rowHeight", Json{{"rows", "A:A"}, {"height", 25}});
    EXPECT_EQ(sheet().row_height(1'048'575), 25.0f) << "a whole column read as rows spans them all";
}

TEST_F(FormatTest, SizingOnAProtectedSheetNamesTheAction) {
    // Rows and columns have separate permissions: with columns granted, a width change passes
    // while setting, hiding and autofitting rows are all refused.
    protect([](model::SheetProtection& p) { p.format_columns = true; });
    ok("home.columnWidth", Json{{"cols", "B"}, {"width", 80}});
    EXPECT_EQ(
        fails("home.rowHeight", Json{{"rows", "2"}, {"height", 30}}),
        "Formatting rows isn't allowed on this protected sheet (Review \u203a Unprotect Sheet).");
    EXPECT_EQ(
        fails("home.hideRows", Json{{"rows", "2"}}),
        "Formatting rows isn't allowed on this protected sheet (Review \u203a Unprotect Sheet).");
    EXPECT_EQ(
        fails("home.autofitRowHeight", Json{{"rows", "2"}}),
        "Formatting rows isn't allowed on this protected sheet (Review \u203a Unprotect Sheet).");
    // Protects again without the column permission, so that autofitting columns is now refused as
    // well.
    protect();
    EXPECT_EQ(fails("home.autofitColumnWidth", Json{{"cols", "B"}}),
              "Formatting columns isn't allowed on this protected sheet (Review \u203a Unprotect "
              "Sheet).");
}

// -- AutoFit ----------------------------------------------------------------------

TEST_F(FormatTest, AutofitColumnWidthsFromTheShownText) {
    // A cell's width is its widest line plus 6 pixels, rounded up to a whole pixel. Bold text is
    // measured wider, a lone space still counts as text, and for "a\nbbbb" the line "bbbb"
    // decides.
    const struct {
        const char* input;
        bool bold;
        float width;
    } cases[] = {
        {"Total", false, 41},
        {"Total", true, 43},
        {"i", false, 11},
        {" ", false, 12},
        {"a\nbbbb", false, std::ceil(estimate_text_width("bbbb", 11, false) + 6)},
    };
    for (const auto& c : cases) {
        ok("range.setValues",
           Json{{"range", "B1"}, {"values", Json::array({Json::array({c.input})})}});
        // Bold is set on or off explicitly in each round because the cases reuse B1 and its style
        // outlives the new value.
        ok("home.bold", Json{{"range", "B1"}, {"on", c.bold}});
        ok("home.autofitColumnWidth", Json{{"cols", "B"}});
        EXPECT_EQ(sheet().col_width(1), c.width) << c.input;
    }
    ok("home.columnWidth", Json{{"cols", "C"}, {"width", 100}});
    ok("home.autofitColumnWidth", Json{{"cols", "C:D"}});
    EXPECT_EQ(sheet().col_width(2), 100.0f) << "an empty column keeps its width";
    ok("range.setValues",
       Json{{"range", "D1"}, {"values", Json::array({Json::array({std::string(400, 'm')})})}});
    // The indent adds to the measured width, but the cap of 1785 pixels applies to the sum, so the
    // result stays at the cap.
    ok("home.increaseIndent", Json{{"range", "D1"}});
    // A hidden column reads as width 0, so the 1785 below also shows that autofit measures the
    // column and makes it visible again.
    ok("home.hideColumns", Json{{"cols", "D"}});
    ok("home.autofitColumnWidth", Json{{"cols", "D"}});
    EXPECT_EQ(sheet().col_width(3), 1785.0f);
    ok("range.setValues",
       Json{{"range", "E1:F1"}, {"values", Json::array({Json::array({"wide wide wide", "x"})})}});
    // The text in E1 now spreads over both columns, so it says nothing about the width E needs by
    // itself, and E keeps its 64 pixels.
    ok("home.mergeCells", Json{{"range", "E1:F1"}});
    ok("home.autofitColumnWidth", Json{{"cols", "E"}});
    EXPECT_EQ(sheet().col_width(4), 64.0f) << "a cell of a merged area is not measured";
}

TEST_F(FormatTest, AutofitRowHeightGivesRowsBackTheirAutomaticHeight) {
    // One row with a fixed height and one hidden row: autofit has to undo both. Rows 5 to 10 have
    // no records and must not gain any, hence the limit of two.
    ok("home.rowHeight", Json{{"rows", "3"}, {"height", 50}});
    ok("home.hideRows", Json{{"rows", "4"}});
    ok("home.autofitRowHeight", Json{{"rows", "3:10"}});
    EXPECT_EQ(sheet().row_height(2), 20.0f);
    EXPECT_EQ(sheet().row_height(3), 20.0f);
    EXPECT_LE(sheet().rows->size(), 2u) << "no record is created";
}

// The procedure column by column, as a reference for the band walk.
std::vector<std::pair<std::uint32_t, float>> per_column(const model::Workbook& wb,
                                                        const model::Sheet& sheet,
                                                        std::uint32_t first, std::uint32_t last) {
    // Collects pairs of zero-based column and width in ascending column order, the form
    // `fit_column_widths` returns, so that the two can be compared directly.
    std::vector<std::pair<std::uint32_t, float>> out;
    // The used rows bound each column's walk. The result is dereferenced without a test, so the
    // sheet passed in must have content.
    const auto used = sheet.used_range();
    for (std::uint32_t c = first; c <= last; ++c) {
        float width = 0;
        for (const model::StoredCell sc :
             sheet.cells().range_iter(RangeRef{{used->start.row, c}, {used->end.row, c}})) {
            const model::Style& st = wb.styles->get(sc.cell.style);
            // Measures the text as displayed, with the number format applied, and as a single
            // line. The data passed in should therefore hold no line breaks.
            const std::string text = cell_view_text(wb, sheet, sc.row, sc.col);
            if (text.empty()) continue;
            // Each indent level adds 9 pixels and the cell padding 6, so a 40-pixel text with one
            // indent needs 9 + 40 + 6 = 55.
            width =
                std::max(width, st.align.indent * 9.0f +
                                    (estimate_text_width(text, st.font.size, st.font.bold) + 6));
        }
        // A column without text gets no entry, which is how an empty column keeps its width. The
        // result is not rounded, since the test compares it for exact equality.
        if (width > 0) out.emplace_back(c, std::clamp(width, 8.0f, 1785.0f));
    }
    return out;
}

TEST_F(FormatTest, TheBandWalkMeasuresAsTheColumnByColumnProcedure) {
    // A fixed seed keeps the generated values the same from run to run, so a mismatch can be
    // reproduced.
    std::mt19937 rng(7);
    Json values = Json::array();
    for (int r = 0; r < 300; ++r) {
        Json row = Json::array();
        for (int c = 0; c < 6; ++c) {
            // One value in four is meant to be empty and one a number with a long fraction. Picks
            // 2 and 3 both give a text of 1 to 20 equal characters, wide or narrow.
            const int pick = static_cast<int>(rng() % 4);
            row.push_back(pick == 0   ? Json(nullptr)
                          : pick == 1 ? Json(static_cast<double>(rng() % 100000) / 7)
                                      : Json(std::string(rng() % 20 + 1, "aMi1 W"[rng() % 6])));
        }
        values.push_back(row);
    }
    ok("range.setValues", Json{{"range", "B3:G302"}, {"values", values}});
    // The styles change partway down the columns and the three ranges differ, so the walk has to
    // use each cell's own style and can't settle on one per column.
    ok("home.bold", Json{{"range", "C10:D200"}});
    ok("home.numberFormat", Json{{"range", "E1:E400"}, {"code", "0.000"}});
    ok("home.fontSize", Json{{"range", "F50:G90"}, {"size", 16}});
    // The span 0 to 8 is A to I, wider than the data in B to G. With `nullptr` as the last
    // argument, the widths must equal those from `estimate_text_width`.
    const auto walked = format::fit_column_widths(wb(), sheet(), {{0, 8}}, nullptr);
    EXPECT_EQ(walked, per_column(wb(), sheet(), 0, 8));
    EXPECT_EQ(walked.size(), 6u);
}

TEST_F(FormatTest, TheMeasurerIsAskedOncePerStyleAndLineAndExactForTheFirst2000) {
    // Columns A and B hold the same texts, and bold on B turns them into separate measurements.
    // Column C repeats one text 1,500 times.
    Json values = Json::array();
    for (int r = 0; r < 1500; ++r)
        values.push_back(Json::array({"t" + std::to_string(r), "t" + std::to_string(r), "same"}));
    ok("range.setValues", Json{{"range", "A1:C1500"}, {"values", values}});
    ok("home.bold", Json{{"range", "B1:B1500"}, {"on", true}});
    int calls = 0, exact = 0;
    std::set<std::pair<std::string, bool>> asked;
    // The lambda refers to the test's local counters, so the engine may call it just while this
    // test body is running.
    engine.text_measurer = std::make_shared<const TextMeasurer>(
        [&](std::string_view text, const model::Style& s, bool precise) {
            ++calls;
            exact += precise;
            // A failed insert means that the same text was asked for twice in the same weight, so
            // results must be remembered per style and text.
            EXPECT_TRUE(asked.insert({std::string(text), s.font.bold}).second) << text;
            return static_cast<float>(text.size() * 10);
        });
    ok("home.autofitColumnWidth", Json{{"cols", "A:C"}});
    EXPECT_EQ(calls, 3001) << "1,500 texts in two styles and one shared text";
    // Of the 3,001 calls the first 2,000 ask for an exact result, and the remaining 1,001 accept
    // an estimate.
    EXPECT_EQ(exact, 2000);
    // The measurer returns the bare text width and the padding comes on top: "same" is 4 × 10 + 6
    // = 46, and "t1000" in column A is 5 × 10 + 6 = 56.
    EXPECT_EQ(sheet().col_width(2), 46.0f);
    EXPECT_EQ(sheet().col_width(0), 56.0f);
}

TEST_F(FormatTest, TheMeasurerIsAskedInTheWalksOrderWithTheLinesOfEachCell) {
    // Row-major over the used range: the first time a (style, line) shows
    // is when it is measured, and the first 2,000 calls are the exact ones.
    Json values = Json::array();
    for (int r = 0; r < 900; ++r) {
        Json row = Json::array();
        for (int c = 0; c < 3; ++c) {
            // The 2,700 cells run through 1,300 numbers a little more than twice, so many texts
            // return and must not be measured again. Every fourth row has a multi-line cell in
            // column B: row index 4 gives n = 13 and the lines "l13", "m13", an empty one and "x".
            const int n = (r * 3 + c) % 1300;
            row.push_back(c == 1 && r % 4 == 0 ? Json("l" + std::to_string(n) + "\r\nm" +
                                                      std::to_string(n) + "\n\nx")
                                               : Json("t" + std::to_string(n)));
        }
        values.push_back(row);
    }
    ok("range.setValues", Json{{"range", "A1:C900"}, {"values", values}});
    ok("home.bold", Json{{"range", "C1:C450"}, {"on", true}});
    std::vector<std::string> expected;
    std::set<std::pair<std::string, bool>> seen;
    for (std::uint32_t r = 0; r < 900; ++r)
        for (std::uint32_t c = 0; c < 3; ++c) {
            // Must match the range C1:C450 made bold above: column index 2, row indexes 0 to 449.
            // The same text in both weights counts as two measurements.
            const bool bold = c == 2 && r < 450;
            std::string text = shown(CellRef{r, c}.to_a1());
            std::size_t at = 0;
            // Splits the text at line feeds. The `<=` also lets an empty text or a trailing empty
            // line through once, after which `at` moves past the end and the loop stops.
            while (at <= text.size()) {
                std::size_t lf = text.find('\n', at);
                if (lf == std::string::npos) lf = text.size();
                std::string line = text.substr(at, lf - at);
                // A carriage return is dropped where a line feed follows it; one at the very end
                // of the text belongs to the line.
                if (!line.empty() && line.back() == '\r' && lf < text.size()) line.pop_back();
                // Empty lines are not measured. The insert succeeds at the first sight of a line
                // in its weight, so `expected` keeps the order of first appearance.
                if (!line.empty() && seen.insert({line, bold}).second) expected.push_back(line);
                at = lf + 1;
            }
        }
    std::vector<std::string> asked;
    std::vector<bool> precise_flags;
    engine.text_measurer = std::make_shared<const TextMeasurer>(
        [&](std::string_view text, const model::Style&, bool precise) {
            asked.emplace_back(text);
            precise_flags.push_back(precise);
            return static_cast<float>(text.size() * 9);
        });
    ok("home.autofitColumnWidth", Json{{"cols", "A:C"}});
    // With 2,000 measurements or fewer, the switch from exact to estimated calls would not be
    // reached and the last loop would prove little.
    ASSERT_GT(expected.size(), 2000u);
    // Compares order as well as content: a walk by columns would ask for the same lines but spend
    // the exact calls on different ones.
    EXPECT_EQ(asked, expected);
    for (std::size_t i = 0; i < precise_flags.size(); ++i)
        ASSERT_EQ(precise_flags[i], i < 2000) << i;
}

// -- Cell styles --------------------------------------------------------------------

TEST(BuiltinCellStyles, NamesAndAccents) {
    const model::Theme theme = model::Theme::default_theme();
    // Accent n uses theme slot n + 3, and the percentage sets the tint as (100 − percent) × 10:
    // 20% gives 800 and 25% gives 750. The tint stops at 1000, so -5% does not become 1050. The
    // lighter fills at 25% and below take font slot 1, those at 60% and above slot 0. Signs are
    // accepted in both numbers, but case must match, the accent must be 1 to 6, and a percentage
    // goes with accents alone.
    const struct {
        const char* name;
        bool known;
        Color fill;
        Color font;
    } cases[] = {
        {"Good", true, Color::rgb(0xC6EFCE), Color::rgb(0x006100)},
        {"Accent1", true, Color::theme(4, 0), Color::theme(0, 0)},
        {"20% - Accent1", true, Color::theme(4, 800), Color::theme(1, 0)},
        {"60% - Accent6", true, Color::theme(9, 400), Color::theme(0, 0)},
        {"25% - Accent2", true, Color::theme(5, 750), Color::theme(1, 0)},
        {"100% - Accent2", true, Color::theme(5, 0), Color::theme(0, 0)},
        {"-5% - Accent+3", true, Color::theme(6, 1000), Color::theme(1, 0)},
        {"good", false, {}, {}},
        {"Accent0", false, {}, {}},
        {"Accent7", false, {}, {}},
        {"20% - Accent", false, {}, {}},
        {"20% - Heading 1", false, {}, {}},
        {"x% - Accent1", false, {}, {}},
    };
    for (const auto& c : cases) {
        const auto s = format::builtin_cell_style(c.name, theme);
        // Stops the test on a mismatch, because the checks below dereference the result of each
        // known name.
        ASSERT_EQ(s.has_value(), c.known) << c.name;
        if (!s) continue;
        EXPECT_TRUE(s->fill.fg.eq(c.fill)) << c.name;
        EXPECT_TRUE(s->font.color.eq(c.font)) << c.name;
        EXPECT_EQ(s->fill.pattern, model::PatternType::Solid) << c.name;
    }
    // A theme with another major font shows that Title takes its font name from the theme passed
    // in and not from a fixed one.
    model::Theme cambria = theme;
    cambria.major_font = "Cambria";
    const auto title = format::builtin_cell_style("Title", cambria);
    EXPECT_EQ(title->font.name, "Cambria");
    EXPECT_EQ(title->font.size, 18.0f);
    EXPECT_TRUE(title->font.minor);
    const auto total = format::builtin_cell_style("Total", theme);
    EXPECT_EQ(total->borders.bottom.style, BorderStyle::Double);
    EXPECT_EQ(format::builtin_cell_style("Comma [0]", theme)->num_fmt.view().size(), 41u);
    EXPECT_EQ(format::builtin_cell_style("Currency [0]", theme)->num_fmt.view().size(), 50u);
    EXPECT_EQ(format::builtin_cell_style("Heading 2", theme)
                  ->borders.bottom.color.eq(Color::theme(4, 500)),
              true);
}

TEST(ApplyCellStyle, NumberStylesOnlyChangeTheFormatAndGeneralKeepsTheCells) {
    model::Style date;
    date.font.bold = true;
    date.num_fmt = model::SharedText("m/d/yyyy");
    model::Style good;
    good.fill.pattern = model::PatternType::Solid;
    model::Style cell = date;
    // `good` has the General number format, so the cell keeps its date format while everything
    // else is replaced, including the bold font.
    apply_cell_style({good, false}, cell);
    EXPECT_EQ(cell.num_fmt.view(), "m/d/yyyy");
    EXPECT_FALSE(cell.font.bold);
    EXPECT_EQ(cell.fill.pattern, model::PatternType::Solid);
    model::Style currency;
    currency.num_fmt = model::SharedText("$0.00");
    cell = date;
    // A style with a number format of its own does overwrite the cell's format, even when it is
    // not marked as a number style.
    apply_cell_style({currency, false}, cell);
    EXPECT_EQ(cell.num_fmt.view(), "$0.00");
    cell = date;
    // The second member marks a number style: the format alone is copied, and the cell stays bold.
    apply_cell_style({currency, true}, cell);
    EXPECT_EQ(cell.num_fmt.view(), "$0.00");
    EXPECT_TRUE(cell.font.bold);
}

TEST(CountChangedObjects, CountsIdsNewInTheSecondSet) {
    std::vector<model::Image> images(4);
    for (std::uint32_t i = 0; i < 4; ++i) images[i].id = i + 1;
    // Ids 2 and 3 are in the second set but not in the first, which makes two. Image 4 is in
    // neither set and does not count.
    EXPECT_EQ(count_changed_objects(std::span<const model::Image>(images), {1}, {1, 2, 3}), 2u);
    // Id 1 is new, but there is no image with that id in the list, so nothing is counted.
    EXPECT_EQ(count_changed_objects(std::span<const model::Image>(), {}, {1}), 0u);
}

TEST_F(FormatTest, CellStyleCommands) {
    ok("home.fontColor", Json{{"range", "A1"}, {"color", "#FF0000"}});
    ok("home.bold", Json{{"range", "A1"}});
    ok("home.numberFormat", Json{{"range", "A1"}, {"code", "0.0"}});
    // Percent is a number style, so the cell's bold font survives it.
    ok("home.cellStyle", Json{{"range", "A1"}, {"name", "Percent"}});
    EXPECT_EQ(num_fmt("A1"), "0%");
    EXPECT_TRUE(style("A1").font.bold);
    // Without a name the command applies Normal, which resets the font.
    ok("home.cellStyle", Json{{"range", "A1"}});
    EXPECT_EQ(num_fmt("A1"), "0%") << "Normal keeps the number format";
    EXPECT_FALSE(style("A1").font.bold);
    // Both parameters are wrong, and the error is about the name, so the style is looked up before
    // the range is read.
    EXPECT_EQ(fails("home.cellStyle", Json{{"name", "good"}, {"range", "bad!!"}}),
              "invalid parameters for `home.cellStyle`: unknown cell style `good`");
    ok("home.italic", Json{{"range", "B2"}});
    select("B2");
    // Without `fromCell` the style is taken from the selected cell, here the italic B2.
    EXPECT_EQ(ok("home.newCellStyle", Json{{"name", "Mine"}}), (Json{{"name", "Mine"}}));
    // Names of workbook styles are compared regardless of case, so this replaces "Mine" and the
    // entry takes the new spelling.
    ok("home.newCellStyle", Json{{"name", "MINE"}, {"fromCell", "C3"}});
    ASSERT_EQ(wb().cell_styles->size(), 1u);
    EXPECT_EQ(wb().cell_styles->front().first, "MINE");
    // Stores B2's italic style, which has no fill, under a name that differs from the built-in
    // "Good" by case alone. The missing fill on D4 then tells which of the two was applied.
    ok("home.newCellStyle", Json{{"name", "good"}});
    ok("home.cellStyle", Json{{"range", "D4"}, {"name", "Good"}});
    EXPECT_EQ(style("D4").fill.pattern, model::PatternType::None) << "the workbook's style wins";
    EXPECT_FALSE(
        fails("home.newCellStyle", Json{{"name", "X"}, {"fromCell", "Sheet9!A1"}}).empty());
    EXPECT_EQ(fails("home.newCellStyle", Json{{"name", 4}}),
              "invalid parameters for `home.newCellStyle`: missing `name`");
    // E6 is unlocked before the sheet is protected, while its neighbour E5 stays locked; the next
    // commands differ in this one property.
    ok("home.lockCell", Json{{"range", "E6"}, {"on", false}});
    protect([](model::SheetProtection& p) { p.format_cells = true; });
    ok("home.cellStyle", Json{{"range", "E5"}, {"name", "Bad"}});
    // Bad replaces the whole style, including the locked flag, so it would lock E6 again, and that
    // is refused even with cell formatting granted. On E5 the flag stays as it was, so the same
    // style passes.
    EXPECT_EQ(fails("home.cellStyle", Json{{"range", "E6"}, {"name", "Bad"}}),
              "You can't change cell protection on a protected sheet. Unprotect it first.");
    // A number style leaves the locked flag alone, so it is allowed on the unlocked cell.
    ok("home.cellStyle", Json{{"range", "E6"}, {"name", "Percent"}});
}

}  // namespace
}  // namespace calvix::engine::test
