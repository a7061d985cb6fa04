// engine/command_families/insert/chart_recommend.cpp — recommend_charts and
// "insert.chartRecommendations".
#include "engine/command_families/insert/chart_recommend.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "core/sheet_name.h"
#include "engine/command_families/command_ids.h"
#include "engine/command_families/insert/chart_series.h"
#include "engine/command_kit/param_readers.h"
#include "engine/document.h"
#include "engine/engine_access.h"
#include "model/sheet.h"
#include "model/sheet_values.h"
#include "model/workbook.h"

namespace calvix::engine {

namespace {

using R = ChartRecommendation;
constexpr R kClusteredColumn{"column", "", "Clustered Column"};
constexpr R kClusteredBar{"bar", "", "Clustered Bar"};
constexpr R kStackedColumn{"column", "stacked", "Stacked Column"};
constexpr R kStackedBar{"bar", "stacked", "Stacked Bar"};
constexpr R kLine{"line", "", "Line"};
constexpr R kLineMarkers{"line", "markers", "Line with Markers"};
constexpr R kArea{"area", "", "Area"};
constexpr R kPie{"pie", "", "Pie"};
constexpr R kDoughnut{"doughnut", "", "Doughnut"};
constexpr R kScatter{"scatter", "", "Scatter"};

struct NumberScan {
    // Whether the sign matters: only a single short series (the pie's case)
    // asks; otherwise the scan stops at the first number.
    bool signs = true;
    bool any = false;
    bool all_non_negative = true;
    bool settled() const noexcept { return any && (!signs || !all_non_negative); }
};

void note_value(NumberScan& scan, const Value& v) {
    if (v.kind() != ValueKind::Number) return;
    scan.any = true;
    if (!(v.as_number() >= 0)) scan.all_non_negative = false;
}

// Only numbers count, each position by the value the sheet shows there (a
// stored value or formula result, else a spilled value). The stored cells
// are walked run by run rather than looked up one position at a time, and
// the spilled values only where no stored cell hides them.
void scan_rectangle(const model::Sheet& sheet, const RangeRef& r, NumberScan& out) {
    sheet.cells().for_each_run(r, [&](const model::CellRun& run) {
        for (std::uint32_t i = 0; i < run.size(); ++i) note_value(out, run.cell(i).value);
        return !out.settled();
    });
    if (out.settled()) return;
    const model::SpillValues& spilled = *sheet.spill_values;
    for (auto it = spilled.lower_bound(r.start); it != spilled.end() && it->first.row <= r.end.row;
         ++it) {
        const CellRef at = it->first;
        if (!r.contains(at)) continue;
        if (model::CellPtr c = sheet.cells().get(at.row, at.col))
            if (!c->value.is_empty() || c->has_formula()) continue;
        note_value(out, it->second);
        if (out.settled()) return;
    }
    model::for_each_block_cell(sheet, r, [&](CellRef at, const Value& v) {
        if (model::CellPtr c = sheet.cells().get(at.row, at.col))
            if (!c->value.is_empty() || c->has_formula()) return true;
        note_value(out, v);
        return !out.settled();
    });
}

// True when no two of the lines (all one column wide, or all one row high)
// share a cell.
bool lines_disjoint(std::vector<RangeRef> lines) {
    const bool columns = std::all_of(lines.begin(), lines.end(),
                                     [](const RangeRef& r) { return r.start.col == r.end.col; });
    const bool rows = std::all_of(lines.begin(), lines.end(),
                                  [](const RangeRef& r) { return r.start.row == r.end.row; });
    if (!columns && !rows) return false;
    auto key = [columns](const RangeRef& r) {
        return columns ? std::pair{r.start.col, r.start.row} : std::pair{r.start.row, r.start.col};
    };
    std::sort(lines.begin(), lines.end(),
              [&](const RangeRef& a, const RangeRef& b) { return key(a) < key(b); });
    for (std::size_t i = 1; i < lines.size(); ++i)
        if (lines[i - 1].intersects(lines[i])) return false;
    return true;
}

NumberScan scan_numbers(const model::Sheet& sheet, const std::vector<RangeRef>& ranges,
                        bool signs) {
    NumberScan out;
    out.signs = signs;
    if (ranges.empty()) return out;
    // The scan only notes whether numbers occur and whether any is negative,
    // so the value rectangles of a layout (side by side, never overlapping)
    // can be read as their bounding box when they fill it, in one row-major
    // walk instead of one walk per column.
    RangeRef box = ranges.front();
    for (const RangeRef& r : ranges) {
        box.start.row = std::min(box.start.row, r.start.row);
        box.start.col = std::min(box.start.col, r.start.col);
        box.end.row = std::max(box.end.row, r.end.row);
        box.end.col = std::max(box.end.col, r.end.col);
    }
    if (area_cells({box}) == area_cells(ranges) && lines_disjoint(ranges)) {
        scan_rectangle(sheet, box, out);
        return out;
    }
    for (const RangeRef& r : ranges) {
        scan_rectangle(sheet, r, out);
        if (out.settled()) break;
    }
    return out;
}

}  // namespace

calvix::Expected<std::vector<ChartRecommendation>, CommandError> recommend_charts(
    const Engine& engine, const nlohmann::json& params) {
    auto areas = chart_source_areas(engine, params);
    if (!areas) return std::unexpected(areas.error());
    if (area_cells(*areas) > kMaxChartCells)
        return std::unexpected(
            CommandError::invalid(command_ids::kInsertChart, "range too large for a chart"));
    auto sheet_index = sheet_arg(engine, params);
    if (!sheet_index) return std::unexpected(sheet_index.error());
    auto doc = active_document(engine);
    if (!doc) return std::unexpected(CommandError::no_workbook());
    const model::Sheet* sheet = (*doc)->workbook().find_sheet(*sheet_index);
    if (!sheet) return std::unexpected(CommandError::no_workbook());
    auto layout = build_chart_series(*sheet, quote_sheet_name(sheet->name), *areas);
    if (!layout) return std::unexpected(layout.error());
    const std::size_t n = layout->series.size();
    const std::vector<RangeRef> values = series_value_ranges(layout->series);
    const std::uint64_t p = values.empty() ? 0 : area_cells({values.front()});
    // The pie needs every value's sign; the other answers only that the
    // series hold a number, which a sheet of a million rows shows at once.
    const NumberScan numbers = scan_numbers(*sheet, values, n == 1 && p >= 2 && p <= 12);
    if (!numbers.any || n == 0)
        return std::unexpected(CommandError::message("Select data for the chart first."));

    if (n == 2 && !layout->series.front().categories && !layout->by_rows)
        return std::vector<R>{kScatter, kLineMarkers, kClusteredColumn};
    if (n == 1 && p <= 12) {
        std::vector<R> out{kClusteredColumn, kClusteredBar};
        if (p >= 2 && numbers.all_non_negative) {
            out.push_back(kPie);
            out.push_back(kDoughnut);
        }
        out.push_back(kLineMarkers);
        return out;
    }
    if (n == 1) return std::vector<R>{kLine, kClusteredColumn, kArea};
    if (p <= 12)
        return std::vector<R>{kClusteredColumn, kClusteredBar, kStackedColumn, kLineMarkers,
                              kStackedBar};
    return std::vector<R>{kLine, kClusteredColumn, kArea, kStackedColumn};
}

CommandResult chart_recommendations(Engine& engine, const nlohmann::json& params) {
    auto list = recommend_charts(engine, params);
    if (!list) return std::unexpected(list.error());
    nlohmann::json out = nlohmann::json::array();
    for (const ChartRecommendation& r : *list)
        out.push_back({{"type", r.type}, {"subtype", r.subtype}, {"label", r.label}});
    return out;
}

}  // namespace calvix::engine
