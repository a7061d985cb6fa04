// calc/eval/trim_operand.h — trimming the blank edges off a reference or an array:
// the work of the trim-range operators (A1.:D9, A1:.D9, A1.:.D9) and of
// TRIMRANGE once its arguments are read.
//
// Blank means Empty: a cell or element holding the empty text is kept. A
// reference is first clipped to its sheet's used extent, so trimming a whole
// column reads only the used rows.
#pragma once

#include "calc/base/operand.h"
#include "calc/eval/eval_state.h"

namespace calvix::calc {

// Which edges to trim: blank leading or trailing rows and columns.
struct TrimEdges {
    bool leading_rows = false;
    bool trailing_rows = false;
    bool leading_cols = false;
    bool trailing_cols = false;

    bool any() const noexcept {
        return leading_rows || trailing_rows || leading_cols || trailing_cols;
    }
};

// The operand with the chosen blank edges removed:
//   - an error value is itself; an Array is cut to the box of its non-Empty
//     elements along the trimmed edges (nothing non-Empty: #CALC!); Empty
//     with any edge trimmed is #CALC!; any other value is itself;
//   - a reference must have exactly one area (else #VALUE!); it is clipped to
//     the used extent, read (over kMaxRangeCells cells: #NUM!), and becomes
//     the reference whose trimmed edges lie on the box of its non-Empty cells
//     (none: #CALC!) and whose untrimmed edges stay where they were;
//   - a LAMBDA is #VALUE!.
// With no edge to trim, arrays and references are returned as they are.
Operand trim_operand(EvalState& ctx, Operand operand, TrimEdges edges);

// The area with its end row and column pulled in to the sheet's used extent
// (never before the start corner); shrunk to its start cell on a sheet with
// nothing used; unchanged when its sheet index names no sheet. Where that
// still passes kMaxRangeCells cells, pulled in further to the cells that can
// hold a value (EvalHost::reach_within) when those are within it. While a
// call reads its ranges alike (JointCut), stretched as far as they reach.
Area clip_to_used_extent(EvalState& ctx, const Area& area);
// An area of more than kMaxRangeCells cells pulled in to the cells that can
// hold a value when those are within it, stretched as clip_to_used_extent
// stretches it: the read of the plain evaluation, which clips nothing else.
Area cut_past_limit(EvalState& ctx, const Area& area);

}  // namespace calvix::calc
