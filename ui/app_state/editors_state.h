// ui/app_state/editors_state.h — EditorsState: the interaction modes and editors
// the App keeps beside the windows' own cell and text box edits: the macro
// recorder's option, the macros run lately, the macro question waiting for
// an answer, the macro editor's record, hooks and grid marks, and the
// command running over frames (the window then takes only Esc).
#pragma once

#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "ui/app_state/app_fwd.h"
#include "ui/app_state/held_optional.h"
#include "ui/app_state/main_panels.h"

namespace calvix::ui {

// The question waiting for an answer (ui/app_state/macro_question.h); it holds
// JSON values, so it is held by name.
struct MacroQuestion;
// The macro editor's marks on the grid (ui/grid/macro_overlay).
struct MacroOverlay;
// The macro editor's record (the editor's own layer defines it).
struct MacroEditorState;
// A command carried out over frames (ui/app/sliced_commands.cpp).
struct SlicedRun;

// Making, moving or dropping one needs the held question's and reply's
// definitions, so those live in editors_state.cpp.
struct EditorsState {
    EditorsState();
    EditorsState(EditorsState&&) noexcept;
    EditorsState& operator=(EditorsState&&) noexcept;
    ~EditorsState();

    // The recorder option "Use Relative References", which the Record Macro
    // dialog sends as "relative"; and the names of the macros run or
    // recorded lately, most recent first, at most eight.
    bool record_relative = false;
    std::vector<std::string> recent_macros;
    // The macro question waiting for an answer, and the command entry of
    // the macro paths (absent: `try_command` and `execute_command`; tests
    // answer the macro commands with it).
    HeldOptional<MacroQuestion> macro_question;
    std::function<CommandOutcome(const std::string& id, nlohmann::json params)>
        macro_command_runner;
    // The marks the grid paints while the macro editor is open, built by the
    // editor from its replies; none without any.
    std::shared_ptr<const MacroOverlay> macro_overlay;
    // The macro editor's record while its window is open (at most one), the
    // reply of the last "macro.debug" the editor has not yet applied, and
    // the editor's hooks.
    std::shared_ptr<MacroEditorState> macro_editor;
    HeldOptional<nlohmann::json> pending_debug_reply;
    MacroEditorHooks macro_editor_hooks;
    // The command running over frames, with what follows its end; none.
    std::shared_ptr<SlicedRun> sliced_run;
};

}  // namespace calvix::ui
