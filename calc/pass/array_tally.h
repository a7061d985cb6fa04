// calc/pass/array_tally.h — ArrayTally: the elements the legacy array formulas
// of a workbook store, against the one bound they share
// (kMaxArrayFormulaCellsInWorkbook), through one recalculation run.
//
// The tally starts from what the workbook's spills keep and follows each
// formula the run evaluates: its own count is replaced, never added to. A
// formula whose result would take the tally past the bound is refused: it
// shows #NUM! over its block, which stores one element. So a stored formula
// keeps its place whatever else is evaluated with it (only its own result's
// growth can refuse it), and a formula waiting for room takes it in the
// order the run evaluates the formulas, the cells' order where none reads
// another; once room is freed, the refused formulas it would hold are tried
// again (retry_seeds). A formula whose block cannot be placed (#SPILL!)
// stores nothing and counts nothing, refused or not: at the end of a run the
// tally is what the spills keep, so the next run, which counts from the
// spills, finds the room this one left and no more.
//
// Counting every formula's spill costs a walk over every spill of the
// workbook, which an edit need not pay: a run starts from the counts the run
// before left (ArrayCounts), the changed cells' counted again, and leaves its
// own. Without them (a first run, a version put back) the tally holds a
// bound above the sum until a decision could go either way (every spilled
// value and anchor of the sheets, taken from their maps' sizes, each
// evaluated formula's change on top), and counts exactly only then, at most
// once a run. The decisions are those the exact sum gives.
//
// Only the pass's own host uses it, on the thread that runs the pass: the
// workers of a parallel pass never evaluate a legacy array formula.
#pragma once

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <vector>

#include "calc/base/array_counts.h"
#include "calc/base/cell_key.h"
#include "calc/base/pass_tables.h"
#include "calc/base/refused_arrays.h"
#include "core/cell_ref.h"

namespace calvix::model {
struct Workbook;
}  // namespace calvix::model

namespace calvix::calc {

class ArrayTally {
  public:
    // A tally of `workbook` (which outlives it) under `limit`, the formulas
    // of `refused` waiting for room, from the counts the run before left
    // when they still hold.
    ArrayTally(const model::Workbook& workbook, std::uint64_t limit, RefusedArrays refused,
               std::optional<ArrayCounts> counted = std::nullopt);

    // Counts what the workbook's legacy array formulas store now, once: a
    // full recalculation counts before it clears the spills, so that each
    // formula keeps the place it had.
    void count();

    // Whether the formula at `key`, its result storing `elements`, fits
    // beside every other formula's count; when it does, that is its count
    // now and it waits for room no more.
    bool admit(const CellKey& key, std::uint64_t elements);
    // The formula at `key`, filling `range`, refused for a result of
    // `wanted` elements: it counts `stored` (what its #NUM! keeps).
    void refuse(const CellKey& key, const RangeRef& range, std::uint64_t wanted,
                std::uint64_t stored);
    // The formula at `key` shows #SPILL!: its block is not placed, so it
    // stores nothing and waits for its cells to be free, not for room. Its
    // count is 0, whatever its result would store, so that the room the
    // others find does not depend on which run last evaluated it.
    void stores_nothing(const CellKey& key);

    // Appends to `seeds` the refused formulas that the room now free would
    // hold, in the cells' order, as many as it holds together (each as it
    // wanted when last refused); forgets those whose cell holds their array
    // formula no more. A formula is tried again in the same run only when
    // the room has grown since its last try.
    void retry_seeds(std::vector<CellKey>& seeds);

    const RefusedArrays& refused() const noexcept { return refused_; }
    // The refused formulas and the counts, handed over at the end of the
    // run, the counts left beside the index of `generation`: none when the
    // run never needed them counted (a run that holds only a bound above the
    // sum leaves the next one to do the same).
    RefusedArrays take_refused() && noexcept { return std::move(refused_); }
    // The formulas the run refused or stopped waiting for (repeats
    // possible): where the refused list changed.
    std::vector<CellKey> take_changed_refused() noexcept { return std::move(changed_refused_); }
    std::optional<ArrayCounts> take_counts(std::uint64_t generation);

  private:
    void start();
    std::uint64_t room() const noexcept { return limit_ - std::min(total_, limit_); }
    // The formula's count now: as the run decided it, else as its spill
    // keeps it.
    std::uint64_t count_of(const CellKey& key) const;
    // The count of a formula the run has not decided: as its spill keeps it.
    std::uint64_t spill_count_of(const CellKey& key) const;
    void set_count(const CellKey& key, std::uint64_t elements);
    // The formula at `key` waits for room no more.
    void forget_refused(const CellKey& key);
    // Whether `elements` fit beside the other formulas' counts, the
    // formula's own being `own`.
    bool fits(std::uint64_t own, std::uint64_t elements) const;

    const model::Workbook* workbook_;
    std::uint64_t limit_;
    bool started_ = false;
    // Counted: `total_` is the sum and `counts_` holds every formula's count
    // that is not 0. Else `total_` is a bound above the sum and `counts_`
    // holds the counts the run decided. A flat table: a sheet of a million
    // array formulas keeps a count for each of them through the run.
    bool exact_ = false;
    CellTable<std::uint64_t> counts_;
    std::uint64_t total_ = 0;
    RefusedArrays refused_;
    std::vector<CellKey> changed_refused_;
    // No refused formula wants fewer elements than this (it may want more
    // once one that wanted this few is stored): while the room left is
    // smaller, no refused formula is worth a look.
    std::uint64_t least_wanted_;
    // The refused formulas tried again in this run, each with the room
    // free when it was last tried.
    CellTable<std::uint64_t> retried_;
};

// The elements each legacy array formula's spill keeps in the workbook (its
// stored block where the sheet keeps a rest, else its whole block), by
// anchor; a formula whose result is one value keeps none.
std::map<CellKey, std::uint64_t> stored_array_elements(const model::Workbook& workbook);

// The counts of the cells of `changed` taken again from what their spills
// keep now that an edit changed them (its formula gone, or another, or its
// spill withdrawn): what a count of the whole workbook would find there.
void recount_changed(ArrayCounts& counts, const model::Workbook& workbook,
                     std::span<const CellKey> changed);

}  // namespace calvix::calc
