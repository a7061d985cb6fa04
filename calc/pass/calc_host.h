// calc/pass/calc_host.h — CalcHost: the EvalHost of one recalculation pass or one
// evaluate-only call. It evaluates formula cells on demand and remembers
// their values in the CellMemo, detects circular references, bounds the
// nesting of cell evaluations (deferring deep chains and retrying them),
// records the arrays formulas spill and decides whether a spill is blocked.
//
// A pass hands the host the formula cells it must evaluate (`formulas`). A
// formula that reads one of them not yet evaluated gets it evaluated first,
// recursively, so every formula cell is evaluated at most once per pass. At
// most kMaxCellDepth cell evaluations nest: the next one is cut off (#CALC!,
// never memoised), the chain unwinds, and evaluate_cell_deep resumes from the
// cut-off cell, so a chain of any length turns into shallow walks whose
// memoised results carry each retry further.
//
// Single-threaded; the host borrows the workbook, the formula map and the
// random state from its creator for its whole life and is dropped at the end
// of the pass, after the creator has taken what it needs.
//
// Who touches the public fields. The host's own members (calc_host.cpp,
// range_read.cpp, spill.cpp) read and write all of them; the other stages
// keep to the groups below, each group saying what they may read (R) and
// write (W):
//   - the recalculation driver (recalc.cpp) sets `iterative` and
//     `lambda_budget` on a host it made (a trial, recalc_trial.cpp, sets
//     `lambda_budget`), before the first evaluation; once the pass is
//     evaluated it reads the outcome (`memo`, `pending`, `saw_array`,
//     `order_broken`, `circular_cells`, `cycle_members`, `provisional`) and
//     takes `spills`;
//   - the iteration passes (iterate_cycles.cpp), between two rounds over
//     the cycles, read the cycle tables and `memo`, and write `memo`,
//     `previous`, `pending` and `spills` for the cells of the next round;
//   - the parallel passes (parallel_eval.cpp) read the pass's `formulas`,
//     `clock_`, `now_`, `iterative`, `lambda_budget`, `spills`, `memo` and
//     `pending`, and hand the slots their workers finished into `memo`,
//     `pending` and `worker_circular`; on a worker host they set `worker`,
//     `now_`, `lambda_budget` and `borrowed_cache` and read `saw_array` and `worker_circular`;
//   - an evaluate-only call (eval_formula.cpp) makes a host and uses its
//     EvalHost operations alone; a session of them may set
//     `share_every_range` before its first call.
// Tests and benchmarks may look at any field.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "calc/base/cell_key.h"
#include "calc/base/limits.h"
#include "calc/base/pass_tables.h"
#include "calc/eval/eval_host.h"
#include "calc/eval/name_trees.h"
#include "calc/pass/array_tally.h"
#include "calc/pass/pass_cache.h"
#include "core/cell_ref.h"
#include "core/clock.h"
#include "core/function_ref.h"
#include "core/plain_evaluation.h"
#include "core/pool_allocator.h"
#include "core/value.h"
#include "formula/expr.h"

namespace calvix::model {
struct Workbook;
}

namespace calvix::calc {

// Every formula cell of the workbook, for a full pass.
FormulaMap collect_formulas(const model::Workbook& workbook);

// Anchors and their arrays, in CellKey order (the first anchor found that
// covers a cell is the first in this order).
using SpillMap =
    std::map<CellKey, Value, std::less<CellKey>, PoolAllocator<std::pair<const CellKey, Value>>>;

class CalcHost final : public EvalHost {
  public:
    // A host over `workbook` for the formula cells of `formulas`; `random_state`
    // is advanced in place; `now` is the NOW serial of the pass.
    CalcHost(const model::Workbook& workbook, const FormulaMap& formulas,
             std::uint64_t& random_state, double now, SlotStorage storage = {});
    // The same with NOW read from `clock` (which must outlive the host) when a
    // formula first asks for it: a pass that never asks reads no clock.
    CalcHost(const model::Workbook& workbook, const FormulaMap& formulas,
             std::uint64_t& random_state, const Clock& clock, SlotStorage storage = {});
    // The per-pass tables refer to each other: the host stays where it was made.
    CalcHost(const CalcHost&) = delete;
    CalcHost& operator=(const CalcHost&) = delete;

    // -- EvalHost --
    const model::Workbook& workbook() const override { return *workbook_; }
    std::string_view file_path() const override { return file_path_; }
    Value read_cell(std::uint64_t sheet, std::uint32_t row, std::uint32_t col) override;
    double now_serial() const override;
    double random_unit() override;
    void note_volatile() override {}
    std::optional<RangeRef> spill_range(std::uint64_t sheet, std::uint32_t row,
                                        std::uint32_t col) override;
    std::vector<Value> read_range(std::uint64_t sheet, const RangeRef& range) override;
    std::optional<RangeRef> sheet_used_range(std::uint64_t sheet) override;
    std::optional<RangeRef> sheet_used_range_over(std::uint64_t sheet,
                                                  const RangeRef& over) override;
    std::optional<RangeRef> reach_within(std::uint64_t sheet, const RangeRef& range,
                                         std::uint64_t max_cells) override;
    bool visit_range_values(std::uint64_t sheet, const RangeRef& range,
                            ValueVisitor visitor) override;
    bool may_read_unstored(std::uint64_t sheet, const RangeRef& range) override;
    bool evaluates_formulas_in(std::uint64_t sheet, const RangeRef& range) override {
        return formulas->any_in(sheet, range);
    }
    bool visit_range_batches(std::uint64_t sheet, const RangeRef& range,
                             ValueBatchVisitor visitor) override;
    std::optional<Value> shared_range(std::uint64_t sheet, const RangeRef& range) override;
    std::optional<Value> shared_range_with_rest(std::uint64_t sheet, const RangeRef& stored,
                                                std::size_t more_rows,
                                                std::size_t more_cols) override;
    std::optional<Value> range_over_block(std::uint64_t sheet, const RangeRef& range) override;
    Value summary_of_range(std::uint64_t sheet, const RangeRef& range, const void* what,
                           std::string_view values, FunctionRef<Value()> compute) override;
    bool summaries_closed(std::uint64_t sheet, const RangeRef& range,
                          const void* what) const override;
    Value line_numbers(std::int64_t first, std::size_t count, bool down,
                       FunctionRef<Value()> make) override {
        if (count < kMinSharedRangeCells || plain_evaluation(SpeedDevice::SharedLineNumbers))
            return make();
        return cache().line_numbers(first, count, down, make);
    }
    functions::SharedIndexes* shared_indexes(const Array& array) override {
        return plain_evaluation(SpeedDevice::SharedIndexes) ? nullptr : indexes_of(array);
    }
    std::optional<std::optional<std::size_t>> find_in_stored_keys(std::uint64_t sheet,
                                                                  const RangeRef& keys, bool down,
                                                                  const Value& wanted,
                                                                  bool backward) override;
    std::optional<std::uintptr_t> stack_base() const override;
    void note_stack_overflow() override {
        stack_overflowed = true;
        if (worker) spoiled = true;
    }
    NameTrees* name_trees() override { return &name_trees_; }

    // The value of one cell for the evaluation: memoised, stored, or the
    // formula evaluated now (#CALC! when cut off by the deferral mechanism,
    // #CIRC! across a circular reference).
    Value evaluate_cell(const CellKey& key);
    // Evaluates one cell to completion through deferral and retry; its value
    // lands in `memo`.
    void evaluate_cell_deep(const CellKey& key);
    // The same for the formula cell at a slot of the formula map.
    void evaluate_slot_deep(std::size_t slot);
    // Evaluates every formula cell still pending, in slot order (CellKey
    // order). Every kProgressSlots slots, `progress` (when given) hears how
    // many slots the loop has passed: each slot below that count is finished
    // or no longer pending.
    static constexpr std::size_t kProgressSlots = 4096;
    void evaluate_pending(const std::function<void(std::size_t)>& progress = {});
    // Evaluates the formula cell at `slot` when it is still pending, as
    // evaluate_pending would at its turn. Called in an order where each
    // formula comes after the formulas it reads, it finishes every cell at
    // its turn without nesting evaluations (nor cutting off deep chains);
    // the values never depend on the order. evaluate_pending then finishes
    // whatever is left.
    void evaluate_if_pending(std::size_t slot);
    // Finishes the pending formula cell at `slot` with a number its plain
    // tree was found to give over finished numbers, as finish_from_numbers
    // would finish it.
    void finish_with_number(std::size_t slot, double x);

    // The stored value of a cell as the workbook holds it (Empty for a sheet
    // index out of range).
    Value stored_value(const CellKey& key) const;

    // -- On a worker thread (calc/pass/parallel_eval.h). The parallel passes
    //    W `worker` on a worker host and `worker_circular` on the pass's;
    //    the driver R `order_broken`. --
    // A worker host finishes a formula only from what is final already: the
    // stored cells outside the pass and the formula cells it finished itself.
    // Reading any other formula cell of the pass, drawing a random number,
    // tripping the stack guard, running out of memory or giving an array
    // spoils the evaluation: its result is dropped and the cell left pending
    // for the pass's own host. Nothing nests, so no cycle, deferral or spill
    // is ever met here.
    // A formula reading its own cell is the one circular reference a worker
    // meets: it reads #CIRC! there, as the pass's host would read it.
    bool worker = false;
    bool spoiled = false;
    // Evaluates the formula at `slot` as a worker (a tree, no array block);
    // true when its value is now in the memo, false when spoiled.
    bool finish_on_worker(std::size_t slot);
    // By slot, for the formulas finished on workers (empty while none met a
    // circular reference): kMetsCircular for one whose evaluation met a
    // circular reference, itself or through the cells it read; kOwnCircular
    // for one that read its own cell, which the pass lists among its
    // circular references when its turn comes, as it would have evaluated it
    // then. Reading a marked cell before its turn would have evaluated it
    // there, and listed its circular references in another order: the
    // pass's host then says `order_broken`, and the pass is evaluated again
    // without workers.
    static constexpr std::uint8_t kMeetsCircular = 1;
    static constexpr std::uint8_t kOwnCircular = 2;
    std::vector<std::uint8_t> worker_circular;
    bool order_broken = false;

    // -- State (read and taken by the recalculation driver, the iteration
    //    passes and the range reads) --

    // What the host borrows. R: the parallel passes (`formulas`, `clock_`,
    // `now_`, to make their worker hosts alike); W: the parallel passes
    // (`now_` of a worker host, before it evaluates).
    const model::Workbook* workbook_;
    const FormulaMap* formulas;
    std::uint64_t* random_state;
    // NOW of the pass; read from clock_ at the first ask when not given.
    const Clock* clock_ = nullptr;
    mutable std::optional<double> now_;
    // The document's file path, borrowed from its CalcState for the pass.
    std::string_view file_path_;

    // The values of the pass and what is left of it. R: the driver, the
    // iteration passes, the parallel passes; W: the iteration passes (`memo`,
    // `pending`, `spills` between rounds), the parallel passes (`memo` and
    // `pending` for the slots their workers finished); taken: `spills`, by
    // the driver at the end of the pass. `saw_array` R: the driver, the
    // parallel passes. `slot_flags`, `in_progress`, `used_ranges`,
    // `cell_extents` and `spilled_columns`: the host's own.
    // The flag byte per formula slot under memo and the sets below.
    SlotFlags slot_flags;
    CellMemo memo;
    SlotSet pending;
    SlotSet in_progress;
    SpillMap spills;
    // Counts every change of `spills` (an array placed, replaced or taken
    // away): what a read under the arrays of the pass gives stays the same
    // while the count does. Whoever changes `spills` counts it.
    std::uint64_t spill_changes = 0;
    // True once a formula of this host gave an array (which may not spill).
    bool saw_array = false;
    std::map<std::uint64_t, std::optional<RangeRef>> used_ranges;
    // The extent of each sheet's stored cells, spills left out.
    std::map<std::uint64_t, std::optional<RangeRef>> cell_extents;
    // The columns of each sheet with a large spilled-values map where that
    // map holds a value, found with one walk of it; a worker reads its
    // pass's, found before the workers start.
    std::map<std::uint64_t, std::vector<bool>> spilled_columns;
    const std::map<std::uint64_t, std::vector<bool>>* borrowed_spilled_columns = nullptr;
    // Whether the sheet's spilled-values map may hold a value in the range's
    // columns: a read of another column leaves a whole column spilled beside
    // it unwalked.
    bool spilled_columns_meet(std::uint64_t sheet, const RangeRef& range);
    // Finds `spilled_columns` for every sheet with a large map, for workers
    // to borrow.
    void find_spilled_columns();

    // Deferral: the host's own.
    std::optional<CellKey> deferred;
    std::vector<CellKey> abandoned;
    std::vector<CellKey> depth_deferred;
    SlotSet waiting;

    // Circular references, non-iterative mode: each cell read across one,
    // once, in the order found. `circular_cells` R: the driver.
    SlotSet circular_set;
    std::vector<CellKey> circular_cells;

    // Circular references, iterative mode. `cycle_members` and
    // `provisional` R: the driver, the iteration passes; `previous` R and W:
    // the iteration passes (the values of the round before); `eval_stack`:
    // the host's own.
    std::vector<CellKey> eval_stack;
    SlotSet cycle_members;
    SlotSet provisional;
    CellTable<Value> previous;

    // The nesting of cell evaluations and the stack guard: the host's own.
    std::uint64_t depth = 0;
    std::uintptr_t stack_mark = 0;

    // The stored values read last, by a few bits of their row and column:
    // formulas along a row read the same inputs again and again, and a read
    // through the cell store walks its band tree. The workbook does not
    // change while the host lives, so an entry never goes stale.
    struct StoredRead {
        CellKey key{CellSet::kFreeSheet, 0, 0};
        Value value;
    };
    static constexpr std::size_t kStoredReads = 64;
    std::array<StoredRead, kStoredReads> stored_reads;
    // Where the formula map found the cells read last.
    FormulaMap::SlotHints slot_hints_;

    // The large ranges of constants read more than once, kept for the pass:
    // the host's own (the range reads).
    PassCache shared;
    // A worker host keeps them in its pass's cache instead of its own (W:
    // the parallel passes, before the worker evaluates), so that an array
    // and the indexes over it are made once for every thread of the pass.
    // The cache is safe to use from several threads at once, and what it
    // holds reads the same whoever kept it.
    PassCache* borrowed_cache = nullptr;
    PassCache& cache() noexcept { return borrowed_cache ? *borrowed_cache : shared; }
    // Every range of constants, whatever its size, kept from its first read
    // on: set by an evaluate-only session whose calls read the same ranges
    // again (EvalOnlySession::share_ranges), before its first call.
    bool share_every_range = false;
    // The LAMBDA work each formula evaluation of the host may do: the
    // document's, set by whoever makes the host before its first evaluation.
    std::uint64_t lambda_budget = kLambdaBudget;
    // The tally of what the workbook's legacy array formulas store, which
    // the run the pass belongs to keeps from pass to pass (W: whoever makes
    // the host, before its first evaluation; R and W: the host's own
    // evaluations, on the pass's thread). Without one the host keeps its
    // own, under kMaxArrayFormulaCellsInWorkbook.
    ArrayTally* array_tally = nullptr;

    // The mode and what the pass met. `iterative` W: the driver, before the
    // first evaluation; R: the parallel passes. The others: the host's own.
    bool cycle_seen = false;
    bool iterative = false;
    bool read_provisional = false;
    bool stack_overflowed = false;

  private:
    // Defined names parsed during the pass (the workbook does not change
    // while the host lives, and the trees are keyed by their text anyway).
    NameTrees name_trees_;
    // The tally of a host made without one, made when first needed.
    std::optional<ArrayTally> own_tally_;

    Value evaluate_at(const CellKey& key, std::size_t slot);
    void evaluate_deep(const CellKey& key, std::size_t slot);
    Value circular_read(const CellKey& key, std::size_t slot);
    Value evaluate_formula(const CellKey& key, std::size_t slot);
    Value finish_value(const CellKey& key, std::size_t slot, Value value);
    // The fitted result of the legacy array formula at `key` filling
    // `range`, or #NUM! over the block when its stored elements would take
    // the workbook's tally past its bound. A block that cannot be placed
    // counts nothing: it is #SPILL! whatever room there is.
    Value stored_in_bound(const CellKey& key, const RangeRef& range, Value fitted);
    Value evaluate_plain(const CellKey& key, formula::Node root);
    Value plain_value(std::uint64_t sheet, formula::Node n, bool date1904);
    Value plain_operand(std::uint64_t sheet, formula::Node n, bool date1904);
    bool finish_from_numbers(std::size_t slot);
    bool finished_number(std::uint64_t sheet, formula::Node n, double& out);
    bool finished_call(std::uint64_t sheet, formula::Node call, double& out);
    bool finished_cell(const CellKey& key, double& out);
    // The cells finished_call reads at the most: a call over more is left to
    // the walks of the full evaluation.
    static constexpr std::uint64_t kMaxFinishedCallCells = 16;
    Value read_outside_pass(const CellKey& key);
    // Told when a finished formula cell of the pass is read.
    void note_finished_read(std::size_t slot) noexcept {
        if (worker_circular.empty() || worker_circular[slot] == 0) [[likely]]
            return;
        // Reading it again (not reading it, for a kept summary) may tell.
        ++unsettled_reads_;
        if (worker) {
            worker_met_circular_ = true;
        } else if (slot > turn_) {
            order_broken = true;
        }
    }
    // How many cell reads gave a value that is not the cell's final one for
    // the pass (cut off, across a circular reference, spoiled on a worker)
    // or that the pass may yet read otherwise: a summary of a range is kept
    // only when its computation added none.
    std::uint64_t unsettled_reads_ = 0;
    // The slot evaluate_pending has reached, and the one a worker evaluates.
    std::size_t turn_ = 0;
    std::size_t worker_slot_ = FormulaMap::npos;
    bool worker_met_circular_ = false;
    bool worker_own_circular_ = false;
    // The stored value of a cell, through the cache of stored reads.
    const Value& cached_stored_value(const CellKey& key);
    // True when an array this pass placed covers part of the rectangle.
    bool overlaps_pass_array(std::uint64_t sheet, const RangeRef& range) const;
    // The array kept for the rectangle, when it still gives what a read
    // would, or none.
    std::optional<Value> kept_range(std::uint64_t sheet, const RangeRef& range);
    // The array the cache keeps for the rectangle, or none; on a worker
    // host, from what it found there before when it can.
    std::optional<Value> find_kept(std::uint64_t sheet, const RangeRef& range);
    // The indexes kept with an array the cache handed out, or null.
    functions::SharedIndexes* indexes_of(const Array& array);
    // What a worker host found in its pass's cache, kept here as well so
    // that its later calls over the same ranges take no lock that the other
    // threads take too (the first few ranges; the others are asked of the
    // cache every time).
    struct FoundRange {
        std::uint64_t sheet = 0;
        RangeRef range;
        Value array;
        functions::SharedIndexes* indexes = nullptr;
    };
    static constexpr std::size_t kMaxFoundRanges = 16;
    std::vector<FoundRange> found_ranges_;
    // The summaries of a rectangle and computation this host learnt the
    // cache keeps no more (their values seldom repeat): their calls are then
    // made at once, with no key written, looked up or kept under the
    // cache's lock (the first few; the others are asked of the cache).
    struct ClosedSummary {
        std::uint64_t sheet = 0;
        RangeRef range;
        const void* what = nullptr;
    };
    static constexpr std::size_t kMaxClosedSummaries = 16;
    std::vector<ClosedSummary> closed_summaries_;
    // The summaries of a rectangle under an array of this pass, each made
    // while `spill_changes` stood at `changes` and true for as long as it
    // still does (the first few; the others are worked out at every call).
    // The pass's own host keeps them: its workers place no array.
    struct ArraySummary {
        std::uint64_t sheet = 0;
        RangeRef range;
        const void* what = nullptr;
        std::string values;
        std::uint64_t changes = 0;
        Value made;
    };
    static constexpr std::size_t kMaxArraySummaries = 16;
    std::vector<ArraySummary> array_summaries_;
    // summary_of_range for a rectangle under an array of this pass.
    Value summary_under_pass_arrays(std::uint64_t sheet, const RangeRef& range, const void* what,
                                    std::string_view values, FunctionRef<Value()> compute);
    // Whether `made`, worked out by a summary's computation that started
    // with the host's flags as given, may be kept: it read no cell a worker
    // left unfinished or a round may change, and it met no lack of stack
    // or memory.
    struct SummaryWatch {
        std::uint64_t unsettled;
        bool spoiled;
        bool overflowed;
        bool provisional;
    };
    SummaryWatch start_summary_watch();
    bool summary_may_be_kept(const SummaryWatch& watch, const Value& made);
    // read_range, telling whether the rectangle holds a formula cell.
    std::vector<Value> read_range_noting(std::uint64_t sheet, const RangeRef& range,
                                         bool& met_formula);
};

// The result of a legacy array formula fitted to its block: one cell takes
// the first element; a larger block repeats a single row or column and fills
// positions beyond the result with #N/A; a scalar fills the block; more than
// kMaxArrayFormulaCells cells is #NUM!.
Value fit_array_result(const Value& value, const RangeRef& range);

// True when an array of rows x cols anchored at `anchor` cannot spill there.
bool spill_blocked(const model::Workbook& workbook, const FormulaMap& formulas,
                   const CellKey& anchor, std::uint64_t rows, std::uint64_t cols);

}  // namespace calvix::calc
