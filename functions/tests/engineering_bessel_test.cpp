// functions/tests/engineering_bessel_test.cpp — BESSELJ, BESSELY, BESSELI
// and BESSELK: reference values, symmetry, orders and domains, and large
// arguments that must finish.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "functions/tests/fn_call.h"
#include "functions/tests/fn_test_values.h"

namespace calvix::functions {
namespace {

using namespace testing;

// Each check goes through the function catalogue by name, so argument reading, order truncation
// and error results are exercised along with the numerics. The bessel helper returns the raw
// double, which lets a test compare beyond the digits a result is displayed with. Rows given to
// expect_calls compare the displayed text instead and also cover errors. The last group uses
// extreme arguments, where finishing with a bounded, zero or error result is what counts.
double bessel(std::string_view name, double x, double order) {
    const Value v = call_named(name, {n(x), n(order)});
    EXPECT_TRUE(v.is_number()) << name << "(" << x << ", " << order << ") = " << show(v);
    // NaN stands in for a result that is not a number. It compares false with everything, so the
    // caller's own check fails too and as_number is not called on an error value.
    return v.is_number() ? v.as_number() : std::nan("");
}

TEST(Bessel, ReferenceValues) {
    struct Case {
        std::string_view name;
        double x, order, expected, tolerance;
    };
    const Case cases[] = {
        {"BESSELJ", 1, 0, 0.7651976865579666, 1e-15},
        {"BESSELJ", 1, 1, 0.44005058574493, 1e-13},
        {"BESSELJ", -1.5, 1, -0.5579365079101, 1e-12},
        {"BESSELJ", 0, 0, 1, 0},
        {"BESSELJ", 0, 1, 0, 1e-15},
        {"BESSELJ", 10, 3, 0.058379379305186815, 1e-14},
        {"BESSELJ", 50, 20, -0.11670435275957974, 1e-13},
        {"BESSELJ", 2'500'000, 0, 5.465078585316799e-05, 1e-12},  // asymptotic series
        {"BESSELY", 1, 0, 0.08825696421567697, 1e-14},
        {"BESSELY", 1, 1, -0.7812128213002887, 1e-14},
        {"BESSELY", 10, 1, 0.24901542420695, 1e-12},
        {"BESSELY", 30, 0, -0.11729573168666, 1e-12},     // asymptotic branch
        {"BESSELY", 25, 0, -0.12724943226800614, 1e-13},  // last point of the recurrence
        {"BESSELY", 0.1, 3, -5099.3323786129, 1e-6},
        {"BESSELI", 1, 0, 1.2660658777520082, 1e-15},
        {"BESSELI", -2.5, 3, -0.474370408778, 1e-11},
        {"BESSELI", 0, 0, 1, 0},
        {"BESSELI", 0, 3, 0, 0},
        {"BESSELI", 20, 2, 39312785.221040, 1e-4},
        {"BESSELK", 1, 0, 0.42102443824070, 1e-13},
        {"BESSELK", 1, 2, 1.62483889863518, 1e-12},
        {"BESSELK", 0.01, 1, 99.97389411829625, 1e-9},
        {"BESSELK", 30, 0, 2.1324774964630564e-14, 1e-26},
    };
    // The tolerance is absolute and set per row, because the results run from about 1e-14 to 1e7.
    // A tolerance of 0 demands the exact value, as for J_0(0) = 1.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + "(" + std::to_string(c.x) + ", " +
                     std::to_string(c.order) + ")");
        EXPECT_NEAR(bessel(c.name, c.x, c.order), c.expected, c.tolerance);
    }
    // Odd orders are odd in x, even orders even.
    EXPECT_NEAR(bessel("BESSELJ", -1.5, 1), -bessel("BESSELJ", 1.5, 1), 1e-15);
    // Both calls run the full function, so these lines check the handling of the sign of x and
    // need no reference value.
    EXPECT_NEAR(bessel("BESSELJ", -3, 2), bessel("BESSELJ", 3, 2), 1e-15);
    EXPECT_NEAR(bessel("BESSELI", -3, 2), bessel("BESSELI", 3, 2), 1e-15);
}

TEST(Bessel, OrdersAndDomains) {
    // When several arguments are bad, the leftmost decides: text "x" before #N/A gives #VALUE!,
    // while a good x lets the #N/A through.
    expect_calls({
        {"BESSELJ", {n(1), n(-1)}, "#NUM!"},
        {"BESSELJ", {n(1), n(100001)}, "#NUM!"},
        {"BESSELJ", {n(1), n(-0.5)}, "0.765197686557967"},  // truncated to 0
        {"BESSELY", {n(0), n(0)}, "#NUM!"},
        {"BESSELY", {n(-1), n(0)}, "#NUM!"},
        {"BESSELK", {n(0), n(1)}, "#NUM!"},
        {"BESSELK", {n(-2), n(0)}, "#NUM!"},
        {"BESSELI", {n(1), n(-1)}, "#NUM!"},
        {"BESSELY", {n(1), n(400)}, "#NUM!"},  // overflows on the way up
        {"BESSELK", {n(1), n(400)}, "#NUM!"},
        {"BESSELI", {n(1000), n(0)}, "#NUM!"},
        {"BESSELJ", {written(txt(" 1 ")), written(txt("0"))}, "0.765197686557967"},
        {"BESSELJ", {written(boolean(true)), n(0)}, "0.765197686557967"},
        {"BESSELJ", {cells(Value()), n(0)}, "1"},
        {"BESSELJ", {written(txt("x")), written(err(ErrorKind::NA))}, "#VALUE!"},
        {"BESSELJ", {n(1), written(err(ErrorKind::NA))}, "#N/A"},
        {"BESSELK", {n(std::numeric_limits<double>::quiet_NaN()), n(0)}, "#NUM!"},
        {"BESSELJ", {n(std::numeric_limits<double>::infinity()), n(0)}, "#NUM!"},
        {"BESSELI", {n(std::numeric_limits<double>::quiet_NaN()), n(0)}, "#NUM!"},
    });
    // Orders are cut toward zero, not rounded, so 2.9 means 2. Exact equality holds because both
    // calls then do the same computation.
    EXPECT_EQ(bessel("BESSELJ", 1, 2.9), bessel("BESSELJ", 1, 2));
}

TEST(Bessel, LargeArgumentsFinish) {
    // Each call has bounded work: the quadratures and series stop on their
    // own caps, so arguments at the ends of the range finish.
    // The asymptotic series: an amplitude of sqrt(2 / (pi x)).
    EXPECT_LE(std::fabs(bessel("BESSELJ", 1e300, 100000)), 8e-151);
    EXPECT_TRUE(call_named("BESSELJ", {n(1), n(100000)}).is_number());
    EXPECT_TRUE(call_named("BESSELY", {n(1e300), n(3)}).is_number());
    // K falls off like exp(-x), so the true value is far below the smallest double and underflow
    // must show as 0, not as an error.
    EXPECT_EQ(show(call_named("BESSELK", {n(1e300), n(5)})), "0");
    // The leading term (x/2)^n / n! underflows here in the same way.
    EXPECT_EQ(show(call_named("BESSELI", {n(1e-300), n(100000)})), "0");
    EXPECT_EQ(show(call_named("BESSELY", {n(1e-300), n(0)})), "#NUM!");
}

}  // namespace
}  // namespace calvix::functions
