// functions/math/conditional_aggregates.cpp — the reductions of the
// conditional aggregates.
#include "functions/math/conditional_aggregates.h"

#include "functions/criteria/conditional_aggregation.h"
#include "functions/results.h"

namespace calvix::functions {

namespace {

Value sum_of(const std::expected<std::vector<double>, ErrorKind>& numbers) {
    if (!numbers) return Value::error(numbers.error());
    return finish_result(sum_in_order(*numbers));
}

// The first number starts the comparison; each later one replaces it when
// `replaces` says so. No numbers give 0.
template <class Replaces>
Value extreme_of(const std::expected<std::vector<double>, ErrorKind>& numbers, Replaces replaces) {
    if (!numbers) return Value::error(numbers.error());
    if (numbers->empty()) return Value::number(0.0);
    double best = numbers->front();
    for (double x : *numbers) {
        if (replaces(x, best)) best = x;
    }
    return finish_result(best);
}

Value count_of(const std::expected<double, ErrorKind>& count) {
    if (!count) return Value::error(count.error());
    return Value::number(*count);
}

}  // namespace

Value fn_sumif(Args args, EvalContext&) { return sum_of(sumif_numbers(args)); }
Value fn_sumifs(Args args, EvalContext&) { return sum_of(ifs_matching_numbers(args)); }
Value fn_countif(Args args, EvalContext&) { return count_of(countif_count(args)); }
Value fn_countifs(Args args, EvalContext&) { return count_of(countifs_count(args)); }
Value fn_averageif(Args args, EvalContext&) { return finish_result(averageif_worker(args)); }
Value fn_averageifs(Args args, EvalContext&) { return finish_result(averageifs_worker(args)); }

Value fn_maxifs(Args args, EvalContext&) {
    return extreme_of(ifs_matching_numbers(args), [](double x, double best) { return x > best; });
}

Value fn_minifs(Args args, EvalContext&) {
    return extreme_of(ifs_matching_numbers(args), [](double x, double best) { return x < best; });
}

}  // namespace calvix::functions
