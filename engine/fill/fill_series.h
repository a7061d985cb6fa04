// engine/fill/fill_series.h — fill_series: the Series dialog's edit. In every
// row or column of a range the first cell's number is continued by a given
// step: linear, growth, or by days, weekdays, months or years, optionally up
// to a stop value. Unlike the fill engine it detects nothing.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "calc/base/cell_key.h"
#include "core/cell_ref.h"
#include "core/expected.h"
#include "model/sheet.h"

namespace calvix::model {
struct Workbook;
}  // namespace calvix::model

namespace calvix::engine {

struct SeriesParams {
    RangeRef range;
    // Each row is one series running left to right; else each column, top
    // to bottom.
    bool in_rows = false;
    // "linear", "growth" or "date"; any other text steps as "linear".
    std::string series_type = "linear";
    double step = 1;
    std::optional<double> stop;
    // For "date": "day", "weekday", "month" or "year".
    std::string date_unit = "day";
};

// Fills the series on sheet `sheet`, appending each written position to
// `changed`. A sheet index outside the workbook does nothing. Fails (nothing
// written) when a weekday series runs past the supported dates.
[[nodiscard]] calvix::Expected<void, std::string> fill_series(model::Workbook& workbook,
                                                              std::vector<calc::CellKey>& changed,
                                                              std::size_t sheet,
                                                              const SeriesParams& params);

}  // namespace calvix::engine
