// functions/stats/hypothesis_tests.cpp — T.TEST, CHISQ.TEST, F.TEST, Z.TEST,
// the CONFIDENCE functions, FISHER and FISHERINV.
//
// Order of failures: reader errors in argument order, parameter checks
// (#NUM!), data shape (#N/A), degenerate data (#DIV/0!), then a non-finite
// result (#NUM!).
#include "functions/stats/hypothesis_tests.h"

#include <algorithm>

#include "functions/numerics/beta.h"
#include "functions/numerics/gamma.h"
#include "functions/numerics/inverse_cdf.h"
#include "functions/numerics/normal.h"
#include "functions/stats/dist_args.h"
#include "functions/stats/moments.h"
#include "functions/stats/paired.h"

namespace calvix::functions::stats {

namespace sp = numerics;

namespace {

// The two-tailed probability of a t at least this far from zero with d degrees of freedom.
// Squaring t drops its sign; t = 0 gives 1, and t = 1 with d = 1 gives 0.5.
double t_tail(double t, double d) {
    return sp::beta_inc(d / (d + t * t), d / 2.0, 0.5);
}

// The t statistic and its degrees of freedom.
struct TStatistic {
    double t = 0;
    double df = 0;
};

// Reduces the paired test to a one-sample test on the differences. Differences 1, 2, 3 have mean 2
// and variance 1, so t = 2 / (1/√3) ≈ 3.46 with 2 degrees of freedom.
[[nodiscard]] calvix::Expected<TStatistic, ErrorKind> paired_t(Args args) {
    auto pairs = paired_numbers(args, 0, 1);
    if (!pairs) return std::unexpected(pairs.error());
    const std::size_t n = pairs->first.size();
    if (n < 2) return std::unexpected(ErrorKind::Div0);
    std::vector<double> d(n);
    for (std::size_t i = 0; i < n; ++i) d[i] = pairs->first[i] - pairs->second[i];
    const double nn = static_cast<double>(n);
    const double m = mean_of(d);
    const double s2 = squared_deviations(d, m) / (nn - 1.0);
    // Identical differences in every pair leave no spread to divide by.
    if (s2 == 0.0) return std::unexpected(ErrorKind::Div0);
    return TStatistic{m / (std::sqrt(s2) / std::sqrt(nn)), nn - 1.0};
}

// Compares two independent lists, whose lengths may differ. Both lists are read before either
// variance is taken, so a reader error in the second list wins over a variance error in the first.
[[nodiscard]] calvix::Expected<TStatistic, ErrorKind> two_sample_t(Args args,
                                                                   bool equal_variances) {
    auto a = value_numbers(args[0].value);
    if (!a) return std::unexpected(a.error());
    auto b = value_numbers(args[1].value);
    if (!b) return std::unexpected(b.error());
    auto v1 = sample_variance(*a);
    if (!v1) return std::unexpected(v1.error());
    auto v2 = sample_variance(*b);
    if (!v2) return std::unexpected(v2.error());
    const double n1 = static_cast<double>(a->size());
    const double n2 = static_cast<double>(b->size());
    const double diff = mean_of(*a) - mean_of(*b);
    if (equal_variances) {
        const double df = n1 + n2 - 2.0;
        // The variances are pooled, weighted by their degrees of freedom. Two lists of 2 with
        // variances 2 and 4 give (1/2 + 1/2) · (4 + 2) / 2 = 3.
        const double se2 = (1.0 / n1 + 1.0 / n2) * ((n2 - 1.0) * *v2 + (n1 - 1.0) * *v1) / df;
        if (se2 == 0.0) return std::unexpected(ErrorKind::Div0);
        return TStatistic{diff / std::sqrt(se2), df};
    }
    const double qa = *v1 / n1;
    const double qb = *v2 / n2;
    const double se2 = qa + qb;
    if (se2 == 0.0) return std::unexpected(ErrorKind::Div0);
    // The Welch–Satterthwaite approximation, which need not be whole: qa = 1 and qb = 2 with two
    // values in each list give 9 / (1 + 4) = 1.8.
    const double df = se2 * se2 / (qa * qa / (n1 - 1.0) + qb * qb / (n2 - 1.0));
    return TStatistic{diff / std::sqrt(se2), df};
}

// alpha, standard_dev and the truncated size; #NUM! unless 0 < alpha < 1,
// standard_dev > 0 and size >= 1.
[[nodiscard]] calvix::Expected<std::array<double, 3>, ErrorKind> confidence_args(Args args) {
    auto v = read_numbers<3>(args);
    if (!v) return v;
    // The names are bound by reference to the array inside v, so truncating size also changes what
    // is returned.
    auto& [alpha, sd, size] = *v;
    size = std::trunc(size);
    // The conditions are stated positively and then negated, so a NaN fails them as well.
    if (!(alpha > 0.0 && alpha < 1.0) || !(sd > 0.0) || !(size >= 1.0))
        return std::unexpected(ErrorKind::Num);
    return v;
}

}  // namespace

// Reads tails and type before touching the data, so a bad parameter is reported ahead of any error
// in the lists.
Value fn_t_test(Args args, EvalContext&) {
    auto tails_read = arg_number(args, 2);
    if (!tails_read) return error_result(tails_read.error());
    auto type_read = arg_number(args, 3);
    if (!type_read) return error_result(type_read.error());
    const double tails = std::trunc(*tails_read);
    const double type = std::trunc(*type_read);
    if ((tails != 1.0 && tails != 2.0) || !(type >= 1.0 && type <= 3.0))
        return error_result(ErrorKind::Num);
    // Type 1 pairs the lists, 2 pools the variances and 3 lets them differ.
    auto stat = type == 1.0 ? paired_t(args) : two_sample_t(args, type == 2.0);
    if (!stat) return error_result(stat.error());
    // t_tail covers both tails, so one tail takes half of it and two tails take it whole. As the
    // sign of t is lost there, the one-tailed result does not depend on which list has the larger
    // mean.
    return number_result(tails * 0.5 * t_tail(stat->t, stat->df));
}

Value fn_chisq_test(Args args, EvalContext&) {
    const ArrayView actual_view = value_as_array(args[0].value);
    const ArrayView expected_view = value_as_array(args[1].value);
    const Array& actual = actual_view.array();
    const Array& expected = expected_view.array();
    if (actual.rows != expected.rows || actual.cols != expected.cols)
        return error_result(ErrorKind::NA);
    const std::size_t count = std::min(actual.data.size(), expected.data.size());
    double chi2 = 0.0;
    for (std::size_t i = 0; i < count; ++i) {
        const Value& a = actual.data[i];
        const Value& e = expected.data[i];
        // Errors surface in element order, the actual value before the expected one at the same
        // position.
        if (a.is_error()) return error_result(a.as_error());
        if (e.is_error()) return error_result(e.as_error());
        if (a.is_number() && e.is_number()) {
            if (e.as_number() == 0.0) return error_result(ErrorKind::Div0);
            const double d = a.as_number() - e.as_number();
            // An observed 12 against an expected 10 adds 4 / 10 = 0.4.
            chi2 += d * d / e.as_number();
        }
    }
    // Degrees of freedom follow the shape of the range: a 3 by 4 table gives 2 · 3 = 6, while a
    // single row of 5 gives 4. A single cell gives 0, which the next test turns into #N/A.
    const double df =
        actual.rows >= 2 && actual.cols >= 2
            ? static_cast<double>(actual.rows - 1) * static_cast<double>(actual.cols - 1)
            : static_cast<double>(actual.rows * actual.cols) - 1.0;
    if (df == 0.0) return error_result(ErrorKind::NA);
    return number_result(sp::gamma_q(df / 2.0, chi2 / 2.0));
}

Value fn_f_test(Args args, EvalContext&) {
    auto a = value_numbers(args[0].value);
    if (!a) return error_result(a.error());
    auto b = value_numbers(args[1].value);
    if (!b) return error_result(b.error());
    // Must precede the two variances below, whose results are dereferenced without a check.
    if (a->size() < 2 || b->size() < 2) return error_result(ErrorKind::Div0);
    const double v1 = *sample_variance(*a);
    const double v2 = *sample_variance(*b);
    if (v1 == 0.0 || v2 == 0.0) return error_result(ErrorKind::Div0);
    const double f = v1 / v2;
    const double d1 = static_cast<double>(a->size() - 1);
    const double d2 = static_cast<double>(b->size() - 1);
    // The cumulative F probability at f, written as an incomplete beta function of f·d1 / (f·d1 +
    // d2).
    const double c = f <= 0.0 ? 0.0 : sp::beta_inc(f * d1 / (f * d1 + d2), d1 / 2.0, d2 / 2.0);
    // Doubles the smaller tail, so swapping the lists gives the same answer up to rounding. Equal
    // variances in lists of equal length give c = 0.5 and a result of 1.
    return number_result(std::min(2.0 * std::min(c, 1.0 - c), 1.0));
}

Value fn_z_test(Args args, EvalContext&) {
    auto xs = value_numbers(args[0].value);
    if (!xs) return error_result(xs.error());
    auto x = arg_number(args, 1);
    if (!x) return error_result(x.error());
    // Checked after the second argument is read, so an error there takes precedence over #N/A for
    // an empty list.
    if (xs->empty()) return error_result(ErrorKind::NA);
    double sigma;
    // A given sigma is used as the known population value; otherwise the sample standard deviation
    // stands in, and a list without spread is #DIV/0!.
    if (args.size() >= 3 && arg_given(args, 2)) {
        auto s = arg_number(args, 2);
        if (!s) return error_result(s.error());
        if (*s <= 0.0) return error_result(ErrorKind::Num);
        sigma = *s;
    } else {
        auto v = sample_variance(*xs);
        if (!v) return error_result(v.error());
        if (*v == 0.0) return error_result(ErrorKind::Div0);
        sigma = std::sqrt(*v);
    }
    const double n = static_cast<double>(xs->size());
    // Mean 5 tested against 4 with sigma 2 and 16 values gives z = 1 / (2/4) = 2; the result is
    // the upper tail, about 0.023.
    const double z = (mean_of(*xs) - *x) / (sigma / std::sqrt(n));
    return number_result(1.0 - sp::norm_s_cdf(z));
}

Value fn_confidence_norm(Args args, EvalContext&) {
    auto v = confidence_args(args);
    if (!v) return error_result(v.error());
    const auto [alpha, sd, n] = *v;
    // Half the width of the interval. Alpha is split between the two tails, so 0.05 asks for the
    // 0.975 quantile, about 1.96; with sd 2 and size 100 the result is about 0.392.
    return number_result(sd * sp::norm_s_inv(1.0 - alpha / 2.0) / std::sqrt(n));
}

Value fn_confidence_t(Args args, EvalContext&) {
    auto v = confidence_args(args);
    if (!v) return error_result(v.error());
    const auto [alpha, sd, n] = *v;
    // One observation leaves zero degrees of freedom, for which t is undefined.
    if (n == 1.0) return error_result(ErrorKind::Div0);
    // Unlike the normal version this inverts the upper tail, so it passes alpha / 2 directly
    // rather than 1 − alpha / 2.
    const double t =
        alpha / 2.0 >= 0.5 ? 0.0 : sp::t_inv_rt(n - 1.0, alpha / 2.0, 0.0, 1.0, kSolverLimit);
    return number_result(sd * t / std::sqrt(n));
}

Value fn_fisher(Args args, EvalContext&) {
    auto x = arg_number(args, 0);
    if (!x) return error_result(x.error());
    // At 1 the quotient below divides by zero, at −1 it takes the logarithm of zero, and beyond
    // them the quotient is negative.
    if (std::fabs(*x) >= 1.0) return error_result(ErrorKind::Num);
    return number_result(0.5 * std::log((1.0 + *x) / (1.0 - *x)));
}

// Undoes fn_fisher, whose formula is the inverse hyperbolic tangent: 0.5 maps to about 0.549 and
// back. tanh accepts any real number, so no domain check is needed.
Value fn_fisherinv(Args args, EvalContext&) {
    auto y = arg_number(args, 0);
    if (!y) return error_result(y.error());
    return number_result(std::tanh(*y));
}

}  // namespace calvix::functions::stats
