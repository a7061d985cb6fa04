// ui/grid/menus/filter_values.cpp — an autofilter column's value list.
#include "ui/grid/menus/filter_values.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <tuple>

#include "core/name_compare.h"
#include "core/unicode.h"
#include "engine/display/cell_text.h"
#include "model/sheet.h"
#include "model/workbook.h"

namespace calvix::ui::grid {

namespace {

// A value's place in the list: kind rank, a number, a text.
using SortKey = std::tuple<int, std::int64_t, std::string>;

std::int64_t scaled(double v) {
    if (std::isnan(v)) return 0;
    const double s = std::trunc(v * 1'000'000.0);
    constexpr double kMax = 9.2233720368547748e18;
    if (s >= kMax) return std::numeric_limits<std::int64_t>::max();
    if (s <= -kMax) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(s);
}

SortKey sort_key(const Value& v, const std::string& shown) {
    if (v.is_empty()) return {9, 0, {}};
    if (v.is_number()) return {0, scaled(v.as_number()), {}};
    if (v.is_text()) return {1, 0, lowercase_full(v.as_text())};
    if (v.is_bool()) return {2, v.as_bool() ? 1 : 0, {}};
    if (v.is_error()) return {3, 0, std::string(error_literal(v.as_error()))};
    return {3, 0, shown};
}

}  // namespace

std::vector<FilterValue> filter_values(const model::Workbook& workbook, std::uint64_t sheet_index,
                                       std::uint32_t column) {
    if (sheet_index >= workbook.sheets.size()) return {};
    const model::Sheet& sheet = workbook.sheet(sheet_index);
    if (!sheet.autofilter->has_value()) return {};
    const model::AutoFilter& filter = **sheet.autofilter;
    const std::uint32_t offset =
        column >= filter.range.start.col ? column - filter.range.start.col : 0;
    const model::FilterCriterion* criterion = nullptr;
    for (const auto& [at, c] : filter.criteria)
        if (at == offset) {
            criterion = &c;
            break;
        }
    const auto* values =
        criterion ? std::get_if<model::FilterCriterion::Values>(&criterion->data) : nullptr;
    const auto checked = [&](const std::string& text, bool blank) {
        if (!values) return true;
        if (blank) return values->blanks;
        return std::any_of(values->values.begin(), values->values.end(),
                           [&](const std::string& v) { return eq_ignore_ascii_case(v, text); });
    };

    std::map<std::pair<SortKey, std::string>, bool> entries;
    const std::uint32_t first = filter.range.start.row + 1;
    const std::uint64_t last = std::min<std::uint64_t>(
        filter.range.end.row, std::uint64_t{filter.range.start.row} + kFilterRowsMax);
    // Rows past the sheet's used range are all blank: one entry stands for them.
    const std::optional<RangeRef> used = sheet.used_range();
    const std::uint64_t scanned = used ? std::min<std::uint64_t>(last, used->end.row) : 0;
    if (last >= first && (!used || last > scanned))
        entries.try_emplace({sort_key(Value(), kBlanksEntry), kBlanksEntry},
                            checked(kBlanksEntry, true));
    for (std::uint64_t r = first; used && r <= scanned; ++r) {
        const auto row = static_cast<std::uint32_t>(r);
        const Value v = sheet.value_at(row, column);
        const bool blank = v.is_empty() || (v.is_text() && v.as_text().empty());
        std::string text = blank ? std::string(kBlanksEntry)
                                 : engine::cell_view_text(workbook, sheet, row, column);
        SortKey key = sort_key(blank ? Value() : v, text);
        const bool on = checked(text, blank);
        entries.try_emplace({std::move(key), std::move(text)}, on);
    }
    std::vector<FilterValue> out;
    out.reserve(entries.size());
    for (const auto& [key, on] : entries) out.push_back(FilterValue{key.second, on});
    return out;
}

}  // namespace calvix::ui::grid
