// chart/series_color.h — the colours of series and points by position: the
// six accent colours of a theme, tinted in rounds of six.
#pragma once

#include <cstddef>

#include "chart/primitive.h"

namespace calvix::model {
struct Theme;
struct Rgb;
}  // namespace calvix::model

namespace calvix::chart {

// Accent (i mod 6) of `theme`, tinted by the round (i div 6) mod 6 of
// 0, 0.4, -0.25, 0.6, -0.5, 0.2; opaque.
Rgba accent_color(const model::Theme& theme, std::size_t index);

// The same from the default theme, whatever theme a workbook has.
Rgba default_series_color(std::size_t index);

// The colour of a label drawn on a fill: white on dark fills (luminance
// 0.299 R + 0.587 G + 0.114 B below 150), else #262626.
Rgba label_color_on(Rgba fill);

// The opaque form of a resolved model colour.
Rgba to_rgba(const model::Rgb& rgb);

}  // namespace calvix::chart
