// chart/trend/trend_draw.cpp — sampling, moving averages, clipping to the
// unit square and the label stack.
#include "chart/trend/trend_draw.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "chart/fit_text.h"
#include "chart/render/lines.h"
#include "chart/trend/trend_text.h"

namespace calvix::chart {

namespace {

// Turns a series' trendlines into polylines and stacks their texts in the plot. Each trendline
// becomes a list of samples, either window means or points along a fit, in which invalid entries
// mark gaps. The samples are mapped to the unit square and clipped there segment by segment, and
// RunBuilder gathers the connected visible pieces, converts them to chart units and emits them.
// Label texts are only collected while drawing; a separate call places them, so it has to come
// after the lines of the series concerned.
struct Sample {
    bool valid = false;
    double x = 0, y = 0;
};

float line_width(const model::Trendline& t) {
    // The finiteness test has to come before the clamp, because std::clamp passes NaN through. A
    // missing width takes the same default.
    const float w = t.width && std::isfinite(*t.width) ? *t.width : 1.5f;
    return std::clamp(w, 0.25f, 12.0f);
}

bool dashed(const model::Trendline& t) {
    return !(t.dash && *t.dash == model::LineDash::Solid);
}

// Means over each run of `period` consecutive finite points, in the order given and without
// sorting by x. Period 2 over (1, 1), (2, 3), (3, 5) gives (2, 2) and (3, 4).
std::vector<Sample> moving_average(std::span<const std::pair<double, double>> data,
                                   std::size_t period) {
    std::vector<std::pair<double, double>> kept;
    for (const auto& p : data)
        if (std::isfinite(p.first) && std::isfinite(p.second)) kept.push_back(p);
    std::vector<Sample> out;
    // Besides yielding no samples for a short series, this keeps the unsigned subtraction below
    // from wrapping.
    if (kept.size() < period) return out;
    out.reserve(kept.size() - period + 1);
    for (std::size_t end = period; end <= kept.size(); ++end) {
        double sum = 0;
        for (std::size_t i = end - period; i < end; ++i) sum += kept[i].second;
        out.push_back({true, kept[end - 1].first, sum / static_cast<double>(period)});
    }
    return out;
}

// The segment clipped to [0, 1]²: entry and exit parameters, or none.
std::optional<std::pair<double, double>> clip_unit(double x0, double y0, double x1, double y1) {
    double t0 = 0, t1 = 1;
    const double dx = x1 - x0, dy = y1 - y0;
    // Liang-Barsky clipping: for the left, right, bottom and top edges in turn, a point at
    // parameter t is inside while t * p <= q.
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {x0, 1 - x0, y0, 1 - y0};
    for (int i = 0; i < 4; ++i) {
        // The segment runs parallel to this edge, so it is wholly inside or wholly outside it, and
        // dividing by p is not possible.
        if (p[i] == 0) {
            if (q[i] < 0) return std::nullopt;
            continue;
        }
        const double r = q[i] / p[i];
        // A negative p means the segment enters across this edge, so it raises the start;
        // otherwise it leaves and lowers the end. From (0.5, 0.5) to (0.5, 1.5) the top edge gives
        // 0.5 / 1, hence the range 0 to 0.5.
        if (p[i] < 0)
            t0 = std::max(t0, r);
        else
            t1 = std::min(t1, r);
    }
    if (t0 > t1) return std::nullopt;
    return std::pair{t0, t1};
}

// Collects connected points in unit coordinates and emits them as one polyline. The destructor
// does not flush, so end() must follow the last add(). The canvas is held by reference and must
// outlive the builder.
class RunBuilder {
  public:
    RunBuilder(const ChartCanvas& canvas, UnitToPlot to_plot, Rgba color, float width, bool dash)
        : canvas_(canvas), to_plot_(to_plot), color_(color), width_(width), dashed_(dash) {}

    void add(double x, double y) { run_.emplace_back(x, y); }
    bool empty() const { return run_.empty(); }

    void end() {
        if (run_.size() >= 2) {
            std::vector<ChartPoint> pts;
            pts.reserve(run_.size());
            for (const auto& [x, y] : run_) pts.push_back(to_plot_(x, y));
            // Thinning works on chart units, after the mapping, and its result is checked again
            // for the two points a line needs.
            pts = decimate_polyline(pts, kTrendPieceBudget);
            if (pts.size() > 1)
                canvas_.list.emplace_back(PolylinePrim{std::move(pts), color_, width_, dashed_});
        }
        // Cleared even when nothing was emitted, so a lone point cannot be joined to the next run.
        run_.clear();
    }

  private:
    const ChartCanvas& canvas_;
    UnitToPlot to_plot_;
    Rgba color_;
    float width_;
    bool dashed_;
    std::vector<std::pair<double, double>> run_;
};

void draw_clipped(const ChartCanvas& canvas, const std::vector<Sample>& samples, DataToUnit to_unit,
                  UnitToPlot to_plot, const ResolvedTrendline& t) {
    // Entries start out invalid and keep the index of their sample, so a gap in the samples
    // remains a gap here.
    std::vector<Sample> unit(samples.size());
    for (std::size_t i = 0; i < samples.size(); ++i) {
        if (!samples[i].valid) continue;
        const auto [u, v] = to_unit(samples[i].x, samples[i].y);
        unit[i] = {true, u, v};
    }
    RunBuilder run(canvas, to_plot, t.color, line_width(t.line), dashed(t.line));
    auto usable = [](const Sample& s) {
        return s.valid && std::isfinite(s.x) && std::isfinite(s.y);
    };
    for (std::size_t i = 0; i + 1 < unit.size(); ++i) {
        const Sample& a = unit[i];
        const Sample& b = unit[i + 1];
        // Ending the run at an unusable neighbour stops the line from bridging the gap.
        if (!usable(a) || !usable(b)) {
            run.end();
            continue;
        }
        // Bounds huge finite coordinates so that the differences taken in clip_unit cannot
        // overflow to infinity.
        const double x0 = std::clamp(a.x, -1e9, 1e9), y0 = std::clamp(a.y, -1e9, 1e9);
        const double x1 = std::clamp(b.x, -1e9, 1e9), y1 = std::clamp(b.y, -1e9, 1e9);
        const auto clip = clip_unit(x0, y0, x1, y1);
        if (!clip) {
            run.end();
            continue;
        }
        const auto [t0, t1] = *clip;
        // The segment starts outside and enters at t0, so a new run begins at the entry point.
        // With t0 at 0, its start was already added as the end of the previous segment, unless the
        // run is empty.
        if (t0 > 0) {
            run.end();
            run.add(x0 + t0 * (x1 - x0), y0 + t0 * (y1 - y0));
        } else if (run.empty()) {
            run.add(x0, y0);
        }
        run.add(x0 + t1 * (x1 - x0), y0 + t1 * (y1 - y0));
        // The segment leaves the square before its end; whatever comes back in later belongs to a
        // new polyline.
        if (t1 < 1) run.end();
    }
    run.end();
}

}  // namespace

// draw_trendlines does not consult this, so the check is up to its caller.
bool draws_trendlines(model::ChartKind kind) {
    using model::ChartKind;
    switch (kind) {
        case ChartKind::ColumnClustered:
        case ChartKind::BarClustered:
        case ChartKind::Line:
        case ChartKind::LineMarkers:
        case ChartKind::Area:
        case ChartKind::Scatter:
        case ChartKind::ScatterLines:
        case ChartKind::Bubble:
            return true;
        default:
            return false;
    }
}

double trend_forecast_distance(double v) {
    // Infinity gives 0 and not the cap, while a finite 1e12 gives 1e9.
    return std::isfinite(v) && v > 0 ? std::min(v, 1e9) : 0.0;
}

void draw_trendlines(const ChartCanvas& canvas, const ResolvedSeries& series,
                     std::span<const std::pair<double, double>> data, double x_lo, double x_hi,
                     DataToUnit to_unit, UnitToPlot to_plot, std::vector<std::string>& labels) {
    if (data.empty()) return;
    // The limit counts trendlines, not drawn lines: one that cannot be fitted still uses up a
    // place.
    const std::size_t count = std::min(series.trendlines.size(), kMaxTrendlines);
    for (std::size_t n = 0; n < count; ++n) {
        const ResolvedTrendline& t = series.trendlines[n];
        std::vector<Sample> samples;
        if (t.line.kind.kind() == TrendKind::MovingAverage) {
            samples = moving_average(data, moving_average_period(t.line.kind));
        } else {
            const std::optional<TrendFit> fit = fit_trendline(t.line, data);
            // A failed fit contributes neither a line nor any texts.
            if (!fit) continue;
            // A fit exists only over finite points, so the x range is set.
            double xmin = std::numeric_limits<double>::infinity();
            double xmax = -xmin;
            for (const auto& p : data) {
                if (!std::isfinite(p.first)) continue;
                xmin = std::min(xmin, p.first);
                xmax = std::max(xmax, p.first);
            }
            const double start = std::max(xmin - trend_forecast_distance(t.line.backward), x_lo);
            const double end = std::min(xmax + trend_forecast_distance(t.line.forward), x_hi);
            // Texts are added before sampling, so they appear even if clipping leaves nothing of
            // the curve.
            if (t.line.display_equation) labels.push_back(trendline_equation_text(*fit));
            if (t.line.display_r_squared) labels.push_back(r_squared_text(*fit));
            samples.resize(kTrendSamples);
            const bool logs = fit->kind == TrendKind::Logarithmic || fit->kind == TrendKind::Power;
            for (std::size_t i = 0; i < kTrendSamples; ++i) {
                // 200 is the number of steps between the 201 samples, so the last one lands on
                // end; it has to change together with kTrendSamples.
                const double x = start + static_cast<double>(i) * (end - start) / 200.0;
                // Skipped samples keep their default invalid state and become gaps.
                if (logs && !(x > 0)) continue;
                const double y = fit->evaluate(x);
                samples[i] = {std::isfinite(y), x, y};
            }
        }
        draw_clipped(canvas, samples, to_unit, to_plot, t);
    }
}

void draw_trendline_labels(const ChartCanvas& canvas, const PlotRect& rect,
                           std::span<const std::string> labels) {
    for (std::size_t i = 0; i < labels.size(); ++i) {
        const float y = rect.y + 4.0f + static_cast<float>(i) * 11.7f;
        // Stops at the first text whose full line height would pass the bottom edge, so later ones
        // are dropped too.
        if (rect.y + rect.height < y + 11.7f) break;
        add_label(canvas, fit_text(canvas, labels[i], kLabelSize, rect.width - 8.0f),
                  rect.x + rect.width - 4.0f, y, TextAnchor::End, TextBaseline::Top);
    }
}

}  // namespace calvix::chart
