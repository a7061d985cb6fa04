// functions/finance/annuity.cpp — annuity payment and interest.
#include "functions/finance/annuity.h"

#include <cmath>
#include <limits>

namespace calvix::functions {

double annuity_payment(double rate, double nper, double pv, double fv, double t) noexcept {
    if (rate == 0.0) return -(fv + pv) / nper;
    if (rate <= -1.0) return std::numeric_limits<double>::quiet_NaN();
    // Three forms of -rate (pv (1 + rate)^nper + fv) / (h ((1 + rate)^nper - 1)),
    // each chosen where it loses the least to cancellation.
    const double l = std::log1p(rate);
    const double g = std::expm1(nper * l);
    const double h = 1.0 + rate * t;
    if (g > 0.0) return -(rate / g * (fv + pv) + rate * pv) / h;
    if (g > -0.5) return -rate * (g * pv + (fv + pv)) / (h * g);
    return -rate * (fv + pv * std::exp(nper * l)) / (h * g);
}

double annuity_interest(double rate, double per, double nper, double pv, double fv,
                        double t) noexcept {
    // Paid at the beginning, the first payment comes before any interest.
    if (per == 1.0 && t == 1.0) return 0.0;
    if (rate == 0.0) return 0.0;
    const double payment = annuity_payment(rate, nper, pv, fv, t);
    const double grown = std::pow(1.0 + rate, per - 1.0);
    double interest = -rate * (pv * grown + payment * (1.0 + rate * t) * (grown - 1.0) / rate);
    if (t == 1.0) interest /= 1.0 + rate;
    return interest;
}

}  // namespace calvix::functions
