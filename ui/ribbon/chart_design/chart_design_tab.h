// ui/ribbon/chart_design/chart_design_tab.h — the Chart Design tab's body
// for the selected chart: chart elements, row and column switch, data,
// chart type, the format pane, the title and deletion, each naming the
// chart by its id.
#pragma once

#include <array>
#include <string_view>

namespace calvix::ui {

struct RibbonContext;
struct RibbonControls;
namespace toolkit {
class Context;
}

// The chart type names whose keytips the Change Chart Type badges stand for.
extern const std::array<std::string_view, 11> CHART_TYPE_KEYTIP_NAMES;

void chart_design_tab(const RibbonContext& ribbon, toolkit::Context& context,
                      RibbonControls* drawn);

}  // namespace calvix::ui
