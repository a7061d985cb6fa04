// engine/pivot/pivot_chart_series.cpp — pivot chart series and links.
#include "engine/pivot/pivot_chart_series.h"

#include <algorithm>

#include "core/name_compare.h"
#include "core/sheet_name.h"
#include "core/unicode.h"
#include "engine/pivot/pivot_compute.h"
#include "model/workbook.h"

namespace calvix::engine {

namespace {

// The rows as absolute references of column `col`: one run "S!$A$4:$A$9",
// a single row "S!$A$4", several runs "(S!$A$4:$A$5,S!$A$7)".
std::string rows_reference(const std::string& sheet, std::uint32_t col,
                           const std::vector<std::uint32_t>& rows) {
    const std::string letters = "$" + column_letters(col) + "$";
    std::vector<std::string> runs;
    for (std::size_t i = 0; i < rows.size();) {
        std::size_t j = i;
        while (j + 1 < rows.size() && rows[j + 1] == rows[j] + 1) ++j;
        std::string run = sheet + "!" + letters + std::to_string(rows[i] + 1);
        if (j > i) run += ":" + letters + std::to_string(rows[j] + 1);
        runs.push_back(std::move(run));
        i = j + 1;
    }
    if (runs.size() == 1) return runs.front();
    std::string joined = "(";
    for (std::size_t i = 0; i < runs.size(); ++i) {
        if (i) joined += ",";
        joined += runs[i];
    }
    return joined + ")";
}

std::string string_literal(std::string_view text) {
    std::string out = "=\"";
    for (char c : text) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

}  // namespace

std::vector<model::Series> pivot_chart_series(std::string_view sheet, CellRef top_left,
                                              const PivotReport& report) {
    std::vector<model::Series> out;
    if (report.leaf_rows.empty()) return out;
    const std::string quoted = quote_sheet_name(sheet);
    std::vector<std::uint32_t> rows;
    const std::size_t n = std::min(report.leaf_rows.size(), kMaxPivotChartPoints);
    for (std::size_t i = 0; i < n; ++i) rows.push_back(top_left.row + report.leaf_rows[i]);
    std::optional<std::string> categories;
    if (report.label_column)
        categories = rows_reference(quoted, top_left.col + *report.label_column, rows);
    for (const PivotSeries& entry : report.series) {
        model::Series s;
        s.name = string_literal(entry.name);
        s.values = rows_reference(quoted, top_left.col + entry.column, rows);
        s.categories = categories;
        out.push_back(std::move(s));
    }
    return out;
}

std::string pivot_link_text(std::string_view sheet, std::string_view pivot) {
    return quote_sheet_name(sheet) + "!" + std::string(pivot);
}

std::optional<std::pair<std::string, std::string_view>> split_pivot_link(std::string_view link,
                                                                         bool at_last_bang) {
    if (link.starts_with('[')) {
        const std::size_t close = link.find(']');
        if (close == std::string_view::npos) return std::nullopt;
        link.remove_prefix(close + 1);
    }
    const std::size_t bang = at_last_bang ? link.rfind('!') : link.find('!');
    if (bang == std::string_view::npos) return std::nullopt;
    std::string sheet_part = unquote_sheet_name(link.substr(0, bang));
    const std::string_view name_part = trim_white_space(link.substr(bang + 1));
    if (sheet_part.empty() || name_part.empty()) return std::nullopt;
    return std::pair{std::move(sheet_part), name_part};
}

bool pivot_link_names(std::string_view link, std::string_view sheet, std::string_view pivot) {
    const auto parts = split_pivot_link(link, true);
    return parts && eq_ignore_ascii_case(parts->first, sheet) &&
           eq_ignore_ascii_case(parts->second, pivot);
}

void update_pivot_charts(model::Workbook& workbook, std::string_view sheet, std::string_view pivot,
                         CellRef top_left, const PivotReport& report) {
    auto bound = [&](const model::Chart& c) {
        return c.pivot && pivot_link_names(*c.pivot, sheet, pivot);
    };
    std::optional<std::vector<model::Series>> series;
    for (std::size_t s = 0; s < workbook.sheets.size(); ++s) {
        if (std::ranges::none_of(*workbook.sheet(s).charts, bound)) continue;
        if (!series) series = pivot_chart_series(sheet, top_left, report);
        for (model::Chart& c : workbook.sheet_mut(s).charts.write())
            if (bound(c)) c.series = *series;
    }
}

}  // namespace calvix::engine
