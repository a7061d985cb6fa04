// ui/macro_editor/editor_prompts.h — the contents of the macro editor's two
// modal prompts: stop debugging (keep or undo the run's changes) and save
// the changed macro before closing. The window opens the modals and carries
// out the answer.
#pragma once

#include <cstdint>
#include <string_view>

#include "ui/app_state/message_rows.h"

namespace calvix::ui {

namespace toolkit {
class Context;
}

// The toolkit ids of the two modals.
inline constexpr std::string_view kStopPromptId = "calvix.macro_editor.stop";
inline constexpr std::string_view kSavePromptId = "calvix.macro_editor.close";
// The prompts' content width.
inline constexpr float kPromptWidth = 360;

// "Undo Changes" 0, "Keep Changes" 1, "Cancel" 2; `answer` keeps kNoAnswer
// until the user answers.
void draw_stop_prompt(toolkit::Context& context, std::uint8_t& answer);
// "Don't Save" 0, "Save" 1, "Cancel" 2.
void draw_save_prompt(toolkit::Context& context, std::string_view macro_name, std::uint8_t& answer);

}  // namespace calvix::ui
