// functions/finance/periodic.cpp — securities paying periodic interest:
// ACCRINT, PRICE, YIELD, DURATION and MDURATION.
#include <algorithm>
#include <cmath>

#include "functions/datetime/day_count.h"
#include "functions/finance/coupon_price.h"
#include "functions/finance/coupon_schedule.h"
#include "functions/finance/finance_functions.h"
#include "functions/finance/finance_reader.h"
#include "functions/finance/yield_solver.h"
#include "functions/results.h"

namespace calvix::functions {

namespace {

// Computes accrued interest, price, yield and duration for securities with periodic coupons,
// working from one schedule of coupon dates. Each entry point hands its arguments and the
// workbook's date system to a helper that gives a number or an ErrorKind, and finish_result turns
// that into a Value. The helpers read their arguments in order through FinanceReader, ask failed()
// once, check ranges, and only then build the schedule, so a bad argument is reported ahead of a
// range error. Price and yield share periodic_args and CouponPricer, and the two duration
// functions share macaulay_duration.
constexpr double kParValue = 1'000.0;
constexpr std::int64_t kMaxCouponIndex = 200'000;
// Twice kMaxCouponIndex plus one, the count of indices from -200,000 to 200,000, which bounds the
// walk in coupon_index.
constexpr std::int64_t kMaxIndexSteps = 400'001;
constexpr std::int64_t kMaxAccrualPeriods = 100'000;

// The k with c(k) <= x < c(k + 1) on the schedule stepped from the anchor.
[[nodiscard]] calvix::Expected<std::int64_t, ErrorKind> coupon_index(const CouponAnchor& c,
                                                                     std::int64_t anchor,
                                                                     std::int64_t x) {
    // A first estimate from the average year length. With frequency 2 and x 400 days after the
    // anchor, 400 / 365.25 * 2 is 2.19, giving 2. Floor, not truncation, puts a date 10 days
    // before the anchor in period -1.
    auto k = static_cast<std::int64_t>(
        std::floor(static_cast<double>(x - anchor) / 365.25 * static_cast<double>(c.frequency())));
    k = std::clamp(k, -kMaxCouponIndex, kMaxCouponIndex);
    // Real coupon dates are unevenly spaced, so the estimate is corrected one period at a time
    // until x lies in [c(k), c(k + 1)). A date that falls on a coupon belongs to the period it
    // opens.
    for (std::int64_t steps = 0; steps < kMaxIndexSteps; ++steps) {
        calvix::Expected<std::int64_t, ErrorKind> at = c.step(k);
        if (!at) return std::unexpected(at.error());
        if (*at > x) {
            --k;
            continue;
        }
        calvix::Expected<std::int64_t, ErrorKind> after = c.step(k + 1);
        if (!after) return std::unexpected(after.error());
        if (*after <= x) {
            ++k;
            continue;
        }
        return k;
    }
    return std::unexpected(ErrorKind::Num);
}

FnResult accrued_interest(Args args, bool date1904) {
    FinanceReader in(args, date1904);
    const std::int64_t issue = in.date();
    const std::int64_t first_interest = in.date();
    const std::int64_t settlement = in.date();
    const double rate = in.number();
    const double par = in.number_unless_omitted(kParValue);
    const int frequency = in.frequency();
    const int basis = in.basis();
    const bool from_issue = in.flag_or(true);
    if (in.failed()) return in.error();
    if (issue >= settlement || rate <= 0.0 || par <= 0.0) return ErrorKind::Num;
    calvix::Expected<CouponAnchor, ErrorKind> c =
        CouponAnchor::at(date1904, first_interest, frequency);
    if (!c) return c.error();
    // Interest runs from issue unless the flag is false and settlement is past the first interest
    // date; then it runs from the last coupon on or before settlement. If settlement is itself a
    // coupon date, start equals settlement and the sum stays 0.
    std::int64_t start = issue;
    if (!from_issue && settlement > first_interest) {
        calvix::Expected<std::int64_t, ErrorKind> k = coupon_index(*c, first_interest, settlement);
        if (!k) return k.error();
        calvix::Expected<std::int64_t, ErrorKind> last = c->step(*k);
        if (!last) return last.error();
        start = *last;
    }
    calvix::Expected<std::int64_t, ErrorKind> k = coupon_index(*c, first_interest, start);
    if (!k) return k.error();
    double sum = 0.0;
    // Starts in the period that holds start and adds each period's accrued share, so the first and
    // last may be partial. Shares adding up to 2.5 at rate 0.1, par 1000 and frequency 2 give 1000
    // * 0.1 / 2 * 2.5 = 125.
    for (std::int64_t periods = 0;; ++periods, ++*k) {
        if (periods > kMaxAccrualPeriods) return ErrorKind::Num;
        calvix::Expected<std::int64_t, ErrorKind> from = c->step(*k);
        if (!from) return from.error();
        if (settlement <= *from) break;
        calvix::Expected<std::int64_t, ErrorKind> to = c->step(*k + 1);
        if (!to) return to.error();
        const std::int64_t lo = std::max(*from, start);
        const std::int64_t hi = std::min(*to, settlement);
        if (hi > lo) {
            calvix::Expected<double, ErrorKind> days = basis_day_count(date1904, lo, hi, basis);
            if (!days) return days.error();
            sum += *days / coupon_period_length(basis, frequency, *from, *to);
        }
    }
    return rate * par / frequency * sum;
}

// settlement, maturity, two amounts, redemption, frequency, [basis] (PRICE and
// YIELD); the amounts are checked by the caller.
struct PeriodicArgs {
    std::int64_t settlement = 0, maturity = 0;
    // What second means depends on the caller: periodic_price takes it as the yield, yield as the
    // price.
    double rate = 0, second = 0, redemption = 0;
    int frequency = 1, basis = 0;
};

[[nodiscard]] calvix::Expected<PeriodicArgs, ErrorKind> periodic_args(Args args, bool date1904) {
    FinanceReader in(args, date1904);
    PeriodicArgs p;
    p.settlement = in.date();
    p.maturity = in.date();
    p.rate = in.number();
    p.second = in.number();
    p.redemption = in.number();
    p.frequency = in.frequency();
    p.basis = in.basis();
    if (in.failed()) return std::unexpected(in.error());
    return p;
}

FnResult periodic_price(Args args, bool date1904) {
    calvix::Expected<PeriodicArgs, ErrorKind> p = periodic_args(args, date1904);
    if (!p) return p.error();
    const double yld = p->second;
    // A zero coupon rate and a zero yield are both valid; the redemption must be positive.
    if (p->rate < 0.0 || yld < 0.0 || p->redemption <= 0.0) return ErrorKind::Num;
    calvix::Expected<CouponSetup, ErrorKind> s =
        coupon_setup(date1904, p->settlement, p->maturity, p->frequency, p->basis);
    if (!s) return s.error();
    return CouponPricer(*s, p->rate, p->redemption).price(yld);
}

FnResult yield(Args args, bool date1904) {
    calvix::Expected<PeriodicArgs, ErrorKind> p = periodic_args(args, date1904);
    if (!p) return p.error();
    const double pr = p->second;
    if (p->rate < 0.0 || pr <= 0.0 || p->redemption <= 0.0) return ErrorKind::Num;
    calvix::Expected<CouponSetup, ErrorKind> s =
        coupon_setup(date1904, p->settlement, p->maturity, p->frequency, p->basis);
    if (!s) return s.error();
    const double frequency = s->frequency;
    // With one coupon left, price() discounts by simple interest, which can be inverted directly.
    // For rate 0.06, frequency 2, redemption and price 100, and a / e and dsc / e both 0.5, t1 is
    // 1.03, t2 is 1.015 and the yield 2 * (0.015 / 1.015) / 0.5 = 0.0591. This must stay the
    // inverse of the n == 1 branch there.
    if (s->dates.count == 1) {
        const double c = p->rate / frequency;
        const double t1 = c + p->redemption / 100.0;
        const double t2 = (s->a / s->e) * c + pr / 100.0;
        return frequency * ((t1 - t2) / t2) * s->e / s->dsc;
    }
    const CouponPricer pricer(*s, p->rate, p->redemption);
    // The pricer is built once because the solver prices many trial yields, some of them negative.
    // No result means the solver's bracket did not enclose pr.
    std::optional<double> y =
        yield_for_price([&](double at) { return pricer.price(at); }, pr, s->frequency);
    if (!y) return ErrorKind::Num;
    return *y;
}

// The Macaulay duration in years, and the yield and frequency it was taken at.
struct Duration {
    double years = 0, yld = 0, frequency = 1;
};

// Divides the time-weighted present value of the cash flows by their plain present value, then by
// the frequency to turn coupon periods into years.
[[nodiscard]] calvix::Expected<Duration, ErrorKind> macaulay_duration(Args args, bool date1904) {
    FinanceReader in(args, date1904);
    const std::int64_t settlement = in.date();
    const std::int64_t maturity = in.date();
    const double coupon = in.number();
    const double yld = in.number();
    const int frequency = in.frequency();
    const int basis = in.basis();
    if (in.failed()) return std::unexpected(in.error());
    if (coupon < 0.0 || yld < 0.0) return std::unexpected(ErrorKind::Num);
    calvix::Expected<CouponSetup, ErrorKind> s =
        coupon_setup(date1904, settlement, maturity, frequency, basis);
    if (!s) return std::unexpected(s.error());
    const std::int64_t n = s->dates.count;
    if (n < 1) return std::unexpected(ErrorKind::Num);
    const double f = frequency;
    const double v = 1.0 + yld / f;
    const double cash = 100.0 * coupon / f;
    double s1 = 0.0;
    double s0 = 0.0;
    // Flow k falls k - 1 + dsc / e periods after settlement, and the last one also repays 100.
    // With n = 2, dsc / e = 0.5, coupon 0.08, frequency 2 and yield 0, the flows are 4 at 0.5 and
    // 104 at 1.5, so the result is 158 / 108 / 2 = 0.7315 years.
    for (std::int64_t k = 1; k <= n; ++k) {
        const double t = static_cast<double>(k - 1) + s->dsc / s->e;
        const double c = k == n ? cash + 100.0 : cash;
        const double w = c / std::pow(v, t);
        s1 += t * w;
        s0 += w;
    }
    // The last flow is at least 100, so a zero sum means the powers overflowed to infinity;
    // dividing would give NaN.
    if (s0 == 0.0) return std::unexpected(ErrorKind::Num);
    return Duration{s1 / s0 / f, yld, f};
}

}  // namespace

// C++ initializes members in the order the class declares them, not in the order of this list. The
// class must therefore keep frequency_ before coupon_ and coupon_ before accrued_. The coupon is
// per 100 of face value.
CouponPricer::CouponPricer(const CouponSetup& s, double rate, double redemption) noexcept
    : frequency_(s.frequency),
      coupon_(100.0 * rate / frequency_),
      accrued_(coupon_ * s.a / s.e),
      fraction_(s.dsc / s.e),
      redemption_(redemption),
      count_(s.dates.count) {}

double CouponPricer::price(double yld) const noexcept {
    const double f = frequency_;
    const double c = coupon_;
    const std::int64_t n = count_;
    if (n == 1) return (redemption_ + c) / (1.0 + yld * fraction_ / f) - accrued_;
    const double v = 1.0 + yld / f;
    // Written as a negation so that a NaN yield also takes this branch.
    if (!(v > 0.0)) {
        // No logarithm: the powers as written give what they give.
        double total = redemption_ / std::pow(v, static_cast<double>(n - 1) + fraction_);
        for (std::int64_t k = 1; k <= n; ++k)
            total += c / std::pow(v, static_cast<double>(k - 1) + fraction_);
        return total - accrued_;
    }
    // The coupons form a geometric series: the sum over k = 1 … n of
    // c / v^(k - 1 + fraction) is c v^-fraction (1 - v^-n) / (1 - 1/v), and
    // the redemption's discount is v^-fraction v^-n v. v^-n - 1 is taken
    // with expm1 where it is small, so yields near 0 keep their digits; a
    // price then costs three transcendental calls instead of n + 1 powers.
    const double l = std::log(v);
    const double to_next = std::exp(-fraction_ * l);
    const double exponent = -static_cast<double>(n) * l;
    const double shrink =
        std::fabs(exponent) > 0.5 ? std::exp(exponent) - 1.0 : std::expm1(exponent);
    // (v^-n - 1) / (v^-1 - 1), the number of coupons when v is 1.
    const double series = v == 1.0 ? static_cast<double>(n) : shrink * v / (1.0 - v);
    // For v = 1.05 and n = 2, shrink is -0.09297 and series is 1.95238, which is 1 + 1 / 1.05. The
    // factor to_next then discounts over the part period up to the next coupon.
    const double coupons = c * to_next * series;
    // (1 + shrink) * v is v^-(n - 1), because the redemption arrives with the last coupon, n - 1
    // whole periods after the next one.
    const double principal = redemption_ * to_next * (1.0 + shrink) * v;
    return principal + coupons - accrued_;
}

Value fn_accrint(Args args, EvalContext& context) {
    return finish_result(accrued_interest(args, context.is_1904()));
}

Value fn_price(Args args, EvalContext& context) {
    return finish_result(periodic_price(args, context.is_1904()));
}

Value fn_yield(Args args, EvalContext& context) {
    return finish_result(yield(args, context.is_1904()));
}

Value fn_duration(Args args, EvalContext& context) {
    calvix::Expected<Duration, ErrorKind> d = macaulay_duration(args, context.is_1904());
    if (!d) return finish_result(d.error());
    return finish_result(d->years);
}

Value fn_mduration(Args args, EvalContext& context) {
    calvix::Expected<Duration, ErrorKind> d = macaulay_duration(args, context.is_1904());
    if (!d) return finish_result(d.error());
    // Modified duration divides by one period's growth factor: a yield of 0.08 at frequency 2
    // divides by 1.04.
    return finish_result(d->years / (d->yld / d->frequency + 1.0));
}

}  // namespace calvix::functions
