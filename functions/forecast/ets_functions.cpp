// functions/forecast/ets_functions.cpp — the four exponential-smoothing
// worksheet functions over ets_series and ets_fit.
#include "functions/forecast/ets_functions.h"

#include <algorithm>
#include <cmath>

#include "functions/forecast/ets_model.h"
#include "functions/forecast/ets_series.h"
#include "functions/numerics/normal.h"
#include "functions/results.h"

namespace calvix::functions::forecast {

namespace {

// Where the options and data of a call sit.
struct Layout {
    std::size_t values, timeline;
    std::size_t seasonality, data_completion, aggregation;
};

// The target sits at position 0 here and in kConfint, which is why the values start at 1. kConfint
// also skips position 3, the confidence level, and kStat skips position 2, the statistic type. An
// index changed here must match the position the function itself reads.
constexpr Layout kForecast{1, 2, 3, 4, 5};
constexpr Layout kConfint{1, 2, 4, 5, 6};
constexpr Layout kStat{0, 1, 3, 4, 5};

// Indexes args without a size check, so pos must exist. The callers use it for arguments they take
// as given, and the one optional use, the confidence level, tests args.size() first.
[[nodiscard]] calvix::Expected<double, ErrorKind> scalar_number(Args args, std::size_t pos) {
    return args[pos].value.to_scalar().to_number_1900();
}

// Reads the options before the data, so a bad option is reported even when the series is bad too.
[[nodiscard]] calvix::Expected<EtsSeries, ErrorKind> prepare(Args args, EvalContext& context,
                                                             const Layout& at) {
    auto options = ets_options(args, at.seasonality, at.data_completion, at.aggregation);
    if (!options) return std::unexpected(options.error());
    return ets_series(args, context.is_1904(), at.values, at.timeline, *options);
}

// Steps from the last observation to the target; #NUM! before it (beyond a
// rounding tolerance) or when the target cannot be placed.
[[nodiscard]] calvix::Expected<double, ErrorKind> steps_ahead(const EtsSeries& series,
                                                              double target) {
    std::optional<double> position = timeline_position(series.timeline, target);
    if (!position) return std::unexpected(ErrorKind::Num);
    // Slots are numbered from 0, so the last observation is at size - 1. With 12 slots, a target
    // at position 13.5 is 2.5 steps ahead.
    const double g = *position - static_cast<double>(series.values.size() - 1);
    // A target on the last observation may come out a hair below 0 through division. Such a value
    // passes as it is, so callers clamp it to 0 before use.
    if (!std::isfinite(g) || g < -1e-9) return std::unexpected(ErrorKind::Num);
    return g;
}

// j must be a whole, non-negative step count, because the cast drops any fraction; the fractional
// part is handled by the caller.
double forecast_at(const EtsModel& model, double j) {
    double f = model.level + j * model.trend;
    if (model.m > 0) {
        // The recursion gives observation t the index t % m, and the last t is n - 1, so this
        // continues the same cycle. With m = 4 and n = 10, one step ahead is t = 10 and takes
        // index 2.
        const std::uint64_t phase = (model.n - 1 + static_cast<std::uint64_t>(j)) % model.m;
        f += model.seasonal[phase];
    }
    return f;
}

}  // namespace

// Interpolates linearly between the forecasts of the two whole steps around the target, since the
// seasonal index is defined at whole steps only.
Value fn_forecast_ets(Args args, EvalContext& context) {
    auto target = scalar_number(args, 0);
    if (!target) return Value::error(target.error());
    auto series = prepare(args, context, kForecast);
    if (!series) return Value::error(series.error());
    auto g = steps_ahead(*series, *target);
    if (!g) return Value::error(g.error());
    const EtsModel model = ets_fit(series->values, series->season);
    const double d = std::max(*g, 0.0);
    const double e = std::floor(d);
    double result = forecast_at(model, e);
    // For g = 2.5 the result lies halfway between the forecasts for steps 2 and 3. On a whole step
    // the second forecast is skipped.
    if (d > e) result += (d - e) * (forecast_at(model, e + 1.0) - result);
    return finish_result(result);
}

// Returns the half-width of the interval, to be added to and subtracted from the forecast, not the
// interval's ends.
Value fn_forecast_ets_confint(Args args, EvalContext& context) {
    auto target = scalar_number(args, 0);
    if (!target) return Value::error(target.error());
    double level = 0.95;
    if (args.size() >= 4 && !arg_omitted(args, 3)) {
        auto read = scalar_number(args, 3);
        if (!read) return Value::error(read.error());
        level = *read;
    }
    // Written as a negated range so that NaN, which fails both comparisons, is rejected as well.
    if (!(level > 0.0 && level < 1.0)) return Value::error(ErrorKind::Num);
    auto series = prepare(args, context, kConfint);
    if (!series) return Value::error(series.error());
    auto g = steps_ahead(*series, *target);
    if (!g) return Value::error(g.error());
    // The interval is two-sided, so half of the excluded probability goes to each tail: a level of
    // 0.95 asks for the 0.975 quantile, about 1.96.
    const double z = numerics::norm_s_inv((1.0 + level) / 2.0);
    const EtsModel model = ets_fit(series->values, series->season);

    // The variance is defined per whole step, so a target between steps takes the wider band of
    // the step after it.
    const double h = std::ceil(std::max(*g, 0.0));
    // The sum covers the steps before the target's own: h = 3 gives k = 2. A target on the last
    // observation (h = 0) is treated as one step ahead, with k = 0.
    const double k = std::max(h, 1.0) - 1.0;
    const double a = model.alpha;
    const double bs = model.alpha * model.beta;
    // Σ_{j=1..k} (alpha + j·b*)², plus the seasonal steps j = m, 2m, … <= k.
    double j_sum =
        k * a * a + a * bs * k * (k + 1.0) + bs * bs * k * (k + 1.0) * (2.0 * k + 1.0) / 6.0;
    if (model.m > 0) {
        const double m = static_cast<double>(model.m);
        // Counts the whole seasons within k. Only lags that are multiples of m gain gamma, which
        // adds gamma² and a cross term to each of those squares: k = 9 and m = 4 give l = 2, for
        // lags 4 and 8.
        const double l = std::floor(k / m);
        j_sum += model.gamma * model.gamma * l +
                 2.0 * model.gamma * (a * l + bs * m * l * (l + 1.0) / 2.0);
    }
    const double sigma2 = model.sse / std::max(static_cast<double>(model.n), 1.0);
    return finish_result(z * std::sqrt(std::max(0.0, (1.0 + j_sum) * sigma2)));
}

Value fn_forecast_ets_seasonality(Args args, EvalContext& context) {
    // The function has no seasonality argument, so the mode keeps the value EtsOptions starts
    // with.
    auto options = ets_options(args, std::nullopt, 2, 3);
    if (!options) return Value::error(options.error());
    auto series = ets_series(args, context.is_1904(), 0, 1, *options);
    if (!series) return Value::error(series.error());
    return finish_result(static_cast<double>(series->season));
}

Value fn_forecast_ets_stat(Args args, EvalContext& context) {
    auto type_read = scalar_number(args, 2);
    if (!type_read) return Value::error(type_read.error());
    // NaN would slip through the range test below, where both comparisons are false, and then
    // reach the cast to int.
    if (!std::isfinite(*type_read)) return Value::error(ErrorKind::Num);
    const double type = std::trunc(*type_read);
    if (type < 1.0 || type > 8.0) return Value::error(ErrorKind::Num);
    auto series = prepare(args, context, kStat);
    if (!series) return Value::error(series.error());
    // The step size comes from the timeline alone, so this case returns before the fit.
    if (type == 8.0) return finish_result(series->step_size);

    const EtsModel model = ets_fit(series->values, series->season);
    const std::vector<double>& y = series->values;
    const double n = std::max(static_cast<double>(model.n), 1.0);
    double abs_sum = 0.0;
    double sq_sum = 0.0;
    for (double e : model.residuals) {
        abs_sum += std::fabs(e);
        sq_sum += e * e;
    }
    const double mae = abs_sum / n;
    switch (static_cast<int>(type)) {
        case 1:
            return finish_result(model.alpha);
        case 2:
            return finish_result(model.beta);
        case 3:
            return finish_result(model.gamma);
        // Scales the mean error by that of a forecast that repeats the previous value. For y = 2,
        // 4, 3 the naive error is (2 + 1) / 2 = 1.5, so a mae of 0.75 gives 0.5. A constant series
        // has a naive error of 0 and ends in #DIV/0!.
        case 4: {
            if (y.size() < 2) return Value::error(ErrorKind::Div0);
            double naive = 0.0;
            for (std::size_t t = 0; t + 1 < y.size(); ++t) naive += std::fabs(y[t + 1] - y[t]);
            naive /= static_cast<double>(y.size() - 1);
            if (naive == 0.0) return Value::error(ErrorKind::Div0);
            return finish_result(mae / naive);
        }
        case 5: {
            double sum = 0.0;
            double steps = 0.0;
            for (std::size_t t = 0; t < y.size(); ++t) {
                const double e = model.residuals[t];
                // The residual is actual minus forecast, so y - e recovers the forecast. With y =
                // 10 and e = 2 the forecast is 8, the scale 9 and the term 2/9. Steps where both
                // are 0 have no scale and are left out of the average.
                const double scale = (std::fabs(y[t] - e) + std::fabs(y[t])) / 2.0;
                if (scale > 0.0) {
                    sum += std::fabs(e) / scale;
                    steps += 1.0;
                }
            }
            return finish_result(steps > 0.0 ? sum / steps : 0.0);
        }
        case 6:
            return finish_result(mae);
        // Only type 7 arrives here, as 8 returned earlier and the range test removed the rest.
        default:
            return finish_result(std::sqrt(sq_sum / n));
    }
}

}  // namespace calvix::functions::forecast
