// functions/stats/discrete_dists.cpp — the binomial, negative binomial,
// hypergeometric and Poisson distributions.
//
// Masses are formed in logarithms (ln-gamma binomial coefficients), so large
// counts neither overflow nor lose the small factors.
#include <algorithm>
#include <cmath>
#include <span>

#include "functions/numerics/beta.h"
#include "functions/numerics/gamma.h"
#include "functions/stats/dist_args.h"
#include "functions/stats/distributions.h"

namespace calvix::functions::stats {

namespace sp = numerics;

namespace {

// Above this many trials the cumulative binomial comes from the incomplete
// beta function instead of a sum of masses.
constexpr double kSummedTrials = 10'000;

// ln C(n, k) as a difference of log factorials: for n = 5, k = 2 it is ln 120 − ln 2 − ln 6 = ln
// 10. Callers keep 0 <= k <= n, since outside that range the gamma arguments reach zero or below.
double ln_choose(double n, double k) {
    return sp::ln_gamma(n + 1.0) - sp::ln_gamma(k + 1.0) - sp::ln_gamma(n - k + 1.0);
}

// The binomial mass with the terms that do not depend on k computed once:
// each mass is still exp(lnΓ(n+1) − lnΓ(k+1) − lnΓ(n−k+1) + k·ln p + (n−k)·ln(1−p)).
// n and k are whole counts, so up to the size of ln_gamma's table of wholes
// the two k-dependent terms are read from it directly.
class BinomialMass {
  public:
    // Members are initialised in declaration order, so wholes_ must stay declared before tabled_,
    // which reads its size. The largest index operator() can form is n + 1, reached at k = 0 or k
    // = n, hence the strict comparison with the table size. With p equal to 0 or 1 one of the
    // logarithms is minus infinity; operator() answers those cases before using it.
    BinomialMass(double n, double p)
        : n_(n),
          p_(p),
          ln_n_(sp::ln_gamma(n + 1.0)),
          ln_p_(std::log(p)),
          ln_q_(std::log(1.0 - p)),
          wholes_(sp::ln_gamma_of_wholes()),
          tabled_(n + 1.0 < static_cast<double>(wholes_.size())) {}

    double operator()(double k) const {
        if (k < 0.0 || k > n_) return 0.0;
        // With p at 0 or 1 all the mass sits on one count. The formula would multiply a zero count
        // by an infinite logarithm there and give NaN.
        if (p_ == 0.0) return k == 0.0 ? 1.0 : 0.0;
        if (p_ == 1.0) return k == n_ ? 1.0 : 0.0;
        // A NaN count passes the range test above; it takes the formula,
        // which gives NaN.
        const bool from_table = tabled_ && !std::isnan(k);
        // Entry i of the table holds lnΓ(i), so k! is found at k + 1: k = 3 reads entry 4, which
        // is ln 6.
        const double ln_k =
            from_table ? wholes_[static_cast<std::size_t>(k) + 1] : sp::ln_gamma(k + 1.0);
        const double ln_rest =
            from_table ? wholes_[static_cast<std::size_t>(n_ - k) + 1] : sp::ln_gamma(n_ - k + 1.0);
        return std::exp(ln_n_ - ln_k - ln_rest + k * ln_p_ + (n_ - k) * ln_q_);
    }

  private:
    double n_, p_, ln_n_, ln_p_, ln_q_;
    std::span<const double> wholes_;
    bool tabled_;
};

double binom_pmf(double k, double n, double p) {
    return BinomialMass(n, p)(k);
}

// P(X <= k), by summing masses for moderate n and through the incomplete beta function for large
// n. The two range tests come first and settle every k outside 0 .. n−1, so both methods may rely
// on 0 <= k < n.
double binom_cdf(double k, double n, double p) {
    // Zero below the first count lets fn_binom_dist_range subtract binom_cdf(s - 1) even when s is
    // 0.
    if (k < 0.0) return 0.0;
    if (k >= n) return 1.0;
    if (n > kSummedTrials) {
        // With p = 0 the only possible count is 0, which k already covers; with p = 1 it is n,
        // which k has not reached.
        if (p == 0.0) return 1.0;
        if (p == 1.0) return 0.0;
        // Uses P(X <= k) = I(1−p; n−k, k+1). For n = 2, k = 1, p = 0.5 this is I(0.5; 1, 2) =
        // 0.75, matching 1 − 0.5². Both shape parameters are positive because k < n.
        return sp::beta_inc(1.0 - p, n - k, k + 1.0);
    }
    const BinomialMass mass(n, p);
    double sum = 0.0;
    for (double j = 0.0; j <= k; j += 1.0) sum += mass(j);
    // Rounding in the sum can carry it slightly past 1.
    return std::min(sum, 1.0);
}

bool is_probability(double p) {
    return p >= 0.0 && p <= 1.0;
}

}  // namespace

Value fn_binom_dist(Args args, EvalContext&) {
    auto read = read_numbers_and_flag<3>(args);
    if (!read) return error_result(read.error());
    const auto& v = read->v;
    const bool cum = read->cumulative;
    const double s = std::trunc(v[0]);
    const double n = std::trunc(v[1]);
    const double p = v[2];
    // The test runs on truncated counts, so −0.5 successes pass as 0. A negative n needs no test
    // of its own, since 0 <= s <= n rules it out.
    if (s < 0.0 || s > n || p < 0.0 || p > 1.0) return error_result(ErrorKind::Num);
    return number_result(cum ? binom_cdf(s, n, p) : binom_pmf(s, n, p));
}

Value fn_binom_dist_range(Args args, EvalContext&) {
    auto v = read_numbers<3>(args);
    if (!v) return error_result(v.error());
    const double n = std::trunc((*v)[0]);
    const double p = (*v)[1];
    const double s = std::trunc((*v)[2]);
    // Without a fourth argument the range is the single count s, and the result is one mass.
    double s2 = s;
    if (args.size() >= 4 && arg_given(args, 3)) {
        auto read = arg_number(args, 3);
        if (!read) return error_result(read.error());
        s2 = std::trunc(*read);
    }
    // The cap on n keeps counts well inside the range where a double holds every whole number, so
    // adding 1.0 in the loop below always advances k.
    if (!(n >= 0.0 && n <= 1e15) || s2 > n || s > n || !is_probability(p) || s < 0.0 || s2 < s) {
        return error_result(ErrorKind::Num);
    }
    // A wide range is the difference of two cumulative values; s − 1 is used so that s itself
    // stays included. Here n also exceeds kSummedTrials, because s2 <= n, so neither call falls
    // back to a long sum.
    if (s2 - s > kSummedTrials)
        return number_result(binom_cdf(s2, n, p) - binom_cdf(s - 1.0, n, p));
    const BinomialMass mass(n, p);
    double sum = 0.0;
    for (double k = s; k <= s2; k += 1.0) sum += mass(k);
    return number_result(sum);
}

Value fn_binom_inv(Args args, EvalContext&) {
    auto v = read_numbers<3>(args);
    if (!v) return error_result(v.error());
    const double n = std::trunc((*v)[0]);
    const double p = (*v)[1];
    const double alpha = (*v)[2];
    if (n < 0.0 || !is_probability(p) || !is_probability(alpha))
        return error_result(ErrorKind::Num);
    // Settling count 0 here establishes what the bisection needs: the cumulative probability at lo
    // is below alpha.
    if (alpha <= binom_cdf(0.0, n, p)) return number_result(0.0);
    // The smallest count whose cumulative probability reaches alpha.
    double lo = 0.0;
    double hi = n;
    // Throughout, cdf(lo) < alpha <= cdf(hi); hi = n qualifies at the start because the cdf there
    // is 1. For n = 4, p = 0.5, alpha = 0.5: mid 2 gives 0.6875, so hi = 2; mid 1 gives 0.3125, so
    // lo = 1; the answer is 2.
    while (hi - lo > 1.0) {
        const double mid = std::floor((lo + hi) / 2.0);
        // For huge n neighbouring doubles lie more than 1 apart and mid can round onto an end,
        // which would otherwise loop forever.
        if (!(mid > lo && mid < hi)) break;
        if (alpha <= binom_cdf(mid, n, p)) {
            hi = mid;
        } else {
            lo = mid;
        }
    }
    return number_result(hi);
}

Value fn_negbinom_dist(Args args, EvalContext&) {
    auto v = read_numbers<3>(args);
    if (!v) return error_result(v.error());
    auto cum = arg_bool_or(args, 3, false);  // NEGBINOMDIST gives the mass
    if (!cum) return error_result(cum.error());
    const double f = std::trunc((*v)[0]);
    const double s = std::trunc((*v)[1]);
    const double p = (*v)[2];
    if (f < 0.0 || s < 1.0 || !is_probability(p)) return error_result(ErrorKind::Num);
    // The chance of at most f failures before success number s is I(p; s, f+1); with f = 0 and s =
    // 1 that is simply p.
    if (*cum) return number_result(p == 0.0 ? 0.0 : sp::beta_inc(p, s, f + 1.0));
    if (p == 0.0) return number_result(0.0);
    if (p == 1.0) return number_result(f == 0.0 ? 1.0 : 0.0);
    // The last trial must be a success, so only the other f + s − 1 are arranged freely. One
    // failure before two successes at p = 0.5 gives C(2, 1) · 0.25 · 0.5 = 0.25.
    return number_result(
        std::exp(s * std::log(p) + ln_choose(f + s - 1.0, s - 1.0) + f * std::log(1.0 - p)));
}

Value fn_hypgeom_dist(Args args, EvalContext&) {
    auto v = read_numbers<4>(args);
    if (!v) return error_result(v.error());
    auto cum = arg_bool_or(args, 4, false);  // HYPGEOMDIST gives the mass
    if (!cum) return error_result(cum.error());
    const double k = std::trunc((*v)[0]);
    const double n = std::trunc((*v)[1]);
    const double big_k = std::trunc((*v)[2]);
    const double big_n = std::trunc((*v)[3]);
    if (k > std::min(n, big_k) || big_k > big_n || n > big_n || k < 0.0 || n <= 0.0 ||
        big_k <= 0.0 || big_n <= 0.0) {
        return error_result(ErrorKind::Num);
    }
    // A sample larger than the number of non-successes must contain some successes: 5 drawn from
    // 10 of which 7 are successes holds at least 5 + 7 − 10 = 2.
    const double lower = std::max(0.0, n + big_k - big_n);
    if (k < lower) return error_result(ErrorKind::Num);
    // C(K, j) · C(N−K, n−j) / C(N, n), combined as logarithms so that only the final ratio is
    // exponentiated.
    auto mass = [&](double j) {
        return std::exp(ln_choose(big_n - big_k, n - j) + ln_choose(big_k, j) -
                        ln_choose(big_n, n));
    };
    if (!*cum) return number_result(mass(k));
    // Bounds the number of terms summed, and refuses counts so large that adding 1.0 leaves j
    // unchanged and the loop would not end.
    if (k - lower > 1'000'000 || lower + 1.0 == lower) return error_result(ErrorKind::Num);
    double sum = 0.0;
    for (double j = lower; j <= k; j += 1.0) sum += mass(j);
    return number_result(std::min(sum, 1.0));
}

Value fn_poisson_dist(Args args, EvalContext&) {
    auto read = read_numbers_and_flag<2>(args);
    if (!read) return error_result(read.error());
    const auto& v = read->v;
    const bool cum = read->cumulative;
    const double x = std::trunc(v[0]);
    const double lambda = v[1];
    if (x < 0.0 || lambda < 0.0) return error_result(ErrorKind::Num);
    if (cum) {
        if (lambda == 0.0) return number_result(1.0);
        // For large x the sum is replaced by the identity P(X <= x) = Q(x + 1, λ), the upper
        // regularised gamma function.
        if (x > 1000.0) return number_result(sp::gamma_q(x + 1.0, lambda));
        double sum = 0.0;
        for (double k = 0.0; k <= x; k += 1.0) {
            sum += std::exp(k * std::log(lambda) - lambda - sp::ln_gamma(k + 1.0));
        }
        return number_result(std::min(sum, 1.0));
    }
    // λ = 0 puts all the mass on zero events; ln 0 in the formula below would turn x = 0 into NaN.
    if (lambda == 0.0) return number_result(x == 0.0 ? 1.0 : 0.0);
    return number_result(std::exp(x * std::log(lambda) - lambda - sp::ln_gamma(x + 1.0)));
}

}  // namespace calvix::functions::stats
