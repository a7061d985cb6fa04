// ui/macro_editor/step_details.h — the right-hand pane's view of the
// selected step: its header with "Change…", the Enabled and Breakpoint
// boxes, the kind's own editor (a command's parameter grid and new-parameter
// row, a Repeat's axis, range and limit, an If's condition, a Stop's message)
// and its note. Every edit is written straight into the step the selection
// names at that moment, and only while that step still has the kind drawn.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "model/macros/macro_step.h"
#include "ui/panes/macro_editor_state.h"

namespace calvix::ui {

struct MacroEditorContext;
namespace toolkit {
class Context;
}

// What the pane shows without a step: the "Select a step…" line, or for a
// branch label's path the hint naming the branch ("…when the If is true.").
std::string no_step_hint(const std::optional<std::string>& selection);

// The nine condition labels in the order of their stored operator.
std::span<const std::string_view> condition_labels() noexcept;
// Whether the operator compares against a value ("is empty" and "isn't
// empty" do not).
bool condition_takes_value(model::IfOp op) noexcept;
// The value field's text: nothing for null, a string as itself, anything
// else as compact JSON. A typed text goes back through parse_typed_value.
std::string condition_value_text(const nlohmann::json& value);

// The title of a step's kind in its header: a command's title (its id when
// unknown), "Repeat", "If" or "Stop".
std::string step_kind_title(const model::Step& step);

// The header row: the kind's icon, "Step 2.1 · Repeat" and, for a command
// step, its id and "Change…", which opens the picker on this step.
void step_header_row(toolkit::Context& context, const model::Step& step, std::string_view path,
                     MacroEditorState& state);

// Writes the two flags into the step at `path` and marks the macro changed;
// nothing on a stale path.
bool write_step_flags(MacroEditorState& state, std::string_view path, bool enabled,
                      bool breakpoint);
// The Enabled and Breakpoint boxes on copies of the flags.
void step_flags_row(MacroEditorState& state, std::string_view path, bool enabled, bool breakpoint);
// "row" / "column" and "of:"; true when the choice changed.
bool repeat_axis_row(model::RepeatOf& of);
// "At most", a drag field held to 1–100,000, "times"; true when changed.
bool repeat_limit_row(std::uint32_t& max);
// "Details", "Inputs" and "Output".
void editor_page_tabs(std::uint8_t& detail_mode);

// The box key of a reference target's parameter: "ref:" owner ":" param.
std::string reference_box_key(std::string_view owner, std::string_view param);
// Copies the text the field map holds under `key` into the target the key
// names (through set_reference), marking the macro changed when it did.
void write_collapsed_reference(MacroEditorState& state, const nlohmann::json& fields,
                               std::string_view key);
// Drops the per-step texts of the field map ("ref:" and "json:" keys of
// step paths); the example's and the output's boxes stay.
void drop_step_field_texts(nlohmann::json& fields);

// One reference parameter: the box for `target`'s `param` (starting with
// `value` when the map has no text for it yet), its text written into the
// target each frame.
void reference_parameter_row(const MacroEditorContext& editor, toolkit::Context& context,
                             nlohmann::json& fields, MacroEditorState& state,
                             std::string_view target, std::string_view param,
                             std::string_view value, float width);

// The parameter grid's two results of a frame.
struct ParameterEdits {
    std::optional<std::pair<std::string, nlohmann::json>> set;
    std::optional<std::string> remove;
};
// The rows of a command step's parameters: the name, an editor by the
// value's type, and a remove button.
void step_parameter_rows(const MacroEditorContext& editor, toolkit::Context& context,
                         nlohmann::json& fields, MacroEditorState& state, std::string_view path,
                         std::span<const std::pair<std::string, nlohmann::json>> params,
                         ParameterEdits& edits);
// After the grid: a command step at `path` whose parameters are not an
// object gets an empty one (not a change); a set or remove is written and
// marks the macro changed. Nothing on a stale path or another kind.
void apply_parameter_edits(MacroEditorState& state, std::string_view path,
                           const ParameterEdits& edits);

// The new-parameter row: "parameter", "value" and "Add".
void new_parameter_row(MacroEditorState& state);

// The whole pane for the selected step.
void step_settings_panel(const MacroEditorContext& editor, toolkit::Context& context,
                         nlohmann::json& fields, MacroEditorState& state);

}  // namespace calvix::ui
