// formats/xlsx/array_range_index.h — the ranges of a worksheet's array and
// spilling formulas, as read so far, indexed so that telling whether a cell
// lies inside one of them costs the same however many there are.
//
// A cell inside such a range, other than at the range's top-left corner, is
// produced by the formula: its cached value is the formula's, not a
// constant of the file. Sheets hold thousands of small arrays and a few
// whole columns alike, so the index is by row, then by column interval:
//
// - the rows form a binary tree of spans (the whole sheet, its halves, their
//   halves, down to one row); a range is kept at the few spans (at most two
//   per level) that together make its rows;
// - each span keeps its ranges' columns as disjoint intervals, ranges that
//   share a column merged into one, so that a span never holds more
//   intervals than the sheet has columns, however many ranges are added;
// - the spans along one row's path, those that hold intervals, are
//   remembered for the run of rows that shares them, which is what a sheet
//   read row after row asks for next.
//
// So a test walks at most one interval list per level of the tree (21), and
// memory grows by at most two intervals per level for each range added.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "core/cell_ref.h"

namespace calvix::xlsx {

class ArrayRangeIndex {
  public:
    // Adds the range of an array or spilling formula. A single cell, or a
    // range off the grid, adds nothing.
    void add(const RangeRef& range);
    // True when `at` lies inside an added range other than at that range's
    // top-left corner.
    bool covers(CellRef at);
    bool empty() const noexcept { return spans_.empty(); }

  private:
    // Columns of one span's ranges: disjoint, in column order. `top_row` is
    // the smallest first row among the ranges that begin at `first`: a cell
    // at column `first` is a range's top-left corner only in that row or
    // below it, and inside it but past its corner in any row below it.
    struct Interval {
        std::uint32_t first = 0;
        std::uint32_t last = 0;
        std::uint32_t top_row = 0;
    };
    // A span of rows that holds intervals, or has a smaller span that does.
    struct Span {
        std::vector<Interval> intervals;
    };

    void add_to_span(std::uint32_t node, std::uint32_t first_col, std::uint32_t last_col,
                     std::uint32_t top_row);
    void locate(std::uint32_t row);

    // Keyed by the span's number in the tree: the whole sheet is 1, the two
    // halves of span n are 2n and 2n + 1.
    std::unordered_map<std::uint32_t, Span> spans_;
    // The rows [run_first_, run_last_] share the spans in run_: only those
    // that hold intervals, from the whole sheet down.
    bool run_known_ = false;
    std::uint32_t run_first_ = 0;
    std::uint32_t run_last_ = 0;
    std::vector<const Span*> run_;
};

}  // namespace calvix::xlsx
