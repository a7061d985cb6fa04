// chart/render/plot_common.cpp — shared pieces of the plot builders.
#include "chart/render/plot_common.h"

namespace calvix::chart {

SeriesNumberFormat first_series_format(const ResolvedChart& resolved) {
    return series_number_format(resolved.series.empty() ? "General"
                                                        : resolved.series[0].number_format);
}

float upward_position(double v, const AxisScale& s, const PlotRect& rect) {
    return rect.y + rect.height - static_cast<float>(value_fraction(v, s.lo, s.hi)) * rect.height;
}

}  // namespace calvix::chart
