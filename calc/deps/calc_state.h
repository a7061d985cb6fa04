// calc/deps/calc_state.h — CalcState: what an open document keeps between
// recalculations (the dependency index, its circular references, the random
// state that RAND and its kin go on from, and a count of evaluated formulas).
//
// One per document, created with it and kept for its life; it belongs to the
// document, not to a workbook version, so whoever puts another version in
// place rebuilds the index (rebuild_dependencies) before the next edit.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "calc/base/array_counts.h"
#include "calc/base/cell_key.h"
#include "calc/base/limits.h"
#include "calc/base/refused_arrays.h"
#include "calc/deps/dependency_index.h"
#include "core/cow.h"
#include "model/refused_arrays.h"

namespace calvix::calc {

// The random state of a new document.
inline constexpr std::uint64_t kNewDocumentRandomState = 0x9E3779B97F4A7C15ull;

struct CalcState {
    // When set, every pass takes NOW from here instead of the clock.
    std::optional<double> fixed_now;
    // The path of the document's file that CELL("filename") names; empty
    // while the document has none. Its document keeps it up to date.
    std::string file_path;
    // The document's circular references: one cell per cycle found.
    std::vector<CellKey> circular;
    // Which formula cells read which cells.
    DependencyIndex deps;
    // The generator state every pass borrows and advances.
    std::uint64_t random_state = kNewDocumentRandomState;
    // Formula cells evaluated by the last run, summed over its passes
    // (iteration passes do not add to it).
    std::uint64_t evaluated = 0;
    // Full recalculations of workbooks with at least this many stored cells
    // rebuild the index and write values beside the evaluation, when more
    // than one processor is usable (the same results; tests lower it to run
    // small workbooks both ways).
    std::size_t beside_from = kBesideFromCells;
    // An edit that changed at least this many cells (and a quarter of the
    // stored ones) rebuilds the index rather than filing them one by one
    // (the same index; tests lower it to run small edits both ways).
    std::size_t rebuild_from = kRebuildFromChangedCells;
    // Changed blocks of constants of at least this many cells are taken as
    // a whole (the same results; tests lower it to run small edits both
    // ways).
    std::size_t constant_block_from = kConstantBlockFromCells;
    // Passes with at least this many formula cells, counted by their work
    // (calc/base/limits.h), evaluate what they can on several threads
    // first, on `eval_threads` of them (0: as many as the process may run at
    // once, at most kMaxEvalThreads; 1: never). The results are the same
    // either way; tests set both to run small workbooks both ways.
    std::size_t parallel_from = kParallelFromFormulas;
    unsigned eval_threads = 0;
    // The LAMBDA work each formula evaluation may do (calc/base/limits.h),
    // and that a pivot report's calculated fields share; tests lower it so
    // that a runaway recursion spends it quickly.
    std::uint64_t lambda_budget = kLambdaBudget;
    // The elements the legacy array formulas of the workbook may store in
    // all (calc/base/limits.h; tests lower it), and the formulas refused for
    // it, their blocks showing #NUM!: kept from run to run, so that a refused
    // formula is tried again once the room it wants is free, and refilled by
    // every full recalculation. The list is the one the sheets of the version
    // last recalculated hold, each sheet's part taken from the list handle
    // beside it (calc/deps/refused_follow.h).
    std::uint64_t array_formula_cells_limit = kMaxArrayFormulaCellsInWorkbook;
    RefusedArrays refused_arrays;
    std::vector<Cow<model::RefusedArrayList>> refused_from;
    // What those formulas store, as the last run left it; none until a run
    // counted it, or once the workbook was put back under the index.
    std::optional<ArrayCounts> array_counts;
};

}  // namespace calvix::calc
