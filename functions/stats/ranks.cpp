// functions/stats/ranks.cpp — selection, ranks, percentiles and percent
// ranks over the numbers of one array argument.
#include "functions/stats/ranks.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <optional>
#include <utility>

#include "functions/results.h"
#include "functions/stats/counted_numbers.h"
#include "functions/stats/kept_extremes.h"
#include "functions/stats/number_stream.h"
#include "functions/stats/order_stats.h"

namespace calvix::functions::stats {

namespace {

Value finish(const Selected& s) {
    return s ? finish_result(*s) : Value::error(s.error());
}

// f over the numbers of one array argument: counted (CountedOrder) when the
// array stands for a larger one, else as a list.
template <class F>
Value over_array_numbers(const Value& value, F&& f) {
    if (value.is_array() && value.as_array().has_rest()) {
        auto xs = counted_numbers_of(value);
        if (!xs) return Value::error(xs.error());
        return f(CountedOrder(std::move(*xs)));
    }
    auto xs = numbers_of(value);
    if (!xs) return Value::error(xs.error());
    return f(std::move(*xs));
}

// LARGE (`largest`) or SMALL. The first of one array the pass shares is its
// kept extreme: the array holds no error, so k's is the first one, and
// without a number in it every k is #NUM!.
Value select_entry(Args args, EvalContext& context, bool largest) {
    if (const std::optional<double> x = kept_extreme(args[0].value, context, largest)) {
        auto k = arg_number(args, 1);
        if (!k) return Value::error(k.error());
        if (std::isinf(*x)) return Value::error(ErrorKind::Num);
        if (std::ceil(*k) == 1.0) return finish_result(*x);
    }
    return over_array_numbers(args[0].value, [&](auto xs) {
        auto k = arg_number(args, 1);
        if (!k) return Value::error(k.error());
        return finish(select_kth(std::move(xs), *k, largest));
    });
}

enum class Percentile { Inc, Exc, QuartileInc, QuartileExc };

template <class Numbers>
Selected percentile_of(Percentile which, Numbers xs, double k) {
    switch (which) {
        case Percentile::Inc:
            return percentile_inc(std::move(xs), k);
        case Percentile::Exc:
            return percentile_exc(std::move(xs), k);
        case Percentile::QuartileInc:
            return quartile_inc(std::move(xs), k);
        case Percentile::QuartileExc:
            return quartile_exc(std::move(xs), k);
    }
    return std::unexpected(ErrorKind::Num);
}

// The array's numbers, then k as the scalar of the argument made a number.
Value percentile_entry(Args args, Percentile which) {
    return over_array_numbers(args[0].value, [&](auto xs) {
        auto k = args[1].value.to_scalar().to_number_1900();
        if (!k) return Value::error(k.error());
        return finish(percentile_of(which, std::move(xs), *k));
    });
}

Value rank_entry(Args args, bool average) {
    auto number = arg_number(args, 0);
    if (!number) return Value::error(number.error());
    // The order is read first so that the list is counted as it is read;
    // an error in the list still comes before one in the order.
    auto order = arg_number_or(args, 2, 0.0);
    const double x = *number;
    const bool ascending = order && *order != 0.0;  // NaN counts as not 0
    double ties = 0.0;
    double better = 0.0;
    const std::optional<ErrorKind> failed =
        for_each_counted(args[1].value, [&](double c, std::uint64_t count) {
            const auto n = static_cast<double>(count);
            if (c == x) ties += n;
            if (ascending ? c < x : c > x) better += n;
        });
    if (failed) return Value::error(*failed);
    if (!order) return Value::error(order.error());
    if (ties == 0.0) return Value::error(ErrorKind::NA);
    return finish_result(average ? better + 1.0 + (ties - 1.0) * 0.5 : better + 1.0);
}

// The place of v in the sorted list as a fraction of the list.
double rank_fraction(const std::vector<double>& sorted, double v, bool exclusive) {
    const double below =
        static_cast<double>(std::lower_bound(sorted.begin(), sorted.end(), v) - sorted.begin());
    const double n = static_cast<double>(sorted.size());
    if (exclusive) return (below + 1.0) / (n + 1.0);
    return n <= 1.0 ? 1.0 : below / (n - 1.0);
}

Value percent_rank(Args args, bool exclusive) {
    auto xs = numbers_of(args[0].value);
    if (!xs) return Value::error(xs.error());
    std::vector<double>& v = *xs;
    std::sort(v.begin(), v.end());
    auto x = arg_number(args, 1);
    if (!x) return Value::error(x.error());
    auto significance = arg_number_or(args, 2, 3.0);
    if (!significance) return Value::error(significance.error());
    const double d = std::trunc(*significance);
    if (d < 1.0) return Value::error(ErrorKind::Num);
    if (v.empty()) return Value::error(ErrorKind::Num);
    if (*x < v.front() || *x > v.back()) return Value::error(ErrorKind::NA);
    double f;
    if (std::binary_search(v.begin(), v.end(), *x)) {
        f = rank_fraction(v, *x, exclusive);
    } else {
        const auto above = std::upper_bound(v.begin(), v.end(), *x);
        const double hi = *above;
        const double lo = *(above - 1);
        const double rh = rank_fraction(v, hi, exclusive);
        const double rl = rank_fraction(v, lo, exclusive);
        f = (rh - rl) * ((*x - lo) / (hi - lo)) + rl;
    }
    // Truncate to d digits; a power of ten too large to hold leaves f as it is.
    const double clamped = std::isnan(d) ? 0.0 : std::clamp(d, double(INT_MIN), double(INT_MAX));
    const double p = std::pow(10.0, static_cast<double>(static_cast<int>(clamped)));
    if (std::isfinite(p)) f = std::floor(f * p + 0.000000001) / p;
    return finish_result(f);
}

}  // namespace

Value fn_large(Args args, EvalContext& context) {
    return select_entry(args, context, true);
}
Value fn_small(Args args, EvalContext& context) {
    return select_entry(args, context, false);
}
Value fn_rank_eq(Args args, EvalContext&) {
    return rank_entry(args, false);
}
Value fn_rank_avg(Args args, EvalContext&) {
    return rank_entry(args, true);
}
Value fn_percentile_inc(Args args, EvalContext&) {
    return percentile_entry(args, Percentile::Inc);
}
Value fn_percentile_exc(Args args, EvalContext&) {
    return percentile_entry(args, Percentile::Exc);
}
Value fn_quartile_inc(Args args, EvalContext&) {
    return percentile_entry(args, Percentile::QuartileInc);
}
Value fn_quartile_exc(Args args, EvalContext&) {
    return percentile_entry(args, Percentile::QuartileExc);
}
Value fn_percentrank_inc(Args args, EvalContext&) {
    return percent_rank(args, false);
}
Value fn_percentrank_exc(Args args, EvalContext&) {
    return percent_rank(args, true);
}

}  // namespace calvix::functions::stats
