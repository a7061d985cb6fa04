// ui/panes/macro_references.cpp — reference fields of the macro editor and
// the write of their texts into the edited macro.
#include "ui/panes/macro_references.h"

#include <imgui.h>

#include <nlohmann/json.hpp>
#include <string>
#include <variant>

#include "core/unicode.h"
#include "ui/panes/macro_step_paths.h"
#include "ui/panes/reference_box.h"

namespace calvix::ui {

namespace {

// Replaces `stored` with `text`; whether it differed.
bool assign_reference(std::string& stored, std::string_view text) {
    // Equal text is reported as no change, which keeps the editor from being marked modified by
    // it.
    if (stored == text) return false;
    stored = std::string(text);
    return true;
}

// Finds the step by its path and writes the text where the step's kind holds a reference. A path
// that leads to no step, or a parameter that the kind does not take, gives false and leaves the
// macro as it was.
bool set_step_reference(model::Macro& macro, std::string_view path, std::string_view param,
                        std::string_view text) {
    const std::optional<StepPathSplit> split = split_step_path(path);
    if (!split) return false;
    std::vector<model::Step>* list = find_step_list_mut(macro.steps, split->list);
    // Finding the list does not check the last number: "3.then.9" finds the branch, and only this
    // test catches a ninth step that is not there.
    if (!list || split->index >= list->size()) return false;
    auto& data = (*list)[split->index].kind.data;
    if (auto* repeat = std::get_if<model::StepKind::Repeat>(&data))
        return param == "over" && assign_reference(repeat->over, text);
    if (auto* test = std::get_if<model::StepKind::If>(&data))
        return param == "cell" && assign_reference(test->cell, text);
    auto* command = std::get_if<model::StepKind::Command>(&data);
    // Parameters that are not a JSON object are refused rather than replaced by one.
    if (!command || !command->params.get().is_object()) return false;
    const nlohmann::json& params = command->params.get();
    const std::string member(param);
    // Only an equal string counts as unchanged: a stored number 5 is replaced by the string "5".
    if (const auto it = params.find(member);
        it != params.end() && it->is_string() && it->get_ref<const std::string&>() == text)
        return false;
    // The copy carries the command's other parameters over; just this member is added or replaced.
    nlohmann::json changed = params;
    changed[member] = std::string(text);
    command->params = JsonValue(std::move(changed));
    return true;
}

}  // namespace

bool set_reference(MacroEditorState& state, std::string_view target, std::string_view param,
                   std::string_view text) {
    model::Macro& macro = state.macro;
    // The two "@" targets ignore `param`; any other target is read as a step path.
    if (target == "@example") {
        const bool changed = assign_reference(state.example, text);
        // A default the user set follows the example; none is made here.
        if (!macro.inputs.empty() && macro.inputs.front().defaultRef)
            macro.inputs.front().defaultRef = std::string(text);
        return changed;
    }
    if (target == "@output") {
        const std::string_view trimmed = trim_white_space(text);
        std::optional<std::string> anchor;
        if (!trimmed.empty()) anchor = std::string(trimmed);
        // Both sides are compared in trimmed form, so typing "B2 " over a stored "B2" is no
        // change, and blanks equal an anchor that is not set.
        if (macro.output.anchor == anchor) return false;
        macro.output.anchor = std::move(anchor);
        return true;
    }
    return set_step_reference(macro, target, param, text);
}

void reference_field(const engine::Engine& engine, toolkit::Context& context,
                     nlohmann::json& fields, RefBoxState& boxes, std::string_view key,
                     float width) {
    if (!fields.is_object()) fields = nlohmann::json::object();
    const std::string name(key);
    std::string text;
    if (const auto it = fields.find(name); it != fields.end() && it->is_string())
        text = it->get<std::string>();
    // The snapshot's sheet serves as the anchor, as it does for the baseline. With another anchor
    // the two texts could differ although the selection stayed the same.
    const std::string selection = current_selection_text(
        engine, boxes.snapshot ? std::optional(boxes.snapshot->sheet) : std::nullopt);
    const bool active = boxes.active == key;
    if (active) boxes.active_drawn = true;

    // The input inside has the same label in every box, so the field name has to make its id
    // unique.
    ImGui::PushID(name.c_str());
    ImGui::BeginGroup();
    reference_box_row(engine, context,
                      ReferenceBoxRow{key, &text, width, active, selection, &boxes});
    ImGui::EndGroup();
    ImGui::PopID();
    // Stored even when nothing was edited, so the member is a string afterwards.
    // macro_reference_field relies on that when it reads the text by reference.
    fields[name] = std::move(text);
}

void macro_reference_field(MacroEditorState& state, toolkit::Context& context,
                           const MacroStepInputs& step, std::string_view key,
                           std::string_view value) {
    // For example "ref:3.then.2:cell" for the "cell" of the second step in a then branch.
    const std::string field = "ref:" + std::string(step.owner) + ":" + std::string(key);
    nlohmann::json& fields = step.fields;
    if (!fields.is_object()) fields = nlohmann::json::object();
    // `value` only seeds the box. Once the map holds a string, that string wins, so half-typed
    // text survives from frame to frame.
    if (const auto it = fields.find(field); it == fields.end() || !it->is_string())
        fields[field] = std::string(value);
    // This must be a copy, because reference_field replaces the string in the map.
    const std::string before = fields[field].get<std::string>();
    reference_field(step.engine, context, fields, state.ref_boxes, field,
                    ImGui::GetContentRegionAvail().x);
    const std::string& after = fields[field].get_ref<const std::string&>();
    // The macro is written only when the box's text changed in this frame, so merely drawing a
    // field never marks the editor modified.
    if (after != before && set_reference(state, step.owner, key, after)) state.modified = true;
}

}  // namespace calvix::ui
