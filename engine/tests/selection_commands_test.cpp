// The selection commands: select all, rows, columns, current region, set,
// move (arrows, extend, jump, hidden lines, merged areas, protection) and
// next cell; none makes a version or an undo step.
#include "engine/tests/edit_fixture.h"

namespace calvix::engine::test {
namespace {

// Runs the selection commands by id and checks both the JSON they return and the selection kept in
// the document. A test puts the selection in place with `select`, then runs the command under
// test. State carries over between the calls of one test, so the order matters: a second select
// all starts from what the first one selected.
class SelectionTest : public EditTest {
  protected:
    // Names the top left cell alone; the three rows of two values give the block its extent, so B2
    // grows to B2:C4.
    void block() {  // data in B2:C4
        ok("range.setValues", Json{{"range", "B2"},
                                   {"values", Json::array({Json::array({1, 2}), Json::array({3, 4}),
                                                           Json::array({5, 6})})}});
    }
    Json move(Json params) { return ok("selection.move", std::move(params)); }
    // Leaves `active` out of the parameters when it is empty, so that the command chooses the
    // active cell itself.
    void select(const std::string& range, const std::string& active = {}) {
        Json p{{"range", range}};
        if (!active.empty()) p["active"] = active;
        ok("selection.set", p);
    }
};

TEST_F(SelectionTest, SelectAllTakesTheRegionThenTheSheet) {
    block();
    select("C3");
    // Taken after `block`, which edits the workbook. Holding this pointer lets the end of the test
    // compare identity and not just content.
    const WorkbookPtr version = doc().workbook_ptr();
    const std::size_t steps = doc().undo.size();
    EXPECT_EQ(ok("edit.selectAll"), (Json{{"selection", "B2:C4"}}));
    // The selection is already the region B2:C4, so the second call widens it to the sheet. C3
    // stays active through both calls.
    EXPECT_EQ(ok("edit.selectAll"), (Json{{"selection", "A1:XFD1048576"}}));
    EXPECT_EQ(doc().selection.active.to_a1(), "C3");
    // F9 is empty and touches no data, so there is no region to stop at and the first call takes
    // the whole sheet.
    select("F9");
    EXPECT_EQ(ok("edit.selectAll"), (Json{{"selection", "A1:XFD1048576"}}));
    EXPECT_TRUE(doc().workbook_ptr().same(version));
    EXPECT_EQ(doc().undo.size(), steps);
}

TEST_F(SelectionTest, RowsColumnsAndRegion) {
    // C3 is active but is not the corner, which tells the two apart: the anchor goes to row 1 of
    // the first column, the active cell stays.
    select("B2:D5", "C3");
    EXPECT_EQ(ok("selection.column"), (Json{{"selection", "B:D"}}));
    EXPECT_EQ(doc().selection.anchor.to_a1(), "B1");
    EXPECT_EQ(doc().selection.active.to_a1(), "C3");
    select("B2:D5");
    EXPECT_EQ(ok("selection.row"), (Json{{"selection", "2:5"}}));
    EXPECT_EQ(doc().selection.anchor.to_a1(), "A2");
    block();
    // A1 is empty and meets the data only diagonally at B2, yet the region joins them and runs
    // from A1 to C4.
    select("A1");
    EXPECT_EQ(ok("selection.currentRegion"), (Json{{"selection", "A1:C4"}}));
}

TEST_F(SelectionTest, SetPicksActiveAnchorSheetAndMerges) {
    EXPECT_EQ(ok("selection.set", Json{{"range", "A1:B2,D4"}}),
              (Json{{"selection", "A1:B2,D4"}, {"active", "D4"}}));
    ok("selection.set", Json{{"range", "A1:B2,D4"}, {"active", "A1"}});
    EXPECT_EQ(doc().selection.active.to_a1(), "A1");
    // The active cell is in the first range, but the anchor still comes from the last one, D4.
    EXPECT_EQ(doc().selection.anchor.to_a1(), "D4");

    (void)doc().workbook_mut().add_sheet("Sheet2");
    ok("selection.set", Json{{"range", "Sheet2!A1"}});
    EXPECT_EQ(doc().active_sheet(), 1u);

    // The merge goes on sheet 1 because the qualified range above made that sheet active, and the
    // next calls name no sheet.
    doc().workbook_mut().sheet_mut(1).merges.write().push_back(*parse_range_ref("B2:C3"));
    EXPECT_EQ(ok("selection.set", Json{{"range", "C3"}})["selection"], "B2:C3");
    EXPECT_EQ(ok("selection.set", Json{{"range", "D3"}})["selection"], "D3");
    // Row 3 crosses the merge B2:C3, but a whole line is not widened to take in the merge's other
    // row.
    EXPECT_EQ(ok("selection.set", Json{{"range", "3:3"}})["selection"], "3:3");
    EXPECT_NE(fails("selection.set", Json{{"range", "A1:??"}}).find("not a range"),
              std::string::npos);
}

TEST_F(SelectionTest, SetRefusesAnUnselectableActiveCell) {
    model::SheetProtection p;
    // B2 has the default style, which is locked, so allowing unlocked cells alone rules it out.
    p.select_locked = false;
    p.select_unlocked = true;
    doc().workbook_mut().sheet_mut(0).protection.write() = p;
    EXPECT_EQ(fails("selection.set", Json{{"range", "B2"}}),
              "The cell you are trying to change is on a protected sheet that does not allow "
              "selecting it.");
}

struct MoveCase {
    std::string from;
    Json params;
    std::string selection;
    std::string active;
};

TEST_F(SelectionTest, MoveStepsClampsAndIgnoresNonWholeNumbers) {
    // A step must be an integer in the JSON: 1.0 and "1" are ignored. The largest unsigned 64-bit
    // number does not fit a signed one and is ignored too, while the largest signed one must clamp
    // to the last row without overflowing.
    const MoveCase cases[] = {
        {"A3", Json{{"dr", -5}}, "A1", "A1"},
        {"A1", Json{{"dc", 20000}}, "XFD1", "XFD1"},
        {"A1", Json{{"dr", 1.0}}, "A1", "A1"},
        {"A1", Json{{"dr", "1"}}, "A1", "A1"},
        {"B2", Json{{"dr", 1}, {"dc", 1}}, "C3", "C3"},
        {"A1", Json{{"dr", 18446744073709551615ull}}, "A1", "A1"},
        {"A1", Json{{"dr", 9223372036854775807ll}}, "A1048576", "A1048576"},
    };
    for (const MoveCase& c : cases) {
        SCOPED_TRACE(c.params.dump());
        select(c.from);
        const Json r = move(c.params);
        EXPECT_EQ(r["selection"], c.selection);
        EXPECT_EQ(r["active"], c.active);
    }
}

TEST_F(SelectionTest, MoveSkipsHiddenLinesAndRespectsMerges) {
    // Row records are keyed from zero, so key 1 is row 2, and one step down from A1 lands on A3.
    doc().workbook_mut().sheet_mut(0).rows.write()[1].hidden = true;
    select("A1");
    EXPECT_EQ(move(Json{{"dr", 1}})["active"], "A3");
    // Row 2 is shown again so that the steps below depend on the merge alone.
    doc().workbook_mut().sheet_mut(0).rows.write()[1].hidden = false;

    doc().workbook_mut().sheet_mut(0).merges.write().push_back(*parse_range_ref("A1:A3"));
    select("A1");
    // The merge counts as one cell: a step down from A1 leaves it for A4, and a step up from A4
    // selects all of it with A1 active.
    EXPECT_EQ(move(Json{{"dr", 1}})["active"], "A4");
    const Json back = move(Json{{"dr", -1}});
    EXPECT_EQ(back["active"], "A1");
    EXPECT_EQ(back["selection"], "A1:A3");
}

TEST_F(SelectionTest, MoveExtendsFromTheAnchor) {
    select("A1:B2", "A1");
    const Json r = move(Json{{"dr", 1}, {"extend", true}});
    EXPECT_EQ(r["selection"], "A1:B3");
    EXPECT_EQ(r["active"], "A1");
}

TEST_F(SelectionTest, JumpFollowsRunsOfData) {
    ok("range.setValues", Json{{"range", "A5"}, {"values", Json::array({1, 1, 1, 1, 1})}});
    ok("range.setValues", Json{{"range", "A20"}, {"values", Json::array({1, 1, 1})}});
    // Data stands in A5:A9 and A20:A22. A jump goes from a gap to the next run, from inside a run
    // to its end, from that end to the next run, and from the last run to the last row.
    const std::pair<std::string, std::string> jumps[] = {
        {"A1", "A5"}, {"A5", "A9"}, {"A9", "A20"}, {"A22", "A1048576"}};
    for (const auto& [from, to] : jumps) {
        select(from);
        EXPECT_EQ(move(Json{{"dr", 1}, {"jump", true}})["active"], to) << from;
    }
    select("A20");
    EXPECT_EQ(move(Json{{"dr", -1}, {"jump", true}})["active"], "A9");
}

TEST_F(SelectionTest, MoveOnAProtectedSheetSkipsLockedCells) {
    model::Workbook& w = doc().workbook_mut();
    model::Style open = w.styles->get(0);
    open.protection.locked = false;
    // Cells refer to a style by its number in the table, so the unlocked style is interned first.
    // It is given to A1 and D1 only.
    const std::uint32_t unlocked = w.styles.write().intern(open);
    (void)w.sheet_mut(0).set_cell_style(0, 0, unlocked);
    (void)w.sheet_mut(0).set_cell_style(0, 3, unlocked);
    model::SheetProtection p;
    p.select_locked = false;
    p.select_unlocked = true;
    w.sheet_mut(0).protection.write() = p;
    select("A1");
    EXPECT_EQ(move(Json{{"dc", 1}})["active"], "D1");
    EXPECT_EQ(move(Json{{"dc", 1}})["active"], "D1") << "no unlocked cell further right";
}

TEST_F(SelectionTest, NextWalksInsideTheLastRange) {
    // Starts again from A1 on each call. Four steps over four cells bring the walk back to A1,
    // which shows the wrap.
    const auto walk = [&](Json params) {
        select("A1:B2", "A1");
        std::vector<std::string> seen;
        for (int i = 0; i < 4; ++i) seen.push_back(ok("selection.next", params)["active"]);
        return seen;
    };
    EXPECT_EQ(walk(Json::object()), (std::vector<std::string>{"A2", "B1", "B2", "A1"}));
    EXPECT_EQ(walk(Json{{"byRow", true}}), (std::vector<std::string>{"B1", "A2", "B2", "A1"}));
    EXPECT_EQ(walk(Json{{"forward", false}}), (std::vector<std::string>{"B2", "B1", "A2", "A1"}));
    select("C3");
    EXPECT_EQ(ok("selection.next")["active"], "C3");
}

TEST_F(SelectionTest, CommandsNeedAWorkbook) {
    engine.remove_document(0);
    for (const char* id : {"edit.selectAll", "selection.move", "selection.set"}) {
        auto r = run(id, Json{{"range", "A1"}});
        // Stops the test if the command succeeded, since the result would then hold no error to
        // read.
        ASSERT_FALSE(r.has_value());
        EXPECT_NE(r.error().text().find("no workbook open"), std::string::npos) << id;
    }
}

}  // namespace
}  // namespace calvix::engine::test
