// functions/numerics/inverse_cdf.h — inverting a distribution function by
// bracketing and bisection, and the inverters of the distributions that need
// one.
//
// Each inverter takes the distribution's parameters, the target p, a lower
// bound lo, a first upper bound hi and an upper cap hi_max (NaN: no cap). The
// upper bound doubles (at most 200 times, never past the cap) until the
// bracket straddles p; then at most 300 bisections narrow it to a relative
// width of 1e-15. No straddle is NaN. Pure functions, as in gamma.h.
#pragma once

namespace calvix::functions::numerics {

// A distribution function with up to two parameters: f(a, b, x).
struct Cdf {
    double (*f)(double a, double b, double x);
    double a = 0;
    double b = 0;
};

// The x in the bracket at which cdf equals p (the common algorithm).
double invert_cdf(const Cdf& cdf, double p, double lo, double hi, double hi_max);

// The inverters. Each names the function it drives to p.
// Q(k/2, x/2), the chi-squared right tail.
double chisq_inv_rt(double k, double p, double lo, double hi, double hi_max);
// P(k/2, x/2), the chi-squared distribution function.
double chisq_inv(double k, double p, double lo, double hi, double hi_max);
// 0.5 I_{v/(v+x^2)}(v/2, 1/2), Student's right tail for x >= 0.
double t_inv_rt(double v, double p, double lo, double hi, double hi_max);
// I_{d1 x/(d1 x + d2)}(d1/2, d2/2), the F distribution function (0 for x <= 0).
double f_inv(double d1, double d2, double p, double lo, double hi, double hi_max);
// I_{d2/(d2 + d1 x)}(d2/2, d1/2), the F right tail (1 for x <= 0).
double f_inv_rt(double d1, double d2, double p, double lo, double hi, double hi_max);
// I_x(a, b), the beta distribution function.
double beta_inv(double a, double b, double p, double lo, double hi, double hi_max);
// P(a, x/b), the gamma distribution function with shape a and scale b.
double gamma_inv(double a, double b, double p, double lo, double hi, double hi_max);

}  // namespace calvix::functions::numerics
