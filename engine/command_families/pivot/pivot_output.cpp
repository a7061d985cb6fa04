// engine/command_families/pivot/pivot_output.cpp — clear_pivot_output.
#include "engine/command_families/pivot/pivot_output.h"

#include "engine/commit/transaction.h"
#include "model/objects/pivot_table.h"
#include "model/workbook.h"

namespace calvix::engine {

// Takes the cells of the pivot's last report off the sheet through the transaction, then forgets
// the recorded range. When taking the cells fails, the range stays recorded, because it still
// describes cells on the sheet.
void clear_pivot_output(Transaction& tx, std::size_t sheet, std::size_t pivot) {
    const model::Sheet* s = tx.workbook.find_sheet(sheet);
    if (!s || pivot >= s->pivots->size() || !(*s->pivots)[pivot].last_range) return;
    const RangeRef range = *(*s->pivots)[pivot].last_range;
    if (auto taken = tx.take_range(sheet, range); !taken) return;
    if (auto w = tx.sheet_mut(sheet)) (*w)->pivots.write()[pivot].last_range.reset();
}

}  // namespace calvix::engine
