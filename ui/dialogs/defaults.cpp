// ui/dialogs/defaults.cpp — the default data range of the data dialogs.
#include "ui/dialogs/defaults.h"

#include "engine/helpers/sheet_regions.h"
#include "model/objects/table.h"
#include "model/sheet.h"
#include "ui/dialogs/open.h"

namespace calvix::ui::dialogs {

std::string default_data_range(const SharedValues& shared, const std::string& selection_text) {
    // Without a sheet there are no tables or region to look in, so the caller's text goes back
    // before the sheet is dereferenced.
    if (!shared.sheet) return selection_text;
    const RangeRef& last = shared.selection;
    if (last.start != last.end) return selection_text;
    const CellRef at = shared.active;
    for (const model::Table& table : *shared.sheet->tables) {
        const RangeRef& r = table.range;
        // Both ends of a table's range belong to it, so a cell on its last row or column still
        // counts as inside.
        if (at.row < r.start.row || at.row > r.end.row || at.col < r.start.col ||
            at.col > r.end.col)
            continue;
        const std::uint32_t totals = table.totals_row ? 1 : 0;
        const std::uint32_t header = table.header_row ? 1 : 0;
        RangeRef out = r;
        // A1:C5 with header and totals rows gives A1:C4, while A1:C2 holds no data row and stays
        // whole.
        if (r.end.row >= r.start.row + header + totals) out.end.row = r.end.row - totals;
        return out.to_a1();
    }
    return engine::current_region(*shared.sheet, at.row, at.col).to_a1();
}

std::string default_data_range(const engine::Engine& engine, const std::string& selection_text) {
    return default_data_range(shared_values(engine), selection_text);
}

}  // namespace calvix::ui::dialogs
