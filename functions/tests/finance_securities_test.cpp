// functions/tests/finance_securities_test.cpp — day counts under the five
// bases, coupon schedules across month ends and leap years, and the security
// functions built on them: discounted securities, Treasury bills, interest at
// maturity, prices, yields, durations and odd periods.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "functions/datetime/day_count.h"
#include "functions/finance/coupon_price.h"
#include "functions/finance/yield_solver.h"
#include "functions/tests/fixed_context.h"
#include "functions/tests/fn_call.h"
#include "functions/tests/fn_test_values.h"

namespace calvix::functions {
namespace {

using namespace testing;

// 2023: 15, 30 and 31 January, 28 February, 31 March; 2024: 28 and 29 February.
constexpr std::int64_t kJan15 = 44941, kJan30 = 44956, kJan31 = 44957, kFeb28 = 44985,
                       kMar31 = 45016;
// Two neighbouring days, both needed: 28 February is not the month end in 2024 but 29 February is,
// and the US rule treats the two differently.
constexpr std::int64_t kFeb28Next = 45350, kFeb29Next = 45351;

// Checks the two variants of the 30/360 count on the dates where they part. From 28 February to 31
// March 2023 the US rule moves the start to day 30 and the end to day 30, giving 30 days; the
// European rule leaves the start at 28 and gives 30 + 2 = 32.
TEST(DayCounts, ThirtyThreeSixty) {
    struct Case {
        std::int64_t from, to;
        bool us;
        double days;
    };
    // In the US rows, 31 January as an end date stays 31 after a start on the 15th (16 days) but
    // becomes 30 after a start on the 30th (0 days). From 28 February 2023, the end on 28 February
    // 2024 gives 360 + 28 - 30 = 358, while the 29th counts as day 30 and gives 360. Reversed
    // dates give a negative count and not an error.
    const Case cases[] = {
        {kJan31, kFeb28, true, 28},      {kFeb28, kMar31, true, 30},
        {kJan15, kJan31, true, 16},      {kJan30, kJan31, true, 0},
        {kFeb28, kFeb28Next, true, 358}, {kFeb28, kFeb29Next, true, 360},
        {kJan31, kFeb28, false, 28},     {kFeb28, kMar31, false, 32},
        {kMar31, kJan31, true, -60},
    };
    for (const Case& c : cases) {
        // The first argument selects the 1904 date system, the last one the US rule.
        calvix::Expected<double, ErrorKind> d = days_30_360(false, c.from, c.to, c.us);
        ASSERT_TRUE(d.has_value());
        EXPECT_EQ(*d, c.days) << c.from << " to " << c.to << (c.us ? " US" : " European");
    }
    // The last 1900 serial is 2958465, which is 2957003 in the 1904 system, so both serials lie
    // beyond the calendar there and the call must return an error.
    EXPECT_FALSE(days_30_360(true, 2958000, 2958001, true).has_value());  // no such 1904 date
}

// Under basis 1 the divisor depends on the span. Up to one year it is 366 when 29 February falls
// inside and 365 otherwise, so 366 days from 1 March 2023 and 365 days from 1 March 2024 both give
// 1.0. A longer span divides by the average length of the calendar years it touches: 2020 to 2022
// have 1096 days, so 912 days are divided by 1096 / 3.
TEST(DayCounts, ActualActualYearFraction) {
    struct Case {
        std::int64_t from, to;
        double fraction;
    };
    const Case cases[] = {
        {45292, 45658, 1.0},                   // 2024, which holds 29 February
        {44986, 45352, 1.0},                   // 1 March 2023 to 1 March 2024
        {45352, 45717, 1.0},                   // 1 March 2024 to 1 March 2025
        {45092, 45275, 183.0 / 365},           // 15 June to 15 December 2023
        {45658, 45292, 1.0},                   // either order
        {43831, 44743, 912.0 / (1096.0 / 3)},  // 2020 to mid 2022: the average of three years
    };
    for (const Case& c : cases) {
        calvix::Expected<double, ErrorKind> f = year_frac(false, c.from, c.to, 1);
        ASSERT_TRUE(f.has_value());
        // Allows a few units in the last place, since the expected quotients may be rounded at
        // different steps than the function's own.
        EXPECT_DOUBLE_EQ(*f, c.fraction) << c.from << " to " << c.to;
    }
    // Bases run from 0 to 4, so 5 must yield an error and not fall back to a default.
    EXPECT_FALSE(year_frac(false, 1, 2, 5).has_value());
}

// The schedule is counted back from maturity, so maturity decides the coupon days. In the first
// block the coupons around settlement are 45245 and 45427: 182 actual days apart, 180 on basis 0,
// and for a quarterly bond on basis 3 a flat 365 / 4 = 91.25. The far maturity, 31 December 9999,
// pays 4 quarter ends in 2024 and 4 in each of 7975 later years, which makes 31904.
TEST(Coupons, ScheduleAroundSettlement) {
    // Settlement 15 February 2024, maturity 15 November 2025, half-yearly.
    expect_calls({
        {"COUPNUM", {n(45337), n(45976), n(2)}, "4"},
        {"COUPPCD", {n(45337), n(45976), n(2)}, "45245"},
        {"COUPNCD", {n(45337), n(45976), n(2)}, "45427"},
        {"COUPDAYS", {n(45337), n(45976), n(2), n(1)}, "182"},
        {"COUPDAYS", {n(45337), n(45976), n(2), n(0)}, "180"},
        {"COUPDAYS", {n(45337), n(45976), n(4), n(3)}, "91.25"},
        {"COUPDAYBS", {n(45337), n(45976), n(2), n(0)}, "90"},
        {"COUPDAYSNC", {n(45337), n(45976), n(2), n(0)}, "90"},
        {"COUPDAYSNC", {n(45337), n(45976), n(2), n(1)}, "90"},
        {"COUPDAYBS", {n(45337), n(45976), n(2), omitted()}, "90"},
        // A settlement on a coupon date: that date is the previous one.
        {"COUPPCD", {n(45245), n(45976), n(2)}, "45245"},
        {"COUPNUM", {n(45245), n(45976), n(2)}, "4"},
        // Maturity on 30 June (a month end): coupons on 31 December and 30 June.
        {"COUPPCD", {n(45337), n(45838), n(2)}, "45291"},
        {"COUPNCD", {n(45337), n(45838), n(2)}, "45473"},
        // Maturity on 30 May (not a month end): 30 November and 30 May.
        {"COUPPCD", {n(45337), n(45807), n(2)}, "45260"},
        {"COUPNCD", {n(45337), n(45807), n(2)}, "45442"},
        // Maturity on 29 February 2024, quarterly: month ends.
        {"COUPPCD", {n(45184), n(45351), n(4)}, "45169"},
        {"COUPNCD", {n(45184), n(45351), n(4)}, "45260"},
        {"COUPNUM", {n(45184), n(45351), n(4)}, "2"},
        // Maturity the next day: one coupon.
        {"COUPNUM", {n(45350), n(45351), n(1)}, "1"},
        {"COUPNUM", {n(45337), n(45976), n(3)}, "#NUM!"},
        {"COUPNUM", {n(45337), n(45976), n(2), n(5)}, "#NUM!"},
        {"COUPNUM", {n(45976), n(45976), n(2)}, "#NUM!"},
        {"COUPNUM", {n(-1), written(err(ErrorKind::NA)), n(2)}, "#NUM!"},
        {"COUPNUM", {n(2958466), n(1), n(2)}, "#NUM!"},
        {"COUPNUM", {n(45337), n(2958465), n(4)}, "31904"},
        // The coupon before 1 January 1900 would fall in 1899.
        {"COUPNCD", {n(1), n(2958465), n(1)}, "#NUM!"},
        {"COUPNCD", {n(366), n(2958465), n(1)}, "731"},
    });
    // The 1904 system counts the same calendar 1,462 days lower.
    EXPECT_EQ(show(call_1904("COUPPCD", {n(45337 - 1462), n(45976 - 1462), n(2)})),
              std::to_string(45245 - 1462));
}

// The expected discount rate is (1 - price / redemption) divided by the year fraction. Expected
// values pass through show(num(...)) so that both sides are formatted alike before the texts are
// compared.
TEST(Discounted, ArgumentsAndYearBasis) {
    // The rows with #N/A fix the order of the checks. An invalid settlement gives #NUM! before the
    // error in maturity is looked at, but a valid settlement lets that error win over the zero
    // price, which is tested later. In the RECEIVED row a discount of 2 over a full 360-day year
    // leaves 1 - 2 = -1, hence #NUM!.
    expect_calls({
        {"DISC", {n(45000), n(45000), n(97), n(100)}, "#NUM!"},
        {"DISC", {n(45000), n(45100), n(0), n(100)}, "#NUM!"},
        {"PRICEDISC", {n(45000), n(45100), n(0.05), n(0)}, "#NUM!"},
        {"DISC", {n(-1), written(err(ErrorKind::NA)), n(97), n(100)}, "#NUM!"},
        {"DISC", {n(2958466), written(err(ErrorKind::NA)), n(97), n(100)}, "#NUM!"},
        {"DISC", {n(45000), written(err(ErrorKind::NA)), n(0), n(100)}, "#N/A"},
        {"DISC", {n(45000), n(45100), n(97), n(100), n(5)}, "#NUM!"},
        // Basis 1 counts the settlement year's days: 366 in 2024, 365 in 2023.
        {"DISC",
         {n(45292), n(45292 + 183), n(97), n(100), n(1)},
         show(num((1 - 0.97) / (183.0 / 366)))},
        {"DISC",
         {n(44927), n(44927 + 183), n(97), n(100), n(1)},
         show(num((1 - 0.97) / (183.0 / 365)))},
        {"DISC",
         {n(44927), n(44927 + 183), n(97), n(100), n(3)},
         show(num((1 - 0.97) / (183.0 / 365)))},
        {"RECEIVED", {n(45000), n(45360), n(1000), n(2)}, "#NUM!"},  // nothing left to discount
        {"INTRATE", {n(45000), n(45360), n(1000), n(1050), n(2)}, "0.05"},
    });
}

// Bills use a 360-day year: 90 days at a discount of 0.05 cost 100 x (1 - 0.05 x 90 / 360) =
// 98.75. A discount of 5 would make the price negative, so it is rejected. The one-year limit
// follows the calendar and not a fixed number of days: 366 days from 1 January 2024 are accepted,
// but from 29 February 2024 only 365 are.
TEST(TreasuryBills, Bounds) {
    expect_calls({
        {"TBILLPRICE", {n(45000), n(45090), n(0.05)}, "98.75"},
        {"TBILLYIELD", {n(45000), n(45090), n(98.75)}, show(num(1.25 / 98.75 * 360 / 90))},
        {"TBILLPRICE", {n(45000), n(45000), n(0.05)}, "#NUM!"},
        {"TBILLPRICE", {n(45000), n(45090), n(0)}, "#NUM!"},
        {"TBILLPRICE", {n(45000), n(45090), n(5)}, "#NUM!"},  // no price left
        // One year on is accepted, one day more is not.
        {"TBILLPRICE", {n(45292), n(45658), n(0.01)}, show(num((366 * 0.01 / -360 + 1) * 100))},
        {"TBILLPRICE", {n(45292), n(45659), n(0.01)}, "#NUM!"},
        // From 29 February the year ends on 28 February.
        {"TBILLYIELD", {n(45351), n(45716), n(99)}, show(num(1.0 / 99 * 360 / 365))},
        {"TBILLYIELD", {n(45351), n(45717), n(99)}, "#NUM!"},
    });
    // The bond-equivalent yield changes form after 182 days.
    const double simple = 0.05 * 365 / (360 - 182 * 0.05);
    // Exactly 182 days, the longest term that still uses the simple form.
    EXPECT_DOUBLE_EQ(number_of(call_named("TBILLEQ", {n(45000), n(45182), n(0.05)})), simple);
    // One day longer. The price is worked out first because the long form starts from it.
    const double price = (183 * 0.05 / -360 + 1) * 100;
    const double years = 183.0 / 365;
    // The long form solves price x (1 + y / 2) x (1 + y x (years - 0.5)) = 100, a quadratic in y,
    // and takes its positive root. At 183 / 365 the term years - 0.5 is just above zero, so the
    // division in the expected value below is valid.
    const double root = std::sqrt(years * years - (-100 / price + 1) * (years * 2 - 1));
    EXPECT_DOUBLE_EQ(number_of(call_named("TBILLEQ", {n(45000), n(45183), n(0.05)})),
                     (root - years) / (years - 0.5));
}

// The first two checks leave out par, which then counts as 1000.
TEST(AtMaturity, AccruedInterestPriceAndYield) {
    // 1 April to 15 June 2008: 74 days on 30/360, 75 actual days.
    EXPECT_DOUBLE_EQ(number_of(call_named("ACCRINTM", {n(39539), n(39614), n(0.1)})),
                     0.1 * 1000 * (74.0 / 360));
    // The omitted argument holds the place of par, so that 3 arrives as the basis and not as the
    // par value.
    EXPECT_DOUBLE_EQ(
        number_of(call_named("ACCRINTM", {n(39539), n(39614), n(0.1), omitted(), n(3)})),
        0.1 * 1000 * (75.0 / 365));
    // PRICEMAT needs an issue date strictly before settlement: the first PRICEMAT row uses 39493
    // for both and is rejected.
    expect_calls({
        {"ACCRINTM", {n(39614), n(39539), n(0.1)}, "#NUM!"},
        {"ACCRINTM", {n(39539), n(39614), n(0)}, "#NUM!"},
        {"ACCRINTM", {n(39539), n(39614), n(0.1), n(-5)}, "#NUM!"},
        {"PRICEMAT", {n(39493), n(39551), n(39493), n(0.061), n(0.061)}, "#NUM!"},
        {"PRICEMAT", {n(39493), n(39551), n(39397), n(-0.061), n(0.061)}, "#NUM!"},
        {"YIELDMAT", {n(39493), n(39551), n(39397), n(0.061), n(0)}, "#NUM!"},
    });
    // The yield at a price gives back that price.
    const double yld =
        number_of(call_named("YIELDMAT", {n(39493), n(39551), n(39397), n(0.061), n(99.5), n(1)}));
    // The yield and the price use the same dates, rate and basis, so only rounding separates the
    // result from 99.5.
    EXPECT_NEAR(
        number_of(call_named("PRICEMAT", {n(39493), n(39551), n(39397), n(0.061), n(yld), n(1)})),
        99.5, 1e-9);
}

// Each price from PRICE is handed to YIELD, which must return the yield the price was made from.
// This ties the two functions together without stored prices, over 2 x 3 x 5 = 30 combinations.
TEST(Periodic, PriceAndYieldRoundTripUnderEveryBasis) {
    // Settlement 15 February 2008, maturity 15 November 2017 and, one coupon
    // left, 1 June 2008.
    for (double maturity : {43054.0, 39600.0}) {
        for (double frequency : {1.0, 2.0, 4.0}) {
            for (double basis : {0.0, 1.0, 2.0, 3.0, 4.0}) {
                // Names the combination in a failure, since the same two calls run for all of
                // them.
                SCOPED_TRACE(std::to_string(maturity) + " f" + std::to_string(frequency) + " b" +
                             std::to_string(basis));
                const double price =
                    number_of(call_named("PRICE", {n(39493), n(maturity), n(0.0575), n(0.065),
                                                   n(100), n(frequency), n(basis)}));
                // Stops before a price that is infinite or not a number goes into the yield
                // search, where the failure would be harder to place.
                ASSERT_TRUE(std::isfinite(price));
                EXPECT_NEAR(
                    number_of(call_named("YIELD", {n(39493), n(maturity), n(0.0575), n(price),
                                                   n(100), n(frequency), n(basis)})),
                    0.065, 1e-12);
            }
        }
    }
    // Frequencies other than 1, 2 and 4 are refused, as are a negative rate or yield and a zero
    // price or redemption.
    expect_calls({
        {"PRICE", {n(39493), n(43054), n(-0.01), n(0.065), n(100), n(2)}, "#NUM!"},
        {"PRICE", {n(39493), n(43054), n(0.0575), n(-0.065), n(100), n(2)}, "#NUM!"},
        {"PRICE", {n(39493), n(43054), n(0.0575), n(0.065), n(0), n(2)}, "#NUM!"},
        {"PRICE", {n(39493), n(43054), n(0.0575), n(0.065), n(100), n(3)}, "#NUM!"},
        {"YIELD", {n(39493), n(43054), n(0.0575), n(0), n(100), n(2)}, "#NUM!"},
        // No yield from -0.999999 frequency up to 2^60 reaches this price.
        {"YIELD", {n(39493), n(43054), n(0.0575), n(1e300), n(100), n(2)}, "#NUM!"},
    });
}

// The yield search as written, pricing every halving point: the solver that
// skips the points it can decide must give the same bits.
std::optional<double> plain_yield(const CouponPricer& pricer, double target, int frequency) {
    // The price falls as the yield rises, so the upper end doubles from 1 while its price is still
    // above the target. After at most 60 doublings it stands at 2^60.
    double upper = 1.0;
    for (int i = 0; i < 60 && pricer.price(upper) > target; ++i) upper *= 2.0;
    // Keeps 1 + yield / frequency just above zero, at 0.000001. At -frequency itself the discount
    // factor would divide by zero.
    double lower = -0.999999 * frequency;
    // The target must lie between the prices at both ends, otherwise halving would converge on a
    // point that is no solution. Written as a negated condition, it also rejects a price that is
    // not a number, for which both comparisons are false.
    if (!(pricer.price(lower) - target >= 0.0 && pricer.price(upper) - target <= 0.0))
        return std::nullopt;
    // The count is fixed, with no early exit. Long before 200 halvings the two ends are as close
    // as doubles allow, and further rounds no longer move the result.
    for (int i = 0; i < 200; ++i) {
        const double mid = (lower + upper) / 2.0;
        // A price above the target means the yield is still too low. A price equal to the target
        // moves the upper end, and a solver that must match bit for bit has to break ties the same
        // way.
        if (pricer.price(mid) > target) {
            lower = mid;
        } else {
            upper = mid;
        }
    }
    return (lower + upper) / 2.0;
}

TEST(Periodic, YieldSearchMatchesThePlainBisectionBitForBit) {
    // A fixed seed repeats the same cases on each run with a given standard library. The library
    // decides how the distributions turn the generator's output into values, so another one may
    // produce different cases.
    std::mt19937 rng(3);
    std::uniform_int_distribution<int> day(36000, 46000);
    // At least 40 days, so maturity is always after settlement and the setup below is expected to
    // succeed.
    std::uniform_int_distribution<int> term(40, 12000);
    std::uniform_real_distribution<double> unit(0, 1);
    const int frequencies[] = {1, 2, 4};
    int priced = 0;
    for (int round = 0; round < 400; ++round) {
        const int settlement = day(rng);
        // The frequency cycles every 3 rounds and the basis every 5, so any 15 rounds in a row
        // cover all pairs of them.
        const int frequency = frequencies[round % 3];
        calvix::Expected<CouponSetup, ErrorKind> s =
            coupon_setup(false, settlement, settlement + term(rng), frequency, round % 5);
        ASSERT_TRUE(s.has_value());
        // Every seventh round has no coupon, which leaves the redemption as the only payment.
        const double rate = round % 7 == 0 ? 0.0 : unit(rng) * 0.15;
        const CouponPricer pricer(*s, rate, 50 + unit(rng) * 100);
        // Prices around par, far from it, and tiny.
        const double target = round % 11 == 0 ? 1e-3 : 20 + unit(rng) * 200;
        int calls = 0;
        // The lambda counts how often the solver asks for a price; the count is checked at the end
        // of the round.
        std::optional<double> fast = yield_for_price(
            [&](double y) {
                ++calls;
                return pricer.price(y);
            },
            target, frequency);
        std::optional<double> plain = plain_yield(pricer, target, frequency);
        // Both searches must agree on whether there is a solution at all, before the values are
        // compared.
        ASSERT_EQ(fast.has_value(), plain.has_value()) << round;
        if (fast) {
            // Exact equality is intended: a tolerance would hide a solver that skips a point it
            // should have priced.
            EXPECT_EQ(*fast, *plain) << round;
            ++priced;
        }
        // The plain search prices at most 60 + 2 + 200 = 262 points, so the faster one must stay
        // below that worst case.
        EXPECT_LT(calls, 262) << round;
    }
    // Without this the test could pass with both searches finding nothing. More than 300 of the
    // 400 rounds must have produced a yield.
    EXPECT_GT(priced, 300);
}

TEST(Periodic, Durations) {
    // A zero-coupon bond: the time to maturity on the coupon grid.
    // Settlement 1 January 2008, maturity 1 July 2020 (44013), half-yearly.
    const double zero =
        number_of(call_named("DURATION", {n(39448), n(44013), n(0), n(0.09), n(2), n(0)}));
    // Here the schedule holds 25 coupons and the next one is 180 days away on basis 0, so the
    // expected duration is (25 - 1 + 180 / 180) / 2 = 12.5 years.
    const double n_coupons = number_of(call_named("COUPNUM", {n(39448), n(44013), n(2)}));
    const double dsc = number_of(call_named("COUPDAYSNC", {n(39448), n(44013), n(2)}));
    EXPECT_DOUBLE_EQ(zero, (n_coupons - 1 + dsc / 180) / 2);
    const double d =
        number_of(call_named("DURATION", {n(39448), n(42370), n(0.08), n(0.09), n(2), n(1)}));
    // The modified duration is the Macaulay duration divided by 1 + yield / frequency, here 1.045.
    EXPECT_DOUBLE_EQ(
        number_of(call_named("MDURATION", {n(39448), n(42370), n(0.08), n(0.09), n(2), n(1)})),
        d / (0.09 / 2 + 1));
    expect_calls({
        {"DURATION", {n(39448), n(42370), n(-0.08), n(0.09), n(2)}, "#NUM!"},
        {"MDURATION", {n(39448), n(42370), n(0.08), n(-0.09), n(2)}, "#NUM!"},
        {"DURATION", {n(42370), n(39448), n(0.08), n(0.09), n(2)}, "#NUM!"},
    });
}

// For an odd first period the dates must run issue, settlement, first coupon, maturity, each
// strictly later than the one before, as in 39736, 39763, 39873, 44256. The failing rows each
// break one condition of an otherwise valid call.
TEST(OddPeriods, ChecksAndRoundTrips) {
    expect_calls({
        // Settlement on the last interest date, or issue after settlement.
        {"ODDLPRICE", {n(39524), n(39799), n(39524), n(0.0375), n(0.0405), n(100), n(2)}, "#NUM!"},
        {"ODDFPRICE",
         {n(39763), n(44256), n(39764), n(39873), n(0.0785), n(0.0625), n(100), n(2)},
         "#NUM!"},
        {"ODDFPRICE",
         {n(39763), n(44256), n(39736), n(39763), n(0.0785), n(0.0625), n(100), n(2)},
         "#NUM!"},
        {"ODDFPRICE",
         {n(39763), n(44256), n(39736), n(39873), n(0.0785), n(-0.0625), n(100), n(2)},
         "#NUM!"},
        {"ODDLYIELD", {n(39616), n(39799), n(39524), n(0.0375), n(0), n(100), n(2)}, "#NUM!"},
        {"ODDLPRICE", {n(39616), n(39799), n(39524), n(0.0375), n(0.0405), n(0), n(2)}, "#NUM!"},
    });
    // The basis changes the length of the odd period, so the price is recomputed for each basis
    // and not compared with a stored figure.
    for (double basis : {0.0, 1.0, 2.0, 3.0, 4.0}) {
        SCOPED_TRACE(basis);
        const double first =
            number_of(call_named("ODDFPRICE", {n(39763), n(44256), n(39736), n(39873), n(0.0785),
                                               n(0.0625), n(100), n(2), n(basis)}));
        EXPECT_NEAR(
            number_of(call_named("ODDFYIELD", {n(39763), n(44256), n(39736), n(39873), n(0.0785),
                                               n(first), n(100), n(2), n(basis)})),
            0.0625, 1e-12);
        const double last =
            number_of(call_named("ODDLPRICE", {n(39616), n(39799), n(39524), n(0.0375), n(0.0405),
                                               n(100), n(2), n(basis)}));
        EXPECT_NEAR(number_of(call_named("ODDLYIELD", {n(39616), n(39799), n(39524), n(0.0375),
                                                       n(last), n(100), n(2), n(basis)})),
                    0.0405, 1e-12);
    }
}

// The same calendar dates give the same results in both date systems: a 1904
// serial is 1,462 lower than the 1900 one.
TEST(DateSystems, SecuritiesAgreeAcrossSystems) {
    // The arguments are plain numbers in call order, written as 1900 serials; the positions in
    // dates tell which of them must be shifted for the other system.
    struct Case {
        const char* name;
        std::vector<double> args;
        std::vector<int> dates;  // positions holding dates
    };
    // These functions return amounts, rates or day counts, not dates, so their results can be
    // compared directly. A returned date would itself differ by 1,462. Several rows start on 29
    // February 2024 (45351), where a slip in the conversion would change the month-end handling.
    const std::vector<Case> cases{
        {"PRICE", {39493, 43054, 0.0575, 0.065, 100, 2, 1}, {0, 1}},
        {"YIELD", {39493, 43054, 0.0575, 95.04, 100, 4, 0}, {0, 1}},
        {"DURATION", {39493, 43054, 0.0575, 0.065, 2, 3}, {0, 1}},
        {"COUPDAYS", {45351, 46203, 4, 1}, {0, 1}},
        {"ACCRINT", {43831, 44012, 44300, 0.05, 1000, 4, 1}, {0, 1, 2}},
        {"ACCRINTM", {43831, 44300, 0.05, 1000, 1}, {0, 1}},
        {"DISC", {45351, 45600, 97, 100, 1}, {0, 1}},
        {"TBILLPRICE", {45351, 45716, 0.05}, {0, 1}},
        {"PRICEMAT", {39493, 39551, 39397, 0.061, 0.061, 1}, {0, 1, 2}},
        {"AMORLINC", {2400, 39679, 39813, 300, 1, 0.15, 1}, {1, 2}},
        {"AMORDEGRC", {2400, 39679, 39813, 300, 1, 0.15, 1}, {1, 2}},
        {"ODDFPRICE", {39763, 44256, 39736, 39873, 0.0785, 0.0625, 100, 2, 1}, {0, 1, 2, 3}},
        {"ODDLYIELD", {39616, 39799, 39524, 0.0375, 99.8, 100, 2, 0}, {0, 1, 2}},
        {"YEARFRAC", {45351, 46000, 1}, {0, 1}},
        {"NETWORKDAYS", {45351, 46000}, {0, 1}},
        {"DATEDIF", {45351, 46000}, {0, 1}},
    };
    for (const Case& c : cases) {
        std::vector<FunctionArg> in1900;
        std::vector<FunctionArg> in1904;
        for (std::size_t i = 0; i < c.args.size(); ++i) {
            const bool is_date =
                std::find(c.dates.begin(), c.dates.end(), static_cast<int>(i)) != c.dates.end();
            in1900.push_back(n(c.args[i]));
            // Only dates are shifted; moving a rate or an amount as well would change the question
            // being asked.
            in1904.push_back(n(is_date ? c.args[i] - 1462 : c.args[i]));
        }
        // The case table holds numbers only, so the text unit of DATEDIF is appended here. The
        // string_view makes this a comparison of characters and not of pointers.
        if (std::string_view(c.name) == "DATEDIF") {
            in1900.push_back(t("YD"));
            in1904.push_back(t("YD"));
        }
        const Value a = call_named(c.name, in1900);
        // Without this check, a call that failed with the same error in both systems would count
        // as agreement.
        ASSERT_TRUE(a.is_number()) << c.name << " " << show(a);
        EXPECT_EQ(show(call_1904(c.name, in1904)), show(a)) << c.name;
    }
}

}  // namespace
}  // namespace calvix::functions
