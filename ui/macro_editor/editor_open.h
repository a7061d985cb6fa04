// ui/macro_editor/editor_open.h — how the macro editor comes and goes: its
// record made when the dialog "macroEditor" opens (a stored macro by name,
// or a new one), the grid selection put back when it closes, the close the
// App asks of it (quitting, closing its workbook), and the install that
// routes the dialog's name and window to the editor.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>

#include "core/expected.h"
#include "ui/app_state/dialog.h"
#include "ui/panes/macro_editor_state.h"

namespace calvix::engine {
class Engine;
}

namespace calvix::ui {

class AppAccess;
struct MacroEditorContext;

// Builds the editor's record into `EditorsState::macro_editor` (replacing
// one before, unsaved changes and all) and gives the dialog "macroEditor";
// none, and no record, without an active document. Reads "macro" (a stored
// macro's name), "new" (the name wanted for a new one), "debug" and
// "check".
std::optional<Dialog> open_macro_editor(const MacroEditorContext& editor,
                                        const nlohmann::json& params);

// True while the engine holds a macro debug run, paused or stepping.
bool macro_debug_run_held(const engine::Engine& engine);

// Puts back the grid selection the reference boxes recorded, through
// "selection.set"; its failure (the sheet is gone) is ignored. Nothing
// without a snapshot.
void restore_selection(engine::Engine& engine, const RefBoxState& boxes);

// The App's close request for the open editor, which then closes through
// its own flow at its next frame (the stop and save prompts as needed):
// true when it took the request. With `file_close` the request is that
// command's, which runs again once the editor has closed; only an editor of
// the document being closed that holds unsaved changes or a debug run takes
// it (any other lets the workbook close at once).
bool ask_editor_close(const MacroEditorContext& editor, bool quit,
                      const nlohmann::json* file_close);

// The refusals of close_macro_editor_for_agent.
inline constexpr char kMacroBeingDebugged[] =
    "A macro is being debugged: stop it first (macro.debug {\"action\": \"stop\"}).";
inline constexpr char kMacroEditorUnsaved[] =
    "The macro step editor has unsaved steps: save them or close the editor in its window.";

// The close an agent asks for ("ui.dialog.cancel" on "macroEditor"): while
// a macro is being debugged, or while the open editor holds unsaved steps,
// the refusal's text and nothing changes. Otherwise the editor's record is
// dropped (its selection put back when its workbook is the active one),
// with the debugger's reply it had not taken and its grid marks; success
// also without an editor.
calvix::Expected<void, std::string> close_macro_editor_for_agent(const MacroEditorContext& editor);

// Routes "macroEditor" to the editor: its opening, its window and the App's
// close hook. Called once the dialog framework is installed.
void install_macro_editor(AppAccess& app);

}  // namespace calvix::ui
