// ui/macro_editor/step_details.cpp — the selected step's pane and its rows.
#include "ui/macro_editor/step_details.h"

#include <imgui.h>
#include <imgui_stdlib.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <variant>

#include "core/unicode.h"
#include "engine/command_kit/command_registry.h"
#include "engine/document.h"
#include "engine/engine_access.h"
#include "engine/macros/recorder/step_templates.h"
#include "model/workbook.h"
#include "ui/app_state/macro_editor_context.h"
#include "ui/macro_editor/command_picker.h"
#include "ui/macro_editor/param_edits.h"
#include "ui/macro_editor/reference_tokens.h"
#include "ui/macro_editor/step_list.h"
#include "ui/macro_editor/step_texts.h"
#include "ui/macro_editor/step_tree.h"
#include "ui/panes/macro_references.h"
#include "ui/panes/macro_step_paths.h"
#include "ui/theme/palette.h"
#include "ui/toolkit/context.h"
#include "ui/toolkit/popup_look.h"
#include "ui/widgets/bar_text.h"
#include "ui/widgets/buttons.h"
#include "ui/widgets/icon_painter.h"
#include "ui/widgets/strong_label.h"

namespace calvix::ui {

namespace {

// The order is tied to model::IfOp: if_editor casts an operator to an index in this list and a
// chosen index back to an operator. Moving a label without its enumerator would store a different
// comparison from the one shown.
constexpr std::array<std::string_view, 9> kConditionLabels = {
    "equals",     "doesn't equal", "is greater than", "is at least", "is less than",
    "is at most", "is empty",      "isn't empty",     "contains",
};

// The remove button's icon code.
constexpr std::uint8_t kRemoveIcon = 49;
// What a reference row keeps beside its box for Rel, Abs and the menu.
constexpr float kTokenControlsWidth = 96;

// Looks the step up by path at the moment of writing, since the pane draws from a copy. Null when
// the path no longer leads to a step or the step is of another kind, so callers must test it.
template <class Kind>
Kind* kind_for_writing(MacroEditorState& state, std::string_view path) {
    model::Step* step = step_for_writing(state, path);
    return step ? std::get_if<Kind>(&step->kind.data) : nullptr;
}

// The step without its nested steps: what the pane draws from, so that a
// Repeat holding thousands of steps is not copied each frame.
model::Step shallow_copy(const model::Step& step) {
    model::Step copy = std::visit(
        [](const auto& kind) -> model::Step {
            using K = std::decay_t<decltype(kind)>;
            // Nested lists are left empty, so the copy is for drawing only. Writing it back whole
            // would wipe a Repeat's body or an If's branches, which is why the editors below
            // change single fields through kind_for_writing.
            if constexpr (std::is_same_v<K, model::StepKind::Repeat>)
                return model::Step(
                    model::StepKind(model::StepKind::Repeat{kind.over, kind.of, kind.max, {}}));
            else if constexpr (std::is_same_v<K, model::StepKind::If>)
                return model::Step(
                    model::StepKind(model::StepKind::If{kind.cell, kind.op, kind.value, {}, {}}));
            else
                return model::Step(model::StepKind(kind));
        },
        step.kind.data);
    // A step built from its kind alone has default flags and note, so these are carried over by
    // hand. A new field on Step that the pane shows has to be added here too.
    copy.enabled = step.enabled;
    copy.breakpoint = step.breakpoint;
    copy.note = step.note;
    return copy;
}

void muted_text(const theme::Palette& palette, std::string_view text) {
    ImGui::PushStyleColor(ImGuiCol_Text, palette.text_secondary.packed());
    // A wrap position of 0 wraps at the edge of the window. The text is drawn unformatted, so a
    // percent sign in it is just a character.
    ImGui::PushTextWrapPos(0);
    ImGui::TextUnformatted(text.data(), text.data() + text.size());
    ImGui::PopTextWrapPos();
    ImGui::PopStyleColor();
}

// A selectable label as wide as its text, with a hover text; true when
// clicked.
bool selectable_label(const char* text, bool selected, const char* hover) {
    // The width is given because a Selectable of width 0 fills the rest of the row and would take
    // the room of the labels placed after it with SameLine.
    const bool clicked = ImGui::Selectable(text, selected, 0, {ImGui::CalcTextSize(text).x, 0});
    if (ImGui::IsItemHovered()) toolkit::tooltip(hover);
    return clicked;
}

void hover_label(std::string_view text) {
    // Lowers the text to the baseline of framed widgets, so that it lines up with a box or button
    // on the same row. It draws a plain label and shows nothing on hover.
    ImGui::AlignTextToFramePadding();
    ImGui::TextUnformatted(text.data(), text.data() + text.size());
}

void command_editor(const MacroEditorContext& editor, toolkit::Context& context,
                    nlohmann::json& fields, MacroEditorState& state, const std::string& path,
                    const model::StepKind::Command& command, const theme::Palette& palette) {
    // A list of its own, so the rows can be drawn while a reference row writes to the same
    // command's parameters.
    std::vector<std::pair<std::string, nlohmann::json>> params;
    if (const nlohmann::json& p = command.params.get(); p.is_object())
        for (const auto& [key, value] : p.items()) params.emplace_back(key, value);
    // Set and Remove clicks are collected here while the table is drawn and applied after
    // EndTable, so the parameters don't change under the loop.
    ParameterEdits edits;
    const std::string grid = "me_params" + path;
    ImGui::PushStyleVar(ImGuiStyleVar_CellPadding, {4, 2});
    if (ImGui::BeginTable(grid.c_str(), 3, ImGuiTableFlags_SizingFixedFit)) {
        step_parameter_rows(editor, context, fields, state, path, params, edits);
        ImGui::EndTable();
    }
    ImGui::PopStyleVar();
    apply_parameter_edits(state, path, edits);
    // Unlike the rows above, this acts on state.selection and not on `path`; the two agree because
    // step_settings_panel passes the selection as the path.
    new_parameter_row(state);
    // A command id the registry doesn't know gives null, and the hint about its parameters is left
    // out.
    if (const engine::CommandDef* def = engine::find_command(command.id);
        def && !def->params.empty()) {
        ImGui::Dummy({0, 4});
        muted_text(palette, def->params);
    }
}

void repeat_editor(const MacroEditorContext& editor, toolkit::Context& context,
                   nlohmann::json& fields, MacroEditorState& state, const std::string& path,
                   const model::StepKind::Repeat& repeat, const theme::Palette& palette) {
    hover_label("For each");
    model::RepeatOf of = repeat.of;
    std::uint32_t max = repeat.max;
    repeat_axis_row(of);
    // This row writes "over" into the macro by itself, so "over" takes no part in the comparison
    // below. It is also why the write there sets just `of` and `max`: putting the drawn copy back
    // would undo a reference typed in this frame.
    reference_parameter_row(editor, context, fields, state, path, "over", repeat.over,
                            ImGui::GetContentRegionAvail().x);
    repeat_limit_row(max);
    muted_text(palette, "Inside, Row (or Column) stands for the current one, e.g. Row.right.");
    if (of != repeat.of || max != repeat.max)
        if (auto* r = kind_for_writing<model::StepKind::Repeat>(state, path)) {
            r->of = of;
            r->max = max;
            state.modified = true;
        }
}

void if_editor(const MacroEditorContext& editor, toolkit::Context& context, nlohmann::json& fields,
               MacroEditorState& state, const std::string& path, const model::StepKind::If& test) {
    hover_label("If cell");
    reference_parameter_row(editor, context, fields, state, path, "cell", test.cell,
                            ImGui::GetContentRegionAvail().x);
    // 8 is the last index of kConditionLabels. An operator beyond the list is shown as "contains"
    // instead of reading past the array.
    std::size_t op = std::min<std::size_t>(static_cast<std::size_t>(test.op), 8);
    // Compared after the clamp, so drawing a step with an operator beyond the list doesn't rewrite
    // it; only a choice made in the combo does.
    const std::size_t shown = op;
    ImGui::SetNextItemWidth(160);
    if (ImGui::BeginCombo("##me_op", kConditionLabels[op].data())) {
        for (std::size_t i = 0; i < kConditionLabels.size(); ++i)
            if (ImGui::Selectable(kConditionLabels[i].data(), i == op)) op = i;
        ImGui::EndCombo();
    }
    // Uses this frame's choice, so the value box disappears as soon as "is empty" is picked. The
    // text then equals `before` and the stored value is kept, ready if the user goes back to
    // "equals".
    const auto chosen = static_cast<model::IfOp>(op);
    const std::string before = condition_value_text(test.value.get());
    std::string text = before;
    if (condition_takes_value(chosen)) {
        ImGui::SameLine();
        ImGui::SetNextItemWidth(std::max(60.0f, ImGui::GetContentRegionAvail().x));
        ImGui::InputText("##me_ifv", &text);
    }
    if (op == shown && text == before) return;
    if (auto* t = kind_for_writing<model::StepKind::If>(state, path)) {
        t->op = chosen;
        // The box shows the string "5" and the number 5 alike. Parsing only a changed text keeps
        // the stored type when nothing but the comparison was altered.
        if (text != before) t->value = JsonValue(parse_typed_value(text));
        state.modified = true;
    }
}

void stop_editor(MacroEditorState& state, const std::string& path,
                 const model::StepKind::Stop& stop) {
    hover_label("Message:");
    std::string message = stop.message;
    bool rollback = stop.rollback;
    ImGui::SetNextItemWidth(ImGui::GetContentRegionAvail().x);
    const bool typed = ImGui::InputText("##me_stop", &message);
    const bool ticked = ImGui::Checkbox("Undo what the macro did before stopping", &rollback);
    // A widget can report an edit that leaves the same value, so the fields are compared as well
    // before the macro is marked as changed.
    if ((typed || ticked) && (message != stop.message || rollback != stop.rollback))
        if (auto* s = kind_for_writing<model::StepKind::Stop>(state, path)) {
            s->message = std::move(message);
            s->rollback = rollback;
            state.modified = true;
        }
}

}  // namespace

std::string no_step_hint(const std::optional<std::string>& selection) {
    if (!selection) return "Select a step to see its settings.";
    const std::string_view path = *selection;
    // Selecting a branch and not a step gives a path such as "4.then" or "4.else". Whatever
    // doesn't end in "then" is described as the false branch.
    const bool then = path.size() >= 4 && path.ends_with("then");
    return std::string("Steps here run when the If is ") + (then ? "true" : "false") +
           ". Add Step puts a step in this branch.";
}

// The span points at a constant of the program, so it may be kept. An entry's index is the number
// of its model::IfOp.
std::span<const std::string_view> condition_labels() noexcept {
    return kConditionLabels;
}

bool condition_takes_value(model::IfOp op) noexcept {
    return op != model::IfOp::Empty && op != model::IfOp::NotEmpty;
}

std::string condition_value_text(const nlohmann::json& value) {
    if (value.is_null()) return {};
    if (value.is_string()) return value.get<std::string>();
    // Numbers, booleans and nested values appear as compact JSON. The replace handler puts a
    // substitute character where a text holds invalid UTF-8; the default one would throw in the
    // middle of a frame.
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string step_kind_title(const model::Step& step) {
    switch (step.kind.kind()) {
        case model::StepKind::Kind::Command:
            return command_title(std::get<model::StepKind::Command>(step.kind.data).id);
        case model::StepKind::Kind::Repeat:
            return "Repeat";
        case model::StepKind::Kind::If:
            return "If";
        case model::StepKind::Kind::Stop:
            return "Stop";
    }
    return {};
}

void step_header_row(toolkit::Context& context, const model::Step& step, std::string_view path,
                     MacroEditorState& state) {
    const theme::Palette palette = theme::palette(context);
    const StepIcon icon = step_icon(step);
    // The position is read before the Dummy moves the cursor on. The Dummy reserves an 18 by 18
    // spot in the layout, and the icon is then painted over it in screen coordinates.
    const ImVec2 at = ImGui::GetCursorScreenPos();
    ImGui::Dummy({18, 18});
    paint_icon(*ImGui::GetWindowDrawList(), at, {at.x + 18, at.y + 18},
               static_cast<std::uint8_t>(icon.code), step_tint_color(icon.tint, palette.dark),
               palette);
    ImGui::SameLine();
    const std::string title = "Step " + std::string(path) + " \u00b7 " + step_kind_title(step);
    strong_label(title);
    const auto* command = std::get_if<model::StepKind::Command>(&step.kind.data);
    // Only a command has an id to show and a command to swap, so Repeat, If and Stop end with the
    // title.
    if (!command) return;
    ImGui::SameLine();
    const TextFont mono = family_font("mono", 12);
    // The font may be missing, in which case the current one is used. The pop further down tests
    // the same condition, so pushes and pops stay paired.
    if (mono.font) ImGui::PushFont(mono.font);
    ImGui::PushStyleColor(ImGuiCol_Text, palette.text_secondary.packed());
    ImGui::TextUnformatted(command->id.c_str());
    ImGui::PopStyleColor();
    if (mono.font) ImGui::PopFont();
    ImGui::SameLine();
    if (ImGui::SmallButton("Change\u2026")) open_command_picker(state, std::string(path));
}

// Writes both flags whichever of them changed, so the caller has to pass the current value of the
// other. False when the path leads to no step; nothing is marked as changed then.
bool write_step_flags(MacroEditorState& state, std::string_view path, bool enabled,
                      bool breakpoint) {
    model::Step* step = step_for_writing(state, path);
    if (!step) return false;
    step->enabled = enabled;
    step->breakpoint = breakpoint;
    state.modified = true;
    return true;
}

void step_flags_row(MacroEditorState& state, std::string_view path, bool enabled, bool breakpoint) {
    bool changed = ImGui::Checkbox("Enabled", &enabled);
    ImGui::SameLine();
    // With |= the second box is drawn in any case. A short-circuit || would skip Breakpoint in the
    // frame in which Enabled is clicked.
    changed |= ImGui::Checkbox("Breakpoint", &breakpoint);
    if (changed) write_step_flags(state, path, enabled, breakpoint);
}

bool repeat_axis_row(model::RepeatOf& of) {
    bool changed = false;
    // RadioButton reports a click on the choice already set too; the second test keeps that from
    // counting as a change.
    if (ImGui::RadioButton("row", of == model::RepeatOf::Rows) && of != model::RepeatOf::Rows) {
        of = model::RepeatOf::Rows;
        changed = true;
    }
    ImGui::SameLine();
    if (ImGui::RadioButton("column", of == model::RepeatOf::Columns) &&
        of != model::RepeatOf::Columns) {
        of = model::RepeatOf::Columns;
        changed = true;
    }
    ImGui::SameLine();
    // Ends the row with the word that leads into the reference box the caller draws next.
    hover_label("of:");
    return changed;
}

bool repeat_limit_row(std::uint32_t& max) {
    hover_label("At most");
    ImGui::SameLine();
    // The widget works on a value already in range, so a stored 0 is shown as 1 and a stored
    // 250,000 as 100,000.
    std::uint32_t value = std::clamp<std::uint32_t>(max, 1, 100'000);
    const std::uint32_t lo = 1, hi = 100'000;
    ImGui::SetNextItemWidth(90);
    // Dragging moves the count by one for about four pixels. AlwaysClamp also holds numbers typed
    // into the box to the limits, which plain dragging limits would not.
    ImGui::DragScalar("##me_max", ImGuiDataType_U32, &value, 0.25f, &lo, &hi, "%u",
                      ImGuiSliderFlags_AlwaysClamp);
    ImGui::SameLine();
    hover_label("times");
    value = std::clamp<std::uint32_t>(value, 1, 100'000);
    // Compared with the caller's value before clamping, so the result is true as well when `max`
    // merely lay out of range: 0 comes back as 1.
    if (value == max) return false;
    max = value;
    return true;
}

void editor_page_tabs(std::uint8_t& detail_mode) {
    static constexpr std::array<const char*, 3> kPages = {"Details", "Inputs", "Output"};
    for (std::uint8_t i = 0; i < kPages.size(); ++i) {
        if (i > 0) ImGui::SameLine();
        const ImVec2 size = ImGui::CalcTextSize(kPages[i]);
        // The page number is the index in kPages; apply_debug_reply relies on 0 being Details. A
        // number beyond the list highlights no tab until one is clicked.
        if (ImGui::Selectable(kPages[i], detail_mode == i, 0, {size.x, 0})) detail_mode = i;
    }
}

std::string reference_box_key(std::string_view owner, std::string_view param) {
    // Step 3.1's "range" becomes "ref:3.1:range". write_collapsed_reference takes the key apart
    // again at its first two colons, so an owner must not contain one, while a parameter name may.
    // drop_step_field_texts depends on the "ref:" start.
    return "ref:" + std::string(owner) + ":" + std::string(param);
}

void write_collapsed_reference(MacroEditorState& state, const nlohmann::json& fields,
                               std::string_view key) {
    if (!fields.is_object()) return;
    const auto it = fields.find(std::string(key));
    if (it == fields.end() || !it->is_string()) return;
    std::string_view owner, param;
    // From "ref:4.then.2:cell" the first colon leaves "4.then.2:cell" and the second splits that
    // into owner "4.then.2" and parameter "cell". A key with no second colon has an owner and an
    // empty parameter.
    if (const std::size_t first = key.find(':'); first != std::string_view::npos) {
        const std::string_view rest = key.substr(first + 1);
        const std::size_t second = rest.find(':');
        owner = rest.substr(0, second);
        if (second != std::string_view::npos) param = rest.substr(second + 1);
    }
    // This runs each time the row is drawn, so the macro is marked as changed only when
    // set_reference reports that it did something.
    if (set_reference(state, owner, param, it->get_ref<const std::string&>()))
        state.modified = true;
}

// The keys hold step paths, which are positions. Once steps are moved or deleted, "ref:2:range"
// would show the old step's text on whichever step is now second, and the next draw would write it
// there. Owners starting with "@" aren't steps, so their texts stay.
void drop_step_field_texts(nlohmann::json& fields) {
    if (!fields.is_object()) return;
    // No increment in the loop head: erase returns the next entry, and stepping on from there
    // would skip it.
    for (auto it = fields.begin(); it != fields.end();) {
        const std::string_view key = it.key();
        const bool per_step = (key.starts_with("ref:") || key.starts_with("json:")) &&
                              !key.starts_with("ref:@") && !key.starts_with("json:@");
        if (per_step)
            it = fields.erase(it);
        else
            ++it;
    }
}

void reference_parameter_row(const MacroEditorContext& editor, toolkit::Context& context,
                             nlohmann::json& fields, MacroEditorState& state,
                             std::string_view target, std::string_view param,
                             std::string_view value, float width) {
    // Indexing by key needs an object, so a map of another type is replaced by an empty one.
    if (!fields.is_object()) fields = nlohmann::json::object();
    // Once a text is stored under this key it outranks `value`, which only fills the box the first
    // time. Code that changes the reference elsewhere must update or drop the text too.
    const std::string key = reference_box_key(target, param);
    // A box not yet in the map starts with what the target holds.
    if (const auto it = fields.find(key); it == fields.end() || !it->is_string())
        fields[key] = std::string(value);
    // The editor's example is what tokens are resolved against, so it gets no token controls and
    // the box takes the full width.
    const bool with_tokens = target != "@example";
    // Of a width of 220 the box gets 220 - 96 = 124. At 130 the remainder would be 34, so the
    // floor of 60 applies.
    editor.services.reference_field(
        context, fields, state.ref_boxes, key,
        with_tokens ? std::max(width - kTokenControlsWidth, 60.0f) : width);
    write_collapsed_reference(state, fields, key);
    if (!with_tokens) return;

    // The handle is kept to the end of the function because `workbook` and the context built from
    // it refer into the document. Without an open document the box still works, but Rel, Abs and
    // the menu are left out.
    auto doc = engine::active_document(editor.engine);
    if (!doc) return;
    const model::Workbook& workbook = (*doc)->workbook();
    const engine::StepContext tokens =
        reference_context(workbook, (*doc)->active_sheet(), state.macro, state.example);
    const std::string text = fields[key].get<std::string>();
    const bool token = reads_as_token(text, tokens);
    // Writes the step and the box text together. If only the step were changed,
    // write_collapsed_reference would put the old box text back in the next frame.
    const auto store = [&](const std::string& reference) {
        set_reference(state, target, param, reference);
        fields[key] = reference;
        state.modified = true;
    };
    ImGui::SameLine();
    // Lit while the text is a token, and a click then does nothing. When the text can't be made
    // relative, for instance because it lies on another sheet than the input, it stays as typed.
    if (selectable_label("Rel", token,
                         "Relative: a token that follows the input the macro runs on") &&
        !token)
        if (auto relative = relative_reference(text, tokens)) store(*relative);
    ImGui::SameLine();
    // A blank text lights neither label, since it is no token and names no cells.
    if (selectable_label("Abs", !token && !trim_white_space(text).empty(),
                         "Absolute: always these cells") &&
        token)
        if (auto absolute = absolute_reference(text, tokens)) store(*absolute);
    ImGui::SameLine();
    // The key is part of the popup's name, so each reference row opens its own menu.
    const std::string menu = "me_tokens" + key;
    if (glyph_button(context, "\u25be", "Tokens").clicked) ImGui::OpenPopup(menu.c_str());
    // Applies to the next window begun, so it must directly precede BeginPopup. The child list
    // takes its size from the popup, and the minimum height of 300 gives it room.
    ImGui::SetNextWindowSizeConstraints({0, 300}, {FLT_MAX, FLT_MAX});
    if (ImGui::BeginPopup(menu.c_str())) {
        ImGui::BeginChild("me_token_list", {0, 0});
        // A dot in the path, as in "3.1" or "4.then.1", means the step sits inside a Repeat or an
        // If, and the Row tokens are offered. Top-level steps such as "3" don't get them.
        const bool nested = target.find('.') != std::string_view::npos;
        for (const std::string& suggestion :
             token_suggestions(workbook, state.macro, state.example, nested)) {
            std::string hover_label = suggestion;
            if (auto cells = absolute_reference(suggestion, tokens)) hover_label += "    " + *cells;
            if (ImGui::Button(hover_label.c_str())) {
                // Stores the bare token; the cells after it on the button are there to read and
                // are not part of the reference.
                store(suggestion);
                ImGui::CloseCurrentPopup();
            }
        }
        ImGui::EndChild();
        ImGui::EndPopup();
    }
}

void step_parameter_rows(const MacroEditorContext& editor, toolkit::Context& context,
                         nlohmann::json& fields, MacroEditorState& state, std::string_view path,
                         std::span<const std::pair<std::string, nlohmann::json>> params,
                         ParameterEdits& edits) {
    // The value's JSON type picks the widget, tested from boolean to number to text, with the
    // reference test ahead of plain text. Whatever remains, that is null, arrays and objects, is
    // edited as raw JSON.
    const theme::Palette palette = theme::palette(context);
    if (!fields.is_object()) fields = nlohmann::json::object();
    for (const auto& [name, value] : params) {
        // Keeps rows apart although their checkboxes and number boxes share the same labels.
        ImGui::PushID(name.c_str());
        ImGui::TableNextRow();
        ImGui::TableNextColumn();
        hover_label(name);
        ImGui::TableNextColumn();
        if (value.is_boolean()) {
            bool on = value.get<bool>();
            if (ImGui::Checkbox("##me_pb", &on)) edits.set.emplace(name, on);
        } else if (value.is_number()) {
            // Numbers are edited as doubles, so an integer is stored as a floating-point number
            // once it is changed. JSON has no infinity or NaN; such a result is stored as null,
            // and the row becomes a JSON box from the next frame.
            double number = value.get<double>();
            ImGui::SetNextItemWidth(220);
            if (ImGui::DragScalar("##me_pn", ImGuiDataType_Double, &number, 0.1f))
                edits.set.emplace(
                    name, std::isfinite(number) ? nlohmann::json(number) : nlohmann::json());
        } else if (value.is_string() && engine::is_reference_param(name)) {
            reference_parameter_row(editor, context, fields, state, path, name,
                                    value.get_ref<const std::string&>(), 220);
        } else if (value.is_string()) {
            std::string text = value.get<std::string>();
            ImGui::SetNextItemWidth(220);
            const std::string id = "##me_p" + std::string(path) + name;
            if (ImGui::InputText(id.c_str(), &text))
                edits.set.emplace(name, nlohmann::json(std::move(text)));
        } else {
            // Half-typed JSON such as [1,2 can't be stored as a value, so the text is kept here
            // between frames. The parameter holds its last readable value meanwhile, and the box
            // shows the typing in the error colour.
            const std::string key = "json:" + std::string(path) + ":" + name;
            std::string text;
            if (const auto it = fields.find(key); it != fields.end() && it->is_string())
                text = it->get<std::string>();
            else
                text = value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
            // Judged on the text before this frame's typing, because the colour has to be pushed
            // before the box is drawn; it follows an edit one frame later.
            const bool reads = read_json_text(text).has_value();
            const TextFont mono = family_font("mono", 12);
            if (mono.font) ImGui::PushFont(mono.font);
            ImGui::PushStyleColor(ImGuiCol_Text, (reads ? palette.text : palette.error).packed());
            ImGui::SetNextItemWidth(220);
            const std::string id = "##me_pj" + std::string(path) + name;
            const bool changed = ImGui::InputText(id.c_str(), &text);
            ImGui::PopStyleColor();
            if (mono.font) ImGui::PopFont();
            if (changed) {
                // The text is parsed first and moved into the map afterwards; the other order
                // would parse a moved-from string.
                if (auto read = read_json_text(text)) edits.set.emplace(name, std::move(*read));
                fields[key] = std::move(text);
            }
        }
        ImGui::TableNextColumn();
        const Response remove =
            icon_button(context, icon_from_code(kRemoveIcon).value_or(Icon{}),
                        palette.text_secondary, "Remove this parameter", 18, 18);
        if (remove.clicked) edits.remove = name;
        ImGui::PopID();
    }
}

void apply_parameter_edits(MacroEditorState& state, std::string_view path,
                           const ParameterEdits& edits) {
    auto* command = kind_for_writing<model::StepKind::Command>(state, path);
    if (!command) return;
    if (!command->params.get().is_object()) command->params = JsonValue(nlohmann::json::object());
    // Most frames bring no edit; leaving here avoids copying the parameters and marking the macro
    // as changed.
    if (!edits.set && !edits.remove) return;
    // The parameters are shared immutable data: a changed copy replaces them.
    nlohmann::json params = command->params.get();
    // The set comes before the removal, so if both name the same parameter in one frame, it ends
    // up removed.
    if (edits.set) params[edits.set->first] = edits.set->second;
    if (edits.remove) params.erase(*edits.remove);
    command->params = JsonValue(std::move(params));
    state.modified = true;
}

void new_parameter_row(MacroEditorState& state) {
    ImGui::SetNextItemWidth(90);
    ImGui::InputTextWithHint("##me_np_k", "parameter", &state.new_param_name);
    ImGui::SameLine();
    ImGui::SetNextItemWidth(140);
    ImGui::InputTextWithHint("##me_np_v", "value", &state.new_param_value);
    ImGui::SameLine();
    // The same test as the one add_new_parameter makes on the trimmed name, so a name of spaces
    // only keeps the button greyed out.
    const bool can_add = can_add_parameter(state);
    ImGui::BeginDisabled(!can_add);
    const bool add = ImGui::Button("Add");
    ImGui::EndDisabled();
    if (add && can_add) add_new_parameter(state);
}

void step_settings_panel(const MacroEditorContext& editor, toolkit::Context& context,
                         nlohmann::json& fields, MacroEditorState& state) {
    const theme::Palette palette = theme::palette(context);
    // A copy, so `path` below stays valid and keeps meaning the step being drawn even if a widget
    // changes state.selection in the course of the frame.
    const std::optional<std::string> selection = state.selection;
    std::optional<model::Step> step;
    if (selection)
        if (const model::Step* at = step_at(state.macro.steps, *selection))
            step = shallow_copy(*at);
    // Reached with no selection, with a branch selected and with a path that leads to no step. It
    // returns before PushID, so there is no id to pop.
    if (!step) {
        muted_text(palette, no_step_hint(selection));
        return;
    }
    const std::string& path = *selection;
    // Gives each step its own widget ids; otherwise a box being edited would carry its text and
    // focus over to the next step selected.
    ImGui::PushID(path.c_str());
    step_header_row(context, *step, path, state);
    step_flags_row(state, path, step->enabled, step->breakpoint);
    std::optional<std::string> problem;
    // An error recorded for this step by a run or the debugger hides what step_problem would find,
    // even when its message is empty. Only without such an entry is the step itself checked.
    if (const auto it = state.step_errors.find(path); it != state.step_errors.end())
        problem = it->second;
    else
        problem = step_problem(*step, state.macro);
    if (problem) {
        ImGui::PushStyleColor(ImGuiCol_Text, palette.error.packed());
        ImGui::PushTextWrapPos(0);
        ImGui::TextUnformatted(problem->c_str());
        ImGui::PopTextWrapPos();
        ImGui::PopStyleColor();
    }
    ImGui::Dummy({0, 4});
    // Draws from the shallow copy, so writes the editors make to the macro don't pull the data
    // from under them. The last branch stands for Stop: a further kind of step would land there
    // and fail to compile until it gets a branch of its own.
    std::visit(
        [&](const auto& kind) {
            using K = std::decay_t<decltype(kind)>;
            if constexpr (std::is_same_v<K, model::StepKind::Command>)
                command_editor(editor, context, fields, state, path, kind, palette);
            else if constexpr (std::is_same_v<K, model::StepKind::Repeat>)
                repeat_editor(editor, context, fields, state, path, kind, palette);
            else if constexpr (std::is_same_v<K, model::StepKind::If>)
                if_editor(editor, context, fields, state, path, kind);
            else
                stop_editor(state, path, kind);
        },
        step->kind.data);
    ImGui::Dummy({0, 6});
    hover_label("Note:");
    std::string note = step->note;
    // The box is two text lines high plus the frame's padding above and below. The step is looked
    // up again for writing, since `step` is just the copy.
    if (ImGui::InputTextMultiline(
            "##me_note", &note,
            {ImGui::GetContentRegionAvail().x,
             ImGui::GetTextLineHeight() * 2 + ImGui::GetStyle().FramePadding.y * 2}) &&
        note != step->note)
        if (model::Step* s = step_for_writing(state, path)) {
            s->note = std::move(note);
            state.modified = true;
        }
    ImGui::PopID();
}

}  // namespace calvix::ui
