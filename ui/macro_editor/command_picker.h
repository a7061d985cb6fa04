// ui/macro_editor/command_picker.h — the command picker that takes the step
// list's place while open: a search field, the matching commands (with the
// control steps first when adding) and a highlight moved by the arrow keys;
// Enter or a click picks, adding a step after the selection or replacing
// the target step's command.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

#include "ui/macro_editor/step_texts.h"
#include "ui/panes/macro_editor_state.h"

namespace calvix::ui {

namespace toolkit {
class Context;
}

// Opens the picker to add a step (Add Step) or to change `target`'s
// command.
void open_command_picker(MacroEditorState& state, std::optional<std::string> target);
// Closes it without a pick.
void close_command_picker(MacroEditorState& state);

// The arrow keys over `count` results: Down moves to the next result but
// not past the last, Up to the previous but not before the first.
void move_picker_highlight(MacroEditorState& state, std::size_t count, bool down, bool up);

// Carries out the pick of result `index`: closes the picker, then adds the
// new step or gives the target step the picked kind. An index past the
// results picks nothing and keeps the picker open.
bool apply_pick(MacroEditorState& state, std::span<const CommandMatch> results, std::size_t index);

// One frame of the picker; nothing while it is closed.
void command_picker(toolkit::Context& context, MacroEditorState& state);

}  // namespace calvix::ui
