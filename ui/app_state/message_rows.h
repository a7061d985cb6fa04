// ui/app_state/message_rows.h — the button rows of the macro editor's two prompts
// (the notice row and the message box body are the widgets library's).
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "ui/app_state/window_state.h"
#include "ui/theme/palette.h"

namespace calvix::ui {

class RightToLeft;
namespace toolkit {
class Context;
}

// A prompt's answer while the user has not answered.
inline constexpr std::uint8_t kNoAnswer = 255;

// "Keep Changes", "Undo Changes", "Cancel" (left to right): 1, 0, 2; Escape
// answers 2 and Enter 1.
void stop_debugging_buttons(toolkit::Context& context, RightToLeft& layout, std::uint8_t& answer);
// "Save", "Don't Save", "Cancel": 1, 0, 2; Escape 2, Enter 1.
void save_macro_buttons(toolkit::Context& context, RightToLeft& layout, std::uint8_t& answer);

}  // namespace calvix::ui
