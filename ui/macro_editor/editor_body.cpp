// ui/macro_editor/editor_body.cpp — the editor window's body, its header
// row, status area and legend.
#include "ui/macro_editor/editor_body.h"

#include <imgui.h>
#include <imgui_stdlib.h>

#include <algorithm>
#include <array>
#include <nlohmann/json.hpp>

#include "ui/app_state/macro_editor_context.h"
#include "ui/host/ui_state.h"
#include "ui/macro_editor/command_picker.h"
#include "ui/macro_editor/editor_hooks.h"
#include "ui/macro_editor/editor_lists.h"
#include "ui/macro_editor/editor_open.h"
#include "ui/macro_editor/editor_toolbar.h"
#include "ui/macro_editor/inputs/inputs_pane.h"
#include "ui/macro_editor/step_details.h"
#include "ui/macro_editor/step_texts.h"
#include "ui/panes/macro_panes.h"
#include "ui/panes/macro_references.h"
#include "ui/theme/palette.h"
#include "ui/toolkit/context.h"

namespace calvix::ui {

namespace {

using Json = nlohmann::json;
using Role = StatusPiece::Role;

// Draws the macro editor's window body each frame: name row, toolbar, status lines and legend,
// then the step list or command picker on the left and the inspector on the right. editor_body
// sets the order, and the other functions draw one part or, like status_pieces, build its text
// without drawing. The parts change the shared state and fields in place, so a later part sees an
// earlier one's change in the same frame. Debugger and check replies are read through helpers that
// treat a missing or wrongly typed member as absent.
const Json* member(const Json& object, const char* key) {
    if (!object.is_object()) return nullptr;
    const auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

std::string text_of(const Json* value) {
    return value && value->is_string() ? value->get<std::string>() : std::string();
}

// Tells whether whole_text may print the value as a count. 3 and 3.0 pass, -1 and 2.5 do not, and
// a null pointer fails, so callers can hand over the result of `member` directly.
bool whole_non_negative(const Json* value) {
    if (!value || !value->is_number()) return false;
    if (value->is_number_unsigned()) return true;
    if (value->is_number_integer()) return value->get<std::int64_t>() >= 0;
    const double d = value->get<double>();
    return d >= 0 && d == static_cast<double>(static_cast<std::uint64_t>(d)) && d < 1.8e19;
}

std::string whole_text(const Json& value) {
    if (value.is_number_float())
        return std::to_string(static_cast<std::uint64_t>(value.get<double>()));
    return value.dump();
}

// Builds the lines shown while a debug run is held. A "current" with step "2", kind "loop" and an
// iteration at 3 of 10 gives "Paused before step 2 · loop · pass 3 of 10"; the pass is left out
// unless both numbers are whole and not negative.
std::vector<StatusPiece> paused_pieces(const Json& debug) {
    const Json* current = member(debug, "current");
    // Takes the place of a missing or malformed "current", so the lookups below find nothing
    // instead of needing a test each.
    static const Json kNone = Json::object();
    const Json& c = current && current->is_object() ? *current : kNone;
    std::string kind = text_of(member(c, "kind"));
    if (kind == "command") kind = command_title(text_of(member(c, "command")));
    std::string first = "Paused before step " + text_of(member(c, "step")) + " \u00b7 " + kind;
    if (const Json* it = member(c, "iteration"); it && it->is_object()) {
        const Json* at = member(*it, "at");
        const Json* of = member(*it, "of");
        if (whole_non_negative(at) && whole_non_negative(of))
            first += " \u00b7 pass " + whole_text(*at) + " of " + whole_text(*of);
    }
    if (const Json* bp = member(debug, "atBreakpoint"); bp && bp->is_boolean() && bp->get<bool>())
        first += " \u00b7 at a breakpoint";
    std::vector<StatusPiece> pieces{{std::move(first), Role::Primary, false}};
    // The first member present of "params", "over" and "cell" is shown; "paramsError" counts only
    // when there is none of the three.
    const Json* runs = member(c, "params");
    if (!runs) runs = member(c, "over");
    if (!runs) runs = member(c, "cell");
    if (runs) {
        pieces.push_back({"Runs with:", Role::Secondary, false});
        // The replace handler substitutes invalid UTF-8 in the values; the default one would throw
        // in the middle of a frame.
        pieces.push_back(
            {runs->dump(-1, ' ', false, Json::error_handler_t::replace), Role::Primary, true});
    } else if (const Json* error = member(c, "paramsError"); error && error->is_string()) {
        pieces.push_back({error->get<std::string>(), Role::Error, false});
    }
    std::string changed = "Changed so far: ";
    const std::vector<std::string> preview = changed_preview(member(debug, "changed"));
    if (preview.empty()) changed += "nothing";
    for (std::size_t i = 0; i < preview.size(); ++i) changed += (i ? ", " : "") + preview[i];
    pieces.push_back({std::move(changed), Role::Secondary, false});
    return pieces;
}

theme::Color role_colour(const theme::Palette& palette, Role role) {
    // There is no default case, so a compiler can warn about a role added later. Primary shares
    // the last return.
    switch (role) {
        case Role::Secondary:
            return palette.text_secondary;
        case Role::Error:
            return palette.error;
        case Role::Primary:
            break;
    }
    return palette.text;
}

void draw_status(const theme::Palette& palette, const MacroEditorState& state) {
    for (const StatusPiece& piece : status_pieces(state)) {
        if (piece.same_line) ImGui::SameLine();
        ImGui::PushStyleColor(ImGuiCol_Text, role_colour(palette, piece.role).packed());
        // Position 0 wraps at the right edge of the window. TextUnformatted takes the text as it
        // is, so a percent sign in a message is not read as a format.
        ImGui::PushTextWrapPos(0);
        ImGui::TextUnformatted(piece.text.c_str());
        ImGui::PopTextWrapPos();
        ImGui::PopStyleColor();
    }
}

void inspector_body(const MacroEditorContext& editor, toolkit::Context& context, Json& fields,
                    MacroEditorState& state) {
    editor_page_tabs(state.detail_mode);
    ImGui::Separator();
    // 0 is the step's settings, 1 the inputs, and any other value shows the output, so the
    // inspector is never left without a page.
    if (state.detail_mode == 0) {
        step_settings_panel(editor, context, fields, state);
        return;
    }
    if (state.detail_mode == 1)
        draw_inputs_pane(editor, context, fields, state);
    else
        draw_output_pane(editor, context, fields, state);
}

}  // namespace

std::vector<StatusPiece> status_pieces(const MacroEditorState& state) {
    // A debug state hides the check's status for as long as it is set; the hint below appears only
    // when there is neither.
    if (state.debug_state) return paused_pieces(state.debug_state->get());
    if (!state.status)
        return {
            {"Check shows on the grid what the macro reads and writes. Click a step's gutter "
             "to set a breakpoint.",
             Role::Secondary, false}};
    Role role = Role::Primary;
    // A recorded step error colours the line whatever "ok" says. Without one, only an "ok" of
    // false does; a missing or non-boolean "ok" is no error.
    if (!state.step_errors.empty()) {
        role = Role::Error;
    } else if (state.check_result) {
        const Json* ok = member(state.check_result->get(), "ok");
        if (ok && ok->is_boolean() && !ok->get<bool>()) role = Role::Error;
    }
    return {{*state.status, role, false}};
}

std::string not_live_notice(std::string_view document_name) {
    return "This macro is in \u201c" + std::string(document_name) +
           "\u201d. Switch back to it to edit, check or run the macro.";
}

// Takes 52 % of the room but at least 300, and leaves 190 for the right side unless that would
// push the left below 160. 1000 gives 520, 400 gives min(300, 210) = 210, and 300 gives min(300,
// 160) = 160.
float left_column_width(float available) noexcept {
    return std::min(std::max(0.52f * available, 300.0f), std::max(available - 190.0f, 160.0f));
}

void header_row(toolkit::Context&, bool debugging, MacroEditorState& state, MacroEditorHost& host) {
    ImGui::BeginDisabled(debugging);
    ImGui::AlignTextToFramePadding();
    ImGui::TextUnformatted("Name:");
    ImGui::SameLine();
    ImGui::SetNextItemWidth(180);
    if (ImGui::InputText("##me_name", &state.macro.name)) state.modified = true;
    ImGui::SameLine();
    ImGui::TextUnformatted("Description:");
    ImGui::SameLine();
    // Keeps 90 free for the Save button on the same line, but never shrinks the field below 80.
    ImGui::SetNextItemWidth(std::max(ImGui::GetContentRegionAvail().x - 90, 80.0f));
    if (ImGui::InputText("##me_desc", &state.macro.description)) state.modified = true;
    ImGui::EndDisabled();
    ImGui::SameLine();
    // Read after both fields, so the first keystroke enables Save in the same frame.
    const bool can_save = !debugging && state.modified;
    ImGui::BeginDisabled(!can_save);
    const bool save = ImGui::SmallButton("Save");
    ImGui::EndDisabled();
    if (save && can_save) editor_save_action(host, state);
}

void marks_legend(toolkit::Context& context) {
    struct Entry {
        const char* label;
        std::uint32_t rgb;
    };
    static constexpr std::array<Entry, 4> kEntries = {{{"Inputs", 0x2E6FD8},
                                                       {"Writes", 0x23803D},
                                                       {"Writes over data", 0xC42B1C},
                                                       {"Current step", 0x6B3FC0}}};
    const theme::Palette palette = theme::palette(context);
    for (const Entry& e : kEntries) {
        const ImVec2 at = ImGui::GetCursorScreenPos();
        const float dy = std::max(0.0f, (ImGui::GetTextLineHeight() - 12) / 2);
        // Painting into the draw list moves no cursor, so the Dummy reserves the square's room and
        // the label lands beside it.
        ImGui::Dummy({12, ImGui::GetTextLineHeight()});
        // Each cast keeps the lowest byte after the shift: 0x2E6FD8 gives red 0x2E, green 0x6F and
        // blue 0xD8.
        ImGui::GetWindowDrawList()->AddRectFilled(
            {at.x, at.y + dy}, {at.x + 12, at.y + dy + 12},
            theme::Color{static_cast<std::uint8_t>(e.rgb >> 16),
                         static_cast<std::uint8_t>(e.rgb >> 8), static_cast<std::uint8_t>(e.rgb),
                         255}
                .packed(),
            2);
        ImGui::SameLine(0, 4);
        ImGui::PushStyleColor(ImGuiCol_Text, palette.text_secondary.packed());
        ImGui::TextUnformatted(e.label);
        ImGui::PopStyleColor();
        ImGui::SameLine(0, 6);
    }
    // Ends the line that the last SameLine kept open; otherwise the next item would follow the
    // legend on its row.
    ImGui::NewLine();
}

void editor_body(const MacroEditorContext& editor, toolkit::Context& context, bool live,
                 std::string_view document_name, MacroEditorState& state, Json& fields,
                 EditorBodyCache& cache) {
    const theme::Palette palette = theme::palette(context);
    const bool debugging = macro_debug_run_held(editor.engine);
    AppEditorHost host(editor);
    if (!live) {
        ImGui::PushStyleColor(ImGuiCol_Text, palette.error.packed());
        ImGui::PushTextWrapPos(0);
        ImGui::TextUnformatted(not_live_notice(document_name).c_str());
        ImGui::PopTextWrapPos();
        ImGui::PopStyleColor();
    }
    // Opened after the notice, which therefore is not dimmed. Both ways out, the early return and
    // the end, must close it with EndDisabled.
    ImGui::BeginDisabled(!live);
    if (state.ref_boxes.collapsed) {
        // Copied because reference_field can change ref_boxes, and a reference into `collapsed`
        // would dangle if that were reset. While a box is collapsed, it takes the place of the
        // whole editor body.
        const std::string key = *state.ref_boxes.collapsed;
        editor.services.reference_field(context, fields, state.ref_boxes, key, 340);
        write_collapsed_reference(state, fields, key);
        ImGui::EndDisabled();
        return;
    }
    header_row(context, debugging, state, host);
    ImGui::Dummy({0, 2});
    // Comes before the status, so a status or error set by a toolbar action shows in the same
    // frame.
    editor_toolbar(context, debugging, state, host, editor.settings.language);
    draw_status(palette, state);
    // The hook may be unset; the legend is then left out.
    if (const auto has_marks = macro_editor_run_hooks().has_marks; has_marks && has_marks(editor))
        marks_legend(context);
    ImGui::Separator();
    // Measured before the left pane uses up the room, so the pane and the separator get the same
    // height.
    const ImVec2 room = ImGui::GetContentRegionAvail();
    const float width = left_column_width(room.x);
    macro_editor_left_pane(
        context, width, room.y, state.picker_query.has_value(),
        [&] { command_picker(context, state); },
        [&] {
            step_list_view(context, state, debugging, {0, 0}, cache.rows, cache.rects);
        });
    ImGui::SameLine();
    const ImVec2 at = ImGui::GetCursorScreenPos();
    ImGui::GetWindowDrawList()->AddLine({at.x, at.y}, {at.x, at.y + room.y},
                                        palette.separator.packed());
    ImGui::Dummy({1, room.y});
    ImGui::SameLine();
    macro_editor_inspector(context, [&] { inspector_body(editor, context, fields, state); });
    ImGui::EndDisabled();
}

}  // namespace calvix::ui
