// ui/app/message_rows.h — the ends of the interface's messages: the notice
// bar's Dismiss button and action link, the message box's text column, and
// the button rows of the macro editor's two prompts.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "ui/app/window_state.h"
#include "ui/theme/palette.h"

namespace calvix::ui {

class RightToLeft;
namespace toolkit {
class Context;
}

// A prompt's answer while the user has not answered.
inline constexpr std::uint8_t kNoAnswer = 255;

// Dismiss (right end), then the action's link when the notice has one; a
// click sets `dismissed` or copies the action into `clicked`.
void notice_actions(toolkit::Context& context, RightToLeft& layout, theme::Color icon_color,
                    bool& dismissed, const std::optional<NoticeAction>& action,
                    std::optional<NoticeAction>& clicked);

// The title in the emphasised style, then the message wrapped at the
// available width.
void message_box_text(std::string_view title, std::string_view message);

// "Keep Changes", "Undo Changes", "Cancel" (left to right): 1, 0, 2; Escape
// answers 2 and Enter 1.
void stop_debugging_buttons(toolkit::Context& context, RightToLeft& layout, std::uint8_t& answer);
// "Save", "Don't Save", "Cancel": 1, 0, 2; Escape 2, Enter 1.
void save_macro_buttons(toolkit::Context& context, RightToLeft& layout, std::uint8_t& answer);

}  // namespace calvix::ui
