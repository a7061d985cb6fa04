// functions/finance/coupon_price.h — the price of a security with periodic
// coupons at a yield, over its coupon set-up (PRICE, YIELD).
#pragma once

#include <cstdint>

#include "functions/finance/coupon_schedule.h"

namespace calvix::functions {

// Prices one security at any yield; what does not depend on the yield is
// worked out once, as YIELD's search prices the same security some sixty
// times.
class CouponPricer {
  public:
    // Annual coupon rate `rate`, `redemption` paid at maturity.
    CouponPricer(const CouponSetup& s, double rate, double redemption) noexcept;

    // The price per 100 of face value at yield `yld`, less the accrued
    // interest.
    double price(double yld) const noexcept;

  private:
    double frequency_;
    double coupon_;    // per period, per 100 of face value
    double accrued_;   // coupon x days accrued / period length
    double fraction_;  // days to the next coupon / period length
    double redemption_;
    std::int64_t count_;
};

}  // namespace calvix::functions
