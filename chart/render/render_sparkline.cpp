// chart/render/render_sparkline.cpp — render_sparkline.
#include "chart/render/render_sparkline.h"

#include <algorithm>
#include <cmath>

#include "chart/finish_primitives.h"

namespace calvix::chart {

namespace {

struct Layout {
    float m, iw, ih, b;
};

void draw_line(std::vector<ChartPrimitive>& list, std::span<const PointValue> pts, Rgba color,
               bool markers, const Layout& l, double lo, double span, float height) {
    const std::size_t n = pts.size();
    auto position = [&](std::size_t i) {
        const float fx = n == 1 ? 0.5f : static_cast<float>(i) / static_cast<float>(n - 1);
        const float t = span > 0 ? static_cast<float>((pts[i].value - lo) / span) : 0.5f;
        return ChartPoint{fx * l.iw + l.m, l.b - t * l.ih};
    };
    std::vector<ChartPoint> run;
    auto end_run = [&] {
        if (run.size() >= 2) {
            if (run.size() > 4'000) {
                const std::size_t k = run.size() / 2'000 + 1;
                std::vector<ChartPoint> thin;
                thin.reserve(run.size() / k + 1);
                for (std::size_t i = 0; i < run.size(); i += k) thin.push_back(run[i]);
                run = std::move(thin);
            }
            list.emplace_back(PolylinePrim{std::move(run), color, 1.25f, false});
        }
        run.clear();
    };
    for (std::size_t i = 0; i < n; ++i) {
        if (pts[i].valid)
            run.push_back(position(i));
        else
            end_run();
    }
    end_run();
    if (!markers && n != 1) return;
    const float r = std::clamp(0.08f * height, 1.0f, 3.0f);
    const std::size_t stride = std::max<std::size_t>(1, n / 500);
    for (std::size_t i = 0; i < n; i += stride) {
        if (!pts[i].valid) continue;
        const ChartPoint p = position(i);
        list.emplace_back(CirclePrim{p.first, p.second, r, color, std::nullopt});
    }
}

void draw_columns(std::vector<ChartPrimitive>& list, std::span<const PointValue> pts, Rgba color,
                  bool win_loss, const Layout& l, double lo, double hi) {
    const double low = win_loss ? -1.0 : std::min(lo, 0.0);
    const double range = win_loss ? 2.0 : std::max(hi, 0.0) - low;
    auto y = [&](double v) {
        return range > 0 ? l.b - static_cast<float>((v - low) / range) * l.ih : l.b;
    };
    const float z = y(0);
    const float slot = l.iw / static_cast<float>(pts.size());
    const float bw = std::max(0.8f * slot, 0.25f);
    const float off = (slot - bw) * 0.5f;
    for (std::size_t i = 0; i < pts.size(); ++i) {
        if (!pts[i].valid) continue;
        double v = pts[i].value;
        if (win_loss) {
            v = v > 0 ? 1.0 : v < 0 ? -1.0 : 0.0;
            if (v == 0) continue;
        }
        const float yv = y(v);
        list.emplace_back(RectPrim{static_cast<float>(i) * slot + l.m + off, std::min(yv, z), bw,
                                   std::max(std::fabs(yv - z), 0.5f), 0,
                                   v < 0 ? kSparklineNegative : color, std::nullopt});
    }
}

}  // namespace

std::vector<ChartPrimitive> render_sparkline(model::SparklineKind kind,
                                             std::span<const PointValue> points, Rgba color,
                                             bool markers, float width, float height) {
    auto usable = [](float v) { return std::isfinite(v) && v >= 1 && v <= 1'000'000; };
    if (!usable(width) || !usable(height)) return {};
    points = points.first(std::min(points.size(), kMaxSparklinePoints));
    double lo = 0, hi = 0;
    bool any = false;
    for (const PointValue& p : points) {
        if (!p.valid) continue;
        lo = any ? std::min(lo, p.value) : p.value;
        hi = any ? std::max(hi, p.value) : p.value;
        any = true;
    }
    if (!any) return {};
    const float m = std::clamp(0.1f * height, 0.5f, 2.0f);
    const float ih = std::max(height - 2 * m, 0.5f);
    const Layout l{m, std::max(width - 2 * m, 0.5f), ih, m + ih};
    std::vector<ChartPrimitive> list;
    if (kind == model::SparklineKind::Line)
        draw_line(list, points, color, markers, l, lo, hi - lo, height);
    else
        draw_columns(list, points, color, kind == model::SparklineKind::WinLoss, l, lo, hi);
    return finish_primitives(std::move(list), width, height);
}

}  // namespace calvix::chart
