// engine/pivot/pivot_chart_series.cpp — pivot chart series and pivot source
// texts.
#include "engine/pivot/pivot_chart_series.h"

#include <algorithm>
#include <limits>

#include "core/cell_ref.h"
#include "core/name_compare.h"
#include "core/sheet_name.h"
#include "core/unicode.h"
#include "engine/pivot/pivot_compute.h"
#include "model/workbook.h"

namespace calvix::engine {

namespace {

// Finds the charts that follow a pivot table and rebuilds their series as absolute cell references
// into its report. A chart names its pivot table by text, which is parsed and compared by sheet
// and pivot name. On a refresh the report's plotted rows become runs of references, one set for
// each value column plus a shared one for the categories, and the finished list is copied into
// every chart that matches. Positions are added in 64 bits, so one that passes 32 bits gives no
// reference instead of a wrapped one.
constexpr std::uint64_t kU32Max = std::numeric_limits<std::uint32_t>::max();

// The caption as a formula text literal: quoted, inner quotes doubled.
std::string text_literal(std::string_view text) {
    // Say "hi" comes out as "Say ""hi""", and an empty caption as a bare pair of quotes.
    std::string out = "\"";
    for (char c : text) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

// A chart without a pivot source follows nothing. The search for sheets and the rewrite of their
// charts share this test, so both pick the same charts.
bool follows(const model::Chart& chart, std::string_view sheet, std::string_view pivot) {
    return chart.pivot && pivot_source_matches(*chart.pivot, sheet, pivot);
}

}  // namespace

std::string pivot_source_text(std::string_view sheet, std::string_view pivot) {
    return quote_sheet_name(sheet) + "!" + std::string(pivot);
}

std::optional<std::pair<std::string, std::string>> parse_pivot_source(std::string_view text) {
    text = trim_white_space(text);
    // "[Book1]Sheet2!PivotTable1" loses the '[' first, then everything up to and including the
    // ']', which leaves "Sheet2!PivotTable1".
    if (text.starts_with('[')) {
        text.remove_prefix(1);
        if (const std::size_t close = text.find(']'); close != std::string_view::npos)
            text.remove_prefix(close + 1);
    }
    // Splitting at the last '!' lets a sheet name contain one itself. A pivot name holding a '!'
    // would be cut inside the name.
    const std::size_t bang = text.rfind('!');
    if (bang == std::string_view::npos) return std::nullopt;
    std::string sheet = unquote_sheet_name(trim_white_space(text.substr(0, bang)));
    const std::string_view pivot = trim_white_space(text.substr(bang + 1));
    if (sheet.empty() || pivot.empty()) return std::nullopt;
    return std::pair{std::move(sheet), std::string(pivot)};
}

bool pivot_source_matches(std::string_view source, std::string_view sheet, std::string_view pivot) {
    const auto parts = parse_pivot_source(source);
    return parts && eq_ignore_ascii_case(parts->first, sheet) &&
           eq_ignore_ascii_case(parts->second, pivot);
}

std::vector<std::size_t> sheets_with_pivot_charts(const model::Workbook& workbook,
                                                  std::string_view sheet, std::string_view pivot) {
    std::vector<std::size_t> out;
    for (std::size_t s = 0; s < workbook.sheets.size(); ++s)
        if (std::ranges::any_of(*workbook.sheet(s).charts,
                                [&](const model::Chart& c) { return follows(c, sheet, pivot); }))
            out.push_back(s);
    return out;
}

std::optional<std::string> column_runs_reference(std::string_view sheet, std::uint32_t first_row,
                                                 std::uint32_t first_col, std::uint32_t col_offset,
                                                 std::span<const std::uint32_t> row_offsets) {
    // This check makes the 32-bit sum passed to column_letters below exact.
    if (std::uint64_t{first_col} + col_offset > kU32Max) return std::nullopt;
    if (row_offsets.empty()) return std::nullopt;
    const std::string sheet_part = quote_sheet_name(sheet) + "!";
    const std::string column = "$" + column_letters(first_col + col_offset) + "$";
    // Offsets count from zero and sheet rows from one: first row 3 with offset 0 gives row 4. The
    // added one is also taken in 64 bits, so the last 32-bit row still gets its number.
    const auto row_number = [&](std::uint32_t offset) -> std::optional<std::uint64_t> {
        const std::uint64_t row = std::uint64_t{first_row} + offset;
        if (row > kU32Max) return std::nullopt;
        return row + 1;
    };
    std::vector<std::string> runs;
    for (std::size_t i = 0; i < row_offsets.size();) {
        // `j` moves to the last offset of the run that starts at `i`. Offsets 0, 1, 4 from first
        // row 3 give the runs 4 to 5 and 8. The largest offset ends its run, because adding one to
        // it would wrap to 0 and could join it to a following 0. A repeated offset starts a run of
        // its own.
        std::size_t j = i;
        while (j + 1 < row_offsets.size() && row_offsets[j] != kU32Max &&
               row_offsets[j + 1] == row_offsets[j] + 1)
            ++j;
        const auto first = row_number(row_offsets[i]), last = row_number(row_offsets[j]);
        // One row out of range drops the whole reference, not just its run.
        if (!first || !last) return std::nullopt;
        std::string run = sheet_part + column + std::to_string(*first);
        if (j > i) run += ":" + column + std::to_string(*last);
        runs.push_back(std::move(run));
        i = j + 1;
    }
    if (runs.size() == 1) return std::move(runs.front());
    std::string joined = "(";
    for (std::size_t i = 0; i < runs.size(); ++i) {
        if (i) joined += ',';
        joined += runs[i];
    }
    return joined + ")";
}

std::optional<model::Series> pivot_value_series(std::string_view sheet, std::uint32_t first_row,
                                                std::uint32_t first_col,
                                                std::span<const std::uint32_t> row_offsets,
                                                const std::optional<std::string>& categories,
                                                const PivotSeries& column) {
    auto values = column_runs_reference(sheet, first_row, first_col, column.column, row_offsets);
    if (!values) return std::nullopt;
    model::Series series;
    series.name = text_literal(column.name);
    series.values = std::move(*values);
    series.categories = categories;
    return series;
}

std::vector<model::Series> pivot_chart_series(std::string_view sheet, std::uint32_t first_row,
                                              std::uint32_t first_col, const PivotReport& report) {
    // The view reads the report's own rows and is clipped before any text is built, so categories
    // and values cover the same points.
    const std::span<const std::uint32_t> rows(
        report.leaf_rows.data(), std::min(report.leaf_rows.size(), kMaxPivotChartPoints));
    // Categories stay unset without a label column or when their reference fails; the value series
    // are still made then.
    std::optional<std::string> categories;
    if (report.label_column)
        categories = column_runs_reference(sheet, first_row, first_col, *report.label_column, rows);
    std::vector<model::Series> out;
    for (const PivotSeries& column : report.series)
        if (auto series = pivot_value_series(sheet, first_row, first_col, rows, categories, column))
            out.push_back(std::move(*series));
    return out;
}

void refresh_pivot_charts(model::Workbook& workbook, std::string_view sheet, std::string_view pivot,
                          std::uint32_t first_row, std::uint32_t first_col,
                          const PivotReport& report) {
    // The search reads the workbook as const, and sheet_mut() is called just for the sheets it
    // returns.
    const std::vector<std::size_t> sheets = sheets_with_pivot_charts(workbook, sheet, pivot);
    if (sheets.empty()) return;
    const std::vector<model::Series> series =
        pivot_chart_series(sheet, first_row, first_col, report);
    for (const std::size_t s : sheets)
        for (model::Chart& chart : workbook.sheet_mut(s).charts.write())
            if (follows(chart, sheet, pivot)) chart.series = series;
}

}  // namespace calvix::engine
