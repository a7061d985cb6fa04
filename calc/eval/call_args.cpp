// calc/eval/call_args.cpp — preparing one evaluated operand as the argument
// a catalogue function receives.
#include "calc/eval/call_args.h"

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "calc/base/limits.h"
#include "calc/eval/evaluator.h"
#include "core/value.h"

namespace calvix::calc {

namespace {

// The values of every area of a union, in area order, an Array area by its
// elements row-major, as one row.
Value union_values(EvalState& ctx, const AreaList& areas) {
    std::vector<Value> values;
    for (const Area& area : areas) {
        Value v = materialise_area(ctx, area);
        if (!v.is_array() && !area.is_cell()) return v;  // cells past the limit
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

// union_values keeping every area whole where its read is cut to the used
// cells: the blanks past the cut stand where they fall in the row, those
// after the last stored value as the row's rest (Array::more_cols), so a
// count of blanks or a join sees each area's true cells in their order.
Value whole_union_values(EvalState& ctx, const AreaList& areas) {
    std::vector<Value> values;
    std::uint64_t blanks = 0;  // after the last value stored in `values`
    // Stores the pending blanks, then `n` values: false when that would pass
    // the cell limit.
    const auto store = [&](const Value* from, std::size_t n) {
        if (values.size() + blanks + n > kMaxRangeCells) return false;
        values.insert(values.end(), blanks, Value());
        values.insert(values.end(), from, from + n);
        blanks = 0;
        return true;
    };
    for (const Area& area : areas) {
        const Value v = materialise_whole(ctx, area);
        if (!v.is_array() && !area.is_cell()) return v;  // cells past the limit
        if (!v.is_array()) {
            if (!store(&v, 1)) return Value::error(ErrorKind::Num);
            continue;
        }
        const Array& a = v.as_array();
        // What this area's rows store, the blanks between them included:
        // refused at once rather than once most of it is stored.
        const std::uint64_t spread =
            a.rows == 0 ? 0 : std::uint64_t(a.rows - 1) * a.full_cols() + a.cols;
        if (values.size() + blanks + spread > kMaxRangeCells) return Value::error(ErrorKind::Num);
        for (std::size_t r = 0; r < a.rows; ++r) {
            if (a.cols != 0 && !store(a.data.data() + r * a.cols, a.cols))
                return Value::error(ErrorKind::Num);
            blanks += a.more_cols;
        }
        blanks += a.more_rows * a.full_cols();
    }
    return with_rest(Value::from_array(Array::row_of(std::move(values))), 0, blanks, Value());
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
    return CallArg{whole_range ? whole_union_values(ctx, areas) : union_values(ctx, areas), true};
}

}  // namespace calvix::calc
