// The slicer commands run by id: inserting with its defaults and limits,
// lookup by id, items by shown text, single and multiple choice, the shared
// AutoFilter, clearing and deleting; and the filter writer on a fake apply.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <thread>

#include "core/limits.h"
#include "engine/command_families/slicer/slicer_handlers.h"
#include "engine/command_families/slicer/slicer_items.h"
#include "engine/tests/data_fixture.h"
#include "model/objects/slicer.h"
#include "model/objects/table.h"
#include "model/sheet.h"

namespace calvix::engine::test {
namespace {

using ::testing::HasSubstr;
using Items = std::vector<std::string>;

// Drives the slicer commands by id on a small table and reads the results back from the sheet. An
// insert adds a slicer to the sheet's list; a toggle changes its selected items and writes a
// criterion for its column into the sheet's one AutoFilter, which in turn hides rows. The tests
// therefore check the selection, the criteria and the hidden rows. Others call the item list and
// the filter writer directly, to pin down text matching, caching and missing pieces.
class SlicerTest : public DataTest {
  protected:
    // Region, Units, Amount over A1:C7: East, West, east, North, East, (blank).
    void sales() {
        // East comes twice to test duplicates, east differs from it in case alone, and the last
        // row is blank. The expected items and hidden rows below all depend on this order.
        column("A1", {"Region", "East", "West", "east", "North", "East", nullptr});
        column("B1", {"Units", 1, 2, 3, 4, 5, 6});
        column("C1", {"Amount", 5, "5", 7, 8, 9, 10});
        ok("insert.table", Json{{"range", "A1:C7"}, {"name", "Sales"}});
    }
    // Looks the slicer up afresh on each call, so a test calls it again after a command instead of
    // keeping an old reference.
    const model::Slicer& slicer(std::size_t i = 0) { return (*sheet().slicers)[i]; }
    std::uint32_t insert(Json params = Json::object()) {
        return ok("insert.slicer", std::move(params))["slicer"].get<std::uint32_t>();
    }
    // The table was made as Sales but is asked for as sales, so each use also relies on table
    // names matching without regard to case.
    Items items(const std::string& column) { return slicer_items(wb(), 0, "sales", column); }
};

TEST_F(SlicerTest, InsertTakesTheColumnAtTheActiveCellAndSitsBesideTheTable) {
    sales();
    select("B5");
    // With no parameters, the active cell B5 supplies both the table around it and the column,
    // Units.
    const std::uint32_t id = insert();
    EXPECT_EQ(id, 2u);
    const model::Slicer& s = slicer();
    EXPECT_EQ(s.table, "Sales");
    EXPECT_EQ(s.column, "Units");
    EXPECT_EQ(s.caption, "Units");
    // The table ends in column C, so the slicer leaves column D free and starts 4 units into
    // column E.
    EXPECT_EQ(s.anchor.cell.to_a1(), "E1");
    EXPECT_EQ(s.anchor.dx, 4.0f);
    EXPECT_EQ(s.anchor.width, 168.0f);
    EXPECT_EQ(s.anchor.height, 200.0f);
    EXPECT_EQ(s.anchor.mode, model::AnchorMode::MoveOnly);
    EXPECT_EQ(s.columns, 1u);
    // An unset selection means that nothing is filtered, so a new slicer does not switch the
    // AutoFilter on.
    EXPECT_FALSE(s.selected);
    EXPECT_FALSE(sheet().autofilter->has_value());
}

// The cached items hold a sheet version only while a document does: once
// the document closes, its sheets are freed (seen through a member of the
// sheet that the test keeps), from this thread's cache and another's.
TEST_F(SlicerTest, ClosingTheDocumentFreesTheSheetsItsItemsWereCachedFor) {
    sales();
    EXPECT_EQ(items("Region").size(), 4u);
    std::thread([&] { EXPECT_EQ(items("Units").size(), 6u); }).join();
    // This copy keeps the tables alive after the document has gone, so their use count can still
    // be read.
    const auto tables = sheet().tables;
    const std::uint32_t held = tables.use_count();
    engine.remove_document(engine.active_doc);
    // Only the sheet's own share may go. If either thread's cache still held the sheet, the count
    // would not fall.
    EXPECT_EQ(tables.use_count(), held - 1);
}

TEST_F(SlicerTest, InsertLimitsAndErrors) {
    sales();
    const struct {
        Json columns, width;
        std::uint32_t want_columns;
        float want_width;
    } cases[] = {{0, 20, 1, 60}, {25, 50000, 10, 10000}, {-3, 100, 1, 100}, {"4", nullptr, 1, 168}};
    for (const auto& c : cases) {
        Json p{{"table", "sales"}, {"column", "region"}, {"columns", c.columns}};
        if (!c.width.is_null()) p["width"] = c.width;
        insert(p);
        // Each round adds another slicer to the same table, so the one under test is the last in
        // the list.
        const model::Slicer& s = sheet().slicers->back();
        EXPECT_EQ(s.columns, c.want_columns) << c.columns.dump();
        EXPECT_EQ(s.anchor.width, c.want_width) << c.width.dump();
        EXPECT_EQ(s.column, "Region");
    }
    EXPECT_THAT(fails("insert.slicer", Json{{"table", "Nope"}}),
                HasSubstr("no table named `Nope`"));
    // This id is another name for insert.slicer, and the error is reported under that name, not
    // the one called.
    EXPECT_THAT(fails("table.insertSlicer", Json{{"table", "Sales"}, {"column", "Zone"}}),
                HasSubstr("invalid parameters for `insert.slicer`: table has no column `Zone`"));
    select("H20");
    EXPECT_EQ(fails("insert.slicer"), "Select a cell inside a table first, or pass `table`.");
}

TEST_F(SlicerTest, ATableInTheLastColumnKeepsItsSlicerOnTheSheet) {
    column("XFD1", {"h", 1});
    ok("insert.table", Json{{"range", "XFD1:XFD2"}, {"name", "Edge"}});
    insert(Json{{"table", "Edge"}});
    // The usual place, two columns past the table, does not exist here, so the position is held at
    // the last column.
    EXPECT_EQ(slicer().anchor.cell.col, kLastCol);
}

TEST_F(SlicerTest, ItemsAreShownTextsByteExactInRowOrder) {
    sales();
    // The second East is dropped as a duplicate, east stays because items are compared byte for
    // byte, and the blank row gives no item.
    EXPECT_EQ(items("Region"), (Items{"East", "West", "east", "North"}));
    // A number 5 and a text 5 show alike: one item.
    EXPECT_EQ(items("Amount"), (Items{"5", "7", "8", "9", "10"}));
    ok("home.numberFormat", Json{{"range", "B2:B7"}, {"format", "$#,##0.00"}});
    EXPECT_EQ(items("Units").front(), "$1.00");
    // The total row never counts; a header-only table has none.
    ok("table.totalRow", Json{{"table", "Sales"}});
    EXPECT_EQ(items("Region").size(), 4u);
    // An unknown table, a sheet without that table and an unknown column each give an empty list,
    // not an error.
    EXPECT_TRUE(slicer_items(wb(), 0, "Nope", "Region").empty());
    EXPECT_TRUE(slicer_items(wb(), 1, "Sales", "Region").empty());
    EXPECT_TRUE(slicer_items(wb(), 0, "Sales", "Zone").empty());
}

TEST_F(SlicerTest, ARepeatCallAnswersTheSameAndAnEditIsSeen) {
    sales();
    const Items first = items("Region");
    // The second call may be answered from the cache and must not differ from the first.
    EXPECT_EQ(items("Region"), first);
    set("A3", "South");
    EXPECT_EQ(items("Region"), (Items{"East", "South", "east", "North"}));
    ok("home.numberFormat", Json{{"range", "C2:C7"}, {"format", "Percentage"}});
    EXPECT_EQ(items("Amount").front(), "500.00%");
    // Undo brings back the earlier number format, so the items must follow the sheet backwards as
    // well as forwards.
    ok("edit.undo");
    EXPECT_EQ(items("Amount").front(), "5");
}

TEST_F(SlicerTest, ShownFormulasCountAsTheirText) {
    column("A1", {"F", "=1+1", "=1+1", "=2"});
    ok("insert.table", Json{{"range", "A1:A4"}, {"name", "Sums"}});
    // All three formulas give 2, so they make one item. With formulas shown, the two equal texts
    // still merge but =2 stands apart.
    EXPECT_EQ(slicer_items(wb(), 0, "Sums", "F"), (Items{"2"}));
    ok("formulas.showFormulas", Json{{"on", true}});
    ASSERT_TRUE(sheet().show_formulas);
    EXPECT_EQ(slicer_items(wb(), 0, "Sums", "F"), (Items{"=1+1", "=2"}));
}

TEST_F(SlicerTest, LookupByIdOnTheActiveSheetOnly) {
    sales();
    const std::uint32_t a = insert(Json{{"table", "Sales"}});
    const std::uint32_t b = insert(Json{{"table", "Sales"}, {"column", "Units"}});
    EXPECT_EQ(slicer_arg(engine, Json{{"slicer", a}})->position, 0u);
    // Neither a text nor a fraction is refused as an id: both of these reach the second slicer,
    // while the unknown 99 below fails.
    EXPECT_EQ(slicer_arg(engine, Json{{"slicer", "1"}})->id, b);
    EXPECT_EQ(slicer_arg(engine, Json{{"slicer", 3.5}})->id, b);
    EXPECT_THAT(fails("slicer.clear", Json{{"slicer", 99}}), HasSubstr("no slicer on this sheet"));
}

TEST_F(SlicerTest, SingleChoiceFiltersAndTogglesBack) {
    sales();
    insert(Json{{"table", "Sales"}, {"column", "Region"}});
    ok("slicer.toggle", Json{{"value", "East"}});
    EXPECT_EQ(slicer().selected, (std::optional<Items>{{"East"}}));
    // East and east stay; West, North and the blank row go.
    EXPECT_EQ(hidden_rows(8), (std::vector<std::uint32_t>{3, 5, 7}));
    // Without multi, a new choice replaces the old one: West in row 3 is the one data row left
    // showing.
    ok("slicer.toggle", Json{{"value", "West"}});
    EXPECT_EQ(hidden_rows(8), (std::vector<std::uint32_t>{2, 4, 5, 6, 7}));
    // The value is matched without regard to case, so west names the item already chosen. Choosing
    // it again clears the selection, and the AutoFilter stays with no criteria.
    ok("slicer.toggle", Json{{"value", "west"}});
    EXPECT_FALSE(slicer().selected);
    EXPECT_TRUE(hidden_rows(8).empty());
    ASSERT_TRUE(sheet().autofilter->has_value());
    EXPECT_EQ((*sheet().autofilter)->range.to_a1(), "A1:C7");
    EXPECT_TRUE((*sheet().autofilter)->criteria.empty());
    // The header text is not an item of the column, so it cannot be chosen.
    EXPECT_THAT(fails("slicer.toggle", Json{{"value", "Region"}}),
                HasSubstr("value is not in the column"));
    EXPECT_THAT(fails("slicer.toggle", Json{{"value", 3}}), HasSubstr("missing `value`"));
}

TEST_F(SlicerTest, MultipleChoiceStartsFromEveryItem) {
    column("A1", {"Region", "East", "West", "North"});
    ok("insert.table", Json{{"range", "A1:A4"}, {"name", "Sales"}});
    insert(Json{{"table", "Sales"}});
    // With multi and nothing selected yet, the toggle starts from all items and takes East out,
    // leaving West and North.
    ok("slicer.toggle", Json{{"value", "East"}, {"multi", true}});
    EXPECT_EQ(slicer().selected, (std::optional<Items>{{"West", "North"}}));
    EXPECT_EQ(hidden_rows(5), (std::vector<std::uint32_t>{2}));
    // Putting East back completes the list, and a complete list is stored as no selection at all.
    ok("slicer.toggle", Json{{"value", "east"}, {"multi", true}});
    EXPECT_FALSE(slicer().selected);
    EXPECT_TRUE(hidden_rows(5).empty());
    for (const char* v : {"East", "West", "North"})
        ok("slicer.toggle", Json{{"value", v}, {"multi", true}});
    // An empty selection is not the same as an unset one: it hides all the data rows, while unset
    // shows them.
    EXPECT_EQ(slicer().selected, (std::optional<Items>{Items{}}));
    EXPECT_EQ(hidden_rows(5), (std::vector<std::uint32_t>{2, 3, 4}));
    ok("slicer.selectAll");
    EXPECT_TRUE(hidden_rows(5).empty());
}

TEST_F(SlicerTest, SlicersShareTheAutoFilterColumnByColumn) {
    sales();
    const std::uint32_t region = insert(Json{{"table", "Sales"}, {"column", "Region"}});
    const std::uint32_t units = insert(Json{{"table", "Sales"}, {"column", "Units"}});
    const std::uint32_t again = insert(Json{{"table", "Sales"}, {"column", "Region"}});
    ok("slicer.toggle", Json{{"slicer", region}, {"value", "East"}});
    ok("slicer.toggle", Json{{"slicer", units}, {"value", "5"}});
    // East leaves rows 2, 4 and 6 and Units 5 leaves row 6, so row 6 alone passes both criteria.
    EXPECT_EQ(hidden_rows(8), (std::vector<std::uint32_t>{2, 3, 4, 5, 7}));
    // The last slicer written on a column decides it.
    ok("slicer.toggle", Json{{"slicer", again}, {"value", "North"}});
    // Still two criteria: the second Region slicer replaced the column's criterion instead of
    // adding a third. North is in row 5 and Units 5 in row 6, so no row passes both.
    EXPECT_EQ((*sheet().autofilter)->criteria.size(), 2u);
    EXPECT_EQ(hidden_rows(8), (std::vector<std::uint32_t>{2, 3, 4, 5, 6, 7}));
    ok("slicer.clear", Json{{"slicer", units}});
    EXPECT_EQ(hidden_rows(8), (std::vector<std::uint32_t>{2, 3, 4, 6, 7}));
    // Deleting a slicer drops its column's criterion; the AutoFilter stays.
    ok("slicer.delete", Json{{"slicer", again}});
    EXPECT_TRUE(hidden_rows(8).empty());
    EXPECT_TRUE(sheet().autofilter->has_value());
    EXPECT_EQ(sheet().slicers->size(), 2u);
}

TEST_F(SlicerTest, TheFilterWriterStopsWhenAPieceIsMissing) {
    sales();
    const std::uint32_t id = insert(Json{{"table", "Sales"}, {"column", "Region"}});
    // The counter is static so that the lambda can reach it without a capture, and it is set to 0
    // here because a static keeps its value if the test is repeated in one process.
    static int applied;
    applied = 0;
    const ApplyFilter fake = [](model::Workbook&, std::size_t) { ++applied; };
    // Works on a copy, so the selections and names written directly below never reach the open
    // document.
    model::Workbook book = wb();
    apply_slicer_filter(book, 0, id + 1, fake);
    apply_slicer_filter(book, 5, id, fake);
    EXPECT_EQ(applied, 0);
    // Sets the selection without a command, so the criterion found below can only come from the
    // filter writer.
    book.sheet_mut(0).slicers.write()[0].selected = Items{"West"};
    apply_slicer_filter(book, 0, id, fake);
    EXPECT_EQ(applied, 1);
    const auto& filter = **book.sheet(0).autofilter;
    EXPECT_EQ(filter.range.to_a1(), "A1:C7");
    ASSERT_EQ(filter.criteria.size(), 1u);
    EXPECT_EQ(filter.criteria[0].first, 0u);
    book.sheet_mut(0).slicers.write()[0].column = "Gone";
    apply_slicer_filter(book, 0, id, fake);
    // The slicer is still there but its column name is no longer in the table, so the writer stops
    // before it applies anything.
    EXPECT_EQ(applied, 1);
}

}  // namespace
}  // namespace calvix::engine::test
