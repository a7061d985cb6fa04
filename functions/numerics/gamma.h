// functions/numerics/gamma.h — the gamma family: log-gamma, gamma, log-beta
// and the regularised incomplete gamma functions.
//
// Plain doubles in, one double out; no allocation. The only state is a table
// of ln_gamma at the whole numbers, filled once on first use with exactly
// what the formula gives and read-only after. A value outside
// a function's domain is NaN, which the calling worksheet function turns into
// #NUM! (finish_result) unless it checked its arguments first. Every loop
// has an iteration cap; the value reached at the cap is returned as it is.
#pragma once

#include <span>

namespace calvix::functions::numerics {

// ln |Gamma(x)|. NaN for a non-finite x and for zero and the negative whole
// numbers. Whole x below 15 is the log of the exact factorial product.
double ln_gamma(double x);

// The table ln_gamma reads for whole arguments: element i is ln_gamma(i) for
// 1 <= i < size() (element 0 is NaN). For sums over many whole counts.
std::span<const double> ln_gamma_of_wholes();

// Gamma(x). NaN for a non-finite x and for zero and the negative whole
// numbers; exact for whole x up to 171; +infinity above 171.7.
double gamma_fn(double x);

// ln B(a, b) = ln_gamma(a) + ln_gamma(b) - ln_gamma(a + b).
double ln_beta(double a, double b);

// The regularised lower incomplete gamma P(a, x) and upper Q(a, x) = 1 - P.
// a must be finite and positive, x >= 0; otherwise NaN. Below x = a + 1 a
// series (10,000 terms at most), above it a continued fraction (9,999 steps).
double gamma_p(double a, double x);
double gamma_q(double a, double x);
// The same with ln_gamma(a) passed in (ln_gamma_a must be exactly
// ln_gamma(a)), for callers that evaluate many x at one a.
double gamma_p_given(double a, double ln_gamma_a, double x);
double gamma_q_given(double a, double ln_gamma_a, double x);

}  // namespace calvix::functions::numerics
