// ui/ribbon/formulas/formulas_tab.h — the Formulas tab's body: the function
// library by category, defined names, formula auditing with the trace
// commands, and calculation.
#pragma once

namespace calvix::ui {

class App;
struct RibbonControls;
namespace toolkit {
class Context;
}

void formulas_tab(App& app, toolkit::Context& context, RibbonControls* drawn);

}  // namespace calvix::ui
