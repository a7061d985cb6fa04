// calc/eval/call_args.cpp — preparing one evaluated operand as the argument
// a catalogue function receives.
#include "calc/eval/call_args.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "calc/eval/evaluator.h"

namespace calvix::calc {

namespace {

// The values of every area of a union, in area order, an Array area by its
// elements row-major, as one row.
Value union_values(EvalState& ctx, const AreaList& areas) {
    std::vector<Value> values;
    for (const Area& area : areas) {
        Value v = materialise_area(ctx, area);
        if (!v.is_array()) {
            values.push_back(std::move(v));
            continue;
        }
        const Array& a = v.as_array();
        values.reserve(values.size() + a.data.size());
        values.insert(values.end(), a.data.begin(), a.data.end());
    }
    return Value::from_array(Array::row_of(std::move(values)));
}

}  // namespace

CallArg prepare_call_arg(EvalState& ctx, Operand operand, bool whole_range) {
    switch (operand.kind()) {
        case Operand::Kind::Value:
            return CallArg{std::move(operand.value()), false};
        case Operand::Kind::Lambda:
            return CallArg{Value::error(ErrorKind::Calc), false};
        case Operand::Kind::Ref:
            break;
    }
    const AreaList& areas = operand.areas();
    if (areas.empty()) return CallArg{Value::error(ErrorKind::Value), true};
    if (areas.size() == 1)
        return CallArg{whole_range ? materialise_whole(ctx, areas.front())
                                   : materialise_area(ctx, areas.front()),
                       true};
    return CallArg{union_values(ctx, areas), true};
}

std::optional<Area> reference_area(const Operand& operand) {
    if (!operand.is_ref() || operand.areas().size() != 1) return std::nullopt;
    return operand.areas().front();
}

bool read_whole_beside_rests(EvalState& ctx, const functions::FunctionEntry& fn,
                             std::span<CallArg> args, std::span<const std::optional<Area>> areas) {
    if (fn.reads_rest) return false;
    const bool rests = std::any_of(args.begin(), args.end(), [](const CallArg& a) {
        return a.value.is_array() && a.value.as_array().has_rest();
    });
    if (!rests) return false;
    for (std::size_t j = 0; j < args.size() && j < areas.size(); ++j)
        if (areas[j] && !areas[j]->is_cell()) args[j].value = materialise_whole(ctx, *areas[j]);
    return true;
}

}  // namespace calvix::calc
