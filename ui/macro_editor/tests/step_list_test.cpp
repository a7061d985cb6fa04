// ui/macro_editor/tests/step_list_test.cpp — the step rows driven by their
// rectangles in headless frames: selection, breakpoints, the enabled box,
// and dragging a step among its siblings.
#include "ui/macro_editor/step_list.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "ui/panes/macro_step_paths.h"
#include "ui/widgets/tests/widget_frame.h"

namespace calvix::ui::test {
namespace {

using model::Step;
using model::StepKind;

// The rows differ only in their id, which is what top_ids reads to tell their order.
Step row_step(std::string id) {
    return Step(StepKind(
        StepKind::Command{std::move(id), JsonValue(nlohmann::json{{"cell", "A1"}, {"input", 1}})}));
}

// This lists the top level alone. Steps inside a branch or a body are left out, and a control step
// appears as "control".
std::vector<std::string> top_ids(const MacroEditorState& state) {
    std::vector<std::string> ids;
    for (const Step& s : state.macro.steps)
        ids.push_back(s.kind.kind() == StepKind::Kind::Command
                          ? std::get<StepKind::Command>(s.kind.data).id
                          : std::string("control"));
    return ids;
}

// The draw callback captures this, so an object of this type must stay where it was built; a copy
// would go on drawing into the first one.
struct StepListFrame : WidgetFrame {
    MacroEditorState state;
    bool debugging = false;
    // Rows and rectangles match by index and describe the last frame drawn. After changing the
    // steps, draw a frame before using either.
    std::vector<StepRow> rows;
    std::vector<StepRowRect> rects;

    StepListFrame() {
        for (const char* id : {"cell.a", "cell.b", "cell.c", "cell.d", "cell.e"})
            state.macro.steps.push_back(row_step(id));
        draw = [this] { step_list_view(context, state, debugging, {600, 400}, rows, rects); };
        // Without this first frame there would be no rectangles for a test to aim at.
        frame();
    }
    // The argument is the row's place on screen, not its path: once a Repeat is open, row 4 can be
    // "2.3". The index is not checked.
    ImVec2 centre(std::size_t row) const {
        return {(rects[row].min.x + rects[row].max.x) / 2,
                (rects[row].min.y + rects[row].max.y) / 2};
    }
    // Presses at `from`, moves in steps to `to` and releases there.
    void drag(ImVec2 from, ImVec2 to) {
        settle({PointerMoved{from.x, from.y},
                PointerButtonEvent{from.x, from.y, PointerButton::Primary, true, {}}});
        // The pointer moves by quarters with the button held, so the list sees a drag under way
        // before the release. From y 60 to y 0 it passes 45, 30 and 15.
        for (int i = 1; i <= 4; ++i) {
            const float t = static_cast<float>(i) / 4;
            const ImVec2 at{from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t};
            settle({PointerMoved{at.x, at.y}});
        }
        settle({PointerButtonEvent{to.x, to.y, PointerButton::Primary, false, {}}});
    }
};

TEST(StepList, ClickSelectsAndTheGutterAndBoxToggleTheirFlags) {
    StepListFrame f;
    ASSERT_EQ(f.rects.size(), 5u);
    f.click(f.centre(1));
    EXPECT_EQ(f.state.selection, "2");
    EXPECT_FALSE(f.state.modified);  // selecting changes nothing

    // Nine pixels from the left edge lies in the gutter. The click toggles the breakpoint and
    // selects the row as well.
    f.click({f.rects[2].min.x + 9, f.centre(2).y});
    EXPECT_TRUE(f.state.macro.steps[2].breakpoint);
    EXPECT_TRUE(f.state.modified);
    EXPECT_EQ(f.state.selection, "3");

    f.state.modified = false;
    // Twelve pixels in from the right edge hits the enabled box. The flag was cleared just before,
    // so it can only have been set by this click.
    f.click({f.rects[3].max.x - 12, f.centre(3).y});
    EXPECT_FALSE(f.state.macro.steps[3].enabled);
    EXPECT_TRUE(f.state.modified);
    // A disabled step still selects and still takes a breakpoint.
    f.click({f.rects[3].min.x + 9, f.centre(3).y});
    EXPECT_TRUE(f.state.macro.steps[3].breakpoint);
}

TEST(StepList, DraggingTheThirdAboveTheFirstMovesItToTheTop) {
    StepListFrame f;
    // Errors are kept by path. A move gives steps new paths, so an old entry could point at the
    // wrong step, and a successful drop has to clear them.
    f.state.step_errors = {{"5", "bad"}};
    f.drag(f.centre(2), {f.centre(0).x, f.rects[0].min.y - 4});
    EXPECT_EQ(top_ids(f.state),
              (std::vector<std::string>{"cell.c", "cell.a", "cell.b", "cell.d", "cell.e"}));
    // The selection follows the dragged step from "3" to its new path.
    EXPECT_EQ(f.state.selection, "1");
    EXPECT_TRUE(f.state.step_errors.empty());
    EXPECT_TRUE(f.state.modified);
    EXPECT_FALSE(step_drag_payload(f.context));
}

TEST(StepList, DropsThatMoveNothing) {
    // The release point is a function because the rectangles exist only after the case's own frame
    // has been drawn.
    struct Case {
        const char* name;
        bool debugging;
        // Where the pointer is released, from the rows' rectangles.
        std::function<ImVec2(const StepListFrame&)> to;
    };
    // Just below the top of the fourth row is the gap in front of it, where the third step already
    // sits, so that drop is no move. The last case releases where the test above did move the
    // step, which leaves debugging as the sole difference.
    const std::vector<Case> cases = {
        {"between itself and the next", false,
         [](const StepListFrame& f) {
             return ImVec2{f.centre(2).x, f.rects[3].min.y + 2};
         }},
        {"far outside the rows", false,
         [](const StepListFrame& f) {
             return ImVec2{f.centre(0).x, f.rects[4].max.y + 40};
         }},
        {"while debugging", true,
         [](const StepListFrame& f) {
             return ImVec2{f.centre(0).x, f.rects[0].min.y - 4};
         }},
    };
    for (const Case& c : cases) {
        StepListFrame f;
        // The constructor has already drawn once with debugging off; the callback reads the flag
        // again on each frame, so the drag sees the new value.
        f.debugging = c.debugging;
        f.state.step_errors = {{"5", "bad"}};
        f.drag(f.centre(2), c.to(f));
        EXPECT_EQ(top_ids(f.state),
                  (std::vector<std::string>{"cell.a", "cell.b", "cell.c", "cell.d", "cell.e"}))
            << c.name;
        // No path changed, so the error still belongs to its step and must stay.
        EXPECT_EQ(f.state.step_errors.size(), 1u) << c.name;
        EXPECT_FALSE(f.state.modified) << c.name;
        EXPECT_FALSE(step_drag_payload(f.context)) << c.name;
    }
}

TEST(StepList, ARepeatBodyCountsOnlyItsOwnSteps) {
    StepListFrame f;
    StepKind::Repeat repeat;
    repeat.over = "A1:A3";
    for (const char* id : {"cell.x", "cell.y", "cell.z"}) repeat.body.push_back(row_step(id));
    // The Repeat becomes step "2" and the former second step becomes "3".
    f.state.macro.steps.insert(f.state.macro.steps.begin() + 1, Step(StepKind(std::move(repeat))));
    f.frame();
    // Rows: 1, 2, 2.1, 2.2, 2.3, 3 …; drag 2.3 up above 2.1, past the top.
    ASSERT_EQ(f.rows[4].path, "2.3");
    // The release is level with the top of the whole list, far above the body. The drop must still
    // land in the body's first place, since a step moves among its siblings.
    f.drag(f.centre(4), {f.centre(0).x, f.rects[0].min.y});
    const auto& body = std::get<StepKind::Repeat>(f.state.macro.steps[1].kind.data).body;
    EXPECT_EQ(std::get<StepKind::Command>(body[0].kind.data).id, "cell.z");
    // Five commands and the Repeat make six; a seventh would mean the step had left the body.
    EXPECT_EQ(f.state.macro.steps.size(), 6u);
    EXPECT_EQ(f.state.selection, "2.1");
}

TEST(StepList, TheDebuggersCurrentStep) {
    MacroEditorState state;
    state.debug_state = JsonValue(nlohmann::json{{"current", {{"step", "2.1"}}}});
    EXPECT_EQ(current_debug_step(state), "2.1");
    // These have a text where an object belongs, a number where the path belongs, and an array in
    // place of the whole reply. Each must give no step instead of throwing.
    for (const nlohmann::json& reply :
         {nlohmann::json{{"current", "2.1"}}, nlohmann::json{{"current", {{"step", 3}}}},
          nlohmann::json::array()}) {
        state.debug_state = JsonValue(reply);
        EXPECT_EQ(current_debug_step(state), std::nullopt) << reply.dump();
    }
}

TEST(StepList, StaleRowsDrawAndStayClickable) {
    WidgetFrame f;
    MacroEditorState state;
    state.macro.steps.push_back(row_step("cell.a"));
    // The second row has index 6 while the macro has one step, as when rows outlive the steps they
    // were made from. The third is a branch label on a step that is no If.
    std::vector<StepRow> rows = {{"1", "", 0, 0, std::nullopt},
                                 {"7", "", 6, 0, std::nullopt},
                                 {"1.then", "1", 0, 1, "Then"}};
    std::vector<StepRowRect> rects;
    f.draw = [&] {
        // The rows are drawn directly, because step_list_view would rebuild them from the macro
        // and the stale ones would be gone.
        draw_step_rows(f.context, rows, rects, state, std::nullopt, false,
                       theme::palette(f.context));
    };
    f.frame();
    ASSERT_EQ(rects.size(), 3u);
    // On a live row this spot toggles a breakpoint. Here it may only select, as there is no step
    // to write to.
    f.click({rects[1].min.x + 9, (rects[1].min.y + rects[1].max.y) / 2});
    EXPECT_EQ(state.selection, "7");
    EXPECT_FALSE(state.modified);  // its gutter names no step
    f.click({rects[2].min.x + 100, (rects[2].min.y + rects[2].max.y) / 2});
    EXPECT_EQ(state.selection, "1.then");
}

TEST(StepList, SiblingRectsSkipLabelsAndOtherLists) {
    const std::vector<StepRow> rows = {{"1", "", 0, 0, std::nullopt},
                                       {"1.then", "1", 0, 1, "Then"},
                                       {"1.then.1", "1.then", 0, 2, std::nullopt},
                                       {"2", "", 1, 0, std::nullopt}};
    std::vector<StepRowRect> rects;
    // The rectangles are 24 high and 25 apart, and the fourth row, path "2", gets none.
    for (std::size_t i = 0; i < 3; ++i)  // one short: the walk stops there
        rects.push_back({rows[i].list_path, {0, 25.0f * i}, {100, 25.0f * i + 24}});
    // Rows "1" and "2" both belong to the top list, but "2" has no rectangle, so one remains. List
    // "1" holds nothing but the label, so it gives none.
    EXPECT_EQ(sibling_row_rects(rows, rects, "").size(), 1u);
    EXPECT_EQ(sibling_row_rects(rows, rects, "1.then").size(), 1u);
    EXPECT_EQ(sibling_row_rects(rows, rects, "1").size(), 0u);
}

}  // namespace
}  // namespace calvix::ui::test

namespace calvix::ui::test {
namespace {

TEST(StepDragSource, GrabCursorUntilTheDragStartsThenThePayload) {
    WidgetFrame f;
    // The response is filled in by hand, so the drag's stages can be stepped through without a
    // real pointer.
    DragResponse response;
    ImGuiMouseCursor cursor = ImGuiMouseCursor_Arrow;
    f.draw = [&] {
        step_drag_source(f.context, response, {"2", 1, "Set B2 to 1"});
        // ImGui resets the cursor at the start of every frame, so it is read inside the callback,
        // after the source has had its chance to set it.
        cursor = ImGui::GetMouseCursor();
    };
    response.hovered = true;
    f.frame();
    EXPECT_EQ(cursor, ImGuiMouseCursor_Hand);
    EXPECT_FALSE(step_drag_payload(f.context));

    // The frame the drag starts stores the record and shows no grab cursor.
    response.drag_started = true;
    f.frame();
    EXPECT_EQ(step_drag_payload(f.context), (StepDragPayload{"2", 1, "Set B2 to 1"}));
    EXPECT_NE(cursor, ImGuiMouseCursor_Hand);
    // The row is still hovered, but the stored record shows that a drag is running, and that keeps
    // the grab cursor away.
    response.drag_started = false;
    f.frame();
    EXPECT_NE(cursor, ImGuiMouseCursor_Hand);

    // Not hovered: no cursor, and a record not handed over is dropped.
    clear_step_drag_payload(f.context);
    response.hovered = false;
    f.frame();
    EXPECT_NE(cursor, ImGuiMouseCursor_Hand);
    EXPECT_FALSE(step_drag_payload(f.context));
}

}  // namespace
}  // namespace calvix::ui::test
