// calc/pass/recalc.cpp — the recalculation driver: full and incremental entry
// points, the passes (evaluation, iteration, value write-back, spill
// write-back, next seeds) and the profile lines.
#include "calc/pass/recalc.h"

#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <system_error>
#include <utility>

#include "calc/base/eval_thread.h"
#include "calc/base/limits.h"
#include "calc/base/side_job.h"
#include "calc/base/store_walk.h"
#include "calc/deps/dependency_follow.h"
#include "calc/deps/reference_collection.h"
#include "calc/deps/refused_follow.h"
#include "calc/pass/array_tally.h"
#include "calc/pass/calc_host.h"
#include "calc/pass/eval_formula.h"
#include "calc/pass/iterate_cycles.h"
#include "calc/pass/parallel_eval.h"
#include "calc/pass/pass_formulas.h"
#include "calc/pass/spill.h"
#include "calc/pass/value_writer.h"
#include "core/limits.h"
#include "core/profile_switch.h"
#include "core/usable_processors.h"
#include "model/workbook.h"

namespace calvix::calc {

namespace {

// -- Profile lines ------------------------------------------------------------

bool profiling() {
    return profiling_enabled();
}

// Durations are measured on the monotonic clock: the wall clock may jump and
// reads whole milliseconds only.
using Stopwatch = std::chrono::steady_clock;
double millis_since(Stopwatch::time_point start) {
    return std::chrono::duration<double, std::milli>(Stopwatch::now() - start).count();
}
// The time now when profiling (a start for millis_since), else none: a small
// edit reads no clock for lines nobody asked for.
Stopwatch::time_point profile_start() {
    return profiling() ? Stopwatch::now() : Stopwatch::time_point();
}

class ProfileLine {
  public:
    ProfileLine& operator<<(std::string_view text) {
        line_ += text;
        return *this;
    }
    ProfileLine& operator<<(std::uint64_t n) {
        char buf[24];
        const auto end = std::to_chars(buf, buf + sizeof buf, n).ptr;
        line_.append(buf, end);
        return *this;
    }
    // Milliseconds with one decimal.
    ProfileLine& ms(double millis) {
        char buf[64];
        const auto end =
            std::to_chars(buf, buf + sizeof buf, millis, std::chars_format::fixed, 1).ptr;
        line_.append(buf, end);
        return *this;
    }
    // One write per line, so lines of different writers never interleave.
    ~ProfileLine() {
        // Without memory for the line feed the line is left out: a
        // destructor must not throw.
        try {
            line_ += '\n';
        } catch (const std::bad_alloc&) {
            return;
        }
        std::size_t done = 0;
        while (done < line_.size()) {
            const ssize_t n = ::write(STDERR_FILENO, line_.data() + done, line_.size() - done);
            if (n <= 0) break;
            done += static_cast<std::size_t>(n);
        }
    }

  private:
    std::string line_;
};

// -- Pass helpers -------------------------------------------------------------

bool shows_spill_error(model::CellView cell) {
    return cell.has_formula() && is_spill_error(cell.value);
}

void sort_seeds(std::vector<CellKey>& seeds) {
    if (!std::is_sorted(seeds.begin(), seeds.end())) std::stable_sort(seeds.begin(), seeds.end());
}

// Appends every cell of the range, row by row.
void append_cells(std::uint64_t sheet, const RangeRef& range, std::vector<CellKey>& out) {
    for (std::uint64_t r = range.start.row; r <= range.end.row; ++r)
        for (std::uint64_t c = range.start.col; c <= range.end.col; ++c)
            out.push_back(
                CellKey{sheet, static_cast<std::uint32_t>(r), static_cast<std::uint32_t>(c)});
}

// What runs beside the first pass of a large full recalculation: the
// dependency index is rebuilt on a thread of its own, and, when the pass is
// evaluated on one thread, its values are written on another as the
// evaluation finishes them. Both the rebuild and the evaluation read
// `reads`: with the writer a copy of the workbook's handles taken before, so
// the writes (into the workbook itself) copy the bands they change instead of
// changing what the readers see; without it the workbook itself, whose
// values are written in place once the index is complete.
struct Beside {
    Beside(const model::Workbook& workbook, bool write_beside)
        : copy(write_beside ? std::optional<model::Workbook>(workbook) : std::nullopt),
          reads(copy ? *copy : workbook) {}
    std::optional<model::Workbook> copy;
    const model::Workbook& reads;
    SlotStorage storage;
    // Declared after what they use: joined before it goes.
    std::optional<SideJob> index;
    std::optional<SideJob> prepare;

    // Starts the rebuild; throws std::system_error when no thread can be had.
    void rebuild_index(CalcState& state) {
        // Filing a formula costs several times what evaluating it does, so
        // the pass's threads are done long before a rebuild on one thread
        // would be: the index is filed in parts on as many processors as
        // there are (the pass's own too, which they take up as it ends).
        const unsigned parts = state.eval_threads == 0
                                   ? std::clamp(usable_processors(), 1u, 1 + kMaxRebuildHelpers)
                                   : 1;
        index.emplace([this, &state, parts] {
            const Stopwatch::time_point t0 = profile_start();
            rebuild_dependencies(state.deps, state.circular, reads, parts);
            if (profiling())
                (ProfileLine() << "  index rebuilt in " << parts << " parts ").ms(millis_since(t0))
                    << " ms";
        });
    }
    // Waits for the index; throws what its rebuild threw.
    void wait_for_index() {
        if (!index) return;
        const Stopwatch::time_point t0 = profile_start();
        index->wait();
        if (profiling()) (ProfileLine() << "  index waited ").ms(millis_since(t0)) << " ms";
    }

    // The first pass's flags and memo, made while its formula cells are
    // found (`room`: about as many as there are formula cells, or more).
    void prepare_storage(std::size_t room) {
        try {
            prepare.emplace([this, room] { storage = SlotStorage(room); });
        } catch (const std::system_error&) {
            // No thread to be had: the host makes its own.
        }
    }
    // What prepare_storage made; nothing when it could not make it.
    SlotStorage take_storage() {
        if (prepare) {
            try {
                prepare->wait();
            } catch (const std::bad_alloc&) {
                // The host makes its own.
            }
        }
        return std::move(storage);
    }
};

// The index the passes read and the one they note what they learn of
// #SPILL! in: the state's own, or (a trial) a shared index that is never
// written.
struct PassIndex {
    const DependencyIndex& read;
    DependencyIndex* write = nullptr;

    void set_spill_errors(DependencyIndex::SpillErrors known) const {
        if (write) write->set_spill_errors(known);
    }
};

// One pass: evaluates the formula cells among `seeds` (sorted), writes the
// values and spills back; gives the seeds of the next pass (sorted, without
// repeats). `volatile_pending` is read only after the index is complete.
std::vector<CellKey> run_pass(CalcState& state, const PassIndex& index, model::Workbook& workbook,
                              CellKeys seeds, const PassFormulas& formulas, ArrayTally& tally,
                              bool& volatile_pending, const Clock& clock, Beside* beside) {
    const Stopwatch::time_point t0 = profile_start();

    SpillMap spills;
    bool saw_array = false;
    Stopwatch::time_point t1;
    {
        std::optional<CalcHost> made;
        const auto make_host = [&](SlotStorage storage) -> CalcHost& {
            made.reset();
            made.emplace(beside ? beside->reads : workbook, formulas.map, state.random_state, clock,
                         std::move(storage));
            if (state.fixed_now) made->now_ = *state.fixed_now;
            made->file_path_ = state.file_path;
            made->lambda_budget = state.lambda_budget;
            made->array_tally = &tally;
            made->iterative = workbook.calc.iterative;
            return *made;
        };
        CalcHost* host = &make_host(beside ? beside->take_storage() : SlotStorage());
        // While the index is rebuilt beside the pass, that rebuild keeps one
        // processor busy: the pass's last thread waits for it to end, the
        // others meanwhile taking over that thread's pieces from the end.
        const unsigned threads = eval_thread_count(state.eval_threads);
        const bool index_beside = beside && beside->index && state.eval_threads == 0 && threads > 2;
        // Counted by their work: a few thousand searches over large ranges
        // are worth the threads as much as tens of thousands of sums.
        const bool parallel = threads > 1 &&
                              pass_work(formulas.map, state.parallel_from) >= state.parallel_from &&
                              may_evaluate_in_parallel(*host);
        // Declared after the host, whose memo it reads: finished first.
        std::optional<ValueWriter> writer;
        if (beside && beside->copy && !parallel && !host->iterative && formulas.slots.empty()) {
            try {
                writer.emplace(workbook, seeds, host->memo);
            } catch (const std::system_error&) {
                // No thread to be had: the values are written after the pass.
            }
        }
        // The map's slots follow the sorted seeds: the seeds' order.
        if (writer) {
            std::size_t ready = 0;
            host->evaluate_pending([&](std::size_t passed) {
                while (ready < passed && !host->pending.contains_slot(ready)) ++ready;
                writer->publish(ready);
            });
        } else if (parallel) {
            const std::uint64_t random_before = state.random_state;
            // Evaluated again, the arrays meet the tally as the pass found it.
            const ArrayTally tally_before = tally;
            std::function<void()> wait_for_index;
            if (index_beside) wait_for_index = [&beside] { beside->index->await_end(); };
            const ParallelOutcome outcome = evaluate_in_parallel(*host, threads, wait_for_index);
            if (profiling())
                ((ProfileLine() << "  threads " << std::uint64_t{threads} << " finished "
                                << std::uint64_t{outcome.finished} << " formulas ")
                     .ms(millis_since(t0))
                 << " ms, handed over in ")
                        .ms(millis_since(outcome.walked))
                    << " ms";
            host->evaluate_pending();
            if (outcome.finished > 0 &&
                ((outcome.may_spill && host->saw_array) || host->order_broken)) {
                // An array placed after the threads' values were taken may lie
                // over cells they read before it was there, or a circular
                // reference was met in another order than the pass alone
                // meets it: the pass again, on this thread alone.
                state.random_state = random_before;
                tally = tally_before;
                host = &make_host(SlotStorage());
                host->evaluate_pending();
                if (profiling()) ProfileLine() << "  an array result: evaluated again";
            }
        } else {
            host->evaluate_pending();
        }
        if (workbook.calc.iterative && !host->cycle_members.empty()) {
            const std::uint32_t passes = iterate_cycles(*host, seeds, workbook.calc.max_iterations,
                                                        workbook.calc.max_change);
            if (profiling())
                ProfileLine() << "  iterative calculation: " << std::uint64_t{passes}
                              << " passes over " << std::uint64_t{host->provisional.size()}
                              << " formulas";
        }
        const std::uint64_t evaluated = host->memo.size();
        if (profiling())
            (ProfileLine() << "  eval " << evaluated << " formulas ").ms(millis_since(t0)) << " ms";
        spills = std::move(host->spills);
        saw_array = host->saw_array;
        state.evaluated += evaluated;
        t1 = profile_start();

        if (beside) {
            beside->wait_for_index();
            volatile_pending = index.read.has_volatile();
        }
        // The circular list: the cells of this pass are listed anew.
        if (!state.circular.empty())
            std::erase_if(state.circular, [&](const CellKey& k) {
                return std::binary_search(seeds.begin(), seeds.end(), k);
            });
        state.circular.insert(state.circular.end(), host->circular_cells.begin(),
                              host->circular_cells.end());

        // Values: every memo entry is a formula cell of the pass, so the
        // sorted seeds lead to them all, in sheet order.
        const Stopwatch::time_point t2 = profile_start();
        if (writer) {
            writer->finish();
        } else if (const unsigned writers = eval_thread_count(state.eval_threads);
                   writers > 1 && seeds.size() >= state.parallel_from) {
            write_values_at_once(workbook, seeds, formulas.slots, host->memo, writers);
        } else {
            write_values(workbook, seeds, formulas.slots, host->memo, 0, seeds.size());
        }
        if (profiling()) (ProfileLine() << "  values written ").ms(millis_since(t2)) << " ms";
    }

    std::vector<CellKey> next;
    std::vector<SpillRegion> freed;
    std::vector<CellKey> blocked;
    spill_write_back(workbook, seeds, spills, index.read, next, freed, tally.refused(), &blocked);
    // A legacy array placed in no block stores nothing, though the pass
    // found room for it: the room goes to the formulas waiting for it.
    for (const CellKey& key : blocked)
        if (const std::optional<FormulaEntry> entry = formulas.map.find(key); entry && entry->array)
            tally.stores_nothing(key);
    // Only an array result shows #SPILL! when it cannot spill.
    if (saw_array) index.set_spill_errors(DependencyIndex::SpillErrors::Some);
    for (const SpillRegion& region : freed)
        spill_errors_up_to(workbook, index.read, region.sheet, region.range.end.row,
                           region.range.end.col, next);
    if (!spills.empty() && volatile_pending) {
        const std::vector<CellKey> volatiles = index.read.volatile_cells();
        next.insert(next.end(), volatiles.begin(), volatiles.end());
        volatile_pending = false;
    }
    if (profiling()) (ProfileLine() << "  write-back ").ms(millis_since(t1)) << " ms";
    std::sort(next.begin(), next.end());
    next.erase(std::unique(next.begin(), next.end()), next.end());
    return next;
}

}  // namespace

namespace {

// The refused formulas the run leaves, in the state and on their sheets.
void keep_refused(CalcState& state, model::Workbook& workbook, ArrayTally&& tally) {
    std::vector<CellKey> changed = tally.take_changed_refused();
    state.refused_arrays = std::move(tally).take_refused();
    file_refused(state, workbook, std::move(changed));
}

// The passes, the first one's formula cells given when the caller found them
// (with what runs beside that pass, if anything, and the tally of stored
// array elements when the caller counted it). The state's refused formulas
// are those of `workbook`: the caller followed or cleared them.
void run_passes(CalcState& state, const PassIndex& index, model::Workbook& workbook,
                std::vector<CellKey> seeds, std::optional<PassFormulas> first, const Clock& clock,
                std::unique_ptr<Beside> beside = {}, std::optional<ArrayTally> counted = {}) {
    state.evaluated = 0;
    // The counts the run before left hold while the index it left them
    // beside is the one that follows the workbook now: not when the index is
    // being rebuilt beside this run (its generation is then being written
    // on that thread, and it will not be the one the counts were left by).
    std::optional<ArrayCounts> kept = std::exchange(state.array_counts, std::nullopt);
    if (kept && ((beside && beside->index) || kept->generation != state.deps.generation()))
        kept.reset();
    ArrayTally tally = counted ? std::move(*counted)
                               : ArrayTally(workbook, state.array_formula_cells_limit,
                                            std::move(state.refused_arrays), std::move(kept));
    bool volatile_pending = !beside && index.read.has_volatile();
    // A run that fails still leaves the refused formulas waiting (the
    // counts go: the next run counts again).
    try {
        for (int pass = 1;; ++pass) {
            PassFormulas formulas;
            if (first) {
                formulas = std::move(*first);
                first.reset();
            } else {
                sort_seeds(seeds);
                formulas = pass_formulas(workbook, seeds);
            }
            const CellKeys pass_seeds = formulas.seeds_or(seeds);
            std::vector<CellKey> next;
            if (!pass_seeds.empty())
                next = run_pass(state, index, workbook, pass_seeds, formulas, tally,
                                volatile_pending, clock, beside.get());
            // The index is complete; the copy of the handles goes.
            beside.reset();
            // Room a removed, smaller or refused array left goes to the formulas
            // waiting for it, in the next pass (also after an edit that left
            // nothing to evaluate): whatever this one evaluated, the refused
            // formulas are those that room would not hold.
            tally.retry_seeds(next);
            if (next.empty()) break;
            if (pass == kMaxPasses) {
                // Not settled: the seeds left are not evaluated, and the
                // workbook keeps the values written so far.
                if (profiling())
                    ProfileLine() << "  not settled after " << std::uint64_t{kMaxPasses}
                                  << " passes, " << std::uint64_t{next.size()} << " seeds left";
                break;
            }
            seeds = index.read.dependency_closure(next);
        }
    } catch (...) {
        keep_refused(state, workbook, std::move(tally));
        throw;
    }
    state.array_counts = tally.take_counts(state.deps.generation());
    keep_refused(state, workbook, std::move(tally));
    if (workbook.calc.iterative) {
        state.circular.clear();
    } else {
        std::erase_if(state.circular, [&](const CellKey& k) { return !index.read.is_formula(k); });
    }
}

}  // namespace

void recalc_run(CalcState& state, model::Workbook& workbook, std::vector<CellKey> seeds,
                const Clock& clock) {
    follow_refused(state, workbook);
    run_passes(state, PassIndex{state.deps, &state.deps}, workbook, std::move(seeds), std::nullopt,
               clock);
}

namespace {

// The per-sheet extent of the cells an edit left without content.
struct Emptied {
    std::uint32_t last_row = 0;
    std::uint32_t last_col = 0;
};

// Changed keys [first, end) listed as one block of a sheet without spills,
// none of whose cells holds a formula: nothing in it is filed, cleared or
// spilled over, so the recalculation takes it whole.
struct ConstantBlock {
    std::size_t first = 0;
    std::size_t end = 0;
    SheetRect rect;
    // The last row and, on its own, the last column that hold a cell left
    // without content, when there is one.
    std::optional<Emptied> emptied;
};

// The blocks of constants among the changed keys, and the stored cell of
// every other key (none where nothing is stored), in the keys' order. The
// pointers hold until the next write to the workbook.
struct ChangedCells {
    std::vector<ConstantBlock> blocks;  // in key order, apart
    std::vector<model::CellPtr> cells;  // of the keys outside the blocks

    // Calls fn(i, cell) for every key i < count outside the blocks, in
    // order, with its cell.
    template <class F>
    void for_each_other(std::size_t count, F&& fn) const {
        std::size_t i = 0;
        std::size_t at = 0;
        for (const ConstantBlock& block : blocks) {
            for (; i < block.first; ++i) fn(i, cells[at++]);
            i = block.end;
        }
        for (; i < count; ++i) fn(i, cells[at++]);
    }
    // The number of keys of `count` outside the blocks.
    std::size_t other_count(std::size_t count) const {
        for (const ConstantBlock& block : blocks) count -= block.end - block.first;
        return count;
    }
};

// A block of keys of one sheet listed row by row or column by column is read
// as one stretch of the store, so a block of changed cells costs a lookup a
// row of bands rather than one a cell. A block of at least `block_from` keys
// that meets the conditions of ConstantBlock is listed as one.
ChangedCells changed_cells(const model::Workbook& workbook, std::span<const CellKey> changed,
                           std::size_t block_from) {
    ChangedCells out;
    std::vector<model::CellPtr>& cells = out.cells;
    // The end of the keys from `i` on that step by (rows, cols) from it.
    const auto stretch_end = [&](std::size_t i, std::uint32_t rows, std::uint32_t cols) {
        std::size_t end = i + 1;
        while (end < changed.size() && changed[end].sheet == changed[i].sheet &&
               changed[end].row == changed[i].row + rows * (end - i) &&
               changed[end].col == changed[i].col + cols * (end - i))
            ++end;
        return end;
    };
    // Cells with content in each row and each column of a block.
    std::vector<std::uint32_t> row_content;
    std::vector<std::uint32_t> col_content;
    for (std::size_t i = 0; i < changed.size();) {
        const CellKey& first = changed[i];
        // Rows of `width` keys each, listed row by row, else columns of
        // `height` keys each, listed column by column.
        std::size_t width = stretch_end(i, 0, 1) - i;
        std::size_t height = 1;
        bool by_rows = width > 1;
        if (!by_rows) {
            height = stretch_end(i, 1, 0) - i;
            width = 1;
        }
        // The stretches that continue the block side by side.
        const std::size_t line = by_rows ? width : height;
        std::size_t end = i + line;
        while (line > 1 && end + line <= changed.size() && changed[end].sheet == first.sheet &&
               changed[end].row == first.row + (by_rows ? height : 0) &&
               changed[end].col == first.col + (by_rows ? 0 : width) &&
               stretch_end(end, by_rows ? 0 : 1, by_rows ? 1 : 0) >= end + line) {
            end += line;
            (by_rows ? height : width) += 1;
        }
        // The block's cells, at `at` on among those of the other keys.
        const std::size_t at = cells.size();
        if (first.sheet >= workbook.sheets.size()) cells.resize(at + (end - i), nullptr);
        if (first.sheet < workbook.sheets.size()) {
            const model::Sheet& sheet = workbook.sheet(first.sheet);
            const model::CellStore& store = sheet.cells();
            const RangeRef block{{first.row, first.col},
                                 {first.row + static_cast<std::uint32_t>(height - 1),
                                  first.col + static_cast<std::uint32_t>(width - 1)}};
            // A block that may be one of constants is looked at first; the
            // same block listed again (a move lists where cells were and
            // where they went) is known already.
            bool whole = end - i > 1 && end - i >= block_from && sheet.spill_ranges->empty();
            const ConstantBlock* again = whole && !out.blocks.empty() &&
                                                 out.blocks.back().rect.sheet == first.sheet &&
                                                 out.blocks.back().rect.range == block
                                             ? &out.blocks.back()
                                             : nullptr;
            if (again) {
                ConstantBlock taken = *again;
                taken.first = i;
                taken.end = end;
                out.blocks.push_back(taken);
                i = end;
                continue;
            }
            if (whole) {
                row_content.assign(height, 0);
                col_content.assign(width, 0);
                store.for_each_run(block, [&](const model::CellRun& run) {
                    for (std::uint32_t k = 0; k < run.size() && whole; ++k) {
                        const model::CellView cell = run.cell(k);
                        if (cell.has_formula()) {
                            whole = false;
                        } else if (!cell.value.is_empty()) {
                            ++row_content[run.row(k) - first.row];
                            ++col_content[run.col(k) - first.col];
                        }
                    }
                });
            }
            if (end - i == 1) {
                cells.push_back(store.get(first.row, first.col));
            } else if (!whole) {
                cells.resize(at + (end - i), nullptr);
                store.for_each_run(block, [&](const model::CellRun& run) {
                    for (std::uint32_t k = 0; k < run.size(); ++k) {
                        const std::size_t row = run.row(k) - first.row;
                        const std::size_t col = run.col(k) - first.col;
                        cells[at + (by_rows ? row * width + col : col * height + row)] = run.ptr(k);
                    }
                });
            } else {
                ConstantBlock& taken = out.blocks.emplace_back();
                taken.first = i;
                taken.end = end;
                taken.rect = SheetRect{first.sheet, block};
                std::size_t r = height;
                while (r > 0 && row_content[r - 1] == width) --r;
                std::size_t c = width;
                while (c > 0 && col_content[c - 1] == height) --c;
                if (r > 0)
                    taken.emptied = Emptied{first.row + static_cast<std::uint32_t>(r - 1),
                                            first.col + static_cast<std::uint32_t>(c - 1)};
            }
        }
        i = end;
    }
    return out;
}

// Whether some formula cell of the workbook shows #SPILL!, as the index
// records it from now on. Such a cell holds a formula and an error: a leaf
// whose counts say it holds no formula or no error is passed unread, but
// every leaf of the workbook is visited, so this runs where the workbook was
// walked whole anyway, or when nothing else tells.
void find_spill_errors(DependencyIndex& deps, const model::Workbook& workbook) {
    bool found = false;
    const RangeRef grid{{0, 0}, {kLastRow, kLastCol}};
    const model::detail::LeafFilter with_formula_errors =
        [](const model::Band::Leaf& leaf) noexcept {
            return leaf.counts.formulas > 0 && leaf.counts.errors > 0;
        };
    for (const model::SheetPtr& sheet : workbook.sheets) {
        sheet->cells().for_each_run(grid, with_formula_errors, [&](const model::CellRun& run) {
            for (std::uint32_t i = 0; i < run.size() && !found; ++i)
                found = shows_spill_error(run.cell(i));
            return !found;
        });
        if (found) break;
    }
    deps.set_spill_errors(found ? DependencyIndex::SpillErrors::Some
                                : DependencyIndex::SpillErrors::None);
}

// Whether a formula cell of the workbook may show #SPILL! after the edit of
// `changed`: looked for once after the index was cleared (a full
// recalculation looks at its end), then kept up by the passes (an array
// result) and the edits (a changed formula cell already showing it, as a
// paste brings).
bool spill_errors_possible(DependencyIndex& deps, const model::Workbook& workbook,
                           std::size_t count, const ChangedCells& changes) {
    using SpillErrors = DependencyIndex::SpillErrors;
    if (deps.spill_errors() == SpillErrors::Unknown) find_spill_errors(deps, workbook);
    if (deps.spill_errors() == SpillErrors::None) {
        // The blocks of constants hold no formula.
        bool found = false;
        changes.for_each_other(count, [&](std::size_t, model::CellPtr cell) {
            found = found || (cell && shows_spill_error(*cell));
        });
        if (found) deps.set_spill_errors(SpillErrors::Some);
    }
    return deps.spill_errors() != SpillErrors::None;
}

// What a changed cell that is not a filed formula leaves behind: a cell that
// lost its formula loses its spill too (the region it covered is remembered
// in `cleared`), and a formula whose text does not parse shows #NAME?.
void clear_unfiled(model::Workbook& workbook, const CellKey& key,
                   std::vector<SpillRegion>& cleared) {
    if (key.sheet >= workbook.sheets.size()) return;
    const CellRef at{key.row, key.col};
    if (const std::optional<RangeRef> spill = stored_spill_range(workbook.sheet(key.sheet), at)) {
        withdraw_spill(workbook.sheet_mut(key.sheet), *spill, at);
        cleared.push_back(SpillRegion{key.sheet, *spill});
    }
    model::CellPtr cell = workbook.sheet(key.sheet).cells().get(key.row, key.col);
    if (cell != nullptr && cell->has_formula() &&
        !(cell->value.is_error() && cell->value.as_error() == ErrorKind::Name))
        workbook.sheet_mut(key.sheet).set_result(key.row, key.col, Value::error(ErrorKind::Name));
}

// True when the cell holds a formula whose text parses: one the index files.
bool files_formula(model::CellPtr cell) {
    if (cell == nullptr || !cell->has_formula()) return false;
    const model::Formula& f = *cell->formula;
    return f.parsed_tree() != nullptr || f.tree().has_value();
}

// Whether the changed cells are better filed by one rebuild of the index:
// many of them, and a good share of all stored cells.
bool refile_by_rebuild(const CalcState& state, const model::Workbook& workbook,
                       std::size_t changed) {
    if (changed < state.rebuild_from) return false;
    return std::uint64_t{changed} * 4 >= workbook.stored_cell_count();
}

// The changed cells filed again: one by one, or by a rebuild of the whole
// index that ends where filing them one by one would (the list of circular
// references and what is known of #SPILL! are kept as the edit found them,
// as filing leaves them). `changes` are the changed keys' cells; they are
// read again when a cell that is no filed formula had to be written. A block
// of constants only has the formulas filed in it withdrawn, and counts for
// nothing in choosing the rebuild.
void refile_changed(CalcState& state, model::Workbook& workbook, std::span<const CellKey> changed,
                    ChangedCells& changes, std::vector<SpillRegion>& cleared) {
    // Only a cell that held a formula, or one on a sheet with spills, may
    // need clear_unfiled; those writes wait until every read of the cells
    // is done, and keep the keys' order. Filing reads formulas only, never
    // what clearing writes.
    std::vector<std::size_t> to_clear;
    const auto note_unfiled = [&](std::size_t i, model::CellPtr cell) {
        const CellKey& key = changed[i];
        if (key.sheet >= workbook.sheets.size()) return;
        if ((cell && cell->has_formula()) || !workbook.sheet(key.sheet).spill_ranges->empty())
            to_clear.push_back(i);
    };
    const bool rebuild = refile_by_rebuild(state, workbook, changes.other_count(changed.size()));
    if (!rebuild) {
        for (const ConstantBlock& block : changes.blocks)
            for (const CellKey& key :
                 state.deps.formula_cells_in(block.rect.sheet, block.rect.range))
                state.deps.unindex_formula(key);
        RefCollector collector;
        changes.for_each_other(changed.size(), [&](std::size_t i, model::CellPtr cell) {
            if (file_formula_cell(state.deps, collector, changed[i], cell, workbook.sheets)) return;
            state.deps.unindex_formula(changed[i]);
            note_unfiled(i, cell);
        });
    } else {
        changes.for_each_other(changed.size(), [&](std::size_t i, model::CellPtr cell) {
            if (!files_formula(cell)) note_unfiled(i, cell);
        });
    }
    for (const std::size_t i : to_clear) clear_unfiled(workbook, changed[i], cleared);
    if (!to_clear.empty()) changes = changed_cells(workbook, changed, state.constant_block_from);
    if (!rebuild) {
        state.deps.rebuild_intervals();
        return;
    }
    const DependencyIndex::SpillErrors known = state.deps.spill_errors();
    std::vector<CellKey> circular = state.circular;
    rebuild_dependencies(state.deps, circular, workbook);
    state.deps.set_spill_errors(known);
}

}  // namespace

void recalc_all(CalcState& state, model::Workbook& workbook, const Clock& clock) {
    // Every array formula is evaluated again, each keeping the place its
    // stored result had: the tally is counted before the spills go.
    ArrayTally tally(workbook, state.array_formula_cells_limit, RefusedArrays());
    tally.count();
    clear_refused(state, workbook);
    for (std::size_t s = 0; s < workbook.sheets.size(); ++s) {
        const model::Sheet& sheet = workbook.sheet(s);
        if (sheet.spill_ranges->empty() && sheet.spill_values->empty() &&
            sheet.spill_blocks->empty())
            continue;
        model::Sheet& w = workbook.sheet_mut(s);
        w.spill_ranges.reset();
        w.spill_values.reset();
        w.spill_blocks.reset();
    }
    const std::size_t stored = workbook.stored_cell_count();
    std::unique_ptr<Beside> beside;
    // On one processor the threads beside would only take turns with the
    // pass, and the writes beside would copy the bands they write.
    if (stored >= state.beside_from && usable_processors() > 1) {
        // Room for the first pass's slots: as many as the index filed with
        // some to spare, else (a first recalculation) as the leaves of the
        // cell stores count formula cells. Room for every stored cell would
        // hold 17 bytes a cell through the pass on a sheet of plain values.
        const std::size_t formulas = state.deps.covers_workbook() ? state.deps.formula_count()
                                                                  : formula_cell_bound(workbook);
        const std::size_t room = std::min(stored, formulas + formulas / 4 + 1024);
        // With several threads for the evaluation, no writer runs beside it.
        const bool write_beside = eval_thread_count(state.eval_threads) < 2;
        beside = std::make_unique<Beside>(workbook, write_beside);
        try {
            beside->rebuild_index(state);
            beside->prepare_storage(room);
        } catch (const std::system_error&) {
            beside.reset();
        }
    }
    std::vector<WalkStretch> walk;
    if (!beside) {
        // The rebuild and the pass walk the same formula cells: the walk is
        // cut once for both.
        walk = cut_walk(workbook, 1);
        rebuild_dependencies(state.deps, state.circular, workbook, walk);
    }
    // Every filed formula. The index files every formula cell whose text
    // parses, and the passes leave out those whose text does not, so the
    // formula cells of the stores serve, already in CellKey order; the walk
    // that finds them makes the first pass's formula map too.
    const Stopwatch::time_point t0 = profile_start();
    // The index is rebuilt meanwhile, on one of the evaluation's processors
    // (and on those it leaves idle): the walk takes the evaluation's others.
    const unsigned walkers = std::max(kFullPassWalkers, eval_thread_count(state.eval_threads) - 1);
    FullPass all =
        beside ? full_pass(beside->reads, walkers) : full_pass(workbook, std::move(walk));
    if (profiling()) (ProfileLine() << "  full pass walk ").ms(millis_since(t0)) << " ms";
    run_passes(state, PassIndex{state.deps, &state.deps}, workbook, std::move(all.seeds),
               std::move(all.formulas), clock, std::move(beside), std::move(tally));
    // The first edit after this would otherwise walk the whole workbook for
    // #SPILL! (a pass that met an array result has already said so).
    if (state.deps.spill_errors() == DependencyIndex::SpillErrors::Unknown) {
        const Stopwatch::time_point t1 = profile_start();
        find_spill_errors(state.deps, workbook);
        if (profiling()) (ProfileLine() << "  #SPILL! looked for ").ms(millis_since(t1)) << " ms";
    }
}

namespace {

// The recalculation after the cells of `changed` were filed again (or, in a
// trial, left as the shared index has them), with the spill regions the
// filing `cleared`.
void recalc_from_changed(CalcState& state, const PassIndex& index, model::Workbook& workbook,
                         std::span<const CellKey> changed, const ChangedCells& changes,
                         const std::vector<SpillRegion>& cleared, bool near_blocked,
                         const Clock& clock) {
    // The formulas waiting in the version recalculated (another one may
    // have been put in place since the last run). A refused formula whose
    // cell changed waits no more: it is gone, or evaluated again as a seed
    // and decided anew.
    follow_refused(state, workbook);
    if (!state.refused_arrays.empty()) {
        std::vector<CellKey> gone;
        for (const CellKey& key : changed)
            if (state.refused_arrays.erase(key) != 0) gone.push_back(key);
        if (!gone.empty()) file_refused(state, workbook, std::move(gone));
    }
    // What the changed cells store is counted again, the rest kept.
    if (state.array_counts) recount_changed(*state.array_counts, workbook, changed);
    if (workbook.calc.mode == model::CalcMode::Manual) {
        std::vector<CellKey> seeds;
        changes.for_each_other(changed.size(), [&](std::size_t i, model::CellPtr) {
            if (index.read.is_formula(changed[i])) seeds.push_back(changed[i]);
        });
        for (const ConstantBlock& block : changes.blocks) {
            const std::vector<CellKey> filed =
                index.read.formula_cells_in(block.rect.sheet, block.rect.range);
            seeds.insert(seeds.end(), filed.begin(), filed.end());
        }
        run_passes(state, index, workbook, std::move(seeds), std::nullopt, clock);
        return;
    }

    std::vector<CellKey> seeds;
    seeds.reserve(changes.other_count(changed.size()));
    std::map<std::uint64_t, Emptied> emptied;
    const auto note_emptied = [&](std::uint64_t sheet, std::uint32_t row, std::uint32_t col) {
        auto [it, fresh] = emptied.try_emplace(sheet, Emptied{row, col});
        if (!fresh) {
            it->second.last_row = std::max(it->second.last_row, row);
            it->second.last_col = std::max(it->second.last_col, col);
        }
    };
    changes.for_each_other(changed.size(), [&](std::size_t i, model::CellPtr cell) {
        const CellKey& key = changed[i];
        seeds.push_back(key);
        if (key.sheet >= workbook.sheets.size()) return;
        const model::Sheet& sheet = workbook.sheet(key.sheet);
        spill_anchors_over(sheet, key, seeds);
        if (near_blocked) blocked_spills_near(sheet, key, seeds);
        if (!(cell && (!cell->value.is_empty() || cell->has_formula())))
            note_emptied(key.sheet, key.row, key.col);
    });
    // A block's sheet has no spills: none lies over its cells or starts in
    // them.
    std::vector<SheetRect> rects;
    rects.reserve(changes.blocks.size());
    for (const ConstantBlock& block : changes.blocks) {
        rects.push_back(block.rect);
        if (block.emptied)
            note_emptied(block.rect.sheet, block.emptied->last_row, block.emptied->last_col);
        if (near_blocked)
            blocked_spills_near_rect(workbook.sheet(block.rect.sheet), block.rect.sheet,
                                     block.rect.range, seeds);
    }
    // A spill withdrawn with its anchor's formula empties its cells too: an
    // anchor it blocked may lie below or right of the anchor, up to the far
    // corner, as the pass finds for the spills its write-back withdraws.
    for (const SpillRegion& region : cleared)
        note_emptied(region.sheet, region.range.end.row, region.range.end.col);
    // Without a possible #SPILL! there is nothing an emptied cell may have
    // been blocking.
    if (near_blocked)
        for (const auto& [sheet, extent] : emptied)
            spill_errors_up_to(workbook, index.read, sheet, extent.last_row, extent.last_col,
                               seeds);
    changes.for_each_other(changed.size(), [&](std::size_t i, model::CellPtr) {
        const CellKey& key = changed[i];
        if (key.sheet >= workbook.sheets.size()) return;
        if (const std::optional<RangeRef> spill =
                stored_spill_range(workbook.sheet(key.sheet), CellRef{key.row, key.col}))
            append_cells(key.sheet, *spill, seeds);
    });
    for (const SpillRegion& region : cleared) append_cells(region.sheet, region.range, seeds);

    const Stopwatch::time_point t0 = profile_start();
    std::vector<CellKey> closure = index.read.dependency_closure(seeds, rects);
    const double closure_ms = profiling() ? millis_since(t0) : 0.0;
    const std::size_t closure_size = closure.size();
    const Stopwatch::time_point t1 = profile_start();
    run_passes(state, index, workbook, std::move(closure), std::nullopt, clock);
    if (profiling())
        (((ProfileLine() << "recalc: " << std::uint64_t{seeds.size()} << " seeds, closure "
                         << std::uint64_t{closure_size} << " cells ")
              .ms(closure_ms)
          << " ms, run ")
             .ms(millis_since(t1)))
            << " ms";
}

}  // namespace

void recalc_changed(CalcState& state, model::Workbook& workbook, std::span<const CellKey> changed,
                    const Clock& clock) {
    // Without an index of the whole workbook nothing tells which formulas
    // read the changed cells: the full pass is the one that is right.
    if (!state.deps.covers_workbook()) {
        recalc_all(state, workbook, clock);
        return;
    }
    std::vector<SpillRegion> cleared;
    ChangedCells changes = changed_cells(workbook, changed, state.constant_block_from);
    refile_changed(state, workbook, changed, changes, cleared);
    const bool near_blocked = workbook.calc.mode != model::CalcMode::Manual &&
                              spill_errors_possible(state.deps, workbook, changed.size(), changes);
    recalc_from_changed(state, PassIndex{state.deps, &state.deps}, workbook, changed, changes,
                        cleared, near_blocked, clock);
}

void recalc_trial(const DependencyIndex& shared, CalcState& state, model::Workbook& workbook,
                  std::span<const CellKey> changed, const Clock& clock) {
    if (!shared.covers_workbook()) {
        recalc_all(state, workbook, clock);
        return;
    }
    // Each changed cell holds a value now: a formula it held is no longer
    // one of the trial, and its spill goes, as filing it again would do. The
    // shared index still lists it as a formula, which only adds cells to the
    // closure that evaluate to what they showed. A block of constants has
    // neither formula nor spill to clear.
    std::vector<SpillRegion> cleared;
    changed_cells(workbook, changed, state.constant_block_from)
        .for_each_other(changed.size(), [&](std::size_t i, model::CellPtr) {
            const CellKey& key = changed[i];
            model::CellPtr cell = key.sheet < workbook.sheets.size()
                                      ? workbook.sheet(key.sheet).cells().get(key.row, key.col)
                                      : nullptr;
            if (!files_formula(cell)) clear_unfiled(workbook, key, cleared);
        });
    // What is not known of #SPILL! counts as possible: finding out would
    // walk the whole workbook on every trial.
    const bool near_blocked = shared.spill_errors() != DependencyIndex::SpillErrors::None;
    recalc_from_changed(state, PassIndex{shared, nullptr}, workbook, changed,
                        changed_cells(workbook, changed, state.constant_block_from), cleared,
                        near_blocked, clock);
}

}  // namespace calvix::calc
