// functions/finance/odd_period.cpp — securities with an odd first period
// (ODDFPRICE, ODDFYIELD) or an odd last period (ODDLPRICE, ODDLYIELD).
//
// The odd period is measured in quasi-coupon periods: the regular periods it
// would hold if coupons were paid on the normal schedule, stepped back from
// the first coupon or forward from the last interest date. Each stretch of
// days counts in units of its quasi-period's normal length.
#include <algorithm>
#include <cmath>

#include "functions/datetime/day_count.h"
#include "functions/finance/coupon_schedule.h"
#include "functions/finance/finance_functions.h"
#include "functions/finance/finance_reader.h"
#include "functions/finance/yield_solver.h"
#include "functions/results.h"

namespace calvix::functions {

namespace {

// Ends the period walks below. Quarterly periods over the whole accepted date range number about
// 32,400, so the limit leaves room for that.
constexpr std::int64_t kMaxQuasiPeriods = 40'000;

// The terms both odd-period forms read after their dates: rate, yld or pr,
// redemption, frequency and [basis]. rate < 0 or redemption <= 0 is #NUM!.
struct OddTerms {
    int frequency = 1;
    int basis = 0;
    // v is the yield for the price functions and the price for the yield functions; its range is
    // checked by those callers.
    double rate = 0, v = 0, redemption = 0;
};

// Records range errors in the reader, so the caller's single failed() check covers both reading
// and validation.
OddTerms read_odd_terms(FinanceReader& in) {
    OddTerms t;
    t.rate = in.number();
    t.v = in.number();
    t.redemption = in.number();
    t.frequency = in.frequency();
    t.basis = in.basis();
    if (!in.failed() && (t.rate < 0.0 || t.redemption <= 0.0)) in.fail(ErrorKind::Num);
    return t;
}

// What the odd first period contributes, in normal period lengths.
struct OddFirst {
    std::int64_t n = 0;  // regular coupons after the first coupon
    double q = 0;        // whole quasi-periods from settlement's to the first coupon
    double dsc = 0;      // settlement to the end of its quasi-period
    double dfc = 0;      // the odd first period
    double a = 0;        // issue to settlement
    int frequency = 1;
    double rate = 0, v = 0, redemption = 0;
};

// Walks quasi-periods backwards from the first coupon until one reaches the issue date, summing
// each stretch as a share of its own period. Take 180-day periods, issue 1 March 2024, settlement
// 1 April 2024 and first coupon 1 January 2025 on basis 0. The first step adds 1 to dfc; the
// second adds 120/180 to dfc and 30/180 to a, and sets q = 1 and dsc = 90/180.
[[nodiscard]] calvix::Expected<OddFirst, ErrorKind> odd_first_args(Args args, bool date1904) {
    FinanceReader in(args, date1904);
    const std::int64_t settlement = in.date();
    const std::int64_t maturity = in.date();
    const std::int64_t issue = in.date();
    const std::int64_t first_coupon = in.date();
    const OddTerms terms = read_odd_terms(in);
    if (in.failed()) return std::unexpected(in.error());
    OddFirst o;
    o.rate = terms.rate;
    o.v = terms.v;
    o.redemption = terms.redemption;
    o.frequency = terms.frequency;
    const int basis = terms.basis;
    // Strict order guarantees a non-empty odd period with settlement inside it, and a maturity
    // beyond the first coupon.
    if (!(issue < settlement && settlement < first_coupon && first_coupon < maturity)) {
        return std::unexpected(ErrorKind::Num);
    }
    calvix::Expected<CouponAnchor, ErrorKind> c =
        CouponAnchor::at(date1904, first_coupon, o.frequency);
    if (!c) return std::unexpected(c.error());
    bool held_settlement = false;
    for (std::int64_t i = 0;; ++i) {
        if (i >= kMaxQuasiPeriods) return std::unexpected(ErrorKind::Num);
        // Boundaries are requested by their index from the anchor, not stepped from the previous
        // boundary. Period i runs from step -(i + 1) to step -i.
        calvix::Expected<std::int64_t, ErrorKind> start = c->step(-(i + 1));
        calvix::Expected<std::int64_t, ErrorKind> end = c->step(-i);
        if (!start) return std::unexpected(start.error());
        if (!end) return std::unexpected(end.error());
        const double length = coupon_period_length(basis, o.frequency, *start, *end);
        // Clips the earliest quasi-period, which may begin before the issue date.
        const std::int64_t from = std::max(*start, issue);
        if (*end > from) {
            calvix::Expected<double, ErrorKind> dc = basis_day_count(date1904, from, *end, basis);
            if (!dc) return std::unexpected(dc.error());
            o.dfc += *dc / length;
        }
        // Quasi-periods that start after settlement have accrued_to at or before from, so they add
        // nothing to the accrued part.
        const std::int64_t accrued_to = std::min(*end, settlement);
        if (accrued_to > from) {
            calvix::Expected<double, ErrorKind> a =
                basis_day_count(date1904, from, accrued_to, basis);
            if (!a) return std::unexpected(a.error());
            o.a += *a / length;
        }
        // The half-open test puts a settlement that falls on a boundary into the later period, so
        // adjoining periods cannot both claim it. As i counts back from the first coupon, it
        // equals the whole periods between this one and that coupon.
        if (*start <= settlement && settlement < *end) {
            calvix::Expected<double, ErrorKind> dsc =
                basis_day_count(date1904, settlement, *end, basis);
            if (!dsc) return std::unexpected(dsc.error());
            o.q = static_cast<double>(i);
            o.dsc = *dsc / length;
            held_settlement = true;
        }
        // Tested last, so the period containing the issue date is still counted.
        if (*start <= issue) break;
    }
    // Without such a period q and dsc would keep their initial zeros and misplace every payment in
    // time.
    if (!held_settlement) return std::unexpected(ErrorKind::Num);
    // The first coupon takes the place of settlement here, so the count covers the regular coupons
    // that follow it.
    calvix::Expected<CouponDates, ErrorKind> regular =
        coupon_dates(date1904, first_coupon, maturity, o.frequency);
    if (!regular) return std::unexpected(regular.error());
    o.n = regular->count;
    return o;
}

// Price per 100 without accrued interest. The first coupon pays c * dfc after p periods, regular
// coupon r follows at p + r, and redemption falls due with the last one at p + n. In the example
// above p is 1.5; at rate 0.06 twice a year c is 3, so the first coupon pays 5 and 0.5 of accrued
// interest is taken off.
double odd_first_price(const OddFirst& o, double yld) noexcept {
    const double c = o.rate * 100.0 / o.frequency;
    const double b = yld / o.frequency + 1.0;
    const double p = o.dsc + o.q;
    double price =
        c * o.dfc / std::pow(b, p) + o.redemption / std::pow(b, static_cast<double>(o.n) + p);
    for (std::int64_t r = 1; r <= o.n; ++r) price += c / std::pow(b, p + static_cast<double>(r));
    return price - o.a * c;
}

// What the odd last period contributes, in normal period lengths.
struct OddLast {
    double dc = 0;   // the odd last period
    double a = 0;    // last interest date to settlement
    double dsc = 0;  // settlement to maturity
    int frequency = 1;
    double rate = 0, v = 0, redemption = 0;
};

// Walks quasi-periods forward from the last interest date until one reaches maturity. Take 180-day
// periods, last interest 1 January, settlement 1 March and maturity 1 September on basis 0. The
// first period gives dc 1, a 60/180 and dsc 120/180; the second adds 60/180 to dc and to dsc. The
// totals are dc 1.333, a 0.333 and dsc 1.
[[nodiscard]] calvix::Expected<OddLast, ErrorKind> odd_last_args(Args args, bool date1904) {
    FinanceReader in(args, date1904);
    const std::int64_t settlement = in.date();
    const std::int64_t maturity = in.date();
    const std::int64_t last_interest = in.date();
    const OddTerms terms = read_odd_terms(in);
    if (in.failed()) return std::unexpected(in.error());
    OddLast o;
    o.rate = terms.rate;
    o.v = terms.v;
    o.redemption = terms.redemption;
    o.frequency = terms.frequency;
    const int basis = terms.basis;
    if (!(last_interest < settlement && settlement < maturity))
        return std::unexpected(ErrorKind::Num);
    calvix::Expected<CouponAnchor, ErrorKind> c =
        CouponAnchor::at(date1904, last_interest, o.frequency);
    if (!c) return std::unexpected(c.error());
    // Adds one stretch to a running sum in units of the period length. An empty or reversed
    // stretch adds nothing, which lets the loop pass clipped dates without testing them first; a
    // returned value means an error.
    auto days = [&](std::int64_t from, std::int64_t to, double length,
                    double& sum) -> std::optional<ErrorKind> {
        if (to <= from) return std::nullopt;
        calvix::Expected<double, ErrorKind> d = basis_day_count(date1904, from, to, basis);
        if (!d) return d.error();
        sum += *d / length;
        return std::nullopt;
    };
    for (std::int64_t i = 0;; ++i) {
        if (i >= kMaxQuasiPeriods) return std::unexpected(ErrorKind::Num);
        calvix::Expected<std::int64_t, ErrorKind> start = c->step(i);
        calvix::Expected<std::int64_t, ErrorKind> end = c->step(i + 1);
        if (!start) return std::unexpected(start.error());
        if (!end) return std::unexpected(end.error());
        const double length = coupon_period_length(basis, o.frequency, *start, *end);
        // Clips the final quasi-period to maturity. The accrued part is further clipped at
        // settlement and the remaining part starts there, so a period wholly on one side of
        // settlement feeds just one of the two.
        const std::int64_t g = std::min(*end, maturity);
        if (auto e = days(*start, g, length, o.dc)) return std::unexpected(*e);
        if (auto e = days(*start, std::min(g, settlement), length, o.a)) return std::unexpected(*e);
        if (auto e = days(std::max(settlement, *start), g, length, o.dsc))
            return std::unexpected(*e);
        if (*end >= maturity) break;
    }
    return o;
}

}  // namespace

Value fn_oddfprice(Args args, EvalContext& context) {
    calvix::Expected<OddFirst, ErrorKind> o = odd_first_args(args, context.is_1904());
    if (!o) return finish_result(o.error());
    const double yld = o->v;
    // Tested here because the shared reader cannot know whether v is a yield or a price.
    if (yld < 0.0) return finish_result(ErrorKind::Num);
    return finish_result(odd_first_price(*o, yld));
}

Value fn_oddfyield(Args args, EvalContext& context) {
    calvix::Expected<OddFirst, ErrorKind> o = odd_first_args(args, context.is_1904());
    if (!o) return finish_result(o.error());
    const double pr = o->v;
    if (pr <= 0.0) return finish_result(ErrorKind::Num);
    // The price has no closed inverse in the yield, so the solver evaluates odd_first_price at
    // trial yields. The dates are resolved once beforehand, and o->v plays no part in the pricing.
    // No solution becomes #NUM!.
    std::optional<double> y =
        yield_for_price([&](double at) { return odd_first_price(*o, at); }, pr, o->frequency);
    if (!y) return finish_result(ErrorKind::Num);
    return finish_result(*y);
}

Value fn_oddlprice(Args args, EvalContext& context) {
    calvix::Expected<OddLast, ErrorKind> o = odd_last_args(args, context.is_1904());
    if (!o) return finish_result(o.error());
    const double yld = o->v;
    if (yld < 0.0) return finish_result(ErrorKind::Num);
    const double c = o->rate * 100.0 / o->frequency;
    // With no coupon left before maturity, simple interest replaces compounding. In the example
    // above, rate 0.06 twice a year gives c = 3; with redemption 100 and yield 0.05 the result is
    // 104 / 1.025 - 1, about 100.46.
    return finish_result((o->dc * c + o->redemption) / ((yld * o->dsc) / o->frequency + 1.0) -
                         c * o->a);
}

Value fn_oddlyield(Args args, EvalContext& context) {
    calvix::Expected<OddLast, ErrorKind> o = odd_last_args(args, context.is_1904());
    if (!o) return finish_result(o.error());
    const double pr = o->v;
    if (pr <= 0.0 || o->dsc <= 0.0) return finish_result(ErrorKind::Num);
    const double c = o->rate * 100.0 / o->frequency;
    // Price plus accrued interest, the amount actually invested. The return is the gain over x per
    // normal period, scaled by frequency and divided by dsc. A price of 100.4634 in the same
    // example makes x 101.4634 and gives back a yield of 0.05.
    const double x = pr + o->a * c;
    if (x <= 0.0) return finish_result(ErrorKind::Num);
    return finish_result((o->frequency * ((c * o->dc + o->redemption - x) / x)) / o->dsc);
}

}  // namespace calvix::functions
