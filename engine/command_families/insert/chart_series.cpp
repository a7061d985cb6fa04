// engine/command_families/insert/chart_series.cpp — the series layout of a new chart.
#include "engine/command_families/insert/chart_series.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "core/sheet_name.h"
#include "engine/command_families/command_ids.h"
#include "engine/command_families/insert/table_args.h"
#include "engine/command_families/solver/solver_services.h"
#include "engine/command_kit/param_readers.h"
#include "engine/engine.h"
#include "model/sheet.h"

namespace calvix::engine {

namespace {

constexpr std::string_view kMultiAreaShape =
    "multi-area charts require a text category column followed by equal-height series columns";

// Adds only the "!", so the sheet part must come in already quoted where its name needs it.
std::string absolute_cell_text(std::string_view sheet_part, CellRef cell) {
    std::string out(sheet_part);
    out += '!';
    out += cell.to_absolute_a1();
    return out;
}

bool series_cell_is_text(const model::Sheet& sheet, std::uint32_t row, std::uint32_t col) {
    return sheet.value_at(row, col).kind() == ValueKind::Text;
}

// Both ends are inclusive: rows 1 to 5 give 5.
std::uint32_t series_range_height(const RangeRef& r) noexcept {
    return r.end.row - r.start.row + 1;
}

}  // namespace

calvix::Expected<std::vector<RangeRef>, CommandError> chart_source_areas(
    const Engine& engine, const nlohmann::json& params) {
    // The key's presence alone selects this path, so an unusable "range" is left to ranges_arg and
    // never falls back to the selection.
    if (params.is_object() && params.contains("range")) return ranges_arg(engine, params);
    auto doc = engine.active_document();
    if (!doc) return std::unexpected(CommandError::no_workbook());
    if ((*doc)->selection.ranges.size() >= 2) return (*doc)->selection.ranges;
    auto one = source_range_arg(engine, params);
    if (!one) return std::unexpected(one.error());
    return std::vector<RangeRef>{*one};
}

// Overlapping areas are counted once per area. The factors are widened to 64 bits before
// multiplying, so a single product cannot wrap.
std::uint64_t area_cells(const std::vector<RangeRef>& areas) noexcept {
    std::uint64_t total = 0;
    for (const RangeRef& a : areas) {
        const std::uint64_t cells =
            std::uint64_t{a.end.row - a.start.row + 1} * std::uint64_t{a.end.col - a.start.col + 1};
        // Compares with the room left instead of adding first, since an unsigned sum would wrap to
        // a small number and pass a size limit.
        total = cells > UINT64_MAX - total ? UINT64_MAX : total + cells;
    }
    return total;
}

bool is_text_or_empty(const model::Sheet& sheet, std::uint32_t row, std::uint32_t col) {
    const ValueKind k = sheet.value_at(row, col).kind();
    return k == ValueKind::Text || k == ValueKind::Empty;
}

std::string absolute_range_text(std::string_view sheet_part, const RangeRef& range) {
    std::string out = absolute_cell_text(sheet_part, range.start);
    out += ':';
    out += range.end.to_absolute_a1();
    return out;
}

// A header is split off only when a row or column of data remains, so at least one series comes
// back. With A1 empty, text in B1:C1 and labels in A2:A4, A1:C4 by columns gives values $B$2:$B$4
// and $C$2:$C$4, named by $B$1 and $C$1, both with categories $A$2:$A$4.
std::vector<model::Series> series_from_range(const model::Sheet& sheet, std::string_view sheet_part,
                                             const RangeRef& range, bool by_rows) {
    const std::uint32_t r0 = range.start.row, r1 = range.end.row;
    const std::uint32_t c0 = range.start.col, c1 = range.end.col;

    bool header_row = false;
    if (r1 > r0) {
        bool any_text = false;
        bool rest_ok = true;
        for (std::uint32_t c = c0; c <= c1; ++c) {
            if (series_cell_is_text(sheet, r0, c)) any_text = true;
            // The corner cell is exempt: 2024 in the corner beside "Q1" and "Q2" still makes a
            // header row, while a number further right makes the row data. Gaps are allowed as
            // long as some cell in the row is text.
            if (c != c0 && !is_text_or_empty(sheet, r0, c)) {
                rest_ok = false;
                break;
            }
        }
        header_row = any_text && rest_ok;
    }
    bool header_col = false;
    if (c1 > c0) {
        // An empty corner under a header row settles it without looking further, so a first column
        // of numbers, such as years, becomes categories instead of a series.
        if (header_row && sheet.value_at(r0, c0).kind() == ValueKind::Empty) {
            header_col = true;
        } else {
            header_col = true;
            // Starts below a header row, whose corner cell says nothing about the labels.
            for (std::uint32_t r = header_row ? r0 + 1 : r0; r <= r1; ++r) {
                if (!is_text_or_empty(sheet, r, c0)) {
                    header_col = false;
                    break;
                }
            }
        }
    }
    const std::uint32_t dr0 = header_row ? r0 + 1 : r0;
    const std::uint32_t dc0 = header_col ? c0 + 1 : c0;

    std::vector<model::Series> out;
    if (!by_rows) {
        for (std::uint32_t c = dc0; c <= c1; ++c) {
            model::Series s;
            s.values = absolute_range_text(sheet_part, {{dr0, c}, {r1, c}});
            if (header_row) s.name = absolute_cell_text(sheet_part, {r0, c});
            // Starts at the same row as the values, so each label lines up with its point.
            if (header_col) s.categories = absolute_range_text(sheet_part, {{dr0, c0}, {r1, c0}});
            out.push_back(std::move(s));
        }
    } else {
        for (std::uint32_t r = dr0; r <= r1; ++r) {
            model::Series s;
            s.values = absolute_range_text(sheet_part, {{r, dc0}, {r, c1}});
            if (header_col) s.name = absolute_cell_text(sheet_part, {r, c0});
            if (header_row) s.categories = absolute_range_text(sheet_part, {{r0, dc0}, {r0, c1}});
            out.push_back(std::move(s));
        }
    }
    return out;
}

calvix::Expected<SeriesLayout, CommandError> build_chart_series(
    const model::Sheet& sheet, std::string_view sheet_part, const std::vector<RangeRef>& areas) {
    if (areas.empty())
        return std::unexpected(CommandError::message("Select data for the chart first."));
    if (areas.size() == 1) {
        const RangeRef& a = areas.front();
        const std::uint64_t rows = series_range_height(a);
        const std::uint64_t cols = std::uint64_t{a.end.col - a.start.col} + 1;
        SeriesLayout out;
        out.range = a;
        // Rows become series only when the area is wider than its height plus one, the extra
        // column allowing for labels. Three rows by four columns stay series by column; three by
        // five turn to rows.
        out.by_rows = cols > rows + 1;
        out.series = series_from_range(sheet, sheet_part, a, out.by_rows);
        return out;
    }
    const RangeRef& first = areas.front();
    // Each later area needs a header and at least one value below it, hence two rows.
    bool shape_ok = series_range_height(first) >= 2;
    // Compares heights, not positions, so the columns may start on different rows.
    for (const RangeRef& a : areas) {
        if (a.start.col != a.end.col || series_range_height(a) != series_range_height(first))
            shape_ok = false;
    }
    if (shape_ok) {
        for (std::uint32_t r = first.start.row; r <= first.end.row; ++r) {
            if (!is_text_or_empty(sheet, r, first.start.col)) {
                shape_ok = false;
                break;
            }
        }
    }
    if (!shape_ok)
        return std::unexpected(CommandError::invalid(command_ids::kInsertChart, kMultiAreaShape));
    // A range one column wide gives exactly one series, so front() is the whole result.
    const std::string categories =
        series_from_range(sheet, sheet_part, first, false).front().values;
    SeriesLayout out;
    out.range = first;
    for (std::size_t i = 1; i < areas.size(); ++i) {
        model::Series s = std::move(series_from_range(sheet, sheet_part, areas[i], false).front());
        // The name is set only when the column's top cell is text, so a column that starts with a
        // number is refused.
        if (!s.name)
            return std::unexpected(CommandError::invalid(
                command_ids::kInsertChart, "multi-area series columns require headers"));
        s.categories = categories;
        out.series.push_back(std::move(s));
        const RangeRef& a = areas[i];
        // Grows the box over all areas; prepare_insert_chart uses it to place the chart to the
        // right of every one of them.
        out.range.start.row = std::min(out.range.start.row, a.start.row);
        out.range.start.col = std::min(out.range.start.col, a.start.col);
        out.range.end.row = std::max(out.range.end.row, a.end.row);
        out.range.end.col = std::max(out.range.end.col, a.end.col);
    }
    out.by_rows = false;
    return out;
}

// Edits the chart in place and needs its series already filled. A first series that has categories
// is left alone, because horizontal values are then already present.
void scatter_first_series_as_x(model::ChartKind kind, model::Chart& chart) {
    if (kind != model::ChartKind::Scatter && kind != model::ChartKind::ScatterLines) return;
    if (chart.series.size() < 2 || chart.series.front().categories) return;
    // Taken out before the erase, which destroys the first series along with its name.
    const std::string x = std::move(chart.series.front().values);
    chart.series.erase(chart.series.begin());
    for (model::Series& s : chart.series) s.categories = x;
}

// Skipped series leave no gap, so an index in the result need not match the index in `series`.
std::vector<RangeRef> series_value_ranges(const std::vector<model::Series>& series) {
    std::vector<RangeRef> out;
    for (const model::Series& s : series) {
        if (auto r = reference_rect(s.values)) out.push_back(*r);
    }
    return out;
}

}  // namespace calvix::engine
