// calc/base/store_walk.cpp — cutting the walk of the stored cells into stretches.
#include "calc/base/store_walk.h"

#include "model/workbook.h"

namespace calvix::calc {

std::vector<WalkStretch> cut_walk(const model::Workbook& workbook, unsigned parts) {
    const std::uint64_t total = workbook.stored_cell_count();
    std::vector<WalkStretch> stretches(1);
    if (parts > 1) {
        std::uint64_t seen = 0;
        for (std::size_t s = 0; s < workbook.sheets.size(); ++s) {
            const model::CellStore& cells = workbook.sheet(s).cells();
            for (const std::uint32_t n : cells.band_numbers()) {
                const std::uint64_t size = cells.band(n)->size();
                if (stretches.size() < parts && stretches.back().cells > 0 &&
                    seen >= total * stretches.size() / parts) {
                    const WalkPoint cut{s, model::Band::first_row(n)};
                    stretches.back().to = cut;
                    stretches.emplace_back().from = cut;
                }
                stretches.back().cells += size;
                seen += size;
            }
        }
    } else {
        stretches.back().cells = total;
    }
    stretches.back().to = WalkPoint{workbook.sheets.size(), 0};
    return stretches;
}

}  // namespace calvix::calc
