// The style edit and the commands that change one field of every target
// style: the walk over cells, whole rows and columns, the limits, the
// protection rule, the on/off formats, fonts, alignment, colours, number
// formats and Format Cells.
#include "engine/command_families/format/format_handlers.h"
#include "engine/command_families/format/restyle.h"
#include "engine/tests/format_fixture.h"

namespace calvix::engine::test {
namespace {

using model::Color;

// -- restyle_ranges on a transaction ------------------------------------------

class RestyleTest : public FormatTest {
  protected:
    // Runs the edit with a change that makes fonts bold, counting its calls.
    CommandResult bold_over(const std::vector<RangeRef>& ranges, Transaction*& seen,
                            bool sheet_protected = false) {
        // Each run starts again from the document's workbook and nothing commits the result, so
        // runs don't build on one another. Replacing `tx_` destroys the previous transaction:
        // pointers and references taken from it, also through copy(), end here.
        tx_.reset(new Transaction{doc().workbook(), {}, {}, {}, selection_});
        seen = tx_.get();
        // The edit hands over an old style id and expects the id of the changed style back;
        // counting the calls shows how often it asks instead of reusing an earlier answer.
        const auto change = [&](model::StyleTable& styles, std::uint32_t id) {
            ++calls;
            return changed_style(styles, id, [](model::Style& s) { s.font.bold = true; });
        };
        return restyle_ranges(*tx_, 0, ranges, change, sheet_protected);
    }
    // Needs a bold_over() call first, as `tx_` is null until then.
    const model::Sheet& copy() { return tx_->workbook.sheet(0); }
    // Adds up over all runs of one test; bold_over() doesn't reset it.
    int calls = 0;
    Selection selection_;
    std::unique_ptr<Transaction> tx_;
};

// The text must parse as a range, since the result is dereferenced without a check.
RangeRef range(const char* a1) {
    return *parse_range_arg(a1);
}

TEST_F(RestyleTest, EachDistinctOldStyleIsChangedOncePerRun) {
    for (int r = 1; r <= 50; ++r) set("A" + std::to_string(r), r);
    // Splits the stored cells into two old styles, so A1:C50 alone costs two calls.
    ok("home.italic", Json{{"range", "A1:A10"}});
    Transaction* tx = nullptr;
    ASSERT_TRUE(bold_over({range("A1:C50"), range("A:A"), range("3:3")}, tx));
    // Styles met: 0 (plain), italic; then the bold results themselves when
    // the later ranges meet cells the first one changed.
    EXPECT_EQ(calls, 4);
    // C50, the far corner of the first range, which had no cell before the edit.
    EXPECT_TRUE(tx->workbook.styles->get(copy().style_at(49, 2)).font.bold);
    EXPECT_TRUE(tx->changed.empty()) << "a style edit records no changed cell";
}

TEST_F(RestyleTest, WholeColumnsWriteLineRecordsAndStoredCellsOnly) {
    set("B7", 1);
    set("D9", 2);
    // B7 lies inside the target and D9 just outside it, so each check below has a cell on either
    // side of the edge.
    Transaction* tx = nullptr;
    ASSERT_TRUE(bold_over({range("B:C")}, tx));
    EXPECT_EQ(copy().cells().len(), 2u) << "no cell is created for empty positions";
    // C1001 has no cell, so the bold seen here comes from the column record.
    EXPECT_TRUE(tx->workbook.styles->get(copy().style_at(1000, 2)).font.bold);
    EXPECT_TRUE(tx->workbook.styles->get(copy().style_at(6, 1)).font.bold);
    EXPECT_FALSE(tx->workbook.styles->get(copy().style_at(8, 3)).font.bold);
    EXPECT_EQ(copy().cols->size(), 2u);
    EXPECT_TRUE(copy().rows->empty());
    ASSERT_EQ(tx->rows.size(), 1u) << "only the rows of stored cells are measured";
    // Index 6 is the row of B7; row 9 is left out because D9 is not a target.
    EXPECT_EQ(tx->rows[0].row, 6u);
}

TEST_F(RestyleTest, WholeRowsStartFromTheRowStyleNotTheColumns) {
    ok("home.italic", Json{{"range", "B:B"}});
    Transaction* tx = nullptr;
    ASSERT_TRUE(bold_over({range("2:3")}, tx));
    // B2 has no cell, so the lookup reaches the row record first. That record started from style 0
    // and not from the italic of column B, and B2 therefore stops showing italic.
    const model::Style& at = tx->workbook.styles->get(copy().style_at(1, 1));
    EXPECT_TRUE(at.font.bold);
    EXPECT_FALSE(at.font.italic) << "the row's own style shows in front of the column's";
}

TEST_F(RestyleTest, CellByCellLimitsAndMeasuredRows) {
    Transaction* tx = nullptr;
    // 4 columns x 1,000,000 rows is exactly 4,000,000 cells, the largest cell-by-cell edit
    // accepted; one more row is refused in the cases below.
    EXPECT_TRUE(bold_over({range("A1:D1000000")}, tx));
    EXPECT_EQ(copy().cells().len(), 4'000'000u);
    EXPECT_TRUE(tx->rows.empty()) << "more than 100,000 rows are not queued";
    // 100,000 rows is the last count that is still queued for measuring.
    EXPECT_TRUE(bold_over({range("A1:B100000")}, tx));
    EXPECT_EQ(tx->rows.size(), 100'000u);

    // B1:XFD245 is 16,383 x 245 = 4,013,835 cells and too large. 1:245 covers even more positions
    // but passes, because whole rows are written as row records and don't count against the cell
    // limit.
    const struct {
        std::vector<RangeRef> ranges;
        bool ok;
    } cases[] = {
        {{range("A1:D1000001")}, false},
        {{range("B1:XFD245")}, false},
        {{range("1:245")}, true},
        {{range("B:D")}, true},
    };
    for (const auto& c : cases) {
        auto r = bold_over(c.ranges, tx);
        EXPECT_EQ(r.has_value(), c.ok) << c.ranges[0].to_a1();
        // The error names `format` because the edit doesn't know which command called it.
        if (!r)
            EXPECT_EQ(
                r.error().text(),
                "invalid parameters for `format`: selection too large to format cell by cell");
    }
}

TEST_F(RestyleTest, BandWritesGiveWhatTheCellByCellWritesGive) {
    // Cells, formulas, style-only cells, a row style and a column style on
    // both sides of band edges (every 64 rows).
    for (const char* a1 : {"B2", "C63", "D64", "B65", "E66", "C129", "E200", "A70"})
        set(a1, a1[1] == '6' ? Json("=1+1") : Json(a1));
    // Leaves C64 and B130 as cells with a style and no content, while D64 has both a formula and a
    // style.
    ok("home.italic", Json{{"range", "C64:D64,B130"}});
    ok("home.underline", Json{{"range", "71:71"}});
    ok("home.fillColor", Json{{"range", "D:D"}, {"color", "#00FF00"}});
    // These two cells are bold already, so the edit meets styles that its change leaves as they
    // are.
    ok("home.bold", Json{{"range", "E66,A200"}, {"on", true}});
    // The shapes differ in how they meet the bands: rows 60 to 140 cross the edges after 64 and
    // 128, C129 is the first row of the third band, and the last case visits the same cells
    // through several ranges.
    const std::vector<std::vector<RangeRef>> cases = {
        {range("B60:E140")}, {range("A1:F300")},   {range("B:D")},
        {range("60:140")},   {range("C129:C129")}, {range("A1:C50"), range("A:A"), range("3:3")},
    };
    // Z1000 lies outside every target above, so the picture cell itself is never restyled and is
    // the one difference to expect.
    const CellRef picture_at{999, 25};
    for (const auto& ranges : cases) {
        Transaction* tx = nullptr;
        ASSERT_TRUE(bold_over(ranges, tx));
        // Held by value, because the second bold_over() destroys the transaction this store comes
        // from.
        const model::CellStore banded = copy().cells();
        const model::Sheet before = sheet();
        // A picture anywhere on the sheet sends the edit cell by cell.
        (void)doc().workbook_mut().sheet_mut(0).set_cell_picture(
            picture_at.row, picture_at.col,
            model::CellPicturePtr::make(model::CellPicture{{}, "image/png", "p"}));
        ASSERT_TRUE(bold_over(ranges, tx));
        // Both runs start from the same document apart from the picture, so a further entry in the
        // list would mean that the two ways of writing disagree.
        EXPECT_EQ(model::CellStore::diff(banded, copy().cells()), std::vector<CellRef>{picture_at})
            << ranges[0].to_a1();
        // Keeps the comparison from passing on two runs that both changed nothing. Removing the
        // picture afterwards lets the next case start with band writes again.
        EXPECT_TRUE(model::CellStore::diff(before.cells(), banded).size() > 0) << ranges[0].to_a1();
        (void)doc().workbook_mut().sheet_mut(0).remove_cell(picture_at.row, picture_at.col);
    }
}

TEST_F(RestyleTest, ARefusalInALaterRangeKeepsNothing) {
    // A1:B2 would pass alone; the second range holds 4,000,004 cells and is refused. The command
    // must then leave no trace of the first range either.
    EXPECT_EQ(fails("home.bold", Json{{"range", "A1:B2,A1:D1000001"}}),
              "invalid parameters for `format`: selection too large to format cell by cell");
    EXPECT_FALSE(style("A1").font.bold);
    EXPECT_EQ(sheet().cells().len(), 0u);
}

TEST_F(RestyleTest, CellByCellCreatesNothingWhereTheStyleStaysAndRemovesStyleZeroCells) {
    // No `on` is given: the active cell is plain, so the toggle turns bold on, and it lands in the
    // record of row 3.
    ok("home.bold", Json{{"range", "3:3"}});
    ok("home.bold", Json{{"range", "A3:C3"}, {"on", true}});
    EXPECT_EQ(sheet().cells().len(), 0u) << "bold on a bold row creates no cell";
    // Rows 5 and 6 have no style of their own, so here bold differs from what shows and four cells
    // are needed.
    ok("home.bold", Json{{"range", "E5:F6"}, {"on", true}});
    EXPECT_EQ(sheet().cells().len(), 4u);
    // Turning bold off gives a style equal to style 0 again, and an empty cell with that id says
    // nothing its absence wouldn't.
    ok("home.bold", Json{{"range", "E5:F6"}, {"on", false}});
    EXPECT_EQ(sheet().cells().len(), 0u) << "cells back at style 0 with nothing in them go";
}

TEST_F(RestyleTest, ProtectionRuleOnAProtectedSheetThatAllowsFormatting) {
    set("A1", 1);
    // With this permission locked cells may be formatted too: A1 is locked, as style 0 is, and
    // still takes the fill.
    protect([](model::SheetProtection& p) { p.format_cells = true; });
    ok("home.fillColor", Json{{"range", "A1:B2"}, {"color", "#FF0000"}});
    EXPECT_EQ(fails("home.lockCell", Json{{"range", "A1:B2"}, {"on", false}}),
              "You can't change cell protection on a protected sheet. Unprotect it first.");
    EXPECT_TRUE(style("A1").protection.locked);
    // Accepted because the cells are locked already: the rule looks at whether the protection of a
    // style would change, not at which command asks.
    ok("home.lockCell", Json{{"range", "A1:B2"}, {"on", true}});
}

TEST_F(RestyleTest, ProtectedSheetWithoutFormattingRefusesEveryStyleCommand) {
    protect();
    // One command each from the on/off formats, alignment, number formats and rotation, as all of
    // them must pass the same protection check.
    for (const char* id : {"home.bold", "home.alignLeft", "home.percent", "home.orientation"})
        EXPECT_EQ(fails(id, Json{{"range", "A1"}}),
                  "The cell or chart you're trying to change is on a protected sheet.")
            << id;
    EXPECT_EQ(fails("home.fillColor", Json{{"range", "A1"}, {"color", "red"}}),
              "invalid parameters for `home.fillColor`: missing or invalid `color`")
        << "the colour is checked first";
}

// -- On/off formats -------------------------------------------------------------

TEST_F(FormatTest, ToggleTakesTheOppositeOfTheActiveCellForEveryTarget) {
    ok("home.bold", Json{{"range", "B1"}, {"on", true}});
    select("A1:B2");
    // A1 is active and plain, so the whole range turns bold. B1 stays bold: a mixed range is not
    // inverted cell by cell.
    EXPECT_EQ(ok("home.bold"), (Json{{"on", true}}));
    EXPECT_TRUE(style("A1").font.bold && style("B1").font.bold && style("B2").font.bold);
    EXPECT_EQ(ok("home.bold"), (Json{{"on", false}}));
    EXPECT_FALSE(style("B1").font.bold);
    // `on` of another type counts as absent.
    EXPECT_EQ(ok("home.bold", Json{{"on", "false"}}), (Json{{"on", true}}));
    // The call before turned bold on, so ignoring this `on` makes the toggle answer false.
    EXPECT_EQ(ok("home.bold", Json{{"on", 0}}), (Json{{"on", false}}));
}

TEST_F(FormatTest, TheActiveCellsStyleComesFromItsCellElseItsRow) {
    ok("home.bold", Json{{"range", "1:1"}, {"on", true}});
    // The toggle reads the active cell A1 and not the target C5, which is plain at this point.
    EXPECT_EQ(ok("home.bold", Json{{"range", "C5"}}), (Json{{"on", false}}))
        << "A1 has no cell: its bold row counts";
    set("A1", 3);  // a stored cell keeps the row's style it was written with
    // The value keeps A1 stored even when its style is plain. That cell now hides the bold row, so
    // the next toggle starts from "off".
    ok("home.bold", Json{{"range", "A1"}, {"on", false}});
    EXPECT_EQ(ok("home.bold", Json{{"range", "C5"}}), (Json{{"on", true}}));
}

TEST_F(FormatTest, SuperscriptAndSubscriptShareOneField) {
    ok("home.subscript", Json{{"range", "A1"}, {"on", true}});
    // A1 is subscript, which is not the requested kind, so this counts as turning on and
    // overwrites the subscript.
    ok("home.superscript", Json{{"range", "A1:A2"}});
    EXPECT_EQ(style("A1").font.vert, model::VertAlign::Superscript);
    EXPECT_EQ(style("A2").font.vert, model::VertAlign::Superscript);
    ok("home.subscript", Json{{"range", "A1"}, {"on", true}});
    // With subscript already set, a second press goes back to the baseline and not to the earlier
    // superscript.
    ok("home.subscript", Json{{"range", "A1"}});
    EXPECT_EQ(style("A1").font.vert, model::VertAlign::Baseline);
    ok("home.wrapText", Json{{"range", "A1"}});
    ok("home.shrinkToFit", Json{{"range", "A1"}});
    // Unlike the two vertical positions, wrap and shrink are separate fields, and setting one
    // leaves the other.
    EXPECT_TRUE(style("A1").align.wrap && style("A1").align.shrink);
    ok("home.lockCell", Json{{"range", "A1"}, {"on", false}});
    EXPECT_FALSE(style("A1").protection.locked);
}

// -- Fonts ------------------------------------------------------------------------

TEST_F(FormatTest, FontSizeRoundsToHalfPointsWithinItsBounds) {
    // Sizes go to the nearest half point, and a tie goes up: 10.25 lies midway between 10 and 10.5
    // and is stored as 10.5, while 1.2 goes down to 1.
    const struct {
        double given;
        float stored;
    } cases[] = {{10.2, 10}, {10.25, 10.5}, {10.8, 11}, {1.2, 1}, {409, 409}};
    for (const auto& c : cases) {
        ok("home.fontSize", Json{{"range", "A1"}, {"size", c.given}});
        EXPECT_EQ(style("A1").font.size, c.stored) << c.given;
    }
    // The bounds apply to the number as given, before rounding: 0.99 would round to 1 and 409.01
    // to 409, yet both are refused.
    for (const double bad : {0.99, 409.01})
        EXPECT_EQ(fails("home.fontSize", Json{{"size", bad}}),
                  "The number must be between 1 and 409.");
    // A number written as text is not converted; it counts as a missing size.
    EXPECT_EQ(fails("home.fontSize", Json{{"size", "12"}}),
              "invalid parameters for `home.fontSize`: missing `size`");
}

TEST_F(FormatTest, FontSizeStepsFromTheActiveCellToEveryTarget) {
    // A step goes to the next listed size, so 13 moves to 14 or 12. Past the ends of the list it
    // jumps to the limits: up from 96 gives 409, down from 8 gives 1.
    const struct {
        float from;
        float up, down;
    } cases[] = {{11, 12, 10}, {96, 409, 72}, {8, 9, 1}, {7.5, 8, 1}, {13, 14, 12}};
    for (const auto& c : cases) {
        ok("home.fontSize", Json{{"range", "A1"}, {"size", c.from}});
        // The new size comes from A1, the active cell, and is written to B1. A1 keeps `c.from`, so
        // the decrease below starts from the same size and not from the increased one.
        EXPECT_EQ(ok("home.increaseFontSize", Json{{"range", "B1"}}), (Json{{"size", c.up}}))
            << c.from;
        EXPECT_EQ(ok("home.decreaseFontSize", Json{{"range", "B1"}}), (Json{{"size", c.down}}))
            << c.from;
    }
}

TEST_F(FormatTest, FontNameDropsCharsetAndFamilyAndKeepsTheRest) {
    ok("home.bold", Json{{"range", "A1"}, {"on", true}});
    ok("home.fontName", Json{{"range", "A1"}, {"name", "Georgia"}});
    EXPECT_EQ(style("A1").font.name, "Georgia");
    // Only what belongs to the typeface is replaced; bold and the other font fields stay.
    EXPECT_TRUE(style("A1").font.bold);
    EXPECT_EQ(fails("home.fontName", Json{{"name", 3}}),
              "invalid parameters for `home.fontName`: missing `name`");
}

TEST_F(FormatTest, UnderlineTogglesAgainstTheRequestedKind) {
    EXPECT_EQ(ok("home.underline", Json{{"range", "A1"}}), (Json{{"on", true}}));
    EXPECT_EQ(style("A1").font.underline, model::Underline::Single);
    // `style` has no effect on this command: it always asks for the double kind. The cell has a
    // single underline, which differs, so the press turns double on instead of removing the line.
    EXPECT_EQ(ok("home.doubleUnderline", Json{{"range", "A1"}, {"style", "single"}}),
              (Json{{"on", true}}));
    EXPECT_EQ(style("A1").font.underline, model::Underline::Double);
    EXPECT_EQ(ok("home.doubleUnderline", Json{{"range", "A1"}}), (Json{{"on", false}}));
    EXPECT_EQ(style("A1").font.underline, model::Underline::None);
    // Here `style` does choose the kind, and `on` skips the comparison with the active cell.
    ok("home.underline", Json{{"range", "A1"}, {"style", "doubleAccounting"}, {"on", true}});
    EXPECT_EQ(style("A1").font.underline, model::Underline::DoubleAccounting);
    select("B1");
    // Without usable parameters the target is the selection, B1.
    EXPECT_EQ(ok("home.doubleUnderline", Json::array()), (Json{{"on", true}}))
        << "parameters that are no object count as none";
    EXPECT_EQ(style("B1").font.underline, model::Underline::Double);
}

// -- Alignment ----------------------------------------------------------------------

TEST_F(FormatTest, HorizontalAlignmentTurnsOffOnASecondPressUnlessOnIsGiven) {
    ok("home.alignCenter", Json{{"range", "A1"}});
    EXPECT_EQ(style("A1").align.h, model::HAlign::Center);
    ok("home.alignCenter", Json{{"range", "A1"}});
    EXPECT_EQ(style("A1").align.h, model::HAlign::General);
    ok("home.alignRight", Json{{"range", "A1"}});
    // The mere presence of `on` stops the toggle, even with null as its value. The on/off formats
    // differ: there an `on` that is not a boolean counts as absent.
    ok("home.alignRight", Json{{"range", "A1"}, {"on", nullptr}});
    EXPECT_EQ(style("A1").align.h, model::HAlign::Right);
    ok("home.alignMiddle", Json{{"range", "A1"}});
    ok("home.alignMiddle", Json{{"range", "A1"}});
    EXPECT_EQ(style("A1").align.v, model::VAlign::Center) << "vertical never toggles";
}

TEST_F(FormatTest, IndentStepsEachStyleFromItsOwnIndent) {
    ok("home.alignRight", Json{{"range", "B1"}});
    ok("home.increaseIndent", Json{{"range", "B1"}});
    // Each target steps from its own indent, not from the active cell's: A1 goes from 0 to 1 and
    // B1 from 1 to 2. General alignment becomes Left with the indent, while Right is kept.
    ok("home.increaseIndent", Json{{"range", "A1:B1"}});
    EXPECT_EQ(style("A1").align.indent, 1);
    EXPECT_EQ(style("A1").align.h, model::HAlign::Left);
    EXPECT_EQ(style("B1").align.indent, 2);
    EXPECT_EQ(style("B1").align.h, model::HAlign::Right);
    // A1 is named twice and so visited twice: 1 goes to 0, and the second step stays at 0.
    ok("home.decreaseIndent", Json{{"range", "A1:A1,A1"}});
    EXPECT_EQ(style("A1").align.indent, 0) << "overlapping ranges step twice, clamped at 0";
    // Two steps more than the maximum of 250, to show that the last ones are absorbed and not
    // refused.
    for (int i = 0; i < 252; ++i) ok("home.increaseIndent", Json{{"range", "C1"}});
    EXPECT_EQ(style("C1").align.indent, 250);
}

TEST_F(FormatTest, OrientationReadsWordsAndClampsNumbers) {
    // Words must match exactly, so "Up" is unknown and gives 0. Fractions are cut toward zero
    // (-45.9 gives -45), numbers are then held within -90 to 90, and values of other types count
    // as 0.
    const struct {
        Json angle;
        int rotation;
    } cases[] = {{"up", 90},         {"down", -90}, {"vertical", 255},
                 {"clockwise", -45}, {"Up", 0},     {"counterclockwise", 45},
                 {45.9, 45},         {-45.9, -45},  {1000, 90},
                 {-1000, -90},       {true, 0},     {nullptr, 0}};
    for (const auto& c : cases) {
        // A1 carries the rotation of the case before, so the rows that expect 0 also show that an
        // unreadable angle resets the cell instead of leaving it alone.
        ok("home.orientation", Json{{"range", "A1"}, {"angle", c.angle}});
        EXPECT_EQ(style("A1").align.rotation, c.rotation) << c.angle.dump();
    }
}

// -- Colours ------------------------------------------------------------------------

TEST_F(FormatTest, FillAndFontColours) {
    // Gives the fill a pattern and a colour first, so that the next call has something to replace
    // besides the foreground.
    ok("home.formatCells",
       Json{{"range", "A1"},
            {"style", Json::parse(R"({"fill": ["Gray125", "Auto", {"Rgb": 5}]})")}});
    ok("home.fillColor", Json{{"range", "A1"}, {"color", "#ff0000"}});
    EXPECT_EQ(style("A1").fill.pattern, model::PatternType::Solid);
    EXPECT_TRUE(style("A1").fill.fg.eq(Color::rgb(0xFF0000)));
    EXPECT_TRUE(style("A1").fill.bg.is_auto());
    ok("home.fillColor", Json{{"range", "A1"}, {"color", "None"}});
    EXPECT_EQ(style("A1").fill.pattern, model::PatternType::None);
    EXPECT_TRUE(style("A1").fill.fg.is_auto());
    // The tint is given as a fraction and stored in thousandths: -0.25 becomes -250.
    ok("home.fontColor", Json{{"range", "A1"}, {"color", Json{{"theme", 4}, {"tint", -0.25}}}});
    EXPECT_TRUE(style("A1").font.color.eq(Color::theme(4, -250)));
    // The range is unreadable too, yet the colour is reported, so the colour is read first. Text
    // is not trimmed (" auto"), and a theme index must be a whole-number JSON value, which 4.0 is
    // not.
    for (const Json& bad : {Json(nullptr), Json(3), Json::array({"#FF0000"}), Json(" auto"),
                            Json{{"theme", -1}}, Json{{"theme", 4.0}}})
        EXPECT_EQ(fails("home.fontColor", Json{{"color", bad}, {"range", "bad!"}}),
                  "invalid parameters for `home.fontColor`: missing or invalid `color`")
            << bad.dump();
}

// -- Number formats -----------------------------------------------------------------

TEST(SteppedFormatCode, OneDecimalMoreOrLessPerSection) {
    // An empty cell value; it is passed for explicit codes, whose decimals are counted in the code
    // itself.
    const Value none;
    // Each section is stepped on its own and quoted text is skipped. Only the digits before an
    // exponent change, and dates and `@` stay as they are. Removing the last decimal takes the
    // point along ("0.0" gives "0"), but a point written without decimals stays ("0.").
    const struct {
        const char* code;
        const char* up;
        const char* down;
    } cases[] = {
        {"0.00", "0.000", "0.0"},
        {"0.0", "0.00", "0"},
        {"0", "0.0", "0"},
        {"#,##0", "#,##0.0", "#,##0"},
        {"0%", "0.0%", "0%"},
        {"??", "??.0", "??"},
        {"0.00E+00", "0.000E+00", "0.0E+00"},
        {"0.0E+00", "0.00E+00", "0E+00"},
        {"[Red]0.00", "[Red]0.000", "[Red]0.0"},
        {"m/d/yyyy", "m/d/yyyy", "m/d/yyyy"},
        {"@", "@", "@"},
        {"0.", "0.0", "0."},
        {"#,##0.;(#,##0.)", "#,##0.0;(#,##0.0)", "#,##0.;(#,##0.)"},
        {R"(_("$"* #,##0.00_);_("$"* \(#,##0.00\);_("$"* "-"??_);_(@_))",
         R"(_("$"* #,##0.000_);_("$"* \(#,##0.000\);_("$"* "-"??.0_);_(@_))",
         R"(_("$"* #,##0.0_);_("$"* \(#,##0.0\);_("$"* "-"??_);_(@_))"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(format::stepped_format_code(c.code, none, 1), c.up) << c.code;
        EXPECT_EQ(format::stepped_format_code(c.code, none, -1), c.down) << c.code;
    }
    // General has no decimals to count, so the value supplies them: 3.14159 shows five, giving six
    // or four. 42 shows none, and a text counts as none as well.
    EXPECT_EQ(format::stepped_format_code("General", Value::number(3.14159), 1), "0.000000");
    EXPECT_EQ(format::stepped_format_code("General", Value::number(3.14159), -1), "0.0000");
    EXPECT_EQ(format::stepped_format_code("General", Value::number(42), 1), "0.0");
    EXPECT_EQ(format::stepped_format_code("General", Value::number(42), -1), "0");
    EXPECT_EQ(format::stepped_format_code("General", Value::text_from_str("x"), 1), "0.0");
}

TEST(RangeLineCells, OneLineOfCellsInOrderOrTheRefusal) {
    const std::string p = "invalid parameters for `data.forecastSheet`: ";
    // 10,001 cells are the most accepted. A1:CW101 is 101 x 101 = 10,201 cells and no single line
    // either, and it gets the size message, so the size is checked before the shape.
    const struct {
        const char* range;
        std::size_t count;
        const char* first;
        const char* last;
        std::string error;
    } cases[] = {
        {"A1:A10001", 10001, "A1", "A10001", ""},
        {"B2", 1, "B2", "B2", ""},
        {"C3:H3", 6, "C3", "H3", ""},
        {"A1:A10002", 0, "", "", p + "at most 10000 rows of history"},
        {"A1:CW101", 0, "", "", p + "at most 10000 rows of history"},
        {"A1:B2", 0, "", "", p + "the timeline and the values are each one row or one column"},
    };
    for (const auto& c : cases) {
        const auto cells = format::range_line_cells(range(c.range));
        if (!c.error.empty()) {
            ASSERT_FALSE(cells) << c.range;
            EXPECT_EQ(cells.error().text(), c.error) << c.range;
            continue;
        }
        ASSERT_TRUE(cells) << c.range;
        ASSERT_EQ(cells->size(), c.count) << c.range;
        EXPECT_EQ(cells->front(), range(c.first).start) << c.range;
        EXPECT_EQ(cells->back(), range(c.last).start) << c.range;
        // One coordinate is fixed along a line, so the larger of the two differences is the step,
        // and it must be 1: no gap and no repeated cell.
        for (std::size_t i = 1; i < cells->size(); ++i)
            EXPECT_EQ(std::max((*cells)[i].row - (*cells)[i - 1].row,
                               (*cells)[i].col - (*cells)[i - 1].col),
                      1u)
                << c.range << " at " << i;
    }
}

TEST_F(FormatTest, NumberFormatCommands) {
    // Preset names match by exact case, so "percentage" is taken as a format code itself. `code`
    // wins over `format`, but only when it is a string: the number 5 is passed over and the Text
    // preset applies.
    const struct {
        Json params;
        const char* code;
    } cases[] = {
        {{{"format", "Percentage"}}, "0.00%"},
        {{{"format", "percentage"}}, "percentage"},
        {{{"format", "0.0"}}, "0.0"},
        {{{"code", "0.0"}, {"format", "Text"}}, "0.0"},
        {{{"code", 5}, {"format", "Text"}}, "@"},
        {{{"code", ""}}, ""},
    };
    for (const auto& c : cases) {
        Json p = c.params;
        p["range"] = "A1";
        ok("home.numberFormat", p);
        EXPECT_EQ(num_fmt("A1"), c.code) << c.params.dump();
    }
    EXPECT_EQ(fails("home.numberFormat"),
              "invalid parameters for `home.numberFormat`: missing `format` or `code`");
    ok("home.accounting", Json{{"range", "A1"}, {"symbol", "€"}});
    EXPECT_EQ(num_fmt("A1"), R"(_("€"* #,##0.00_);_("€"* \(#,##0.00\);_("€"* "-"??_);_(@_))");
    // A symbol that is not a string is ignored, and the plain Accounting preset is used.
    ok("home.accounting", Json{{"range", "A1"}, {"symbol", 3}});
    EXPECT_EQ(num_fmt("A1"), format::number_format_preset("Accounting"));
    // The symbol is placed between quotes in the code, where a quote or backslash would break the
    // section. The last entry is U+0085 in UTF-8, a control character outside ASCII.
    for (const char* bad : {"a\"b", "\\", "\t", "\xC2\x85"})
        EXPECT_EQ(fails("home.accounting", Json{{"symbol", bad}}),
                  "invalid parameters for `home.accounting`: the symbol can't contain a quote, a "
                  "backslash or a control character");
    ok("home.percent", Json{{"range", "A1"}});
    EXPECT_EQ(num_fmt("A1"), "0%");
    ok("home.comma", Json{{"range", "A1"}});
    EXPECT_EQ(num_fmt("A1").size(), 49u);
}

TEST_F(FormatTest, DecimalStepsFromTheActiveCellToTheTarget) {
    ok("home.numberFormat", Json{{"range", "A1"}, {"code", "0.0"}});
    ok("home.numberFormat", Json{{"range", "C3"}, {"code", "0.0000"}});
    select("A1");
    // The step starts from the "0.0" of the active cell and overwrites C3: the result has two
    // decimals, not the five that C3's own code would give.
    ok("home.increaseDecimal", Json{{"range", "C3"}});
    EXPECT_EQ(num_fmt("C3"), "0.00");
    set("A1", 3.14159);
    ok("home.numberFormat", Json{{"range", "A1"}, {"code", "General"}});
    // With General the value of the active cell counts: five decimals shown, one fewer written.
    ok("home.decreaseDecimal", Json{{"range", "A1"}});
    EXPECT_EQ(num_fmt("A1"), "0.0000");
}

// -- Format Cells -------------------------------------------------------------------

TEST_F(FormatTest, FormatCellsMergesAPartialStyleIntoEachTarget) {
    ok("home.fontColor", Json{{"range", "A1"}, {"color", "#FF0000"}});
    ok("home.italic", Json{{"range", "A1"}});
    ok("home.formatCells", Json{{"range", "A1:B1"}, {"style", {{"font", {{"bold", true}}}}}});
    EXPECT_TRUE(style("A1").font.bold && style("A1").font.italic && style("B1").font.bold);
    EXPECT_TRUE(style("A1").font.color.eq(Color::rgb(0xFF0000)));
    // When both spellings of the key are present, `num_fmt` is the one that counts.
    ok("home.formatCells",
       Json{{"range", "A1"}, {"style", {{"numFmt", "0.0"}, {"num_fmt", "0.00"}}}});
    EXPECT_EQ(num_fmt("A1"), "0.00");
    const std::string refused =
        fails("home.formatCells", Json{{"style", {{"align", {{"h", "Centre"}}}}}});
    EXPECT_TRUE(refused.starts_with("invalid parameters for `home.formatCells`: ")) << refused;
    EXPECT_NE(refused.find("Centre"), std::string::npos) << refused;
    // A null `style` is an error, while leaving the key out opens the dialog, as checked below.
    EXPECT_FALSE(fails("home.formatCells", Json{{"style", nullptr}}).empty());
    ok("home.formatCells", Json{{"style", Json::object()}});
    const std::size_t requests = engine.ui_requests.size();
    // Without a `style` the command has nothing to apply: it queues a request for the dialog and
    // answers null.
    EXPECT_EQ(ok("home.formatCells", Json{{"range", "A1"}}), Json());
    ASSERT_EQ(engine.ui_requests.size(), requests + 1);
    EXPECT_EQ(engine.ui_requests.back().dialog, "formatCells");
    ok("home.bold", Json{{"range", "A1"}});
    EXPECT_EQ(last_undo_label(), "Bold");
    // The toggle above turned bold off, so this patch changes A1 again. The undo step is named
    // after the command and not after the field it touches.
    ok("home.formatCells", Json{{"range", "A1"}, {"style", {{"font", {{"bold", true}}}}}});
    EXPECT_EQ(last_undo_label(), "Format Cells");
}

TEST_F(FormatTest, AColourInAFormatCellsPatchReplacesEveryFormOfColour) {
    // With B1 left alone, the targets start from three forms of colour: RGB, the default and
    // theme.
    ok("home.fontColor", Json{{"range", "A1"}, {"color", "#FF0000"}});
    ok("home.fontColor", Json{{"range", "C1"}, {"color", Json{{"theme", 2}}}});
    select("A1");  // the active cell has an RGB colour
    // The patch replaces the colour as one value. Merging it key by key would leave A1 with an RGB
    // and a theme entry side by side. The tint is written here in thousandths, not as the fraction
    // `home.fontColor` takes.
    ok("home.formatCells",
       Json{{"range", "A1:C1"},
            {"style", Json::parse(R"({"font": {"color": {"Theme": [4, -250]}}})")}});
    for (const char* at : {"A1", "B1", "C1"})
        EXPECT_TRUE(style(at).font.color.eq(Color::theme(4, -250))) << at;
    // The opposite direction: all three cells now hold a theme colour, which RGB must replace
    // completely, tint included.
    ok("home.formatCells",
       Json{{"range", "A1:C1"}, {"style", Json::parse(R"({"font": {"color": {"Rgb": 255}}})")}});
    for (const char* at : {"A1", "B1", "C1"})
        EXPECT_TRUE(style(at).font.color.eq(Color::rgb(255))) << at;
}

}  // namespace
}  // namespace calvix::engine::test
