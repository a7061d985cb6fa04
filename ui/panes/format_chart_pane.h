// ui/panes/format_chart_pane.h — the Format Chart Area body of the task pane:
// the selected chart's settings in collapsible sections, each edit sent as
// a chart command on that chart.
#pragma once

#include <array>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "ui/widgets/widget_response.h"

namespace calvix::model {
enum class ChartKind : std::uint8_t;
struct Chart;
struct Sheet;
}  // namespace calvix::model
namespace calvix::ui {
struct PaneContext;
namespace toolkit {
class Context;
}
}  // namespace calvix::ui

namespace calvix::ui::panes {

// The chart of the active sheet whose id is the App's selected object (the
// first in the sheet's order), or none.
const model::Chart* selected_chart_record(const PaneContext& pane);

// The name and colour (0xRRGGBB) the Series section shows for each of the
// chart's series: as the chart's data resolves them, else "Series " and
// its position from 1 in grey, for series the data does not reach.
struct SeriesLook {
    std::string name;
    std::uint32_t color = 0;
    friend bool operator==(const SeriesLook&, const SeriesLook&) = default;
};
std::vector<SeriesLook> chart_series_looks(const PaneContext& pane, const model::Chart& chart);

// The Series section: per series of the chart, in its order, a swatch in
// the series' colour, its name and a "Fill…" button whose menu is the
// colour palette, a pick sending "chart.formatSelection" for that series.
// Returns the "Fill…" buttons as drawn, in order.
std::vector<Response> chart_series_section(const PaneContext& pane, toolkit::Context& context,
                                           const model::Chart& chart);

// The "color" a series colour pick sends: null for "Automatic" (the
// picker's "none"), the picked text otherwise.
nlohmann::json series_color_value(const std::string& picked);

// One choice of the Chart Type section: its label and the type and
// subtype "chart.set" sends (subtype "" where the type has none).
struct ChartTypeEntry {
    const char* label;
    const char* type;
    const char* subtype;
};
const std::array<ChartTypeEntry, 15>& chart_type_entries();
// The entry shown selected for a chart of `kind`: the one whose type and
// subtype name that kind, none for kinds outside the list (a funnel, a
// line without markers).
std::optional<std::size_t> chart_type_shown(model::ChartKind kind);

// The Chart Type section: its fifteen choices in a wrapping row, the one
// whose kind is the chart's shown selected; a click sends "chart.set" with
// the choice's type and subtype. Returns each choice as drawn, in order.
std::vector<Response> chart_type_section(const PaneContext& pane, const model::Chart& chart);

// The Colors & Layout section: eight palette buttons sending
// "chart.changeColors", then "Layout 1" to "Layout 6" sending
// "chart.quickLayout". Returns the fourteen buttons as drawn, in order.
std::vector<Response> colors_layout_section(const PaneContext& pane, const model::Chart& chart);

// The Legend section: "None", "Bottom", "Top", "Left", "Right", the
// chart's place shown selected; a click sends "chart.set" with the place's
// key, also for the place already shown. Returns the five as drawn.
std::vector<Response> legend_section(const PaneContext& pane, const model::Chart& chart);

// The Elements section: the Data Labels and Gridlines check boxes and the
// two axis title fields, each committed title sent as "xTitle" or
// "yTitle" (null for an emptied field, which removes the title). Returns
// the two title fields as drawn.
std::vector<Response> elements_section(const PaneContext& pane, toolkit::Context& context,
                                       const model::Chart& chart);

void format_chart_body(const PaneContext& pane, toolkit::Context& context);

}  // namespace calvix::ui::panes
