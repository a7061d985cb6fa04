// engine/command_families/insert/chart_insert.cpp — prepare_insert_chart and the two chart
// insert commands.
#include "engine/command_families/insert/chart_insert.h"

#include <nlohmann/json.hpp>

#include "calc/pass/eval_formula.h"
#include "core/sheet_name.h"
#include "engine/command_families/command_ids.h"
#include "engine/command_families/insert/chart_kind.h"
#include "engine/command_families/insert/chart_recommend.h"
#include "engine/command_families/insert/chart_series.h"
#include "engine/command_families/insert/object_bounds.h"
#include "engine/command_kit/param_readers.h"
#include "engine/commit/transaction.h"
#include "engine/engine.h"
#include "model/sheet.h"
#include "model/workbook.h"

namespace calvix::engine {

namespace {

using Json = nlohmann::json;
using model::ChartKind;

// Decides the legend side in prepare_insert_chart and counts as part of without_gridlines, so a
// kind added here changes both.
bool round_kind(ChartKind k) noexcept {
    return k == ChartKind::Pie || k == ChartKind::Doughnut;
}

bool without_gridlines(ChartKind k) noexcept {
    return round_kind(k) || k == ChartKind::Funnel || k == ChartKind::Treemap ||
           k == ChartKind::Sunburst;
}

}  // namespace

// Takes the raw sheet name and quotes it here, while build_chart_series expects a sheet part that
// is already quoted.
std::string chart_source_text(std::string_view sheet_name, const RangeRef& range) {
    return quote_sheet_name(sheet_name) + "!" + range.to_a1();
}

// Works on the finished series list: the count it tests must be the one left after
// scatter_first_series_as_x.
std::optional<std::string> default_chart_title(const std::optional<std::string>& title,
                                               const model::Chart& chart,
                                               const model::Workbook& workbook, std::size_t sheet,
                                               CellRef at) {
    // An empty string is still a given title; only an absent one falls through to the defaults.
    if (title) return title;
    if (chart.series.size() != 1) return std::string("Chart Title");
    const auto& name = chart.series.front().name;
    if (!name) return std::nullopt;
    // A series name is a reference text such as Sales!$B$1, so it is evaluated as a formula to get
    // what the header cell holds. The result is stored as plain text.
    const Value v = calc::eval_formula_text(workbook, sheet, at.row, at.col, *name);
    if (v.kind() == ValueKind::Error) return v.display_text();
    auto text = v.to_text();
    return text ? *text : v.display_text();
}

calvix::Expected<std::pair<std::size_t, model::Chart>, CommandError> prepare_insert_chart(
    const Engine& engine, const Json& params) {
    auto areas = chart_source_areas(engine, params);
    if (!areas) return std::unexpected(areas.error());
    // Checked before the type is chosen and the series are built, since both read cells of the
    // areas.
    if (area_cells(*areas) > kMaxChartCells)
        return std::unexpected(
            CommandError::invalid(command_ids::kInsertChart, "range too large for a chart"));
    std::string type(param_str(params, "type").value_or("column"));
    std::string subtype(param_str(params, "subtype").value_or(""));
    // Only this branch demands numbers: recommend_charts fails when the series hold none, and that
    // error ends the insert. A named type is laid out without that test.
    if (type == "auto") {
        auto best = recommend_charts(engine, params);
        if (!best) return std::unexpected(best.error());
        type = best->empty() ? "column" : std::string(best->front().type);
        subtype = best->empty() ? "" : std::string(best->front().subtype);
    }
    auto sheet_index = sheet_arg(engine, params);
    if (!sheet_index) return std::unexpected(sheet_index.error());
    auto doc = engine.active_document();
    if (!doc) return std::unexpected(CommandError::no_workbook());
    const model::Workbook& wb = (*doc)->workbook();
    const model::Sheet* sheet = wb.find_sheet(*sheet_index);
    if (!sheet) return std::unexpected(CommandError::no_workbook());

    model::Chart chart;
    chart.kind = chart_kind_from_name(type, subtype);
    auto layout = build_chart_series(*sheet, quote_sheet_name(sheet->name), *areas);
    if (!layout) return std::unexpected(layout.error());
    if (layout->series.empty())
        return std::unexpected(CommandError::message("Select data for the chart first."));
    chart.series = std::move(layout->series);
    // Must come before the title is chosen, because it can lower the series count. A scatter of
    // A1:B5 with two text headers over numbers starts as two series; column A becomes the
    // horizontal values, one series is left, and the title comes from B1 instead of "Chart Title".
    scatter_first_series_as_x(chart.kind, chart);
    auto id = wb.next_object_id();
    if (!id) return std::unexpected(CommandError::message(id.error()));
    chart.id = *id;
    auto at = cell_arg(engine, params, "at", *sheet_index);
    if (!at) return std::unexpected(at.error());
    // By default the chart starts on the first row of the data, with one free column between them:
    // data ending in column B puts it in column D.
    chart.anchor.cell = at->value_or(CellRef{layout->range.start.row, layout->range.end.col + 2});
    std::optional<std::string> title;
    if (const auto given = param_str(params, "title")) title = std::string(*given);
    chart.title = default_chart_title(title, chart, wb, *sheet_index, chart.anchor.cell);
    chart.anchor.width = object_width(param_f64(params, "width").value_or(480));
    chart.anchor.height = object_height(param_f64(params, "height").value_or(288));
    chart.anchor.mode = anchor_mode_arg(params).value_or(model::AnchorMode::MoveAndSize);
    chart.legend = round_kind(chart.kind) ? model::LegendPos::Right : model::LegendPos::Bottom;
    chart.gridlines = !without_gridlines(chart.kind);
    chart.style = 1;
    // Several areas leave the source unset, since one range cannot name them: the box around A1:A5
    // and C1:C5 would take in column B as well.
    if (areas->size() == 1) chart.source = chart_source_text(sheet->name, areas->front());
    chart.by_rows = layout->by_rows;
    return std::pair{*sheet_index, std::move(chart)};
}

// All checks run before commit, so bad parameters return an error without a transaction being
// started.
CommandResult insert_chart(Engine& engine, const Json& params) {
    auto prepared = prepare_insert_chart(engine, params);
    if (!prepared) return std::unexpected(prepared.error());
    return commit(engine, [&](Transaction& tx) -> CommandResult {
        auto sheet = tx.sheet_mut(prepared->first);
        if (!sheet) return std::unexpected(sheet.error());
        // Copied out first because the chart itself is moved into the sheet's list on the next
        // step.
        const std::uint32_t id = prepared->second.id;
        (*sheet)->charts.write().push_back(std::move(prepared->second));
        return Json{{"chart", id}};
    });
}

CommandResult insert_recommended_charts(Engine& engine, const Json& params) {
    // The key's presence decides, not its value, so even a null "type" goes to insert_chart
    // unchanged.
    if (params.is_object() && params.contains("type")) return insert_chart(engine, params);
    // Copies the parameters so the other keys carry over. Anything but an object is replaced by an
    // empty one, because setting a string key on an array or number would throw.
    Json with = params.is_object() ? params : Json::object();
    with["type"] = "auto";
    return insert_chart(engine, with);
}

}  // namespace calvix::engine
