// ui/macro_editor/editor_hooks.h — the seams where the macro run layer
// takes over from the editor: Run and the debugger's buttons, the stop
// prompt's answer, a debugger reply and the grid marks. Each is a plain
// function pointer the run layer sets once at start-up; left empty, the
// editor's own fallback runs (the command is sent and its answer shown in
// the status line, no marks).
#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>

#include "ui/macro_editor/editor_actions.h"
#include "ui/macro_editor/editor_toolbar.h"
#include "ui/panes/macro_editor_state.h"

namespace calvix::ui {

struct MacroEditorContext;
namespace toolkit {
class Context;
}

struct MacroEditorRunHooks {
    // Run, Step, Continue and Run to Here (the toolbar's, and the first
    // frame's debugger start as Step).
    void (*run_button)(ToolbarButton button, bool debugging, MacroEditorHost& host,
                       MacroEditorState& state) = nullptr;
    // The stop prompt answered Keep Changes (`keep`) or Undo Changes.
    void (*stop)(bool keep, MacroEditorHost& host, MacroEditorState& state) = nullptr;
    // A "macro.debug" reply the editor takes from the App's pending slot.
    void (*apply_debug_reply)(const nlohmann::json& reply, MacroEditorState& state) = nullptr;
    // The grid marks each frame: those of a live, open editor, or none
    // (`state` null) when it is not live or closed.
    void (*publish_marks)(const MacroEditorContext& editor,
                          const MacroEditorState* state) = nullptr;
    // Whether the grid holds marks now (the legend is shown then).
    bool (*has_marks)(const MacroEditorContext& editor) = nullptr;
};

// The hooks in force (one set for the program).
MacroEditorRunHooks& macro_editor_run_hooks() noexcept;

// The fallbacks, also what a hook may call for what it leaves alone.
void send_run_button(ToolbarButton button, bool debugging, MacroEditorHost& host,
                     MacroEditorState& state);
void send_debug_stop(bool keep, MacroEditorHost& host, MacroEditorState& state);
void show_debug_reply(const nlohmann::json& reply, MacroEditorState& state);

}  // namespace calvix::ui
