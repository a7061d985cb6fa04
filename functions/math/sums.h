// functions/math/sums.h — SUM and its kin: the aggregates over all numbers
// and the paired sums of squares (SUMPRODUCT is sumproduct.h).
#pragma once

#include <optional>

#include "core/value.h"
#include "functions/args.h"
#include "functions/eval_context.h"

namespace calvix::functions {

Value fn_sum(Args args, EvalContext& context);
// Adds the numbers SUM reads among `args` (no stack among them) to `sum`,
// one at a time in reading order, and gives the first error met, `sum` then
// as far as the additions went. The sum is left as they make it, beyond the
// finite range too: a caller that goes on over more arguments finds their
// errors as SUM over them all would.
std::optional<ErrorKind> add_sum_numbers(Args args, double& sum);
Value fn_sumsq(Args args, EvalContext& context);
Value fn_product(Args args, EvalContext& context);
Value fn_percentof(Args args, EvalContext& context);
Value fn_sumx2my2(Args args, EvalContext& context);
Value fn_sumx2py2(Args args, EvalContext& context);
Value fn_sumxmy2(Args args, EvalContext& context);

// The sum of term(x, y) over the positions where the first two arguments both
// hold numbers, the cells taken row-major: #N/A for lists of different
// lengths, #DIV/0! when no pair of numbers is found; the first error at a
// position (first list before second) passes.
using PairTerm = double (*)(double x, double y);
Value pairwise_sum(Args args, PairTerm term);

}  // namespace calvix::functions
