// ui/dialogs/macros/record_macro.h — the Record Macro dialog: the new
// macro's name, shortcut letter, description and the relative-references
// option, checked as they are typed, starting the engine's recorder.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "ui/app_state/dialog.h"

namespace calvix::engine {
class Engine;
}  // namespace calvix::engine

namespace calvix::ui {
struct DialogsContext;
}

namespace calvix::ui::dialogs {

struct BodyFrame;

// The dialog "recordMacro"; none when a recording was running, which is
// stopped (and saved) instead.
std::optional<Dialog> open_record_macro_dialog(const DialogsContext& host,
                                               const nlohmann::json& params);

// What keeps OK disabled: the name's or the shortcut's problem, or none.
std::optional<std::string> record_macro_problem(const engine::Engine& engine, std::string_view name,
                                                std::string_view shortcut);

// What OK does: "macro.record" with the trimmed name, the description, the
// relative-references option and the trimmed shortcut when there is one,
// each text as agents see it in the dialog's values (a value that is no
// text counts as empty).
// True when the recording started; a refusal is a "Record Macro" message
// box.
bool start_macro_recording(const DialogsContext& host, const Dialog& dialog);

// The body, each frame.
void record_macro_body(BodyFrame& frame);

}  // namespace calvix::ui::dialogs
