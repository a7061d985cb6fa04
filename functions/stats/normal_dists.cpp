// functions/stats/normal_dists.cpp — the normal and lognormal distributions,
// PHI and GAUSS.
#include "functions/numerics/normal.h"
#include "functions/stats/dist_args.h"
#include "functions/stats/distributions.h"

namespace calvix::functions::stats {

namespace sp = numerics;

namespace {

// Φ or the density of z; the density divided by `scale`.
double normal_value(double z, bool cumulative, double scale) {
    // The density is taken at the standardised z, so it has to be divided by the derivative of x
    // with respect to z: sd for the normal, x·sd for the lognormal, 1 for the standard normal. The
    // cumulative value needs no such factor and ignores `scale`.
    return cumulative ? sp::norm_s_cdf(z) : normal_density(z) / scale;
}

}  // namespace

Value fn_norm_dist(Args args, EvalContext&) {
    auto read = read_numbers_and_flag<3>(args);
    if (!read) return error_result(read.error());
    const auto& v = read->v;
    const bool cum = read->cumulative;
    const auto [x, mean, sd] = v;
    // Comes before the standardisation, which divides by sd.
    if (sd <= 0.0) return error_result(ErrorKind::Num);
    return number_result(normal_value((x - mean) / sd, cum, sd));
}

Value fn_norm_s_dist(Args args, EvalContext&) {
    auto z = arg_number(args, 0);
    if (!z) return error_result(z.error());
    auto cum = arg_bool_or(args, 1, true);  // NORMSDIST has no flag
    if (!cum) return error_result(cum.error());
    return number_result(normal_value(*z, *cum, 1.0));
}

Value fn_norm_inv(Args args, EvalContext&) {
    auto v = read_numbers<3>(args);
    if (!v) return error_result(v.error());
    const auto [p, mean, sd] = *v;
    // The ends 0 and 1 are refused because the quantile there is infinite. Written as a negated
    // range so that a NaN p fails as well.
    if (!(p > 0.0 && p < 1.0) || sd <= 0.0) return error_result(ErrorKind::Num);
    return number_result(mean + sd * sp::norm_s_inv(p));
}

Value fn_norm_s_inv(Args args, EvalContext&) {
    auto p = arg_number(args, 0);
    if (!p) return error_result(p.error());
    if (!(*p > 0.0 && *p < 1.0)) return error_result(ErrorKind::Num);
    return number_result(sp::norm_s_inv(*p));
}

Value fn_lognorm_dist(Args args, EvalContext&) {
    auto v = read_numbers<3>(args);
    if (!v) return error_result(v.error());
    auto cum = arg_bool_or(args, 3, true);  // LOGNORMDIST has no flag
    if (!cum) return error_result(cum.error());
    const auto [x, mean, sd] = *v;
    // Both tests precede the logarithm and the division: x = 0 would give minus infinity and a
    // negative x NaN.
    if (x <= 0.0 || sd <= 0.0) return error_result(ErrorKind::Num);
    return number_result(normal_value((std::log(x) - mean) / sd, *cum, x * sd));
}

Value fn_lognorm_inv(Args args, EvalContext&) {
    auto v = read_numbers<3>(args);
    if (!v) return error_result(v.error());
    const auto [p, mean, sd] = *v;
    if (!(p > 0.0 && p < 1.0) || sd <= 0.0) return error_result(ErrorKind::Num);
    // Undoes the standardisation of fn_lognorm_dist: ln x = z·sd + mean, so p = 0.5 (z = 0) gives
    // exp(mean), the median.
    return number_result(std::exp(sp::norm_s_inv(p) * sd + mean));
}

Value fn_phi(Args args, EvalContext&) {
    auto x = args[0].value.to_scalar().to_number_1900();
    if (!x) return error_result(x.error());
    return number_result(normal_density(*x));
}

Value fn_gauss(Args args, EvalContext&) {
    auto z = arg_number(args, 0);
    if (!z) return error_result(z.error());
    // Φ(z) − 0.5 equals erf(z/√2)/2. Going through erf avoids subtracting 0.5 from a nearly equal
    // Φ(z), which would lose digits for z near 0.
    return number_result(sp::erf_fn(*z / 1.4142135623730951) / 2.0);
}

}  // namespace calvix::functions::stats
