// ui/macro_editor/param_edits.cpp — typed JSON values and the new-parameter
// row's Add.
#include "ui/macro_editor/param_edits.h"

#include <nlohmann/json.hpp>
#include <variant>

#include "core/unicode.h"
#include "ui/limits.h"
#include "ui/panes/macro_step_paths.h"

namespace calvix::ui {

namespace {

// The deepest bracket nesting of the text outside its strings; stops
// counting once past `limit`.
std::size_t bracket_depth(std::string_view text, std::size_t limit) {
    std::size_t depth = 0, deepest = 0;
    bool quoted = false, escaped = false;
    for (const char c : text) {
        if (quoted) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                quoted = false;
            continue;
        }
        if (c == '"') {
            quoted = true;
        } else if (c == '[' || c == '{') {
            if (++depth > deepest) deepest = depth;
            if (deepest > limit) return deepest;
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return deepest;
}

}  // namespace

std::optional<nlohmann::json> read_json_text(std::string_view text) {
    if (bracket_depth(text, kTypedJsonDepthMax) > kTypedJsonDepthMax) return std::nullopt;
    nlohmann::json value = nlohmann::json::parse(text, nullptr, false);
    if (value.is_discarded()) return std::nullopt;
    return value;
}

nlohmann::json parse_param_value(std::string_view text) {
    if (auto value = read_json_text(text)) return std::move(*value);
    return nlohmann::json(std::string(text));
}

bool can_add_parameter(const MacroEditorState& state) {
    return !trim_white_space(state.new_param_name).empty();
}

bool add_new_parameter(MacroEditorState& state) {
    const std::string key(trim_white_space(state.new_param_name));
    nlohmann::json value = parse_param_value(state.new_param_value);
    state.new_param_name.clear();
    state.new_param_value.clear();
    if (key.empty() || !state.selection) return false;
    const std::optional<StepPathSplit> split = split_step_path(*state.selection);
    if (!split) return false;
    std::vector<model::Step>* list = find_step_list_mut(state.macro.steps, split->list);
    if (!list || split->index >= list->size()) return false;
    auto* command = std::get_if<model::StepKind::Command>(&(*list)[split->index].kind.data);
    if (!command || !command->params.get().is_object()) return false;
    // The parameters are shared immutable data: a changed copy replaces them.
    nlohmann::json params = command->params.get();
    params[key] = std::move(value);
    command->params = JsonValue(std::move(params));
    state.modified = true;
    return true;
}

}  // namespace calvix::ui
