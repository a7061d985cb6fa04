// functions/math/conditional_aggregates.cpp — the reductions of the
// conditional aggregates.
#include "functions/math/conditional_aggregates.h"

#include "functions/criteria/conditional_aggregation.h"
#include "functions/results.h"

namespace calvix::functions {

namespace {

using Reduce = double (*)(const std::vector<double>&) noexcept;

Value reduced(const std::expected<std::vector<double>, ErrorKind>& numbers, Reduce reduce) {
    if (!numbers) return Value::error(numbers.error());
    return finish_result(reduce(*numbers));
}

Value count_of(const std::expected<double, ErrorKind>& count) {
    if (!count) return Value::error(count.error());
    return Value::number(*count);
}

}  // namespace

Value fn_sumif(Args args, EvalContext&) {
    return reduced(sumif_numbers(args), sum_in_order);
}
Value fn_sumifs(Args args, EvalContext&) {
    return reduced(ifs_matching_numbers(args), sum_in_order);
}
Value fn_countif(Args args, EvalContext&) {
    return count_of(countif_count(args));
}
Value fn_countifs(Args args, EvalContext&) {
    return count_of(countifs_count(args));
}
Value fn_averageif(Args args, EvalContext&) {
    return finish_result(averageif_worker(args));
}
Value fn_averageifs(Args args, EvalContext&) {
    return finish_result(averageifs_worker(args));
}

Value fn_maxifs(Args args, EvalContext&) {
    return reduced(ifs_matching_numbers(args), largest_or_zero);
}
Value fn_minifs(Args args, EvalContext&) {
    return reduced(ifs_matching_numbers(args), smallest_or_zero);
}

}  // namespace calvix::functions
