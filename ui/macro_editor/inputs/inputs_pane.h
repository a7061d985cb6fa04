// ui/macro_editor/inputs/inputs_pane.h — the editor's Inputs and Output
// pages: the list of declared inputs with the selected one's shape, bounds,
// flags and column types, the example the editor runs on and its default
// range; the output anchor, the conflict policy and the file permissions.
// Both pages edit the macro in place and mark it changed.
#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "model/macros/macro.h"

namespace calvix::engine {
class Engine;
}  // namespace calvix::engine

namespace calvix::ui {

struct MacroEditorContext;
struct MacroEditorState;
namespace toolkit {
class Context;
}

// The number of column-type rows shown for `input` (the selected one, as
// edited this frame): none for a single cell, else the larger of its types
// and, for the first input, the example's column count, at most 16.
std::uint32_t column_type_rows(const MacroEditorState& state, const model::NamedInput& input);
// The names above the type rows: for the first input with a header, the
// texts the grid shows in the first row of the example's first reference
// (on the sheet it names, else the active sheet), at most 16; else none.
std::vector<std::string> example_column_names(const engine::Engine& engine,
                                              const MacroEditorState& state);

// The pages themselves; `fields` holds the reference boxes' texts.
void draw_inputs_pane(const MacroEditorContext& editor, toolkit::Context& context,
                      nlohmann::json& fields, MacroEditorState& state);
void draw_output_pane(const MacroEditorContext& editor, toolkit::Context& context,
                      nlohmann::json& fields, MacroEditorState& state);

}  // namespace calvix::ui
