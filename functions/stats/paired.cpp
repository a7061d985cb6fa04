// functions/stats/paired.cpp — the pairing reader and the functions over
// paired lists.
#include "functions/stats/paired.h"

#include <cmath>

#include "functions/results.h"
#include "functions/stats/moments.h"

namespace calvix::functions::stats {

namespace {

// The elements of one argument: an array's own, or the value alone.
std::span<const Value> elements_of(const Value& v) {
    // The span borrows from v and copies nothing, so v must outlive it. A lone value becomes a
    // list of one element, which lets two scalars form a single pair.
    if (v.is_array()) return v.as_array().data;
    return std::span<const Value>(&v, 1);
}

// Means and centred sums of squares and products of x against y.
struct PairSums {
    double n = 0, mx = 0, my = 0, sxx = 0, syy = 0, sxy = 0;
};

// Takes the means first, then sums the deviations in a second pass. y is indexed by the positions
// of x, so it must be at least as long; callers return on an empty list before coming here. With x
// = {1, 2, 3} and y = {2, 4, 6}: mx = 2, my = 4, sxx = 2, syy = 8, sxy = 4.
PairSums pair_sums(const std::vector<double>& x, const std::vector<double>& y) {
    PairSums s;
    s.n = static_cast<double>(x.size());
    s.mx = mean_of(x);
    s.my = mean_of(y);
    for (std::size_t i = 0; i < x.size(); ++i) {
        const double dx = x[i] - s.mx;
        const double dy = y[i] - s.my;
        s.sxx += dx * dx;
        s.syy += dy * dy;
        s.sxy += dx * dy;
    }
    return s;
}

// Pairs of arguments i and j read as (x, y) with x from argument x_pos.
using PairOp = FnResult (*)(const std::vector<double>& x, const std::vector<double>& y);

// i_is_x decides which argument plays x. The correlation and covariances read x from argument i,
// while the regression functions have y first and pass false, which swaps the two lists before op
// sees them.
Value over_pairs(Args args, std::size_t i, std::size_t j, bool i_is_x, PairOp op) {
    auto pairs = paired_numbers(args, i, j);
    if (!pairs) return Value::error(pairs.error());
    return i_is_x ? finish_result(op(pairs->first, pairs->second))
                  : finish_result(op(pairs->second, pairs->first));
}

// Constant x or constant y has no spread to divide by, hence the test on both sums. For sxx = 2,
// syy = 8 and sxy = 4 the result is 4 / sqrt(16) = 1.
FnResult correlation(const std::vector<double>& x, const std::vector<double>& y) {
    if (x.size() < 2) return ErrorKind::Div0;
    const PairSums s = pair_sums(x, y);
    if (s.sxx == 0.0 || s.syy == 0.0) return ErrorKind::Div0;
    return s.sxy / std::sqrt(s.sxx * s.syy);
}
FnResult r_squared(const std::vector<double>& x, const std::vector<double>& y) {
    FnResult r = correlation(x, y);
    // correlation reports failure as an error value inside its result, so this must be checked
    // before as_number and passed on unchanged.
    if (!r.value().is_number()) return r;
    const double v = r.value().as_number();
    return v * v;
}
FnResult slope(const std::vector<double>& x, const std::vector<double>& y) {
    if (x.empty()) return ErrorKind::Div0;
    const PairSums s = pair_sums(x, y);
    // Just the spread of x is tested: a constant y is valid and gives a slope of 0.
    if (s.sxx == 0.0) return ErrorKind::Div0;
    return s.sxy / s.sxx;
}
FnResult intercept(const std::vector<double>& x, const std::vector<double>& y) {
    if (x.empty()) return ErrorKind::Div0;
    const PairSums s = pair_sums(x, y);
    if (s.sxx == 0.0) return ErrorKind::Div0;
    // The fitted line passes through the point of the means, which fixes its height at x = 0. For
    // x = {1, 2, 3} and y = {3, 5, 7} the slope is 2 and the intercept 5 - 2 * 2 = 1.
    return s.my - (s.sxy / s.sxx) * s.mx;
}
FnResult steyx(const std::vector<double>& x, const std::vector<double>& y) {
    // Slope and intercept use up two degrees of freedom, so two pairs would make the divisor n - 2
    // zero.
    if (x.size() <= 2) return ErrorKind::Div0;
    const PairSums s = pair_sums(x, y);
    if (s.sxx == 0.0) return ErrorKind::Div0;
    // The residual sum of squares comes from the centred sums, without computing a residual for
    // each pair.
    double v = (s.syy - s.sxy * s.sxy / s.sxx) / (s.n - 2.0);
    if (!(v >= 0.0)) v = 0.0;  // rounding can leave a tiny negative remainder
    return std::sqrt(v);
}
// Undivided sum shared by both covariances. For x = {1, 2, 3} and y = {2, 4, 6} it is 4: the
// population form gives 4 / 3, the sample form 4 / 2 = 2.
double covariance_sum(const std::vector<double>& x, const std::vector<double>& y) {
    const double mx = mean_of(x);
    const double my = mean_of(y);
    double sum = 0.0;
    for (std::size_t i = 0; i < x.size(); ++i) sum += (y[i] - my) * (x[i] - mx);
    return sum;
}
FnResult covariance_population(const std::vector<double>& x, const std::vector<double>& y) {
    if (x.empty()) return ErrorKind::Div0;
    return covariance_sum(x, y) / static_cast<double>(x.size());
}
FnResult covariance_sample(const std::vector<double>& x, const std::vector<double>& y) {
    // Must come before the division: one pair would make the divisor 0, and an empty list would
    // wrap the unsigned size() - 1.
    if (x.size() < 2) return ErrorKind::Div0;
    return covariance_sum(x, y) / static_cast<double>(x.size() - 1);
}

}  // namespace

calvix::Expected<PairedLists, ErrorKind> paired_numbers(Args args, std::size_t i, std::size_t j) {
    const std::span<const Value> a = elements_of(args[i].value);
    const std::span<const Value> b = elements_of(args[j].value);
    if (a.size() != b.size()) return std::unexpected(ErrorKind::NA);
    PairedLists out;
    for (std::size_t k = 0; k < a.size(); ++k) {
        if (a[k].is_error()) return std::unexpected(a[k].as_error());
        if (b[k].is_error()) return std::unexpected(b[k].as_error());
        // Both pushes stand under one test, so the lists stay aligned and equally long, as the
        // sums over them require. {1, text, 3} against {4, 5, 6} gives {1, 3} and {4, 6}.
        if (a[k].is_number() && b[k].is_number()) {
            out.first.push_back(a[k].as_number());
            out.second.push_back(b[k].as_number());
        }
    }
    return out;
}

Value fn_correl(Args args, EvalContext&) {
    return over_pairs(args, 0, 1, true, correlation);
}
Value fn_rsq(Args args, EvalContext&) {
    return over_pairs(args, 0, 1, false, r_squared);
}
Value fn_slope(Args args, EvalContext&) {
    return over_pairs(args, 0, 1, false, slope);
}
Value fn_intercept(Args args, EvalContext&) {
    return over_pairs(args, 0, 1, false, intercept);
}
Value fn_steyx(Args args, EvalContext&) {
    return over_pairs(args, 0, 1, false, steyx);
}
Value fn_covariance_p(Args args, EvalContext&) {
    return over_pairs(args, 0, 1, true, covariance_population);
}
Value fn_covariance_s(Args args, EvalContext&) {
    return over_pairs(args, 0, 1, true, covariance_sample);
}

// The point x is read before the lists, so its error wins over theirs. Argument 1 holds y and
// argument 2 holds x. With y = {3, 5, 7}, x = {1, 2, 3} and the point 4: b = 2 and the result is 4
// * 2 + (5 - 2 * 2) = 9.
Value fn_forecast_linear(Args args, EvalContext&) {
    auto x = arg_number(args, 0);
    if (!x) return Value::error(x.error());
    auto pairs = paired_numbers(args, 1, 2);
    if (!pairs) return Value::error(pairs.error());
    const std::vector<double>& xs = pairs->second;
    if (xs.empty()) return Value::error(ErrorKind::Div0);
    const PairSums s = pair_sums(xs, pairs->first);
    if (s.sxx == 0.0) return Value::error(ErrorKind::Div0);
    const double b = s.sxy / s.sxx;
    return finish_result(*x * b + (s.my - s.mx * b));
}

Value fn_prob(Args args, EvalContext&) {
    auto pairs = paired_numbers(args, 0, 1);
    if (!pairs) return Value::error(pairs.error());
    auto lower = arg_number(args, 2);
    if (!lower) return Value::error(lower.error());
    // Without a fourth argument the interval shrinks to the single value lower.
    double upper = *lower;
    if (args.size() >= 4 && !arg_omitted(args, 3)) {
        auto read = arg_number(args, 3);
        if (!read) return Value::error(read.error());
        upper = *read;
    }
    const std::vector<double>& xs = pairs->first;
    const std::vector<double>& ps = pairs->second;
    if (xs.empty()) return Value::error(ErrorKind::Num);
    for (double p : ps) {
        // A probability of exactly 0 is refused, one of exactly 1 is accepted.
        if (p <= 0.0 || p > 1.0) return Value::error(ErrorKind::Num);
    }
    // The tolerance absorbs rounding in the sum but not rounded inputs: three times 0.333 misses 1
    // by 0.001 and is #NUM!.
    if (std::fabs(left_sum(ps) - 1.0) > 0.0000001) return Value::error(ErrorKind::Num);
    double sum = 0.0;
    for (std::size_t k = 0; k < xs.size(); ++k) {
        // Both limits are inclusive, and lower above upper selects nothing and gives 0. For values
        // {0, 1, 2, 3} with probabilities {0.2, 0.3, 0.1, 0.4}, limits 1 and 3 give 0.8.
        if (*lower <= xs[k] && xs[k] <= upper) sum += ps[k];
    }
    return finish_result(sum);
}

}  // namespace calvix::functions::stats
