// functions/finance/coupon_schedule.h — coupon dates of a security: stepping
// whole coupon periods from an anchor date, the regular schedule around a
// settlement date, and the quantities that pricing reads from it.
//
// A coupon period is 12 / frequency months. Stepped dates keep the anchor's
// day of month, clamped to each month's length, or take the month's last day
// when the anchor is the last day of its month; they must stay within the
// years 1900 … 9999, else #NUM!.
#pragma once

#include <cstdint>

#include "core/expected.h"
#include "core/value.h"
#include "functions/finance/finance_reader.h"

namespace calvix::functions {

class CouponAnchor {
  public:
    // #NUM! when the anchor cannot be split into a date.
    [[nodiscard]] static calvix::Expected<CouponAnchor, ErrorKind> at(bool date1904,
                                                                      std::int64_t anchor,
                                                                      int frequency);

    // The coupon date k periods after the anchor (k may be negative).
    [[nodiscard]] calvix::Expected<std::int64_t, ErrorKind> step(std::int64_t k) const;

    int frequency() const noexcept { return frequency_; }

  private:
    bool date1904_ = false;
    std::int64_t year_ = 0, month_ = 0, day_ = 0;
    bool month_end_ = false;
    int frequency_ = 1;
};

// The coupon dates around settlement on the schedule stepped back from
// maturity.
struct CouponDates {
    std::int64_t previous = 0;  // the latest coupon date on or before settlement
    std::int64_t next = 0;      // the earliest one after settlement
    std::int64_t count = 0;     // coupons from `next` up to and including maturity
};
[[nodiscard]] calvix::Expected<CouponDates, ErrorKind> coupon_dates(bool date1904,
                                                                    std::int64_t settlement,
                                                                    std::int64_t maturity,
                                                                    int frequency);

// The length of a (quasi-)coupon period from `start` to `end` in days under a
// basis: actual days for basis 1, 365 / frequency for basis 3, 360 / frequency
// otherwise.
double coupon_period_length(int basis, int frequency, std::int64_t start,
                            std::int64_t end) noexcept;

// The settlement and maturity of a security with periodic coupons, and what
// pricing reads from its schedule.
struct CouponSetup {
    std::int64_t settlement = 0, maturity = 0;
    int frequency = 1, basis = 0;
    CouponDates dates;
    double e = 0;    // days of the coupon period holding settlement
    double a = 0;    // days from its start to settlement
    double dsc = 0;  // days from settlement to the next coupon date
};
[[nodiscard]] calvix::Expected<CouponSetup, ErrorKind> coupon_setup(bool date1904,
                                                                    std::int64_t settlement,
                                                                    std::int64_t maturity,
                                                                    int frequency, int basis);

// Reads settlement, maturity, frequency and [basis] (the coupon-date
// functions) and sets up the schedule; the first failure is the result.
[[nodiscard]] calvix::Expected<CouponSetup, ErrorKind> coupon_args(Args args, bool date1904);

}  // namespace calvix::functions
