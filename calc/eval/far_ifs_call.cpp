// calc/eval/far_ifs_call.cpp — far_ifs_call.
#include "calc/eval/far_ifs_call.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <span>
#include <utility>
#include <vector>

#include "calc/base/limits.h"
#include "calc/eval/call_args.h"
#include "calc/eval/call_context.h"
#include "calc/eval/value_bands.h"
#include "calc/eval/whole_read.h"
#include "functions/call.h"
#include "functions/criteria/conditional_aggregation.h"
#include "functions/criteria/filled_cells.h"

namespace calvix::calc {

namespace {

// The values of one range position, row-major, and its shape as written.
struct FarRange {
    Area area;
    std::vector<PlacedValue> values;
};

// The walk over one range's values alone, positions row-major. A position
// past 32 bits (a shape of more than 2^32 cells, the whole sheet) cannot be
// told to the visitor and ends the walk: ifs_call is handed the joint walk
// with it, and reads a call's ranges by that walk alone.
class PlacedWalk {
  public:
    explicit PlacedWalk(const FarRange& range) : range_(&range) {}

    void operator()(functions::CellVisitor visit) const {
        const std::uint64_t width = range_->area.cols();
        for (const PlacedValue& p : range_->values) {
            const std::uint64_t at = p.row * width + p.col;
            if (at > std::numeric_limits<std::uint32_t>::max()) return;
            if (!visit(static_cast<std::uint32_t>(at), p.value)) return;
        }
    }

  private:
    const FarRange* range_;
};

bool far_position(const functions::FunctionEntry& fn, std::uint32_t j) {
    return fn.kind_at(j) == functions::ArgKind::Whole;
}

}  // namespace

bool counts_blanks_past_limit(EvalState& ctx, const functions::FunctionEntry& fn, const Area& area,
                              const CallOperands& operands) {
    if (fn.counted_criteria == functions::CountedCriteria::None || area.is_cell() ||
        area.cells() <= kMaxRangeCells)
        return false;
    std::vector<CallArg> args;
    args.reserve(operands.size());
    for (std::uint32_t j = 0; j < operands.size(); ++j)
        args.push_back(fn.kind_at(j) == functions::ArgKind::Whole
                           ? CallArg{Value(), true}
                           : prepare_call_arg(ctx, Operand(operands[j]), true));
    return blank_meets_criteria(fn, args);
}

// Kept out of line: the everyday call only tests for it.
[[gnu::noinline]] std::optional<Operand> far_ifs_call(EvalState& ctx,
                                                      const functions::FunctionEntry& fn,
                                                      CallOperands& operands) {
    const std::uint32_t n = operands.size();
    bool any_far = false;
    for (std::uint32_t j = 0; j < n && !any_far; ++j) {
        if (!far_position(fn, j)) continue;
        const std::optional<Area> area = range_area(operands[j]);
        any_far = area && (passes_read_limit(ctx, *area) ||
                           counts_blanks_past_limit(ctx, fn, *area, operands));
    }
    if (!any_far) return std::nullopt;
    // Every range position must be a range of its own: an array beside
    // one past the limit pairs nothing it could be read with.
    for (std::uint32_t j = 0; j < n; ++j)
        if (far_position(fn, j) && !range_area(operands[j])) return std::nullopt;

    std::vector<FarRange> ranges;
    ranges.reserve(n);
    std::vector<std::uint32_t> range_of(n, 0);  // an index into `ranges`
    std::vector<CallArg> args;
    args.reserve(n);
    for (std::uint32_t j = 0; j < n; ++j) {
        if (!far_position(fn, j)) {
            // A copy: the operands stay whole for the call made otherwise.
            args.push_back(prepare_call_arg(ctx, Operand(operands[j]), true));
            continue;
        }
        args.push_back(CallArg{Value(), true});
        const Area area = *range_area(operands[j]);
        // A range written twice (the value range tested too) is read once.
        const auto same = std::find_if(ranges.begin(), ranges.end(), [&](const FarRange& r) {
            return r.area.sheet == area.sheet && r.area.range() == area.range();
        });
        if (same != ranges.end()) {
            range_of[j] = static_cast<std::uint32_t>(same - ranges.begin());
            continue;
        }
        std::optional<std::vector<PlacedValue>> values = placed_values(ctx, area);
        if (!values) return Operand::error(ErrorKind::Num);
        range_of[j] = static_cast<std::uint32_t>(ranges.size());
        ranges.push_back(FarRange{area, std::move(*values)});
    }

    // The cells of every range position merged by their positions, rows
    // ascending: one batch holds each row whole.
    std::vector<functions::JointCell> cells;
    std::vector<PlacedWalk> walks;
    walks.reserve(n);
    std::vector<functions::StoredCells> stored;
    stored.reserve(n);
    std::vector<functions::IfsArg> ifs(n);
    for (std::uint32_t j = 0; j < n; ++j) {
        if (!far_position(fn, j)) continue;
        const FarRange& range = ranges[range_of[j]];
        for (const PlacedValue& p : range.values)
            cells.push_back(functions::JointCell{p.row, p.col, j, &p.value});
        walks.emplace_back(range);
        stored.push_back(
            functions::StoredCells{range.area.rows(), range.area.cols(), walks.back()});
        ifs[j].stored = &stored.back();
    }
    std::sort(cells.begin(), cells.end(),
              [](const functions::JointCell& a, const functions::JointCell& b) {
                  if (a.row != b.row) return a.row < b.row;
                  return a.col != b.col ? a.col < b.col : a.range < b.range;
              });
    const auto walk_all = [&](functions::JointVisitor visit) {
        if (!cells.empty()) visit(std::span<const functions::JointCell>(cells));
    };
    const functions::JointFilledCells joint = walk_all;
    // A criterion given as an array lifts the call: each element is
    // answered by the same walk, as the criterion alone would be.
    const auto answer = [&](std::span<const CallArg> call, functions::EvalContext& context) {
        for (std::uint32_t j = 0; j < n; ++j)
            if (!far_position(fn, j)) ifs[j].value = &call[j].value;
        return functions::ifs_call(fn.ifs_walk, ifs, &context, &joint);
    };
    CallContext host(ctx);
    return Operand(functions::call_function_by(fn, args, host, answer));
}

}  // namespace calvix::calc
