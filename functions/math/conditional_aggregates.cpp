// functions/math/conditional_aggregates.cpp — the reductions of the
// conditional aggregates.
#include "functions/math/conditional_aggregates.h"

#include "functions/criteria/conditional_aggregation.h"
#include "functions/results.h"

namespace calvix::functions {

namespace {

using NumberReducer = double (*)(const std::vector<double>&) noexcept;

// An error from the selection step is passed on before the reducer runs, so reducers only ever see
// a valid list.
Value reduced(const calvix::Expected<std::vector<double>, ErrorKind>& numbers,
              NumberReducer reduce) {
    if (!numbers) return Value::error(numbers.error());
    return finish_result(reduce(*numbers));
}

Value count_of(const calvix::Expected<double, ErrorKind>& count) {
    if (!count) return Value::error(count.error());
    return Value::number(*count);
}

}  // namespace

Value fn_sumif(Args args, EvalContext& context) {
    // Two layers of result: an empty outer value means the sorted route gave no answer and the
    // general walk below must run, while an error inside it is final and is returned without
    // trying that walk.
    if (const auto sorted = sumif_sorted(args, &context)) {
        if (!*sorted) return Value::error(sorted->error());
        return finish_result((*sorted)->sum);
    }
    return reduced(sumif_numbers(args, &context), sum_in_order);
}
Value fn_sumifs(Args args, EvalContext& context) {
    // The plural forms share ifs_call and differ only in the IfsWalk value, so a change to it
    // affects all five.
    return ifs_call(IfsWalk::Sum, args, &context);
}
Value fn_countif(Args args, EvalContext& context) {
    return count_of(countif_count(args, &context));
}
Value fn_countifs(Args args, EvalContext& context) {
    return ifs_call(IfsWalk::Count, args, &context);
}
Value fn_averageif(Args args, EvalContext& context) {
    // Unlike fn_countif, the worker's result goes to finish_result whole, with no separate error
    // branch here.
    return finish_result(averageif_worker(args, &context));
}
Value fn_averageifs(Args args, EvalContext& context) {
    return ifs_call(IfsWalk::Average, args, &context);
}

Value fn_maxifs(Args args, EvalContext& context) {
    return ifs_call(IfsWalk::Max, args, &context);
}
Value fn_minifs(Args args, EvalContext& context) {
    return ifs_call(IfsWalk::Min, args, &context);
}

}  // namespace calvix::functions
