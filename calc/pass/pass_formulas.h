// calc/pass/pass_formulas.h — the formula cells a recalculation pass evaluates:
// those among the pass's seeds (pass_formulas), or every formula cell of the
// workbook for a full recalculation (full_pass), with the formula map the
// pass's host works over.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "calc/base/cell_key.h"
#include "calc/base/cell_keys.h"
#include "calc/base/formula_map.h"

namespace calvix::model {
struct Workbook;
}

namespace calvix::calc {

struct WalkStretch;

// The formula cells of a pass: every seed stored with a formula whose tree
// is kept or parses, borrowing the kept tree; and, beside the seeds, the
// slot of each in the map (npos for those left out), so that the write-back
// reaches the pass's values without a lookup. No slots: the seeds are the
// map's cells, seed i at slot i.
struct PassFormulas {
    FormulaMap map;
    std::vector<std::size_t> slots;

    CellKeys seeds_or(std::span<const CellKey> seeds) const {
        return slots.empty() ? map.keys() : CellKeys(seeds);
    }
};

// The formula cells among `seeds` (sorted).
PassFormulas pass_formulas(const model::Workbook& workbook, std::span<const CellKey> seeds);

// Every formula cell of the workbook within the grid, in CellKey order, and
// the formula cells of a pass over them all, from one walk of the stores.
// The seeds are kept apart from the map's cells only when some formula text
// does not parse.
struct FullPass {
    std::vector<CellKey> seeds;
    PassFormulas formulas;
};

// With `walkers` above one, the stores are cut into that many stretches of
// about as many cells, walked at once on threads of their own (the workbook
// must not change meanwhile); the result is the same.
FullPass full_pass(const model::Workbook& workbook, unsigned walkers = 1);

// The same over the walk as cut_walk cut it (calc/base/store_walk.h), each
// stretch on a thread of its own but the first.
FullPass full_pass(const model::Workbook& workbook, std::vector<WalkStretch> walk);

}  // namespace calvix::calc
