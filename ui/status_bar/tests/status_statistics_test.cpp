// The status bar's statistic texts: which appear for which selection and
// choice, how a value takes the active cell's number format, and that the
// texts kept between frames follow every change of what they depend on.
#include "ui/status_bar/status_statistics.h"

#include <gtest/gtest.h>

#include "model/workbook.h"
#include "ui/grid/tests/tabs_fixture.h"

namespace calvix::ui::test {
namespace {

using status_bar::format_status_value;
using status_bar::kept_status_bar_stats_texts;
using status_bar::status_bar_stats_texts;
using Texts = std::vector<std::string>;

// Checks the statistic texts by writing cells, selecting ranges and comparing the resulting
// strings. StatsFixture adds short ways to write a cell, make a style from a format code and
// choose which statistics show. status_bar_stats_texts works from the engine alone, while
// kept_status_bar_stats_texts also takes the context and must give the same texts after every
// change. Values take the active cell's format, so each selection passes an active cell as well as
// its ranges.
struct StatsFixture : TabsPanelFixture {
    void number(std::uint32_t row, std::uint32_t col, double x) {
        (void)sheet().set_value(row, col, Value::number(x));
    }
    void text(std::uint32_t row, std::uint32_t col, std::string_view t) {
        (void)sheet().set_value(row, col, Value::text_from_str(t));
    }
    // Returns the index of a style based on style 0 with this number format; a test can put it on
    // a cell, a row or a column.
    std::uint32_t style_with(std::string_view code) {
        return document().workbook_mut().styles.write().with_num_fmt_text(0, code);
    }
    engine::StatusBarStats& shown() { return app.engine->prefs.status_bar; }
    void show_all() { shown() = {true, true, true, true, true, true}; }
};

TEST(StatusStatistics, ValuesTakeTheActiveCellsFormatWithGeneralGroupedAndNoTrailingPoint) {
    struct Case {
        std::string_view code;
        double value;
        std::string_view expected;
    };
    // The spelling of General matters: "General" groups 1234 as 1,234, while "general" leaves
    // 1234. The code "#,##0." asks for a bare decimal point, which must not show in the text.
    const Case cases[] = {
        {"0.00%", 0.375, "37.50%"},  {"General", 1234, "1,234"}, {"General", 1234.5, "1,234.5"},
        {"General", -0.25, "-0.25"}, {"#,##0.", 1234, "1,234"},  {"general", 1234, "1234"},
        {"0.00", 2.0 / 3.0, "0.67"},
    };
    for (const Case& c : cases) {
        // A new fixture for each case keeps styles and selections from carrying over.
        StatsFixture f;
        const std::uint32_t style = f.style_with(c.code);
        (void)f.sheet().set_cell_style(1, 1, style);
        // The active cell is B2, not the range's first cell, so a format read from the wrong place
        // would show.
        f.select({range(0, 0, 3, 3)}, CellRef{1, 1});
        EXPECT_EQ(format_status_value(f.document(), f.sheet(), c.value), c.expected) << c.code;
    }
}

TEST(StatusStatistics, WithoutACellStyleTheRowsThenTheColumnsStyleCounts) {
    StatsFixture f;
    const std::uint32_t percent = f.style_with("0%");
    const std::uint32_t fixed = f.style_with("0.000");
    // Neither cell C5 nor row 5 has a style yet, so the column's three decimals apply.
    f.sheet().cols.write()[2].style = fixed;
    f.select({range(0, 0, 9, 9)}, CellRef{4, 2});
    EXPECT_EQ(format_status_value(f.document(), f.sheet(), 0.5), "0.500");
    // The row now outranks the column, and 0.5 turns from 0.500 into 50%.
    f.sheet().rows.write()[4].style = percent;
    EXPECT_EQ(format_status_value(f.document(), f.sheet(), 0.5), "50%");
    // A style index past the table's end reads as style 0 (General).
    (void)f.sheet().set_cell_style(4, 2, 999);
    // The cell's own index still outranks the row's percent style although it is out of range;
    // otherwise 1234 would read as a percentage.
    EXPECT_EQ(format_status_value(f.document(), f.sheet(), 1234), "1,234");
}

TEST(StatusStatistics, TextsByTheSelectionAndTheChoice) {
    // `all` switches on all six statistics; without it the fixture's default choice stands, which
    // shows average, count and sum. `what` names the case in a failure message.
    struct Case {
        const char* what;
        std::vector<RangeRef> ranges;
        bool all;
        Texts expected;
    };
    // A1 = 1, A2 = 2, B1 = "x", B2 = "y"; C1:C2 empty.
    const Case cases[] = {
        {"a single cell", {range(0, 0, 0, 0)}, true, {}},
        {"two empty cells", {range(0, 2, 1, 2)}, true, {}},
        {"two texts", {range(0, 1, 1, 1)}, true, {"Count: 2", "Numerical Count: 0"}},
        {"two texts, defaults", {range(0, 1, 1, 1)}, false, {"Count: 2"}},
        {"numbers, defaults", {range(0, 0, 1, 1)}, false, {"Average: 1.5", "Count: 4", "Sum: 3"}},
        {"numbers, all",
         {range(0, 0, 1, 1)},
         true,
         {"Average: 1.5", "Count: 4", "Numerical Count: 2", "Minimum: 1", "Maximum: 2", "Sum: 3"}},
        {"overlapping ranges count a cell once",
         {range(0, 0, 1, 0), range(1, 0, 1, 1)},
         false,
         {"Average: 1.5", "Count: 3", "Sum: 3"}},
        {"one cell twice is no single cell",
         {range(0, 0, 0, 0), range(0, 0, 0, 0)},
         false,
         {"Average: 1", "Count: 1", "Sum: 1"}},
    };
    // Count takes in texts and Numerical Count does not: A1:B2 gives 4 and 2. The ranges A1:A2 and
    // A2:B2 share A2, so the count is 3 and the sum 3, not 4 and 5.
    for (const Case& c : cases) {
        StatsFixture f;
        f.number(0, 0, 1);
        f.number(1, 0, 2);
        f.text(0, 1, "x");
        f.text(1, 1, "y");
        if (c.all) f.show_all();
        f.select(c.ranges, c.ranges.front().start);
        EXPECT_EQ(status_bar_stats_texts(*f.app.engine), c.expected) << c.what;
    }
}

TEST(StatusStatistics, NoTextsWithoutADocumentOrWithTheActiveSheetMissing) {
    StatsFixture f;
    f.number(0, 0, 1);
    f.select({range(0, 0, 5, 5)}, CellRef{});
    // Shows that this selection does yield texts, so the empty results below come from the missing
    // sheet.
    ASSERT_FALSE(status_bar_stats_texts(*f.app.engine).empty());
    // No sheet has index 7, so the active sheet cannot be found.
    f.document().workbook().active_sheet.set(7);
    EXPECT_TRUE(status_bar_stats_texts(*f.app.engine).empty());
    EXPECT_TRUE(kept_status_bar_stats_texts(f.context, *f.app.engine).empty());
}

TEST(StatusStatistics, KeptTextsFollowTheVersionTheSelectionTheSheetAndTheChoice) {
    StatsFixture f;
    f.number(0, 0, 1);
    f.number(1, 0, 2);
    // Row index 1048575 is the last of 1048576 rows, so this selects the whole of column A.
    f.select({range(0, 0, 1048575, 0)}, CellRef{});
    // Every call uses the same context, so texts kept by one call are there for the next.
    const auto kept = [&] { return kept_status_bar_stats_texts(f.context, *f.app.engine); };
    EXPECT_EQ(kept(), (Texts{"Average: 1.5", "Count: 2", "Sum: 3"}));
    // Nothing has changed since the call above, so the kept texts must equal freshly computed
    // ones.
    EXPECT_EQ(kept(), status_bar_stats_texts(*f.app.engine));

    // A write to the sheet (a new version while the old one is kept).
    f.number(2, 0, 3);
    // The selection was not made again; the write alone must renew the texts: (1 + 2 + 3) / 3 = 2.
    EXPECT_EQ(kept(), (Texts{"Average: 2", "Count: 3", "Sum: 6"}));
    // A command's new version.
    ASSERT_FALSE(f.run("cell.set", Json{{"cell", "A4"}, {"input", "4"}}).contains("error"));
    // Selecting the column again makes the check independent of where the command leaves the
    // selection.
    f.select({range(0, 0, 1048575, 0)}, CellRef{});
    EXPECT_EQ(kept(), (Texts{"Average: 2.5", "Count: 4", "Sum: 10"}));
    // Another selection, then another choice of statistics.
    f.select({range(0, 0, 1, 0)}, CellRef{});
    EXPECT_EQ(kept(), (Texts{"Average: 1.5", "Count: 2", "Sum: 3"}));
    // Only the choice changes here, with the same cells and selection. Maximum takes its place
    // between Count and Sum.
    f.shown().average = false;
    f.shown().maximum = true;
    EXPECT_EQ(kept(), (Texts{"Count: 2", "Maximum: 2", "Sum: 3"}));
    // Another active cell changes the format the values take.
    (void)f.sheet().set_cell_style(1, 0, f.style_with("0.00"));
    f.select({range(0, 0, 1, 0)}, CellRef{1, 0});
    // The average stays switched off. The count remains a plain 2, while the maximum and the sum
    // take the two decimals of A2.
    EXPECT_EQ(kept(), (Texts{"Count: 2", "Maximum: 2.00", "Sum: 3.00"}));
    // Another sheet with nothing selected there.
    ASSERT_TRUE(f.document().workbook_mut().add_sheet("Two").has_value());
    f.document().set_active_sheet(1);
    f.select({range(0, 0, 1, 0)}, CellRef{});
    // The range is the same as on the first sheet, but these cells are empty, so texts kept from
    // there would show up here.
    EXPECT_EQ(kept(), Texts{});
}

}  // namespace
}  // namespace calvix::ui::test
