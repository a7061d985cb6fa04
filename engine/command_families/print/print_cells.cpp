// engine/command_families/print/print_cells.cpp — keeping or dropping a printed cell.
#include "engine/command_families/print/print_cells.h"

#include <algorithm>

namespace calvix::engine {

namespace {

// Decides whether a cell's draw record is kept, returning at the first reason found: the caller's
// marks, then merged areas, the stored value and finally the six border lines.
bool drawn(const model::BorderLine& line) noexcept {
    return line.style != model::BorderStyle::None || !line.color.is_auto();
}

}  // namespace

bool print_cell_needed(const PrintCellArea& page, const PrintCellMarks& cell) {
    if (cell.has_fill || cell.cond_format_result) return true;
    if (std::any_of(page.merges.begin(), page.merges.end(),
                    [&](const RangeRef& m) { return m.start == cell.at; }))
        return true;
    // A null pointer means no stored value here, so the decision falls through to the borders.
    const Value* value = page.sheet.value_ref_at(cell.at.row, cell.at.col);
    if (value && !value->is_empty()) return true;
    const model::Borders& b = cell.style.borders;
    return drawn(b.left) || drawn(b.right) || drawn(b.top) || drawn(b.bottom) ||
           drawn(b.diag_down) || drawn(b.diag_up);
}

}  // namespace calvix::engine
