// engine/cmd/pivot/pivot_chart_binding.cpp — chart_pivot_source_matches and
// clear_pivot_report.
#include "engine/cmd/pivot/pivot_chart_binding.h"

#include "core/name_compare.h"
#include "core/sheet_name.h"
#include "core/unicode.h"
#include "engine/commit/transaction.h"
#include "model/objects/pivot_table.h"
#include "model/workbook.h"

namespace calvix::engine {

bool chart_pivot_source_matches(std::string_view source, std::string_view sheet,
                                std::string_view pivot) {
    if (source.starts_with('[')) {
        const std::size_t close = source.find(']');
        if (close == std::string_view::npos) return false;
        source.remove_prefix(close + 1);
    }
    const std::size_t bang = source.find('!');
    if (bang == std::string_view::npos) return false;
    const std::string sheet_part = unquote_sheet_name(source.substr(0, bang));
    const std::string_view name_part = trim_white_space(source.substr(bang + 1));
    if (sheet_part.empty() || name_part.empty()) return false;
    return eq_ignore_ascii_case(sheet_part, sheet) && eq_ignore_ascii_case(name_part, pivot);
}

void clear_pivot_report(Transaction& tx, std::size_t sheet, std::size_t pivot) {
    const model::Sheet* s = tx.workbook.find_sheet(sheet);
    if (!s || pivot >= s->pivots->size() || !(*s->pivots)[pivot].last_range) return;
    const RangeRef range = *(*s->pivots)[pivot].last_range;
    if (auto taken = tx.take_range(sheet, range); !taken) return;
    if (auto w = tx.sheet_mut(sheet)) (*w)->pivots.write()[pivot].last_range.reset();
}

}  // namespace calvix::engine
