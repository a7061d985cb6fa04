// Go To and Go To Special: references, names, tables, the recent list, the
// area limits, and the special kinds with their ranges and counts.
#include "engine/helpers/goto_reference.h"
#include "engine/tests/edit_fixture.h"
#include "model/defined_name.h"
#include "model/objects/table.h"

namespace calvix::engine::test {
namespace {

// Runs edit.goTo and edit.goToSpecial on a workbook with three sheets and checks the reply, the
// active sheet, the selection and the document's recent list. The ok and fails helpers run a
// command and hand back its reply or its error text, and name resolution is also called directly
// through resolve_goto_reference. Steps within a test depend on their order: a jump can switch the
// active sheet, which decides what a later reference without a sheet name means, and a special
// search starts from the current selection.
class GoToTest : public EditTest {
  protected:
    // The new sheets follow Sheet1, so Sheet2 has index 1 and My Sheet index 2.
    GoToTest() {
        (void)doc().workbook_mut().add_sheet("Sheet2");
        (void)doc().workbook_mut().add_sheet("My Sheet");
    }
    // Writes straight into the model with no checks, which lets tests set up duplicates, cycles
    // and constants. Without a scope the name belongs to the whole workbook.
    void name(std::string n, std::string formula, std::optional<std::uint64_t> scope = {},
              bool hidden = false) {
        model::DefinedName d;
        d.name = std::move(n);
        d.formula = std::move(formula);
        d.scope = scope;
        d.hidden = hidden;
        doc().workbook_mut().names.write().push_back(std::move(d));
    }
    Json go(Json params) { return ok("edit.goTo", std::move(params)); }
};

TEST_F(GoToTest, ReferencesSwitchSheetsAndMustShareOne) {
    EXPECT_EQ(go(Json{{"reference", "Sheet2!A1:C3"}}),
              (Json{{"active", "A1"}, {"selection", "A1:C3"}}));
    EXPECT_EQ(doc().active_sheet(), 1u);
    // Sheet names match without regard to case; the quotes are there for the blank in the name.
    go(Json{{"reference", "'my sheet'!B2"}});
    EXPECT_EQ(doc().active_sheet(), 2u);
    // A1 has no sheet, so it means the active one, by now My Sheet. The list would span two sheets
    // and is refused.
    EXPECT_EQ(fails("edit.goTo", Json{{"reference", "A1,Sheet2!B2"}}), "Reference isn't valid.");
    // Blanks around the parts of a typed list are Go To's to drop.
    EXPECT_EQ(go(Json{{"reference", " Sheet2!A1 , Sheet2!C3:D4 "}}),
              (Json{{"active", "C3"}, {"selection", "A1,C3:D4"}}));
    EXPECT_EQ(fails("edit.goTo", Json{{"reference", ""}}), "Reference isn't valid.");
    EXPECT_EQ(fails("edit.goTo", Json{{"reference", "Nowhere!A1"}}), "Reference isn't valid.");
    // Recording without a reference is reported as a missing parameter, not as an invalid
    // reference.
    EXPECT_NE(fails("edit.goTo", Json{{"record", true}}).find("missing `reference`"),
              std::string::npos);
}

TEST_F(GoToTest, RecentReferencesAreKeptWithoutNames) {
    go(Json{{"reference", "B14:C22,F19:G30"}, {"record", true}});
    // The same areas in lower case must not make a second entry: the list stores them in upper
    // case with the sheet name added.
    go(Json{{"reference", "b14:c22,f19:g30"}, {"record", true}});
    ASSERT_EQ(doc().goto_recent.size(), 1u);
    EXPECT_EQ(doc().goto_recent[0], "Sheet1!B14:C22,Sheet1!F19:G30");
    for (int r = 1; r <= 11; ++r)
        go(Json{{"reference", "A" + std::to_string(r)}, {"record", true}});
    // Eleven new references after the first make 12. The list keeps ten with the newest first, so
    // A11 leads.
    EXPECT_EQ(doc().goto_recent.size(), 10u);
    EXPECT_EQ(doc().goto_recent[0], "Sheet1!A11");
    name("Price", "=Sheet1!$B$2:$B$9");
    // Jumping to a name moves the selection but is not recorded, so A11 stays in front.
    go(Json{{"reference", "Price"}, {"record", true}});
    EXPECT_EQ(doc().selection.ranges[0].to_a1(), "B2:B9");
    EXPECT_EQ(doc().goto_recent[0], "Sheet1!A11");
    EXPECT_EQ(go(Json{{"list", true}})["recent"].size(), 10u);
}

TEST_F(GoToTest, AtMostTwoThousandAreas) {
    std::string cells;
    // The cells touch each other but still count as separate areas. Were A1 to A2000 merged into
    // one, adding B1 would not pass the limit.
    for (int r = 1; r <= 2000; ++r)
        cells += (r > 1 ? "," : "") + std::string("A") + std::to_string(r);
    go(Json{{"reference", cells}});
    EXPECT_EQ(fails("edit.goTo", Json{{"reference", cells + ",B1"}}),
              "Go To selects at most 2000 areas.");
}

TEST_F(GoToTest, NamesResolveThroughChainsAndTables) {
    // Two stays on one sheet and resolves to two ranges; Split spans two sheets and is refused. A_
    // and B_ refer to each other, which must end in a failure, not an endless walk.
    name("Two", "=Sheet1!A1,Sheet1!C3");
    name("Split", "=Sheet1!A1,Sheet2!A1");
    name("A_", "=B_");
    name("B_", "=A_");
    const model::Workbook& w = wb();
    const auto two = resolve_goto_reference(w, 0, "Two", 0);
    ASSERT_TRUE(two);
    EXPECT_EQ(two->ranges.size(), 2u);
    EXPECT_TRUE(two->via_name);
    EXPECT_FALSE(resolve_goto_reference(w, 0, "Split", 0));
    EXPECT_FALSE(resolve_goto_reference(w, 0, "A_", 0));

    // Each name points to the next until Chain_8, which points to a cell. Starting at Chain_1
    // passes eight names and starting at Chain_0 nine, which pins the limit from both sides.
    for (int i = 0; i < 9; ++i)
        name("Chain_" + std::to_string(i),
             i == 8 ? "=Sheet1!D4" : "=Chain_" + std::to_string(i + 1));
    EXPECT_TRUE(resolve_goto_reference(w, 0, "Chain_1", 0)) << "a chain of eight names";
    EXPECT_FALSE(resolve_goto_reference(w, 0, "Chain_0", 0)) << "a chain of nine names is too deep";

    model::Table t;
    t.name = "Sales";
    // Jumping to a table selects its data alone: rows 1 to 10 without the header row 1 and the
    // totals row 10 leave A2:D9.
    t.range = *parse_range_ref("A1:D10");
    t.header_row = true;
    t.totals_row = true;
    doc().workbook_mut().sheet_mut(1).tables.write().push_back(t);
    EXPECT_EQ(go(Json{{"reference", "Sales"}})["selection"], "A2:D9");
    EXPECT_EQ(doc().active_sheet(), 1u);
}

TEST_F(GoToTest, NameListHidesShadowedHiddenAndBrokenNames) {
    // Rate for the workbook and Rate for Sheet1 show as one entry, while Sheet2's own gets its
    // sheet as a prefix. Alpha and ALPHA are one name, and the first is kept. Secret is hidden and
    // Const refers to no cells. Sorting ignores case, or beta would come after Rate.
    name("Rate", "=Sheet1!A1");
    name("Rate", "=Sheet1!B1", 0);
    name("Rate", "=Sheet2!B1", 1);
    name("beta", "=Sheet1!C1");
    name("Alpha", "=Sheet1!D1");
    name("ALPHA", "=Sheet1!E1");
    name("Secret", "=Sheet1!F1", {}, true);
    name("Const", "=42");
    EXPECT_EQ(go(Json{{"list", true}})["names"], (Json{"Alpha", "beta", "Rate", "Sheet2!Rate"}));
}

TEST_F(GoToTest, SpecialKindsFindTheirCells) {
    set("A1", 1);
    set("B1", "text");
    set("A2", "=1/0");
    set("B2", "=SEQUENCE(2)");
    set("C3", "#N/A");
    ok("selection.set", Json{{"range", "A1"}});
    // SEQUENCE spills from B2 into B3, so B3 counts as a number but not as a formula or a blank.
    // Of the nine cells in A1:C3 six are filled, which leaves three blanks. The #N/A typed into C3
    // is a constant and an error at once.
    const std::pair<std::string, Json> cases[] = {
        {"constants", Json{{"count", 3}, {"selection", "A1,B1,C3"}}},
        {"formulas", Json{{"count", 2}, {"selection", "A2,B2"}}},
        {"numbers", Json{{"count", 3}, {"selection", "A1,B2:B3"}}},
        {"errors", Json{{"count", 2}, {"selection", "A2,C3"}}},
        {"text", Json{{"count", 1}, {"selection", "B1"}}},
        {"blanks", Json{{"count", 3}, {"selection", "A3,C1:C2"}}},
    };
    for (const auto& [kind, expected] : cases) {
        // Each search replaces the selection, so it is set back to a single cell, from which the
        // whole used area is searched.
        ok("selection.set", Json{{"range", "A1"}});
        EXPECT_EQ(ok("edit.goToSpecial", Json{{"kind", kind}}), expected) << kind;
    }
    // Left by the last case, blanks: C1 becomes active because it comes first row by row, although
    // the selection text begins with A3.
    EXPECT_EQ(doc().selection.active.to_a1(), "C1");
    EXPECT_NE(fails("edit.goToSpecial", Json{{"kind", "Blanks"}}).find("unknown kind `Blanks`"),
              std::string::npos)
        << "kinds are compared exactly";
    ok("selection.set", Json{{"range", "A1"}});
    EXPECT_EQ(fails("edit.goToSpecial", Json{{"kind", "comments"}}), "No cells were found.");
    EXPECT_EQ(ok("edit.goToSpecial", Json{{"kind", "lastCell"}})["active"], "C3");
}

TEST_F(GoToTest, SpecialScansTheBoxAroundSeveralRanges) {
    // The two cells span the box A1:C3, and all nine cells in it are searched, not just the two
    // selected. No kind is given, and the empty cells are found.
    ok("selection.set", Json{{"range", "A1,C3"}});
    EXPECT_EQ(ok("edit.goToSpecial"), (Json{{"count", 9}, {"selection", "A1:A3,B1:B3,C1:C3"}}));
    // A whole sheet is 1,048,576 x 16,384 cells, about 17 billion, so the search is refused before
    // it could run. The current region below works from the active cell and is not held back by
    // the size of the selection.
    ok("selection.set", Json{{"range", "A1:XFD1048576"}});
    EXPECT_NE(fails("edit.goToSpecial", Json{{"kind", "blanks"}}).find("range too large"),
              std::string::npos);
    EXPECT_EQ(ok("edit.goToSpecial", Json{{"kind", "currentRegion"}})["selection"], "A1");
}

}  // namespace
}  // namespace calvix::engine::test
