// ui/panes/watch_window.h — the Watch Window's body: the watched cells of
// the workbook with their current values and formulas, asked of the engine
// every frame, an Add Watch button for the active cell and a Delete per row.
#pragma once

#include <optional>
#include <string>

namespace calvix::ui {
struct PaneContext;
namespace toolkit {
class Context;
}
}  // namespace calvix::ui

namespace calvix::ui::panes {

// The reference "Add Watch" adds for the active cell: the active sheet's
// name as references write it, "!", the cell without dollar signs
// ("'My Sheet'!C7"); none without an active document or sheet.
std::optional<std::string> active_watch_reference(const PaneContext& pane);

void watch_window_body(const PaneContext& pane, toolkit::Context& context);

}  // namespace calvix::ui::panes
