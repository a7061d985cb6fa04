// functions/numerics/beta.h — the regularised incomplete beta function and
// its continued fraction.
//
// Pure functions of doubles, as in gamma.h: a domain violation is NaN, every
// loop is capped.
#pragma once

namespace calvix::functions::numerics {

// I_x(a, b): a > 0, b > 0, 0 <= x <= 1, else NaN. I_0 = 0, I_1 = 1.
double beta_inc(double x, double a, double b);

// The continued fraction behind beta_inc (modified Lentz, at most 9,999
// steps, stopping when a step changes the value by less than 1e-16).
double beta_cf(double a, double b, double x);

}  // namespace calvix::functions::numerics
