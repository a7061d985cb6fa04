// functions/math/combinatorics.h — factorials, combinations, permutations,
// GCD and LCM, MULTINOMIAL and SERIESSUM, and the random numbers.
#pragma once

#include <optional>

#include "functions/args.h"
#include "functions/eval_context.h"
#include "functions/results.h"

namespace calvix::functions {

// The number of k-element subsets of n elements (whole numbers, 0 <= k <= n),
// exact while it stays below 9e15; none when it is not finite.
std::optional<double> binomial_coefficient(double n, double k);

FnResult fact_of(double n);
FnResult factdouble_of(double n);
FnResult combin_of(double n, double k);
FnResult combina_of(double n, double k);
FnResult permut_of(double n, double k);
FnResult permutationa_of(double n, double k);
Value fn_gcd(Args args, EvalContext& context);
Value fn_lcm(Args args, EvalContext& context);
Value fn_multinomial(Args args, EvalContext& context);
Value fn_seriessum(Args args, EvalContext& context);

// Draw from the evaluation's random source.
Value fn_rand(Args args, EvalContext& context);
Value fn_randbetween(Args args, EvalContext& context);

}  // namespace calvix::functions
