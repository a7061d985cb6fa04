// functions/stats/paired.h — statistics over two lists taken pair by pair:
// correlation, simple linear regression, covariance and PROB; and the
// pairing reader they share with the t-test.
#pragma once

#include <cstddef>
#include <vector>

#include "core/expected.h"
#include "functions/args.h"
#include "functions/eval_context.h"

namespace calvix::functions::stats {

// The pairs of arguments i and j: `first` from argument i, `second` from j.
struct PairedLists {
    std::vector<double> first;
    std::vector<double> second;
};

// Element counts must agree (#N/A otherwise; only the counts are compared);
// at each position an error of argument i, then of j, is the result; a
// position counts when both elements are numbers.
[[nodiscard]] calvix::Expected<PairedLists, ErrorKind> paired_numbers(Args args, std::size_t i,
                                                                      std::size_t j);

Value fn_correl(Args args, EvalContext& context);
Value fn_rsq(Args args, EvalContext& context);
Value fn_slope(Args args, EvalContext& context);
Value fn_intercept(Args args, EvalContext& context);
Value fn_steyx(Args args, EvalContext& context);
Value fn_forecast_linear(Args args, EvalContext& context);
Value fn_covariance_p(Args args, EvalContext& context);
Value fn_covariance_s(Args args, EvalContext& context);
Value fn_prob(Args args, EvalContext& context);

}  // namespace calvix::functions::stats
