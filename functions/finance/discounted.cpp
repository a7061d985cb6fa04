// functions/finance/discounted.cpp — discounted securities (DISC, PRICEDISC,
// YIELDDISC, INTRATE, RECEIVED), Treasury bills (TBILLPRICE, TBILLYIELD,
// TBILLEQ) and securities paying interest at maturity (ACCRINTM, PRICEMAT,
// YIELDMAT).
#include <algorithm>
#include <cmath>
#include <tuple>

#include "functions/datetime/date_args.h"
#include "functions/datetime/day_count.h"
#include "functions/finance/finance_functions.h"
#include "functions/finance/finance_reader.h"
#include "functions/results.h"

namespace calvix::functions {

namespace {

// Par that fn_accrintm uses when the argument is absent or left empty between commas.
constexpr double kDefaultPar = 1'000.0;

// settlement, maturity, two amounts and [basis]; the days between the dates
// and the year basis. Amounts must be positive and settlement before maturity.
struct Discounted {
    // Their meaning depends on the caller: price or investment and redemption for DISC, YIELDDISC
    // and INTRATE; discount and redemption for PRICEDISC; investment and discount for RECEIVED.
    double first = 0, second = 0;
    double dim = 0;        // days from settlement to maturity under the basis
    double year_days = 0;  // the year basis B
};

// Reads everything before validating, so a bad argument outranks a range error. After a failed
// read the locals hold placeholder values and mean nothing until failed() has been checked.
[[nodiscard]] calvix::Expected<Discounted, ErrorKind> discount_args(Args args, bool date1904) {
    FinanceReader in(args, date1904);
    const std::int64_t settlement = in.date();
    const std::int64_t maturity = in.date();
    Discounted d;
    d.first = in.number();
    d.second = in.number();
    const int basis = in.basis();
    if (in.failed()) return std::unexpected(in.error());
    if (settlement >= maturity || d.first <= 0.0 || d.second <= 0.0)
        return std::unexpected(ErrorKind::Num);
    calvix::Expected<double, ErrorKind> dim =
        basis_day_count(date1904, settlement, maturity, basis);
    if (!dim) return std::unexpected(dim.error());
    d.dim = *dim;
    // Bases 0, 2 and 4 use 360. Basis 1 looks at the settlement year alone: from 1 December 2023
    // to 1 March 2024 it gives 365, although the term contains 29 February.
    if (basis == 3) {
        d.year_days = 365.0;
    } else if (basis == 1) {
        std::optional<DateTimeParts> p = split_day(settlement, date1904);
        if (!p) return std::unexpected(ErrorKind::Num);
        d.year_days = is_leap_year(p->year) ? 366.0 : 365.0;
    } else {
        d.year_days = 360.0;
    }
    return d;
}

// Shared frame of the five discounted-security functions. The formula receives the validated
// amounts and the term as a fraction of a year, so 90 days on a 360-day basis arrive as 0.25. A
// formula may divide by a zero term, because finish_result turns NaN and infinity into #NUM!.
template <class Formula>
Value discounted(Args args, const EvalContext& context, Formula formula) {
    calvix::Expected<Discounted, ErrorKind> d = discount_args(args, context.is_1904());
    if (!d) return finish_result(d.error());
    return finish_result(formula(*d, d->dim / d->year_days));
}

// settlement, maturity and a positive third argument; maturity at most one
// year after settlement.
struct TBill {
    double days = 0;  // DSM
    // Discount rate for TBILLPRICE and TBILLEQ, price per 100 for TBILLYIELD.
    double v = 0;
};

[[nodiscard]] calvix::Expected<TBill, ErrorKind> tbill_args(Args args, bool date1904) {
    FinanceReader in(args, date1904);
    const std::int64_t settlement = in.date();
    const std::int64_t maturity = in.date();
    const double v = in.number();
    if (in.failed()) return std::unexpected(in.error());
    if (settlement >= maturity || v <= 0.0) return std::unexpected(ErrorKind::Num);
    std::optional<DateTimeParts> s = split_day(settlement, date1904);
    if (!s) return std::unexpected(ErrorKind::Num);
    // The limit is twelve calendar months, not 365 days: a bill from 1 January 2024 may run to 1
    // January 2025, which is 366 days. Maturity on the limit itself is accepted. A day part below
    // 1 is raised to 1 before the months are added.
    calvix::Expected<std::int64_t, ErrorKind> year_on =
        add_months_clamped(date1904, s->year, s->month, std::max(s->day, 1), 12, false);
    if (!year_on) return std::unexpected(year_on.error());
    if (maturity > *year_on) return std::unexpected(ErrorKind::Num);
    // The term is the plain difference of the serials, so no day-count basis applies.
    return TBill{static_cast<double>(maturity - settlement), v};
}

// Price per 100 of face value under simple discount on a 360-day year: 90 days at 0.08 give 98. It
// reaches zero once days * discount is 360, so callers test the sign.
double tbill_price(double days, double discount) noexcept {
    return ((days * discount) / (-360.0) + 1.0) * 100.0;
}

// settlement, maturity, issue, rate, yld or pr, [basis]; the three year
// fractions between the dates.
struct AtMaturity {
    double dim = 0;  // issue to maturity
    double dsm = 0;  // settlement to maturity
    double a = 0;    // issue to settlement
    double rate = 0;
    // Yield for PRICEMAT, price per 100 for YIELDMAT.
    double v = 0;
};

[[nodiscard]] calvix::Expected<AtMaturity, ErrorKind> maturity_security_args(Args args,
                                                                             bool date1904) {
    FinanceReader in(args, date1904);
    const std::int64_t settlement = in.date();
    const std::int64_t maturity = in.date();
    const std::int64_t issue = in.date();
    AtMaturity m;
    m.rate = in.number();
    m.v = in.number();
    const int basis = in.basis();
    if (in.failed()) return std::unexpected(in.error());
    // A zero v passes because PRICEMAT accepts a zero yield; fn_yieldmat rejects a zero price
    // itself.
    if (!(issue < settlement && settlement < maturity) || m.rate < 0.0 || m.v < 0.0) {
        return std::unexpected(ErrorKind::Num);
    }
    // Each fraction is counted from its own pair of dates and stored through the pointer in the
    // tuple. Day-count rules do not ensure that a + dsm equals dim, so none is derived from the
    // other two.
    for (auto [from, to, out] :
         {std::tuple{issue, maturity, &m.dim}, std::tuple{settlement, maturity, &m.dsm},
          std::tuple{issue, settlement, &m.a}}) {
        calvix::Expected<double, ErrorKind> f = year_frac(date1904, from, to, basis);
        if (!f) return std::unexpected(f.error());
        *out = *f;
    }
    return m;
}

}  // namespace

// Discount lost per year relative to redemption: price 97, redemption 100 and half a year give
// 0.03 / 0.5 = 0.06.
Value fn_disc(Args args, EvalContext& context) {
    return discounted(args, context, [](const Discounted& d, double years) {
        return (1.0 - d.first / d.second) / years;
    });
}

// Inverse of fn_disc: discount 0.06, redemption 100 and half a year give 100 - 3 = 97.
Value fn_pricedisc(Args args, EvalContext& context) {
    return discounted(args, context, [](const Discounted& d, double years) {
        return d.second - d.first * d.second * years;
    });
}

// Same gain as in fn_disc, but measured against the price paid: 97 to 100 in half a year gives
// about 0.0619 instead of 0.06.
Value fn_yielddisc(Args args, EvalContext& context) {
    return discounted(args, context, [](const Discounted& d, double years) {
        return (d.second / d.first - 1.0) / years;
    });
}

Value fn_intrate(Args args, EvalContext& context) {
    return discounted(args, context, [](const Discounted& d, double years) {
        return ((d.second - d.first) / d.first) / years;
    });
}

Value fn_received(Args args, EvalContext& context) {
    return discounted(args, context, [](const Discounted& d, double years) {
        // An investment of 97 at discount 0.06 for half a year gives 97 / 0.97 = 100. At zero or
        // below, the discount consumes the whole amount; NaN makes finish_result report #NUM!
        // where a negative divisor would yield a finite negative amount.
        const double divisor = 1.0 - d.second * years;
        return divisor <= 0.0 ? std::nan("") : d.first / divisor;
    });
}

Value fn_tbillprice(Args args, EvalContext& context) {
    calvix::Expected<TBill, ErrorKind> b = tbill_args(args, context.is_1904());
    if (!b) return finish_result(b.error());
    const double price = tbill_price(b->days, b->v);
    // Needs its own test, since a negative price is finite and finish_result would let it through.
    if (price <= 0.0) return finish_result(ErrorKind::Num);
    return finish_result(price);
}

// Gain relative to the price, scaled to a 360-day year: price 98 with 90 days left gives 2 / 98 *
// 4, about 0.0816.
Value fn_tbillyield(Args args, EvalContext& context) {
    calvix::Expected<TBill, ErrorKind> b = tbill_args(args, context.is_1904());
    if (!b) return finish_result(b.error());
    const double pr = b->v;
    return finish_result((((100.0 - pr) / pr) * 360.0) / b->days);
}

Value fn_tbilleq(Args args, EvalContext& context) {
    calvix::Expected<TBill, ErrorKind> b = tbill_args(args, context.is_1904());
    if (!b) return finish_result(b.error());
    const double discount = b->v;
    const double days = b->days;
    // Up to 182 days simple interest on a 365-day year is enough: discount 0.08 over 90 days gives
    // 29.2 / 352.8, about 0.0828.
    if (days <= 182.0) return finish_result((discount * 365.0) / (360.0 - days * discount));
    const double price = tbill_price(days, discount);
    if (price <= 0.0) return finish_result(ErrorKind::Num);
    const double t = days / 365.0;
    // Longer bills assume interest compounded after half a year, so the yield y solves price * (1
    // + y/2) * (1 + y * (t - 0.5)) = 100. This is the discriminant part of that quadratic. For 364
    // days at 0.05 the price is about 94.94 and the yield about 0.0527. Whole days above 182 keep
    // t above 0.5, so the division below is never by zero.
    const double r = t * t - (-100.0 / price + 1.0) * (t * 2.0 - 1.0);
    if (r < 0.0) return finish_result(ErrorKind::Num);
    return finish_result((std::sqrt(r) - t) / (t - 0.5));
}

// Here issue comes first and settlement second, unlike the other securities in this group, and
// interest runs from the one to the other. Rate 0.05 on par 1,000 for half a year gives 25.
Value fn_accrintm(Args args, EvalContext& context) {
    FinanceReader in(args, context);
    const std::int64_t issue = in.date();
    const std::int64_t settlement = in.date();
    const double rate = in.number();
    const double par = in.number_unless_omitted(kDefaultPar);
    const int basis = in.basis();
    if (in.failed()) return finish_result(in.error());
    if (issue >= settlement || rate <= 0.0 || par <= 0.0) return finish_result(ErrorKind::Num);
    calvix::Expected<double, ErrorKind> f = year_frac(in.date1904(), issue, settlement, basis);
    if (!f) return finish_result(f.error());
    return finish_result(rate * par * *f);
}

// Discounts 100 plus the interest from issue to maturity by simple interest, then takes off the
// interest accrued up to settlement. With dim 1, dsm 0.5, a 0.5, rate 0.06 and yield 0.05 this is
// 106 / 1.025 - 3, about 100.41.
Value fn_pricemat(Args args, EvalContext& context) {
    calvix::Expected<AtMaturity, ErrorKind> m = maturity_security_args(args, context.is_1904());
    if (!m) return finish_result(m.error());
    const double yld = m->v;
    return finish_result(((m->dim * m->rate) * 100.0 + 100.0) / ((m->dsm * yld) + 1.0) -
                         (m->rate * m->a) * 100.0);
}

Value fn_yieldmat(Args args, EvalContext& context) {
    calvix::Expected<AtMaturity, ErrorKind> m = maturity_security_args(args, context.is_1904());
    if (!m) return finish_result(m.error());
    const double pr = m->v;
    // dsm can be zero even though settlement precedes maturity, because a 30/360 count may give no
    // days between the 30th and the 31st.
    if (m->dsm == 0.0 || pr <= 0.0) return finish_result(ErrorKind::Num);
    // What the buyer pays per unit of face value, accrued interest included. The yield is the
    // growth from d to the maturity value divided by dsm, which inverts fn_pricemat.
    const double d = m->a * m->rate + pr / 100.0;
    return finish_result(((m->rate * m->dim + 1.0 - d) / d) / m->dsm);
}

}  // namespace calvix::functions
