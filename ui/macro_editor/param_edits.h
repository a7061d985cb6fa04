// ui/macro_editor/param_edits.h — writing typed parameters into the edited
// macro: a value typed as JSON (kept as text when it is not JSON or nests
// too deep), and the new-parameter row's Add on the selected command step.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>

#include "ui/panes/macro_editor_state.h"

namespace calvix::ui {

// The text read as JSON (3 a number, true a boolean, "two" a string), or the
// text itself as a string when it is not JSON or nests deeper than
// kTypedJsonDepthMax levels.
nlohmann::json parse_param_value(std::string_view text);
// The text read as JSON; none when it is not JSON or nests deeper than
// kTypedJsonDepthMax levels.
std::optional<nlohmann::json> read_json_text(std::string_view text);

// True when the new-parameter row's Add can be clicked: the name is not
// blank.
bool can_add_parameter(const MacroEditorState& state);

// Add: sets the trimmed name to the typed value on the selected command
// step (replacing a member of that name) and marks the macro changed. Both
// typed texts are emptied whether or not a step took the parameter; true
// when one did.
bool add_new_parameter(MacroEditorState& state);

}  // namespace calvix::ui
