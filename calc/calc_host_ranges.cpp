// calc/calc_host_ranges.cpp — interim range operations of CalcHost: ranges
// are read cell by cell through read_cell, the stored-cell walk declines, and
// nothing spills yet.
#include "calc/calc_host.h"

#include "model/workbook.h"

namespace calvix::calc {

std::vector<Value> CalcHost::read_range(std::uint64_t sheet, const RangeRef& range) {
    std::vector<Value> values;
    values.reserve((std::size_t(range.end.row) - range.start.row + 1) * (std::size_t(range.end.col) - range.start.col + 1));
    for (std::uint32_t r = range.start.row;; ++r) {
        for (std::uint32_t c = range.start.col;; ++c) {
            values.push_back(read_cell(sheet, r, c));
            if (c == range.end.col) break;
        }
        if (r == range.end.row) break;
    }
    return values;
}

bool CalcHost::visit_range_values(std::uint64_t, const RangeRef&, ValueVisitor) { return false; }

std::optional<RangeRef> CalcHost::sheet_used_range(std::uint64_t sheet) {
    if (sheet >= workbook_->sheets.size()) return std::nullopt;
    return workbook_->sheet(sheet).used_range();
}

std::optional<RangeRef> CalcHost::spill_range(std::uint64_t, std::uint32_t, std::uint32_t) { return std::nullopt; }

bool spill_blocked(const model::Workbook&, const FormulaMap&, const CellKey&, std::uint64_t, std::uint64_t) {
    return false;
}

}  // namespace calvix::calc
