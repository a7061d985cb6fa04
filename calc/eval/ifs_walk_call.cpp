// calc/eval/ifs_walk_call.cpp — the ...IFS calls over stored cells.
#include "calc/eval/ifs_walk_call.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "calc/base/limits.h"
#include "calc/eval/call_context.h"
#include "calc/eval/evaluator.h"
#include "calc/eval/far_ifs_call.h"
#include "calc/eval/joint_cut.h"
#include "calc/eval/stored_area.h"
#include "calc/eval/whole_read.h"
#include "functions/call.h"
#include "functions/criteria/conditional_aggregation.h"
#include "functions/criteria/joint_selection.h"
#include "functions/limits.h"
#include "model/workbook.h"

namespace calvix::calc {

namespace {

// The walk over the filled cells of a stored rectangle, positions
// row-major. Every cell reads as the value its store holds (stored_area
// made sure of it), a formula cell the pass does not evaluate included.
class StoredWalk {
  public:
    StoredWalk(const model::Workbook& workbook, const Area& area)
        : sheet_(&workbook.sheet(area.sheet)), area_(area) {}

    void operator()(functions::CellVisitor visit) const {
        const std::uint64_t width = area_.cols();
        bool going = true;
        sheet_->cells().for_each_run(area_.range(), [&](const model::CellRun& run) {
            for (std::uint32_t i = 0; i < run.size() && going; ++i) {
                const Value& v = run.cell(i).value;
                if (v.is_empty()) continue;
                const std::uint64_t pos =
                    (run.row(i) - area_.start_row) * width + (run.col(i) - area_.start_col);
                going = visit(static_cast<std::uint32_t>(pos), v);
            }
        });
    }

  private:
    const model::Sheet* sheet_;
    Area area_;
};

// One walk over the stored cells of several rectangles of one shape that
// start on the same row of one sheet: the bounding rectangle is read once,
// run by run, and each cell handed on once for every rectangle it lies in.
// Each rectangle's cells read as their store holds them (stored_area made
// sure of it); the cells between the rectangles are passed over.
class JointWalk {
  public:
    struct Part {
        std::uint32_t range;  // the argument position
        std::uint32_t start_col;
    };

    JointWalk(const model::Sheet& sheet, std::vector<Part> parts, const RangeRef& bounds,
              std::uint32_t cols)
        : sheet_(&sheet), parts_(std::move(parts)), bounds_(bounds), cols_(cols) {}

    void operator()(functions::JointVisitor visit) const {
        std::vector<functions::JointCell> batch;
        batch.reserve(kBatch + parts_.size());
        bool going = true;
        std::uint32_t row = bounds_.start.row;
        sheet_->cells().for_each_run(bounds_, [&](const model::CellRun& run) {
            for (std::uint32_t i = 0; i < run.size() && going; ++i) {
                const Value& v = run.cell(i).value;
                if (v.is_empty()) continue;
                // A batch ends only where a row does.
                if (run.row(i) != row && batch.size() >= kBatch) {
                    going = visit(batch);
                    batch.clear();
                    if (!going) return;
                }
                row = run.row(i);
                const std::uint32_t col = run.col(i);
                for (const Part& part : parts_) {
                    const std::uint32_t at = col - part.start_col;  // wraps when left of it
                    if (at < cols_)
                        batch.push_back(
                            functions::JointCell{row - bounds_.start.row, at, part.range, &v});
                }
            }
        });
        if (going && !batch.empty()) visit(batch);
    }

  private:
    static constexpr std::size_t kBatch = 1024;

    const model::Sheet* sheet_;
    std::vector<Part> parts_;
    RangeRef bounds_;
    std::uint32_t cols_;
};

// The joint walk over every range position of a call when each is a stored
// rectangle of one shape, on one sheet and from one row, and the rectangle
// bounding them holds little else; none otherwise.
std::optional<JointWalk> joint_walk(const model::Workbook& workbook,
                                    const functions::FunctionEntry& fn,
                                    const std::vector<std::optional<Area>>& stored) {
    std::vector<JointWalk::Part> parts;
    std::optional<Area> first;
    std::uint32_t left = 0;
    std::uint32_t right = 0;
    for (std::uint32_t j = 0; j < stored.size(); ++j) {
        if (fn.kind_at(j) != functions::ArgKind::Whole) continue;
        if (!stored[j]) return std::nullopt;
        const Area& a = *stored[j];
        if (!first) {
            first = a;
            left = a.start_col;
            right = a.end_col;
        } else if (a.sheet != first->sheet || a.start_row != first->start_row ||
                   a.end_row != first->end_row || a.cols() != first->cols()) {
            return std::nullopt;
        }
        left = std::min(left, a.start_col);
        right = std::max(right, a.end_col);
        parts.push_back(JointWalk::Part{j, a.start_col});
    }
    if (!first || parts.size() > functions::kMaxJointCriteria) return std::nullopt;
    // Every cell of the bounding rectangle is walked: at most as many again
    // as the ranges hold.
    const std::uint64_t width = std::uint64_t(right) - left + 1;
    if (width > 2 * parts.size() * first->cols()) return std::nullopt;
    const RangeRef bounds{{first->start_row, left}, {first->end_row, right}};
    return JointWalk(workbook.sheet(first->sheet), std::move(parts), bounds,
                     static_cast<std::uint32_t>(first->cols()));
}

}  // namespace

Operand ifs_walk_call(EvalState& ctx, const functions::FunctionEntry& fn, const ArgExprs& exprs,
                      std::span<Operand> evaluated) {
    const std::uint32_t n = exprs.size();
    std::vector<CallArg> args;
    args.reserve(n);
    std::vector<std::optional<Area>> stored(n);
    std::vector<std::optional<Area>> areas(n);  // for read_whole_where_cut_matters
    CountedUnions unions;
    bool lifts = false;
    CallOperands operands(ctx, exprs, evaluated);
    std::optional<JointCut> cut(std::in_place, ctx, operands, fn);
    if (std::optional<Operand> far = far_ifs_call(ctx, fn, operands)) return std::move(*far);
    for (std::uint32_t j = 0; j < n; ++j) {
        Operand& operand = operands[j];
        if (!reads_whole_at(fn, j)) areas[j] = range_area(operand);
        if (fn.kind_at(j) == functions::ArgKind::Whole) {
            // A range the pass shares comes as its array; otherwise the
            // stored cells, when they are all there is to read.
            const bool shared =
                operand.is_ref() && operand.areas().size() == 1 &&
                !operand.areas().front().is_cell() &&
                ctx.host->shared_range(operand.areas().front().sheet,
                                       read_extent(ctx, operand.areas().front()).range());
            if (!shared) stored[j] = stored_area(ctx, operand);
            if (stored[j]) {
                args.push_back(CallArg{Value(), true});
                continue;
            }
        }
        note_counted_union(fn, j, operand, unions);
        const bool range = operand.is_ref() && !operand.areas().empty() &&
                           !(operand.areas().size() == 1 && operand.areas().front().is_cell());
        args.push_back(prepare_call_arg(ctx, std::move(operand), reads_whole_at(fn, j)));
        // A range whose cells could not be read (past the cell limit) is the
        // call's answer, as it is of every call: a count of nothing is no
        // answer.
        if (range && !args.back().value.is_array()) return args.back().value;
        if (fn.kind_at(j) == functions::ArgKind::Scalar && args.back().value.is_array())
            lifts = true;
    }
    // Read whole beside an array that stands for a larger one, no range is
    // walked where it is stored.
    if (read_whole_where_cut_matters(ctx, fn, args, areas))
        std::fill(stored.begin(), stored.end(), std::nullopt);
    read_counted_unions_whole(ctx, fn, args, unions);
    cut.reset();
    CallContext host(ctx);
    bool any_stored = false;
    for (const std::optional<Area>& a : stored) any_stored = any_stored || a.has_value();
    if (lifts || !any_stored || !fn.single_cell_flags.empty() || n > functions::kMaxCallArgs) {
        for (std::uint32_t j = 0; j < n; ++j) {
            if (stored[j]) args[j].value = stored_array(ctx.host->workbook(), *stored[j]);
        }
        return functions::call_function(fn, args, host);
    }

    // Ranges of one shape side by side are read in one walk; otherwise each
    // range is walked on its own.
    const std::optional<JointWalk> joint = joint_walk(ctx.host->workbook(), fn, stored);
    std::vector<StoredWalk> walks;
    walks.reserve(n);
    std::vector<functions::StoredCells> cells;
    cells.reserve(n);
    std::vector<functions::IfsArg> ifs(n);
    for (std::uint32_t j = 0; j < n; ++j) {
        if (!stored[j]) {
            ifs[j].value = &args[j].value;
            continue;
        }
        walks.emplace_back(ctx.host->workbook(), *stored[j]);
        cells.push_back(functions::StoredCells{stored[j]->rows(), stored[j]->cols(), walks.back()});
        ifs[j].stored = &cells.back();
    }
    if (joint) {
        const functions::JointFilledCells walk = *joint;
        return functions::ifs_call(fn.ifs_walk, ifs, &host, &walk);
    }
    return functions::ifs_call(fn.ifs_walk, ifs, &host);
}

}  // namespace calvix::calc
