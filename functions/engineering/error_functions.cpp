// functions/engineering/error_functions.cpp — the error function entries.
#include "functions/engineering/error_functions.h"

#include <cmath>

#include "functions/results.h"
#include "functions/special/gamma.h"
#include "functions/special/normal.h"

namespace calvix::functions {

namespace {

// 1 - erf(x) without the cancellation of the subtraction for large x: the
// upper incomplete gamma function gives the tail directly.
double erfc_value(double x) {
    if (std::isnan(x)) return x;
    if (std::fabs(x) < 0.5) return 1.0 - special::erf_series(x);
    if (x >= 0.5) return special::gamma_q(0.5, x * x);
    return 1.0 + special::gamma_p(0.5, x * x);
}

}  // namespace

Value fn_erf(Args args, EvalContext&) {
    const auto lower = arg_number(args, 0);
    if (!lower) return finish_result(lower.error());
    if (arg_omitted(args, 1)) return finish_result(special::erf_fn(*lower));
    const auto upper = arg_number(args, 1);
    if (!upper) return finish_result(upper.error());
    return finish_result(special::erf_fn(*upper) - special::erf_fn(*lower));
}

Value fn_erf_precise(Args args, EvalContext&) {
    const auto x = arg_number(args, 0);
    if (!x) return finish_result(x.error());
    return finish_result(special::erf_fn(*x));
}

Value fn_erfc(Args args, EvalContext&) {
    const auto x = arg_number(args, 0);
    if (!x) return finish_result(x.error());
    return finish_result(erfc_value(*x));
}

}  // namespace calvix::functions
