// ui/dialogs/info.h — the information dialogs: the action journal's lines,
// newest first, and the cut of a line too long to lay out every frame.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "ui/app_state/window_state.h"

namespace calvix::engine {
struct Journal;
}
namespace calvix::ui {
struct DialogsContext;
namespace toolkit {
class Context;
}
}  // namespace calvix::ui

namespace calvix::ui::dialogs {

inline constexpr std::size_t kJournalShown = 500;
inline constexpr std::size_t kLongestLine = 1000;
inline constexpr float kInfoWidth = 520;
inline constexpr float kInfoAreaHeight = 360;

// A line of at most 1,000 characters: a longer one ends in "…" after its
// first 1,000 (whole UTF-8 characters).
std::string cut_line(std::string line);

// How many journal lines the dialog shows, and the line at `index`
// counted from the newest entry: the command id, a blank, the parameters
// as compact JSON.
std::size_t journal_line_count(const engine::Journal& journal) noexcept;
std::string journal_line(const engine::Journal& journal, std::size_t index);

// A scroll area `id` of `count` monospace lines, at most kInfoAreaHeight
// high, building only the lines in view with `line` (by index). Its height
// leaves room for a horizontal scroll bar under the last line, which a line
// wider than the area brings.
void mono_rows(const char* id, std::size_t count,
               const std::function<std::string(std::size_t)>& line);

// The body of the information dialogs this version draws ("journal");
// false for any other dialog.
bool info_dialog_window(const DialogsContext& host, toolkit::Context& context);

}  // namespace calvix::ui::dialogs
