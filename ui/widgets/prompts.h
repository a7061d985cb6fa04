// ui/widgets/prompts.h — the bodies of the interface's messages outside
// dialogs: the notice row (message, action, Dismiss), the message box and
// the macro question (a fixed width, the warning badge, title, wrapped text
// and the owner's buttons), and the toast's label, with the toast's place
// and lifetime. The owners (the App) keep what is pending and draw the
// windows around these bodies.
#pragma once

#include <imgui.h>

#include <functional>
#include <optional>
#include <string_view>

#include "ui/theme/palette.h"

namespace calvix::ui {

class RightToLeft;
struct TextFont;
namespace toolkit {
class Context;
}

// The warning badge and its mark, the same in both palettes.
inline constexpr theme::Color kBadgeFill{0xF2, 0xC3, 0x2E, 255};
inline constexpr theme::Color kBadgeMark{0x1F, 0x1F, 0x1F, 255};
inline constexpr float kMessageBoxWidth = 380;
inline constexpr float kMacroQuestionWidth = 400;

// A toolkit button with `label` (in `font` when given) placed by `layout`;
// true on a click.
bool prompt_button(RightToLeft& layout, std::string_view label, const TextFont* font = nullptr);

// What the notice row reports: Dismiss was clicked, the action was chosen.
struct NoticeChoice {
    bool dismissed = false;
    bool action = false;
};

// The notice's body inside its bar: the look's icon in `accent` and the
// message at the left; at the right end Dismiss, and the action's button
// left of it when there is one.
NoticeChoice notice_row(toolkit::Context& context, theme::Color accent, std::string_view message,
                        bool warning, std::optional<std::string_view> action_label,
                        theme::Color text, theme::Color text_secondary);
// The notice bar's frame: a 1-pixel outline in `color` round the whole bar
// (`min` to `max`), square and unfilled, so the bar's own background shows
// through; then the bar's contents, whose answer it hands back.
void notice_outline(ImDrawList& painter, ImVec2 min, ImVec2 max, theme::Color color);
template <class Contents>
auto notice_frame(ImDrawList& painter, ImVec2 min, ImVec2 max, theme::Color color,
                  Contents&& contents) {
    notice_outline(painter, min, max, color);
    return contents();
}
// Dismiss (right end), then the action's button placed by `layout`.
NoticeChoice notice_buttons(toolkit::Context& context, RightToLeft& layout, theme::Color icon_color,
                            std::optional<std::string_view> action_label);

// The badge and the title and message column of the message box.
void message_box_header(std::string_view title, std::string_view message);
// The message box's contents, 380 points wide: header, 8 points, then the
// buttons that `buttons` places from the right end.
void message_box_body(std::string_view title, std::string_view message,
                      const std::function<void(RightToLeft&)>& buttons);
// The message box's one button, "  OK  "; true on a click.
bool message_box_ok(RightToLeft& layout);
// The macro question's contents, 400 points wide: title, message, 8
// points, the question's buttons.
void macro_question_body(std::string_view title, std::string_view message,
                         const std::function<void(RightToLeft&)>& buttons);

// The toast: 2500 ms of life, a repaint every 200 ms while it is up, its
// area 160 points left of the grid's centre and 48 above its bottom.
inline constexpr double kToastLifetimeMs = 2500;
inline constexpr double kToastRepaintMs = 200;
inline constexpr float kToastWidth = 320;
// Whether a toast posted at `posted_ms` is past its life at `now_ms` (both
// on one monotonic clock).
bool toast_expired(double posted_ms, double now_ms) noexcept;
// The toast area's top left corner for the grid rectangle (x0, y0, x1, y1).
ImVec2 toast_position(float x0, float y0, float x1, float y1) noexcept;
// The toast's text as a label 320 points wide.
void toast_body(std::string_view text);

}  // namespace calvix::ui
