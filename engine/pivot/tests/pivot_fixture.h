// Helpers of the pivot tests: a workbook whose first sheet holds a small
// source, values written row by row from A1, and the report as plain text.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "engine/display/cell_text.h"
#include "engine/pivot/pivot_cache.h"
#include "engine/pivot/pivot_compute.h"
#include "model/workbook.h"

namespace calvix::engine::test {

// One source cell: a number, a text, or empty.
using Src = std::variant<std::monostate, double, std::string, bool>;

inline Value to_value(const Src& s) {
    if (auto* d = std::get_if<double>(&s)) return Value::number(*d);
    if (auto* t = std::get_if<std::string>(&s)) return Value::text_from_str(*t);
    if (auto* b = std::get_if<bool>(&s)) return Value::boolean(*b);
    return Value();
}

inline model::Workbook book(const std::vector<std::vector<Src>>& rows) {
    model::Workbook wb;
    model::Sheet& sheet = wb.sheet_mut(0);
    for (std::uint32_t r = 0; r < rows.size(); ++r)
        for (std::uint32_t c = 0; c < rows[r].size(); ++c) {
            Value v = to_value(rows[r][c]);
            if (!v.is_empty()) EXPECT_TRUE(sheet.set_value(r, c, v));
        }
    return wb;
}

inline std::string cell_text(const model::Workbook& wb, const ReportCell& cell) {
    if (cell.value.is_empty()) return "";
    return format_value_text(wb, cell.value, cell.number_format.value_or("General"));
}

// The grid, one line a row, cells joined by "|", trailing empty cells kept.
inline std::vector<std::string> grid_text(const model::Workbook& wb, const PivotReport& report) {
    std::vector<std::string> out;
    for (const auto& row : report.rows) {
        std::string line;
        for (std::size_t j = 0; j < row.size(); ++j) {
            if (j) line += "|";
            line += cell_text(wb, row[j]);
        }
        out.push_back(line);
    }
    return out;
}

inline PivotReport compute_or_fail(const model::Workbook& wb, const model::PivotTable& pivot) {
    auto cache = build_pivot_cache(wb, pivot.source, 0);
    EXPECT_TRUE(cache.has_value()) << (cache ? "" : cache.error());
    if (!cache) return {};
    auto report = pivot_compute(wb, pivot, *cache);
    EXPECT_TRUE(report.has_value()) << (report ? "" : report.error());
    return report ? *report : PivotReport{};
}

inline model::PivotField field(std::string name) {
    model::PivotField f;
    f.source_col = std::move(name);
    return f;
}

inline model::PivotValue value(std::string name, model::PivotFunc func, std::string caption) {
    model::PivotValue v;
    v.source_col = std::move(name);
    v.func = func;
    v.name = std::move(caption);
    return v;
}

}  // namespace calvix::engine::test
