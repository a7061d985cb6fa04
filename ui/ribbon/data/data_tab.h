// ui/ribbon/data/data_tab.h — the Data tab's body: text and CSV import,
// sorting and filtering, the data tools, what-if analysis and forecasting,
// the outline, the analysis tools and the solver.
#pragma once

namespace calvix::ui {

class App;
struct RibbonControls;
namespace toolkit {
class Context;
}

void data_tab(App& app, toolkit::Context& context, RibbonControls* drawn);

}  // namespace calvix::ui
