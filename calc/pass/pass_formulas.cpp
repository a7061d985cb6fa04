// calc/pass/pass_formulas.cpp — finding the formula cells of a pass in the cell
// stores: along the seeds, or in one walk of every store (cut into stretches
// walked at once when asked).
#include "calc/pass/pass_formulas.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <memory>
#include <optional>
#include <system_error>

#include "calc/base/side_job.h"
#include "calc/base/store_walk.h"
#include "core/limits.h"
#include "model/workbook.h"

namespace calvix::calc {

namespace {

// Calls fn(k, cell) for every seed seeds[k] (sorted, repeats skipped) that
// is a stored cell. Seeds lying close together are matched against one walk of
// the cell store (cheap per cell, in storage order); scattered ones are
// looked up one by one.
template <class F>
void for_each_stored_seed(const model::Workbook& workbook, std::span<const CellKey> seeds, F&& fn) {
    constexpr std::uint32_t kNearRows = 64;  // seeds closer than this share a walk
    constexpr std::size_t kWalkFrom = 16;    // runs shorter than this are looked up
    std::size_t i = 0;
    while (i < seeds.size()) {
        const std::uint64_t sheet = seeds[i].sheet;
        std::size_t j = i + 1;
        std::uint32_t first_col = seeds[i].col, last_col = seeds[i].col;
        while (j < seeds.size() && seeds[j].sheet == sheet &&
               seeds[j].row - seeds[j - 1].row <= kNearRows) {
            first_col = std::min(first_col, seeds[j].col);
            last_col = std::max(last_col, seeds[j].col);
            ++j;
        }
        if (sheet < workbook.sheets.size()) {
            const model::CellStore& cells = workbook.sheet(sheet).cells();
            if (j - i < kWalkFrom) {
                for (std::size_t k = i; k < j; ++k) {
                    if (k > i && seeds[k] == seeds[k - 1]) continue;
                    if (model::CellPtr cell = cells.get(seeds[k].row, seeds[k].col)) fn(k, *cell);
                }
            } else {
                const RangeRef span{{seeds[i].row, first_col}, {seeds[j - 1].row, last_col}};
                std::size_t k = i;
                for (const model::StoredCell c : cells.range_iter(span)) {
                    const CellKey at{sheet, c.row, c.col};
                    while (k < j && seeds[k] < at) ++k;
                    if (k == j) break;
                    if (seeds[k] != at) continue;
                    fn(k, c.cell);
                    while (k < j && seeds[k] == at) ++k;
                }
            }
        }
        i = j;
    }
}

// The formula cells one stretch of the walk met: their map's cells and the
// cells whose formula text does not parse.
struct Stretch {
    WalkStretch walk;
    FormulaMap::Builder::Part part;
    std::vector<CellKey> left_out;
};

// Walks one stretch, within the grid.
void walk_stretch(const model::Workbook& workbook, Stretch& out) {
    FormulaMap::Builder::Part& builder = out.part;
    // Each formula's record is read kLag formula cells after the walk met
    // it, its load started when met: a million records would otherwise be
    // waited for one by one.
    struct Met {
        CellKey key;
        const model::Formula* formula;
    };
    constexpr std::size_t kLag = 16;
    std::array<Met, kLag> ring{};
    std::size_t met = 0;
    const auto take = [&](const Met& m) {
        if (const std::optional<FormulaEntry> entry = builder.entry_of(*m.formula)) {
            builder.add(m.key, *entry);
        } else {
            out.left_out.push_back(m.key);
        }
    };
    walk_stretch_cells(workbook, out.walk, CellRef{kLastRow, kLastCol},
                       [&](std::size_t s, const model::StoredCell& c) {
                           if (!c.cell.has_formula()) return;
                           const model::Formula* formula = &*c.cell.formula;
                           __builtin_prefetch(formula);
                           Met& slot = ring[met++ % kLag];
                           if (met > kLag) take(slot);
                           slot = Met{CellKey{s, c.row, c.col}, formula};
                       });
    for (std::size_t i = met > kLag ? met - kLag : 0; i < met; ++i) take(ring[i % kLag]);
}

}  // namespace

PassFormulas pass_formulas(const model::Workbook& workbook, std::span<const CellKey> seeds) {
    FormulaMap::Builder builder(seeds.size());
    std::vector<std::size_t> slots(seeds.size(), FormulaMap::npos);
    for_each_stored_seed(workbook, seeds, [&](std::size_t k, model::CellView cell) {
        if (!cell.has_formula()) return;
        const std::optional<FormulaEntry> entry = builder.entry_of(*cell.formula);
        if (!entry) return;  // the text does not parse: the cell keeps its value
        // The seeds come sorted without repeats, so slots follow their order.
        slots[k] = builder.size();
        builder.add(seeds[k], *entry);
    });
    return PassFormulas{std::move(builder).build(), std::move(slots)};
}

FullPass full_pass(const model::Workbook& workbook, unsigned walkers) {
    return full_pass(workbook, cut_walk(workbook, std::max(walkers, 1u)));
}

FullPass full_pass(const model::Workbook& workbook, std::vector<WalkStretch> walk) {
    std::vector<Stretch> stretches;
    for (WalkStretch& part : walk) stretches.push_back({std::move(part), {}, {}});
    FormulaMap::Builder builder;
    {
        std::vector<std::size_t> rooms;
        for (const Stretch& stretch : stretches) rooms.push_back(stretch.walk.cells);
        std::vector<FormulaMap::Builder::Part> parts = builder.split(rooms);
        for (std::size_t k = 0; k < stretches.size(); ++k) stretches[k].part = std::move(parts[k]);
    }
    {
        // Walks on threads of their own are joined (and what they threw
        // thrown) before the stretches go.
        std::vector<std::unique_ptr<SideJob>> jobs;
        std::size_t inline_from = stretches.size();
        for (std::size_t k = 1; k < stretches.size(); ++k) {
            try {
                jobs.push_back(std::make_unique<SideJob>(
                    [&workbook, &stretch = stretches[k]] { walk_stretch(workbook, stretch); }));
            } catch (const std::system_error&) {
                inline_from = k;  // no more threads: the rest is walked here
                break;
            }
        }
        walk_stretch(workbook, stretches.front());
        for (std::size_t k = inline_from; k < stretches.size(); ++k)
            walk_stretch(workbook, stretches[k]);
        for (const std::unique_ptr<SideJob>& job : jobs) job->wait();
    }
    std::vector<CellKey> left_out;
    {
        std::vector<FormulaMap::Builder::Part> parts;
        for (Stretch& stretch : stretches) {
            parts.push_back(std::move(stretch.part));
            left_out.insert(left_out.end(), stretch.left_out.begin(), stretch.left_out.end());
        }
        builder.join(std::move(parts));
    }

    FullPass out;
    out.formulas.map = std::move(builder).build();
    if (!left_out.empty()) {
        const CellKeys keys = out.formulas.map.keys();
        out.seeds.reserve(keys.size() + left_out.size());
        std::merge(keys.begin(), keys.end(), left_out.begin(), left_out.end(),
                   std::back_inserter(out.seeds));
        out.formulas.slots.reserve(out.seeds.size());
        for (const CellKey& key : out.seeds)
            out.formulas.slots.push_back(out.formulas.map.slot_of(key));
    }
    return out;
}

}  // namespace calvix::calc
