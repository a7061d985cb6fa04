// engine/command_families/pivot/charts/pivot_chart_command.cpp — "insert.pivotChart": a
// chart bound to a pivot table's report, its series the report's column
// items × value fields over the innermost row items.
#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "core/limits.h"
#include "core/name_compare.h"
#include "core/sheet_name.h"
#include "core/unicode.h"
#include "engine/command_families/command_ids.h"
#include "engine/command_families/insert/chart_kind.h"
#include "engine/command_families/pivot/pivot_conventions.h"
#include "engine/command_families/pivot/pivot_handlers.h"
#include "engine/command_kit/param_readers.h"
#include "engine/commit/transaction.h"
#include "engine/engine.h"
#include "engine/pivot/pivot_cache.h"
#include "engine/pivot/pivot_chart_series.h"
#include "engine/pivot/pivot_compute.h"
#include "model/objects/chart.h"
#include "model/objects/pivot_table.h"
#include "model/workbook.h"

namespace calvix::engine {

namespace {

using Json = nlohmann::json;
using model::ChartKind;
// Builds a chart from a pivot table's freshly computed report and appends it to the sheet that
// holds the pivot. The `pivot` parameter is tried first as a cell inside a report and otherwise
// goes to `resolve_pivot_arg`. The pivot's source is then read into a cache and computed, and the
// result gives the series. The chart is complete, with its id, before `commit` opens, so the
// failures up to there leave the workbook unedited. Inside the transaction only the sheet lookup
// can still return an error.
constexpr std::string_view kPivotChart = command_ids::kInsertPivotChart;

// NaN has to be replaced before the clamp, because its comparisons are all false and `std::clamp`
// would pass it through. A width of 5 becomes 10, 20,000 becomes 10,000 and NaN becomes the
// fallback.
float chart_side(const Json& params, const char* key, double fallback) {
    const double given = param_f64(params, key).value_or(fallback);
    return static_cast<float>(std::clamp(std::isnan(given) ? fallback : given, 10.0, 10'000.0));
}

// `pivot` given as a cell of a report ("Sheet2!B5"): the sheet it names and
// the cell; none when the text is no cell or names no sheet.
std::optional<std::pair<std::size_t, CellRef>> report_cell_arg(const model::Workbook& wb,
                                                               std::size_t active,
                                                               std::string_view text) {
    text = trim_white_space(text);
    std::size_t sheet = active;
    std::string_view cell_text = text;
    // The last `!` separates sheet from cell, so a quoted sheet name may contain one itself:
    // `'A!B'!C3` splits into `'A!B'` and `C3`. Without any `!` the active sheet is meant.
    if (const std::size_t bang = text.rfind('!'); bang != std::string_view::npos) {
        auto index = wb.sheet_index(unquote_sheet_name(text.substr(0, bang)));
        if (!index) return std::nullopt;
        sheet = *index;
        cell_text = text.substr(bang + 1);
    }
    std::string plain;
    // Dropping the dollar signs lets absolute references through: `$B$5` is parsed as `B5`.
    for (char c : trim_white_space(cell_text))
        if (c != '$') plain += c;
    auto cell = parse_cell_ref(plain);
    if (!cell) return std::nullopt;
    return std::pair{sheet, *cell};
}

}  // namespace

CommandResult insert_pivot_chart_command(Engine& engine, const Json& params) {
    auto doc = engine.active_document();
    if (!doc) return std::unexpected(CommandError::no_workbook());
    const model::Workbook& wb = (*doc)->workbook();
    PivotPosition at;
    const std::optional<std::string_view> given = param_str(params, "pivot");
    std::optional<std::pair<std::size_t, CellRef>> cell;
    // Only text can name a cell; a numeric id leaves `cell` empty and goes to the resolver below.
    if (given) cell = report_cell_arg(wb, (*doc)->active_sheet(), *given);
    if (cell) {
        const auto& pivots = *wb.sheet(cell->first).pivots;
        auto found = std::ranges::find_if(pivots, [&](const model::PivotTable& p) {
            // A pivot without a `last_range` can still be found by its anchor cell; the caller
            // then gets the message to refresh it rather than one saying that no pivot is there.
            return (p.last_range && p.last_range->contains(cell->second)) ||
                   p.anchor == cell->second;
        });
        // Text that reads as a cell is final: if no report covers it, the command fails and does
        // not try the text as a pivot name.
        if (found == pivots.end())
            return std::unexpected(CommandError::invalid_fmt(
                kPivotChart, std::string(*given) + " is not in a PivotTable"));
        at = {cell->first, static_cast<std::size_t>(found - pivots.begin())};
    } else {
        auto resolved = resolve_pivot_arg(engine, params);
        if (!resolved) return std::unexpected(resolved.error());
        at = *resolved;
    }
    const model::Sheet& sheet = wb.sheet(at.sheet);
    if (at.index >= sheet.pivots->size())
        return std::unexpected(CommandError::message("There's no such PivotTable."));
    const model::PivotTable& pivot = (*sheet.pivots)[at.index];
    if (!pivot.last_range)
        return std::unexpected(
            CommandError::message("Refresh the PivotTable before adding a PivotChart."));
    // The report is computed again from the source instead of being read back from the sheet's
    // cells, but its position below still comes from the last refresh.
    auto cache = build_pivot_cache(wb, pivot.source, at.sheet);
    if (!cache) return std::unexpected(CommandError::message(cache.error()));
    auto report = pivot_compute(wb, pivot, *cache);
    if (!report) return std::unexpected(CommandError::message(report.error()));
    // A chart needs at least one row item for its categories and one series to plot.
    if (report->leaf_rows.empty() || report->series.empty())
        return std::unexpected(CommandError::message(
            "Add a field to the Values area and one to Rows or Columns before creating a "
            "PivotChart."));

    model::Chart chart;
    chart.series = pivot_chart_series(sheet.name, pivot.last_range->start.row,
                                      pivot.last_range->start.col, *report);
    chart.kind = chart_kind_from_name(param_str(params, "type").value_or("column"),
                                      param_str(params, "subtype").value_or(""));
    auto anchor_cell = cell_arg_active(engine, params, "at");
    if (!anchor_cell) return std::unexpected(anchor_cell.error());
    // By default the chart starts on the report's top row with one blank column between them: a
    // report ending at column 5 puts it at column 7. The minimum keeps it on the sheet when the
    // report reaches the right edge.
    chart.anchor.cell = anchor_cell->value_or(
        CellRef{pivot.last_range->start.row, std::min(pivot.last_range->end.col + 2, kLastCol)});
    chart.anchor.width = chart_side(params, "width", 480);
    chart.anchor.height = chart_side(params, "height", 288);
    chart.anchor.mode = anchor_mode_arg(params).value_or(model::AnchorMode::MoveAndSize);
    // Three cases are told apart: a string is the title, an explicit null leaves the chart without
    // one, and a missing or other value gets a default that depends on the number of series.
    const Json* title = params.is_object() && params.contains("title") ? &params["title"] : nullptr;
    if (title && title->is_string())
        chart.title = title->get<std::string>();
    else if (!title || !title->is_null())
        chart.title = chart.series.size() == 1 ? "Total" : "Chart Title";
    const bool round = chart.kind == ChartKind::Pie || chart.kind == ChartKind::Doughnut;
    chart.legend = round ? model::LegendPos::Right : model::LegendPos::Bottom;
    chart.gridlines = !(round || chart.kind == ChartKind::Funnel ||
                        chart.kind == ChartKind::Treemap || chart.kind == ChartKind::Sunburst);
    chart.style = 1;
    // This text is the chart's only link to the pivot here, made of sheet name and pivot name;
    // `pivot_delete_command` finds charts to unbind by the same two names.
    chart.pivot = pivot_source_text(sheet.name, pivot.name);
    auto id = wb.next_object_id();
    if (!id) return std::unexpected(CommandError::message(id.error()));
    chart.id = *id;
    const std::string name = pivot.name;
    // The count is taken now because the lambda moves `chart` away before it builds its result.
    const std::size_t series = chart.series.size();
    return commit(engine, [&](Transaction& tx) -> CommandResult {
        if (!tx.workbook.find_sheet(at.sheet))
            return std::unexpected(CommandError::message("no such sheet"));
        auto s = tx.sheet_mut(at.sheet);
        if (!s) return std::unexpected(s.error());
        (*s)->charts.write().push_back(std::move(chart));
        return Json{{"chart", *id}, {"pivot", name}, {"series", series}};
    });
}

}  // namespace calvix::engine
