// The pivot pane beside the grid: which pivot table the active cell is in
// (its output range or its anchor, the first in the sheet's order), and
// the "pivot.fields" answer asked once while nothing changes.
#include <gtest/gtest.h>

#include "ui/app/tests/bar_fixture.h"
#include "ui/app_state/app_contexts.h"
#include "ui/app_state/pane_context.h"
#include "ui/panes/task_pane_host.h"
#include "ui/pivot_pane/pivot_fields_pane.h"

namespace calvix::ui::test {
namespace {

// Fills A1:C4 with a small table and draws the pane on each frame. `taken` holds the width the
// pane claimed on the latest frame, 0 when it is not shown.
struct PivotFixture : BarFixture {
    float taken = 0;
    PivotFixture() {
        const char* rows[][3] = {{"Region", "Year", "Sales"},
                                 {"N", "2020", "1"},
                                 {"S", "2021", "2"},
                                 {"N", "2021", "3"}};
        // Row r and column c become a cell name, for example r = 1, c = 2 gives "C2".
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 3; ++c)
                run("cell.set",
                    Json{{"cell", std::string(1, char('A' + c)) + std::to_string(r + 1)},
                         {"input", rows[r][c]}});
        draw = [this] { taken = panes::show_pivot_pane(pane_context(app), context, 1400, 700); };
    }
    // Returns the engine's reply, so that a test can stop on an "error" before relying on the
    // pivot table.
    Json pivot(const char* destination, const char* name) {
        return run("insert.pivotTable", Json{{"source", "Sheet1!A1:C4"},
                                             {"destination", destination},
                                             {"name", name},
                                             {"rows", {"Region"}},
                                             {"values", {"Sales"}}});
    }
};

TEST(PivotPaneHost, FollowsThePivotTableUnderTheActiveCell) {
    PivotFixture f;
    ASSERT_FALSE(f.pivot("Sheet1!F3", "First").contains("error"));
    ASSERT_FALSE(f.pivot("Sheet1!K3", "Second").contains("error"));
    struct Case {
        const char* cell;
        std::optional<std::string> pivot;
    };
    // F3 and K3 are the anchors. G4 is not an anchor and counts through the output range of the
    // first table, while A1 lies in the source data and belongs to neither.
    for (const Case& c : {Case{"F3", "First"}, Case{"G4", "First"}, Case{"K3", "Second"},
                          Case{"A1", std::nullopt}}) {
        SCOPED_TRACE(c.cell);
        f.run("selection.set", Json{{"cell", c.cell}});
        EXPECT_EQ(panes::pivot_under_active_cell(pane_context(f.app)), c.pivot);
        f.frames(2);
        // The pane must take width exactly when a pivot table is found.
        EXPECT_EQ(f.taken > 0, c.pivot.has_value());
    }
}

// Keeping the answer matters because the pane is drawn on each frame. The counter rises with each
// query sent, so 1 after twenty frames means that the first answer was reused.
TEST(PivotPaneHost, AsksForTheFieldsOnceWhileNothingChanges) {
    PivotFixture f;
    ASSERT_FALSE(f.pivot("Sheet1!F3", "PT").contains("error"));
    f.run("selection.set", Json{{"cell", "F3"}});
    f.frames(20);
    EXPECT_EQ(f.taken, panes::kPivotPaneDefaultWidth);
    EXPECT_EQ(panes::pivot_field_queries(f.context), 1u) << "twenty frames ask once";
    // A change of the pivot table asks again on the next frame.
    f.run("pivot.addField", Json{{"pivot", "PT"}, {"field", "Year"}, {"area", "columns"}});
    f.frames(5);
    // Five more frames add just one query, so the new answer is kept in turn.
    EXPECT_EQ(panes::pivot_field_queries(f.context), 2u);
}

TEST(PivotPaneHost, TheFieldButtonsAskForTheirTriangleAndTheActionsStayInsideThePane) {
    PivotFixture f;
    ASSERT_FALSE(f.pivot("Sheet1!F3", "PT").contains("error"));
    // Checked before the pane is first drawn, so that the request seen later must come from
    // drawing it.
    EXPECT_FALSE(f.context.glyph_requested(U'\u25be'));
    f.run("selection.set", Json{{"cell", "F3"}});
    f.frames(4);
    EXPECT_TRUE(f.context.glyph_requested(U'\u25be')) << "else it draws as the missing glyph";
    // Nothing in the pane's window reaches past its width: the actions row
    // and the hints wrap rather than run off the edge.
    ImGuiWindow* pane = nullptr;
    // Child windows carry their parent's name in their own, so several may match. The widest
    // active one is taken as the pane.
    for (ImGuiWindow* w : ImGui::GetCurrentContext()->Windows)
        if (w->Active && std::string_view(w->Name).find("pivot") != std::string_view::npos &&
            (!pane || w->Size.x > pane->Size.x))
            pane = w;
    ASSERT_NE(pane, nullptr);
    // The room for content is the window's width less the padding on both sides; the half point
    // allows for rounding.
    EXPECT_LE(pane->ContentSize.x, pane->Size.x - 2 * pane->WindowPadding.x + 0.5f) << pane->Name;
}

// Each flag tells whether that item starts a new row, with a gap of 5 between items. 60 + 5 + 120
// + 5 + 110 = 300 just fits in 300, while 299 pushes the third item down. A new row counts its
// width afresh: at 200, 120 breaks, then 120 + 5 + 50 = 175 fits. The first item never breaks,
// even at 400 in 300.
TEST(PivotPaneActions, RowBreaksWrapWhatDoesNotFit) {
    struct Case {
        std::vector<float> widths;
        float available;
        std::vector<bool> breaks;
    };
    const Case cases[] = {
        {{60, 120, 110}, 300, {false, false, false}},
        {{60, 120, 110}, 299, {false, false, true}},
        {{60, 120, 110}, 150, {false, true, true}},
        {{100, 120, 50}, 200, {false, true, false}},
        {{400, 10}, 300, {false, true}},
        {{}, 300, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.available);
        EXPECT_EQ(pivot_pane::row_breaks(c.widths, c.available, 5), c.breaks);
    }
}

}  // namespace
}  // namespace calvix::ui::test
