// functions/stats/descriptive.cpp — means, dispersion, shape, extremes, the
// median and modes, TRIMMEAN, STANDARDIZE and FREQUENCY.
//
// Each list function reads its numbers with the plain or the "A" collector
// and hands them to one operation over the list; the reader's error comes
// first, then the operation's own checks.
#include "functions/stats/descriptive.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numeric>
#include <optional>
#include <span>

#include "functions/limits.h"
#include "functions/results.h"
#include "functions/stats/counted_numbers.h"
#include "functions/stats/kept_extremes.h"
#include "functions/stats/moments.h"
#include "functions/stats/number_stream.h"
#include "functions/stats/order_stats.h"

namespace calvix::functions::stats {

namespace {

using List = NumberStream;
using ListOp = FnResult (*)(const List&);

// Common path of the list functions: the arguments are wrapped in a NumberStream under the given
// reading, an error met while reading is returned before op runs, and op's number or error kind
// becomes the value through finish_result. op is a plain function pointer, so an operation carries
// no state and sees nothing but the list.
Value over_numbers(Args args, Reading reading, ListOp op) {
    const NumberStream xs(args, reading);
    if (xs.error()) return Value::error(*xs.error());
    return finish_result(op(xs));
}

// As a double, so that products such as (n - 1)(n - 2)(n - 3) and the divisions below run in
// floating point, without integer truncation or unsigned wraparound.
double n_of(const List& xs) {
    return static_cast<double>(xs.size());
}
// Needs a non-empty list, since an empty one would give 0/0; each operation checks the size before
// it gets here.
double mean(const List& xs) {
    return xs.sum() / n_of(xs);
}
// Sum of squared deviations about m, a pass of its own after the one that found the mean. m is
// passed in so that skew, skew_p and kurt, which need the mean again, work it out once. For 2, 4,
// 6 about 4 it is 4 + 0 + 4 = 8.
double ss_about(const List& xs, double m) {
    double ss = 0.0;
    xs.each([&](double x) {
        const double d = x - m;
        ss += d * d;
    });
    return ss;
}
double ss_of(const List& xs) {
    return ss_about(xs, mean(xs));
}

FnResult average(const List& xs) {
    if (xs.empty()) return ErrorKind::Div0;
    return xs.sum() / n_of(xs);
}
// Divides by n - 1, so a single number would be 0/0 and two are required. For 2, 4, 6: 8 / 2 = 4.
FnResult var_sample(const List& xs) {
    if (xs.size() < 2) return ErrorKind::Div0;
    return ss_of(xs) / (n_of(xs) - 1.0);
}
// Divides by n, so one number is enough and has variance 0. For 2, 4, 6: 8 / 3.
FnResult var_population(const List& xs) {
    if (xs.empty()) return ErrorKind::Div0;
    return ss_of(xs) / n_of(xs);
}
FnResult stdev_sample(const List& xs) {
    if (xs.size() < 2) return ErrorKind::Div0;
    return std::sqrt(ss_of(xs) / (n_of(xs) - 1.0));
}
FnResult stdev_population(const List& xs) {
    if (xs.empty()) return ErrorKind::Div0;
    return std::sqrt(ss_of(xs) / n_of(xs));
}
// An empty list is #NUM! here and in avedev, geomean and harmean, where the averages and variances
// answer #DIV/0!.
FnResult devsq(const List& xs) {
    if (xs.empty()) return ErrorKind::Num;
    return ss_of(xs);
}
// Takes two passes, as the mean must be known before the distances to it. For 2, 4, 6: (2 + 0 + 2)
// / 3 = 1.333.
FnResult avedev(const List& xs) {
    if (xs.empty()) return ErrorKind::Num;
    const double m = mean(xs);
    double s = 0.0;
    xs.each([&](double x) { s += std::fabs(x - m); });
    return s / n_of(xs);
}
// The callback returns nothing that could end the walk, so the flag is carried through to the last
// number.
bool any_non_positive(const List& xs) {
    bool found = false;
    xs.each([&](double x) { found = found || x <= 0.0; });
    return found;
}
// Averages logarithms instead of multiplying, so a long list cannot overflow or underflow a
// running product. The sign check comes first because the logarithm needs positive numbers. For 2
// and 8: (ln 2 + ln 8) / 2 = ln 4, which gives 4.
FnResult geomean(const List& xs) {
    if (xs.empty() || any_non_positive(xs)) return ErrorKind::Num;
    double s = 0.0;
    xs.each([&](double x) { s += std::log(x); });
    return std::exp(s / n_of(xs));
}
// Positive numbers only, which rules out 1/0 and reciprocals that cancel to a zero divisor. For 2
// and 6: 2 / (1/2 + 1/6) = 3.
FnResult harmean(const List& xs) {
    if (xs.empty() || any_non_positive(xs)) return ErrorKind::Num;
    double s = 0.0;
    xs.each([&](double x) { s += 1.0 / x; });
    return n_of(xs) / s;
}
// Σ((x − m)/s)^power for power 3 ((z·z)·z) or 4 ((z·z)·(z·z)).
double standardized_power_sum(const List& xs, double m, double s, int power) {
    double sum = 0.0;
    xs.each([&](double x) {
        const double z = (x - m) / s;
        sum += power == 3 ? (z * z) * z : (z * z) * (z * z);
    });
    return sum;
}
// Sample skewness, scaled by n / ((n - 1)(n - 2)), hence at least three numbers. For 1, 1, 4: mean
// 2, variance 6 / 2 = 3, cubed scores summing to 6 / (3√3) = 1.155, times 3 / 2 gives 1.732.
FnResult skew(const List& xs) {
    if (xs.size() < 3) return ErrorKind::Div0;
    const double n = n_of(xs);
    const double m = mean(xs);
    const double var = ss_about(xs, m) / (n - 1.0);
    // Equal numbers have no spread, and the scores would divide by zero.
    if (var == 0.0) return ErrorKind::Div0;
    return n / ((n - 2.0) * (n - 1.0)) * standardized_power_sum(xs, m, std::sqrt(var), 3);
}
// Population form: variance and result both divide by n. A single number passes the size check but
// has variance 0, so it still ends in #DIV/0!. For 1, 1, 4 the result is 0.707.
FnResult skew_p(const List& xs) {
    if (xs.empty()) return ErrorKind::Div0;
    const double n = n_of(xs);
    const double m = mean(xs);
    const double var = ss_about(xs, m) / n;
    if (var == 0.0) return ErrorKind::Div0;
    return standardized_power_sum(xs, m, std::sqrt(var), 3) / n;
}
// The n - 3 divisor requires four numbers. For 1, 2, 3, 4: the variance is 5/3, s4 = 3.69, c1 =
// 20/6 and c2 = 27/2, so the result is 12.3 - 13.5 = -1.2.
FnResult kurt(const List& xs) {
    if (xs.size() < 4) return ErrorKind::Div0;
    const double n = n_of(xs);
    const double m = mean(xs);
    const double var = ss_about(xs, m) / (n - 1.0);
    if (var == 0.0) return ErrorKind::Div0;
    const double s4 = standardized_power_sum(xs, m, std::sqrt(var), 4);
    const double c1 = n * (n + 1.0) / (((n - 1.0) * (n - 2.0)) * (n - 3.0));
    const double c2 = 3.0 * ((n - 1.0) * (n - 1.0)) / ((n - 2.0) * (n - 3.0));
    return s4 * c1 - c2;
}
// An array's rest is one number however many elements it stands for.
FnResult smallest(const List& xs) {
    // No numbers gives 0, not an error; without this test the infinite starting value would come
    // out.
    if (xs.empty()) return 0.0;
    double best = std::numeric_limits<double>::infinity();
    xs.each_times([&](double x, std::uint64_t) { best = std::min(best, x); });
    return best;
}
FnResult largest(const List& xs) {
    if (xs.empty()) return 0.0;
    // Starts below every finite number rather than at 0, so -5 and -2 give -2.
    double best = -std::numeric_limits<double>::infinity();
    xs.each_times([&](double x, std::uint64_t) { best = std::max(best, x); });
    return best;
}
// MIN (MAX, when `highest`): of one array the pass shares, its kept
// extreme, 0 when it holds no number.
Value extreme_of(Args args, EvalContext& context, bool highest) {
    // A one-argument call over an array alone asks for the kept bounds.
    if (args.size() == 1 && args[0].value.is_array())
        if (const std::optional<double> x = kept_extreme(args[0].value, context, highest))
            return finish_result(std::isinf(*x) ? 0.0 : *x);
    // Reached with several arguments, with a lone argument that is no array, or when kept_extreme
    // has no answer; the numbers are then read in full and a reading error is reported.
    return over_numbers(args, Reading::Plain, highest ? largest : smallest);
}
FnResult median(const List& xs) {
    // Fewer entries than elements means some entry stands for several, and then the counts are
    // worth sorting. An empty list takes the plain branch, since 0 < 0 is false.
    std::vector<Counted> counted = xs.to_counted();
    // Counted numbers are sorted; a plain list is only partitioned.
    auto m = counted.size() < xs.size() ? median_of(CountedOrder(std::move(counted)))
                                        : median_of(xs.to_vector());
    if (!m) return m.error();
    return *m;
}

// The numbers MODE counts: numbers written or in arrays; an empty argument
// is #VALUE!, text and logicals are ignored wherever they come from. An
// array's rest (each of its rests by column) is counted once for its
// elements where it comes after the stored ones; an array whose rest comes
// between them is written out.
[[nodiscard]] calvix::Expected<std::vector<Counted>, ErrorKind> mode_numbers(Args args) {
    std::vector<Counted> out;
    // Array elements only: a number is listed with its count, an error ends the reading, and text,
    // logicals and empty cells are passed over, unlike an empty argument.
    const auto add = [&](const Value& e, std::uint64_t n) -> std::optional<ErrorKind> {
        if (e.is_number()) out.push_back(Counted{e.as_number(), n});
        if (e.is_error()) return e.as_error();
        return std::nullopt;
    };
    for (const FunctionArg& arg : args) {
        const Value& v = arg.value;
        switch (v.kind()) {
            case ValueKind::Number:
                out.push_back(Counted{v.as_number(), 1});
                break;
            case ValueKind::Error:
                return std::unexpected(v.as_error());
            case ValueKind::Empty:
                return std::unexpected(ErrorKind::Value);
            case ValueKind::Text:
            case ValueKind::Bool:
                break;
            case ValueKind::Array: {
                const Array& a = v.as_array();
                // Declared outside the test below because `read` may refer to it until the end of
                // the case.
                std::optional<Array> written;
                if (a.has_rest() && !rest_reads_last(a)) {
                    // The writing out is bounded by kMaxStoredWholeCells; when no array comes
                    // back, the call is #NUM!.
                    written = a.whole(kMaxStoredWholeCells);
                    if (!written) return std::unexpected(ErrorKind::Num);
                }
                const Array& read = written ? *written : a;
                for (const Value& e : read.data)
                    if (const auto error = add(e, 1)) return std::unexpected(*error);
                // Rests by column lie below every stored row, so left to
                // right after the stored elements is their reading order.
                std::optional<ErrorKind> failed;
                // The callback cannot return from mode_numbers, so the first error is kept here,
                // later rests are skipped, and the error is returned after the walk.
                read.for_each_rest([&](const Value& rest, std::uint64_t n) {
                    if (!failed) failed = add(rest, n);
                });
                if (failed) return std::unexpected(*failed);
                break;
            }
        }
    }
    return out;
}

}  // namespace

Value fn_average(Args args, EvalContext&) {
    return over_numbers(args, Reading::Plain, average);
}
// Shares `average` with fn_average; only the reading differs. The other A variants pair with their
// plain forms the same way.
Value fn_averagea(Args args, EvalContext&) {
    return over_numbers(args, Reading::A, average);
}
Value fn_median(Args args, EvalContext&) {
    return over_numbers(args, Reading::Plain, median);
}
Value fn_stdev_s(Args args, EvalContext&) {
    return over_numbers(args, Reading::Plain, stdev_sample);
}
Value fn_stdev_p(Args args, EvalContext&) {
    return over_numbers(args, Reading::Plain, stdev_population);
}
Value fn_stdeva(Args args, EvalContext&) {
    return over_numbers(args, Reading::A, stdev_sample);
}
Value fn_stdevpa(Args args, EvalContext&) {
    return over_numbers(args, Reading::A, stdev_population);
}
Value fn_var_s(Args args, EvalContext&) {
    return over_numbers(args, Reading::Plain, var_sample);
}
Value fn_var_p(Args args, EvalContext&) {
    return over_numbers(args, Reading::Plain, var_population);
}
Value fn_vara(Args args, EvalContext&) {
    return over_numbers(args, Reading::A, var_sample);
}
Value fn_varpa(Args args, EvalContext&) {
    return over_numbers(args, Reading::A, var_population);
}
Value fn_min(Args args, EvalContext& context) {
    return extreme_of(args, context, false);
}
// Always reads the list: the kept extremes are consulted only for the plain reading.
Value fn_mina(Args args, EvalContext&) {
    return over_numbers(args, Reading::A, smallest);
}
Value fn_max(Args args, EvalContext& context) {
    return extreme_of(args, context, true);
}
Value fn_maxa(Args args, EvalContext&) {
    return over_numbers(args, Reading::A, largest);
}
Value fn_devsq(Args args, EvalContext&) {
    return over_numbers(args, Reading::Plain, devsq);
}
Value fn_avedev(Args args, EvalContext&) {
    return over_numbers(args, Reading::Plain, avedev);
}
Value fn_geomean(Args args, EvalContext&) {
    return over_numbers(args, Reading::Plain, geomean);
}
Value fn_harmean(Args args, EvalContext&) {
    return over_numbers(args, Reading::Plain, harmean);
}
Value fn_kurt(Args args, EvalContext&) {
    return over_numbers(args, Reading::Plain, kurt);
}
Value fn_skew(Args args, EvalContext&) {
    return over_numbers(args, Reading::Plain, skew);
}
Value fn_skew_p(Args args, EvalContext&) {
    return over_numbers(args, Reading::Plain, skew_p);
}

// Reads through mode_numbers rather than over_numbers, as its rules for empty arguments, text and
// logicals are its own.
Value fn_mode_sngl(Args args, EvalContext&) {
    auto xs = mode_numbers(args);
    if (!xs) return Value::error(xs.error());
    auto mode = first_mode(*xs);
    if (!mode) return Value::error(mode.error());
    return finish_result(*mode);
}

// Returns the modes as one column, a row for each; no mode at all is #N/A.
Value fn_mode_mult(Args args, EvalContext&) {
    auto xs = mode_numbers(args);
    if (!xs) return Value::error(xs.error());
    std::vector<double> modes = mode_values(*xs);
    if (modes.empty()) return Value::error(ErrorKind::NA);
    std::vector<Value> cells;
    cells.reserve(modes.size());
    for (double m : modes) cells.push_back(Value::number(m));
    // Taken before the move: argument evaluation order is unspecified, so cells.size() inside the
    // call could read an emptied vector.
    const std::size_t rows = cells.size();
    return finish_result(make_array(rows, 1, std::move(cells)));
}

Value fn_trimmean(Args args, EvalContext&) {
    auto xs = numbers_of(args[0].value);
    if (!xs) return Value::error(xs.error());
    auto percent = arg_number(args, 1);
    if (!percent) return Value::error(percent.error());
    const double p = *percent;
    // Written as a negated range so that NaN fails too. p below 1 also keeps 2g below n, so at
    // least one number survives the trim.
    if (!(p >= 0.0 && p < 1.0) || xs->empty()) return Value::error(ErrorKind::Num);
    const double n = static_cast<double>(xs->size());
    // Numbers dropped from each end, rounded down: 10 numbers at 0.25 give 1.25, so one goes from
    // each end and 8 remain.
    const std::size_t g = static_cast<std::size_t>(std::floor(p * n * 0.5));
    std::sort(xs->begin(), xs->end());
    const std::span<const double> kept(xs->data() + g, xs->size() - 2 * g);
    return finish_result(left_sum(kept) / static_cast<double>(kept.size()));
}

Value fn_standardize(Args args, EvalContext&) {
    auto x = arg_number(args, 0);
    if (!x) return Value::error(x.error());
    auto mean = arg_number(args, 1);
    if (!mean) return Value::error(mean.error());
    auto sd = arg_number(args, 2);
    if (!sd) return Value::error(sd.error());
    if (*sd <= 0.0) return Value::error(ErrorKind::Num);
    return finish_result((*x - *mean) / *sd);
}

// The data's numbers are counted, an array's rest once for its elements;
// bins that stand for a larger array are written out, as the result has a
// row for each.
Value fn_frequency(Args args, EvalContext&) {
    auto data = counted_numbers_of(args[0].value);
    if (!data) return Value::error(data.error());
    auto bins = numbers_of(stored_whole(args[1].value, kMaxStoredWholeCells));
    if (!bins) return Value::error(bins.error());
    const std::size_t b = bins->size();
    // Without bins the result is a single cell counting all the data's numbers.
    if (b == 0) {
        double count = 0.0;
        for (const Counted& c : *data) count += static_cast<double>(c.n);
        std::optional<Array> one = Array::from_vec(1, 1, {Value::number(count)});
        if (!one) return Value::error(ErrorKind::Calc);
        return Value::from_array(std::move(*one));
    }
    // Bins in ascending order, equal bins keeping their given order, so the
    // first of equal bins receives the values that fall there.
    std::vector<std::size_t> order(b);
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t l, std::size_t r) { return (*bins)[l] < (*bins)[r]; });
    std::vector<double> sorted(b);
    for (std::size_t i = 0; i < b; ++i) sorted[i] = (*bins)[order[i]];
    // One slot for each bin, in the order given, and a last one for numbers above the largest bin.
    std::vector<double> counts(b + 1, 0.0);
    for (const Counted& c : *data) {
        // Finds the first bin not below the number, so a bin includes its own value: with bins 70,
        // 80, 90, the number 80 falls to 80, and 95 gives i = b.
        const std::size_t i = static_cast<std::size_t>(
            std::lower_bound(sorted.begin(), sorted.end(), c.x) - sorted.begin());
        // order[i] leads back to the bin's given row. Bins given as 90, 70, 80 have order 1, 2, 0,
        // so 75 finds sorted place 1 and counts in row 2, that of 80. i == b is tested first
        // because order has only b entries.
        counts[i == b ? b : order[i]] += static_cast<double>(c.n);
    }
    std::vector<Value> cells;
    cells.reserve(b + 1);
    for (double c : counts) cells.push_back(Value::number(c));
    return finish_result(make_array(b + 1, 1, std::move(cells)));
}

}  // namespace calvix::functions::stats
