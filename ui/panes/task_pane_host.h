// ui/panes/task_pane_host.h — the docked task pane at the right of the grid:
// which body it shows this frame (reconciled with the engine's comments
// flag), its title, widths and header, the dispatch to its bodies, and the
// program's installation of it beside the grid.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace calvix::ui {
class AppAccess;
struct PaneContext;
namespace toolkit {
class Context;
}
}  // namespace calvix::ui

namespace calvix::ui::panes {

inline constexpr float kTaskPaneDefaultWidth = 300;
inline constexpr float kTaskPaneMinWidth = 96;
inline constexpr float kPaneMargin = 10;

// The title of a pane kind; empty for a kind no pane knows.
std::string_view task_pane_title(std::string_view kind) noexcept;

// The widest a user may drag the task pane in an area `available` points
// wide: half of it, but never less than the default width.
float task_pane_max_width(float available) noexcept;

// Brings the task pane's name in line with the engine's comments flag and
// gives the kind to show this frame, or none. A stored "comments" becomes
// the flag; any other kind turns the flag off, so opening another pane
// hides the Comments pane.
std::optional<std::string> resolve_task_pane(const PaneContext& pane);

// Draws the task pane at the right of an area `width` × `height` points
// from the cursor, and gives the width it took (0 when no pane shows).
float show_task_pane(const PaneContext& pane, toolkit::Context& context, float width, float height);

inline constexpr float kPivotPaneDefaultWidth = 280;

// The pivot table the pivot pane shows: the first of the active sheet's
// pivot tables whose output range holds the active cell or whose anchor is
// the active cell; none otherwise.
std::optional<std::string> pivot_under_active_cell(const PaneContext& pane);

// Draws the pivot pane at the right of the area, and gives the width it
// took (0 while the active cell is in no pivot table or the query fails).
// The "pivot.fields" answer is cached per document, workbook version and
// pivot table, so the query runs only when one of them changed.
float show_pivot_pane(const PaneContext& pane, toolkit::Context& context, float width,
                      float height);
// How many "pivot.fields" queries the pivot pane ran in this context.
std::uint64_t pivot_field_queries(toolkit::Context& context);

// Installs the side panes beside the grid: the pivot pane at the outer
// right, the task pane between it and the grid.
void install_task_panes(AppAccess& app);

}  // namespace calvix::ui::panes
