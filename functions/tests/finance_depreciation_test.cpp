// functions/tests/finance_depreciation_test.cpp — SLN, SYD, DB, DDB, VDB,
// AMORLINC and AMORDEGRC.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "functions/tests/fixed_context.h"
#include "functions/tests/fn_call.h"
#include "functions/tests/fn_test_values.h"

namespace calvix::functions {
namespace {

using namespace testing;

TEST(Depreciation, StraightLineAndSumOfYears) {
    expect_calls({
        {"SLN", {n(1000), n(100), n(0)}, "#DIV/0!"},
        {"SLN", {n(1000), n(100), n(9)}, "100"},
        {"SYD", {n(1000), n(100), n(5), n(6)}, "#NUM!"},
        {"SYD", {n(1000), n(-1), n(5), n(1)}, "#NUM!"},
        {"SYD", {n(1000), n(100), n(5), n(0)}, "#NUM!"},
        {"SYD", {n(1000), n(100), n(5), n(1)}, "300"},
        {"SYD", {n(-1000), n(0), n(4), n(1)}, "-400"},  // cost is not checked
    });
}

TEST(Depreciation, FixedDecliningBalance) {
    expect_calls({
        {"DB", {n(1000), n(100), n(5), n(1)}, "369"},  // rate 0.369, rounded to 3 decimals
        // Month 7 allows a sixth period of the five-year life, at 5/12 of a year.
        {"DB", {n(1000), n(100), n(5), n(6), n(7)}, "19.1277499509851"},
        {"DB", {n(1000), n(100), n(5), n(6)}, "#NUM!"},
        {"DB", {n(1000), n(100), n(5), n(1), n(13)}, "#NUM!"},
        {"DB", {n(1000), n(100), n(5), n(1), n(0)}, "#NUM!"},
        {"DB", {n(0), n(0), n(5), n(1)}, "0"},
        {"DB", {n(1000), n(100), n(0), n(1)}, "#NUM!"},
        {"DB", {n(1000), n(-1), n(5), n(1)}, "#NUM!"},
        {"DB",
         {n(1000), n(100), n(0.5), n(1)},
         "990"},  // rate 1 - 0.1^2; period 1 of a life under a year
        {"DB", {n(1000), n(100), n(0.5), n(2)}, "#NUM!"},
        {"DB", {n(1000), n(100), n(5), n(1.9)}, "369"},
    });
}

TEST(Depreciation, DoubleDecliningBalance) {
    expect_calls({
        {"DDB", {n(1000), n(100), n(1), n(1), n(2)}, "900"},  // the rate capped at 1
        {"DDB", {n(1000), n(100), n(1), n(0.5)}, "0"},
        {"DDB", {n(1000), n(100), n(5), n(6)}, "#NUM!"},
        {"DDB", {n(1000), n(100), n(5), n(1), n(0)}, "#NUM!"},
        {"DDB", {n(1000), n(100), n(5), n(1)}, "400"},
        {"DDB", {n(1000), n(100), n(5), n(2)}, "240"},
    });
    // Never negative, and never below salvage in total.
    double total = 0;
    for (int period = 1; period <= 10; ++period) {
        const double d = number_of(call_named("DDB", {n(1000), n(300), n(10), n(period), n(3)}));
        EXPECT_GE(d, 0.0) << period;
        total += d;
    }
    EXPECT_NEAR(total, 700, 1e-9);
}

TEST(Depreciation, VariableDecliningBalance) {
    expect_calls({
        {"VDB", {n(1000), n(100), n(5), n(0), n(5)}, "900"},
        {"VDB", {n(1000), n(100), n(5), n(0.5), n(1)}, "200"},  // half of the first period's 400
        {"VDB", {n(1000), n(100), n(5), n(2), n(1)}, "#NUM!"},
        {"VDB", {n(1000), n(100), n(5), n(0), n(6)}, "#NUM!"},
        {"VDB", {n(1000), n(100), n(5), n(-1), n(1)}, "#NUM!"},
        {"VDB", {n(1000), n(100), n(5), n(0), n(1), n(0)}, "#NUM!"},
        {"VDB", {n(1000), n(100), n(5), n(0), n(1), n(2), written(txt("x"))}, "#VALUE!"},
    });
    // With no_switch the schedule stays declining and leaves 0.6^5 of the
    // cost undepreciated; otherwise it switches to straight line in the
    // fourth year (400, 240, 144, then 216 spread over two years).
    EXPECT_NEAR(number_of(call_named("VDB", {n(1000), n(0), n(5), n(0), n(5), n(2), b(true)})),
                1000 * (1 - std::pow(0.6, 5)), 1e-9);
    EXPECT_NEAR(number_of(call_named("VDB", {n(1000), n(0), n(5), n(0), n(5)})), 1000, 1e-9);
    EXPECT_NEAR(number_of(call_named("VDB", {n(1000), n(0), n(5), n(2), n(3)})), 144, 1e-9);
    EXPECT_NEAR(number_of(call_named("VDB", {n(1000), n(0), n(5), n(3), n(4)})), 108, 1e-9);
    EXPECT_NEAR(number_of(call_named("VDB", {n(1000), n(0), n(5), n(3.5), n(4.5)})), 108, 1e-9);
}

TEST(Depreciation, FrenchAmortisation) {
    // Bought 19 August 2008 (39679), first period ending 31 December 2008.
    expect_calls({
        {"AMORLINC",
         {n(2400), n(39679), n(39813), n(300), n(0), n(0.15), n(1)},
         show(num(134.0 / 366 * 360))},
        {"AMORLINC", {n(2400), n(39679), n(39813), n(300), n(1), n(0.15), n(1)}, "360"},
        {"AMORLINC", {n(2400), n(39679), n(39813), n(300), n(7), n(0.15), n(1)}, "0"},
        {"AMORLINC", {n(2400), n(39813), n(39679), n(300), n(1), n(0.15), n(1)}, "#NUM!"},
        {"AMORLINC", {n(2400), n(39679), n(39813), n(300), n(1), n(0.15), n(5)}, "#NUM!"},
        {"AMORLINC", {n(2400), n(-1), written(err(ErrorKind::NA)), n(300), n(1), n(0.15)}, "#NUM!"},
        {"AMORLINC", {n(200), n(39679), n(39813), n(300), n(1), n(0.15)}, "#NUM!"},
        {"AMORDEGRC", {n(2400), n(39679), n(39813), n(300), n(1), n(0.15), n(1)}, "776"},
        {"AMORDEGRC", {n(2400), n(39679), n(39813), n(300), n(0), n(0.15), n(1)}, "330"},
        {"AMORDEGRC", {n(2400), n(39679), n(39813), n(300), n(1'000'001), n(0.15), n(1)}, "#NUM!"},
    });
    // Life 4 (rate 0.25) takes coefficient 1.5, life 6.67 (rate 0.15) 2.5:
    // the first amount is round(year fraction x rate x coefficient x cost).
    const double y = 134.0 / 366;
    EXPECT_EQ(number_of(call_named("AMORDEGRC",
                                   {n(2400), n(39679), n(39813), n(300), n(0), n(0.25), n(1)})),
              std::round(y * 0.375 * 2400));
    EXPECT_EQ(number_of(call_named("AMORDEGRC",
                                   {n(2400), n(39679), n(39813), n(300), n(0), n(0.15), n(1)})),
              std::round(y * 0.375 * 2400));
    EXPECT_EQ(number_of(call_named("AMORDEGRC",
                                   {n(2400), n(39679), n(39813), n(300), n(0), n(0.5), n(1)})),
              std::round(y * 0.5 * 2400));
    // Whole numbers every period, down to the end of the schedule.
    for (int period = 0; period <= 8; ++period) {
        const double d = number_of(
            call_named("AMORDEGRC", {n(2400), n(39679), n(39813), n(300), n(period), n(0.15)}));
        EXPECT_EQ(d, std::round(d)) << period;
    }
}

}  // namespace
}  // namespace calvix::functions
