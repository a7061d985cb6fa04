// ui/macro_editor/editor_toolbar.h — the macro editor's toolbar: Add Step,
// Duplicate, Delete, Check, Run and the debugger's Step, Continue, Run to
// Here and Stop, each enabled by the debugging flag and the selection.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "ui/macro_editor/editor_actions.h"
#include "ui/panes/macro_editor_state.h"
#include "ui/widgets/icon.h"

namespace calvix::ui {

namespace toolkit {
class Context;
}

enum class ToolbarButton : std::uint8_t {
    AddStep,
    Duplicate,
    Delete,
    Check,
    Run,
    Step,
    Continue,
    RunToHere,
    Stop,
};

struct ToolbarEntry {
    ToolbarButton button;
    std::string_view label;
    std::string_view tooltip;
    Icon icon;
    bool separator_before;
};
// The buttons left to right; Step's tooltip is the one outside a debug run.
std::span<const ToolbarEntry> toolbar_entries() noexcept;

// Whether a button can be clicked now.
bool toolbar_enabled(ToolbarButton button, bool debugging, const MacroEditorState& state);
// Step's tooltip: starting the debugger, or running the current step.
std::string_view step_tooltip(bool debugging);

// Carries out a button: edits go to the state; Check is the editor's check;
// Run and the debugger's buttons save what is unsaved, send "macro.run" and
// "macro.debug" (starting a run outside one) and show the answer in the
// status line; Stop asks for the stop prompt.
void toolbar_action(ToolbarButton button, bool debugging, MacroEditorHost& host,
                    MacroEditorState& state);

// One frame of the toolbar row.
void editor_toolbar(toolkit::Context& context, bool debugging, MacroEditorState& state,
                    MacroEditorHost& host, std::uint8_t language);

}  // namespace calvix::ui
