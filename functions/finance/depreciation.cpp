// functions/finance/depreciation.cpp — SLN, SYD, DB, DDB, VDB, AMORLINC and
// AMORDEGRC.
#include <algorithm>
#include <cmath>

#include "functions/datetime/day_count.h"
#include "functions/finance/finance_functions.h"
#include "functions/finance/finance_reader.h"
#include "functions/results.h"
#include "functions/rounding.h"

namespace calvix::functions {

namespace {

// Computes depreciation for one period, or over a span of periods for VDB. Each function reads its
// arguments in order through a FinanceReader, checks the ranges once, and only then calculates; a
// reader error takes precedence over a range error. SLN, SYD, DDB and AMORLINC use closed
// formulas, while DB, VDB and AMORDEGRC loop from the first period because each amount depends on
// the book value left by the earlier ones. This limit bounds the loops of DB and VDB; AMORDEGRC
// has its own.
constexpr double kMaxDepreciationPeriods = 10'000'000.0;

Value depreciation_failure(const FinanceReader& in, ErrorKind fallback = ErrorKind::Num) {
    return finish_result(in.failed() ? in.error() : fallback);
}

// The arguments of AMORLINC and AMORDEGRC, read and checked alike.
struct AmortisationArgs {
    double cost = 0, salvage = 0, period = 0, rate = 0;
    std::int64_t purchased = 0, first_period = 0;
    int basis = 0;
};

AmortisationArgs read_amortisation(FinanceReader& in) {
    AmortisationArgs a;
    a.cost = in.number();
    a.purchased = in.date();
    a.first_period = in.date();
    a.salvage = in.number();
    // Truncated before the range check, so 0.9 means period 0, the partial first period.
    a.period = std::trunc(in.number());
    a.rate = in.number();
    a.basis = in.basis();
    // The ranges are checked only after clean reads, so a read error is not replaced by #NUM!.
    if (!in.failed() && (a.purchased > a.first_period || a.cost < a.salvage || a.cost < 0.0 ||
                         a.salvage < 0.0 || a.period < 0.0 || a.rate <= 0.0)) {
        in.fail(ErrorKind::Num);
    }
    return a;
}

double round_whole(double x) noexcept {
    // Halves go away from zero: 77.5 becomes 78.
    return std::round(x);
}

}  // namespace

Value fn_sln(Args args, EvalContext&) {
    FinanceReader in(args);
    const double cost = in.number();
    const double salvage = in.number();
    const double life = in.number();
    if (in.failed() || life == 0.0) return depreciation_failure(in, ErrorKind::Div0);
    return finish_result((cost - salvage) / life);
}

Value fn_syd(Args args, EvalContext&) {
    FinanceReader in(args);
    const double cost = in.number();
    const double salvage = in.number();
    const double life = in.number();
    const double per = in.number();
    if (in.failed() || salvage < 0.0 || life < per || life <= 0.0 || per <= 0.0)
        return depreciation_failure(in);
    // Cost 1000, salvage 100, life 5: period 1 gives 5 * 900 * 2 / 30 = 300, period 5 gives 60.
    return finish_result((life - per + 1.0) * (cost - salvage) * 2.0 / ((1.0 + life) * life));
}

Value fn_db(Args args, EvalContext&) {
    FinanceReader in(args);
    const double cost = in.number();
    const double salvage = in.number();
    const double life = in.number();
    const double period = std::trunc(in.number());
    const double month = std::trunc(in.number_or(12.0));
    if (in.failed() || cost < 0.0 || salvage < 0.0 || life <= 0.0 || period <= 0.0 || month < 1.0 ||
        month > 12.0) {
        return depreciation_failure(in);
    }
    const double whole_life = std::trunc(life);
    // A first year of fewer than 12 months leaves a remainder for one extra period: life 5 with
    // month 7 allows period 6. The lower bound of 1 keeps period 1 valid when life is below 1.
    const double last_period = std::max(month == 12.0 ? whole_life : whole_life + 1.0, 1.0);
    if (period > kMaxDepreciationPeriods || period > last_period)
        return finish_result(ErrorKind::Num);
    // Must come before the rate, which divides by cost.
    if (cost == 0.0) return finish_result(0.0);
    // The rate is rounded to three decimals before use, and later amounts build on it: cost 10000,
    // salvage 1000, life 5 gives 0.369.
    const double rate = round_decimal(1.0 - std::pow(salvage / cost, 1.0 / life), 3);
    double total = 0.0;
    double amount = 0.0;
    for (double p = 1.0; p <= period; p += 1.0) {
        if (p == 1.0) {
            amount = cost * rate * month / 12.0;
        } else {
            amount = (cost - total) * rate;
            // The extra period takes the months the first one left out, 5/12 when month is 7.
            if (p == whole_life + 1.0) amount = amount * (12.0 - month) / 12.0;
        }
        total += amount;
    }
    return finish_result(amount);
}

Value fn_ddb(Args args, EvalContext&) {
    FinanceReader in(args);
    const double cost = in.number();
    const double salvage = in.number();
    const double life = in.number();
    const double period = in.number();
    const double factor = in.number_or(2.0);
    if (in.failed() || life < period || cost < 0.0 || salvage < 0.0 || life <= 0.0 ||
        period <= 0.0 || factor <= 0.0) {
        return depreciation_failure(in);
    }
    double r = factor / life;
    double before = 0.0;
    // At a rate of 1 or more the whole cost goes in period 1. Capping r also keeps 1 - r from
    // turning negative, where a fractional power would be NaN.
    if (r >= 1.0) {
        r = 1.0;
        before = period == 1.0 ? cost : 0.0;
    } else {
        before = cost * std::pow(1.0 - r, period - 1.0);
    }
    // The closing book value is held at salvage or above. Cost 1000, salvage 100, life 5, period
    // 5: 129.6 would fall to 77.76, so the result is 29.6.
    return finish_result(
        std::max(0.0, before - std::max(salvage, cost * std::pow(1.0 - r, period))));
}

Value fn_vdb(Args args, EvalContext&) {
    FinanceReader in(args);
    const double cost = in.number();
    const double salvage = in.number();
    const double life = in.number();
    const double start = in.number();
    const double end = in.number();
    const double factor = in.number_or(2.0);
    const bool no_switch = in.flag_or(false);
    if (in.failed() || life < end || cost < 0.0 || salvage < 0.0 || life <= 0.0 || start < 0.0 ||
        start > end || factor <= 0.0) {
        return depreciation_failure(in);
    }
    const double periods = std::ceil(end);
    if (periods > kMaxDepreciationPeriods) return finish_result(ErrorKind::Num);
    double book = cost;
    bool switched = false;
    double straight = 0.0;
    double sum = 0.0;
    // Starts at 0 even when start is later, since the book value depends on all earlier periods.
    for (double i = 0.0; i < periods; i += 1.0) {
        const double room = std::max(book - salvage, 0.0);
        double amount = 0.0;
        if (switched) {
            amount = std::min(straight, room);
        } else {
            amount = std::min(factor * book / life, room);
            if (!no_switch) {
                // Straight-line amount over the remaining life, counted as at least one period.
                // Cost 1000, salvage 0, life 5, factor 2: at i = 3 the book is 216, and 108 beats
                // the declining 86.4, so the switch happens there and stays.
                const double s = life - i > 0.0 ? (book - salvage) / std::max(life - i, 1.0) : 0.0;
                if (amount < s) {
                    switched = true;
                    straight = s;
                    amount = std::min(s, room);
                }
            }
        }
        book -= amount;
        // Weighted by the part of period i inside start to end: 0.5 to 2.25 counts periods 0, 1
        // and 2 with 0.5, 1 and 0.25.
        sum += amount * std::max(0.0, std::min(i + 1.0, end) - std::max(start, i));
    }
    return finish_result(sum);
}

Value fn_amorlinc(Args args, EvalContext& context) {
    FinanceReader in(args, context);
    const AmortisationArgs a = read_amortisation(in);
    if (in.failed()) return depreciation_failure(in);
    calvix::Expected<double, ErrorKind> y =
        year_frac(in.date1904(), a.purchased, a.first_period, a.basis);
    if (!y) return finish_result(y.error());
    const double full = a.rate * a.cost;
    const double first = std::min(*y * full, a.cost - a.salvage);
    if (a.period == 0.0) return finish_result(first);
    // What remains before this period, held between 0 and a full amount. Cost 1000, salvage 100,
    // rate 0.3 and a half first year give 150, then 300, 300, 150 and 0.
    return finish_result(
        std::min(full, std::max(0.0, (a.cost - a.salvage) - first - (a.period - 1.0) * full)));
}

Value fn_amordegrc(Args args, EvalContext& context) {
    FinanceReader in(args, context);
    const AmortisationArgs a = read_amortisation(in);
    if (in.failed() || a.period > 1'000'000.0) return depreciation_failure(in);
    const double life = 1.0 / a.rate;
    double coefficient = 2.5;
    // The life implied by the rate selects the multiplier: rate 0.15 means about 6.67 years, hence
    // 2.5 and a working rate of 0.375.
    if (life < 3.0) {
        coefficient = 1.0;
    } else if (life < 5.0) {
        coefficient = 1.5;
    } else if (life <= 6.0) {
        coefficient = 2.0;
    }
    const double r = a.rate * coefficient;
    calvix::Expected<double, ErrorKind> y =
        year_frac(in.date1904(), a.purchased, a.first_period, a.basis);
    if (!y) return finish_result(y.error());
    const double first = round_whole(*y * r * a.cost);
    if (a.period == 0.0) return finish_result(first);
    double book = a.cost - first;
    // Tracks what may still be written off above salvage, while book drives the amounts.
    double rest = book - a.salvage;
    double amount = 0.0;
    for (double v = 1.0; v <= a.period; v += 1.0) {
        amount = round_whole(r * book);
        rest -= amount;
        // Here book is still the value before this amount. The period that would cross salvage and
        // the one after it each give half of that book; later periods give 0. If the crossing
        // comes at v = 6 with book 155, periods 6 and 7 give 78 and period 8 gives 0.
        if (rest < 0.0) return finish_result(a.period - v <= 1.0 ? round_whole(book * 0.5) : 0.0);
        book -= amount;
    }
    return finish_result(amount);
}

}  // namespace calvix::functions
