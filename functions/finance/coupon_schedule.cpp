// functions/finance/coupon_schedule.cpp — coupon dates and their set-up.
#include "functions/finance/coupon_schedule.h"

#include <algorithm>
#include <cmath>

#include "functions/datetime/date_args.h"
#include "functions/datetime/day_count.h"

namespace calvix::functions {

namespace {

// Finds the coupon dates around a settlement date by stepping back from maturity, then derives the
// day counts that pricing needs. coupon_args reads the arguments and hands them to coupon_setup,
// which calls coupon_dates and measures the period it returns. Each date is stepped from maturity
// itself, not from the previous result, so a day clamped in a short month does not carry over. The
// first error ends the work and is returned unchanged.
constexpr std::int64_t kMaxCouponSearchSteps = 100'001;

}  // namespace

calvix::Expected<CouponAnchor, ErrorKind> CouponAnchor::at(bool date1904, std::int64_t anchor,
                                                           int frequency) {
    std::optional<DateTimeParts> d = split_day(anchor, date1904);
    if (!d) return std::unexpected(ErrorKind::Num);
    CouponAnchor out;
    out.date1904_ = date1904;
    out.year_ = d->year;
    out.month_ = d->month;
    out.day_ = std::max(d->day, 1);
    // Maturity on 30 April with frequency 2 therefore steps back to 31 October, not 30 October.
    out.month_end_ = out.day_ == month_length(out.year_, out.month_);
    out.frequency_ = frequency;
    return out;
}

calvix::Expected<std::int64_t, ErrorKind> CouponAnchor::step(std::int64_t k) const {
    // The division is whole, so frequency must be nonzero and divide 12: 1, 2 and 4 give 12, 6 and
    // 3 months.
    return add_months_clamped(date1904_, year_, month_, day_, k * (12 / frequency_), month_end_);
}

calvix::Expected<CouponDates, ErrorKind> coupon_dates(bool date1904, std::int64_t settlement,
                                                      std::int64_t maturity, int frequency) {
    if (settlement >= maturity) return std::unexpected(ErrorKind::Num);
    calvix::Expected<CouponAnchor, ErrorKind> anchor =
        CouponAnchor::at(date1904, maturity, frequency);
    if (!anchor) return std::unexpected(anchor.error());
    // date(j) is maturity moved back by j periods.
    auto date = [&](std::int64_t j) { return anchor->step(-j); };
    const auto estimate = static_cast<std::int64_t>(
        std::floor(static_cast<double>(maturity - settlement) / 365.25 * frequency));
    // From here on date(c - 1) lies after settlement; for c = 1 that is maturity itself. The
    // estimate may miss by a period, so this loop lowers it until that holds and the next one
    // raises c until date(c) is not after settlement. Settlement 15 January 2024, maturity 15
    // November 2025, frequency 2: 670 days give 3, date(3) is 15 May 2024, so c becomes 4.
    std::int64_t c = 1;
    for (std::int64_t k = estimate; k >= 2; --k) {
        calvix::Expected<std::int64_t, ErrorKind> d = date(k - 1);
        if (!d) return std::unexpected(d.error());
        if (settlement < *d) {
            c = k;
            break;
        }
    }
    calvix::Expected<std::int64_t, ErrorKind> previous = date(c);
    for (std::int64_t steps = 0;; ++steps) {
        if (!previous) return std::unexpected(previous.error());
        if (*previous <= settlement) break;
        if (steps >= kMaxCouponSearchSteps) return std::unexpected(ErrorKind::Num);
        previous = date(++c);
    }
    calvix::Expected<std::int64_t, ErrorKind> next = date(c - 1);
    if (!next) return std::unexpected(next.error());
    return CouponDates{*previous, *next, c};
}

double coupon_period_length(int basis, int frequency, std::int64_t start,
                            std::int64_t end) noexcept {
    if (basis == 1) return static_cast<double>(end - start);
    if (basis == 3) return 365.0 / frequency;
    return 360.0 / frequency;
}

calvix::Expected<CouponSetup, ErrorKind> coupon_setup(bool date1904, std::int64_t settlement,
                                                      std::int64_t maturity, int frequency,
                                                      int basis) {
    calvix::Expected<CouponDates, ErrorKind> dates =
        coupon_dates(date1904, settlement, maturity, frequency);
    if (!dates) return std::unexpected(dates.error());
    CouponSetup s;
    s.settlement = settlement;
    s.maturity = maturity;
    s.frequency = frequency;
    s.basis = basis;
    s.dates = *dates;
    s.e = coupon_period_length(basis, frequency, dates->previous, dates->next);
    if (!(s.e > 0.0)) return std::unexpected(ErrorKind::Num);
    calvix::Expected<double, ErrorKind> a =
        basis_day_count(date1904, dates->previous, settlement, basis);
    if (!a) return std::unexpected(a.error());
    s.a = *a;
    // Bases 0 and 4 take the remainder, so a + dsc equals e; the others count actual days, which
    // need not add up to e.
    s.dsc = (basis == 0 || basis == 4) ? 360.0 / frequency - s.a
                                       : static_cast<double>(dates->next - settlement);
    return s;
}

calvix::Expected<CouponSetup, ErrorKind> coupon_args(Args args, bool date1904) {
    FinanceReader in(args, date1904);
    const std::int64_t settlement = in.date();
    const std::int64_t maturity = in.date();
    const int frequency = in.frequency();
    const int basis = in.basis();
    // Must precede coupon_setup, which divides by the frequency.
    if (in.failed()) return std::unexpected(in.error());
    return coupon_setup(date1904, settlement, maturity, frequency, basis);
}

}  // namespace calvix::functions
