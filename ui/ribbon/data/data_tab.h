// ui/ribbon/data/data_tab.h — the Data tab's body: text and CSV import,
// sorting and filtering, the data tools, what-if analysis and forecasting,
// the outline, the analysis tools and the solver.
#pragma once

namespace calvix::ui {

struct RibbonContext;
struct RibbonControls;
namespace toolkit {
class Context;
}

void data_tab(const RibbonContext& ribbon, toolkit::Context& context, RibbonControls* drawn);

}  // namespace calvix::ui
