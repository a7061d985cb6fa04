// engine/command_families/whatif/forecast_rows.h — the formulas of one row of a forecast
// sheet: the forecast in column C and, with a confidence level, its lower and
// upper bounds in columns D and E.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/expected.h"
#include "model/sheet.h"

namespace calvix::engine {

struct ForecastRow {
    std::string values;    // absolute A1 range of the history's values
    std::string timeline;  // absolute A1 range of the timeline
    std::string trailing;  // the last arguments of the forecast functions
    std::uint32_t style = 0;
    std::optional<double> confidence;
};

// Writes row `row` (1-based) of the output sheet. Fails, naming the cell,
// only where a cell would lie off the grid.
[[nodiscard]] calvix::Expected<void, std::string> write_forecast_row(model::Sheet& sheet,
                                                                     std::uint32_t row,
                                                                     const ForecastRow& desc);

}  // namespace calvix::engine
