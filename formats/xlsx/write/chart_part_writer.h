// formats/xlsx/write/chart_part_writer.h — write_chart_part: one model Chart as a
// DrawingML chart part (c:chartSpace): its plots chosen by the chart kind,
// their axes, the title, the legend and the pivot source.
//
// A pure function of the workbook: cell values are read only for the caches
// beside the references. It never fails. The id and anchor of the chart are
// the drawing part's; nothing is written for `source` and `by_rows`.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "formats/xlsx/write/chart_series_writer.h"
#include "model/objects/chart.h"

namespace calvix::model {
struct Workbook;
}  // namespace calvix::model

namespace calvix::xlsx {

// One axis element.
struct AxisForm {
    std::optional<std::string> title;
    std::string_view position;  // "b", "l" or "r"
    std::uint32_t id = 0;
    std::uint32_t cross_id = 0;
    bool category = false;  // catAx, else valAx
    bool deleted = false;
    bool gridlines = false;
    bool crosses_max = false;
};

// A series with its position in the chart's list (its idx and order).
using IndexedSeries = std::pair<std::size_t, const model::Series*>;

std::string write_chart_title(std::string_view text);
std::string write_chart_axis(const AxisForm& axis);
std::string write_chart_plot(const PlotForm& plot, const std::vector<IndexedSeries>& series,
                             bool data_labels, std::uint32_t first_axis, std::uint32_t second_axis,
                             const model::Workbook& workbook, std::size_t sheet);

// The three groups of a combination chart, each in the chart's series order.
std::vector<IndexedSeries> combo_bar_series(const std::vector<IndexedSeries>& all);
std::vector<IndexedSeries> combo_line_series(const std::vector<IndexedSeries>& all);
std::vector<IndexedSeries> combo_secondary_series(const std::vector<IndexedSeries>& all);

// `pivot_workbook`: the workbook name pivot sources are written with.
std::string write_chart_part(const model::Workbook& workbook, std::size_t sheet,
                             const model::Chart& chart, std::string_view pivot_workbook);

}  // namespace calvix::xlsx
