// ui/panes/selection_pane.h — the Selection pane's body: the active sheet's
// shapes, pictures and charts, frontmost first, each selectable by name,
// movable one step in the stacking order and deletable.
#pragma once

namespace calvix::ui {
struct PaneContext;
namespace toolkit {
class Context;
}
}  // namespace calvix::ui

namespace calvix::ui::panes {

void selection_pane_body(const PaneContext& pane, toolkit::Context& context);

}  // namespace calvix::ui::panes
