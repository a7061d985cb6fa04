// chart/finish_primitives.h — the clean-up pass that every display list goes
// through last, so that no painter sees a coordinate that is not finite or
// lies outside the chart.
#pragma once

#include <vector>

#include "chart/primitive.h"

namespace calvix::chart {

// The list with every primitive repaired or dropped for a chart of
// `width` × `height`: points clamped to the chart, rectangles cut at its
// edges, wedge and circle radii limited to the room around the clamped
// centre, widths and sizes limited, useless strokes removed.
std::vector<ChartPrimitive> finish_primitives(std::vector<ChartPrimitive> list, float width,
                                              float height);

}  // namespace calvix::chart
