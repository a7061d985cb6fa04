// chart/canvas.h — TextMeasure, the text-width service each caller of the
// renderer supplies, and ChartCanvas, the display list being built with it.
#pragma once

#include <string_view>
#include <vector>

#include "chart/primitive.h"

namespace calvix::chart {

// Measures one line of text. The chart view measures with the interface
// fonts, printing and HTML export with the standard-font advance widths.
class TextMeasure {
  public:
    virtual ~TextMeasure() = default;
    // The width of `text` at `size`, in chart units.
    virtual float measure(std::string_view text, float size, bool bold) const = 0;
};

// The width of `text` as the builders use it: a result that is not finite or
// is negative counts as 0.
float measured_width(const TextMeasure& measure, std::string_view text, float size, bool bold);

struct ChartCanvas {
    std::vector<ChartPrimitive>& list;
    const TextMeasure& measure;

    // The width of a text at `size`, not bold (0 for a useless measurement).
    float text_width(std::string_view text, float size) const {
        return measured_width(measure, text, size, false);
    }
};

}  // namespace calvix::chart
