// calc/deps/run_index.h — the ranges of runs of copied-down formulas, filed once
// per run instead of once per formula: ColumnRun (one column of a range read
// by a run), WideRun (a wide range read by a run) and RunIndex, the runs
// filed under one key of the dependency index (one column of a sheet, or one
// sheet's wide ranges).
//
// A run is formulas on consecutive rows of one column that share a shape
// (calc/deps/dependency_index.h): each row coordinate of one of the shape's
// ranges is either the same for every formula of the run or the formula's
// row plus a fixed offset, and the columns and sheet are the same for all.
// So a run is filed as the rows its first formula reads, which of the two
// coordinates move with the formula, and the number of formulas; the
// formulas reading a row then form an interval worked out from those alone.
// The rows of the run's moving coordinates never wrap (the run is cut where
// they would), so they grow by one a formula.
//
// Laid down once by a rebuild and never changed: a withdrawn formula of a run
// is skipped by its owner, which knows the formulas still filed.
#pragma once

#include <algorithm>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

#include "calc/deps/max_end_tree.h"

namespace calvix::calc {

// One column of a range read by a run (or, inside WideRun, the rows of a
// wide one). Ordered by every field in this order.
struct ColumnRun {
    // The coordinate moves with the formula (else it is the same for all).
    static constexpr std::uint32_t kMovesStart = 0x8000'0000u, kMovesEnd = 0x4000'0000u;
    static constexpr std::uint32_t kCountMask = kMovesEnd - 1;

    std::uint32_t start_row = 0;  // rows read by the run's first formula
    std::uint32_t end_row = 0;
    std::uint64_t first = 0;  // the first formula's cell, packed as the index packs cells
    std::uint32_t count = 0;  // formulas in the run, with the kMoves* bits

    std::uint32_t formulas() const noexcept { return count & kCountMask; }
    // The last row any formula of the run reads.
    std::uint32_t last_end_row() const noexcept {
        return (count & kMovesEnd) ? end_row + (formulas() - 1) : end_row;
    }
    // The formulas of the run (numbered from 0) whose rows reach rows a to b
    // (start row at or before b, end row at or after a, as the interval
    // indexes take overlap): `from` to `to`, none when from > to.
    std::pair<std::int64_t, std::int64_t> readers_of(std::uint32_t a,
                                                     std::uint32_t b) const noexcept {
        std::int64_t from = 0, to = std::int64_t{formulas()} - 1;
        // Formula k reads from start_row + k when the start moves, and to
        // end_row + k when the end does.
        if (count & kMovesStart)
            to = std::min(to, std::int64_t{b} - start_row);
        else if (start_row > b)
            to = -1;
        if (count & kMovesEnd)
            from = std::max(from, std::int64_t{a} - end_row);
        else if (end_row < a)
            to = -1;
        return {from, to};
    }

    friend auto operator<=>(const ColumnRun&, const ColumnRun&) = default;
};

// A wide range read by a run: its rows as a ColumnRun, and its columns.
struct WideRun {
    ColumnRun rows;
    std::uint32_t start_col = 0;
    std::uint32_t end_col = 0;

    friend auto operator<=>(const WideRun&, const WideRun&) = default;
};

inline const ColumnRun& run_rows(const ColumnRun& run) noexcept {
    return run;
}
inline const ColumnRun& run_rows(const WideRun& run) noexcept {
    return run.rows;
}

// The formulas of each run (numbered as ColumnRun::readers_of numbers them)
// a search has already passed on, as one interval a run. A closure asks the
// runs once for every cell it reaches: the cells of a column read whole by
// a run all reach the same formulas, which are passed on once instead of
// once a cell (1,000 cells read by 1,000 formulas would be a million).
class RunsPassed {
  public:
    // The pieces of formulas `from` to `to` of `run` not passed on before
    // (none, one, or the two either side of those that were), now counted
    // as passed on; fn(from, to) for each.
    template <class F>
    void take(const ColumnRun& run, std::int64_t from, std::int64_t to, F&& fn) {
        if (from > to) return;
        const auto [it, fresh] = passed_.try_emplace(&run, from, to);
        if (fresh) {
            fn(from, to);
            return;
        }
        auto& [lo, hi] = it->second;
        if (from > hi + 1 || to + 1 < lo) {
            // Apart from those passed on: all of them, the larger kept.
            fn(from, to);
            if (to - from > hi - lo) it->second = {from, to};
            return;
        }
        if (from < lo) fn(from, lo - 1);
        if (to > hi) fn(hi + 1, to);
        lo = std::min(lo, from);
        hi = std::max(hi, to);
    }

  private:
    // Keyed by the run's place in its index, which a const search leaves.
    std::unordered_map<const ColumnRun*, std::pair<std::int64_t, std::int64_t>> passed_;
};

// The runs filed under one key, in a sorted array with a max-end tree over
// the last rows they read.
template <class Run>
class RunIndex {
  public:
    // Lays down `runs` (sorted, without repeats).
    void assign_sorted(std::vector<Run> runs) {
        sorted_ = std::move(runs);
        sorted_.shrink_to_fit();
        tree_.build(sorted_.size(),
                    [&](std::size_t i) { return run_rows(sorted_[i]).last_end_row(); });
    }

    // Calls fn(run) for every run some formula of which may read rows a to
    // b (the first formula's start row at or before b, the last row read at
    // or after a), in sorted order; ColumnRun::readers_of tells which do.
    template <class F>
    void query(std::uint32_t a, std::uint32_t b, F&& fn) const {
        const auto starts = std::partition_point(sorted_.begin(), sorted_.end(), [&](const Run& r) {
            return run_rows(r).start_row <= b;
        });
        tree_.visit(static_cast<std::size_t>(starts - sorted_.begin()), a,
                    [&](std::size_t i) { fn(sorted_[i]); });
    }

    std::size_t size() const noexcept { return sorted_.size(); }
    std::size_t bytes() const noexcept {
        return sizeof(*this) + sorted_.capacity() * sizeof(Run) + tree_.bytes();
    }

  private:
    std::vector<Run> sorted_;
    MaxEndTree tree_;
};

}  // namespace calvix::calc
