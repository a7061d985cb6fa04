// engine/command_families/insert/chart_series.h — how a new chart's series are laid out from
// the areas of a sheet: the source areas of a chart command, the header row
// and column tests, orientation, multi-area selections and the scatter rule
// that turns the first series into horizontal values.
//
// A series holds reference texts, never values: the texts written here are
// absolute A1 references with a sheet part (Sales!$B$2:$B$13), which the
// chart resolver evaluates each time the chart is drawn.
#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/cell_ref.h"
#include "core/expected.h"
#include "engine/command_kit/command_error.h"
#include "engine/limits.h"
#include "model/objects/chart.h"

namespace calvix::model {
struct Sheet;
}

namespace calvix::engine {

class Engine;

struct SeriesLayout {
    RangeRef range;  // the single area, or the bounding box of all areas
    bool by_rows = false;
    std::vector<model::Series> series;
};

// The areas a new chart comes from: "range" when the key is present, else the
// selection's ranges when it holds two or more, else `source_range_arg`.
[[nodiscard]] calvix::Expected<std::vector<RangeRef>, CommandError> chart_source_areas(
    const Engine& engine, const nlohmann::json& params);

// The sum of rows × columns over `areas`, saturating.
std::uint64_t area_cells(const std::vector<RangeRef>& areas) noexcept;

// The series of `areas` (in selection order) on `sheet`, whose name in
// reference form is `sheet_part`.
[[nodiscard]] calvix::Expected<SeriesLayout, CommandError> build_chart_series(
    const model::Sheet& sheet, std::string_view sheet_part, const std::vector<RangeRef>& areas);

// One series per data row (by_rows) or data column of `range`; never empty.
std::vector<model::Series> series_from_range(const model::Sheet& sheet, std::string_view sheet_part,
                                             const RangeRef& range, bool by_rows);

// For Scatter and ScatterLines with two or more series, the first without
// categories: its values become every other series' categories and it goes.
void scatter_first_series_as_x(model::ChartKind kind, model::Chart& chart);

// True when the value shown at (row, col) is Text or Empty.
bool is_text_or_empty(const model::Sheet& sheet, std::uint32_t row, std::uint32_t col);

// "Sales!$B$2:$B$13", a single cell in range form too ("Sales!$B$2:$B$2").
std::string absolute_range_text(std::string_view sheet_part, const RangeRef& range);

// The rectangle of each series' `values` when it is a plain reference, in
// order; other series are skipped.
std::vector<RangeRef> series_value_ranges(const std::vector<model::Series>& series);

}  // namespace calvix::engine
