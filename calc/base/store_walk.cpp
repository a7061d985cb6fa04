// calc/base/store_walk.cpp — the bands of the walk of the formula cells, found
// from the leaves' counts, and their cutting into stretches.
#include "calc/base/store_walk.h"

#include "model/workbook.h"

namespace calvix::calc {

namespace {

// A band that holds a leaf that may hold a formula, and how many cells such
// leaves of it hold (their formulas where the counts are known).
struct WalkBand {
    std::size_t sheet;
    std::uint32_t number;
    std::uint64_t cells;
};

std::vector<WalkBand> walk_bands(const model::Workbook& workbook) {
    std::vector<WalkBand> bands;
    for (std::size_t s = 0; s < workbook.sheets.size(); ++s) {
        workbook.sheet(s).cells().for_each_leaf(
            [&](std::uint32_t base, const model::Band::Leaf& leaf) {
                if (!may_hold_formulas(leaf)) return;
                const std::uint64_t cells = formula_bound(leaf);
                const std::uint32_t number = model::Band::number_of(base);
                if (!bands.empty() && bands.back().sheet == s && bands.back().number == number) {
                    bands.back().cells += cells;
                } else {
                    bands.push_back(WalkBand{s, number, cells});
                }
            });
    }
    return bands;
}

// Adds the band to the stretch, widening its last span when the band follows
// it on the same sheet.
void add_band(WalkStretch& stretch, const WalkBand& band) {
    const std::uint32_t first = model::Band::first_row(band.number);
    const std::uint32_t last = first + model::Band::kRowMask;
    if (!stretch.spans.empty()) {
        WalkSpan& back = stretch.spans.back();
        if (back.sheet == band.sheet && back.last_row + 1 == first) {
            back.last_row = last;
            stretch.cells += band.cells;
            return;
        }
    }
    stretch.spans.push_back(WalkSpan{band.sheet, first, last});
    stretch.cells += band.cells;
}

}  // namespace

std::uint64_t formula_cell_bound(const model::Workbook& workbook) {
    std::uint64_t bound = 0;
    for (std::size_t s = 0; s < workbook.sheets.size(); ++s)
        workbook.sheet(s).cells().for_each_leaf(
            [&bound](std::uint32_t, const model::Band::Leaf& leaf) {
                bound += formula_bound(leaf);
            });
    return bound;
}

std::vector<WalkStretch> cut_walk(const model::Workbook& workbook, unsigned parts) {
    const std::vector<WalkBand> bands = walk_bands(workbook);
    std::uint64_t total = 0;
    for (const WalkBand& band : bands) total += band.cells;
    std::vector<WalkStretch> stretches(1);
    std::uint64_t seen = 0;
    for (const WalkBand& band : bands) {
        if (parts > 1 && stretches.size() < parts && stretches.back().cells > 0 &&
            seen >= total * stretches.size() / parts)
            stretches.emplace_back();
        add_band(stretches.back(), band);
        seen += band.cells;
    }
    return stretches;
}

}  // namespace calvix::calc
