// functions/math/combinatorics.cpp — counting functions on whole numbers held
// in doubles, power series and random numbers.
#include "functions/math/combinatorics.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "functions/limits.h"
#include "functions/math/math_args.h"

namespace calvix::functions {

namespace {

// The exact product loop runs at most this many steps.
constexpr double kMaxBinomialSteps = 10'000'000;

// Euclid's algorithm. A zero on either side yields the other value, so gcd_u64(0, 12) is 12;
// fn_gcd relies on this for its starting value.
std::uint64_t gcd_u64(std::uint64_t a, std::uint64_t b) noexcept {
    while (b != 0) {
        const std::uint64_t r = a % b;
        a = b;
        b = r;
    }
    return a;
}

// The numbers of all arguments, truncated, each in 0 to 2^53 (exclusive).
[[nodiscard]] calvix::Expected<std::vector<double>, ErrorKind> whole_numbers(Args args) {
    calvix::Expected<std::vector<double>, ErrorKind> xs = collect_numbers(args);
    if (!xs) return xs;
    for (double& x : *xs) {
        x = std::trunc(x);
        // Written as a negated range test so that NaN, which fails every comparison, is rejected
        // too. The bound also makes the callers' casts to std::uint64_t well defined.
        if (!(x >= 0 && x < kMaxExactWhole)) return std::unexpected(ErrorKind::Num);
    }
    return xs;
}

}  // namespace

std::optional<double> binomial_coefficient(double n, double k) {
    // Choosing k elements or leaving out k gives the same count, so the smaller side is used to
    // shorten the loop.
    k = std::min(k, n - k);
    const double m = n - k;
    if (k > kMaxBinomialSteps) {
        // k <= n - k here, so the value is at least 2^k: far beyond the
        // range of doubles, which the log-gamma form would only confirm.
        return std::nullopt;
    }
    double r = 1.0;
    for (double i = 1; i <= k; ++i) {
        // After step i, r is the binomial of m + i over i, so multiplying before dividing keeps
        // the intermediate values whole, up to rounding. For n = 10, k = 8: k becomes 2, m is 8,
        // and r goes 1, 9, 9 * 10 / 2 = 45.
        r = r * (m + i) / i;
        if (!std::isfinite(r)) return std::nullopt;
    }
    if (r < 9e15) r = std::round(r);
    return r;
}

FnResult fact_of(double n) {
    n = std::trunc(n);
    // 170! is the largest factorial a double can hold. NaN fails the test as well.
    if (!(n >= 0 && n <= 170)) return ErrorKind::Num;
    double r = 1.0;
    for (double i = 2; i <= n; ++i) r *= i;
    return r;
}

FnResult factdouble_of(double n) {
    n = std::trunc(n);
    if (!(n >= -1 && n <= 300)) return ErrorKind::Num;
    double r = 1.0;
    // Steps down by two: 7 gives 7 * 5 * 3 = 105. For -1, 0 and 1 the loop does not run and the
    // result is 1.
    for (; n > 1; n -= 2) r *= n;
    return r;
}

FnResult combin_of(double n, double k) {
    n = std::trunc(n);
    k = std::trunc(k);
    if (!(n >= k && n >= 0 && k >= 0)) return ErrorKind::Num;
    const std::optional<double> r = binomial_coefficient(n, k);
    if (!r) return ErrorKind::Num;
    return *r;
}

FnResult combina_of(double n, double k) {
    n = std::trunc(n);
    k = std::trunc(k);
    if (!(n >= 0 && k >= 0) || (k > 0 && n == 0)) return ErrorKind::Num;
    // Answered early because n = 0, k = 0 would otherwise pass n = -1 to binomial_coefficient,
    // outside its precondition.
    if (k == 0) return 1.0;
    // Choosing with repetition equals choosing k of n + k - 1 without it: n = 3, k = 2 gives 4
    // over 2, which is 6.
    const std::optional<double> r = binomial_coefficient(std::trunc(n + k - 1), k);
    if (!r) return ErrorKind::Num;
    return *r;
}

FnResult permut_of(double n, double k) {
    n = std::trunc(n);
    k = std::trunc(k);
    if (!(n >= k && n >= 0 && k >= 0)) return ErrorKind::Num;
    double r = 1.0;
    for (double i = 0; i < k; ++i) {
        r *= n - i;
        // Besides reporting overflow, this bounds the loop: the first j factors multiply to at
        // least j!, so even a huge k stops within 171 steps.
        if (!std::isfinite(r)) return ErrorKind::Num;
    }
    return r;
}

FnResult permutationa_of(double n, double k) {
    n = std::trunc(n);
    k = std::trunc(k);
    if (!(n >= 0 && k >= 0)) return ErrorKind::Num;
    return std::pow(n, k);
}

Value fn_gcd(Args args, EvalContext&) {
    const calvix::Expected<std::vector<double>, ErrorKind> xs = whole_numbers(args);
    if (!xs) return Value::error(xs.error());
    std::uint64_t g = 0;
    for (double x : *xs) g = gcd_u64(g, static_cast<std::uint64_t>(x));
    return Value::number(static_cast<double>(g));
}

Value fn_lcm(Args args, EvalContext&) {
    const calvix::Expected<std::vector<double>, ErrorKind> xs = whole_numbers(args);
    if (!xs) return Value::error(xs.error());
    double r = 1.0;
    for (double d : *xs) {
        // Must come before the division: carrying r = 0 onward would make a second zero compute 0
        // / 0.
        if (d == 0.0) return Value::number(0.0);
        const auto g = gcd_u64(static_cast<std::uint64_t>(r), static_cast<std::uint64_t>(d));
        // Dividing first keeps the intermediate small: for 4 and 6, g is 2 and r becomes 6 * (4 /
        // 2) = 12.
        r = d * (r / static_cast<double>(g));
        // Keeps r exactly representable, so the next round's cast to an integer loses nothing.
        if (r >= kMaxExactWhole) return Value::error(ErrorKind::Num);
    }
    return Value::number(r);
}

Value fn_multinomial(Args args, EvalContext&) {
    const calvix::Expected<std::vector<double>, ErrorKind> xs = collect_numbers(args);
    if (!xs) return Value::error(xs.error());
    double r = 1.0;
    double s = 0.0;
    for (double a : *xs) {
        a = std::trunc(a);
        if (!(a >= 0)) return Value::error(ErrorKind::Num);
        s += a;
        // Builds the multinomial as a product of binomials over the running sum, avoiding large
        // factorials: 2, 3, 4 gives 1 * 10 * 126 = 1260.
        const std::optional<double> b = binomial_coefficient(s, a);
        if (!b) return Value::error(ErrorKind::Num);
        r *= *b;
        if (!std::isfinite(r)) return Value::error(ErrorKind::Num);
    }
    return finish_result(r);
}

Value fn_seriessum(Args args, EvalContext&) {
    if (args.size() < 4) return Value::error(ErrorKind::Value);
    double xnm[3];
    for (std::size_t i = 0; i < 3; ++i) {
        const calvix::Expected<double, ErrorKind> v = arg_number(args, i);
        if (!v) return Value::error(v.error());
        xnm[i] = *v;
    }
    const auto [x, n, m] = xnm;
    const Value& coefficients = args[3].value;
    // A single coefficient is viewed as a one-cell span, so one loop serves both shapes.
    const std::span<const Value> cells = coefficients.is_array()
                                             ? std::span<const Value>(coefficients.as_array().data)
                                             : std::span<const Value>(&coefficients, 1);
    double sum = 0.0;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const Value& a = cells[i];
        if (a.is_error()) return a;
        if (!a.is_number()) return Value::error(ErrorKind::Value);
        // With x = 2, n = 1, m = 2 and coefficients 1, 1 the exponents are 1 and 3, and the sum is
        // 2 + 8 = 10.
        const double e = static_cast<double>(i) * m + n;
        double term = 0.0;
        if (x == 0.0) {
            // At x = 0 a zero exponent is an error even though std::pow(0, 0) returns 1; positive
            // exponents leave the term at 0.
            if (e == 0.0) return Value::error(ErrorKind::Num);
            if (e < 0) return Value::error(ErrorKind::Div0);
        } else {
            // A negative base has no real power for a fractional exponent.
            if (x < 0 && e != std::trunc(e)) return Value::error(ErrorKind::Num);
            const double p = std::pow(x, e);
            if (!std::isfinite(p)) return Value::error(ErrorKind::Num);
            term = a.as_number() * p;
        }
        sum += term;
    }
    return finish_result(sum);
}

Value fn_rand(Args, EvalContext& context) {
    return finish_result(context.random_number());
}

Value fn_randbetween(Args args, EvalContext& context) {
    const calvix::Expected<double, ErrorKind> b = arg_number(args, 0);
    if (!b) return Value::error(b.error());
    const calvix::Expected<double, ErrorKind> t = arg_number(args, 1);
    if (!t) return Value::error(t.error());
    const double bottom = std::ceil(*b);
    const double top = std::floor(*t);
    // Tested after rounding inward, so 1.2 to 1.8, which contains no whole number, becomes 2 > 1
    // and fails.
    if (bottom > top) return Value::error(ErrorKind::Num);
    const double r = std::clamp(context.random_number(), 0.0, 1.0);
    // For 1 to 6, a draw of 0.5 gives floor(3) + 1 = 4. A draw of exactly 1 would give 7, which
    // std::min brings back to 6.
    return finish_result(std::min(std::floor(r * (top - bottom + 1)) + bottom, top));
}

}  // namespace calvix::functions
