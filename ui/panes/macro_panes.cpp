// ui/panes/macro_panes.cpp — the macros list and the macro editor's panes
// and regions.
#include "ui/panes/macro_panes.h"

#include <imgui.h>

#include <algorithm>

#include "core/name_compare.h"
#include "core/unicode.h"
#include "ui/toolkit/context.h"

namespace calvix::ui {

namespace {

// Lays out the list of the workbook's scripts and macros, and the regions of the step editor whose
// contents come in as callables. For the list, macro_list_area measures the content, opens a child
// window of a clamped size, lets macros_list_body fill it and then reserves the larger outer area.
// Measuring and drawing both take a row's text from macro_row_text and must go on doing so, or the
// area would not fit its rows. Nothing is kept here between frames: the selection and the open
// flag belong to the caller and are written through pointers.
constexpr float kRowWidth = 322, kRowHeight = 20;
constexpr float kAreaWidth = 326, kAreaHeight = 200;
constexpr float kListMaxHeight = 200, kScrollMin = 64;
constexpr float kConditionWidth = 340;
constexpr const char* kNoMacros = "This workbook has no scripts or macros.";
// The note's lines end inside the area's padding.
constexpr float kNoteWidth = kAreaWidth - 24;
constexpr float kNoteInset = 2;

// The size the list body takes: its rows (or the note) and the padding of
// the scroll area around them.
ImVec2 list_content_size(const MacroListInputs& inputs) {
    const ImGuiStyle& style = ImGui::GetStyle();
    ImVec2 size(0, 0);
    if (inputs.entries->empty()) {
        // The note wraps inside the room the area has rather than running
        // past it.
        const float room = ImGui::GetContentRegionAvail().x - style.WindowPadding.x * 2;
        // The note wraps at 302 px (326 less 24) when there is room for it, and earlier in a
        // narrower dialog: 200 px available with a padding of 8 leaves 184.
        size = ImGui::CalcTextSize(kNoMacros, nullptr, false, std::min(kNoteWidth, room));
        size.x += kNoteInset;
    } else {
        for (const MacroListEntry& e : *inputs.entries)
            size.x =
                std::max({size.x, kRowWidth, ImGui::CalcTextSize(macro_row_text(e).c_str()).x});
        // There is a gap between rows but none after the last: five rows with a spacing of 4 take
        // 5 * 20 + 4 * 4 = 116 px. The list is not empty here, so n - 1 is never negative.
        const float n = static_cast<float>(inputs.entries->size());
        size.y = n * kRowHeight + (n - 1) * style.ItemSpacing.y;
    }
    return ImVec2(size.x + style.WindowPadding.x * 2, size.y + style.WindowPadding.y * 2);
}

}  // namespace

std::string macro_row_text(const MacroListEntry& entry) {
    // A script shows its step count in place of its detail, even when it has one.
    if (entry.kind == 1)
        return entry.name + "    (script, " + std::to_string(entry.step_count) + " step" +
               (entry.step_count == 1 ? "" : "s") + ")";
    // A detail that is present but empty still adds the four spaces.
    if (entry.detail) return entry.name + "    " + *entry.detail;
    return entry.name;
}

// Only the selection's name is trimmed; the entry's is compared as stored. Entries of one kind
// whose names differ only in ASCII case are highlighted together.
bool macro_row_selected(const MacroListEntry& entry, const MacroSelection& selection) {
    return entry.kind == selection.kind &&
           eq_ignore_ascii_case(entry.name, trim_white_space(selection.name));
}

// `entries` must be set, and `selection` too once there are rows; `open` and `run` may be left
// empty.
void macros_list_body(toolkit::Context&, const MacroListInputs& inputs) {
    if (inputs.entries->empty()) {
        ImGui::PushStyleColor(ImGuiCol_Text, inputs.empty_note.packed());
        // A little in from the list's edge, which clips a letter reaching
        // left of its pen (the T it starts with).
        ImGui::SetCursorPosX(ImGui::GetCursorPosX() + kNoteInset);
        // Zero makes ImGui wrap at the right edge of the window's content, here that of the
        // surrounding child window.
        ImGui::PushTextWrapPos(0.0f);
        ImGui::TextUnformatted(kNoMacros);
        ImGui::PopTextWrapPos();
        ImGui::PopStyleColor();
        return;
    }
    for (std::size_t i = 0; i < inputs.entries->size(); ++i) {
        const MacroListEntry& entry = (*inputs.entries)[i];
        // The index keeps the ImGui ids of rows with the same text apart.
        ImGui::PushID(static_cast<int>(i));
        const std::string text = macro_row_text(entry);
        const bool clicked = ImGui::Selectable(
            text.c_str(), macro_row_selected(entry, *inputs.selection),
            ImGuiSelectableFlags_AllowDoubleClick,
            ImVec2(std::max(kRowWidth, ImGui::CalcTextSize(text.c_str()).x), kRowHeight));
        // ImGui reports a double click only in the frame of the second press. The AllowDoubleClick
        // flag makes the row count as clicked in that frame as well; without it the two would not
        // coincide.
        const bool double_clicked =
            clicked && ImGui::IsItemHovered() && ImGui::IsMouseDoubleClicked(ImGuiMouseButton_Left);
        ImGui::PopID();
        // The selection is set before `run` is called, so the callback already finds this row
        // selected.
        if (clicked) *inputs.selection = MacroSelection{entry.kind, entry.name};
        if (double_clicked) {
            if (inputs.open) *inputs.open = false;
            // `run` gets a reference into the entries vector, so that vector must stay as it is
            // while the callback uses it.
            if (inputs.run) inputs.run(entry);
        }
    }
}

ImVec2 macro_list_area(toolkit::Context& context, const MacroListInputs& inputs) {
    const ImVec2 start = ImGui::GetCursorScreenPos();
    const ImVec2 content = list_content_size(inputs);
    // With a padding of 8 and a spacing of 4, one row needs 36 px and gets the minimum of 64,
    // while twelve rows need 300 and scroll within 200.
    const ImVec2 list(std::max(content.x, kScrollMin),
                      std::clamp(content.y, kScrollMin, kListMaxHeight));
    ImGui::BeginChild("macro_list_area", list, false);
    macros_list_body(context, inputs);
    ImGui::EndChild();
    const ImVec2 area(std::max(list.x, kAreaWidth), std::max(list.y, kAreaHeight));
    // The area keeps its minimum size below and beside a short list.
    ImGui::SetCursorScreenPos(start);
    // The dummy item makes the parent's layout count the whole area, yet takes no input, so the
    // rows under it still get their clicks.
    ImGui::Dummy(area);
    return area;
}

void macro_editor_left_pane(toolkit::Context&, float width, float height, bool picker_open,
                            const std::function<void()>& command_picker,
                            const std::function<void()>& step_list) {
    ImGui::BeginChild("me_left", ImVec2(width, height), false);
    // An open picker without a callable leaves the pane empty; the step list does not step in for
    // it.
    if (picker_open) {
        if (command_picker) command_picker();
    } else if (step_list) {
        step_list();
    }
    ImGui::EndChild();
}

void macro_editor_inspector(toolkit::Context&, const std::function<void()>& inspector) {
    // A size of zero takes all the room left in the parent. Vertical scrolling is ImGui's default;
    // only the horizontal bar needs a flag.
    ImGui::BeginChild("me_inspector", ImVec2(0, 0), false, ImGuiWindowFlags_HorizontalScrollbar);
    if (inspector) inspector();
    ImGui::EndChild();
}

void macro_editor_region(bool disabled, const std::function<void()>& body) {
    if (disabled) ImGui::BeginDisabled();
    if (body) body();
    // `disabled` is a copy, so begin and end stay paired even if the body changes the state it was
    // read from.
    if (disabled) ImGui::EndDisabled();
}

void macro_steps_region(const std::optional<std::string>& condition,
                        const std::function<void()>& steps_view,
                        const std::function<void(std::string& text, float width)>& condition_editor,
                        const std::function<void(std::string text)>& apply_condition_text) {
    if (!condition) {
        if (steps_view) steps_view();
        return;
    }
    std::string text = *condition;
    if (condition_editor) condition_editor(text, kConditionWidth);
    // This runs in each frame that has a condition, also when the text was not changed.
    if (apply_condition_text) apply_condition_text(std::move(text));
}

void macro_reference_cell(toolkit::Context& context, MacroEditorState& state,
                          const MacroStepInputs& step, std::string_view name,
                          std::string_view value) {
    macro_reference_field(state, context, step, name, value);
}

void macro_inspector_region(int section, const std::function<void()>& step_params,
                            const std::function<void()>& inputs,
                            const std::function<void()>& outputs) {
    // The three callables have the same type, so the reference binds to the chosen one without
    // copying it.
    const std::function<void()>& body = section == 0   ? step_params
                                        : section == 1 ? inputs
                                                       : outputs;
    if (body) body();
}

}  // namespace calvix::ui
