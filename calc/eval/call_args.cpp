// calc/eval/call_args.cpp — preparing one evaluated operand as the argument
// a catalogue function receives.
#include "calc/eval/call_args.h"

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

}  // namespace calvix::calc
