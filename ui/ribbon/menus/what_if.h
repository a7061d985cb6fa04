// ui/ribbon/menus/what_if.h — the What-If Analysis menu of the Data tab:
// Goal Seek, Scenario Manager and Data Table.
#pragma once

#include <array>
#include <string_view>

#include "ui/ribbon/controls/ribbon_controls.h"

namespace calvix::ui {

struct RibbonContext;
namespace toolkit {
class Context;
}

extern const std::array<MenuItem, 3> WHAT_IF_ENTRIES;

// The entries top to bottom inside the open popup, each run (or opened)
// with {}; the drop-down closes on the click.
void what_if_menu(const RibbonContext& ribbon, toolkit::Context& context);

}  // namespace calvix::ui
