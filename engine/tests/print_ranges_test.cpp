// engine/tests/print_ranges_test.cpp — the print area, the print titles and
// the manual page breaks of the active sheet.
#include "engine/tests/edit_fixture.h"

namespace calvix::engine::test {
namespace {

using Span = std::optional<std::pair<std::uint32_t, std::uint32_t>>;

// Runs the print area, print title and page break commands and reads the outcome from the stored
// print settings of the active sheet. Commands take rows and columns as people write them, while
// the settings hold zero-based indexes, so rows "1:2" are stored as the pair 0 and 1, both ends
// included. An empty optional means that nothing is set, which area() shows as an empty text. Most
// tests are chains in which a step starts from the state the one before it left, so their order
// matters.
class PrintRangesTest : public EditTest {
  protected:
    const model::PrintSettings& print() { return *sheet().print; }
    std::string area() { return print().print_area ? print().print_area->to_a1() : ""; }
};

TEST_F(PrintRangesTest, PrintAreaFromRangeOrSelection) {
    ok("selection.set", Json{{"range", "C3:E4,G1"}});
    // Without a range the selection is used, and of its two ranges the first one counts. The same
    // holds for a list passed as "range" below.
    EXPECT_EQ(ok("pageLayout.printArea"), Json());
    EXPECT_EQ(area(), "C3:E4");
    ok("pageLayout.printArea", Json{{"range", "B2:D9,F1:F4"}});
    EXPECT_EQ(area(), "B2:D9");
    ok("pageLayout.printArea", Json{{"range", "Sheet3!B3:D9"}});
    EXPECT_EQ(area(), "B3:D9") << "a prefix does not choose the sheet";
    ok("pageLayout.printArea", Json{{"clear", "yes"}, {"range", "A1:B2"}});
    EXPECT_EQ(area(), "A1:B2") << "only true clears";
    // The range is parsed even when "clear" is true, so a bad one fails the call and the area
    // stays.
    EXPECT_FALSE(
        fails("pageLayout.printArea", Json{{"clear", true}, {"range", "nonsense"}}).empty());
    EXPECT_EQ(area(), "A1:B2");
    ok("pageLayout.printArea", Json{{"clear", true}});
    EXPECT_FALSE(print().print_area.has_value());
}

TEST_F(PrintRangesTest, PrintTitlesSetAndClear) {
    ok("pageLayout.printTitles", Json{{"rows", "1:2"}, {"cols", "B:D"}});
    EXPECT_EQ(print().title_rows, (Span{{0, 1}}));
    EXPECT_EQ(print().title_cols, (Span{{1, 3}}));
    // From a block of cells the row part alone is taken for "rows": 3 to 7, stored as 2 to 6.
    ok("pageLayout.printTitles", Json{{"rows", "B3:D7"}});
    EXPECT_EQ(print().title_rows, (Span{{2, 6}}));
    EXPECT_EQ(print().title_cols, (Span{{1, 3}})) << "cols not given stay";
    // A range is read for its extent in the direction asked. A:A spans all 1,048,576 rows and 3:3
    // all 16,384 columns, hence the last indexes 1,048,575 and 16,383.
    ok("pageLayout.printTitles", Json{{"rows", "A:A"}, {"cols", "3:3"}});
    EXPECT_EQ(print().title_rows, (Span{{0, 1'048'575}})) << "a column range covers every row";
    EXPECT_EQ(print().title_cols, (Span{{0, 16'383}}));
    // A missing argument keeps the title, while null, or blank text as in the last step, clears
    // it.
    ok("pageLayout.printTitles");
    EXPECT_EQ(print().title_rows, (Span{{0, 1'048'575}}));
    ok("pageLayout.printTitles", Json{{"rows", nullptr}});
    EXPECT_FALSE(print().title_rows.has_value());
    EXPECT_TRUE(print().title_cols.has_value());
    ok("pageLayout.printTitles", Json{{"cols", "  "}});
    EXPECT_FALSE(print().title_cols.has_value());
}

TEST_F(PrintRangesTest, PrintTitlesErrorsChangeNothing) {
    ok("pageLayout.printTitles", Json{{"rows", "1:1"}, {"cols", "A:A"}});
    // A sheet prefix is refused here, though the print area command accepts one. In the last case
    // the rows are valid and the columns are not, so both must be checked before either is stored.
    const std::pair<Json, std::string> cases[] = {
        {Json{{"rows", "Sheet1!1:2"}}, "`rows` is not a range: `Sheet1!1:2`"},
        {Json{{"rows", 1}}, "`rows` must be text like \"1:2\" or \"A:A\""},
        {Json{{"rows", "x"}, {"cols", "B:B"}}, "`rows` is not a range: `x`"},
        {Json{{"rows", "2:2"}, {"cols", true}}, "`cols` must be text like \"1:2\" or \"A:A\""},
    };
    for (const auto& [params, message] : cases) {
        EXPECT_NE(fails("pageLayout.printTitles", params).find(message), std::string::npos)
            << params.dump();
        EXPECT_EQ(print().title_rows, (Span{{0, 0}}));
        EXPECT_EQ(print().title_cols, (Span{{0, 0}}));
    }
}

TEST_F(PrintRangesTest, BreaksInsertRemoveReset) {
    using Breaks = std::vector<std::uint32_t>;
    // The expected lists are running totals: each step is applied to the breaks left by the steps
    // before it.
    struct Step {
        Json params;
        Breaks rows;
        Breaks cols;
    };
    ok("selection.set", Json{{"range", "C5"}});
    // A break is stored as the index of the row below it or the column to its right, so C5 gives
    // row 4 and column 2. Nothing lies left of column A or above row 1: A9 adds a row break alone,
    // E1 a column break alone and A1 neither. Lists stay sorted and free of duplicates. Insert
    // wins over remove, and reset wins over insert. Removing at C5 takes out both of its breaks,
    // and removing where there are none succeeds.
    const Step steps[] = {
        {Json::object(), {4}, {2}},
        {Json{{"cell", "C5"}}, {4}, {2}},
        {Json{{"cell", "A9"}}, {4, 8}, {2}},
        {Json{{"cell", "A3"}}, {2, 4, 8}, {2}},
        {Json{{"cell", "C1"}, {"insert", "yes"}}, {2, 4, 8}, {2}},
        {Json{{"cell", "E1"}, {"insert", true}, {"remove", true}}, {2, 4, 8}, {2, 4}},
        {Json{{"cell", "A1"}}, {2, 4, 8}, {2, 4}},
        {Json{{"cell", "C5"}, {"remove", true}}, {2, 8}, {4}},
        {Json{{"cell", "Z99"}, {"remove", true}}, {2, 8}, {4}},
        {Json{{"reset", true}, {"insert", true}}, {}, {}},
    };
    for (const Step& s : steps) {
        EXPECT_EQ(ok("pageLayout.breaks", s.params), Json());
        EXPECT_EQ(print().row_breaks, s.rows) << s.params.dump();
        EXPECT_EQ(print().col_breaks, s.cols) << s.params.dump();
    }
    (void)doc().workbook_mut().add_sheet("Sheet2");
    // Sheet2 has just been added, so the last cell is refused for having a prefix at all and not
    // for naming a sheet that does not exist.
    for (const Json& cell : {Json("bad"), Json(3), Json("Sheet2!B2")})
        EXPECT_FALSE(run("pageLayout.breaks", Json{{"cell", cell}}).has_value()) << cell.dump();
    EXPECT_TRUE(print().row_breaks.empty());
    // A single undo takes back the reset, which shows that the refused calls after it left no undo
    // entry.
    ok("edit.undo");
    EXPECT_EQ(print().row_breaks, (Breaks{2, 8}));
}

}  // namespace
}  // namespace calvix::engine::test
