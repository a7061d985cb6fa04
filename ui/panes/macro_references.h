// ui/panes/macro_references.h — reference texts of the macro editor and
// where they go: the reference field that shows one box of the editor's
// text map, the step-parameter reference field that ties a box to its
// target in the edited macro, and `set_reference`, the one place where a
// reference text from a box reaches the macro.
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string_view>

#include "ui/panes/macro_editor_state.h"

namespace calvix::engine {
class Engine;
}  // namespace calvix::engine

namespace calvix::ui {

namespace toolkit {
class Context;
}

// Writes `text` to a reference target of the edited macro: "@example" (the
// example, and the first input's default reference when it has one),
// "@output" (the output's anchor, trimmed; blanks clear it), or a step path
// with a parameter: a Repeat's "over", an If's "cell", or a member of a
// command's parameter object (as a string). True when the stored value
// changed; false when it was equal or the target takes no reference.
bool set_reference(MacroEditorState& state, std::string_view target, std::string_view param,
                   std::string_view text);

// Draws the box of `key` from the editor's text map (a JSON object; a
// member that is no string shows as empty) in a row of the standard height
// and stores the box's text back under the key.
void reference_field(const engine::Engine& engine, toolkit::Context& context,
                     nlohmann::json& fields, RefBoxState& boxes, std::string_view key, float width);

// What a step row hands the cells that edit its parameters: the engine, the
// editor's text map (the fields of the open "macroEditor" dialog) and the
// owner of the parameters: the step's path, or "@example" or "@output".
struct MacroStepInputs {
    const engine::Engine& engine;
    nlohmann::json& fields;
    std::string_view owner;
};

// The reference box of one parameter, named "ref:" + owner + ":" + key in
// the text map and in the toolkit. A box not yet in the map starts with
// the parameter's value; an edited text is written into the macro through
// `set_reference`, which marks the editor modified when the macro changed.
void macro_reference_field(MacroEditorState& state, toolkit::Context& context,
                           const MacroStepInputs& step, std::string_view key,
                           std::string_view value);

}  // namespace calvix::ui
