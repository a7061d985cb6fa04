// functions/finance/annuity.h — the payment and interest of an annuity, shared
// by PMT, IPMT, PPMT, CUMIPMT and CUMPRINC.
#pragma once

namespace calvix::functions {

// The periodic payment of a loan or annuity at `rate` per period over `nper`
// periods, with present value pv and future value fv; t is 1 for payments at
// the beginning of each period, else 0. A rate of -1 or below gives NaN.
double annuity_payment(double rate, double nper, double pv, double fv, double t) noexcept;

// The interest part of the payment of period `per`.
double annuity_interest(double rate, double per, double nper, double pv, double fv,
                        double t) noexcept;

}  // namespace calvix::functions
