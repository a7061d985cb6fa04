// functions/tests/finance_cash_flows_test.cpp — NPV, XNPV, IRR, XIRR and
// MIRR, with the rate finder's hard cases: flows of one sign, rates near -1,
// long and huge flows.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "functions/finance/dated_flows.h"
#include "functions/tests/fixed_context.h"
#include "functions/tests/fn_call.h"
#include "functions/tests/fn_test_values.h"

namespace calvix::functions {
namespace {

using namespace testing;

FunctionArg row_of(std::vector<Value> values) {
    const std::size_t cols = values.size();
    return cells(arr(1, cols, std::move(values)));
}
std::vector<Value> nums(std::initializer_list<double> xs) {
    std::vector<Value> out;
    for (double x : xs) out.push_back(num(x));
    return out;
}

TEST(CashFlows, Npv) {
    // 110 / (1 + 0.1) is one unit in the last place below 100, as the double
    // nearest 1.1 lies above it.
    EXPECT_NEAR(number_of(call_named("NPV", {n(0.1), n(110)})), 100.0, 2e-14);
    expect_calls({
        {"NPV", {n(-1), n(5)}, "#DIV/0!"},
        {"NPV", {n(0.1), t("abc")}, "#VALUE!"},
        {"NPV", {n(0.1), row_of({num(110), txt("abc"), boolean(true)})}, "100"},
        {"NPV", {n(0.1), t("110")}, "100"},
        {"NPV", {n(0.1), written(boolean(true))}, show(num(1 / 1.1))},
        {"NPV", {n(0.1), cells(Value())}, "0"},
        {"NPV", {n(0.1), row_of({num(1), err(ErrorKind::NA)})}, "#N/A"},
        {"NPV", {written(err(ErrorKind::Ref)), t("abc")}, "#REF!"},
    });
}

TEST(CashFlows, Xnpv) {
    // One year of 365 days at 10%: 110 is worth 100 today, up to rounding;
    // dates are whole days and may be written as text.
    for (const std::vector<Value>& dates :
         {nums({45000, 45365}), std::vector<Value>{num(45000.9), num(45365.2)},
          std::vector<Value>{num(45000), txt("2024-03-14")}}) {
        EXPECT_NEAR(
            number_of(call_named("XNPV", {n(0.1), row_of(nums({-100, 110})), row_of(dates)})), 0.0,
            1e-12);
    }
    expect_calls({
        {"XNPV", {n(0.1), row_of(nums({-100, 110})), row_of(nums({45000, 44999}))}, "#NUM!"},
        {"XNPV", {n(0.1), row_of(nums({-100, 110, 5})), row_of(nums({45000, 45365}))}, "#NUM!"},
        {"XNPV", {n(-1), row_of(nums({-100, 110})), row_of(nums({45000, 45365}))}, "#NUM!"},
        {"XNPV",
         {n(0.1), row_of({num(-100), txt("110")}), row_of(nums({45000, 45365}))},
         "#VALUE!"},
        {"XNPV", {n(0.1), row_of(nums({-100, 110})), row_of({num(-1), num(45365)})}, "#NUM!"},
        {"XNPV",
         {n(0.1), row_of(nums({-100, 110})), row_of({num(45000), err(ErrorKind::NA)})},
         "#N/A"},
        {"XNPV", {n(0.1), n(50), n(45000)}, "50"},
    });
}

TEST(CashFlows, Irr) {
    EXPECT_NEAR(number_of(call_named("IRR", {row_of(nums({-100, 110}))})), 0.1, 1e-12);
    EXPECT_NEAR(number_of(call_named("IRR", {row_of({num(-100), txt("x"), num(110)})})), 0.1,
                1e-12);
    expect_calls({
        {"IRR", {row_of(nums({100, 50}))}, "#NUM!"},
        {"IRR", {row_of(nums({-100, -50}))}, "#NUM!"},
        {"IRR", {row_of(nums({0, 0}))}, "#NUM!"},
        {"IRR", {row_of({num(-100), err(ErrorKind::Div0), num(110)})}, "#DIV/0!"},
        {"IRR", {row_of(nums({-100, 110})), t("x")}, "#VALUE!"},
    });
}

// Hard cases of the rate finder: the answer is a finite rate, or #NUM!, and
// never anything else; none of them may hang.
TEST(CashFlows, IrrHardCases) {
    // A rate near -1: almost everything is lost.
    EXPECT_NEAR(number_of(call_named("IRR", {row_of(nums({-100, 1}))})), -0.99, 1e-9);
    // The root (1e-9 - 1) lies below the lowest grid point and Newton cannot
    // settle that close to -1: no answer, and no NaN either.
    EXPECT_EQ(show(call_named("IRR", {row_of(nums({-1e6, 1e-3}))})), "#NUM!");
    // Huge flows.
    EXPECT_NEAR(number_of(call_named("IRR", {row_of(nums({-1e300, 1.1e300}))})), 0.1, 1e-12);
    EXPECT_NEAR(number_of(call_named("IRR", {row_of(nums({-1e-300, 2e-300}))})), 1.0, 1e-12);
    // A very long flow: 1,000 equal payments on a loan.
    std::vector<Value> long_flow{num(-100000)};
    for (int i = 0; i < 1000; ++i) long_flow.push_back(num(120));
    const double r = number_of(call_named("IRR", {row_of(long_flow)}));
    const double pmt = number_of(call_named("PMT", {n(r), n(1000), n(100000)}));
    EXPECT_NEAR(pmt, -120, 1e-6);
    // Two sign changes, two roots (0.1 and 0.2): the one Newton reaches from
    // the guess.
    const std::vector<Value> twice = nums({-100, 230, -132});
    EXPECT_NEAR(number_of(call_named("IRR", {row_of(twice)})), 0.1, 1e-12);
    EXPECT_NEAR(number_of(call_named("IRR", {row_of(twice), n(0.25)})), 0.2, 1e-12);
    // Whatever the guess, the result is a number or #NUM!.
    for (double guess : {-0.999, -0.5, 0.0, 1e6, 1e300}) {
        const Value v = call_named("IRR", {row_of(nums({-100, 230, -132})), n(guess)});
        EXPECT_TRUE(v.is_number() || (v.is_error() && v.as_error() == ErrorKind::Num)) << show(v);
    }
}

TEST(CashFlows, Xirr) {
    EXPECT_NEAR(
        number_of(call_named("XIRR", {row_of(nums({-100, 110})), row_of(nums({45000, 45365}))})),
        0.1, 1e-12);
    EXPECT_NEAR(number_of(call_named(
                    "XIRR", {row_of(nums({-100, 110})), row_of({num(45000), txt("2024-03-14")})})),
                0.1, 1e-12);
    expect_calls({
        {"XIRR", {row_of(nums({-100, 110})), row_of({num(45000), boolean(true)})}, "#VALUE!"},
        {"XIRR", {row_of(nums({100, 110})), row_of(nums({45000, 45365}))}, "#NUM!"},
        {"XIRR", {row_of(nums({-100, 110})), row_of(nums({45000}))}, "#NUM!"},
        {"XIRR", {row_of(nums({-100, 110})), row_of(nums({45000, 45365})), t("x")}, "#VALUE!"},
        {"XIRR", {row_of({num(-100), err(ErrorKind::NA)}), row_of({num(45000), txt("x")})}, "#N/A"},
    });
    // A rate near -1 over a short time, and flows a century apart.
    EXPECT_NEAR(
        number_of(call_named("XIRR", {row_of(nums({-100, 1})), row_of(nums({45000, 45365}))})),
        -0.99, 1e-9);
    EXPECT_NEAR(number_of(call_named(
                    "XIRR", {row_of(nums({-1, 2})), row_of(nums({10000, 10000 + 36500}))})),
                std::pow(2.0, 0.01) - 1, 1e-12);
}

// The sums the rate finder evaluates agree with the direct powers, term by
// term, whatever the order, spacing and repetition of the dates.
TEST(CashFlows, DatedSumsAgreeWithDirectPowers) {
    std::mt19937 rng(11);
    std::uniform_int_distribution<int> gap(0, 200);
    std::uniform_real_distribution<double> amount(-1000, 1000);
    for (int round = 0; round < 40; ++round) {
        DatedFlows flows;
        std::int64_t day = 0;
        for (int i = 0; i < 300; ++i) {
            flows.values.push_back(amount(rng));
            flows.days.push_back(day);
            day += round % 4 == 0 ? 30 : gap(rng);
        }
        if (round % 2 == 1) std::shuffle(flows.days.begin() + 1, flows.days.end(), rng);
        DatedFlowSums sums(flows);
        for (double rate : {-0.95, -0.3, 0.0, 1e-9, 0.05, 2.0}) {
            double scale = 0;
            for (std::size_t i = 0; i < flows.values.size(); ++i) {
                scale += std::fabs(flows.values[i]) / std::pow(1 + rate, flows.days[i] / 365.0);
            }
            const double direct = dated_present_value(flows, rate);
            EXPECT_NEAR(sums(rate), direct, 1e-13 * scale) << "round " << round << " rate " << rate;
            const std::array<double, 3> three = sums.three_points(rate, 1e-7);
            EXPECT_NEAR(three[0], direct, 1e-13 * scale);
            EXPECT_NEAR(three[1], dated_present_value(flows, rate + 1e-7), 1e-13 * scale);
            EXPECT_NEAR(three[2], dated_present_value(flows, rate - 1e-7), 1e-13 * scale);
        }
        // At and below -1 the sums are not finite, as the direct powers are not.
        EXPECT_FALSE(std::isfinite(sums(-1.0)));
        EXPECT_FALSE(std::isfinite(sums(-1.5)));
    }
}

// Dated flows built for the recorded XIRR results below: a small fixed
// generator, so the flows are the same on every platform.
struct FlowBuilder {
    std::vector<Value> values;
    std::vector<Value> dates;
    std::uint64_t state = 12345;

    double next_unit() {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<double>(state >> 11) / 9007199254740992.0;
    }
    FlowBuilder& add(double value, double date) {
        values.push_back(num(value));
        dates.push_back(num(date));
        return *this;
    }
};

FlowBuilder repayments(int count) {
    FlowBuilder f;
    f.add(-250000, 40000);
    for (int i = 1; i < count; ++i) f.add(400 + (i % 13) * 7, 40000 + 30 * i + i % 5);
    return f;
}

// XIRR's answers on hard flows, recorded as exact doubles: the rate finder
// and the sums it drives must keep giving these bits (NaN stands for #NUM!).
TEST(CashFlows, XirrRecordedResults) {
    struct Case {
        const char* what;
        FlowBuilder flows;
        std::optional<double> guess;
        double expected;
    };
    const double kNoRoot = std::nan("");
    std::vector<Case> cases;
    cases.push_back({"monthly repayments", repayments(1000), {}, 0x1.fe0b03eae8a95p-7});
    cases.push_back(
        {"monthly repayments, guess -0.5", repayments(1000), -0.5, 0x1.fe0b03eae8ad1p-7});
    cases.push_back({"monthly repayments, guess 3", repayments(400), 3.0, -0x1.469ccf1bce3dcp-6});
    {
        // Dates out of order, gaps of 0 to 200 days, both signs.
        FlowBuilder f;
        f.add(-5000, 42000);
        std::vector<double> days;
        double day = 42000;
        for (int i = 0; i < 300; ++i) days.push_back(day += std::floor(f.next_unit() * 201));
        for (int i = 0; i < 300; ++i) {
            const auto j = static_cast<std::size_t>(f.next_unit() * static_cast<double>(300 - i));
            std::swap(days[static_cast<std::size_t>(i)], days[static_cast<std::size_t>(i) + j]);
            f.add(f.next_unit() * 120 - 40, days[static_cast<std::size_t>(i)]);
        }
        cases.push_back({"shuffled dates", f, {}, 0x1.10a09a65a927cp-9});
    }
    {
        // Same-day flows, gaps of one day and gaps far longer than a run.
        FlowBuilder f;
        double day = 30000;
        for (int i = 0; i < 200; ++i) {
            const double gaps[] = {0, 1, 65, 400, 3, 3000, 64, 0};
            day += gaps[i % 8];
            f.add(i == 0 ? -20000 : (i % 3 == 0 ? -90.5 : 130.25), day);
        }
        cases.push_back({"repeated days and long gaps", f, {}, -0x1.1bf824ec340b8p-8});
    }
    {
        // Thirteen years of daily flows.
        FlowBuilder f;
        f.add(-1e6, 1);
        for (int i = 1; i < 5000; ++i) f.add(150 + 100 * std::sin(i * 0.01), 1 + i);
        cases.push_back({"daily flows", f, 0.01, -0x1.4a08dd0873c26p-5});
    }
    cases.push_back(
        {"rate near -1", FlowBuilder().add(-100, 45000).add(1, 45365), {}, -0x1.fae147ae147aep-1});
    cases.push_back(
        {"a century apart", FlowBuilder().add(-1, 10000).add(2, 46500), {}, 0x1.c7d6c404f0c22p-8});
    cases.push_back({"huge values",
                     FlowBuilder().add(-1e300, 100).add(5e299, 465).add(6e299, 830),
                     {},
                     0x1.05e7077e28d98p-4});
    cases.push_back({"tiny values",
                     FlowBuilder().add(-1e-300, 100).add(1.1e-300, 465),
                     {},
                     0x1.999999999999ap-4});
    {
        // Flows so large that rounding hides the root from Newton's test.
        FlowBuilder f;
        f.add(-3e25, 500);
        for (int i = 1; i < 60; ++i) f.add(1e24 * (1 + f.next_unit()), 500 + 91 * i);
        cases.push_back({"flows of 1e25", f, {}, 0x1.96cbac1875f0cp-3});
    }
    cases.push_back(
        {"no root", FlowBuilder().add(-100, 1000).add(100, 1365).add(-100, 1730), {}, kNoRoot});
    cases.push_back({"two roots, guess near the upper",
                     FlowBuilder().add(-100, 1000).add(230, 1365).add(-132, 1730), 0.19,
                     0x1.9999999999951p-3});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::size_t count = c.flows.values.size();
        std::vector<FunctionArg> args{cells(arr(count, 1, c.flows.values)),
                                      cells(arr(count, 1, c.flows.dates))};
        if (c.guess) args.push_back(n(*c.guess));
        const Value got = call_named("XIRR", args);
        const double x = got.is_number() ? got.as_number() : std::nan("");
        if (std::isnan(c.expected)) {
            EXPECT_EQ(show(got), "#NUM!");
        } else {
            EXPECT_EQ(x, c.expected) << std::hexfloat << x << " " << show(got);
        }
    }
}

TEST(CashFlows, Mirr) {
    expect_calls({
        {"MIRR", {row_of(nums({-100})), n(0.1), n(0.1)}, "#DIV/0!"},
        {"MIRR", {row_of(nums({100, 50})), n(0.1), n(0.1)}, "#DIV/0!"},
        {"MIRR", {row_of(nums({-100, -50})), n(0.1), n(0.1)}, "-1"},
        {"MIRR", {row_of(nums({-100, 50})), t("x"), n(0.1)}, "#VALUE!"},
    });
    // One outflow and one inflow a period later: the plain return.
    EXPECT_NEAR(number_of(call_named("MIRR", {row_of(nums({-100, 130})), n(0.05), n(0.07)})), 0.3,
                1e-12);
    // The inflow compounds at the reinvestment rate, the outflow discounts at
    // the finance rate.
    EXPECT_NEAR(number_of(call_named("MIRR", {row_of(nums({-100, 50, 80})), n(0.05), n(0.07)})),
                std::pow((50 * 1.07 + 80) / 100, 0.5) - 1, 1e-12);
    EXPECT_NEAR(number_of(call_named("MIRR", {row_of(nums({-100, -21, 80})), n(0.05), n(0.07)})),
                std::pow(80 / (100 + 21 / 1.05), 0.5) - 1, 1e-12);
}

}  // namespace
}  // namespace calvix::functions
