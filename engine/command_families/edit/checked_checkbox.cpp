// engine/command_families/edit/checked_checkbox.cpp — filtered rows and ticked checkboxes.
#include "engine/command_families/edit/checked_checkbox.h"

#include "engine/command_families/format/style_args.h"
#include "engine/helpers/used_range.h"
#include "model/sheet.h"
#include "model/styles/style_table.h"

namespace calvix::engine {

// Finds ticked checkboxes that a clear could reach, leaving out the rows a filter hides. Both
// functions only read the sheet. The row scan walks the ordered row records from the range's first
// row and needs both the hidden flag and row_filtered.
std::set<std::uint32_t> filtered_rows_in(const model::Sheet& sheet, const RangeRef& range) {
    std::set<std::uint32_t> rows;
    for (auto it = sheet.rows->lower_bound(range.start.row);
         it != sheet.rows->end() && it->first <= range.end.row; ++it)
        if (it->second.hidden && sheet.row_filtered(it->first)) rows.insert(it->first);
    return rows;
}

bool has_checked_checkbox(std::span<const RangeRef> ranges, const model::StyleTable& styles,
                          const model::Sheet& sheet) {
    for (const RangeRef& range : ranges) {
        // Clipping keeps a selection of whole columns from scanning beyond the cells in use; a
        // range with nothing in use is skipped.
        const std::optional<RangeRef> cut = clip_to_used_range(sheet, range);
        if (!cut) continue;
        const std::set<std::uint32_t> hidden = filtered_rows_in(sheet, *cut);
        for (const model::StoredCell sc : sheet.cells().range_iter(*cut)) {
            if (hidden.contains(sc.row)) continue;
            // The cheap value test comes first, so the style lookup runs only for cells holding
            // TRUE.
            if (sc.cell.value.is_bool() && sc.cell.value.as_bool() &&
                is_checkbox_cell(styles, sheet, sc.row, sc.col))
                return true;
        }
    }
    return false;
}

}  // namespace calvix::engine
