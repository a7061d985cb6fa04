// engine/helpers/array_blocks.cpp — the array formula blocks meeting a rectangle.
#include "engine/helpers/array_blocks.h"

#include <algorithm>

#include "model/cells/band.h"

namespace calvix::engine {

namespace {

void add_block(std::vector<RangeRef>& out, const RangeRef& block) {
    if (block.start == block.end) return;  // a one-cell array has no part to cut
    if (std::find(out.begin(), out.end(), block) == out.end()) out.push_back(block);
}

}  // namespace

std::vector<RangeRef> array_blocks_meeting(const model::Sheet& sheet, const RangeRef& area) {
    std::vector<RangeRef> out;
    for (const auto& [range, anchor] : *sheet.spill_ranges) {
        if (!range.intersects(area)) continue;
        model::CellPtr a = sheet.cells().get(anchor.row, anchor.col);
        if (!a || !a->has_formula()) continue;
        if (const RangeRef* block = a->formula->array()) {
            if (block->start == anchor && block->intersects(area)) add_block(out, *block);
        } else {
            // A spill of any other formula (a dynamic array): the formula
            // stays in its anchor while its result fills the range, and
            // moving or cutting any cell of it breaks the spill as surely as
            // cutting a legacy array's block.
            add_block(out, range);
        }
    }
    // Only formulas hold arrays: leaves without one are not read.
    const model::detail::LeafFilter with_formulas = [](const model::Band::Leaf& leaf) noexcept {
        return leaf.counts.formulas > 0;
    };
    sheet.cells().for_each_run(area, with_formulas, [&](const model::CellRun& run) {
        for (std::uint32_t i = 0; i < run.size(); ++i) {
            const model::CellView c = run.cell(i);
            if (c.has_formula() && c.formula->array()) add_block(out, *c.formula->array());
        }
        return true;
    });
    return out;
}

}  // namespace calvix::engine
