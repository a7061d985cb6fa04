// calc/eval/whole_read.cpp — the rules of whole_read.h.
#include "calc/eval/whole_read.h"

#include <algorithm>
#include <cstddef>

#include "calc/eval/evaluator.h"
#include "functions/criteria/criterion.h"

namespace calvix::calc {

namespace {

bool stands_for_more(const CallArg& a) noexcept {
    return a.value.is_array() && a.value.as_array().has_rest();
}

// Whether a blank cell meets every counted criterion of the call.
bool blank_meets_criteria(const functions::FunctionEntry& fn, std::span<const CallArg> args) {
    using functions::CountedCriteria;
    if (fn.counted_criteria == CountedCriteria::None) return false;
    const std::size_t first = 1;
    const std::size_t step = fn.counted_criteria == CountedCriteria::Second ? args.size() : 2;
    bool any = false;
    for (std::size_t i = first; i < args.size(); i += step) {
        const auto criterion = functions::criterion_from_value(args[i].value);
        if (!criterion || !functions::criterion_matches(*criterion, Value())) return false;
        any = true;
    }
    return any;
}

// Whether the rows (columns) of the table a VLOOKUP (HLOOKUP) reads, cut,
// end before the one it is asked for.
bool index_past_cut(EvalState& ctx, const functions::FunctionEntry& fn,
                    std::span<const CallArg> args, std::span<const std::optional<Area>> areas) {
    using functions::LookupWalk;
    const bool vertical = fn.lookup_walk == LookupWalk::Vertical;
    if ((!vertical && fn.lookup_walk != LookupWalk::Horizontal) || args.size() < 3 ||
        areas.size() < 2 || !areas[1] || !args[2].value.is_number())
        return false;
    const Area cut = read_extent(ctx, *areas[1]);
    const double along = static_cast<double>(vertical ? cut.cols() : cut.rows());
    return args[2].value.as_number() >= along + 1;
}

bool cut_matters(EvalState& ctx, const functions::FunctionEntry& fn, std::span<const CallArg> args,
                 std::span<const std::optional<Area>> areas) {
    if (!fn.reads_rest && std::any_of(args.begin(), args.end(), stands_for_more)) return true;
    if (blank_meets_criteria(fn, args)) return true;
    if (fn.lookup_walk == functions::LookupWalk::None) return false;
    return (!args.empty() && args[0].value.is_empty()) || index_past_cut(ctx, fn, args, areas);
}

}  // namespace

std::optional<Area> range_area(const Operand& operand) {
    if (!operand.is_ref() || operand.areas().size() != 1 || operand.areas().front().is_cell())
        return std::nullopt;
    return operand.areas().front();
}

bool read_whole_where_cut_matters(EvalState& ctx, const functions::FunctionEntry& fn,
                                  std::span<CallArg> args,
                                  std::span<const std::optional<Area>> areas) {
    if (areas.empty() || !cut_matters(ctx, fn, args, areas)) return false;
    for (std::size_t j = 0; j < args.size() && j < areas.size(); ++j)
        if (areas[j]) args[j].value = materialise_whole(ctx, *areas[j]);
    return true;
}

}  // namespace calvix::calc
