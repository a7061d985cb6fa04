// The macros list and the macro editor's panes: row texts and selection, a
// click selects and a double click runs, the list area keeps its size, and
// the editor's panes and regions choose their contents.
#include "ui/panes/macro_panes.h"

#include <gtest/gtest.h>
#include <imgui_internal.h>

#include "ui/app/tests/bar_fixture.h"

namespace calvix::ui::test {
namespace {

// The last member of an entry is its kind, and it decides the text. Kind 1 shows the number of
// steps, singular only for 1, and leaves out the optional string even when there is one. The kind
// 0 entry shows that string after the name, and the kind 2 entry shows the name alone although it
// has 4 steps.
TEST(MacrosList, RowTexts) {
    struct Case {
        MacroListEntry entry;
        const char* text;
    };
    const std::vector<Case> cases = {
        {{"Tidy", std::nullopt, 1, 1}, "Tidy    (script, 1 step)"},
        {{"Tidy", std::nullopt, 0, 1}, "Tidy    (script, 0 steps)"},
        {{"Tidy", std::string("ignored"), 2, 1}, "Tidy    (script, 2 steps)"},
        {{"Report", std::string("Module1"), 0, 0}, "Report    Module1"},
        {{"Report", std::nullopt, 4, 2}, "Report"},
    };
    for (const Case& c : cases) EXPECT_EQ(macro_row_text(c.entry), c.text);
}

TEST(MacrosList, SelectionIgnoresAsciiCaseAndSurroundingSpaceButNotKind) {
    const MacroListEntry report{"REPORT", std::nullopt, 0, 1};
    EXPECT_TRUE(macro_row_selected(report, {1, "Report "}));
    // A no-break space before the name and an em space after it, so trimming must cover Unicode
    // spaces and not just ASCII ones.
    EXPECT_TRUE(macro_row_selected(report, {1, "\u00a0report\u2003"}));
    // The same name under another kind is a different row.
    EXPECT_FALSE(macro_row_selected(report, {0, "Report "}));
    EXPECT_FALSE(macro_row_selected(report, {1, "Repor"}));
}

// Owns everything the list area works on. inputs() hands out pointers to these members, so
// selecting a row or closing the list changes the fixture directly, and `ran` collects the names
// passed to the run callback.
struct ListFixture : BarFixture {
    std::vector<MacroListEntry> entries;
    MacroSelection selection;
    bool open = true;
    std::vector<std::string> ran;
    ImVec2 area;
    MacroListInputs inputs() {
        MacroListInputs in;
        in.entries = &entries;
        in.selection = &selection;
        in.open = &open;
        in.run = [this](const MacroListEntry& e) { ran.push_back(e.name); };
        return in;
    }
    ListFixture() {
        draw = [this] { area = macro_list_area(context, inputs()); };
    }
    // The centre of row `i` (rows are 20 px plus the item spacing apart).
    ImVec2 row(int i) {
        // The rows are drawn in a child window of their own, found here by part of its name. It
        // exists only after a frame has been drawn, so run frames before asking for a row.
        ImGuiWindow* list = nullptr;
        for (ImGuiWindow* w : ImGui::GetCurrentContext()->Windows)
            if (std::string_view(w->Name).find("macro_list_area") != std::string_view::npos)
                list = w;
        const float step = 20 + ImGui::GetStyle().ItemSpacing.y;
        // With an item spacing of 4, for example, row 1 is aimed at 24 + 10 = 34 pixels below the
        // window's padding. The 10 is half of a row's height.
        return ImVec2(list->Pos.x + 100,
                      list->Pos.y + ImGui::GetStyle().WindowPadding.y + step * i + 10);
    }
};

TEST(MacrosList, AClickSelectsADoubleClickClosesAndRuns) {
    ListFixture f;
    f.entries = {{"First", std::nullopt, 0, 0}, {"Second", std::nullopt, 3, 1}};
    f.frames(2);
    f.click(f.row(1));
    EXPECT_EQ(f.selection.kind, 1);
    EXPECT_EQ(f.selection.name, "Second");
    EXPECT_TRUE(f.ran.empty());
    // Dear ImGui pairs clicks by the time between them, so the frames in between keep the single
    // click from counting towards the double click.
    f.frames_apart();
    f.double_click(f.row(0));
    EXPECT_EQ(f.ran, (std::vector<std::string>{"First"}));
    // The double click clears the caller's `open` flag as well as running the macro.
    EXPECT_FALSE(f.open);
}

// The returned size is the same with no entries and with sixty, so the dialog around the list does
// not jump as macros come and go.
TEST(MacrosList, TheAreaKeepsItsSizeAndALongListScrollsInside) {
    ListFixture empty;
    empty.frames(2);
    EXPECT_EQ(empty.area.x, 326);
    EXPECT_EQ(empty.area.y, 200);

    ListFixture full;
    for (int i = 0; i < 60; ++i)
        full.entries.push_back({"Macro" + std::to_string(i), std::nullopt, 0, 0});
    full.frames(2);
    EXPECT_EQ(full.area.y, 200);
    ImGuiWindow* list = nullptr;
    for (ImGuiWindow* w : ImGui::GetCurrentContext()->Windows)
        if (std::string_view(w->Name).find("macro_list_area") != std::string_view::npos) list = w;
    ASSERT_TRUE(list);
    // Sixty rows of 20 pixels need at least 1200, far more than the 200 of the area, so the child
    // window itself must have somewhere to scroll.
    EXPECT_GT(list->ScrollMax.y, 0);
}

// `picker_open` is flipped between frames, and each frame must call exactly one of the two
// callbacks. One call too many or too few would show in the order of `drawn`.
TEST(MacroEditorPanes, TheLeftPaneShowsThePickerWhileItIsOpen) {
    BarFixture f;
    bool picker_open = false;
    std::vector<std::string> drawn;
    ImVec2 pane;
    f.draw = [&] {
        macro_editor_left_pane(
            f.context, 240, 300, picker_open, [&] { drawn.push_back("picker"); },
            [&] { drawn.push_back("steps"); });
        // Read straight after the call, because it gives the size of the last item submitted, here
        // the pane itself.
        pane = ImGui::GetItemRectSize();
    };
    f.frame();
    picker_open = true;
    f.frame();
    picker_open = false;
    f.frame();
    EXPECT_EQ(drawn, (std::vector<std::string>{"steps", "picker", "steps"}));
    EXPECT_EQ(pane.x, 240);
    EXPECT_EQ(pane.y, 300);
}

// Without a condition the region calls `steps`. With one it passes `editor` a copy of the text and
// a width, and what the editor leaves there goes to `apply` in the same call. The callbacks only
// log, so no frame is needed.
TEST(MacroEditorRegions, StepsRegionEditsACopyOfTheCondition) {
    std::vector<std::string> log;
    const auto steps = [&] { log.push_back("steps"); };
    const auto editor = [&](std::string& text, float width) {
        log.push_back("edit " + text + " " + std::to_string(static_cast<int>(width)));
        text += " AND B1>0";
    };
    const auto apply = [&](std::string text) { log.push_back("apply " + text); };
    macro_steps_region(std::nullopt, steps, editor, apply);
    const std::optional<std::string> condition = "A1>0";
    macro_steps_region(condition, steps, editor, apply);
    EXPECT_EQ(log, (std::vector<std::string>{"steps", "edit A1>0 340", "apply A1>0 AND B1>0"}));
    // The caller's text is untouched: the edit arrives through `apply` alone.
    EXPECT_EQ(*condition, "A1>0");
}

TEST(MacroEditorRegions, InspectorSectionsAndDisabledRegions) {
    std::string shown;
    // The last case shows that a section outside 0 to 2, here -1, draws the outputs.
    for (const auto& [section, name] : std::vector<std::pair<int, std::string>>{
             {0, "params"}, {1, "inputs"}, {2, "outputs"}, {-1, "outputs"}}) {
        macro_inspector_region(
            section, [&] { shown = "params"; }, [&] { shown = "inputs"; },
            [&] { shown = "outputs"; });
        EXPECT_EQ(shown, name) << section;
    }

    BarFixture f;
    bool disabled = true;
    Response button;
    bool clicked = false;
    f.draw = [&] {
        macro_editor_region(disabled, [&] {
            // Button stands on the left of `||` so that it is called on each frame. The other way
            // round, it would no longer be drawn once `clicked` was true. The flag also keeps a
            // click seen on an earlier frame.
            clicked = ImGui::Button("Run") || clicked;
            button.min = ImGui::GetItemRectMin();
            button.max = ImGui::GetItemRectMax();
        });
    };
    f.frames(2);
    // The button still has a rectangle while disabled, so the click lands on it and is refused by
    // the region.
    f.click(button);
    EXPECT_FALSE(clicked) << "a disabled region ignores input";
    disabled = false;
    f.frames_apart();
    f.click(button);
    EXPECT_TRUE(clicked);
}

}  // namespace
}  // namespace calvix::ui::test
