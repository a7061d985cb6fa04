// chart/canvas.cpp — measuring text through the caller's service.
#include "chart/canvas.h"

#include <cmath>

namespace calvix::chart {

float measured_width(const TextMeasure& measure, std::string_view text, float size, bool bold) {
    const float w = measure.measure(text, size, bold);
    return std::isfinite(w) && w > 0 ? w : 0.0f;
}

}  // namespace calvix::chart
