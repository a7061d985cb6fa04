// engine/tests/toolpak_command_test.cpp — "data.analysisToolPak": the
// listing, choosing a tool by id or label, placing the report, refusing
// occupied cells, percent formats, new sheets and the single undo step.
#include "engine/command_families/analysis/toolpak_command.h"

#include <gtest/gtest.h>

#include "engine/command_kit/param_readers.h"
#include "engine/command_kit/run_command.h"
#include "engine/tests/toolpak_fixture.h"

namespace calvix::engine::test {
namespace {

constexpr std::string_view kCmd = "data.analysisToolPak";

// Sends the command through `run_command`, as a caller would, so reading the parameters, placing
// the report and recording the undo step are tested together. The helpers fetch the workbook at
// each call and so show the state after the latest command.
struct ToolPakCommand : ToolPakTest {
    // A1:A5 holds 1 … 5.
    void SetUp() override { load({{"A1", {N(1), N(2), N(3), N(4), N(5)}}}); }
    CommandResult run(Json params) { return run_command(engine, kCmd, std::move(params)); }
    const model::Sheet& sheet(std::size_t i) { return workbook().sheet(i); }
    std::string format_at(std::size_t s, std::uint32_t r, std::uint32_t c) {
        // A cell holds only an index into the workbook's style table, so its number format is
        // found in two steps.
        return std::string(workbook().styles.get().get(sheet(s).style_at(r, c)).num_fmt.view());
    }
};

TEST_F(ToolPakCommand, ListingChangesNothingAndQueuesTheDialog) {
    // No tool counts as chosen when the parameter is absent, blank or not text, or when the
    // parameters are an array. Each of these asks for the listing.
    for (const Json& params :
         {Json::object(), Json{{"tool", "  "}}, Json::array(), Json{{"tool", 3}}}) {
        // The engine is shared by all passes of the loop. Without this the second pass would find
        // two requests and fail the count below.
        engine.ui_requests.clear();
        auto got = run(params);
        ASSERT_TRUE(got) << error_text(got);
        ASSERT_EQ((*got)["tools"].size(), 13u) << params.dump();
        EXPECT_EQ((*got)["tools"][0],
                  (Json{{"id", "anovaSingle"}, {"label", "Anova: Single Factor"}}));
        EXPECT_EQ((*got)["tools"][12]["id"], "tTestUnequal");
        ASSERT_EQ(engine.ui_requests.size(), 1u);
        EXPECT_EQ(engine.ui_requests[0].dialog, "analysisToolPak");
    }
    EXPECT_EQ(active(engine).undo.size(), 0u);
    EXPECT_EQ(workbook().sheets.size(), 1u);
}

TEST_F(ToolPakCommand, ToolsMatchByLettersAndDigits) {
    // Case, spaces and punctuation don't count, and either the id or the label may match:
    // `AnovaSingleFactor` equals the label `Anova: Single Factor` once both are reduced to letters
    // and digits.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"t-Test: Paired Two Sample for Means", "tTestPaired"},
        {"TTESTPAIRED", "tTestPaired"},
        {"t test paired", "tTestPaired"},
        {"Anova: Single Factor", "anovaSingle"},
        {"anova single factor", "anovaSingle"},
        {"AnovaSingleFactor", "anovaSingle"},
        {"anovaSingle", "anovaSingle"},
        {"F-Test Two-Sample for Variances", "fTest"},
        {"rank and percentile", "rankPercentile"},
    };
    for (const auto& [text, id] : cases) {
        const ToolPakTool* tool = find_toolpak_tool(text);
        ASSERT_NE(tool, nullptr) << text;
        EXPECT_EQ(tool->id, id) << text;
    }
    // Nothing is left of this text after the reduction, and nothing must not match a tool.
    EXPECT_EQ(find_toolpak_tool("---"), nullptr);
    // Part of a name is not enough, since several tools begin with these words. The message quotes
    // the text with its outer spaces trimmed.
    EXPECT_EQ(error_text(run(Json{{"tool", " t test "}})),
              std::string(kInvalid) + "unknown tool `t test`");
    // Two dashes are not blank, so they give an error and not the listing.
    EXPECT_EQ(error_text(run(Json{{"tool", "--"}})), std::string(kInvalid) + "unknown tool `--`");
    load({{"A1", {N(1), N(2), N(3), N(4)}}, {"B1", {N(2), N(2), N(4), N(5)}}});
    auto got = run(Json{
        {"tool", "T TEST PAIRED"}, {"range1", "A1:A4"}, {"range2", "B1:B4"}, {"output", "D1"}});
    ASSERT_TRUE(got) << error_text(got);
    EXPECT_EQ((*got)["tool"], "tTestPaired");
}

TEST(ToolPakReportSize, FourMillionCellsAtMost) {
    ReportGrid fits;
    // The size is that of the rectangle reaching from the first cell to the furthest row and
    // column, not the number of filled cells. One cell at row 1999, column 1999 makes 2000 × 2000
    // = 4,000,000, exactly the limit.
    put_report_number(fits, 1999, 1999, 1);
    auto extent = report_extent(fits);
    ASSERT_TRUE(extent);
    EXPECT_EQ(extent->rows, 2000u);
    ReportGrid over;
    // Two cells that are far apart span 2001 × 2000 = 4,002,000, which is over the limit although
    // almost all of it is empty.
    put_report_number(over, 2000, 0, 1);
    put_report_number(over, 0, 1999, 1);
    EXPECT_EQ(error_text(report_extent(over)), std::string(kInvalid) + "the report is too large");
    // An empty grid still counts as one cell, so the extent is never zero rows or columns here.
    auto empty = report_extent(ReportGrid{});
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->rows * empty->cols, 1u);
}

TEST_F(ToolPakCommand, PlacementAndResult) {
    // Only the top left cell of `output` matters: `E1:Z99` places a report of 15 rows and 2
    // columns at E1:F15. A given `output` also wins over `newSheet`, so no sheet is added.
    auto got = run(Json{{"tool", "descriptive"},
                        {"range", "A1:A5"},
                        {"output", "E1:Z99"},
                        {"newSheet", "Ignored"}});
    ASSERT_TRUE(got) << error_text(got);
    EXPECT_EQ(*got, (Json{{"tool", "descriptive"},
                          {"sheet", "Sheet1"},
                          {"range", "E1:F15"},
                          {"rows", 15},
                          {"cols", 2}}));
    EXPECT_EQ(sheet(0).value_at(0, 4).display_text(), "Column1");
    EXPECT_EQ(number_at(engine, 2, 5), 3);
    EXPECT_EQ(workbook().sheets.size(), 1u);
    // One input value gives a report of one cell, and a sheet name in front of the output cell is
    // accepted.
    auto one =
        run(Json{{"tool", "exponentialSmoothing"}, {"range", "A1"}, {"output", "Sheet1!B2"}});
    ASSERT_TRUE(one) << error_text(one);
    EXPECT_EQ((*one)["range"], "B2");
    EXPECT_EQ((*one)["rows"], 1);
    EXPECT_TRUE(sheet(0).value_at(1, 1).eq(E(ErrorKind::NA)));
}

TEST_F(ToolPakCommand, NewSheetBecomesActiveWithItsOwnSelection) {
    // Puts the selection of the first sheet on C4, so that the test can tell whether it survives
    // the switch to the new sheet.
    active(engine).selection = Selection::at(CellRef{3, 2});
    // `outputTo` is read without regard to case and wins over `output`: E1 is ignored and the
    // report starts at A1 of the new sheet.
    auto got = run(Json{
        {"tool", "movingAverage"}, {"range", "A1:A5"}, {"outputTo", "NEWSHEET"}, {"output", "E1"}});
    ASSERT_TRUE(got) << error_text(got);
    EXPECT_EQ((*got)["sheet"], "Sheet2");
    EXPECT_EQ((*got)["range"], "A1:A5");
    ASSERT_EQ(workbook().sheets.size(), 2u);
    EXPECT_EQ(workbook().active_sheet.get(), 1u);
    // The last average covers three values, (3 + 4 + 5) / 3 = 4.
    EXPECT_EQ(number_at(engine, 4, 0, 1), 4);
    EXPECT_EQ(active(engine).selection.active, (CellRef{0, 0}));
    // Going back to the first sheet restores its own selection. It also makes the plain `A1:A5` in
    // the next run refer to the input data again.
    active(engine).set_active_sheet(0);
    EXPECT_EQ(active(engine).selection.active, (CellRef{3, 2}));
    // The outer spaces of the given name are trimmed before the sheet is created.
    auto named =
        run(Json{{"tool", "movingAverage"}, {"range", "A1:A5"}, {"newSheet", " Results "}});
    ASSERT_TRUE(named) << error_text(named);
    EXPECT_EQ((*named)["sheet"], "Results");
    EXPECT_EQ(workbook().sheet(2).name, "Results");
    EXPECT_EQ(workbook().active_sheet.get(), 2u);
    // An empty `output` is the one taken, so the report goes to a new sheet.
    auto blank = run(Json{{"tool", "movingAverage"},
                          {"range", "Sheet1!A1:A5"},
                          {"output", ""},
                          {"outputRange", "E1"}});
    ASSERT_TRUE(blank) << error_text(blank);
    EXPECT_EQ((*blank)["sheet"], "Sheet3");
}

TEST_F(ToolPakCommand, OneUndoStepTakesTheReportAndTheSheetAway) {
    const std::size_t before = active(engine).undo.size();
    // With neither `output` nor `newSheet` given, the report goes to a new sheet. Adding the sheet
    // and filling it must count as one step, or the undo below would leave an empty sheet behind.
    ASSERT_TRUE(run(Json{{"tool", "rankPercentile"}, {"range", "A1:A5"}}));
    EXPECT_EQ(active(engine).undo.size(), before + 1);
    auto undone = run_command(engine, "edit.undo", Json::object());
    ASSERT_TRUE(undone) << error_text(undone);
    EXPECT_EQ((*undone)["undone"], "Data Analysis");
    EXPECT_EQ(workbook().sheets.size(), 1u);
    ASSERT_TRUE(run(Json{{"tool", "rankPercentile"}, {"range", "A1:A5"}, {"output", "C1"}}));
    ASSERT_TRUE(run_command(engine, "edit.undo", Json::object()));
    EXPECT_TRUE(sheet(0).value_at(0, 2).is_empty());
    // F6 is the last cell of a report placed at C1, so both corners of C1:F6 are checked.
    EXPECT_TRUE(sheet(0).value_at(5, 5).is_empty());
}

TEST_F(ToolPakCommand, PercentCellsAndKeptFormats) {
    // C1:F6 carries a date format but no data: no overwrite is needed.
    {
        // `commit` makes the edit as a transaction outside the command under test. The lambda
        // hands on the first error, so a failed setup shows in the assertion below.
        auto edit = commit(engine, [](Transaction& tx) -> CommandResult {
            // Derives a style from style 0 with only the number format changed, and returns its
            // index.
            const std::uint32_t date =
                tx.workbook.styles.write().with_num_fmt_text(0, "yyyy-mm-dd");
            for (std::uint32_t r = 0; r < 6; ++r)
                for (std::uint32_t c = 2; c < 6; ++c)
                    if (auto w = tx.set_cell_style(0, r, c, date); !w)
                        return std::unexpected(w.error());
            return Json();
        });
        ASSERT_TRUE(edit) << error_text(edit);
    }
    auto got = run(Json{{"tool", "rankPercentile"}, {"range", "A1:A5"}, {"output", "C1"}});
    ASSERT_TRUE(got) << error_text(got);
    // The percent column is the fourth of the report, column F here. Only its number cells are
    // given the percent format; column E and the header keep the date format they had.
    EXPECT_EQ(format_at(0, 1, 5), "0.00%");
    EXPECT_EQ(format_at(0, 5, 5), "0.00%");
    EXPECT_EQ(format_at(0, 1, 4), "yyyy-mm-dd");
    EXPECT_EQ(format_at(0, 0, 5), "yyyy-mm-dd");  // the header is no percent cell
    // The ranking lists the largest value first, so D2 holds 5.
    EXPECT_EQ(number_at(engine, 1, 3), 5);
    // On a new sheet the percent cells get the format over the default style.
    ASSERT_TRUE(run(Json{{"tool", "rankPercentile"}, {"range", "Sheet1!A1:A5"}}));
    EXPECT_EQ(format_at(1, 1, 3), "0.00%");
    EXPECT_EQ(format_at(1, 1, 2), "General");
}

TEST_F(ToolPakCommand, OccupiedOutputNeedsOverwrite) {
    {
        auto edit = commit(engine, [](Transaction& tx) -> CommandResult {
            // F15 gets a formula whose result is empty text: it looks blank on the sheet, but the
            // cell has content.
            if (auto w = tx.set_cell(0, 14, 5, formula_cell("=\"\"")); !w)
                return std::unexpected(w.error());
            return write_number(tx, 0, 1, 5, 99);  // F2: a cell the report leaves empty
        });
        ASSERT_TRUE(edit) << error_text(edit);
    }
    const Json params{{"tool", "descriptive"}, {"range", "A1:A5"}, {"output", "E1"}};
    EXPECT_EQ(error_text(run(params)),
              "The output range E1:F15 already holds data; pass overwrite: true to replace it.");
    EXPECT_EQ(number_at(engine, 1, 5), 99);
    // The flag is accepted as text in any case shown here and as the number 1. The second pass
    // replaces the report that the first one wrote.
    for (const Json& yes : {Json("TRUE"), Json(1)}) {
        Json p = params;
        p["overwrite"] = yes;
        auto got = run(p);
        ASSERT_TRUE(got) << error_text(got);
    }
    // The cell pointer may be null, so it is tested before the formula is asked for.
    EXPECT_FALSE(sheet(0).cells().get(14, 5) && sheet(0).cells().get(14, 5)->has_formula());
    EXPECT_EQ(number_at(engine, 14, 5), 5);  // Count
    // Overwriting clears the whole rectangle first: F2 loses its 99 although the report has no
    // value to put there.
    EXPECT_TRUE(sheet(0).value_at(1, 5).is_empty());
}

TEST_F(ToolPakCommand, SpilledValuesCountAsData) {
    {
        auto edit = commit(engine, [](Transaction& tx) -> CommandResult {
            // The formula in H1 spills 1, 2, 3 over H1:J1. J1 then shows 3 without any content of
            // its own, so a check that looked only at stored cells would take it for free.
            if (auto w = tx.set_cell(0, 0, 7, formula_cell("=SEQUENCE(1,3)")); !w)
                return std::unexpected(w.error());
            return Json();
        });
        ASSERT_TRUE(edit) << error_text(edit);
    }
    ASSERT_TRUE(sheet(0).value_at(0, 9).eq(N(3)));
    const Json params{{"tool", "movingAverage"}, {"range", "A1:A5"}, {"output", "J1"}};
    EXPECT_EQ(error_text(run(params)),
              "The output range J1:J5 already holds data; pass overwrite: true to replace it.");
    Json p = params;
    p["overwrite"] = true;
    ASSERT_TRUE(run(p));
    // J1 now holds the first cell of the report, which is `#N/A` because the moving average
    // doesn't yet have enough values there.
    EXPECT_TRUE(sheet(0).value_at(0, 9).eq(E(ErrorKind::NA)));
    EXPECT_TRUE(sheet(0).cells().get(0, 7) != nullptr);  // the formula stays
}

TEST_F(ToolPakCommand, RefusalsChangeNothing) {
    const Json ma{{"tool", "movingAverage"}, {"range", "A1:A5"}};
    // Lays the extra parameters over a complete, valid request, so each case differs from a
    // working one only in what it names.
    auto with = [&](Json extra) {
        Json p = ma;
        for (const auto& [k, v] : extra.items()) p[k] = v;
        return p;
    };
    // XFD is the last column, so the second column for standard errors has no room. From A1048574
    // only three rows remain for a report of five. `sheet1` clashes with the existing `Sheet1`,
    // and its expected text is taken from the name check itself, as the bad range's is from the
    // range parser.
    const std::pair<Json, std::string> cases[] = {
        {with(Json{{"outputTo", "range"}}),
         std::string(kInvalid) + "missing `output` (the output range)"},
        {with(Json{{"output", "XFD1"}, {"standardErrors", true}}),
         "The report doesn't fit on the sheet below and right of the output cell."},
        {with(Json{{"output", "A1048574"}}),
         "The report doesn't fit on the sheet below and right of the output cell."},
        {with(Json{{"newSheet", "sheet1"}}), workbook().check_sheet_name("sheet1").error()},
        {with(Json{{"output", "Nowhere!A1"}}),
         error_text(parse_range_param(workbook(), "Nowhere!A1", kCmd))},
        {Json{{"tool", "movingAverage"}},
         std::string(kInvalid) + "missing `range` (the input range)"},
    };
    for (const auto& [params, text] : cases) {
        // Cleared so that the check below shows that a refused run doesn't open the dialog, as a
        // run without a tool would.
        engine.ui_requests.clear();
        EXPECT_EQ(error_text(run(params)), text) << params.dump();
        EXPECT_EQ(workbook().sheets.size(), 1u);
        EXPECT_TRUE(engine.ui_requests.empty());
    }
    // Rows 1048572 to 1048576 are exactly five, so this report ends on the last row of the sheet
    // and is accepted.
    EXPECT_TRUE(run(with(Json{{"output", "A1048572"}, {"overwrite", true}})));
    // The one step belongs to the successful run above, so none of the refusals recorded any.
    EXPECT_EQ(active(engine).undo.size(), 1u);
}

TEST_F(ToolPakCommand, ProtectedStructureRefusesANewSheet) {
    model::Workbook book = book_with({{"A1", {N(1), N(2), N(3)}}});
    // Set before the workbook is opened, so the document is protected from the start.
    book.protected_structure = true;
    open(engine, std::move(book));
    EXPECT_EQ(error_text(run(Json{{"tool", "movingAverage"}, {"range", "A1:A3"}})),
              "The workbook is protected and cannot be changed.");
    EXPECT_EQ(workbook().sheets.size(), 1u);
    // The protection covers adding sheets, not writing cells: the same request passes once it
    // names a place on an existing sheet.
    EXPECT_TRUE(run(Json{{"tool", "movingAverage"}, {"range", "A1:A3"}, {"output", "C1"}}));
}

TEST(ToolPakCommandNoBook, NeedsAWorkbook) {
    Engine engine;
    // The request also lacks its input range, but the check for an open workbook comes first and
    // decides the message.
    EXPECT_EQ(error_text(run_command(engine, kCmd, Json{{"tool", "histogram"}})),
              "command `data.analysisToolPak` is not available right now: no workbook open");
}

}  // namespace
}  // namespace calvix::engine::test
