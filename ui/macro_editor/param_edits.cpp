// ui/macro_editor/param_edits.cpp — typed JSON values and the new-parameter
// row's Add.
#include "ui/macro_editor/param_edits.h"

#include <nlohmann/json.hpp>
#include <variant>

#include "core/json_parse.h"
#include "core/unicode.h"
#include "ui/limits.h"
#include "ui/panes/macro_step_paths.h"

namespace calvix::ui {

// The parser takes the depth cap, so text nested deeper than kTypedJsonDepthMax comes back empty
// exactly as malformed text does. Callers can't tell the two cases apart.
std::optional<nlohmann::json> read_json_text(std::string_view text) {
    auto value = parse_json_within_depth(text, kTypedJsonDepthMax);
    if (!value) return std::nullopt;
    return std::move(*value);
}

nlohmann::json parse_param_value(std::string_view text) {
    if (auto value = read_json_text(text)) return std::move(*value);
    return nlohmann::json(std::string(text));
}

bool can_add_parameter(const MacroEditorState& state) {
    return !trim_white_space(state.new_param_name).empty();
}

bool add_new_parameter(MacroEditorState& state) {
    // The trimmed name is a view into new_param_name, so it must be copied into a string of its
    // own before the clear below empties that buffer. The value is parsed ahead of its clear for
    // the same reason.
    const std::string key(trim_white_space(state.new_param_name));
    nlohmann::json value = parse_param_value(state.new_param_value);
    state.new_param_name.clear();
    state.new_param_value.clear();
    if (key.empty() || !state.selection) return false;
    const std::optional<StepPathSplit> split = split_step_path(*state.selection);
    if (!split) return false;
    std::vector<model::Step>* list = find_step_list_mut(state.macro.steps, split->list);
    if (!list || split->index >= list->size()) return false;
    // get_if gives null for a Repeat, If or Stop step, so Add on one of those empties the typed
    // texts and changes nothing else.
    auto* command = std::get_if<model::StepKind::Command>(&(*list)[split->index].kind.data);
    if (!command || !command->params.get().is_object()) return false;
    // The parameters are shared immutable data: a changed copy replaces them.
    nlohmann::json params = command->params.get();
    // Needs the object check above: indexing an array by a string key would throw in
    // nlohmann::json.
    params[key] = std::move(value);
    command->params = JsonValue(std::move(params));
    state.modified = true;
    return true;
}

}  // namespace calvix::ui
