// functions/engineering/error_functions.cpp — the error function entries.
#include "functions/engineering/error_functions.h"

#include <cmath>

#include "functions/numerics/gamma.h"
#include "functions/numerics/normal.h"
#include "functions/results.h"

namespace calvix::functions {

namespace {

// 1 - erf(x) without the cancellation of the subtraction for large x: the
// upper incomplete gamma function gives the tail directly.
double erfc_value(double x) {
    if (std::isnan(x)) return x;
    if (std::fabs(x) < 0.5) return 1.0 - numerics::erf_series(x);
    if (x >= 0.5) return numerics::gamma_q(0.5, x * x);
    return 1.0 + numerics::gamma_p(0.5, x * x);
}

}  // namespace

Value fn_erf(Args args, EvalContext&) {
    const auto lower = arg_number(args, 0);
    if (!lower) return finish_result(lower.error());
    if (arg_omitted(args, 1)) return finish_result(numerics::erf_fn(*lower));
    const auto upper = arg_number(args, 1);
    if (!upper) return finish_result(upper.error());
    return finish_result(numerics::erf_fn(*upper) - numerics::erf_fn(*lower));
}

Value fn_erf_precise(Args args, EvalContext&) {
    const auto x = arg_number(args, 0);
    if (!x) return finish_result(x.error());
    return finish_result(numerics::erf_fn(*x));
}

Value fn_erfc(Args args, EvalContext&) {
    const auto x = arg_number(args, 0);
    if (!x) return finish_result(x.error());
    return finish_result(erfc_value(*x));
}

}  // namespace calvix::functions
