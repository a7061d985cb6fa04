// ui/macro_run/macro_run.h — running stored macros and workbook scripts
// from anywhere in the interface: one command path that turns the engine's
// "confirm" and "approve" refusals into the macro question and runs the
// command again with the chosen answer, the question's window, what the
// window remembers after a run (recent macros, the toast, the debugger's
// result), Ctrl+Shift+letter shortcuts and stopping a recording.
#pragma once

#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "ui/app_state/macro_question.h"
#include "ui/app_state/macro_run_context.h"

namespace calvix::engine {
class Engine;
}  // namespace calvix::engine

namespace calvix::ui {

class RightToLeft;
namespace toolkit {
class Context;
}

// The macro paths' command entry: `EditorsState::macro_command_runner` when
// a test installed one, else the command entry's `try_command` (`trying`)
// or `execute_command`.
CommandOutcome run_macro_command(const MacroRunContext& macros, const std::string& id,
                                 nlohmann::json params, bool trying);

// What a caller does once the command has ended: the reply, or none when
// it failed or a question was asked; and `failure`, the command's error as
// the engine gave it (its data, such as the macro step it names) when it
// failed and went to the message box, else null. The error lives only
// during the call.
using RunFollowUp = std::function<void(const std::optional<nlohmann::json>& reply,
                                       const engine::CommandError* failure)>;

// Runs the command and deals with its outcome: a success is noted
// (`note_macro_command_result`) and returned; a confirmation or approval
// becomes the macro question; any other error goes to the message box under
// `title`, without its command prefix. Nothing is returned unless it ran.
// "macro.run" and "macro.debug" go on over frames once they outlast their
// first slice: then nothing is returned, and the outcome is dealt with when
// the run ends (a debugger reply then waits in `pending_debug_reply`).
// `then`, when given, follows the outcome either way, with the error that
// went to the message box.
std::optional<nlohmann::json> run_with_confirmation(const MacroRunContext& macros,
                                                    std::string_view title,
                                                    const std::string& command,
                                                    nlohmann::json params, RunFollowUp then = {});

// True when `error` asks for approval or confirmation and the question now
// waits (replacing any other); false for an ordinary error.
bool ask_macro_question(const MacroRunContext& macros, std::string_view title,
                        const std::string& command, const nlohmann::json& params,
                        const engine::CommandError& error);

// "macro.run" {"name"} titled "Run Macro".
void run_macro_by_name(const MacroRunContext& macros, std::string_view name);
// A macro through `run_macro_by_name`, a script through
// "automate.runScript" {"name"} titled "Run Script".
void run_macro_or_script(const MacroRunContext& macros, std::string_view name, bool script);

// After a successful "macro.run": the macro goes to the front of the recent
// macros and the toast reports the run. After "macro.debug": the result
// waits for the step editor. Other commands: nothing.
void note_macro_command_result(const MacroRunContext& macros, std::string_view command,
                               const nlohmann::json& params, const nlohmann::json& result);
// The name first in the recent macros, earlier spellings of it (ASCII case
// aside) removed, at most eight kept.
void remember_recent_macro(const MacroRunContext& macros, std::string_view name);

// One macro of the active workbook as the Automate tab offers it.
struct WorkbookMacroEntry {
    std::string name;
    std::string description;
    std::optional<std::string> shortcut;
    friend bool operator==(const WorkbookMacroEntry&, const WorkbookMacroEntry&) = default;
};
// The active workbook's macros in stored order; none without an active
// document.
std::vector<WorkbookMacroEntry> workbook_macro_entries(const engine::Engine& engine);

// The macro of the active workbook that Ctrl+Shift+`key` runs, or none: the
// key must name a letter outside the program's own Ctrl+Shift letters.
std::optional<std::string> macro_for_shortcut_key(const engine::Engine& engine,
                                                  std::string_view key);
// Runs that macro and gives true (the key is used), else false.
bool run_macro_for_shortcut_key(const MacroRunContext& macros, std::string_view key);

// What the question's button row reports in a frame.
struct QuestionAnswer {
    bool cancelled = false;
    // The chosen button's index when not cancelled.
    std::size_t choice = 0;
    friend bool operator==(const QuestionAnswer&, const QuestionAnswer&) = default;
};
// "Cancel" at the right end, the buttons left of it reading in their order,
// each at least 72 points wide. Escape cancels; Enter takes the first button
// unless its own button was clicked. When several happen in one frame, the
// later in that order wins.
void question_button_row(toolkit::Context& context, RightToLeft& layout,
                         std::span<const QuestionButton> buttons,
                         std::optional<QuestionAnswer>& answer);

// Each frame, after the message box: the waiting question as a modal
// window, and what its answer does.
void show_macro_question(const MacroRunContext& macros, toolkit::Context& context);

// Whether the engine's debugger holds a macro, and its name.
std::optional<std::string> debugged_macro(const engine::Engine& engine);
// The recorder's step count while a recording runs.
std::optional<std::uint64_t> recording_steps(const engine::Engine& engine);

// Stops the running recording ("macro.record" {"stop": true}) and reports
// what the engine saved in the toast, or its refusal in the message box.
void stop_macro_recording(const MacroRunContext& macros);

// Installs the question's window into the App's panels.
void install_macro_run(AppAccess& app);

}  // namespace calvix::ui
