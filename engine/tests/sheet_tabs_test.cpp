// engine/tests/sheet_tabs_test.cpp — inserting and deleting sheets: where a
// new sheet goes and what it is named, the references a deleted sheet
// leaves behind, and the names, active sheet and saved selections that
// follow the sheet positions.
#include <gtest/gtest.h>

#include "engine/cmd/sheet/tabs/sheet_insert.h"
#include "engine/commit/transaction.h"
#include "engine/tests/edit_fixture.h"
#include "model/defined_name.h"
#include "model/objects/chart.h"
#include "model/objects/pivot_table.h"
#include "model/objects/sparkline.h"

namespace calvix::engine::test {
namespace {

class SheetTabsTest : public EditTest {
  protected:
    // Gives the workbook the sheets `names` (the first renames Sheet1).
    void sheets(const std::vector<std::string>& names) {
        model::Workbook& book = doc().workbook_mut();
        book.sheet_mut(0).name = names.front();
        for (std::size_t i = 1; i < names.size(); ++i) ASSERT_TRUE(book.add_sheet(names[i]));
    }
    std::vector<std::string> order() {
        std::vector<std::string> out;
        for (const model::SheetPtr& s : wb().sheets) out.push_back(s->name);
        return out;
    }
    void add_name(std::string name, std::optional<std::uint64_t> scope, std::string formula) {
        doc().workbook_mut().names.write().push_back(
            model::DefinedName{std::move(name), scope, std::move(formula), "", false, {}});
    }
    const model::DefinedName* find_name(std::string_view name) {
        for (const model::DefinedName& n : *wb().names)
            if (n.name == name) return &n;
        return nullptr;
    }
};

// -- Inserting -----------------------------------------------------------------

TEST_F(SheetTabsTest, InsertingTakesTheFirstFreeDefaultNameAfterTheActiveSheet) {
    sheets({"Sheet1", "Sheet3"});
    ok("selection.set", Json{{"range", "C3"}});
    EXPECT_EQ(ok("home.insertSheet"), (Json{{"index", 1}, {"name", "Sheet2"}}));
    EXPECT_EQ(order(), (std::vector<std::string>{"Sheet1", "Sheet2", "Sheet3"}));
    EXPECT_EQ(doc().active_sheet(), 1u);
    EXPECT_EQ(doc().selection, Selection::fresh());
    EXPECT_EQ(doc().undo.size(), 1u);
    ok("edit.undo");
    EXPECT_EQ(order(), (std::vector<std::string>{"Sheet1", "Sheet3"}));
}

TEST_F(SheetTabsTest, BeforeIsTakenOnlyAsAWholeNumber) {
    struct Case {
        Json before;
        std::size_t index;
    };
    const Case cases[] = {{99, 3}, {0, 0}, {2, 2}, {-1, 1}, {1.5, 1}, {"2", 1}};
    sheets({"A", "B", "C"});
    for (const Case& c : cases) {
        const Json r = ok("home.insertSheet", Json{{"before", c.before}, {"name", "N"}});
        EXPECT_EQ(r["index"], c.index) << c.before;
        EXPECT_EQ(wb().sheet(c.index).name, "N") << c.before;
        ok("edit.undo");
        ASSERT_EQ(order(), (std::vector<std::string>{"A", "B", "C"}));
    }
}

TEST_F(SheetTabsTest, InsertedNamesAreCheckedAndKeptAsSent) {
    sheets({"Data"});
    EXPECT_EQ(fails("home.insertSheet", Json{{"name", "DATA"}}),
              "That name is already taken. Try a different one.");
    EXPECT_EQ(fails("home.insertSheet", Json{{"name", "a/b"}}),
              "A sheet name can't contain any of these characters: : \\ / ? * [ ]");
    EXPECT_TRUE(doc().undo.empty());
    ok("home.insertSheet", Json{{"name", " Padded "}});
    EXPECT_EQ(wb().sheet(1).name, " Padded ");
    EXPECT_EQ(ok("home.insertSheet", Json{{"name", 7}})["name"], "Sheet1");
}

TEST_F(SheetTabsTest, InsertingFirstMovesEverySheetScopedNameWithItsSheet) {
    sheets({"A", "B"});
    add_name("InA", 0, "A!$A$1");
    add_name("InB", 1, "B!$A$1");
    add_name("All", std::nullopt, "1");
    ok("home.insertSheet", Json{{"before", 0}});
    EXPECT_EQ(find_name("InA")->scope, 1u);
    EXPECT_EQ(find_name("InB")->scope, 2u);
    EXPECT_EQ(find_name("All")->scope, std::nullopt);
}

TEST_F(SheetTabsTest, ProtectedStructureRefusesBothCommands) {
    sheets({"A", "B"});
    doc().workbook_mut().protected_structure = true;
    EXPECT_EQ(fails("home.insertSheet"), "The workbook is protected and cannot be changed.");
    EXPECT_EQ(fails("home.deleteSheet", Json{{"sheet", "B"}}),
              "The workbook is protected and cannot be changed.");
    EXPECT_EQ(order(), (std::vector<std::string>{"A", "B"}));
}

TEST_F(SheetTabsTest, SavedSelectionsFollowInsertsAndDeletes) {
    sheets({"A", "B", "C"});
    ok("selection.set", Json{{"range", "B2"}});
    doc().set_active_sheet(1);
    ok("selection.set", Json{{"range", "C3"}});
    doc().set_active_sheet(2);
    ok("selection.set", Json{{"range", "D4"}});
    doc().set_active_sheet(0);
    ok("home.insertSheet", Json{{"before", 1}});  // A, new, B, C
    ASSERT_GE(doc().sheet_selections.size(), 4u);
    EXPECT_EQ(doc().sheet_selections[1], Selection::fresh());
    EXPECT_EQ(doc().sheet_selections[2].active.to_a1(), "C3");
    EXPECT_EQ(doc().sheet_selections[3].active.to_a1(), "D4");
    ok("home.deleteSheet", Json{{"sheet", "B"}});  // A, new, C
    EXPECT_EQ(doc().sheet_selections[2].active.to_a1(), "D4");
    doc().set_active_sheet(2);
    EXPECT_EQ(doc().selection.active.to_a1(), "D4");
}

// The routine other commands add their sheets with.
TEST_F(SheetTabsTest, TheInsertRoutineRefusesABadNameAndKeepsNothing) {
    sheets({"A"});
    const auto r = commit(engine, [&](Transaction& tx) -> CommandResult {
        auto p = insert_sheet(tx, 0, "Report");
        if (!p) return std::unexpected(p.error());
        auto q = insert_sheet(tx, 0, "report");
        if (!q) return std::unexpected(q.error());
        return Json();
    });
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().text(), "That name is already taken. Try a different one.");
    EXPECT_EQ(order(), (std::vector<std::string>{"A"}));
    EXPECT_TRUE(doc().sheet_selections.size() <= 1u);
}

// -- Deleting ------------------------------------------------------------------

TEST_F(SheetTabsTest, DeletingASheetRewritesEveryReferenceToIt) {
    sheets({"A", "B", "C", "D"});
    struct Case {
        const char* formula;
        const char* after;
    };
    const Case cases[] = {
        {"=B!A1+1", "#REF!+1"},
        {"=SUM(A:B!A1)", "SUM(A!A1)"},
        // C is quoted: it reads as a column in R1C1 references.
        {"=SUM(B:D!A1)", "SUM('C:D'!A1)"},
        {"=SUM(A:D!A1)", "SUM(A:D!A1)"},
        {"=C!A1", "'C'!A1"},
        {"=SUM('b'!A1:B2)", "SUM(#REF!)"},
        {"=SUM(D:B!A1)", "SUM('D:C'!A1)"},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i)
        set("A" + std::to_string(i + 1), cases[i].formula, 0);
    const model::FormulaPtr untouched = cell("A5", 0)->formula;
    add_name("InB", 1, "B!$A$1");
    add_name("InD", 3, "D!$A$1");
    add_name("ToB", std::nullopt, "B!$A$1:$B$2");
    ok("home.deleteSheet", Json{{"sheet", "b"}});
    EXPECT_EQ(order(), (std::vector<std::string>{"A", "C", "D"}));
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(formula_of("A" + std::to_string(i + 1), 0), cases[i].after) << cases[i].formula;
    EXPECT_TRUE(cell("A5", 0)->formula.same(untouched)) << "an untouched formula keeps its record";
    EXPECT_EQ(find_name("InB"), nullptr);
    EXPECT_EQ(find_name("InD")->scope, 2u);
    EXPECT_EQ(find_name("ToB")->formula, "#REF!");
    EXPECT_EQ(doc().undo.size(), 8u);
}

TEST_F(SheetTabsTest, DeletingKeepsArrayRangesAndDynamicFlags) {
    sheets({"A", "B"});
    ok("cell.set", Json{{"cell", "A1"}, {"input", "=SEQUENCE(2)+B!A1"}, {"sheet", 0}});
    model::Formula array = model::Formula::from_text("=B!A1:A2*2");
    array.array = *parse_range_ref("C1:C2");
    model::Cell block;
    block.formula = model::FormulaPtr::make(std::move(array));
    ASSERT_TRUE(doc().workbook_mut().sheet_mut(0).set_cell(0, 2, block));
    const bool dynamic = cell("A1", 0)->formula->dynamic;
    ok("home.deleteSheet", Json{{"sheet", 1}});
    EXPECT_EQ(formula_of("A1", 0), "SEQUENCE(2)+#REF!");
    EXPECT_EQ(cell("A1", 0)->formula->dynamic, dynamic);
    ASSERT_TRUE(cell("C1", 0)->formula->array);
    EXPECT_EQ(cell("C1", 0)->formula->array->to_a1(), "C1:C2");
    EXPECT_EQ(shown("A1", 0), "#REF!");
}

TEST_F(SheetTabsTest, DeletingCarriesChartSparklineAndPivotSources) {
    sheets({"A", "B"});
    model::Sheet& a = doc().workbook_mut().sheet_mut(0);
    model::Chart chart;
    chart.id = 1;
    chart.source = "B!A1:B5";
    chart.series.push_back(model::Series{});
    chart.series.back().values = "B!$B$2:$B$5";
    chart.series.back().name = "A!$B$1";
    a.charts.write().push_back(chart);
    model::Sparkline spark;
    spark.source = "B!A1:A9";
    a.sparklines.write().push_back(spark);
    model::PivotTable pivot;
    pivot.source = "B!A1:C9";
    a.pivots.write().push_back(pivot);
    ok("home.deleteSheet", Json{{"sheet", "B"}});
    const model::Chart& after = (*sheet(0).charts)[0];
    EXPECT_EQ(after.source, "#REF!");
    EXPECT_EQ(after.series[0].values, "#REF!");
    EXPECT_EQ(after.series[0].name, "A!$B$1");
    EXPECT_EQ((*sheet(0).sparklines)[0].source, "#REF!");
    EXPECT_EQ((*sheet(0).pivots)[0].source, "#REF!");
}

TEST_F(SheetTabsTest, DeletingNeedsAVisibleSheetLeftNotTwoBefore) {
    sheets({"A", "B", "C"});
    doc().workbook_mut().sheet_mut(1).visibility = model::SheetVisibility::Hidden;
    doc().workbook_mut().sheet_mut(2).visibility = model::SheetVisibility::VeryHidden;
    EXPECT_EQ(fails("home.deleteSheet", Json{{"sheet", "A"}}),
              "A workbook must contain at least one visible worksheet.");
    // A stays visible: the hidden sheets may go.
    ok("home.deleteSheet", Json{{"sheet", "B"}});
    ok("home.deleteSheet", Json{{"sheet", "C"}});
    EXPECT_EQ(order(), (std::vector<std::string>{"A"}));
    EXPECT_EQ(fails("home.deleteSheet"), "A workbook must contain at least one visible worksheet.");
    EXPECT_NE(fails("home.deleteSheet", Json{{"sheet", "Nope"}}), "");
}

TEST_F(SheetTabsTest, DeletingTheActiveSheetActivatesItsFollowerOrTheOneBefore) {
    sheets({"A", "B", "C"});
    doc().set_active_sheet(1);
    ok("home.deleteSheet");
    EXPECT_EQ(wb().sheet(doc().active_sheet()).name, "C");
    ok("home.deleteSheet");
    EXPECT_EQ(wb().sheet(doc().active_sheet()).name, "A");
    EXPECT_EQ(doc().selection, Selection::fresh());
}

TEST_F(SheetTabsTest, ADeleteThatWouldChangeALockedCellIsRefusedWhole) {
    sheets({"A", "B"});
    set("A1", "=B!A1");
    doc().workbook_mut().sheet_mut(0).protection.write() = model::SheetProtection{};
    const std::string error = fails("home.deleteSheet", Json{{"sheet", "B"}});
    EXPECT_NE(error, "");
    EXPECT_EQ(order(), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(formula_of("A1"), "B!A1");
}

}  // namespace
}  // namespace calvix::engine::test
