// functions/forecast/ets_model.cpp — initial state, recursion and parameter
// search of the additive exponential-smoothing model.
#include "functions/forecast/ets_model.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>

namespace calvix::functions::forecast {

namespace {

// Candidate values shared by alpha, beta and gamma. They stay inside (0, 1), leaving the ends of
// the range to the simplex search.
constexpr double kGrid[] = {0.05, 0.25, 0.5, 0.75, 0.95};
constexpr int kMaxIterations = 400;

// Least-squares line through (x_i, y_i): slope 0 when the x do not spread.
struct Line {
    double intercept = 0;
    double slope = 0;
};

// x and y are callables from index to coordinate, so callers can fit derived values without
// building arrays. Centring on the means first keeps the products small and makes the intercept
// follow directly from the slope.
template <class X, class Y>
Line fit_line(std::size_t count, X x, Y y) {
    const double n = static_cast<double>(count);
    double sx = 0.0;
    double sy = 0.0;
    for (std::size_t i = 0; i < count; ++i) {
        sx += x(i);
        sy += y(i);
    }
    const double mx = sx / n;
    const double my = sy / n;
    double sxx = 0.0;
    double sxy = 0.0;
    for (std::size_t i = 0; i < count; ++i) {
        sxx += (x(i) - mx) * (x(i) - mx);
        sxy += (x(i) - mx) * (y(i) - my);
    }
    const double slope = sxx > 0.0 ? sxy / sxx : 0.0;
    return {my - slope * mx, slope};
}

// Averages the detrended values of each phase i % m, then shifts the averages to sum to zero.
// Index p belongs to observations p, p + m and so on, the same numbering the recursion uses.
std::vector<double> initial_seasonal(std::span<const double> y, std::size_t m) {
    const std::size_t n = y.size();
    std::vector<double> sum(m, 0.0);
    std::vector<double> count(m, 0.0);
    // Two full periods are the least that lets the centred average reach every phase: with m = 4
    // and n = 8, t runs from 2 to 5 and visits each phase once.
    if (n >= 2 * m) {
        // Deviations from a centred moving average of order m (2 x m for even m).
        const std::size_t big_n = std::min(4 * m, n);
        const std::size_t h = m / 2;
        for (std::size_t t = h; t + h < big_n; ++t) {
            double ma = 0.0;
            if (m % 2 == 1) {
                for (std::size_t j = t - h; j <= t + h; ++j) ma += y[j];
            } else {
                // An even window has no middle element, so m + 1 values are used with half weight
                // on the two ends, and the weights still add up to m. For m = 4 and t = 2 this is
                // y0/2 + y1 + y2 + y3 + y4/2, divided by 4.
                ma = 0.5 * y[t - h] + 0.5 * y[t + h];
                for (std::size_t j = t - h + 1; j < t + h; ++j) ma += y[j];
            }
            ma /= static_cast<double>(m);
            sum[t % m] += y[t] - ma;
            count[t % m] += 1.0;
        }
    } else {
        // Too short for a moving average: mean residuals of a straight line.
        const Line line = fit_line(
            n, [](std::size_t i) { return static_cast<double>(i); },
            [&](std::size_t i) { return y[i]; });
        for (std::size_t i = 0; i < n; ++i) {
            sum[i % m] += y[i] - (line.intercept + line.slope * static_cast<double>(i));
            count[i % m] += 1.0;
        }
    }
    std::vector<double> s(m);
    double mean = 0.0;
    for (std::size_t p = 0; p < m; ++p) {
        // When the series is shorter than one period, some phases have no observation; they start
        // at 0 before centring.
        s[p] = count[p] > 0.0 ? sum[p] / count[p] : 0.0;
        mean += s[p];
    }
    mean /= static_cast<double>(m);
    // Without this shift a constant could move freely between the level and the seasonal indices.
    for (double& v : s) v -= mean;
    return s;
}

// One pass of the recursion; residuals are written when asked for.
double run(std::span<const double> y, EtsState& state, double alpha, double beta, double gamma,
           std::vector<double>* residuals) {
    const std::size_t m = state.seasonal.size();
    double sse = 0.0;
    for (std::size_t t = 0; t < y.size(); ++t) {
        // Points into the state, so the update below is what the same phase sees one period later.
        double* s = m > 0 ? &state.seasonal[t % m] : nullptr;
        // The error is taken against the state before any update, which makes it a true
        // one-step-ahead error.
        const double e = y[t] - (state.level + state.trend + (s ? *s : 0.0));
        if (s) *s += gamma * e;
        // The level must be updated before the trend, because it advances by the old trend. With
        // level 7, trend 1, y = 10 and no season, e = 2; alpha = beta = 0.5 then give level 9 and
        // trend 1.5.
        state.level = state.level + state.trend + alpha * e;
        state.trend = state.trend + alpha * beta * e;
        sse += e * e;
        if (residuals) residuals->push_back(e);
    }
    return sse;
}

using Params = std::array<double, 3>;

struct Vertex {
    Params p;
    double sse;
};

// Keeps a point within [0, 1] and pins gamma to 0 without seasonality, so the third coordinate is
// then inert.
Params clamped(Params p, bool seasonal) {
    for (double& v : p) v = std::clamp(v, 0.0, 1.0);
    if (!seasonal) p[2] = 0.0;
    return p;
}

}  // namespace

EtsState ets_initial_state(std::span<const double> y, std::uint64_t m) {
    EtsState state;
    const std::size_t period = m >= 2 ? static_cast<std::size_t>(m) : 0;
    if (period > 0) state.seasonal = initial_seasonal(y, period);
    // At most the first ten observations shape the starting line, so later changes in the series
    // do not affect the initial state.
    const std::size_t k = std::min<std::size_t>(y.size(), 10);
    // The abscissa starts at 1, so the intercept is the level one step before the first
    // observation. The recursion's first prediction, level + trend, is then the line's value at
    // that observation.
    const Line line = fit_line(
        k, [](std::size_t i) { return static_cast<double>(i + 1); },
        [&](std::size_t i) { return y[i] - (period > 0 ? state.seasonal[i % period] : 0.0); });
    state.level = line.intercept;
    state.trend = line.slope;
    return state;
}

double ets_sse(std::span<const double> y, const EtsState& initial, double alpha, double beta,
               double gamma) {
    // Works on a copy, so every trial of the search starts from the same state.
    EtsState state = initial;
    const double sse = run(y, state, alpha, beta, gamma, nullptr);
    // Infinity still orders correctly against finite sums, whereas NaN would break the sort of the
    // simplex.
    return std::isfinite(sse) ? sse : std::numeric_limits<double>::infinity();
}

namespace {

EtsModel fit_series(std::span<const double> y, std::uint64_t m) {
    const bool seasonal = m >= 2;
    const EtsState initial = ets_initial_state(y, m);
    auto sse_at = [&](const Params& p) { return ets_sse(y, initial, p[0], p[1], p[2]); };

    // 1. Grid, alpha outermost; the first of equal minima wins.
    Params best{0.5, 0.1, seasonal ? 0.1 : 0.0};
    double best_sse = std::numeric_limits<double>::infinity();
    bool found = false;
    const std::size_t gammas = seasonal ? 5 : 1;
    for (double a : kGrid) {
        for (double b : kGrid) {
            for (std::size_t g = 0; g < gammas; ++g) {
                const Params p{a, b, seasonal ? kGrid[g] : 0.0};
                const double s = sse_at(p);
                // The strict comparison is what lets an earlier point keep its place on a tie.
                if (std::isfinite(s) && (!found || s < best_sse)) {
                    best = p;
                    best_sse = s;
                    found = true;
                }
            }
        }
    }
    // 2. The starting simplex around the best point.
    const std::size_t dims = seasonal ? 3 : 2;
    std::vector<Vertex> simplex;
    simplex.push_back({clamped(best, seasonal), sse_at(clamped(best, seasonal))});
    for (std::size_t d = 0; d < dims; ++d) {
        Params p = best;
        // Steps toward the middle of the range, 0.25 to 0.35 but 0.95 to 0.85, so that clamping
        // cannot fold the new vertex back onto the best point.
        p[d] += p[d] <= 0.5 ? 0.1 : -0.1;
        p = clamped(p, seasonal);
        simplex.push_back({p, sse_at(p)});
    }
    auto by_sse = [](const Vertex& a, const Vertex& b) { return a.sse < b.sse; };
    auto vertex = [&](const Params& p) {
        const Params c = clamped(p, seasonal);
        return Vertex{c, sse_at(c)};
    };
    // 3. Nelder–Mead.
    for (int iteration = 0; iteration < kMaxIterations; ++iteration) {
        std::stable_sort(simplex.begin(), simplex.end(), by_sse);
        const Vertex& lowest = simplex.front();
        const Vertex& worst = simplex.back();
        // The tolerance is relative to the lowest error; the tiny constant lets the search stop
        // when a perfect fit brings both sums to 0.
        if (std::fabs(worst.sse - lowest.sse) <= 1e-12 * std::fabs(lowest.sse) + 1e-300) break;
        bool close = true;
        for (const Vertex& v : simplex) {
            for (std::size_t d = 0; d < 3; ++d)
                close = close && std::fabs(v.p[d] - lowest.p[d]) <= 1e-7;
        }
        if (close) break;
        // Centroid of all vertices but the worst, which the sort has put last.
        Params c{0, 0, 0};
        for (std::size_t i = 0; i + 1 < simplex.size(); ++i) {
            for (std::size_t d = 0; d < 3; ++d) c[d] += simplex[i].p[d];
        }
        for (double& v : c) v /= static_cast<double>(simplex.size() - 1);
        // Moves along the line from the centroid through the worst vertex: -1 reflects it, -2 goes
        // twice as far, and 0.5 pulls it halfway in. With c = 0.5 and a worst coordinate of 0.3
        // these give 0.7, 0.9 and 0.4.
        auto along = [&](double f) {
            Params p;
            for (std::size_t d = 0; d < 3; ++d) p[d] = c[d] + f * (worst.p[d] - c[d]);
            return vertex(p);
        };
        const Vertex r = along(-1.0);
        Vertex next;
        if (r.sse < lowest.sse) {
            const Vertex e = along(-2.0);
            next = e.sse < r.sse ? e : r;
        } else if (r.sse < simplex[simplex.size() - 2].sse) {
            next = r;
        } else {
            const Vertex k = along(0.5);
            if (k.sse < worst.sse) {
                next = k;
            } else {
                // No move helped, so the other vertices are drawn halfway toward the best one,
                // which stays put. The whole simplex has changed by then, and the continue skips
                // the replacement of the last vertex.
                for (std::size_t i = 1; i < simplex.size(); ++i) {
                    Params p;
                    for (std::size_t d = 0; d < 3; ++d)
                        p[d] = simplex[0].p[d] + (simplex[i].p[d] - simplex[0].p[d]) / 2.0;
                    simplex[i] = vertex(p);
                }
                continue;
            }
        }
        simplex.back() = next;
    }
    // The loop can end on its iteration limit right after a replacement, when the vertices are out
    // of order.
    std::stable_sort(simplex.begin(), simplex.end(), by_sse);
    const Params p = clamped(simplex.front().p, seasonal);

    // 5. The final pass.
    EtsModel model;
    // Runs again with the chosen parameters because the search kept only the sums, not the
    // residuals or the end state.
    EtsState state = initial;
    model.residuals.reserve(y.size());
    model.sse = run(y, state, p[0], p[1], p[2], &model.residuals);
    model.level = state.level;
    model.trend = state.trend;
    model.seasonal = std::move(state.seasonal);
    model.alpha = p[0];
    model.beta = p[1];
    model.gamma = p[2];
    model.m = seasonal ? m : 0;
    model.n = y.size();
    return model;
}

// The last fits made on this thread. A forecast sheet's formulas ask for
// the same series hundreds of times in one pass, and a fit depends on the
// series and the period alone, so a repeated request takes the model made
// before: the same bits in, the same model out.
struct FitMemo {
    std::uint64_t m = 0;
    std::vector<double> y;
    EtsModel model;
};
constexpr std::size_t kFitMemos = 4;

// Compares bits rather than values, so 0.0 and -0.0 count as different and a NaN matches one with
// the same bits.
bool same_series(std::span<const double> a, std::span<const double> b) noexcept {
    return a.size() == b.size() &&
           (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0);
}

}  // namespace

EtsModel ets_fit(std::span<const double> y, std::uint64_t m) {
    // One set per thread, so no locking is needed. Once it is full, next walks round the entries
    // and replaces the one stored longest ago, whether or not it was used since.
    thread_local std::vector<FitMemo> memos;
    thread_local std::size_t next = 0;
    for (const FitMemo& memo : memos)
        if (memo.m == m && same_series(memo.y, y)) return memo.model;
    EtsModel model = fit_series(y, m);
    FitMemo made{m, std::vector<double>(y.begin(), y.end()), model};
    if (memos.size() < kFitMemos) {
        memos.push_back(std::move(made));
    } else {
        memos[next] = std::move(made);
        next = (next + 1) % kFitMemos;
    }
    return model;
}

}  // namespace calvix::functions::forecast
