// engine/cmd/pivot/pivot_chart_binding.cpp — chart_pivot_source_matches and
// clear_pivot_report.
#include "engine/cmd/pivot/pivot_chart_binding.h"

#include "core/name_compare.h"
#include "engine/commit/transaction.h"
#include "engine/pivot/pivot_chart_series.h"
#include "model/objects/pivot_table.h"
#include "model/workbook.h"

namespace calvix::engine {

// Splits the link text into sheet and pivot names and compares both; a text that can't be split
// gives false, not an error.
bool chart_pivot_source_matches(std::string_view source, std::string_view sheet,
                                std::string_view pivot) {
    const auto parts = split_pivot_link(source, false);
    return parts && eq_ignore_ascii_case(parts->first, sheet) &&
           eq_ignore_ascii_case(parts->second, pivot);
}

void clear_pivot_report(Transaction& tx, std::size_t sheet, std::size_t pivot) {
    const model::Sheet* s = tx.workbook.find_sheet(sheet);
    if (!s || pivot >= s->pivots->size() || !(*s->pivots)[pivot].last_range) return;
    // Copied out, since the steps below change the sheet this value is read from.
    const RangeRef range = *(*s->pivots)[pivot].last_range;
    // The cells go first: if taking them fails, the range stays recorded and the report can still
    // be found.
    if (auto taken = tx.take_range(sheet, range); !taken) return;
    if (auto w = tx.sheet_mut(sheet)) (*w)->pivots.write()[pivot].last_range.reset();
}

}  // namespace calvix::engine
