// engine/command_families/forecast/forecast_layout.cpp — the forecast sheet itself: the
// sorted history, the forecast and bound formulas, the statistics table, the
// widths, the table over the block and its chart; and the command around it.
#include <algorithm>
#include <charconv>
#include <nlohmann/json.hpp>
#include <string>

#include "core/cell_ref.h"
#include "core/sheet_name.h"
#include "engine/command_families/forecast/forecast_sheet.h"
#include "engine/command_families/sheet/tabs/sheet_insert.h"
#include "engine/command_families/whatif/forecast_rows.h"
#include "engine/commit/transaction.h"
#include "model/cells/formula.h"
#include "model/line_info.h"
#include "model/objects/chart.h"
#include "model/objects/table.h"
#include "model/styles/style_table.h"

namespace calvix::engine {

namespace {

using Json = nlohmann::json;

// Writes the forecast sheet that a finished ForecastPlan describes. forecast_sheet makes the plan
// before it opens a commit, so a refused plan never starts an edit. Inside the commit,
// write_forecast_sheet interns its styles, inserts the sheet, fills the cells, then sets the
// widths and adds the table and chart. The parts share one row layout: headers in row 1, the n
// history points in rows 2 to n + 1, and the p future points below them. The formulas, table range
// and chart references are worked out from those counts, so a change to the layout must reach all
// of them.
constexpr std::string_view kStatLabels[] = {"Alpha", "Beta", "Gamma", "MASE",
                                            "SMAPE", "MAE",  "RMSE"};
// One width per possible column. The width loop indexes this by column, so the plan may have at
// most five headers; with three, the two bound widths go unused.
constexpr float kWidths[] = {90, 90, 130, 230, 230};

// The row is one-based, as in the formula texts, while the column is zero-based. Row 0 must not be
// passed, because the unsigned subtraction would wrap.
calvix::Expected<void, CommandError> forecast_put(model::Sheet& sheet, std::uint32_t row1,
                                                  std::uint32_t col, model::Cell cell) {
    if (auto w = sheet.set_cell(row1 - 1, col, std::move(cell)); !w)
        return std::unexpected(CommandError::message(w.error()));
    return {};
}

model::Cell value_cell(Value v, std::uint32_t style) {
    return model::Cell{std::move(v), {}, style};
}

// The text carries its leading "=". The cell's value is left at the default, as no result is
// worked out here.
model::Cell formula_cell(const std::string& text, std::uint32_t style) {
    return model::Cell{Value(), model::FormulaPtr::make(model::Formula::from_text(text)), style};
}

std::vector<model::TableColumn> table_columns_from_headers(
    const std::vector<std::string>& headers) {
    std::vector<model::TableColumn> columns;
    for (const std::string& h : headers) {
        model::TableColumn c;
        c.name = h;
        columns.push_back(std::move(c));
    }
    return columns;
}

// One series per table column after the timeline; in a column chart the two
// bounds stay lines.
std::vector<model::Series> forecast_series(const std::string& sheet_name, std::size_t columns,
                                           std::size_t last_row, bool column_chart) {
    // With sheet name Sheet2, five columns and last row 13, the first series is named by $B$1,
    // takes its values from $B$2:$B$13 and its categories from $A$2:$A$13, each with the sheet
    // name in front.
    const std::string q = quote_sheet_name(sheet_name);
    const std::string r = std::to_string(last_row);
    std::vector<model::Series> out;
    for (std::uint32_t col = 1; col < columns; ++col) {
        const std::string c = column_letters(col);
        model::Series s;
        s.name = q + "!$" + c + "$1";
        s.categories = q + "!$A$2:$A$" + r;
        s.values = q + "!$" + c + "$2:$" + c + "$" + r;
        // Columns 3 and 4 exist only when the plan has confidence bounds, so a three-column plan
        // gets no line override.
        if (column_chart && col >= 3) s.kind = model::ChartKind::Line;
        out.push_back(std::move(s));
    }
    return out;
}

}  // namespace

calvix::Expected<std::size_t, CommandError> write_forecast_sheet(Transaction& tx,
                                                                 const ForecastPlan& plan) {
    model::Workbook& book = tx.workbook;
    // The planned position is capped at the sheet count, which places the new sheet last.
    const std::size_t at = std::min(plan.insert_before, book.sheets.size());
    const auto n = static_cast<std::uint32_t>(plan.points.size());
    const auto f = static_cast<std::uint32_t>(plan.fitted);
    const auto p = static_cast<std::uint32_t>(plan.periods);
    const auto columns = static_cast<std::uint32_t>(plan.headers.size());

    model::StyleTable& styles = book.styles.write();
    // This is a copy, so making it bold leaves style 0 as it was.
    model::Style bold = styles.get(0);
    bold.font.bold = true;
    const std::uint32_t header_style = styles.intern(std::move(bold));
    const std::uint32_t timeline_style = styles.with_num_fmt_text(0, plan.timeline_format);
    const std::uint32_t values_style = styles.with_num_fmt_text(0, plan.values_format);

    auto inserted = insert_sheet(tx, at, plan.sheet_name);
    if (!inserted) return std::unexpected(inserted.error());
    model::Sheet& sheet = book.sheet_mut(*inserted);

// On failure the macro returns from write_forecast_sheet itself, so it can't be used inside the
// forecast_row lambda, whose return type differs.
#define CALVIX_PUT(...) \
    if (auto w = forecast_put(sheet, __VA_ARGS__); !w) return std::unexpected(w.error())
    for (std::uint32_t c = 0; c < columns; ++c)
        CALVIX_PUT(1, c, value_cell(Value::text_from_str(plan.headers[c]), 0));
    // Point i goes to row i + 2, below the header. A missing value leaves its column B cell
    // unwritten, but the timeline cell is still filled.
    for (std::uint32_t i = 0; i < n; ++i) {
        const HistoryPoint& point = plan.points[i];
        CALVIX_PUT(i + 2, 0, value_cell(Value::number(point.timeline), timeline_style));
        if (point.value.kind() == ValueKind::Number)
            CALVIX_PUT(i + 2, 1, value_cell(point.value, values_style));
    }
    // The fitted points fill rows 2 to f + 1, so this is the row of the last one: 11 for f = 10.
    // The forecast and bound columns start there with a copy of the actual value, which makes
    // their chart lines begin on the history line.
    const std::string first = std::to_string(f + 1);
    CALVIX_PUT(f + 1, 2, formula_cell("=B" + first, values_style));
    if (plan.confidence_interval) {
        CALVIX_PUT(f + 1, 3, formula_cell("=C" + first, values_style));
        CALVIX_PUT(f + 1, 4, formula_cell("=C" + first, values_style));
    }
    ForecastRow row;
    // The references are absolute and stop at the last fitted row, so every forecast row uses the
    // same data and held-back history never enters the fit.
    row.values = "$B$2:$B$" + first;
    row.timeline = "$A$2:$A$" + first;
    row.trailing = plan.arg_tail;
    row.style = values_style;
    if (plan.confidence_interval) row.confidence = plan.confidence;
    auto forecast_row = [&](std::uint32_t r) -> calvix::Expected<void, CommandError> {
        if (auto w = write_forecast_row(sheet, r, row); !w)
            return std::unexpected(CommandError::message(w.error()));
        return {};
    };
    // These are the history rows after the fitted part, where forecasts stand beside actual
    // values. With n = 12 and f = 10 they are rows 12 and 13; with f equal to n the loop does
    // nothing.
    for (std::uint32_t r = f + 2; r <= n + 1; ++r)
        if (auto w = forecast_row(r); !w) return std::unexpected(w.error());
    // The future rows follow the history: with n = 12 and p = 4 they are rows 14 to 17. The plan
    // must hold one date per period.
    for (std::uint32_t k = 1; k <= p; ++k) {
        CALVIX_PUT(n + 1 + k, 0, value_cell(Value::number(plan.dates[k - 1]), timeline_style));
        if (auto w = forecast_row(n + 1 + k); !w) return std::unexpected(w.error());
    }
    if (plan.statistics) {
        // One blank column separates the statistics from the table. With five columns the table
        // takes indexes 0 to 4, the labels 6 and the values 7.
        const std::uint32_t label_col = columns + 1;
        CALVIX_PUT(1, label_col, value_cell(Value::text_from_str("Statistic"), header_style));
        CALVIX_PUT(1, label_col + 1, value_cell(Value::text_from_str("Value"), header_style));
        // k is both the statistic number passed to the function and the position in kStatLabels
        // plus one, so the order of the labels must not change. For ten fitted points and a tail
        // of "1,1", k = 1 gives =FORECAST.ETS.STAT($B$2:$B$11,$A$2:$A$11,1,1,1).
        for (std::uint32_t k = 1; k <= 7; ++k) {
            CALVIX_PUT(k + 1, label_col, value_cell(Value::text_from_str(kStatLabels[k - 1]), 0));
            CALVIX_PUT(k + 1, label_col + 1,
                       formula_cell("=FORECAST.ETS.STAT(" + row.values + ',' + row.timeline + ',' +
                                        std::to_string(k) + ',' + plan.arg_tail + ')',
                                    0));
        }
    }
#undef CALVIX_PUT

    model::LineMap& widths = sheet.cols.write();
    for (std::uint32_t c = 0; c < columns; ++c) {
        widths.update(c, c, [&](model::LineInfo& info) {
            info.size = kWidths[c];
            info.custom = true;
        });
    }

    // One-based: the header plus all history and future rows. The table range is zero-based and so
    // ends at last_row - 1.
    const std::uint32_t last_row = n + p + 1;
    model::Table table;
    table.id = plan.table_id;
    table.name = plan.table_name;
    table.range = RangeRef{CellRef{0, 0}, CellRef{last_row - 1, columns - 1}};
    table.header_row = true;
    // The column names come from the same headers as the cells in row 1, which keeps the two in
    // agreement.
    table.columns = table_columns_from_headers(plan.headers);
    table.style = "TableStyleMedium2";
    table.banded_rows = true;
    table.filter_button = true;
    sheet.tables.write().push_back(std::move(table));

    model::Chart chart;
    chart.id = plan.chart_id;
    chart.kind = plan.chart == ChartChoice::Line ? model::ChartKind::Line
                                                 : model::ChartKind::ColumnClustered;
    // The chart starts in the second row, one blank column past whatever lies to its left: column
    // index 9 beside a five-column table with statistics, 6 without them.
    chart.anchor.cell = CellRef{1, plan.statistics ? columns + 4 : columns + 1};
    chart.anchor.width = 480.0f;
    chart.anchor.height = 288.0f;
    chart.anchor.mode = model::AnchorMode::MoveAndSize;
    // The references are built from the planned name, the one the sheet was inserted with.
    chart.series =
        forecast_series(plan.sheet_name, columns, last_row, plan.chart == ChartChoice::Column);
    chart.legend = model::LegendPos::Bottom;
    chart.gridlines = true;
    chart.style = 1;
    sheet.charts.write().push_back(std::move(chart));
    return *inserted;
}

CommandResult forecast_sheet(Engine& engine, const Json& params) {
    auto plan = make_forecast_plan(engine, params);
    if (!plan) return std::unexpected(plan.error());
    return commit(engine, [&](Transaction& tx) -> CommandResult {
        auto at = write_forecast_sheet(tx, *plan);
        if (!at) return std::unexpected(at.error());
        return Json{{"sheet", plan->sheet_name}, {"table", plan->table_name},
                    {"chart", plan->chart_id},   {"history", plan->points.size()},
                    {"periods", plan->periods},  {"fitted", plan->fitted}};
    });
}

}  // namespace calvix::engine
