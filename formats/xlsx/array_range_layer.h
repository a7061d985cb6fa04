// formats/xlsx/array_range_layer.h — a fixed set of array ranges, indexed so
// that telling whether a cell lies inside one of them (other than at its
// top-left corner) costs a few binary searches, in memory that grows with
// the ranges' number and nothing else.
//
// The rows form a binary tree of spans (the whole sheet, its halves, their
// halves, down to one row), and each range is kept once, at the smallest
// span that holds all of its rows. A span's ranges then all cross the row
// at its middle (or are one row, at a span of one row), so for a cell of
// the span one of the two row bounds holds by itself:
//
// - at or above the middle row, a range holds the cell when it begins at or
//   above the cell's row; the span keeps, for each run of columns, the first
//   row from which some range holds a cell there past its corner (a range's
//   own first row counts from the column after its first, the rows below it
//   from its first column);
// - below the middle row, a range holds the cell when it ends at or below
//   the cell's row; the span keeps, for each run of columns, the last row
//   that some range reaches there.
//
// A cell then asks the spans along its row's path, one binary search over
// columns each; the spans along the path are remembered for the run of rows
// that shares them, which is what a sheet read row after row asks for next.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "core/cell_ref.h"
#include "core/limits.h"
#include "formats/xlsx/column_bounds.h"

namespace calvix::xlsx {

class ArrayRangeLayer {
  public:
    ArrayRangeLayer() = default;
    // Every range must be on the grid and hold more than one cell.
    explicit ArrayRangeLayer(std::vector<RangeRef> ranges);

    // True when `at` lies inside one of the ranges other than at that
    // range's top-left corner.
    bool covers(CellRef at) {
        if (!run_known_ || at.row < run_first_ || at.row > run_last_) locate(at.row);
        for (const Ask& ask : run_) {
            // The last piece that begins at or before the column (the first
            // begins at column 0): few pieces are read in turn.
            const ColumnPiece* it = ask.begin + 1;
            if (ask.end - ask.begin <= 8) {
                while (it != ask.end && it->first <= at.col) ++it;
            } else {
                it = std::upper_bound(
                    it, ask.end, at.col,
                    [](std::uint32_t c, const ColumnPiece& p) { return c < p.first; });
            }
            if (it[-1].bound <= (ask.below ? kLastRow - at.row : at.row)) return true;
        }
        return false;
    }
    const std::vector<RangeRef>& ranges() const noexcept { return ranges_; }
    std::size_t size() const noexcept { return ranges_.size(); }

  private:
    // A span that holds ranges, or whose smaller spans do: its number in the
    // tree (the whole sheet is 1, the halves of span n are 2n and 2n + 1)
    // and where its pieces begin (for the rows at or above its middle, then
    // those below; a span of one row has only the first).
    struct Span {
        std::uint32_t node = 0;
        std::uint32_t upper = 0;
        std::uint32_t lower = 0;
    };
    // The pieces one cell of the run asks, and which of its row's figures
    // they are compared with.
    struct Ask {
        const ColumnPiece* begin = nullptr;
        const ColumnPiece* end = nullptr;
        bool below = false;
    };

    void locate(std::uint32_t row);
    // The span `node` at `depth` in the tree, if kept.
    const Span* find(std::uint32_t depth, std::uint32_t node);

    std::vector<RangeRef> ranges_;
    // The first row of any range and the last (none: top_ above bottom_).
    std::uint32_t top_ = 1;
    std::uint32_t bottom_ = 0;
    std::vector<Span> spans_;  // by node number, and one more that ends the last's pieces
    // The spans' pieces, in their order. Above the middle row the bound is
    // the first row held; below it, kLastRow less the last row held, so
    // that on both sides a range holds a cell when the bound is at most a
    // figure of the cell's row (the row, or kLastRow less it).
    std::vector<ColumnPiece> pieces_;
    // Where each level of the tree begins in spans_ (and where the last
    // ends), and where the last search at each level ended.
    static constexpr std::uint32_t kLevels = 21;
    std::uint32_t level_begin_[kLevels + 1] = {};
    std::uint32_t cursor_[kLevels] = {};
    // The rows [run_first_, run_last_] share the pieces in run_.
    bool run_known_ = false;
    std::uint32_t run_first_ = 0;
    std::uint32_t run_last_ = 0;
    std::vector<Ask> run_;
};

}  // namespace calvix::xlsx
