// functions/tests/finance_time_value_test.cpp — payments, present and future
// values, periods and rates of annuities, the rate finder, cumulative
// payments, rate conversions, fractional dollars, FVSCHEDULE and EUROCONVERT.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "functions/finance/solve_rate.h"
#include "functions/tests/fixed_context.h"
#include "functions/tests/fn_call.h"
#include "functions/tests/fn_test_values.h"

namespace calvix::functions {
namespace {

using namespace testing;

// Rows sit in families, so each limit is next to a case just inside it. Errors are taken in
// argument order: text that is no number in the rate gives #VALUE! although the second argument
// holds #N/A. Compounding counts are cut to whole numbers, so NOMINAL with 2.7 works with 2:
// (sqrt(1.21) - 1) * 2 = 0.2, while EFFECT with 0.9 falls to 0 and fails.
TEST(TimeValue, ZeroRatesAndDomainErrors) {
    // At rate 0 the annuity formula would divide by zero, so PMT reduces to -1000 / 10 = -100.
    // With payments at the beginning, NPER can repay a loan that end payments cannot: the first
    // 100 is paid before interest runs, giving ln(110 / 10) / ln(1.1). ISPMT counts periods from
    // zero, hence -1000 * 0.1 * (1 - 1/4) = -75.
    expect_calls({
        {"PMT", {n(0), n(10), n(1000)}, "-100"},
        {"PMT", {n(0.05), n(0), n(1000)}, "#NUM!"},
        {"PMT", {n(-1), n(10), n(1000)}, "#NUM!"},
        {"PMT", {n(-1.5), n(10), n(1000)}, "#NUM!"},
        {"PMT", {t("x"), written(err(ErrorKind::NA)), n(1)}, "#VALUE!"},
        {"PMT", {n(0.05), n(10), written(err(ErrorKind::NA))}, "#N/A"},
        {"PMT", {n(0.05), n(10), t("1,000")}, show(call_named("PMT", {n(0.05), n(10), n(1000)}))},
        {"FV", {n(0), n(10), n(-100)}, "1000"},
        {"PV", {n(0), n(10), n(-100)}, "1000"},
        {"NPER", {n(0), n(-100), n(1000)}, "10"},
        {"NPER", {n(0), n(0), n(1000)}, "#NUM!"},
        {"NPER", {n(-1), n(-100), n(1000)}, "#NUM!"},
        {"NPER", {n(0.1), n(-100), n(1000)}, "#NUM!"},  // interest alone outgrows the payment
        {"NPER", {n(0.1), n(-100), n(1000), n(0), n(1)}, show(num(std::log(11.0) / std::log(1.1)))},
        {"IPMT", {n(0.05), n(1), n(10), n(1000), n(0), n(1)}, "0"},
        {"IPMT", {n(0.05), n(0), n(10), n(1000)}, "#NUM!"},
        {"IPMT", {n(0.05), n(11), n(10), n(1000)}, "#NUM!"},
        {"IPMT", {n(0.05), n(1), n(0), n(1000)}, "#NUM!"},
        {"IPMT", {n(0), n(3), n(10), n(1000)}, "0"},
        {"PPMT", {n(0), n(3), n(10), n(1000)}, "-100"},
        {"IPMT", {n(0.05), n(1), n(10), n(1000)}, "-50"},
        {"ISPMT", {n(0.1), n(1), n(0), n(1000)}, "#DIV/0!"},
        {"ISPMT", {n(0.1), n(1), n(4), n(1000)}, "-75"},
        {"PDURATION", {n(0), n(1), n(2)}, "#NUM!"},
        {"PDURATION", {n(0.1), n(-1), n(2)}, "#NUM!"},
        {"PDURATION", {n(1), n(1), n(8)}, "3"},
        {"RRI", {n(0), n(1), n(2)}, "#NUM!"},
        {"RRI", {n(2), n(0), n(2)}, "#NUM!"},
        {"RRI", {n(2), n(-1), n(4)}, "#NUM!"},
        {"RRI", {n(2), n(1), n(4)}, "1"},
        {"EFFECT", {n(0.05), n(0.9)}, "#NUM!"},
        {"EFFECT", {n(0), n(4)}, "#NUM!"},
        {"NOMINAL", {n(-0.1), n(4)}, "#NUM!"},
        {"NOMINAL", {n(0.21), n(2.7)}, show(num((std::sqrt(1.21) - 1) * 2))},
    });
}

// The value -0.5 matters most here: truncating the type would turn it into 0, payments at the end,
// and only the untruncated test against zero treats it like 1.
TEST(TimeValue, PaymentTypeCountsAsBeginningWheneverNotZero) {
    for (const char* fn : {"PMT", "PV", "FV", "NPER"}) {
        // NPER takes the payment second; a payment of -100 repays 1000.
        const double second = std::string_view(fn) == "NPER" ? -100 : 10;
        // The two amounts carry opposite signs for NPER because money received and money paid must
        // cancel; with equal signs no term would exist.
        const double third = std::string_view(fn) == "NPER" ? 1000 : -1000;
        const Value one = call_named(fn, {n(0.05), n(second), n(third), n(0), n(1)});
        const Value two = call_named(fn, {n(0.05), n(second), n(third), n(0), n(2)});
        const Value half = call_named(fn, {n(0.05), n(second), n(third), n(0), n(-0.5)});
        // Two equal errors would also show the same text, so the comparisons below prove something
        // only once the result is known to be a number.
        ASSERT_TRUE(one.is_number()) << fn;
        EXPECT_EQ(show(one), show(two)) << fn;
        EXPECT_EQ(show(one), show(half)) << fn;
        // Leaving the type out means payments at the end. Without this check a function that
        // ignored its type argument would pass the two equalities above.
        EXPECT_NE(show(one), show(call_named(fn, {n(0.05), n(second), n(third)}))) << fn;
    }
}

// The annuity identities hold across rates, terms and timings: interest plus
// principal is the payment, PV and FV invert PMT, NPER and RATE recover the
// term and the rate.
TEST(TimeValue, AnnuityIdentities) {
    // The rates cover shrinking balances, a value so close to zero that 1 + rate loses digits, and
    // ordinary growth. The limit in the inner loop drops just two pairs, -0.5 and 0.4 over 360
    // periods, with logarithms of growth near -250 and 121.
    for (double rate : {-0.5, -0.01, 1e-9, 0.003, 0.05, 0.4}) {
        for (double nper : {1.0, 12.0, 360.0}) {
            // Beyond about 1e30 growth the balance loses all its digits.
            if (std::fabs(nper * std::log1p(rate)) > 70) continue;
            for (double type : {0.0, 1.0}) {
                // std::to_string prints six decimals, so the rate 1e-9 appears in a failure
                // message as 0.000000.
                SCOPED_TRACE("rate " + std::to_string(rate) + " nper " + std::to_string(nper) +
                             " type " + std::to_string(type));
                const double pv = 25000, fv = -3000;
                const double pmt =
                    number_of(call_named("PMT", {n(rate), n(nper), n(pv), n(fv), n(type)}));
                // number_of turns an error result into NaN, so this stops the test before a failed
                // payment is fed to the other functions.
                ASSERT_TRUE(std::isfinite(pmt));
                // The middle period, rounded up, stays within 1 to nper even for a single payment:
                // terms 1, 12 and 360 give 1, 6 and 180.
                const double per = std::ceil(nper / 2);
                const double ipmt = number_of(
                    call_named("IPMT", {n(rate), n(per), n(nper), n(pv), n(fv), n(type)}));
                const double ppmt = number_of(
                    call_named("PPMT", {n(rate), n(per), n(nper), n(pv), n(fv), n(type)}));
                // The tolerance scales with the payment, whose size varies widely over these rates
                // and terms.
                EXPECT_NEAR(ipmt + ppmt, pmt, 1e-9 * std::fabs(pmt));
                EXPECT_NEAR(number_of(call_named("PV", {n(rate), n(nper), n(pmt), n(fv), n(type)})),
                            pv, 1e-7 * pv);
                // The tolerance is taken from pv, giving 0.0025, because fv is negative and would
                // make the bound negative, which no difference could meet.
                EXPECT_NEAR(number_of(call_named("FV", {n(rate), n(nper), n(pmt), n(pv), n(type)})),
                            fv, 1e-7 * pv);
                // Of the listed rates this leaves out just 1e-9, so recovering the term is not
                // checked there.
                if (std::fabs(rate) > 1e-6) {
                    EXPECT_NEAR(
                        number_of(call_named("NPER", {n(rate), n(pmt), n(pv), n(fv), n(type)})),
                        nper, 1e-6 * nper);
                }
                // The rate -0.5 is left out, while 1e-9 stays in. The tolerance is absolute, so at
                // 1e-9 an answer of exactly 0 would pass too.
                if (rate > -0.5) {
                    EXPECT_NEAR(
                        number_of(call_named("RATE", {n(nper), n(pmt), n(pv), n(fv), n(type)})),
                        rate, 1e-7);
                }
            }
        }
    }
}

TEST(TimeValue, RateFinder) {
    expect_calls({
        {"RATE", {n(0), n(-100), n(1000)}, "#NUM!"},
        {"RATE", {n(10), n(100), n(1000)}, "#NUM!"},  // no rate repays a loan with receipts
    });
    // Payments of 300 over 36 periods return 10800 for 10000 borrowed, so a small positive rate
    // per period exists. The call further down repeats these amounts with a guess of 50 and must
    // reach the same root.
    EXPECT_NEAR(number_of(call_named("RATE", {n(36), n(-300), n(10000)})), 0.00422066754538319,
                1e-13);
    // With no payments, 100 paid out comes back as 100 after ten periods, so growth is 1 and the
    // rate 0. The solver must cope with a root exactly at zero.
    EXPECT_NEAR(number_of(call_named("RATE", {n(10), n(0), n(-100), n(100)})), 0.0, 1e-12);
    // A guess far away still finds the root; a bad guess is only a start.
    EXPECT_NEAR(number_of(call_named("RATE", {n(36), n(-300), n(10000), n(0), n(0), n(50)})),
                0.00422066754538319, 1e-13);
}

TEST(SolveRate, FallsBackToBisectionWhenNewtonFindsNoSlope) {
    // A step with no slope anywhere: every Newton start is abandoned, and the
    // grid pair (100, 1000) brackets the change of sign.
    int calls = 0;
    // Capturing by reference keeps a single count even if the callable is copied on its way
    // through the solver.
    auto step = [&](double r) {
        ++calls;
        return r < 150.0 ? -1.0 : 1.0;
    };
    std::optional<double> r = solve_rate(step, 0.1);
    ASSERT_TRUE(r.has_value());
    // The function jumps from -1 to 1 and is never zero, so the answer can come only from
    // narrowing the bracket. Halving a width of 900 reaches the spacing of doubles long before 200
    // steps.
    EXPECT_NEAR(*r, 150.0, 1e-9);
    // Three values for each of the nine distinct starts (the default guess
    // is also the second start, whose steps would be the same), each of the
    // 16 grid points once, and the 200 halvings.
    EXPECT_EQ(calls, 9 * 3 + 16 + 200);
}

TEST(SolveRate, FailsWithoutARootAndNeverAcceptsANonRoot) {
    // r * r + 1 never drops below 1, and NaN compares false with everything, so neither offers a
    // sign change. Both must end in an empty result instead of the last point tried.
    EXPECT_FALSE(solve_rate([](double r) { return r * r + 1.0; }, 0.1).has_value());
    EXPECT_FALSE(solve_rate([](double) { return std::nan(""); }, 0.1).has_value());
    // Newton stalls at the minimum 0.5 of (r - 0.3)^2 + 0.5: no sign change either.
    EXPECT_FALSE(solve_rate([](double r) { return (r - 0.3) * (r - 0.3) + 0.5; }, 0.1).has_value());
    // The counterpart with a real root: e^x - 1 = 0.5 at x = ln 1.5, about 0.405, showing that the
    // refusals above are not blanket ones.
    std::optional<double> r = solve_rate([](double x) { return std::expm1(x) - 0.5; }, 0.1);
    ASSERT_TRUE(r.has_value());
    EXPECT_NEAR(*r, std::log(1.5), 1e-12);
}

TEST(TimeValue, CumulativePayments) {
    // These functions are stricter than PMT: a type of 0.5 and a rate of 0 are both refused.
    // Periods must satisfy 1 <= start <= end <= term. The end 12.9 is cut to 12, so CUMPRINC
    // covers the whole loan and gives -1000.
    expect_calls({
        {"CUMIPMT", {n(0.01), n(12), n(1000), n(1), n(12), n(0.5)}, "#NUM!"},
        {"CUMIPMT", {n(0), n(12), n(1000), n(1), n(12), n(0)}, "#NUM!"},
        {"CUMIPMT", {n(0.01), n(12), n(0), n(1), n(12), n(0)}, "#NUM!"},
        {"CUMIPMT", {n(0.01), n(12), n(1000), n(1), n(13), n(0)}, "#NUM!"},
        {"CUMIPMT", {n(0.01), n(12), n(1000), n(0), n(12), n(0)}, "#NUM!"},
        {"CUMIPMT", {n(0.01), n(12), n(1000), n(5), n(4), n(0)}, "#NUM!"},
        {"CUMPRINC", {n(0.01), n(12), n(1000), n(1), n(12.9), n(0)}, "-1000"},
    });
    // Interest and principal over the whole term add up to all payments.
    const double pmt = number_of(call_named("PMT", {n(0.01), n(12), n(1000)}));
    const double interest =
        number_of(call_named("CUMIPMT", {n(0.01), n(12), n(1000), n(1), n(12), n(0)}));
    // Payments are interest plus principal, and the principal sums to -1000, so interest is 12 *
    // pmt + 1000: about -1066.19 + 1000 = -66.19.
    EXPECT_NEAR(interest, 12 * pmt + 1000, 1e-9);
}

TEST(TimeValue, DollarFractionsAndSchedules) {
    // The digits after the point are a numerator: 1.02 with 16 means 1 + 2/16 = 1.125.
    // Denominators are truncated, so 0.5 becomes 0 and divides by zero. FVSCHEDULE multiplies 1.1
    // * 1.2 = 1.32, takes a blank cell as rate 0, refuses text and logicals in cells, and reports
    // the first bad cell.
    expect_calls({
        {"DOLLARDE", {n(1.02), n(16)}, "1.125"},
        {"DOLLARFR", {n(1.125), n(16)}, "1.02"},
        {"DOLLARDE", {n(1.5), n(0.5)}, "#DIV/0!"},
        {"DOLLARDE", {n(1.5), n(-1)}, "#NUM!"},
        {"DOLLARFR", {n(1.5), n(0)}, "#DIV/0!"},
        {"DOLLARDE", {n(-1.02), n(16.9)}, "-1.125"},
        {"FVSCHEDULE", {n(1), written(arr(1, 2, {num(0.1), num(0.2)}))}, "1.32"},
        {"FVSCHEDULE", {n(1), cells(arr(3, 1, {num(0.1), Value(), num(0.2)}))}, "1.32"},
        {"FVSCHEDULE", {n(1), cells(arr(2, 1, {num(0.1), txt("0.2")}))}, "#VALUE!"},
        {"FVSCHEDULE", {n(1), cells(arr(2, 1, {boolean(true), err(ErrorKind::NA)}))}, "#VALUE!"},
        {"FVSCHEDULE", {n(1), cells(arr(2, 1, {err(ErrorKind::NA), txt("x")}))}, "#N/A"},
        {"FVSCHEDULE", {n(100), n(0.5)}, "150"},
    });
}

TEST(TimeValue, EuroConvert) {
    // Results are rounded to the target currency unless the fourth argument is TRUE. Precision
    // rounds the intermediate euro amount to significant digits: 100 FRF is 15.2449 EUR, 3 digits
    // make it 15.2, and 15.2 * 1.95583 gives 29.73 instead of 29.82. Converting a currency to
    // itself returns the amount. Codes ignore case and surrounding spaces, and an error argument
    // wins over an unknown code.
    expect_calls({
        {"EUROCONVERT", {n(1), t("EUR"), t("DEM")}, "1.96"},
        {"EUROCONVERT", {n(1), t("EUR"), t("DEM"), b(true)}, "1.95583"},
        {"EUROCONVERT", {n(1), t("DEM"), t("EUR")}, "0.51"},
        {"EUROCONVERT", {n(1), t("dem"), t(" eur "), b(true)}, show(num(1 / 1.95583))},
        {"EUROCONVERT", {n(100), t("FRF"), t("DEM"), b(false), n(3)}, "29.73"},
        {"EUROCONVERT", {n(100), t("frf"), t("dem")}, "29.82"},
        {"EUROCONVERT", {n(1), t("XYZ"), t("EUR")}, "#VALUE!"},
        {"EUROCONVERT", {n(1), t("USD"), t("EUR")}, "#VALUE!"},
        {"EUROCONVERT", {n(1), t("DEM"), t("EUR"), b(false), n(2)}, "#VALUE!"},
        {"EUROCONVERT", {n(1), t("DEM"), t("EUR"), b(false), omitted()}, "0.51"},
        {"EUROCONVERT", {n(1000), t("ITL"), t("DEM"), b(false), n(40)}, "1.01"},
        {"EUROCONVERT", {n(5), t("BEF"), t("BEF")}, "5"},
        {"EUROCONVERT", {n(5), t("ITL"), t("ITL")}, "5"},
        {"EUROCONVERT", {n(5.5), t("BEF"), t("LUF")}, "6"},
        {"EUROCONVERT", {written(err(ErrorKind::NA)), t("XYZ"), t("EUR")}, "#N/A"},
        {"EUROCONVERT", {n(1), written(err(ErrorKind::Ref)), t("XYZ")}, "#REF!"},
        {"EUROCONVERT", {n(1), t("DEM"), t("EUR"), t("maybe")}, "#VALUE!"},
    });
}

}  // namespace
}  // namespace calvix::functions
