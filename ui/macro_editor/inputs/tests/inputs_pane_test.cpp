// ui/macro_editor/inputs/tests/inputs_pane_test.cpp — the Inputs and Output
// pages: how many column-type rows show and what they are called, and the
// pages clicked by their widgets' places in headless frames (Add and Remove,
// the shape, the default range, the conflict policy).
#include "ui/macro_editor/inputs/inputs_pane.h"

#include <gtest/gtest.h>
#include <imgui_internal.h>

#include "engine/engine.h"
#include "model/workbook.h"
#include "ui/app/tests/app_fixture.h"
#include "ui/app_state/app_contexts.h"
#include "ui/app_state/macro_editor_context.h"
#include "ui/macro_editor/app_macro_editor_services.h"
#include "ui/macro_editor/inputs/macro_inputs.h"
#include "ui/panes/macro_editor_state.h"
#include "ui/widgets/combo_instances.h"
#include "ui/widgets/tests/widget_frame.h"

namespace calvix::ui::test {
namespace {

using model::ColType;
using model::InputKind;
using nlohmann::json;

// Row and column bounds and the header flag keep the defaults of NamedInput, so a test that
// depends on them sets them itself.
model::NamedInput range_input(std::string name, std::vector<ColType> types = {}) {
    model::NamedInput i;
    i.name = std::move(name);
    i.kind = InputKind::Range;
    i.colTypes = std::move(types);
    return i;
}

// The input is passed apart from the state because the pane counts rows for the copy being edited,
// which may differ from the one stored in the macro.
TEST(InputsPane, ColumnTypeRowsFollowTheTypesAndTheFirstInputsExample) {
    struct Case {
        const char* what;
        std::uint64_t selected;
        std::string example;
        model::NamedInput input;
        std::uint32_t rows;
    };
    // It carries a type and is paired with a three-column example, so a result of 0 shows that the
    // kind outranks both sources of rows.
    model::NamedInput cell = range_input("Input", {ColType::Text});
    cell.kind = InputKind::Cell;
    const Case cases[] = {
        {"example of three columns", 0, "A1:C10", range_input("Input"), 3},
        {"twenty columns show sixteen", 0, "A1:T10", range_input("Input"), 16},
        {"more types than columns", 0, "A1:B2", range_input("Input", std::vector(5, ColType::Any)),
         5},
        {"a blank example", 0, "  ", range_input("Input", {ColType::Number}), 1},
        {"a malformed example", 0, "not a ref", range_input("Input"), 0},
        {"a second input ignores the example", 1, "A1:C10",
         range_input("Input2", {ColType::Text, ColType::Date}), 2},
        {"a single cell shows none", 0, "A1:C10", cell, 0},
    };
    // The inputs in the state have no column types, so any count that comes from types can only
    // have been taken from c.input.
    for (const Case& c : cases) {
        MacroEditorState state;
        state.macro.inputs = {range_input("Input"), range_input("Input2")};
        state.selected_input = c.selected;
        state.example = c.example;
        EXPECT_EQ(column_type_rows(state, c.input), c.rows) << c.what;
    }
}

// B1 is left blank between two filled cells to show that an empty name keeps its place; dropping
// it would move "Amount" onto the second column.
TEST(InputsPane, ColumnNamesComeFromTheExamplesFirstRowWhenItHoldsAHeader) {
    AppFixture f;
    f.run("cell.set", json{{"cell", "A1"}, {"input", "Date"}});
    f.run("cell.set", json{{"cell", "C1"}, {"input", "Amount"}});
    {
        engine::Document& doc = **f.app.engine->active_document();
        ASSERT_TRUE(doc.workbook_mut().add_sheet("Other").has_value());
    }
    MacroEditorState state;
    state.macro.inputs = {range_input("Input"), range_input("Input2")};
    state.macro.inputs[0].header = true;
    state.example = "A1:C10";
    const std::vector<std::string> names = example_column_names(*f.app.engine, state);
    EXPECT_EQ(names, (std::vector<std::string>{"Date", "", "Amount"}));
    EXPECT_EQ(input_column_label(names, 0), "Date");
    // The index is zero-based while the fallback label counts from one, so the blank name at index
    // 1 becomes "Column 2".
    EXPECT_EQ(input_column_label(names, 1), "Column 2");
    EXPECT_EQ(input_column_label(names, 2), "Amount");

    // A sheet that does not exist falls back to the active one; a sheet that
    // does is read (here empty).
    state.example = "Nowhere!A1:C2";
    EXPECT_EQ(example_column_names(*f.app.engine, state).size(), 3u);
    EXPECT_EQ(example_column_names(*f.app.engine, state)[0], "Date");
    state.example = "Other!A1:B2";
    EXPECT_EQ(example_column_names(*f.app.engine, state), (std::vector<std::string>{"", ""}));
    // Sixteen at most.
    state.example = "A1:Z1";
    // A1:Z1 spans 26 columns, well past the cap.
    EXPECT_EQ(example_column_names(*f.app.engine, state).size(), kInferColumns);

    // No header, another input or an unreadable example: none.
    state.example = "A1:C10";
    // One condition is broken at a time and restored before the next, so each empty result has a
    // single cause: the second input selected, then no header, then a blank example.
    state.selected_input = 1;
    EXPECT_TRUE(example_column_names(*f.app.engine, state).empty());
    state.selected_input = 0;
    state.macro.inputs[0].header = false;
    EXPECT_TRUE(example_column_names(*f.app.engine, state).empty());
    state.macro.inputs[0].header = true;
    state.example = "";
    EXPECT_TRUE(example_column_names(*f.app.engine, state).empty());
}

// The pages in headless frames, with an App for the reference boxes.
struct Pages : ::testing::Test {
    // Members are built in declaration order and services takes app.app, so the fixture has to
    // stay above it.
    AppFixture app;
    AppMacroEditorServices services{app.app};
    WidgetFrame f;
    json fields = json::object();
    MacroEditorState state;
    bool output = false;
    ImVec2 start;

    Pages() { state.document = 1; }
    void show() {
        // The lambda stays installed in f.draw, so the frames that find and click run later redraw
        // the same page. It reads "output" on every frame, which is why a test picks the Output
        // page by setting the flag before calling show.
        f.draw = [&] {
            start = ImGui::GetCursorScreenPos();
            if (output)
                draw_output_pane(macro_editor_context(app.app, services), f.context, fields, state);
            else
                draw_inputs_pane(macro_editor_context(app.app, services), f.context, fields, state);
        };
        // ImGui works out hovering and automatic sizes from the previous frame's data, so a second
        // frame lets the layout settle before anything is looked up.
        f.frame();
        f.frame();
    }
    // ImGui knows a window by name only after it has been submitted once, so show must run before
    // any ID is computed.
    static ImGuiID window_id() { return ImGui::FindWindowByName("widget_test")->ID; }
    static ImGuiID top(const char* label) { return ImHashStr(label, 0, window_id()); }
    // ImGui seeds a label's hash with the enclosing ID. A widget inside a table therefore needs
    // two steps, window to table and table to label, where top needs only one.
    static ImGuiID in(const char* table, const char* label) {
        return ImHashStr(label, 0, ImHashStr(table, 0, window_id()));
    }
    // Moves the pointer over a grid, 4 pixels down and 12 across, and runs a whole frame at each
    // point, because the hovered ID is known only after drawing. The scan covers 320 by 520 pixels
    // from the page's start, so a widget outside that area, or one narrower than a step, may not
    // be found. A full miss costs about 3,400 frames.
    std::optional<ImVec2> find(ImGuiID id) {
        for (float y = start.y + 2; y < start.y + 320; y += 4)
            for (float x = start.x + 4; x < start.x + 520; x += 12) {
                f.frame({PointerMoved{x, y}});
                if (GImGui->HoveredId == id) return ImVec2{x, y};
            }
        return std::nullopt;
    }
    void click(ImGuiID id) {
        const auto at = find(id);
        // Guards the dereference below. A fatal assertion leaves only this helper, so the calling
        // test goes on to its next line.
        ASSERT_TRUE(at);
        f.click(*at);
    }
};

TEST_F(Pages, AddAndRemoveEditTheListAndTheSelection) {
    show();
    click(top("Add"));
    ASSERT_EQ(state.macro.inputs.size(), 1u);
    EXPECT_EQ(state.macro.inputs[0].name, "Input2");
    EXPECT_EQ(state.macro.inputs[0].rows, (model::CountBounds{1, 0}));
    // Adding selects the new input: index 0 here, then 1 after the second click.
    EXPECT_EQ(state.selected_input, 0u);
    EXPECT_TRUE(state.modified);

    click(top("Add"));
    ASSERT_EQ(state.macro.inputs.size(), 2u);
    EXPECT_EQ(state.macro.inputs[1].name, "Input3");
    EXPECT_EQ(state.selected_input, 1u);
    click(top("Remove"));
    ASSERT_EQ(state.macro.inputs.size(), 1u);
    // Index 1 was removed, so the selection steps back to the input before it.
    EXPECT_EQ(state.selected_input, 0u);
    click(top("Remove"));
    EXPECT_TRUE(state.macro.inputs.empty());

    // With none left Remove is disabled: a click changes nothing.
    state.modified = false;
    state.selected_input = 0;
    show();
    // The button is still found although it is disabled, because ImGui records the hovered ID for
    // disabled items too; only the press is ignored.
    click(top("Remove"));
    EXPECT_TRUE(state.macro.inputs.empty());
    EXPECT_FALSE(state.modified);
}

TEST_F(Pages, ASingleCellDropsTheRangeSettings) {
    model::NamedInput input = range_input("Input", {ColType::Text, ColType::Number});
    // Every setting starts at a value a single cell may not have, so each reset done by
    // consistent_input shows up in the checks below.
    input.rows = {2, 5};
    input.cols = {2, 2};
    input.header = true;
    state.macro.inputs = {input};
    show();
    EXPECT_FALSE(state.modified);  // drawing alone writes nothing back
    click(in("me_input", "single cell"));
    const model::NamedInput& stored = state.macro.inputs[0];
    EXPECT_EQ(stored.kind, InputKind::Cell);
    EXPECT_EQ(stored.rows, (model::CountBounds{1, 1}));
    EXPECT_EQ(stored.cols, (model::CountBounds{1, 1}));
    EXPECT_FALSE(stored.header);
    // The types are cut from the end, so the first column's type survives the change of shape.
    EXPECT_EQ(stored.colTypes, std::vector<ColType>{ColType::Text});
    EXPECT_TRUE(state.modified);
}

TEST_F(Pages, AlwaysRunOnThisRangeKeepsTheExampleAsTheDefault) {
    state.macro.inputs = {range_input("Input")};
    state.example = "B2:D9";
    show();
    click(top("Always run on this range"));
    EXPECT_EQ(state.macro.inputs[0].defaultRef, "B2:D9");
    EXPECT_TRUE(state.modified);
    // The second click unticks the box, which clears the optional altogether instead of leaving an
    // empty text in it.
    click(top("Always run on this range"));
    EXPECT_FALSE(state.macro.inputs[0].defaultRef);
}

TEST_F(Pages, UseCurrentSelectionShapesTheFirstInput) {
    state.macro.inputs = {range_input("Input")};
    app.run("selection.set", json{{"range", "B2:D9"}});
    show();
    click(top("Use current selection as example"));
    EXPECT_EQ(state.example, "B2:D9");
    // Columns B to D make three, and both bounds take that number.
    EXPECT_EQ(state.macro.inputs[0].cols, (model::CountBounds{3, 3}));
    EXPECT_TRUE(state.modified);
    // The example's box shows it from now on, so later frames keep it.
    f.frame();
    EXPECT_EQ(fields["ref:@example:example"], "B2:D9");
    EXPECT_EQ(state.example, "B2:D9");
}

TEST_F(Pages, TheConflictPolicyIsStoredOnlyWhenItChanges) {
    output = true;
    show();
    click(top("Ask (overwrite, shift down or shift right)"));
    // A new macro already has this policy, so choosing it again is no change and must not mark the
    // macro as edited.
    EXPECT_FALSE(state.modified);
    const std::pair<const char*, model::OnConflict> cases[] = {
        {"Shift the data down", model::OnConflict::ShiftDown},
        {"Don't run", model::OnConflict::Fail},
        {"Overwrite the data", model::OnConflict::Overwrite},
        {"Shift the data right", model::OnConflict::ShiftRight},
    };
    // Each policy differs from the one selected just before it, and the first differs from the
    // initial one, so every click is a real change.
    for (const auto& [label, policy] : cases) {
        click(top(label));
        EXPECT_EQ(state.macro.output.onConflict, policy) << label;
        EXPECT_TRUE(state.modified) << label;
    }
}

TEST_F(Pages, TheOutputAnchorIsWrittenFromItsBox) {
    output = true;
    // Text placed in the box's field stands in for typing. The spaces around it are trimmed before
    // the anchor is stored.
    fields["ref:@output:anchor"] = "  E2 ";
    show();
    EXPECT_EQ(state.macro.output.anchor, "E2");
    EXPECT_TRUE(state.modified);
    // A box holding only spaces counts as empty and removes the anchor.
    fields["ref:@output:anchor"] = " ";
    show();
    EXPECT_FALSE(state.macro.output.anchor);
}

}  // namespace
}  // namespace calvix::ui::test
