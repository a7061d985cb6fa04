// ui/macro_editor/editor_toolbar.cpp — the toolbar's buttons and actions.
#include "ui/macro_editor/editor_toolbar.h"

#include <imgui.h>

#include <array>
#include <string>

#include "engine/command_families/command_ids.h"
#include "ui/i18n/tr.h"
#include "ui/macro_editor/command_picker.h"
#include "ui/macro_editor/editor_hooks.h"
#include "ui/macro_editor/step_tree.h"
#include "ui/theme/palette.h"
#include "ui/toolkit/context.h"
#include "ui/widgets/buttons.h"
#include "ui/widgets/icon_painter.h"

namespace calvix::ui {

namespace {

using B = ToolbarButton;
// The array order is the order on screen, because editor_toolbar walks it from front to back. The
// last field puts a line before Check and before Step, which splits the row into editing, running
// and debugging groups. Step's tooltip here holds outside a debug run; step_tooltip replaces it
// during one.
constexpr std::array<ToolbarEntry, 9> kEntries = {{
    {B::AddStep, "Add Step", "Add a step after the selected one", Icon::Plus, false},
    {B::Duplicate, "Duplicate", "Duplicate the selected step", Icon::Copy, false},
    {B::Delete, "Delete", "Delete the selected step", Icon::DeleteCells, false},
    {B::Check, "Check", "Check the inputs and show on the grid what the macro would change",
     Icon::Check, true},
    {B::Run, "Run", "Run the macro as one undo step", Icon::Run, false},
    {B::Step, "Step", "Start debugging: stop before the first step", Icon::Step, true},
    {B::Continue, "Continue", "Run to the next breakpoint or the end", Icon::Continue, false},
    {B::RunToHere, "Run to Here", "Run until the selected step", Icon::RunToHere, false},
    {B::Stop, "Stop", "Stop debugging", Icon::Stop, false},
}};

// Guards, saves what is unsaved and clears the step errors before a run or
// a debugger start; false when the run is not to be sent.
bool ready_to_run(MacroEditorHost& host, MacroEditorState& state, std::string_view title) {
    // The order matters. The document guard comes first, so nothing is saved when it refuses. The
    // save comes next because the run and debug messages carry the macro's name and inputs, not
    // its steps, so unsaved edits would not be in what is sent. A macro without a saved name is
    // saved even when unmodified. The old step errors go last, so a refused run leaves them on
    // screen.
    if (!require_live_document(host, state, title)) return false;
    if ((state.modified || !state.saved_name) && !editor_save_action(host, state)) return false;
    state.step_errors.clear();
    return true;
}

// The status line after a run's or a debugger action's answer.
void show_answer(MacroEditorState& state,
                 const calvix::Expected<nlohmann::json, std::string>& reply, bool run) {
    if (!reply) {
        state.status = strip_command_prefix(reply.error());
        return;
    }
    // A debugger answer is shown as raw JSON text; the count below is read for a plain run.
    if (!run) {
        state.status = reply->dump();
        return;
    }
    // The count stays 0 unless the reply is an object whose "ran" is a non-negative integer.
    // {"ran": 1} gives "Ran 1 step.", {"ran": 3} gives "Ran 3 steps.", and a missing or negative
    // value gives "Ran 0 steps."
    std::uint64_t ran = 0;
    if (reply->is_object())
        if (const auto n = reply->find("ran");
            n != reply->end() && n->is_number_integer() && n->get<std::int64_t>() >= 0)
            ran = n->get<std::uint64_t>();
    state.status = "Ran " + std::to_string(ran) + " step" + (ran == 1 ? "" : "s") + ".";
}

void separator(const theme::Palette& palette) {
    const ImVec2 at = ImGui::GetCursorScreenPos();
    // The Dummy reserves 9 by 20 pixels in the row, and the line is then painted into it at the
    // horizontal middle, 4.5, with 2 pixels left free above and below. Painting through the draw
    // list does not move the cursor, so SameLine continues after the Dummy.
    ImGui::Dummy({9, 20});
    ImGui::GetWindowDrawList()->AddLine({at.x + 4.5f, at.y + 2}, {at.x + 4.5f, at.y + 18},
                                        palette.separator.packed(), 1);
    ImGui::SameLine();
}

}  // namespace

// The span points into a constant with static storage, so it stays valid for the whole program.
std::span<const ToolbarEntry> toolbar_entries() noexcept {
    return kEntries;
}

// Edits, Check and Run are shut off during a debug run. Step and Continue work in both states,
// since outside a run they start one. Run to Here asks for a selected step whether or not a run is
// going on.
bool toolbar_enabled(ToolbarButton button, bool debugging, const MacroEditorState& state) {
    switch (button) {
        case B::AddStep:
        case B::Check:
        case B::Run:
            return !debugging;
        case B::Duplicate:
        case B::Delete:
            return !debugging && has_step_selection(state);
        case B::Step:
        case B::Continue:
            return true;
        case B::RunToHere:
            return has_step_selection(state);
        case B::Stop:
            return debugging;
    }
    return false;
}

std::string_view step_tooltip(bool debugging) {
    return debugging ? "Run the current step" : "Start debugging: stop before the first step";
}

void send_run_button(ToolbarButton button, bool debugging, MacroEditorHost& host,
                     MacroEditorState& state) {
    // Shared by the three debugger buttons. Outside a debug run each of them sends the same
    // "start" message, with the macro's name and example inputs in place of the button's own
    // action. During a run the action goes out as it is, and nothing is saved first.
    const auto debug = [&](const char* action) {
        // The active reference box is let go before any check, so this happens even when the
        // action is then refused.
        state.ref_boxes.active.reset();
        const std::string_view a = action;
        nlohmann::json params = {{"action", action}};
        if (!debugging) {
            if (!ready_to_run(host, state, "Debug Macro")) return;
            params = {
                {"name", state.macro.name}, {"inputs", example_inputs(state)}, {"action", "start"}};
        } else if (a == "runTo") {
            // The selection is an optional that is dereferenced on the next line, so without a
            // selected step nothing is sent and the status line stays as it was.
            if (!has_step_selection(state)) return;
            params["step"] = *state.selection;
        }
        show_answer(state, host.run(engine::command_ids::kMacroDebug, std::move(params)), false);
    };
    switch (button) {
        case B::Run:
            if (ready_to_run(host, state, "Run Macro"))
                show_answer(
                    state,
                    host.run(engine::command_ids::kMacroRun,
                             {{"name", state.macro.name}, {"inputs", example_inputs(state)}}),
                    true);
            break;
        case B::Step:
            debug("step");
            break;
        case B::Continue:
            debug("continue");
            break;
        case B::RunToHere:
            debug("runTo");
            break;
        default:
            break;
    }
}

void send_debug_stop(bool keep, MacroEditorHost& host, MacroEditorState& state) {
    // The debugger state is dropped whatever the answer was; after an error the status line still
    // shows the message.
    show_answer(state,
                host.run(engine::command_ids::kMacroDebug, {{"action", "stop"}, {"keep", keep}}),
                false);
    state.debug_state.reset();
}

void show_debug_reply(const nlohmann::json& reply, MacroEditorState& state) {
    // The replace handler puts the Unicode replacement character where a string holds invalid
    // UTF-8. With the default handler, dump would throw there.
    state.status = reply.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

MacroEditorRunHooks& macro_editor_run_hooks() noexcept {
    // One table for the whole program, created on the first call. Callers get a reference, so a
    // hook set through it is seen by the next click and the next frame.
    static MacroEditorRunHooks hooks;
    return hooks;
}

void toolbar_action(ToolbarButton button, bool debugging, MacroEditorHost& host,
                    MacroEditorState& state) {
    switch (button) {
        case B::AddStep:
            open_command_picker(state, std::nullopt);
            break;
        case B::Duplicate:
            duplicate_selected_step(state);
            break;
        case B::Delete:
            delete_selected_step(state);
            break;
        case B::Check:
            editor_check_action(host, state);
            break;
        case B::Run:
        case B::Step:
        case B::Continue:
        case B::RunToHere:
            // An installed hook takes over these four buttons entirely, including the guard and
            // the save that send_run_button would do. The window's debug_on_open step makes the
            // same choice, so the two places should stay alike.
            if (const auto hook = macro_editor_run_hooks().run_button)
                hook(button, debugging, host, state);
            else
                send_run_button(button, debugging, host, state);
            break;
        case B::Stop:
            // Only a request: the window shows the stop prompt later in the frame, and the stop is
            // sent once the user has answered.
            state.stop_requested = true;
            break;
    }
}

void editor_toolbar(toolkit::Context& context, bool debugging, MacroEditorState& state,
                    MacroEditorHost& host, std::uint8_t language) {
    const theme::Palette palette = theme::palette(context);
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, {2, 2});
    for (const ToolbarEntry& entry : kEntries) {
        if (entry.separator_before) separator(palette);
        // A click acts at once, so later buttons already see its change.
        const bool enabled = toolbar_enabled(entry.button, debugging, state);
        // `debugging` is passed by value for the whole row. A click that starts a run changes the
        // tooltips and the enabled buttons from the next frame on.
        const std::string_view tooltip =
            entry.button == B::Step ? step_tooltip(debugging) : entry.tooltip;
        ImGui::BeginDisabled(!enabled);
        const Response r = small_button(context, entry.icon, tr(entry.label, language),
                                        tr(tooltip, language), false);
        ImGui::EndDisabled();
        if (enabled && r.clicked) toolbar_action(entry.button, debugging, host, state);
        ImGui::SameLine();
    }
    // Every button ends with SameLine, so the row has to be closed here or the next widget would
    // be drawn beside Stop.
    ImGui::NewLine();
    ImGui::PopStyleVar();
}

}  // namespace calvix::ui
