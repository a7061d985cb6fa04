// chart/render/plot_common.h — small pieces the plot builders share: the
// number format of the first series and the upward value map of an inner
// plot rectangle.
#pragma once

#include "chart/axis/frame.h"
#include "chart/resolved_chart.h"

namespace calvix::chart {

// The first series' number format; General without series.
SeriesNumberFormat first_series_format(const ResolvedChart& resolved);

// The y of `v` on an upward axis filling `rect`: its bottom for a value that
// is not finite or a degenerate scale.
float upward_position(double v, const AxisScale& scale, const PlotRect& rect);

}  // namespace calvix::chart
