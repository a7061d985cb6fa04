// model/objects/table.cpp — finding a table column by name and the table's data rows.
#include "model/objects/table.h"

#include "core/name_compare.h"

namespace calvix::model {

std::optional<std::size_t> Table::column_index(std::string_view name) const noexcept {
    for (std::size_t i = 0; i < columns.size(); ++i) {
        if (eq_ignore_ascii_case(columns[i].name, name)) return i;
    }
    return std::nullopt;
}

std::optional<std::pair<std::uint32_t, std::uint32_t>> Table::data_rows() const noexcept {
    // 64-bit arithmetic: a one-row range with both a header and a totals row
    // must come out empty, not wrap around.
    const std::int64_t first = std::int64_t{range.start.row} + (header_row ? 1 : 0);
    const std::int64_t last = std::int64_t{range.end.row} - (totals_row ? 1 : 0);
    if (first > last) return std::nullopt;
    return std::pair{static_cast<std::uint32_t>(first), static_cast<std::uint32_t>(last)};
}

}  // namespace calvix::model
