// ui/panes/task_pane_controls.h — small controls the task panes and the
// chart dialog hand to the toolkit: a pane header's close button, the
// action row under a comment thread, and one row of the chart type list.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "ui/theme/palette.h"
#include "ui/widgets/icon.h"
#include "ui/widgets/widget_response.h"

namespace calvix::ui {

class CommandEntry;
struct PanesState;
namespace toolkit {
class Context;
}

// The icon of a chart kind ("column", "line", "pie" …).
Icon chart_type_icon(std::string_view kind) noexcept;

// A 22 × 22 close button; a click closes the pane (the Comments pane also
// turns the comments display off).
Response pane_close_button(toolkit::Context& context, theme::Color color,
                           std::string_view pane_name, CommandEntry& commands, PanesState& panes);

// Where the action row put its items (for the pane's own hit tests).
struct CommentActionRects {
    Response remove, resolve, send, reply;
};

// The action row of one comment thread, laid out from the right edge of the
// space left in the current line: Delete, Resolve (or Reopen), Send, and
// the reply field filling the rest. `reply` is the text the pane keeps for
// the thread; a sent reply empties it.
CommentActionRects comment_thread_actions(toolkit::Context& context, CommandEntry& commands,
                                          const std::string& cell, bool resolved,
                                          std::string& reply);

struct ChartKindChoice {
    std::string kind;
    std::string label;
};

// One row of the chart type list: the kind's icon in a 22 × 22 square, then
// a selectable label, selected when `index` is `current`. Gives the label's
// response; the list reacts to its click.
Response chart_choice_row(toolkit::Context& context, const ChartKindChoice& choice,
                          theme::Color color, std::size_t index, std::size_t current);

}  // namespace calvix::ui
