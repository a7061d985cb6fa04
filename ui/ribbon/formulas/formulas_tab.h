// ui/ribbon/formulas/formulas_tab.h — the Formulas tab's body: the function
// library by category, defined names, formula auditing with the trace
// commands, and calculation.
#pragma once

namespace calvix::ui {

struct RibbonContext;
struct RibbonControls;
namespace toolkit {
class Context;
}

void formulas_tab(const RibbonContext& ribbon, toolkit::Context& context, RibbonControls* drawn);

}  // namespace calvix::ui
