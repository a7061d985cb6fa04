// ui/macro_editor/inputs/macro_inputs.h — the rules behind the editor's
// inputs pane: a new input's name and record, removing one, making an
// edited input consistent before it is stored, the example's column count,
// and the example taken from the selection (its column types read by the
// editor lists' infer_columns).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/cell_ref.h"
#include "model/macros/macro.h"
#include "ui/macro_editor/lists/macro_lists.h"

namespace calvix::engine {
class Engine;
}  // namespace calvix::engine

namespace calvix::model {
struct Sheet;
}

namespace calvix::ui {

struct MacroEditorState;

// A macro holds at most this many inputs.
inline constexpr std::size_t kMaxMacroInputs = 64;

// "Input{n}" with the smallest n ≥ 2 no input has (ASCII case aside).
std::string next_input_name(const model::Macro& macro);
// Appends a new input (a range of at least one row and column, nothing
// else set) and gives its index; none at the limit.
std::optional<std::size_t> add_macro_input(model::Macro& macro);
// Removes the selected input and gives the selection after it (the one
// before; 0 stays 0); none when `selected` is outside the list.
std::optional<std::size_t> remove_macro_input(model::Macro& macro, std::size_t selected);

// The edited copy made consistent against the stored input: bounds whose
// "at most" fell below "at least" follow the side the user changed, the
// column types are cut to the columns' "at most", and a single cell is one
// row and one column without header and with at most one type.
model::NamedInput consistent_input(model::NamedInput edited, const model::NamedInput& stored);

// The column count of the example's first reference that reads; none.
std::optional<std::uint32_t> example_column_count(std::string_view example);

// The active window's last selected range (or its active cell) becomes the
// example, and the first input takes its shape and column types from it.
void use_selection_as_example(const engine::Engine& engine, MacroEditorState& state);

}  // namespace calvix::ui
