// calc/eval/trim_operand.cpp — blank edges trimmed off arrays and references.
#include "calc/eval/trim_operand.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <vector>

#include "calc/base/limits.h"
#include "calc/eval/broadcast.h"
#include "model/workbook.h"

namespace calvix::calc {

namespace {

// The smallest box holding every non-Empty value of a rows × cols block read
// row-major (positions beyond `values` count as Empty).
struct UsedBox {
    std::size_t first_row, last_row, first_col, last_col;
};

std::optional<UsedBox> non_empty_box(const std::vector<Value>& values, std::size_t rows,
                                     std::size_t cols) {
    std::optional<UsedBox> box;
    const std::size_t n = std::min(values.size(), rows * cols);
    for (std::size_t i = 0; i < n; ++i) {
        if (values[i].is_empty()) continue;
        const std::size_t r = i / cols;
        const std::size_t c = i % cols;
        if (!box) {
            box = UsedBox{r, r, c, c};
        } else {
            box->last_row = r;  // rows only grow in row-major order
            box->first_col = std::min(box->first_col, c);
            box->last_col = std::max(box->last_col, c);
        }
    }
    return box;
}

Operand trim_array(const Value& value, TrimEdges edges) {
    const Array& a = value.as_array();
    if (a.cols == 0) return Operand::error(ErrorKind::Calc);
    const std::optional<UsedBox> box = non_empty_box(a.data, a.rows, a.cols);
    if (!box) return Operand::error(ErrorKind::Calc);
    const std::size_t r0 = edges.leading_rows ? box->first_row : 0;
    const std::size_t r1 = edges.trailing_rows ? box->last_row : a.rows - 1;
    const std::size_t c0 = edges.leading_cols ? box->first_col : 0;
    const std::size_t c1 = edges.trailing_cols ? box->last_col : a.cols - 1;
    std::vector<Value> out;
    out.reserve((r1 - r0 + 1) * (c1 - c0 + 1));
    for (std::size_t r = r0; r <= r1; ++r)
        for (std::size_t c = c0; c <= c1; ++c) out.push_back(a.at(r, c));
    return Value::from_array(Array{r1 - r0 + 1, c1 - c0 + 1, std::move(out)});
}

Operand trim_area(EvalState& ctx, const Area& area, TrimEdges edges) {
    const Area clipped = clip_to_used_extent(ctx, area);
    if (clipped.cells() > kMaxRangeCells) return Operand::error(ErrorKind::Num);
    const std::vector<Value> values = ctx.host->read_range(clipped.sheet, clipped.range());
    const std::optional<UsedBox> box = non_empty_box(values, clipped.rows(), clipped.cols());
    if (!box) return Operand::error(ErrorKind::Calc);
    Area out = area;
    if (edges.leading_rows) out.start_row = clipped.start_row + std::uint32_t(box->first_row);
    if (edges.trailing_rows) out.end_row = clipped.start_row + std::uint32_t(box->last_row);
    if (edges.leading_cols) out.start_col = clipped.start_col + std::uint32_t(box->first_col);
    if (edges.trailing_cols) out.end_col = clipped.start_col + std::uint32_t(box->last_col);
    return AreaList{out};
}

}  // namespace

namespace {

// An extent past the cell limit cut to the cells a read of it can find a
// value in (the host's reach_within), the blank rest standing for the
// others: a format or a value in the last row makes the used range reach
// it, however few cells above hold values. As it was when the host cannot
// tell, or when even that rectangle passes the limit.
Area cut_to_reach(EvalState& ctx, Area extent) {
    if (extent.cells() <= kMaxRangeCells) return extent;
    const std::optional<RangeRef> reach =
        ctx.host->reach_within(extent.sheet, extent.range(), kMaxRangeCells);
    if (!reach) return extent;
    Area cut = extent;
    cut.end_row = reach->end.row;
    cut.end_col = reach->end.col;
    return cut.cells() > kMaxRangeCells ? extent : cut;
}

// `cut`, a cut of `area`, reaching as far as the other ranges of the call
// reach (JointCut).
Area with_joint_reach(const EvalState& ctx, const Area& area, Area cut) {
    // A range the call reads together with others reaches as far past its
    // first line as the farthest of them is read (JointCut): a function
    // that pairs their cells sees as many rows (columns) in each as the
    // whole ranges have alike, whatever stands in each, on whichever sheet.
    const auto reach = [](std::uint32_t start, std::uint32_t end, std::uint64_t past) {
        return std::uint32_t(std::min<std::uint64_t>(end, std::uint64_t(start) + past));
    };
    cut.end_row = std::max(cut.end_row, reach(area.start_row, area.end_row, ctx.joint_rows));
    cut.end_col = std::max(cut.end_col, reach(area.start_col, area.end_col, ctx.joint_cols));
    return cut;
}

}  // namespace

Area clip_to_used_extent(EvalState& ctx, const Area& area) {
    if (area.sheet >= ctx.host->workbook().sheets.size()) return area;
    Area out = area;
    // Only the spills that meet the area widen its clip: a whole column
    // spilled beside it leaves a read of another column at its cells, not a
    // million rows.
    const std::optional<RangeRef> used = ctx.host->sheet_used_range_over(area.sheet, area.range());
    if (!used) {
        out.end_row = out.start_row;
        out.end_col = out.start_col;
    } else {
        out.end_row = std::clamp(used->end.row, area.start_row, area.end_row);
        out.end_col = std::clamp(used->end.col, area.start_col, area.end_col);
    }
    return with_joint_reach(ctx, area, cut_to_reach(ctx, out));
}

Area cut_past_limit(EvalState& ctx, const Area& area) {
    if (area.sheet >= ctx.host->workbook().sheets.size()) return area;
    return with_joint_reach(ctx, area, cut_to_reach(ctx, area));
}

Operand trim_operand(EvalState& ctx, Operand operand, TrimEdges edges) {
    switch (operand.kind()) {
        case Operand::Kind::Lambda:
            return Operand::error(ErrorKind::Value);
        case Operand::Kind::Value: {
            const Value& v = operand.value();
            if (v.is_error() || !edges.any()) return operand;
            if (v.is_array() && v.as_array().has_rest()) {
                // Trimmed as the whole it stands for.
                const Value whole = stored_whole(v);
                return whole.is_error() ? Operand(whole) : trim_array(whole, edges);
            }
            if (v.is_array()) return trim_array(v, edges);
            if (v.is_empty()) return Operand::error(ErrorKind::Calc);
            return operand;
        }
        case Operand::Kind::Ref: {
            if (operand.areas().size() != 1) return Operand::error(ErrorKind::Value);
            if (!edges.any()) return operand;
            return trim_area(ctx, operand.areas().front(), edges);
        }
    }
    return Operand::error(ErrorKind::Value);
}

}  // namespace calvix::calc
