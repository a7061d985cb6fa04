// functions/finance/coupon_price.h — the price of a security with periodic
// coupons at a yield, over its coupon set-up (PRICE, YIELD).
#pragma once

#include "functions/finance/coupon_schedule.h"

namespace calvix::functions {

// The price per 100 of face value at annual coupon rate `rate` and yield
// `yld`, with `redemption` paid at maturity, less the accrued interest.
double coupon_price(const CouponSetup& s, double rate, double yld, double redemption) noexcept;

}  // namespace calvix::functions
