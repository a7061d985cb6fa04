// ui/macro_editor/command_picker.cpp — the picker's frame and its pick.
#include "ui/macro_editor/command_picker.h"

#include <imgui.h>
#include <imgui_stdlib.h>

#include <algorithm>
#include <string>

#include "engine/command_kit/command_registry.h"
#include "ui/macro_editor/step_tree.h"
#include "ui/theme/palette.h"
#include "ui/toolkit/context.h"
#include "ui/toolkit/popup_look.h"
#include "ui/widgets/strong_label.h"

namespace calvix::ui {

// Shows the command picker one frame at a time and turns a pick into a new or changed step. Its
// state lives in MacroEditorState: the picker is open exactly while picker_query holds a value,
// even an empty text, and picker_target tells changing a step from adding one. Each frame takes
// the keys, lets the field edit the query, builds the results from it, moves the highlight over
// them and hands a pick to apply_pick, which closes the picker before it changes the steps.
void open_command_picker(MacroEditorState& state, std::optional<std::string> target) {
    state.picker_query = std::string();
    state.picker_target = std::move(target);
    state.picker_highlight = 0;
}

void close_command_picker(MacroEditorState& state) {
    state.picker_query.reset();
    state.picker_target.reset();
}

void move_picker_highlight(MacroEditorState& state, std::size_t count, bool down, bool up) {
    // Without results the highlight goes to 0, since count - 1 would wrap to a huge index. With 5
    // results, Down at 4 gives min(5, 4) = 4 and stays there.
    if (down)
        state.picker_highlight =
            count == 0 ? 0 : std::min<std::uint64_t>(state.picker_highlight + 1, count - 1);
    if (up && state.picker_highlight > 0) --state.picker_highlight;
}

bool apply_pick(MacroEditorState& state, std::span<const CommandMatch> results, std::size_t index) {
    if (index >= results.size()) return false;
    const std::string id = results[index].id;
    // Copied out before the close, which resets picker_target; the copy then decides between
    // adding and replacing.
    std::optional<std::string> target = state.picker_target;
    close_command_picker(state);
    model::Step step = new_step_for(id);
    if (!target) return insert_picked_step(state, std::move(step));
    return replace_step_kind(state, *target, std::move(step));
}

void command_picker(toolkit::Context& context, MacroEditorState& state) {
    if (!state.picker_query) return;
    const theme::Palette palette = theme::palette(context);
    strong_label(state.picker_target ? "Change the command" : "Add a step");
    ImGui::SameLine();
    if (ImGui::SmallButton("Cancel")) {
        close_command_picker(state);
        return;
    }
    // The arrow keys and Enter belong to the list, not to the field.
    const bool down = context.consume_key(toolkit::Key::ArrowDown);
    const bool up = context.consume_key(toolkit::Key::ArrowUp);
    const bool enter = context.consume_key(toolkit::Key::Enter);
    ImGui::SetNextItemWidth(ImGui::GetContentRegionAvail().x);
    // Asked for in each frame, so typing goes to the search field for as long as the picker is
    // open.
    ImGui::SetKeyboardFocusHere();
    if (ImGui::InputTextWithHint("##me_pick", "Search commands, e.g. bold, sort, set…",
                                 &*state.picker_query))
        state.picker_highlight = 0;
    const std::vector<CommandMatch> results = picker_results(
        engine::command_registry(), *state.picker_query, state.picker_target.has_value());
    // Runs after the search, so Down is bounded by this frame's results and not by those of the
    // query before the edit.
    move_picker_highlight(state, results.size(), down, up);
    std::optional<std::size_t> pick;
    // Over an empty list the highlight 0 is already past the end; apply_pick refuses it and the
    // picker stays open.
    if (enter) pick = state.picker_highlight;

    ImGui::BeginChild("me_pick_list", {0, 0});
    if (results.empty()) {
        ImGui::PushStyleColor(ImGuiCol_Text, palette.text_secondary.packed());
        ImGui::TextUnformatted("No command matches.");
        ImGui::PopStyleColor();
    }
    const float row_height = std::max(20.0f, ImGui::GetTextLineHeight());
    ImGuiListClipper clipper;
    // The clipper works out the visible rows from this one height, so it must match what each
    // Selectable takes, spacing included.
    clipper.Begin(static_cast<int>(results.size()), row_height + ImGui::GetStyle().ItemSpacing.y);
    while (clipper.Step())
        for (int i = clipper.DisplayStart; i < clipper.DisplayEnd; ++i) {
            const CommandMatch& match = results[static_cast<std::size_t>(i)];
            ImGui::PushID(i);
            if (ImGui::Selectable(match.title.c_str(), state.picker_highlight == std::uint64_t(i),
                                  0, {0, row_height}))
                pick = static_cast<std::size_t>(i);
            if (ImGui::IsItemHovered()) toolkit::tooltip(match.id + "  " + match.menu);
            ImGui::PopID();
        }
    ImGui::EndChild();
    // Carried out once the list is drawn and its child window ended. A click in the same frame as
    // Enter wins, as it sets the pick later.
    if (pick) apply_pick(state, results, *pick);
}

}  // namespace calvix::ui
