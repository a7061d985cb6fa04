// ui/panes/format_chart_pane.h — the Format Chart Area body of the task pane:
// the selected chart's settings in collapsible sections, each edit sent as
// a "chart.set" on that chart.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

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

// The name and colour (0xRRGGBB) the Series section shows for each of the
// chart's series: as the chart's data resolves them, else "Series " and
// its position from 1 in grey, for series the data does not reach.
struct SeriesLook {
    std::string name;
    std::uint32_t color = 0;
    friend bool operator==(const SeriesLook&, const SeriesLook&) = default;
};
std::vector<SeriesLook> chart_series_looks(const App& app, const model::Chart& chart);

// The "color" a series colour pick sends: null for "Automatic" (the
// picker's "none"), the picked text otherwise.
nlohmann::json series_color_value(const std::string& picked);

void format_chart_body(App& app, toolkit::Context& context);

}  // namespace calvix::ui::panes
