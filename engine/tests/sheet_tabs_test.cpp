// engine/tests/sheet_tabs_test.cpp — inserting and deleting sheets: where a
// new sheet goes and what it is named, the references a deleted sheet
// leaves behind, and the names, active sheet and saved selections that
// follow the sheet positions.
#include <gtest/gtest.h>

#include "engine/command_families/sheet/tabs/sheet_insert.h"
#include "engine/commit/transaction.h"
#include "engine/tests/edit_fixture.h"
#include "model/defined_name.h"
#include "model/objects/chart.h"
#include "model/objects/pivot_table.h"
#include "model/objects/shape.h"
#include "model/objects/sparkline.h"
#include "model/objects/table.h"
#include "model/styles/color.h"

namespace calvix::engine::test {
namespace {

// The helpers here write straight to the model or read it back, while the tests change sheets
// through commands. That keeps setup out of the undo list, so a test can count undo steps exactly.
class SheetTabsTest : public EditTest {
  protected:
    // Gives the workbook the sheets `names` (the first renames Sheet1).
    void sheets(const std::vector<std::string>& names) {
        model::Workbook& book = doc().workbook_mut();
        // The list must hold at least one name, because front() on an empty vector is undefined.
        book.sheet_mut(0).name = names.front();
        // A failed assertion leaves only this helper, not the test that called it. The helper has
        // to return void for ASSERT_TRUE to compile.
        for (std::size_t i = 1; i < names.size(); ++i) ASSERT_TRUE(book.add_sheet(names[i]));
    }
    std::vector<std::string> order() {
        std::vector<std::string> out;
        for (const model::SheetPtr& s : wb().sheets) out.push_back(s->name);
        return out;
    }
    // The scope is a sheet position, or nullopt for a name that belongs to the whole workbook.
    // Nothing is checked here, and the formula text is given without a leading equals sign.
    void add_name(std::string name, std::optional<std::uint64_t> scope, std::string formula) {
        doc().workbook_mut().names.write().push_back(
            model::DefinedName{std::move(name), scope, std::move(formula), "", false, {}});
    }
    // Returns the first match, or nullptr when there is none. The pointer goes into the current
    // list of names, so callers look the name up again after each command. A test that expects two
    // names spelled alike has to walk the list itself.
    const model::DefinedName* find_name(std::string_view name) {
        for (const model::DefinedName& n : *wb().names)
            if (n.name == name) return &n;
        return nullptr;
    }
};

// -- Inserting -----------------------------------------------------------------

TEST_F(SheetTabsTest, InsertingTakesTheFirstFreeDefaultNameAfterTheActiveSheet) {
    // The gap in the numbering matters: Sheet1 and Sheet3 are taken, so the first free default
    // name is Sheet2, not Sheet4.
    sheets({"Sheet1", "Sheet3"});
    // This moves the old sheet's selection away from the starting one, so the later check for a
    // fresh selection would notice a new sheet that inherited C3.
    ok("selection.set", Json{{"range", "C3"}});
    EXPECT_EQ(ok("home.insertSheet"), (Json{{"index", 1}, {"name", "Sheet2"}}));
    EXPECT_EQ(order(), (std::vector<std::string>{"Sheet1", "Sheet2", "Sheet3"}));
    EXPECT_EQ(doc().active_sheet(), 1u);
    EXPECT_EQ(doc().selection, Selection::fresh());
    // Adding the sheet, activating it and resetting the selection together make one undo step, so
    // the single undo below restores the old order.
    EXPECT_EQ(doc().undo.size(), 1u);
    ok("edit.undo");
    EXPECT_EQ(order(), (std::vector<std::string>{"Sheet1", "Sheet3"}));
}

TEST_F(SheetTabsTest, BeforeIsTakenOnlyAsAWholeNumber) {
    struct Case {
        Json before;
        std::size_t index;
    };
    // With three sheets, 99 is cut down to 3, the end. The values -1, 1.5 and the text "2" are not
    // taken, so the sheet goes behind active sheet 0, at index 1. A text "2" read as a number
    // would have given index 2.
    const Case cases[] = {{99, 3}, {0, 0}, {2, 2}, {-1, 1}, {1.5, 1}, {"2", 1}};
    sheets({"A", "B", "C"});
    for (const Case& c : cases) {
        const Json r = ok("home.insertSheet", Json{{"before", c.before}, {"name", "N"}});
        EXPECT_EQ(r["index"], c.index) << c.before;
        EXPECT_EQ(wb().sheet(c.index).name, "N") << c.before;
        // Each case needs the same start: the three sheets, and sheet 0 active again, because the
        // fallback index 1 is counted from the active sheet.
        ok("edit.undo");
        ASSERT_EQ(order(), (std::vector<std::string>{"A", "B", "C"}));
    }
}

TEST_F(SheetTabsTest, InsertedNamesAreCheckedAndKeptAsSent) {
    sheets({"Data"});
    // Names are compared without regard to case, so DATA clashes with Data.
    EXPECT_EQ(fails("home.insertSheet", Json{{"name", "DATA"}}),
              "That name is already taken. Try a different one.");
    EXPECT_EQ(fails("home.insertSheet", Json{{"name", "a/b"}}),
              "A sheet name can't contain any of these characters: : \\ / ? * [ ]");
    EXPECT_TRUE(doc().undo.empty());
    ok("home.insertSheet", Json{{"name", " Padded "}});
    // The blanks around the name survive an insert, whereas sheet.rename trims them.
    EXPECT_EQ(wb().sheet(1).name, " Padded ");
    // A name that is not text counts as absent rather than as an error. The default is then
    // chosen, and Sheet1 is free because the first sheet was renamed to Data.
    EXPECT_EQ(ok("home.insertSheet", Json{{"name", 7}})["name"], "Sheet1");
}

TEST_F(SheetTabsTest, InsertingFirstMovesEverySheetScopedNameWithItsSheet) {
    sheets({"A", "B"});
    add_name("InA", 0, "A!$A$1");
    add_name("InB", 1, "B!$A$1");
    add_name("All", std::nullopt, "1");
    ok("home.insertSheet", Json{{"before", 0}});
    // Scopes are positions, so a sheet inserted at 0 must push 0 to 1 and 1 to 2. Left as they
    // were, InA would belong to the new sheet and InB to A. A workbook-wide name has no position
    // to move.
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
    // Switching sheets puts away the selection of the sheet being left, so after these steps A, B
    // and C hold B2, C3 and D4.
    doc().set_active_sheet(1);
    ok("selection.set", Json{{"range", "C3"}});
    doc().set_active_sheet(2);
    ok("selection.set", Json{{"range", "D4"}});
    doc().set_active_sheet(0);
    ok("home.insertSheet", Json{{"before", 1}});  // A, new, B, C
    // The entries are indexed directly below, so the test has to stop here if the list is too
    // short.
    ASSERT_GE(doc().sheet_selections.size(), 4u);
    EXPECT_EQ(doc().sheet_selections[1], Selection::fresh());
    // B moved from position 1 to 2 and its saved C3 moved with it. Without that shift the new
    // sheet would show C3 and B would show D4.
    EXPECT_EQ(doc().sheet_selections[2].active.to_a1(), "C3");
    EXPECT_EQ(doc().sheet_selections[3].active.to_a1(), "D4");
    ok("home.deleteSheet", Json{{"sheet", "B"}});  // A, new, C
    // The delete removes B's entry along with the sheet, so D4 slides from slot 3 to slot 2, where
    // C now stands.
    EXPECT_EQ(doc().sheet_selections[2].active.to_a1(), "D4");
    // Activating a sheet loads its saved entry into the current selection, which shows that the
    // shifted entry is the one really used.
    doc().set_active_sheet(2);
    EXPECT_EQ(doc().selection.active.to_a1(), "D4");
}

// The routine other commands add their sheets with.
TEST_F(SheetTabsTest, TheInsertRoutineRefusesABadNameAndKeepsNothing) {
    sheets({"A"});
    // Both inserts run in one transaction. The first succeeds; the second clashes with it because
    // case is ignored. Returning its error from the lambda makes commit drop the first insert as
    // well.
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
    // The accepted first insert must not leave a selection entry behind either, or the saved
    // selections would no longer line up with the single sheet.
    EXPECT_TRUE(doc().sheet_selections.size() <= 1u);
}

// -- Deleting ------------------------------------------------------------------

TEST_F(SheetTabsTest, DeletingASheetRewritesEveryReferenceToIt) {
    sheets({"A", "B", "C", "D"});
    struct Case {
        const char* formula;
        const char* after;
    };
    // B, at position 1, is the sheet that goes. A direct reference to it becomes #REF!. A span
    // that ends on B pulls that end in to the neighbour inside the span: A:B shrinks to A, B:D to
    // C:D, and the reversed D:B to D:C. A:D only has B in its middle, so its text stays.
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
    // A5 holds the fifth case, which names C alone. Its record is kept so that identity, not just
    // equal text, can be compared after the delete.
    const model::FormulaPtr untouched = cell("A5", 0)->formula;
    add_name("InB", 1, "B!$A$1");
    add_name("InD", 3, "D!$A$1");
    add_name("ToB", std::nullopt, "B!$A$1:$B$2");
    ok("home.deleteSheet", Json{{"sheet", "b"}});
    EXPECT_EQ(order(), (std::vector<std::string>{"A", "C", "D"}));
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(formula_of("A" + std::to_string(i + 1), 0), cases[i].after) << cases[i].formula;
    EXPECT_TRUE(cell("A5", 0)->formula.same(untouched)) << "an untouched formula keeps its record";
    // A name scoped to the deleted sheet goes with it, and InD drops from position 3 to 2. A
    // workbook-wide name that pointed at the sheet stays in the list, with #REF! as its formula.
    EXPECT_EQ(find_name("InB"), nullptr);
    EXPECT_EQ(find_name("InD")->scope, 2u);
    EXPECT_EQ(find_name("ToB")->formula, "#REF!");
    // Seven cell entries and one delete make eight steps. The sheets and names were written
    // directly to the model and add none.
    EXPECT_EQ(doc().undo.size(), 8u);
}

TEST_F(SheetTabsTest, DeletingKeepsArrayRangesAndDynamicFlags) {
    sheets({"A", "B"});
    ok("cell.set", Json{{"cell", "A1"}, {"input", "=SEQUENCE(2)+B!A1"}, {"sheet", 0}});
    model::Formula array = model::Formula::from_text("=B!A1:A2*2");
    // The array range lives beside the formula text, not in it, so a delete that rebuilds the
    // formula from its new text has to carry the range over separately.
    array.set_array(*parse_range_ref("C1:C2"));
    model::Cell block;
    block.formula = model::FormulaPtr::make(std::move(array));
    // Row 0, column 2 is C1, the first cell of the array range C1:C2.
    ASSERT_TRUE(doc().workbook_mut().sheet_mut(0).set_cell(0, 2, block));
    // The flag is read before the delete and compared with its later state, so the test does not
    // depend on which value it has.
    const bool dynamic = cell("A1", 0)->formula->dynamic();
    ok("home.deleteSheet", Json{{"sheet", 1}});
    EXPECT_EQ(formula_of("A1", 0), "SEQUENCE(2)+#REF!");
    EXPECT_EQ(cell("A1", 0)->formula->dynamic(), dynamic);
    // The range is optional, so its presence is asserted before it is dereferenced.
    ASSERT_TRUE(cell("C1", 0)->formula->array());
    EXPECT_EQ(cell("C1", 0)->formula->array()->to_a1(), "C1:C2");
    // The shown value is checked as well as the text: the rewritten formula must also have been
    // recalculated.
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
    // This text names A, the sheet that stays, so the same series holds one text that must change
    // and one that must not.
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
    // The whole source is replaced by #REF!, with no sheet or range left beside it.
    EXPECT_EQ(after.source, "#REF!");
    EXPECT_EQ(after.series[0].values, "#REF!");
    EXPECT_EQ(after.series[0].name, "A!$B$1");
    EXPECT_EQ((*sheet(0).sparklines)[0].source, "#REF!");
    EXPECT_EQ((*sheet(0).pivots)[0].source, "#REF!");
}

TEST_F(SheetTabsTest, DeletingNeedsAVisibleSheetLeftNotTwoBefore) {
    sheets({"A", "B", "C"});
    // Hidden and VeryHidden both fail to count as visible, so A is the only sheet that satisfies
    // the rule, although three sheets exist.
    doc().workbook_mut().sheet_mut(1).visibility = model::SheetVisibility::Hidden;
    doc().workbook_mut().sheet_mut(2).visibility = model::SheetVisibility::VeryHidden;
    EXPECT_EQ(fails("home.deleteSheet", Json{{"sheet", "A"}}),
              "A workbook must contain at least one visible worksheet.");
    // A stays visible: the hidden sheets may go.
    ok("home.deleteSheet", Json{{"sheet", "B"}});
    ok("home.deleteSheet", Json{{"sheet", "C"}});
    EXPECT_EQ(order(), (std::vector<std::string>{"A"}));
    // Without a sheet parameter the active sheet is meant, here the last one left.
    EXPECT_EQ(fails("home.deleteSheet"), "A workbook must contain at least one visible worksheet.");
    EXPECT_NE(fails("home.deleteSheet", Json{{"sheet", "Nope"}}), "");
}

TEST_F(SheetTabsTest, DeletingTheActiveSheetActivatesItsFollowerOrTheOneBefore) {
    sheets({"A", "B", "C"});
    doc().set_active_sheet(1);
    // B is deleted at position 1 and C slides into that place, so the active position stays 1. On
    // the next delete nothing follows C, and A before it is activated.
    ok("home.deleteSheet");
    EXPECT_EQ(wb().sheet(doc().active_sheet()).name, "C");
    ok("home.deleteSheet");
    EXPECT_EQ(wb().sheet(doc().active_sheet()).name, "A");
    EXPECT_EQ(doc().selection, Selection::fresh());
}

TEST_F(SheetTabsTest, ADeleteThatWouldChangeALockedCellIsRefusedWhole) {
    sheets({"A", "B"});
    set("A1", "=B!A1");
    // The protection goes on after A1 is filled, since from here on the cell is locked. Deleting B
    // would have to turn A1 into #REF!, and that is the change being refused.
    doc().workbook_mut().sheet_mut(0).protection.write() = model::SheetProtection{};
    const std::string error = fails("home.deleteSheet", Json{{"sheet", "B"}});
    EXPECT_NE(error, "");
    // Both halves are checked: the sheet is still there and the formula still names it, so nothing
    // was applied before the refusal.
    EXPECT_EQ(order(), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(formula_of("A1"), "B!A1");
}

// -- Renaming ------------------------------------------------------------------

TEST_F(SheetTabsTest, RenamingCarriesTheNameIntoEveryTextThatNamesTheSheet) {
    sheets({"Data", "Other", "Calc"});
    struct Case {
        const char* formula;
        const char* after;
    };
    // The second case renames one end of a span and leaves the other. The third matches without
    // regard to case and loses its quotes, because Sales needs none. The fourth does not name Data
    // and must stay untouched.
    const Case cases[] = {
        {"=Data!A1", "Sales!A1"},
        {"=SUM(Data:Other!B2)", "SUM(Sales:Other!B2)"},
        {"='data'!C3", "Sales!C3"},
        {"=Other!A1+A2", "Other!A1+A2"},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        set("A" + std::to_string(i + 1), cases[i].formula, 2);
        set("B" + std::to_string(i + 1), cases[i].formula, 0);
    }
    const model::FormulaPtr untouched = cell("A4", 2)->formula;
    add_name("Rate", std::nullopt, "Data!$B$1");
    model::Sheet& calc = doc().workbook_mut().sheet_mut(2);
    model::Chart chart;
    chart.id = 1;
    chart.source = "Data!A1:B9";
    chart.pivot = "Data!PivotTable1";
    chart.series.push_back(model::Series{});
    chart.series.back().values = "Data!$B$2:$B$9";
    chart.series.back().categories = "Data!$A$2:$A$9";
    chart.series.back().bubble_sizes = "Data!$C$2:$C$9";
    calc.charts.write().push_back(chart);
    // A pivot source with its workbook and blanks, as the chart reads it.
    model::Chart booked;
    booked.id = 2;
    // After the rename this text comes back without the blanks and without the workbook part, as
    // Sales!PivotTable2.
    booked.pivot = " [Book1]Data!PivotTable2 ";
    calc.charts.write().push_back(booked);
    model::Sparkline spark;
    spark.source = "Data!A1:A9";
    calc.sparklines.write().push_back(spark);
    model::PivotTable pivot;
    pivot.source = "'Data'!A1:C9";
    calc.pivots.write().push_back(pivot);

    // The blanks around the new name are trimmed before it is stored or written into any formula.
    ok("sheet.rename", Json{{"sheet", "Data"}, {"name", "  Sales "}});
    EXPECT_EQ(wb().sheet(0).name, "Sales");
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(formula_of("A" + std::to_string(i + 1), 2), cases[i].after) << cases[i].formula;
        EXPECT_EQ(formula_of("B" + std::to_string(i + 1), 0), cases[i].after) << cases[i].formula;
    }
    EXPECT_TRUE(cell("A4", 2)->formula.same(untouched));
    EXPECT_EQ(find_name("Rate")->formula, "Sales!$B$1");
    const model::Chart& after = (*sheet(2).charts)[0];
    EXPECT_EQ(after.source, "Sales!A1:B9");
    EXPECT_EQ(after.pivot, "Sales!PivotTable1");
    EXPECT_EQ((*sheet(2).charts)[1].pivot, "Sales!PivotTable2");
    EXPECT_EQ(after.series[0].values, "Sales!$B$2:$B$9");
    EXPECT_EQ(after.series[0].categories, "Sales!$A$2:$A$9");
    EXPECT_EQ(after.series[0].bubble_sizes, "Data!$C$2:$C$9");
    EXPECT_EQ((*sheet(2).sparklines)[0].source, "Sales!A1:A9");
    EXPECT_EQ((*sheet(2).pivots)[0].source, "Sales!A1:C9");
    // Four cases on two sheets make eight cell entries, and the rename with all its rewriting is
    // one more step.
    EXPECT_EQ(doc().undo.size(), 9u);

    // The new name contains a blank, so references to it have to be written in quotes.
    ok("sheet.rename", Json{{"sheet", 0}, {"name", "New name"}});
    EXPECT_EQ(formula_of("A1", 2), "'New name'!A1");
}

// A rename recalculates only what it may change; every value must still be
// the one a full recalculation gives afterwards.
class RenameRecalcTest : public SheetTabsTest {
  protected:
    void expect_full_recalc_values(bool name_reads_sheets) {
        // Names inside string literals are not rewritten, so a rename can change these values
        // without changing their formulas: INDIRECT on Data stops finding its sheet, while the
        // formulas that look for Info start to. H1 reads the text of G1 and I1 the value of C1,
        // which covers dependents.
        const char* formulas[] = {
            "=INDIRECT(\"Data!A1\")",
            "=ISREF(INDIRECT(\"'Info'!A1\"))",
            "=SHEET(\"Data\")",
            "=SHEET(\"info\")",
            "=Info!A1",
            "=CELL(\"address\",Data!A1)",
            "=Data!A1*2",
            "=FORMULATEXT(G1)",
            "=C1+1",
            "=SHEETS()",
        };
        // Turns a column index and a row into a cell name: index 6 with row 1 gives G1. One letter
        // is enough only while there are at most 26 formulas.
        const auto at = [](std::size_t i, int row) {
            return std::string(1, char('A' + i)) + std::to_string(row);
        };
        sheets({"Calc", "Data"});
        set("A1", "5", 1);
        for (std::size_t i = 0; i < std::size(formulas); ++i) set(at(i, 1), formulas[i]);
        if (name_reads_sheets) {
            // The sheet name is read inside the defined name, so the formula in A2 does not show
            // it. This is why row 2 is compared along with row 1.
            add_name("Here", std::nullopt, "SHEET(\"Info\")");
            set("A2", "=Here");
        }
        ok("sheet.rename", Json{{"sheet", "Data"}, {"name", "Info"}});
        // The values are collected before the full recalculation. Read afterwards, they would be
        // compared with themselves.
        std::vector<std::string> after;
        for (std::size_t i = 0; i < std::size(formulas); ++i)
            after.push_back(shown(at(i, 1)) + "|" + shown(at(i, 2)));
        ok("formulas.calculateNow");
        for (std::size_t i = 0; i < std::size(formulas); ++i)
            EXPECT_EQ(after[i], shown(at(i, 1)) + "|" + shown(at(i, 2))) << formulas[i];
        // Equal results alone could both be errors. Here 5 in A1 of the renamed sheet, doubled,
        // must give 10.
        EXPECT_EQ(shown("G1"), "10");
    }
};

TEST_F(RenameRecalcTest, ValuesAfterARenameAreThoseOfAFullRecalculation) {
    expect_full_recalc_values(false);
}

TEST_F(RenameRecalcTest, ANameThatReadsSheetNamesRecalculatesFully) {
    expect_full_recalc_values(true);
}

TEST_F(SheetTabsTest, RenameRefusals) {
    sheets({"Data", "Other"});
    // A missing name and one of the wrong type, such as 5, give the same message. Insert differs:
    // it falls back to a default name.
    EXPECT_NE(fails("sheet.rename", Json{{"sheet", 0}}).find("missing `name`"), std::string::npos);
    EXPECT_NE(fails("sheet.rename", Json{{"sheet", 0}, {"name", 5}}).find("missing `name`"),
              std::string::npos);
    EXPECT_EQ(fails("sheet.rename", Json{{"sheet", 0}, {"name", "other"}}),
              "That name is already taken. Try a different one.");
    EXPECT_EQ(fails("sheet.rename", Json{{"sheet", 0}, {"name", "   "}}),
              "A sheet name can't be blank.");
    // A sheet does not clash with itself, so changing only the case of its own name is allowed.
    ok("sheet.rename", Json{{"sheet", 0}, {"name", "DATA"}});
    EXPECT_EQ(wb().sheet(0).name, "DATA");
    doc().workbook_mut().protected_structure = true;
    EXPECT_EQ(fails("sheet.rename", Json{{"sheet", 0}, {"name", "X"}}),
              "The workbook is protected and cannot be changed.");
}

TEST_F(SheetTabsTest, RenamingKeepsAnArrayRangeThatFollows) {
    sheets({"Data", "Calc"});
    model::Formula array = model::Formula::from_text("=Data!A1:A2*2");
    // As with a delete, the range C1:C2 is stored outside the text and has to survive when the
    // formula is rewritten to name Input.
    array.set_array(*parse_range_ref("C1:C2"));
    model::Cell block;
    block.formula = model::FormulaPtr::make(std::move(array));
    ASSERT_TRUE(doc().workbook_mut().sheet_mut(1).set_cell(0, 2, block));
    ok("sheet.rename", Json{{"sheet", 0}, {"name", "Input"}});
    EXPECT_EQ(formula_of("C1", 1), "Input!A1:A2*2");
    ASSERT_TRUE(cell("C1", 1)->formula->array());
    EXPECT_EQ(cell("C1", 1)->formula->array()->to_a1(), "C1:C2");
}

// -- Moving and copying -----------------------------------------------------------

TEST_F(SheetTabsTest, MovingASheetRenumbersNamesAndActivatesIt) {
    sheets({"A", "B", "C", "D"});
    add_name("InD", 3, "1");
    add_name("InA", 0, "1");
    // Position 10 lies past the end and is cut down to 3, the last place. A goes from 0 to 3 and
    // the sheets behind it each move up one, so D goes from 3 to 2 and the scopes follow.
    ok("sheet.move", Json{{"sheet", 0}, {"to", 10}});
    EXPECT_EQ(order(), (std::vector<std::string>{"B", "C", "D", "A"}));
    EXPECT_EQ(doc().active_sheet(), 3u);
    EXPECT_EQ(find_name("InD")->scope, 2u);
    EXPECT_EQ(find_name("InA")->scope, 3u);
    EXPECT_NE(fails("sheet.move", Json{{"sheet", 0}}).find("missing `to`"), std::string::npos);
    EXPECT_NE(fails("sheet.move", Json{{"sheet", 0}, {"to", -1}}).find("missing `to`"),
              std::string::npos);
    // The two refused moves recorded nothing, so a single undo reaches the first move.
    ok("edit.undo");
    EXPECT_EQ(order(), (std::vector<std::string>{"A", "B", "C", "D"}));
}

// The Move or Copy box hands over 2.0 for the 2 typed: the position it
// shows, moved to or copied to; a fraction stays refused.
TEST_F(SheetTabsTest, AWholeFloatingPositionMovesOrCopiesThere) {
    sheets({"A", "B", "C"});
    ok("sheet.move", Json{{"sheet", 0}, {"to", 1.0}});
    EXPECT_EQ(order(), (std::vector<std::string>{"B", "A", "C"}));
    ok("sheet.move", Json{{"sheet", 1}, {"to", 0.0}, {"copy", true}});
    EXPECT_EQ(order(), (std::vector<std::string>{"A (2)", "B", "A", "C"}));
    // Fractions, negative numbers and digits sent as text are all treated as if no position had
    // been given.
    for (const Json& to : {Json(1.5), Json(-1.0), Json("1")})
        EXPECT_NE(fails("sheet.move", Json{{"sheet", 0}, {"to", to}}).find("missing `to`"),
                  std::string::npos)
            << to.dump();
    EXPECT_EQ(order(), (std::vector<std::string>{"A (2)", "B", "A", "C"}));
}

TEST_F(SheetTabsTest, MovingKeepsEachSheetsSavedSelection) {
    sheets({"A", "B", "C"});
    ok("selection.set", Json{{"range", "B2"}});
    doc().set_active_sheet(2);
    ok("selection.set", Json{{"range", "C3"}});
    doc().set_active_sheet(0);
    // C moves first while A is active: C becomes active with its own
    // selection, A's is kept for it.
    ok("sheet.move", Json{{"sheet", 2}, {"to", 0}});  // C, A, B
    EXPECT_EQ(doc().active_sheet(), 0u);
    EXPECT_EQ(doc().selection.active.to_a1(), "C3");
    // A now stands at position 1, so its B2 is found only if the saved entry moved there from
    // position 0.
    ok("sheet.activate", Json{{"sheet", "A"}});
    EXPECT_EQ(doc().selection.active.to_a1(), "B2");
    // Moving the active sheet keeps its selection current.
    ok("sheet.move", Json{{"sheet", "A"}, {"to", 2}});  // C, B, A
    EXPECT_EQ(doc().selection.active.to_a1(), "B2");
    ok("sheet.activate", Json{{"sheet", "C"}});
    EXPECT_EQ(doc().selection.active.to_a1(), "C3");
}

TEST_F(SheetTabsTest, CopyNamesFollowTheFirstFreeNumber) {
    // The name already fills all 31 characters, so a copy has to cut it: 31 less the four of "
    // (2)" leaves 27.
    const std::string long_name(31, 'x');
    sheets({"Sheet1", "Sheet1 (2)", long_name});
    ok("sheet.move", Json{{"sheet", 0}, {"to", 99}, {"copy", true}});
    EXPECT_EQ(order().back(), "Sheet1 (3)");
    // The first copy went to the end, so the long name is still at position 2.
    ok("sheet.move", Json{{"sheet", 2}, {"to", 99}, {"copy", true}});
    EXPECT_EQ(order().back(), std::string(27, 'x') + " (2)");
}

TEST_F(SheetTabsTest, ACopyIsASheetOfItsOwnWithCopiedNamesAndFreshObjectIds) {
    sheets({"Src", "Other"});
    set("A1", "=Src!B1+Other!A1", 0);
    set("B1", 5, 0);
    add_name("Local", 0, "Src!$B$1");
    add_name("InOther", 1, "1");
    model::Sheet& src = doc().workbook_mut().sheet_mut(0);
    src.visibility = model::SheetVisibility::Hidden;
    model::Chart chart;
    // The ids 4, 5 and 6 are spread over a chart, a shape and a table. The copies continue after
    // the highest of them: the chart gets 7 and the shape 8. The table's id counts although the
    // table itself is not copied.
    chart.id = 4;
    src.charts.write().push_back(chart);
    model::Shape shape;
    shape.id = 5;
    src.shapes.write().push_back(shape);
    model::Table table;
    table.id = 6;
    table.name = "T";
    table.range = *parse_range_ref("D1:E3");
    src.tables.write().push_back(table);
    ok("sheet.move", Json{{"sheet", 0}, {"to", 0}, {"copy", true}});
    EXPECT_EQ(order(), (std::vector<std::string>{"Src (2)", "Src", "Other"}));
    const model::Sheet& copy = sheet(0);
    EXPECT_EQ(doc().active_sheet(), 0u);
    EXPECT_EQ(copy.visibility, model::SheetVisibility::Hidden);
    // The copy needs a runtime id of its own, or the two sheets could not be told apart by it.
    EXPECT_NE(copy.runtime_id, sheet(1).runtime_id);
    EXPECT_EQ(formula_of("A1", 0), "Src!B1+Other!A1") << "the copy's formulas are not rewritten";
    EXPECT_TRUE(copy.tables->empty());
    ASSERT_EQ(copy.charts->size(), 1u);
    ASSERT_EQ(copy.shapes->size(), 1u);
    EXPECT_EQ((*copy.charts)[0].id, 7u);
    EXPECT_EQ((*copy.shapes)[0].id, 8u);
    EXPECT_EQ((*sheet(1).charts)[0].id, 4u);
    EXPECT_EQ(find_name("InOther")->scope, 2u);
    std::vector<std::string> locals;
    // Two names are now called Local, so the list is walked. The original follows its sheet to
    // position 1, and the copy, scoped to 0, has its formula pointed at the new sheet, in quotes
    // because of the blank and brackets.
    for (const model::DefinedName& n : *wb().names)
        if (n.name == "Local") locals.push_back(std::to_string(*n.scope) + " " + n.formula);
    EXPECT_EQ(locals, (std::vector<std::string>{"1 Src!$B$1", "0 'Src (2)'!$B$1"}));
}

// -- Hiding, showing, activating, colouring ------------------------------------------

TEST_F(SheetTabsTest, HidingTheActiveSheetActivatesTheFirstVisibleOne) {
    sheets({"A", "B", "C"});
    doc().set_active_sheet(2);
    ok("selection.set", Json{{"range", "E5"}});
    ok("sheet.hide");
    EXPECT_EQ(sheet(2).visibility, model::SheetVisibility::Hidden);
    // Hiding C activates the first visible sheet, A. Hiding A then makes B the first visible one,
    // at position 1.
    EXPECT_EQ(doc().active_sheet(), 0u);
    ok("sheet.hide", Json{{"sheet", "A"}});
    EXPECT_EQ(doc().active_sheet(), 1u);
    EXPECT_EQ(fails("sheet.hide", Json{{"sheet", "B"}}),
              "A workbook must contain at least one visible worksheet.");
    EXPECT_EQ(fails("sheet.hide", Json{{"sheet", "A"}}),
              "A workbook must contain at least one visible worksheet.")
        << "the count does not look at the target";
    // The hidden sheet kept its selection.
    ok("sheet.activate", Json{{"sheet", 2}});
    EXPECT_EQ(doc().selection.active.to_a1(), "E5");
}

TEST_F(SheetTabsTest, UnhideOffersTheHiddenSheetsOrShowsTheOneNamed) {
    sheets({"A", "X", "Y"});
    EXPECT_EQ(fails("sheet.unhide"), "No sheets are hidden.");
    doc().workbook_mut().sheet_mut(1).visibility = model::SheetVisibility::Hidden;
    doc().workbook_mut().sheet_mut(2).visibility = model::SheetVisibility::VeryHidden;
    // Earlier requests are cleared so that the count below covers this command alone.
    engine.ui_requests.clear();
    ok("sheet.unhide");
    ASSERT_EQ(engine.ui_requests.size(), 1u);
    EXPECT_EQ(engine.ui_requests[0].dialog, "unhideSheet");
    // VeryHidden sheets are offered together with Hidden ones.
    EXPECT_EQ(engine.ui_requests[0].args.get(), (Json{{"sheets", {"X", "Y"}}}));
    EXPECT_TRUE(doc().undo.empty());
    ok("sheet.unhide", Json{{"sheet", "y"}});
    EXPECT_EQ(sheet(2).visibility, model::SheetVisibility::Visible);
    // Showing a sheet also activates it, and y matched Y without regard to case.
    EXPECT_EQ(doc().active_sheet(), 2u);
}

TEST_F(SheetTabsTest, ActivatingReachesHiddenSheetsAndMakesNoUndoStep) {
    sheets({"A", "B"});
    doc().workbook_mut().sheet_mut(1).visibility = model::SheetVisibility::Hidden;
    // The reply carries the stored spelling B, not the b that was sent.
    EXPECT_EQ(ok("sheet.activate", Json{{"sheet", "b"}}), (Json{{"sheet", 1}, {"name", "B"}}));
    EXPECT_EQ(doc().active_sheet(), 1u);
    EXPECT_TRUE(doc().undo.empty());
    EXPECT_NE(fails("sheet.activate", Json{{"sheet", "Nope"}}), "");
}

TEST_F(SheetTabsTest, NextAndPreviousPassOverHiddenSheetsAndStopAtTheEnds) {
    sheets({"S1", "S2", "S3", "S4"});
    doc().workbook_mut().sheet_mut(1).visibility = model::SheetVisibility::Hidden;
    doc().workbook_mut().sheet_mut(2).visibility = model::SheetVisibility::VeryHidden;
    // There is nothing before the first sheet, so the command succeeds with an empty result and
    // the active sheet stays.
    EXPECT_EQ(ok("sheet.previous"), Json());
    EXPECT_EQ(doc().active_sheet(), 0u);
    // From position 0 the step passes over positions 1 and 2, both hidden, and lands on 3.
    ok("sheet.next");
    EXPECT_EQ(doc().active_sheet(), 3u);
    ok("sheet.next");
    EXPECT_EQ(doc().active_sheet(), 3u);
    ok("sheet.previous");
    EXPECT_EQ(doc().active_sheet(), 0u);
    EXPECT_TRUE(doc().undo.empty());
}

TEST_F(SheetTabsTest, TabColourReadsHexTextAndClearsForEverythingElse) {
    sheets({"A"});
    doc().workbook_mut().protected_structure = true;  // no structure check
    // Case and one or two leading # signs make no difference, and of eight digits the first two
    // are dropped, so 80FF0000 also gives FF0000.
    const Json red_forms[] = {"FF0000", "#ff0000", "##FF0000", "80FF0000"};
    for (const Json& c : red_forms) {
        // The colour is cleared before each form, or a command that did nothing would pass on the
        // colour left by the previous one.
        doc().workbook_mut().sheet_mut(0).tab_color.reset();
        ok("sheet.tabColor", Json{{"color", c}});
        EXPECT_EQ(sheet(0).tab_color, model::Color::rgb(0xFF0000)) << c;
    }
    const Json clearing[] = {"none", "AUTO", nullptr, "red"};
    for (const Json& c : clearing) {
        // The tab starts out red for the same reason: an ignored value would leave it red and fail
        // the check.
        doc().workbook_mut().sheet_mut(0).tab_color = model::Color::rgb(0xFF0000);
        ok("sheet.tabColor", Json{{"color", c}});
        EXPECT_EQ(sheet(0).tab_color, std::nullopt) << c;
    }
}

}  // namespace
}  // namespace calvix::engine::test
