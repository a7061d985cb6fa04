// engine/command_families/format/autofit.h — the widths column AutoFit measures, apart
// from the command so tests and benchmarks can reach them.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/command_families/format/line_spans.h"
#include "engine/text_measurer.h"

namespace calvix::model {
struct Sheet;
struct Workbook;
}  // namespace calvix::model

namespace calvix::engine::format {

// (column, fitted width before rounding up) of every column of `spans` that
// shows any text, in the order the spans name them; a column named twice is
// listed twice. Without a measurer, widths come from the estimate.
std::vector<std::pair<std::uint32_t, float>> fit_column_widths(const model::Workbook& workbook,
                                                               const model::Sheet& sheet,
                                                               const std::vector<LineSpan>& spans,
                                                               const TextMeasurer* measurer);

}  // namespace calvix::engine::format
