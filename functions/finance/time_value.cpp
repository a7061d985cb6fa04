// functions/finance/time_value.cpp — PMT, IPMT, PPMT, PV, FV, NPER, RATE,
// CUMIPMT, CUMPRINC, ISPMT, PDURATION, RRI, EFFECT, NOMINAL, FVSCHEDULE,
// DOLLARDE and DOLLARFR.
#include <cmath>

#include "functions/finance/annuity.h"
#include "functions/finance/finance_functions.h"
#include "functions/finance/finance_reader.h"
#include "functions/finance/solve_rate.h"
#include "functions/results.h"

namespace calvix::functions {

namespace {

// The type argument: payments at the beginning (1) whenever it is not 0.
double payment_timing(double type) noexcept {
    // A type of 2 or -1 counts as 1 here. cumulative_payment does not use this function and
    // accepts only 0 and 1.
    return type != 0.0 ? 1.0 : 0.0;
}

// Lets fn_pv and fn_fv do their arithmetic before asking whether the reads succeeded: after a
// failed read the result is dropped and the reader's error is returned.
Value finish(const FinanceReader& in, double result) {
    if (in.failed()) return finish_result(in.error());
    return finish_result(result);
}

// Callers join failed() and their range checks in one condition; a read error wins over the
// fallback.
Value time_value_failure(const FinanceReader& in, ErrorKind fallback) {
    return finish_result(in.failed() ? in.error() : fallback);
}

enum class Part { Interest, Principal };

// Principal is the level payment less the interest, so for the same arguments the two parts add up
// to the payment. A per outside 1 to nper gives Num.
Value period_payment(Args args, Part part) {
    FinanceReader in(args);
    const double rate = in.number();
    const double per = in.number();
    const double nper = in.number();
    const double pv = in.number();
    const double fv = in.number_or(0.0);
    const double t = payment_timing(in.number_or(0.0));
    if (in.failed() || nper == 0.0 || per < 1.0 || per > nper)
        return time_value_failure(in, ErrorKind::Num);
    const double interest = annuity_interest(rate, per, nper, pv, fv, t);
    if (part == Part::Interest) return finish_result(interest);
    return finish_result(annuity_payment(rate, nper, pv, fv, t) - interest);
}

Value cumulative_payment(Args args, Part part) {
    FinanceReader in(args);
    const double rate = in.number();
    const double nper = std::trunc(in.number());
    const double pv = in.number();
    const double start = std::trunc(in.number());
    const double end = std::trunc(in.number());
    const double type = in.number();
    if (in.failed()) return finish_result(in.error());
    // The span limit bounds the loop below to 10,000,001 periods. Keeping nper at or under 1e15,
    // which is less than 2^53, keeps period += 1.0 exact, so the counter cannot stall.
    if (end > nper || rate <= 0.0 || nper <= 0.0 || pv <= 0.0 || start < 1.0 || end < start ||
        (type != 0.0 && type != 1.0) || nper > 1e15 || end - start > 10'000'000.0) {
        return finish_result(ErrorKind::Num);
    }
    const double payment = annuity_payment(rate, nper, pv, 0.0, type);
    double sum = 0.0;
    for (double period = start; period <= end; period += 1.0) {
        const double interest = annuity_interest(rate, period, nper, pv, 0.0, type);
        sum += part == Part::Interest ? interest : payment - interest;
    }
    return finish_result(sum);
}

// The two directions are inverses. A nominal 0.12 compounded 12 times gives 1.01^12 - 1 =
// 0.126825, and nominal takes that back to 0.12.
Value effect_or_nominal(Args args, bool nominal) {
    FinanceReader in(args);
    const double rate = in.number();
    const double npery = std::trunc(in.number());
    if (in.failed() || rate <= 0.0 || npery < 1.0) return time_value_failure(in, ErrorKind::Num);
    if (nominal) return finish_result((std::pow(1.0 + rate, 1.0 / npery) - 1.0) * npery);
    return finish_result(std::pow(1.0 + rate / npery, npery) - 1.0);
}

Value dollar_fraction(Args args, bool to_decimal) {
    FinanceReader in(args);
    const double x = in.number();
    const double fraction = std::trunc(in.number());
    if (in.failed()) return finish_result(in.error());
    // The fraction is already truncated, so -0.5 has become zero and gives Div0 below; only -1 and
    // under give Num.
    if (fraction < 0.0) return finish_result(ErrorKind::Num);
    if (fraction < 1.0) return finish_result(ErrorKind::Div0);
    const double whole = std::trunc(x);
    // The smallest power of ten not below the fraction, which sets how many decimals hold the
    // numerator. For 16 it is 100, so 1.02 reads as 1 and 2/16, or 1.125, and 1.125 is written
    // back as 1.02.
    const double p = std::pow(10.0, std::ceil(std::log10(fraction)));
    if (to_decimal) return finish_result(whole + (x - whole) * p / fraction);
    return finish_result(whole + (x - whole) * fraction / p);
}

}  // namespace

Value fn_pmt(Args args, EvalContext&) {
    FinanceReader in(args);
    const double rate = in.number();
    const double nper = in.number();
    const double pv = in.number();
    const double fv = in.number_or(0.0);
    const double t = payment_timing(in.number_or(0.0));
    if (in.failed() || nper == 0.0) return time_value_failure(in, ErrorKind::Num);
    return finish_result(annuity_payment(rate, nper, pv, fv, t));
}

Value fn_ipmt(Args args, EvalContext&) {
    return period_payment(args, Part::Interest);
}

Value fn_ppmt(Args args, EvalContext&) {
    return period_payment(args, Part::Principal);
}

Value fn_pv(Args args, EvalContext&) {
    FinanceReader in(args);
    const double rate = in.number();
    const double nper = in.number();
    const double pmt = in.number();
    const double fv = in.number_or(0.0);
    const double t = payment_timing(in.number_or(0.0));
    // The general formula divides by rate, so zero needs its own sum without interest.
    if (rate == 0.0) return finish(in, -(nper * pmt + fv));
    const double h = std::pow(1.0 + rate, nper);
    // For rate 0.1, nper 2 and pmt -100, h is 1.21 and the result 210 / 1.21 = 173.55. The leading
    // minus gives money received and money paid opposite signs.
    return finish(in, -(fv + (h - 1.0) * pmt * (1.0 + rate * t) / rate) / h);
}

Value fn_fv(Args args, EvalContext&) {
    FinanceReader in(args);
    const double rate = in.number();
    const double nper = in.number();
    const double pmt = in.number();
    const double pv = in.number_or(0.0);
    const double t = payment_timing(in.number_or(0.0));
    if (rate == 0.0) return finish(in, -(pmt * nper + pv));
    const double h = std::pow(1.0 + rate, nper);
    // The same balance equation as fn_pv, solved for the other end: rate 0.1, nper 2 and pmt -100
    // give 210.
    return finish(in, -(pmt * (1.0 + rate * t) * (h - 1.0) / rate + pv * h));
}

Value fn_nper(Args args, EvalContext&) {
    FinanceReader in(args);
    const double rate = in.number();
    const double pmt = in.number();
    const double pv = in.number();
    const double fv = in.number_or(0.0);
    const double t = payment_timing(in.number_or(0.0));
    if (in.failed()) return finish_result(in.error());
    if (rate == 0.0) {
        if (pmt == 0.0) return finish_result(ErrorKind::Num);
        return finish_result(-(pv + fv) / pmt);
    }
    // The logarithm of 1 + rate needs a rate above -1.
    if (rate <= -1.0) return finish_result(ErrorKind::Num);
    const double d = pmt * (1.0 + rate * t);
    // Here the payment exactly offsets one period's interest, so the balance never moves and the
    // ratio would divide by zero.
    if (pv * rate + d == 0.0) return finish_result(ErrorKind::Num);
    // The ratio equals (1 + rate)^n. With rate 0.1, pmt -100 and pv 173.55 it is -100 / -82.645 =
    // 1.21, which gives 2 periods. The negated test below also rejects NaN.
    const double ratio = (d - fv * rate) / (pv * rate + d);
    if (!(ratio > 0.0)) return finish_result(ErrorKind::Num);
    return finish_result(std::log(ratio) / std::log(1.0 + rate));
}

Value fn_rate(Args args, EvalContext&) {
    FinanceReader in(args);
    const double nper = in.number();
    const double pmt = in.number();
    const double pv = in.number();
    const double fv = in.number_or(0.0);
    const double t = payment_timing(in.number_or(0.0));
    const double guess = in.number_or(0.1);
    if (in.failed() || !(nper > 0.0)) return time_value_failure(in, ErrorKind::Num);
    // The rate sought is the root of this balance. Near zero, (grown - 1) / r loses its digits and
    // becomes 0 / 0 at zero, so its limit nper is used instead.
    auto balance = [&](double r) {
        if (std::fabs(r) < 1e-12) return pmt * nper + pv + fv;
        const double grown = std::pow(1.0 + r, nper);
        return pv * grown + pmt * (1.0 + r * t) * (grown - 1.0) / r + fv;
    };
    std::optional<double> rate = solve_rate(balance, guess);
    if (!rate) return finish_result(ErrorKind::Num);
    return finish_result(*rate);
}

Value fn_cumipmt(Args args, EvalContext&) {
    return cumulative_payment(args, Part::Interest);
}

Value fn_cumprinc(Args args, EvalContext&) {
    return cumulative_payment(args, Part::Principal);
}

Value fn_ispmt(Args args, EvalContext&) {
    FinanceReader in(args);
    const double rate = in.number();
    const double per = in.number();
    const double nper = in.number();
    const double pv = in.number();
    if (in.failed() || nper == 0.0) return time_value_failure(in, ErrorKind::Div0);
    // Interest falls in a straight line to 0 at per = nper. With rate 0.1, pv 1000 and nper 4,
    // period 1 gives -0.75 * 100 = -75.
    return finish_result((per / nper - 1.0) * (rate * pv));
}

Value fn_pduration(Args args, EvalContext&) {
    FinanceReader in(args);
    const double rate = in.number();
    const double pv = in.number();
    const double fv = in.number();
    if (in.failed() || rate <= 0.0 || pv <= 0.0 || fv <= 0.0)
        return time_value_failure(in, ErrorKind::Num);
    // Subtracting logarithms avoids forming fv / pv, which could overflow. Growth from 100 to 121
    // at 0.1 takes 2 periods.
    return finish_result((std::log(fv) - std::log(pv)) / std::log(1.0 + rate));
}

Value fn_rri(Args args, EvalContext&) {
    FinanceReader in(args);
    const double nper = in.number();
    const double pv = in.number();
    const double fv = in.number();
    if (in.failed() || nper <= 0.0 || pv == 0.0) return time_value_failure(in, ErrorKind::Num);
    return finish_result(std::pow(fv / pv, 1.0 / nper) - 1.0);
}

Value fn_effect(Args args, EvalContext&) {
    return effect_or_nominal(args, false);
}

Value fn_nominal(Args args, EvalContext&) {
    return effect_or_nominal(args, true);
}

Value fn_fvschedule(Args args, EvalContext&) {
    FinanceReader in(args);
    double value = in.number();
    if (in.failed()) return finish_result(in.error());
    // Rates compound in the order given: 100 with 0.1 and 0.2 becomes 132. An empty cell leaves
    // the value unchanged, while the first error or other non-number ends the calculation.
    for (const Value& r : flatten_args(args.subspan(1))) {
        switch (r.kind()) {
            case ValueKind::Empty:
                break;
            case ValueKind::Number:
                value *= 1.0 + r.as_number();
                break;
            case ValueKind::Error:
                return finish_result(r.as_error());
            default:
                return finish_result(ErrorKind::Value);
        }
    }
    return finish_result(value);
}

Value fn_dollarde(Args args, EvalContext&) {
    return dollar_fraction(args, true);
}

Value fn_dollarfr(Args args, EvalContext&) {
    return dollar_fraction(args, false);
}

}  // namespace calvix::functions
