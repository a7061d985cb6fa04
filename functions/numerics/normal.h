// functions/numerics/normal.h — the standard normal distribution, its inverse,
// and the error function they are built on.
//
// Pure functions of doubles, as in gamma.h.
#pragma once

namespace calvix::functions::numerics {

// erf(z) by its Maclaurin series (at most 59 terms after the first, stopping
// when a term falls below 1e-18 of the sum); meant for |z| < 0.5, where it is
// exact to the last digit. erf(0) = 0 exactly.
double erf_series(double z);

// erf(z): 0 at 0, the series for |z| < 0.5, otherwise +-P(1/2, z^2) with the
// sign of z. NaN gives NaN.
double erf_fn(double z);

// Phi(x) = erfc(-x / sqrt 2) / 2: the series near 0, the incomplete gamma
// functions elsewhere, so that neither tail loses digits. Phi(0) = 0.5.
double norm_s_cdf(double x);

// The x with Phi(x) = p, for 0 < p < 1 (else NaN): Acklam's rational
// approximation refined by two Halley steps against norm_s_cdf.
double norm_s_inv(double p);

}  // namespace calvix::functions::numerics
