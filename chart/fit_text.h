// chart/fit_text.h — shortening a text with an ellipsis to fit a width.
#pragma once

#include <string>
#include <string_view>

#include "chart/canvas.h"

namespace calvix::chart {

// Most prefixes `fit_text` tries, so one call measures at most this many
// texts whatever the text's length.
inline constexpr std::size_t kFitTextMaxPrefixes = 400;

// `text` when it fits `max_width` at `size` (not bold); else the longest of
// its first 1 to 399 characters followed by "…" that fits; else the empty
// text, even when "…" alone would fit.
std::string fit_text(const ChartCanvas& canvas, std::string_view text, float size, float max_width);

}  // namespace calvix::chart
