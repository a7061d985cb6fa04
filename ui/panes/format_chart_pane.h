// ui/panes/format_chart_pane.h — the Format Chart Area body of the task pane:
// the selected chart's settings in collapsible sections, each edit sent as
// a "chart.set" on that chart.
#pragma once

#include <cstdint>

namespace calvix::model {
struct Chart;
struct Sheet;
}  // namespace calvix::model
namespace calvix::ui {
class App;
namespace toolkit {
class Context;
}
}  // namespace calvix::ui

namespace calvix::ui::panes {

// The chart of the active sheet whose id is the App's selected object (the
// first in the sheet's order), or none.
const model::Chart* selected_chart_record(const App& app);

void format_chart_body(App& app, toolkit::Context& context);

}  // namespace calvix::ui::panes
