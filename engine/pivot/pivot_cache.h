// engine/pivot/pivot_cache.h — PivotCache: a pivot table's source read once
// into uniquely named, typed fields and plain records; resolving a source
// text to one rectangle of one sheet, and writing a rectangle as a source.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/cell_ref.h"
#include "core/expected.h"
#include "core/value.h"
#include "engine/limits.h"
#include "engine/pivot/pivot_cells.h"
#include "engine/pivot/pivot_text_numbers.h"

namespace calvix::model {
struct Workbook;
}

namespace calvix::engine {

struct PivotCache {
    std::vector<std::string> names;           // unique under ASCII case folding
    std::vector<std::string> number_formats;  // of each field's first data cell
    std::vector<bool> numeric;                // some value, and every non-empty one a Number
    std::vector<bool> dates;                  // numeric with a date-time format
    // The records, row-major: `names.size()` values per record, arrays
    // reduced to their top-left element. One flat block keeps the cache near
    // the size of the values themselves; the values read from the sheet's
    // stored cells are views that the sheet's store, held here, keeps alive.
    PivotCells cells;
    // Per field, its texts numbered by item identity (empty for a field
    // without texts, and in caches made by hand).
    std::vector<PivotTextNumbers> texts;
    std::size_t sheet = 0;
    RangeRef range;  // header row included

    std::size_t width() const noexcept { return names.size(); }
    std::size_t record_count() const noexcept {
        return names.empty() ? 0 : cells.size() / names.size();
    }
    std::span<const Value> record(std::size_t index) const noexcept {
        return {cells.data() + index * names.size(), names.size()};
    }
    // The first field whose name equals `name` under ASCII case folding.
    std::optional<std::size_t> field_index(std::string_view name) const noexcept;
};

using PivotSourceRange = std::pair<std::size_t, RangeRef>;

// The sheet and rectangle a stored source names: a table (header row
// included, total row left out), a range with or without a sheet part (whole
// rows or columns cut to the used range), or a defined name (at most four in
// a chain). `default_sheet` is the sheet of a range without a sheet part and
// the scope names are looked up in first; callers pass depth 0.
[[nodiscard]] calvix::Expected<PivotSourceRange, std::string> resolve_pivot_source(
    const model::Workbook& workbook, std::string_view text, std::size_t default_sheet,
    unsigned depth = 0);

// Reads the source into a cache; never changes the workbook. A field of
// more than `most_numbered_texts` distinct texts gets no numbered texts:
// a reader that only asks whether a field has few items spares numbering
// an identifier column.
[[nodiscard]] calvix::Expected<PivotCache, std::string> build_pivot_cache(
    const model::Workbook& workbook, std::string_view source, std::size_t default_sheet,
    std::size_t most_numbered_texts = SIZE_MAX);

// "Sheet1!$A$1:$E$200": the canonical text of a rectangle.
std::string pivot_source_text(std::string_view sheet_name, const RangeRef& range);

}  // namespace calvix::engine
