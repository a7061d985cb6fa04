// ui/macro_editor/step_tree.h — the macro editor's view of the step tree:
// step paths of list positions, the flattened display rows, the step a path
// names for the current frame, and the edits of the tree by path (move
// within a list, duplicate, delete, insert a picked step, replace a step's
// command). Every edit finds its list again through find_step_list_mut and
// does nothing when the path has gone stale.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/macros/macro_step.h"
#include "ui/panes/macro_editor_state.h"

namespace calvix::ui {

// The path of the step at 0-based `index` of the list `list_path` names:
// "3" for index 2 of the top-level list, "3.then.1" for index 0 of "3.then".
std::string child_step_path(std::string_view list_path, std::uint64_t index);

// One row of the step list: a step, or the "Then" or "Else" label of an If
// branch (whose path is the branch's list path, "3.then").
struct StepRow {
    std::string path;
    std::string list_path;  // for a label row, the If's own path
    std::uint64_t index = 0;
    std::uint32_t depth = 0;
    std::optional<std::string> label;
    friend bool operator==(const StepRow&, const StepRow&) = default;
};

// Steps nested this deep or deeper get no rows.
inline constexpr std::uint32_t kStepRowDepthLimit = 17;

// Appends the rows of `steps` (list path `list_path`, at `depth`) and of
// everything nested in them, depth first. Walks with a stack of its own.
void step_rows(const std::vector<model::Step>& steps, std::string_view list_path,
               std::uint32_t depth, std::vector<StepRow>& rows);

// The step `path` names, or nullptr. The pointer is good only until the
// tree next changes: callers use it within one frame and keep the path.
const model::Step* step_at(const std::vector<model::Step>& steps, std::string_view path);

// Moves the step at `from` of the list `list_path` names so that it lands
// before the step that was at `to` (the list's length puts it last); gives
// its new path, or none when the list is missing or `from` is past its end.
std::optional<std::string> move_step_within_list(std::vector<model::Step>& steps,
                                                 std::string_view list_path, std::uint64_t from,
                                                 std::uint64_t to);

// True when the selection is a step path (not a branch label's path): the
// condition of Duplicate, Delete and Run to Here.
bool has_step_selection(const MacroEditorState& state);

// Duplicate: a full copy of the selected step goes right after it and is
// selected; the step errors are cleared. False (nothing changed) when the
// selection names no step.
bool duplicate_selected_step(MacroEditorState& state);

// Delete: the selected step and everything in it go; the selection moves
// to the step that followed it, else the new last step, else the emptied
// list's own path (none for the top-level list).
bool delete_selected_step(MacroEditorState& state);

// Puts a picked step where Add Step puts it: after the selected step (at
// the end of a selected Repeat's body, at the end of a selected branch), at
// the end of the top level without a selection. Selects it, shows its
// details and clears the step errors; false when the list is gone.
bool insert_picked_step(MacroEditorState& state, model::Step step);

// Gives the step at `target` the kind of `step` (command and parameters, or
// a control step's fields), keeping its note and flags; false when no step
// is there.
bool replace_step_kind(MacroEditorState& state, std::string_view target, model::Step step);

}  // namespace calvix::ui
